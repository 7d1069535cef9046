// Information files beside the photos come from contributors: any bytes give
// a courtesy list of single lines, and the same bytes taken as a file name
// give a plant number of five digits and a thumbnail that leads back to it.
#include "core/photos/PhotoCourtesy.h"
#include "core/photos/PhotoNames.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList courtesy = ParseCourtesy(bytes);
    if (bytes.isEmpty() != courtesy.isEmpty())
        std::abort();
    for (const QString &line : courtesy)
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            std::abort();
    // The same bytes taken as a file name.
    const QString name = QString::fromLatin1(bytes);
    const int plant = PhotoPlantNumber(name);
    if (plant < 0 || plant > 99999)
        std::abort();
    if (PhotoOfThumbnail(ThumbnailName(name)) != name)
        std::abort();
    return 0;
}
