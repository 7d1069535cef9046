// The personal photo folder: where a user adds photos of their own. An
// installed program's shipped folder is read-only and shared by every user
// of the machine, so each user has one in their data folder.
#pragma once

#include "core/startup/ProgramLayout.h"

#include <QString>

// "My Photos/" in the user's data folder for an installed program, beside the
// program in a build folder.
QString PersonalPhotoFolder(const tProgramLayout &layout);
// The personal photo folder a preferences file names, or the default one when
// it names a folder inside the installation, where no user can add photos.
QString PersonalPhotoFolder(const tProgramLayout &layout, const QString &stored);
// The folder the command line reads: the one above, or, installed, the
// shipped sample's until the program's first start has made the user's.
QString ReadablePersonalPhotoFolder(const tProgramLayout &layout, const QString &stored = {});

// The user's personal photo folder `folder`, made when missing and then
// given the sample's personal photos from `sample` (so the sample shows as it
// does from a build folder). A folder that exists is left as it is. False,
// with `error` set, when the folder could not be made or a photo copied.
bool MakePersonalPhotoFolder(const QString &sample, const QString &folder, QString *error = nullptr);
