// MainPrefs: the values of the main window's section "Settings" (and the two
// tiled-interface values it keeps in "TileSettings"), their defaults, and the
// rules GetPreferences and SavePreferences apply to them: page orders, window
// placement, the version-change question.
#pragma once

#include "core/base/FontSpec.h"
#include "core/shell/PrefsStore.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>


// Colours in the $BBGGRR order.
constexpr std::uint32_t clBlack = 0x000000;
constexpr std::uint32_t clRed = 0x0000FF;
constexpr std::uint32_t clGreen = 0x008000;
constexpr std::uint32_t clBlue = 0xFF0000;
constexpr std::uint32_t clFuchsia = 0xFF00FF;

// The criteria list font sizes a stored value may hold (points), and the
// most "Criteria Font Size +2pt" may add; outside them the defaults stand.
constexpr int kCriteriaFontSizeMin = 4;
constexpr int kCriteriaFontSizeMax = 72;
constexpr int kCriteriaFontDeltaMax = 24;

// Design position and size of the main window.
constexpr int kMainDesignX = 384;
constexpr int kMainDesignY = 137;
constexpr int kMainDesignW = 1024;
constexpr int kMainDesignH = 720;

struct tMainSettings {
    QString Version = QStringLiteral("?");
    bool AutoInfo = true;
    bool DoubleClick = true;
    bool AutoReset = true;
    bool AutoSave = true;
    bool Flat = false;
    bool CloseWarn = true;
    bool AutoRestart = true;
    bool PrintRUN = false;
    bool PrintCriteria = false;
    bool SaveOnClose = false;
    bool LocalLog = false;
    bool STSline = false;
    QString ActiveMarker = QStringLiteral("*");
    QString CFname = QStringLiteral("Tahoma");
    int CFdelta = 2;
    int CFsize = 8;
    bool CFlarge = false;
    int SoundexMin = 2;
    int SoundexMax = 5;
    bool ShowLog = false;
    bool ShowOld = false;
    bool QuickDescr = true;
    bool LiveCounts = true; // "LiveCounts": counts beside the criteria items
    bool EmailsOK = true;
    bool VerCheckOK = true;
    bool WebOK = true;
    bool LogClear = true;
    int VerCheckDoY = -1;
    int VerCheckDays = 30;
    bool TBtext = true;
    int TBlocation = 0;
    int SummInfoMode = 0;
    int MinSizeRange = 60; // percent
    int MaxSizeRange = 120;
    int MinUserRange = 75;
    int MaxUserRange = 125;
    bool TBflat = false;
    bool SubspMode = true;
    bool SummaryNames = false;
    bool SummarySizes = true;
    bool SummaryGrowers = true;
    QString AddHeader;
    bool ShowTips = true;
    int CurrentTip = 0;
    bool SmallTips = false;
    bool MatchesOff = false;
    int MaxMatches = 100;
    int PhotoDate = 0;
    std::uint32_t ColorPlant = clGreen;
    std::uint32_t ColorSyn = clFuchsia;
    std::uint32_t ColorComm = clBlue;
    bool Emphasize = true;
    QString EmphasisFace = QStringLiteral("Arial");
    int SizePnum = -2;
    int SizeName = 4;
    int SizeSyn = 2;
    int SizeComm = 2;
    int Sessions = 1;
    bool PrintLocalLog = true;
    tFontSpec BF{QStringLiteral("Courier New"), 9, false, false, clBlack};
    tFontSpec EF{QStringLiteral("Courier New"), 8, false, false, clRed};
    int GenusFamAge = 1;
    bool NoPrinting = false;
    int PrintFontSize = 10;
    QString PrinterFont = QStringLiteral("Courier New");
    int MainX = kMainDesignX;
    int MainY = kMainDesignY;
    int MainW = kMainDesignW;
    int MainH = kMainDesignH;
    int State = 1;
    QString ModePagesOrder;
    QString QuickPagesOrder;
    QString CriteriaPagesOrder;
    QString DBpath;
    // The code page every table of the database is read in ("1252", "437",
    // "windows-1250"), for tables whose language driver byte is wrong; empty:
    // each table's own.
    QString CodePage;
    QString PhotoPath;
    QString UserPath;
    QString DictPath;
    bool FullReset = false;
    bool AllowEdit = false;
    QString SkinStyle;
    // "TileSettings"
    bool TiledIface = true;
    int TiledIfaceMode = 3;

    // Defaults with the folder paths filled from the application folder.
    static tMainSettings Defaults(const QString &appDir);
};

// Reads every value; each missing or unreadable value keeps what s holds
// (callers pass the current state as the defaults). Paths get their trailing "/".
void ReadMainSettings(const TPrefsStore &store, tMainSettings &s);

// Writes "Version" (the running version), "State", the placement (only when
// normalState) and every other value; "VerCheckDays" only when it is not 30,
// "CodePage" only when one is chosen,
// "Sessions" after adding one to s.Sessions, "AppPath" from appDir.
void WriteMainSettings(TPrefsStore &store, tMainSettings &s, const QString &runningVersion, bool minimised,
                       bool normalState, const QString &appDir);

// Every save of a run writes the program's sections whole, so that a value
// left out (a setting back at its default) leaves no older value standing,
// in the same run or the next. The names the program owns are those it read
// when it took its preferences and those it wrote since; values under any
// other name, and other sections, are kept.
class TPrefsSaveState {
public:
    // Takes the names read from the store as the program's own.
    void NoteNamesRead(const TPrefsStore &store);
    // Starts the save: the program's sections are written whole from here on.
    void BeginSave(TPrefsStore &store);
    // Ends it, after every section is written: values of owned names that were
    // not written again are dropped.
    void EndSave(TPrefsStore &store);

private:
    QSet<QString> m_owned;
};

// --- page orders ---------------------------------------------------------
// The tags of the pages in display order, joined by ",".
QString PageOrderText(const QList<int> &tagsInDisplayOrder);
// For position j the page whose tag equals item j moves to j; items are
// trimmed and read as integers (-1 when not a number); items beyond the page
// count are ignored, unknown tags move nothing. Returns the new display order.
QList<int> ApplyPageOrder(const QList<int> &tagsInDisplayOrder, const QString &order);
// The moves that ApplyPageOrder makes, as (from, to) index pairs, for a tab bar.
QList<QPair<int, int>> PageOrderMoves(const QList<int> &tagsInDisplayOrder, const QString &order);
QString DefaultResetPageOrder(); // "0,1,2,3,4,5,6,7,8,9,10"

// --- window placement ----------------------------------------------------
// The stored coordinate when it lies in [start, start + size - 50], else 200.
int ClampWindowCoord(int value, int desktopStart, int desktopSize);

// --- versions ------------------------------------------------------------
struct tVersionNumber {
    int major = 0, minor = 0, release = 0, build = 0;
};
// Reads up to four numbers joined by points; missing or unreadable parts are 0.
tVersionNumber ParseVersion(const QString &text);
bool VersionBelow(const QString &text, int major, int minor);

// What a change of version asks for when the preferences are read.
struct tVersionChange {
    bool changed = false;          // the stored version differs from the running one
    bool askPaths = false;         // the stored database path differs from the default
    QString question;              // the question when askPaths
    bool resetModeOrder = false;   // stored version older than 1.11
    bool reorganisedNote = false;  // stored version 2012.x with x below 6
};
tVersionChange AnalyseVersionChange(const QString &storedVersion, const QString &runningVersion,
                                    const QString &storedDbPath, const QString &defaultDbPath);
QString RegistryReorganisedNote();

// Adds a trailing "/" to a non-empty folder name.
QString WithDelimiter(const QString &folder);
