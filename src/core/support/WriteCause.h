// Why a file could not be written, in words the user can act on.
//
// A failed save must send the user to the real trouble: a full disk, a disk
// mounted read-only, a folder or file this user may not write, a folder in
// the file's place or a file in a folder's, or another copy of the program
// holding the file. The
// system's error number of the failed call decides when it is known;
// otherwise the file, its folder and its disk are looked at.
#pragma once

#include <QString>

enum class tWriteCause : int {
    Unknown = 0,
    DiskFull = 1,
    ReadOnlyDisk = 2,
    NoPermission = 3,
    NotAFile = 4,   // a folder (or another kind of entry) stands where the file should be
    Locked = 5,     // another running copy holds the file
    TooLarge = 6,   // larger than this process may write
    NoFolder = 7,   // the folder named for the file does not exist
    NotAFolder = 8, // a file stands where one of the file's folders should be
};

// systemError: errno of the failed call, 0 when not known.
tWriteCause WriteFailureCause(const QString &fileName, int systemError = 0);

// The cause a system error number (errno) names; Unknown for any other.
tWriteCause WriteCauseOfError(int systemError);

// "the disk is full", "the disk or folder is read-only", ...
QString WriteCauseText(tWriteCause cause);
// "Disk Full", "Read-Only Disk", "No Permission", "Not a File", "Locked", "Too Large", "No Folder",
// "Not a Folder", "Write Error"
QString WriteCauseName(tWriteCause cause);

// The last line of a failed save's message: the cause as a sentence ("The
// disk is full."), or, when no cause is known, the system's own words.
QString WriteFailureSentence(const QString &fileName, int systemError, const QString &systemText);
