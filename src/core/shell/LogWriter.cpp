/*
 * Builds timestamped log lines, picks free log file names and writes log text into them, and keeps
 * a detail-log flag for each window tag. TLogWriter numbers each line from its own counter, takes
 * the time from an injected clock when one is set, and hands the line to an optional sink.
 * SaveLogFile uses NewLogFileName for the path and adds a final newline before writing the whole
 * file. TLogSettings keeps one flag per tag in slots 1..kLogTagCount; once a window registers a
 * getter and setter, Get and Set go through them, and Read and Write skip that tag.
 */
#include "core/shell/LogWriter.h"
#include "core/support/WholeFile.h"

#include <QDir>
#include <QFileInfo>

QString FormatLogLine(const QTime &time, int counter, const QString &text)
{
    // Tenths come from integer division of the milliseconds: 12:05:07 and 987 ms with counter 42
    // give "12:05:07.9 #0042 " followed by the text; a counter above 9999 just prints wider.
    return QString::asprintf("%02d:%02d:%02d.%01d #%04d ", time.hour(), time.minute(), time.second(),
                             time.msec() / 100, counter)
        + text;
}

// The precision argument sets the minimum digit count: width 3 and value 7 give "007", and a value
// that is already wider keeps all of its digits.
QString FormatZeroPadded(int width, int value) { return QString::asprintf("%.*d", width, value); }

QString TLogWriter::WriteLogLine(const QString &text)
{
    // The counter rises before formatting, so the first line after ResetCounter carries #0001.
    ++m_counter;
    // A set clock replaces the system's local time, so callers can fix the timestamp.
    const QTime now = m_clock ? m_clock() : QTime::currentTime();
    const QString line = FormatLogLine(now, m_counter, text);
    // With no sink, the line is only returned.
    if (m_sink)
        m_sink(line);
    return line;
}

QString LogFileBaseName(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // Only year, month, day, hour and minute are used, so two saves in the same minute share a
    // base name; NewLogFileName then numbers the second one.
    return QString::asprintf("%4d%02d%02d-%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute());
}

QString NewLogFileName(const QString &folder, const QDateTime &when, const QString &suffix)
{
    // A non-empty folder gets exactly one trailing "/". An empty folder leaves the name relative
    // to the working directory.
    const QString dir = folder.isEmpty() ? QString() : (folder.endsWith(u'/') ? folder : folder + u'/');
    const QString name = LogFileBaseName(when) + suffix;
    QString candidate = dir + name;
    if (!QFileInfo::exists(candidate))
        return candidate;
    // The counter goes before the extension: the part after the last point.
    const qsizetype dot = name.lastIndexOf(u'.');
    // With suffix "Exc.Log", the name splits into stem "<base>Exc" and ext ".Log", so the next
    // free names are "<base>Exc(1).Log", then "(2)", and so on. A name without a point gets the
    // counter at its end.
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    for (int n = 1;; ++n) {
        candidate = dir + QStringLiteral("%1(%2)%3").arg(stem).arg(n).arg(ext);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

tLogSaveResult SaveLogFile(const QString &folder, const QDateTime &when, const QString &suffix, const QString &text,
                           QString &savedName)
{
    // An empty folder means the current working directory.
    const QString dir = folder.isEmpty() ? QDir::currentPath() : folder;
    // savedName is filled before the folder check, so it holds the intended path even when
    // NoFolder is returned.
    savedName = NewLogFileName(dir, when, suffix);
    if (!QFileInfo(dir).isDir())
        return tLogSaveResult::NoFolder;
    QByteArray bytes = text.toUtf8();
    // The file always ends with a newline, but no second one is added.
    if (!bytes.endsWith('\n'))
        bytes += '\n';
    if (!WriteFileWhole(savedName, bytes))
        return tLogSaveResult::WriteFailed;
    return tLogSaveResult::Ok;
}

// --- detail-log flags -----------------------------------------------------

QString TLogSettings::Caption(int tag)
{
    // Slot 0 stays empty so the indexes line up with tags starting at 1. Any tag outside
    // 1..kLogTagCount gets an empty caption.
    static const char *const captions[] = {
        "",
        "Main Settings",
        "Card Settings",
        "Float Settings",
        "Info Settings",
        "NoteBook Settings",
        "Notes Settings",
        "Photo Settings",
        "Print Settings",
        "Tile Settings",
        "WebURL Settings",
        "Message Panel Settings",
    };
    return (tag >= 1 && tag <= kLogTagCount) ? QLatin1String(captions[tag]) : QString();
}

QList<int> TLogSettings::MenuOrder()
{
    // The menu order differs from tag order: Message Panel (tag 11) comes right after Info.
    return {ltMain, ltCard, ltFloat, ltInfo, ltMsgPanel, ltNoteBook, ltNotes, ltPhoto, ltPrint, ltTile, ltWebURL};
}

QString TLogSettings::Section(int tag)
{
    switch (tag) {
    // Main and Print share the "Settings" section, and ValueName keeps their flags apart.
    case ltMain: return QStringLiteral("Settings");
    case ltCard: return QStringLiteral("CardSettings");
    case ltFloat: return QStringLiteral("FloatSettings");
    case ltInfo: return QStringLiteral("InfoSettings");
    case ltNoteBook: return QStringLiteral("NoteBookSettings");
    case ltNotes: return QStringLiteral("NotesSettings");
    case ltPhoto: return QStringLiteral("PhotoSettings");
    case ltPrint: return QStringLiteral("Settings");
    case ltTile: return QStringLiteral("TileSettings");
    case ltWebURL: return QStringLiteral("WebURLsettings");
    case ltMsgPanel: return QStringLiteral("MsgPanelsettings");
    default: return QString();
    }
}

QString TLogSettings::ValueName(int tag)
{
    return tag == ltPrint ? QStringLiteral("PrintLocalLog") : QStringLiteral("LocalLog");
}

void TLogSettings::Register(int tag, tOwner owner)
{
    if (tag < 1 || tag > kLogTagCount)
        return;
    // A flag set so far goes to the owner; otherwise the owner keeps its own
    // default ("PrintLocalLog" starts on).
    if (m_flagSet[tag] && owner.set)
        owner.set(m_flags[tag]);
    else if (owner.get)
        m_flags[tag] = owner.get();
    // Later Get and Set calls go through this owner; a second Register for the same tag replaces
    // the first.
    m_owners[tag] = std::move(owner);
}

bool TLogSettings::Get(int tag) const
{
    if (tag < 1 || tag > kLogTagCount)
        return false;
    // A registered getter wins over the local copy, so a value the window changed on its own is
    // still reported.
    return m_owners[tag].get ? m_owners[tag].get() : m_flags[tag];
}

void TLogSettings::Set(int tag, bool on)
{
    if (tag < 1 || tag > kLogTagCount)
        return;
    m_flags[tag] = on;
    // The set mark makes a window that registers later take this value instead of its own default.
    m_flagSet[tag] = true;
    if (m_owners[tag].set)
        m_owners[tag].set(on);
}

void TLogSettings::SetAll(bool on)
{
    // Each tag goes through Set, so every registered owner is told and every tag is marked as set.
    for (int tag = 1; tag <= kLogTagCount; ++tag)
        Set(tag, on);
}

void TLogSettings::Read(const TPrefsStore &store)
{
    // Main and Print live among the main window's values; a window with a
    // registered owner reads its own section.
    for (int tag = 1; tag <= kLogTagCount; ++tag) {
        if (tag == ltMain || tag == ltPrint || m_owners[tag].get)
            continue;
        // Float's flag defaults to on when the store has none; every other tag defaults to its
        // current copy.
        const bool def = (tag == ltFloat) ? true : m_flags[tag];
        // Reading through Set marks the tag as set, so a window that registers afterwards adopts
        // the stored value.
        Set(tag, store.ReadBool(Section(tag), ValueName(tag), def));
    }
}

void TLogSettings::Write(TPrefsStore &store) const
{
    for (int tag = 1; tag <= kLogTagCount; ++tag) {
        // The same skip rule as Read, so only flags that Read would restore are written.
        if (tag == ltMain || tag == ltPrint || m_owners[tag].get)
            continue;
        store.WriteBool(Section(tag), ValueName(tag), m_flags[tag]);
    }
}
