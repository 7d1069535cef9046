// NoteBookSettings: the notebook's preferences, section "NoteBookSettings".
#pragma once

#include "core/base/FontSpec.h"

class TPrefsStore;

struct tNoteBookSettings {
    tFontSpec ContentsFont{QStringLiteral("Courier New"), 9, false, false, 0}; // "NBF...": "Contents Page Base Font..."
    tFontSpec TOCFont{QStringLiteral("Tahoma"), 9, false, false, 0};           // "NIF...": "TOC Font..."
    int TBlocation = 0;        // tool bar 0 top, 1 left, 2 right, 3 bottom
    bool TBflat = false;       // "Flat ToolButtons"
    bool Wrap = true;          // "Wrap TOC Permitted"
    bool EvenOdd = true;       // "Even/Odd TOC Identifiers"
    bool StayInTOC = true;     // "Stay in TOC after Load"
    bool ShowRefNo = false;    // the "Ph#" column shown
    bool IncludeImage = true;  // "Contents Print Includes Plant Image"
    int ImageSize = 80;        // "Plant Image Size (%d%%)...": 25..100
    int PrintedImageSize = 80; // "Printed Image Size (%d%%)...": 25..100
    int ThumbAnchor = 0;       // contents thumbnail at the bottom right (0) or top right (2)
    int NBThumbSize = 250;     // contents thumbnail in pixels, 100..400
    bool LocalLog = true;      // "n " detail lines
    bool NBPrintAll = false;   // "Allow Print Entire NoteBook"
    bool ShowNBthumb = true;   // "Show Contents ThumbNail"
    int MaxPages = 50;         // page limit, 10..500
};

// Values outside their ranges become their defaults (MaxPages is clamped).
void ReadNoteBookSettings(const TPrefsStore &store, tNoteBookSettings &s);
void WriteNoteBookSettings(TPrefsStore &store, const tNoteBookSettings &s);
// What "Restore Defaults" sets, without touching the store.
void RestoreNoteBookDefaults(tNoteBookSettings &s);
// The values brought into their ranges.
void CheckNoteBookSettings(tNoteBookSettings &s);
