// Photos are files from anywhere: JPEG and BMP bytes of any shape decode to a
// picture no larger than asked for, or to a message, and never to a giant
// allocation.
#include "imaging/PhotoImage.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the format the reader is told, the rest is the file.
    static const QByteArray formats[] = {"jpeg", "bmp", ""};
    const QByteArray &format = formats[data[0] % 3];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const tPhotoImage img = LoadPhotoImageFromData(bytes, QSize(256, 256), format);
    if (img.ok() == !img.error.isEmpty())
        std::abort();
    if (img.ok() && (img.image.width() > 256 || img.image.height() > 256))
        std::abort();
    return 0;
}
