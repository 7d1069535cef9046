// The table engine's scan of VGDESCR against the raw-scan and naive baselines.
#include "BenchSupport.h"

#include "core/dbf/DBFEngine.h"

using namespace benchsupport;

// Same-run baselines over the same table: the raw scan of bytes already in memory, and the naive
// stdio reader that seeks and reads each record.
static void BM_RawScanVGDESCR(benchmark::State &state) { rawScanBaseline(state, "VGdescr.dbf"); }
BENCHMARK(BM_RawScanVGDESCR)->Unit(benchmark::kMillisecond);

static void BM_NaiveScanVGDESCR(benchmark::State &state) { naiveScanBaseline(state, "VGdescr.dbf"); }
BENCHMARK(BM_NaiveScanVGDESCR)->Unit(benchmark::kMillisecond);

static void BM_EngineScanVGDESCR(benchmark::State &state)
{
    if (!requireScaleDb(state))
        return;
    TDBFEngine engine;
    engine.InitAll(scaleDb());
    // Each iteration opens, counts, reads every record 1..count through the engine's buffer and
    // closes again, so the open and close are timed too; summing every byte matches the baselines'
    // checksum work.
    for (auto _ : state) {
        int count = 0;
        engine.OpenCount(VGDESCR, DBFReadOnly, count);
        // Record size read after the open, from the slot.
        const int size = engine.Slot(VGDESCR)->DBRecsize;
        std::uint64_t sum = 0;
        for (int n = 1; n <= count; ++n) {
            engine.ReadRecord(VGDESCR, n);
            const std::uint8_t *r = engine.RecordBuffer(VGDESCR);
            for (int i = 0; i < size; ++i)
                sum += r[i];
        }
        benchmark::DoNotOptimize(sum);
        engine.Close(VGDESCR);
    }
}
BENCHMARK(BM_EngineScanVGDESCR)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
