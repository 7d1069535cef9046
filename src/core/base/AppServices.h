// The services of the main window that core modules call: logging, numbered
// messages, the message panel, the health status and the start-up switches.
// The program implements them on its windows, plantora-query on the console
// (TConsoleServices); tests use TRecordingServices (tests/support).
#pragma once

#include "core/base/Health.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Command-line switches that change what core modules do.
struct tStartupSwitches {
    bool Log = false;        // "Log" or "FullLog": main detail log on at start
    bool FullLog = false;    // "FullLog": also the description decoder's trace lines
    bool FieldErr = false;   // "FieldErr": report failed field reads (1101, 1102)
    bool Last = false;       // "Last": the last description read for a plant wins
    bool DescSearch = false; // "DescSearch", "DescrSearch": the description-number search menu entry
    bool Desc = false;       // "Desc": the start-up question whether to allow ALL descriptions
    bool AllDescriptions = false; // the answer Yes to that question: link every description
    bool Plist = false;      // "Plist"
    bool SalesMarkers = false; // "SalesON", "Sales", "SalesOFF", "VGS", "VGSonly", "ALL"
    bool SalesOff = false;   // "SalesOFF"
};

// Buttons a numbered message can return.
enum tMsgButton : int { mbOK = 1, mbCancel = 2, mbAbort = 3, mbRetry = 4, mbIgnore = 5, mbYes = 6, mbNo = 7, mbHelp = 8, mbYesToAll = 9 };

// Message panel kinds.
enum tMsgKind : int { mkPlantora = 0, mkInformation = 1, mkWarning = 2, mkError = 3, mkDemo = 4, mkSearch = 5 };

// Panel colours in the $BBGGRR order.
constexpr std::uint32_t clMsgGreen = 0xD0FFD0;
constexpr std::uint32_t clMsgYellow = 0xD0FFFF;
constexpr std::uint32_t clMsgPink = 0xE0C0FF;
constexpr std::uint32_t clMsgRed = 0xD0D0FF;

class TAppServices {
public:
    virtual ~TAppServices() = default;

    // Timestamped line on the log page when the main detail log is on.
    virtual void LogMessage(const QString &text) = 0;
    // Timestamped line on the log page, always.
    virtual void LogMessageForced(const QString &text) = 0;
    // Plain line on the log page (numbered lines "%4d: %s" of the builders); marks the tab.
    virtual void LogPageLine(const QString &text) = 0;
    // "%4d: %s" written with LogMessageForced, then an error box; returns the button.
    virtual int ShowNumberedError(int code, const QString &text, bool withAbort = false) = 0;
    // The same with a warning box.
    virtual int ShowNumberedWarning(int code, const QString &text) = 0;
    // Message panel of the given kind and colour, held for the default time.
    virtual void ShowProcessMessage(int kind, std::uint32_t colour, const QString &text) = 0;

    virtual THealthStatus &Health() = 0;
    virtual const tStartupSwitches &Switches() const = 0;

    // Formats "%4d: %s".
    static QString Numbered(int code, const QString &text);
};
