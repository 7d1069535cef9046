// Names that forgive misspellings: the edit distance, the folding of accents
// and subspecies spellings, the ranking over a small plant table, and the CSV
// writer that carries the names out.
#include "PlantTableFixture.h"

#include "core/search/CsvWriter.h"
#include "core/search/NameRanking.h"

#include <gtest/gtest.h>

using planttablefixture::fillPlants;

// Each pair is checked in both orders, so the distance must be symmetric. The three-argument form
// takes a bound: with the exact distance as the bound it must return that distance, and with one
// less it must return something above the bound. Worked values: "ab"/"ba" gives 1, so swapping two
// neighbours counts as one step, while "ca"/"abc" stays at 3.
TEST(NameRanking, EditDistance)
{
    const struct {
        const char *a, *b;
        int distance;
    } cases[] = {
        {"", "", 0},
        {"", "abc", 3},
        {"abc", "", 3},
        {"acacia", "acacia", 0},
        {"kitten", "sitting", 3},
        {"flaw", "lawn", 2},
        {"kallistemon", "callistemon", 1},
        {"acasia picnantha", "acacia pycnantha", 2},
        {"ab", "ba", 1},
        {"wattel", "wattle", 1},
        {"ca", "abc", 3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EditDistance(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.distance) << c.a << " / " << c.b;
        EXPECT_EQ(EditDistance(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), c.distance) << "symmetric " << c.a;
        // Within a bound at least as large the exact distance comes back;
        // below it, something above the bound.
        EXPECT_EQ(EditDistance(QString::fromUtf8(c.a), QString::fromUtf8(c.b), c.distance), c.distance);
        // A zero distance has no smaller bound to try, so only positive distances get the second
        // check.
        if (c.distance > 0) {
            EXPECT_GT(EditDistance(QString::fromUtf8(c.a), QString::fromUtf8(c.b), c.distance - 1), c.distance - 1);
        }
    }
}

// FoldName lower-cases, drops accents and the quotes around a cultivar name, trims and collapses
// runs of blanks, and turns "subsp." in any case into "ssp.". Example: "  Acacia   longifolia
// subsp.  sophorae " becomes "acacia longifolia ssp. sophorae".
TEST(NameRanking, Folding)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {"Crème Brûlée", "creme brulee"},
        {"  Acacia   longifolia  subsp.  sophorae ", "acacia longifolia ssp. sophorae"},
        {"Acacia longifolia SSP. sophorae", "acacia longifolia ssp. sophorae"},
        {"Acacia baileyana 'Purpurea'", "acacia baileyana purpurea"},
        {"Ñandú Öl", "nandu ol"},
        {"subsp. alone", "ssp. alone"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FoldName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Seven plants: plant 5 has accents in its species and its common name, plant 6 spells "subsp.",
// and plant 7 repeats plant 1's genus and species under another common name.
class RankingTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillPlants(t, {
                          {1, "Acacia", "pycnantha", "Golden Wattle"},
                          {2, "Acacia", "baileyana", "Cootamundra Wattle"},
                          {3, "Callistemon", "citrinus", "Crimson Bottlebrush"},
                          {4, "Callistemon", "viminalis", "Weeping Bottlebrush"},
                          {5, "Hakea", QString::fromUtf8("élégans"), QString::fromUtf8("Crème Needlebush")},
                          {6, "Acacia", "longifolia subsp. sophorae", "Coastal Wattle"},
                          {7, "Acacia", "pycnantha", "Old Name Wattle", {}, 1},
                      });
    }
    TPlantTable t;
};

// Each typed name is ranked with a limit of 5. The first entry must be the expected name, with its
// kind and its distance counted after folding. For example, "Hakéa" folds to "hakea" and hits the
// genus at 0. "bottlebrusch" reaches "Crimson Bottlebrush" at distance 1, so a common name can be
// matched by one of its words.
TEST_F(RankingTable, FirstHitOfMisspellings)
{
    const struct {
        const char *typed;
        const char *first;
        tNameKind kind;
        int distance;
    } cases[] = {
        {"Kallistemon", "Callistemon", tNameKind::Genus, 1},
        {"Acasia picnantha", "Acacia pycnantha", tNameKind::Plant, 2},
        {"acacia bailyana", "Acacia baileyana", tNameKind::Plant, 1},
        {"Hakea elegans", "Hakea élégans", tNameKind::Plant, 0},
        {"creme needlebush", "Crème Needlebush", tNameKind::Common, 0},
        {"Hakéa", "Hakea", tNameKind::Genus, 0},
        {"Acacia longifolia ssp. sophorae", "Acacia longifolia subsp. sophorae", tNameKind::Plant, 0},
        {"Golden Watle", "Golden Wattle", tNameKind::Common, 1},
        {"Golden Wattel", "Golden Wattle", tNameKind::Common, 1},
        {"bottlebrusch", "Crimson Bottlebrush", tNameKind::Common, 1},
    };
    for (const auto &c : cases) {
        const QList<tRankedName> r = RankNames(t, QString::fromUtf8(c.typed), 5);
        ASSERT_FALSE(r.isEmpty()) << c.typed;
        EXPECT_EQ(r.first().Name, QString::fromUtf8(c.first)) << c.typed;
        EXPECT_EQ(r.first().Kind, c.kind) << c.typed;
        EXPECT_EQ(r.first().Distance, c.distance) << c.typed;
        // Every later entry must be at least as far as the one before it.
        for (int i = 1; i < r.size(); ++i)
            EXPECT_LE(r.at(i - 1).Distance, r.at(i).Distance) << c.typed << ": closest first";
    }
}

// Plants 1 and 7 share "Acacia pycnantha", so they must come back as a single entry listing both.
// A limit of 3 caps the list. Blank text, a limit of 0 or a name far from all others each give an
// empty list.
TEST_F(RankingTable, NamesSharedByPlantsAndLimits)
{
    // The old name and the plant bear the same name: one entry, both plants.
    const QList<tRankedName> r = RankNames(t, "Acacia pycnantha", 3);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.first().Plants, (QList<int>{1, 7}));
    EXPECT_LE(r.size(), 3);
    EXPECT_TRUE(RankNames(t, "   ", 5).isEmpty());
    EXPECT_TRUE(RankNames(t, "Acacia", 0).isEmpty());
    // Far from every name: nothing is offered rather than noise.
    EXPECT_TRUE(RankNames(t, "Zzzzzzzzzzzz", 5).isEmpty());
    // The line is the distance, two blanks, the name, two blanks, and the plant numbers with '#'
    // in brackets.
    EXPECT_EQ(RankedNameLine(r.first()), QStringLiteral("0  Acacia pycnantha  (#1, #7)"));
}

// PlantsNamed matches a whole folded name only, so case, accents and the subspecies spelling do
// not matter. A genus alone or empty text finds nothing, and a shared name gives every plant that
// bears it in number order.
TEST_F(RankingTable, PlantsNamedExactly)
{
    EXPECT_EQ(PlantsNamed(t, "acacia BAILEYANA"), (QList<int>{2}));
    EXPECT_EQ(PlantsNamed(t, "Acacia longifolia ssp. sophorae"), (QList<int>{6}));
    EXPECT_EQ(PlantsNamed(t, "Hakea elegans"), (QList<int>{5}));
    EXPECT_EQ(PlantsNamed(t, "Acacia pycnantha"), (QList<int>{1, 7}));
    EXPECT_TRUE(PlantsNamed(t, "Acacia").isEmpty());
    EXPECT_TRUE(PlantsNamed(t, "").isEmpty());
}

// A field is quoted when it holds a comma, a quote, CR or LF, or starts with a blank, and inner
// quotes are doubled. Accented text passes as it is. CsvRow joins the fields with commas and ends
// with CRLF, even after an empty last field.
TEST(CsvWriter, FieldsAndRows)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {" padded", "\" padded\""},
        {"Crème", "Crème"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CsvField(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(CsvRow({"1", "a,b", ""}), QStringLiteral("1,\"a,b\",\r\n"));
}

// Empty text gives the defaults. Otherwise the names are trimmed, matched without regard to case
// and kept in the offered spelling, and a repeat is dropped. One unknown name empties the list,
// and the error names that field and the offered ones.
TEST(CsvWriter, FieldChoice)
{
    const QStringList offered = {"number", "name", "commonNames"};
    const QStringList defaults = {"number", "name"};
    EXPECT_EQ(ChooseCsvFields("", offered, defaults).Names, defaults);
    const tCsvFields chosen = ChooseCsvFields(" NAME , commonnames,name ", offered, defaults);
    EXPECT_TRUE(chosen.Error.isEmpty());
    EXPECT_EQ(chosen.Names, (QStringList{"name", "commonNames"}));
    const tCsvFields bad = ChooseCsvFields("name,colour", offered, defaults);
    EXPECT_TRUE(bad.Names.isEmpty());
    EXPECT_TRUE(bad.Error.contains("colour")) << bad.Error.toStdString();
    EXPECT_TRUE(bad.Error.contains("commonNames"));
}
