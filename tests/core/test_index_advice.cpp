// What the index advises: the box to answer next, the plants most like a
// given one, and chosen plants side by side.
//
// Small hand-made plant sets whose answers are worked out by hand, then the
// sample database, where the ranking must agree with group sizes counted by
// running the search with each item ticked.
#include "SearchFixture.h"
#include "TestSupport.h"

#include "core/index/BoxRanking.h"
#include "core/index/CriteriaIndex.h"
#include "core/index/PlantSimilarity.h"
#include "core/info/PlantCompare.h"
#include "core/search/NamesCriteria.h"
#include "core/search/SearchRun.h"
#include "core/search/SizeRangeBox.h"
#include "core/search/SummaryList.h"
#include "support/RecordingServices.h"

#include <QDir>

namespace {

// A plant of a hand-made set: its codes fields as the description table holds them.
struct tHandPlant {
    const char *c2; // form "1x"
    const char *c3; // flower colour "4x"
    const char *c4; // position "1x"
    const char *height = "";
};

struct tHandMadeTables {
    QTemporaryDir dir;
    QString folder, cacheFolder;
    TDBFEngine engine;
    TRecordingServices services;
    std::unique_ptr<TPlantDatabase> db;
};

// A database of the plants 1..n of a set, each with its own description.
class HandMadeSet : public tHandMadeTables, public tSearchSet {
public:
    explicit HandMadeSet(const QList<tHandPlant> &plants)
    {
        folder = dir.path() + "/db/";
        cacheFolder = dir.path() + "/cache/";
        QDir().mkpath(folder);
        QDir().mkpath(cacheFolder);
        using testsupport::makeTable;
        const QList<DBFFieldDef> plname = {
            {"PLANT_NO", 'N', 5, 0},  {"XREF", 'N', 5, 0},     {"BASE_NO", 'N', 5, 0},  {"TAXON_ID", 'N', 8, 0},
            {"ACRA_ID", 'N', 6, 0},   {"PHOTO", 'C', 1, 0},    {"DESCR", 'C', 1, 0},    {"NAME_STS", 'C', 1, 0},
            {"NAME_TYPE", 'C', 1, 0}, {"NAME_VAR", 'C', 1, 0}, {"NAME_PUB", 'C', 1, 0}, {"GENUS", 'C', 20, 0},
            {"PUNCT_1", 'C', 3, 0},   {"SPECIES", 'C', 25, 0}, {"PUNCT_2", 'C', 3, 0},  {"ADD_NAME_1", 'C', 30, 0},
            {"PUNCT_3", 'C', 3, 0},   {"ADD_NAME_2", 'C', 30, 0}, {"PUNCT_4", 'C', 3, 0}, {"STATUS", 'C', 1, 0},
            {"UPD", 'D', 8, 0},
        };
        QList<QList<QByteArray>> rows;
        for (int i = 0; i < plants.size(); ++i)
            rows << QList<QByteArray>{QByteArray::number(i + 1), {}, {}, {}, {}, "N", "Y", "1", "0", "0", "1",
                                      "Genus", {}, "species" + QByteArray::number(i + 1), {}, {}, {}, {}, {}, "A",
                                      "20240517"};
        makeTable(engine, folder, VGPLNAME, plname, rows);
        const QList<DBFFieldDef> descr = {
            {"PLANT_NO", 'N', 5, 0}, {"COMMON", 'C', 40, 0}, {"SYN", 'C', 40, 0}, {"PL_HT", 'C', 10, 0},
            {"PL_WI", 'C', 10, 0},   {"C1_1", 'C', 10, 0},   {"C1_2", 'C', 10, 0}, {"C2", 'C', 20, 0},
            {"C3", 'C', 20, 0},      {"C4", 'C', 20, 0},
        };
        rows.clear();
        for (int i = 0; i < plants.size(); ++i) {
            const tHandPlant &p = plants.at(i);
            rows << QList<QByteArray>{QByteArray::number(i + 1), {}, {}, p.height, {}, {}, {}, p.c2, p.c3, p.c4};
        }
        makeTable(engine, folder, VGDESCR, descr, rows);
        makeTable(engine, folder, DES_CODE, {{"C_CODE", 'C', 5, 0}, {"DESCRIPT", 'C', 40, 0}},
                  {{"C2_1A", "Tree"}, {"C2_1B", "Shrub"}, {"C2_1C", "Groundcover"}, {"C3_4A", "White"},
                   {"C3_4B", "Yellow"}, {"C3_4C", "Red"}, {"C3_4D", "Pink"}, {"C4_1A", "Full sun"},
                   {"C4_1B", "Full shade"}});

        db = std::make_unique<TPlantDatabase>(services, engine);
        tPlantDatabaseOptions o;
        o.DatabaseFolder = folder;
        o.CacheFolder = cacheFolder;
        db->SetOptions(o);
        loaded = db->LoadDescriptionCodes() == 0 && db->CreateVGPlNameTable() == 0 && db->DescrSizes() == 0 &&
                 boxes.Fill(db->DescrCodes(), services) == TCriteriaBoxes::bfOK;
        services.health.SetHealthOK();
        StartRun(*db, services);
        loaded = loaded && LoadIndex(*db);
    }

    std::vector<tBoxRank> rank() { return RankNextBoxes(index, *run, skNormal, boxes, sizes); }

    bool loaded = false;
};

struct tRankCase {
    const char *what;
    QList<tHandPlant> plants;
    std::vector<std::pair<std::uint8_t, int>> ticks; // box, item ticked before ranking
    std::vector<std::uint8_t> order;                 // the boxes ranked, best first
    std::vector<double> expected;                    // their expected plants left
};

} // namespace

TEST(BestNextBox, HandMadeSetsRankAsWorkedOutByHand)
{
    const std::vector<tRankCase> cases = {
        // Form 5+1: (25+1)/6; colour 2+2+2: 12/6; position 3+3: 18/6.
        {"groups",
         {{"1A", "4A", "1A"}, {"1A", "4A", "1A"}, {"1A", "4B", "1A"}, {"1A", "4B", "1B"}, {"1A", "4C", "1B"},
          {"1B", "4C", "1B"}},
         {},
         {0x34, 0x41, 0x21},
         {2.0, 3.0, 26.0 / 6}},
        // Colour splits three plants one by one but knows nothing of the
        // other three: (1+1+1 + 3*6)/6 = 3.5, behind position's 3.
        {"without data",
         {{"1A", "4A", "1A"}, {"1A", "4B", "1A"}, {"1A", "4C", "1A"}, {"1B", "", "1B"}, {"1B", "", "1B"},
          {"1B", "", "1B"}},
         {},
         {0x21, 0x41, 0x34},
         {3.0, 3.0, 3.5}},
        // Every plant is both tree and shrub: answering form leaves them all.
        {"cannot split",
         {{"1A1B", "4A", "1A"}, {"1A1B", "4A", "1A"}, {"1A1B", "4B", "1B"}, {"1A1B", "4B", "1B"}},
         {},
         {0x34, 0x41},
         {2.0, 2.0}},
        // White ticked: the three white plants are spread, colour is used.
        // Form 2+1 of 3: 5/3; position 1+2: 5/3.
        {"after a tick",
         {{"1A", "4A", "1A"}, {"1A", "4A", "1B"}, {"1B", "4A", "1B"}, {"1C", "4B", "1A"}, {"1C", "4C", "1B"}},
         {{0x34, 1}},
         {0x21, 0x41},
         {5.0 / 3, 5.0 / 3}},
    };
    for (const tRankCase &c : cases) {
        SCOPED_TRACE(c.what);
        HandMadeSet set(c.plants);
        ASSERT_TRUE(set.loaded);
        for (auto [code, item] : c.ticks)
            set.boxes.Box(code)->ToggleItem(item);
        const std::vector<tBoxRank> ranked = set.rank();
        ASSERT_EQ(ranked.size(), c.order.size());
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            EXPECT_EQ(ranked[i].code, c.order[i]) << i;
            EXPECT_NEAR(ranked[i].expectedLeft, c.expected[i], 1e-9) << i;
        }
    }
}

TEST(BestNextBox, LineNamesTheBoxThePlantsAndTheLargestGroup)
{
    HandMadeSet set({{"1A", "4A", "1A"}, {"1A", "4A", "1A"}, {"1A", "4B", "1B"}, {"1B", "4C", "1B"}});
    ASSERT_TRUE(set.loaded);
    const std::vector<tBoxRank> ranked = set.rank();
    ASSERT_FALSE(ranked.empty());
    // Colour (2,1,1 of 4) is best; the two boxes sharing the caption
    // "Form & Colour" are told apart by their items.
    EXPECT_EQ(BoxRankLine(ranked[0]),
              QStringLiteral("Form & Colour (White, Yellow, ...) \u2014 4 plants in groups of at most 2"));
    EXPECT_EQ(ranked[0].page, QStringLiteral("Flower"));
}

TEST(PlantsLikeThis, HandMadeSetClosestFirst)
{
    // Plant 1: tree, white, full sun, 4-8m.
    HandMadeSet set({
        {"1A", "4A", "1A", "4-8m"}, // 1
        {"1B", "4C", "1B", "<1m"},  // 2: nothing in common
        {"1A", "4A", "1A", "4-8m"}, // 3: the same in every box and size
        {"1A", "4A4B", "1A", "4-8m"}, // 4: colour half shared
        {"1A", "", "1A", "4-8m"},   // 5: no colour: a box only one has data in
        {"1B", "4A", "1A", "4-8m"}, // 6: form differs
    });
    ASSERT_TRUE(set.loaded);
    const tSimilarAnswer a = SimilarPlants(set.index, *set.run, 1, 0);
    ASSERT_EQ(a.result, tSimilarResult::Ok);
    std::vector<int> order;
    for (const tSimilarPlant &p : a.plants)
        order.push_back(p.plant);
    // 3 scores 1; 4: (1 + 1/2 + 1 + 1 + 1)/5; 5 and 6: (1 + 0 + 1 + 1 + 1)/5, in number order; 2 last.
    EXPECT_EQ(order, (std::vector<int>{3, 4, 5, 6, 2}));
    EXPECT_DOUBLE_EQ(a.plants[0].score, 1.0);
    EXPECT_DOUBLE_EQ(a.plants[1].score, 0.9);
    EXPECT_DOUBLE_EQ(a.plants[2].score, 0.8);
    EXPECT_EQ(a.plants[1].same, (std::vector<std::uint8_t>{0x21, 0x41}));
    EXPECT_EQ(a.plants[1].differ, (std::vector<std::uint8_t>{0x34}));
    EXPECT_EQ(SimilarityText(a.plants[1].score), QStringLiteral("90%"));
    EXPECT_LT(a.plants[4].score, 0.5);

    // The limit keeps the best; an unknown plant is said to be one.
    EXPECT_EQ(SimilarPlants(set.index, *set.run, 1, 2).plants.size(), 2u);
    EXPECT_EQ(SimilarPlants(set.index, *set.run, 99, 5).result, tSimilarResult::NoPlant);
}

namespace {

class SampleAdvice : public SampleSearchTest {
protected:
    // The plants the scan lists: no index.
    int scanned(tSearchKind kind)
    {
        run->SetCriteriaAnswer(nullptr);
        run->RunOrPause(kind);
        return static_cast<int>(summary->SummaryPlants().size());
    }
};

} // namespace

// Each box's groups and plants without data counted by running the scan with
// one item ticked at a time, and every item ticked at once: the ranking made
// from those counts must be the index's, box for box and figure for figure.
TEST_F(SampleAdvice, RankingAgreesWithTheScan)
{
    struct tStart {
        tSearchKind kind;
        std::vector<std::pair<std::uint8_t, int>> ticks;
    };
    const std::vector<tStart> starts = {{skNormal, {}}, {skNormal, {{0x21, 4}}}, {skBasic, {{0x41, 1}}}};
    for (const tStart &st : starts) {
        boxes.ResetSelections();
        for (auto [code, item] : st.ticks)
            boxes.Box(code)->ToggleItem(item);
        const std::vector<tBoxRank> fromIndex = RankNextBoxes(index, *run, st.kind, boxes, sizes);
        ASSERT_FALSE(fromIndex.empty());
        const int listed = scanned(st.kind);

        tLiveCounts byScan;
        byScan.valid = true;
        byScan.matches = listed;
        const std::vector<std::uint8_t> codes = st.kind == skBasic
                                                    ? std::vector<std::uint8_t>(kBasicTwinCodes.begin(), kBasicTwinCodes.end())
                                                    : std::vector<std::uint8_t>(kIndexBoxCodes.begin(), kIndexBoxCodes.end());
        for (std::uint8_t code : codes) {
            TCriteriaBox *box = boxes.Box(code);
            tBoxCounts bc;
            bc.code = code;
            bc.items.assign(static_cast<std::size_t>(box->Count()), 0);
            bool untouched = box->IsSet(0);
            for (int n = 1; n < box->Count(); ++n)
                untouched = untouched && !box->IsSet(n);
            if (!untouched || box->IsExclusion()) {
                byScan.boxes.push_back(bc);
                continue;
            }
            for (int n = 1; n < box->Count(); ++n) {
                box->ToggleItem(n);
                bc.items[static_cast<std::size_t>(n)] = scanned(st.kind);
                box->ToggleItem(n);
                ASSERT_TRUE(box->IsSet(0));
            }
            for (int n = 1; n < box->Count(); ++n)
                box->ToggleItem(n);
            bc.withoutData = listed - scanned(st.kind);
            box->ClearAll();
            byScan.boxes.push_back(bc);
        }
        const std::vector<tBoxRank> fromScan = RankBoxes(byScan, boxes);
        ASSERT_EQ(fromIndex.size(), fromScan.size());
        for (std::size_t i = 0; i < fromScan.size(); ++i) {
            EXPECT_EQ(fromIndex[i].code, fromScan[i].code) << i;
            EXPECT_DOUBLE_EQ(fromIndex[i].expectedLeft, fromScan[i].expectedLeft) << i;
            EXPECT_EQ(fromIndex[i].largestGroup, fromScan[i].largestGroup) << i;
        }
    }
}

TEST_F(SampleAdvice, CompareMarksTheRowsWhereThePlantsDiffer)
{
    tCompareTable t;
    tCompareOptions o;
    o.salesMode = true;
    ASSERT_EQ(BuildCompareTable(*db, {2, 11, 90, 2}, o, t), tCompareResult::Ok);
    ASSERT_EQ(t.plants, (QList<int>{2, 11, 90}));
    EXPECT_EQ(t.headers.first(), QStringLiteral("#2 Acacia baileyana"));
    EXPECT_TRUE(t.rows.first().identity);
    EXPECT_TRUE(t.rows.first().differs); // three plants, three names
    bool sawSales = false;
    for (const tCompareRow &r : t.rows) {
        ASSERT_EQ(r.cells.size(), 3);
        bool same = true;
        for (const QStringList &c : r.cells)
            same = same && c == r.cells.first();
        EXPECT_EQ(r.differs, !same) << r.key.toStdString();
        sawSales = sawSales || r.key == QLatin1String("salesCount");
        if (r.key == QLatin1String("family")) {
            EXPECT_EQ(r.cells.first(), QStringList{QStringLiteral("Fabaceae")});
        }
        if (r.key == QLatin1String("form")) {
            EXPECT_EQ(r.cells.first(), QStringList{QStringLiteral("Erect, Dense, Short-lived Small Tree")});
        }
        // #90's measured flower length has its own row; the Flowers row
        // holds the flowers alone, without the page's "*" mark.
        if (r.key == QLatin1String("flowerLength")) {
            EXPECT_EQ(r.cells.at(2), QStringList{QStringLiteral("8cm")});
        }
        if (r.key == QLatin1String("flowers")) {
            ASSERT_FALSE(r.cells.at(2).isEmpty());
            EXPECT_TRUE(r.cells.at(2).first().startsWith(QStringLiteral("Red Spider"))) << r.cells.at(2).first().toStdString();
            for (const QStringList &cell : r.cells)
                for (const QString &item : cell)
                    EXPECT_FALSE(item.contains(QLatin1Char('*')) || item.endsWith(QStringLiteral(" long")))
                        << item.toStdString();
        }
    }
    EXPECT_TRUE(sawSales);
    for (const tCompareRow &r : t.Rows(true))
        EXPECT_TRUE(r.identity || r.differs);

    // The same plant twice is one plant; nine are too many; a number that is no plant is named.
    EXPECT_EQ(BuildCompareTable(*db, {2, 2}, o, t), tCompareResult::TooFew);
    EXPECT_EQ(BuildCompareTable(*db, {1, 2, 3, 4, 5, 6, 7, 8, 9}, o, t), tCompareResult::TooMany);
    int bad = 0;
    EXPECT_EQ(BuildCompareTable(*db, {2, 999999}, o, t, &bad), tCompareResult::NoPlant);
    EXPECT_EQ(bad, 999999);
}

TEST_F(SampleAdvice, PlantsLikeThisHonourTheSalesFilter)
{
    run->Options().salesMode = true;
    run->Options().showSalesOnly = true;
    const tSimilarAnswer a = SimilarPlants(index, *run, 2, 20);
    ASSERT_EQ(a.result, tSimilarResult::Ok);
    ASSERT_EQ(a.plants.size(), 20u);
    for (std::size_t i = 0; i < a.plants.size(); ++i) {
        EXPECT_NE(a.plants[i].plant, 2);
        EXPECT_GT(db->Plants().At(a.plants[i].plant).SaleCount, 0) << a.plants[i].plant;
        if (i > 0) {
            EXPECT_LE(a.plants[i].score, a.plants[i - 1].score + 1e-6);
        }
    }
    run->Options().showSalesOnly = false;
    EXPECT_GT(SimilarPlants(index, *run, 2, 0).compared, a.compared);
}

TEST(PlantNumbers, TypedListsOfNumbers)
{
    bool ok = false;
    EXPECT_EQ(ParsePlantNumbers(QStringLiteral("2 11, 90;#5"), &ok), (QList<int>{2, 11, 90, 5}));
    EXPECT_TRUE(ok);
    ParsePlantNumbers(QStringLiteral("2 x"), &ok);
    EXPECT_FALSE(ok);
    ParsePlantNumbers(QStringLiteral(""), &ok);
    EXPECT_FALSE(ok);
}
