// The search window's own settings over the sample database: the update
// rate of the status bar and its hints, the criteria font with its item
// heights and log line, the pictures the criteria boxes draw for each item
// state, and the Summary List formats chosen from the main menu.
#include "MainWindowHarness.h"
#include "gui/app/MainUnit.h"
#include "core/db/PlantDatabase.h"
#include "gui/search/CheckListDelegate.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/SearchRun.h"
#include "gui/search/CriteriaPages.h"
#include "gui/search/NamesPage.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/SearchRunView.h"
#include "core/search/SizeRangeBox.h"
#include "gui/search/SizeRangeDialog.h"
#include "core/search/SummaryList.h"
#include "gui/shell/LogPage.h"
#include "core/base/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

using tWindow = tMainWindowRun;

// The picture drawn for an item, cut out of the rendered box.
QImage drawnPicture(TCriteriaBoxView *view, int row)
{
    view->scrollToItem(view->item(row));
    const QRect rect = view->Delegate()->PictureRect(view->visualItemRect(view->item(row)));
    const QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shot.copy(rect);
}

QImage picture(int index)
{
    return TCheckPictures::Picture(index).toImage().convertToFormat(QImage::Format_RGB32);
}

int leaderCount(RichPage &page)
{
    int n = 0;
    for (int i = 0; i < page.LineCount(); ++i)
        n += LeaderNumber(page.LineText(i)) > 0;
    return n;
}

} // namespace

namespace {

// The font name dialog answered as a person does when it shows: the
// named face double-clicked, or Cancel when none is named.
void answerFontDialog(const QString &face, QString *caption = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, face, caption] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        if (caption)
            *caption = dialog->windowTitle();
        auto *list = dialog->findChild<QListWidget *>("FontList");
        const QList<QListWidgetItem *> found =
            face.isEmpty() ? QList<QListWidgetItem *>() : list->findItems(face, Qt::MatchExactly);
        if (found.isEmpty()) {
            dialog->reject();
            return;
        }
        list->scrollToItem(found.first());
        // Through the window system: press, release, press, double click, release.
        QWidget *top = list->window();
        const QPoint at = list->viewport()->mapTo(top, list->visualItemRect(found.first()).center());
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, at);
        if (dialog->isVisible())
            dialog->reject(); // the click missed: the test fails on the face, not by waiting
    });
    timer->start();
}

} // namespace

class TstSearchWindow : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

    bool makeWindow(tWindow &w) { return m_copies.Start(w); }

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    void updateRateFromTheStatusBarMenu()
    {
        tWindow w;
        QVERIFY(makeWindow(w));
        QStatusBar *bar = w.form->statusBar();
        QCOMPARE(bar->toolTip(), QString("Update Rate=100"));
        QVERIFY(w.action("UpdateRate100")->isChecked());

        // The pop-up menu opens on the bar.
        QLabel *panel0 = w.form->StatusPanel(0);
        QContextMenuEvent click(QContextMenuEvent::Mouse, panel0->rect().center(),
                                panel0->mapToGlobal(panel0->rect().center()));
        QCoreApplication::sendEvent(panel0, &click);
        QMenu *menu = w.form->UpdateRateMenu();
        QTRY_VERIFY(menu->isVisible());
        QStringList captions;
        for (QAction *a : menu->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"Update Rate 1", "Update Rate 10", "Update Rate 100", "Update Rate 1000"}));
        menu->close();

        w.action("UpdateRate10")->trigger();
        QCOMPARE(bar->toolTip(), QString("Update Rate=10"));
        QVERIFY(w.action("UpdateRate10")->isChecked());
        QVERIFY(!w.action("UpdateRate100")->isChecked());
        QCOMPARE(w.form->UpdateRate(), 10);
        QCOMPARE(w.form->Database().Options().UpdateRate, 10);
        // A value the menu does not offer changes nothing.
        w.form->UpdateRateClick(50);
        QCOMPARE(bar->toolTip(), QString("Update Rate=10"));

        // The hint of the panel under the mouse, the last one beyond it.
        const QPoint inPanel0 = panel0->geometry().center();
        QCOMPARE(w.form->StatusHintAt(inPanel0), QString("Max Plant #\nUpdate Rate=10"));
        QLabel *panel3 = w.form->StatusPanel(3);
        QCOMPARE(w.form->StatusHintAt(panel3->geometry().center()), QString("Matches Found\nUpdate Rate=10"));
        // The last panel's text, where the panel cuts it, is there whole.
        const QString last = w.form->StatusHintAt(QPoint(bar->width() - 2, bar->height() / 2));
        QVERIFY2(last.startsWith("Current Plant Name") && last.endsWith("\nUpdate Rate=10"), qPrintable(last));
    }

    void criteriaFontAndItemHeights()
    {
        tWindow w;
        QVERIFY(makeWindow(w));
        w.form->LogSettings().Set(ltMain, true);
        TCriteriaBoxView *form = w.view().BoxView(C2_1, false);
        TCriteriaBoxView *basic = w.view().BoxView(C2_1, true);
        QListWidget *genus = w.view().NamesView()->Names()->GenusView()->List();
        QComboBox *minHeight = w.view().SizeViews().front()->MinBox();
        QVERIFY(form && basic && genus && minHeight);
        QAction *large = w.action("CriteriaFontLarge1");
        QCOMPARE(large->text(), QString("Criteria Font Size +2pt"));
        QVERIFY(!large->isChecked());

        // A face chosen in the font name dialog is applied at once to every box.
        QString caption;
        answerFontDialog("DejaVu Serif", &caption);
        w.action("CriteriaFont1")->trigger();
        QVERIFY(caption.startsWith("Criteria Boxes Font Selection ("));
        QCOMPARE(w.form->Settings().CFname, QString("DejaVu Serif"));
        QVERIFY(w.logText().contains("* SetCriteriaFonts \"DejaVu Serif\" 8pt"));
        for (QWidget *box : std::initializer_list<QWidget *>{form, basic, genus, minHeight}) {
            QCOMPARE(box->font().family(), QString("DejaVu Serif"));
            QCOMPARE(box->font().pointSize(), 8);
        }
        const int small = QFontInfo(form->font()).pixelSize();
        QCOMPARE(form->sizeHintForRow(1), small + 2);
        QCOMPARE(genus->sizeHintForRow(0), small + 2);
        QCOMPARE(form->Delegate()->PictureTop(), 1);

        // "Criteria Font Size +2pt": two points larger, two pixels more room.
        large->trigger();
        QVERIFY(w.form->Settings().CFlarge);
        QVERIFY(w.logText().contains("* SetCriteriaFonts \"DejaVu Serif\" 10pt"));
        QCOMPARE(basic->font().pointSize(), 10);
        QCOMPARE(minHeight->font().pointSize(), 10);
        const int big = QFontInfo(form->font()).pixelSize();
        QVERIFY(big > small);
        QCOMPARE(form->sizeHintForRow(1), big + 4);
        QCOMPARE(basic->visualItemRect(basic->item(1)).height(), big + 4);
        QCOMPARE(form->Delegate()->PictureTop(), 3);

        // A cancelled dialog changes nothing; the values go to the preferences.
        answerFontDialog(QString());
        w.action("CriteriaFont1")->trigger();
        QCOMPARE(w.form->Settings().CFname, QString("DejaVu Serif"));
        w.form->SavePreferences();
        QFile file(w.form->PrefsFileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains("CFname=DejaVu Serif", Qt::CaseInsensitive));
        QVERIFY(text.contains(QRegularExpression("CFlarge=(1|true|True|TRUE)")));
    }

    void itemPicturesByState()
    {
        tWindow w;
        QVERIFY(makeWindow(w));
        w.showPage(tMainPage::NormalSearch);
        w.form->CriteriaPages()->setCurrentWidget(w.form->CriteriaPage(0)); // Form
        TCriteriaBoxView *view = w.view().BoxView(C2_1, false);
        TCriteriaBox &box = view->Box();
        QVERIFY(box.Count() > 3);
        QTRY_VERIFY(view->isVisible());

        // After filling: item 0 wanted (ANY), the rest unchecked.
        QCOMPARE(view->PictureAt(0), int(cpAny));
        QCOMPARE(drawnPicture(view, 0), picture(cpAny));
        QCOMPARE(drawnPicture(view, 1), picture(cpUnchecked));

        box.ToggleItem(1);
        QCOMPARE(drawnPicture(view, 1), picture(cpAny));
        box.SetAllMode();
        QCOMPARE(drawnPicture(view, 1), picture(cpAll));
        // Advanced mode: a double click cycles to greyed, drawn as excluded.
        box.SetAdvanced(true);
        box.DoubleClickItem(2);
        QCOMPARE(box.State(2), isGreyed);
        QCOMPARE(drawnPicture(view, 2), picture(cpExclude));
        // Disable sets item 0: wanted items are overridden, excluded stay excluded.
        box.Disable();
        QCOMPARE(drawnPicture(view, 1), picture(cpOverridden));
        QCOMPARE(drawnPicture(view, 2), picture(cpExclude));
        // The Basic twin draws the same.
        TCriteriaBoxView *twin = w.view().BoxView(C2_1, true);
        QCOMPARE(twin->PictureAt(1), int(cpOverridden));
        // A disabled box shows set items with the disabled picture.
        view->setEnabled(false);
        QCOMPARE(drawnPicture(view, 1), picture(cpDisabledSet));
        QCOMPARE(drawnPicture(view, 3), picture(cpUnchecked));
        view->setEnabled(true);

        // The warnings box excludes: its ticked items show the exclusion picture.
        TCriteriaBoxView *warn = w.view().BoxView(CB_1, false);
        QVERIFY(warn && warn->count() > 1);
        w.form->CriteriaPages()->setCurrentWidget(w.form->CriteriaPage(8)); // Habitat
        QTRY_VERIFY(warn->isVisible());
        warn->Box().ToggleItem(1);
        QCOMPARE(drawnPicture(warn, 1), picture(cpExclude));

        // The pictures differ from each other where the table tells states apart.
        for (int a : {0, 1, 2, 3, 5, 6})
            for (int b : {0, 1, 2, 3, 5, 6})
                if (a < b)
                    QVERIFY2(picture(a) != picture(b), qPrintable(QString("%1 %2").arg(a).arg(b)));
    }

    void summaryFormatsFromTheMainMenu()
    {
        tWindow w;
        QVERIFY(makeWindow(w));
        TSearchRunView &view = w.view();
        TSummaryList &summary = view.Summary();
        RichPage &page = summary.Page();
        w.form->MatchSetLimitClick(10);
        QMenu *menu = w.form->Menu("SummaryFormatMenu1");
        QVERIFY(menu);
        QCOMPARE(menu->title(), QString("Summary List Format (Normal)"));

        auto runNormal = [&] {
            w.showPage(tMainPage::NormalSearch);
            w.action("Start1")->trigger();
            QCOMPARE(w.form->RunState(), rsIdle);
            QCOMPARE(view.MatchCount(), 10);
            w.showPage(tMainPage::SummaryList);
        };
        // Stepping, find and clean-up in one format.
        auto stepFindCleanup = [&](const QString &format) {
            w.action("FirstPlant1")->trigger();
            const int first = summary.Current().PlantNumber;
            QCOMPARE(first, summary.SummaryPlants().at(0));
            w.action("NextPlant1")->trigger();
            const int second = summary.Current().PlantNumber;
            QCOMPARE(second, summary.SummaryPlants().at(1));
            // Panel 5 names the plant stepped to.
            const QString name = w.form->Database().Plants().GetPlantName(second);
            QCOMPARE(w.form->StatusPanel(5)->text(), name);
            w.action("PreviousPlant1")->trigger();
            QCOMPARE(summary.Current().PlantNumber, first);
            w.prompts.texts << std::optional<QString>(name);
            // Auto Show on Step brought the Selected Plant page to the front.
            w.showPage(tMainPage::SummaryList);
            QVERIFY(w.action("FindString1")->isEnabled());
            w.action("FindString1")->trigger();
            QVERIFY2(w.prompts.texts.isEmpty(), qPrintable(w.prompts.messageTexts().join('|')));
            QCOMPARE(page.SelectedText().toLower(), name.toLower());
            QCOMPARE(w.form->StatusPanel(5)->text(), QString("Search String \"%1\"").arg(name));
            view.CleanupSummary();
            QCOMPARE(leaderCount(page), 10);
            for (int i = 0; i < page.LineCount(); ++i) {
                const QString line = page.LineText(i);
                QVERIFY2(LeaderNumber(line) > 0 || line.startsWith("UpDated Summary Count is 10"),
                         qPrintable(format + ": " + line));
            }
        };

        // Normal: entries of several lines, leaders in their own style.
        runNormal();
        QVERIFY(page.LineCount() > 30);
        QCOMPARE(page.LineStyle(0), 0);
        QCOMPARE(page.LineStyle(1), 1);

        // "Include Plant Sizes" changes no line; the user is told to run again.
        w.form->LogSettings().Set(ltMain, true);
        const int linesBefore = page.LineCount();
        w.action("SummarySizes1")->trigger();
        QVERIFY(!summary.Options().includeSizes);
        QCOMPARE(page.LineCount(), linesBefore);
        QVERIFY(w.logText().contains("* Summary Sizes OFF"));
        w.action("SummarySizes1")->trigger();
        QVERIFY(w.logText().contains("* Summary Sizes ON"));

        // Single Line from the main menu: the reset first, the caption, the value.
        w.action("SummarySingle1")->trigger();
        QCOMPARE(menu->title(), QString("Summary List Format (Single)"));
        QVERIFY(w.action("SummarySingle1")->isChecked());
        QCOMPARE(w.form->Settings().SummInfoMode, 2);
        QCOMPARE(page.LineCount(), 0);
        runNormal();
        // One line for each plant, then the result line; all plain.
        QCOMPARE(page.LineCount(), 11);
        for (int i = 0; i < 10; ++i) {
            QVERIFY2(LeaderNumber(page.LineText(i)) > 0, qPrintable(page.LineText(i)));
            QCOMPARE(page.LineStyle(i), 5);
        }
        stepFindCleanup("Single");

        // Reduced: again a reset; no synonym or common-name lines.
        w.action("SummaryReduced1")->trigger();
        QCOMPARE(menu->title(), QString("Summary List Format (Reduced)"));
        QCOMPARE(w.form->Settings().SummInfoMode, 1);
        QCOMPARE(page.LineCount(), 0);
        runNormal();
        QCOMPARE(leaderCount(page), 10);
        for (int i = 0; i < page.LineCount(); ++i)
            QVERIFY(!page.LineText(i).startsWith("SYN: ") && !page.LineText(i).startsWith("("));
        const int reducedLines = page.LineCount();

        // Reduced to Normal needs no reset: the lines stay and are re-styled.
        w.action("SummaryNormal1")->trigger();
        QCOMPARE(menu->title(), QString("Summary List Format (Normal)"));
        QCOMPARE(page.LineCount(), reducedLines);
        QCOMPARE(page.LineStyle(0), 0);
        w.form->SavePreferences();
        runNormal();
        stepFindCleanup("Normal");

        // The format chosen from the Summary List's own pop-up shows in the main menu.
        w.action("SummaryReduced1")->trigger();
        runNormal();
        stepFindCleanup("Reduced");
        view.SetSummaryFormat(sfSingleLine);
        QCOMPARE(menu->title(), QString("Summary List Format (Single)"));

        // The stored format comes back with the preferences.
        QFile file(w.form->PrefsFileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains("SummInfoMode=0", Qt::CaseInsensitive));
        w.form->ReloadPreferences();
        QCOMPARE(view.SummaryFormat(), int(sfNormal));
        QCOMPARE(menu->title(), QString("Summary List Format (Normal)"));
    }

    // A Form item ticked on the Basic page: the Form page follows, and a run
    // lists exactly the plants whose description carries the code, checked
    // here field by field.
    void basicFormItemFindsWhatAHandCheckFinds()
    {
        tWindow w;
        QVERIFY(makeWindow(w));
        TSearchRunView &view = w.view();
        TCriteriaBoxView *basic = view.BoxView(C2_1, true);
        TCriteriaBoxView *normal = view.BoxView(C2_1, false);
        const QList<QListWidgetItem *> trees = basic->findItems("Tree", Qt::MatchExactly);
        QCOMPARE(trees.size(), 1);
        const int row = basic->row(trees.first());
        w.showPage(tMainPage::QuickSearches);
        w.form->QuickPages()->setCurrentWidget(w.form->QuickPage(0));
        basic->scrollToItem(trees.first());
        QTest::mouseClick(basic->viewport(), Qt::LeftButton, {}, basic->visualItemRect(trees.first()).center());
        QCOMPARE(normal->Box().State(row), isChecked);
        QCOMPARE(normal->PictureAt(row), int(cpAny));
        QCOMPARE(normal->PictureAt(0), int(cpUnchecked));

        w.action("SalesOnly1")->setChecked(false);
        w.action("MatchesOff1")->trigger();
        QVERIFY(w.form->MatchesOff());
        w.action("Start1")->trigger();
        QCOMPARE(w.form->RunState(), rsIdle);

        TPlantDatabase &db = w.form->Database();
        const QByteArray code = normal->Box().ItemCode(row);
        QSet<int> expected;
        for (int p = 1; p <= db.MaxPlantNo(); ++p) {
            if (!db.IsValidPlantNo(p) || db.HasNewPlant(p))
                continue;
            int descr = 0;
            char flag = 'X';
            db.GetBestDescrNumber(p, true, descr, flag);
            if (descr <= 0)
                continue;
            QByteArray c2;
            QCOMPARE(db.GetField(2, descr, c2, "C2"), 0);
            c2 = c2.trimmed().toUpper();
            if (!c2.contains('1'))
                c2.prepend("1D"); // "Assume "Shrub" if no Form in DBF"
            if (c2.contains(code))
                expected.insert(p);
        }
        const std::vector<int> &found = view.Summary().SummaryPlants();
        QVERIFY(expected.size() > 2);
        QCOMPARE(int(found.size()), int(expected.size()));
        QCOMPARE(QSet<int>(found.begin(), found.end()), expected);
        const QString text = view.Summary().Page().PlainText();
        QVERIFY(text.contains(QStringLiteral("This Search Found %1 Matches in ").arg(expected.size())));
    }

    void sizeRangeDialogAndExplanation()
    {
        tWindow w;
        QVERIFY(makeWindow(w));
        QAction *menu = w.action("SizeRanges1");
        QCOMPARE(menu->text(), QString("Size Range Selection (60%-120%)..."));
        TSizeRangeDialog *dlg = w.form->SizeRangeDlg();
        QVERIFY(dlg);
        auto answer = [&](std::function<void()> fill, bool ok) {
            QTimer::singleShot(0, dlg, [dlg, fill, ok] {
                fill();
                ok ? dlg->accept() : dlg->reject();
            });
            menu->trigger();
        };
        answer([dlg] { dlg->SetOption(1); }, true);
        QCOMPARE(menu->text(), QString("Size Range Selection (50%-100%)..."));
        QCOMPARE(w.view().Sizes().factors.minFactor, 0.5);
        QCOMPARE(w.form->Settings().MaxSizeRange, 100);

        // User numbers: the larger minimum is exchanged, the numbers are kept as typed.
        answer(
            [dlg] {
                QCOMPARE(dlg->Option(), 1);
                dlg->SetOption(2);
                dlg->SetUserRange(90, 60);
            },
            true);
        QCOMPARE(menu->text(), QString("Size Range Selection (60%-90%)..."));
        QCOMPARE(w.view().Sizes().factors.maxFactor, 0.9);
        QCOMPARE(w.form->Settings().MinUserRange, 90);
        QCOMPARE(w.form->Settings().MaxUserRange, 60);
        // Cancel changes nothing.
        answer([dlg] { dlg->SetOption(0); }, false);
        QCOMPARE(menu->text(), QString("Size Range Selection (60%-90%)..."));
        QCOMPARE(w.form->Settings().MinSizeRange, 60);

        // The rule explained: an information box with its help page.
        w.view().SizesMessage();
        const tPromptRecord &asked = w.prompts.asked.last();
        QVERIFY(asked.text.startsWith("This equates to about 60% to 120% of nominal size.\r"));
        QVERIFY(asked.text.endsWith("Change ratios in \"Settings|Size Range Selection\""));
        QCOMPARE(asked.helpContext, 1031);
    }

    void findOnTheLogPageAndRunPicture()
    {
        tWindow w;
        QVERIFY(makeWindow(w));
        w.form->LogSettings().Set(ltMain, true);
        w.form->SetCriteriaFonts();
        w.form->LogPage1Click(true);
        w.showPage(tMainPage::LogErrors);
        QVERIFY(w.action("FindString1")->isEnabled());
        QVERIFY(w.action("FindButton")->isEnabled());
        w.prompts.texts << std::optional<QString>(QStringLiteral("setcriteriafonts"));
        w.action("FindButton")->trigger();
        QCOMPARE(w.form->LogPage()->Page().SelectedText(), QString("SetCriteriaFonts"));
        QVERIFY(w.action("FindNext1")->isEnabled());

        // The Run picture tells whether only sales plants are searched.
        QAction *run = w.action("RunPauseButton");
        QVERIFY(w.action("SalesOnly1")->isChecked());
        const qint64 sales = run->icon().cacheKey();
        w.action("SalesOnly1")->trigger();
        QVERIFY(run->icon().cacheKey() != sales);
        w.action("SalesOnly1")->trigger();
        QCOMPARE(run->icon().cacheKey(), sales);
    }

    // The window's controls follow the run control's rules, not a copy of
    // them: on the NoteBook page the find commands are enabled, and the match
    // limit menu reads the caption the search gives it.
    void runControlsAndMatchLimitCaptionAreTheSearchRules()
    {
        tWindow w;
        QVERIFY(makeWindow(w));
        const bool salesFilter = w.action("SalesMode1")->isChecked() && w.action("SalesOnly1")->isChecked();
        const auto check = [&](tMainPage page, bool hasString) {
            const tRunControlStates c = RunControlStatesFor(w.form->RunState(), page, salesFilter, hasString);
            QCOMPARE(w.action("FindButton")->isEnabled(), c.findEnabled);
            QCOMPARE(w.action("FindString1")->isEnabled(), c.findEnabled);
            QCOMPARE(w.action("FindNext1")->isEnabled(), c.findNextEnabled);
            QCOMPARE(w.action("FindNextButton")->isEnabled(), c.findNextEnabled);
            QCOMPARE(w.action("QuickPrintButton")->isEnabled(), c.quickPrintEnabled);
            QCOMPARE(w.action("PrevPlantButton")->isEnabled(), c.stepEnabled);
            QCOMPARE(w.action("FirstPlant1")->isEnabled(), c.stepEnabled);
            QCOMPARE(w.action("RunPauseButton")->text(), c.runCaption);
            QCOMPARE(w.action("RunPauseButton")->isEnabled(), c.runEnabled);
            QCOMPARE(w.action("Stop1")->isEnabled(), c.pauseStopEnabled);
        };

        w.showPage(tMainPage::NoteBook);
        QCOMPARE(w.form->RunState(), rsIdle);
        check(tMainPage::NoteBook, false);
        QVERIFY(w.action("FindString1")->isEnabled());
        QVERIFY(!w.action("FindNext1")->isEnabled());
        w.showPage(tMainPage::NormalSearch);
        check(tMainPage::NormalSearch, false);
        QVERIFY(!w.action("FindString1")->isEnabled());

        // A string entered on the Log/Errors page enables Find Next on every
        // page that can be searched.
        w.showPage(tMainPage::LogErrors);
        w.prompts.texts << std::optional<QString>(QStringLiteral("plantora"));
        w.action("FindString1")->trigger();
        check(tMainPage::LogErrors, true);
        w.showPage(tMainPage::NoteBook);
        check(tMainPage::NoteBook, true);
        QVERIFY(w.action("FindNext1")->isEnabled());

        // The limit caption through the menu, and as the run has it after a run.
        QMenu *limitMenu = w.form->Menu("MatchLimitMenu");
        w.action("MatchLimit10")->trigger();
        QCOMPARE(limitMenu->title(), MatchLimitCaption(10, false));
        QCOMPARE(limitMenu->title(), QString("Match Limit (10)..."));
        w.action("MatchesOff1")->trigger();
        QCOMPARE(limitMenu->title(), MatchLimitCaption(10, true));
        w.showPage(tMainPage::NormalSearch);
        w.action("Start1")->trigger();
        QTRY_VERIFY(w.form->RunState() == rsIdle || w.form->RunState() == rsStopped);
        QCOMPARE(limitMenu->title(), w.view().Run().MatchLimitCaption());
        w.action("MatchesOff1")->trigger();
        w.showPage(tMainPage::NormalSearch);
        w.action("Start1")->trigger();
        QTRY_VERIFY(w.form->RunState() == rsIdle || w.form->RunState() == rsStopped);
        QCOMPARE(limitMenu->title(), w.view().Run().MatchLimitCaption());
        QCOMPARE(limitMenu->title(), QString("Match Limit (10)..."));
    }

    void activeMarkerAndResetButton()
    {
        tWindow w;
        QVERIFY(makeWindow(w));
        w.form->MatchSetLimitClick(10);
        w.showPage(tMainPage::NormalSearch);
        QAction *reset = w.action("ResetInfoButton");
        QCOMPARE(reset->toolTip(), QString("Clear Criteria Selections Only (Tiled Interface ON)"));
        w.action("Start1")->trigger();
        QTabWidget *pages = w.form->ModePages();
        const int summaryTab = pages->indexOf(w.form->ModePage(tMainPage::SummaryList));
        QVERIFY(pages->tabText(summaryTab).endsWith("*"));

        // "Other": a letter is refused, another character replaces the marker.
        w.prompts.texts << std::optional<QString>(QStringLiteral("q"));
        w.action("MarkerOther1")->trigger();
        QCOMPARE(w.form->Settings().ActiveMarker, QString("*"));
        QVERIFY(w.action("MarkerAsterisk1")->isChecked());
        w.prompts.texts << std::optional<QString>(QStringLiteral("^"));
        w.action("MarkerOther1")->trigger();
        QCOMPARE(w.form->Settings().ActiveMarker, QString("^"));
        QCOMPARE(pages->tabText(summaryTab), QString("Summary List^"));
        QCOMPARE(w.form->Menu("ActiveMarkerMenu")->title(), QString("Active Page Marker (^)..."));
        QCOMPARE(w.action("MarkerOther1")->text(), QString("Other (^)"));
        w.action("MarkerNone1")->trigger();
        QCOMPARE(w.form->Menu("ActiveMarkerMenu")->title(), QString("Active Page Marker (None)..."));
        QCOMPARE(pages->tabText(summaryTab), QString("Summary List "));

        // A quick page chosen from its tabs gives its first input the focus.
        w.showPage(tMainPage::QuickSearches);
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTabWidget *quick = w.form->QuickPages();
        quick->tabBar()->setFocus();
        QTRY_VERIFY(quick->tabBar()->hasFocus());
        quick->setCurrentWidget(w.form->QuickPage(2));
        QVERIFY(w.form->QuickPage(2)->findChild<QWidget *>("KeyWordBox")->hasFocus());

        // The reset button follows the page; on the Summary List it clears the list.
        w.showPage(tMainPage::SummaryList);
        QCOMPARE(reset->text(), QString("Clear List"));
        QCOMPARE(reset->toolTip(), QString("Clear Summary List Page"));
        reset->trigger();
        QCOMPARE(w.view().Summary().Page().LineCount(), 0);
        QCOMPARE(pages->tabText(summaryTab), QString("Summary List"));
        w.showPage(tMainPage::LogErrors);
        QCOMPARE(reset->text(), QString("Clear Log"));
    }
};

QTEST_MAIN(TstSearchWindow)
#include "tst_search_window.moc"
