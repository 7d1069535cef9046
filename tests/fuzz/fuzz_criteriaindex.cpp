// Feeds arbitrary bytes to the criteria index cache reader, once as they come
// and once with the check sum made right, so that the bounds checks behind
// it are reached too. An index it accepts must write the very bytes it read,
// and every mask it gives must lie within its box's width.
#include "core/index/CriteriaIndex.h"

#include "FuzzSupport.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint64_t kTexts = 0x1234567890abcdefULL;

void readOne(const QByteArray &bytes, int count)
{
    TCriteriaIndex index;
    const tSizeRangeFactors factors;
    if (index.ReadCacheBytes(bytes, FuzzCacheSource(), count, factors, kTexts) != tIndexCacheResult::Loaded) {
        if (index.Count() != 0)
            std::abort();
        return;
    }
    if (index.Count() != count || index.CacheBytes() != bytes)
        std::abort();
    for (int d = 0; d <= count + 1; ++d)
        for (int b = 0; b < kIndexBoxCount; ++b) {
            const int w = index.BoxWidth(b);
            if (w < 32 && (index.Mask(d, b) >> w) != 0)
                std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The header the reader expects, so that mutations reach the entries.
    if (bytes.size() >= 60) {
        const tSizeSource s = FuzzCacheSource();
        const tSizeRangeFactors f;
        std::memcpy(bytes.data(), "VGIX", 4);
        qToLittleEndian<std::uint32_t>(1, bytes.data() + 4);
        qToLittleEndian<std::uint64_t>(std::uint64_t(s.fileSize), bytes.data() + 8);
        qToLittleEndian<std::uint64_t>(std::uint64_t(s.modified), bytes.data() + 16);
        std::memcpy(bytes.data() + 24, s.headerDate, 3);
        qToLittleEndian<std::uint32_t>(std::uint32_t(s.headerRecords), bytes.data() + 28);
        qToLittleEndian<std::uint64_t>(std::bit_cast<std::uint64_t>(f.minFactor), bytes.data() + 36);
        qToLittleEndian<std::uint64_t>(std::bit_cast<std::uint64_t>(f.maxFactor), bytes.data() + 44);
        qToLittleEndian<std::uint64_t>(kTexts, bytes.data() + 52);
    }
    int count = 20;
    if (bytes.size() >= 36)
        count = int(qFromLittleEndian<std::uint32_t>(bytes.constData() + 32) % 64);
    readOne(bytes, count);
    if (bytes.size() >= 8)
        readOne(WithChecksumMadeRight(bytes), count);
    return 0;
}
