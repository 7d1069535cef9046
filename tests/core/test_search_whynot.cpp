// "Why not listed?" over the sample database: a table of plants and criteria
// with the reason each rule gives in words, and, over many random criteria
// and filter settings, the explanation calling a plant listed exactly when
// the search lists it.
#include "SampleDbFixture.h"
#include "SearchSet.h"

#include "core/search/CriteriaBoxes.h"
#include "core/search/NamesCriteria.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"
#include "core/search/WhyNot.h"
#include "core/support/RichPage.h"

#include <functional>
#include <random>
#include <set>

namespace {

// Fixture over the sample database; the boxes, sizes, names criteria, services, run and summary it
// uses come from tSearchSet, and every test goes through the same run.
class WhyNotTest : public SampleDatabaseTest, protected tSearchSet {
protected:
    // Order matters: the database loads first, because the boxes are filled from its description
    // codes and the names criteria from its genera; health is set OK before the run starts, and
    // defaults then clear every criterion.
    void SetUpSample() override
    {
        ASSERT_EQ(db->Load(), 0);
        ASSERT_EQ(boxes.Fill(db->DescrCodes(), services), TCriteriaBoxes::bfOK);
        namesCriteria.Fill(db->Genera());
        services.health.SetHealthOK();
        StartRun(*db, services);
        defaults();
    }

    // Puts every box, size range, name list, text and option back to its plain state, so a case
    // sees only what its own setup changes.
    void defaults()
    {
        boxes.ResetSelections();
        sizes.Reset();
        sizes.factors = {};
        namesCriteria.Genus.ClearAll();
        namesCriteria.Family.ClearAll();
        namesCriteria.Genus.Exclude = namesCriteria.Family.Exclude = false;
        namesCriteria.Species.SetText(QString());
        namesCriteria.Synonym.SetText(QString());
        // A fresh tSearchOptions is assigned through the reference, so flags set by an earlier
        // case, such as pubFilter or digitalMustExist, do not carry over.
        tSearchOptions &o = run->Options();
        o = tSearchOptions();
        o.autoShow = false;
        o.matchesOff = true;
        o.showSalesOnly = false;
    }

    // Runs the search of the given kind and turns the summary list's plant numbers into a set, so
    // a test can ask count(p) for a single plant.
    std::set<int> search(tSearchKind kind)
    {
        run->RunOrPause(kind);
        const std::vector<int> &p = summary->SummaryPlants();
        return std::set<int>(p.begin(), p.end());
    }

    // Sets the box's items by letter: "AD" ticks A and D, "!C" excludes C.
    void tick(std::uint8_t code, const char *letters, bool all = false)
    {
        TCriteriaBox &b = *boxes.Box(code);
        // All mode is set before any item is ticked.
        if (all)
            b.SetAllMode();
        bool exclude = false;
        // A '!' applies only to the letter after it and also switches the box to advanced, so
        // "!AB" excludes A and ticks B.
        for (const char *p = letters; *p; ++p) {
            if (*p == '!') {
                exclude = true;
                b.SetAdvanced(true);
                continue;
            }
            // Letters count from 1: 'A' gives item 1 and 'D' gives 'D' - 'A' + 1 = 4. Greyed marks
            // an excluded item, checked an included one.
            b.SetItemState(*p - 'A' + 1, exclude ? isGreyed : isChecked);
            exclude = false;
        }
    }

    // The labels must match the pair's min and max item lists exactly, such as "3m" or ">6m",
    // because the index is found by text.
    void sizeRange(TSizePair &pair, const char *min, const char *max)
    {
        pair.SetMinIndex(SizeMinItems(pair.Kind()).indexOf(QLatin1String(min)));
        pair.SetMaxIndex(SizeMaxItems(pair.Kind()).indexOf(QLatin1String(max)));
    }
};

} // namespace

// Each rule kind once: the plant, the criteria, and the words of its reason.
TEST_F(WhyNotTest, EachRuleSaysWhyInWords)
{
    // setup runs after defaults. text is only a prefix, matched with startsWith, so a case can
    // give just the start of a long reason. search is skNormal unless a case names another kind.
    struct Case {
        const char *what;
        int plant;
        std::function<void()> setup;
        tWhyKind kind;
        const char *text;
        tSearchKind search = skNormal;
    };
    // Cases with an empty setup depend on the plant's own data: an old name, no description, or a
    // number that is not in the database. The last case sets a species text as well, but under
    // skBasic the reason it expects is the Form box.
    const Case cases[] = {
        {"ANY box", 343, [&] { tick(0x21, "AD"); }, tWhyKind::Box,
         "Form: needs Tree or Shrub; this plant is a Groundcover"},
        {"ALL box", 342, [&] { tick(0x45, "ABI", true); }, tWhyKind::Box, "Tolerates: needs all of "},
        {"excluded item", 500, [&] { tick(0x46, "!A"); tick(0x46, "B"); }, tWhyKind::Box,
         "Soil pH: excludes "},
        {"height", 4, [&] { sizeRange(sizes.height, "3m", "6m"); }, tWhyKind::Size,
         "Height 1\u20132 m is outside 3\u20136 m at 60\u2013120 % (recorded \"1-2m\")"},
        {"single height widened", 497, [&] { sizeRange(sizes.height, "0.0m", "1m"); }, tWhyKind::Size,
         "Height 0.6\u20131.2 m is outside 0\u20131 m at 60\u2013120 % (recorded \"1m\")"},
        {"flower length", 509, [&] { sizeRange(sizes.length, "0cm", "2cm"); }, tWhyKind::Size,
         "Flower length "},
        {"warnings", 2, [&] { tick(0xB1, "C"); }, tWhyKind::Warnings, "Warnings (Exclude Only): excludes "},
        {"water", 500, [&] { tick(0x49, "C"); }, tWhyKind::Water, "Water Requirements: needs "},
        {"genus", 1, [&] { namesCriteria.Genus.SetChecked(namesCriteria.Genus.IndexOf("Banksia"), true); },
         tWhyKind::Names, "Genus: Acacia is not among the 1 genera ticked"},
        {"species", 1, [&] { namesCriteria.Species.SetText("baileyana"); }, tWhyKind::Names,
         "Species: \"pycnantha\" does not contain \"baileyana\""},
        {"old name", 473, [&] {}, tWhyKind::Filter, "Show OLD Plants: an old name: listed as #472"},
        {"sales", 4, [&] { run->Options().showSalesOnly = true; }, tWhyKind::Filter,
         "Show Sales Plants Only: not on sale"},
        {"digital photo", 1, [&] { run->Options().digitalMustExist = true; }, tWhyKind::Filter,
         "Digital Photo(s) Must Exist: no digital photo"},
        {"publication", 1, [&] { run->Options().pubFilter = true; run->Options().pubPublic = false; },
         tWhyKind::Filter, "Pub. Filter Enabled: published as \"Public\", which is not ticked"},
        {"no description", 39, [&] {}, tWhyKind::Description, "no description"},
        {"no plant", 99999, [&] {}, tWhyKind::NoPlant, "no plant #99999 in the database"},
        {"Basic leaves the Names page out", 1, [&] { namesCriteria.Species.SetText("baileyana"); tick(0x21, "A"); },
         tWhyKind::Box, "Form: needs Tree; this plant is a Small Tree", skBasic},
    };
    // Each case starts from defaults, so the ticks or options from the case before it do not
    // remain.
    for (const Case &c : cases) {
        defaults();
        c.setup();
        const tWhyResult r = WhyNotListed(*run, c.search, c.plant);
        bool found = false;
        // A case passes if any one reason has the expected kind and text; other failing rules may
        // also add reasons.
        for (const tWhyReason &reason : r.reasons)
            found = found || (reason.kind == c.kind && reason.text.startsWith(QString::fromUtf8(c.text)));
        // On failure every reason line is printed, so a wrong wording can be seen in the output.
        QStringList got = r.Lines();
        EXPECT_TRUE(found) << c.what << ": " << got.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(r.Listed()) << c.what;
        // The search agrees: the plant is not on the list.
        EXPECT_EQ(search(c.search).count(c.plant), 0u) << c.what;
    }
}

// Plant 4 fails two rules at once: the Form box ticked only for A, and a height range of 6m to >6m
// against its recorded "1-2m". Both reasons are listed, the box first and the size second. With
// defaults, the same plant is listed.
TEST_F(WhyNotTest, ListsEveryFailingRuleAndSaysWhenListed)
{
    defaults();
    tick(0x21, "A");
    sizeRange(sizes.height, "6m", ">6m");
    const tWhyResult r = WhyNotListed(*run, skNormal, 4);
    ASSERT_EQ(r.reasons.size(), 2) << r.Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.reasons.at(0).kind, tWhyKind::Box);
    // The box is named by its code in hex, so code 0x21 reads as "21".
    EXPECT_EQ(r.reasons.at(0).box, QStringLiteral("21"));
    EXPECT_EQ(r.reasons.at(1).text, QString::fromUtf8("Height 1\u20132 m is outside 6 m and over at 60\u2013120 % (recorded \"1-2m\")"));
    EXPECT_EQ(r.Heading(), QStringLiteral("#4 Acacia acinacea is not listed by the Normal Search:"));

    defaults();
    const tWhyResult ok = WhyNotListed(*run, skNormal, 4);
    EXPECT_TRUE(ok.Listed());
    EXPECT_EQ(ok.Lines(), QStringList{QStringLiteral("#4 Acacia acinacea is listed by the Normal Search.")});
    // For a listed plant, WhyNotOnListNote gives an empty note when passed true and a non-empty
    // one when passed false.
    EXPECT_TRUE(WhyNotOnListNote(ok, true).isEmpty());
    EXPECT_FALSE(WhyNotOnListNote(ok, false).isEmpty());
}

TEST_F(WhyNotTest, TypedNumberOrName)
{
    // A number may be typed with '#' and surrounding spaces, and a name matches without regard to
    // case; a name that matches no plant gives an empty list.
    EXPECT_EQ(WhyPlantsFor(db->Plants(), " #12 "), QList<int>{12});
    EXPECT_EQ(WhyPlantsFor(db->Plants(), "acacia PYCNANTHA"), QList<int>{1});
    EXPECT_TRUE(WhyPlantsFor(db->Plants(), "Nonesuch plant").isEmpty());
    // The summary list writes into a memory page, and WhyPlantAtLine reads back which plant a line
    // of that page belongs to; here the first line belongs to plant 1 and the last line to plant
    // 2.
    MemoryPage list;
    TSummaryList s(list, *db, services);
    s.InsertSummListEntry(1, db->Plants().GetGoodDescrNo(1), ' ');
    s.InsertSummListEntry(2, db->Plants().GetGoodDescrNo(2), ' ');
    EXPECT_EQ(WhyPlantAtLine(list, 0), 1);
    EXPECT_EQ(WhyPlantAtLine(list, list.LineCount() - 1), 2);
}

// Random criteria, sizes, names and filters: "listed" is the search result,
// plant for plant, for the Normal and the Basic search.
TEST_F(WhyNotTest, ListedAgreesWithTheSearchForRandomCriteria)
{
    // A fixed seed makes each failing round repeat. pick(n) returns a value from 0 to n-1.
    std::mt19937 rng(20261213);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int plants = db->MaxPlantNo();
    int sets = 0;
    int listedSeen = 0;
    int refusedSeen = 0;
    // Each of the 30 rounds is searched with two kinds, which gives the 60 sets checked at the
    // end.
    for (int round = 0; round < 30; ++round) {
        defaults();
        // One to three boxes are changed; the same box may be picked more than once.
        const int boxCount = 1 + pick(3);
        for (int k = 0; k < boxCount; ++k) {
            TCriteriaBox &b = boxes.At(pick(kCriteriaBoxCount));
            // A box needs at least two items: the item index is 1 + pick(Count() - 1), and with
            // Count() equal to 1 that would be pick(0), a modulo by zero. For a box with 5 items,
            // the index runs from 1 to 4.
            if (b.Count() < 2)
                continue;
            // Exclusion boxes never get all mode or advanced mode, so none of their items is
            // greyed.
            if (!b.IsExclusion() && pick(3) == 0)
                b.SetAllMode();
            const bool advanced = !b.IsExclusion() && pick(3) == 0;
            if (advanced)
                b.SetAdvanced(true);
            const int items = 1 + pick(3);
            for (int i = 0; i < items; ++i)
                b.SetItemState(1 + pick(b.Count() - 1), advanced && pick(2) ? isGreyed : isChecked);
        }
        // When set, the height min index is 0 to 5 and the max index is 6 to 12.
        if (pick(3) == 0) {
            sizes.height.SetMinIndex(pick(6));
            sizes.height.SetMaxIndex(6 + pick(7));
        }
        if (pick(4) == 0)
            sizes.width.SetMaxIndex(3 + pick(10));
        if (pick(4) == 0)
            sizes.length.SetMaxIndex(pick(11));
        if (pick(3) == 0)
            sizes.factors = {0.5, 1.0};
        if (pick(4) == 0)
            namesCriteria.Genus.SetChecked(pick(namesCriteria.Genus.Count()), true);
        if (pick(5) == 0) {
            namesCriteria.Family.SetChecked(pick(namesCriteria.Family.Count()), true);
            namesCriteria.Family.Exclude = pick(2) == 0;
        }
        if (pick(6) == 0)
            namesCriteria.Species.SetText(QStringLiteral("a"));
        // Filter options are drawn anew each round, on top of the defaults.
        tSearchOptions &o = run->Options();
        o.showOld = pick(2) == 0;
        o.bestRelated = pick(4) != 0;
        o.showSalesOnly = pick(4) == 0;
        o.digitalMustExist = pick(6) == 0;
        o.pubFilter = pick(5) == 0;
        o.pubVGSOnly = pick(2) == 0;
        o.criteria.assumeShrub = pick(3) != 0;
        o.criteria.estimatedWater = pick(3) != 0;

        // Both kinds are searched with the same criteria; Basic leaves the Names page out.
        for (tSearchKind kind : {skNormal, skBasic}) {
            const std::set<int> listed = search(kind);
            ++sets;
            // Every plant number from 1 to MaxPlantNo() is checked, including numbers with no
            // plant. The ASSERT stops at the first disagreement and prints the round, the kind,
            // the plant and the reasons.
            for (int p = 1; p <= plants; ++p) {
                const tWhyResult r = WhyNotListed(*run, kind, p);
                ASSERT_EQ(r.Listed(), listed.count(p) == 1)
                    << "round " << round << " kind " << int(kind) << " plant " << p << "\n"
                    << r.Lines().join(QLatin1Char('\n')).toStdString();
                (r.Listed() ? listedSeen : refusedSeen) += 1;
            }
        }
    }
    // The counts of listed and refused plants must pass these floors, so that the criteria drawn
    // at random both list and refuse enough plants for the agreement to mean something.
    EXPECT_EQ(sets, 60);
    EXPECT_GT(listedSeen, 100);
    EXPECT_GT(refusedSeen, 1000);
}
