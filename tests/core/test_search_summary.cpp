// The Summary List on a page in memory: leader lines and entry formats,
// reading leaders back, widening selections, stepping, deleting, clean-up,
// string search and the warnings of a plant.
#include "SearchFixture.h"

#include "core/search/SummaryList.h"

using namespace searchfixture;

namespace {

// Builds a Summary List over an in-memory page, with a recording host that captures the plants
// shown and the panel texts.
class SummaryTest : public SearchDb {
protected:
    // The base SetUp must run first, since the list is built from its database and services.
    void SetUp() override
    {
        SearchDb::SetUp();
        list = std::make_unique<TSummaryList>(page, *db, services, &host);
    }

    // Entries as a search writes them: plant, its best description and flag.
    void add(std::initializer_list<int> plantNos)
    {
        // Entries go in the given order, which is the order SummaryPlants later reports.
        for (int p : plantNos) {
            int d = 0;
            char flag = 'X';
            // Fills d and the flag with the plant's best description; the 'X' start value is what
            // the leader shows when the lookup leaves the flag unchanged.
            db->GetBestDescrNumber(p, true, d, flag);
            list->InsertSummListEntry(p, d, flag);
        }
    }

    QStringList lines() const
    {
        QStringList l;
        for (int i = 0; i < page.LineCount(); ++i)
            l << page.LineText(i);
        return l;
    }

    // Gives -1 when no line holds exactly this text.
    int lineOf(const QString &text) const { return static_cast<int>(lines().indexOf(text)); }

    MemoryPage page;
    // The tests read its panels by index: 1 holds the plant, 2 the description, 3 the place in the
    // list and 5 a plant name.
    RecordingHost host;
    std::unique_ptr<TSummaryList> list;
};

// Closes each normal or reduced entry, so FindSelection and DeleteSelected treat it as an entry's
// last line.
const QString kSeparator(50, QLatin1Char('_'));

} // namespace

TEST_F(SummaryTest, LeaderLines)
{
    EXPECT_EQ(list->LeaderLine(10, ' '), QStringLiteral("#10"));
    // The description flag follows the number in parentheses; with description numbers on, flag X
    // shows "Descr #(n/a)" in place of a number.
    EXPECT_EQ(list->LeaderLine(2, 'X'), QStringLiteral("#2      (X)"));
    list->Options().salesMode = true;
    EXPECT_EQ(list->LeaderLine(10, ' '), QStringLiteral("#10           Count #0"));
    list->Options().salesMode = false;
    list->Options().descrNumbers = true;
    EXPECT_EQ(list->LeaderLine(10, ' '), QStringLiteral("#10       Descr #1    "));
    EXPECT_EQ(list->LeaderLine(2, 'X'), QStringLiteral("#2      (X)       Descr #(n/a)"));
}

TEST_F(SummaryTest, EntryFormats)
{
    // A normal entry takes 7 lines: leader, name, synonym, common name, sizes, separator and a
    // blank line.
    add({3, 6, 5});
    EXPECT_EQ(lines().mid(0, 7), (QStringList{"#3", "Banksia serrata", "SYN: Banksia serrulata", "(Old Man Banksia)",
                                              "Height: *2m  Width: ", kSeparator, ""}));
    EXPECT_EQ(page.LineStyle(0), lsLeader);
    EXPECT_EQ(page.LineStyle(1), lsPlantName);
    EXPECT_EQ(page.LineStyle(2), lsSynonym);
    EXPECT_EQ(page.LineStyle(3), lsCommonName);
    EXPECT_EQ(page.LineStyle(4), lsPlain);
    // The plant that replaced another names it; the old one names its new plant.
    EXPECT_GE(lineOf(QStringLiteral("WAS: #5 Eremophila glabra")), 0);
    EXPECT_GE(lineOf(QStringLiteral("#5      (>)")), 0);
    EXPECT_GE(lineOf(QStringLiteral("NOW: #6 Eremophila maculata")), 0);
    EXPECT_EQ(list->SummaryPlants(), (std::vector<int>{3, 6, 5}));
    // Panel 5 holds the name of the last plant added, here plant 5.
    EXPECT_EQ(host.panels[5], QStringLiteral("Eremophila glabra"));

    list->Clear();
    list->Options().format = sfReduced;
    add({3});
    // The reduced form drops the synonym and common-name lines, leaving 5 lines per entry.
    EXPECT_EQ(lines(), (QStringList{"#3", "Banksia serrata", "Height: *2m  Width: ", kSeparator, ""}));

    list->Clear();
    list->Options().format = sfSingleLine;
    list->SetGrowerNumbers([](int) { return QStringLiteral("12 40"); });
    add({3});
    // The single-line form puts sizes in a fixed-width column, then the name and the grower
    // numbers, each after a tab.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("#3        -         *2m            \tBanksia serrata\t12 40")});
    EXPECT_EQ(page.LineStyle(0), lsPlain);
    list->Options().includeSizes = false;
    list->Options().includeGrowers = false;
    add({10});
    EXPECT_EQ(page.LineText(1), QStringLiteral("#10       -\tAcacia pycnantha"));
    // A plant nobody offers: nothing after the name, not even the tab.
    list->Options().includeGrowers = true;
    list->SetGrowerNumbers([](int) { return QString(); });
    add({10});
    EXPECT_EQ(page.LineText(2), QStringLiteral("#10       -\tAcacia pycnantha"));

    // Emphasis off: every line plain.
    list->Clear();
    list->Options().format = sfNormal;
    list->Options().emphasize = false;
    add({10});
    EXPECT_EQ(page.LineStyle(0), lsPlain);
    EXPECT_EQ(page.LineStyle(1), lsPlain);
}

TEST_F(SummaryTest, LeaderDataAndTheTableOfPlants)
{
    const tPlantInfo unknown = list->ExtractLeaderData(QStringLiteral("#99"));
    EXPECT_EQ(unknown.PlantNumber, 0);
    EXPECT_EQ(unknown.PlantName, QStringLiteral("???"));
    EXPECT_EQ(unknown.DescFlag, QStringLiteral("X"));
    const tPlantInfo old = list->ExtractLeaderData(QStringLiteral("#5      (>)"));
    EXPECT_EQ(old.PlantNumber, 5);
    EXPECT_EQ(old.PlantName, QStringLiteral("Eremophila glabra"));
    // A '>' leader takes its description from the plant that replaced it.
    EXPECT_EQ(old.Description, 6); // the new plant's description
    EXPECT_EQ(old.DescFlag, QStringLiteral(">"));
    EXPECT_EQ(list->ExtractLeaderData(QStringLiteral("#2")).Description, 0);
    // A leader must begin with '#', so "x#10" gives plant 0.
    EXPECT_EQ(list->ExtractLeaderData(QStringLiteral("x#10")).PlantNumber, 0);

    for (const char *l : {"#10", "#abc", "#99", "text", "#0", "#4\tHakea"})
        page.AppendLine(QString::fromLatin1(l), lsPlain);
    // Only "#10" and "#4\tHakea" count; a non-numeric, unknown or zero number and text without '#'
    // are skipped.
    list->RebuildSummaryTable();
    EXPECT_EQ(list->SummaryPlants(), (std::vector<int>{10, 4}));
    // Places count from 1, and a plant missing from the table gives 0.
    EXPECT_EQ(list->PositionOf(4), 2);
    EXPECT_EQ(list->PositionOf(7), 0);
}

TEST_F(SummaryTest, FindSelectionWidensToWholeEntries)
{
    add({10, 3, 1});
    // An empty selection inside the second entry, on its synonym line.
    const int syn = lineOf(QStringLiteral("SYN: Banksia serrulata"));
    // An empty selection three characters into the synonym line is widened from the entry's leader
    // to its separator, and the entry becomes current.
    page.SetCaret(page.LineStart(syn) + 3);
    int first = -1;
    int last = -1;
    ASSERT_TRUE(list->FindSelection(first, last));
    EXPECT_EQ(page.LineText(first), QStringLiteral("#3"));
    EXPECT_EQ(page.LineText(last), kSeparator);
    EXPECT_TRUE(page.SelectedText().startsWith(QLatin1String("#3\nBanksia serrata\n")));
    EXPECT_TRUE(page.SelectedText().endsWith(kSeparator));
    EXPECT_EQ(list->Current().PlantNumber, 3);
    EXPECT_EQ(list->Current().Description, 2);

    // At the very start the first character is taken.
    page.SetCaret(0);
    list->FindSelection(first, last);
    EXPECT_EQ(list->Current().PlantNumber, 10);
    // A selection over two entries covers both.
    page.SetSelection(page.LineStart(1), page.LineStart(syn));
    list->FindSelection(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(page.LineText(last), kSeparator);
    EXPECT_GT(last, syn);

    MemoryPage one;
    one.AppendLine(QStringLiteral("#10"), lsLeader);
    TSummaryList small(one, *db, services);
    one.SetSelection(0, 2);
    // With a leader but no separator there is no entry to take, and the selection is collapsed.
    EXPECT_FALSE(small.FindSelection(first, last));
    EXPECT_EQ(one.SelectionStart(), one.SelectionEnd());
}

TEST_F(SummaryTest, SteppingThroughTheList)
{
    // An empty list gives plant 0 and posts "No Plants Found!".
    EXPECT_EQ(list->DownSummaryPlant(), 0);
    EXPECT_EQ(services.processMessages.last(), QStringLiteral("No Plants Found!"));

    add({10, 3, 1});
    page.AppendLine(QStringLiteral("This Search Found 3 Matches in 0.1 secs."), lsPlain);
    list->SummaryEditHead();
    services.processMessages.clear();
    // After SummaryEditHead the current plant is the first, 10, so the first step down gives 3.
    EXPECT_EQ(list->DownSummaryPlant(), 3);
    EXPECT_EQ(list->DownSummaryPlant(), 1);
    EXPECT_TRUE(services.processMessages.isEmpty());
    // A step past the end keeps the last plant and posts a message; Last and First post the same
    // messages after jumping.
    EXPECT_EQ(list->DownSummaryPlant(), 1);
    EXPECT_EQ(services.processMessages.last(), QStringLiteral("At Bottom of List!"));
    EXPECT_EQ(list->UpSummaryPlant(), 3);
    EXPECT_EQ(list->UpSummaryPlant(), 10);
    EXPECT_EQ(list->UpSummaryPlant(), 10);
    EXPECT_EQ(services.processMessages.last(), QStringLiteral("At Top of List!"));
    EXPECT_EQ(list->LastSummaryPlant(), 1);
    EXPECT_EQ(services.processMessages.last(), QStringLiteral("At Bottom of List!"));
    EXPECT_EQ(list->FirstSummaryPlant(), 10);
    EXPECT_EQ(services.processMessages.last(), QStringLiteral("At Top of List!"));
    // Each step showed its plant with its place in the table.
    EXPECT_EQ(host.shown.last(), 10);
    // Place 1 of 3 is the first entry of the three-entry table.
    EXPECT_EQ(host.panels[3], QStringLiteral("1 of 3"));
    EXPECT_EQ(host.panels[1], QStringLiteral("Plant: 10"));
    EXPECT_EQ(host.panels[2], QStringLiteral("(Descr: 1)"));

    // A plant that is not in the table is not shown.
    host.shown.clear();
    page.InsertLine(0, QStringLiteral("#7"), lsLeader);
    page.InsertLine(1, kSeparator, lsPlain);
    list->SummaryEditHead();
    // Plant 7 becomes current from its leader but is not shown, since the table still holds only
    // 10, 3 and 1.
    list->ShowSelectedPlantInfo();
    EXPECT_EQ(list->Current().PlantNumber, 7);
    EXPECT_TRUE(host.shown.isEmpty());
}

TEST_F(SummaryTest, DeleteSelectedEntries)
{
    add({10, 3, 1});
    const int before = page.LineCount();
    page.SetCaret(page.LineStart(lineOf(QStringLiteral("Banksia serrata"))));
    // A caret on the name line deletes the whole 7-line entry and leaves "#" of the next leader
    // selected, while the summary table keeps its old plants.
    ASSERT_TRUE(list->DeleteSelected());
    EXPECT_EQ(page.LineCount(), before - 7);
    EXPECT_EQ(lineOf(QStringLiteral("#3")), -1);
    EXPECT_EQ(page.SelectedText(), QStringLiteral("#"));
    EXPECT_EQ(page.LineText(page.CaretLine()), QStringLiteral("#1"));
    EXPECT_EQ(list->SummaryPlants(), (std::vector<int>{10, 3, 1})); // left as it was

    list->Clear();
    list->Options().format = sfSingleLine;
    add({10, 3, 1});
    page.SetSelection(page.LineStart(1), page.LineStart(1) + 2);
    list->DeleteSelected();
    ASSERT_EQ(page.LineCount(), 2);
    EXPECT_TRUE(page.LineText(0).startsWith(QLatin1String("#10 ")));
    EXPECT_TRUE(page.LineText(1).startsWith(QLatin1String("#1 ")));
}

TEST_F(SummaryTest, CleanupLeavesOnlyPlantLines)
{
    list->Options().format = sfSingleLine;
    add({10, 3, 2});
    page.AppendLine(QStringLiteral("Grower 12: Plants"), lsPlain);
    page.AppendLine(QStringLiteral("#99      -\tGone"), lsPlain);
    page.AppendLine(QString(), lsPlain);
    page.AppendLine(QStringLiteral("This Search Found 3 Matches in 0.1 secs."), lsPlain);

    // The heading, the line for unknown plant 99 and the empty line go; the result line is
    // replaced by the updated count, and the table is rebuilt from what is left.
    EXPECT_EQ(list->Cleanup(), 3); // heading, invalid plant, empty line
    ASSERT_EQ(page.LineCount(), 4);
    EXPECT_EQ(LeaderNumber(page.LineText(2)), 2);
    EXPECT_EQ(page.LineText(3), QStringLiteral("UpDated Summary Count is 3"));
    EXPECT_EQ(services.processMessages.last(), QStringLiteral("3 Lines Deleted"));
    EXPECT_EQ(list->SummaryPlants(), (std::vector<int>{10, 3, 2}));
    EXPECT_EQ(host.panels[3], QStringLiteral("1 of 3"));
}

TEST_F(SummaryTest, ResultLinesAndOptions)
{
    add({10});
    page.AppendLine(QStringLiteral("This Search Found 1 Matches in 0.1 secs."), lsPlain);
    page.AppendLine(QStringLiteral(" Matches in  at the start is kept"), lsPlain);
    // Only the full "This Search Found" line is removed; a line with " Matches in" at its start is
    // kept.
    list->RemoveResultLines();
    EXPECT_EQ(lineOf(QStringLiteral("This Search Found 1 Matches in 0.1 secs.")), -1);
    EXPECT_GE(lineOf(QStringLiteral(" Matches in  at the start is kept")), 0);

    list->SetIncludeSizes(false);
    EXPECT_EQ(services.logLines.last(), QStringLiteral("* Summary Sizes OFF"));
    EXPECT_EQ(services.processMessages.last(), QStringLiteral("Select \"Run\" to Clear the Sizes fields."));
    // Switching to or from the single-line form needs a reset; normal to reduced does not.
    EXPECT_TRUE(TSummaryList::FormatChangeNeedsReset(sfNormal, sfSingleLine));
    EXPECT_FALSE(TSummaryList::FormatChangeNeedsReset(sfNormal, sfReduced));
    EXPECT_EQ(TSummaryList::FormatCaption(sfSingleLine), QStringLiteral("Summary List Format (Single)"));

    // Re-styling the Summary List in its single-line form makes every line plain.
    list->Options().format = sfSingleLine;
    // Reformat restyles the existing lines for the current format without rewriting them.
    list->Reformat();
    EXPECT_EQ(page.LineStyle(0), lsPlain);
    list->Options().format = sfNormal;
    list->Reformat();
    EXPECT_EQ(page.LineStyle(0), lsLeader);
    EXPECT_EQ(page.LineStyle(1), lsPlantName);
}

TEST_F(SummaryTest, StringSearch)
{
    add({10, 3, 1});
    // The match ignores case; the third argument is the line to start from and the fourth chooses
    // forward when true.
    ASSERT_TRUE(FindInPage(page, QStringLiteral("BANKSIA"), 0, true));
    EXPECT_EQ(page.SelectedText(), QStringLiteral("Banksia"));
    EXPECT_EQ(page.CaretLine(), lineOf(QStringLiteral("Banksia serrata")));
    // Find Next starts at the line after the caret's line.
    ASSERT_TRUE(FindInPage(page, QStringLiteral("banksia"), page.CaretLine() + 1, true));
    EXPECT_EQ(page.CaretLine(), lineOf(QStringLiteral("SYN: Banksia serrulata")));
    // Searching backward from the last line finds "Wattle".
    ASSERT_TRUE(FindInPage(page, QStringLiteral("wattle"), page.LineCount() - 1, false));
    EXPECT_EQ(page.SelectedText(), QStringLiteral("Wattle"));
    const int start = page.SelectionStart();
    EXPECT_FALSE(FindInPage(page, QStringLiteral("Eucalyptus"), 0, true));
    // A failed search leaves the selection where it was.
    EXPECT_EQ(page.SelectionStart(), start);
    EXPECT_EQ(RestartQuestion(QStringLiteral("x"), true), QStringLiteral("\"x\" not found!\rRestart from Top?"));
}

TEST_F(SummaryTest, Warnings)
{
    // The warnings box is looked up by its code among the fixture's criteria boxes.
    const TCriteriaBox &warnings = *boxes.Box(kWarningsBoxCode);
    struct Case {
        int plant;
        const char *status;
        int descr;
        int level;
        const char *text;
    };
    // Level and text depend on the status and on the description's warnings field; no description,
    // or an empty warnings field, gives level 0 and no text even with status "5".
    const Case cases[] = {
        {1, "1", 4, 2, "ALERT!\r!  Prickly"},
        {4, "5", 7, 3, "CRITICAL ALERT\rX Declared Plant (SA)\rWARNING!\r+ Poisonous"},
        {1, "5", 4, 3, "CRITICAL ALERT\rX Declared Plant (SA)\r\r!  Prickly"},
        {10, "5", 1, 0, ""}, // declared, but the warnings field is empty
        {2, "5", 0, 0, ""},  // no description
    };
    for (const Case &c : cases) {
        tPlantInfo info;
        info.PlantNumber = c.plant;
        info.Description = c.descr;
        info.Name_Sts = QString::fromLatin1(c.status);
        const tPlantWarnings w = HasWarnings(*db, warnings, info);
        EXPECT_EQ(w.level, c.level) << c.plant << c.status;
        EXPECT_EQ(w.text, QString::fromLatin1(c.text)) << c.plant << c.status;
    }
}
