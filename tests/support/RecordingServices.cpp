/*
 * Test double for the application services that appends each log line, numbered error, warning and
 * process message to a public list for tests to inspect, and answers numbered errors and warnings
 * with nextAnswer.
 */
#include "support/RecordingServices.h"

void TRecordingServices::LogMessage(const QString &text)
{
    if (mainLog)
        logLines << text;
}

void TRecordingServices::LogMessageForced(const QString &text) { logLines << text; }

void TRecordingServices::LogPageLine(const QString &text) { pageLines << text; }

int TRecordingServices::ShowNumberedError(int code, const QString &text, bool)
{
    const QString line = Numbered(code, text);
    logLines << line;
    errors << line;
    return nextAnswer;
}

int TRecordingServices::ShowNumberedWarning(int code, const QString &text)
{
    const QString line = Numbered(code, text);
    logLines << line;
    warnings << line;
    return nextAnswer;
}

void TRecordingServices::ShowProcessMessage(int, std::uint32_t, const QString &text) { processMessages << text; }
