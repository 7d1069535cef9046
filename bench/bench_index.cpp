// The criteria index over the scale database: a Normal search answered from
// it against the same search scanning VGDESCR, the raw scan of VGDESCR's
// bytes and the naive record reader; the live counts of every box; the
// index's build against a full plant table build; the load of its cache;
// and its bytes per description. Measured in the same run.
#include "bench_index_setup.h"

#include <QElapsedTimer>
#include <QFile>

#include <random>

using namespace benchsupport;

namespace {

// Trees of the first form code, 1 m or taller (as bench_search's selective).
void selective(TCriteriaBoxes &boxes, TSizeCriteria &sizes)
{
    boxes.ResetSelections();
    boxes.Box(0x21)->ToggleItem(1);
    sizes.height.SetMinIndex(5);
}

// Three forms at once (ALL): next to no plant, so the run is the walk and
// the verdicts alone, without the Summary List's writing.
void rare(TCriteriaBoxes &boxes, TSizeCriteria &)
{
    boxes.ResetSelections();
    TCriteriaBox &form = *boxes.Box(0x21);
    form.SetAllMode();
    form.ToggleItem(1);
    form.ToggleItem(2);
    form.ToggleItem(3);
}

void runSearch(benchmark::State &state, bool indexed, void (*setup)(TCriteriaBoxes &, TSizeCriteria &) = selective)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    TSizeCriteria sizes;
    setup(l.boxes, sizes);
    BenchSearchRun b(l, sizes);
    if (indexed)
        b.run.SetCriteriaAnswer(&LoadedIndex(l));
    b.time(state, skNormal, l.rawMs);
    if (indexed && !b.run.LastRunAnswered())
        state.SkipWithError("the index did not answer");
}

} // namespace

// The whole run as Run starts it, answered from the index: the walk, the
// filters, the description choice, the verdicts and the Summary List.
static void BM_IndexSearchSelective(benchmark::State &state) { runSearch(state, true); }
BENCHMARK(BM_IndexSearchSelective)->Unit(benchmark::kMillisecond);

// The same run reading and testing every record: the reference.
static void BM_ScanSearchSelective(benchmark::State &state) { runSearch(state, false); }
BENCHMARK(BM_ScanSearchSelective)->Unit(benchmark::kMillisecond);

// The run without the Summary List's writing: the walk, the filters, the
// description choice and the verdicts.
static void BM_IndexSearchRare(benchmark::State &state) { runSearch(state, true, rare); }
BENCHMARK(BM_IndexSearchRare)->Unit(benchmark::kMillisecond);

static void BM_ScanSearchRare(benchmark::State &state) { runSearch(state, false, rare); }
BENCHMARK(BM_ScanSearchRare)->Unit(benchmark::kMillisecond);

// The criteria decided for every description, no Summary List written.
static void BM_IndexVerdictsSelective(benchmark::State &state)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    TCriteriaIndex &index = LoadedIndex(l);
    TSizeCriteria sizes;
    selective(l.boxes, sizes);
    std::vector<std::uint8_t> verdicts;
    int passing = 0;
    QElapsedTimer timer;
    double totalMs = 0;
    for (auto _ : state) {
        timer.start();
        index.Answer(skNormal, l.boxes, sizes, TCriteriaTest::tSettings(), verdicts);
        totalMs += double(timer.nsecsElapsed()) / 1e6;
    }
    for (std::uint8_t v : verdicts)
        passing += v == TCriteriaAnswer::cvPass;
    state.counters["passing"] = passing;
    state.counters["raw_ms"] = l.rawMs;
    if (state.iterations() > 0)
        state.counters["x_raw"] = totalMs / double(state.iterations()) / l.rawMs;
}
BENCHMARK(BM_IndexVerdictsSelective)->Unit(benchmark::kMillisecond);

// The naive form of the rare search: every walked plant's record sought and
// read from the file, its form field taken as QString and tested for the
// three codes (the shrub rule applied), nothing written.
static void BM_NaiveIndexSearchRare(benchmark::State &state)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    TSizeCriteria sizes;
    rare(l.boxes, sizes);
    const TCriteriaBox &form = *l.boxes.Box(0x21);
    const QString codes[3] = {QString::fromLatin1(form.ItemCode(1)), QString::fromLatin1(form.ItemCode(2)),
                              QString::fromLatin1(form.ItemCode(3))};
    int matches = 0;
    for (auto _ : state) {
        NaiveTable table;
        if (!table.open(scaleDb() + "/VGdescr.dbf")) {
            state.SkipWithError("VGdescr.dbf unreadable");
            return;
        }
        matches = 0;
        for (const auto &[plant, descrNo] : walkedPlants(*l.db)) {
            if (!table.read(descrNo))
                continue;
            QString c2 = table.field(QStringLiteral("C2")).trimmed().toUpper();
            if (!c2.contains(QLatin1Char('1')))
                c2.prepend(QStringLiteral("1D"));
            if (c2.contains(codes[0]) && c2.contains(codes[1]) && c2.contains(codes[2]))
                ++matches;
        }
    }
    state.counters["matches"] = matches;
}
BENCHMARK(BM_NaiveIndexSearchRare)->Unit(benchmark::kMillisecond);

namespace {

// Every count of every box of the kind's pages, as one tick asks for them.
void liveCounts(benchmark::State &state, tSearchKind kind)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    IndexBench b(*found);
    selective(b.db.boxes, b.sizes);
    int matches = 0;
    for (auto _ : state)
        matches = b.index.Counts(b.search.run, kind, b.db.boxes, b.sizes).matches;
    state.counters["matches"] = matches;
}

} // namespace

// The Normal pages: every box but "Main Seasons".
static void BM_LiveCountsNormal(benchmark::State &state) { liveCounts(state, skNormal); }
BENCHMARK(BM_LiveCountsNormal)->Unit(benchmark::kMillisecond);

// The nine boxes of the Basic page.
static void BM_LiveCountsBasic(benchmark::State &state) { liveCounts(state, skBasic); }
BENCHMARK(BM_LiveCountsBasic)->Unit(benchmark::kMillisecond);

// The index built from VGDESCR (its snapshot read included).
static void BM_IndexBuild(benchmark::State &state)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    TCriteriaIndex index;
    PeakMemory peak;
    for (auto _ : state)
        index.Build(*l.db, l.boxes, tSizeRangeFactors());
    peak.report(state);
    state.counters["entries"] = index.Count();
    state.counters["bytes_per_entry"] = index.BytesPerEntry();
    // Per plant: the index's entries spread over the plants.
    state.counters["bytes_per_plant"] = double(index.BytesPerEntry()) * index.Count() / std::max(1, l.db->MaxPlantNo());
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);

// The index read from its cache file, checked and unpacked.
static void BM_IndexCacheLoad(benchmark::State &state)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    LoadedIndex(l); // writes the cache
    TCriteriaIndex index;
    bool cached = true;
    for (auto _ : state) {
        index.Load(*l.db, l.boxes, tSizeRangeFactors());
        cached = cached && index.LastFromCache();
    }
    if (!cached)
        state.SkipWithError("the cache was not used");
}
BENCHMARK(BM_IndexCacheLoad)->Unit(benchmark::kMillisecond);

// Random criteria sets through both roads: the index must list the scan's
// plants in the scan's order (one iteration: every set twice).
static void BM_IndexEqualsScanRandom(benchmark::State &state)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    TCriteriaIndex &index = LoadedIndex(l);
    TSizeCriteria sizes;
    BenchSearchRun b(l, sizes);
    std::mt19937 rng(1);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int sets = 0, differ = 0;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            l.boxes.ResetSelections();
            sizes.Reset();
            for (int k = pick(1, 3); k > 0; --k) {
                TCriteriaBox &box = l.boxes.At(pick(0, kCriteriaBoxCount - 1));
                if (box.Count() < 2)
                    continue;
                if (pick(0, 3) == 0 && !box.IsExclusion())
                    box.SetAllMode();
                if (pick(0, 3) == 0 && !box.IsExclusion())
                    box.SetAdvanced(true);
                for (int n = pick(1, 2); n > 0; --n)
                    box.SetItemState(pick(1, box.Count() - 1),
                                     box.IsAdvanced() && pick(0, 2) == 0 ? isGreyed : isChecked);
            }
            sizes.height.SetMinIndex(pick(0, 6));
            sizes.width.SetMaxIndex(pick(6, 12));
            const tSearchKind kind = pick(0, 2) == 0 ? skBasic : skNormal;
            b.run.SetCriteriaAnswer(nullptr);
            b.run.RunOrPause(kind);
            const std::vector<int> scan = b.summary.SummaryPlants();
            b.run.SetCriteriaAnswer(&index);
            b.run.RunOrPause(kind);
            differ += b.summary.SummaryPlants() != scan || !b.run.LastRunAnswered();
            ++sets;
        }
    }
    state.counters["sets"] = sets;
    if (differ > 0)
        state.SkipWithError("the index listed other plants than the scan");
}
BENCHMARK(BM_IndexEqualsScanRandom)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {

// A plant table built from the scale database's tables, no cache used or
// written; with an index given, the index follows the table's pass and is
// then loaded. False when the index did not take the pass's build.
bool buildFromTables(QuietServices &services, TDBFEngine &engine, TCriteriaIndex *index)
{
    TPlantDatabase db(services, engine);
    tPlantDatabaseOptions o;
    o.DatabaseFolder = scaleDb();
    o.NoCache = true;
    db.SetOptions(o);
    db.SetDatabaseFolder(scaleDb());
    if (index)
        index->FollowDescrPasses(db, [] { return tSizeRangeFactors(); });
    db.LoadDescriptionCodes();
    benchmark::DoNotOptimize(db.CreateVGPlNameTable());
    if (!index)
        return true;
    TCriteriaBoxes boxes;
    boxes.Fill(db.DescrCodes(), services);
    index->Load(db, boxes, tSizeRangeFactors());
    return index->LastFromPass();
}

} // namespace

// A full plant table build from the tables, for the index build's ratio.
static void BM_PlantTableFullBuild(benchmark::State &state)
{
    if (!requireScaleDb(state))
        return;
    QuietServices services;
    TDBFEngine engine;
    for (auto _ : state)
        buildFromTables(services, engine, nullptr);
}
BENCHMARK(BM_PlantTableFullBuild)->Unit(benchmark::kMillisecond);

// A first start without caches: the plant table built from the tables with
// the index gathered in the same pass over VGDESCR, then taken by Load.
// Against BM_PlantTableFullBuild plus BM_IndexBuild: what the shared pass saves.
static void BM_PlantTableFullBuildWithIndex(benchmark::State &state)
{
    if (!requireScaleDb(state))
        return;
    QuietServices services;
    TDBFEngine engine;
    bool fromPass = true;
    for (auto _ : state) {
        TCriteriaIndex index;
        fromPass = buildFromTables(services, engine, &index) && fromPass;
    }
    if (!fromPass)
        state.SkipWithError("the index was not taken from the table's pass");
}
BENCHMARK(BM_PlantTableFullBuildWithIndex)->Unit(benchmark::kMillisecond);

static void BM_RawScanVGDESCR(benchmark::State &state) { rawScanBaseline(state, "VGdescr.dbf"); }
BENCHMARK(BM_RawScanVGDESCR)->Unit(benchmark::kMillisecond);

static void BM_NaiveScanVGDESCR(benchmark::State &state) { naiveScanBaseline(state, "VGdescr.dbf"); }
BENCHMARK(BM_NaiveScanVGDESCR)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
