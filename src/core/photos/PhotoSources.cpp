/*
 * Holds one viewer's photo search settings and runs the search for a plant. SetPhotoPaths fixes
 * the MAIN and PERSONAL roots and, when MAIN changes, rebuilds the contributor folder list whose
 * checks FilterPhotos later applies. The photo mode decides which renumbered plants' patterns
 * PlantPatterns adds, and the base-photos mode adds plants whose names are shortened forms of this
 * one. SearchPhotoFolders ties these together: it finds files under both roots, removes photos of
 * unchecked folders, thumbnails and types outside the mask, and sorts the main list by the type
 * order. Log lines go to the optional Log callback.
 */
#include "core/photos/PhotoSources.h"

#include "core/photos/PhotoCourtesy.h"
#include "core/photos/PhotoFinder.h"
#include "core/photos/PhotoNames.h"

#include <QFileInfo>

namespace {

QString withDelimiter(const QString &path)
{
    // An empty path stays empty, so folderExists still rejects it later.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

bool folderExists(const QString &path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

} // namespace

QString PhotoModeCaption(TpmPhotoMode mode)
{
    switch (mode) {
    case pmSpecified: return QStringLiteral("Specified Plant Photos Only");
    case pmLinked: return QStringLiteral("Include Directly Linked Plant Photos");
    default: return QStringLiteral("Include Extended Link Plant Photos");
    }
}

QString BasePhotosCaption(tBasePhotos mode)
{
    switch (mode) {
    case bpNever: return QStringLiteral(" No Base Plant Photos");
    case bpAlways: return QStringLiteral("Always Base Plant Photos");
    default: return QStringLiteral("Base Plant Photos if No Others");
    }
}

QString BasePhotosNotice()
{
    return QStringLiteral("You have requested inclusion of Base Plant Photos.\r\r"
                          "Note that linking plant species variants to Base Plants\r"
                          "can result in photographs which may not be fully\r"
                          "compliant with characteristics of the Selected Plant.\r"
                          "Examples: flower colour, foliage, shape differences.");
}

// Every type letter is allowed and the default order lists all 26 letters, so a fresh object
// neither filters out nor drops any photo by type.
TPhotoSources::TPhotoSources() : m_typeMask(kAllPhotoTypes), m_order(kDefaultPhotoOrder) {}

QString TPhotoSources::CleanMask(const QString &mask) { return CleanPhotoLetters(mask); }

void TPhotoSources::SetPhotoOrder(const QString &order)
{
    const QString clean = CleanPhotoLetters(order);
    // An order with no letters falls back to the default, because an empty order would make
    // ReorderPhotoNames drop every photo of a list of two or more.
    m_order = clean.isEmpty() ? kDefaultPhotoOrder : clean;
}

void TPhotoSources::SetPhotoPaths(const QString &photoMain, const QString &photoUser)
{
    if (!photoUser.isEmpty())
        m_user = withDelimiter(photoUser);
    if (!photoMain.isEmpty()) {
        const QString main = withDelimiter(photoMain);
        // The delimited forms are compared, so "photos" and "photos/" count as the same root and
        // keep the folder checks.
        if (main != m_main) {
            m_main = main;
            ReloadFolders();
        }
    }
}

bool TPhotoSources::SetBasePhotos(tBasePhotos mode)
{
    m_base = mode;
    // Returns true at most once per object and never for bpNever; choosing bpNever first leaves
    // the notice still due.
    if (mode == bpNever || m_baseNoticeShown)
        return false;
    m_baseNoticeShown = true;
    return true;
}

void TPhotoSources::ReloadFolders()
{
    // Rebuilding discards earlier checks, so every folder comes back checked.
    m_folders.clear();
    for (const QString &name : PhotoSubfolders(m_main)) {
        const QStringList courtesy = GetCourtesy(m_main + name + QLatin1String("/Photographs.txt"));
        // The supplier caption is the first entry GetCourtesy returns for the folder's
        // "Photographs.txt", or empty when it returns none.
        m_folders.append({name, courtesy.isEmpty() ? QString() : courtesy.first(), true});
    }
}

void TPhotoSources::SetFolderChecked(int index, bool checked)
{
    // Out-of-range indexes are ignored.
    if (index >= 0 && index < m_folders.size())
        m_folders[index].checked = checked;
}

void TPhotoSources::SetAllFolders(bool checked)
{
    for (tPhotoFolder &f : m_folders)
        f.checked = checked;
}

void TPhotoSources::ComplementFolders()
{
    for (tPhotoFolder &f : m_folders)
        f.checked = !f.checked;
}

QStringList TPhotoSources::FolderListRows() const
{
    QStringList rows{QStringLiteral("Folder*(Supplier)")};
    for (const tPhotoFolder &f : m_folders)
        rows << f.name + QLatin1String("*(") + f.supplier + QLatin1Char(')');
    qsizetype widest = 0;
    for (const QString &r : std::as_const(rows))
        widest = std::max(widest, r.indexOf(QLatin1Char('*')));
    for (QString &r : rows) {
        const qsizetype at = r.indexOf(QLatin1Char('*'));
        r.replace(at, 1, QString(widest - at + 3, QLatin1Char(' ')));
    }
    return rows;
}

QString TPhotoSources::PlantPatterns(const TPlantTable &table, int plantNo) const
{
    QStringList parts{CreatePhotoFileNames(plantNo)};
    // The renumbered plant's number, taken as 0 when plantNo is outside the table's range.
    const int newPlantNo = table.IsValidPlantRange(plantNo) ? table.At(plantNo).NewNumber : 0;
    // pmSpecified keeps only the plant's own pattern. pmLinked adds the new plant and the plant's
    // own old numbers. pmRelated also adds the new plant's other old numbers, skipping plantNo,
    // which is already the first part.
    if (m_mode != pmSpecified && newPlantNo > 0)
        parts << CreatePhotoFileNames(newPlantNo);
    if (m_mode == pmRelated && newPlantNo > 0)
        for (int was : table.WasPlantNumbers(newPlantNo))
            if (was != plantNo)
                parts << CreatePhotoFileNames(was);
    if (m_mode != pmSpecified)
        for (int was : table.WasPlantNumbers(plantNo))
            parts << CreatePhotoFileNames(was);
    // Empty parts from numbers below 1 vanish in the join.
    return JoinPhotoPatterns(parts);
}

void TPhotoSources::FilterPhotos(QStringList &list) const
{
    for (const tPhotoFolder &f : m_folders) {
        if (f.checked)
            continue;
        // The trailing "/" makes "Fern/" miss "Ferns/", while the prefix match still covers
        // subfolders of the unchecked folder; case is ignored.
        const QString lpath = m_main + f.name + QLatin1Char('/');
        // Walks backwards so that removeAt leaves the entries still to check in place.
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            const QString ppath = PhotoFolderOf(list.at(i));
            log(QStringLiteral("p FilterPhotos; Lpath: %1    ===>Ppath: %2").arg(lpath, ppath));
            if (ppath.startsWith(lpath, Qt::CaseInsensitive)) {
                log(QStringLiteral("p FilterPhotos; Marked as REMOVE"));
                list.removeAt(i);
            }
        }
    }
}

tPlantPhotos TPhotoSources::SearchPhotoFolders(const TPlantTable &table, int plantNo) const
{
    tPlantPhotos out;
    log(QStringLiteral("p Enter SearchPhotoFolders (SPF) ..."));
    // Plant numbers below 1 give empty lists without touching either root.
    if (plantNo < 1)
        return out;
    const QString patterns = PlantPatterns(table, plantNo);
    log(QStringLiteral("p .. Main Path: ") + m_main);
    if (folderExists(m_main)) {
        log(QStringLiteral("p .. MainPhotos: ") + patterns);
        out.main = FindPhotoFiles(m_main, patterns).files;
        if (out.main.isEmpty())
            log(QStringLiteral("p .. No Main Photos"));
        else
            log(QString::asprintf("p .. %d Main Photos (& Thumbs) Found", static_cast<int>(out.main.size())));
        for (qsizetype i = 0; i < out.main.size(); ++i)
            log(QString::asprintf("p .. #%d: ", static_cast<int>(i)) + out.main.at(i));

        // Base plants: the plant's name shortened a word at a time.
        if (m_base != bpNever && table.IsValidPlantNo(plantNo)) {
            const QString name = table.GetSortingPlantName(plantNo);
            log(QStringLiteral("p .. BaseSpecies In: ") + name);
            const qsizetype blank = name.indexOf(QLatin1Char(' '));
            const QString genus = blank < 0 ? name : name.left(blank);
            QString rest = blank < 0 ? QString() : name.mid(blank + 1).trimmed();
            // The name is cut from its end one word at a time, and the genus alone is never tried:
            // "Acer palmatum Red Dragon" tries "Acer palmatum Red", then "Acer palmatum", then
            // stops; a two-word name tries nothing.
            while (!rest.isEmpty()) {
                const qsizetype last = rest.lastIndexOf(QLatin1Char(' '));
                if (last < 0)
                    break;
                rest = rest.left(last).trimmed();
                log(QStringLiteral("p .. BaseSpecies Out: ") + rest);
                // With bpNoOther the lookup runs only while the main list is still empty. The
                // first base plant that yields any file, thumbnails included, ends the lookups for
                // shorter names, though the loop still shortens and logs.
                if (!(m_base == bpAlways || (m_base == bpNoOther && out.main.isEmpty())))
                    continue;
                const QString baseName = genus + QLatin1Char(' ') + rest;
                log(QStringLiteral("p .. New Base Name: ") + baseName);
                const int baseNo = table.FindPlantNo(baseName);
                log(QString::asprintf("p .. BasePlantNo: %d BaseNumber: %d", plantNo, baseNo));
                // Skips names that are not found and a shortened name that maps back to the plant
                // itself.
                if (baseNo <= 0 || baseNo == plantNo)
                    continue;
                // Base plants get only their own pattern, without the related numbers
                // PlantPatterns adds.
                const QString basePatterns = JoinPhotoPatterns({CreatePhotoFileNames(baseNo)});
                log(QStringLiteral("p .. BaseNames: ") + basePatterns);
                const QStringList found = FindPhotoFiles(m_main, basePatterns).files;
                if (found.isEmpty())
                    log(QStringLiteral("p .. No Base Photos"));
                else
                    log(QString::asprintf("p .. %d Base Photos (& Thumbs) Found", static_cast<int>(found.size())));
                // A file already listed is not added twice.
                for (const QString &f : found)
                    if (!out.main.contains(f))
                        out.main << f;
            }
        }
        // Folder filtering runs before thumbnail removal, so the deleted thumbnails logged are
        // only those of checked folders. Type filtering runs before reordering, so
        // ReorderPhotoNames sees only allowed types.
        FilterPhotos(out.main);
        int deleted = 0;
        for (const QString &r : RemoveThumbNails(out.main))
            log(QStringLiteral("p .. RemoveThumbNails, Deleted #%1: %2 ").arg(++deleted).arg(r));
        log(QString::asprintf("p .. RemoveThumbNails, Out %d", static_cast<int>(out.main.size())));
        FilterPhotoTypes(out.main, m_typeMask);
        ReorderPhotoNames(out.main, m_order);
    }
    log(QStringLiteral("p .. SPF User Path: ") + m_user);
    if (folderExists(m_user)) {
        // User photos use the same patterns but get no base-plant photos, no folder filter and no
        // reordering, and the thumbnails removed here are not logged.
        out.user = FindPhotoFiles(m_user, patterns).files;
        if (out.user.isEmpty())
            log(QStringLiteral("p .. No User Photos"));
        else
            log(QString::asprintf("p .. %d SPF User Photos (& Thumbs) Found", static_cast<int>(out.user.size())));
        RemoveThumbNails(out.user);
        FilterPhotoTypes(out.user, m_typeMask);
        log(QString::asprintf("p .. SPF User List Count Out #%d", static_cast<int>(out.user.size())));
    }
    log(QStringLiteral("p End SearchPhotoFolders"));
    return out;
}
