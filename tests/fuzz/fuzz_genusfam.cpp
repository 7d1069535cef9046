// Feeds arbitrary bytes to the GenusFam.txt reader against a list of genera
// taken from the start of the input.
#include "core/db/GenusFamilies.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The first line names the genera (separated by commas), the rest is the file.
    const qsizetype nl = bytes.indexOf('\n');
    const QByteArray head = nl < 0 ? QByteArray() : bytes.left(nl);
    const QByteArray text = nl < 0 ? bytes : bytes.mid(nl + 1);
    QStringList genera;
    for (const QByteArray &g : head.split(','))
        genera << QString::fromLatin1(g);
    QStringList families;
    for (int i = 0; i < genera.size(); ++i)
        families << QStringLiteral("???");
    ApplyGenusFamText(text, genera, families);
    if (families.size() != genera.size())
        __builtin_trap();
    return 0;
}
