// The Summary List page through the main window over the sample database:
// a selection made with the mouse inside entries widens to the whole entries
// it touches (shown and deleted as such), and a name-order search into a page
// that still holds an earlier run puts each entry among the earlier ones by
// name.
#include "MainWindowHarness.h"
#include "core/db/PlantDatabase.h"
#include "core/search/SummaryList.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NumberListPages.h"
#include "gui/search/SearchRunView.h"
#include "gui/search/SummaryPage.h"

#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>
#include <set>

namespace {

// The leader lines of the page: line index and plant number.
std::vector<std::pair<int, int>> leaders(RichPage &page)
{
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < page.LineCount(); ++i)
        if (const int n = LeaderNumber(page.LineText(i)); n > 0)
            found.emplace_back(i, n);
    return found;
}

// The point of the edit's viewport where line `line` begins, scrolled into view.
QPoint linePoint(QTextEdit *edit, int line)
{
    QTextCursor c(edit->document()->findBlockByNumber(line));
    edit->setTextCursor(c);
    edit->ensureCursorVisible();
    return edit->cursorRect(c).center() + QPoint(2, 0);
}

// Shift+Down from the caret, as a person extends a selection by keyboard.
void extendDown(QTextEdit *edit, int lines)
{
    for (int i = 0; i < lines; ++i)
        QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
}

} // namespace

class TstSummaryPage : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

    // A Normal search of every plant, ten matches.
    static void runTen(tMainWindowRun &w)
    {
        w.form->MatchSetLimitClick(10);
        w.showPage(tMainPage::NormalSearch);
        w.action("Start1")->trigger();
        QCOMPARE(w.form->RunState(), rsIdle);
        QCOMPARE(w.view().MatchCount(), 10);
        w.showPage(tMainPage::SummaryList);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QuietPlatformMessages();
        if (!TSampleCopies::SampleDatabaseBuilt())
            QSKIP("no sample database");
        QVERIFY(m_copies.UseOwnConfig());
    }

    void mouseSelectionWidensToWholeEntries()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runTen(w);
        TSummaryList &summary = w.view().Summary();
        RichPage &page = summary.Page();
        QTextEdit *edit = w.view().SummaryView()->Edit();
        const auto lead = leaders(page);
        QCOMPARE(int(lead.size()), 10);
        const std::vector<int> listed = summary.SummaryPlants();

        // A click on the second line of the second entry, then F12: the whole
        // entry is selected, from its leader to its separator line.
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, linePoint(edit, lead[1].first + 1));
        QCOMPARE(page.CaretLine(), lead[1].first + 1);
        w.action("PlantInfoData1")->trigger();
        QCOMPARE(summary.Current().PlantNumber, listed[1]);
        QCOMPARE(page.SelectionStart(), page.LineStart(lead[1].first));
        QCOMPARE(page.SelectionEnd(), page.LineEnd(lead[2].first - 2));
        QVERIFY(page.LineText(lead[2].first - 2).contains("__________"));

        // From the middle of the third entry to the middle of the fifth with
        // Shift+Down: Delete takes the three entries whole, and nothing else.
        w.showPage(tMainPage::SummaryList);
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, linePoint(edit, lead[2].first + 1));
        extendDown(edit, lead[4].first - lead[2].first);
        QCOMPARE(page.SelectionStart(), page.LineStart(lead[2].first + 1));
        QCOMPARE(page.SelectionEnd(), page.LineStart(lead[4].first + 1));
        const QString before = page.PlainText();
        const int cutFrom = page.LineStart(lead[2].first);
        const int cutTo = page.LineStart(lead[5].first);
        w.action("DeleteSummary1")->trigger();
        const auto after = leaders(page);
        std::vector<int> kept;
        for (const auto &l : after)
            kept.push_back(l.second);
        QCOMPARE(kept, (std::vector<int>{listed[0], listed[1], listed[5], listed[6], listed[7], listed[8], listed[9]}));
        // The page is the old text less those entries, line for line.
        QCOMPARE(page.PlainText(), before.left(cutFrom) + before.mid(cutTo));
    }

    void nameOrderRunIntoAnEarlierList()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runTen(w);
        TSummaryList &summary = w.view().Summary();
        RichPage &page = summary.Page();
        const std::vector<int> earlier = summary.SummaryPlants();
        const TPlantDatabase &db = w.form->Database();

        // "Auto Clear" off: the Plant Number search adds to the list, each
        // plant placed by its name among those already there.
        w.action("AutoClear1")->trigger();
        QVERIFY(!w.action("AutoClear1")->isChecked());
        w.form->MatchSetLimitClick(100);
        w.showPage(tMainPage::QuickSearches);
        w.form->QuickPages()->setCurrentWidget(w.form->QuickPage(4));
        TNamesHistoryCombo *box = w.view().NamesView()->PlantNumbers()->NumberBox();
        box->setEditText(QStringLiteral("1..40"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_COMPARE(w.form->RunState(), rsIdle);

        // The earlier entries stay; a plant found again is listed again.
        const auto lead = leaders(page);
        const int found = w.view().MatchCount();
        QVERIFY2(found > 3, qPrintable(QString::number(found)));
        QCOMPARE(int(lead.size()), int(earlier.size()) + found);
        std::multiset<int> onPage;
        for (const auto &l : lead)
            onPage.insert(l.second);
        for (int p : earlier)
            QVERIFY(onPage.count(p) >= 1);
        for (const auto &l : lead)
            QVERIFY2((l.second >= 1 && l.second <= 40) || std::count(earlier.begin(), earlier.end(), l.second),
                     qPrintable(page.LineText(l.first)));
        for (std::size_t i = 1; i < lead.size(); ++i)
            QVERIFY2(db.GetSortingPlantName(lead[i - 1].second)
                             .compare(db.GetSortingPlantName(lead[i].second), Qt::CaseInsensitive) <= 0,
                     qPrintable(page.LineText(lead[i].first)));
        // Every entry stays whole: a leader, its lines, a separator, an empty line.
        for (std::size_t i = 1; i < lead.size(); ++i) {
            QVERIFY(page.LineText(lead[i].first - 2).contains("__________"));
            QCOMPARE(page.LineText(lead[i].first - 1), QString());
            QCOMPARE(page.LineStyle(lead[i].first), int(lsLeader));
        }
        // Stepping walks the list in its new order.
        w.showPage(tMainPage::SummaryList);
        w.action("FirstPlant1")->trigger();
        QCOMPARE(summary.Current().PlantNumber, lead[0].second);
        w.showPage(tMainPage::SummaryList);
        w.action("NextPlant1")->trigger();
        QCOMPARE(summary.Current().PlantNumber, lead[1].second);
    }
};

QTEST_MAIN(TstSummaryPage)
#include "tst_summary_page.moc"
