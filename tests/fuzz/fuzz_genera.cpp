// Feeds arbitrary bytes to the Genera.dat / Families.dat reader, from a file
// in a temporary folder as the program reads it.
#include "core/db/GenusFamilies.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QString name = dir.filePath(QStringLiteral("Genera.dat"));
    {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    QStringList genera;
    if (!ReadNameListFile(name, genera))
        return 0;
    // The same bytes as the family list beside it.
    QStringList families = ParseNameList(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    families.resize(genera.size());
    return 0;
}
