#include "core/notes/PlantNotes.h"

#include "core/base/Prompts.h"
#include "core/db/PlantDatabase.h"
#include "core/notes/NotesText.h"

TPlantNotes::TPlantNotes(TPlantDatabase &db, TPrompts &prompts)
    : Today([] { return QDate::currentDate(); }), m_db(db), m_prompts(prompts)
{
}

void TPlantNotes::SetCurrentPlant(int plant) { m_plant = m_db.Plants().IsValidPlantNo(plant) ? plant : 0; }

QString TPlantNotes::FindNotes(int plant)
{
    log(QLatin1String("s NotesForm; FindNotes Plant #") + QString::number(plant));
    if (!m_db.Plants().IsValidPlantNo(plant))
        return {};
    const int r = m_db.GetNotesRecordNo(plant);
    log(QLatin1String("s NotesForm; FindNotes NotesRec #") + QString::number(r));
    if (r <= 0)
        return {};
    TNotesRec rec;
    if (m_db.GetNotesRecord(plant, rec) != 0)
        return {};
    return NoteTextForBox(JoinNotesText(rec));
}

QString TPlantNotes::UnsavedQuestion(int plant)
{
    return QLatin1String("The Notes for Plant #") + QString::number(plant) +
           QLatin1String(" have not yet been saved!\rDo you wish to save Notes now?");
}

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
    const QString stored = NoteTextForCharset(GuardNoteLength(boxText), codePage, &replaced, &refused);
    if (!refused.isEmpty()) {
        // Nothing is written: the box keeps the note as typed, still changed.
        log(QLatin1String("s NotesForm; CheckForUpdate: Refused Plant #") + number);
        m_prompts.Error(NoteRefusedText(refused, codePage));
        return tNoteSave::Failed;
    }
    // A note that is what the table already holds is not written again: its
    // bytes and its date stay as they are.
    TNotesRec current;
    if (m_db.GetNotesRecordNo(m_plant) > 0 && m_db.GetNotesRecord(m_plant, current) == 0 && current.Valid &&
        NoteTextForBox(JoinNotesText(current)) == stored) {
        m_modified = false;
        boxText = stored;
        log(QLatin1String("s NotesForm; CheckForUpdate: Unchanged Plant #") + number);
        return tNoteSave::NotRequired;
    }
    const TNotesRec rec = FillNotesRecord(stored, m_plant, Today());
    if (m_db.WriteNotesRecord(m_plant, rec) != 0) {
        log(QLatin1String("s NotesForm; CheckForUpdate: Failed Plant #") + number);
        return tNoteSave::Failed;
    }
    m_modified = false;
    boxText = stored;
    log(QLatin1String("s NotesForm; CheckForUpdate: Updated Plant #") + number);
    if (replaced && !m_toldReplaced) {
        m_toldReplaced = true;
        m_prompts.Information(ReplacedCharactersText());
    }
    return tNoteSave::Saved;
}
