// The restore point manager through the main window over the sample
// database: a restore point created from the menu entry, listed, shown and
// restored, with the preferences changed after the restart; a damaged point
// reported line by line and never written; editing with the warning light;
// the list's sorting and deleting; its help page.
#include "MainWindowHarness.h"
#include "core/help/HelpContexts.h"
#include "core/restore/RestorePoints.h"
#include "core/shell/PrefsStore.h"
#include "gui/help/HelpForm.h"
#include "gui/notes/NotesForm.h"
#include "gui/restore/RegDumpForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

QByteArray readBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString storedValue(tMainWindowRun &w, const QString &section, const QString &name)
{
    TPrefsStore store(w.form->PrefsFileName());
    store.Open();
    return store.ReadString(section, name, QStringLiteral("<none>"));
}

// Looks the button up by object name among all of the dialog's descendants, so the tests depend on
// those object names and not on the button captions.
QPushButton *button(TRegDumpForm *dlg, const char *name) { return dlg->findChild<QPushButton *>(name); }

// Scans column 0 from the top and returns the first row whose name matches, or -1 when no row has
// that name.
int rowOf(TRegDumpForm *dlg, const QString &name)
{
    for (int r = 0; r < dlg->FileList()->rowCount(); ++r)
        if (dlg->FileList()->item(r, 0)->text() == name)
            return r;
    return -1;
}

// Gives the names in the list's current row order, which is how the sorting checks read the order
// after each sort.
QStringList listed(TRegDumpForm *dlg)
{
    QStringList out;
    for (int r = 0; r < dlg->FileList()->rowCount(); ++r)
        out << dlg->FileList()->item(r, 0)->text();
    return out;
}

// Both clicks land at the centre of the row's name cell, and a plain click comes before the
// double-click, as a user's would, so the row is selected when the double-click arrives.
void doubleClickRow(TRegDumpForm *dlg, int row)
{
    QTableWidget *list = dlg->FileList();
    const QPoint at = list->visualItemRect(list->item(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The clear button empties the box first, so the typed text replaces the shown name (for example
// "Filename.Reg") rather than being appended to it.
void typeName(TRegDumpForm *dlg, const QString &name)
{
    QTest::mouseClick(dlg->findChild<QToolButton *>("ClearNameButton"), Qt::LeftButton);
    QTest::keyClicks(dlg->NameBox(), name);
}

// Lists only regular files matching "*.Reg" in the Reg folder, in QDir's default order by name,
// which the exact list compared after the deletions relies on.
QStringList restorePoints(const QString &appDir) { return QDir(appDir + "/Reg").entryList({"*.Reg"}, QDir::Files); }

} // namespace

// Each test slot starts its own main window over the sample copies, which initTestCase prepares
// once, and drives the restore point manager only through its menu entry and widgets.
class TstRestore : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

    // Opens the manager from its menu entry, runs `inside` while it shows,
    // and leaves it with "&Close" when it is still open. False when the
    // dialog never showed.
    static bool withManager(tMainWindowRun &w, const std::function<void(TRegDumpForm *)> &inside)
    {
        // The dialog is fetched before the entry is triggered so the zero-delay timer can be given
        // the dialog as its context object; the timer fires only once the shown dialog's event
        // loop runs.
        TRegDumpForm *dlg = w.form->RegDumpForm();
        bool shown = false;
        QTimer::singleShot(0, dlg, [&] {
            // Visibility is recorded before `inside` runs, because a restore that restarts the
            // program closes the dialog itself.
            shown = dlg->isVisible();
            inside(dlg);
            // Clicking Close only while still open; `shown` is read after trigger() returns, so
            // the entry must run the dialog to its end before returning.
            if (dlg->isVisible())
                QTest::mouseClick(button(dlg, "CloseButton"), Qt::LeftButton);
        });
        w.action("RestorePoints1")->trigger();
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the first test slot, not before each one.
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    void createListRestoreAndRestart()
    {
        tMainWindowRun w;
        // A failed start ends the slot at once, since every later step needs the window.
        QVERIFY(m_copies.Start(w));
        QAction *entry = w.action("RestorePoints1");
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->text(), QString("Restore Point Manager"));

        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            QCOMPARE(dlg->windowTitle(), QString("Plantora Restore Point Manager"));
            QCOMPARE(dlg->InfoLabel()->text(), QString("Plantora Registry Information: Current"));
            QCOMPARE(dlg->NameBox()->text(), QString("Filename.Reg"));
            // The list starts empty because no restore point has been written yet.
            QCOMPARE(dlg->FileList()->rowCount(), 0);
            QTest::mouseClick(dlg->findChild<QToolButton *>("ClearNameButton"), Qt::LeftButton);
            QVERIFY(!button(dlg, "RestoreButton")->isEnabled()); // nothing named
            // The typed extension is not kept: creating turns "before.txt" into "before.Reg", as
            // checked after the click.
            QTest::keyClicks(dlg->NameBox(), "before.txt");
            QVERIFY(button(dlg, "RestoreButton")->isEnabled());
            QTest::mouseClick(button(dlg, "CreateButton"), Qt::LeftButton);
            QCOMPARE(dlg->StatusText(), QString("Restore Point Save Success!"));
            QCOMPARE(dlg->NameBox()->text(), QString("before.Reg"));
            QCOMPARE(dlg->InfoLabel()->text(), QString("Plantora Registry Information: before.Reg"));
            QCOMPARE(listed(dlg), QStringList{"before.Reg"});
            // The text box shows the point with LF line ends, while the file on disk uses CRLF, as
            // the byte checks below show.
            QVERIFY(dlg->Text()->toPlainText().contains("SubKey=Settings\nVersion="));
        }));
        // The file opens with a "; " header line naming the point, and holds MaxMatches=100, the
        // value from before the change to 250 made next.
        const QByteArray point = readBytes(w.appDir + "/Reg/before.Reg");
        QVERIFY2(point.startsWith("; Plantora: before.Reg; ") && point.contains("\r\nSubKey=Settings\r\n"),
                 point.left(200).constData());
        QVERIFY(point.contains("\r\nMaxMatches=100\r\n"));

        // The user changes a preference and saves it.
        w.prompts.sliderValues = {250};
        // The scripted slider answer 250 is taken by the prompt this entry opens.
        w.action("MatchLimitOther")->trigger();
        w.action("SavePrefs1")->trigger();
        QCOMPARE(storedValue(w, "Settings", "MaxMatches"), QString("250"));

        // Three Yes answers, one each for the preload question, the revert question and the style
        // notice, in the order checked below.
        w.prompts.answers = {mbYes, mbYes, mbYes};
        // Counting the prompts first lets the check below look only at messages raised by this
        // restore.
        const int askedBefore = int(w.prompts.messageTexts().size());
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            QCOMPARE(dlg->NameBox()->text(), QString("before.Reg"));
            doubleClickRow(dlg, rowOf(dlg, "before.Reg"));
            QCOMPARE(dlg->InfoLabel()->text(), QString("Plantora Registry Information: before.Reg"));
            // The preview shows 100 from the point while the saved preferences hold 250.
            QVERIFY(dlg->Text()->toPlainText().contains("\nMaxMatches=100\n"));
            QTest::mouseClick(button(dlg, "RestoreButton"), Qt::LeftButton);
            QVERIFY(!dlg->isVisible()); // closed for the restart
        }));
        // mid() drops all messages raised before this restore.
        const QStringList asked = w.prompts.messageTexts().mid(askedBefore);
        QCOMPARE(asked.size(), 3);
        // The messages use "\r" as their line break.
        QCOMPARE(asked[0], QString("Ready to PRELOAD the Restore file \"before.Reg\"\r\rDo you want to Proceed?"));
        QCOMPARE(asked[1], QString("Ready to REVERT to the Selected Restore Point \"before.Reg\"\r"
                                   "This will also include a Restart of Plantora.\r\rDo you want to Proceed?"));
        QVERIFY(asked[2].startsWith("Skin Style has been changed to"));
        // One launch and one termination: the restart started a new run and ended this one.
        QCOMPARE(w.launches, 1);
        QCOMPARE(w.terminations, 1);
        // Read from the file on disk, so this shows that the restore rewrote the preferences.
        QCOMPARE(storedValue(w, "Settings", "MaxMatches"), QString("100"));

        // The automatic restore point holds the preferences before the restore.
        const QStringList points = restorePoints(w.appDir);
        // Two points: before.Reg and the automatic undo point, whose name starts with
        // "BeforeRestore-".
        QCOMPARE(points.size(), 2);
        // value(0) gives an empty name when no undo point exists, so the read below then fails
        // instead of indexing past the list.
        const QString undo = points.filter("BeforeRestore-").value(0);
        QVERIFY(readBytes(w.appDir + "/Reg/" + undo).contains("\r\nMaxMatches=250\r\n"));

        // The restart: the program comes up with the restored preferences.
        w.form.reset();
        w.prompts = TScriptedPrompts();
        QVERIFY(w.start());
        // The new window reads its limit from the restored preferences, 100 and not 250.
        QCOMPARE(w.form->MatchLimit(), 100);
    }

    // Restore acts on the named file: the highlighted row is always that
    // file, after a click, after a restore adds its undo point above it, and
    // when the manager opens again.
    void theHighlightIsTheFileRestoreUses()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        // Reads the name from column 0 of the first selected item's row, so a selected date cell
        // still yields the file name; empty when nothing is selected.
        const auto highlighted = [](TRegDumpForm *dlg) {
            const QList<QTableWidgetItem *> items = dlg->FileList()->selectedItems();
            return items.isEmpty() ? QString() : dlg->FileList()->item(items.first()->row(), 0)->text();
        };
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            // Names without an extension get ".Reg", so this creates ws.Reg and then big.Reg,
            // leaving the last one created highlighted.
            for (const char *name : {"ws", "big"}) {
                typeName(dlg, name);
                QTest::mouseClick(button(dlg, "CreateButton"), Qt::LeftButton);
            }
            QCOMPARE(highlighted(dlg), QString("big.Reg"));
            const QTableWidget *list = dlg->FileList();
            // A single click on a row copies its name into the name box as well as highlighting
            // it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(rowOf(dlg, "ws.Reg"), 0)).center());
            QCOMPARE(dlg->NameBox()->text(), QString("ws.Reg"));
            QCOMPARE(highlighted(dlg), QString("ws.Reg"));
        }));

        // Yes to both questions, No to the restart: the undo point joins
        // the list above the restored file.
        w.prompts.answers = {mbYes, mbYes, mbNo, mbNo};
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            QCOMPARE(highlighted(dlg), QString("ws.Reg"));
            doubleClickRow(dlg, rowOf(dlg, "big.Reg"));
            QTest::mouseClick(button(dlg, "RestoreButton"), Qt::LeftButton);
            QVERIFY(dlg->StatusText().startsWith("Restore Point LOAD Success!"));
            // Row 0 holds the new undo point, so the restored file must sit below it.
            QVERIFY(rowOf(dlg, "big.Reg") > 0);
            QCOMPARE(dlg->NameBox()->text(), QString("big.Reg"));
            QCOMPARE(highlighted(dlg), QString("big.Reg"));
            // A name typed that no file has leaves no row highlighted.
            typeName(dlg, "nothing");
            QCOMPARE(highlighted(dlg), QString());
            // The name typed last is kept between openings of the manager, as the next opening
            // checks.
            typeName(dlg, "big.Reg");
        }));
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            QCOMPARE(dlg->NameBox()->text(), QString("big.Reg"));
            QCOMPARE(highlighted(dlg), QString("big.Reg"));
        }));
    }

    void damagedPointIsReportedByLineAndNeverWritten()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        // Saving first makes the preferences file exist, so its bytes can be compared after the
        // declined restore.
        w.action("SavePrefs1")->trigger();
        const QByteArray prefsBefore = readBytes(w.form->PrefsFileName());
        QVERIFY(QDir().mkpath(w.appDir + "/Reg"));
        QVERIFY(testWrite(w.appDir + "/Reg/damaged.Reg", "; Plantora: damaged.Reg; 2025-03-03 14:05:00\r\n"
                                                          "SubKey=Settings\r\nMaxMatches=33\r\ngarbage\r\n"
                                                          "SubKey=\r\nShowOld=1\r\n"));
        QVERIFY(testWrite(w.appDir + "/Reg/empty.Reg", "nothing\r\nhere\r\n"));

        // Nothing readable: an error, nothing written.
        w.prompts.answers = {mbYes};
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            typeName(dlg, "empty");
            QTest::mouseClick(button(dlg, "RestoreButton"), Qt::LeftButton);
            QCOMPARE(dlg->StatusText(), QString("Restore Point LOAD FAILED!"));
        }));
        QVERIFY(w.prompts.messageTexts().last().startsWith(
            "The Restore file \"empty.Reg\" holds no Preferences that can be read.\rLine 1: nothing (not a value line)"));

        // The damaged lines are listed; "No" leaves everything as it was.
        w.prompts.answers = {mbYes, mbNo};
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            typeName(dlg, "damaged");
            QTest::mouseClick(button(dlg, "RestoreButton"), Qt::LeftButton);
        }));
        QCOMPARE(w.prompts.messageTexts().last(),
                 QString("The Restore file \"damaged.Reg\" has 3 line(s) that cannot be read:\r"
                         "Line 4: garbage (not a value line)\rLine 5: SubKey= (not a section name)\r"
                         "Line 6: ShowOld=1 (value outside a section)\r\r"
                         "Only the 1 Preferences that can be read will be restored.\rDo you want to Proceed?"));
        // Identical bytes show that the declined restore wrote nothing, and the next check shows
        // that it made no undo point either.
        QCOMPARE(readBytes(w.form->PrefsFileName()), prefsBefore);
        QVERIFY(restorePoints(w.appDir).filter("BeforeRestore-").isEmpty());
        QVERIFY(w.logText().contains("x RegDump; ProcessRestore: Line#4/6 cannot be read (not a value line)"));

        // Going on restores what can be read; without the restart the window
        // takes the restored preferences in at once.
        w.prompts.answers = {mbYes, mbYes, mbYes, mbNo};
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            typeName(dlg, "damaged");
            QTest::mouseClick(button(dlg, "RestoreButton"), Qt::LeftButton);
            QVERIFY(dlg->StatusText().startsWith("Restore Point LOAD Success! Undo with BeforeRestore-"));
            // Three points are listed: damaged.Reg, empty.Reg and the new undo point.
            QCOMPARE(listed(dlg).size(), 3);
        }));
        QCOMPARE(w.launches, 0);
        QCOMPARE(storedValue(w, "Settings", "MaxMatches"), QString("33"));
        QCOMPARE(storedValue(w, "Settings", "ShowOld"), QString("0"));
        // With no launch, the window itself took in the restored limit of 33.
        QCOMPARE(w.form->MatchLimit(), 33);
        QCOMPARE(restorePoints(w.appDir).filter("BeforeRestore-").size(), 1);

        // A file far larger than any restore point is refused unread.
        {
            // The file is closed when this block ends; resize() fills it with zeros to one byte
            // over the size limit.
            QFile huge(w.appDir + "/Reg/huge.Reg");
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(kMaxRestorePointSize + 1));
        }
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            doubleClickRow(dlg, rowOf(dlg, "huge.Reg"));
            QCOMPARE(w.prompts.messageTexts().last(), "Not a Restore file (too large)!\r" + w.appDir + "/Reg/huge.Reg");
            // The refused file leaves the view on the current preferences.
            QCOMPARE(dlg->InfoLabel()->text(), QString("Plantora Registry Information: Current"));
            doubleClickRow(dlg, rowOf(dlg, "damaged.Reg"));
            QCOMPARE(dlg->InfoLabel()->text(), QString("Plantora Registry Information: damaged.Reg"));
            QTest::mouseClick(button(dlg, "RegButton"), Qt::LeftButton); // back to the current preferences
            QCOMPARE(dlg->InfoLabel()->text(), QString("Plantora Registry Information: Current"));
            // The current view now holds the restored 33.
            QVERIFY(dlg->Text()->toPlainText().contains("\nMaxMatches=33\n"));
        }));
    }

    // After a restore the restart question names the restored style (an
    // empty one is the built-in default look); declining the restart keeps
    // the restored style in the preferences, also after the program saves
    // them at its end.
    void restoredStyleNamedAndKeptWithoutARestart_data()
    {
        // Two rows: an empty stored style is reported as the built-in "Fusion" look, and a named
        // style is reported as its own name.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("named");
        QTest::newRow("default look") << QString() << QString("Fusion");
        QTest::newRow("Windows") << QString("Windows") << QString("Windows");
    }
    void restoredStyleNamedAndKeptWithoutARestart()
    {
        QFETCH(QString, stored);
        QFETCH(QString, named);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        QVERIFY(QDir().mkpath(w.appDir + "/Reg"));
        // The stored text is placed straight after "SkinStyle=", so the default row writes a line
        // with nothing after the equals sign.
        QVERIFY(testWrite(w.appDir + "/Reg/style.Reg", "; Plantora: style.Reg; 2025-03-03 14:05:00\r\n"
                                                        "SubKey=Settings\r\nMaxMatches=77\r\nSkinStyle=" +
                                                            stored.toLatin1() + "\r\n"));
        // Yes to the preload and revert questions, No to the restart.
        w.prompts.answers = {mbYes, mbYes, mbNo};
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            typeName(dlg, "style");
            QTest::mouseClick(button(dlg, "RestoreButton"), Qt::LeftButton);
        }));
        QCOMPARE(w.launches, 0);
        QVERIFY2(w.prompts.messageTexts().last().startsWith("Skin Style has been changed to \"" + named + "\"\r"),
                 qPrintable(w.prompts.messageTexts().last()));
        // The preferences keep the raw restored text, so an empty style stays empty rather than
        // becoming the reported name.
        QCOMPARE(storedValue(w, "Settings", "SkinStyle"), stored);
        w.action("Exit1")->trigger(); // the close question is answered Yes
        QVERIFY(!w.form->isVisible());
        // These checks after the exit show that the save at the end of the program did not
        // overwrite the restored values.
        QCOMPARE(storedValue(w, "Settings", "MaxMatches"), QString("77"));
        QCOMPARE(storedValue(w, "Settings", "SkinStyle"), stored);
    }

    // A restore point of 20,000 values restores every one of them, and the
    // manager then lists them all.
    void largeRestorePointRestoresEveryValue()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        QVERIFY(QDir().mkpath(w.appDir + "/Reg"));
        // 20,000 values in NotesSettings come first, then the Settings section last, so
        // MaxMatches=44 is the file's final line; value i is i times 7, so Note9999 is 69993.
        QByteArray text = "; Plantora: large.Reg; 2025-03-03 14:05:00\r\nSubKey=NotesSettings\r\n";
        constexpr int kValues = 20000;
        for (int i = 0; i < kValues; ++i)
            text += "Note" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\r\n";
        text += "SubKey=Settings\r\nMaxMatches=44\r\n";
        QVERIFY(testWrite(w.appDir + "/Reg/large.Reg", text));
        w.prompts.answers = {mbYes, mbYes, mbNo};
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            typeName(dlg, "large");
            QTest::mouseClick(button(dlg, "RestoreButton"), Qt::LeftButton);
            QVERIFY2(dlg->StatusText().startsWith("Restore Point LOAD Success!"), qPrintable(dlg->StatusText()));
        }));
        TPrefsStore store(w.form->PrefsFileName());
        QCOMPARE(store.Open(), tPrefsResult::Ok);
        // Samples the first, second, middle and last values; for example the last is
        // Note19999=139993.
        for (int i : {0, 1, 9999, kValues - 1})
            QCOMPARE(store.ReadString("NotesSettings", QString("Note%1").arg(i), {}), QString::number(i * 7));
        // The pattern counts only NoteN names, so any other values in that section do not change
        // the count.
        QCOMPARE(store.ValueNames("NotesSettings").filter(QRegularExpression("^Note\\d+$")).size(), kValues);
        QCOMPARE(w.form->MatchLimit(), 44);
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            const QString shown = dlg->Text()->toPlainText();
            QVERIFY(shown.contains(QString("\nNote0=0\n")));
            // The last line shown is "Note19999=139993".
            QVERIFY(shown.contains(QString("\nNote%1=%2\n").arg(kValues - 1).arg((kValues - 1) * 7)));
        }));
    }

    void allowEditShowsTheWarningLightAndSavesTheEditedText()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        // Saving first gives the manager stored preferences to show and edit.
        w.action("SavePrefs1")->trigger();
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            TNotesLed *led = dlg->Led();
            // Before any edit is allowed the light is steady green and the text is read-only.
            QCOMPARE(led->toolTip(), QString("Read-Only"));
            QVERIFY(!led->IsBlinking());
            QCOMPARE(led->LitColour(), QColor(Qt::green));
            QVERIFY(dlg->Text()->isReadOnly());

            // Answering No to the risk warning leaves editing off and the entry unticked.
            w.prompts.answers = {mbNo};
            dlg->Entry("AllowEdit1")->trigger();
            QVERIFY(w.prompts.messageTexts().last().startsWith("1. Editing and Updating Registry items is ALWAYS a risk."));
            QVERIFY(!dlg->AllowEdit());
            QVERIFY(!dlg->Entry("AllowEdit1")->isChecked());

            w.prompts.answers = {mbYes};
            dlg->Entry("AllowEdit1")->trigger();
            QVERIFY(dlg->AllowEdit());
            QCOMPARE(led->toolTip(), QString("WARNING: Edit Allowed!"));
            QVERIFY(led->IsBlinking());
            QCOMPARE(led->LitColour(), QColor(Qt::red));
            QVERIFY(!dlg->Text()->isReadOnly());

            // Appends a new section and value on fresh lines after the existing text.
            dlg->Text()->moveCursor(QTextCursor::End);
            QTest::keyClick(dlg->Text(), Qt::Key_Return);
            QTest::keyClicks(dlg->Text(), "SubKey=TileSettings");
            QTest::keyClick(dlg->Text(), Qt::Key_Return);
            QTest::keyClicks(dlg->Text(), "Edited=1");
            typeName(dlg, "edited");
            QTest::mouseClick(button(dlg, "CreateButton"), Qt::LeftButton);
            QCOMPARE(dlg->StatusText(), QString("Restore Point Save Success!"));
            QVERIFY(!dlg->AllowEdit()); // editing ends with the save
            QVERIFY(!led->IsBlinking());
        }));
        const QByteArray point = readBytes(w.appDir + "/Reg/edited.Reg");
        QVERIFY(point.startsWith("; Plantora: edited.Reg; "));
        // The lines typed into the box end up on disk with CRLF, including a line end after the
        // last line.
        QVERIFY(point.endsWith("\r\nSubKey=TileSettings\r\nEdited=1\r\n"));
        QCOMPARE(storedValue(w, "TileSettings", "Edited"), QString("<none>")); // saved, not applied
    }

    void theListSortsAndDeletes()
    {
        tMainWindowRun w;
        // The help collection is copied only when it was built; otherwise the help page check at
        // the end is skipped.
        const bool helpBuilt = QFile::exists(QStringLiteral(PLANTORA_APP_DIR "/plantora.qhc"));
        QVERIFY(m_copies.Start(w, {}, helpBuilt ? QStringList{"plantora.qhc", "plantora.qch"} : QStringList{}));
        QVERIFY(QDir().mkpath(w.appDir + "/Reg"));
        const QDateTime base = QDateTime::currentDateTime().addDays(-10);
        // Modification times start ten days back and add i days, so b is the base, a one day later
        // and c two days later.
        const QStringList names = {"b.Reg", "a.Reg", "c.Reg"}; // b oldest, c newest
        for (int i = 0; i < names.size(); ++i) {
            QVERIFY(testWrite(w.appDir + "/Reg/" + names[i], "SubKey=Settings\r\n"));
            QFile f(w.appDir + "/Reg/" + names[i]);
            // setFileTime() needs the file open, hence ReadWrite on the file just written.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(base.addDays(i), QFileDevice::FileModificationTime));
        }
        QVERIFY(withManager(w, [&](TRegDumpForm *dlg) {
            QCOMPARE(dlg->FileList()->horizontalHeaderItem(0)->text(), QString("File Name"));
            QCOMPARE(dlg->FileList()->horizontalHeaderItem(1)->text(), QString("File Date"));
            // The date column uses RestoreFileDateText, so the check compares against that same
            // formatting of c's time.
            QCOMPARE(dlg->FileList()->item(rowOf(dlg, "c.Reg"), 1)->text(), RestoreFileDateText(base.addDays(2)));
            QVERIFY(dlg->Entry("SortByName1")->isChecked());
            QTest::mouseDClick(dlg->ListLabel(), Qt::LeftButton); // the first sort is descending
            QCOMPARE(listed(dlg), (QStringList{"c.Reg", "b.Reg", "a.Reg"}));
            dlg->Entry("SortNow1")->trigger();
            // Sort now by name gives ascending order, the reverse of the first descending sort.
            QCOMPARE(listed(dlg), (QStringList{"a.Reg", "b.Reg", "c.Reg"}));
            dlg->Entry("SortByDate1")->trigger();
            dlg->Entry("SortNow1")->trigger();
            // By date the newest comes first: c (+2 days), a (+1 day), b (+0 days).
            QCOMPARE(listed(dlg), (QStringList{"c.Reg", "a.Reg", "b.Reg"}));

            // Clicking selects a.Reg, which the delete entry then acts on.
            QTest::mouseClick(dlg->FileList()->viewport(), Qt::LeftButton, {},
                              dlg->FileList()->visualItemRect(dlg->FileList()->item(rowOf(dlg, "a.Reg"), 0)).center());
            w.prompts.answers = {mbNo};
            dlg->Entry("DeleteFile1")->trigger();
            QCOMPARE(w.prompts.messageTexts().last(), QString("Do you want to DELETE \"a.Reg\"?"));
            QCOMPARE(listed(dlg).size(), 3);
            w.prompts.answers = {mbYes};
            dlg->Entry("DeleteFile1")->trigger();
            // Yes removes the file and its row; the folder check after the dialog closes confirms
            // it on disk.
            QCOMPARE(listed(dlg).size(), 2);
            QVERIFY(rowOf(dlg, "a.Reg") < 0);

            // Help is clicked last; withManager then closes the manager, while the help window may
            // stay open.
            QTest::mouseClick(button(dlg, "HelpButton"), Qt::LeftButton);
        }));
        // b and c remain, in name order.
        QCOMPARE(restorePoints(w.appDir), (QStringList{"b.Reg", "c.Reg"}));
        if (!helpBuilt)
            return;
        // QTRY_VERIFY waits because the help window may appear only after further events are
        // processed.
        QTRY_VERIFY(w.form->HelpForm() && w.form->HelpForm()->isVisible());
        QCOMPARE(w.form->HelpForm()->CurrentPage(), HelpContextPage(HelpContext::Restore));
    }

private:
    // Truncates any old content, and returns true only when the whole array was written; the file
    // is closed when f goes out of scope.
    static bool testWrite(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
};

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(TstRestore)
#include "tst_restore.moc"
