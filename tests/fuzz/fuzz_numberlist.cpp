// Feeds arbitrary text to the number-list reader: every marked range must lie
// within 1..count, and the one-pass reader must read exactly the fields that
// reading field by field from the shrinking text gives.
#include "core/search/NumberList.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the count, the rest is the list.
    const int count = (data[0] << 8 | data[1]) - 100; // -100 .. 65435
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), static_cast<qsizetype>(size - 2));

    int previousLast = 0;
    for (const tNumberRange &r : NumberListRanges(text, count)) {
        if (r.First < 1 || r.Last > count || r.First > r.Last || r.First <= previousLast)
            std::abort();
        previousLast = r.Last;
    }

    // Field-by-field reading is quadratic; compare on short lists only.
    if (text.size() <= 512) {
        QString rest = text;
        TNumberListReader reader(text);
        while (!rest.isEmpty()) {
            const tNumberField slow = ReadNumberField(rest);
            if (reader.AtEnd())
                std::abort();
            const tNumberField fast = reader.ReadField();
            if (slow.Start != fast.Start || slow.End != fast.End)
                std::abort();
        }
        if (!reader.AtEnd())
            std::abort();
    }
    return 0;
}
