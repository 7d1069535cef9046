/*
 * Tracks one notes page's current plant, its changed flag and the stamp of the note last read, and
 * decides whether a changed note gets saved. FindNotes and SetCurrentPlant read the stamp.
 * CheckForUpdate screens the box text with GuardNoteLength and NoteTextForCharset, and skips the
 * write when the table already holds the same text. Otherwise it writes against the stamp, and on
 * NotesResult::Changed the user chooses to overwrite, keep both or stop; the loop then writes
 * again, expecting the other copy's stamp.
 */
#include "core/notes/PlantNotes.h"

#include "core/base/Prompts.h"
#include "core/db/PlantDatabase.h"
#include "core/notes/NotesText.h"

// Today is set here to the current date; a caller may replace it to choose the date records are
// written with.
TPlantNotes::TPlantNotes(TPlantDatabase &db, TPrompts &prompts)
    : Today([] { return QDate::currentDate(); }), m_db(db), m_prompts(prompts)
{
}

void TPlantNotes::SetCurrentPlant(int plant)
{
    // An invalid plant leaves 0 and clears the stamp's plant, so the next valid plant has its
    // stamp read afresh.
    m_plant = m_db.Plants().IsValidPlantNo(plant) ? plant : 0;
    if (m_plant == 0)
        m_stampPlant = 0;
    // The note a save checks against is the one of this plant, read now
    // when the box was not filled through FindNotes.
    if (m_plant != 0 && m_stampPlant != m_plant) {
        m_stamp = tNoteStamp();
        m_stampPlant = m_plant;
        // The record is read only to fill m_stamp, and its text is ignored. When the plant has no
        // notes record, the stamp stays default-constructed.
        TNotesRec rec;
        if (m_db.GetNotesRecordNo(m_plant) > 0)
            m_db.GetNotesRecord(m_plant, rec, &m_stamp);
    }
}

QString TPlantNotes::FindNotes(int plant)
{
    log(QLatin1String("s NotesForm; FindNotes Plant #") + QString::number(plant));
    // The stamp is cleared before the validity check, so an invalid plant leaves no stamp plant
    // and a later SetCurrentPlant reads again.
    m_stamp = tNoteStamp();
    m_stampPlant = 0;
    if (!m_db.Plants().IsValidPlantNo(plant))
        return {};
    m_stampPlant = plant;
    const int r = m_db.GetNotesRecordNo(plant);
    log(QLatin1String("s NotesForm; FindNotes NotesRec #") + QString::number(r));
    if (r <= 0)
        return {};
    TNotesRec rec;
    // Any nonzero result from GetNotesRecord is shown as an empty note.
    if (m_db.GetNotesRecord(plant, rec, &m_stamp) != 0)
        return {};
    return NoteTextForBox(JoinNotesText(rec));
}

QString TPlantNotes::UnsavedQuestion(int plant)
{
    return QLatin1String("The Notes for Plant #") + QString::number(plant) +
           QLatin1String(" have not yet been saved!\rDo you wish to save Notes now?");
}

QString TPlantNotes::ChangedQuestion(int plant, const QString &theirs)
{
    return QLatin1String("Another copy of Plantora has saved the Notes for Plant #") + QString::number(plant) +
           QLatin1String(" since this copy showed them.\r\rTheir Notes now read:\r") +
           (theirs.isEmpty() ? QStringLiteral("(no Notes)") : theirs) +
           QLatin1String("\r\rYes: save your Notes in their place\r"
                         "No: keep both, their Notes followed by yours\r"
                         "Cancel: save nothing now");
}

QString TPlantNotes::KeptBothSeparator() { return QStringLiteral("----"); }

QString TPlantNotes::ReplacedCharactersText()
{
    return QStringLiteral("This note held typographic quotes or dashes the Notes table's code page lacks.\r"
                          "They were stored as plain ones: \u2019 \u2018 as ', \u201C \u201D as \" and \u2013 \u2014 as -");
}

tNoteSave TPlantNotes::CheckForUpdate(tNoteAsk ask, QString &boxText)
{
    if (m_plant == 0)
        return tNoteSave::NotRequired;
    log(QStringLiteral("s NotesForm; CheckForUpdate"));
    if (!m_modified) {
        log(QStringLiteral("s NotesForm; CheckForUpdate: Not Required."));
        return tNoteSave::NotRequired;
    }
    const QString number = QString::number(m_plant);
    // With Auto Update on, or ask Never, no question is asked. With YesNo, any answer but Yes
    // skips the save; Cancel returns Cancelled only when it was offered.
    if (ask != tNoteAsk::Never && !m_autoUpdate) {
        const tButtons buttons = ask == tNoteAsk::YesNoCancel ? kYesNoCancel : kYesNo;
        const int answer = m_prompts.Confirm(UnsavedQuestion(m_plant), buttons);
        if (answer == mbCancel && ask == tNoteAsk::YesNoCancel)
            return tNoteSave::Cancelled;
        if (answer != mbYes) {
            log(QLatin1String("s NotesForm; CheckForUpdate: Skipped Plant #") + number);
            return tNoteSave::Skipped;
        }
    }
    bool replaced = false;
    QString refused;
    const TDBFCodePage codePage = m_db.Engine().CodePage(VGNOTES);
    // The length is cut before screening, so only characters within the first 1500 stored
    // characters can be refused or reported.
    QString stored = NoteTextForCharset(GuardNoteLength(boxText), codePage, &replaced, &refused);
    if (!refused.isEmpty()) {
        // Nothing is written: the box keeps the note as typed, still changed.
        log(QLatin1String("s NotesForm; CheckForUpdate: Refused Plant #") + number);
        // With YesNoCancel the third argument is true, so the message leaves out the request to
        // press Update again.
        m_prompts.Error(NoteRefusedText(refused, codePage, ask == tNoteAsk::YesNoCancel));
        return tNoteSave::Failed;
    }
    // A note that is what the table already holds is not written again: its
    // bytes and its date stay as they are.
    TNotesRec current;
    tNoteStamp held;
    // The comparison uses the record as read now rather than m_stamp. On a match, the fresh stamp
    // is adopted and boxText takes the screened text.
    if (m_db.GetNotesRecordNo(m_plant) > 0 && m_db.GetNotesRecord(m_plant, current, &held) == 0 && current.Valid &&
        NoteTextForBox(JoinNotesText(current)) == stored) {
        m_stamp = held;
        m_modified = false;
        boxText = stored;
        log(QLatin1String("s NotesForm; CheckForUpdate: Unchanged Plant #") + number);
        return tNoteSave::NotRequired;
    }
    for (;;) {
        // Each pass builds a fresh record dated Today(), and the version counts up from the stamp:
        // 5 gives 6, 999 gives 1, and no earlier note gives 1.
        TNotesRec rec = FillNotesRecord(stored, m_plant, Today());
        // VERSION counts the saves of a note (three digits: after 999 comes 1).
        rec.Version = m_stamp.Exists ? m_stamp.Version % 999 + 1 : 1;
        tNoteStamp now;
        // On Changed, now serves as the stamp of the note the table holds: it decides whether
        // their note is read, and it is what the retry expects.
        const int rc = m_db.WriteNotesRecord(m_plant, rec, &m_stamp, &now);
        if (rc == 0) {
            m_stamp = now;
            break;
        }
        if (rc != NotesResult::Changed) {
            log(QLatin1String("s NotesForm; CheckForUpdate: Failed Plant #") + number);
            return tNoteSave::Failed;
        }
        // Another copy saved this plant's note since this copy read it.
        log(QLatin1String("s NotesForm; CheckForUpdate: Changed by another copy, Plant #") + number);
        TNotesRec theirs;
        tNoteStamp read;
        if (now.Exists)
            m_db.GetNotesRecord(m_plant, theirs, &read);
        const QString theirText = now.Exists ? NoteTextForBox(JoinNotesText(theirs)) : QString();
        const int answer =
            m_prompts.Message(pkWarning, TPrompts::KindCaption(pkWarning), ChangedQuestion(m_plant, theirText), kYesNoCancel);
        // Any answer but Yes or No, such as Cancel or a closed prompt, stops without writing.
        if (answer != mbYes && answer != mbNo) {
            log(QLatin1String("s NotesForm; CheckForUpdate: Not saved, Plant #") + number);
            return ask == tNoteAsk::YesNoCancel ? tNoteSave::Cancelled : tNoteSave::Failed;
        }
        // With their stamp adopted, the next write replaces their note instead of failing with
        // Changed again.
        m_stamp = now;
        // If the other note is empty, keep-both simply saves this note. Otherwise the two are
        // joined as "theirs\n----\nmine", using the box text as typed.
        if (answer == mbNo && !theirText.isEmpty()) {
            const QString both = theirText + u'\n' + KeptBothSeparator() + u'\n' + boxText;
            // boxText is handed back holding both notes, and m_modified stays true, so a later
            // call tries again.
            if (StoredNoteLength(both) > kNoteMaxLength) {
                boxText = both;
                m_prompts.Information(QStringLiteral("Both Notes together are longer than %1 characters.\r"
                                                     "The box holds both: shorten them and save again.")
                                          .arg(kNoteMaxLength));
                return ask == tNoteAsk::YesNoCancel ? tNoteSave::Cancelled : tNoteSave::Failed;
            }
            // Their text came from the table, so the code page holds all of it.
            bool more = false;
            QString none;
            // The joined text is screened again; its refused list is ignored.
            stored = NoteTextForCharset(both, codePage, &more, &none);
            replaced = replaced || more;
        }
    }
    m_modified = false;
    boxText = stored;
    log(QLatin1String("s NotesForm; CheckForUpdate: Updated Plant #") + number);
    // m_toldReplaced limits the notice to the first save that replaced characters in this object.
    if (replaced && !m_toldReplaced) {
        m_toldReplaced = true;
        m_prompts.Information(ReplacedCharactersText());
    }
    return tNoteSave::Saved;
}
