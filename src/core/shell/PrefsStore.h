// PrefsStore: the per-user preferences tree.
//
// One INI file per user (default $XDG_CONFIG_HOME/Korvane/Plantora.ini). Each
// section of the tree is a group "Software/Korvane/Plantora/<section>"; every
// value is kept as the text the program wrote. Section and value names are
// matched without regard to letter case, as the tree always did; the first
// spelling written is kept.
//
// The store is opened and closed around each operation: Open reads the file,
// Close writes it back when something changed. A file that cannot be read or
// parsed never stops the program: the store then starts empty (every caller
// gets its default) and the file is kept, either untouched (unreadable) or
// copied aside before the first write (corrupt).
//
// A save of the program's preferences writes its sections whole
// (BeginWholeSave .. EndWholeSave): what the program holds now replaces what
// the file held, so a value the program left out is gone rather than kept
// from an earlier save. Only the names the program owns are replaced that
// way; other sections, and values a newer or older version wrote under names
// this one does not know, are kept as they were. The file is always written
// to a temporary file and renamed, never half-written.
#pragma once

#include "core/support/WriteCause.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

// Result codes of Open and Close.
enum class tPrefsResult : int {
    Ok = 0,
    NoFile = 1,       // no file yet: an empty store (first run)
    Unreadable = 2,   // the file exists but cannot be read; it is never written
    Corrupt = 3,      // not a preferences file; copied aside before the first write
    WriteFailed = 4,  // the folder or file cannot be written; the old file is intact
    Locked = 5,       // another process kept the file locked
    WriteRefused = 6, // writing would destroy an unreadable file
};

class TPrefsStore {
public:
    static QString RootPath(); // "Software/Korvane/Plantora"
    // $XDG_CONFIG_HOME (default ~/.config) + "/Korvane/Plantora.ini".
    static QString DefaultFileName();
    static QString ResultText(tPrefsResult code);

    explicit TPrefsStore(const QString &fileName = DefaultFileName());

    QString FileName() const { return m_fileName; }

    // Reads the file (replacing anything held); returns tPrefsResult::Ok, tPrefsResult::NoFile,
    // tPrefsResult::Unreadable or tPrefsResult::Corrupt. The store is usable in every case.
    tPrefsResult Open();
    // Writes the file when something changed since Open; returns tPrefsResult::Ok or a failure code.
    tPrefsResult Close();
    // Why the last Close failed (the lock file's own error and the system's
    // error number tell a full or read-only disk from missing permission or
    // another copy holding the file).
    tWriteCause LastCause() const { return m_cause; }
    // "Preferences could not be saved to <file>: <cause>."
    QString FailureText() const;
    // The name of the copy of a corrupt file, once made.
    QString BackupFileName() const { return m_backupName; }
    // Copies a corrupt file aside now rather than before the first write, so
    // the user can be told where it is kept ("<file>.bad", ".bad1", ...); a
    // copy with the same content made earlier is used again. Ok when the
    // file is not corrupt or the copy exists; WriteFailed when it cannot be made.
    tPrefsResult KeepDamagedCopy();
    bool Modified() const { return m_modified; }

    // Parses preferences text (used by Open and by the fuzz target). Returns
    // tPrefsResult::Ok or tPrefsResult::Corrupt; on tPrefsResult::Corrupt the store is left empty.
    tPrefsResult LoadFromText(const QByteArray &bytes);
    QByteArray SaveToText() const;

    QStringList Sections() const;                       // sections under the root, in file order
    bool SectionExists(const QString &section) const;
    QStringList ValueNames(const QString &section) const; // in stored order
    bool ValueExists(const QString &section, const QString &name) const;
    void EraseSection(const QString &section);
    void DeleteValue(const QString &section, const QString &name);

    QString ReadString(const QString &section, const QString &name, const QString &def) const;
    int ReadInteger(const QString &section, const QString &name, int def) const;
    bool ReadBool(const QString &section, const QString &name, bool def) const;
    std::uint32_t ReadColour(const QString &section, const QString &name, std::uint32_t def) const;

    // Returns false only for a name the file cannot hold (empty, with "=" or a
    // line break, or with blanks at either end).
    bool WriteString(const QString &section, const QString &name, const QString &value);
    bool WriteInteger(const QString &section, const QString &name, int value);
    bool WriteBool(const QString &section, const QString &name, bool value);
    bool WriteColour(const QString &section, const QString &name, std::uint32_t value);

    // The key of a value name in a section, as NamesUsed and the owned names
    // of a whole save hold it (letter case does not count).
    static QString NameKey(const QString &section, const QString &name);
    // The keys of every value read (found or not) or written since the store was made.
    const QSet<QString> &NamesUsed() const { return m_namesUsed; }

    // Starts writing the given sections whole: their values are held back and
    // the sections start empty for the writes that follow.
    void BeginWholeSave(const QStringList &sections);
    // Ends it. A held-back value that was not written again is dropped when
    // its key is in `owned` (the program's own name, left out on purpose) and
    // kept otherwise (a name of another version); a section left with no
    // value is removed. Close ends a whole save still open, owning nothing.
    void EndWholeSave(const QSet<QString> &owned);
    // During a whole save: the value held under this name stays as the file
    // had it, for a value the program cannot tell now (the placement of a
    // window that is not in its normal state). Does nothing otherwise.
    void KeepValue(const QString &section, const QString &name);

    // Value encodings shared with the restore points.
    static QString ColourText(std::uint32_t colour); // eight upper-case hex digits
    static bool ParseInteger(const QString &text, int &value);
    static bool ParseColour(const QString &text, std::uint32_t &value);
    // A value as one line of the file: backslash, line breaks and NUL escaped; Unescape reverses it.
    static QString EscapeText(const QString &text);
    static QString UnescapeText(QStringView text);

private:
    struct tValue {
        QString name;
        QString text;
    };
    struct tGroup {
        QString name; // full group name as in the file
        QList<tValue> values;
        // Case-folded value name -> index in values: a name is found in one
        // step, so reading or writing n values costs n steps, not n * n.
        QHash<QString, qsizetype> index;
        qsizetype Find(const QString &valueName) const { return index.value(valueName.toCaseFolded(), -1); }
        void Add(const tValue &v);
        void Reindex();
    };

    int groupIndex(const QString &group) const;
    const tValue *find(const QString &section, const QString &name) const;
    void reindexGroups();
    static QString groupName(const QString &section);
    tPrefsResult makeBackup();

    QString m_fileName;
    QList<tGroup> m_groups;
    QHash<QString, int> m_groupIndex; // case-folded group name -> index in m_groups
    bool m_modified = false;
    bool m_unreadable = false;
    bool m_corrupt = false;
    QString m_backupName;
    tWriteCause m_cause = tWriteCause::Unknown;
    mutable QSet<QString> m_namesUsed;
    QList<tGroup> m_heldBack; // the sections of a whole save as they were
    bool m_wholeSave = false;
};

// The program's own sections of the tree, which its saves write whole.
const QStringList &PrefsSectionNames();
