// TQuietServices: services that keep nothing and answer every question with
// OK, for code that runs the program's parts without anybody to tell: the
// benchmarks (which measure the work, not the log) and the fuzz targets.
#pragma once

#include "core/base/AppServices.h"

class TQuietServices : public TAppServices {
public:
    void LogMessage(const QString &) override {}
    void LogMessageForced(const QString &) override {}
    void LogPageLine(const QString &) override {}
    int ShowNumberedError(int, const QString &, bool) override { return mbOK; }
    int ShowNumberedWarning(int, const QString &) override { return mbOK; }
    void ShowProcessMessage(int, std::uint32_t, const QString &) override {}
    THealthStatus &Health() override { return health; }
    const tStartupSwitches &Switches() const override { return switches; }
    THealthStatus health;
    tStartupSwitches switches;
};
