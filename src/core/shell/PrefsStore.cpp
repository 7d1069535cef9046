/*
 * Keeps per-user preferences as groups of name/text pairs, found without regard to letter case,
 * and read from and written back to one INI-style file. Open checks the file and hands its bytes
 * to LoadFromText, which builds the groups in local lists and installs them only when the whole
 * text parses. The read and write methods work on m_groups through the case-folded m_groupIndex
 * and each group's own index, and every change sets m_modified. Close writes the file back only
 * when m_modified is set, under a lock file: it refuses to overwrite an unreadable file and copies
 * a corrupt one aside through makeBackup first. A whole save runs a set of writes between
 * BeginWholeSave and EndWholeSave; the named sections' old values wait in m_heldBack and are
 * merged back afterwards unless they were written again or are owned.
 */
#include "core/shell/PrefsStore.h"
#include "core/support/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringDecoder>

namespace {

// Far larger than any real preferences file; a bigger file is not ours.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// Byte for byte, a piece at a time: a damaged file may be of any size.
bool sameContent(const QString &a, const QString &b)
{
    // Both files must open and have the same nonzero size, so an empty or unopenable file never
    // counts as a match and makeBackup never reuses an empty copy.
    QFile one(a);
    QFile two(b);
    if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly) || one.size() != two.size() ||
        one.size() == 0)
        return false;
    constexpr qint64 kPiece = 1 << 16;
    // The sizes are equal, so the pieces of the two files line up; an empty read before the end
    // also gives false.
    while (!one.atEnd()) {
        const QByteArray x = one.read(kPiece);
        if (x.isEmpty() || x != two.read(kPiece))
            return false;
    }
    return true;
}

// Backslash is escaped too, so unescapeValue can undo every escape exactly: a value holding a
// backslash and then "n" is written as two backslashes and "n" and is read back unchanged, not as
// a line break.
QString escapeValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case 0: out += QLatin1String("\\0"); break;
        default: out += c; break;
        }
    }
    return out;
}

// A backslash as the last character has nothing to pair with and is kept as it is.
QString unescapeValue(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar n = text[++i];
        switch (n.unicode()) {
        case '\\': out += u'\\'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case '0': out += QChar(0); break;
        default: out += c; out += n; break; // unknown escapes stay as written
        }
    }
    return out;
}

// A name with blanks (or any character trimmed as one, U+0085 among them) at
// either end could not be read back as written: the file's reader trims them.
bool validName(const QString &name)
{
    // The parser would read such names differently: an "=" splits the line early, line breaks and
    // NUL break it apart, and a leading "[", ";" or "#" makes it a header or a comment.
    return !name.trimmed().isEmpty() && name == name.trimmed() && !name.contains(u'=') && !name.contains(u'\n') && !name.contains(u'\r')
        && !name.contains(QChar(0)) && !name.startsWith(u'[') && !name.startsWith(u';') && !name.startsWith(u'#');
}

bool validSection(const QString &section)
{
    // A section is written on a single header line between brackets, so it may hold no line break,
    // NUL or closing bracket.
    return !section.isEmpty() && !section.contains(u']') && !section.contains(u'\n') && !section.contains(u'\r')
        && !section.contains(QChar(0));
}

} // namespace

const QStringList &PrefsSectionNames()
{
    // Built once, on the first call, and shared by every later caller.
    static const QStringList names = {
        QStringLiteral("Settings"),     QStringLiteral("FloatSettings"),  QStringLiteral("CardSettings"),
        QStringLiteral("InfoSettings"), QStringLiteral("NoteBookSettings"), QStringLiteral("NotesSettings"),
        QStringLiteral("PhotoSettings"), QStringLiteral("TileSettings"),  QStringLiteral("WebURLsettings"),
        QStringLiteral("MsgPanelsettings"),
    };
    return names;
}

QString TPrefsStore::RootPath() { return QStringLiteral("Software/Korvane/Plantora"); }

QString TPrefsStore::DefaultFileName()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored, and the folder .config in the home folder
    // is used instead.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Korvane/Plantora.ini");
}

QString TPrefsStore::ResultText(tPrefsResult code)
{
    switch (code) {
    case tPrefsResult::Ok: return QStringLiteral("OK");
    case tPrefsResult::NoFile: return QStringLiteral("No File");
    case tPrefsResult::Unreadable: return QStringLiteral("Unreadable");
    case tPrefsResult::Corrupt: return QStringLiteral("Corrupt");
    case tPrefsResult::WriteFailed: return QStringLiteral("Write Failed");
    case tPrefsResult::Locked: return QStringLiteral("Locked");
    case tPrefsResult::WriteRefused: return QStringLiteral("Write Refused");
    // Reached only for a code outside the enum, such as one cast from an int.
    default: return QStringLiteral("???");
    }
}

TPrefsStore::TPrefsStore(const QString &fileName) : m_fileName(fileName) {}

// Every section sits under the root path, so "Settings" maps to RootPath() + "/Settings"; lookups
// then case-fold this full name.
QString TPrefsStore::groupName(const QString &section) { return RootPath() + u'/' + section; }

void TPrefsStore::tGroup::Add(const tValue &v)
{
    // Add does not check for an existing name, so callers call Find first; a duplicate would leave
    // the index pointing at the later entry.
    index.insert(v.name.toCaseFolded(), values.size());
    values.append(v);
}

void TPrefsStore::tGroup::Reindex()
{
    // Needed after a removal, because removeAt shifts every later position down by one.
    index.clear();
    for (qsizetype i = 0; i < values.size(); ++i)
        index.insert(values[i].name.toCaseFolded(), i);
}

void TPrefsStore::reindexGroups()
{
    m_groupIndex.clear();
    // Rebuilt after any removal from m_groups, for the same reason as Reindex.
    for (int i = 0; i < m_groups.size(); ++i)
        m_groupIndex.insert(m_groups[i].name.toCaseFolded(), i);
}

int TPrefsStore::groupIndex(const QString &group) const { return m_groupIndex.value(group.toCaseFolded(), -1); }

QString TPrefsStore::NameKey(const QString &section, const QString &name)
{
    // The line break cannot occur in a valid section or name, so distinct pairs give distinct
    // keys; ("Settings", "Width") gives "settings\nwidth".
    return section.toCaseFolded() + u'\n' + name.toCaseFolded();
}

const TPrefsStore::tValue *TPrefsStore::find(const QString &section, const QString &name) const
{
    // The key is recorded even when the value is missing, which is why m_namesUsed is mutable and
    // why every Read method and ValueExists adds to it.
    m_namesUsed.insert(NameKey(section, name));
    const int g = groupIndex(groupName(section));
    if (g < 0)
        return nullptr;
    const qsizetype i = m_groups[g].Find(name);
    return i < 0 ? nullptr : &m_groups[g].values[i];
}

tPrefsResult TPrefsStore::Open()
{
    // All state is reset first, so a failed Open leaves an empty store with nothing to write;
    // m_backupName is kept.
    m_groups.clear();
    m_groupIndex.clear();
    m_modified = false;
    m_unreadable = false;
    m_corrupt = false;

    QFileInfo info(m_fileName);
    // A missing file is not marked unreadable, so Close may create it.
    if (!info.exists())
        return tPrefsResult::NoFile;
    QFile file(m_fileName);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        return tPrefsResult::Unreadable;
    }
    // An oversized file is treated as corrupt, so Close copies it aside before replacing it.
    if (file.size() > kMaxFileSize) {
        m_corrupt = true;
        return tPrefsResult::Corrupt;
    }
    // Reading one byte past the limit lets LoadFromText reject a file that grew after the size
    // check.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        m_unreadable = true;
        return tPrefsResult::Unreadable;
    }
    const tPrefsResult rc = LoadFromText(bytes);
    m_corrupt = (rc == tPrefsResult::Corrupt);
    return rc;
}

tPrefsResult TPrefsStore::LoadFromText(const QByteArray &bytes)
{
    m_groups.clear();
    m_groupIndex.clear();
    // A NUL byte is never part of a valid file, since escapeValue writes NUL as an escape.
    if (bytes.size() > kMaxFileSize || bytes.contains('\0'))
        return tPrefsResult::Corrupt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    // Any input that is not valid UTF-8 makes the whole file corrupt.
    if (decoder.hasError())
        return tPrefsResult::Corrupt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QList<tGroup> groups;
    QHash<QString, int> groupIndex;
    int current = -1;
    const QStringList lines = text.split(u'\n');
    // The text is split on line feeds and a carriage return before one is dropped, so files with
    // CRLF line ends read the same.
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Only a whole line can be a comment; a ";" after the "=" belongs to the value.
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        // A header without its closing bracket, or with a name that is empty after trimming, such
        // as "[ ]", makes the file corrupt. A repeated header in any letter case continues the
        // earlier group and keeps the first spelling.
        if (trimmed.startsWith(u'[')) {
            const QString name = trimmed.endsWith(u']') ? trimmed.mid(1, trimmed.size() - 2).trimmed() : QString();
            if (name.isEmpty()) {
                m_groups.clear();
                return tPrefsResult::Corrupt;
            }
            current = groupIndex.value(name.toCaseFolded(), -1);
            if (current < 0) {
                groups.append(tGroup{name, {}, {}});
                current = int(groups.size()) - 1;
                groupIndex.insert(name.toCaseFolded(), current);
            }
            continue;
        }
        // The line splits at the first "=", so a value may contain "="; a line without one, or a
        // value line before any header, is corrupt.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || current < 0) {
            m_groups.clear();
            return tPrefsResult::Corrupt;
        }
        const QString name = line.left(eq).trimmed();
        if (name.isEmpty()) {
            m_groups.clear();
            return tPrefsResult::Corrupt;
        }
        // The value is not trimmed: "a = b" stores " b".
        const QString value = unescapeValue(QStringView(line).mid(eq + 1));
        tGroup &group = groups[current];
        if (const qsizetype at = group.Find(name); at >= 0)
            group.values[at].text = value; // a repeated name: the last one wins
        else
            group.Add(tValue{name, value});
    }
    // Assigned only after the whole text has parsed.
    m_groups = groups;
    m_groupIndex = groupIndex;
    return tPrefsResult::Ok;
}

QByteArray TPrefsStore::SaveToText() const
{
    QString out;
    // Groups and values keep their stored order, with a blank line between groups; a group with no
    // values is written as a bare header.
    for (const tGroup &g : m_groups) {
        if (!out.isEmpty())
            out += u'\n';
        out += u'[' + g.name + QLatin1String("]\n");
        for (const tValue &v : g.values)
            out += v.name + u'=' + escapeValue(v.text) + u'\n';
    }
    return out.toUtf8();
}

tPrefsResult TPrefsStore::KeepDamagedCopy() { return m_corrupt ? makeBackup() : tPrefsResult::Ok; }

tPrefsResult TPrefsStore::makeBackup()
{
    // Runs at most once per store, because a set m_backupName stops later calls; with no file on
    // disk there is nothing to copy.
    if (!m_backupName.isEmpty() || !QFileInfo::exists(m_fileName))
        return tPrefsResult::Ok;
    for (int n = 0; n < 1000; ++n) {
        const QString name = m_fileName + (n == 0 ? QStringLiteral(".bad") : QStringLiteral(".bad%1").arg(n));
        if (QFileInfo::exists(name)) {
            // The copy made when the program started is this same file.
            if (sameContent(m_fileName, name)) {
                m_backupName = name;
                return tPrefsResult::Ok;
            }
            continue;
        }
        if (!QFile::copy(m_fileName, name))
            return tPrefsResult::WriteFailed;
        m_backupName = name;
        return tPrefsResult::Ok;
    }
    return tPrefsResult::WriteFailed;
}

void TPrefsStore::BeginWholeSave(const QStringList &sections)
{
    // Any earlier whole save is ended first, owning nothing, so all of its held values are kept.
    // Sections missing from the store are skipped and hold nothing back.
    EndWholeSave({});
    m_wholeSave = true;
    for (const QString &section : sections) {
        const int g = groupIndex(groupName(section));
        if (g < 0)
            continue;
        // The emptied group stays where it was, so values written during the save land there and
        // the file order of sections is kept.
        m_heldBack.append(m_groups[g]);
        m_groups[g].values.clear();
        m_groups[g].index.clear();
    }
}

void TPrefsStore::KeepValue(const QString &section, const QString &name)
{
    // Acts only while a whole save is open and the name has not been written again in it.
    if (!m_wholeSave || find(section, name))
        return;
    const QString group = groupName(section).toCaseFolded();
    for (const tGroup &before : std::as_const(m_heldBack))
        if (before.name.toCaseFolded() == group) {
            if (const qsizetype at = before.Find(name); at >= 0)
                WriteString(section, before.values[at].name, before.values[at].text);
            return;
        }
}

// For example, held {A, B, X} with A written again and B owned: B is dropped and m_modified is
// set, and X is added back after A with its old text.
void TPrefsStore::EndWholeSave(const QSet<QString> &owned)
{
    if (!m_wholeSave)
        return;
    m_wholeSave = false;
    const QString prefix = RootPath() + u'/';
    for (const tGroup &before : std::as_const(m_heldBack)) {
        // before.name is already the full group name, so it goes to groupIndex without groupName.
        const int g = groupIndex(before.name);
        if (g < 0)
            continue; // erased during the save: gone on purpose
        tGroup &now = m_groups[g];
        // Removing the root prefix gives back the section, so the keys built here match the owned
        // keys made by NameKey.
        const QString section = before.name.mid(prefix.size());
        for (const tValue &v : before.values) {
            if (now.Find(v.name) >= 0)
                continue;
            if (owned.contains(NameKey(section, v.name)))
                m_modified = true; // left out: its setting is back at the default
            else
                now.Add(v);
        }
    }
    QSet<QString> saved;
    // Only the groups of this save may be removed when empty; empty groups elsewhere are kept.
    for (const tGroup &before : std::as_const(m_heldBack))
        saved.insert(before.name.toCaseFolded());
    m_heldBack.clear();
    // A section of the save that holds nothing now is not written as an empty one.
    const qsizetype removed = m_groups.removeIf(
        [&saved](const tGroup &g) { return g.values.isEmpty() && saved.contains(g.name.toCaseFolded()); });
    if (removed > 0)
        m_modified = true;
    // removeIf shifts positions in m_groups, so the index has to be rebuilt.
    reindexGroups();
}

tPrefsResult TPrefsStore::Close()
{
    // A whole save still open is ended owning nothing, so all of its held values survive.
    EndWholeSave({});
    m_cause = tWriteCause::Unknown;
    // With no change, the disk is never touched, not even for an unreadable file.
    if (!m_modified)
        return tPrefsResult::Ok;
    if (m_unreadable) {
        m_cause = WriteFailureCause(m_fileName);
        return tPrefsResult::WriteRefused;
    }
    const QFileInfo info(m_fileName);
    // mkpath creates any missing parent folders and also succeeds when they already exist.
    if (!QDir().mkpath(info.absolutePath())) {
        m_cause = WriteFailureCause(m_fileName);
        return tPrefsResult::WriteFailed;
    }

    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    // A lock older than 10 seconds counts as stale; tryLock waits up to 2 seconds for it.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(2000)) {
        // Only a lock held by another process is "Locked"; a lock file that
        // cannot be made says the disk or the folder refuses writing.
        if (lock.error() == QLockFile::LockFailedError) {
            m_cause = tWriteCause::Locked;
            return tPrefsResult::Locked;
        }
        m_cause = WriteFailureCause(m_fileName);
        return tPrefsResult::WriteFailed;
    }
    if (m_corrupt) {
        // The corrupt file is copied aside before it is overwritten, and nothing is written if the
        // copy fails; a copy already made by KeepDamagedCopy is used again.
        const tPrefsResult rc = makeBackup();
        if (rc != tPrefsResult::Ok) {
            m_cause = WriteFailureCause(m_fileName);
            return rc;
        }
    }
    int err = 0;
    if (!WriteFileWhole(m_fileName, SaveToText(), nullptr, &err)) {
        // The error number filled in by WriteFileWhole is passed on, so WriteFailureCause can name
        // the cause.
        m_cause = WriteFailureCause(m_fileName, err);
        return tPrefsResult::WriteFailed;
    }
    // Once written, the file is no longer corrupt, and a second Close does nothing.
    m_modified = false;
    m_corrupt = false;
    return tPrefsResult::Ok;
}

QString TPrefsStore::FailureText() const
{
    return QStringLiteral("Preferences could not be saved to %1: %2.").arg(m_fileName, WriteCauseText(m_cause));
}

QStringList TPrefsStore::Sections() const
{
    QStringList out;
    const QString prefix = RootPath() + u'/';
    for (const tGroup &g : m_groups)
        if (g.name.startsWith(prefix, Qt::CaseInsensitive) && g.name.size() > prefix.size())
            out << g.name.mid(prefix.size());
    return out;
}

bool TPrefsStore::SectionExists(const QString &section) const { return groupIndex(groupName(section)) >= 0; }

QStringList TPrefsStore::ValueNames(const QString &section) const
{
    QStringList out;
    const int g = groupIndex(groupName(section));
    if (g >= 0)
        for (const tValue &v : m_groups[g].values)
            out << v.name;
    return out;
}

bool TPrefsStore::ValueExists(const QString &section, const QString &name) const
{
    return find(section, name) != nullptr;
}

void TPrefsStore::EraseSection(const QString &section)
{
    const int g = groupIndex(groupName(section));
    if (g >= 0) {
        // Removing a group shifts the later ones, so the index is rebuilt.
        m_groups.removeAt(g);
        reindexGroups();
        m_modified = true;
    }
}

void TPrefsStore::DeleteValue(const QString &section, const QString &name)
{
    const int g = groupIndex(groupName(section));
    if (g < 0)
        return;
    tGroup &group = m_groups[g];
    const qsizetype i = group.Find(name);
    if (i < 0)
        return;
    group.values.removeAt(i);
    group.Reindex();
    m_modified = true;
}

QString TPrefsStore::ReadString(const QString &section, const QString &name, const QString &def) const
{
    const tValue *v = find(section, name);
    return v ? v->text : def;
}

bool TPrefsStore::ParseInteger(const QString &text, int &value)
{
    bool ok = false;
    // Only base 10 is accepted, after trimming: "0x10", "12abc" and values outside int fail, and
    // the value is left as it was.
    const int n = text.trimmed().toInt(&ok, 10);
    if (ok)
        value = n;
    return ok;
}

bool TPrefsStore::ParseColour(const QString &text, std::uint32_t &value)
{
    QString t = text.trimmed();
    // An optional leading "$" is followed by at most eight hex digits: "$FF00FF" gives 0x00FF00FF,
    // while "" or "$" alone fail.
    if (t.startsWith(u'$'))
        t.remove(0, 1);
    if (t.isEmpty() || t.size() > 8)
        return false;
    bool ok = false;
    const uint n = t.toUInt(&ok, 16);
    if (ok)
        value = n;
    return ok;
}

int TPrefsStore::ReadInteger(const QString &section, const QString &name, int def) const
{
    const tValue *v = find(section, name);
    int n = def;
    if (v && ParseInteger(v->text, n))
        return n;
    return def;
}

bool TPrefsStore::ReadBool(const QString &section, const QString &name, bool def) const
{
    const tValue *v = find(section, name);
    int n = 0;
    if (v && ParseInteger(v->text, n))
        return n != 0;
    return def;
}

std::uint32_t TPrefsStore::ReadColour(const QString &section, const QString &name, std::uint32_t def) const
{
    const tValue *v = find(section, name);
    std::uint32_t c = def;
    if (v && ParseColour(v->text, c))
        return c;
    return def;
}

bool TPrefsStore::WriteString(const QString &section, const QString &name, const QString &value)
{
    // An invalid name or section is refused before its key is recorded in m_namesUsed.
    if (!validName(name) || !validSection(section))
        return false;
    m_namesUsed.insert(NameKey(section, name));
    const QString group = groupName(section);
    int g = groupIndex(group);
    if (g < 0) {
        m_groups.append(tGroup{group, {}, {}});
        g = int(m_groups.size()) - 1;
        m_groupIndex.insert(group.toCaseFolded(), g);
    }
    tGroup &target = m_groups[g];
    if (const qsizetype at = target.Find(name); at >= 0) {
        // Writing the same text again leaves m_modified as it was, so an unchanged save writes
        // nothing on Close.
        if (target.values[at].text != value) {
            target.values[at].text = value;
            m_modified = true;
        }
        return true;
    }
    target.Add(tValue{name, value});
    m_modified = true;
    return true;
}

bool TPrefsStore::WriteInteger(const QString &section, const QString &name, int value)
{
    return WriteString(section, name, QString::number(value));
}

bool TPrefsStore::WriteBool(const QString &section, const QString &name, bool value)
{
    return WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TPrefsStore::EscapeText(const QString &text) { return escapeValue(text); }

QString TPrefsStore::UnescapeText(QStringView text) { return unescapeValue(text); }

QString TPrefsStore::ColourText(std::uint32_t colour)
{
    // Always eight upper-case digits, padded with zeros: 0xFF00 gives "0000FF00", which
    // ParseColour reads back.
    return QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

bool TPrefsStore::WriteColour(const QString &section, const QString &name, std::uint32_t value)
{
    return WriteString(section, name, ColourText(value));
}
