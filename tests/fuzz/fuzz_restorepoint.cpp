// Restore points are read from outside bytes: any input gives lines with
// their errors, every readable value goes into a preferences store that
// writes and reads back the same, and that store saved as a restore point
// reads back without an error.
#include "core/restore/RestorePoints.h"
#include "core/shell/PrefsStore.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const tRestoreParse parse = ParseRestorePoint(RestorePointLines(bytes));
    int previous = 0;
    for (const tRestoreLine &e : parse.entries) {
        if (e.line <= previous || e.line > parse.lineCount || e.section.isEmpty())
            std::abort();
        previous = e.line;
    }
    for (const tRestoreLineError &e : parse.errors)
        if (e.line < 1 || e.line > parse.lineCount)
            std::abort();
    (void)RestoreErrorLines(parse);

    TPrefsStore store(QStringLiteral("/nonexistent/fuzz.ini"));
    for (const tRestoreLine &e : parse.entries)
        if (!e.isSection && (!store.WriteString(e.section, e.name, e.value)
                             || store.ReadString(e.section, e.name, QString()) != e.value))
            std::abort();
    TPrefsStore again(QStringLiteral("/nonexistent/fuzz.ini"));
    if (again.LoadFromText(store.SaveToText()) != tPrefsResult::Ok || again.SaveToText() != store.SaveToText())
        std::abort();

    const QStringList dump = DumpPreferences(again);
    const tRestoreParse round = ParseRestorePoint(RestorePointLines(RestorePointBytes(dump, QStringLiteral("f.Reg"), {})));
    if (!round.errors.isEmpty())
        std::abort();
    return 0;
}
