// The plant table on the scale database: the full build from VGPLNAME and
// VGDESCR against the start from the QuickLoad copy, beside the raw-scan and
// naive-reader baselines over the same two tables.
//
// Run:  plantora-makedb --scale 60000 --out /tmp/scale
//       PLANTORA_SCALE_DB=/tmp/scale build/bin/bench_db
// The database folder is only read; the caches go to a temporary folder.
// "read MB" is what the process read from files during one iteration, so a
// table read twice would show.
#include "BenchSupport.h"

#include "support/RecordingServices.h"
#include "core/db/PlantDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <string>

using namespace benchsupport;

namespace {

// Bytes this process has read from files so far (Linux).
double readMegabytes()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return double(value) / (1024.0 * 1024.0);
    return 0;
}

struct BenchDb {
    QTemporaryDir cache;
    TRecordingServices services;
    TDBFEngine engine;

    BenchDb() { services.mainLog = false; }

    std::unique_ptr<TPlantDatabase> open(const QString &folder = scaleDb())
    {
        auto d = std::make_unique<TPlantDatabase>(services, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = folder;
        o.CacheFolder = cache.path();
        d->SetOptions(o);
        return d;
    }
};

double tablesMegabytes()
{
    const QString db = scaleDb() + "/";
    return double(QFile(db + "VGplname.dbf").size() + QFile(db + "VGdescr.dbf").size()) / (1024.0 * 1024.0);
}

void runBuild(benchmark::State &state, bool quickLoad, bool wholeLoad)
{
    if (!requireScaleDb(state))
        return;
    BenchDb b;
    if (quickLoad) {
        auto first = b.open();
        if (first->CreateVGPlNameTable() != 0) {
            state.SkipWithError("the scale database does not build");
            return;
        }
    }
    double read = 0;
    int plants = 0;
    PeakMemory peak;
    for (auto _ : state) {
        state.PauseTiming();
        auto d = b.open();
        if (!quickLoad)
            d->DeleteQuickLoad();
        b.services.pageLines.clear();
        const double before = readMegabytes();
        state.ResumeTiming();
        const int code = wholeLoad ? d->Load() : d->CreateVGPlNameTable();
        state.PauseTiming();
        read = readMegabytes() - before;
        plants = d->MaxPlantNo();
        // A QuickLoad start takes the sizes from their cache; a full build
        // makes them in its own pass over VGDESCR.
        if (code != 0 || d->LastLoadUsedQuickLoad() != quickLoad ||
            (wholeLoad && d->LastSizesFromCache() != quickLoad)) {
            state.SkipWithError("the start did not take the intended road");
            return;
        }
        state.ResumeTiming();
    }
    peak.report(state);
    state.counters["plants"] = plants;
    state.counters["read MB"] = read;
    state.counters["tables MB"] = tablesMegabytes();
}

// A copy of the scale database whose VGPLNAME and DES_CODE headers claim
// 10^9 records.
bool damagedCopy(const QString &to)
{
    const QDir from(scaleDb());
    for (const QString &name : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(name), to + "/" + name))
            return false;
    for (const char *name : {"VGplname.dbf", "Des_Code.dbf"}) {
        QFile f(to + "/" + name);
        const char claimed[4] = {'\x00', '\xCA', '\x9A', '\x3B'}; // 1000000000, little-endian
        if (!f.open(QIODevice::ReadWrite) || !f.seek(4) || f.write(claimed, 4) != 4)
            return false;
    }
    return true;
}

} // namespace

static void BM_RawScanPlantTables(benchmark::State &state)
{
    if (!requireScaleDb(state))
        return;
    const QByteArray names = readAll(scaleDb() + "/VGplname.dbf");
    const QByteArray descrs = readAll(scaleDb() + "/VGdescr.dbf");
    TableLayout n, d;
    if (!readLayout(names, n) || !readLayout(descrs, d)) {
        state.SkipWithError("tables unreadable");
        return;
    }
    PeakMemory peak;
    for (auto _ : state)
        benchmark::DoNotOptimize(rawScan(names, n) + rawScan(descrs, d));
    peak.report(state);
}
BENCHMARK(BM_RawScanPlantTables)->Unit(benchmark::kMillisecond);

static void BM_NaiveScanPlantTables(benchmark::State &state)
{
    if (!requireScaleDb(state))
        return;
    const QString names = scaleDb() + "/VGplname.dbf";
    const QString descrs = scaleDb() + "/VGdescr.dbf";
    TableLayout n, d;
    if (!readLayout(readAll(names).left(32), n) || !readLayout(readAll(descrs).left(32), d)) {
        state.SkipWithError("tables unreadable");
        return;
    }
    PeakMemory peak;
    for (auto _ : state)
        benchmark::DoNotOptimize(naiveScan(names, n) + naiveScan(descrs, d));
    peak.report(state);
}
BENCHMARK(BM_NaiveScanPlantTables)->Unit(benchmark::kMillisecond);

// CreateVGPlNameTable from the tables: plant pass, description pass (which
// also fills the size table), sorted names, side tables, the copy and the
// size cache written.
static void BM_PlantTableFullBuild(benchmark::State &state) { runBuild(state, false, false); }
BENCHMARK(BM_PlantTableFullBuild)->Unit(benchmark::kMillisecond);

// CreateVGPlNameTable from the QuickLoad copy: no table record is read.
static void BM_PlantTableQuickLoad(benchmark::State &state) { runBuild(state, true, false); }
BENCHMARK(BM_PlantTableQuickLoad)->Unit(benchmark::kMillisecond);

// The whole data side of a start (codes, genera, plant table, sizes) both ways:
// from the tables, or from the QuickLoad copy and the size cache.
static void BM_LoadFullBuild(benchmark::State &state) { runBuild(state, false, true); }
BENCHMARK(BM_LoadFullBuild)->Unit(benchmark::kMillisecond);

static void BM_LoadQuickLoad(benchmark::State &state) { runBuild(state, true, true); }
BENCHMARK(BM_LoadQuickLoad)->Unit(benchmark::kMillisecond);

// The whole start over tables whose headers claim 10^9 records: each
// reader takes only the records the files hold, so it costs what the full
// build of the same tables costs (BM_LoadFullBuild).
static void BM_LoadDamagedHeaders(benchmark::State &state)
{
    if (!requireScaleDb(state))
        return;
    QTemporaryDir copy;
    if (!copy.isValid() || !damagedCopy(copy.path())) {
        state.SkipWithError("the damaged copy could not be made");
        return;
    }
    BenchDb b;
    int plants = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto d = b.open(copy.path() + "/");
        d->DeleteQuickLoad();
        d->DeleteSizeCache();
        state.ResumeTiming();
        if (d->Load() != 0) {
            state.SkipWithError("the damaged copy did not load");
            return;
        }
        plants = d->MaxPlantNo();
    }
    state.counters["plants"] = plants;
}
BENCHMARK(BM_LoadDamagedHeaders)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
