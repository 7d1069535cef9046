// Where a plant's photos come from: the MAIN and PERSONAL roots, the photos
// of related and base plants, the contributor folders that may be switched
// off, and the type mask and order the list is filtered and sorted by.
#pragma once

#include "core/db/PlantTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

enum TpmPhotoMode { pmSpecified = 0, pmLinked = 1, pmRelated = 2 };
enum tBasePhotos { bpNever = 0, bpAlways = 1, bpNoOther = 2 };

QString PhotoModeCaption(TpmPhotoMode mode);
QString BasePhotosCaption(tBasePhotos mode);
// The once-per-run note shown when base-plant photos are switched on.
QString BasePhotosNotice();

// A contributor folder: its name under the MAIN root, the caption shown in
// the folder list and whether its photos are listed.
struct tPhotoFolder {
    QString name;
    QString supplier; // first courtesy string of its "Photographs.txt"; empty when that file is empty
    bool checked = true;
};

// A plant's photos: full file names, main ones first in display order.
struct tPlantPhotos {
    QStringList main;
    QStringList user;
    int Count() const { return static_cast<int>(main.size() + user.size()); }
    QString At(int index) const
    {
        if (index < 0 || index >= Count())
            return QString();
        return index < main.size() ? main.at(index) : user.at(index - main.size());
    }
};

class TPhotoSources {
public:
    TPhotoSources();

    // Either root; an empty argument leaves that root unchanged. Roots are
    // kept with a trailing "/". A change of the MAIN root reloads the folder
    // list.
    void SetPhotoPaths(const QString &photoMain, const QString &photoUser);
    QString MainPhotoPath() const { return m_main; }
    QString UserPhotoPath() const { return m_user; }

    void SetPhotoMode(TpmPhotoMode mode) { m_mode = mode; }
    TpmPhotoMode GetPhotoMode() const { return m_mode; }
    // True the first time in the run a mode other than bpNever is chosen:
    // the caller then shows BasePhotosNotice().
    bool SetBasePhotos(tBasePhotos mode);
    // The stored mode taken back (preferences, defaults): no notice is due,
    // and the one of the run stays for the user's own choice.
    void RestoreBasePhotos(tBasePhotos mode) { m_base = mode; }
    tBasePhotos GetBasePhotosMode() const { return m_base; }

    void SetTypeMask(const QString &mask) { m_typeMask = CleanMask(mask); }
    QString TypeMask() const { return m_typeMask; }
    void SetPhotoOrder(const QString &order);
    QString PhotoOrder() const { return m_order; }

    // The folder list: first-level folders of the MAIN root, all checked.
    void ReloadFolders();
    const QList<tPhotoFolder> &Folders() const { return m_folders; }
    void SetFolderChecked(int index, bool checked);
    void SetAllFolders(bool checked);
    void ComplementFolders();
    // The rows shown: "Folder*(Supplier)" first, then "name*(supplier)" per
    // folder, with the "*" replaced by blanks so that every "(" lines up.
    QStringList FolderListRows() const;

    // The search patterns of a plant with those of its related plants (by the
    // photo mode): its new plant, the new plant's other old names, its own
    // old names.
    QString PlantPatterns(const TPlantTable &table, int plantNo) const;

    // The photos of a plant, main then user, filtered and ordered.
    tPlantPhotos SearchPhotoFolders(const TPlantTable &table, int plantNo) const;

    // Removes from a main list the photos of unchecked folders.
    void FilterPhotos(QStringList &list) const;

    // Photo log lines ("p ..."), written when set.
    std::function<void(const QString &)> Log;

private:
    static QString CleanMask(const QString &mask);
    void log(const QString &line) const
    {
        if (Log)
            Log(line);
    }

    QString m_main, m_user;
    TpmPhotoMode m_mode = pmRelated;
    tBasePhotos m_base = bpNoOther;
    bool m_baseNoticeShown = false;
    QString m_typeMask;
    QString m_order;
    QList<tPhotoFolder> m_folders;
};
