// The one decision every way out of a changed note goes through: saved
// without a question under "Auto Update", else asked; Cancel only where the
// caller can stay; a note the table refuses stays changed and is reported.
#include "DbFixture.h"

#include "core/notes/NotesText.h"
#include "core/notes/PlantNotes.h"
#include "support/ScriptedPrompts.h"

#include <QFile>

using namespace dbfixture;

namespace {

// Builds a database from the sample tables plus one stored note for plant 1, then puts a
// TPlantNotes over it with scripted prompt answers, a fixed Today and a Log that collects every
// logged line into `log`.
class NotesSavingTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        writeSample();
        // The stored note for plant 1 has a CR LF inside and a trailing 0x1A byte;
        // ReadsTheStoredNoteAsTheBoxShowsIt expects FindNotes to give it back with a plain line
        // break and without that byte.
        writeNotes({{"1", "Y", "20240101", "1", "Old note\r\nof one\x1A", "", "", "", "", ""}});
        d = open(services);
        // Load must answer 0 before TPlantNotes is built on the database; the ASSERT ends the test
        // here otherwise.
        ASSERT_EQ(d->Load(), 0);
        notes = std::make_unique<TPlantNotes>(*d, prompts);
        // A fixed day keeps the update stamp of every written record the same from run to run.
        notes->Today = [] { return QDate(2031, 2, 3); };
        notes->Log = [this](const QString &line) { log << line; };
    }
    // Reads a plant's note back through JoinNotesText and NoteTextForBox, so it compares directly
    // with the text a test handed to CheckForUpdate; a plant whose GetNotesRecordNo is not
    // positive has no stored note and gives an empty string.
    QString stored(int plant)
    {
        TNotesRec rec;
        EXPECT_EQ(d->GetNotesRecord(plant, rec), 0);
        return d->GetNotesRecordNo(plant) > 0 ? NoteTextForBox(JoinNotesText(rec)) : QString();
    }

    std::unique_ptr<TPlantDatabase> d;
    TScriptedPrompts prompts;
    std::unique_ptr<TPlantNotes> notes;
    QStringList log;
};

TEST_F(NotesSavingTest, ReadsTheStoredNoteAsTheBoxShowsIt)
{
    EXPECT_EQ(notes->FindNotes(1), "Old note\nof one");
    EXPECT_EQ(notes->FindNotes(2), "");
    EXPECT_EQ(notes->FindNotes(4), ""); // not a plant
    // A number that is not a plant is not taken: CurrentPlant stays 0.
    notes->SetCurrentPlant(4);
    EXPECT_EQ(notes->CurrentPlant(), 0);
}

// Each row sets Auto Update, the changed flag and the kind of question, scripts the answers, then
// checks the result, whether a prompt appeared, whether the text reached the table and the changed
// flag afterwards.
TEST_F(NotesSavingTest, TheDecisions)
{
    struct tCase {
        const char *name;
        bool autoUpdate;
        bool modified;
        tNoteAsk ask;
        QList<int> answers;
        tNoteSave result;
        bool asked;
        bool written;
    };
    const tCase cases[] = {
        {"nothing changed: nothing asked or written",
         false,
         false,
         tNoteAsk::YesNo,
         {},
         tNoteSave::NotRequired,
         false,
         false},
        {"Auto Update saves without a question", true, true, tNoteAsk::YesNoCancel, {}, tNoteSave::Saved, false, true},
        {"Update never asks", false, true, tNoteAsk::Never, {}, tNoteSave::Saved, false, true},
        {"asked: Yes saves", false, true, tNoteAsk::YesNo, {mbYes}, tNoteSave::Saved, true, true},
        {"asked: No drops", false, true, tNoteAsk::YesNo, {mbNo}, tNoteSave::Skipped, true, false},
        {"asked with Cancel: Cancel stays",
         false,
         true,
         tNoteAsk::YesNoCancel,
         {mbCancel},
         tNoteSave::Cancelled,
         true,
         false},
        {"asked with Cancel: Yes saves", false, true, tNoteAsk::YesNoCancel, {mbYes}, tNoteSave::Saved, true, true},
    };
    int plant = 1;
    for (const tCase &c : cases) {
        // Rows alternate, starting with plant 2: rows one, three and five use plant 2, so "Update
        // never asks" and "asked: No drops" fall on plant 2, which the log lines checked at the
        // end name.
        plant = plant == 1 ? 2 : 1;
        const QString before = stored(plant);
        prompts.asked.clear();
        prompts.answers = c.answers;
        notes->SetAutoUpdate(c.autoUpdate);
        notes->SetCurrentPlant(plant);
        notes->SetModified(c.modified);
        // Starting the text with the row's name makes each saved note differ from whatever an
        // earlier row wrote.
        QString text = QStringLiteral("%1\nnew text").arg(c.name);
        EXPECT_EQ(notes->CheckForUpdate(c.ask, text), c.result) << c.name;
        EXPECT_EQ(!prompts.asked.isEmpty(), c.asked) << c.name;
        if (c.asked) {
            EXPECT_EQ(prompts.asked.first().text,
                      QStringLiteral("The Notes for Plant #%1 have not yet been saved!\rDo you wish to save Notes now?")
                          .arg(plant))
                << c.name;
            // Cancel is offered only when the caller asked with YesNoCancel.
            EXPECT_EQ(prompts.asked.first().buttons, c.ask == tNoteAsk::YesNoCancel ? kYesNoCancel : kYesNo) << c.name;
        }
        EXPECT_EQ(stored(plant), c.written ? text : before) << c.name;
        // The flag stays set only for a changed note that was not written, as after No or Cancel;
        // a save clears it.
        EXPECT_EQ(notes->Modified(), c.modified && !c.written) << c.name;
    }
    EXPECT_TRUE(log.contains("s NotesForm; CheckForUpdate: Not Required."));
    EXPECT_TRUE(log.contains("s NotesForm; CheckForUpdate: Skipped Plant #2"));
    EXPECT_TRUE(log.contains("s NotesForm; CheckForUpdate: Updated Plant #2"));
}

TEST_F(NotesSavingTest, NoCurrentPlantNothingToSave)
{
    // With no current plant there is nothing to save, even with the flag set: NotRequired and no
    // prompt.
    notes->SetCurrentPlant(0);
    notes->SetModified(true);
    QString text = "orphan";
    EXPECT_EQ(notes->CheckForUpdate(tNoteAsk::YesNoCancel, text), tNoteSave::NotRequired);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(NotesSavingTest, ATableThatRefusesTheNoteLeavesItChanged)
{
    const QString file = db + "VGnotes.dbf";
    const QByteArray before = testsupport::readFile(file);
    // A notes table readable by all but writable by none makes the save fail as the table opens;
    // the failure arrives in services.errors as code 1303 with the file's path.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup));
    notes->SetCurrentPlant(1);
    notes->SetModified(true);
    QString text = "Changed while the table is read-only";
    EXPECT_EQ(notes->CheckForUpdate(tNoteAsk::Never, text), tNoteSave::Failed);
    EXPECT_TRUE(notes->Modified());
    // On failure the caller's text is left as typed, so the box keeps the user's words.
    EXPECT_EQ(text, "Changed while the table is read-only");
    EXPECT_EQ(services.errors, QStringList("1303: " + DBFErrorText(DBFResult::ReadOnly) + " Error opening VGNOTES: " +
                                           file + ": the file is marked read-only"));
    EXPECT_EQ(testsupport::readFile(file), before);

    // Writable again, the same note goes in.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    // Failed left the flag set, so the same call now goes through without setting it again.
    EXPECT_EQ(notes->CheckForUpdate(tNoteAsk::Never, text), tNoteSave::Saved);
    EXPECT_EQ(stored(1), text);
}

TEST_F(NotesSavingTest, TypographicCharactersAreKeptAndOthersRefused)
{
    const QString file = db + "VGnotes.dbf";
    notes->SetCurrentPlant(1);
    notes->SetModified(true);
    const QString typed = QString::fromUtf8("Bird\xE2\x80\x99s nest \xE2\x80\x94 \xE2\x80\x9Cseen\xE2\x80\x9D \xE2\x80\x93 caf\xC3\xA9 \xC3\xBC");
    QString text = typed;
    // Every one of these characters is kept: the text comes back unchanged and no message is
    // shown.
    ASSERT_EQ(notes->CheckForUpdate(tNoteAsk::Never, text), tNoteSave::Saved);
    EXPECT_EQ(text, typed);
    EXPECT_EQ(stored(1), typed);
    // The file holds one byte of the table's code page for each typed character, not the UTF-8
    // form.
    EXPECT_TRUE(testsupport::readFile(file).contains("Bird\x92s nest \x97 \x93seen\x94 \x96 caf\xE9 \xFC"));
    EXPECT_TRUE(prompts.messageTexts().isEmpty());

    // A character Windows-1252 has not: refused, nothing written, the box unchanged.
    const QByteArray before = testsupport::readFile(file);
    // The successful save above cleared the flag, so it is set again.
    notes->SetModified(true);
    const QString withHan = typed + QString::fromUtf8(" \xE6\xBC\xA2");
    text = withHan;
    // A refused character stops the save: the text and the file stay as they were, the flag stays
    // set, and NoteRefusedText for the default code page is the one message shown.
    EXPECT_EQ(notes->CheckForUpdate(tNoteAsk::Never, text), tNoteSave::Failed);
    EXPECT_EQ(text, withHan);
    EXPECT_TRUE(notes->Modified());
    EXPECT_EQ(testsupport::readFile(file), before);
    EXPECT_EQ(prompts.messageTexts(), QStringList(NoteRefusedText(QString::fromUtf8("\xE6\xBC\xA2"), TDBFCodePage())));
}

} // namespace
