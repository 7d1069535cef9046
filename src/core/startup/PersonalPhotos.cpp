/*
 * Works out the personal photo folder from a program layout and a stored preference, and fills it
 * from the shipped sample the first time. The two-argument form falls back to the default whenever
 * the stored folder lies inside an installation.
 */
#include "core/startup/PersonalPhotos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString withSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString PersonalPhotoFolder(const tProgramLayout &layout)
{
    return (layout.installed ? layout.dataDir : layout.appDir) + QStringLiteral("My Photos/");
}

QString PersonalPhotoFolder(const tProgramLayout &layout, const QString &stored)
{
    if (stored.isEmpty())
        return PersonalPhotoFolder(layout);
    // The path is cleaned only for the test, so "/usr/share/plantora/x/../My Photos" still counts
    // as inside appDir. The stored spelling is what gets returned.
    const QString folder = withSlash(QDir::cleanPath(stored));
    if (layout.installed && (folder.startsWith(layout.appDir) || folder.startsWith(layout.binDir)))
        return PersonalPhotoFolder(layout);
    return withSlash(stored);
}

QString ReadablePersonalPhotoFolder(const tProgramLayout &layout, const QString &stored)
{
    const QString folder = PersonalPhotoFolder(layout, stored);
    // Until the user's default folder exists, reading goes to the shipped one beside the sample.
    if (layout.installed && folder == PersonalPhotoFolder(layout) && !QFileInfo(folder).isDir())
        return layout.appDir + QStringLiteral("My Photos/");
    return folder;
}

bool MakePersonalPhotoFolder(const QString &sample, const QString &folder, QString *error)
{
    // An existing folder is never refilled from the sample, even when it is empty.
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Could not make the folder ") + folder;
        return false;
    }
    const QDir target(folder);
    // Only plain files at the sample's top level are copied. A missing sample folder lists none
    // and still returns true.
    for (const QFileInfo &f : QDir(sample).entryInfoList(QDir::Files)) {
        const QString dest = target.filePath(f.fileName());
        if (!QFile::copy(f.filePath(), dest)) {
            if (error)
                *error = QStringLiteral("Could not copy ") + f.filePath() + QStringLiteral(" to ") + dest;
            return false;
        }
        QFile::setPermissions(dest, QFile::permissions(dest) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return true;
}
