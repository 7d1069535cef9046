// ProgramLayout: where a program of the project finds the files it ships and
// where it keeps the files it writes.
//
// A build folder is a portable application folder: the build writes a marker
// file beside the executables, and everything (database, caches, logs,
// restore points, notebook files) stays beside them as it always has.
// Without the marker the program is an installed one: its shipped files are
// read from <prefix>/share/plantora and what it writes goes only to the
// user's XDG folders, never under the installation prefix.
#pragma once

#include <QString>
#include <QStringList>

struct tProgramLayout {
    bool installed = false;
    QString binDir;   // the executables
    QString appDir;   // shipped files: Data/, Photos/, Styles/, help, tips
    QString dataDir;  // the user's own files: the database copy, logs, restore points, notebook files, form letters
    QString cacheDir; // caches, downloads, the help search index

    // The layout of the programs in binDir (all folders with a trailing "/").
    static tProgramLayout ForProgramFolder(const QString &binDir);
    // A portable layout: everything in appDir.
    static tProgramLayout Portable(const QString &appDir);
    // The file the build writes beside the executables.
    static QString MarkerFileName();
    // $XDG_DATA_HOME/Plantora/ and $XDG_CACHE_HOME/Plantora/ (defaults
    // ~/.local/share and ~/.cache; a relative value counts as unset).
    static QString UserDataFolder();
    static QString UserCacheFolder();
};

// The cache files the programs write beside a database's tables.
QStringList DerivedDatabaseFiles();

// Copies the files of the sample database from `from` into `to` (made when
// missing), leaving out files the programs derive from the tables. False,
// with `error` set, when a file could not be copied; files already in `to`
// are kept.
bool CopySampleDatabase(const QString &from, const QString &to, QString *error = nullptr);

// The help collection `collection` and the documentation files beside it
// copied into `folder` (when missing or older), because the help search
// keeps its index beside the collection. The copy's collection file, or
// `collection` itself when it could not be copied.
QString WritableHelpCollection(const QString &collection, const QString &folder);
