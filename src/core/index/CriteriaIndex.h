// CriteriaIndex: the coded fields of every description, decided once.
//
// The Normal and Basic tests read a handful of codes fields of each
// description and compare sizes. The index keeps, per VGDESCR record, what
// those tests can ask: for every criteria box a bit mask of the item codes
// that occur in the field (item n is bit n - 1; as the box test reads it, a
// code occurs anywhere in the right-trimmed, upper-cased text, the season
// rule applied), whether the form field has no form code (the shrub rule),
// whether the plant has a water code and which levels the estimate gives,
// and for each of the four sizes the place of its range among the choice
// lists. A search then decides every description with a few mask operations
// instead of reading the record.
//
// The index answers only for the VGDESCR file it was built from (size, time,
// header date and record count, as the size cache is judged) and for the
// single size range it was built with; anything else makes it refuse, and
// the search reads the records as before. A record the table cannot give is
// left to the scan too, which reports it as it always has.
//
// Cache VGindex.dat beside VGsizes.dat (little-endian): magic "VGIX", format,
// the VGDESCR stamp, the entry count, the two size factors, a check of the
// soil and tolerates item texts (the water estimate reads them), the box
// layout (width of each box's mask), the words per entry, the entries, and
// the FNV-1a check sum of everything before it. A cache that disagrees in
// anything is rebuilt.
#pragma once

#include "core/db/SizeCache.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/CriteriaTest.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TPlantDatabase;

inline const QString CriteriaIndexFileName = QStringLiteral("VGindex.dat");

enum class tIndexCacheResult : int {
    Loaded = 0,
    Missing = 1,
    Stale = 2,   // another VGDESCR, another size range or other item texts
    Damaged = 3, // cut off, a count or width out of bounds, a wrong check sum
};

// The boxes the index keeps: every criteria box but "Main Seasons", which
// no search reads. Index into this list = the index's box number.
constexpr int kIndexBoxCount = 37;
extern const std::array<std::uint8_t, kIndexBoxCount> kIndexBoxCodes;
// The index's box number of a code, -1 for a box it does not keep.
int IndexBoxOf(std::uint8_t code);

// One description as the index holds it.
struct tIndexEntry {
    enum : std::uint8_t {
        efNoFormCode = 1, // C2 holds no "1": the shrub rule adds "1D"
        efHasWater = 2,   // C4 holds a "9": the water box reads the field
        efEstLow = 4,     // the estimate gives "9A"
        efEstMedium = 8,  // "9B"
        efEstHigh = 16,   // "9C"
    };
};

// The counts of one box as the window shows them beside its items.
struct tBoxCounts {
    std::uint8_t code = 0;
    std::vector<int> items; // item 0 .. Count()-1
    int withoutData = 0;    // plants passing the other criteria with no item of the box
};

struct tLiveCounts {
    bool valid = false;            // false: the index could not answer
    int matches = 0;               // what Run would list now (before the match limit)
    std::vector<tBoxCounts> boxes; // the boxes of the kind's page(s)
};

// The boxes that drop the plants without data (item 0 not set, and an item
// wanted or ANY mode) with how many plants passing the other criteria they
// drop that way, in box order.
std::vector<std::pair<std::uint8_t, int>> RestrictingWithoutData(const tLiveCounts &counts,
                                                                 const TCriteriaBoxes &boxes);

class TCriteriaIndex : public TCriteriaAnswer {
public:
    TCriteriaIndex();
    ~TCriteriaIndex() override;
    TCriteriaIndex(const TCriteriaIndex &) = delete;
    TCriteriaIndex &operator=(const TCriteriaIndex &) = delete;

    // Gathers the index in the database's own passes over VGDESCR (the plant
    // table's build, the size table's) while they happen, so that a start
    // that builds them reads the table once; Load takes that build when it
    // was made from VGDESCR as it is and with the size range Load is given.
    // factors: the size range, asked for when a pass begins.
    void FollowDescrPasses(TPlantDatabase &db, std::function<tSizeRangeFactors()> factors);

    // Reads the cache when it fits VGDESCR and the size range, else builds
    // from VGDESCR and rewrites the cache (not with NoCache). The boxes must
    // be filled: the water estimate reads their soil and tolerates texts.
    // Returns 0, or the table code when VGDESCR cannot be opened.
    int Load(TPlantDatabase &db, const TCriteriaBoxes &boxes, const tSizeRangeFactors &factors);
    // Builds from VGDESCR, whatever the cache holds.
    int Build(TPlantDatabase &db, const TCriteriaBoxes &boxes, const tSizeRangeFactors &factors);
    bool LastFromCache() const { return m_fromCache; }
    // The last Load took the build of the database's pass.
    bool LastFromPass() const { return m_fromPass; }
    bool IsBuilt() const { return m_count > 0 || m_built; }
    void Clear();

    // Whether the index still describes the database's VGDESCR as it is now.
    bool IsCurrent(const TPlantDatabase &db) const;

    // TCriteriaAnswer: one verdict per description number for the Normal
    // (full) or Basic test. Refuses (false) when VGDESCR changed, the size
    // range differs from the index's, or a box asks for an item the index
    // cannot hold.
    bool Answer(tSearchKind kind, const TCriteriaBoxes &boxes, const TSizeCriteria &sizes,
                const TCriteriaTest::tSettings &settings, std::vector<std::uint8_t> &verdicts,
                const std::vector<tSearchCandidate> *only = nullptr) override;

    // The live counts of every box of the kind's pages (Normal: every box
    // but "Main Seasons"; Basic: its nine boxes) for the criteria as they are,
    // with the run's filters, description choice and, for Normal, its names
    // test. Not valid when Answer would refuse.
    tLiveCounts Counts(TSearchRun &run, tSearchKind kind, const TCriteriaBoxes &boxes, const TSizeCriteria &sizes);
    // For an owner whose tables never change once loaded (a server): the
    // plants the counts walk (those passing the run's filters, with the
    // description chosen for each) are found once per set of options and
    // kept, instead of at every count.
    // The runs answered take the same kept walk (PlantWalk).
    void KeepPlantWalk(bool keep) { m_keepWalk = keep; m_walk.clear(); m_walkKey.clear(); }
    const std::vector<tSearchCandidate> *PlantWalk(TSearchRun &run) override;

    // --- The cache -----------------------------------------------------------
    QByteArray CacheBytes() const;
    // On any result but Loaded the index is left empty.
    tIndexCacheResult ReadCacheBytes(const QByteArray &bytes, const tSizeSource &source, int count,
                                     const tSizeRangeFactors &factors, std::uint64_t textsCheck);
    static QString CacheFile(const TPlantDatabase &db);
    // The check of the item texts the water estimate reads.
    static std::uint64_t TextsCheck(const TCriteriaBoxes &boxes);

    // --- What it holds -------------------------------------------------------
    int Count() const { return m_count; } // entries: VGDESCR records 1..Count()
    int WordsPerEntry() const { return m_words; }
    int BoxWidth(int box) const { return m_width[static_cast<std::size_t>(box)]; }
    // Bytes held per entry (masks, flags, ranks, read code).
    int BytesPerEntry() const { return m_words * 8 + 6; }
    // The mask of a box for entry d as the index stored it (no shrub rule).
    std::uint32_t Mask(int d, int box) const;
    std::uint8_t Flags(int d) const { return m_flags[static_cast<std::size_t>(d)]; }
    // The read code of record d when the index was built (0 read).
    std::uint8_t ReadCode(int d) const { return m_read[static_cast<std::size_t>(d)]; }
    // For walks over every entry (no checks: 1 <= d <= Count()): the entry's
    // packed words, where a box lies in them, and the places of its four
    // sizes (low nibble: minimum items the low end reaches; high nibble: the
    // first maximum item holding the high end).
    const std::uint64_t *EntryWords(int d) const
    {
        return m_masks.data() + static_cast<std::size_t>(d) * static_cast<std::size_t>(m_words);
    }
    int BoxWord(int box) const { return m_word[static_cast<std::size_t>(box)]; }
    int BoxShift(int box) const { return m_shift[static_cast<std::size_t>(box)]; }
    const std::array<std::uint8_t, 4> &SizePlaces(int d) const { return m_ranks[static_cast<std::size_t>(d)]; }

private:
    struct tCompiled;
    struct tGather;
    class tPassFollower;
    void finish(tGather &g, const TCriteriaBoxes &boxes);
    bool takePass(const TCriteriaBoxes &boxes, const tSizeRangeFactors &factors, const tSizeSource &source);
    // The index fits the size range and VGDESCR as it is now, built again
    // when it does not and the database is known.
    bool refresh(const tSizeRangeFactors &factors);
    // Mask() without its checks, for entries and boxes known to be there:
    // the searches and counts ask for it for every description.
    std::uint32_t storedMask(int d, int box) const
    {
        const auto b = static_cast<std::size_t>(box);
        const unsigned w = m_width[b]; // at most 32
        if (w == 0)
            return 0; // a box no description uses has no word
        return static_cast<std::uint32_t>((m_masks[static_cast<std::size_t>(d) * static_cast<std::size_t>(m_words) + m_word[b]] >>
                                           m_shift[b]) &
                                          ((std::uint64_t(1) << w) - 1));
    }
    std::uint32_t effectiveMask(int d, int box, const tCompiled &c) const;
    // Walks in name order meet the entries scattered: the one a few steps
    // ahead is fetched while the current one is tested.
    void fetchEntry(int d) const
    {
        const auto e = static_cast<std::size_t>(d);
        if (d < 1 || d > m_count)
            return;
        __builtin_prefetch(&m_ranks[e]);
        __builtin_prefetch(&m_flags[e]);
        if (m_words > 0)
            __builtin_prefetch(m_masks.data() + e * static_cast<std::size_t>(m_words));
    }
    bool passes(int d, const tCompiled &c) const;
    bool compile(tSearchKind kind, const TCriteriaBoxes &boxes, const TSizeCriteria &sizes,
                 const TCriteriaTest::tSettings &settings, tCompiled &c) const;
    void layout(const std::array<std::uint32_t, kIndexBoxCount> &seen);

    TPlantDatabase *m_db = nullptr; // set by Load: what a rebuild reads
    const TCriteriaBoxes *m_boxes = nullptr;
    tSizeSource m_source;
    tSizeRangeFactors m_factors;
    std::uint64_t m_textsCheck = 0;
    int m_count = 0;
    bool m_built = false;
    bool m_fromCache = false;
    bool m_fromPass = false;
    std::shared_ptr<tPassFollower> m_follower;
    int m_words = 0;
    std::array<std::uint8_t, kIndexBoxCount> m_width{}; // bits kept per box (0..32)
    std::array<std::uint8_t, kIndexBoxCount> m_word{};  // the word a box lies in
    std::array<std::uint8_t, kIndexBoxCount> m_shift{}; // and its first bit there
    // Per entry, index 0 unused.
    std::vector<std::uint64_t> m_masks; // m_words per entry
    std::vector<std::uint8_t> m_flags;
    std::vector<std::uint8_t> m_read;
    // Size places, one byte per size: low nibble the number of minimum items
    // the low end reaches, high nibble the first maximum item that holds the
    // high end (the list's length when none does).
    std::vector<std::array<std::uint8_t, 4>> m_ranks;
    // The plants passing the run's filters that have a description, in walk
    // order, with the description chosen.
    static void walkPlants(TSearchRun &run, std::vector<tSearchCandidate> &steps);
    // The kept walk, for the options named by the key.
    bool m_keepWalk = false;
    std::vector<tSearchCandidate> m_walk;
    std::vector<std::intptr_t> m_walkKey;
};
