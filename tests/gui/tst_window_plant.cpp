// The Selected Plant page in the main window, driven as a person drives it:
// a real double click on its lines; the plant at the Summary List caret
// shown by the pop-up menu, by F12 and by a double click on the list.
#include "MainWindowHarness.h"
#include "core/db/PlantDatabase.h"
#include "core/dbf/DBFEngine.h"
#include "core/search/SummaryList.h"
#include "gui/info/InfoUnit.h"
#include "gui/info/TextEditPage.h"
#include "gui/labels/LabelForm.h"
#include "gui/notes/NotesForm.h"
#include "gui/search/NamesHistoryCombo.h"
#include "gui/search/NamesSearchView.h"
#include "gui/search/NumberListPages.h"
#include "gui/search/SummaryPage.h"

#include <QClipboard>
#include <QMenu>

#include <QTextBlock>
#include <QTextEdit>

namespace {

// The plants of a plant-number search listed, the first shown as after any
// search ("Auto Show after Search").
void listPlants(tMainWindowRun &run, const QString &numbers)
{
    if (run.action("SalesOnly1")->isChecked())
        run.action("SalesOnly1")->trigger();
    run.action("PlantNumberSearch1")->trigger();
    run.view().NamesView()->PlantNumbers()->NumberBox()->setEditText(numbers);
    run.action("Start1")->trigger();
}

// The field of the record whose key field holds `key`; the table's file date
// moves a day back, so the caches made from it are made again.
bool setField(const QString &folder, int kind, const QByteArray &keyField, int key, const QByteArray &field,
              const QByteArray &value)
{
    TDBFEngine e;
    e.InitAll(folder);
    int count = 0;
    if (e.OpenCount(kind, DBFReadWrite, count) != DBFResult::Ok)
        return false;
    bool done = false;
    for (int r = 1; r <= count && !done; ++r) {
        char type = 0;
        QByteArray text;
        if (e.GetField(kind, r, keyField, type, text) != DBFResult::Ok || DBFDigitsToInt(text) != key)
            continue;
        e.PutFieldByName(kind, field, value);
        done = e.WriteRecord(kind, r) == DBFResult::Ok;
    }
    e.Close(kind);
    QFile f(folder + DBFFileName(kind));
    return done && f.open(QIODevice::ReadWrite)
        && f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
}

int lineStarting(RichPage &page, const QString &start)
{
    for (int i = 0; i < page.LineCount(); ++i)
        if (page.LineText(i).startsWith(start))
            return i;
    return -1;
}

// A double click of the mouse on a line of the Selected Plant page.
void doubleClickLine(TInfoForm *info, int line)
{
    QTextEdit *edit = info->InfoEdit();
    QTextCursor c(edit->document()->findBlockByNumber(line));
    edit->setTextCursor(c);
    edit->ensureCursorVisible();
    const QPoint at = edit->cursorRect(c).center() + QPoint(4, 0);
    QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, at);
}

// A click of the mouse on a line of the Summary List.
QPoint summaryLinePoint(tMainWindowRun &run, int line)
{
    TLinePageView *edit = run.view().SummaryView()->Edit();
    const int pos = edit->Page().LineStart(line);
    edit->EnsureVisible(pos);
    return edit->PositionRect(pos).center() + QPoint(4, 0);
}

// The plants numbered 1 to 40 listed, the first of them shown once the
// search is done; the plant numbers in the order of the list (none when no
// plant came to the page).
QList<int> listFortyPlants(tMainWindowRun &run)
{
    listPlants(run, "1..40");
    if (!QTest::qWaitFor([&] { return run.view().Info()->InfoPlant().PlantNumber > 0; }))
        return {};
    RichPage &list = run.view().Summary().Page();
    QList<int> listed;
    for (int i = 0; i < list.LineCount(); ++i)
        if (LeaderNumber(list.LineText(i)) > 0)
            listed << LeaderNumber(list.LineText(i));
    return listed;
}

int leaderLineOf(RichPage &page, int plant)
{
    for (int i = 0; i < page.LineCount(); ++i)
        if (LeaderNumber(page.LineText(i)) == plant)
            return i;
    return -1;
}

// The plant's line in the Summary List clicked and F12 pressed, as a person
// brings a listed plant to the Selected Plant page.
void showWithF12(tMainWindowRun &run, int plant)
{
    run.showPage(tMainPage::SummaryList);
    QTest::mouseClick(run.view().SummaryView()->Edit()->viewport(), Qt::LeftButton, {},
                      summaryLinePoint(run, leaderLineOf(run.view().Summary().Page(), plant)));
    QTest::keyClick(run.form.get(), Qt::Key_F12);
    QCoreApplication::processEvents();
}

// What the Selected Plant page's document holds: each line with its style
// and the character format of its text.
QStringList documentLines(QTextEdit *edit)
{
    QStringList out;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) {
        const QTextCharFormat f = QTextCursor(b).charFormat();
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(b.userState())
                   .arg(f.fontWeight())
                   .arg(f.foreground().color().name())
                   .arg(f.fontPointSize())
                   .arg(b.text());
    }
    return out;
}

} // namespace

class TstWindowPlant : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    void doubleClickOnTheSelectedPlantPage()
    {
        int current = 0;
        {
            tMainWindowRun first;
            QVERIFY(m_copies.Start(first));
            TPlantDatabase &db = first.form->Database();
            for (int p = 1; p <= db.MaxPlantNo() && !current; ++p)
                if (db.IsValidPlantNo(p) && !db.Plants().WasPlantNumbers(p).empty() && db.GetGoodDescrNo(p) > 0)
                    current = p;
        }
        if (current == 0)
            QSKIP("no renamed plant in the sample");
        // The plant gets an ACRA id, which the sample leaves empty.
        tMainWindowRun run;
        QVERIFY(m_copies.Start(run, [current](const QString &data) {
            QVERIFY(setField(data, VGPLNAME, "PLANT_NO", current, "ACRA_ID", "4321"));
        }));
        TPlantDatabase &db = run.form->Database();
        QCOMPARE(db.GetACRAtaxon(current), 4321);
        const int old = db.Plants().WasPlantNumbers(current).front();

        // Web lookups are recorded; the page asks its questions through the
        // window, and keeps its other ties to it.
        QStringList lookups;
        TInfoForm *info = run.view().Info();
        tInfoHooks hooks = info->Hooks();
        hooks.WebLookup = [&](const QString &entry, const tPlantInfo &, const QString &text) {
            lookups << entry + ":" + text;
        };
        info->SetHooks(hooks);
        info->EnableWebAccess(true);

        listPlants(run, QString::number(current));
        QTRY_COMPARE(info->InfoPlant().PlantNumber, current);
        QCOMPARE(run.form->ModePages()->currentWidget(), run.form->ModePage(tMainPage::SelectedPlant));
        TTextEditPage &page = info->Page();

        // WAS follows the old number, NOW comes back.
        const int wasLine = lineStarting(page, QStringLiteral("WAS: #%1 ").arg(old));
        QVERIFY(wasLine > 0);
        QCOMPARE(run.panel(1), QStringLiteral("Plant: %1").arg(current));
        doubleClickLine(info, wasLine);
        QTRY_COMPARE(info->InfoPlant().PlantNumber, old);
        QCOMPARE(page.LineText(1), db.GetPlantName(old));
        QVERIFY(!info->InfoEdit()->textCursor().hasSelection());
        // The status bar follows the plant on the page, not the one listed.
        QCOMPARE(run.panel(1), QStringLiteral("Plant: %1").arg(old));
        QCOMPARE(run.panel(5), info->InfoPlant().PlantName);
        QVERIFY(run.panel(3).isEmpty());
        const int nowLine = lineStarting(page, QStringLiteral("NOW: #%1 ").arg(current));
        QVERIFY(nowLine > 0);
        doubleClickLine(info, nowLine);
        QTRY_COMPARE(info->InfoPlant().PlantNumber, current);

        // FAM asks once, then looks the family up; ACRA_id and the name look up the id.
        const int famLine = lineStarting(page, "FAM: ");
        QVERIFY(famLine > 0);
        run.prompts.answers = {mbOK};
        doubleClickLine(info, famLine);
        QTRY_COMPARE(lookups.size(), 1);
        QVERIFY(lookups.last().startsWith("Family:"));
        QVERIFY(run.prompts.asked.last().text.startsWith("Looking up Family \""));
        const int acraLine = lineStarting(page, "ACRA_id:");
        QVERIFY(acraLine > 0);
        doubleClickLine(info, acraLine);
        QTRY_COMPARE(lookups.size(), 2);
        QCOMPARE(lookups.last(), QStringLiteral("ACRA ACCnnnn Lookup:%1").arg(db.GetACRAtaxon(current)));
        doubleClickLine(info, 1);
        QTRY_COMPARE(lookups.size(), 3);
        QCOMPARE(lookups.last(), QStringLiteral("ACRA ACCnnnn Lookup:%1").arg(db.GetACRAtaxon(current)));

        // Two single clicks are not a double click; nor is any click with
        // "Show with DoubleClick" off.
        QTextEdit *edit = info->InfoEdit();
        const QPoint at = edit->cursorRect(QTextCursor(edit->document()->findBlockByNumber(wasLine))).center();
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(50);
        QCOMPARE(info->InfoPlant().PlantNumber, current);
        run.action("DoubleClick1")->trigger();
        QVERIFY(!run.action("DoubleClick1")->isChecked());
        doubleClickLine(info, wasLine);
        QTest::qWait(50);
        QCOMPARE(info->InfoPlant().PlantNumber, current);
        QCOMPARE(lookups.size(), 3);
    }

    void selectedPlantFromTheSummaryList_data()
    {
        QTest::addColumn<bool>("doubleClickOption");
        QTest::newRow("Show with DoubleClick on") << true;
        QTest::newRow("Show with DoubleClick off") << false;
    }

    void selectedPlantFromTheSummaryList()
    {
        QFETCH(bool, doubleClickOption);
        tMainWindowRun run;
        QVERIFY(m_copies.Start(run));
        if (run.action("DoubleClick1")->isChecked() != doubleClickOption)
            run.action("DoubleClick1")->trigger();
        TInfoForm *info = run.view().Info();
        // F12 on an empty list: nothing to show.
        run.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(run.form.get()));
        QTest::keyClick(run.form.get(), Qt::Key_F12);
        QCOMPARE(info->InfoPlant().PlantNumber, 0);

        const QList<int> listed = listFortyPlants(run);
        RichPage &list = run.view().Summary().Page();
        QVERIFY(listed.size() >= 4);
        QCOMPARE(info->InfoPlant().PlantNumber, listed[0]);
        TLinePageView *edit = run.view().SummaryView()->Edit();
        run.showPage(tMainPage::SummaryList);

        // "Full Information for Selected Plant" from the pop-up menu.
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, summaryLinePoint(run, leaderLineOf(list, listed[1]) + 1));
        std::unique_ptr<QMenu> popup(run.view().SummaryView()->BuildPopup());
        QAction *full = nullptr;
        for (QAction *a : popup->actions())
            if (a->text() == QLatin1String("Full Information for Selected Plant"))
                full = a;
        QVERIFY(full);
        full->trigger();
        QCOMPARE(info->InfoPlant().PlantNumber, listed[1]);
        QCOMPARE(run.form->ModePages()->currentWidget(), run.form->ModePage(tMainPage::SelectedPlant));
        QCOMPARE(run.panel(3), QStringLiteral("2 of %1").arg(listed.size()));

        // F12 and its main-menu entry.
        QVERIFY(run.form->Menu("SearchMenu")->actions().contains(run.action("PlantInfoData1")));
        QCOMPARE(run.action("PlantInfoData1")->text(), QString("Show Selected Plant's Information"));
        run.showPage(tMainPage::SummaryList);
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, summaryLinePoint(run, leaderLineOf(list, listed[2])));
        QTest::keyClick(run.form.get(), Qt::Key_F12);
        QCOMPARE(info->InfoPlant().PlantNumber, listed[2]);

        // A double click on the list follows the option.
        run.showPage(tMainPage::SummaryList);
        QTest::mouseDClick(edit->viewport(), Qt::LeftButton, {}, summaryLinePoint(run, leaderLineOf(list, listed[3]) + 1));
        QTest::qWait(20);
        QCOMPARE(info->InfoPlant().PlantNumber, doubleClickOption ? listed[3] : listed[2]);

        // Enter on an entry opens it, whatever the option (the keypad's too).
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            const int plant = key == Qt::Key_Return ? listed[1] : listed[0];
            run.showPage(tMainPage::SummaryList);
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, summaryLinePoint(run, leaderLineOf(list, plant)));
            QTest::keyClick(edit, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QCOMPARE(info->InfoPlant().PlantNumber, plant);
            QCOMPARE(run.form->ModePages()->currentWidget(), run.form->ModePage(tMainPage::SelectedPlant));
        }
        // While the list is being edited, Enter is the line break it types.
        run.action("AllowEdit1")->trigger();
        QVERIFY(!edit->isReadOnly());
        run.showPage(tMainPage::SummaryList);
        const int lines = list.LineCount();
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, summaryLinePoint(run, leaderLineOf(list, listed[3])));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(list.LineCount(), lines + 1);
        QCOMPARE(info->InfoPlant().PlantNumber, listed[0]);
        QCOMPARE(run.form->ModePages()->currentWidget(), run.form->ModePage(tMainPage::SummaryList));
    }

    // The label window follows the plant on the page while it is hidden:
    // turned on after several plants, it shows the label of the plant on the
    // page, and the label's lines are that plant's.
    void hiddenLabelWindowFollowsThePlant()
    {
        tMainWindowRun run;
        QVERIFY(m_copies.Start(run));
        TInfoForm *info = run.view().Info();
        QAction *showLabel = info->Action(QStringLiteral("ShowLabel1"));
        QVERIFY(showLabel->isEnabled());
        if (showLabel->isChecked())
            showLabel->trigger();
        const QList<int> listed = listFortyPlants(run);
        QVERIFY(listed.size() >= 3);
        TLabelForm *label = run.form->LabelForm();
        for (int plant : {listed[1], listed[2], listed[1]}) {
            showWithF12(run, plant);
            QCOMPARE(info->InfoPlant().PlantNumber, plant);
            QVERIFY(!label->isVisible());
        }
        showLabel->trigger();
        QVERIFY(showLabel->isChecked());
        QCOMPARE(label->PlantNumber(), listed[1]);
        QVERIFY(!label->Lines().isEmpty());
        QTRY_VERIFY(label->isVisible());
        QVERIFY2(label->windowTitle().startsWith(QStringLiteral("Plant #%1: ").arg(listed[1])),
                 qPrintable(label->windowTitle()));

        // Shown, it follows the next plant at once.
        showWithF12(run, listed[2]);
        QVERIFY2(label->windowTitle().startsWith(QStringLiteral("Plant #%1: ").arg(listed[2])),
                 qPrintable(label->windowTitle()));
        showLabel->trigger();
        QTRY_VERIFY(!label->isVisible());
    }

    // One plant after another from the Summary List: the page shows each
    // exactly as it shows it on an empty page, and the notes follow.
    void nextPlantReplacesThePage()
    {
        tMainWindowRun run;
        QVERIFY(m_copies.Start(run));
        TInfoForm *info = run.view().Info();
        const QList<int> listed = listFortyPlants(run);
        QVERIFY(listed.size() >= 2);
        QTextEdit *edit = info->InfoEdit();
        TNotesForm *notes = run.form->NotesForm();
        QVERIFY(notes);
        const auto show = [&](int plant) {
            showWithF12(run, plant);
            QCOMPARE(info->InfoPlant().PlantNumber, plant);
            QCOMPARE(notes->StatusPanel(0)->text(), QStringLiteral("Plant: %1").arg(plant));
            QVERIFY(!edit->textCursor().hasSelection());
            QCOMPARE(edit->textCursor().position(), 0);
            TTextEditPage &page = info->Page();
            QCOMPARE(edit->document()->blockCount(), page.LineCount() + 1);
            QCOMPARE(page.TextLength(), edit->document()->characterCount() - 1);
            for (int i = 0; i < page.LineCount(); ++i)
                QCOMPARE(edit->document()->findBlockByNumber(i).text(), page.LineText(i));
        };
        const int a = listed[0], b = listed[1];
        QStringList fresh[2];
        int i = 0;
        for (int plant : {a, b}) {
            info->Action(QStringLiteral("ClearInfo1"))->trigger();
            QCOMPARE(info->Page().LineCount(), 0);
            show(plant);
            fresh[i++] = documentLines(edit);
            QVERIFY(fresh[i - 1].size() > 3);
        }
        show(a);
        QCOMPARE(documentLines(edit), fresh[0]);
        show(b);
        QCOMPARE(documentLines(edit), fresh[1]);
        show(b);
        QCOMPARE(documentLines(edit), fresh[1]);

        // Selection and copy work on the new lines.
        info->SelectAll();
        info->CopySelection();
        QStringList lines;
        for (int i = 0; i < info->Page().LineCount(); ++i)
            lines << info->Page().LineText(i);
        QString copied = QApplication::clipboard()->text();
        if (copied.endsWith(u'\n'))
            copied.chop(1);
        QCOMPARE(copied, lines.join(u'\n'));
    }

    // Every page brought to the front by its tab is drawn when its contents
    // change, however the pages were changed before it.
    void pageInFrontIsDrawnAsItChanges()
    {
        tMainWindowRun run;
        QVERIFY(m_copies.Start(run));
        const QList<int> listed = listFortyPlants(run);
        QVERIFY(!listed.isEmpty());
        showWithF12(run, listed[0]);
        struct TPaintCount : QObject {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                paints += e->type() == QEvent::Paint;
                return false;
            }
        };
        using P = tMainPage;
        for (const P tag : {P::SummaryList, P::SelectedPlant, P::NormalSearch, P::Notes, P::SelectedPlant,
                            P::QuickSearches, P::NoteBook, P::SelectedPlant}) {
            run.clickPage(tag);
            QWidget *page = run.form->ModePage(tag);
            QVERIFY(page->isVisible());
            QCoreApplication::processEvents(); // the change's own drawing done
            TPaintCount count;
            page->installEventFilter(&count);
            page->update();
            QTRY_VERIFY2(count.paints > 0, qPrintable(QStringLiteral("page %1").arg(int(tag))));
        }
        // The plant's page, in front again, draws the selection made on it.
        TInfoForm *info = run.view().Info();
        TPaintCount count;
        info->InfoEdit()->viewport()->installEventFilter(&count);
        info->SelectAll();
        QTRY_VERIFY(count.paints > 0);
    }
};

QTEST_MAIN(TstWindowPlant)
#include "tst_window_plant.moc"
