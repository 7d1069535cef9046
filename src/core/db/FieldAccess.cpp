/*
 * Reads table fields through TDBFEngine, either by name for single reads, with error reporting
 * under the FieldErr switch, or through a tFieldPos resolved once per open table and then read
 * straight from the slot's record buffer. ResolveField checks that the field lies inside the
 * record, so FieldData and FieldBytes only add the displacement and point at or copy size bytes.
 */
#include "core/db/FieldAccess.h"

#include "core/base/AppServices.h"

int GetField(TDBFEngine &engine, TAppServices &services, int kind, int recNum, QByteArray &value, const QByteArray &name)
{
    char type = 0;
    QByteArray text;
    const int code = engine.GetField(kind, recNum, name, type, text);
    // Cleared in every case, so the caller's old value never survives a failed or unsupported
    // read.
    value.clear();
    if (code != 0) {
        if (services.Switches().FieldErr) {
            services.ShowNumberedError(1101, DBFErrorText(code) + QLatin1String(" Error: Could not access Field \"") +
                                                 QString::fromLatin1(name) + QLatin1String("\" in ") + DBFFileName(kind));
            value = QByteArrayLiteral("???");
        }
        return code;
    }
    switch (type) {
    case 'C':
    case 'D':
    case 'F':
    case 'L':
    case 'N':
        value = text;
        break;
    default:
        if (services.Switches().FieldErr) {
            services.LogPageLine(TAppServices::Numbered(1102, QLatin1String("Unknown field \"") + QChar(QLatin1Char(type)) +
                                                                  QLatin1String("\" in record ") + QString::number(recNum)));
            value = QByteArrayLiteral("???");
        }
        break;
    }
    return 0;
}

tFieldPos ResolveField(const TDBFEngine &engine, int slot, const QByteArray &name)
{
    tFieldPos pos;
    const tDBFcollection *s = engine.Slot(slot);
    const int index = engine.FieldIndex(slot, name);
    // Field indices run from 1 to DBEntries; every refusal returns the default tFieldPos, whose
    // displacement of -1 makes valid() and readable() false.
    if (!s || index < 1 || index > s->DBEntries)
        return pos;
    const tFieldData &f = s->DBFieldData[static_cast<std::size_t>(index)];
    // The engine refuses headers whose fields run past the record; check again
    // here so that no later read can leave the buffer.
    if (f.Displacement < 1 || f.Displacement + f.FieldSize > s->DBRecsize || s->DBRecsize > DBFMaxRecordSize)
        return pos;
    // Reached only when the field fits: with a record size of 100, displacement 90 and size 10
    // pass, while size 11 would have returned the empty position.
    pos.displacement = f.Displacement;
    pos.size = f.FieldSize;
    pos.type = f.FieldType;
    return pos;
}

const char *FieldData(const TDBFEngine &engine, int slot, const tFieldPos &pos, int &length)
{
    length = 0;
    if (!pos.readable())
        return nullptr;
    const std::uint8_t *rec = engine.RecordBuffer(slot);
    if (!rec)
        return nullptr;
    // The pointer goes into the buffer RecordBuffer returns rather than at a copy; FieldBytes is
    // the variant that copies.
    length = pos.size;
    return reinterpret_cast<const char *>(rec + pos.displacement);
}

QByteArray FieldBytes(const TDBFEngine &engine, int slot, const tFieldPos &pos)
{
    int length = 0;
    const char *data = FieldData(engine, slot, pos, length);
    return data ? QByteArray(data, length) : QByteArray();
}
