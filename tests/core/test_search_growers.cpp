// The grower list: titles unscrambled with both masks (bytes outside 32..127
// left alone), which growers are valid and active, and the grower and
// supplier listings on the sample database checked against VGPLSALE read
// field by field; the sales totals agree with the same reading.
#include "SampleDbFixture.h"
#include "TestSupport.h"

#include "support/RecordingServices.h"
#include "core/base/StatusHost.h"
#include "core/db/PlantDatabase.h"
#include "core/search/GrowerList.h"
#include "core/search/SummaryList.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <array>

namespace {

// writeTitles passes the index of each line, so the even-line and odd-line mask patterns match
// what LoadTitles applies when it reads the file.
QByteArray scramble(const QByteArray &plain, int lineIndex)
{
    // The scrambling is its own inverse: the same masks at the same places.
    return TGrowerList::UnscrambleTitleLine(plain, lineIndex);
}

// Records the text of each error box so tests can check which routine reported a failure; the
// second argument is ignored.
class TBoxHost : public TStatusHost {
public:
    void ErrorBox(const QString &text, int) override { boxes << text; }
    QStringList boxes;
};

// Collects the appended line texts, counts Clear calls and notes whether MarkTab was called.
// HasText reports earlier lines, which is what makes the listing put a blank line before its
// header.
class TLines : public TGrowerSink {
public:
    void Clear() override
    {
        lines.clear();
        ++clears;
    }
    bool HasText() const override { return !lines.isEmpty(); }
    void Append(const tGrowerLine &line) override { lines << line.Text; }
    void MarkTab() override { marked = true; }
    QStringList lines;
    int clears = 0;
    bool marked = false;
};

// Worked bytes: on an even line, 'A' 0x41^0x15=0x54, 'B' 0x42^0x0B=0x49 and 'C' 0x43^0x15=0x56. On
// an odd line, 'B'^0x15=0x57. 0x2B^0x0B gives a space, and 0x7F^0x15=0x6A.
TEST(GrowerTitles, UnscramblingUsesBothMasksAndLeavesOtherBytes)
{
    struct Case {
        QByteArray scrambled;
        int line;
        QByteArray plain;
    };
    // Even line: position 0 with 0x15, position 1 with 0x0B; odd line: 0x15 throughout.
    const Case cases[] = {
        {QByteArray("\x54\x49\x56", 3), 0, "ABC"},   // 'A'^0x15, 'B'^0x0B, 'C'^0x15
        {QByteArray("\x54\x57\x56", 3), 1, "ABC"},   // all 0x15
        {QByteArray("\x1f\x80\xe9\x2b", 4), 0, QByteArray("\x1f\x80\xe9\x20", 4)}, // 31, 128, 233 kept; ' '^0x0B
        {QByteArray("\x7f", 1), 1, QByteArray("\x6a", 1)},                          // 127 is scrambled
        {QByteArray(), 4, QByteArray()},
    };
    for (const Case &c : cases) {
        // The plain bytes in hex identify the failing case, since some cases are unprintable.
        SCOPED_TRACE(c.plain.toHex().constData());
        EXPECT_EQ(TGrowerList::UnscrambleTitleLine(c.scrambled, c.line), c.plain);
    }
}

// Each test gets its own temporary folder holding VGtitles.dat. The titles are written scrambled,
// one per line, with the chosen line ending.
class GrowerListFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void writeTitles(const QList<QByteArray> &titles, const QByteArray &eol = "\n")
    {
        QFile f(dir.filePath("VGtitles.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < titles.size(); ++i)
            f.write(scramble(titles.at(i), i) + eol);
    }
    QTemporaryDir dir;
    TRecordingServices services;
    TPlantDatabase db{services};
};

TEST_F(GrowerListFile, NamesAndValidity)
{
    // Seven titles: 1 and 7 are valid, and so is the short "Ab" (6). The retired title, NOT USED,
    // the empty line and the blank line are not valid.
    writeTitles({"Hills Natives", "** Retired ** Old Nursery", "NOT USED", "", "   ", "Ab", "Caf\xe9 Plants"});
    TGrowerList list(db);
    ASSERT_TRUE(list.LoadTitles(TGrowerList::TitlesFile(dir.path())));
    EXPECT_TRUE(list.IsSuppliersOK());
    EXPECT_EQ(list.GetGrowerCount(), 7);
    // Titles() puts a column header at index 0, then one line per grower with the number
    // right-aligned in four characters. GetGrowerName adds two leading spaces. Byte 0xE9 is above
    // 127, so it is never scrambled and reads back as Latin-1 é.
    EXPECT_EQ(list.Titles().at(0), "Gnum  G R O W E R   N A M E");
    EXPECT_EQ(list.Titles().at(1), "   1  Hills Natives");
    EXPECT_EQ(list.GetGrowerName(1), "  Hills Natives");
    EXPECT_EQ(list.GetGrowerName(7), QString::fromLatin1("  Caf\xe9 Plants"));
    EXPECT_EQ(list.GetGrowerName(8), "Invalid Grower Index");
    EXPECT_EQ(list.GetGrowerName(-1), "Invalid Grower Index");
    const bool valid[] = {false, true, false, false, false, false, true, true};
    // Runs past the last grower to 8; the n < 8 test keeps valid[] in range.
    for (int n = 0; n <= 8; ++n)
        EXPECT_EQ(list.IsValidGrower(n), n < 8 && valid[n]) << n;
}

// With CRLF line ends, the name "Two" must come back without a trailing carriage return. A failed
// load of a missing file leaves a count of 0 and IsSuppliersOK false, even after a successful
// earlier load.
TEST_F(GrowerListFile, WindowsLineEndsAndMissingFile)
{
    writeTitles({"One", "Two"}, "\r\n");
    TGrowerList list(db);
    ASSERT_TRUE(list.LoadTitles(TGrowerList::TitlesFile(dir.path())));
    EXPECT_EQ(list.GetGrowerName(2), "  Two");
    EXPECT_FALSE(list.LoadTitles(dir.filePath("none.dat")));
    EXPECT_EQ(list.GetGrowerCount(), 0);
    EXPECT_FALSE(list.IsSuppliersOK());
}

// The sample database, with VGPLSALE read here record by record.
class GrowerSample : public SampleDatabaseTest {
protected:
    const char *NeededTable() const override { return "VGplsale.dbf"; }
    // Reads every VGPLSALE record directly through the engine, so the expectations do not depend
    // on how TGrowerList reads the table. The field lambda trims the text and converts it with
    // toInt, which gives 0 for anything that is not a number.
    void SetUpSample() override
    {
        list = std::make_unique<TGrowerList>(*db, &host);
        ASSERT_TRUE(list->LoadTitles(TGrowerList::TitlesFile(folder)));

        int count = 0;
        ASSERT_EQ(engine.OpenCount(VGPLSALE, DBFReadOnly, count), 0);
        for (int r = 1; r <= count; ++r) {
            ASSERT_EQ(engine.ReadRecord(VGPLSALE, r), 0);
            auto field = [&](const char *name) {
                char type = 0;
                QByteArray text;
                engine.GetField(VGPLSALE, 0, name, type, text);
                return text.trimmed().toInt();
            };
            Sale s{field("PLANT_NO"), field("GROWER_NO"), {}};
            for (int i = 0; i < 4; ++i)
                s.prices[static_cast<std::size_t>(i)] = field(("PRICE_" + std::to_string(i + 1) + "_NO").c_str());
            sales << s;
        }
        engine.Close(VGPLSALE);
        ASSERT_FALSE(sales.isEmpty());
    }
    struct Sale {
        int plant, grower;
        std::array<int, 4> prices;
        // Negative prices count as 0, so prices {3, -1, 0, 2} give a total of 5.
        int total() const
        {
            int t = 0;
            for (int p : prices)
                t += std::max(0, p);
            return t;
        }
    };

    TBoxHost host;
    std::unique_ptr<TGrowerList> list;
    QList<Sale> sales;
};

// A grower is expected to be active exactly when it is valid and its records sum above 0. The loop
// from 0 to count+1 covers both out-of-range ends. A plant's growers list is its grower numbers in
// table order, such as "[4,12]", or empty when it has none.
TEST_F(GrowerSample, ActiveGrowersAndGrowersOfEachPlant)
{
    QMap<int, int> growerTotal;
    QMap<int, QStringList> plantGrowers;
    for (const Sale &s : sales) {
        growerTotal[s.grower] += s.total();
        plantGrowers[s.plant] << QString::number(s.grower);
    }
    int active = 0;
    for (int g = 0; g <= list->GetGrowerCount() + 1; ++g) {
        const bool expected = list->IsValidGrower(g) && growerTotal.value(g) > 0;
        EXPECT_EQ(list->IsActiveGrower(g), expected) << g;
        active += expected;
    }
    EXPECT_GT(active, 20);
    // The sample keeps a grower whose offers all stand at 0, and retired titles.
    EXPECT_FALSE(list->IsActiveGrower(35));
    EXPECT_FALSE(list->IsValidGrower(17));
    EXPECT_FALSE(list->IsValidGrower(29));
    for (int p = 1; p <= db->MaxPlantNo(); ++p) {
        const QStringList g = plantGrowers.value(p);
        EXPECT_EQ(list->GetGrowersList(p), g.isEmpty() ? QString() : "[" + g.join(',') + "]") << p;
    }
    EXPECT_TRUE(host.boxes.isEmpty()) << qPrintable(host.boxes.join('\n'));
}

TEST_F(GrowerSample, GrowerListingMatchesTheTable)
{
    for (int g = 1; g <= list->GetGrowerCount(); ++g) {
        if (!list->IsActiveGrower(g))
            continue;
        SCOPED_TRACE(g);
        QMap<int, int> totals; // plant -> total of this grower's records
        int sum = 0, records = 0;
        bool multiple = false;
        for (const Sale &s : sales)
            if (s.grower == g) {
                totals[s.plant] += s.total();
                sum += s.total();
                ++records;
                multiple = multiple || std::count_if(s.prices.begin(), s.prices.end(), [](int p) { return p > 0; }) > 1;
            }
        TLines sink;
        sink.lines << "earlier";
        EXPECT_EQ(list->ListGrowerPlants(g, false, sink), records);
        EXPECT_TRUE(sink.marked);
        ASSERT_GE(sink.lines.size(), 5 + records);
        EXPECT_EQ(sink.lines.at(1), ""); // the separating line after earlier text
        EXPECT_EQ(sink.lines.at(2), QStringLiteral("Grower #%1\t%2").arg(g).arg(list->Titles().at(g)));
        EXPECT_EQ(sink.lines.at(4), "Plant\tCount\tP L A N T   N A M E");
        QString previous;
        for (int i = 0; i < records; ++i) {
            const QString line = sink.lines.at(5 + i);
            // A listing line holds the plant number in the first five characters, the count in
            // characters 6 to 9 and the plant name after the last tab. Sorting names must never
            // decrease, compared without case.
            const int plant = line.left(5).trimmed().toInt();
            EXPECT_EQ(line.mid(6, 4).trimmed().toInt(), totals.value(plant)) << qPrintable(line);
            EXPECT_TRUE(line.endsWith("\t" + db->GetPlantName(plant))) << qPrintable(line);
            const QString key = db->GetSortingPlantName(plant);
            EXPECT_LE(previous.compare(key, Qt::CaseInsensitive), 0);
            previous = key;
        }
        // The sum is right-aligned in four characters. Counting "earlier", the blank line, the
        // header lines, the rows and the total line gives 6 + records lines, plus one when any
        // record has multiple prices.
        EXPECT_EQ(sink.lines.at(5 + records), QStringLiteral("\t%1 \tTotal Plants in %2 Species").arg(sum, 4).arg(records));
        EXPECT_EQ(sink.lines.size(), 6 + records + (multiple ? 1 : 0));
        if (multiple) {
            EXPECT_EQ(sink.lines.last(), "\t    ^\tPlants at Multiple Prices");
        }
    }
}

TEST_F(GrowerSample, InactiveGrowerListsNothingAndPreClearClears)
{
    TLines sink;
    sink.lines << "kept";
    // An inactive grower adds nothing and does not call Clear, even when asked to pre-clear.
    EXPECT_EQ(list->ListGrowerPlants(35, true, sink), 0);
    EXPECT_EQ(sink.lines, QStringList{"kept"});
    EXPECT_EQ(sink.clears, 0);
    // An active grower with pre-clear calls Clear once, so "kept" is gone and the header comes
    // first.
    list->ListGrowerPlants(1, true, sink);
    EXPECT_EQ(sink.clears, 1);
    EXPECT_TRUE(sink.lines.first().startsWith("Grower #1\t"));
}

TEST_F(GrowerSample, CopyToSummaryListEntersEveryPlant)
{
    MemoryPage page;
    TSummaryList summary(page, *db, services);
    TLines sink;
    // When a summary list is given, its page receives the listing starting with the grower header,
    // and each listed plant is entered once.
    const int n = list->ListGrowerPlants(2, true, sink, &summary);
    EXPECT_GT(n, 5);
    EXPECT_TRUE(page.LineText(0).startsWith("Grower #2\t"));
    EXPECT_EQ(summary.SummaryCount(), n);
}

TEST_F(GrowerSample, SupplierListingOfAPlantWithSeveralGrowers)
{
    // The plant with the most sales records.
    QMap<int, int> recordsOf;
    for (const Sale &s : sales)
        ++recordsOf[s.plant];
    int plant = 0;
    // The strict > keeps the lowest plant number on ties. plant starts at 0, whose count is 0
    // because no record has plant 0.
    for (auto it = recordsOf.cbegin(); it != recordsOf.cend(); ++it)
        if (it.value() > recordsOf.value(plant))
            plant = it.key();
    ASSERT_GE(recordsOf.value(plant), 2);
    const tSupplierListing l = list->SupplierListing(plant);
    int total = 0;
    QStringList rows;
    for (const Sale &s : sales)
        if (s.plant == plant) {
            total += s.total();
            // Each row has the total in four characters, the grower number in six and the name
            // left-aligned to 32 (a negative width pads on the right).
            rows << QStringLiteral("%1 %2 %3").arg(s.total(), 4).arg(s.grower, 6).arg(list->GetGrowerName(s.grower), -32);
        }
    EXPECT_EQ(l.Growers, recordsOf.value(plant));
    EXPECT_EQ(l.Total, total);
    // Five fixed lines plus one per grower: the plant header at 0, the column header at 2, the
    // rows from 4 and the total line last.
    ASSERT_EQ(static_cast<int>(l.Dialog.size()), 5 + l.Growers);
    EXPECT_EQ(l.Dialog[0].Text, QStringLiteral("Plant #%1: %2").arg(plant).arg(db->GetPlantName(plant)));
    EXPECT_EQ(l.Dialog[2].Text, " Cnt   Gnum G R O W E R   T I T L E / N A M E");
    for (int i = 0; i < l.Growers; ++i)
        EXPECT_EQ(l.Dialog[static_cast<std::size_t>(4 + i)].Text, rows.at(i));
    EXPECT_EQ(l.Dialog.back().Text,
              QStringLiteral("%1 Plants TOTAL From All %2 Growers").arg(total, 4).arg(l.Growers));
    EXPECT_EQ(l.Dialog.back().Style, tGrowerStyle::GreenBoldItalic);
    EXPECT_EQ(l.PageLines.last(), QStringLiteral("%1*\t\t* Total Plants From %2 Grower(s)").arg(total, 4).arg(l.Growers));

    // A plant nobody offers: the singular total line.
    int none = 1;
    // The lowest plant number from 1 up that has no sales records.
    while (recordsOf.contains(none))
        ++none;
    EXPECT_EQ(list->SupplierListing(none).Dialog.back().Text, "   0 Plants From 0 Grower");
}

TEST_F(GrowerSample, SalesTotalsAgreeWithTheTable)
{
    QMap<int, int> perPlant;
    long long all = 0;
    for (const Sale &s : sales) {
        perPlant[s.plant] += s.total();
        all += s.total();
    }
    // The database totals must agree with the clamped sums read here. perPlant gets an entry for
    // every plant with a record, even one whose total is 0.
    EXPECT_EQ(db->GetSalesTotal(), all);
    EXPECT_EQ(db->GetSalesSpeciesCount(), perPlant.size());
    for (auto it = perPlant.cbegin(); it != perPlant.cend(); ++it)
        EXPECT_EQ(db->Plants().At(it.key()).SaleCount, it.value()) << it.key();
}

TEST_F(GrowerSample, MissingSalesTableIsReportedByRoutine)
{
    QTemporaryDir empty;
    // Pointing the database at an empty folder makes VGPLSALE impossible to open. Each routine
    // that needs it reports one error box naming itself and returns an empty or false answer.
    db->SetDatabaseFolder(empty.path() + "/");
    EXPECT_EQ(list->GetGrowersList(7), "");
    EXPECT_EQ(host.boxes, QStringList{"File error opening VGPLSALE in GetGrowersList"});
    TLines sink;
    list->LoadTitles(TGrowerList::TitlesFile(folder));
    EXPECT_FALSE(list->IsActiveGrower(1));
    EXPECT_EQ(host.boxes.last(), "File error opening VGPLSALE in CreateActiveList");
}

} // namespace
