// The name, keyword, common-name, number-list and sounds-like searches run
// through the search run over the small search database.
#include "SearchFixture.h"

#include "core/db/BitArray.h"
#include "core/db/Soundex.h"
#include "core/search/CommonNameSearch.h"
#include "core/search/KeywordSearch.h"
#include "core/search/NamesCriteria.h"
#include "core/search/NamesSearchPages.h"
#include "core/search/NumberListSearch.h"
#include "core/search/SearchRun.h"
#include "core/search/SoundsLike.h"
#include "core/search/SummaryList.h"
#include "support/ScriptedPrompts.h"

using namespace searchfixture;

namespace {

// Builds the search database with GENERA prepared, then a summary list that writes to an in-memory
// page, and a search run that fills that list.
class NameRunTest : public SearchDb {
protected:
    void SetUp() override
    {
        SearchDb::SetUp();
        // The genera must be ready before criteria.Fill reads them at the end of SetUp.
        ASSERT_EQ(db->PrepareGENERA(), 0);
        services.health.SetHealthOK(); // no GenusFam.txt here, which would make it Minor
        summary = std::make_unique<TSummaryList>(page, *db, services, &host);
        run = std::make_unique<TSearchRun>(*db, services, control, *summary, boxes, sizes, &host);
        run->Options().salesMode = false;
        run->Options().autoShow = false;
        control.SetRunState(rsIdle);
        control.SetPump([](bool) {}, 0);
        // Filling after PrepareGENERA gives the genus list that IndexOf and SetChecked use in the
        // tests.
        criteria.Fill(db->Genera());
    }

    // Plant numbers in the order the summary page shows them.
    std::vector<int> listed() const { return summary->SummaryPlants(); }

    // VGDESCR again, with note fields: record n still belongs to the same plant.
    void writeNotes(const QList<QList<QByteArray>> &notes)
    {
        // The first five fields carry the fixture's own values. C2_1, C4_7 and CB_3 hold the
        // notes, so a notes entry gives the three texts for one record.
        QList<DBFFieldDef> fields = {
            {"PLANT_NO", 'N', 5, 0}, {"COMMON", 'C', 40, 0}, {"SYN", 'C', 40, 0}, {"PL_HT", 'C', 10, 0},
            {"C2", 'C', 20, 0},      {"C2_1", 'C', 60, 0},   {"C4_7", 'C', 60, 0}, {"CB_3", 'C', 60, 0},
        };
        QList<QList<QByteArray>> rows;
        // Row i is built from descrs()[i], so each record keeps its plant. A record past the end
        // of notes gets three blank notes.
        for (int i = 0; i < descrs().size(); ++i) {
            const DescrRow &d = descrs()[i];
            QList<QByteArray> row{QByteArray::number(d.plant), d.common, d.syn, d.height, d.c2};
            row << (i < notes.size() ? notes[i] : QList<QByteArray>{"", "", ""});
            rows << row;
        }
        testsupport::makeTable(engine, folder, VGDESCR, fields, rows);
    }

    MemoryPage page;
    RecordingHost host;
    TRunControl control;
    TSizeCriteria sizes;
    std::unique_ptr<TSummaryList> summary;
    std::unique_ptr<TSearchRun> run;
    TNamesCriteria criteria;
};

} // namespace

// With no genus ticked, all six described plants are listed in name order. Ticking Eremophila and
// Banksia leaves 3 and 6, and Exclude turns that into the other four. With the genus part off, the
// synonym fragment "SERRUL" finds only plant 3.
TEST_F(NameRunTest, NamesPageInTheNormalSearch)
{
    TNamesKindTest names(criteria);
    run->SetKindTest(skNormal, &names);
    run->RunOrPause(skNormal);
    EXPECT_EQ(listed(), (std::vector<int>{10, 3, 7, 1, 6, 4}));

    criteria.Genus.SetChecked(criteria.Genus.IndexOf("Eremophila"), true);
    criteria.Genus.SetChecked(criteria.Genus.IndexOf("Banksia"), true);
    run->RunOrPause(skNormal);
    EXPECT_EQ(listed(), (std::vector<int>{3, 6}));

    criteria.Genus.Exclude = true;
    run->RunOrPause(skNormal);
    EXPECT_EQ(listed(), (std::vector<int>{10, 7, 1, 4}));

    criteria.Genus.Enabled = false;
    criteria.Synonym.SetText("SERRUL");
    run->RunOrPause(skNormal);
    EXPECT_EQ(listed(), (std::vector<int>{3}));
}

// The run reads its inputs through the Inputs callback at each run, so changing in between runs
// changes the search. Eremophila lists only 6 because the replaced glabra is hidden. "LAUR" finds
// Hakea's plant 4 by fragment. With Ignore the genus is skipped, and "a" with StartsWith gives 7.
TEST_F(NameRunTest, GenusSpeciesSearch)
{
    TGenusSpeciesKindTest gs;
    tGenusSpeciesInputs in{"Eremophila", "", false, false};
    gs.Inputs = [&] { return in; };
    gs.SetSpeciesText = [&](const QString &t) { in.Species = t; };
    run->SetKindTest(skGenusSpecies, &gs);

    run->RunOrPause(skGenusSpecies);
    EXPECT_EQ(listed(), (std::vector<int>{6})); // glabra was replaced
    in.Genus = "Hakea";
    in.Species = "LAUR";
    run->RunOrPause(skGenusSpecies);
    EXPECT_EQ(listed(), (std::vector<int>{4}));
    in.Ignore = true;
    in.Species = "a";
    in.StartsWith = true;
    run->RunOrPause(skGenusSpecies);
    EXPECT_EQ(listed(), (std::vector<int>{7}));

    // Old species appear in the found list only once showOld is set, and the label counts them.
    tFoundSpecies found = BuildFoundSpecies(*run, "Eremophila");
    EXPECT_EQ(found.Species, QStringList({"maculata"}));
    run->Options().showOld = true;
    found = BuildFoundSpecies(*run, "Eremophila");
    EXPECT_EQ(found.Species, QStringList({"glabra", "maculata"}));
    EXPECT_EQ(found.Label, "\"Eremophila\" species (2)");
}

// Record 5 belongs to a replaced plant and is never listed, whatever its notes hold. "frost"
// appears in the notes of 10, 3 and 1, which are listed in name order. "! coastal" removes 3 and
// 1. The brackets in "(red)" are stripped, so plant 6 is found.
TEST_F(NameRunTest, KeywordSearchListsThePlantsWhoseNotesHoldTheWords)
{
    writeNotes({
        {"Tree with golden flowers", "", "Frost hardy"},           // 10 Acacia
        {"Shrub", "Coastal; frost tender", ""},                     // 3 Banksia
        {"White flowers", "", ""},                                  // 7 Correa
        {"Hop-like fruit", "frost hardy", "coastal"},               // 1 Dodonaea
        {"", "", ""},                                               // 5 (replaced)
        {"Red flowers", "", ""},                                    // 6 Eremophila
        {"", "", ""},                                               // 4 Hakea
    });
    TScriptedPrompts prompts;
    TKeywordKindTest kw;
    QString text = "frost";
    kw.KeywordText = [&] { return text; };
    kw.Prompts = &prompts;
    run->SetKindTest(skKeyword, &kw);

    run->RunOrPause(skKeyword);
    EXPECT_EQ(listed(), (std::vector<int>{10, 3, 1}));
    text = "frost ! coastal";
    run->RunOrPause(skKeyword);
    EXPECT_EQ(listed(), (std::vector<int>{10}));
    text = "flowers & (red)";
    run->RunOrPause(skKeyword);
    EXPECT_EQ(listed(), (std::vector<int>{6}));
    EXPECT_TRUE(prompts.asked.isEmpty());

    // Nine keywords: the warning once, the first eight still searched.
    text = "zq1 + zq2 + zq3 + zq4 + zq5 + zq6 + zq7 + hop + fruit";
    run->RunOrPause(skKeyword);
    EXPECT_EQ(listed(), (std::vector<int>{1}));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, KeywordLimitText());
    EXPECT_EQ(prompts.asked[0].helpContext, 1001);
    EXPECT_EQ(prompts.asked[0].kind, pkWarning);
    // Fifty keywords: still one warning for the run, not one per extra keyword.
    QStringList fifty;
    for (int i = 1; i <= 50; ++i)
        fifty << QStringLiteral("zq%1").arg(i);
    text = fifty.join(" + ");
    prompts.asked.clear();
    run->RunOrPause(skKeyword);
    EXPECT_EQ(prompts.asked.size(), 1);

    // Nothing to look for: nothing found.
    text = "";
    // With empty text nothing is listed, yet the run still reports that it finished with 0
    // matches.
    run->RunOrPause(skKeyword);
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(services.processMessages.contains("Finished with 0 Matches"));
}

// "bush" is in the common names of plants 1 and 6, but neither name starts with it. Adding the
// botanic fragment "erem" keeps only 6, since both parts must hit. With the common part off,
// excluding "erem" leaves the other five.
TEST_F(NameRunTest, CommonNameSearch)
{
    TCommonNameKindTest cn;
    tCommonNameInputs in;
    in.CommonText = "bush";
    cn.Inputs = [&] { return in; };
    cn.SetBotanicText = [&](const QString &t) { in.BotanicText = t; };
    run->SetKindTest(skCommonName, &cn);

    run->RunOrPause(skCommonName);
    EXPECT_EQ(listed(), (std::vector<int>{1, 6}));
    in.CmnStartsWith = true;
    run->RunOrPause(skCommonName);
    EXPECT_EQ(listed(), (std::vector<int>{}));
    in.CmnStartsWith = false;
    in.BotanicText = "erem";
    run->RunOrPause(skCommonName);
    EXPECT_EQ(listed(), (std::vector<int>{6}));
    in.CmnEnabled = false;
    in.BotExcludes = true;
    run->RunOrPause(skCommonName);
    EXPECT_EQ(listed(), (std::vector<int>{10, 3, 7, 1, 4}));
    // Neither test: no plant is visited.
    in.BotEnabled = false;
    run->RunOrPause(skCommonName);
    EXPECT_TRUE(listed().empty());
}

// "10, 1..3" marks 1, 2, 3 and 10. Plant 2 has no description, so three plants are listed, by name
// unless sortByNumber is set. The bit array is sized to MaxPlantNo and deleted after the run, so
// ProcessBitArray is empty afterwards.
TEST_F(NameRunTest, PlantNumbersInNameOrder)
{
    TPlantNumberKindTest pn;
    QString box = "10, 1..3";
    pn.Text = [&] { return box; };
    pn.SetText = [&](const QString &t) { box = t; };
    run->SetKindTest(skPlantNumber, &pn);

    run->RunOrPause(skPlantNumber);
    // Found in number order, listed by name; plant 2 has no description.
    EXPECT_EQ(listed(), (std::vector<int>{10, 3, 1}));
    EXPECT_EQ(LeaderNumber(page.LineText(0)), 10);
    EXPECT_TRUE(services.logLines.contains(QString("ProcessPlantNumbers: %1 element BitArray Created").arg(db->MaxPlantNo())));
    EXPECT_TRUE(services.logLines.contains("ProcessPlantNumbers - BitArray Deleted"));
    EXPECT_EQ(ProcessBitArray().Size(), 0);

    run->Options().sortByNumber = true;
    run->RunOrPause(skPlantNumber);
    EXPECT_EQ(listed(), (std::vector<int>{1, 3, 10}));
    run->Options().sortByNumber = false;

    // An empty box and "all" search every plant.
    for (const char *all : {"", "all"}) {
        box = all;
        run->RunOrPause(skPlantNumber);
        // An empty box or "all" is rewritten to the full range, and that text goes back through
        // SetText.
        EXPECT_EQ(box, QString("1..%1").arg(db->MaxPlantNo()));
        EXPECT_EQ(listed(), (std::vector<int>{10, 3, 7, 1, 6, 4})) << all;
    }

    // Beyond the count, and nothing marked.
    box = "5000-6000";
    // The range is cut at the highest plant number, so only plant 10 is marked. "0, x" marks
    // nothing, and the run still reports 0 matches and keeps the text as typed.
    run->RunOrPause(skPlantNumber);
    EXPECT_EQ(listed(), (std::vector<int>{10})); // limited to the highest plant number
    box = "0, x";
    run->RunOrPause(skPlantNumber);
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(services.processMessages.last() == "Finished with 0 Matches");
    EXPECT_EQ(pn.Remembered, "0, x");
}

TEST_F(NameRunTest, NameOrderIntoAListInNumberOrder)
{
    TPlantNumberKindTest pn;
    QString box = "1..10";
    pn.Text = [&] { return box; };
    pn.SetText = [&](const QString &t) { box = t; };
    run->SetKindTest(skPlantNumber, &pn);
    run->Options().sortByNumber = true;
    run->RunOrPause(skPlantNumber);
    ASSERT_EQ(listed(), (std::vector<int>{1, 3, 4, 6, 7, 10}));

    // "Auto Clear" off, name order: the list is not in name order (10, 3, 7,
    // 1, 6, 4 is), so each plant goes before the first entry whose name sorts
    // after its own: 3 before 1, then 10 before 3.
    run->Options().autoClear = false;
    run->Options().sortByNumber = false;
    box = "3, 10";
    run->RunOrPause(skPlantNumber);
    EXPECT_EQ(listed(), (std::vector<int>{10, 3, 1, 3, 4, 6, 7, 10}));
    // Entries stay whole, and a single result line ends the list.
    int results = 0;
    for (int i = 0; i < page.LineCount(); ++i) {
        if (LeaderNumber(page.LineText(i)) > 0 && i > 0) {
            EXPECT_EQ(page.LineText(i - 1), QString()) << i;
        }
        results += page.LineText(i).contains(" Matches in ") ? 1 : 0;
    }
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(page.LineText(page.LineCount() - 1).startsWith("This Search Found 2 Matches"));
}

// The box marks growers 1 and 10 to 29. Grower 15 is refused by ValidGrower, and the count of 40
// bounds the range. PreClear stays true until a listing returns true: 1 and 10 offer nothing, so
// 11 is still cleared first and later growers are not. Finished gets true, and no match count is
// reported.
TEST_F(NameRunTest, GrowerNumbersAreHandedOn)
{
    TGrowerNumberKindTest g;
    QString box = "1, 20#10 ; 10..19 & 21->29";
    g.Text = [&] { return box; };
    g.GrowerCount = [] { return 40; };
    g.ValidGrower = [](int n) { return n != 15; };
    std::vector<std::pair<int, bool>> listedGrowers;
    // Growers 1 and 10 offer nothing: the log page is cleared before grower 11.
    g.Listing = [&](int grower, bool preClear) {
        listedGrowers.emplace_back(grower, preClear);
        return grower != 1 && grower != 10;
    };
    g.PreClear = true;
    bool finished = false;
    g.Finished = [&](bool listed) { finished = listed; };
    run->SetKindTest(skGrowers, &g);
    run->RunOrPause(skGrowers);

    std::vector<std::pair<int, bool>> want{{1, true}, {10, true}, {11, true}};
    for (int n = 12; n <= 29; ++n)
        if (n != 15)
            want.emplace_back(n, false);
    EXPECT_EQ(listedGrowers, want);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(services.processMessages.contains("Finished with 0 Matches")); // no result for growers

    // Without a listing the marked growers go to the log.
    g.Listing = nullptr;
    box = "3";
    run->RunOrPause(skGrowers);
    EXPECT_TRUE(services.logLines.contains("ProcessGrowers: Grower #3 marked"));

    // No growers at all: the bit array cannot be made.
    g.GrowerCount = [] { return 0; };
    run->RunOrPause(skGrowers);
    EXPECT_TRUE(services.logLines.contains("ProcessGrowers - BitArray Error"));
    EXPECT_TRUE(host.errorBoxes.contains("Growers: Could not Create BitArray"));
}

// The scripted prompt answers "2..3", so descriptions 2 and 3 give plants 3 and 7, and the answer
// is remembered. An empty answer becomes "1..DescrCount" and lists all six. A nullopt answer
// stands for Cancel and makes the call return false.
TEST_F(NameRunTest, DescriptionNumbers)
{
    TScriptedPrompts prompts;
    QString remembered = "7";
    prompts.texts << QString("2..3");
    ASSERT_TRUE(ProcessDescriptionNumbers(*run, prompts, remembered));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].caption, "Description Number(s) Search");
    EXPECT_EQ(prompts.asked[0].text, QString("Enter description numbers (1 - %1)").arg(db->DescrCount()));
    // Description 2 is Banksia's, 3 Correa's: listed in description order.
    EXPECT_EQ(listed(), (std::vector<int>{3, 7}));
    EXPECT_EQ(remembered, "2..3");
    EXPECT_TRUE(services.processMessages.contains("Finished with 2 Matches"));
    EXPECT_TRUE(services.logLines.contains("ProcessDescrNumbers: BitArray Deleted"));

    prompts.texts << QString("");
    ASSERT_TRUE(ProcessDescriptionNumbers(*run, prompts, remembered));
    EXPECT_EQ(remembered, QString("1..%1").arg(db->DescrCount()));
    EXPECT_EQ(listed(), (std::vector<int>{10, 3, 7, 1, 6, 4}));

    prompts.texts << std::nullopt; // Cancel
    EXPECT_FALSE(ProcessDescriptionNumbers(*run, prompts, remembered));
}

// Level 3 with "Korrea": relaxed mode lists Correa under the fair heading, while strict mode lists
// nothing. The caption counts good and fair hits. For "banksia serata" the genus code must equal
// SoundexCode of "BANKSIA" at level 3.
TEST_F(NameRunTest, SoundsLikeOverTheDatabase)
{
    // A K for a C: FAIR in relaxed mode only.
    tSoundsLikeResult r = SoundsLikeSearch(*db, services, "Korrea", 3, false);
    EXPECT_EQ(r.GeneraLines, QStringList({LikeNil, LikeFairHeading, "Correa"}));
    EXPECT_EQ(r.GeneraCaption, "Genera Results (0+1)");
    r = SoundsLikeSearch(*db, services, "Korrea", 3, true);
    EXPECT_EQ(r.GeneraLines, QStringList({LikeNil}));

    r = SoundsLikeSearch(*db, services, "banksia serata", 3, true);
    EXPECT_EQ(r.GeneraLines, QStringList({LikeGoodHeading, "Banksia*"}));
    EXPECT_EQ(r.SpeciesLines, QStringList({LikeGoodHeading, "serrata"}));
    EXPECT_EQ(r.GCode, SoundexCode("BANKSIA", 3));
    EXPECT_TRUE(services.logLines.contains("* SoundsLike Search; Started"));

    // A higher level never lists an entry a lower one does not.
    for (const char *typed : {"Eremofila", "grevilia rosmarini", "acasia picnanta", "Hakia"}) {
        // Level 5 must list only names that level 2 also lists, in both modes. Headings and the
        // empty marker have no name, so they are skipped.
        for (bool strict : {true, false}) {
            const tSoundsLikeResult low = SoundsLikeSearch(*db, services, typed, 2, strict);
            const tSoundsLikeResult high = SoundsLikeSearch(*db, services, typed, 5, strict);
            for (const QString &line : high.GeneraLines + high.SpeciesLines) {
                if (!LikeLineName(line).isEmpty()) {
                    EXPECT_TRUE(low.GeneraLines.contains(line) || low.SpeciesLines.contains(line))
                        << typed << " " << line.toStdString();
                }
            }
        }
    }
}

// The start level is 3 when it falls inside the range. A range of 0..9 is clamped to 1..6. A
// minimum above the maximum gives a single level labelled "=4". The check level takes the typed
// text only when the flag is set, and text that is not a number falls back to 3.
TEST(SoundexLevels, Range)
{
    tSoundexLevels l = SoundexLevelRange(2, 5);
    EXPECT_EQ(l.Start, 3);
    EXPECT_EQ(l.Label, "Soundex Check Level (2 .. 5)");
    l = SoundexLevelRange(0, 9);
    EXPECT_EQ(l.Min, 1);
    EXPECT_EQ(l.Max, 6);
    l = SoundexLevelRange(4, 2);
    EXPECT_TRUE(l.Single);
    EXPECT_EQ(l.Label, "Soundex Check Level =4");
    EXPECT_EQ(SoundsLikeCheckLevel(false, "5"), 3);
    EXPECT_EQ(SoundsLikeCheckLevel(true, "5"), 5);
    EXPECT_EQ(SoundsLikeCheckLevel(true, "x"), 3);
}

// Attach ties each page to its kind of search, so setting a page's text is enough before running.
// Genus index 0 ticked lists only plant 10.
TEST_F(NameRunTest, PagesModelRunsAndResets)
{
    TNamesSearchPages pages;
    pages.Names.Fill(db->Genera());
    pages.Attach(*run, nullptr);

    pages.Common.SetText("bush");
    run->RunOrPause(skCommonName);
    EXPECT_EQ(listed(), (std::vector<int>{1, 6}));
    pages.PlantNumber.SetText("");
    run->RunOrPause(skPlantNumber);
    EXPECT_EQ(pages.PlantNumber.Text(), QString("1..%1").arg(db->MaxPlantNo()));
    EXPECT_EQ(pages.RememberedPlantNumbers(), pages.PlantNumber.Text());
    pages.QuickGenus = "Correa";
    pages.QuickSpecies.SetText("alb");
    run->RunOrPause(skGenusSpecies);
    EXPECT_EQ(listed(), (std::vector<int>{7}));
    pages.Names.Genus.SetChecked(0, true);
    run->RunOrPause(skNormal);
    EXPECT_EQ(listed(), (std::vector<int>{10}));

    pages.KeyWord.SetText("red");
    pages.KeyWord.Enter();
    pages.IgnoreGenus = true;
    pages.CommonFlags.CmnEnabled = false;
    // Reset(false) clears the texts and flags but keeps the entered keyword history and the
    // remembered numbers. Reset(true) also clears those, the genus ticks and the sounds-like
    // caption.
    pages.Reset(false);
    EXPECT_TRUE(pages.KeyWord.Text().isEmpty());
    EXPECT_EQ(pages.KeyWord.Items(), QStringList({"red"}));
    EXPECT_FALSE(pages.IgnoreGenus);
    EXPECT_TRUE(pages.CommonFlags.CmnEnabled);
    EXPECT_FALSE(pages.Names.Genus.Enabled);
    EXPECT_FALSE(pages.RememberedPlantNumbers().isEmpty());

    pages.Reset(true);
    EXPECT_TRUE(pages.KeyWord.Items().isEmpty());
    EXPECT_TRUE(pages.RememberedPlantNumbers().isEmpty());
    EXPECT_EQ(pages.Names.Genus.CheckedCount(), 0);
    EXPECT_TRUE(pages.Names.Genus.Enabled);
    EXPECT_EQ(pages.SoundsLike.Result.GeneraCaption, "Genera Results");
}
