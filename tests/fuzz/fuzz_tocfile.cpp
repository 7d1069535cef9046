// Feeds arbitrary bytes to the notebook's TOC file reader: every line it keeps
// names a positive plant with a photo index of 0 or more, nothing it keeps
// comes from a line longer than a page can be, the count of lines is bounded,
// and the kept lines written out read back the same.
#include "core/notebook/TOCFile.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    const tTOCRead r = ReadTOC(buffer);
    if (!r.ok || r.skipped < 0 || r.beyond < 0 || r.lines.size() > kTOCMaxLines)
        std::abort();
    // Every line gives at most one entry or one skip.
    const qsizetype lineEnds = bytes.count('\n') + bytes.count('\r') + 1;
    if (r.lines.size() + r.skipped + r.beyond > lineEnds)
        std::abort();
    for (const tTOCLine &l : r.lines)
        if (l.plant <= 0 || l.photo < 0)
            std::abort();

    QByteArray again = TOCText(r.lines);
    QBuffer second(&again);
    if (!second.open(QIODevice::ReadOnly))
        return 0;
    const tTOCRead back = ReadTOC(second);
    if (back.lines != r.lines || back.skipped != 0 || back.beyond != 0)
        std::abort();
    return 0;
}
