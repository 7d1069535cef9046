// A Normal search over the scale database against the raw scan of the same
// VGDESCR bytes and the naive record reader, measured in the same run.
//
// The database is loaded once (plant table, sizes, description codes); each
// iteration is one whole run as Run starts it: the walk in name order with
// the plant filters, the best description of every plant, the criteria test
// on its record, and the matches written to a Summary List in memory. The
// counter x_raw is the search time over the raw scan's time.
//
// The naive forms walk the same plants, seek and read each description record
// from the file, take the fields the criteria need as QString and test them;
// their match count must equal the search's.
#include "BenchSupport.h"

#include "core/base/AppServices.h"
#include "core/db/PlantDatabase.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/NumberListSearch.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

using namespace benchsupport;

using Setup = std::function<void(TCriteriaBoxes &, TSizeCriteria &)>;

namespace {

// One search of the given setup per iteration.
void runSearch(benchmark::State &state, tSearchKind kind, const Setup &setup)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    l.boxes.ResetSelections();
    TSizeCriteria sizes;
    setup(l.boxes, sizes);
    BenchSearchRun b(l, sizes);
    b.time(state, kind, l.rawMs);
    state.counters["plants"] = l.db->MaxPlantNo();
}

// The criteria the benchmarks use, tested the straightforward way: each codes
// field as upper-case text searched for every wanted and excluded code, the
// plant sizes converted from their text. (Boxes of the seasons, water and
// warnings rules are not among them.)
class NaiveCriteria {
public:
    NaiveCriteria(const TCriteriaBoxes &boxes, const TSizeCriteria &sizes, bool full) : m_sizes(sizes)
    {
        std::vector<std::uint8_t> codes = {0x21, 0x41, 0x42, 0x43, 0x44, 0x46, 0x48, 0x45, 0x63};
        if (full)
            codes.insert(codes.end(), {0x23, 0x24, 0x25, 0x22, 0x37, 0x34, 0x33, 0x38, 0x32, 0x36, 0x47, 0x51, 0x52,
                                       0x53, 0x64, 0x68, 0x66, 0x67, 0x61, 0x65, 0x62, 0x71, 0x88, 0x91, 0xA1, 0xB3});
        for (std::uint8_t c : codes) {
            const tBoxTest t = boxes.Compile(c);
            if (t.PassesAll())
                continue;
            Box b;
            b.field = QStringLiteral("C") + QChar(u"0123456789AB"[c >> 4]);
            b.test = t;
            for (const auto &w : t.wanted)
                b.wanted << QString::fromLatin1(w.data(), 2);
            for (const auto &x : t.excluded)
                b.excluded << QString::fromLatin1(x.data(), 2);
            m_boxes.push_back(b);
        }
    }

    bool test(const NaiveTable &t) const
    {
        for (const Box &b : m_boxes) {
            QString codes = rightTrimmed(t.field(b.field)).toUpper();
            if (b.field == QLatin1String("C2") && !codes.contains(QLatin1Char('1')))
                codes.prepend(QStringLiteral("1D")); // no form: a shrub
            if (!b.test.exists)
                return false;
            for (const QString &x : b.excluded)
                if (codes.contains(x))
                    return false;
            if (b.test.override)
                continue;
            bool pass = b.test.all;
            for (const QString &w : b.wanted) {
                const bool has = codes.contains(w);
                if (b.test.all && !has) {
                    pass = false;
                    break;
                }
                if (!b.test.all && has) {
                    pass = true;
                    break;
                }
            }
            if (!pass)
                return false;
        }
        return size(t, QStringLiteral("PL_HT"), QStringLiteral("C1_1"), m_sizes.height) &&
               size(t, QStringLiteral("PL_WI"), QStringLiteral("C1_2"), m_sizes.width);
    }

private:
    struct Box {
        QString field;
        tBoxTest test;
        QStringList wanted;
        QStringList excluded;
    };
    static QString rightTrimmed(const QString &s)
    {
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1).unicode() <= u' ')
            --n;
        return s.left(n);
    }
    bool size(const NaiveTable &t, const QString &measured, const QString &sizeClass, const TSizePair &pair) const
    {
        const QByteArray m = t.field(measured).toLatin1();
        const QByteArray k = t.field(sizeClass).toLatin1();
        return pair.Matches(PlantSizeToRange(m.constData(), int(m.size()), k.constData(), int(k.size()), m_sizes.factors));
    }

    std::vector<Box> m_boxes;
    TSizeCriteria m_sizes;
};

void runNaiveSearch(benchmark::State &state, bool full, const Setup &setup)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    l.boxes.ResetSelections();
    TSizeCriteria sizes;
    setup(l.boxes, sizes);
    const NaiveCriteria criteria(l.boxes, sizes, full);
    PeakMemory peak;
    int matches = 0;
    for (auto _ : state) {
        NaiveTable table;
        if (!table.open(scaleDb() + "/VGdescr.dbf")) {
            state.SkipWithError("VGdescr.dbf unreadable");
            return;
        }
        std::vector<int> found;
        for (const auto &[plant, descrNo] : walkedPlants(*l.db))
            if (table.read(descrNo) && criteria.test(table))
                found.push_back(plant);
        matches = int(found.size());
    }
    peak.report(state);
    state.counters["matches"] = matches;
}

void selective(TCriteriaBoxes &boxes, TSizeCriteria &sizes)
{
    boxes.Box(0x21)->ToggleItem(1);
    sizes.height.SetMinIndex(5);
}

// The Basic page's choices: a form, a position and a soil.
void basic(TCriteriaBoxes &boxes, TSizeCriteria &sizes)
{
    boxes.Box(0x21)->ToggleItem(1);
    boxes.Box(0x41)->ToggleItem(1);
    boxes.Box(0x42)->ToggleItem(2);
    sizes.height.SetMinIndex(3);
}

} // namespace

// A selective Normal search: trees of the first form code, 1 m or taller.
static void BM_NormalSearchSelective(benchmark::State &state) { runSearch(state, skNormal, selective); }
BENCHMARK(BM_NormalSearchSelective)->Unit(benchmark::kMillisecond);

static void BM_NaiveNormalSearchSelective(benchmark::State &state) { runNaiveSearch(state, true, selective); }
BENCHMARK(BM_NaiveNormalSearchSelective)->Unit(benchmark::kMillisecond);

// The Basic test (form, position, soil, sizes) as the Basic page runs it.
static void BM_BasicSearch(benchmark::State &state) { runSearch(state, skBasic, basic); }
BENCHMARK(BM_BasicSearch)->Unit(benchmark::kMillisecond);

static void BM_NaiveBasicSearch(benchmark::State &state) { runNaiveSearch(state, false, basic); }
BENCHMARK(BM_NaiveBasicSearch)->Unit(benchmark::kMillisecond);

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

static void BM_NaiveNormalSearchAll(benchmark::State &state)
{
    runNaiveSearch(state, true, [](TCriteriaBoxes &, TSizeCriteria &) {});
}
BENCHMARK(BM_NaiveNormalSearchAll)->Unit(benchmark::kMillisecond);

// The writing of a Plant Number search in name order: 20,000 plants taken in
// number order, each entry put before the first leader whose name sorts
// after it, so most go somewhere inside the page.
static void BM_SummaryNameOrder20000(benchmark::State &state)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    const TPlantTable &t = l.db->Plants();
    PeakMemory peak;
    int lines = 0;
    for (auto _ : state) {
        MemoryPage page;
        TSummaryList summary(page, *l.db, l.services);
        int written = 0;
        for (int p = 1; p <= t.MaxPlantNo() && written < 20000; p += 3) {
            if (!t.IsValidPlantNo(p))
                continue;
            int descrNo = 0;
            char flag = 'X';
            t.GetBestDescrNumber(p, true, descrNo, flag);
            summary.InsertSummListEntry(p, descrNo, flag, true);
            ++written;
        }
        summary.FlushNameOrder();
        lines = page.LineCount();
    }
    peak.report(state);
    state.counters["lines"] = lines;
}
BENCHMARK(BM_SummaryNameOrder20000)->Unit(benchmark::kMillisecond);

// The Plant Number search over the first N plants (an empty box or "ALL"
// for every plant) with "Sort by Plant Number" off: found in number order,
// listed in name order. The same options as the Basic search below, which
// lists the same plants (every plant with a description) in name order.
static void BM_PlantNumberNameOrder(benchmark::State &state)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    l.boxes.ResetSelections();
    TSizeCriteria sizes;
    BenchSearchRun b(l, sizes);
    b.run.Options().sortByNumber = false;
    b.run.Options().quickDescr = true;
    const int last = static_cast<int>(state.range(0));
    const QString text = QStringLiteral("1..%1").arg(last);
    PeakMemory peak;
    for (auto _ : state)
        ProcessPlantNumbers(b.run, text);
    peak.report(state);
    state.counters["matches"] = b.run.MatchCount();
    state.counters["lines"] = b.page.LineCount();
}
BENCHMARK(BM_PlantNumberNameOrder)->Arg(15000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond);

static void BM_BasicEveryPlant(benchmark::State &state)
{
    runSearch(state, skBasic, [](TCriteriaBoxes &, TSizeCriteria &) {});
}
BENCHMARK(BM_BasicEveryPlant)->Unit(benchmark::kMillisecond);

static void BM_RawScanVGDESCR(benchmark::State &state) { rawScanBaseline(state, "VGdescr.dbf"); }
BENCHMARK(BM_RawScanVGDESCR)->Unit(benchmark::kMillisecond);

static void BM_NaiveScanVGDESCR(benchmark::State &state) { naiveScanBaseline(state, "VGdescr.dbf"); }
BENCHMARK(BM_NaiveScanVGDESCR)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
