// The Log/Errors page through the main window over the sample database: the
// program's lines and a grower listing appear in their colours, the newest
// line is scrolled into view, a text with line breaks keeps every part, and
// the page is searched, copied, saved and cleared as a person does it.
#include "MainWindowHarness.h"

#include "core/search/GrowerList.h"
#include "gui/search/GrowersView.h"
#include "gui/search/LinePageView.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NumberListPages.h"
#include "gui/shell/GuiPrompts.h"
#include "gui/shell/LogPage.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QtTest>

namespace {

using tRun = tMainWindowRun;

QAction *popupEntry(tRun &run, const QString &caption)
{
    for (QAction *a : run.form->LogPage()->PopupMenu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

// The lines of the page as a person reads them.
QStringList pageLines(tRun &run)
{
    QString text = run.logText();
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

} // namespace

class TstLogPage : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

    static void startOnTheLogPage(tRun &run)
    {
        run.form->resize(900, 600);
        run.form->ShowLogPage1Click();
        QCOMPARE(run.form->ModePages()->currentWidget(), run.form->ModePage(tMainPage::LogErrors));
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    // A hidden page is not in the tab bar's round: Ctrl+Tab and
    // Ctrl+Shift+Tab step over the hidden Log/Errors page, and reach it again
    // once it is shown.
    void ctrlTabPassesOverTheHiddenLogPage()
    {
        tMainWindowRun run;
        QVERIFY(m_copies.Start(run));
        QTabWidget *pages = run.form->ModePages();
        QTabBar *bar = pages->tabBar();
        QWidget *notebook = run.form->ModePage(tMainPage::NoteBook);
        QWidget *log = run.form->ModePage(tMainPage::LogErrors);
        QWidget *notes = run.form->ModePage(tMainPage::Notes);
        QVERIFY(pages->indexOf(log) == pages->indexOf(notebook) + 1 && pages->indexOf(notes) == pages->indexOf(log) + 1);

        run.action("HideLogPage1")->trigger();
        QVERIFY(!pages->isTabVisible(pages->indexOf(log)));
        run.clickPage(tMainPage::NoteBook);
        QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentWidget(), notes);
        QTest::keyClick(bar, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pages->currentWidget(), notebook);

        run.action("ShowLogPage1")->trigger();
        QVERIFY(pages->isTabVisible(pages->indexOf(log)));
        QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentWidget(), log);
    }

    // A grower listing writes its headings in colours and emphasis of their
    // own; the program's lines are in the page's colour. Both are drawn so.
    void growerListingAndLogLinesInTheirColours()
    {
        tRun run;
        QVERIFY(m_copies.Start(run));
        startOnTheLogPage(run);
        TGrowerList &list = run.view().Growers()->List();

        run.showPage(tMainPage::QuickSearches);
        QTabWidget *quick = run.form->QuickPages();
        const int growersTab = quick->indexOf(run.form->QuickPage(6));
        QTest::mouseClick(quick->tabBar(), Qt::LeftButton, {}, quick->tabBar()->tabRect(growersTab).center());
        TNamesHistoryCombo *box = run.view().NamesView()->Growers()->NumberBox();
        box->setFocus();
        box->setEditText(QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(run.form->ModePages()->currentWidget() == run.form->ModePage(tMainPage::LogErrors));
        QTRY_COMPARE(run.form->RunState(), rsIdle);

        TLinePageView *edit = run.form->LogEdit();
        TLinePage &page = edit->Page();
        const QStringList lines = pageLines(run);
        QCOMPARE(lines.first(), QStringLiteral("Grower #1\t") + list.Titles().at(1));
        const int heading = lines.indexOf(QStringLiteral("Plant\tCount\tP L A N T   N A M E"));
        QVERIFY(heading > 0);
        const int total = static_cast<int>(std::find_if(lines.begin(), lines.end(),
                                                         [](const QString &l) { return l.contains("Total Plants in "); }) -
                                           lines.begin());
        QVERIFY(total > heading + 1);

        // Each line is drawn in the look it was written in.
        auto lookOf = [&page](int line) {
            const int look = page.LineLook(line);
            return look > lsPlain ? page.Looks().at(static_cast<std::size_t>(look - lsPlain - 1)) : tLineLook{};
        };
        const struct {
            int line;
            QColor colour;
            bool bold, italic, underline;
        } cases[] = {
            {0, Qt::red, true, false, true},             // the grower's title
            {heading, Qt::blue, true, false, false},     // the column heading
            {heading + 1, Qt::black, false, false, false}, // a plant
            {total, Qt::black, true, false, false},      // the total
        };
        for (const auto &c : cases) {
            const tLineLook look = lookOf(c.line);
            QCOMPARE(look.colour.isValid() ? look.colour.name() : QString(), c.colour.isValid() ? c.colour.name() : QString());
            QCOMPARE(look.bold, c.bold);
            QCOMPARE(look.italic, c.italic);
            QCOMPARE(look.underline, c.underline);
        }

        // On screen: the top of the listing in red and blue, the plants in black.
        page.SetCaret(0);
        page.ScrollToCaret();
        QCoreApplication::processEvents();
        QImage shot = edit->viewport()->grab().toImage();
        shot.save(QDir::tempPath() + QStringLiteral("/tst_log_page_growers.png"));
        QVERIFY(PixelsNear(shot, Qt::red) > 30);
        QVERIFY(PixelsNear(shot, Qt::blue) > 30);
        QVERIFY(PixelsNear(shot, Qt::black) > 30);

        // The program's own lines come in the page's colour, below the listing.
        run.form->ClearLogPage1Click();
        for (int i = 0; i < 5; ++i)
            run.form->LogPageLine(QStringLiteral("* A line the program writes, number %1").arg(i));
        QCoreApplication::processEvents();
        const QColor logColour = ColourFromBGR(run.form->Settings().EF.colour);
        QCOMPARE(run.form->LogPage()->TextColour().name(), logColour.name());
        QCOMPARE(page.LineLook(0), int(lsPlain));
        shot = edit->viewport()->grab().toImage();
        QVERIFY2(PixelsNear(shot, logColour) > 30, qPrintable(logColour.name()));
        QCOMPARE(PixelsNear(shot, Qt::blue), 0);
    }

    // Lines written in a long run leave the newest one in view; a text with
    // line breaks becomes several lines and loses nothing.
    void newestLineInViewAndBreaksKept()
    {
        tRun run;
        QVERIFY(m_copies.Start(run));
        startOnTheLogPage(run);
        run.form->ClearLogPage1Click();
        for (int i = 1; i <= 300; ++i)
            run.form->LogPageLine(QStringLiteral("line %1").arg(i));
        QCoreApplication::processEvents();
        TLinePageView *edit = run.form->LogEdit();
        QScrollBar *bar = edit->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        const QRect last = edit->PositionRect(edit->Page().LineStart(299));
        QVERIFY(edit->viewport()->rect().contains(last.center()));

        // The user scrolls up; the next line brings the end back.
        bar->setValue(0);
        run.form->LogPageLine(QStringLiteral("two\rparts"));
        run.form->LogPageLine(QStringLiteral("three\r\nparts\nhere"));
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(pageLines(run).mid(300),
                 (QStringList{"two", "parts", "three", "parts", "here"}));
        QCOMPARE(run.form->LogPage()->LineCount(), 305);
    }

    // Find and Find Next, Select All and Copy by keys, the pop-up's Save and
    // Clear.
    void findCopySaveAndClear()
    {
        tRun run;
        QVERIFY(m_copies.Start(run));
        startOnTheLogPage(run);
        run.form->ClearLogPage1Click();
        for (int i = 1; i <= 200; ++i)
            run.form->LogPageLine(i == 20 || i == 180 ? QStringLiteral("* Found a Needle at %1").arg(i)
                                                      : QStringLiteral("* hay %1").arg(i));
        QCoreApplication::processEvents();
        TLinePageView *edit = run.form->LogEdit();
        TLinePage &page = edit->Page();

        run.prompts.texts << std::optional<QString>(QStringLiteral("needle"));
        run.action("FindButton")->trigger();
        QCOMPARE(page.SelectedText(), QStringLiteral("Needle"));
        QCOMPARE(page.CaretLine(), 19);
        QVERIFY(edit->viewport()->rect().contains(edit->PositionRect(page.SelectionStart()).center()));
        run.action("FindNext1")->trigger();
        QCOMPARE(page.SelectedText(), QStringLiteral("Needle"));
        QCOMPARE(page.CaretLine(), 179);
        QVERIFY(edit->viewport()->rect().contains(edit->PositionRect(page.SelectionStart()).center()));

        // Keys on the page: Ctrl+A, Ctrl+C.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), run.logText());
        // A part of one line, selected with Shift and the arrows.
        page.SetCaret(page.LineStart(2));
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        popupEntry(run, QStringLiteral("Copy"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("* hay"));

        // "Save" writes the page to a dated log file, line for line.
        const QDir logs(run.home + QStringLiteral("/logs"));
        const QStringList before = logs.entryList(QDir::Files);
        popupEntry(run, QStringLiteral("Save"))->trigger();
        QStringList saved = logs.entryList(QDir::Files);
        for (const QString &name : before)
            saved.removeAll(name);
        QCOMPARE(saved.size(), 1);
        QFile file(logs.filePath(saved.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), run.logText());

        // "Clear Log/Error Page" empties it and takes the tab's mark away.
        const int index = run.form->ModePages()->indexOf(run.form->ModePage(tMainPage::LogErrors));
        run.form->LogPageLine(QStringLiteral("news"));
        QVERIFY(run.form->ModePages()->tabText(index).endsWith('*'));
        popupEntry(run, QStringLiteral("Clear Log/Error Page"))->trigger();
        QCOMPARE(run.logText(), QString());
        QCOMPARE(run.form->ModePages()->tabText(index), QStringLiteral("Log/Errors"));
        QCoreApplication::processEvents();
        QCOMPARE(edit->verticalScrollBar()->maximum(), 0);
    }
};

QTEST_MAIN(TstLogPage)
#include "tst_log_page.moc"
