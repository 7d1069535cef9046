// The keyword test over the note fields of description records, and the
// common-name test over the plant table.
#include "PlantTableFixture.h"

#include "TestSupport.h"

#include "core/dbf/DBFEngine.h"
#include "core/search/CommonNameSearch.h"
#include "core/search/KeywordSearch.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using planttablefixture::fillPlants;

namespace {

// A VGDESCR with some of the note fields (CB_3 missing) and COMMON, which the
// keyword test must not read.
class KeywordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QList<DBFFieldDef> fields = {
            {"PLANT_NO", 'N', 5, 0}, {"COMMON", 'C', 40, 0}, {"C2_1", 'C', 40, 0}, {"C3_3", 'C', 60, 0},
            {"C6_8", 'C', 40, 0},    {"CB_2", 'C', 40, 0},   {"C9_1", 'N', 10, 0},
        };
        testsupport::makeTable(engine, dir.path(), VGDESCR, fields,
                               {
                                   {"1", "Banksia Man", "Shrub", "Grows with Banksia", "", "", ""},
                                   {"2", "", "Red flowers", "and white bracts", "", "", ""},
                                   {"3", "", "Frost hardy", "", "coastal", "", ""},
                                   {"4", "", "Frost hardy.", "", "", "", "12"},
                                   {"5", "", "(Red) gum", "", "", "tree", ""},
                                   {"6", "", "Blue-red", "", "", "white", ""},
                                   {"7", "Red White", "", "", "", "", ""},
                               });
        ASSERT_EQ(engine.OpenReadOnly(VGDESCR), 0);
    }

    std::vector<int> search(const QString &expression)
    {
        tKeyTable table;
        ParseKeywords(expression, table);
        TKeywordTest test;
        test.Prepare(table);
        EXPECT_EQ(test.ResolveFields(engine, VGDESCR), 5);
        std::vector<int> out;
        int count = 0;
        engine.RecordCount(VGDESCR, count);
        for (int r = 1; r <= count; ++r) {
            EXPECT_EQ(engine.ReadRecord(VGDESCR, r), 0);
            if (test.Match(engine.RecordBuffer(VGDESCR), engine.Slot(VGDESCR)->DBRecsize))
                out.push_back(r);
        }
        return out;
    }

    QTemporaryDir dir;
    TDBFEngine engine;
};

} // namespace

TEST_F(KeywordTest, ExpressionsOverTheNoteFields)
{
    struct Case {
        const char *expression;
        std::vector<int> want;
    };
    const Case cases[] = {
        {"banksia", {1}},               // COMMON is not a note field
        {"red & white", {2, 6}},        // words in different fields count
        {"red and white", {2, 6}},
        {"red X white", {5}},           // exactly one of the two
        {"red x white", {}},            // one keyword: redxwhite
        {"frost ! coastal", {4}},
        {"red & blue + white", {6}},    // 2 has white but not blue
        {"gum | tree", {5}},
        {"redgum", {5}},                // stripping brackets and blanks on both sides
        {"bluered", {6}},
        {"12", {4}},                    // number fields are read too, their padding stripped
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(search(c.expression), c.want) << c.expression;
}

TEST_F(KeywordTest, NoHitAcrossTwoFields)
{
    // "bracts" ends C3_3 of record 2; "shrub" starts C2_1 of record 1: a
    // keyword made of the end of one field and the start of the next never hits.
    EXPECT_TRUE(search("flowersandwhite").empty());
    EXPECT_EQ(search("redflowers"), std::vector<int>({2}));
}

TEST_F(KeywordTest, FieldList)
{
    EXPECT_STREQ(KeywordFieldNames.front(), "C2_1");
    EXPECT_STREQ(KeywordFieldNames[12], "C5_1");
    EXPECT_STREQ(KeywordFieldNames.back(), "CB_3");
}

namespace {

class CommonNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillPlants(plants, {
                               {1, "Eucalyptus", "gunnii", "Cider Gum"},
                               {2, "Eucalyptus", "camaldulensis", "River Red Gum"},
                               {3, "Eucalyptus", "leucoxylon", "Gum"},
                               {4, "Correa", "alba", ""},
                               {5, "Correa", "reflexa", "Native Fuchsia or Common Correa"},
                               {6, "Correa", "backhouseana", "Salt Correa", "", 8},
                               {8, "Correa", "backhousiana", "Tasmanian Correa"},
                               {9, "Gumia", "rubra", "(Red) Bush"},
                           });
    }

    std::vector<int> search(const tCommonNameInputs &in)
    {
        tKeyTable table;
        ParseKeywords(in.CommonText, table);
        TCommonNameTest test;
        test.Prepare(in, table, true);
        std::vector<int> out;
        if (!test.Active())
            return out;
        for (int p = 1; p <= plants.MaxPlantNo(); ++p)
            if (plants.IsValidPlantNo(p) && test.Match(plants, p))
                out.push_back(p);
        return out;
    }

    static tCommonNameInputs common(const char *expr, bool excludes = false, bool starts = false)
    {
        tCommonNameInputs in;
        in.CommonText = QString::fromUtf8(expr);
        in.CmnExcludes = excludes;
        in.CmnStartsWith = starts;
        return in;
    }

    TPlantTable plants;
};

} // namespace

TEST_F(CommonNameTest, CommonExpressions)
{
    EXPECT_EQ(search(common("gum")), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(search(common("gum", false, true)), std::vector<int>({3}));     // starts with Gum
    EXPECT_EQ(search(common("gum", true, true)), std::vector<int>({1, 2, 5, 6, 8, 9}));
    // A plant without common name never matches, even under Excludes.
    EXPECT_EQ(search(common("gum", true)), std::vector<int>({5, 6, 8, 9}));
    EXPECT_EQ(search(common("red gum")), std::vector<int>({2}));           // blanks do not count
    EXPECT_EQ(search(common("red & gum")), std::vector<int>({2}));
    EXPECT_EQ(search(common("fuchsia_or_common")), std::vector<int>({5}));  // " or " joins alternatives
    EXPECT_EQ(search(common("tasmanian")), std::vector<int>({6, 8}));       // the new plant's name too
    EXPECT_EQ(search(common("red", false, true)), std::vector<int>({9}));   // brackets are stripped
}

TEST_F(CommonNameTest, BotanicFragmentAndBoth)
{
    tCommonNameInputs in = common("");
    in.BotanicText = "  CORREA B ";
    EXPECT_EQ(search(in), std::vector<int>({6, 8}));
    in.BotStartsWith = true;
    in.BotanicText = "gum";
    EXPECT_EQ(search(in), std::vector<int>({9}));
    in.BotExcludes = true;
    EXPECT_EQ(search(in), std::vector<int>({1, 2, 3, 4, 5, 6, 8}));
    in.BotStartsWith = false;
    in.BotanicText = "eucalyptus";
    EXPECT_EQ(search(in), std::vector<int>({4, 5, 6, 8, 9}));

    // Both parts: AND (both must match).
    in = common("correa");
    in.BotanicText = "reflexa";
    EXPECT_EQ(search(in), std::vector<int>({5}));
    in.BotEnabled = false;
    EXPECT_EQ(search(in), std::vector<int>({5, 6, 8}));
    in.CmnEnabled = false;
    EXPECT_TRUE(search(in).empty()); // neither part: nothing visited

    // The botanic fragment is rewritten in the subspecies spelling.
    in = common("");
    in.BotanicText = "x ssp. y";
    tKeyTable table;
    TCommonNameTest test;
    test.Prepare(in, table, true);
    EXPECT_EQ(test.BotanicBoxText(), "x subsp. y");
    EXPECT_FALSE(test.CommonActive());
}

TEST(CommonNameText, Preparation)
{
    EXPECT_EQ(PreparedCommonNames("Native Fuchsia OR Common Correa"), "nativefuchsia_or_commoncorrea");
    EXPECT_EQ(PreparedCommonNames("Red Gum, (River) Red-Gum."), "redgumriverredgum");
    EXPECT_EQ(PreparedCommonNames("or else, or not"), "orelse_or_not");
    EXPECT_EQ(PreparedCommonNames(""), "");
}
