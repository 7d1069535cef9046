// What the fuzz targets share: the table a cache says it was made from, the
// same bytes once more with the check sum made right (so that the checks
// behind the sum are reached too), and the bytes as a file for readers that
// only read files.
#pragma once

#include "core/db/SizeCache.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstddef>
#include <cstdint>

// The source table the fuzzed caches claim to describe.
inline tSizeSource FuzzCacheSource()
{
    tSizeSource s;
    s.fileSize = 4096;
    s.modified = 1700000000000;
    s.headerDate[0] = 124;
    s.headerDate[1] = 5;
    s.headerDate[2] = 17;
    s.headerRecords = 20;
    return s;
}

// The bytes with their last eight replaced by the check sum of the rest;
// bytes shorter than a sum come back as they are.
inline QByteArray WithChecksumMadeRight(QByteArray bytes)
{
    if (bytes.size() < 8)
        return bytes;
    const qsizetype at = bytes.size() - 8;
    char sum[8];
    qToLittleEndian<std::uint64_t>(SizeCacheChecksum(bytes.constData(), std::size_t(at)), sum);
    bytes.replace(at, 8, sum, 8);
    return bytes;
}

// The input written as `name` in a temporary folder kept for the whole run;
// an empty path when it could not be written.
inline QString FuzzInputFile(const QString &name, const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    return path;
}
