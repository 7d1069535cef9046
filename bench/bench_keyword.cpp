// A keyword search over the scale database against the raw scan of the same
// VGDESCR bytes, measured in the same run.
//
// Each iteration is one whole run as Run starts it on the Keyword page: the
// expression parsed, the walk in name order with the plant filters, the best
// description of every plant, the 25 note fields of its record stripped and
// lowered once and searched for each keyword, the matches written to a
// Summary List in memory. The counter x_raw is the search time over the raw
// scan's time.
#include "BenchSupport.h"

#include "app/AppServices.h"
#include "db/PlantDatabase.h"
#include "search/CriteriaBoxes.h"
#include "search/KeywordSearch.h"
#include "search/SearchRun.h"
#include "search/SizeRangeBox.h"
#include "search/SummaryList.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

using namespace benchsupport;

namespace {

using Loaded = LoadedDatabase;
inline Loaded &loaded() { return loadedDatabase(); }

void runKeyword(benchmark::State &state, const QString &expression)
{
    if (!requireScaleDb(state))
        return;
    Loaded &l = loaded();
    if (!l.ok) {
        state.SkipWithError("the scale database could not be loaded");
        return;
    }
    TSizeCriteria sizes;
    MemoryPage page;
    TSummaryList summary(page, *l.db, l.services);
    TRunControl control;
    control.SetRunState(rsIdle);
    control.SetPump([](bool) {}, 15);
    TSearchRun run(*l.db, l.services, control, summary, l.boxes, sizes);
    run.Options().matchesOff = true;
    run.Options().salesMode = false;
    run.Options().autoShow = false;
    TKeywordKindTest keyword;
    keyword.KeywordText = [&] { return expression; };
    run.SetKindTest(skKeyword, &keyword);

    QElapsedTimer timer;
    double totalMs = 0;
    for (auto _ : state) {
        timer.start();
        run.Start1Click(skKeyword);
        totalMs += double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["matches"] = run.MatchCount();
    state.counters["plants"] = l.db->MaxPlantNo();
    state.counters["raw_ms"] = l.rawMs;
    if (state.iterations() > 0 && l.rawMs > 0)
        state.counters["x_raw"] = totalMs / double(state.iterations()) / l.rawMs;
}

} // namespace

// A word that is rare in the notes: the time is the scan itself.
static void BM_KeywordRare(benchmark::State &state) { runKeyword(state, QStringLiteral("frost")); }
BENCHMARK(BM_KeywordRare)->Unit(benchmark::kMillisecond);

// A common word: many matches, so the Summary List is written as well.
static void BM_KeywordCommon(benchmark::State &state) { runKeyword(state, QStringLiteral("coastal")); }
BENCHMARK(BM_KeywordCommon)->Unit(benchmark::kMillisecond);

// Several slots with every operator: more searches per record.
static void BM_KeywordExpression(benchmark::State &state)
{
    runKeyword(state, QStringLiteral("sandy + coastal & dunes X frost ! weed"));
}
BENCHMARK(BM_KeywordExpression)->Unit(benchmark::kMillisecond);

static void BM_RawScanVGDESCR(benchmark::State &state) { rawScanBaseline(state, "VGdescr.dbf"); }
BENCHMARK(BM_RawScanVGDESCR)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
