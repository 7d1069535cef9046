// The search in the main window over the sample database: a Basic box ticked
// mirrors its Normal box, a run paused and stopped from the tool bar, a run
// to the end, and stepping through the Summary List onto the Selected Plant
// page; the criteria box menu and the Summary List editing commands.
#include "MainWindowHarness.h"
#include "gui/app/MainUnit.h"
#include "core/db/PlantDatabase.h"
#include "gui/info/InfoUnit.h"
#include "core/search/CriteriaBoxes.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/NamesPage.h"
#include "gui/search/NamesSearchView.h"
#include "core/base/RunControl.h"
#include "gui/search/SearchRunView.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"
#include "gui/search/SummaryPage.h"
#include "core/base/Prompts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

using tRun = tMainWindowRun;

// Clicks an item of a check-list box as the user does.
void clickItem(TCriteriaBoxView *view, int row)
{
    view->scrollToItem(view->item(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(row)).center());
}

} // namespace

class TstSearchRun : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

    bool makeRun(tRun &run) { return m_copies.Start(run); }

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    void basicBoxRunPauseStopAndStep()
    {
        tRun run;
        QVERIFY(makeRun(run));
        TSearchRunView &view = run.view();

        // The Form box of the Basic page, filled from the description codes.
        TCriteriaBoxView *basicForm = view.BoxView(C2_1, true);
        TCriteriaBoxView *normalForm = view.BoxView(C2_1, false);
        QVERIFY(basicForm && normalForm);
        QVERIFY(basicForm->count() > 2);
        QCOMPARE(basicForm->count(), normalForm->count());
        QCOMPARE(basicForm->item(0)->checkState(), Qt::Checked);

        run.showPage(tMainPage::QuickSearches);
        run.form->QuickPages()->setCurrentWidget(run.form->QuickPage(0));
        // Tick the item with the most plants behind it is not known here: tick
        // items until a run finds more than two plants.
        int row = 1;
        clickItem(basicForm, row);
        QCOMPARE(basicForm->item(row)->checkState(), Qt::Checked);
        QCOMPARE(basicForm->item(0)->checkState(), Qt::Unchecked);
        // Its Normal twin follows, and the search reads the Normal box.
        QCOMPARE(normalForm->item(row)->checkState(), Qt::Checked);
        QCOMPARE(view.Boxes().Box(C2_1)->State(row), isChecked);
        for (int r = 2; r < basicForm->count(); ++r)
            clickItem(basicForm, r);

        // Pump at every item so Pause and Stop land inside the short walk.
        view.Control().SetPump(
            [](bool wait) {
                QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
            },
            0);
        tRunState seenPaused = rsIdle;
        QString pausedCaption;
        bool stopEnabled = false, optionsEnabled = true, thumbsRunning = true, thumbsPaused = true;
        // Events are processed before the walk begins too: the pause waits
        // for the running state.
        QTimer pauser;
        pauser.setInterval(0);
        connect(&pauser, &QTimer::timeout, run.form.get(), [&] {
            if (run.form->RunState() != rsRunning)
                return;
            pauser.stop();
            stopEnabled = run.action("StopButton")->isEnabled();
            optionsEnabled = run.form->Menu("OptionsMenu")->isEnabled();
            // The thumbnail maker waits for the search to end.
            thumbsRunning = run.action("ThumbnailProcessor1")->isEnabled();
            run.action("RunPauseButton")->trigger();
            QTimer::singleShot(20, run.form.get(), [&] {
                seenPaused = run.form->RunState();
                thumbsPaused = run.action("ThumbnailProcessor1")->isEnabled();
                pausedCaption = run.action("RunPauseButton")->text();
                run.action("StopButton")->trigger();
            });
        });
        pauser.start();
        run.action("RunPauseButton")->trigger();
        QVERIFY(stopEnabled);
        QVERIFY(!optionsEnabled);
        QVERIFY(!thumbsRunning);
        QVERIFY(!thumbsPaused);
        QCOMPARE(seenPaused, rsPaused);
        QCOMPARE(pausedCaption, QString("Resume"));
        QCOMPARE(run.form->RunState(), rsIdle);
        QVERIFY(run.action("ThumbnailProcessor1")->isEnabled());
        QCOMPARE(run.action("RunPauseButton")->text(), QString("Run"));
        QVERIFY(!run.action("StopButton")->isEnabled());
        TSummaryList &summary = view.Summary();
        const QString stoppedText = summary.Page().PlainText();
        QVERIFY2(stoppedText.contains("This Search Stopped at "), qPrintable(stoppedText.right(200)));
        // Auto Show after Search: the first plant found is on the page in front.
        QCOMPARE(run.form->ModePages()->currentWidget(), run.form->ModePage(tMainPage::SelectedPlant));

        // Now to the end: the Basic page again, and a run that is not interrupted.
        run.showPage(tMainPage::QuickSearches);
        run.action("Start1")->trigger();
        QCOMPARE(run.form->RunState(), rsIdle);
        const int matches = view.MatchCount();
        QVERIFY2(matches >= 2, qPrintable(QString::number(matches)));
        QCOMPARE(summary.SummaryCount(), std::min(matches, run.form->MatchLimit()));
        const QString text = summary.Page().PlainText();
        // One result line: the earlier run's is gone. At the match limit the
        // run stops itself.
        const bool atLimit = matches >= run.form->MatchLimit();
        QVERIFY2(text.contains(QStringLiteral("This Search %1%2 Matches in ")
                                   .arg(atLimit ? "Stopped at " : "Found ")
                                   .arg(matches)),
                 qPrintable(text.right(200)));
        QCOMPARE(text.count("This Search "), 1);
        // Panel 3 counted the matches; the plant shown after the run then
        // takes it for its position.
        QCOMPARE(run.panel(3), QStringLiteral("1 of %1").arg(summary.SummaryCount()));
        QVERIFY(run.panel(4).endsWith(" secs."));
        // Auto Show after Search: the first plant on the Selected Plant page,
        // and its name in panel 5 in place of the last plant matched.
        QVERIFY(!view.Info()->findChild<QTextEdit *>()->toPlainText().trimmed().isEmpty());
        QCOMPARE(run.panel(5), run.form->Database().Plants().GetPlantName(summary.SummaryPlants().at(0)));

        // Stepping on the Summary List page: Next, Prev and the position.
        run.showPage(tMainPage::SummaryList);
        QVERIFY(run.action("NextPlantButton")->isEnabled());
        QVERIFY(run.action("FirstPlant1")->isEnabled());
        run.action("FirstPlant1")->trigger();
        const int first = summary.Current().PlantNumber;
        QCOMPARE(first, summary.SummaryPlants().at(0));
        QCOMPARE(run.panel(3), QStringLiteral("1 of %1").arg(summary.SummaryCount()));
        run.action("NextPlantButton")->trigger();
        QCOMPARE(summary.Current().PlantNumber, summary.SummaryPlants().at(1));
        QCOMPARE(run.panel(3), QStringLiteral("2 of %1").arg(summary.SummaryCount()));
        // Auto Show on Step: the page follows the step.
        const QString infoText = view.Info()->findChild<QTextEdit *>()->toPlainText();
        const QString name = run.form->Database().Plants().GetPlantName(summary.SummaryPlants().at(1));
        QVERIFY2(infoText.contains(name), qPrintable(name));
        run.action("PrevPlantButton")->trigger();
        QCOMPARE(summary.Current().PlantNumber, first);
        run.action("LastPlant1")->trigger();
        QCOMPARE(summary.Current().PlantNumber, summary.SummaryPlants().back());
        QVERIFY(run.prompts.asked.isEmpty() || !run.prompts.messageTexts().join('|').contains("Error"));

        // Find on the Summary List page: the plant name of the second entry.
        run.showPage(tMainPage::SummaryList);
        run.prompts.texts << std::optional<QString>(name);
        run.action("FindString1")->trigger();
        QCOMPARE(summary.Page().SelectedText().toLower(), name.toLower());
        QVERIFY(run.action("FindNext1")->isEnabled());
        QVERIFY(run.panel(5).contains(name));

        // Delete the entry at the caret: one leader line fewer on the page.
        auto leaders = [&] {
            int n = 0;
            for (int i = 0; i < summary.Page().LineCount(); ++i)
                n += LeaderNumber(summary.Page().LineText(i)) > 0;
            return n;
        };
        const int before = leaders();
        run.action("DeleteSummary1")->trigger();
        QCOMPARE(leaders(), before - 1);

        // The reset button on the Summary List page clears it.
        run.action("ResetInfoButton")->trigger();
        QCOMPARE(summary.Page().LineCount(), 0);
        QVERIFY(!run.form->ModePages()->tabText(run.form->ModePages()->indexOf(run.form->ModePage(tMainPage::SummaryList)))
                     .endsWith('*'));
    }

    void boxMenuAndSizePairs()
    {
        tRun run;
        QVERIFY(makeRun(run));
        TSearchRunView &view = run.view();
        TCriteriaBoxView *box = view.BoxView(C2_1, false);
        TCriteriaBoxView *twin = view.BoxView(C2_1, true);
        QVERIFY(box && twin);
        // Complement from the pop-up: every item but the override, on both views.
        QTimer::singleShot(0, box, [box] {
            QMenu *menu = box->findChild<QMenu *>("SelnPopupMenu");
            QVERIFY(menu);
            for (QAction *a : menu->actions())
                if (a->text() == "C&omplement Selection")
                    a->trigger();
            menu->close();
        });
        box->ShowPopup(QPoint(0, 0));
        QCOMPARE(box->item(0)->checkState(), Qt::Unchecked);
        for (int r = 1; r < box->count(); ++r) {
            QCOMPARE(box->item(r)->checkState(), Qt::Checked);
            QCOMPARE(twin->item(r)->checkState(), Qt::Checked);
        }

        // The height pair is one on the Sizes and Basic pages.
        TSizePairView *sizesHeight = nullptr, *basicHeight = nullptr;
        for (TSizePairView *v : view.SizeViews()) {
            if (v->objectName() == "HeightPair")
                sizesHeight = v;
            if (v->objectName() == "BasicHeightPair")
                basicHeight = v;
        }
        QVERIFY(sizesHeight && basicHeight);
        sizesHeight->MinBox()->setCurrentIndex(2);
        QCOMPARE(view.Sizes().height.MinIndex(), 2);
        QCOMPARE(basicHeight->MinBox()->currentIndex(), 2);

        // The selection reset brings boxes and sizes back.
        run.showPage(tMainPage::NormalSearch);
        view.SelectionReset();
        QCOMPARE(box->item(0)->checkState(), Qt::Checked);
        QCOMPARE(twin->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(basicHeight->MinBox()->currentIndex(), 0);
    }

    // The name pages' requests to change page, and the found-species list
    // the window builds at idle time for the genus in the Genus+Species box.
    void namePagesSwitchAndListSpecies()
    {
        tRun run;
        QVERIFY(makeRun(run));
        TNamesSearchView *names = run.view().NamesView();
        QVERIFY(names);
        QTabWidget *quick = run.form->QuickPages();

        run.showPage(tMainPage::SummaryList);
        Q_EMIT names->soundsLikeRequested();
        QCOMPARE(run.form->ModePages()->currentWidget(), run.form->ModePage(tMainPage::QuickSearches));
        QCOMPARE(quick->currentWidget(), run.form->QuickPage(5));

        TGenusSpeciesPage *page = names->GenusSpecies();
        const int grevillea = page->QuickGenusBox()->findText("Grevillea");
        QVERIFY(grevillea >= 0);
        page->QuickGenusBox()->setCurrentIndex(grevillea);
        page->QuickGenusBoxChange(grevillea);
        Q_EMIT names->genusSpeciesRequested();
        QCOMPARE(quick->currentWidget(), run.form->QuickPage(1));
        QTRY_VERIFY(page->SpeciesList()->count() > 3);
        QVERIFY(page->SpeciesListLabel()->text().startsWith("\"Grevillea\" species ("));
        const QList<QListWidgetItem *> robusta = page->SpeciesList()->findItems("robusta", Qt::MatchStartsWith);
        QCOMPARE(robusta.size(), 1);
    }

    // The Selected Plant page keeps its section in the preferences file.
    void selectedPlantPreferencesAreSaved()
    {
        tRun run;
        QVERIFY(makeRun(run));
        run.form->SavePreferences();
        QFile file(run.form->PrefsFileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains("Plantora/InfoSettings]"));
        QVERIFY(text.contains("InfoDrips=", Qt::CaseInsensitive));
    }
};

QTEST_MAIN(TstSearchRun)
#include "tst_search_run.moc"
