// The services of plantora-query. Nothing is shown while a command works:
// numbered errors and warnings, the numbered lines of the log page and the
// forced log lines are kept, and the session writes to stderr what a user of
// the command line must see (why a load failed, the errors of a run).
// Every numbered message is answered with OK: nobody is there to choose.
#pragma once

#include "core/base/AppServices.h"

#include <QStringList>

class TConsoleServices : public TAppServices {
public:
    void LogMessage(const QString &text) override;
    void LogMessageForced(const QString &text) override;
    void LogPageLine(const QString &text) override;
    int ShowNumberedError(int code, const QString &text, bool withAbort = false) override;
    int ShowNumberedWarning(int code, const QString &text) override;
    void ShowProcessMessage(int /*kind*/, std::uint32_t /*colour*/, const QString & /*text*/) override {}
    THealthStatus &Health() override { return m_health; }
    const tStartupSwitches &Switches() const override { return m_switches; }

    const THealthStatus &Health() const { return m_health; }
    // "%4d: %s" of the numbered errors and warnings, in order.
    const QStringList &Errors() const { return m_errors; }
    const QStringList &Warnings() const { return m_warnings; }
    // Plain log page lines (the builders' numbered lines among them).
    const QStringList &PageLines() const { return m_pageLines; }
    // Forced log lines and the numbered messages, without timestamps; the
    // main detail log is off, as in the program without "Log".
    const QStringList &LogLines() const { return m_logLines; }
    // Forgets the kept lines (a process that answers many commands keeps
    // none of them for ever); the health stays.
    void ClearKept()
    {
        m_errors.clear();
        m_warnings.clear();
        m_pageLines.clear();
        m_logLines.clear();
    }

private:
    THealthStatus m_health;
    tStartupSwitches m_switches;
    QStringList m_errors;
    QStringList m_warnings;
    QStringList m_pageLines;
    QStringList m_logLines;
};
