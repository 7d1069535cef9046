// The plant table built from VGPLNAME and VGDESCR: names, descriptions,
// the numbered lines of the build, its failures and the name order.
#include "DbFixture.h"

using namespace dbfixture;

namespace {

// Shares DbTest's folders, recording services and table writers without adding members.
class PlantTableTest : public DbTest {};

TEST_F(PlantTableTest, SampleBuildsNamesCommonNamesAndOrder)
{
    // The sample holds plants 1, 2, 3 and 5. Number 4 has no record, and plant 5 has no good
    // description.
    writeSample();
    services.Health().SetHealthOK();
    RecordingHost host;
    auto d = open(services);
    d->SetHost(&host);
    // No QuickLoad copy exists yet, so Load builds the table from the dbf files.
    ASSERT_EQ(d->Load(), 0);
    EXPECT_EQ(services.health.State(), hsOK);
    EXPECT_FALSE(d->LastLoadUsedQuickLoad());

    EXPECT_EQ(d->MaxPlantNo(), 5);
    EXPECT_EQ(d->GetPlantName(1), "Acacia pycnantha");
    EXPECT_EQ(d->GetPlantName(2), "Grevillea 'Robyn Gordon'");
    // The sorting name drops the cultivar quotes.
    EXPECT_EQ(d->GetSortingPlantName(2), "Grevillea Robyn Gordon");
    // "subsp" without a full stop is assembled as "ssp." and shown in the chosen spelling.
    EXPECT_EQ(d->GetPlantName(3), "Acacia pycnantha subsp. petiolaris");
    EXPECT_EQ(d->GetCommonName(1), "Golden Wattle");
    EXPECT_EQ(d->GetCommonName(3), "Hills Golden Wattle");
    EXPECT_EQ(d->GetSynonym(3), "A. petiolaris");
    // The table's update date comes back as year/month/day.
    EXPECT_EQ(d->Plants().Texts(1).Update, "2024/05/17");
    // Plant 5 has no good description: nothing is linked to it.
    EXPECT_EQ(d->Plants().At(5).DescrNo, 0);
    // GetGoodDescrNo gives the description record linked to the plant, here the first one.
    EXPECT_EQ(d->GetGoodDescrNo(1), 1);
    EXPECT_FALSE(d->IsValidPlantNo(4));
    // FindPlantNo needs the whole printable name; a genus alone matches nothing and gives 0.
    EXPECT_EQ(d->FindPlantNo("Banksia serrata"), 5);
    EXPECT_EQ(d->FindPlantNo("Banksia"), 0);

    // Name order, with the unused number last, and the letter index.
    const int order[] = {1, 3, 5, 2, 4};
    // AltNumber(i) is the plant number at position i of the name order: Acacia pycnantha, its
    // subspecies, Banksia, Grevillea, then the unused 4.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(d->AltNumber(i), order[i - 1]) << i;
    const auto &letters = d->Plants().LetterIndex();
    // Each letter maps to the first name-order position whose name starts with it: A at 1, B at 3,
    // G at 4.
    EXPECT_EQ(letters['A' - 'A'], 1);
    EXPECT_EQ(letters['B' - 'A'], 3);
    EXPECT_EQ(letters['G' - 'A'], 4);
    EXPECT_EQ(letters['Z' - 'A'], 5); // the unused number's placeholder name
    // C, which no name in this sample starts with, also gives 1.
    EXPECT_EQ(letters['C' - 'A'], 1);

    EXPECT_TRUE(services.pageLines.contains("Database Statistics"));
    // The statistics count four plants, not five numbers, since number 4 has no record.
    EXPECT_TRUE(services.pageLines.contains("    4  PLANTs found"));
    EXPECT_TRUE(services.pageLines.contains("    3  DESCRiptions"));
    EXPECT_TRUE(services.pageLines.contains("1083: Creating QuickLoad File VGqryQL.dat"));
    EXPECT_TRUE(QFileInfo::exists(dbCache() + "VGqryQL.dat"));
    // The photo counts run before the copy is written, so it holds their flags.
    EXPECT_EQ(host.events, QStringList({"built", "sized 5"}));
    EXPECT_GT(host.pumps, 0);
    // An advisory announces the wait while the table is being built.
    EXPECT_TRUE(host.advisories.contains("WAIT: Building Plant List Table"));
    // The log closes the build with its result; a failed build writes "Encountered Error(s)"
    // instead.
    EXPECT_TRUE(services.logLines.contains("* * CreateVGPlNameTable; Finished"));
}

TEST_F(PlantTableTest, NumberedLinesOfTheBuild)
{
    // Four records, in positions 1 to 4; the position is the first number of each 1194 line.
    writePlants({
        {1, "Acacia", "pycnantha"},
        {1, "Acacia", "dealbata"},  // duplicate: the first record wins
        {1500, "Banksia", "marginata"}, // out of range for a table of 3 records
        {0, "Hakea", "laurina"},    // no number: skipped silently
    });
    writeDescrs({{1, "Golden Wattle"}, {1, "Second"}});
    writeCodes({{"C2_1A", "Tree"}});
    auto d = open(services);
    ASSERT_EQ(d->Load(), 0);
    EXPECT_EQ(d->GetPlantName(1), "Acacia pycnantha");
    EXPECT_EQ(d->MaxPlantNo(), 1);
    EXPECT_TRUE(services.pageLines.contains("1193: Duplicate VGPLNAME ptr. New: 1 Old:1"));
    // 1500 is refused as record 3, while record 4, numbered 0, gives no line at all.
    EXPECT_TRUE(services.pageLines.contains("1194: VGPLNAME Plant Number out of Range: 3:1500"));
    EXPECT_FALSE(hasLineStartingWith(services.pageLines, "1194: VGPLNAME Plant Number out of Range: 4:"));
    // Plant 1 has two VGDESCR records. The repeat is reported with both record numbers and the
    // plant name, and by default the first record is kept.
    EXPECT_TRUE(services.pageLines.contains("1195: Repeat Descr:    1:    1;    2 Acacia pycnantha"));
    EXPECT_EQ(d->Plants().At(1).DescrNo, 1);
    EXPECT_EQ(d->GetCommonName(1), "Golden Wattle");
}

TEST_F(PlantTableTest, LastDescriptionWinsWithTheSwitchButNamesStay)
{
    writePlants({{1, "Acacia", "pycnantha"}});
    writeDescrs({{1, "Golden Wattle"}, {1, "Second"}});
    writeCodes({{"C2_1A", "Tree"}});
    // The Last switch keeps the later description record, 2, while the common name still comes
    // from the first.
    services.switches.Last = true;
    auto d = open(services);
    ASSERT_EQ(d->Load(), 0);
    EXPECT_EQ(d->Plants().At(1).DescrNo, 2);
    EXPECT_EQ(d->GetCommonName(1), "Golden Wattle");
}

TEST_F(PlantTableTest, LimitFollowsTheRecordCount)
{
    // 600 records accept plant numbers up to 1000; 2000 records up to 3000.
    for (const auto &[records, accepted, refused] : {std::tuple{600, 1000, 1001}, std::tuple{2000, 3000, 3001}}) {
        QList<Plant> plants;
        // records - 2 filler plants take numbers 1 to records - 2, followed by the two probes. The
        // refused probe is therefore the last record, and its 1194 line starts with the record
        // count.
        for (int i = 1; i <= records - 2; ++i)
            plants << Plant{i, "Acacia", "sp"};
        plants << Plant{accepted, "Zieria", "veronicea"} << Plant{refused, "Zieria", "arborescens"};
        writePlants(plants);
        writeDescrs({});
        writeCodes({{"C2_1A", "Tree"}});
        TRecordingServices s;
        auto d = open(s);
        ASSERT_EQ(d->CreateVGPlNameTable(), 0);
        // MaxPlantNo reaches the highest accepted number, because the refused one is dropped.
        EXPECT_EQ(d->MaxPlantNo(), accepted);
        EXPECT_EQ(d->GetPlantName(accepted), "Zieria veronicea");
        EXPECT_TRUE(s.pageLines.contains(QStringLiteral("1194: VGPLNAME Plant Number out of Range: %1:%2").arg(records).arg(refused)));
        // Removing the QuickLoad copy makes the next round build from its new tables.
        QFile::remove(dbCache() + "VGqryQL.dat");
    }
}

TEST_F(PlantTableTest, OldAndNewNumbersAndTheBestDescription)
{
    // The tenth value is the number of the plant that replaces this one (0 for none). The bool is
    // true exactly for the plants given a description below.
    writePlants({
        {10, "Acacia", "new", "", "", "", "", "", "", 0, true},
        {12, "Acacia", "old", "", "", "", "", "", "", 10, false},
        {40, "Acacia", "older", "", "", "", "", "", "", 10, true},
        {50, "Acacia", "withoutdescription", "", "", "", "", "", "", 0, false},
        {51, "Acacia", "formerof50", "", "", "", "", "", "", 50, true},
    });
    writeDescrs({{10, "New Wattle"}, {40, "Older Wattle"}, {51, "Former"}});
    writeCodes({{"C2_1A", "Tree"}});
    auto d = open(services);
    ASSERT_EQ(d->Load(), 0);
    // Plant 10's old numbers come in record order, each followed by a tab; FindWasPlantNames gives
    // the names the same way.
    EXPECT_EQ(d->FindWasPlantNumbers(10), "12\t40\t");
    EXPECT_EQ(d->FindWasPlantNames(10), "Acacia old\tAcacia older\t");
    // HasNewPlant is true for a plant that another replaces, not for the replacing plant.
    EXPECT_TRUE(d->HasNewPlant(12));
    EXPECT_FALSE(d->HasNewPlant(10));
    // The plant's own common name comes first, then its new plant's, joined with a comma.
    EXPECT_EQ(d->GetAllCommonNames(40), "Older Wattle, New Wattle");
    EXPECT_EQ(d->GetAllCommonNames(12), "New Wattle"); // no common name of its own

    // Description record numbers follow VGDESCR order: 1 is plant 10's, 2 is 40's and 3 is 51's.
    const struct {
        int plant;
        bool related;
        int descr;
        char flag;
    } cases[] = {
        {10, true, 1, ' '},  {12, false, 0, 'X'}, {12, true, 1, '>'}, {40, true, 1, '>'},
        {50, true, 3, '<'},  {50, false, 0, 'X'}, {51, true, 3, ' '},
    };
    // With related false, only the plant's own linked description counts; otherwise the result is
    // 0 with 'X'. With related true, an old plant takes its new plant's description with '>', even
    // when it has its own as 40 does. A plant without one takes a former plant's with '<'.
    for (const auto &c : cases) {
        int descr = -1;
        char flag = '?';
        d->GetBestDescrNumber(c.plant, c.related, descr, flag);
        EXPECT_EQ(descr, c.descr) << c.plant;
        EXPECT_EQ(flag, c.flag) << c.plant;
    }
    tPlantInfo info;
    info.PlantNumber = 12;
    // GetPlantInfo fills the rest of info from PlantNumber. With true it uses the related lookup,
    // so plant 12 gets description 1 and flag ">".
    d->GetPlantInfo(info, true);
    EXPECT_EQ(info.PlantName, "Acacia old");
    EXPECT_EQ(info.Description, 1);
    EXPECT_EQ(info.DescFlag, ">");
    EXPECT_EQ(info.Name_Pub, "1");
    EXPECT_EQ(info.Name_Type, "0");
}

TEST_F(PlantTableTest, OtherOldNameOfTheSameNewPlant)
{
    // 20 replaces 21 and 22; 20 has no description of its own, 22 has one.
    writePlants({
        {20, "Acacia", "current", "", "", "", "", "", "", 0, false},
        {21, "Acacia", "first", "", "", "", "", "", "", 20, false},
        {22, "Acacia", "second", "", "", "", "", "", "", 20, true},
    });
    writeDescrs({{22, "Second"}});
    writeCodes({{"C2_1A", "Tree"}});
    auto d = open(services);
    ASSERT_EQ(d->Load(), 0);
    // Plant 21's new plant, 20, has no description, so the lookup takes the one from 20's other
    // old plant, 22, with '='.
    int descr = 0;
    char flag = 0;
    d->GetBestDescrNumber(21, true, descr, flag);
    EXPECT_EQ(descr, 1);
    EXPECT_EQ(flag, '=');
}

TEST_F(PlantTableTest, AccessorsOutOfRange)
{
    writeSample();
    auto d = open(services);
    ASSERT_EQ(d->Load(), 0);
    // Zero, negative numbers and numbers past MaxPlantNo, however large, all give the empty
    // defaults.
    for (int p : {0, -1, 6, 100000}) {
        EXPECT_EQ(d->GetCommonName(p), "");
        EXPECT_EQ(d->GetNameStatus(p), "0");
        EXPECT_EQ(d->GetBaseNumber(p), 0);
        EXPECT_EQ(d->GetNotesRecordNo(p), 0);
        QString name, upd;
        bool df = true, pf = true;
        int np = -1;
        d->GetPlantData(p, name, upd, df, pf, np);
        EXPECT_EQ(name, "???");
        // The question marks are escaped so they cannot form trigraphs.
        EXPECT_EQ(upd, "\?\?\?\?/\?\?/\?\?");
        EXPECT_FALSE(df || pf);
        EXPECT_EQ(np, 0);
        EXPECT_EQ(d->FindWasPlantNumbers(p), "");
    }
    // The base species drops the subspecies part; for a cultivar it keeps only the first word.
    EXPECT_EQ(d->CreateBasePlantSpecies(3), "pycnantha");
    EXPECT_EQ(d->CreateBasePlantSpecies(2), "Robyn");
}

TEST_F(PlantTableTest, SubspeciesMenuRespellsEveryPlant)
{
    writeSample();
    auto d = open(services);
    ASSERT_EQ(d->Load(), 0);
    // The switch respells every stored name at once, and FindPlantNo then matches the new
    // spelling.
    d->SetSubspeciesFormat(false);
    EXPECT_EQ(d->GetPlantName(3), "Acacia pycnantha ssp. petiolaris");
    EXPECT_EQ(d->FindPlantNo("Acacia pycnantha ssp. petiolaris"), 3);
    d->SetSubspeciesFormat(true);
    EXPECT_EQ(d->GetPlantName(3), "Acacia pycnantha subsp. petiolaris");
}

TEST_F(PlantTableTest, ReadsAndBuildsSingleNamesFromTheTable)
{
    writeSample();
    RecordingHost host;
    auto d = open(services);
    d->SetHost(&host);
    ASSERT_EQ(d->Load(), 0);
    // BuildPlantName reads the record again and gives the assembled "ssp." spelling, not the
    // "subsp." that GetPlantName(3) shows.
    EXPECT_EQ(d->BuildPlantName(3), "Acacia pycnantha ssp. petiolaris");
    EXPECT_EQ(d->BuildSortingSpecies(2), "Robyn Gordon");
    tVGPLname rec;
    // The raw record keeps the table's padding and its other fields, such as APNI_id.
    d->ReadVGPLNAMERecord(2, rec);
    EXPECT_EQ(rec.Plant_No, 2);
    EXPECT_EQ(rec.Punct_1, "'  "); // as the table holds it
    EXPECT_EQ(rec.APNI_id, 20);
    // A number without a name record: the mismatch messages and the error texts.
    EXPECT_EQ(d->BuildPlantName(4), "File Error???");
    EXPECT_TRUE(services.errors.contains("1132: Match not found for plant #4"));
    EXPECT_TRUE(services.errors.contains("1111: File error reading VGPLNAME"));
    EXPECT_EQ(d->BuildSortingSpecies(4), "File Error???");
    EXPECT_TRUE(hasLineStartingWith(host.errorBoxes, "1121: "));
}

// One way the tables can fail, with the page line and the health bit it must produce.
struct FailureCase {
    const char *what;
    int brokenKind;      // a table whose bytes are replaced by garbage (0: none)
    int missingKind;     // a table that is not there (0: none)
    const char *line;    // log page line expected
    int problem;         // health problem bit expected
};

TEST_F(PlantTableTest, FailuresGiveTheirLineAndHealthProblem)
{
    // A missing table only sets hpNoDbfFiles. A garbage VGPLNAME or VGDESCR also writes its 1191
    // or 1192 line, and a garbage DES_CODE is checked by its health bit alone. Every case ends
    // major.
    const FailureCase cases[] = {
        {"no DES_CODE", 0, DES_CODE, nullptr, hpNoDbfFiles},
        {"no VGPLNAME", 0, VGPLNAME, nullptr, hpNoDbfFiles},
        {"VGPLNAME unreadable", VGPLNAME, 0, "1191: BadHeader Error: Could not access VGPLNAME", hpNoPlname},
        {"VGDESCR unreadable", VGDESCR, 0, "1192: BadHeader Error: Could not access VGDESCR", hpNoDescr},
        {"DES_CODE unreadable", DES_CODE, 0, nullptr, hpNoDesCode},
    };
    for (const FailureCase &c : cases) {
        // Each case starts from fresh tables with no caches, so Load cannot fall back on QuickLoad
        // or the genus caches.
        writeSample();
        QFile::remove(dbCache() + "VGqryQL.dat");
        QFile::remove(dbCache() + "Genera.dat");
        QFile::remove(dbCache() + "Families.dat");
        if (c.missingKind)
            QFile::remove(db + DBFFileName(c.missingKind));
        if (c.brokenKind) {
            // 100 bytes of 0x03 replace the table, leaving its header unreadable.
            ASSERT_TRUE(testsupport::writeFile(db + DBFFileName(c.brokenKind), QByteArray(100, '\x03')));
        }
        TRecordingServices s;
        s.health.SetHealthOK();
        auto d = open(s);
        EXPECT_NE(d->Load(), 0) << c.what;
        if (c.line) {
            EXPECT_TRUE(s.pageLines.contains(c.line)) << c.what << "\n" << s.pageLines.join('\n').toStdString();
        }
        EXPECT_TRUE(s.health.HasProblem(c.problem)) << c.what;
        EXPECT_EQ(s.health.State(), hsMajor) << c.what;
    }
}

TEST_F(PlantTableTest, NoPlantAtAllIsAMajorProblem)
{
    // Plant number 0 is skipped, so the table ends up with no plant.
    writePlants({{0, "Acacia", "nothing"}});
    writeDescrs({});
    writeCodes({{"C2_1A", "Tree"}});
    services.Health().SetHealthOK();
    auto d = open(services);
    // 3 is the failure result here. It comes with hpNoNameTable, a major health state, the error
    // log line and no QuickLoad copy.
    EXPECT_EQ(d->CreateVGPlNameTable(), 3);
    EXPECT_TRUE(services.health.HasProblem(hpNoNameTable));
    EXPECT_EQ(services.health.State(), hsMajor);
    EXPECT_TRUE(services.logLines.contains("* * CreateVGPlNameTable; Encountered Error(s)"));
    EXPECT_FALSE(QFileInfo::exists(dbCache() + "VGqryQL.dat"));
    // A failed build is not remembered: fixed tables are built at the next call.
    writePlants({{1, "Acacia", "pycnantha"}});
    // Once a valid plant is written, the same instance builds again and succeeds.
    EXPECT_EQ(d->CreateVGPlNameTable(), 0);
    EXPECT_EQ(d->MaxPlantNo(), 1);
}

TEST_F(PlantTableTest, UnchangedTablesAreNotBuiltAgain)
{
    writeSample();
    auto d = open(services);
    ASSERT_EQ(d->CreateVGPlNameTable(), 0);
    services.pageLines.clear();
    // A second call with unchanged tables writes nothing to the page and keeps the built table.
    ASSERT_EQ(d->CreateVGPlNameTable(), 0);
    EXPECT_TRUE(services.pageLines.isEmpty());
    EXPECT_EQ(d->MaxPlantNo(), 5);
}

TEST_F(PlantTableTest, SortNamesListAndControlBytesInNames)
{
    // The tab inside the species is turned into a blank.
    writePlants({{1, "Acacia", QByteArray("pyc\tnantha")}, {2, "acacia", "aneura"}});
    writeDescrs({});
    auto d = open(services);
    ASSERT_EQ(d->CreateVGPlNameTable(), 0);
    EXPECT_EQ(d->GetPlantName(1), "Acacia pyc nantha");
    // Compared without regard to case: the lower-case genus sorts first.
    EXPECT_EQ(d->AltNumber(1), 2);
    services.pageLines.clear();
    // SortNamesList writes the name order to the page: the plant number padded to five digits, a
    // tab, then the printable name.
    d->SortNamesList();
    EXPECT_EQ(services.pageLines, QStringList({"00002\tacacia aneura", "00001\tAcacia pyc nantha"}));
}

} // namespace
