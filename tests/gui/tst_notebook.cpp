// The plant notebook through the main window over the sample database:
// Summary List lines sent into it with the selection kept, a full notebook,
// the table's double click and the step keys, the status bars as rows are
// clicked and pages change, Ctrl+Tab past the hidden Image tab, a TOC file
// saved, cleared and loaded again (a damaged one too) through the program's
// own file dialogs, a file longer than the notebook, the page track bar and
// "Print All", a changed notebook at close and at a restart, and the
// screenshot scene that pictures the notebook for the help.
#include "MainWindowHarness.h"
#include "core/db/PlantDatabase.h"
#include "core/notebook/TOCFile.h"
#include "core/search/SummaryList.h"
#include "core/shell/PrefsStore.h"
#include "gui/app/ShotScenes.h"
#include "gui/info/TextEditPage.h"
#include "gui/notebook/NoteBookForm.h"
#include "gui/search/LinePageView.h"
#include "gui/search/SummaryPage.h"
#include "gui/shell/GuiPrompts.h"
#include "paint/PrintOutUnit.h"

#include <QAbstractButton>
#include <QTabBar>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

QPoint linePoint(QTextEdit *edit, int line)
{
    QTextCursor c(edit->document()->findBlockByNumber(line));
    edit->setTextCursor(c);
    edit->ensureCursorVisible();
    return edit->cursorRect(c).center() + QPoint(2, 0);
}

QPoint linePoint(TLinePageView *view, int line)
{
    const int pos = view->Page().LineStart(line);
    view->EnsureVisible(pos);
    return view->PositionRect(pos).center() + QPoint(1, 0);
}

// A double click as the window system delivers it.
void doubleClick(QWidget *widget, const QPoint &at)
{
    QWidget *top = widget->window();
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
}

QList<int> tocPlants(TNoteBookForm *nb)
{
    QList<int> out;
    for (int r = 1; r <= nb->TOC().PageCount(); ++r)
        out << nb->TOC().Page(r).plant;
    return out;
}

QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString tabText(tMainWindowRun &w, tMainPage page)
{
    return w.form->ModePages()->tabText(w.form->ModePages()->indexOf(w.form->ModePage(page)));
}

} // namespace

class TstNoteBook : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

    static void runSearch(tMainWindowRun &w, int matches)
    {
        w.form->MatchSetLimitClick(matches);
        w.showPage(tMainPage::NormalSearch);
        w.action("Start1")->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        QCOMPARE(w.view().MatchCount(), matches);
        w.showPage(tMainPage::SummaryList);
    }

    // A window with the first four plants found in its notebook; false when
    // the start or the search failed.
    bool startWithFourInTheNoteBook(tMainWindowRun &w, QList<int> &plants)
    {
        if (!m_copies.Start(w))
            return false;
        w.form->resize(1000, 700);
        runSearch(w, 4);
        w.action("AllPlantsToNoteBook1")->trigger();
        plants = tocPlants(w.form->NoteBookForm());
        return plants.size() == 4;
    }

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    // Lines selected in the Summary List go in as whole entries, the list's
    // selection comes back as it was, the page's tab and banner say so; the
    // pop-up's "All" adds the rest, a plant already there is not added twice.
    void selectedSummaryLinesIntoTheNotebook()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runSearch(w, 10);
        TNoteBookForm *nb = w.form->NoteBookForm();
        QVERIFY(nb);
        QVERIFY(!tabText(w, tMainPage::NoteBook).endsWith('*'));
        RichPage &page = w.view().Summary().Page();
        TLinePageView *edit = w.view().SummaryView()->Edit();
        const auto lead = PageLeaders(page);
        QCOMPARE(int(lead.size()), 10);

        // From inside the second entry to inside the fourth.
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, linePoint(edit, lead[1].first + 1));
        for (int i = 0; i < lead[3].first - lead[1].first; ++i)
            QTest::keyClick(edit, Qt::Key_Down, Qt::ShiftModifier);
        const int selStart = page.SelectionStart();
        const int selEnd = page.SelectionEnd();
        QVERIFY(selEnd > selStart);
        w.action("SelectedPlantsToNoteBook1")->trigger();
        QCOMPARE(tocPlants(nb), (QList<int>{lead[1].second, lead[2].second, lead[3].second}));
        QCOMPARE(page.SelectionStart(), selStart);
        QCOMPARE(page.SelectionEnd(), selEnd);
        QCOMPARE(w.form->ModePages()->currentWidget(), w.form->ModePage(tMainPage::SummaryList));
        QVERIFY(tabText(w, tMainPage::NoteBook).endsWith('*'));
        QCOMPARE(nb->TOCBannerLabel()->text(), "<<< NoteBook TABLE of CONTENTS (TOC): 3 Entries >>>");
        QVERIFY(nb->TOC().Changed());
        QCOMPARE(nb->Grid()->item(2, 2)->text(), "  3");

        // The pop-up of the list: every plant, those present once.
        std::unique_ptr<QMenu> popup(w.view().SummaryView()->BuildPopup());
        QAction *all = nullptr;
        for (QAction *a : popup->actions())
            if (a->text() == "All Plants Information to NoteBook")
                all = a;
        QVERIFY(all);
        all->trigger();
        QList<int> expected{lead[1].second, lead[2].second, lead[3].second};
        for (const auto &l : lead)
            if (!expected.contains(l.second))
                expected << l.second;
        QCOMPARE(tocPlants(nb), expected);
        QVERIFY(w.prompts.messageTexts().isEmpty());
    }

    // With "MaxPages" 10 in the preferences, twelve plants fill the notebook
    // and the full message is shown once.
    void fullNotebookStopsTheTransfer()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        TPrefsStore store(w.form->PrefsFileName());
        store.Open();
        store.WriteInteger("NoteBookSettings", "MaxPages", 10);
        QCOMPARE(store.Close(), tPrefsResult::Ok);
        w.form->ReloadPreferences();
        TNoteBookForm *nb = w.form->NoteBookForm();
        QCOMPARE(nb->GetMaxPages(), 10);
        runSearch(w, 12);
        w.prompts.asked.clear();
        w.action("AllPlantsToNoteBook1")->trigger();
        QCOMPARE(nb->TOC().PageCount(), 10);
        const QStringList texts = w.prompts.messageTexts();
        QCOMPARE(texts.count(TNoteBookTOC::NoteBookFullMessage(10)), 1);
        // The Selected Plant page's "NoteBook" button meets the same limit.
        const auto lead = PageLeaders(w.view().Summary().Page());
        RichPage &summaryPage = w.view().Summary().Page();
        summaryPage.SetCaret(summaryPage.LineStart(lead[11].first));
        w.action("PlantInfoData1")->trigger();
        QVERIFY(w.view().Info()->InfoPlant().PlantNumber > 0);
        w.view().Info()->findChild<QAction *>("NoteBookButton")->trigger();
        QCOMPARE(w.prompts.messageTexts().count(TNoteBookTOC::NoteBookFullMessage(10)), 2);
        QCOMPARE(nb->TOC().PageCount(), 10);
    }

    // A double click on a row shows its page on the Contents tab; the step
    // keys move through the table while the notebook is in front.
    void doubleClickAndStepKeys()
    {
        tMainWindowRun w;
        QList<int> plants;
        QVERIFY(startWithFourInTheNoteBook(w, plants));
        TNoteBookForm *nb = w.form->NoteBookForm();
        w.showPage(tMainPage::NoteBook);
        QTableWidget *grid = nb->Grid();
        QTRY_VERIFY(grid->isVisible());
        const QRect row = grid->visualItemRect(grid->item(1, 1));
        doubleClick(grid->viewport(), row.center());
        QCOMPARE(nb->Tabs()->currentIndex(), 1);
        QCOMPARE(nb->TOC().SelectedRow(), 2);
        QCOMPARE(LeaderNumber(nb->Page().LineText(0)), plants[1]);
        QVERIFY(nb->Page().LineCount() > 4);
        QCOMPARE(nb->Action("NBMultiButton")->text(), "Clear");
        QCOMPARE(nb->Action("NBPrintButton")->text(), "Print Page");
        QCOMPARE(nb->Panel(2)->text(), "Page 2 of 4");

        // F10 and Shift+F10 on the notebook's page.
        w.action("NextPlant1")->trigger();
        QCOMPARE(nb->TOC().SelectedRow(), 3);
        QCOMPARE(LeaderNumber(nb->Page().LineText(0)), plants[2]);
        w.action("LastPlant1")->trigger();
        QCOMPARE(nb->TOC().SelectedRow(), 4);
        w.action("NextPlant1")->trigger(); // wraps
        QCOMPARE(nb->TOC().SelectedRow(), 1);
        nb->Action("WrapTOC1")->trigger(); // off
        w.action("PreviousPlant1")->trigger();
        QCOMPARE(nb->TOC().SelectedRow(), 1);
        QCOMPARE(w.prompts.messageTexts().last(), "Top of List!");

        // A double click on the first lines shows the plant on the Selected Plant page.
        QTextEdit *contents = nb->ContentsEdit();
        doubleClick(contents->viewport(), linePoint(contents, 0));
        QCOMPARE(w.form->ModePages()->currentWidget(), w.form->ModePage(tMainPage::SelectedPlant));
        QCOMPARE(w.view().Info()->InfoPlant().PlantNumber, plants[0]);

        // On the table: a row clicked, then "Show in Selected Plant Page"
        // shows that row's plant.
        w.showPage(tMainPage::NoteBook);
        QTabBar *tabs = nb->Tabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QCOMPARE(nb->Tabs()->currentIndex(), 0);
        QTRY_VERIFY(grid->isVisible());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 1)).center());
        QCOMPARE(nb->TOC().SelectedRow(), 3);
        nb->Action("ShowInInfo1")->trigger();
        QCOMPARE(w.form->ModePages()->currentWidget(), w.form->ModePage(tMainPage::SelectedPlant));
        QCOMPARE(w.view().Info()->InfoPlant().PlantNumber, plants[2]);
    }

    // A single click on a row of the table is a selection: the main
    // window's status bar names that row's plant and page as the notebook's
    // own bar does, and the photo figures of the page on the Contents tab are
    // not shown beside another row's plant.
    void aRowClickedOnTheTableShowsInBothStatusBars()
    {
        tMainWindowRun w;
        QList<int> plants;
        QVERIFY(startWithFourInTheNoteBook(w, plants));
        TNoteBookForm *nb = w.form->NoteBookForm();
        const TPlantTable &table = w.form->Database().Plants();
        w.clickPage(tMainPage::NoteBook);
        QTableWidget *grid = nb->Grid();
        QTRY_VERIFY(grid->isVisible());
        auto clickRow = [&](int row) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
        };

        // The second page shown, its photo figures found, then back to the table.
        doubleClick(grid->viewport(), grid->visualItemRect(grid->item(1, 1)).center());
        QCOMPARE(nb->Tabs()->currentIndex(), 1);
        QTRY_VERIFY(!nb->Panel(3)->text().isEmpty());
        const QString photos = nb->Panel(3)->text();
        QTabBar *tabs = nb->Tabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QTRY_VERIFY(grid->isVisible());

        clickRow(2);
        QCOMPARE(nb->TOC().SelectedRow(), 3);
        const QString name = table.GetPlantName(plants[2]);
        QCOMPARE(nb->Panel(1)->text(), QStringLiteral("Plant #%1").arg(plants[2]));
        QCOMPARE(w.panel(1), QStringLiteral("Plant #%1").arg(plants[2]));
        QCOMPARE(w.panel(2), "Page 3 of 4");
        QCOMPARE(w.panel(5), nb->Panel(5)->text());
        QVERIFY2(w.panel(5).contains(name), qPrintable(w.panel(5)));
        QCOMPARE(nb->Panel(3)->text(), QString());

        // Back on the row whose page is shown, its photo figures come back.
        clickRow(1);
        QCOMPARE(w.panel(1), QStringLiteral("Plant #%1").arg(plants[1]));
        QCOMPARE(w.panel(2), "Page 2 of 4");
        QCOMPARE(nb->Panel(3)->text(), photos);
    }

    // The status bar speaks for the page in front: the notebook's page
    // and plant while the notebook is there, the plant of the Selected Plant
    // page again once the user goes back to it, the notebook's row again on
    // the way back.
    void leavingTheNotebookGivesTheStatusBarBack()
    {
        tMainWindowRun w;
        QList<int> plants;
        QVERIFY(startWithFourInTheNoteBook(w, plants));
        TNoteBookForm *nb = w.form->NoteBookForm();
        const TPlantTable &table = w.form->Database().Plants();

        // The last plant of the list on the Selected Plant page.
        RichPage &summary = w.view().Summary().Page();
        summary.SetCaret(summary.LineStart(PageLeaders(summary).back().first) + 1);
        w.action("PlantInfoData1")->trigger();
        QCOMPARE(w.view().Info()->InfoPlant().PlantNumber, plants[3]);
        QCOMPARE(w.form->ModePages()->currentWidget(), w.form->ModePage(tMainPage::SelectedPlant));
        QStringList shown;
        for (int i = 0; i < 6; ++i)
            shown << w.panel(i);
        QCOMPARE(shown[1], QStringLiteral("Plant: %1").arg(plants[3]));

        w.clickPage(tMainPage::NoteBook);
        QTableWidget *grid = nb->Grid();
        QTRY_VERIFY(grid->isVisible());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
        QCOMPARE(w.panel(1), QStringLiteral("Plant #%1").arg(plants[0]));
        QVERIFY(w.panel(5).contains(table.GetPlantName(plants[0])));

        w.clickPage(tMainPage::SelectedPlant);
        QStringList after;
        for (int i = 0; i < 6; ++i)
            after << w.panel(i);
        QCOMPARE(after, shown);

        w.clickPage(tMainPage::NoteBook);
        QCOMPARE(w.panel(1), QStringLiteral("Plant #%1").arg(plants[0]));
        QCOMPARE(w.panel(2), "Page 1 of 4");

        // A plant sent from the Selected Plant page does not write the
        // notebook's new row over that page's plant.
        const int other = plants.contains(90) ? 406 : 90;
        w.showPlant(other);
        QCOMPARE(w.panel(1), QStringLiteral("Plant: %1").arg(other));
        w.view().Info()->findChild<QAction *>("NoteBookButton")->trigger();
        QCOMPARE(tocPlants(nb).last(), other);
        QCOMPARE(w.panel(1), QStringLiteral("Plant: %1").arg(other));
    }

    // Ctrl+Tab and Ctrl+Shift+Tab step through the tabs the user sees: the
    // Image tab, hidden for a plant without photos, is never reached.
    void ctrlTabStepsOverTheHiddenImageTab()
    {
        tMainWindowRun w;
        QList<int> plants;
        QVERIFY(startWithFourInTheNoteBook(w, plants));
        TNoteBookForm *nb = w.form->NoteBookForm();
        w.clickPage(tMainPage::NoteBook);
        QTableWidget *grid = nb->Grid();
        QTabWidget *tabs = nb->Tabs();
        QTabBar *bar = tabs->tabBar();
        // A page whose plant has no photos, shown on the Contents tab.
        bool hidden = false;
        for (int row = 0; row < 4 && !hidden; ++row) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
            QTRY_VERIFY(grid->isVisible());
            doubleClick(grid->viewport(), grid->visualItemRect(grid->item(row, 1)).center());
            QTRY_VERIFY(!nb->Panel(3)->text().isEmpty());
            hidden = !tabs->isTabVisible(2);
        }
        QVERIFY(hidden);
        QCOMPARE(tabs->currentIndex(), 1);

        const struct {
            Qt::KeyboardModifiers modifiers;
            int to;
        } steps[] = {
            {Qt::ControlModifier, 0}, // past the end: round to the first
            {Qt::ControlModifier, 1},
            {Qt::ControlModifier | Qt::ShiftModifier, 0},
            {Qt::ControlModifier | Qt::ShiftModifier, 1}, // before the first: round to the last shown
        };
        for (const auto &step : steps) {
            QTest::keyClick(bar, step.modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, step.modifiers);
            QCOMPARE(tabs->currentIndex(), step.to);
        }

        // A row clicked gives the table the keys: they still step the tabs,
        // not the table's cells.
        for (const auto &step : steps) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
            QTRY_VERIFY(grid->isVisible());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 1)).center());
            QTest::keyClick(grid, step.modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, step.modifiers);
            QCOMPARE(tabs->currentIndex(), 1);
            QCOMPARE(nb->TOC().SelectedRow(), 3);
        }
    }

    // Plants sent from the Selected Plant page: the Contents tab, when it is
    // clicked, shows the page the table has selected (the last one added),
    // and Print Page prints it.
    void contentsShowAfterAddingFromTheSelectedPlantPage()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        TNoteBookForm *nb = w.form->NoteBookForm();
        for (int plant : {90, 406}) {
            w.showPlant(plant);
            w.view().Info()->findChild<QAction *>("NoteBookButton")->trigger();
        }
        QCOMPARE(tocPlants(nb), QList<int>({90, 406}));
        w.clickPage(tMainPage::NoteBook);
        QTabBar *tabs = nb->Tabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(nb->Tabs()->currentIndex(), 1);
        QVERIFY(!nb->Page().IsEmpty());
        QCOMPARE(LeaderNumber(nb->Page().LineText(0)), 406);
        QVERIFY2(nb->ContentsEdit()->toPlainText().contains("Height:"), qPrintable(nb->ContentsEdit()->toPlainText()));

        TPrintOutForm::MakePdfPrinter(w.form->PrintOutForm()->Printer(), w.home + "/page.pdf");
        w.prompts.asked.clear();
        nb->Action("NBPrintButton")->trigger();
        QVERIFY2(!w.prompts.messageTexts().contains("Nothing to PRINT in the Contents Page!"),
                 qPrintable(w.prompts.messageTexts().join('|')));
        QVERIFY(QFileInfo(w.home + "/page.pdf").size() > 0);
    }

    // Clicks on a header sort the table, twice reverses; "TOC -> List" runs
    // the pages as a plant-number search.
    void sortByHeaderAndTOCToList()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        w.form->resize(1000, 700);
        runSearch(w, 6);
        w.action("AllPlantsToNoteBook1")->trigger();
        TNoteBookForm *nb = w.form->NoteBookForm();
        QList<int> plants = tocPlants(nb);
        QCOMPARE(plants.size(), 6);
        w.showPage(tMainPage::NoteBook);
        QHeaderView *header = nb->Grid()->horizontalHeader();
        QTRY_VERIFY(header->isVisible());
        const QPoint name(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
        QCOMPARE(nb->Grid()->horizontalHeaderItem(1)->text(), "> P L A N T     N A M E ");
        QStringList names;
        for (int r = 1; r <= nb->TOC().PageCount(); ++r)
            names << nb->TOC().Page(r).name.toLower();
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
        QCOMPARE(nb->Grid()->horizontalHeaderItem(1)->text(), "< P L A N T     N A M E ");
        QCOMPARE(nb->TOC().Page(1).name.toLower(), sorted.last());
        QVERIFY(nb->TOC().Changed());

        w.view().ClearSummary();
        nb->Action("NBTOCListButton")->trigger();
        QTRY_COMPARE(w.form->RunState(), rsIdle);
        QCOMPARE(w.form->QuickPages()->currentWidget(), w.form->QuickPage(4));
        QCOMPARE(w.form->QuickPage(4)->findChild<QComboBox *>("PlantNumberBox")->currentText(),
                 nb->TOC().PlantNumbersList());
        QList<int> listed;
        for (int p : w.view().Summary().SummaryPlants())
            listed << p;
        std::sort(listed.begin(), listed.end());
        std::sort(plants.begin(), plants.end());
        QCOMPARE(listed, plants);
    }

    // "Print TOC" and "Print Page" go through the print processor: the
    // table's names and the page's description reach the paper.
    void printTheTableAndAPage()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runSearch(w, 3);
        w.action("AllPlantsToNoteBook1")->trigger();
        TNoteBookForm *nb = w.form->NoteBookForm();
        w.showPage(tMainPage::NoteBook);
        auto pdfText = [](const QString &file) {
            QProcess p;
            p.start("pdftotext", {"-layout", file, "-"});
            p.waitForFinished(30000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const QString toc = w.home + "/toc.pdf";
        TPrintOutForm::MakePdfPrinter(w.form->PrintOutForm()->Printer(), toc);
        QCOMPARE(nb->Action("NBPrintButton")->text(), "Print TOC");
        nb->Action("NBPrintButton")->trigger();
        const QString tocText = pdfText(toc);
        for (int r = 1; r <= 3; ++r)
            QVERIFY2(tocText.contains(nb->TOC().Page(r).name), qPrintable(tocText.left(400)));

        nb->SelectionCommon(2);
        nb->Tabs()->setCurrentIndex(1);
        const QString page = w.home + "/page.pdf";
        TPrintOutForm::MakePdfPrinter(w.form->PrintOutForm()->Printer(), page);
        nb->Action("NBPrintButton")->trigger();
        const QString pageText = pdfText(page);
        QVERIFY2(pageText.contains(nb->Page().LineText(1).simplified()), qPrintable(pageText.left(400)));
        QVERIFY(pageText.contains("Height:"));

        // An empty contents page is said to be empty, nothing is printed.
        nb->ClearContentsPage();
        nb->Action("NBPrintButton")->trigger();
        QCOMPARE(w.prompts.messageTexts().last(), "Nothing to PRINT in the Contents Page!");
    }

    // Saved, cleared with the reset button, loaded: the same pages with their
    // photo indexes; the banner shows the notebook unchanged. A damaged file
    // loads its good lines and says how many it skipped.
    // The table draws its selected row in the notebook's own blue in every
    // look: the look the desktop starts the program in, and a look the user
    // chose, which the program sets over widgets already made.
    void theSelectedRowIsTheNotebooksBlueInEveryLook_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("the desktop's look") << QString();
        QTest::newRow("Fusion chosen") << QStringLiteral("Fusion");
        QTest::newRow("Windows chosen") << QStringLiteral("Windows");
    }

    void theSelectedRowIsTheNotebooksBlueInEveryLook()
    {
        QFETCH(QString, stored);
        // A desktop that starts programs in Fusion.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        tMainWindowRun w;
        const auto storeStyle = [stored](const QString &dataDir) {
            QDir app(dataDir);
            app.cdUp();
            const QString home = app.absolutePath().replace(QRegularExpression("/app(\\d+)$"), "/home\\1");
            QDir().mkpath(home + "/config/Korvane");
            TPrefsStore store(home + "/config/Korvane/Plantora.ini");
            store.Open();
            store.WriteString("Settings", "SkinStyle", stored);
            store.Close();
        };
        QVERIFY(m_copies.Start(w, storeStyle));
        w.form->resize(1000, 700);
        runSearch(w, 4);
        w.action("AllPlantsToNoteBook1")->trigger();
        TNoteBookForm *nb = w.form->NoteBookForm();
        w.clickPage(tMainPage::NoteBook);
        QTableWidget *grid = nb->Grid();
        QTRY_VERIFY(grid->isVisible());
        const QRect row = grid->visualItemRect(grid->item(1, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(nb->TOC().SelectedRow(), 2);
        QCoreApplication::processEvents();
        const QImage picture = grid->viewport()->grab(row).toImage();
        QVERIFY2(PixelsNear(picture, QColor(51, 153, 255)) > picture.width() * picture.height() / 2,
                 qPrintable(QStringLiteral("%1 of %2 pixels in the notebook's blue")
                                .arg(PixelsNear(picture, QColor(51, 153, 255)))
                                .arg(picture.width() * picture.height())));
    }

    void saveClearAndLoadATOCFile()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runSearch(w, 5);
        w.action("AllPlantsToNoteBook1")->trigger();
        TNoteBookForm *nb = w.form->NoteBookForm();
        const QList<int> plants = tocPlants(nb);
        nb->TOC().SetPhotoIndex(2, 3);
        // A name the file cannot take: told why in the program's words, and
        // the notebook stays unsaved.
        QVERIFY(QDir(w.home).mkdir("Plot.TOC"));
        QFile beds(w.home + "/Beds");
        QVERIFY(beds.open(QIODevice::WriteOnly));
        beds.close();
        const struct {
            const char *name, *why;
        } refused[] = {
            {"/Plot.TOC", "A folder or other entry is in the file's place."},
            {"/Beds/Plot.TOC", "A file is in its folder's place."},
        };
        for (const auto &c : refused) {
            w.prompts.texts = {w.home + c.name};
            nb->Action("SaveTOC1")->trigger();
            QCOMPARE(w.prompts.messageTexts().last(),
                     "The NoteBook Index (TOC) could not be saved to\r" + w.home + c.name + '\r' + c.why);
            QVERIFY(nb->TOC().Changed());
        }
        QVERIFY(QFileInfo(w.home + "/Plot.TOC").isDir());
        QVERIFY(QFileInfo(w.home + "/Beds").isFile());

        const QString file = w.home + "/Garden";
        w.prompts.texts = {file};
        nb->Action("SaveTOC1")->trigger();
        QCOMPARE(w.prompts.asked.last().caption, "Save NoteBook Index (TOC)");
        QVERIFY(w.prompts.asked.last().text.endsWith("/Data/")); // the folder beside the program
        QFile saved(file + ".TOC");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = saved.readAll().split('\n');
        QCOMPARE(lines.value(0), QByteArray::number(plants[0]) + ',');
        QCOMPARE(lines.value(1), QByteArray::number(plants[1]) + ",3");
        QVERIFY(!nb->TOC().Changed());
        QVERIFY(nb->TOCBannerLabel()->styleSheet().contains("green"));

        w.showPage(tMainPage::NoteBook);
        w.action("ResetInfoButton")->trigger(); // saved: cleared without a question
        QVERIFY(nb->TOC().IsEmpty());
        QVERIFY(!tabText(w, tMainPage::NoteBook).endsWith('*'));

        w.prompts.texts = {file + ".TOC"};
        nb->Action("LoadTOC1")->trigger();
        QCOMPARE(w.prompts.asked.last().caption, "Load NoteBook Index (TOC)");
        QCOMPARE(tocPlants(nb), plants);
        QCOMPARE(nb->TOC().Page(2).photo, 3);
        QCOMPARE(nb->TOC().Page(1).photo, 0);
        QVERIFY(!nb->TOC().Changed());
        QCOMPARE(nb->Panel(4)->text(), "Garden.TOC");

        // Appending marks the notebook changed; loading over it asks first.
        const QString damaged = w.home + "/Damaged.TOC";
        QFile out(damaged);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("junk line\n" + QByteArray::number(plants[0]) + ",1\n999999,1\n" + QByteArray(5000, 'x') + "\n");
        out.close();
        w.prompts.texts = {damaged};
        w.prompts.asked.clear();
        nb->Action("LoadTOC1")->trigger(); // unchanged: no question
        QCOMPARE(tocPlants(nb), QList<int>{plants[0]});
        QCOMPARE(w.prompts.messageTexts().last(), TOCSkippedText(3, damaged));

        w.prompts.texts = {file + ".TOC"};
        nb->Action("AppendTOC1")->trigger();
        QCOMPARE(nb->TOC().PageCount(), plants.size());
        QVERIFY(nb->TOC().Changed());
        QVERIFY(nb->TOCBannerLabel()->styleSheet().contains("red"));
        w.prompts.asked.clear();
        w.prompts.answers = {mbCancel};
        w.prompts.texts = {damaged};
        nb->Action("LoadTOC1")->trigger();
        QCOMPARE(w.prompts.messageTexts(), QStringList{"Plant NoteBook has Unsaved Data\rDo you wish to save it?"});
        QCOMPARE(nb->TOC().PageCount(), plants.size()); // kept
    }

    // Closing with a changed notebook asks; Cancel keeps the program open,
    // Yes saves before it ends.
    void closeWithAChangedNotebook()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runSearch(w, 3);
        w.action("AllPlantsToNoteBook1")->trigger();
        TNoteBookForm *nb = w.form->NoteBookForm();
        QVERIFY(nb->TOC().Changed());
        const QList<int> plants = tocPlants(nb);

        w.prompts.asked.clear();
        w.prompts.answers = {mbYes, mbCancel};
        QVERIFY(!w.form->close());
        QVERIFY(w.form->isVisible());
        QVERIFY(w.prompts.messageTexts().contains("Plant NoteBook has Unsaved Data\rDo you wish to save it?"));
        QCOMPARE(nb->TOC().PageCount(), 3);

        const QString file = w.home + "/AtClose.TOC";
        w.prompts.answers = {mbYes, mbYes};
        w.prompts.texts = {file};
        QVERIFY(w.form->close());
        const tTOCRead r = ReadTOCFile(file);
        QCOMPARE(r.lines.size(), 3);
        QCOMPARE(r.lines[0].plant, plants[0]);
    }

    // Plants sent while the notebook page is out of sight: when the page
    // first shows, the name column takes the table's width (less the margin
    // the table keeps), as it does after any resize.
    void tableFillsItsWidthWhenFirstShown()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runSearch(w, 3);
        w.action("AllPlantsToNoteBook1")->trigger();
        TNoteBookForm *nb = w.form->NoteBookForm();
        QCOMPARE(nb->TOC().PageCount(), 3);
        w.showPage(tMainPage::NoteBook);
        QTableWidget *grid = nb->Grid();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        auto columns = [grid] {
            int sum = 0;
            for (int c = 0; c < grid->columnCount(); ++c)
                sum += grid->columnWidth(c);
            return sum;
        };
        QTRY_COMPARE(columns() + 45, grid->viewport()->width());
        // A wider window widens the name column.
        const int name = grid->columnWidth(1);
        w.form->resize(w.form->width() + 120, w.form->height());
        QTRY_COMPARE(grid->columnWidth(1), name + 120);
        QCOMPARE(columns() + 45, grid->viewport()->width());
    }

    // The help's notebook picture: the scene sends the plants through the
    // Edit menu and opens the first page; the picture is the top of the TOC
    // over the Contents tab, and the notebook it filled is not offered for
    // saving when the window closes.
    // The TOC dialogs are the program's own file dialogs: Save opens in
    // "Data", where Load opens too; a name typed without ".TOC" gets it
    // before the dialog asks about replacing the file of that name, and No
    // there leaves the file as it was.
    void tocDialogsOpenInDataAndAskBeforeReplacing()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runSearch(w, 3);
        w.action("AllPlantsToNoteBook1")->trigger();
        TNoteBookForm *nb = w.form->NoteBookForm();
        const QString data = QDir(w.appDir + "/Data").absolutePath();
        const QString existing = data + "/mybook.TOC";
        {
            QFile out(existing);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("1,\n");
        }
        TGuiPrompts real(w.form.get());
        w.prompts.saveDialog = [&real](const QString &c, const QString &f, const QString &filter, QString &name) {
            return real.SaveFileName(c, f, filter, name);
        };
        w.prompts.openDialog = [&real](const QString &c, const QString &f, const QString &filter, QString &name) {
            return real.OpenFileName(c, f, filter, name);
        };

        // The person at the dialogs: types the name, answers the question.
        QStringList folders, questions;
        QString typedName;
        int replaceAnswer = QMessageBox::No;
        QTimer person;
        person.setInterval(30);
        QObject::connect(&person, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                questions << box->text();
                box->button(QMessageBox::StandardButton(replaceAnswer))->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                if (dialog->property("seen").toBool()) {
                    dialog->reject(); // after a No
                    return;
                }
                dialog->setProperty("seen", true);
                folders << dialog->directory().absolutePath();
                auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
                QVERIFY(edit);
                edit->setText(typedName);
                // Return opens the question in a loop of its own: pressed
                // from a timer of its own, so this one goes on answering.
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            }
        });
        person.start();

        typedName = "mybook";
        nb->Action("SaveTOC1")->trigger();
        QCOMPARE(folders, QStringList{data});
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions[0].startsWith("mybook.TOC already exists"), qPrintable(questions[0]));
        QCOMPARE(fileBytes(existing), QByteArray("1,\n"));
        QVERIFY(nb->TOC().Changed());

        folders.clear();
        questions.clear();
        replaceAnswer = QMessageBox::Yes;
        nb->Action("SaveTOC1")->trigger();
        QCOMPARE(folders, QStringList{data});
        QCOMPARE(questions.size(), 1);
        QCOMPARE(fileBytes(existing), TOCText(nb->TOC().Lines()));
        QVERIFY(!nb->TOC().Changed());
        QCOMPARE(nb->Panel(4)->text(), "mybook.TOC");

        // Load starts in the same folder and finds the file there.
        folders.clear();
        const QList<int> plants = tocPlants(nb);
        nb->ClearEntireNoteBook();
        typedName = "mybook.TOC";
        nb->Action("LoadTOC1")->trigger();
        QCOMPARE(folders, QStringList{data});
        QCOMPARE(tocPlants(nb), plants);
        person.stop();
    }

    // The page track bar follows the pages: its maximum is the page count,
    // its position and hint ("Page #%d") the selected page; moving it shows
    // that page. "Print All" on the Contents tab prints the whole notebook
    // and is offered only with "Allow Print Entire NoteBook".
    void trackBarAndPrintAll()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runSearch(w, 4);
        w.action("AllPlantsToNoteBook1")->trigger();
        TNoteBookForm *nb = w.form->NoteBookForm();
        const QList<int> plants = tocPlants(nb);
        QSlider *track = nb->TrackBar();
        QVERIFY(track);
        QCOMPARE(track->maximum(), 4);
        QCOMPARE(track->value(), 4);
        QCOMPARE(track->toolTip(), "Page #4");

        w.showPage(tMainPage::NoteBook);
        nb->Tabs()->setCurrentIndex(1);
        QTRY_VERIFY(track->isVisible());
        track->setFocus();
        QTest::keyClick(track, Qt::Key_Home);
        QCOMPARE(nb->TOC().SelectedRow(), 1);
        QCOMPARE(LeaderNumber(nb->Page().LineText(0)), plants[0]);
        QCOMPARE(track->toolTip(), "Page #1");
        QTest::keyClick(track, Qt::Key_Right);
        QCOMPARE(nb->TOC().SelectedRow(), 2);
        QCOMPARE(LeaderNumber(nb->Page().LineText(0)), plants[1]);
        QCOMPARE(nb->Panel(2)->text(), "Page 2 of 4");

        // The buttons move the bar; a removed page lowers its maximum.
        nb->Action("NBLastButton")->trigger();
        QCOMPARE(track->value(), 4);
        QCOMPARE(track->toolTip(), "Page #4");
        nb->RemoveTOCPage(1);
        QCOMPARE(track->maximum(), 3);
        nb->ClearEntireNoteBook();
        QCOMPARE(track->maximum(), 1);
        QCOMPARE(track->value(), 1);

        // "Print All".
        w.action("AllPlantsToNoteBook1")->trigger();
        w.showPage(tMainPage::NoteBook);
        nb->Tabs()->setCurrentIndex(1);
        QPushButton *printAll = nb->PrintAllButton();
        QVERIFY(printAll);
        QTRY_VERIFY(printAll->isVisible());
        QVERIFY(!printAll->isEnabled());
        nb->Action("NBPrintAll1")->trigger();
        QVERIFY(printAll->isEnabled());
        w.prompts.asked.clear();
        w.prompts.answers = {mbCancel};
        QTest::mouseClick(printAll, Qt::LeftButton);
        QCOMPARE(w.prompts.asked.size(), 1);
        QVERIFY(w.prompts.asked[0].text.startsWith("This function is currently under development:"));
        QVERIFY(w.prompts.asked[0].text.contains("This will print the TOC and up to 4 Plant Pages."));
    }

    // A TOC of more pages than the notebook holds, even more than a file is
    // read for: the notebook is full, and no line is reported as "not a
    // NoteBook page".
    void aTOCLongerThanTheNotebookFillsIt()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        TNoteBookForm *nb = w.form->NoteBookForm();
        TPlantDatabase &db = w.form->Database();
        QByteArray text;
        int pages = 0;
        for (int p = 1; p <= db.MaxPlantNo() && pages < nb->GetMaxPages(); ++p)
            if (db.IsValidPlantNo(p)) {
                text += QByteArray::number(p) + ",0\n";
                ++pages;
            }
        QCOMPARE(pages, nb->GetMaxPages());
        const QByteArray first = text.left(text.indexOf('\n') + 1);
        for (int i = 0; i < kTOCMaxLines; ++i)
            text += first;
        const QString file = w.home + "/Long.TOC";
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text);
        }
        w.prompts.asked.clear();
        w.prompts.texts = {file};
        nb->Action("LoadTOC1")->trigger();
        QCOMPARE(nb->TOC().PageCount(), nb->GetMaxPages());
        QCOMPARE(w.prompts.messageTexts(), QStringList{TNoteBookTOC::NoteBookFullMessage(nb->GetMaxPages())});
    }

    // A restart ("Resynchronise Tables", "ToolBar Buttons with Text", a new
    // "Skin Style") with a changed notebook asks "Plant NoteBook has Unsaved
    // Data" as closing does: Cancel keeps the program as it was, Yes saves
    // the TOC before the restart, No restarts without it.
    void restartWithAChangedNotebook_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("restarts");
        QTest::addColumn<bool>("saved");
        const int ok = mbOK, yes = mbYes, no = mbNo, cancel = mbCancel;
        QTest::newRow("Resynchronise Tables, Cancel") << "resync" << QList<int>{ok, cancel} << false << false;
        QTest::newRow("Resynchronise Tables, Yes") << "resync" << QList<int>{ok, yes} << true << true;
        QTest::newRow("ToolBar Buttons with Text, Cancel") << "toolbar" << QList<int>{yes, cancel} << false << false;
        QTest::newRow("ToolBar Buttons with Text, No") << "toolbar" << QList<int>{yes, no} << true << false;
        QTest::newRow("Skin Style, Cancel") << "style" << QList<int>{no, yes, cancel} << false << false;
        QTest::newRow("Skin Style, Yes") << "style" << QList<int>{no, yes, yes} << true << true;
    }
    void restartWithAChangedNotebook()
    {
        QFETCH(QString, way);
        QFETCH(QList<int>, answers);
        QFETCH(bool, restarts);
        QFETCH(bool, saved);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        runSearch(w, 3);
        w.action("AllPlantsToNoteBook1")->trigger();
        TNoteBookForm *nb = w.form->NoteBookForm();
        QVERIFY(nb->TOC().Changed());
        const QString quickLoad = w.form->Database().QuickLoadFile();
        QVERIFY(QFile::exists(quickLoad));
        const QString file = w.home + "/BeforeRestart.TOC";

        w.prompts.asked.clear();
        w.prompts.answers = answers;
        w.prompts.texts = {file};
        if (way == "resync") {
            w.action("Resync1")->trigger();
        } else if (way == "toolbar") {
            w.action("ToolBarText1")->trigger();
        } else {
            QAction *style = nullptr;
            for (QAction *a : w.form->Menu("SkinStyleMenu")->actions())
                if (!a->isSeparator() && !a->isChecked() && !style)
                    style = a;
            QVERIFY(style);
            style->trigger();
        }
        QVERIFY(w.prompts.answers.isEmpty());
        QVERIFY(w.prompts.messageTexts().contains("Plant NoteBook has Unsaved Data\rDo you wish to save it?"));
        QCOMPARE(w.launches, restarts ? 1 : 0);
        QCOMPARE(w.form->ForcedClose(), restarts);
        QCOMPARE(QFile::exists(file), saved);
        if (saved)
            QCOMPARE(ReadTOCFile(file).lines.size(), 3);
        if (!restarts) {
            QVERIFY(QFile::exists(quickLoad));
            QCOMPARE(nb->TOC().PageCount(), 3);
            QVERIFY(nb->TOC().Changed());
        }
    }

    void notebookPictureScene()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        const tShotScene scene =
            ShotSceneFromArguments({"plantora", "--screenshot", "x.png", "--scene", "notebook", "300,360,660,665"});
        QVERIFY(scene.IsValid());
        QImage picture;
        bool done = false;
        PlayShotScene(*w.form, scene, [&](const QRect &, const QImage &shot) {
            picture = shot;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);

        TNoteBookForm *nb = w.form->NoteBookForm();
        QList<int> plants = tocPlants(nb);
        std::sort(plants.begin(), plants.end());
        QCOMPARE(plants, QList<int>({300, 360, 660, 665}));
        QCOMPARE(w.form->ModePages()->currentWidget(), w.form->ModePage(tMainPage::NoteBook));
        QCOMPARE(nb->Tabs()->tabText(nb->Tabs()->currentIndex()), QString("Contents"));
        QCOMPARE(nb->NoteBookPlant().PlantNumber, tocPlants(nb).first());
        QVERIFY(nb->Page().PlainText().contains(nb->NoteBookPlant().PlantName));

        QVERIFY(!picture.isNull());
        QCOMPARE(picture.width(), nb->width());
        // The TOC's top, down past its four rows, sits over the whole page.
        const int tocPart = picture.height() - nb->height();
        QVERIFY2(tocPart > 4 * nb->Grid()->rowHeight(0), qPrintable(QString::number(tocPart)));
        QVERIFY(tocPart < nb->height() / 2);
        QCOMPARE(picture.copy(0, tocPart, nb->width(), nb->height()),
                 nb->grab().toImage().convertToFormat(picture.format()));

        w.prompts.asked.clear();
        w.prompts.answers = {mbYes};
        QVERIFY(w.form->close());
        QVERIFY(!w.prompts.messageTexts().contains("Plant NoteBook has Unsaved Data\rDo you wish to save it?"));
    }
};

QTEST_MAIN(TstNoteBook)
#include "tst_notebook.moc"
