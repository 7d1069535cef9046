// Feeds arbitrary bytes to the QuickLoad reader as a copy whose header dates
// may match the tables, and walks the table it accepts.
#include "core/db/QuickLoad.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    tQuickLoadExpect expect;
    expect.plnameDate = 100;
    expect.descrDate = 200;
    expect.tableLimit = 1000;
    expect.plnameCount = 800;
    expect.descrCount = 500;
    TPlantTable table;
    const tQuickLoadOutcome out = ReadQuickLoadBytes(bytes, expect, table);
    if (out.result == tQuickLoadResult::Loaded) {
        table.CreateSortedNameList();
        for (int p = 0; p <= table.MaxPlantNo() + 1; ++p) {
            int descr = 0;
            char flag = 0;
            table.GetBestDescrNumber(p, true, descr, flag);
            (void)table.GetAllCommonNames(p);
            (void)table.FindWasPlantNumbers(p);
        }
        (void)QuickLoadBytes(table, 100, 200);
    }
    (void)SplitFields(QString::fromUtf8(bytes.left(256)), 24);
    return 0;
}
