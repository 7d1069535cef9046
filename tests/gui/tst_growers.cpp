// Growers and sales in the main window over the sample database: a grower
// search from the Growers page to the Log/Errors page and the Summary List,
// the suppliers of a plant with several growers (the dialog and the Selected
// Plant page), the grower numbers of the single-line Summary List, sales mode
// with its menu, button and caption, the plant list report, and a
// demonstration started from the menu and stopped by a key, which leaves the
// user's criteria and settings as they were.
#include "MainWindowHarness.h"

#include "core/db/PlantDatabase.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/GrowerList.h"
#include "core/search/NamesSearchPages.h"
#include "core/search/SummaryList.h"
#include "gui/app/MainDemo.h"
#include "gui/photos/PhotoForm.h"
#include "gui/shell/MsgPanel.h"
#include "gui/info/InfoUnit.h"
#include "gui/search/CommonNamePage.h"
#include "gui/search/GrowersView.h"
#include "gui/search/LinePageView.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NumberListPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <memory>
#include <random>

namespace {

using tRun = tMainWindowRun;

// The Growers page chosen from its tab, as the user does.
void showGrowersPage(tRun &run)
{
    run.showPage(tMainPage::QuickSearches);
    QTabWidget *quick = run.form->QuickPages();
    const int index = quick->indexOf(run.form->QuickPage(6));
    QTest::mouseClick(quick->tabBar(), Qt::LeftButton, {}, quick->tabBar()->tabRect(index).center());
}

void enterGrowers(tRun &run, const QString &list)
{
    TNamesHistoryCombo *box = run.view().NamesView()->Growers()->NumberBox();
    box->setFocus();
    box->setEditText(list);
    QTest::keyClick(box, Qt::Key_Return);
}

void clickCheck(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// The plants of a plant-number search listed, the first shown.
void listPlants(tRun &run, const QString &numbers)
{
    if (run.action("SalesOnly1")->isChecked())
        run.action("SalesOnly1")->trigger();
    run.action("PlantNumberSearch1")->trigger();
    run.view().NamesView()->PlantNumbers()->NumberBox()->setEditText(numbers);
    run.action("Start1")->trigger();
}

} // namespace

class TstGrowers : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    void growerSearchToLogPageAndSummaryList()
    {
        tRun run;
        QVERIFY(m_copies.Start(run));
        TGrowerList &list = run.view().Growers()->List();
        QCOMPARE(list.GetGrowerCount(), 36);
        TNumberListPage *page = run.view().NamesView()->Growers();
        QCOMPARE(page->Count(), 36);
        QVERIFY(page->ClearLogChk()->isChecked());
        QVERIFY(!page->SummaryCopyChk()->isChecked());

        run.form->LogPage()->LineAdd(QStringLiteral("earlier text"));
        showGrowersPage(run);
        clickCheck(page->SummaryCopyChk());
        QVERIFY(page->SummaryCopyChk()->isChecked());
        // 17 is "NOT USED", 35 offers nothing yet: neither is listed.
        enterGrowers(run, QStringLiteral("1, 17, 2 & 35"));

        QTRY_VERIFY2(run.form->ModePages()->currentWidget() == run.form->ModePage(tMainPage::LogErrors), qPrintable(run.logText()));
        const QStringList log = run.logText().split('\n');
        QCOMPARE(log.first(), QStringLiteral("Grower #1\t") + list.Titles().at(1));
        QVERIFY(!run.logText().contains(QStringLiteral("earlier text")));
        QVERIFY(run.logText().contains(QStringLiteral("Grower #2\t") + list.Titles().at(2)));
        QVERIFY(!run.logText().contains(QStringLiteral("Grower #17")));
        QVERIFY(!run.logText().contains(QStringLiteral("Grower #35")));
        const int plants1 = static_cast<int>(list.GrowerPlants(1).size());
        const int plants2 = static_cast<int>(list.GrowerPlants(2).size());
        QCOMPARE(run.logText().count(QStringLiteral("Total Plants in ")), 2);
        QVERIFY(run.logText().contains(QStringLiteral("Total Plants in %1 Species").arg(plants1)));
        QVERIFY(
            run.form->ModePages()->tabText(run.form->ModePages()->indexOf(run.form->ModePage(tMainPage::LogErrors))).endsWith('*'));

        // The Summary List got both grower lines, in the heading's red, bold,
        // underlined look as on the log page, and every plant of both.
        TSummaryList &summary = run.view().Summary();
        QCOMPARE(summary.Page().LineText(0), QStringLiteral("Grower #1\t") + list.Titles().at(1));
        QCOMPARE(summary.SummaryCount(), plants1 + plants2);
        auto *lines = dynamic_cast<TLinePage *>(&summary.Page());
        QVERIFY(lines);
        int headings = 0;
        for (int i = 0; i < lines->LineCount(); ++i) {
            if (!lines->LineText(i).startsWith(QStringLiteral("Grower #")))
                continue;
            ++headings;
            const int look = lines->LineLook(i);
            QVERIFY2(look > lsPlain, qPrintable(lines->LineText(i)));
            const tLineLook &l = lines->Looks().at(std::size_t(look - lsPlain - 1));
            QCOMPARE(l.colour, QColor(Qt::red));
            QVERIFY(l.bold && l.underline && !l.italic);
        }
        QCOMPARE(headings, 2);
        QCOMPARE(run.form->RunState(), rsIdle);
    }

    // "PreClear Log Page" on: however many growers are listed, the page
    // shows the first of them when the search ends.
    void preClearedListingShowsItsStart()
    {
        tRun run;
        QVERIFY(m_copies.Start(run));
        TNumberListPage *page = run.view().NamesView()->Growers();
        QVERIFY(page->ClearLogChk()->isChecked());
        showGrowersPage(run);
        enterGrowers(run, QStringLiteral("ALL"));
        QTRY_VERIFY(run.form->ModePages()->currentWidget() == run.form->ModePage(tMainPage::LogErrors));
        QVERIFY(run.logText().startsWith(QStringLiteral("Grower #1\t")));
        QScrollBar *bar = run.form->LogEdit()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTest::qWait(100); // every queued layout of the page carried out
        QCOMPARE(bar->value(), 0);
    }

    void suppliersOfAPlantWithSeveralGrowers()
    {
        tRun run;
        QVERIFY(m_copies.Start(run));
        TGrowerList &list = run.view().Growers()->List();
        int plant = 0;
        for (int p = 1; p <= run.form->Database().MaxPlantNo() && !plant; ++p)
            if (list.GetGrowersList(p).count(',') >= 2)
                plant = p;
        QVERIFY(plant > 0);
        const int growers = list.GetGrowersList(plant).count(',') + 1;

        listPlants(run, QString::number(plant));
        run.action("FirstPlant1")->trigger();
        TInfoForm *info = run.view().Info();
        QTRY_COMPARE(info->InfoPlant().PlantNumber, plant);
        auto *button = info->findChild<QToolButton *>(QStringLiteral("SupplierMenuButton"));
        QVERIFY(button && !button->isHidden());

        // The dialog: the suppliers first, then all growers, closed by the test.
        QString suppliersText, allTitle, allText, firstTitle;
        bool counting = false;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto *dialog = qobject_cast<TSuppliersDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            firstTitle = dialog->windowTitle();
            auto *text = dialog->findChild<QTextEdit *>(QStringLiteral("SuppliersText"));
            suppliersText = text->toPlainText();
            // The columns line up: the number columns of the heading and of
            // every grower line end at the same place on the screen.
            QList<int> columnEnds;
            for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next()) {
                const QString line = b.text();
                const bool heading = line.startsWith(QStringLiteral(" Cnt   Gnum"));
                const bool grower = line.size() > 12 && line.at(4) == u' ' && line.at(11) == u' ' && line.at(10).isDigit();
                if (!heading && !grower)
                    continue;
                QTextCursor c(b);
                c.setPosition(b.position() + 11);
                columnEnds << text->cursorRect(c).x();
            }
            QVERIFY(columnEnds.size() >= 3);
            QCOMPARE(columnEnds.count(columnEnds.first()), columnEnds.size());
            QTRY_VERIFY(dialog->Position() > 2);
            // A click on the bar pauses the count.
            auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("SuppliersCountdown"));
            QTest::mouseClick(bar, Qt::LeftButton);
            const int held = dialog->Position();
            QTest::qWait(200);
            counting = dialog->Paused() && dialog->Position() == held;
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("AllActiveButton")), Qt::LeftButton);
            allTitle = dialog->windowTitle();
            allText = dialog->findChild<QTextEdit *>(QStringLiteral("SuppliersText"))->toPlainText();
            dialog->reject();
        });
        info->Action(QStringLiteral("ShowSuppliers1"))->trigger();
        QCOMPARE(firstTitle, QStringLiteral("Supplier(s) of this Plant"));
        QVERIFY2(suppliersText.startsWith(QStringLiteral("Plant #%1: ").arg(plant)), qPrintable(suppliersText));
        QVERIFY(suppliersText.contains(QStringLiteral("Plants TOTAL From All %1 Growers").arg(growers)));
        QVERIFY(counting);
        QCOMPARE(allTitle, QStringLiteral("Registered VGS-SA Growers by Number"));
        QVERIFY(allText.startsWith(QStringLiteral("Gnum  G R O W E R   N A M E")));
        QVERIFY(allText.contains(list.Titles().at(36)));

        // "Attach Suppliers Now": the listing at the end of the page, once.
        info->Action(QStringLiteral("AttachSuppliers1"))->trigger();
        info->Action(QStringLiteral("AttachSuppliers1"))->trigger();
        const QString page = info->findChild<QTextEdit *>()->toPlainText();
        QCOMPARE(page.count(QStringLiteral("Total Plants From %1 Grower(s)").arg(growers)), 1);
        QVERIFY(page.contains(QStringLiteral("Cnt\tGnum\tG R O W E R   T I T L E / N A M E")));
    }

    void singleLineListCarriesGrowerNumbers()
    {
        tRun run;
        QVERIFY(m_copies.Start(run));
        TGrowerList &list = run.view().Growers()->List();
        run.view().SetSummaryFormat(sfSingleLine);
        if (!run.action("SummaryGrowers1")->isChecked())
            run.action("SummaryGrowers1")->trigger();
        listPlants(run, QStringLiteral("1..60"));
        TSummaryList &summary = run.view().Summary();
        QTRY_VERIFY(summary.SummaryCount() > 0);
        int withGrowers = 0;
        for (int i = 0; i < summary.Page().LineCount(); ++i) {
            const QString line = summary.Page().LineText(i);
            const int plant = LeaderNumber(line);
            if (plant <= 0)
                continue;
            const QString growers = list.GetGrowersList(plant);
            if (growers.isEmpty()) {
                // Nothing after the name, not even the tab.
                QVERIFY2(!line.endsWith(QLatin1Char(']')) && !line.endsWith(QLatin1Char('\t')), qPrintable(line));
            } else {
                QVERIFY2(line.endsWith(QStringLiteral("\t") + growers), qPrintable(line));
                ++withGrowers;
            }
        }
        QVERIFY(withGrowers > 0);
    }

    void salesModeMenuButtonAndCaption()
    {
        tRun run;
        QVERIFY(m_copies.Start(run));
        QVERIFY(run.action("SalesMode1")->isChecked());
        QVERIFY(run.action("SalesOnly1")->isVisible());
        QVERIFY(run.form->windowTitle().contains(QStringLiteral("Sales")));

        run.action("SalesMode1")->trigger(); // off
        QVERIFY(!run.action("SalesOnly1")->isVisible());
        QVERIFY(!run.action("SalesOnlyButton")->isVisible());
        QVERIFY(!run.form->windowTitle().contains(QStringLiteral("Sales")));
        QVERIFY(run.prompts.messageTexts().isEmpty());

        run.prompts.answers << mbOK;
        run.action("SalesMode1")->trigger(); // on: explained the first time
        QCOMPARE(run.prompts.messageTexts().size(), 1);
        QVERIFY(run.prompts.messageTexts().first().startsWith(QStringLiteral("Enabling Sales Mode!")));
        QVERIFY(run.action("SalesOnly1")->isVisible());
        run.action("SalesMode1")->trigger();
        run.action("SalesMode1")->trigger(); // on again: no second box
        QCOMPARE(run.prompts.messageTexts().size(), 1);

        // The tool button and the menu item are one choice; the caption follows.
        const bool only = run.action("SalesOnly1")->isChecked();
        run.action("SalesOnlyButton")->trigger();
        QCOMPARE(run.action("SalesOnly1")->isChecked(), !only);
        QVERIFY(run.form->windowTitle().contains(only ? QStringLiteral(" ---- Sales INACTIVE ---")
                                                      : QStringLiteral(" +++ Sales ACTIVE +++")));
    }

    void plantListToLogPageAndFile()
    {
        tRun run;
        QVERIFY(m_copies.Start(run));
        QAction *plist = run.action("PlantList1");
        plist->trigger();
        const QStringList lines = run.logText().split('\n');
        TPlantDatabase &db = run.form->Database();
        int first = 1;
        while (!db.IsValidPlantNo(first))
            ++first;
        QString name, update;
        bool d = false, p = false;
        int newPlant = 0;
        db.GetPlantData(first, name, update, d, p, newPlant);
        const QString expected = QStringLiteral("%1\t").arg(first, 4);
        bool found = false;
        for (const QString &l : lines)
            if (l.startsWith(expected) && l.endsWith(QStringLiteral("\t") + update + QStringLiteral("\t") + name))
                found = true;
        QVERIFY(found);
        const QStringList files = QDir(run.home + "/logs").entryList({QStringLiteral("*PlantList*")}, QDir::Files);
        QCOMPARE(files.size(), 1);
    }

    void demonstrationStoppedByAKeyLeavesTheCriteria()
    {
        tRun run;
        QVERIFY(m_copies.Start(run));
        auto *demo = run.form->findChild<TDemoMode *>();
        QVERIFY(demo);
        demo->SetTimeScale(0.02);
        TSearchRunView &view = run.view();

        // The user's own criteria and settings.
        run.action("CommonNameSearch1")->trigger();
        TNamesHistoryCombo *common = view.NamesView()->CommonName()->CommonBox();
        common->setEditText(QStringLiteral("wattle"));
        TCriteriaBox *form = view.Boxes().Twin(0x21);
        QVERIFY(form && form->Count() > 4);
        form->SetItemState(4, isChecked);
        const int limit = run.form->MatchLimit();
        const bool digital = run.action("DigitalPhotos1")->isChecked();
        const bool autoShow = run.action("AutoShowAfterSearch1")->isChecked();
        const QString formSummary = form->Summary();
        // The photo viewer's order and cycle rate as the user set them.
        TPhotoForm *viewer = run.form->PhotoForm();
        QAction *randomOrder = viewer->Action("RandomOrder1");
        QVERIFY(randomOrder && !randomOrder->isChecked());
        viewer->SetAutoCycleRate(7);

        // The plant-number demonstration first; the rest at random.
        auto engine = std::make_shared<std::mt19937>(7);
        auto calls = std::make_shared<int>(0);
        demo->SetRandom([engine, calls](int n) {
            return (*calls)++ == 0 ? 1 : std::uniform_int_distribution<int>(0, n - 1)(*engine);
        });
        // The demonstration runs inside its own waits: what the user does
        // arrives there, so the watching is done by a timer as well.
        QStringList typed;
        QList<QStringList> panels; // the message panel's lines, as shown
        bool limitDuring = false, randomDuring = false, keySent = false;
        QTimer watch;
        watch.setInterval(5);
        QElapsedTimer clock;
        clock.start();
        bool timedOut = false;
        connect(&watch, &QTimer::timeout, this, [&] {
            // Ended in any case, so that a failure cannot hold the test.
            if (!keySent && clock.elapsed() > 15000) {
                timedOut = keySent = true;
                QTest::keyClick(run.form.get(), Qt::Key_Space);
                return;
            }
            const QString text = view.NamesModel().PlantNumber.Text();
            if (!text.isEmpty() && (typed.isEmpty() || typed.last() != text))
                typed << text;
            const QStringList lines = run.form->MsgForm()->Lines();
            if (panels.isEmpty() || panels.last() != lines)
                panels << lines;
            if (!keySent && view.Summary().SummaryCount() > 0 && !view.RunActive()) {
                limitDuring = run.form->MatchLimit() == 10;
                randomDuring = randomOrder->isChecked();
                keySent = true;
                QTest::keyClick(run.form.get(), Qt::Key_Space);
            }
        });
        watch.start();
        run.action("Demo1")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(keySent, 20000);
        watch.stop();
        QVERIFY2(!timedOut, qPrintable(typed.join('|') + " / " + run.logText().right(600)));
        QCOMPARE(demo->LastKind(), tDemoKind::PlantNumber);
        // Typed one character at a time.
        QVERIFY2(typed.size() >= 2, qPrintable(typed.join('|')));
        for (int i = 1; i < typed.size(); ++i)
            QVERIFY2(typed.at(i).startsWith(typed.at(i - 1)) && typed.at(i).size() == typed.at(i - 1).size() + 1,
                     qPrintable(typed.join('|')));
        QVERIFY(limitDuring);
        // Photos in random order while it plays; the pause between
        // demonstrations follows the viewer's cycle rate.
        QVERIFY(randomDuring);
        QCOMPARE(demo->PauseMs(), 7 * 2950);
        // Each message reads line by line on the panel.
        const QStringList expectedFirst{"Demonstration Mode:-", "Plant Number Search"};
        QVERIFY2(panels.contains(expectedFirst), qPrintable(panels.isEmpty() ? QString() : panels.last().join('|')));
        for (const QStringList &shown : panels)
            for (const QString &line : shown)
                QVERIFY2(!line.contains('\n') && !line.contains('\r'), qPrintable(line));
        QVERIFY(!demo->Running());
        QTRY_VERIFY(!view.RunActive());
        QVERIFY(!run.action("Demo1")->isChecked());
        QCOMPARE(view.NamesModel().Common.Text(), QStringLiteral("wattle"));
        QCOMPARE(common->currentText(), QStringLiteral("wattle"));
        QCOMPARE(form->Summary(), formSummary);
        QCOMPARE(form->State(4), isChecked);
        QCOMPARE(run.form->MatchLimit(), limit);
        QCOMPARE(run.action("DigitalPhotos1")->isChecked(), digital);
        QCOMPARE(run.action("AutoShowAfterSearch1")->isChecked(), autoShow);
        QVERIFY(!randomOrder->isChecked());
        // Nothing more happens once it has ended.
        const int listed = view.Summary().SummaryCount();
        QTest::qWait(300);
        QCOMPARE(view.Summary().SummaryCount(), listed);
        QCOMPARE(view.NamesModel().Common.Text(), QStringLiteral("wattle"));
    }
};

QTEST_MAIN(TstGrowers)
#include "tst_growers.moc"
