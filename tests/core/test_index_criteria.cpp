// The criteria index over the sample database beside the program: every
// Normal and Basic search answered from it lists exactly the plants, in
// exactly the order, of the scan that reads every record; the live counts
// are what the search lists with that item ticked; the cache is used only
// for the table it was made from and a damaged one is refused.
#include "SearchFixture.h"
#include "TestSupport.h"

#include "core/index/CriteriaIndex.h"
#include "core/search/CriteriaBoxes.h"
#include "core/search/NamesCriteria.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"

#include <QFile>

#include <random>

namespace {

// A set of criteria that can be laid on fresh boxes.
struct tRandomCriteria {
    struct tBox {
        std::uint8_t code;
        bool all = false;
        bool advanced = false;
        bool disabled = false; // item 0 set again afterwards, states kept
        std::vector<std::pair<int, tItemState>> items;
    };
    std::vector<tBox> boxes;
    std::array<int, 4> minIdx{0, 0, 0, 0};
    std::array<int, 4> maxIdx{12, 12, 10, 10};
    tSizeRangeFactors factors;
    TCriteriaTest::tSettings settings;
    bool bestRelated = true, showOld = false, sortByNumber = false, pub = false, digital = false;
    tSearchKind kind = skNormal;
    std::string text() const
    {
        std::string s = kind == skBasic ? "basic" : "normal";
        for (const tBox &b : boxes) {
            s += QString::asprintf(" %02X%s%s%s:", b.code, b.all ? "&" : "", b.advanced ? "adv" : "",
                                   b.disabled ? "off" : "")
                     .toStdString();
            for (auto [n, st] : b.items)
                s += (st == isGreyed ? "!" : "") + std::string(1, char(64 + n));
        }
        for (int k = 0; k < 4; ++k)
            s += " s" + std::to_string(minIdx[k]) + "-" + std::to_string(maxIdx[k]);
        s += " f" + std::to_string(factors.minFactor) + "/" + std::to_string(factors.maxFactor);
        s += settings.assumeShrub ? "" : " noshrub";
        s += settings.estimatedWater ? "" : " noest";
        s += bestRelated ? "" : " nobest";
        s += showOld ? " old" : "";
        s += sortByNumber ? " bynumber" : "";
        s += pub ? " pub" : "";
        return s;
    }
};

class IndexSearch : public SampleSearchTest {
protected:
    void apply(const tRandomCriteria &drawn)
    {
        boxes.ResetSelections();
        for (const auto &b : drawn.boxes) {
            TCriteriaBox *box = boxes.Box(b.code);
            if (b.all)
                box->SetAllMode();
            if (b.advanced)
                box->SetAdvanced(true);
            for (auto [n, st] : b.items)
                if (n < box->Count())
                    box->SetItemState(n, st);
            if (b.disabled)
                box->Disable();
        }
        TSizePair *pairs[4] = {&sizes.height, &sizes.width, &sizes.length, &sizes.diameter};
        for (int k = 0; k < 4; ++k) {
            pairs[k]->Reset();
            pairs[k]->SetMinIndex(drawn.minIdx[k]);
            pairs[k]->SetMaxIndex(drawn.maxIdx[k]);
        }
        sizes.factors = drawn.factors;
        tSearchOptions &o = run->Options();
        o.criteria = drawn.settings;
        o.bestRelated = drawn.bestRelated;
        o.showOld = drawn.showOld;
        o.sortByNumber = drawn.sortByNumber;
        o.pubFilter = drawn.pub;
        o.digitalMustExist = drawn.digital;
    }

    std::vector<int> search(tSearchKind kind, bool indexed)
    {
        run->SetCriteriaAnswer(indexed ? &index : nullptr);
        run->RunOrPause(kind);
        EXPECT_EQ(run->LastRunAnswered(), indexed);
        return summary->SummaryPlants();
    }

    // The index as a server keeps it: the plants a run or count walks are
    // found once per set of options and kept.
    std::vector<int> searchKept(tSearchKind kind)
    {
        if (!kept.IsBuilt()) {
            EXPECT_EQ(kept.Load(*db, boxes, sizes.factors), 0);
            kept.KeepPlantWalk(true);
        }
        run->SetCriteriaAnswer(&kept);
        run->RunOrPause(kind);
        EXPECT_TRUE(run->LastRunAnswered());
        return summary->SummaryPlants();
    }

    tRandomCriteria randomCriteria(std::mt19937 &rng, double boxChance)
    {
        auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        tRandomCriteria s;
        s.kind = chance(0.3) ? skBasic : skNormal;
        for (int b = 0; b < kCriteriaBoxCount; ++b) {
            const TCriteriaBox &box = boxes.At(b);
            if (box.Count() < 2 || !chance(boxChance))
                continue;
            tRandomCriteria::tBox sb;
            sb.code = box.Code();
            const bool exclusion = box.IsExclusion();
            sb.all = !exclusion && chance(0.3);
            sb.advanced = !exclusion && chance(0.3);
            const int n = pick(1, 3);
            for (int k = 0; k < n; ++k)
                sb.items.emplace_back(pick(1, box.Count() - 1), sb.advanced && chance(0.4) ? isGreyed : isChecked);
            sb.disabled = chance(0.1);
            s.boxes.push_back(sb);
        }
        if (chance(0.5)) {
            for (int k = 0; k < 4; ++k) {
                const int items = k < 2 ? 13 : 11;
                s.minIdx[k] = chance(0.5) ? pick(0, items - 1) : 0;
                s.maxIdx[k] = chance(0.5) ? pick(0, items - 1) : items - 1;
            }
        }
        const tSizeRangeFactors f[3] = {{0.6, 1.2}, {0.5, 1.0}, {0.75, 1.25}};
        s.factors = f[pick(0, 2)];
        s.settings.assumeShrub = chance(0.8);
        s.settings.estimatedWater = chance(0.8);
        s.bestRelated = chance(0.8);
        s.showOld = chance(0.2);
        s.sortByNumber = chance(0.2);
        s.pub = chance(0.1);
        s.digital = chance(0.1);
        return s;
    }

    TCriteriaIndex kept;
};

} // namespace

TEST_F(IndexSearch, RandomCriteriaListTheScansPlantsInTheScansOrder)
{
    std::mt19937 rng(20261213);
    int nonEmpty = 0;
    constexpr int kSets = 2000;
    for (int i = 0; i < kSets; ++i) {
        // Few boxes most of the time, so that most sets list something.
        const tRandomCriteria drawn = randomCriteria(rng, i % 3 == 0 ? 0.15 : 0.05);
        apply(drawn);
        const std::vector<int> scan = search(drawn.kind, false);
        const std::vector<int> indexed = search(drawn.kind, true);
        ASSERT_EQ(indexed, scan) << drawn.text();
        ASSERT_EQ(searchKept(drawn.kind), scan) << drawn.text();
        nonEmpty += scan.empty() ? 0 : 1;
    }
    // The sets must say something: most of them list plants.
    EXPECT_GT(nonEmpty, kSets / 3);
}

TEST_F(IndexSearch, MatchLimitAndStopBehaveAsTheScan)
{
    run->Options().matchesOff = false;
    run->Options().matchLimit = 10;
    apply(tRandomCriteria{});
    const std::vector<int> scan = search(skNormal, false);
    const std::vector<int> indexed = search(skNormal, true);
    ASSERT_EQ(scan.size(), 10u);
    EXPECT_EQ(indexed, scan);
    EXPECT_TRUE(page.PlainText().contains(QStringLiteral("This Search Stopped at 10 Matches in ")));
    EXPECT_EQ(searchKept(skNormal), scan);
    EXPECT_TRUE(page.PlainText().contains(QStringLiteral("This Search Stopped at 10 Matches in ")));
}

// A run stopped by its match limit still tells how many plants it would
// list, when the index decided every plant: the figure "Found" shows for a
// search whose list runs over more than one page. Only a run asked to count
// it does: the desktop shows no such figure and does not pay for it.
TEST_F(IndexSearch, RunStoppedAtItsLimitKnowsWhatItWouldList)
{
    std::mt19937 rng(20261214);
    int known = 0, stopped = 0;
    constexpr int kSets = 400;
    for (int i = 0; i < kSets; ++i) {
        const tRandomCriteria drawn = randomCriteria(rng, i % 3 == 0 ? 0.1 : 0.04);
        apply(drawn);
        run->Options().countAnsweredTotal = true;
        run->Options().matchesOff = true;
        const std::size_t all = search(drawn.kind, true).size();
        run->Options().matchesOff = false;
        run->Options().matchLimit = 5;
        const std::vector<int> first = search(drawn.kind, true);
        ASSERT_EQ(first.size(), std::min<std::size_t>(all, 5)) << drawn.text();
        const int total = run->AnsweredTotal();
        if (total >= 0) {
            ++known;
            stopped += all > 5 ? 1 : 0;
            ASSERT_EQ(total, int(all)) << drawn.text();
        }
        // The same over the walk a server keeps.
        EXPECT_EQ(searchKept(drawn.kind), first) << drawn.text();
        EXPECT_EQ(run->AnsweredTotal(), total) << drawn.text();
        // Without the index the run reads records and cannot tell.
        search(drawn.kind, false);
        EXPECT_EQ(run->AnsweredTotal(), -1);
        // Not asked, it does not count.
        run->Options().countAnsweredTotal = false;
        EXPECT_EQ(search(drawn.kind, true), first);
        EXPECT_EQ(run->AnsweredTotal(), -1);
        EXPECT_EQ(searchKept(drawn.kind), first);
        EXPECT_EQ(run->AnsweredTotal(), -1);
    }
    // Most sets are decided by the index alone, and many stop at the limit.
    EXPECT_GT(known, kSets / 2);
    EXPECT_GT(stopped, kSets / 4);
}

// The index's walk passes over plants without testing them; Pause and Stop
// must still be heard there, even when no plant is ever tested.
TEST_F(IndexSearch, PauseAndStopAreHeardWhereNoPlantIsTested)
{
    tRandomCriteria none;
    none.boxes.push_back({0x21, true, false, false, {{1, isChecked}, {2, isChecked}, {3, isChecked}}});
    apply(none);
    ASSERT_TRUE(search(skNormal, false).empty());

    // The walk over the plant table, and over the plants a server keeps.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept walk" : "plant table");
        const auto searchIndexed = [&] { return keep ? searchKept(skNormal) : search(skNormal, true); };
        int pumps = 0;
        control.SetPump([&](bool) {
            if (++pumps == 1)
                control.Stop();
        }, 0);
        searchIndexed();
        EXPECT_EQ(pumps, 1) << "the walk went on after Stop";

        // A pause at the first pump, resumed a few pumps later: the run ends
        // as an unpaused one does.
        pumps = 0;
        int waited = 0;
        control.SetPump([&](bool wait) {
            ++pumps;
            if (pumps == 1)
                control.TogglePause();
            if (wait && ++waited == 3)
                control.TogglePause();
        }, 0);
        EXPECT_TRUE(searchIndexed().empty());
        EXPECT_EQ(waited, 3);
        EXPECT_GT(pumps, 4) << "the walk ended at the pause";
        control.SetPump([](bool) {}, 0);
    }
}

TEST_F(IndexSearch, LiveCountsAreWhatTheSearchListsWithTheItemTicked)
{
    std::mt19937 rng(7);
    int checked = 0;
    for (int round = 0; round < 40; ++round) {
        tRandomCriteria drawn = randomCriteria(rng, 0.04);
        apply(drawn);
        const tLiveCounts counts = index.Counts(*run, drawn.kind, boxes, sizes);
        ASSERT_TRUE(counts.valid);
        EXPECT_EQ(counts.matches, static_cast<int>(search(drawn.kind, false).size())) << drawn.text();
        // A few items of a few boxes, each against the scan with that item ticked.
        for (int probe = 0; probe < 4; ++probe) {
            const tBoxCounts &bc =
                counts.boxes[std::uniform_int_distribution<std::size_t>(0, counts.boxes.size() - 1)(rng)];
            const int item = std::uniform_int_distribution<int>(0, static_cast<int>(bc.items.size()) - 1)(rng);
            TCriteriaBox *box = boxes.Box(bc.code);
            const tItemState was = box->State(item);
            // The box as it stands once that item is ticked.
            if (item == 0) {
                box->Disable();
            } else if (was == isGreyed) {
                // What excluding it leaves: the search as it is.
            } else if (box->IsExclusion()) {
                box->SetItemState(item, isChecked);
            } else if (!box->IsAllMode()) {
                // ANY: the plants with that item that pass everything else.
                for (int n = 1; n < box->Count(); ++n)
                    if (n != item && box->State(n) == isChecked)
                        box->SetItemState(n, isUnchecked);
                box->SetItemState(item, isChecked);
            } else if (was == isUnchecked) {
                box->SetItemState(item, isChecked);
            } else if (box->IsSet(0)) {
                apply(drawn);
                continue; // ticked but overridden: a click would untick it
            }
            const int want = static_cast<int>(search(drawn.kind, false).size());
            EXPECT_EQ(bc.items[static_cast<std::size_t>(item)], want)
                << drawn.text() << QString::asprintf(" box %02X item %d", bc.code, item).toStdString();
            ++checked;
            apply(drawn);
        }
    }
    EXPECT_GT(checked, 100);
}

// A server keeps the plants the counts walk, per set of options: the counts
// stay those found afresh as the options change under it and back.
TEST_F(IndexSearch, CountsOverTheKeptWalkAreTheCountsFoundAfresh)
{
    std::mt19937 rng(37);
    auto all = [](const tLiveCounts &c) {
        std::vector<int> v{c.matches};
        for (const tBoxCounts &b : c.boxes) {
            v.push_back(b.code);
            v.push_back(b.withoutData);
            v.insert(v.end(), b.items.begin(), b.items.end());
        }
        return v;
    };
    std::vector<tRandomCriteria> drawn;
    std::vector<std::vector<int>> fresh;
    index.KeepPlantWalk(false);
    for (int round = 0; round < 60; ++round) {
        drawn.push_back(randomCriteria(rng, 0.05));
        apply(drawn.back());
        const tLiveCounts counts = index.Counts(*run, drawn.back().kind, boxes, sizes);
        ASSERT_TRUE(counts.valid);
        fresh.push_back(all(counts));
    }
    // Kept from here on: each set of options found again when it changes
    // (the drawn sets change the filters, order and descriptions), taken
    // from the kept walk when it does not.
    index.KeepPlantWalk(true);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        apply(drawn[i]);
        EXPECT_EQ(all(index.Counts(*run, drawn[i].kind, boxes, sizes)), fresh[i]) << drawn[i].text();
        EXPECT_EQ(all(index.Counts(*run, drawn[i].kind, boxes, sizes)), fresh[i]) << drawn[i].text();
    }
    index.KeepPlantWalk(false);
}

TEST_F(IndexSearch, CountsOfTheBasicPageCoverItsNineBoxes)
{
    apply(tRandomCriteria{});
    const tLiveCounts counts = index.Counts(*run, skBasic, boxes, sizes);
    ASSERT_TRUE(counts.valid);
    ASSERT_EQ(counts.boxes.size(), kBasicTwinCodes.size());
    // With nothing chosen every plant with a description is listed, and each
    // box's items and its plants without data add up to at least that.
    EXPECT_EQ(counts.matches, static_cast<int>(search(skBasic, false).size()));
    for (const tBoxCounts &bc : counts.boxes) {
        long long sum = bc.withoutData;
        for (std::size_t n = 1; n < bc.items.size(); ++n)
            sum += bc.items[n];
        EXPECT_GE(sum, counts.matches);
        EXPECT_EQ(bc.items[0], counts.matches);
    }
}

TEST_F(IndexSearch, CacheServesOnlyTheTableItWasMadeFrom)
{
    EXPECT_FALSE(index.LastFromCache()); // the first load built it and wrote the cache
    const QString file = TCriteriaIndex::CacheFile(*db);
    ASSERT_TRUE(QFile::exists(file));

    TCriteriaIndex again;
    ASSERT_EQ(again.Load(*db, boxes, sizes.factors), 0);
    EXPECT_TRUE(again.LastFromCache());
    EXPECT_EQ(again.CacheBytes(), index.CacheBytes());

    const QByteArray bytes = index.CacheBytes();
    const tSizeSource source = SizeSourceOf(folder + "VGdescr.dbf");
    const std::uint64_t texts = TCriteriaIndex::TextsCheck(boxes);
    TCriteriaIndex probe;
    struct tCase {
        const char *what;
        QByteArray bytes;
        tSizeSource source;
        tSizeRangeFactors factors;
        tIndexCacheResult want;
    };
    tSizeSource moved = source;
    moved.modified += 1000;
    QByteArray flipped = bytes;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    const std::vector<tCase> cases = {
        {"as written", bytes, source, sizes.factors, tIndexCacheResult::Loaded},
        {"another table time", bytes, moved, sizes.factors, tIndexCacheResult::Stale},
        {"another size range", bytes, source, {0.5, 1.0}, tIndexCacheResult::Stale},
        {"one byte changed", flipped, source, sizes.factors, tIndexCacheResult::Damaged},
        {"cut off", bytes.left(bytes.size() - 9), source, sizes.factors, tIndexCacheResult::Damaged},
        {"empty", QByteArray(), source, sizes.factors, tIndexCacheResult::Damaged},
    };
    for (const tCase &c : cases) {
        EXPECT_EQ(probe.ReadCacheBytes(c.bytes, c.source, source.headerRecords, c.factors, texts), c.want) << c.what;
        EXPECT_EQ(probe.Count() > 0, c.want == tIndexCacheResult::Loaded) << c.what;
    }
    // Other soil or tolerates texts change the water estimate.
    EXPECT_EQ(probe.ReadCacheBytes(bytes, source, source.headerRecords, sizes.factors, texts + 1),
              tIndexCacheResult::Stale);

    // A damaged file on disk is not used: the index is built again.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(flipped);
    f.close();
    TCriteriaIndex rebuilt;
    ASSERT_EQ(rebuilt.Load(*db, boxes, sizes.factors), 0);
    EXPECT_FALSE(rebuilt.LastFromCache());
    EXPECT_EQ(rebuilt.CacheBytes(), bytes);
}

TEST_F(IndexSearch, IndexHoldsFewBytesPerDescription)
{
    // Masks as wide as the codes the data uses, packed: well under the
    // 148 bytes of a full 32-bit mask per box.
    EXPECT_LE(index.BytesPerEntry(), 64);
}

TEST_F(IndexSearch, PlantsWithoutDataAreThoseNoItemOfTheBoxWouldList)
{
    std::mt19937 rng(99);
    int checked = 0;
    for (int round = 0; round < 12; ++round) {
        const tRandomCriteria drawn = randomCriteria(rng, 0.03);
        apply(drawn);
        const tLiveCounts counts = index.Counts(*run, drawn.kind, boxes, sizes);
        ASSERT_TRUE(counts.valid);
        for (int probe = 0; probe < 3; ++probe) {
            const tBoxCounts &bc =
                counts.boxes[std::uniform_int_distribution<std::size_t>(0, counts.boxes.size() - 1)(rng)];
            TCriteriaBox *box = boxes.Box(bc.code);
            bool excludes = false;
            for (int n = 1; n < box->Count(); ++n)
                excludes = excludes || box->State(n) == isGreyed;
            if (bc.code == C4_9 && excludes)
                continue; // overridden, the water box ignores its exclusions: no simple reference
            int without = 0;
            if (box->IsExclusion()) {
                // Every warning excluded: what is left has none.
                box->SetAll();
                without = static_cast<int>(search(drawn.kind, false).size());
            } else {
                // The plants the other criteria pass, less those with any item of the box.
                box->Disable();
                const int others = static_cast<int>(search(drawn.kind, false).size());
                apply(drawn);
                box->SetAnyMode();
                for (int n = 1; n < box->Count(); ++n)
                    if (box->State(n) != isGreyed)
                        box->SetItemState(n, isChecked);
                without = others - static_cast<int>(search(drawn.kind, false).size());
            }
            EXPECT_EQ(bc.withoutData, without) << drawn.text() << QString::asprintf(" box %02X", bc.code).toStdString();
            ++checked;
            apply(drawn);
        }
    }
    EXPECT_GT(checked, 30);
}

TEST_F(IndexSearch, RunReportsTheBoxesThatDropPlantsWithoutData)
{
    tRandomCriteria drawn;
    drawn.boxes.push_back({0x46, false, false, false, {{1, isChecked}}}); // Soil pH, ANY
    drawn.boxes.push_back({0x37, true, false, false, {}});                // seasons in ALL mode, nothing ticked
    drawn.boxes.push_back({0xB1, false, false, false, {{1, isChecked}}}); // a warning excluded
    apply(drawn);
    const tLiveCounts counts = index.Counts(*run, skNormal, boxes, sizes);
    const auto report = RestrictingWithoutData(counts, boxes);
    // Only the box that asks for an item drops plants for lack of data.
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].first, 0x46);
    EXPECT_GT(report[0].second, 0);
}

// A start that builds the plant table or the size table from VGDESCR builds
// the index in the same pass; Load takes that build only when it fits, and
// it is the build a pass of the index's own makes, byte for byte.
TEST(IndexInTheTablesPass, TakenWhenItFitsAndEqualToItsOwnBuild)
{
    const QString folder = QStringLiteral(PLANTORA_APP_DIR) + "/Data/";
    if (!QFileInfo::exists(folder + "VGplname.dbf") || !QFileInfo::exists(folder + "VGdescr.dbf"))
        GTEST_SKIP() << "no sample database";
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    const tSizeRangeFactors usual{0.6, 1.2}, other{0.5, 1.0};

    struct tCase {
        const char *name;
        bool sizesOwnPass;         // the plant table from the QuickLoad copy, the size table from VGDESCR
        tSizeRangeFactors atPass;  // the size range when the pass begins
        tSizeRangeFactors atLoad;  // and when the index is loaded
        bool fromPass;
    };
    const tCase cases[] = {
        {"the plant table's build", false, usual, usual, true},
        {"the size table's own pass", true, usual, usual, true},
        {"another size range at load", false, usual, other, false},
    };
    for (const tCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the index cache; the size-table case with
        // the QuickLoad copy the previous start left, but no size cache.
        TRecordingServices services;
        TDBFEngine engine;
        TPlantDatabase db(services, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = folder;
        o.CacheFolder = cache.path() + "/";
        db.SetOptions(o);
        db.SetDatabaseFolder(folder);
        QFile::remove(TCriteriaIndex::CacheFile(db));
        if (c.sizesOwnPass)
            db.DeleteSizeCache();
        else
            db.DeleteQuickLoad();
        TCriteriaIndex index;
        tSizeRangeFactors atPass = c.atPass;
        index.FollowDescrPasses(db, [&] { return atPass; });
        ASSERT_EQ(db.LoadDescriptionCodes(), 0);
        ASSERT_EQ(db.CreateVGPlNameTable(), 0);
        ASSERT_EQ(db.LastLoadUsedQuickLoad(), c.sizesOwnPass);
        ASSERT_EQ(db.DescrSizes(), 0);
        TCriteriaBoxes boxes;
        ASSERT_EQ(boxes.Fill(db.DescrCodes(), services), TCriteriaBoxes::bfOK);

        ASSERT_EQ(index.Load(db, boxes, c.atLoad), 0);
        EXPECT_FALSE(index.LastFromCache());
        EXPECT_EQ(index.LastFromPass(), c.fromPass);
        TCriteriaIndex own;
        ASSERT_EQ(own.Build(db, boxes, c.atLoad), 0);
        EXPECT_EQ(index.CacheBytes(), own.CacheBytes());
        // What was written is read back by the next start.
        TCriteriaIndex next;
        ASSERT_EQ(next.Load(db, boxes, c.atLoad), 0);
        EXPECT_TRUE(next.LastFromCache());
    }
}
