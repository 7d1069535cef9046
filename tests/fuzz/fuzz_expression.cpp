// Feeds arbitrary text to the keyword expression parser and evaluates the
// slots it fills: at most eight slots, each with a mode and a stripped
// keyword, and an evaluation that asks only for slots it fills.
#include "core/search/ExpressionParser.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    tKeyTable table;
    const tKeyParseResult r = ParseKeywords(text, table);
    if (r.Stored < 0 || r.Stored > MaxKeywords || r.Excess < 0 || (r.Excess > 0 && r.Stored != MaxKeywords))
        std::abort();
    for (int i = 0; i < MaxKeywords; ++i) {
        const tKeySet &k = table[static_cast<std::size_t>(i)];
        if ((i < r.Stored) != (k.KeyMode != kmNONE))
            std::abort();
        for (const QChar c : k.KeyString)
            if (IsKeyPunctuation(c.unicode()))
                std::abort();
    }
    const QByteArray hay = PreparedKeyword(text);
    CombineKeys(table, [&](int i) {
        if (i < 0 || i >= r.Stored)
            std::abort();
        return hay.contains(PreparedKeyword(table[static_cast<std::size_t>(i)].KeyString));
    });
    return 0;
}
