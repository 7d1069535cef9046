/*
 * Keeps what would have been shown: plain log messages are dropped, forced log lines and numbered
 * messages go to the log lines, and each numbered error or warning is also kept in its own list
 * and answered with OK.
 */
#include "cli/ConsoleServices.h"

void TConsoleServices::LogMessage(const QString &) {}

void TConsoleServices::LogMessageForced(const QString &text) { m_logLines << text; }

void TConsoleServices::LogPageLine(const QString &text) { m_pageLines << text; }

int TConsoleServices::ShowNumberedError(int code, const QString &text, bool)
{
    const QString line = Numbered(code, text);
    m_logLines << line;
    m_errors << line;
    return mbOK;
}

int TConsoleServices::ShowNumberedWarning(int code, const QString &text)
{
    const QString line = Numbered(code, text);
    m_logLines << line;
    m_warnings << line;
    return mbOK;
}
