// Writing 1,000 plant descriptions as the Selected Plant page shows them
// (TDescriptionWriter over a page in memory, each plant read back from its
// leader line), beside the raw scan of the same 1,000 VGDESCR records and the
// naive reader that seeks, reads and takes every field of them as QString.
#include "BenchSupport.h"

#include "core/db/PlantDatabase.h"
#include "core/info/DescrLayout.h"
#include "core/info/DescrWriter.h"
#include "core/search/SummaryList.h"

#include <vector>

using namespace benchsupport;

namespace {

constexpr int kPlants = 1000;

// 1,000 described plants spread evenly over the name order, with the best
// description of each.
const std::vector<std::pair<int, int>> &describedPlants(const TPlantDatabase &db)
{
    // Built once, on the first call, from the database of that call; slot i takes walked plant
    // i*size/1000, so 60,000 walked plants give 0, 60, ..., 59,940, and 500 give each plant twice.
    static const std::vector<std::pair<int, int>> chosen = [&] {
        const auto all = walkedPlants(db);
        std::vector<std::pair<int, int>> out;
        // An empty list here is what loaded() turns into a skip.
        if (all.empty())
            return out;
        for (int i = 0; i < kPlants; ++i)
            out.push_back(all[std::size_t(i) * all.size() / kPlants]);
        return out;
    }();
    return chosen;
}

// Skips the benchmark when the database fails to load or has no described plants, so each
// benchmark below that calls it can use the list.
LoadedDatabase *loaded(benchmark::State &state)
{
    LoadedDatabase *l = loadedOrSkip(state);
    if (l && describedPlants(*l->db).empty()) {
        state.SkipWithError("the scale database has no described plants");
        return nullptr;
    }
    return l;
}

} // namespace

static void BM_Describe1000(benchmark::State &state)
{
    LoadedDatabase *l = loaded(state);
    if (!l)
        return;
    MemoryPage summaryPage;
    TSummaryList summary(summaryPage, *l->db, l->services);
    const TFixedPitchMeasure measure;
    TDescriptionWriter writer(*l->db, summary, measure);
    PeakMemory peak;
    int lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const auto &[plant, descrNo] : describedPlants(*l->db)) {
            char flag = ' ';
            int best = 0;
            // The best description is looked up again rather than taken from the list, and the
            // leader line is made and parsed back, as the page gets its plant.
            l->db->GetBestDescrNumber(plant, true, best, flag);
            const tPlantInfo info = summary.ExtractLeaderData(summary.LeaderLine(plant, flag));
            // A fresh page per plant, so lines sums each plant's own line count; the counter shows
            // the last iteration's total.
            MemoryPage page;
            writer.DisplayVGDESCR_Record(page, info);
            lines += page.LineCount();
        }
    }
    peak.report(state);
    state.counters["lines"] = lines;
}
BENCHMARK(BM_Describe1000)->Unit(benchmark::kMillisecond);

static void BM_RawScanDescribedRecords(benchmark::State &state)
{
    LoadedDatabase *l = loaded(state);
    if (!l)
        return;
    const QByteArray bytes = readAll(scaleDb() + "/VGdescr.dbf");
    TableLayout t;
    if (!readLayout(bytes, t)) {
        state.SkipWithError("VGdescr.dbf unreadable");
        return;
    }
    const auto *p = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    PeakMemory peak;
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const auto &[plant, descrNo] : describedPlants(*l->db)) {
            // descrNo is 1-based: a 500-byte header and 300-byte records put description 3 at byte
            // 1,100; records past the file's end are skipped.
            const std::int64_t off = t.headerBytes + std::int64_t(descrNo - 1) * t.recordBytes;
            if (off + t.recordBytes > bytes.size())
                continue;
            for (int i = 0; i < t.recordBytes; ++i)
                sum += p[off + i];
        }
        benchmark::DoNotOptimize(sum);
    }
    peak.report(state);
}
BENCHMARK(BM_RawScanDescribedRecords)->Unit(benchmark::kMillisecond);

// Every field of the 1,000 records as text: what a naive writer would read
// before composing a single line.
static void BM_NaiveScanDescribedRecords(benchmark::State &state)
{
    LoadedDatabase *l = loaded(state);
    if (!l)
        return;
    QStringList names;
    {
        // The field names come from the engine's slot once, outside the timed loop; its field
        // entries are indexed from 1.
        TDBFEngine &e = l->db->Engine();
        int count = 0;
        if (e.OpenCount(VGDESCR, DBFReadOnly, count) == 0) {
            const tDBFcollection *slot = e.Slot(VGDESCR);
            for (int i = 1; i <= slot->DBEntries; ++i)
                names << QString::fromLatin1(slot->DBFieldData[std::size_t(i)].FieldName);
            e.Close(VGDESCR);
        }
    }
    PeakMemory peak;
    for (auto _ : state) {
        // Opened inside the loop so the open and the header parse are timed with the reads.
        NaiveTable t;
        if (!t.open(scaleDb() + "/VGdescr.dbf")) {
            state.SkipWithError("VGdescr.dbf unreadable");
            return;
        }
        qsizetype chars = 0;
        for (const auto &[plant, descrNo] : describedPlants(*l->db)) {
            // Deleted or unreadable records are skipped and add nothing.
            if (!t.read(descrNo))
                continue;
            for (const QString &n : names)
                chars += t.field(n).trimmed().size();
        }
        benchmark::DoNotOptimize(chars);
    }
    peak.report(state);
    state.counters["fields"] = double(names.size());
}
BENCHMARK(BM_NaiveScanDescribedRecords)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
