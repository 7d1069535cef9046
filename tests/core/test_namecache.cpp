// The name searches keep folded copies of the plant names and the species
// words with the plant table. The copies must give the answers the names
// themselves give, and must go when the table's names change.
#include "PlantTableFixture.h"
#include "SearchFixture.h"

#include "core/db/Soundex.h"
#include "core/search/CommonNameSearch.h"
#include "core/search/SoundsLike.h"

#include <gtest/gtest.h>

#include <vector>

using planttablefixture::fillPlants;

namespace {

// Rows of plant number, genus, species and common name, with more fields on some rows. Plants 6
// and 8 differ in one letter of the species, and there is no plant 7.
std::vector<planttablefixture::PlantRow> trickyPlants()
{
    return {
        {1, "Eucalyptus", "gunnii", "Cider Gum"},
        // Plants 2 and 3 lie side by side in the folded texts: "wattle"
        // spans the two and belongs to neither.
        {2, "Acacia", "pycnantha", "Golden Wat"},
        {3, "Acacia", "xanthina", "tle Bush"},
        // A genus that lowers beyond 8 bits; a common name that does not.
        {4, QString::fromUtf8("Ωmega"), QString::fromUtf8("élan"), QString::fromUtf8("Øresund Gum")},
        {5, "Correa", "reflexa", "Native Fuchsia or Common Correa"},
        {6, "Correa", "backhouseana", "Salt Correa", "", 8},
        {8, "Correa", "backhousiana", "Tasmanian Correa"},
        {9, "Gumia", "rubra", "(Red) Bush"},
        // A common name beyond 8 bits, one that prepares to nothing, none.
        {10, "Banksia", "ericifolia", QString::fromUtf8("Ŧree Gum")},
        {11, "Banksia", "marginata", "(-)"},
        {12, "Banksia", "serrata", ""},
        {13, "Hakea", "laurina", "Pincushion Hakea", "", 0, false},
    };
}

// One search: common-name text with its exclude and starts-with flags, and botanic text with its
// own. The defaults leave every flag off and the botanic text empty.
struct Case {
    const char *common;
    bool cmnExcludes = false;
    bool cmnStarts = false;
    const char *botanic = "";
    bool botExcludes = false;
    bool botStarts = false;
};

} // namespace

// Each case is answered three ways. The first searches the whole table and reads Matched(p). The
// second asks Match for each plant. The third, the reference, applies the test to the plant's own
// name texts rather than the folded copies. All three must agree for every plant.
TEST(NameCache, WholeTableAnswersAsEachPlantsNames)
{
    TPlantTable plants;
    fillPlants(plants, trickyPlants());
    const std::vector<Case> cases = {
        {"gum"},
        {"gum", false, true},
        {"gum", true},
        {"gum", true, true},
        {"wattle"},
        {"tle"},
        {"red & gum"},
        {"correa + gum ! salt"},
        {"tasmanian x correa"},
        {"fuchsia_or_common"},
        {"ŧree"},
        {"øresund", false, true},
        {"", false, false, "ωmega"},
        {"", false, false, "ACACIA X"},
        {"", false, false, "banksia", false, true},
        {"", false, false, "banksia", true, true},
        {"gum", false, false, "eucalyptus", true},
        {"bush", true, false, "acacia"},
        {"ŧ", false, false, "élan"},
    };
    for (const Case &c : cases) {
        tCommonNameInputs in;
        in.CommonText = QString::fromUtf8(c.common);
        in.CmnExcludes = c.cmnExcludes;
        in.CmnStartsWith = c.cmnStarts;
        in.BotanicText = QString::fromUtf8(c.botanic);
        in.BotExcludes = c.botExcludes;
        in.BotStartsWith = c.botStarts;
        tKeyTable table;
        // The same keyword table goes to all three tests, so they differ only in where they read
        // the names.
        ParseKeywords(in.CommonText, table);

        TCommonNameTest whole;
        whole.Prepare(in, table, true);
        whole.MatchAll(plants);
        TCommonNameTest each;
        each.Prepare(in, table, true);
        TCommonNameTest names; // over the texts themselves, without the copies
        names.Prepare(in, table, true);

        // Indexes run from 0 to HighIndex inclusive.
        for (int p = 0; p <= plants.HighIndex(); ++p) {
            bool expected = true;
            if (names.BotanicActive())
                expected = names.MatchBotanic(plants.GetPlantName(p));
            // Without common text a plant matches only if a botanic search is active and matched,
            // so a search with both texts empty finds nothing.
            if (!names.CommonActive())
                expected = expected && names.BotanicActive();
            else
                expected = expected && names.MatchCommon(plants.GetAllCommonNames(p));
            EXPECT_EQ(whole.Matched(p), expected) << c.common << " / " << c.botanic << " plant " << p;
            EXPECT_EQ(each.Match(plants, p), expected) << c.common << " / " << c.botanic << " plant " << p;
        }
    }
}

TEST(NameCache, ChangedNamesAreSearchedAsChanged)
{
    TPlantTable plants;
    fillPlants(plants, trickyPlants());
    // Runs a whole-table search with no flags set and returns the matching indexes in ascending
    // order.
    const auto found = [&](const char *common, const char *botanic = "") {
        tCommonNameInputs in;
        in.CommonText = common;
        in.BotanicText = botanic;
        tKeyTable table;
        ParseKeywords(in.CommonText, table);
        TCommonNameTest test;
        test.Prepare(in, table, true);
        test.MatchAll(plants);
        std::vector<int> out;
        for (int p = 0; p <= plants.HighIndex(); ++p)
            if (test.Matched(p))
                out.push_back(p);
        return out;
    };
    EXPECT_EQ(found("cider"), std::vector<int>{1});
    EXPECT_EQ(found("", "eucalyptus"), std::vector<int>{1});
    // A search leaves folded copies behind.
    EXPECT_GT(FoldedNamesBytes(plants), 0u);

    plants.Texts(1).CommonName = "Snow Gum";
    plants.Texts(1).Genus = "Snowgum";
    plants.InvalidateIndexes();
    // InvalidateIndexes drops the copies at once. The next search folds the new names, so "cider"
    // and the old genus are no longer found.
    EXPECT_EQ(FoldedNamesBytes(plants), 0u);
    EXPECT_TRUE(found("cider").empty());
    EXPECT_EQ(found("snow"), std::vector<int>{1});
    EXPECT_TRUE(found("", "eucalyptus").empty());

    // A table built anew, here with fewer plants.
    fillPlants(plants, {{1, "Eucalyptus", "gunnii", "Cider Gum"}, {2, "Correa", "alba", "White Correa"}});
    // After the table is filled anew, the search answers from the new rows, not from copies of the
    // old table.
    EXPECT_EQ(found("gum + correa"), (std::vector<int>{1, 2}));
    // The subspecies spelling changes species names in place.
    plants.Texts(2).Species = "alba ssp. pannosa";
    plants.InvalidateIndexes();
    EXPECT_EQ(found("", "alba ssp"), std::vector<int>{2});
    // ApplySubspeciesFormat rewrites "ssp." as "subsp." in place. The search sees the change
    // without another call to InvalidateIndexes.
    plants.ApplySubspeciesFormat(true);
    EXPECT_TRUE(found("", "alba ssp").empty());
    EXPECT_EQ(found("", "alba subsp"), std::vector<int>{2});
}

// A database fixture whose SetUp also needs the genera prepared, since the sounds-like search
// reads them.
class NameCacheLike : public searchfixture::SearchDb {
protected:
    void SetUp() override
    {
        SearchDb::SetUp();
        ASSERT_EQ(db->PrepareGENERA(), 0);
    }

    // The search over the species words gathered afresh, as the reference.
    tSoundsLikeResult fresh(const QString &typed, int level, bool strict) const
    {
        // The level is set before each search. The reference gathers the species words anew on
        // each call, so only the kept words can be stale.
        SoundexSetLevel(level);
        return SoundsLikeSearch(typed, strict, db->Genera().Genera(), SpeciesLikeWords(db->Plants()),
                                [](const QString &w) { return SoundexCode(w); });
    }
};

TEST_F(NameCacheLike, KeptWordsAnswerAsFreshOnesAtEveryLevel)
{
    // Every level, typed text and strictness is compared, covering misspellings, capitals, a
    // trailing "*" and an abbreviated genus.
    for (int level : {0, 1, 2, 3, 4, 6, 12}) {
        for (const char *typed : {"acasia picnanta", "serata", "Banksia SERRATA*", "korea alba", "gr rosmarini"}) {
            for (bool strict : {false, true}) {
                const tSoundsLikeResult kept = SoundsLikeSearch(*db, services, typed, level, strict);
                const tSoundsLikeResult ref = fresh(typed, level, strict);
                EXPECT_EQ(kept.SpeciesLines, ref.SpeciesLines) << typed << " level " << level;
                EXPECT_EQ(kept.SpeciesCaption, ref.SpeciesCaption) << typed << " level " << level;
                EXPECT_EQ(kept.SCode, ref.SCode);
                EXPECT_EQ(kept.GeneraLines, ref.GeneraLines);
            }
        }
    }
    // After all those searches the kept word list still holds data.
    EXPECT_GT(LikeWordsBytes(db->Plants()), 0u);
}

TEST_F(NameCacheLike, ChangedSpeciesAreFound)
{
    EXPECT_EQ(SoundsLikeSearch(*db, services, "Acacia pycnantha", 3, true).SpeciesLines,
              QStringList({LikeGoodHeading, "pycnantha*"}));
    TPlantTable &plants = db->Plants();
    plants.Texts(10).Species = "baileyana";
    plants.InvalidateIndexes();
    // Once the species at index 10 changes and the indexes are invalidated, the old species name
    // no longer answers and the new one does.
    EXPECT_EQ(SoundsLikeSearch(*db, services, "Acacia pycnantha", 3, true).SpeciesLines, QStringList({LikeNil}));
    EXPECT_EQ(SoundsLikeSearch(*db, services, "Acacia bailiana", 3, true).SpeciesLines,
              QStringList({LikeGoodHeading, "baileyana"}));
}
