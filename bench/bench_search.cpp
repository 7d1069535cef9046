// A Normal search over the scale database against the raw scan of the same
// VGDESCR bytes and the naive record reader, measured in the same run.
//
// The database is loaded once (plant table, sizes, description codes); each
// iteration is one whole run as Run starts it: the walk in name order with
// the plant filters, the best description of every plant, the criteria test
// on its record, and the matches written to a Summary List in memory. The
// counter x_raw is the search time over the raw scan's time.
#include "BenchSupport.h"

#include "app/AppServices.h"
#include "db/PlantDatabase.h"
#include "search/CriteriaBoxes.h"
#include "search/SearchRun.h"
#include "search/SummaryList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

using namespace benchsupport;

namespace {

using Loaded = LoadedDatabase;
inline Loaded &loaded() { return loadedDatabase(); }

// One search of the given setup per iteration.
void runSearch(benchmark::State &state, tSearchKind kind, const std::function<void(TCriteriaBoxes &, TSizeCriteria &)> &setup)
{
    if (!requireScaleDb(state))
        return;
    Loaded &l = loaded();
    if (!l.ok) {
        state.SkipWithError("the scale database could not be loaded");
        return;
    }
    l.boxes.ResetSelections();
    TSizeCriteria sizes;
    setup(l.boxes, sizes);
    MemoryPage page;
    TSummaryList summary(page, *l.db, l.services);
    TRunControl control;
    control.SetRunState(rsIdle);
    control.SetPump([](bool) {}, 15);
    TSearchRun run(*l.db, l.services, control, summary, l.boxes, sizes);
    run.Options().matchesOff = true;
    run.Options().salesMode = false;
    run.Options().autoShow = false;

    QElapsedTimer timer;
    double totalMs = 0;
    for (auto _ : state) {
        timer.start();
        run.Start1Click(kind);
        totalMs += double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["matches"] = run.MatchCount();
    state.counters["plants"] = l.db->MaxPlantNo();
    state.counters["raw_ms"] = l.rawMs;
    if (state.iterations() > 0 && l.rawMs > 0)
        state.counters["x_raw"] = totalMs / double(state.iterations()) / l.rawMs;
}

} // namespace

// A selective Normal search: trees of the first form code, 1 m or taller.
static void BM_NormalSearchSelective(benchmark::State &state)
{
    runSearch(state, skNormal, [](TCriteriaBoxes &boxes, TSizeCriteria &sizes) {
        boxes.Box(0x21)->ToggleItem(1);
        sizes.height.SetMinIndex(5);
    });
}
BENCHMARK(BM_NormalSearchSelective)->Unit(benchmark::kMillisecond);

// Several boxes at once, in ALL and advanced modes: more tests per plant.
static void BM_NormalSearchManyBoxes(benchmark::State &state)
{
    runSearch(state, skNormal, [](TCriteriaBoxes &boxes, TSizeCriteria &) {
        boxes.Box(0x21)->ToggleItem(1);
        boxes.Box(0x21)->ToggleItem(2);
        boxes.Box(0x41)->ToggleItem(1);
        boxes.Box(0x37)->ToggleItem(2);
        TCriteriaBox &soil = *boxes.Box(0x42);
        soil.SetAdvanced(true);
        soil.DoubleClickItem(1); // excluded
        boxes.Box(0x49)->ToggleItem(2);
    });
}
BENCHMARK(BM_NormalSearchManyBoxes)->Unit(benchmark::kMillisecond);

// The scan with nothing chosen: every plant matches, so this measures the
// writing of the Summary List as well.
static void BM_NormalSearchAll(benchmark::State &state)
{
    runSearch(state, skNormal, [](TCriteriaBoxes &, TSizeCriteria &) {});
}
BENCHMARK(BM_NormalSearchAll)->Unit(benchmark::kMillisecond);

static void BM_RawScanVGDESCR(benchmark::State &state) { rawScanBaseline(state, "VGdescr.dbf"); }
BENCHMARK(BM_RawScanVGDESCR)->Unit(benchmark::kMillisecond);

static void BM_NaiveScanVGDESCR(benchmark::State &state) { naiveScanBaseline(state, "VGdescr.dbf"); }
BENCHMARK(BM_NaiveScanVGDESCR)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
