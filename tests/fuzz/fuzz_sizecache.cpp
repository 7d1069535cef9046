// Feeds arbitrary bytes to the size cache reader, once as they come and once
// with the check sum made right, so that the bounds checks behind it are
// reached too. A table it accepts must write a cache that loads as the same
// table.
#include "core/db/SizeCache.h"

#include "FuzzSupport.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void readOne(const QByteArray &bytes, const tSizeSource &source, int count)
{
    TDescrSizesTable table;
    if (ReadSizeCacheBytes(bytes, source, count, table) != tSizeCacheResult::Loaded) {
        if (table.Count() != 0)
            std::abort();
        return;
    }
    TDescrSizesTable again;
    if (table.Count() != count || ReadSizeCacheBytes(SizeCacheBytes(table, source), source, count, again) != tSizeCacheResult::Loaded)
        std::abort();
    for (int i = 1; i <= count; ++i) {
        const tDescrSizes &a = table.Entry(i), &b = again.Entry(i);
        if (a.PlantNo != b.PlantNo || a.HeightStr != b.HeightStr || a.WidthStr != b.WidthStr)
            std::abort();
    }
    QString h, w;
    for (int i = 0; i <= count + 1; ++i)
        table.GetDescrSizes(i, h, w);
    (void)table.SaveText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const tSizeSource source = FuzzCacheSource();
    // The expected count from the cache's own entry count field, kept small.
    int count = 20;
    if (bytes.size() >= 36)
        count = std::max(1, int(qFromLittleEndian<std::uint32_t>(bytes.constData() + 32) % 64));
    readOne(bytes, source, count);
    if (bytes.size() >= 8)
        readOne(WithChecksumMadeRight(bytes), source, count);
    return 0;
}
