// Writing a file whole or not at all.
//
// Every file the program writes for the user or for itself (preferences, log
// files, saved pages, notebook contents, tables and caches) goes through
// here: the bytes go to a temporary file beside the target, which replaces
// the target only when every byte has reached it. The temporary file is
// written unbuffered, because a buffered write that the disk cuts short
// (disk full, file size limit) can lose its tail when the file is committed
// without any error being reported, and the target would then be replaced by
// the first part of the data.
#pragma once

#include <QByteArray>
#include <QString>

// True when `fileName` now holds exactly `data`. On false the old file (if
// any) is untouched, no temporary file is left, `error` (when given) says
// why as a sentence the user can act on ("The disk is full.", the system's
// words when the cause is not known) and `systemError` (when given) holds
// the system's error number of the failed step (0 when none was set).
bool WriteFileWhole(const QString &fileName, const QByteArray &data, QString *error = nullptr,
                    int *systemError = nullptr);
