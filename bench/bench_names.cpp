// The name searches over the scale database: the Common Name quick page's
// expression over every plant's common names, and the Sounds Like page over
// the genera and the species words, beside the raw scan of VGPLNAME and the
// naive forms that read each plant's record from the file.
#include "BenchSupport.h"

#include "core/db/PlantDatabase.h"
#include "core/db/PlantNames.h"
#include "core/db/Soundex.h"
#include "core/search/CommonNameSearch.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/NameRanking.h"
#include "core/search/SoundsLike.h"
#include "core/search/SummaryList.h"

#include <QSet>
#include <QStringList>

#include <vector>

using namespace benchsupport;

namespace {

const QString kCommon = QStringLiteral("wattle + gum");
const QString kLike = QStringLiteral("Acacia pycnantha");
constexpr int kLikeLevel = 3;

LoadedDatabase *loadedWithGenera(benchmark::State &state)
{
    LoadedDatabase *l = loadedOrSkip(state);
    if (!l)
        return nullptr;
    static const bool genera = l->db->PrepareGENERA() == 0;
    if (!genera) {
        state.SkipWithError("the genera of the scale database could not be prepared");
        return nullptr;
    }
    return l;
}

} // namespace

// Run on the Common Name page: the expression over the common names kept
// folded with the plant table, the name scan in name order over the plants
// it took, the matches into the Summary List.
static void BM_CommonNameSearch(benchmark::State &state)
{
    LoadedDatabase *l = loadedWithGenera(state);
    if (!l)
        return;
    TSizeCriteria sizes;
    BenchSearchRun b(*l, sizes);
    TCommonNameKindTest common;
    common.Inputs = [] {
        tCommonNameInputs in;
        in.CommonText = kCommon;
        return in;
    };
    b.run.SetKindTest(skCommonName, &common);
    b.time(state, skCommonName);
    // The folded names the test keeps with the plant table.
    state.counters["cache_KB"] = double(FoldedNamesBytes(l->db->Plants())) / 1024.0;
}
BENCHMARK(BM_CommonNameSearch)->Unit(benchmark::kMillisecond);

// The same the naive way: every plant's description record read from the file
// for its common name, taken as QString, cleaned, prepared and searched.
static void BM_NaiveCommonNameSearch(benchmark::State &state)
{
    LoadedDatabase *l = loadedWithGenera(state);
    if (!l)
        return;
    const bool subsp = l->db->SubspeciesFormat();
    const TPlantTable &plants = l->db->Plants();
    PeakMemory peak;
    int matches = 0;
    for (auto _ : state) {
        tKeyTable table;
        ParseKeywords(kCommon, table);
        QStringList keys;
        for (const tKeySet &k : table)
            keys << k.KeyString.toLower();
        NaiveTable t;
        if (!t.open(scaleDb() + "/VGdescr.dbf")) {
            state.SkipWithError("VGdescr.dbf unreadable");
            return;
        }
        std::vector<int> found;
        for (const auto &[plant, best] : walkedPlants(*l->db)) {
            const tPlantNumbers &n = plants.At(plant);
            if (!n.DescrFlag || !t.read(n.DescrNo))
                continue;
            const QString names = PreparedCommonNames(CleanCommonName(t.field(QStringLiteral("COMMON")).trimmed(), subsp));
            if (names.isEmpty())
                continue;
            if (CombineKeys(table, [&](int i) { return names.contains(keys.at(i)); }))
                found.push_back(plant);
        }
        matches = int(found.size());
    }
    peak.report(state);
    state.counters["matches"] = matches;
}
BENCHMARK(BM_NaiveCommonNameSearch)->Unit(benchmark::kMillisecond);

// The Sounds Like page's search: the sound code of every genus and of the
// species words kept with the plant table compared with the typed ones, and
// the closest names through the index of names. The first search after a
// load makes the kept words and the index; it is timed apart (build_ms).
static void BM_SoundsLikeSearch(benchmark::State &state)
{
    LoadedDatabase *l = loadedWithGenera(state);
    if (!l)
        return;
    PeakMemory peak;
    QElapsedTimer first;
    first.start();
    SoundsLikeSearch(*l->db, l->services, kLike, kLikeLevel, false);
    state.counters["build_ms"] = double(first.nsecsElapsed()) / 1e6;
    int words = 0;
    for (auto _ : state) {
        const tSoundsLikeResult r = SoundsLikeSearch(*l->db, l->services, kLike, kLikeLevel, false);
        words = int(r.GeneraLines.size() + r.SpeciesLines.size());
    }
    peak.report(state);
    state.counters["lines"] = words;
    // The species words and their codes kept with the plant table.
    state.counters["cache_KB"] = double(LikeWordsBytes(l->db->Plants())) / 1024.0;
    state.counters["index_KB"] = double(ClosestNamesIndexBytes(l->db->Plants())) / 1024.0;
}
BENCHMARK(BM_SoundsLikeSearch)->Unit(benchmark::kMillisecond);

// Closest names alone, through the index and by ranking every name: five
// searches per iteration, the one above and misspellings of other kinds.
static void closestNames(benchmark::State &state, bool index)
{
    LoadedDatabase *l = loadedWithGenera(state);
    if (!l)
        return;
    const TPlantTable &t = l->db->Plants();
    const QStringList typed = {kLike, QStringLiteral("Acasia picnantha"), QStringLiteral("Eucalytpus"),
                               QStringLiteral("golden wattel"), QStringLiteral("grevilea robsta")};
    RankNames(t, typed.first(), kClosestNamesShown);
    int names = 0;
    for (auto _ : state)
        for (const QString &text : typed)
            names = int((index ? RankNames(t, text, kClosestNamesShown) : RankNamesByScan(t, text, kClosestNamesShown)).size());
    state.counters["names"] = names;
    state.counters["searches"] = int(typed.size());
}
static void BM_ClosestNames(benchmark::State &state) { closestNames(state, true); }
BENCHMARK(BM_ClosestNames)->Unit(benchmark::kMillisecond);
static void BM_NaiveClosestNames(benchmark::State &state) { closestNames(state, false); }
BENCHMARK(BM_NaiveClosestNames)->Unit(benchmark::kMillisecond);

// The same the naive way: every plant's name record read from the file, its
// genus and species words taken as QString and coded one by one.
static void BM_NaiveSoundsLikeSearch(benchmark::State &state)
{
    LoadedDatabase *l = loadedWithGenera(state);
    if (!l)
        return;
    const TPlantTable &plants = l->db->Plants();
    PeakMemory peak;
    int words = 0;
    for (auto _ : state) {
        SoundexSetLevel(kLikeLevel);
        const QString genusCode = SoundexCode(kLike.section(u' ', 0, 0).toUpper());
        const QString speciesCode = SoundexCode(kLike.section(u' ', 1, 1).toUpper());
        NaiveTable t;
        if (!t.open(scaleDb() + "/VGplname.dbf")) {
            state.SkipWithError("VGplname.dbf unreadable");
            return;
        }
        QSet<QString> genera;
        QSet<QString> species;
        for (int p = 1; p <= plants.MaxPlantNo(); ++p) {
            if (!plants.IsValidPlantNo(p) || !t.read(plants.At(p).Number))
                continue;
            const QString genus = t.field(QStringLiteral("GENUS")).trimmed();
            if (!genus.isEmpty() && ClassifyLike(genusCode, SoundexCode(genus), false) != lcNone)
                genera.insert(genus);
            for (const QString &w : t.field(QStringLiteral("SPECIES")).split(u' ', Qt::SkipEmptyParts))
                if (ClassifyLike(speciesCode, SoundexCode(w), false) != lcNone)
                    species.insert(w.toLower());
        }
        words = int(genera.size() + species.size());
    }
    peak.report(state);
    state.counters["words"] = words;
}
BENCHMARK(BM_NaiveSoundsLikeSearch)->Unit(benchmark::kMillisecond);

static void BM_RawScanVGPLNAME(benchmark::State &state) { rawScanBaseline(state, "VGplname.dbf"); }
BENCHMARK(BM_RawScanVGPLNAME)->Unit(benchmark::kMillisecond);

static void BM_NaiveScanVGPLNAME(benchmark::State &state) { naiveScanBaseline(state, "VGplname.dbf"); }
BENCHMARK(BM_NaiveScanVGPLNAME)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
