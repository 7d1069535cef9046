// NotesUnit's rules: which plant's note the notes page holds, whether it has
// changes, and the one decision every way out of a note goes through
// (another plant, the "Update" command, a reset, a database switch, the end
// of the program): save it, drop it, or stay.
//
// A note is never dropped without the user's word: with "Auto Update" on a
// changed note is saved without a question; otherwise the user is asked, and
// where the caller can stay (a close that can be refused, a switch or reset
// not yet begun) Cancel keeps everything as it is. A note the table cannot
// take (missing, read-only, locked, full disk) stays changed: the table
// reports the numbered error, and the caller keeps the text in the box.
//
// Another running copy may show the same plant. A note is written only while
// the table still holds the note this copy showed; when the other copy has
// saved one since, the user sees it and chooses: save this copy's note in its
// place, keep both (the other note, then this one), or save nothing now.
#pragma once

#include "core/db/SideTables.h"

#include <QDate>
#include <QString>

#include <functional>

class TPlantDatabase;
class TPrompts;

// Whether CheckForUpdate may ask, and whether Cancel is offered.
enum class tNoteAsk : int { Never = 0, YesNo = 1, YesNoCancel = 2 };

// What CheckForUpdate did.
enum class tNoteSave : int {
    NotRequired = 0, // no current plant, or no changes
    Saved = 1,
    Skipped = 2,   // the user said No: the changes may be dropped
    Failed = 3,    // the table refused the note: it is still changed
    Cancelled = 4, // the user said Cancel: nothing may change
};

class TPlantNotes {
public:
    TPlantNotes(TPlantDatabase &db, TPrompts &prompts);

    // The page's detail lines ("s NotesForm; ..."), written when its log flag is on.
    std::function<void(const QString &line)> Log;
    // The date a note is written with; today by default.
    std::function<QDate()> Today;

    int CurrentPlant() const { return m_plant; }
    // A plant that is not valid leaves no current plant (0).
    void SetCurrentPlant(int plant);
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool AutoUpdate() const { return m_autoUpdate; }
    void SetAutoUpdate(bool on) { m_autoUpdate = on; }

    // FindNotes: the stored note of a plant as the box shows it (line breaks
    // "\n"), empty when it has none or is not valid.
    QString FindNotes(int plant);

    // Saves, drops or keeps the current plant's changes. boxText is the box's
    // text; after a save it holds the text as stored (typographic quotes and
    // dashes the table's code page lacks replaced), which the box should then
    // show. The first save that replaces characters tells the user so, once in
    // a run. A note holding a character the code page cannot hold is refused
    // with a message naming it (Failed): it stays changed, as typed. When both
    // notes are kept but together exceed the note's length, nothing is saved
    // (Failed, or Cancelled where Cancel is offered) and boxText holds both,
    // for the user to shorten; the box should then show it, still changed.
    tNoteSave CheckForUpdate(tNoteAsk ask, QString &boxText);

    // "The Notes for Plant #N have not yet been saved!\rDo you wish to save Notes now?"
    static QString UnsavedQuestion(int plant);
    // The question when another copy changed the note; `theirs` as the box shows it.
    static QString ChangedQuestion(int plant, const QString &theirs);
    // The line between the other copy's note and this one's when both are kept.
    static QString KeptBothSeparator();
    static QString ReplacedCharactersText();

private:
    void log(const QString &line) const
    {
        if (Log)
            Log(line);
    }

    TPlantDatabase &m_db;
    TPrompts &m_prompts;
    int m_plant = 0;
    bool m_modified = false;
    bool m_autoUpdate = true;
    bool m_toldReplaced = false;
    tNoteStamp m_stamp; // the note of m_stampPlant as read from the table
    int m_stampPlant = 0;
};
