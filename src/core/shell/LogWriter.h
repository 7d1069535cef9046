// LogWriter (unit LogMessageUnit): timestamped log lines, log file names and
// saving, and the detail-log flags of every window ("Local Log Settings").
#pragma once

#include "core/shell/PrefsStore.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <array>
#include <functional>

// "%0.2d:%0.2d:%0.2d.%0.1d #%0.4d %s": time of day with tenths, counter, text.
QString FormatLogLine(const QTime &time, int counter, const QString &text);

// The decimal value padded with leading zeros to width ("%.*d").
QString FormatZeroPadded(int width, int value);

// The line counter and the sink of timestamped lines. The program has one,
// owned by the main window; the counter is cleared at start-up.
class TLogWriter {
public:
    using tSink = std::function<void(const QString &line)>;
    using tClock = std::function<QTime()>;

    void SetSink(tSink sink) { m_sink = std::move(sink); }
    void SetClock(tClock clock) { m_clock = std::move(clock); }
    void ResetCounter() { m_counter = 0; }
    int Counter() const { return m_counter; }
    // Formats and sends one line; returns it.
    QString WriteLogLine(const QString &text);

private:
    tSink m_sink;
    tClock m_clock;
    int m_counter = 0;
};

// Log file names: "%4d%0.2d%0.2d-%0.2d%0.2d" + suffix (".Log" or "Exc.Log");
// when that file exists a counter in brackets goes before the extension,
// "%s(%d)%s", from 1 upwards, until the name is free.
QString LogFileBaseName(const QDateTime &when);
QString NewLogFileName(const QString &folder, const QDateTime &when, const QString &suffix);

enum class tLogSaveResult : int { Ok = 0, NoFolder = 1, WriteFailed = 2 };
// Writes text (UTF-8) to a new log file in folder; savedName receives the full
// path. Never throws; a folder that cannot be written gives tLogSaveResult::WriteFailed.
tLogSaveResult SaveLogFile(const QString &folder, const QDateTime &when, const QString &suffix, const QString &text,
                           QString &savedName);

// --- detail-log flags -----------------------------------------------------
// Tags of the "Local Log Settings" entries.
enum tLogTag : int {
    ltMain = 1,
    ltCard = 2,
    ltFloat = 3,
    ltInfo = 4,
    ltNoteBook = 5,
    ltNotes = 6,
    ltPhoto = 7,
    ltPrint = 8,
    ltTile = 9,
    ltWebURL = 10,
    ltMsgPanel = 11,
};
constexpr int kLogTagCount = 11;

// Every window's detail-log flag. A window that exists registers an accessor
// pair so its own flag is the one in force; until then the flag lives here.
class TLogSettings {
public:
    struct tOwner {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    static QString Caption(int tag);       // "Main Settings" ... "Message Panel Settings"
    static QList<int> MenuOrder();         // Main, Card, Float, Info, Message Panel, NoteBook, ...
    // The section whose "LocalLog" holds the flag, and the value name ("PrintLocalLog" for print).
    static QString Section(int tag);
    static QString ValueName(int tag);

    void Register(int tag, tOwner owner);
    bool Get(int tag) const;
    void Set(int tag, bool on);
    void SetAll(bool on);

    // Reads and writes the flags of the owners that keep no section of their own yet.
    void Read(const TPrefsStore &store);
    void Write(TPrefsStore &store) const;

private:
    std::array<bool, kLogTagCount + 1> m_flags{};
    std::array<bool, kLogTagCount + 1> m_flagSet{}; // set before its owner came
    std::array<tOwner, kLogTagCount + 1> m_owners{};
};
