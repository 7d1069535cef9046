// The Summary List page through the main window over the sample database:
// a selection made with the mouse inside entries widens to the whole entries
// it touches (shown and deleted as such), and a name-order search into a page
// that still holds an earlier run puts each entry among the earlier ones by
// name. The page is read, moved on and edited by keys and the mouse as a
// person does, and it draws its lines in their styles, scrolled to the entry
// stepped to.
#include "MainWindowHarness.h"
#include "core/db/PlantDatabase.h"
#include "core/search/SummaryList.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NumberListPages.h"
#include "gui/search/SearchRunView.h"
#include "gui/search/SummaryPage.h"
#include "gui/shell/GuiPrompts.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <set>

namespace {

// The point of the view's viewport where line `line` begins, scrolled into view.
QPoint linePoint(TLinePageView *edit, int line)
{
    const int pos = edit->Page().LineStart(line);
    edit->EnsureVisible(pos);
    return edit->PositionRect(pos).center() + QPoint(1, 0);
}

// Shift+Down from the caret, as a person extends a selection by keyboard.
void extendDown(TLinePageView *edit, int lines)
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
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    void mouseSelectionWidensToWholeEntries()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runTen(w);
        TSummaryList &summary = w.view().Summary();
        RichPage &page = summary.Page();
        TLinePageView *edit = w.view().SummaryView()->Edit();
        const auto lead = PageLeaders(page);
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
        const auto after = PageLeaders(page);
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
        const auto lead = PageLeaders(page);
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

    // A drag with the mouse selects from where it was pressed to where it is
    // let go; Shift with a click moves the free end; Ctrl+C copies the lines.
    void mouseDragAndShiftClick()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runTen(w);
        RichPage &page = w.view().Summary().Page();
        TLinePageView *edit = w.view().SummaryView()->Edit();
        QWidget *surface = edit->viewport();
        edit->verticalScrollBar()->setValue(0);
        const QPoint from = linePoint(edit, 3), to = linePoint(edit, 8), further = linePoint(edit, 10);
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(surface, to);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
        QCOMPARE(page.SelectionStart(), page.LineStart(3));
        QCOMPARE(page.SelectionEnd(), page.LineStart(8));
        QTest::mouseClick(surface, Qt::LeftButton, Qt::ShiftModifier, further);
        QCOMPARE(page.SelectionStart(), page.LineStart(3));
        QCOMPARE(page.SelectionEnd(), page.LineStart(10));
        QApplication::clipboard()->clear();
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QString lines;
        for (int i = 3; i < 10; ++i)
            lines += page.LineText(i) + u'\n';
        QCOMPARE(QApplication::clipboard()->text(), lines);
    }

    // Keys on the page, read-only and then with "Allow Editing": each row
    // starts with the caret at the top of the page and checks the caret
    // line, the selection and the text of the first lines afterwards.
    void keysMoveSelectCopyAndEdit()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runTen(w);
        RichPage &page = w.view().Summary().Page();
        QWidget *edit = w.view().SummaryView()->Edit();
        const QString line0 = page.LineText(0);
        const QString line1 = page.LineText(1);
        const QString line2 = page.LineText(2);
        const int n = page.LineCount();
        QVERIFY(n > 40);

        struct tKey {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            QString typed;
        };
        struct tCase {
            const char *name;
            bool editable;
            std::vector<tKey> keys;
            int caretLine;          // line of the caret afterwards
            int selStart, selEnd;   // -1: the caret only
            QString firstLine;      // line 0 afterwards
            QString secondLine;     // line 1 afterwards
            int lines;              // page lines afterwards
        };
        const tCase cases[] = {
            {"down twice", false, {{Qt::Key_Down, {}, {}}, {Qt::Key_Down, {}, {}}}, 2, -1, -1, line0, line1, n},
            {"end of the page", false, {{Qt::Key_End, Qt::ControlModifier, {}}}, n, -1, -1, line0, line1, n},
            {"shift down", false, {{Qt::Key_Down, Qt::ShiftModifier, {}}, {Qt::Key_Down, Qt::ShiftModifier, {}}}, 0,
             0, page.LineStart(2), line0, line1, n},
            {"shift end of line", false, {{Qt::Key_Down, {}, {}}, {Qt::Key_End, Qt::ShiftModifier, {}}}, 1,
             page.LineStart(1), page.LineEnd(1), line0, line1, n},
            {"select all", false, {{Qt::Key_A, Qt::ControlModifier, {}}}, 0, 0, page.TextLength(), line0, line1, n},
            {"typing refused read-only", false, {{Qt::Key_X, {}, QStringLiteral("x")}}, 0, -1, -1, line0, line1, n},
            {"typing", true, {{Qt::Key_Down, {}, {}}, {Qt::Key_Z, Qt::ShiftModifier, QStringLiteral("Z")}}, 1, -1, -1,
             line0, QLatin1Char('Z') + line1, n},
            {"backspace joins lines", true, {{Qt::Key_Down, {}, {}}, {Qt::Key_Backspace, {}, {}}}, 0, -1, -1,
             line0 + line1, line2, n - 1},
            {"return splits", true, {{Qt::Key_Down, {}, {}}, {Qt::Key_Right, {}, {}}, {Qt::Key_Return, {}, {}}}, 2,
             -1, -1, line0, line1.left(1), n + 1},
            {"return at the end of the page", true, {{Qt::Key_End, Qt::ControlModifier, {}}, {Qt::Key_Return, {}, {}}},
             n + 1, -1, -1, line0, line1, n + 1},
            {"typing over a selection", true,
             {{Qt::Key_Down, {}, {}}, {Qt::Key_End, Qt::ShiftModifier, {}}, {Qt::Key_Q, {}, QStringLiteral("q")}}, 1,
             -1, -1, line0, QStringLiteral("q"), n},
        };
        for (const tCase &c : cases) {
            // The earlier row edited the page: a fresh list (its result line
            // tells another time).
            auto pristine = [&] {
                return page.LineCount() == n && page.LineText(0) == line0 && page.LineText(1) == line1 &&
                       page.LineText(2) == line2;
            };
            if (!pristine()) {
                w.form->MatchSetLimitClick(10);
                w.showPage(tMainPage::NormalSearch);
                w.action("Start1")->trigger();
                w.showPage(tMainPage::SummaryList);
            }
            QVERIFY(pristine());
            if (w.action("AllowEdit1")->isChecked() != c.editable)
                w.action("AllowEdit1")->trigger();
            edit->setFocus();
            page.SetCaret(0);
            for (const tKey &k : c.keys) {
                if (k.typed.isEmpty())
                    QTest::keyClick(edit, k.key, k.mods);
                else
                    QTest::keyClicks(edit, k.typed);
            }
            QVERIFY2(page.CaretLine() == c.caretLine, c.name);
            if (c.selStart >= 0) {
                QVERIFY2(page.SelectionStart() == c.selStart, c.name);
                QVERIFY2(page.SelectionEnd() == c.selEnd, c.name);
            } else {
                QVERIFY2(page.SelectionStart() == page.SelectionEnd(), c.name);
            }
            QVERIFY2(page.LineText(0) == c.firstLine, qPrintable(c.name + (": " + page.LineText(0))));
            QVERIFY2(page.LineText(1) == c.secondLine, qPrintable(c.name + (": " + page.LineText(1))));
            QVERIFY2(page.LineCount() == c.lines, c.name);
        }
        if (w.action("AllowEdit1")->isChecked())
            w.action("AllowEdit1")->trigger();

        // Copy takes the selection as plain lines; so does the pop-up menu's.
        QApplication::clipboard()->clear();
        edit->setFocus();
        page.SelectLines(1, 2);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), page.LineText(1) + u'\n' + page.LineText(2));
        std::unique_ptr<QMenu> popup(w.view().SummaryView()->BuildPopup());
        for (QAction *a : popup->actions())
            if (a->text() == QLatin1String("Select All"))
                a->trigger();
        QCOMPARE(page.SelectionStart(), 0);
        QCOMPARE(page.SelectionEnd(), page.TextLength());
        for (QAction *a : popup->actions())
            if (a->text() == QLatin1String("Copy"))
                a->trigger();
        QCOMPARE(QApplication::clipboard()->text(), page.PlainText());
    }

    // Stepping visits every entry in order, from either end, and keeps doing
    // so after entries near the end and at the top were deleted: each step
    // selects the whole entry it lands on.
    void steppingAndDeletingAlongTheList()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        w.form->MatchSetLimitClick(40);
        w.showPage(tMainPage::NormalSearch);
        w.action("Start1")->trigger();
        QCOMPARE(w.form->RunState(), rsIdle);
        w.showPage(tMainPage::SummaryList);
        TSummaryList &summary = w.view().Summary();
        RichPage &page = summary.Page();
        std::vector<int> listed = summary.SummaryPlants();
        QVERIFY(listed.size() >= 20);

        // Where the entry of a plant begins and ends on the page now.
        auto expectOn = [&](int plant, const char *step) {
            const auto lead = PageLeaders(page);
            const auto at = std::find_if(lead.begin(), lead.end(), [plant](const auto &l) { return l.second == plant; });
            QVERIFY2(at != lead.end(), step);
            QCOMPARE(summary.Current().PlantNumber, plant);
            QCOMPARE(page.SelectionStart(), page.LineStart(at->first));
            int separator = at->first;
            while (separator < page.LineCount() && !page.LineText(separator).contains("__________"))
                ++separator;
            QVERIFY2(at + 1 == lead.end() || separator < (at + 1)->first, step);
            QCOMPARE(page.SelectionEnd(), page.LineEnd(separator));
            QCOMPARE(w.panel(1), QStringLiteral("Plant: %1").arg(plant));
        };
        auto walk = [&](const std::vector<int> &plants) {
            w.action("FirstPlant1")->trigger();
            expectOn(plants.front(), "first");
            for (std::size_t i = 1; i < plants.size(); ++i) {
                w.action("NextPlant1")->trigger();
                expectOn(plants[i], "next");
            }
            w.action("LastPlant1")->trigger();
            expectOn(plants.back(), "last");
            for (std::size_t i = plants.size() - 1; i-- > 0;) {
                w.action("PreviousPlant1")->trigger();
                expectOn(plants[i], "previous");
            }
        };
        walk(listed);

        // The entry before the last deleted: the page loses exactly it, and
        // the steps around it land on its neighbours.
        w.action("LastPlant1")->trigger();
        w.action("PreviousPlant1")->trigger();
        auto leaderOf = [&page](int plant) {
            for (const auto &l : PageLeaders(page))
                if (l.second == plant)
                    return l.first;
            return -1;
        };
        const QString before = page.PlainText();
        const int cutFrom = page.LineStart(leaderOf(listed[listed.size() - 2]));
        const int cutTo = page.LineStart(leaderOf(listed.back()));
        // Delete works on the Summary List page, which a step may have left.
        w.showPage(tMainPage::SummaryList);
        w.action("DeleteSummary1")->trigger();
        QCOMPARE(page.PlainText(), before.left(cutFrom) + before.mid(cutTo));
        listed.erase(listed.end() - 2);
        w.action("NextPlant1")->trigger();
        expectOn(listed.back(), "next after the delete");
        w.action("PreviousPlant1")->trigger();
        expectOn(listed[listed.size() - 2], "previous after the delete");

        // The first entry deleted: every later line moved up; the walk
        // still meets each remaining entry where it now stands.
        w.action("FirstPlant1")->trigger();
        w.showPage(tMainPage::SummaryList);
        w.action("DeleteSummary1")->trigger();
        listed.erase(listed.begin());
        std::vector<int> kept;
        for (const auto &l : PageLeaders(page))
            kept.push_back(l.second);
        QCOMPARE(kept, listed);
        walk(listed);
    }

    // The page draws its lines in their styles and follows the steps: the
    // entry stepped to is scrolled into view and drawn selected.
    void drawnInStylesAndScrolledToTheStep()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runTen(w);
        auto *area = qobject_cast<QAbstractScrollArea *>(w.view().SummaryView()->Edit());
        QVERIFY(area);
        w.form->resize(900, 600);
        QCoreApplication::processEvents();
        QScrollBar *bar = area->verticalScrollBar();
        QVERIFY2(bar->maximum() > 0, "ten entries are taller than the page");

        w.action("FirstPlant1")->trigger();
        w.showPage(tMainPage::SummaryList);
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), 0);
        const QColor plantColour = ColourFromBGR(w.form->Settings().ColorPlant);
        const QColor highlight = area->palette().color(QPalette::Highlight);
        QImage shot = area->viewport()->grab().toImage();
        QVERIFY2(PixelsNear(shot, highlight) > 100, "the first entry is drawn selected");

        w.action("LastPlant1")->trigger();
        w.showPage(tMainPage::SummaryList);
        QCoreApplication::processEvents();
        QVERIFY(bar->value() > 0);
        shot = area->viewport()->grab().toImage();
        QVERIFY2(PixelsNear(shot, highlight) > 100, "the last entry is in view and selected");

        // Nothing selected: the plant names show in their colour.
        RichPage &page = w.view().Summary().Page();
        page.SetCaret(0);
        page.ScrollToCaret();
        QCoreApplication::processEvents();
        shot = area->viewport()->grab().toImage();
        QVERIFY2(PixelsNear(shot, plantColour) > 20, qPrintable(plantColour.name()));
        QCOMPARE(PixelsNear(shot, highlight), 0);
    }
};

QTEST_MAIN(TstSummaryPage)
#include "tst_summary_page.moc"
