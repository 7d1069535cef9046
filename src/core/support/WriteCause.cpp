/*
 * Turns a failed write into a cause and a sentence the user can act on. WriteFailureCause tries
 * the cheap answers first: an entry that is not a file, then a known errno through
 * WriteCauseOfError. After that it inspects the file system: the folder chain, the mount, access
 * rights as the process holds them, and free space. WriteCauseText and WriteCauseName give each
 * cause a phrase and a title, and WriteFailureSentence turns the phrase into a sentence, falling
 * back to the system's own words for Unknown.
 */
#include "core/support/WriteCause.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The nearest folder of the file that exists.
QString existingFolder(const QString &fileName)
{
    QFileInfo info(QFileInfo(fileName).absolutePath());
    // Climbs one folder at a time until one exists; the last test stops the loop at a path that is
    // its own parent.
    while (!info.exists() && !info.isRoot() && info.absoluteFilePath() != info.absolutePath())
        info.setFile(info.absolutePath());
    return info.absoluteFilePath();
}

// 0 when the path may be written, else the system's reason (EROFS on a
// read-only mount, EACCES without permission). Asked as the process writes
// (its effective identity), not as the user who started it.
int writeRefusal(const QString &path)
{
    // AT_EACCESS checks with the effective user and group. A failure that leaves errno at 0 still
    // counts as EACCES.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0 ? 0
                                                                                             : (errno ? errno : EACCES);
}

} // namespace

tWriteCause WriteFailureCause(const QString &fileName, int systemError)
{
    const QFileInfo info(fileName);
    // A folder or other entry at the path comes first, whatever the errno says.
    if (info.exists() && !info.isFile())
        return tWriteCause::NotAFile;
    if (const tWriteCause known = WriteCauseOfError(systemError); known != tWriteCause::Unknown)
        return known;
    const QString folder = existingFolder(fileName);
    // When the direct parent is missing, the result is NotAFolder if the nearest existing entry is
    // a file, and NoFolder otherwise.
    if (!QFileInfo(info.absolutePath()).isDir()) {
        // Creating the folder would not help while a file holds its name.
        const QFileInfo nearest(folder);
        return nearest.exists() && !nearest.isDir() ? tWriteCause::NotAFolder : tWriteCause::NoFolder;
    }
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.isReadOnly())
        return tWriteCause::ReadOnlyDisk;
    // A folder mounted read-only on its own is not always a disk of its own
    // to QStorageInfo; the system's answer tells it from a lack of permission.
    int refusal = info.exists() ? writeRefusal(fileName) : 0;
    if (refusal == 0)
        refusal = writeRefusal(folder);
    if (refusal != 0)
        return refusal == EROFS ? tWriteCause::ReadOnlyDisk : tWriteCause::NoPermission;
    // Less than 64 KiB free counts as a full disk when nothing else explained the failure.
    if (disk.isValid() && disk.bytesAvailable() < 65536)
        return tWriteCause::DiskFull;
    return tWriteCause::Unknown;
}

tWriteCause WriteCauseOfError(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    // A quota running out reads to the user as a full disk.
    case EDQUOT: return tWriteCause::DiskFull;
    case EROFS: return tWriteCause::ReadOnlyDisk;
    case EACCES:
    case EPERM: return tWriteCause::NoPermission;
    case EFBIG: return tWriteCause::TooLarge;
    case EISDIR: return tWriteCause::NotAFile;
    case ENOTDIR: return tWriteCause::NotAFolder;
    default: return tWriteCause::Unknown;
    }
}

QString WriteCauseText(tWriteCause cause)
{
    switch (cause) {
    case tWriteCause::DiskFull: return QStringLiteral("the disk is full");
    case tWriteCause::ReadOnlyDisk: return QStringLiteral("the disk or folder is read-only");
    case tWriteCause::NoPermission: return QStringLiteral("you have no permission to write there");
    case tWriteCause::NotAFile: return QStringLiteral("a folder or other entry is in the file's place");
    case tWriteCause::Locked: return QStringLiteral("another copy of Plantora is using it");
    case tWriteCause::TooLarge: return QStringLiteral("the file would be larger than the system allows");
    case tWriteCause::NoFolder: return QStringLiteral("its folder does not exist");
    case tWriteCause::NotAFolder: return QStringLiteral("a file is in its folder's place");
    default: return QStringLiteral("the system refused the write");
    }
}

QString WriteCauseName(tWriteCause cause)
{
    switch (cause) {
    case tWriteCause::DiskFull: return QStringLiteral("Disk Full");
    case tWriteCause::ReadOnlyDisk: return QStringLiteral("Read-Only Disk");
    case tWriteCause::NoPermission: return QStringLiteral("No Permission");
    case tWriteCause::NotAFile: return QStringLiteral("Not a File");
    case tWriteCause::Locked: return QStringLiteral("Locked");
    case tWriteCause::TooLarge: return QStringLiteral("Too Large");
    case tWriteCause::NoFolder: return QStringLiteral("No Folder");
    case tWriteCause::NotAFolder: return QStringLiteral("Not a Folder");
    default: return QStringLiteral("Write Error");
    }
}

QString WriteFailureSentence(const QString &fileName, int systemError, const QString &systemText)
{
    const tWriteCause cause = WriteFailureCause(fileName, systemError);
    // Unknown passes the system's text through unchanged.
    if (cause == tWriteCause::Unknown)
        return systemText;
    QString text = WriteCauseText(cause);
    // Example: DiskFull gives "the disk is full", which comes back as "The disk is full."
    text[0] = text[0].toUpper();
    return text + u'.';
}
