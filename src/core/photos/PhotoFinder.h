// The recursive file finder of the photo trees. Patterns are ";"-separated
// wildcards matched without regard to case; hidden and read-only files are
// found too. The tree is walked depth-first in alphabetical path order and,
// within a folder, the matches are appended sorted by name.
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class TPhotoPatterns {
public:
    explicit TPhotoPatterns(const QString &patterns);
    bool Matches(const QString &fileName) const;
    bool IsEmpty() const { return m_items.isEmpty(); }

private:
    // The common patterns ("00123*.jpg", "*T.bmp") are a prefix and a suffix
    // around one "*", matched without a regular expression; a pattern with
    // "?" or several "*" goes through one.
    struct tItem {
        QString prefix, suffix;
        bool star = true;
        QRegularExpression general;
        bool isGeneral = false;
    };
    QList<tItem> m_items;
};

struct tFindOptions {
    // Called on entering each folder, with the number of folders entered so
    // far and the files found so far; the walk stops when it returns false.
    std::function<bool(int folders, int files)> OnFolder;
    // Checked between folders: another thread may stop the walk.
    const std::atomic<bool> *Cancel = nullptr;
};

struct tFindResult {
    QStringList files; // full names
    int folders = 0;   // folders entered, the root included
    bool stopped = false;
};

// Every file below `root` (which may lack its trailing "/") matching the
// patterns. A root that does not exist yields nothing.
tFindResult FindPhotoFiles(const QString &root, const QString &patterns, const tFindOptions &options = {});

// The first-level subfolders of `root`, sorted, without "." and "..".
QStringList PhotoSubfolders(const QString &root);
