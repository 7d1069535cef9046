/*
 * Scores how alike plants are from the criteria index's packed box masks and size places, without
 * reading description records. SimilarPlants finds the plant's chosen description, takes its masks
 * once, then walks every other plant the run's filters pass. Each chosen description is scored
 * once, the best `limit` are kept with ties going to the lower plant number, and
 * CompareDescriptions scores them again to fill the same and differ box lists. The index must be
 * built and current for the database. Entries whose read code is not 0 are passed over.
 */
#include "core/index/PlantSimilarity.h"

#include "core/db/PlantDatabase.h"
#include "core/index/BoxRanking.h"
#include "core/search/SummaryList.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Only the first two of an entry's four size places are compared.
constexpr int kSizesCompared = 2; // height and width
// The steps at which a size score reaches 0: eight or more steps score 0.
constexpr double kSizeSteps = 8.0;

// One box of the index as the walk reads it.
struct tBoxPlace {
    int word = 0;
    unsigned shift = 0;
    std::uint32_t bits = 0;
    bool used = false; // some description has data in it
};

// A box of width 0 has no word in the entries, so it is marked unused and every walk skips it. A
// width of 32 still gives a full 32-bit mask, because the shift is done in 64 bits.
std::array<tBoxPlace, kIndexBoxCount> places(const TCriteriaIndex &index)
{
    std::array<tBoxPlace, kIndexBoxCount> p{};
    for (int b = 0; b < kIndexBoxCount; ++b) {
        const int w = index.BoxWidth(b);
        auto &bp = p[static_cast<std::size_t>(b)];
        bp.used = w > 0;
        if (!bp.used)
            continue;
        bp.word = index.BoxWord(b);
        bp.shift = static_cast<unsigned>(index.BoxShift(b));
        bp.bits = static_cast<std::uint32_t>((std::uint64_t(1) << w) - 1);
    }
    return p;
}

// No checks: only valid for used boxes and for words of an existing entry.
std::uint32_t maskAt(const std::uint64_t *words, const tBoxPlace &p)
{
    return static_cast<std::uint32_t>(words[p.word] >> p.shift) & p.bits;
}

// Steps add the moves of both nibbles. Example: low 3 and 5, high 6 and 4 gives 4 steps and a
// score of 1 - 4/8 = 0.5.
double sizeScore(std::uint8_t a, std::uint8_t b)
{
    const int steps = std::abs((a & 15) - (b & 15)) + std::abs((a >> 4) - (b >> 4));
    return std::max(0.0, 1.0 - steps / kSizeSteps);
}

} // namespace

tSimilarPlant CompareDescriptions(const TCriteriaIndex &index, int a, int b)
{
    tSimilarPlant out;
    out.descrNo = b;
    // A description outside the index gives score 0 and empty lists.
    if (a < 1 || b < 1 || a > index.Count() || b > index.Count())
        return out;
    const auto p = places(index);
    const std::uint64_t *wa = index.EntryWords(a);
    const std::uint64_t *wb = index.EntryWords(b);
    double sum = 0;
    int n = 0;
    for (int box = 0; box < kIndexBoxCount; ++box) {
        const tBoxPlace &bp = p[static_cast<std::size_t>(box)];
        if (!bp.used)
            continue;
        const std::uint32_t ma = maskAt(wa, bp);
        const std::uint32_t mb = maskAt(wb, bp);
        // A box neither has data in adds nothing to the sum or the count.
        if ((ma | mb) == 0)
            continue;
        ++n;
        // Shared items over items in either: 0b0110 against 0b0011 gives 1/3. Data on one side
        // only gives 0 but still counts.
        sum += static_cast<double>(std::popcount(ma & mb)) / std::popcount(ma | mb);
        (ma == mb ? out.same : out.differ).push_back(kIndexBoxCodes[static_cast<std::size_t>(box)]);
    }
    // The two sizes always count, so n is at least 2.
    for (int k = 0; k < kSizesCompared; ++k) {
        sum += sizeScore(index.SizePlaces(a)[static_cast<std::size_t>(k)], index.SizePlaces(b)[static_cast<std::size_t>(k)]);
        ++n;
    }
    out.score = n > 0 ? sum / n : 0;
    return out;
}

tSimilarAnswer SimilarPlants(TCriteriaIndex &index, TSearchRun &run, int plant, int limit)
{
    tSimilarAnswer out;
    out.plant = plant;
    TPlantDatabase &db = run.Database();
    if (plant < 1 || plant > db.MaxPlantNo() || !db.Plants().IsValidPlantNo(plant)) {
        out.result = tSimilarResult::NoPlant;
        return out;
    }
    if (!index.IsBuilt() || !index.IsCurrent(db)) {
        out.result = tSimilarResult::NoIndex;
        return out;
    }
    const bool best = run.Options().bestRelated;
    char flag = 'X';
    int self = 0;
    db.GetBestDescrNumber(plant, best, self, flag);
    // A read code other than 0 means the record was not read, so the plant has nothing to compare.
    if (self < 1 || self > index.Count() || index.ReadCode(self) != 0) {
        out.result = tSimilarResult::NoDescription;
        return out;
    }
    out.descrNo = self;

    // The plant's own masks once; every other description is scored against
    // them in one pass over its words.
    const auto p = places(index);
    // active lists only the used boxes, so the inner loop of score skips the rest.
    std::array<std::uint32_t, kIndexBoxCount> mine{};
    std::array<int, kIndexBoxCount> mineBits{};
    std::array<int, kIndexBoxCount> active{};
    int activeCount = 0;
    for (int b = 0; b < kIndexBoxCount; ++b)
        if (p[static_cast<std::size_t>(b)].used) {
            mine[static_cast<std::size_t>(b)] = maskAt(index.EntryWords(self), p[static_cast<std::size_t>(b)]);
            mineBits[static_cast<std::size_t>(b)] = std::popcount(mine[static_cast<std::size_t>(b)]);
            active[static_cast<std::size_t>(activeCount++)] = b;
        }
    const std::array<std::uint8_t, 4> mySizes = index.SizePlaces(self);

    // A description borrowed by several plants is scored once.
    std::vector<float> scoreOf(static_cast<std::size_t>(index.Count()) + 1, -1.0f);
    auto score = [&](int d) {
        float &s = scoreOf[static_cast<std::size_t>(d)];
        if (s >= 0)
            return s;
        const std::uint64_t *w = index.EntryWords(d);
        double sum = 0;
        // n starts at the two sizes, which every description adds.
        int n = kSizesCompared;
        for (int i = 0; i < activeCount; ++i) {
            const int b = active[static_cast<std::size_t>(i)];
            const tBoxPlace &bp = p[static_cast<std::size_t>(b)];
            const std::uint32_t m = maskAt(w, bp);
            const std::uint32_t q = mine[static_cast<std::size_t>(b)];
            if ((m | q) == 0)
                continue;
            ++n;
            const int both = std::popcount(m & q);
            // mineBits + popcount(m) - both equals the items in either, so this matches
            // CompareDescriptions. The division is skipped when nothing is shared, which adds 0.
            if (both)
                sum += static_cast<double>(both) / (mineBits[static_cast<std::size_t>(b)] + std::popcount(m) - both);
        }
        const auto &sz = index.SizePlaces(d);
        for (int k = 0; k < kSizesCompared; ++k)
            sum += sizeScore(mySizes[static_cast<std::size_t>(k)], sz[static_cast<std::size_t>(k)]);
        s = static_cast<float>(sum / n);
        return s;
    };

    struct tHit {
        float score;
        int plant;
        int descr;
    };
    std::vector<tHit> hits;
    hits.reserve(static_cast<std::size_t>(db.MaxPlantNo()));
    const TPlantTable &table = db.Plants();
    for (int v = 1; v <= db.MaxPlantNo(); ++v) {
        // The plant itself and plants the run's filters drop are never offered.
        if (v == plant || !table.IsValidPlantNo(v) || !run.PassesPlantFilters(v))
            continue;
        int d = 0;
        table.GetBestDescrNumber(v, best, d, flag);
        if (d < 1 || d > index.Count() || index.ReadCode(d) != 0)
            continue;
        hits.push_back({score(d), v, d});
    }
    out.compared = static_cast<int>(hits.size());
    const auto better = [](const tHit &a, const tHit &b) {
        return a.score != b.score ? a.score > b.score : a.plant < b.plant;
    };
    // A limit below 1 keeps every plant compared.
    const std::size_t keep = limit < 1 ? hits.size() : std::min(hits.size(), static_cast<std::size_t>(limit));
    // Only the kept head is put in order: higher score first, then the lower plant number.
    std::partial_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(keep), hits.end(), better);
    hits.resize(keep);
    for (const tHit &h : hits) {
        // Scored again in double, which also gives the same and differ box lists.
        tSimilarPlant sp = CompareDescriptions(index, self, h.descr);
        sp.plant = h.plant;
        out.plants.push_back(std::move(sp));
    }
    return out;
}

int ListSimilarPlants(TSummaryList &summary, TPlantDatabase &db, const tSimilarAnswer &answer, bool bestRelated)
{
    // The list is emptied first; written counts only the entries InsertSummListEntry accepts.
    summary.Clear();
    summary.ResetSummaryPlants();
    int written = 0;
    for (const tSimilarPlant &p : answer.plants) {
        int d = 0;
        char flag = 'X';
        db.GetBestDescrNumber(p.plant, bestRelated, d, flag);
        if (summary.InsertSummListEntry(p.plant, d, flag))
            ++written;
    }
    // The closing line names the plant and the number actually written.
    summary.Page().AppendLine(QStringLiteral("%1 Plants Like #%2 %3")
                                  .arg(written)
                                  .arg(answer.plant)
                                  .arg(db.Plants().GetPlantName(answer.plant)),
                              lsPlain);
    summary.SummaryEditHead();
    return written;
}

// Rounded to a whole percent: 0.874 gives "87%".
QString SimilarityText(double score) { return QStringLiteral("%1%").arg(std::lround(score * 100)); }

// Names come in the order of the codes given.
QString BoxNames(const TCriteriaBoxes &boxes, const std::vector<std::uint8_t> &codes)
{
    QStringList names;
    for (std::uint8_t c : codes)
        names << BoxDisplayName(boxes, c);
    return names.join(QStringLiteral(", "));
}
