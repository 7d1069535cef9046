// The notes page driven through the real main window: a plant shown on the
// Selected Plant page brings its note; an edited note is saved, asked about
// or kept on every way out (another plant, closing the program), and a table
// that refuses it leaves the text in the box; the page's commands and options.
#include "MainWindowHarness.h"

#include "core/base/Prompts.h"
#include "core/dbf/DBFCodePage.h"
#include "core/dbf/DBFEngine.h"
#include "core/notes/PlantNotes.h"
#include "core/shell/PrefsStore.h"
#include "gui/info/InfoUnit.h"
#include "gui/notes/NotesForm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <unistd.h>

namespace {

// The note of a plant as VGnotes.dbf holds it, read from the file's bytes;
// a null string when the table has no valid record for the plant.
QString storedNote(const QString &appDir, int plant)
{
    QFile f(appDir + "/Data/VGnotes.dbf");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    const int count = uchar(all[4]) | uchar(all[5]) << 8 | uchar(all[6]) << 16;
    const int headerBytes = uchar(all[8]) | uchar(all[9]) << 8;
    const int recSize = uchar(all[10]) | uchar(all[11]) << 8;
    QHash<QByteArray, QPair<int, int>> fields;
    int offset = 1;
    for (int at = 32; at + 32 <= headerBytes && all[at] != '\r'; at += 32) {
        const int len = uchar(all[at + 16]);
        fields.insert(all.mid(at, 11).split('\0').first(), {offset, len});
        offset += len;
    }
    auto field = [&](int r, const char *name) {
        const auto p = fields.value(name);
        return all.mid(headerBytes + r * recSize + p.first, p.second);
    };
    for (int r = 0; r < count; ++r) {
        if (all[headerBytes + r * recSize] == '*' || field(r, "PLANT_NO").trimmed().toInt() != plant ||
            field(r, "VALID") != "Y")
            continue;
        QByteArray text;
        for (const char *t : {"TEXT_1", "TEXT_2", "TEXT_3", "TEXT_4", "TEXT_5", "TEXT_6"})
            text += field(r, t);
        const int end = text.indexOf('\x1A');
        // In the code page the table's language driver byte names.
        return TDBFCodePage::ForDriver(uchar(all[29])).Decode(end < 0 ? text : text.left(end)).replace("\r\n", "\n");
    }
    return {};
}

TNotesForm &notes(tMainWindowRun &w) { return *w.form->NotesForm(); }

// Editing on, as a person does: the "Read-Only" button.
void enableEditing(tMainWindowRun &w)
{
    if (!notes(w).ReadOnlyButton()->isChecked())
        QTest::mouseClick(notes(w).ReadOnlyButton(), Qt::LeftButton);
    QVERIFY(notes(w).ReadOnlyButton()->isChecked());
    QVERIFY(!notes(w).NotesEdit()->isReadOnly());
}

// Types at the end of the note on the Notes page.
void typeAtEnd(tMainWindowRun &w, const QString &text)
{
    w.showPage(tMainPage::Notes);
    QPlainTextEdit *edit = notes(w).NotesEdit();
    QTRY_VERIFY(edit->isVisible());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, lines[i]);
    }
}

bool changedState(tMainWindowRun &w)
{
    return notes(w).UpdateButton()->isEnabled() && notes(w).Led()->LitColour() == QColor(Qt::red);
}

} // namespace

class TstNotes : public QObject {
    Q_OBJECT

    TSampleCopies m_copies;

private Q_SLOTS:
    void initTestCase()
    {
        START_OVER_SAMPLE_COPIES(m_copies);
    }

    // The Selected Plant page's plant is the Notes page's plant.
    void aShownPlantBringsItsNote()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        w.showPlant(90);
        TNotesForm &n = notes(w);
        QVERIFY(n.NotesEdit()->toPlainText().startsWith("Planted two by the front fence in autumn 2021.\nFlowering"));
        QVERIFY(n.ToolBarCaption().startsWith("Plant #90: "));
        QCOMPARE(n.StatusPanel(0)->text(), QString("Plant: 90"));
        QCOMPARE(n.StatusPanel(2)->text(), QString("3 lines"));
        QVERIFY(w.form->ModePages()
                    ->tabText(w.form->ModePages()->indexOf(w.form->ModePage(tMainPage::Notes)))
                    .endsWith("*"));
        // Read-only until editing is enabled.
        QVERIFY(n.NotesEdit()->isReadOnly());
        QCOMPARE(n.AdvisoryText(), QString("READ-ONLY: This information may not be changed."));
        QCOMPARE(n.ReadOnlyButton()->text(), QString("Read-Only"));
        QVERIFY(!n.UpdateButton()->isEnabled());
        enableEditing(w);
        QCOMPARE(n.AdvisoryText(), QString("EDITING: Enter your Notes in the Box above: Maximum is 1500 characters "
                                           "(including CR & LF pairs)"));
        QCOMPARE(n.ReadOnlyButton()->text(), QString("Editing"));
        QVERIFY(n.Led()->IsBlinking());
        QVERIFY(n.Action("EnableEditing1")->isChecked());

        // A plant without a note, and the Selected Plant page's "Attach Notes Now".
        w.showPlant(2);
        QCOMPARE(n.NotesEdit()->toPlainText(), QString());
        QCOMPARE(n.StatusPanel(1)->text(), QString("<No Notes>"));
        typeAtEnd(w, "Seen at the gardens");
        w.view().Info()->Action("AttachNotesNow1")->trigger();
        QVERIFY2(w.view().Info()->Page().PlainText().trimmed().endsWith("Seen at the gardens"),
                 qPrintable(w.view().Info()->Page().PlainText().right(80)));
    }

    // An edited note and another plant: asked with "Auto Update" off; Yes
    // stores it in VGNOTES, No leaves the table as it was.
    void noteEditedThenPlantChange_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Yes stores the note") << int(mbYes) << true;
        QTest::newRow("No drops the changes") << int(mbNo) << false;
    }
    void noteEditedThenPlantChange()
    {
        QFETCH(int, answer);
        QFETCH(bool, stored);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        const QString before = storedNote(w.appDir, 90);
        QVERIFY(!before.isEmpty());
        notes(w).Action("AutoUpdate1")->trigger();
        QVERIFY(!notes(w).Action("AutoUpdate1")->isChecked());
        enableEditing(w);
        w.showPlant(90);
        typeAtEnd(w, "\nPruned hard in May.");
        QVERIFY(changedState(w));
        QCOMPARE(notes(w).StatusPanel(2)->text(), QString("4 lines"));

        w.prompts.answers = {answer};
        w.prompts.asked.clear();
        w.showPlant(406);
        QVERIFY(w.prompts.messageTexts().contains(TPlantNotes::UnsavedQuestion(90)));
        QCOMPARE(storedNote(w.appDir, 90), stored ? before + "\nPruned hard in May." : before);
        // The box moved on to the new plant, unchanged.
        QVERIFY(notes(w).NotesEdit()->toPlainText().startsWith("Third try. Grafted plant"));
        QVERIFY(!changedState(w));

        // "Auto Update" on: the next change is stored without a question.
        notes(w).Action("AutoUpdate1")->trigger();
        typeAtEnd(w, " Flowered again.");
        w.prompts.asked.clear();
        w.showPlant(90);
        QVERIFY(!w.prompts.messageTexts().contains(TPlantNotes::UnsavedQuestion(406)));
        QVERIFY(storedNote(w.appDir, 406).endsWith("First flowers 2 October! Flowered again."));
    }

    // Closing the program with a changed note: saved under "Auto Update",
    // else asked; Cancel keeps the program open with the note.
    void closeWithAChangedNote_data()
    {
        QTest::addColumn<bool>("autoUpdate");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Auto Update saves") << true << -1 << true << true;
        QTest::newRow("Yes saves") << false << int(mbYes) << true << true;
        QTest::newRow("No drops") << false << int(mbNo) << true << false;
        QTest::newRow("Cancel stays open") << false << int(mbCancel) << false << false;
    }
    void closeWithAChangedNote()
    {
        QFETCH(bool, autoUpdate);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, stored);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        const QString before = storedNote(w.appDir, 406);
        if (!autoUpdate)
            notes(w).Action("AutoUpdate1")->trigger();
        enableEditing(w);
        w.showPlant(406);
        typeAtEnd(w, "\nRepotted.");
        w.prompts.asked.clear();
        w.prompts.answers = {mbYes}; // "Do you really want to CLOSE Plantora Now?"
        if (answer >= 0)
            w.prompts.answers << answer;
        QCOMPARE(w.form->close(), closes);
        QCOMPARE(w.prompts.messageTexts().contains(TPlantNotes::UnsavedQuestion(406)), !autoUpdate);
        QCOMPARE(storedNote(w.appDir, 406), stored ? before + "\nRepotted." : before);
        if (!closes) {
            QVERIFY(w.form->isVisible());
            QCOMPARE(notes(w).NotesEdit()->toPlainText(), before + "\nRepotted.");
            QVERIFY(changedState(w));
            QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
            QCOMPARE(storedNote(w.appDir, 406), before + "\nRepotted.");
        }
    }

    // The other ways out of a changed note ("Auto Update" off): the Notes
    // page's clear, a full reset and a change of data source ask as a plant
    // change does; Cancel on the data source leaves everything as it was.
    void otherWaysOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Clear Notes, Yes") << "clear" << int(mbYes) << true << false;
        QTest::newRow("Full Reset, No") << "full reset" << int(mbNo) << false << false;
        QTest::newRow("data source, Yes") << "data source" << int(mbYes) << true << false;
        QTest::newRow("data source, Cancel") << "data source" << int(mbCancel) << false << true;
    }
    void otherWaysOut()
    {
        QFETCH(QString, way);
        QFETCH(int, answer);
        QFETCH(bool, stored);
        QFETCH(bool, kept);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        const QString before = storedNote(w.appDir, 90);
        notes(w).Action("AutoUpdate1")->trigger();
        enableEditing(w);
        w.showPlant(90);
        typeAtEnd(w, " Mulched.");
        w.prompts.asked.clear();
        w.prompts.answers = {answer};
        if (way == "clear") {
            w.showPage(tMainPage::Notes);
            QCOMPARE(w.action("ResetInfoButton")->text(), QString("Clear Notes"));
            w.action("ResetInfoButton")->trigger();
        } else if (way == "full reset") {
            w.action("FullResetMenu1")->trigger();
        } else {
            w.prompts.texts = {w.appDir + "/Data/"};
            w.action("DataSource1")->trigger();
            QTRY_COMPARE(w.form->RunState(), rsIdle);
        }
        QVERIFY(w.prompts.messageTexts().contains(TPlantNotes::UnsavedQuestion(90)));
        QCOMPARE(storedNote(w.appDir, 90), stored ? before + " Mulched." : before);
        if (kept) {
            QCOMPARE(notes(w).NotesEdit()->toPlainText(), before + " Mulched.");
            QVERIFY(changedState(w));
        } else {
            QCOMPARE(notes(w).NotesEdit()->toPlainText(), QString());
            QCOMPARE(notes(w).ToolBarCaption(), QString("Plant not Specified!"));
            QVERIFY(!changedState(w));
        }
    }

    // A notes table marked read-only: the numbered error, the text kept in
    // the box and still changed, also when another plant is shown; once the
    // table may be written, "Update" stores it.
    void aReadOnlyNotesTable()
    {
        tMainWindowRun w;
        QString table;
        QVERIFY(m_copies.Start(w, [&table](const QString &data) {
            table = data + "VGnotes.dbf";
            QFile::setPermissions(table, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
        }));
        const QString before = storedNote(w.appDir, 90);
        enableEditing(w);
        w.showPlant(90);
        typeAtEnd(w, " Kept safe.");
        const QString typed = before + " Kept safe.";
        w.prompts.asked.clear();
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QCOMPARE(w.prompts.asked.size(), 1);
        QCOMPARE(w.prompts.asked[0].kind, int(pkError));
        QCOMPARE(w.prompts.asked[0].text, "1303: " + DBFErrorText(DBFResult::ReadOnly) + " Error opening VGNOTES: " +
                                              table + ": the file is marked read-only");
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), typed);
        QVERIFY(changedState(w));
        QCOMPARE(storedNote(w.appDir, 90), before);

        // Another plant ("Auto Update" on): the save fails again, and the note stays.
        w.showPlant(406);
        QCOMPARE(w.prompts.asked.size(), 2);
        QVERIFY(notes(w).ToolBarCaption().startsWith("Plant #90: "));
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), typed);
        QVERIFY(changedState(w));

        QVERIFY(
            QFile::setPermissions(table, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
        // "Update Notes Record" by its key, from the box.
        w.showPage(tMainPage::Notes);
        QApplication::setActiveWindow(w.form.get());
        notes(w).NotesEdit()->setFocus();
        QTRY_VERIFY(notes(w).NotesEdit()->hasFocus());
        QTest::keyClick(notes(w).NotesEdit(), Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(storedNote(w.appDir, 90), typed);
        QVERIFY(!changedState(w));
        QCOMPARE(w.prompts.asked.size(), 2);
    }

    // Two copies of the program on one database copy, both showing plant 2
    // without a note. What one copy saved is never overwritten unseen by the
    // other: the other copy's note is shown, and the user keeps both, puts
    // this copy's note in its place, or saves nothing for now.
    void twoCopiesEditOnePlant()
    {
        tMainWindowRun a;
        QVERIFY(m_copies.Start(a));
        // The second copy, after "Yes" to its question about another running copy.
        tMainWindowRun b;
        b.appDir = a.appDir;
        b.home = a.home;
        b.prompts.answers = {mbYes};
        QVERIFY(b.start());
        QCOMPARE(b.prompts.asked.size(), 1);
        b.prompts.asked.clear();
        for (tMainWindowRun *w : {&a, &b}) {
            enableEditing(*w);
            w->showPlant(2);
            QCOMPARE(notes(*w).NotesEdit()->toPlainText(), QString());
        }
        const QString question = "Another copy of Plantora has saved the Notes for Plant #2 since this copy showed "
                                 "them.\r\rTheir Notes now read:\r%1\r\rYes: save your Notes in their place\r"
                                 "No: keep both, their Notes followed by yours\rCancel: save nothing now";

        typeAtEnd(a, "Copy A: pruned in May");
        QTest::mouseClick(notes(a).UpdateButton(), Qt::LeftButton);
        QCOMPARE(storedNote(a.appDir, 2), QString("Copy A: pruned in May"));
        QVERIFY(a.prompts.asked.isEmpty());

        // B still shows the empty note. Cancel: nothing is written, B's text stays, changed.
        typeAtEnd(b, "Copy B: needs water");
        b.prompts.asked.clear();
        b.prompts.answers = {mbCancel};
        QTest::mouseClick(notes(b).UpdateButton(), Qt::LeftButton);
        QCOMPARE(b.prompts.asked.size(), 1);
        QCOMPARE(b.prompts.asked[0].text, question.arg("Copy A: pruned in May"));
        QCOMPARE(b.prompts.asked[0].buttons, kYesNoCancel);
        QCOMPARE(storedNote(a.appDir, 2), QString("Copy A: pruned in May"));
        QCOMPARE(notes(b).NotesEdit()->toPlainText(), QString("Copy B: needs water"));
        QVERIFY(changedState(b));

        // No: both kept, A's note first; B's box shows what was stored.
        b.prompts.asked.clear();
        b.prompts.answers = {mbNo};
        QTest::mouseClick(notes(b).UpdateButton(), Qt::LeftButton);
        QCOMPARE(b.prompts.asked.size(), 1);
        const QString both = "Copy A: pruned in May\n----\nCopy B: needs water";
        QCOMPARE(storedNote(a.appDir, 2), both);
        QCOMPARE(notes(b).NotesEdit()->toPlainText(), both);
        QVERIFY(!changedState(b));

        // A, still showing its own note, changes it: it sees B's and answers Yes.
        typeAtEnd(a, " and June");
        a.prompts.answers = {mbYes};
        QTest::mouseClick(notes(a).UpdateButton(), Qt::LeftButton);
        QCOMPARE(a.prompts.asked.size(), 1);
        QCOMPARE(a.prompts.asked[0].text, question.arg(both));
        QCOMPARE(storedNote(a.appDir, 2), QString("Copy A: pruned in May and June"));

        // B goes on editing what it stored: A's last save is shown again.
        // Moving to another plant with the question answered Yes saves B's
        // note in its place; nothing was lost unseen.
        typeAtEnd(b, "!");
        b.prompts.asked.clear();
        b.prompts.answers = {mbYes};
        b.showPlant(90);
        QCOMPARE(b.prompts.asked.size(), 1);
        QCOMPARE(b.prompts.asked[0].text, question.arg("Copy A: pruned in May and June"));
        QCOMPARE(storedNote(a.appDir, 2), both + "!");

        // A copy that saves again without anyone else writing is not asked.
        a.showPlant(2);
        QCOMPARE(notes(a).NotesEdit()->toPlainText(), both + "!");
        typeAtEnd(a, "?");
        a.prompts.asked.clear();
        QTest::mouseClick(notes(a).UpdateButton(), Qt::LeftButton);
        typeAtEnd(a, "?");
        QTest::mouseClick(notes(a).UpdateButton(), Qt::LeftButton);
        QVERIFY(a.prompts.asked.isEmpty());
        QCOMPARE(storedNote(a.appDir, 2), both + "!??");
    }

    // A notes table on a full disk, then on a disk mounted read-only: the
    // error names the table's file and the real cause, never another copy.
    // Needs a small file system of its own, which only root may mount.
    void aFullOrReadOnlyDisk()
    {
        if (geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        const QByteArray where = QFile::encodeName(mountPoint.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=8m") != 0)
            QSKIP("this system does not let the test mount a file system");
        struct tUnmount {
            QByteArray where;
            ~tUnmount() { ::umount2(where.constData(), MNT_DETACH); }
        } unmount{where};

        // Only the database is on the small disk; the preferences, lock and logs are not.
        QTemporaryDir home;
        tMainWindowRun w;
        w.appDir = mountPoint.path() + "/app";
        w.home = home.path();
        QVERIFY(QDir().mkpath(w.appDir + "/Data"));
        const QString sample = QStringLiteral(PLANTORA_APP_DIR "/Data/");
        for (const QString &name : QDir(sample).entryList(QDir::Files))
            QVERIFY(QFile::copy(sample + name, w.appDir + "/Data/" + name));
        QVERIFY(w.start());
        enableEditing(w);
        w.showPlant(2);
        const QString table = w.appDir + "/Data/VGnotes.dbf";
        const QByteArray before = [&] {
            QFile f(table);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        // Fill the disk.
        {
            QFile filler(mountPoint.path() + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(64 * 1024, 'x');
            while (filler.write(block) == block.size()) {
            }
            const QByteArray byte(1, 'x');
            while (filler.write(byte) == 1) {
            }
        }
        typeAtEnd(w, "Written on a full disk");
        w.prompts.asked.clear();
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QCOMPARE(w.prompts.asked.size(), 1);
        QCOMPARE(w.prompts.asked[0].text,
                 "1303: Disk Full Error opening VGNOTES: " + table + ": the disk is full");
        QVERIFY(changedState(w));

        // Room again, but the disk read-only.
        QVERIFY(QFile::remove(mountPoint.path() + "/filler"));
        QCOMPARE(::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=8m"), 0);
        w.prompts.asked.clear();
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QCOMPARE(w.prompts.asked.size(), 1);
        QCOMPARE(w.prompts.asked[0].text,
                 "1303: Read-Only Disk Error opening VGNOTES: " + table + ": the disk is read-only");
        QVERIFY(changedState(w));
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), QString("Written on a full disk"));
        QFile f(table);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        f.close();

        // Writable again: the note goes in.
        QCOMPARE(::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT, "size=8m"), 0);
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QCOMPARE(storedNote(w.appDir, 2), QString("Written on a full disk"));
        w.form.reset();
    }

    // The page's own commands: tab spacing through the slider dialog, the
    // conversions, templates saved and loaded, the font from the main
    // window's menu, the 1500-character limit, and the options kept in
    // the preferences file.
    void thePagesCommands()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        TNotesForm &n = notes(w);
        enableEditing(w);
        w.showPlant(2);
        QPlainTextEdit *edit = n.NotesEdit();

        w.prompts.sliderValues = {4};
        n.Action("TabSpacing1")->trigger();
        QCOMPARE(w.prompts.sliderRequests.last().caption, QString("TAB Spacing"));
        QCOMPARE(w.prompts.sliderRequests.last().prompt, QString("Enter New TAB Spacing (4..20)"));
        QCOMPARE(w.prompts.sliderRequests.last().presets, (QList<int>{4, 5, 8, 10, 16, 20}));
        QCOMPARE(n.Action("TabSpacing1")->text(), QString("Tab Spacing (4)..."));
        QVERIFY(n.Ruler()->toPlainText().split('\n').value(1).startsWith("1234.678.0"));

        typeAtEnd(w, "ab      c");
        n.Action("SpacesToTabs1")->trigger();
        QCOMPARE(edit->toPlainText(), QString("ab\t\tc"));
        n.Action("TabsToSpaces1")->trigger();
        QCOMPARE(edit->toPlainText(), QString("ab      c"));

        // A template saved elsewhere is loaded from there.
        const QString other = w.home + "/templates";
        QDir().mkpath(other);
        w.prompts.texts = {other + "/Garden.ntf"};
        n.Action("SaveTemplate1")->trigger();
        QCOMPARE(n.Action("TemplateFile1")->text(), QString("Note Template File (Garden.ntf)..."));
        n.Action("ClearAll1")->trigger();
        QCOMPARE(edit->toPlainText(), QString());
        w.prompts.texts = {other + "/Garden.ntf"};
        n.Action("LoadTemplate1")->trigger();
        QCOMPARE(w.prompts.asked.last().caption, QString("Load Notes Template File"));
        QCOMPARE(edit->toPlainText(), QString("ab      c"));
        w.prompts.texts = {other + "/a.nt"};
        w.prompts.answers = {mbYes}; // "This Box contains Information..."
        n.Action("LoadTemplate1")->trigger();
        QCOMPARE(w.prompts.messageTexts().last(), QString("Your Template File Name seems wrong.\rSave action aborted"));
        w.prompts.texts = {other + "/Missing.ntf"};
        n.Action("InsertTemplate1")->trigger();
        QVERIFY(w.prompts.messageTexts().last().contains("was not found"));
        QCOMPARE(edit->toPlainText(), QString("ab      c"));

        // Read-only: loading and appending are not offered, inserting is.
        QTest::mouseClick(n.ReadOnlyButton(), Qt::LeftButton);
        QVERIFY(!n.Action("LoadTemplate1")->isEnabled());
        QVERIFY(!n.Action("AppendTemplate1")->isEnabled());
        QVERIFY(n.Action("InsertTemplate1")->isEnabled());
        enableEditing(w);

        // No more than 1500 characters, line breaks counted as two.
        n.Action("SelectAll1")->trigger();
        edit->insertPlainText(QString(1490, 'x'));
        typeAtEnd(w, "\n1234567890");
        QCOMPARE(n.StatusPanel(1)->text(), QString("1500 chars"));
        QCOMPARE(edit->toPlainText(), QString(1490, 'x') + "\n12345678");

        // The font from the main window's fonts menu.
        w.prompts.fonts = {tFontSpec{"DejaVu Sans Mono", 12}};
        w.action("NotesFont1")->trigger();
        QCOMPARE(w.prompts.asked.last().caption, QString("Select Font Required for Notes Page"));
        QCOMPARE(edit->font().family(), QString("DejaVu Sans Mono"));
        QCOMPARE(edit->font().pointSize(), 12);

        // The tool bar at the bottom, kept with the other options.
        n.Action("ToolBarBottom1")->trigger();
        QVERIFY(n.ToolBarAtBottom());
        w.action("SavePrefs1")->trigger();
        TPrefsStore stored(w.form->PrefsFileName());
        QCOMPARE(stored.Open(), tPrefsResult::Ok);
        QCOMPARE(stored.ReadInteger("NotesSettings", "TabSize", 0), 4);
        QCOMPARE(stored.ReadInteger("NotesSettings", "TBlocation", 0), 3);
        QCOMPARE(stored.ReadString("NotesSettings", "NotesFName", {}), QString("DejaVu Sans Mono"));
        // The last template chosen, with its folder.
        QCOMPARE(stored.ReadString("NotesSettings", "Template", {}), other + "/Missing.ntf");
        QCOMPARE(stored.ReadBool("NotesSettings", "EditMode", false), true);
    }
};

QTEST_MAIN(TstNotes)
#include "tst_notes.moc"
