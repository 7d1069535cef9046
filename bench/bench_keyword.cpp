// A keyword search over the scale database against the raw scan of the same
// VGDESCR bytes, measured in the same run.
//
// Each iteration is one whole run as Run starts it on the Keyword page: the
// expression parsed, the walk in name order with the plant filters, the best
// description of every plant, the 25 note fields of its record stripped and
// lowered once and searched for each keyword, the matches written to a
// Summary List in memory. The counter x_raw is the search time over the raw
// scan's time.
//
// The naive forms walk the same plants, seek and read each description record
// from the file, take the 25 note fields as QString, strip and lower them and
// look for each keyword; their match count must equal the search's.
#include "BenchSupport.h"

#include "core/base/AppServices.h"
#include "core/db/PlantDatabase.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/KeywordSearch.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QStringList>

#include <memory>
#include <vector>

using namespace benchsupport;

namespace {

void runKeyword(benchmark::State &state, const QString &expression)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    TSizeCriteria sizes;
    BenchSearchRun b(l, sizes);
    TKeywordKindTest keyword;
    keyword.KeywordText = [&] { return expression; };
    b.run.SetKindTest(skKeyword, &keyword);
    b.time(state, skKeyword, l.rawMs);
    state.counters["plants"] = l.db->MaxPlantNo();
}

void runNaiveKeyword(benchmark::State &state, const QString &expression)
{
    LoadedDatabase *found = loadedOrSkip(state);
    if (!found)
        return;
    LoadedDatabase &l = *found;
    QStringList names;
    for (const char *n : KeywordFieldNames)
        names << QString::fromLatin1(n);
    PeakMemory peak;
    int matches = 0;
    for (auto _ : state) {
        tKeyTable table;
        ParseKeywords(expression, table);
        QStringList keys;
        for (const tKeySet &k : table)
            keys << StripKeyPunctuation(k.KeyString).toLower();
        NaiveTable t;
        if (!t.open(scaleDb() + "/VGdescr.dbf")) {
            state.SkipWithError("VGdescr.dbf unreadable");
            return;
        }
        std::vector<int> found;
        for (const auto &[plant, descrNo] : walkedPlants(*l.db)) {
            if (!t.read(descrNo))
                continue;
            QStringList texts;
            for (const QString &n : names)
                texts << StripKeyPunctuation(t.field(n)).toLower();
            const bool hit = CombineKeys(table, [&](int i) {
                for (const QString &text : texts)
                    if (text.contains(keys.at(i)))
                        return true;
                return false;
            });
            if (hit)
                found.push_back(plant);
        }
        matches = int(found.size());
    }
    peak.report(state);
    state.counters["matches"] = matches;
}

const QString kRare = QStringLiteral("frost");
const QString kCommon = QStringLiteral("coastal");
const QString kExpression = QStringLiteral("sandy + coastal & dunes X frost ! weed");

} // namespace

// A word that is rare in the notes: the time is the scan itself.
static void BM_KeywordRare(benchmark::State &state) { runKeyword(state, kRare); }
BENCHMARK(BM_KeywordRare)->Unit(benchmark::kMillisecond);

static void BM_NaiveKeywordRare(benchmark::State &state) { runNaiveKeyword(state, kRare); }
BENCHMARK(BM_NaiveKeywordRare)->Unit(benchmark::kMillisecond);

// A common word: many matches, so the Summary List is written as well.
static void BM_KeywordCommon(benchmark::State &state) { runKeyword(state, kCommon); }
BENCHMARK(BM_KeywordCommon)->Unit(benchmark::kMillisecond);

static void BM_NaiveKeywordCommon(benchmark::State &state) { runNaiveKeyword(state, kCommon); }
BENCHMARK(BM_NaiveKeywordCommon)->Unit(benchmark::kMillisecond);

// Several slots with every operator: more searches per record.
static void BM_KeywordExpression(benchmark::State &state) { runKeyword(state, kExpression); }
BENCHMARK(BM_KeywordExpression)->Unit(benchmark::kMillisecond);

static void BM_NaiveKeywordExpression(benchmark::State &state) { runNaiveKeyword(state, kExpression); }
BENCHMARK(BM_NaiveKeywordExpression)->Unit(benchmark::kMillisecond);

static void BM_RawScanVGDESCR(benchmark::State &state) { rawScanBaseline(state, "VGdescr.dbf"); }
BENCHMARK(BM_RawScanVGDESCR)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
