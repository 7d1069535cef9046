/*
 * Writes a new, empty dBase table file in one go: it checks the field list against the engine's
 * limits, builds the header, one 32-byte descriptor per field, the terminator and an end mark, and
 * writes the buffer whole.
 */
#include "core/dbf/DBFWriter.h"
#include "core/support/WholeFile.h"

#include "core/dbf/DBFEngine.h"


#include <cstring>

int DBFCreateTable(const QString &fileName, const QList<DBFFieldDef> &fields, int year, int month, int day,
                   std::uint8_t languageDriver)
{
    if (fields.size() > DBFMaxFields)
        return DBFResult::BadHeader;
    // Starts at 1 for the deletion flag byte that precedes each record's fields; displacements
    // start there too.
    int recordSize = 1;
    for (const DBFFieldDef &f : fields) {
        if (f.size < 1 || f.size > 255 || f.name.isEmpty() || f.name.size() > 10)
            return DBFResult::BadHeader;
        recordSize += f.size;
    }
    if (recordSize > DBFMaxRecordSize)
        return DBFResult::BadHeader;

    // For example, two fields give 32 + 64 + 1 = 97 header bytes, the last holding 0x0D, and out
    // gets one more byte for the 0x1A end mark.
    const int headerBytes = 32 + 32 * static_cast<int>(fields.size()) + 1;
    QByteArray out(headerBytes + 1, '\0');
    tHDRrec h{};
    h.Desc = 0x03;
    // The byte holds only the year modulo 100.
    h.date[0] = static_cast<std::uint8_t>(year % 100);
    h.date[1] = static_cast<std::uint8_t>(month);
    h.date[2] = static_cast<std::uint8_t>(day);
    h.Recs = 0;
    h.HeaderBytes = static_cast<std::int16_t>(headerBytes);
    h.RecBytes = static_cast<std::int16_t>(recordSize);
    h.DB4LgID = languageDriver;
    DBFEncodeHeader(h, reinterpret_cast<std::uint8_t *>(out.data()));
    int displacement = 1;
    for (int i = 0; i < fields.size(); ++i) {
        const DBFFieldDef &f = fields.at(i);
        char *d = out.data() + 32 + 32 * i;
        // Names are not padded; the rest of the descriptor stays zero from out's initialisation,
        // so a 10-byte name still ends with a zero byte.
        std::memcpy(d, f.name.constData(), static_cast<std::size_t>(f.name.size()));
        d[11] = f.type;
        // Displacement in the record, as dBase IV writers fill it in.
        d[12] = static_cast<char>(displacement & 0xFF);
        d[13] = static_cast<char>((displacement >> 8) & 0xFF);
        d[16] = static_cast<char>(f.size);
        d[17] = static_cast<char>(f.decimals);
        displacement += f.size;
    }
    out[headerBytes - 1] = 0x0D;
    out[headerBytes] = 0x1A;

    if (!WriteFileWhole(fileName, out))
        return DBFResult::WriteError;
    return 0;
}
