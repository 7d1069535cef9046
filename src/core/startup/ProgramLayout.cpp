/*
 * Decides whether the executables run from a build folder or from an installation, and gives the
 * folders each case reads and writes. ForProgramFolder picks Portable when the marker file is
 * present or the shared data folder is missing; otherwise it uses the XDG user folders.
 * CopySampleDatabase and WritableHelpCollection then copy shipped files into those writable
 * folders, keeping copies that already exist or are current.
 */
#include "core/startup/ProgramLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef PLANTORA_BIN_TO_DATA
// Relative to binDir: for "/usr/bin/" it gives "/usr/share/plantora/".
#define PLANTORA_BIN_TO_DATA "../share/plantora"
#endif

namespace {

QString withSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

QString xdgFolder(const char *variable, const QString &fallback)
{
    QString base = qEnvironmentVariable(variable);
    // An unset or relative value falls back to the home folder. With XDG_CACHE_HOME unset and the
    // home folder "/home/u", the result is "/home/u/.cache/Plantora/".
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + fallback;
    return withSlash(QDir::cleanPath(base)) + QStringLiteral("Plantora/");
}

} // namespace

QString tProgramLayout::MarkerFileName() { return QStringLiteral("plantora-build-folder"); }

QString tProgramLayout::UserDataFolder() { return xdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")); }

QString tProgramLayout::UserCacheFolder() { return xdgFolder("XDG_CACHE_HOME", QStringLiteral("/.cache")); }

tProgramLayout tProgramLayout::Portable(const QString &appDir)
{
    tProgramLayout l;
    l.binDir = l.appDir = l.dataDir = l.cacheDir = withSlash(appDir);
    return l;
}

tProgramLayout tProgramLayout::ForProgramFolder(const QString &binDir)
{
    // A marker rather than a look at whether the folder can be written: an
    // installed program run by root could write its folder, and must not.
    const QString bin = withSlash(binDir);
    const QString shared = withSlash(QDir::cleanPath(bin + QStringLiteral(PLANTORA_BIN_TO_DATA)));
    // A missing shared folder also gives a portable layout, so a build folder without the marker
    // is still treated as portable.
    if (QFileInfo::exists(bin + MarkerFileName()) || !QFileInfo(shared).isDir())
        return Portable(bin);
    tProgramLayout l;
    l.installed = true;
    l.binDir = bin;
    l.appDir = shared;
    l.dataDir = UserDataFolder();
    l.cacheDir = UserCacheFolder();
    return l;
}

QStringList DerivedDatabaseFiles()
{
    return {QStringLiteral("Genera.dat"),  QStringLiteral("Families.dat"), QStringLiteral("GenusFamAge.dat"),
            QStringLiteral("VGqryQL.dat"), QStringLiteral("VGsizes.dat"),  QStringLiteral("VGindex.dat")};
}

bool CopySampleDatabase(const QString &from, const QString &to, QString *error)
{
    const QDir source(from);
    if (!QDir().mkpath(to)) {
        if (error)
            *error = QStringLiteral("Could not make the folder ") + to;
        return false;
    }
    const QDir target(to);
    // Only the tables and their readable companions: the caches are the
    // user's own and are made where the user's caches live.
    for (const QFileInfo &f : source.entryInfoList(QDir::Files)) {
        // Files named in DerivedDatabaseFiles are skipped whatever their case.
        if (DerivedDatabaseFiles().contains(f.fileName(), Qt::CaseInsensitive))
            continue;
        const QString dest = target.filePath(f.fileName());
        // An existing file is kept, so running the copy again only fills in missing files.
        if (QFileInfo::exists(dest))
            continue;
        if (!QFile::copy(f.filePath(), dest)) {
            if (error)
                *error = QStringLiteral("Could not copy ") + f.filePath() + QStringLiteral(" to ") + dest;
            return false;
        }
        // A copy of a read-only installed file is the user's to change.
        QFile::setPermissions(dest, QFile::permissions(dest) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return true;
}

QString WritableHelpCollection(const QString &collection, const QString &folder)
{
    const QFileInfo shipped(collection);
    if (!shipped.isFile() || !QDir().mkpath(folder))
        return collection;
    const QDir target(folder);
    // The collection and the documentation file of the same base name: "Plantora.qhc" brings
    // "Plantora.qch". A file that is missing is skipped.
    const QStringList names = {shipped.fileName(), shipped.completeBaseName() + QStringLiteral(".qch")};
    for (const QString &name : names) {
        const QFileInfo from(shipped.dir().filePath(name));
        if (!from.isFile())
            continue;
        const QFileInfo to(target.filePath(name));
        // The same size and not older counts as current. Otherwise the old copy is removed first,
        // because QFile::copy does not overwrite.
        if (to.isFile() && to.size() == from.size() && to.lastModified() >= from.lastModified())
            continue;
        QFile::remove(to.filePath());
        // Any failed copy returns the shipped collection path instead of the copy.
        if (!QFile::copy(from.filePath(), to.filePath()))
            return collection;
        QFile::setPermissions(to.filePath(), QFile::permissions(to.filePath()) | QFileDevice::WriteOwner);
    }
    return target.filePath(shipped.fileName());
}
