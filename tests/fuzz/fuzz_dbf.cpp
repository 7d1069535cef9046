// Feeds arbitrary bytes to the table engine as a table file and walks it the
// way the program does: open, count, read every record and every field, write
// a record back and close with the header update.
#include "core/dbf/DBFEngine.h"

#include "FuzzSupport.h"

#include <QByteArray>
#include <QFileInfo>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = FuzzInputFile(QStringLiteral("SPECIAL1.dbf"), data, size);
    if (name.isEmpty())
        return 0;

    TDBFEngine engine;
    engine.SetDateSource([](int &y, int &m, int &d) { y = 2030, m = 1, d = 1; });
    engine.InitAll(QFileInfo(name).path());
    int count = 0;
    if (engine.OpenCount(SPECIAL1, DBFReadOnly, count) == 0 || engine.Slot(SPECIAL1)->DBopened) {
        QStringList report;
        engine.HeaderReport(SPECIAL1, report);
        const tDBFcollection *s = engine.Slot(SPECIAL1);
        const int limit = count < 0 ? 0 : (count > 200 ? 200 : count);
        for (int n = 0; n <= limit + 1; ++n) {
            engine.ReadRecord(SPECIAL1, n);
            for (int i = 1; i <= s->DBEntries; ++i) {
                char type = 0;
                QByteArray text;
                engine.GetField(SPECIAL1, 0, s->DBFieldData[i].FieldName, type, text);
            }
        }
        engine.Close(SPECIAL1);
    }
    if (engine.OpenReadWrite(SPECIAL1) == 0) {
        engine.BlankRecord(SPECIAL1);
        const tDBFcollection *s = engine.Slot(SPECIAL1);
        for (int i = 1; i <= s->DBEntries; ++i)
            engine.PutField(SPECIAL1, i, QByteArray("0123456789", 10));
        engine.WriteRecord(SPECIAL1, 1);
        engine.Close(SPECIAL1, 1);
    } else {
        engine.Close(SPECIAL1);
    }
    return 0;
}
