// The size table cache VGsizes.dat: the description size table as it was
// built from one VGDESCR file, so that a start whose plant table comes from
// the QuickLoad copy need not read all of VGDESCR again for the sizes.
//
// A cache is served only for the very file it was made from: its size, its
// modification time and its header's date and record count must all agree,
// and so must the number of descriptions the build found. Anything else, or
// any length, count or check sum out of place, means the table is built
// from VGDESCR as before.
//
// Layout (little-endian): the magic "VGSZ", a format number, the source
// (file size, modification time in milliseconds, the three header date
// bytes and a pad byte, the header's record count), the entry count, the
// count and total bytes of the distinct texts, the texts (a 16-bit length
// and UTF-8 bytes each), one entry per description (PLANT_NO, height text,
// width text, the texts as indexes), and an FNV-1a check sum of all before it.
#pragma once

#include "core/db/DescrCodes.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

inline const QString SizeCacheFileName = QStringLiteral("VGsizes.dat");

// What identifies a VGDESCR file.
struct tSizeSource {
    qint64 fileSize = -1;
    qint64 modified = -1; // milliseconds since the epoch
    std::uint8_t headerDate[3] = {0, 0, 0};
    std::int32_t headerRecords = -1;

    bool valid() const { return fileSize >= 32 && headerRecords >= 0; }
    bool operator==(const tSizeSource &) const = default;
};

// The stamp of a table file as it is now; not valid() when the file is
// missing or shorter than a table header.
tSizeSource SizeSourceOf(const QString &fileName);

enum class tSizeCacheResult : int {
    Loaded = 0,
    Missing = 1,   // no cache file
    Stale = 2,     // made from another VGDESCR, or for another count
    Damaged = 3,   // cut off, over-long, a length or index out of bounds, a wrong check sum
};

// Fills `table` from a cache made from `source` with exactly `count`
// entries. On any result but tSizeCacheResult::Loaded the table is left empty. What the
// cache may hold is bounded by `source` and `count`, never by the file.
tSizeCacheResult ReadSizeCacheBytes(const QByteArray &bytes, const tSizeSource &source, int count,
                                    TDescrSizesTable &table);
tSizeCacheResult ReadSizeCacheFile(const QString &fileName, const tSizeSource &source, int count,
                                   TDescrSizesTable &table);

// Empty when the table holds what no cache can carry (an over-long text, a
// PLANT_NO below -1).
QByteArray SizeCacheBytes(const TDescrSizesTable &table, const tSizeSource &source);
// Writes through a temporary file renamed into place; false when it cannot
// be written.
bool WriteSizeCacheFile(const QString &fileName, const TDescrSizesTable &table, const tSizeSource &source);

// The check sum that ends a cache, over the bytes before it.
std::uint64_t SizeCacheChecksum(const char *data, std::size_t size);
