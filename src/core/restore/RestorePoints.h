// RestorePoints: the preferences tree saved to a text file and written back.
//
// A restore point is a plain text file in the "Reg" folder of the program
// folder, lines ended by CR LF: a header comment, then for every section of
// the tree an empty line, "SubKey=" + section and one line name=value per
// value, the value text as the preferences file holds it (escaped the same
// way, so a value with a line break stays on one line).
//
// Restoring never trusts the file: it is read whole (bounded), parsed whole
// before anything is written, and every line that cannot be read is reported
// with its number and skipped. A value line after a damaged "SubKey=" line is
// refused rather than written into the previous section. The values that can
// be read are written into the preferences in one atomic step (the whole-file
// writer: temporary file and rename) after an automatic restore point of the
// current preferences has been saved, so a restore can always be undone and a
// failed write leaves the old preferences as they were.
#pragma once

#include "core/shell/PrefsStore.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The name of the restore point folder inside the program folder.
QString RestorePointFolderName(); // "Reg"
// Sections in the order a restore point holds them.
const QStringList &RestorePointSections();

// "; Plantora: " + file name + "; " + date and time.
QString RestorePointHeader(const QString &fileName, const QDateTime &when);

// The current preferences as restore point lines: for every section of the
// order that exists, an empty line, "SubKey=" + section and its values in
// stored order. `sectionShown` hears each section as it is added.
QStringList DumpPreferences(const TPrefsStore &store,
                            const std::function<void(const QString &section)> &sectionShown = {});

// The text of a restore point file: leading empty and comment lines dropped,
// the header inserted, lines joined by CR LF (UTF-8, which is ASCII for ASCII
// preferences).
QByteArray RestorePointBytes(const QStringList &lines, const QString &fileName, const QDateTime &when);

// The file name a restore point is saved and looked up under: the box's text
// without any folder part, "%4d%0.2d%0.2d-%0.2d%0.2d" of `now` when it is
// empty, and its extension replaced by ".Reg".
QString NormaliseRestoreFileName(const QString &boxText, const QDateTime &now);
// The name of the automatic restore point taken before a restore, unique in `folder`.
QString AutomaticRestorePointName(const QString &folder, const QDateTime &now);

// Result codes of reading a restore point file.
enum class tRestoreRead : int {
    Ok = 0,
    NoFile = 1,     // missing, or not a plain file
    Unreadable = 2, // cannot be opened or read
    TooLarge = 3,   // larger than any restore point; never read
};

// Reads a restore point's lines (CR LF, LF or CR line ends; UTF-8, else
// Latin-1; a UTF-16 file with its byte order mark is decoded too).
tRestoreRead ReadRestorePointFile(const QString &path, QStringList &lines);
QStringList RestorePointLines(const QByteArray &bytes);
// The largest restore point file that is read.
constexpr qint64 kMaxRestorePointSize = 4 * 1024 * 1024;

// One line of a restore point that selects a section or holds a value.
struct tRestoreLine {
    int line = 0;      // 1-based line number in the file
    bool isSection = false;
    QString section;   // the section selected, or the value's section
    QString name;      // value name (empty for a section line)
    QString value;     // value text as stored (unescaped)
};

// A line that cannot be read, with its 1-based number and the reason.
struct tRestoreLineError {
    int line = 0;
    QString text;
    QString reason;
};

struct tRestoreParse {
    int lineCount = 0;
    QStringList lines;                // every line as read, for the log
    QList<tRestoreLine> entries;      // section and value lines in file order
    QList<tRestoreLineError> errors;  // lines that cannot be read
    int ValueCount() const;
};

tRestoreParse ParseRestorePoint(const QStringList &lines);

// "Line %d: %s (%s)" for the first `limit` errors, then "... and %d more".
QStringList RestoreErrorLines(const tRestoreParse &parse, int limit = 10);

// Result codes of a restore.
enum class tRestoreResult : int {
    Ok = 0,
    NothingToRestore = 1, // no readable value line; nothing written
    NoUndoPoint = 2,      // the automatic restore point could not be saved; nothing written
    WriteFailed = 3,      // the preferences could not be written; they are as they were
    NotReadBack = 4,      // written, but a value did not read back from the file
};

struct tRestoreOutcome {
    tRestoreResult result = tRestoreResult::Ok;
    tPrefsResult prefs = tPrefsResult::Ok; // the preferences store's result of the write
    int written = 0;                        // values written
    QString undoPoint;                      // file name of the automatic restore point
    QString error;                          // the system's words for a failed save
};

QString RestoreResultText(tRestoreResult result);

// Writes the readable values of `parse` into the preferences file in one
// step: every value written and read back (logged as the restore does), the
// file written whole or not at all, then every value read back from the
// file. Values absent from the restore point stay as they are.
tRestoreOutcome ApplyRestorePoint(const QString &prefsFile, const tRestoreParse &parse,
                                  const std::function<void(const QString &)> &log = {});

// The restore with its undo: the current preferences saved as an automatic
// restore point in `folder` first (nothing is written when that fails), then
// ApplyRestorePoint.
tRestoreOutcome RestoreWithUndoPoint(const QString &prefsFile, const QString &folder, const tRestoreParse &parse,
                                     const QDateTime &now, const std::function<void(const QString &)> &log = {});

// Saves restore point lines to `path` whole or not at all.
bool SaveRestorePoint(const QString &path, const QStringList &lines, const QDateTime &when, QString *error = nullptr);

// --- the file list ---------------------------------------------------------------

struct tRestoreFileEntry {
    QString name;
    QDateTime modified;
    QString dateText; // "%4d%0.2d%0.2d  %0.2d:%0.2d"
};

enum class tRestoreSort : int { ByName = 0, ByDate = 1 };

QString RestoreFileDateText(const QDateTime &when);
// The "*.Reg" files of the folder (extension in any case), in folder order.
QList<tRestoreFileEntry> ListRestorePoints(const QString &folder);
// Sorted by name (without regard to case) or by date, names breaking ties.
void SortRestorePoints(QList<tRestoreFileEntry> &files, tRestoreSort by, bool descending);
// Whether a list row names a restore point (ends in ".Reg", any case).
bool IsRestorePointName(const QString &name);
