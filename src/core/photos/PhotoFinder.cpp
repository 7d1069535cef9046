/*
 * Walks a photo tree depth-first and collects the files whose names match a set of wildcard
 * patterns. TPhotoPatterns compiles the pattern string once. FindPhotoFiles trims the root, then
 * walk enters each folder, lists it with listFolder, appends the sorted matches and recurses into
 * the sorted subfolders. Cancel and OnFolder are checked on entering each folder, and a false
 * result passes up through every level, so the whole walk stops.
 */
#include "core/photos/PhotoFinder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

TPhotoPatterns::TPhotoPatterns(const QString &patterns)
{
    for (QString p : patterns.split(QLatin1Char(';'))) {
        p = p.trimmed();
        if (p.isEmpty())
            continue;
        tItem item;
        const qsizetype star = p.indexOf(QLatin1Char('*'));
        // A "?" or a second "*" needs a regular expression; e.g. "a*b*.jpg" goes there, while
        // "00123*.jpg" becomes prefix "00123" and suffix ".jpg".
        if (p.contains(QLatin1Char('?')) || p.count(QLatin1Char('*')) > 1) {
            item.isGeneral = true;
            item.general = QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                                              QRegularExpression::CaseInsensitiveOption);
        } else if (star < 0) {
            // With no wildcard, the whole name must equal the pattern, case aside.
            item.prefix = p;
            item.star = false;
        } else {
            item.prefix = p.left(star);
            item.suffix = p.mid(star + 1);
        }
        m_items << item;
    }
}

bool TPhotoPatterns::Matches(const QString &fileName) const
{
    for (const tItem &item : m_items) {
        if (item.isGeneral) {
            if (item.general.match(fileName).hasMatch())
                return true;
        } else if (!item.star) {
            if (fileName.compare(item.prefix, Qt::CaseInsensitive) == 0)
                return true;
        } else if (fileName.size() >= item.prefix.size() + item.suffix.size() &&
                   fileName.startsWith(item.prefix, Qt::CaseInsensitive) &&
                   fileName.endsWith(item.suffix, Qt::CaseInsensitive)) {
            // Reached only when the name is long enough to hold prefix and suffix apart, so
            // "ab*ba" does not match "aba".
            return true;
        }
    }
    return false;
}

namespace {

bool pathLess(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Names equal but for case fall back to an exact compare, so the order is total and
    // std::unique in walk removes only exact duplicates.
    return c != 0 ? c < 0 : a < b;
}

// One folder's entries by kind (names only), from the directory entries themselves: no
// file is stat()ed unless the file system leaves its kind open. Symbolic
// links to folders are not followed, so a link loop cannot trap the walk.
void listFolder(const QString &folder, const TPhotoPatterns &patterns, QStringList &files, QStringList &dirs)
{
    const QByteArray path = QFile::encodeName(folder);
    DIR *d = ::opendir(path.constData());
    if (!d)
        return;
    while (const dirent *e = ::readdir(d)) {
        const char *n = e->d_name;
        // Only "." and ".." are skipped; other dot names such as hidden files are kept.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        unsigned char type = e->d_type;
        // When the file system leaves d_type open, lstat supplies the kind without following a
        // link, and an entry lstat cannot read is skipped.
        if (type == DT_UNKNOWN) {
            struct stat st;
            const QByteArray full = path + '/' + n;
            if (::lstat(full.constData(), &st) != 0)
                continue;
            // A link seen through lstat becomes DT_UNKNOWN and is dropped, while a DT_LNK reported
            // by readdir is taken as a file.
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            dirs << QFile::decodeName(n);
        } else if (type == DT_REG || type == DT_LNK) {
            QString name = QFile::decodeName(n);
            if (patterns.Matches(name))
                files << std::move(name);
        }
    }
    ::closedir(d);
}

bool walk(const QString &folder, const TPhotoPatterns &patterns, const tFindOptions &options, tFindResult &out)
{
    // Relaxed ordering suffices because only the flag itself is shared.
    if (options.Cancel && options.Cancel->load(std::memory_order_relaxed))
        return false;
    // The folder is counted before OnFolder runs, so the first call reports 1.
    ++out.folders;
    if (options.OnFolder && !options.OnFolder(out.folders, static_cast<int>(out.files.size())))
        return false;
    // Names within one folder share its path, so sorting the names sorts
    // the full paths.
    QStringList files, dirs;
    listFolder(folder, patterns, files, dirs);
    std::sort(files.begin(), files.end(), pathLess);
    files.erase(std::unique(files.begin(), files.end()), files.end());
    const QString prefix = folder + QLatin1Char('/');
    for (const QString &f : std::as_const(files))
        out.files << prefix + f;
    std::sort(dirs.begin(), dirs.end(), pathLess);
    for (const QString &d : std::as_const(dirs))
        if (!walk(prefix + d, patterns, options, out))
            return false;
    return true;
}

} // namespace

tFindResult FindPhotoFiles(const QString &root, const QString &patterns, const tFindOptions &options)
{
    tFindResult out;
    QString folder = root;
    // Trailing separators are dropped but a lone "/" is kept, so the root "/" is still walked.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    const TPhotoPatterns compiled(patterns);
    // An empty pattern set or a root that is not a folder returns an empty result with stopped
    // false.
    if (folder.isEmpty() || compiled.IsEmpty() || !QFileInfo(folder).isDir())
        return out;
    // stopped is true only when Cancel or OnFolder ended the walk.
    out.stopped = !walk(folder, compiled, options, out);
    return out;
}

QStringList PhotoSubfolders(const QString &root)
{
    QDir dir(root);
    if (root.isEmpty() || !dir.exists())
        return {};
    // Hidden and system folders are listed too, as listFolder also keeps dot names.
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    std::sort(names.begin(), names.end(), pathLess);
    return names;
}
