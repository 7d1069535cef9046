// The notes page driven through the real main window: a plant shown on the
// Selected Plant page, by any road, brings its note; an edited note is saved,
// asked about or kept on every way out (another plant, closing the program, a
// restart), and a table that refuses it leaves the text in the box; the page's
// commands and options, each change one undoable edit, and no typing without
// a plant.
#include "MainWindowHarness.h"

#include "core/base/Prompts.h"
#include "core/db/PlantDatabase.h"
#include "core/dbf/DBFCodePage.h"
#include "core/dbf/DBFEngine.h"
#include "core/notes/PlantNotes.h"
#include "core/shell/PrefsStore.h"
#include "gui/info/InfoUnit.h"
#include "gui/labels/CardForm.h"
#include "gui/labels/CardSet.h"
#include "gui/notebook/NoteBookForm.h"
#include "gui/notes/NotesForm.h"
#include "gui/search/LinePageView.h"
#include "gui/search/SummaryPage.h"
#include "gui/tiles/TileForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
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

// Editing on, as a person does: the "Read-Only" button. The box takes text
// only while a plant is shown.
void enableEditing(tMainWindowRun &w)
{
    if (!notes(w).ReadOnlyButton()->isChecked())
        QTest::mouseClick(notes(w).ReadOnlyButton(), Qt::LeftButton);
    QVERIFY(notes(w).ReadOnlyButton()->isChecked());
    QCOMPARE(notes(w).NotesEdit()->isReadOnly(), notes(w).Notes().CurrentPlant() == 0);
}

QString tabText(tMainWindowRun &w, tMainPage page)
{
    return w.form->ModePages()->tabText(w.form->ModePages()->indexOf(w.form->ModePage(page)));
}

// A button of the Selected Plant page's tool bar.
QToolButton *infoButton(tMainWindowRun &w, const char *name)
{
    TInfoForm *info = w.view().Info();
    for (QToolButton *b : info->findChildren<QToolButton *>())
        if (b->defaultAction() == info->Action(QLatin1String(name)))
            return b;
    return nullptr;
}

// Plants listed by a plant-number search; "Auto Show after Search" shows the first.
void runNumbers(tMainWindowRun &w, const QString &numbers)
{
    w.form->showQuickPage(4);
    auto *box = w.form->QuickPage(4)->findChild<QComboBox *>("PlantNumberBox");
    QVERIFY(box);
    box->setEditText(numbers);
    w.action("Start1")->trigger();
    QTRY_COMPARE(w.form->RunState(), rsIdle);
}

int leaderLine(RichPage &page, int plant)
{
    for (int i = 0; i < page.LineCount(); ++i)
        if (LeaderNumber(page.LineText(i)) == plant)
            return i;
    return -1;
}

// A right click that opens a widget's context menu, and a click on one of
// its entries, through the window system as a person's mouse goes.
void chooseFromContextMenu(QWidget *widget, const QPoint &at, const QString &entry)
{
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        for (QAction *a : menu->actions())
            if (a->text() == entry) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                chosen = true;
                return;
            }
        menu->close();
    });
    QWidget *top = widget->window();
    const QPoint inTop = widget->mapTo(top, at);
    QTest::mousePress(top->windowHandle(), Qt::RightButton, {}, inTop);
    QTest::mouseRelease(top->windowHandle(), Qt::RightButton, {}, inTop);
    QTRY_VERIFY(chosen);
}

// Types at the end of the note on the Notes page.
void typeAtEnd(tMainWindowRun &w, const QString &text)
{
    w.clickPage(tMainPage::Notes);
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

QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The number of records VGnotes.dbf's header counts.
int notesHeaderCount(const QString &appDir)
{
    const QByteArray all = fileBytes(appDir + "/Data/VGnotes.dbf");
    return all.size() < 8 ? -1 : int(uchar(all[4]) | uchar(all[5]) << 8 | uchar(all[6]) << 16 | uchar(all[7]) << 24);
}

// A copy of the program ended between appending a note and counting it in
// the header: the header's count one less, and no end byte after the record.
bool leaveLastNoteUncounted(const QString &appDir)
{
    QFile f(appDir + "/Data/VGnotes.dbf");
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray all = f.readAll();
    const int count = notesHeaderCount(appDir) - 1;
    if (count < 0)
        return false;
    for (int i = 0; i < 4; ++i)
        all[4 + i] = char((count >> (8 * i)) & 0xFF);
    if (all.endsWith('\x1A'))
        all.chop(1);
    return f.resize(0) && f.seek(0) && f.write(all) == all.size();
}

// Root passes every permission check, so a folder made read-only stops only
// other users. While this lives, the calling thread does without the
// capabilities that let root past, as an ordinary user does; for any other
// user it changes nothing.
class TWithoutRootOverride {
public:
    TWithoutRootOverride()
    {
        if (geteuid() != 0)
            return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header, m_saved) != 0)
            return;
        __user_cap_data_struct less[2] = {m_saved[0], m_saved[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            less[0].effective &= ~(1u << cap);
        m_dropped = syscall(SYS_capset, &header, less) == 0;
    }
    ~TWithoutRootOverride()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (m_dropped)
            syscall(SYS_capset, &header, m_saved);
    }
    // Whether writing is now refused as it is to an ordinary user.
    bool Effective() const { return geteuid() != 0 || m_dropped; }

private:
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

// A plant whose page holds a "WAS:" line, and the plant it names; 0s when
// the sample has none.
QPair<int, int> renamedPlant(TPlantDatabase &db)
{
    for (int p = 1; p <= db.MaxPlantNo(); ++p)
        if (db.IsValidPlantNo(p) && db.GetGoodDescrNo(p) > 0 && !db.Plants().WasPlantNumbers(p).empty())
            return {p, db.Plants().WasPlantNumbers(p).front()};
    return {0, 0};
}

// A valid plant whose page holds a "NOW:" line, and the plant it names; 0s
// when the sample has none.
QPair<int, int> movedPlant(TPlantDatabase &db)
{
    for (int p = 1; p <= db.MaxPlantNo(); ++p)
        if (db.IsValidPlantNo(p) && db.GetGoodDescrNo(p) > 0 && db.IsValidPlantNo(db.Plants().At(p).NewNumber))
            return {p, db.Plants().At(p).NewNumber};
    return {0, 0};
}

// A double click as the window system delivers it: press, release, press
// with the double click, release.
void doubleClickAt(QWidget *widget, const QPoint &at)
{
    QWidget *top = widget->window();
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
}

// A double click of the mouse on a line of a rich-text page.
void doubleClickLine(QTextEdit *edit, int line)
{
    QTextCursor c(edit->document()->findBlockByNumber(line));
    edit->setTextCursor(c);
    edit->ensureCursorVisible();
    doubleClickAt(edit->viewport(), edit->cursorRect(c).center() + QPoint(4, 0));
}

int lineStarting(const QTextEdit *edit, const QString &start)
{
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(start))
            return b.blockNumber();
    return -1;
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

    // The Notes tab is marked whenever the plant shown has a note, a note of
    // one line too, whichever road brought the plant (here a search run).
    void aOneLineNoteMarksTheNotesTab()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        enableEditing(w);
        w.showPlant(2);
        QVERIFY(!tabText(w, tMainPage::Notes).endsWith("*"));
        typeAtEnd(w, "One line only");
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        w.showPlant(406);
        w.showPlant(2);
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), QString("One line only"));
        QVERIFY2(tabText(w, tMainPage::Notes).endsWith("*"), qPrintable(tabText(w, tMainPage::Notes)));
    }

    // Cleared with the page's Clear button while editing: no plant is shown,
    // nothing can be typed, and the page says so rather than inviting notes;
    // the next plant brings editing back.
    void clearedNotesShowTheNoPlantState()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        w.showPlant(90);
        enableEditing(w);
        TNotesForm &n = notes(w);
        w.clickPage(tMainPage::Notes);
        w.action("ResetInfoButton")->trigger();
        QCOMPARE(n.NotesEdit()->toPlainText(), QString());
        QVERIFY(n.NotesEdit()->isReadOnly());
        QCOMPARE(n.AdvisoryText(), QString("NO PLANT: Show a plant to read or enter its Notes."));
        QCOMPARE(n.ReadOnlyButton()->text(), QString("Read-Only"));
        QVERIFY(!tabText(w, tMainPage::Notes).endsWith("*"));

        w.showPlant(90);
        QVERIFY(!n.NotesEdit()->isReadOnly());
        QCOMPARE(n.ReadOnlyButton()->text(), QString("Editing"));
        QVERIFY(n.AdvisoryText().startsWith("EDITING: "));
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

    // Cancel at the question about a changed note or notebook when closing:
    // the window stays exactly where the user was, on the page with the
    // work, with no home screen over it; the work is still there.
    void closeCancelledForUnsavedWorkStaysOnThePage_data()
    {
        QTest::addColumn<QString>("work");
        QTest::newRow("a changed note") << "note";
        QTest::newRow("a changed notebook") << "notebook";
    }
    void closeCancelledForUnsavedWorkStaysOnThePage()
    {
        QFETCH(QString, work);
        tMainWindowRun w;
        w.tileScreen = true; // the home screen at start-up and after a refused close
        QVERIFY(m_copies.Start(w));
        TTileForm *tiles = w.form->TileForm();
        QVERIFY(QTest::qWaitFor([tiles] { return tiles->isVisible(); }, 2000));
        QTest::keyClick(tiles, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([tiles] { return !tiles->isVisible(); }, 2000));

        w.showPlant(406);
        tMainPage page = tMainPage::Notes;
        QString question;
        if (work == "note") {
            notes(w).Action("AutoUpdate1")->trigger();
            enableEditing(w);
            typeAtEnd(w, "\nRepotted.");
            question = TPlantNotes::UnsavedQuestion(406);
        } else {
            w.clickPage(tMainPage::SelectedPlant);
            QTest::mouseClick(infoButton(w, "NoteBookButton"), Qt::LeftButton);
            QCOMPARE(w.form->NoteBookForm()->TOC().PageCount(), 1);
            page = tMainPage::NoteBook;
            w.clickPage(page);
            question = "Plant NoteBook has Unsaved Data\rDo you wish to save it?";
        }
        const QString noteBefore = notes(w).NotesEdit()->toPlainText();

        w.prompts.asked.clear();
        w.prompts.answers = {mbYes, mbCancel}; // "Do you really want to CLOSE Plantora Now?", then the work's
        w.action("Exit1")->trigger();
        QVERIFY2(w.prompts.messageTexts().contains(question), qPrintable(w.prompts.messageTexts().join('|')));
        QTest::qWait(100);
        QVERIFY(w.form->isVisible());
        QVERIFY(!tiles->isVisible());
        QCOMPARE(w.form->ModePages()->currentWidget(), w.form->ModePage(page));
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), noteBefore);
        QCOMPARE(w.form->NoteBookForm()->TOC().Changed(), work == "notebook");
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
                 "1303: Read-Only Disk Error opening VGNOTES: " + table + ": the disk or folder is read-only");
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

    // Every road onto the Selected Plant page takes the Notes page along,
    // each driven by the mouse and keys as a person does: the note typed for
    // the plant shown before is settled ("Auto Update" saves it), the new
    // plant's note is shown, "Attach Notes Now" attaches the new plant's
    // note, and what is typed next belongs to the new plant.
    void everyRoadOntoTheSelectedPlantPage_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("WAS line double click") << "was";
        QTest::newRow("NOW line double click") << "now";
        QTest::newRow("notebook TOC double click, then the page's first line") << "notebook toc";
        QTest::newRow("notebook Show in Selected Plant Page") << "notebook show";
        QTest::newRow("card double click") << "card double click";
        QTest::newRow("card Ctrl+S") << "card key";
        QTest::newRow("Summary List double click") << "summary";
    }
    void everyRoadOntoTheSelectedPlantPage()
    {
        QFETCH(QString, road);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        w.form->resize(1000, 700);
        TInfoForm *info = w.view().Info();
        int from = 406;
        int to = 90;
        if (road == "summary")
            std::swap(from, to); // the list's first plant is shown after the search
        if (road == "was" || road == "now") {
            std::tie(from, to) = road == "was" ? renamedPlant(w.form->Database()) : movedPlant(w.form->Database());
            if (from == 0)
                QSKIP("no such plant in the sample");
            // Plants without sales are listed too.
            if (w.action("SalesOnly1")->isChecked())
                w.action("SalesOnly1")->trigger();
        }
        const QString fromBefore = storedNote(w.appDir, from);
        const QString toBefore = storedNote(w.appDir, to);
        enableEditing(w);

        // The plant to go to, where the notebook, a card or the list holds it.
        if (road.startsWith("notebook")) {
            w.showPlant(to);
            info->Action("NoteBookButton")->trigger();
        } else if (road.startsWith("card")) {
            w.showPlant(to);
            info->Action("CardButton")->trigger();
            QVERIFY(w.form->Cards()->Card(1)->isVisible());
        }
        if (road == "summary") {
            runNumbers(w, QStringLiteral("%1,%2").arg(from).arg(to));
        } else if (road == "now") {
            // A plant under its old number is reached from its new page.
            w.showPlant(to);
            const int line = lineStarting(info->InfoEdit(), QStringLiteral("WAS: #%1 ").arg(from));
            if (line < 0)
                QSKIP("the sample's new page does not list the old number");
            doubleClickLine(info->InfoEdit(), line);
        } else {
            w.showPlant(from);
        }
        QCOMPARE(info->InfoPlant().PlantNumber, from);
        typeAtEnd(w, " Seen at dusk.");

        if (road == "was" || road == "now") {
            w.clickPage(tMainPage::SelectedPlant);
            const int line = lineStarting(info->InfoEdit(), QStringLiteral("%1: #%2 ").arg(road.toUpper()).arg(to));
            QVERIFY(line > 0);
            doubleClickLine(info->InfoEdit(), line);
        } else if (road.startsWith("notebook")) {
            TNoteBookForm *nb = w.form->NoteBookForm();
            w.clickPage(tMainPage::NoteBook);
            QTableWidget *grid = nb->Grid();
            QTRY_VERIFY(grid->isVisible());
            doubleClickAt(grid->viewport(), grid->visualItemRect(grid->item(0, 1)).center());
            QCOMPARE(nb->Tabs()->currentIndex(), 1);
            QTRY_VERIFY(nb->ContentsEdit()->isVisible());
            QCOMPARE(LeaderNumber(nb->Page().LineText(0)), to);
            if (road == "notebook show")
                chooseFromContextMenu(nb->ContentsEdit()->viewport(), QPoint(40, 40), "Show in Selected Plant Page");
            else
                doubleClickLine(nb->ContentsEdit(), 0);
        } else if (road.startsWith("card")) {
            TCardForm *card = w.form->Cards()->Card(1);
            if (road == "card key") {
                card->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(card));
                QTest::keyClick(card->windowHandle(), Qt::Key_S, Qt::ControlModifier);
            } else {
                card->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(card));
                // "More..." opens the card onto its plant information.
                QTest::mouseClick(card->findChild<QToolButton *>("MoreButton"), Qt::LeftButton);
                QTRY_VERIFY(card->CardRichEdit()->isVisible() && card->CardRichEdit()->viewport()->height() > 40);
                doubleClickLine(card->CardRichEdit(), 0);
            }
        } else {
            w.clickPage(tMainPage::SummaryList);
            TLinePageView *list = w.view().SummaryView()->Edit();
            const int line = leaderLine(list->Page(), to);
            QVERIFY(line >= 0);
            const int pos = list->Page().LineStart(line + 1);
            list->EnsureVisible(pos);
            doubleClickAt(list->viewport(), list->PositionRect(pos).center() + QPoint(4, 0));
        }
        QTRY_COMPARE(info->InfoPlant().PlantNumber, to);
        QTRY_COMPARE(w.form->ModePages()->currentWidget(), w.form->ModePage(tMainPage::SelectedPlant));

        // The Notes page follows; the note of before was kept.
        w.clickPage(tMainPage::Notes);
        QVERIFY2(notes(w).ToolBarCaption().startsWith(QStringLiteral("Plant #%1: ").arg(to)),
                 qPrintable(notes(w).ToolBarCaption()));
        QCOMPARE(notes(w).StatusPanel(0)->text(), QStringLiteral("Plant: %1").arg(to));
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), toBefore);
        QCOMPARE(storedNote(w.appDir, from), fromBefore + " Seen at dusk.");
        info->Action("AttachNotesNow1")->trigger();
        QVERIFY(!info->Page().PlainText().contains("Seen at dusk."));

        // Typed now: the shown plant's note, not the one of before.
        typeAtEnd(w, " Pruned.");
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QCOMPARE(storedNote(w.appDir, to), toBefore + " Pruned.");
        QCOMPARE(storedNote(w.appDir, from), fromBefore + " Seen at dusk.");
    }

    // A restart asks about a changed note as closing does ("Auto Update"
    // off, or a table that refuses the note). Cancel, or No to losing a note
    // that could not be saved, leaves the program as it was: no restart, the
    // caches and preferences untouched, the note still changed, and the next
    // Exit asks again and keeps it. Yes saves and No drops before the restart.
    void restartWithAChangedNote_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("refused"); // the notes table is read-only, "Auto Update" on
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("restarts");
        QTest::addColumn<bool>("stored");
        const int ok = mbOK, yes = mbYes, no = mbNo, cancel = mbCancel;
        QTest::newRow("Resynchronise Tables, Cancel") << "resync" << false << QList<int>{ok, cancel} << false << false;
        QTest::newRow("Resynchronise Tables, Yes") << "resync" << false << QList<int>{ok, yes} << true << true;
        QTest::newRow("Resynchronise Tables, refused save kept")
            << "resync" << true << QList<int>{ok, ok, no} << false << false;
        QTest::newRow("ToolBar Buttons with Text, Cancel")
            << "toolbar" << false << QList<int>{yes, cancel} << false << false;
        QTest::newRow("ToolBar Buttons with Text, refused save kept")
            << "toolbar" << true << QList<int>{yes, ok, no} << false << false;
        QTest::newRow("Skin Style, Cancel") << "style" << false << QList<int>{no, yes, cancel} << false << false;
        QTest::newRow("Skin Style, No") << "style" << false << QList<int>{no, yes, no} << true << false;
    }
    void restartWithAChangedNote()
    {
        QFETCH(QString, way);
        QFETCH(bool, refused);
        QFETCH(QList<int>, answers);
        QFETCH(bool, restarts);
        QFETCH(bool, stored);
        tMainWindowRun w;
        QString table;
        QVERIFY(m_copies.Start(w, [&table](const QString &data) { table = data + "VGnotes.dbf"; }));
        const QString before = storedNote(w.appDir, 406);
        if (!refused)
            notes(w).Action("AutoUpdate1")->trigger();
        enableEditing(w);
        w.showPlant(406);
        if (refused)
            QVERIFY(QFile::setPermissions(table, QFile::ReadOwner | QFile::ReadUser));
        typeAtEnd(w, " Repotted.");
        const QString typed = before + " Repotted.";
        const QString quickLoad = w.form->Database().QuickLoadFile();
        QVERIFY(QFile::exists(quickLoad));
        w.action("SavePrefs1")->trigger();
        const QByteArray prefs = fileBytes(w.form->PrefsFileName());
        const bool withText = w.form->Settings().TBtext;

        w.prompts.asked.clear();
        w.prompts.answers = answers;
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
        const QStringList asked = w.prompts.messageTexts();
        QCOMPARE(asked.contains(TPlantNotes::UnsavedQuestion(406)), !refused);
        const QString loseQuestion =
            "The Notes for Plant #406 could not be saved!\rDo you wish to go on and lose these changes?";
        QCOMPARE(asked.contains(loseQuestion), refused);
        QCOMPARE(w.launches, restarts ? 1 : 0);
        QCOMPARE(w.terminations, restarts ? 1 : 0);
        QCOMPARE(w.form->ForcedClose(), restarts);
        QCOMPARE(storedNote(w.appDir, 406), stored ? typed : before);
        if (restarts)
            return;

        // Exactly as it was.
        QVERIFY(QFile::exists(quickLoad));
        QCOMPARE(fileBytes(w.form->PrefsFileName()), prefs);
        QCOMPARE(w.form->Settings().TBtext, withText);
        QCOMPARE(w.action("ToolBarText1")->isChecked(), withText);
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), typed);
        QVERIFY(changedState(w));

        // File > Exit still asks for the note, and Yes keeps it.
        if (refused)
            QVERIFY(QFile::setPermissions(table,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
        w.prompts.asked.clear();
        w.prompts.answers = {mbYes, mbYes}; // close, then save the note
        QVERIFY(w.form->close());
        QCOMPARE(storedNote(w.appDir, 406), typed);
    }

    // "Clear Notes" leaves no plant on the page: the box takes no text (and
    // offers no edit commands) until a plant is shown again.
    void clearedNotesTakeNoTextUntilAPlantIsShown()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        enableEditing(w);
        w.showPlant(90);
        w.showPage(tMainPage::Notes);
        w.action("ResetInfoButton")->trigger();
        TNotesForm &n = notes(w);
        QCOMPARE(n.ToolBarCaption(), QString("Plant not Specified!"));
        QVERIFY(n.NotesEdit()->isReadOnly());
        for (const char *name : {"Paste1", "Cut1", "ClearAll1", "LoadTemplate1", "InsertTemplate1", "AppendTemplate1"})
            QVERIFY2(!n.Action(name)->isEnabled(), name);
        typeAtEnd(w, "Lost words");
        QCOMPARE(n.NotesEdit()->toPlainText(), QString());
        QVERIFY(!changedState(w));
        QVERIFY(n.ReadOnlyButton()->isChecked()); // the mode the user chose stays

        w.showPlant(2);
        QVERIFY(!n.NotesEdit()->isReadOnly());
        QVERIFY(n.Action("Paste1")->isEnabled());
        typeAtEnd(w, "Kept words");
        QCOMPARE(n.NotesEdit()->toPlainText(), QString("Kept words"));
    }

    // Templates loaded, inserted or appended, the tab conversions and
    // "Clear All" are each one edit: one Undo gives back the text of before,
    // one Redo the change again.
    void templatesAndConversionsAreOneUndoableEdit_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("Load") << "LoadTemplate1" << "ab      c" << "First line\nSecond line";
        QTest::newRow("Insert") << "InsertTemplate1" << "ab      c" << "First line\nSecond line\nab      c";
        QTest::newRow("Append") << "AppendTemplate1" << "ab      c" << "ab      cFirst line\nSecond line\n";
        QTest::newRow("Spaces to TABs") << "SpacesToTabs1" << "abc       def" << "abc\tdef";
        QTest::newRow("TABs to Spaces") << "TabsToSpaces1" << "ab\tc" << "ab        c";
        QTest::newRow("Clear All") << "ClearAll1" << "ab      c" << "";
    }
    void templatesAndConversionsAreOneUndoableEdit()
    {
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        TNotesForm &n = notes(w);
        const QString file = w.home + "/Lines.ntf";
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("First line\nSecond line\n");
        }
        enableEditing(w);
        w.showPlant(2);
        typeAtEnd(w, typed);
        QPlainTextEdit *edit = n.NotesEdit();
        QCOMPARE(edit->toPlainText(), typed);
        if (command == "InsertTemplate1")
            QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
        w.prompts.texts = {file};
        w.prompts.answers = {mbYes}; // "This Box contains Information..."
        n.Action(command)->trigger();
        QCOMPARE(edit->toPlainText(), after);
        QVERIFY(changedState(w));

        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->toPlainText(), typed);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->toPlainText(), after);
    }

    // A copy ended between appending a note and counting it: the next start
    // shows the note, counts it in the table (so other readers of the table
    // find it too), and a note typed for another plant goes after it.
    void aNoteLeftUncountedByAnEndedCopyIsKept()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        const int plant = 2;
        QVERIFY(storedNote(w.appDir, plant).isNull());
        enableEditing(w);
        w.showPlant(plant);
        typeAtEnd(w, "Kept through a crash");
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QCOMPARE(storedNote(w.appDir, plant), QString("Kept through a crash"));
        const int counted = notesHeaderCount(w.appDir);
        w.form.reset();
        QVERIFY(leaveLastNoteUncounted(w.appDir));
        QVERIFY(storedNote(w.appDir, plant).isNull());

        w.prompts = TScriptedPrompts();
        QVERIFY(w.start());
        QCOMPARE(notesHeaderCount(w.appDir), counted);
        QCOMPARE(storedNote(w.appDir, plant), QString("Kept through a crash"));
        enableEditing(w);
        w.showPlant(plant);
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), QString("Kept through a crash"));
        QVERIFY(tabText(w, tMainPage::Notes).endsWith("*"));

        // Another plant without a note: its new note does not take the place
        // of the one recovered.
        int other = 3;
        while (other < plant + 400 &&
               (!w.form->Database().IsValidPlantNo(other) || w.form->Database().GetGoodDescrNo(other) <= 0 ||
                !storedNote(w.appDir, other).isNull()))
            ++other;
        if (w.action("SalesOnly1")->isChecked())
            w.action("SalesOnly1")->trigger();
        w.showPlant(other);
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), QString());
        typeAtEnd(w, "The next note");
        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QVERIFY2(w.prompts.asked.isEmpty(), qPrintable(w.prompts.messageTexts().join('\n')));
        QCOMPARE(storedNote(w.appDir, other), QString("The next note"));
        QCOMPARE(storedNote(w.appDir, plant), QString("Kept through a crash"));
        QCOMPARE(notesHeaderCount(w.appDir), counted + 1);
        w.showPlant(plant);
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), QString("Kept through a crash"));
    }

    // The database folder made read-only while a note is edited: Update
    // says that this user may not write there, naming the table; the note
    // stays in the box, changed, and goes in once the folder may be written.
    void aFolderTheUserMayNotWrite()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        const QString data = w.appDir + "/Data";
        const QString table = data + "/VGnotes.dbf";
        const QByteArray before = fileBytes(table);
        enableEditing(w);
        w.showPlant(2);
        typeAtEnd(w, "Typed before the folder was locked");
        const QFile::Permissions writable = QFileInfo(data).permissions();
        QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther));
        w.prompts.asked.clear();
        {
            TWithoutRootOverride asUser;
            if (!asUser.Effective()) {
                QFile::setPermissions(data, writable);
                QSKIP("this system does not let the test give up root's access to every folder");
            }
            QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        }
        QFile::setPermissions(data, writable);
        QCOMPARE(w.prompts.messageTexts(), QStringList("1303: No Permission Error opening VGNOTES: " + table +
                                                       ": you have no permission to write there"));
        QVERIFY(changedState(w));
        QCOMPARE(notes(w).NotesEdit()->toPlainText(), QString("Typed before the folder was locked"));
        QCOMPARE(fileBytes(table), before);

        QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
        QCOMPARE(w.prompts.asked.size(), 1);
        QCOMPARE(storedNote(w.appDir, 2), QString("Typed before the folder was locked"));
        QVERIFY(!changedState(w));
    }

    // The Notes tab is marked while the note box holds text: a plant shown
    // by a double click on a "WAS:" or "NOW:" line marks it as its own note
    // says, not as the plant of before did; typing marks it.
    void theNotesTabMarkFollowsAPlantShownFromItsHistory()
    {
        tMainWindowRun w;
        QVERIFY(m_copies.Start(w));
        w.form->resize(1000, 700);
        // A plant under its current number, whose page names its old one.
        const auto [current, old] = renamedPlant(w.form->Database());
        if (current == 0)
            QSKIP("no such plant in the sample");
        if (w.action("SalesOnly1")->isChecked())
            w.action("SalesOnly1")->trigger();
        TInfoForm *info = w.view().Info();
        enableEditing(w);
        // One of the two plants holds a note, the other none.
        const bool oldHasNote = !storedNote(w.appDir, old).isEmpty();
        w.showPlant(current);
        if (storedNote(w.appDir, current).isEmpty() != oldHasNote) {
            if (oldHasNote) {
                w.clickPage(tMainPage::Notes);
                notes(w).NotesEdit()->setFocus();
                QTest::keyClick(notes(w).NotesEdit(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(notes(w).NotesEdit(), Qt::Key_Delete);
            } else {
                typeAtEnd(w, "A note of one plant");
            }
            QTest::mouseClick(notes(w).UpdateButton(), Qt::LeftButton);
            QVERIFY2(w.prompts.asked.isEmpty(), qPrintable(w.prompts.messageTexts().join('\n')));
        }
        QCOMPARE(storedNote(w.appDir, current).isEmpty(), oldHasNote);
        struct tStep {
            const char *line;
            int from, to;
        };
        for (const tStep &step : {tStep{"WAS", current, old}, tStep{"NOW", old, current}}) {
            QCOMPARE(info->InfoPlant().PlantNumber, step.from);
            w.clickPage(tMainPage::SelectedPlant);
            const int line = lineStarting(info->InfoEdit(), QStringLiteral("%1: #%2 ").arg(step.line).arg(step.to));
            QVERIFY2(line > 0, step.line);
            doubleClickLine(info->InfoEdit(), line);
            QTRY_COMPARE(info->InfoPlant().PlantNumber, step.to);
            const bool hasNote = !storedNote(w.appDir, step.to).isEmpty();
            QCOMPARE(notes(w).NotesEdit()->toPlainText().isEmpty(), !hasNote);
            QVERIFY2(tabText(w, tMainPage::Notes).endsWith("*") == hasNote, qPrintable(tabText(w, tMainPage::Notes)));
            QVERIFY(!changedState(w));
            if (!hasNote) {
                typeAtEnd(w, "Typed");
                QVERIFY(tabText(w, tMainPage::Notes).endsWith("*"));
                QVERIFY(changedState(w));
                QTest::keyClick(notes(w).NotesEdit(), Qt::Key_Z, Qt::ControlModifier);
                QVERIFY(!tabText(w, tMainPage::Notes).endsWith("*"));
                QVERIFY(!changedState(w));
            }
        }
    }
};

QTEST_MAIN(TstNotes)
#include "tst_notes.moc"
