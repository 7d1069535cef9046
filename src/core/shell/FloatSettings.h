// FloatSettings: the rules of the floating pages that need no window.
//
// Four pages of the main window (Selected Plant, Plant NoteBook, Notes,
// Log/Errors) and the main tool bar can float in a window of their own. Each
// has one record: whether it has floated yet in this run, whether it floats,
// stays on top, and where it was and how large its client area was. The
// records are read from and written to the section "FloatSettings"; every
// number read there is only a wish: a size is kept within the screen and a
// position is brought onto a screen before a window is placed (a stored
// "Floating" value is read back but floats nothing at start-up).
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class TPrefsStore;

// The floatable items, in the order of their records.
enum tFloatForms : int { ffInfo = 0, ffNB = 1, ffNotes = 2, ffLog = 3, ffTBar = 4 };
constexpr int kFloatFormCount = 5;

// A coordinate that was never set.
constexpr int kFloatUnset = -2147483647;

struct tFloatRecord {
    bool firstFloat = true;
    bool floating = false;
    bool onTop = false;
    int x = kFloatUnset;
    int y = kFloatUnset;
    int w = 0; // client width; 0 not set
    int h = 0; // client height; 0 not set

    bool HasPosition() const { return x != kFloatUnset && y != kFloatUnset; }
    bool HasSize() const { return w > 0 && h > 0; }
};

// "Info", "NB", "Notes", "Log", "TBar"; empty outside the items.
QString FloatPrefix(int which);
// The floating window's title on its first float: "Selected Plant",
// "NoteBook", "Notes", "Log/Errors"; the tool bar's is "Plantora Main ToolBar"
// when it lies horizontally, else none.
QString FloatTitle(int which, bool horizontalToolBar);
// The order GetPreferences reads the records in (Info, Notes, NB, Log, TBar)
// and the order SavePreferences writes them in (Info, NB, Notes, Log, TBar).
QList<int> FloatReadOrder();
QList<int> FloatWriteOrder();

// One record from "FloatSettings", each value defaulting to the record's own;
// a value that is not a number keeps the record's. Never writes.
void ReadFloatRecord(const TPrefsStore &store, int which, tFloatRecord &record);
void WriteFloatRecord(TPrefsStore &store, int which, const tFloatRecord &record);

// The client size of an item's first float: the stored size when both
// values are set, else the size of the page it came from; never larger than
// the screen's available area, never smaller than 50 x 30.
QSize FirstFloatClientSize(const tFloatRecord &record, const QSize &pageSize, const QRect &available);

// The refusal after a style change in this run: "SORRY: ... may not be
// Floated\runtil Plantora restart is executed!" for the Selected Plant,
// NoteBook and Notes pages; empty for the log page and the tool bar, which
// float whatever the style.
QString FloatRefusal(int which);
constexpr int kFloatRefusalHelp = 1053;

// The "*** Floating Data" and "Docking Data ***" lines of a text control's
// screen positions and sizes: name is "f InfoEdit", "f NoteBook", ...
QString FloatDockedLine(const QString &name, const QRect &docked);
QString FloatFloatingLine(const QString &name, const QRect &floating);

// MoveNotesForm: where the floating notes window goes and what is logged.
struct tNotesMove {
    bool move = false;
    QPoint topLeft;
    int width = 0;
    QStringList lines;
};
struct tNotesMoveInput {
    bool autoMove = false; // the notes window's "AutoMove Notes Page"
    bool notesFloating = false;
    bool infoFloating = false;
    QRect infoFrame; // the floating Selected Plant window, frame and client (screen)
    QRect infoClient;
    QSize notesSize; // the notes window's frame
    QRect mainFrame; // the main window, frame and client (screen)
    QRect mainClient;
};
tNotesMove MoveNotesPlan(const tNotesMoveInput &in);
