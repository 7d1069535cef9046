// The plant description block over a small database written for the test,
// compared line by line with texts worked out by hand
// (tests/fixtures/info/).
#include "TestSupport.h"

#include "support/RecordingServices.h"
#include "core/db/DescrBoxCodes.h"
#include "core/db/PlantDatabase.h"
#include "core/info/DescrWriter.h"
#include "core/info/SelectedPlant.h"
#include "core/search/CriteriaBoxes.h"
#include "core/base/RunControl.h"
#include "core/search/SearchHost.h"
#include "core/search/SummaryList.h"

#include <QDir>
#include <QFile>

#include <map>

namespace {

using testsupport::makeTable;

// Layout of the DES_CODE table: each row pairs a code such as "C4_6D" with the text shown for it,
// here "Alkaline 8+".
const QList<DBFFieldDef> kCodeFields = {{"C_CODE", 'C', 6}, {"DESCRIPT", 'C', 30}};

// Layout of the VGPLNAME table; row() emits values in exactly this order, so the order here is the
// column order of the written file.
const QList<DBFFieldDef> kPlantFields = {
    {"PLANT_NO", 'N', 5},   {"XREF", 'N', 5},       {"BASE_NO", 'N', 5},   {"TAXON_ID", 'N', 8},
    {"ACRA_ID", 'N', 6},    {"PHOTO", 'C', 1},      {"DESCR", 'C', 1},     {"NAME_STS", 'C', 1},
    {"NAME_TYPE", 'C', 1},  {"NAME_VAR", 'C', 1},   {"NAME_PUB", 'C', 1},  {"GENUS", 'C', 20},
    {"PUNCT_1", 'C', 5},    {"SPECIES", 'C', 25},   {"PUNCT_2", 'C', 5},   {"ADD_NAME_1", 'C', 25},
    {"PUNCT_3", 'C', 5},    {"ADD_NAME_2", 'C', 25}, {"PUNCT_4", 'C', 5},  {"STATUS", 'C', 1},
    {"UPD", 'C', 8},
};

// The description fields; notes are 60 characters wide.
const QList<DBFFieldDef> kDescrFields = [] {
    // The first seven description columns; PLANT_NO ties each record to a VGPLNAME row.
    QList<DBFFieldDef> f = {{"PLANT_NO", 'N', 5}, {"COMMON", 'C', 60}, {"SYN", 'C', 60}, {"PL_HT", 'C', 10},
                            {"PL_WI", 'C', 10},   {"C1_1", 'C', 10},   {"C1_2", 'C', 10}};
    // Coded columns, 30 wide, each holding a run of two-character codes such as "1A3A4A5A". The
    // FullLog test shows C4 "6D6B9B" decoding D to "Alkaline 8+", the text of C4_6D in the code
    // table.
    const char *codes[] = {"C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "CA", "CB"};
    for (const char *c : codes)
        f.append({c, 'C', 30});
    // Short free-text measures, 10 wide, such as FL_DI "1cm" or C3_2 "2to3cm".
    const char *shortFields[] = {"C3_1", "C3_2", "FL_LE", "FL_DI"};
    for (const char *c : shortFields)
        f.append({c, 'C', 10});
    const char *notes[] = {"C2_1", "C2_5", "C3_3", "C3_4", "C3_5", "C3_6", "C3_7", "C3_8", "C4_1",
                           "C4_3", "C4_5", "C4_7", "C5_1", "C5_3", "C5_4", "C6_1", "C6_2", "C6_5",
                           "C6_8", "C8_1", "C9_1", "CA_1", "CB_1", "CB_2", "CB_3"};
    // The notes come after the coded and short columns, so they are the last 25 of the 46 columns.
    for (const char *c : notes)
        f.append({c, 'C', 60});
    return f;
}();

// A row given by field name; every other field stays blank.
QList<QByteArray> row(const QList<DBFFieldDef> &fields, const std::map<QByteArray, QByteArray> &values)
{
    // Builds one record's values in the order of fields, padding each to its declared width so the
    // blank fields still take their full size.
    QList<QByteArray> r;
    for (const DBFFieldDef &f : fields) {
        // The lookup is by exact name, so a key spelled differently from the field list is dropped
        // without any error.
        const auto it = values.find(f.name);
        // Fields not named in values start empty and become all spaces after padding.
        QByteArray v = it == values.end() ? QByteArray() : it->second;
        // Numbers stand right-aligned, texts left-aligned, as a dBase writer stores them.
        if (f.type == 'N')
            v = v.rightJustified(f.size, ' ');
        else
            v = v.leftJustified(f.size, ' ');
        // rightJustified and leftJustified do not truncate by default, so a value longer than its
        // field passes through at full length.
        r << v;
    }
    return r;
}

// Fills one VGPLNAME row with fixed name-type flags and PHOTO "N". A zero xref or acra leaves that
// column blank rather than writing "0", so plant(4, ..., 5) gives plant 4 an XREF of 5 and
// plant(5, ..., 0, 42) gives plant 5 ACRA_ID 42.
QList<QByteArray> plant(int no, const char *genus, const char *species, char descr, char sts, const char *upd,
                        int xref = 0, int acra = 0)
{
    return row(kPlantFields, {{"PLANT_NO", QByteArray::number(no)},
                              {"XREF", xref ? QByteArray::number(xref) : QByteArray()},
                              {"ACRA_ID", acra ? QByteArray::number(acra) : QByteArray()},
                              {"PHOTO", "N"},
                              {"DESCR", QByteArray(1, descr)},
                              {"NAME_STS", QByteArray(1, sts)},
                              {"NAME_TYPE", "0"},
                              {"NAME_VAR", "0"},
                              {"NAME_PUB", "1"},
                              {"GENUS", genus},
                              {"SPECIES", species},
                              {"UPD", upd}});
}

// Reads a fixture as lines. One trailing newline is dropped so a file ending in '\n' adds no empty
// last line.
QStringList readLines(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing fixture %1>").arg(fileName)};
    QString text = QString::fromUtf8(f.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// Collects the page's text line by line, ignoring styles.
QStringList pageLines(const RichPage &page)
{
    QStringList lines;
    for (int i = 0; i < page.LineCount(); ++i)
        lines << page.LineText(i);
    return lines;
}

// Compares a page with a fixture over the longer of the two lengths, so missing or extra lines
// each fail as "<no line>" against real text, reported with a 1-based line number.
void expectSameLines(const QStringList &actual, const QString &fixture)
{
    const QStringList expected = readLines(QStringLiteral(PLANTORA_FIXTURES_DIR "/info/") + fixture);
    const int n = static_cast<int>(std::max(actual.size(), expected.size()));
    for (int i = 0; i < n; ++i) {
        const QString a = i < actual.size() ? actual.at(i) : QStringLiteral("<no line>");
        const QString e = i < expected.size() ? expected.at(i) : QStringLiteral("<no line>");
        EXPECT_EQ(a.toStdString(), e.toStdString()) << fixture.toStdString() << " line " << (i + 1);
    }
}

// Each test gets a fresh temporary folder holding the code, plant and description tables plus the
// genus-family list, loaded into db before the test body runs.
class InfoDescribe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body, so a failed setup never runs against a
        // half-written folder.
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/db");
        ASSERT_TRUE(QDir().mkpath(folder));
        // The three tables are written before the database is pointed at the folder and loaded.
        writeCodes();
        writePlants();
        writeDescriptions();
        // Tab-separated genus and family pairs. Plant 8's genus Hakea has no line here.
        ASSERT_TRUE(testsupport::writeFile(folder + "/GenusFam.txt",
                                           "Acacia\tFabaceae\nBanksia\tProteaceae\nCorrea\tRutaceae\n"
                                           "Eremophila\tScrophulariaceae\nGrevillea\tProteaceae\n"));
        tPlantDatabaseOptions o;
        // Both folder paths end in '/'.
        o.DatabaseFolder = folder + QLatin1Char('/');
        o.CacheFolder = dir.path() + QStringLiteral("/cache/");
        db.SetOptions(o);
        ASSERT_EQ(db.SetDatabaseFolder(o.DatabaseFolder), 0);
        // On a failed load, the lines the services recorded are printed to show why.
        ASSERT_EQ(db.Load(), 0) << services.pageLines.join('\n').toStdString();
    }

    void writeCodes()
    {
        // The ten C6_1 codes A to J are all used by plant 6's long list "1A1B1C1D1E1F1G1H1I1J".
        const char *codes[][2] = {
            {"C2_1A", "Tree"},          {"C2_1B", "Shrub"},          {"C2_3A", "Dense"},
            {"C2_4A", "Evergreen"},     {"C2_5A", "Seed"},           {"C2_5B", "Cuttings"},
            {"C3_2A", "Fragrant"},      {"C3_3A", "Bell"},           {"C3_3B", "Pea"},
            {"C3_4A", "Red"},           {"C3_4B", "Yellow"},         {"C3_6A", "Bird attracting"},
            {"C3_7A", "Summer"},        {"C3_7B", "Autumn"},         {"C3_7C", "Winter"},
            {"C3_7D", "Spring"},        {"C3_8A", "Pendulous"},      {"C4_1A", "Full sun"},
            {"C4_1B", "Part sun"},      {"C4_1C", "Dappled shade"},  {"C4_1D", "Full shade"},
            {"C4_2A", "Sand"},          {"C4_2B", "Loam"},           {"C4_2C", "Clay"},
            {"C4_3A", "Well drained"},  {"C4_3B", "Damp"},           {"C4_4A", "Coastal"},
            {"C4_4B", "Inland"},        {"C4_5A", "Drought"},        {"C4_5B", "Frost"},
            {"C4_6A", "Acid"},          {"C4_6B", "Neutral"},        {"C4_6C", "Alkaline 8"},
            {"C4_6D", "Alkaline 8+"},   {"C4_7A", "Screen"},         {"C4_8A", "Easy"},
            {"C4_9A", "Low"},           {"C4_9B", "Medium"},         {"C4_9C", "High"},
            {"C5_1A", "Birds"},         {"C5_3A", "Nesting"},        {"C6_1A", "Grey-green leaves"},
            {"c6_1b", "Silvery new growth"}, {"C6_1C", "Glossy upper surface"}, {"C6_1D", "Narrow"},
            {"C6_1E", "Linear"},        {"C6_1F", "Pungent tips"},   {"C6_1G", "Soft"},
            {"C6_1H", "Drooping"},      {"C6_1I", "Blue-grey"},      {"C6_1J", "Variegated"},
            {"C6_3A", "Fast growing"},  {"C6_8A", "Fibrous"},        {"C7_1A", "W.A."},
            {"C7_1B", "S.A."},          {"C8_8A", "Cut flowers"},    {"CA_1A", "Rare"},
            {"CB_1A", "Poisonous"},     {"CB_3A", "Edible seed"},
        };
        QList<QList<QByteArray>> rows;
        for (const auto &c : codes)
            rows << row(kCodeFields, {{"C_CODE", c[0]}, {"DESCRIPT", c[1]}});
        // Writes the DES_CODE table, one record per code pair, in the order listed.
        makeTable(engine, folder, DES_CODE, kCodeFields, rows);
    }

    void writePlants()
    {
        // The plants cover both DESCR flags and several NAME_STS values. Plant 2 is flagged 'N'
        // and gets no description record, plant 4 cross-refers to 5, and plant 5 carries ACRA_ID
        // 42.
        makeTable(engine, folder, VGPLNAME, kPlantFields,
                  {
                      plant(1, "Acacia", "pycnantha", 'Y', '1', "20190312"),
                      plant(2, "Banksia", "marginata", 'N', '4', "20200101"),
                      plant(3, "Correa", "alba", 'Y', '1', "20210505"),
                      plant(4, "Acacia", "longifolia", 'Y', '2', "20180730", 5),
                      plant(5, "Acacia", "sophorae", 'Y', '1', "20220214", 0, 42),
                      plant(6, "Eremophila", "glabra", 'Y', '5', "20230901"),
                      plant(7, "Grevillea", "robusta", 'Y', '1', "20170606"),
                      plant(8, "Hakea", "laurina", 'Y', '1', "20161111"),
                  });
    }

    void writeDescriptions()
    {
        // The note is exactly as wide as the 60-character note field, so it fills C6_1 with no
        // padding; the assertion keeps the literal at that length.
        const QByteArray note60 = "Leaves narrowly elliptic to linear and sticky when young too";
        ASSERT_EQ(note60.size(), 60);
        // Records are numbered by their place in this list, 1 to 7, which is what
        // deleteDescription(7) relies on.
        makeTable(engine, folder, VGDESCR, kDescrFields,
                  {
                      // 1: a description that fills most sections.
                      row(kDescrFields, {{"PLANT_NO", "1"},
                                         {"COMMON", "Golden Wattle"},
                                         {"SYN", "Acacia petiolaris,A. westonii"},
                                         {"C1_1", "4to8"},
                                         {"C1_2", "3to6"},
                                         {"C2", "1A3A4A5A"},
                                         {"C2_1", "tall,spreading"},
                                         {"C2_5", "Scarify seed"},
                                         {"C3", "4B2A7C7D"},
                                         {"FL_DI", "1cm"},
                                         {"C3_4", "Ball-shaped heads"},
                                         {"C4", "1A1B2A2B3A4A4B5A5B6A6B7A8A"},
                                         {"C5", "1A3A"},
                                         {"C6", "1A3A8A"},
                                         {"C7", "1A1B"},
                                         {"C8", "8A"},
                                         {"CA", "1A"},
                                         {"CB", "1A3A"}}),
                      // 2: plant 3 with empty codes.
                      row(kDescrFields, {{"PLANT_NO", "3"}}),
                      // 3: plant 4's own description (an old name).
                      row(kDescrFields, {{"PLANT_NO", "4"}, {"COMMON", "Sydney Golden Wattle"}, {"C2", "1A"}}),
                      // 4: plant 5, the current name.
                      row(kDescrFields, {{"PLANT_NO", "5"},
                                         {"COMMON", "Coast Wattle"},
                                         {"PL_HT", "2.5"},
                                         {"C1_2", "o,5to1"},
                                         {"C2", "1B"},
                                         {"C3", "7A7B7C7D"},
                                         {"C4", "6D6B9B"}}),
                      // 5: long lists, long notes, the watering estimate.
                      row(kDescrFields, {{"PLANT_NO", "6"},
                                         {"COMMON", "Tar Bush"},
                                         {"C2", "1B5B"},
                                         {"FL_LE", "2.5cm"},
                                         {"C3", "4A3B8A7A7C"},
                                         {"C4", "1C1D5A3B"},
                                         {"C4_1", "Near coast,inland"},
                                         {"C6", "1A1B1C1D1E1F1G1H1I1J"},
                                         {"C6_1", note60},
                                         {"C8_1", "Eyre Peninsula"}}),
                      // 6: part sun and dappled shade; flower size classes.
                      row(kDescrFields, {{"PLANT_NO", "7"}, {"C3_1", "1-2cm"}, {"C3_2", "2to3cm"}, {"C4", "1B1C"}, {"C2", "1A"}}),
                      // 7: plant 8's description, deleted after the load.
                      row(kDescrFields, {{"PLANT_NO", "8"}, {"COMMON", "Pincushion Hakea"}, {"C2", "1B"}}),
                  });
    }

    // Marks a VGDESCR record deleted in the file, behind the plant table's back.
    void deleteDescription(int record)
    {
        // Edits the file on disk directly, so the copy db loaded in SetUp does not see the change.
        QFile f(folder + QLatin1Char('/') + DBFFileName(VGDESCR));
        // ReadWrite without Truncate keeps the file intact; only one byte is overwritten below.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray head = f.read(12);
        ASSERT_EQ(head.size(), 12);
        // In a dBase header, bytes 8-9 hold the header length and bytes 10-11 the record length,
        // both little-endian.
        const int headerBytes = static_cast<std::uint8_t>(head[8]) | static_cast<std::uint8_t>(head[9]) << 8;
        const int recBytes = static_cast<std::uint8_t>(head[10]) | static_cast<std::uint8_t>(head[11]) << 8;
        // Records are 1-based and start right after the header, so record 7 begins at headerBytes
        // + 6 * recBytes.
        ASSERT_TRUE(f.seek(headerBytes + static_cast<qint64>(record - 1) * recBytes));
        // The first byte of a record is its deletion flag; '*' marks it deleted.
        ASSERT_EQ(f.write("*", 1), 1);
    }

    // Looks up a plant's info by number. bestRelated is passed through to GetPlantInfo, and with
    // it off plant 4 keeps its own description record.
    tPlantInfo infoOf(int p, bool bestRelated = true)
    {
        tPlantInfo info;
        info.PlantNumber = p;
        db.GetPlantInfo(info, bestRelated);
        return info;
    }

    QTemporaryDir dir;
    QString folder;
    TDBFEngine engine;
    TRecordingServices services;
    // Members are built in declaration order, so services and engine must come before db, and db,
    // summary and measure before writer.
    TPlantDatabase db{services, engine};
    MemoryPage summaryPage;
    TSummaryList summary{summaryPage, db, services};
    TFixedPitchMeasure measure;
    TDescriptionWriter writer{db, summary, measure};
    MemoryPage page;
};

} // namespace

TEST_F(InfoDescribe, BlocksOfEveryKindOfPlant)
{
    // Record 7 holds plant 8's description; it is deleted only after SetUp's load.
    deleteDescription(7);
    // All eight blocks go onto one page, so blocks.txt holds them in plant-number order.
    for (int p = 1; p <= 8; ++p)
        writer.DisplayVGDESCR_Record(page, infoOf(p));
    // A number outside the table, as a leader line of an old list gives it.
    tPlantInfo stray;
    // 999 is not in the plant table, so the block is written from the fields set here.
    stray.PlantNumber = 999;
    stray.PlantName = QStringLiteral("???");
    stray.DescFlag = QStringLiteral("X");
    writer.DisplayVGDESCR_Record(page, stray);
    expectSameLines(pageLines(page), QStringLiteral("blocks.txt"));
    // Apart from matching the fixture, none of these plants, including the stray and the deleted
    // record, may report an error.
    EXPECT_TRUE(services.errors.isEmpty()) << services.errors.join('\n').toStdString();
}

TEST_F(InfoDescribe, StatusLineAcraIdAndOwnDescription)
{
    // The status line and web access are switched on, and a rainfall text is given, before either
    // block is written.
    tDescrOptions o;
    o.StatusLine = true;
    o.WebAccess = true;
    o.Rainfall = QStringLiteral("300-600mm");
    writer.SetOptions(o);
    writer.DisplayVGDESCR_Record(page, infoOf(5));
    // With "Best Related Description" off the old name keeps its own record;
    // the register id it lacks is its new name's.
    writer.DisplayVGDESCR_Record(page, infoOf(4, false));
    expectSameLines(pageLines(page), QStringLiteral("status_web.txt"));
}

TEST_F(InfoDescribe, PlantZeroWritesNothing)
{
    // A default-constructed info must not add a single line.
    writer.DisplayVGDESCR_Record(page, tPlantInfo{});
    EXPECT_EQ(page.LineCount(), 0);
}

TEST_F(InfoDescribe, LineStylesFollowEmphasis)
{
    writer.DisplayVGDESCR_Record(page, infoOf(1));
    // The expected styles for plant 1's first seven lines, with emphasis on by default.
    const int expected[] = {lsLeader, lsPlantName, lsSynonym, lsCommonName, lsFamily, lsPlain, lsPlain};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(page.LineStyle(i), expected[i]) << "line " << i;

    MemoryPage plain;
    // Options() is assigned through, so the change lasts for the rest of this test.
    writer.Options().Emphasize = false;
    writer.DisplayVGDESCR_Record(plain, infoOf(1));
    // Turning emphasis off must change only the styles, never the number of lines or their text.
    ASSERT_EQ(plain.LineCount(), page.LineCount());
    for (int i = 0; i < plain.LineCount(); ++i) {
        EXPECT_EQ(plain.LineStyle(i), lsPlain) << "line " << i;
        EXPECT_EQ(plain.LineText(i), page.LineText(i));
    }
}

TEST_F(InfoDescribe, TabStopsGoToThePage)
{
    tDescrTabs seen{};
    int calls = 0;
    // The setter records the last tabs it receives and how many times it is called.
    writer.SetTabsSetter([&](RichPage &, const tDescrTabs &tabs) {
        seen = tabs;
        ++calls;
    });
    writer.DisplayVGDESCR_Record(page, infoOf(2));
    // Called once for the single record written.
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(seen[0], 53.25);
    // The second stop is twice the first.
    EXPECT_DOUBLE_EQ(seen[1], 106.5);
}

TEST_F(InfoDescribe, FullLogTraceLines)
{
    services.switches.FullLog = true;
    writer.DisplayVGDESCR_Record(page, infoOf(5));
    // C3 "7A7B7C7D" names all four seasons, Summer to Spring, which decodes to "all year".
    EXPECT_TRUE(services.logLines.contains("* DecodeSeasonData; Options: 7A7B7C7D"));
    EXPECT_TRUE(services.logLines.contains("* DecodeSeasonData; Result:  all year"));
    EXPECT_TRUE(services.logLines.contains("* DecodeData;  LocalOptions: 6D6B9B Bstr: 46 BoxSubSet: 6"));
    // C4 "6D6B9B": code 6D is C4_6D, "Alkaline 8+".
    EXPECT_TRUE(services.logLines.contains("* DecodeDate;  WhichLine: D Result: Alkaline 8+"));
    EXPECT_TRUE(services.logLines.contains("* CommaFilter; Input: Coast Wattle  Output: Coast Wattle"));

    services.logLines.clear();
    services.switches.FullLog = false;
    writer.DisplayVGDESCR_Record(page, infoOf(5));
    // With FullLog off, a second write of the same plant logs no Decode lines.
    EXPECT_TRUE(services.logLines.filter("Decode").isEmpty());
}

TEST_F(InfoDescribe, CreateFullDataWritesTheListedPlants)
{
    // Plant 2 has no good description number, so its entry gets 'X'; plants 3 and 5 get ' '.
    for (int p : {3, 2, 5})
        summary.InsertSummListEntry(p, db.GetGoodDescrNo(p), db.GetGoodDescrNo(p) ? ' ' : 'X');
    TRunControl run;
    // The run starts idle, and the check below expects it idle again after CreateFullData returns.
    run.SetRunState(rsIdle);
    struct THost : TSearchHost {
        QStringList panel5;
        // Keeps only the texts sent to status panel 5.
        void StatusPanel(int panel, const QString &text) override
        {
            if (panel == 5)
                panel5 << text;
        }
    } host;
    writer.SetRunControl(&run);
    writer.SetHost(&host);
    // The end line lies five past the list, yet all three entries are written and counted.
    EXPECT_EQ(writer.CreateFullData(summaryPage, page, 0, summaryPage.LineCount() + 5), 3);
    EXPECT_EQ(run.State(), rsIdle);
    // Panel 5 first gets an empty text, then each plant name in list order.
    EXPECT_EQ(host.panel5, QStringList({"", "Correa alba", "Banksia marginata", "Acacia sophorae"}));

    MemoryPage expected;
    for (int p : {3, 2, 5})
        writer.DisplayVGDESCR_Record(expected, infoOf(p));
    // The combined output must equal the three blocks written one by one.
    EXPECT_EQ(page.PlainText(), expected.PlainText());
    EXPECT_FALSE(page.PlainText().contains("Aborted"));
}

TEST_F(InfoDescribe, CreateFullDataStopsAtTheTextLimitAndOnStop)
{
    for (int p : {1, 6, 7})
        summary.InsertSummListEntry(p, db.GetGoodDescrNo(p), ' ');
    TRunControl run;
    writer.SetRunControl(&run);
    // A limit of 100 stops generation after the first plant's block.
    writer.SetTextLimit(100);
    // Returns 1, the number of plants written before the stop.
    EXPECT_EQ(writer.CreateFullData(summaryPage, page, 0, summaryPage.LineCount() - 1), 1);
    EXPECT_EQ(page.LineText(page.LineCount() - 1), "Plant Information Generation Aborted");
    EXPECT_EQ(run.State(), rsIdle);

    // Stop pressed while the second plant is written; a pause before it
    // waits in the pump until the stop comes.
    page.Clear();
    // The limit is raised again so that only the stop can end this second run.
    writer.SetTextLimit(kLargeTextLimit);
    int pumps = 0;
    run.SetPump(
        [&](bool wait) {
            ++pumps;
            if (wait)
                run.Stop();
            else if (run.State() == rsRunning && page.LineCount() > 0)
                run.TogglePause();
        },
        0);
    EXPECT_EQ(writer.CreateFullData(summaryPage, page, 0, summaryPage.LineCount() - 1), 1);
    EXPECT_EQ(page.LineText(page.LineCount() - 1), "Plant Information Generation Aborted");
    // Only plant 1's block, led by "#1", was written before the stop.
    EXPECT_EQ(page.LineText(0), "#1");
    EXPECT_EQ(page.PlainText().count(QLatin1Char('#')), 1);
    EXPECT_EQ(run.State(), rsIdle);
    EXPECT_GT(pumps, 0);
}

TEST_F(InfoDescribe, SelectedPlantFromTheSummaryList)
{
    TSelectedPlant selected(db, summary, writer);
    // With no entries, there is no plant to select.
    EXPECT_FALSE(selected.ShowFromSummary(page)) << "an empty list shows nothing";
    for (int p : {3, 2, 5})
        summary.InsertSummListEntry(p, db.GetGoodDescrNo(p), db.GetGoodDescrNo(p) ? ' ' : 'X');
    // The caret on the name line of plant 2's entry.
    int nameLine = 0;
    // Finds the line whose whole text is plant 2's name; the loop assumes that line exists.
    while (summaryPage.LineText(nameLine) != "Banksia marginata")
        ++nameLine;
    // The caret sits three characters into that name line.
    summaryPage.SetCaret(summaryPage.LineStart(nameLine) + 3);
    // This line must vanish, since the page text below has to equal a fresh block.
    page.AppendLine("old text", lsPlain);
    ASSERT_TRUE(selected.ShowFromSummary(page));
    EXPECT_EQ(selected.InfoPlant().PlantNumber, 2);
    // The flag is the 'X' given to the entry when it was inserted.
    EXPECT_EQ(selected.InfoPlant().DescFlag, "X");

    MemoryPage expected;
    writer.DisplayVGDESCR_Record(expected, infoOf(2));
    EXPECT_EQ(page.PlainText(), expected.PlainText());
    EXPECT_EQ(page.LineStyle(1), lsPlantName);
    EXPECT_EQ(page.LineStyle(2), lsFamily);
    // The selection is reset to the start of the page.
    EXPECT_EQ(page.SelectionStart(), 0);
    // The position is 1-based within the list of three; plant 1 is not listed and gets an empty
    // string.
    EXPECT_EQ(selected.SummaryPosition(2), "2 of 3");
    EXPECT_EQ(selected.SummaryPosition(1), "") << "not in the list";

    // A plant without description: no drips, no warnings.
    const tInfoHeader h = selected.Header(page, false);
    EXPECT_EQ(h.dripsLevel, 0);
    EXPECT_EQ(h.dripsHint, "Unknown Water Requirements");
    EXPECT_TRUE(h.warnings.text.isEmpty());
    EXPECT_EQ(h.plantPanel, "Plant: 2");
    // The hint lines are separated by '\r'.
    EXPECT_EQ(h.statusHint, "Name: Banksia marginata\rPlant:  2\rDescr: Not Described");
    EXPECT_EQ(h.appTitle, "Plantora - #2 Banksia marginata");
    EXPECT_FALSE(h.web.menuVisible);
}

TEST_F(InfoDescribe, SelectedPlantByNumberAndItsBadges)
{
    TCriteriaBoxes boxes;
    // The boxes are filled from the database's code table, and the fill must report bfOK.
    ASSERT_EQ(boxes.Fill(db.DescrCodes(), services), TCriteriaBoxes::bfOK);
    TSelectedPlant selected(db, summary, writer);
    // Only the CB_1 box feeds warnings, so plant 1's CB "1A3A" shows Poisonous but not CB_3A's
    // Edible seed.
    selected.SetWarningsBox(boxes.Box(CB_1));

    // 999 is not in the plant table, and plant 0 is refused as well.
    EXPECT_FALSE(selected.ShowPlantNumber(page, 999));
    EXPECT_FALSE(selected.ShowPlantNumber(page, 0));

    ASSERT_TRUE(selected.ShowPlantNumber(page, 1));
    tInfoHeader h = selected.Header(page, true);
    EXPECT_EQ(h.dripsLevel, 7);
    EXPECT_EQ(h.dripsHint, "Low (Estimated) Water Requirements");
    EXPECT_EQ(h.warnings.level, 2);
    EXPECT_TRUE(h.critical);
    EXPECT_EQ(h.warnings.text, "ALERT!\r!  Poisonous");
    // Plant 1's C7 "1A1B" names C7_1A "W.A." and C7_1B "S.A.", matching the two regional flags
    // that are set.
    EXPECT_TRUE(h.web.apni && h.web.waFlorabase && h.web.saCensus && !h.web.nswPlantNet);

    // A declared plant whose description has no warning codes shows no badge.
    ASSERT_TRUE(selected.ShowPlantNumber(page, 6));
    h = selected.Header(page, true);
    EXPECT_EQ(h.warnings.level, 0);
    EXPECT_FALSE(h.critical);
    EXPECT_EQ(h.dripsLevel, 10);

    // The old name shows its current name's description.
    ASSERT_TRUE(selected.ShowPlantNumber(page, 4));
    // Plant 4 is shown with bestRelated on, so its block is plant 5's description, marked ">".
    EXPECT_EQ(selected.InfoPlant().DescFlag, ">");
    EXPECT_EQ(page.LineText(0), "#4      (>)");
    // The level comes from the description shown, which is plant 5's.
    EXPECT_EQ(selected.Header(page, true).dripsLevel, 2);

    // Clearing empties both the selection and the page.
    selected.Clear(page);
    EXPECT_FALSE(selected.HasPlant());
    EXPECT_EQ(page.LineCount(), 0);
}
