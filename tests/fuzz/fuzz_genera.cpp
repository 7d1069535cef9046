// Feeds arbitrary bytes to the Genera.dat / Families.dat reader, from a file
// in a temporary folder as the program reads it.
#include "core/db/GenusFamilies.h"

#include "FuzzSupport.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = FuzzInputFile(QStringLiteral("Genera.dat"), data, size);
    if (name.isEmpty())
        return 0;
    QStringList genera;
    if (!ReadNameListFile(name, genera))
        return 0;
    // The same bytes as the family list beside it.
    QStringList families = ParseNameList(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    families.resize(genera.size());
    return 0;
}
