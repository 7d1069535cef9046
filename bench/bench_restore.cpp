// Restore points at the largest size that is read (4 MiB): reading and
// parsing the file, applying it to the preferences with its automatic
// restore point first, and listing the restored preferences as the Restore
// Point Manager does when it opens. Each grows with the number of values
// alone; the counter "values" gives that number. The limit beside them,
// BM_RawScanRestorePoint, only splits the file's bytes into lines.
#include "core/restore/RestorePoints.h"
#include "core/shell/PrefsStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A restore point of just under the size limit: ten sections of values
// whose names and texts look like the program's own.
struct tBigPoint {
    QTemporaryDir dir;
    QString file;
    QByteArray bytes;
    int values = 0;

    tBigPoint()
    {
        QStringList lines;
        qint64 size = 0;
        int section = 0;
        while (size < kMaxRestorePointSize - 4096) {
            if (values % 2000 == 0) {
                lines << QString() << QStringLiteral("SubKey=") + RestorePointSections().at(section++ % 10);
                size += lines.last().size() + 4;
            }
            lines << QStringLiteral("Value%1=%2,%3,Times New Roman,$00FFEEDD").arg(values).arg(values % 97).arg(values % 13);
            size += lines.last().size() + 2;
            ++values;
        }
        bytes = RestorePointBytes(lines, QStringLiteral("Big.Reg"), QDateTime(QDate(2025, 3, 3), QTime(14, 5)));
        file = dir.filePath(QStringLiteral("Big.Reg"));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
};

tBigPoint &bigPoint()
{
    static tBigPoint point;
    return point;
}

} // namespace

// The limit: the file's bytes, already read, split into lines.
static void BM_RawScanRestorePoint(benchmark::State &state)
{
    tBigPoint &p = bigPoint();
    for (auto _ : state)
        benchmark::DoNotOptimize(RestorePointLines(p.bytes).size());
    state.counters["values"] = p.values;
    state.SetBytesProcessed(state.iterations() * p.bytes.size());
}
BENCHMARK(BM_RawScanRestorePoint)->Unit(benchmark::kMillisecond);

// Read and parse: every line checked before anything is written.
static void BM_ParseRestorePoint(benchmark::State &state)
{
    tBigPoint &p = bigPoint();
    for (auto _ : state) {
        QStringList lines;
        ReadRestorePointFile(p.file, lines);
        benchmark::DoNotOptimize(ParseRestorePoint(lines).ValueCount());
    }
    state.counters["values"] = p.values;
    state.SetBytesProcessed(state.iterations() * p.bytes.size());
}
BENCHMARK(BM_ParseRestorePoint)->Unit(benchmark::kMillisecond);

// The restore as the manager runs it: the current preferences saved as the
// automatic restore point, every value written and read back, the file
// written whole and every value read back from it.
static void BM_ApplyRestorePoint(benchmark::State &state)
{
    tBigPoint &p = bigPoint();
    QStringList lines;
    ReadRestorePointFile(p.file, lines);
    const tRestoreParse parse = ParseRestorePoint(lines);
    QTemporaryDir work;
    const QString prefs = work.filePath(QStringLiteral("Plantora.ini"));
    const QString folder = work.filePath(QStringLiteral("Reg"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(prefs);
        QDir(folder).removeRecursively();
        state.ResumeTiming();
        const tRestoreOutcome out =
            RestoreWithUndoPoint(prefs, folder, parse, QDateTime(QDate(2025, 3, 3), QTime(14, 5, round++ % 60)));
        if (out.result != tRestoreResult::Ok) {
            state.SkipWithError("the restore failed");
            return;
        }
    }
    state.counters["values"] = p.values;
}
BENCHMARK(BM_ApplyRestorePoint)->Unit(benchmark::kMillisecond);

// Opening the manager after that restore: the preferences read and listed
// as restore point lines.
static void BM_ListRestoredPreferences(benchmark::State &state)
{
    tBigPoint &p = bigPoint();
    QStringList lines;
    ReadRestorePointFile(p.file, lines);
    QTemporaryDir work;
    const QString prefs = work.filePath(QStringLiteral("Plantora.ini"));
    if (ApplyRestorePoint(prefs, ParseRestorePoint(lines)).result != tRestoreResult::Ok) {
        state.SkipWithError("the restore failed");
        return;
    }
    for (auto _ : state) {
        TPrefsStore store(prefs);
        store.Open();
        benchmark::DoNotOptimize(DumpPreferences(store).size());
    }
    state.counters["values"] = p.values;
}
BENCHMARK(BM_ListRestoredPreferences)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
