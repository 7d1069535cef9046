// What the criteria index advises, over the scale database: the ranking of
// every box not used yet (the live counts of the page and the figure of each
// box; the target is the live counts' 16 ms) with nothing ticked, when every
// plant is spread, and after one tick; the 20 plants most like one, all
// plants compared (target 20 ms), against a naive form that takes each
// description's masks through the index's checked accessor and sorts every
// plant; the raw scan of VGDESCR's bytes as the limit. Measured in the same run.
#include "bench_index_setup.h"

#include "core/index/BoxRanking.h"
#include "core/index/CriteriaIndex.h"
#include "core/index/PlantSimilarity.h"

#include <algorithm>
#include <bit>

using namespace benchsupport;

namespace {

void ranking(benchmark::State &state, tSearchKind kind, bool tick)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    l.boxes.ResetSelections();
    if (tick)
        l.boxes.Box(0x21)->ToggleItem(1);
    IndexBench b(l);
    std::size_t ranked = 0;
    int listed = 0;
    for (auto _ : state) {
        const std::vector<tBoxRank> r = RankNextBoxes(b.index, b.search.run, kind, l.boxes, b.sizes);
        ranked = r.size();
        listed = r.empty() ? 0 : r.front().listed;
    }
    state.counters["boxes"] = double(ranked);
    state.counters["listed"] = listed;
    state.counters["raw_ms"] = l.rawMs;
    l.boxes.ResetSelections();
}

// The plant the similarity benchmarks ask about: the first with a description.
int askedPlant(LoadedDatabase &l)
{
    const auto walked = walkedPlants(*l.db);
    return walked.empty() ? 0 : walked.front().first;
}

} // namespace

// Nothing ticked: every plant with a description is spread over every box.
static void BM_BestNextNormal(benchmark::State &state) { ranking(state, skNormal, false); }
BENCHMARK(BM_BestNextNormal)->Unit(benchmark::kMillisecond);

// One form ticked: the boxes left ranked over the plants it lists.
static void BM_BestNextNormalTicked(benchmark::State &state) { ranking(state, skNormal, true); }
BENCHMARK(BM_BestNextNormalTicked)->Unit(benchmark::kMillisecond);

static void BM_BestNextBasic(benchmark::State &state) { ranking(state, skBasic, false); }
BENCHMARK(BM_BestNextBasic)->Unit(benchmark::kMillisecond);

// The 20 closest of every plant (no sales filter, old names hidden).
static void BM_SimilarPlants(benchmark::State &state)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    IndexBench b(l);
    const int plant = askedPlant(l);
    int compared = 0;
    double best = 0;
    for (auto _ : state) {
        const tSimilarAnswer a = SimilarPlants(b.index, b.search.run, plant, 20);
        compared = a.compared;
        best = a.plants.empty() ? 0 : a.plants.front().score;
    }
    if (compared == 0)
        state.SkipWithError("no plant was compared");
    state.counters["compared"] = compared;
    state.counters["best"] = best;
    state.counters["raw_ms"] = l.rawMs;
}
BENCHMARK(BM_SimilarPlants)->Unit(benchmark::kMillisecond);

// The same answer the plain way: every box of every description through the
// checked Mask(), the same score, every plant sorted.
static void BM_NaiveSimilarPlants(benchmark::State &state)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    TCriteriaIndex &index = LoadedIndex(l);
    const int plant = askedPlant(l);
    const auto walked = walkedPlants(*l.db);
    int self = 0;
    for (const auto &[p, d] : walked)
        if (p == plant)
            self = d;
    auto sizeScore = [](std::uint8_t a, std::uint8_t b) {
        const int steps = std::abs((a & 15) - (b & 15)) + std::abs((a >> 4) - (b >> 4));
        return std::max(0.0, 1.0 - steps / 8.0);
    };
    std::size_t kept = 0;
    for (auto _ : state) {
        std::vector<std::pair<double, int>> all;
        for (const auto &[p, d] : walked) {
            if (p == plant || index.ReadCode(d) != 0)
                continue;
            double sum = 0;
            int n = 2;
            for (int box = 0; box < kIndexBoxCount; ++box) {
                const std::uint32_t a = index.Mask(self, box), m = index.Mask(d, box);
                if ((a | m) == 0)
                    continue;
                ++n;
                sum += double(std::popcount(a & m)) / std::popcount(a | m);
            }
            for (int k = 0; k < 2; ++k)
                sum += sizeScore(index.SizePlaces(self)[std::size_t(k)], index.SizePlaces(d)[std::size_t(k)]);
            all.emplace_back(-sum / n, p);
        }
        std::sort(all.begin(), all.end());
        kept = std::min<std::size_t>(20, all.size());
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_NaiveSimilarPlants)->Unit(benchmark::kMillisecond);

static void BM_RawScanVGDESCR(benchmark::State &state) { rawScanBaseline(state, "VGdescr.dbf"); }
BENCHMARK(BM_RawScanVGDESCR)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
