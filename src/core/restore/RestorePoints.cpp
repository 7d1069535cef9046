/*
 * Saves preference sections to text restore-point files and writes them back. DumpPreferences
 * turns each listed section of a TPrefsStore into a "SubKey=section" line followed by escaped
 * "name=value" lines. RestorePointBytes puts a header in front and encodes the text. To restore,
 * ReadRestorePointFile bounds and reads the file, RestorePointLines decodes and splits it, and
 * ParseRestorePoint sorts each line into entries or refused lines. ApplyRestorePoint writes the
 * entries, then reopens the preferences file to check them. RestoreWithUndoPoint first dumps the
 * current preferences to an automatic file, so the restore can be undone.
 */
#include "core/restore/RestorePoints.h"
#include "core/support/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Marks a section line both when dumping and when parsing; chopped(1) gives the bare word "SubKey"
// for comparing value names.
const QString kSubKey = QStringLiteral("SubKey=");

// The store's own rules decide which names it can hold; a section also may
// not name a deeper group of the tree.
bool storableSection(const QString &section)
{
    // Separators or surrounding blanks are refused before the store is asked. The probe is built
    // on an empty path, and only its WriteString answer is used.
    if (section.isEmpty() || section.contains(u'/') || section.contains(u'\\') || section != section.trimmed())
        return false;
    TPrefsStore probe{QString()};
    return probe.WriteString(section, QStringLiteral("Probe"), QString());
}

// A value named "SubKey" would be written as "SubKey=...", which reads back as
// a section line: no restore point can hold it.
bool sectionWord(const QString &name) { return name.compare(kSubKey.chopped(1), Qt::CaseInsensitive) == 0; }

bool storableName(const QString &name)
{
    // "subkey" in any letter case is refused before the store's own rules are tried.
    if (sectionWord(name))
        return false;
    TPrefsStore probe{QString()};
    return probe.WriteString(QStringLiteral("Settings"), name, QString());
}

// Tab is the one character below 0x20 that a line may hold.
bool hasControlCharacter(const QString &line)
{
    for (const QChar c : line)
        if (c.unicode() < 0x20 && c != u'\t')
            return true;
    return false;
}

// Case-folded, so "Settings/Width" and "settings/width" share one slot, giving the key
// "settings\nwidth". Parsed names never hold a newline, because lines with control characters are
// refused.
QString valueKey(const QString &section, const QString &name)
{
    return section.toCaseFolded() + u'\n' + name.trimmed().toCaseFolded();
}

} // namespace

QString RestorePointFolderName() { return QStringLiteral("Reg"); }

const QStringList &RestorePointSections()
{
    // Sets which sections a dump includes and their order; a restore still accepts any storable
    // section name.
    static const QStringList names = {
        QStringLiteral("Settings"),      QStringLiteral("InfoSettings"),  QStringLiteral("PhotoSettings"),
        QStringLiteral("NoteBookSettings"), QStringLiteral("NotesSettings"), QStringLiteral("CardSettings"),
        QStringLiteral("TileSettings"),  QStringLiteral("FloatSettings"), QStringLiteral("WebURLsettings"),
        QStringLiteral("MsgPanelsettings"),
    };
    return names;
}

QString RestorePointHeader(const QString &fileName, const QDateTime &when)
{
    // Starts with ';', so ParseRestorePoint skips the header as a comment line.
    return QStringLiteral("; Plantora: ") + fileName + QStringLiteral("; ")
        + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QStringList DumpPreferences(const TPrefsStore &store, const std::function<void(const QString &)> &sectionShown)
{
    QStringList lines;
    for (const QString &section : RestorePointSections()) {
        if (!store.SectionExists(section))
            continue;
        // An empty line comes before each section; values named "SubKey" are left out because they
        // would read back as a section line.
        lines << QString() << kSubKey + section;
        for (const QString &name : store.ValueNames(section))
            if (!sectionWord(name))
                lines << name + u'=' + TPrefsStore::EscapeText(store.ReadString(section, name, QStringLiteral("?")));
        // Called once per section that was actually dumped.
        if (sectionShown)
            sectionShown(section);
    }
    return lines;
}

QByteArray RestorePointBytes(const QStringList &lines, const QString &fileName, const QDateTime &when)
{
    // Leading blank and comment lines are dropped, so resaving a loaded file replaces its old
    // header instead of keeping both; comments further down stay.
    qsizetype first = 0;
    while (first < lines.size()
           && (lines[first].trimmed().isEmpty() || lines[first].trimmed().startsWith(u';')))
        ++first;
    QString text = RestorePointHeader(fileName, when) + QStringLiteral("\r\n");
    for (qsizetype i = first; i < lines.size(); ++i)
        text += lines[i] + QStringLiteral("\r\n");
    // CRLF line ends, UTF-8 with no byte-order mark.
    return text.toUtf8();
}

QString NormaliseRestoreFileName(const QString &boxText, const QDateTime &now)
{
    // Only a name: the box cannot place a file outside the folder.
    QString name = boxText.trimmed();
    // Only the part after the last '/' or '\' is kept, e.g. " dir\old.txt " gives "old.Reg" and
    // "a.b.c" gives "a.b.Reg"; ".Reg" or an empty box gives the time stamp as the base.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0)
        name = name.mid(slash + 1).trimmed();
    const qsizetype dot = name.lastIndexOf(u'.');
    QString base = dot >= 0 ? name.left(dot) : name;
    if (base.trimmed().isEmpty())
        base = now.toString(QStringLiteral("yyyyMMdd-HHmm"));
    return base + QStringLiteral(".Reg");
}

QString AutomaticRestorePointName(const QString &folder, const QDateTime &now)
{
    // Includes seconds; when the name is taken, "-2", "-3" and so on are tried, stopping after
    // "-9999".
    const QString stem = QStringLiteral("BeforeRestore-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem + QStringLiteral(".Reg");
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name)) && n < 10000; ++n)
        name = stem + QStringLiteral("-%1.Reg").arg(n);
    return name;
}

QStringList RestorePointLines(const QByteArray &bytes)
{
    QString text;
    // A UTF-16 byte-order mark chooses the byte order; otherwise strict UTF-8 is tried, and on any
    // invalid sequence the bytes are read as Latin-1, which maps every byte.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = decoder(bytes.mid(2));
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder(bytes);
        if (decoder.hasError())
            text = QString::fromLatin1(bytes);
    }
    // A UTF-8 byte-order mark decodes to U+FEFF and is dropped here.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QStringList lines;
    qsizetype start = 0;
    // CR, LF and CRLF each end one line: "a\r\n\r\nb" gives "a", "", "b". A final line break adds
    // no empty last line.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

tRestoreRead ReadRestorePointFile(const QString &path, QStringList &lines)
{
    // Cleared first, so every failing return leaves no lines.
    lines.clear();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return tRestoreRead::NoFile;
    if (info.size() > kMaxRestorePointSize)
        return tRestoreRead::TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tRestoreRead::Unreadable;
    // The size may have grown since it was looked at: never more than the bound.
    const QByteArray bytes = file.read(kMaxRestorePointSize + 1);
    if (file.error() != QFileDevice::NoError)
        return tRestoreRead::Unreadable;
    if (bytes.size() > kMaxRestorePointSize)
        return tRestoreRead::TooLarge;
    lines = RestorePointLines(bytes);
    return tRestoreRead::Ok;
}

// Counts value entries only; section entries are not counted.
int tRestoreParse::ValueCount() const
{
    int n = 0;
    for (const tRestoreLine &e : entries)
        n += e.isSection ? 0 : 1;
    return n;
}

tRestoreParse ParseRestorePoint(const QStringList &lines)
{
    tRestoreParse out;
    out.lines = lines;
    out.lineCount = int(lines.size());
    QString section; // empty: no section in force
    auto refuse = [&](int number, const QString &text, const char *reason) {
        out.errors.append(tRestoreLineError{number, text, QString::fromLatin1(reason)});
    };
    for (int i = 0; i < lines.size(); ++i) {
        // Line numbers are 1-based, matching index + 1 in out.lines.
        const int number = i + 1;
        const QString &line = lines[i];
        const QString trimmed = line.trimmed();
        // Blank and ';' lines are skipped before the control-character test, so a comment may hold
        // anything.
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (hasControlCharacter(line)) {
            refuse(number, line, "control character");
            continue;
        }
        // The prefix is matched on the trimmed line in any case; the name after it is trimmed.
        if (trimmed.startsWith(kSubKey, Qt::CaseInsensitive)) {
            const QString name = trimmed.mid(kSubKey.size()).trimmed();
            if (!storableSection(name)) {
                // The values that follow belong to no section we could name:
                // they are refused, never written into the previous one.
                section.clear();
                refuse(number, line, "not a section name");
                continue;
            }
            section = name;
            out.entries.append(tRestoreLine{number, true, section, QString(), QString()});
            continue;
        }
        // Split at the first '=', so a value may contain '='. The text after it goes to
        // UnescapeText as it stands, leading blanks included: "Width = 10" gives name "Width" and
        // value text " 10".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
            refuse(number, line, "not a value line");
            continue;
        }
        const QString name = line.left(eq).trimmed();
        // The name is checked before the section, so a bad name outside any section reports "not a
        // value name".
        if (name.isEmpty() || !storableName(name)) {
            refuse(number, line, "not a value name");
            continue;
        }
        // Also reached after a refused SubKey line, which cleared the section.
        if (section.isEmpty()) {
            refuse(number, line, "value outside a section");
            continue;
        }
        out.entries.append(
            tRestoreLine{number, false, section, name, TPrefsStore::UnescapeText(QStringView(line).mid(eq + 1))});
    }
    return out;
}

QStringList RestoreErrorLines(const tRestoreParse &parse, int limit)
{
    QStringList out;
    for (const tRestoreLineError &e : parse.errors) {
        // Once `limit` lines are listed, one summary line ends the list: limit 2 with 5 errors
        // gives two lines and "... and 3 more".
        if (out.size() >= limit) {
            out << QStringLiteral("... and %1 more").arg(parse.errors.size() - limit);
            break;
        }
        QString shown = e.text;
        // Every control character, tab too, becomes '?' so the line shows on one row; text over 60
        // is cut to 57 plus "...", which is 60.
        for (QChar &c : shown)
            if (c.unicode() < 0x20)
                c = u'?';
        if (shown.size() > 60)
            shown = shown.left(57) + QStringLiteral("...");
        out << QStringLiteral("Line %1: %2 (%3)").arg(e.line).arg(shown, e.reason);
    }
    return out;
}

QString RestoreResultText(tRestoreResult result)
{
    switch (result) {
    case tRestoreResult::Ok: return QStringLiteral("OK");
    case tRestoreResult::NothingToRestore: return QStringLiteral("Nothing to Restore");
    case tRestoreResult::NoUndoPoint: return QStringLiteral("No Automatic Restore Point");
    case tRestoreResult::WriteFailed: return QStringLiteral("Write Failed");
    case tRestoreResult::NotReadBack: return QStringLiteral("Not Read Back");
    }
    // Reached only for a value outside the enum.
    return QStringLiteral("???");
}

tRestoreOutcome ApplyRestorePoint(const QString &prefsFile, const tRestoreParse &parse,
                                  const std::function<void(const QString &)> &log)
{
    auto say = [&](const QString &text) {
        if (log)
            log(text);
    };
    tRestoreOutcome out;
    // With no value entries the preferences file is never opened, even when the parse holds
    // sections.
    if (parse.ValueCount() == 0) {
        out.result = tRestoreResult::NothingToRestore;
        return out;
    }
    TPrefsStore store(prefsFile);
    // The Open result is not checked here; Close's result decides below.
    store.Open();

    const int total = parse.lineCount;
    // Holds the last successful write per case-folded section and name, so a later duplicate line
    // overrides an earlier one and only the final value is checked.
    QHash<QString, const tRestoreLine *> last; // what the file must hold afterwards
    for (const tRestoreLine &e : parse.entries) {
        // Used only for the log; the bound check guards entries whose line number falls outside
        // the kept lines.
        const QString content = e.line >= 1 && e.line <= parse.lines.size() ? parse.lines[e.line - 1] : QString();
        say(QStringLiteral("x RegDump; ProcessRestore: Line#%1/%2 Content=%3").arg(e.line).arg(total).arg(content));
        bool ok = true;
        if (!e.isSection) {
            say(QStringLiteral("x RegDump; ImportProcessWrite: Enter"));
            say(QStringLiteral("x RegDump; ImportProcessWrite: Section:%1 Ident:%2 Value:%3").arg(e.section, e.name, e.value));
            // A write counts only when an immediate read back gives the same value.
            ok = store.WriteString(e.section, e.name, e.value)
                && store.ReadString(e.section, e.name, QString()) == e.value;
            say(QStringLiteral("x RegDump; ImportProcessWrite: Exit"));
            if (ok) {
                ++out.written;
                last.insert(valueKey(e.section, e.name), &e);
            }
        }
        say(QStringLiteral("x RegDump; ProcessRestore: Line#%1/%2 Result=%3")
                .arg(e.line)
                .arg(total)
                .arg(ok ? QStringLiteral("T") : QStringLiteral("F")));
    }

    // Any Close result other than Ok ends here as WriteFailed, with the store's result kept in
    // out.prefs.
    out.prefs = store.Close();
    if (out.prefs != tPrefsResult::Ok) {
        out.result = tRestoreResult::WriteFailed;
        return out;
    }
    // What counts is what the file holds now.
    TPrefsStore check(prefsFile);
    // A fresh store shows what was saved. An open failure other than NoFile, a missing value or a
    // different value gives NotReadBack.
    const tPrefsResult reread = check.Open();
    for (const tRestoreLine *e : std::as_const(last)) {
        if ((reread != tPrefsResult::Ok && reread != tPrefsResult::NoFile) || !check.ValueExists(e->section, e->name)
            || check.ReadString(e->section, e->name, QString()) != e->value) {
            out.result = tRestoreResult::NotReadBack;
            return out;
        }
    }
    // Every value must also have been written: with 3 values and one failed write the result is
    // NotReadBack, even when the reread matched.
    out.result = out.written == parse.ValueCount() ? tRestoreResult::Ok : tRestoreResult::NotReadBack;
    return out;
}

bool SaveRestorePoint(const QString &path, const QStringList &lines, const QDateTime &when, QString *error)
{
    // The header carries the file's own name without its folder.
    return WriteFileWhole(path, RestorePointBytes(lines, QFileInfo(path).fileName(), when), error);
}

tRestoreOutcome RestoreWithUndoPoint(const QString &prefsFile, const QString &folder, const tRestoreParse &parse,
                                     const QDateTime &now, const std::function<void(const QString &)> &log)
{
    tRestoreOutcome out;
    if (parse.ValueCount() == 0) {
        out.result = tRestoreResult::NothingToRestore;
        return out;
    }
    TPrefsStore current(prefsFile);
    // Only an unreadable file stops the restore; other open results go on, and what the store
    // holds is dumped.
    if (current.Open() == tPrefsResult::Unreadable) {
        // It could neither be saved for the undo nor be replaced.
        out.result = tRestoreResult::WriteFailed;
        out.prefs = tPrefsResult::WriteRefused;
        return out;
    }
    const QString undo = AutomaticRestorePointName(folder, now);
    // The undo point is saved before anything is written; if the folder or the file fails, the
    // preferences stay untouched.
    if (!QDir().mkpath(folder) || !SaveRestorePoint(QDir(folder).filePath(undo), DumpPreferences(current), now, &out.error)) {
        out.result = tRestoreResult::NoUndoPoint;
        return out;
    }
    if (log)
        log(QStringLiteral("x RegDump; ProcessRestore: Automatic Restore Point ") + undo);
    // The outcome is replaced whole, so undoPoint is set afterwards.
    out = ApplyRestorePoint(prefsFile, parse, log);
    out.undoPoint = undo;
    return out;
}

QString RestoreFileDateText(const QDateTime &when) { return when.toString(QStringLiteral("yyyyMMdd  HH:mm")); }

// Matches ".Reg" in any letter case.
bool IsRestorePointName(const QString &name) { return name.endsWith(QStringLiteral(".Reg"), Qt::CaseInsensitive); }

QList<tRestoreFileEntry> ListRestorePoints(const QString &folder)
{
    QList<tRestoreFileEntry> out;
    // The name filter is checked again below with IsRestorePointName; files are listed by name
    // ignoring case.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.Reg")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : files) {
        if (!IsRestorePointName(f.fileName()))
            continue;
        const QDateTime when = f.lastModified();
        out.append(tRestoreFileEntry{f.fileName(), when, RestoreFileDateText(when)});
    }
    return out;
}

void SortRestorePoints(QList<tRestoreFileEntry> &files, tRestoreSort by, bool descending)
{
    // Date first with the name breaking ties, or the name alone. Descending swaps the arguments,
    // so ties are reversed too; stable_sort keeps equal entries in their order.
    auto less = [by](const tRestoreFileEntry &a, const tRestoreFileEntry &b) {
        if (by == tRestoreSort::ByDate && a.modified != b.modified)
            return a.modified < b.modified;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    };
    std::stable_sort(files.begin(), files.end(), [&](const tRestoreFileEntry &a, const tRestoreFileEntry &b) {
        return descending ? less(b, a) : less(a, b);
    });
}
