// The notes page's options, section "NotesSettings" of the preferences.
#pragma once

#include "core/notes/NotesText.h"

#include <QString>

class TPrefsStore;

struct tNotesSettings {
    int NotesX = 0, NotesY = 0, NotesW = 0, NotesH = 0; // "NotesX" ... "NotesH": the window's place
    bool TBFlat = false;                                // "Flat ToolButtons"
    bool TabsOn = true;                                 // "Allow TABS"
    QChar TABmarker = QLatin1Char('.');                 // the ruler's tab marker
    int TabSize = kNoteTabDefault;
    bool FixedPitch = true; // "Fixed Pitch Fonts Only"
    bool LocalLog = false;
    bool EditMode = false;                              // "Enable Editing"
    bool AutoMove = false;                              // "AutoMove Notes Page"
    bool AutoUpdate = true;                             // "Auto Update"
    bool OnTop = true;                                  // "Stay On Top"
    QString Template = QStringLiteral("NotesFile.ntf"); // the template file, with its folder when chosen
    QString NotesFName = QStringLiteral("Tahoma");
    int NotesFSize = 8;
    bool ToolBarBottom = false; // "TBlocation" 3

    static QString Section() { return QStringLiteral("NotesSettings"); }

    // Reads every value; the window's place defaults to what it has now (the
    // fields as they stand). A "TABmarker" that is not one character becomes
    // ".", a "TabSize" outside 2..20 becomes 10, a font size outside 4..72
    // becomes 8.
    void Read(const TPrefsStore &store);
    void Write(TPrefsStore &store) const;

    // What "Restore Defaults" sets (the store is not touched): template name,
    // tab size 10, "Stay On Top", "Allow TABS" and "Fixed Pitch Fonts Only"
    // on, editing off, marker ".", "AutoMove Notes Page" off, the font
    // "Courier New" 8 points. The other values are kept.
    void RestoreDefaults();
};
