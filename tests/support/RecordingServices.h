// TRecordingServices: services for tests that keep everything they are told;
// every question is answered with nextAnswer (OK unless a test says other).
#pragma once

#include "core/base/AppServices.h"

#include <QStringList>

// Keeps everything it is told; every question is answered with OK.
class TRecordingServices : public TAppServices {
public:
    void LogMessage(const QString &text) override;
    void LogMessageForced(const QString &text) override;
    void LogPageLine(const QString &text) override;
    int ShowNumberedError(int code, const QString &text, bool withAbort = false) override;
    int ShowNumberedWarning(int code, const QString &text) override;
    void ShowProcessMessage(int kind, std::uint32_t colour, const QString &text) override;
    THealthStatus &Health() override { return health; }
    const tStartupSwitches &Switches() const override { return switches; }

    bool mainLog = true;       // whether LogMessage writes
    QStringList logLines;      // detail and forced lines, without timestamps
    QStringList pageLines;     // plain log page lines
    QStringList errors;        // "%4d: %s" of numbered errors
    QStringList warnings;      // "%4d: %s" of numbered warnings
    QStringList processMessages;
    THealthStatus health;
    tStartupSwitches switches;
    int nextAnswer = mbOK;     // what ShowNumberedError/Warning return
};
