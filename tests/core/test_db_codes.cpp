// Description codes into box item lists, field access by name, and the
// description size table.
#include "DbFixture.h"

#include "core/db/FieldAccess.h"

using namespace dbfixture;

namespace {

// Uses the DbTest folder `db`, its engine and its recording services. Each test writes its tables
// first, then opens the database on them.
class DescrCodesTest : public DbTest {};

TEST_F(DescrCodesTest, CodesFillTheirBoxesInKeyOrder)
{
    // Each key names a box and an item, as "C2_1B" gives box 0x21 item B. Trailing spaces are
    // trimmed from the text. Items are sorted by letter, so Tree comes first even though it is
    // written second. The key with no box 26 is logged as "26A", and the too-short key is logged
    // whole.
    writeCodes({
        {"C2_1B", "Shrub  "},
        {"c2_1a", "Tree"},   // lower case loads like upper case
        {"C4_AA", "Summer"}, // main seasons: a box of its own
        {"C2_6A", "Nowhere"}, // no box 26
        {"CB_1A", "Poisonous"},
        {"C2_1", "Short"},
    });
    auto d = open(services);
    ASSERT_EQ(d->LoadDescriptionCodes(), 0);
    const TDescrCodes &codes = d->DescrCodes();
    ASSERT_NE(codes.Box(0x21), nullptr);
    EXPECT_EQ(codes.Box(0x21)->items, QStringList({"21A Tree", "21B Shrub"}));
    EXPECT_EQ(codes.Box(0x4A)->items, QStringList({"4AA Summer"}));
    EXPECT_EQ(codes.Box(C4_A)->code, 0x4A);
    EXPECT_EQ(codes.Box(0xB1)->items, QStringList({"B1A Poisonous"}));
    EXPECT_EQ(codes.Box(0x26), nullptr);
    // A missing item letter gives an empty text, not an error.
    EXPECT_EQ(codes.ItemText(0x21, 'B'), "Shrub");
    EXPECT_EQ(codes.ItemText(0x21, 'C'), "");
    EXPECT_TRUE(services.logLines.contains("* 1061 Unused DES_CODE: 26A"));
    EXPECT_TRUE(services.logLines.contains("* 1061 Unused DES_CODE: C2_1"));
    // Each box sits in Boxes() at the position DescrBoxIndex gives for its code, so lookups by
    // index and by code agree.
    for (const tDescrCodeBox &box : codes.Boxes())
        EXPECT_EQ(DescrBoxIndex(box.code), int(&box - codes.Boxes().data()));
}

TEST_F(DescrCodesTest, UnusedCodeLineOnlyWithTheDetailLog)
{
    writeCodes({{"C7_2A", "Nowhere"}});
    services.mainLog = false;
    auto d = open(services);
    ASSERT_EQ(d->LoadDescriptionCodes(), 0);
    EXPECT_TRUE(services.logLines.isEmpty());
}

TEST_F(DescrCodesTest, MissingCodeTable)
{
    // Health starts OK, so the hsMajor state and the hpNoDesCode problem can only come from the
    // failed load. No code table is written in this test.
    services.Health().SetHealthOK();
    auto d = open(services);
    EXPECT_EQ(d->LoadDescriptionCodes(), DBFResult::NoFile);
    EXPECT_EQ(services.errors, QStringList("1051: NoFile Error: Could not access DES_CODE.dbf"));
    EXPECT_TRUE(services.health.HasProblem(hpNoDesCode));
    EXPECT_EQ(services.health.State(), hsMajor);
}

TEST_F(DescrCodesTest, GetFieldAndItsErrorReports)
{
    makeTable(engine, db, SPECIAL1, {{"NAME", 'C', 6, 0}, {"MEMO", 'M', 10, 0}, {"AMOUNT", 'N', 4, 0}},
              {{"Hakea", "x", "12"}});
    auto d = open(services);
    QByteArray value;
    // GetField returns the field's raw padded text. NAME is 6 wide, so "Hakea " keeps its space,
    // and the number is right-aligned in 4 as "  12". A memo field gives an empty value.
    EXPECT_EQ(d->GetField(SPECIAL1, 1, value, "NAME"), 0);
    EXPECT_EQ(value, "Hakea ");
    EXPECT_EQ(d->GetField(SPECIAL1, 1, value, "AMOUNT"), 0);
    EXPECT_EQ(value, "  12");
    EXPECT_EQ(d->GetField(SPECIAL1, 1, value, "MEMO"), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(d->GetField(SPECIAL1, 1, value, "NOTHERE"), DBFResult::NoField);
    EXPECT_EQ(value, "");
    EXPECT_TRUE(services.errors.isEmpty());

    services.switches.FieldErr = true;
    EXPECT_EQ(d->GetField(SPECIAL1, 1, value, "NOTHERE"), DBFResult::NoField);
    EXPECT_EQ(value, "???");
    EXPECT_EQ(services.errors, QStringList("1101: NoField Error: Could not access Field \"NOTHERE\" in SPECIAL1.dbf"));
    EXPECT_EQ(d->GetField(SPECIAL1, 1, value, "MEMO"), 0);
    EXPECT_EQ(value, "???");
    EXPECT_EQ(services.pageLines, QStringList("1102: Unknown field \"M\" in record 1"));
}

TEST_F(DescrCodesTest, SizeTableFromVGDESCR)
{
    writeDescrs({
        {1, "", "", "1,5", "", "", "1to2"},
        {2, "", "", "1,5m", " ", "", "o,5 - 1"},
        {3, "", "", "9"},
    });
    // Record 3 deleted: no plant number and empty texts.
    {
        QFile f(db + "VGdescr.dbf");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The header is 32 bytes, plus 32 per field descriptor, plus one terminator byte. Adding 2
        // * recBytes skips records 1 and 2, so the '*' lands on record 3's deletion flag.
        const int headerBytes = 32 + 8 * 32 + 1;
        const int recBytes = 1 + 5 + 60 + 60 + 10 + 10 + 10 + 10 + 20;
        f.seek(headerBytes + 2 * recBytes);
        f.write("*");
    }
    TDescrSizesTable table;
    ASSERT_EQ(table.DescrSizes(engine, services, 3), 0);
    QString h, w;
    table.GetDescrSizes(1, h, w);
    // Traced: the height "1,5" becomes "*1,5" and the width "1to2" becomes "1-2". For record 2,
    // "1,5m" becomes "*1, 5m" and "o,5 - 1" becomes "0.5 - 1".
    EXPECT_EQ(h, "*1,5");
    EXPECT_EQ(w, "1-2");
    table.GetDescrSizes(2, h, w);
    EXPECT_EQ(h, "*1, 5m");
    EXPECT_EQ(w, "0.5 - 1");
    EXPECT_EQ(table.Entry(2).PlantNo, 2);
    EXPECT_EQ(table.Entry(3).PlantNo, -1);
    EXPECT_EQ(table.Entry(3).HeightStr, "");
    // Records 0 and 4 fall outside the three loaded records, and both give empty texts.
    for (int i : {0, 4}) {
        table.GetDescrSizes(i, h, w);
        EXPECT_TRUE(h.isEmpty() && w.isEmpty());
    }
    // The single-record reads give the same texts.
    TDescrSizesTable::ReadDescrSizes(engine, services, 2, h, w);
    EXPECT_EQ(h, "*1, 5m");
    EXPECT_EQ(TDescrSizesTable::GetDescrPlantNo(engine, services, 1), 1);
    EXPECT_EQ(TDescrSizesTable::GetDescrPlantNo(engine, services, 0), -1);
    // Once VGDESCR is closed, DescrSizes returns nonzero and logs its failure line.
    engine.Close(VGDESCR);

    EXPECT_EQ(table.DescrSizes(engine, services, 0), 3);
    EXPECT_TRUE(services.logLines.contains("! ! DescrSizes: Failed!"));
}

TEST_F(DescrCodesTest, SaveDescrTablesWritesTheSizes)
{
    writeSample();
    auto d = open(services);
    ASSERT_EQ(d->Load(), 0);
    EXPECT_EQ(d->DescrSizesFileName(), db + "DescrSizes.txt");
    EXPECT_EQ(SaveDescrTablesQuestion(db), "Save Sizes Table to:\r\"" + db + "DescrSizes.txt\"?");
    ASSERT_TRUE(d->SaveDescrTables());
    // Each line holds the record number, the height and width right-aligned, and the plant number
    // in brackets. The two closing lines give the longest height and width lengths, 4 for "*4-8"
    // and "*3-6", and the record where each was found.
    EXPECT_EQ(testsupport::readFile(db + "DescrSizes.txt"),
              "    1:         *4-8         *3-6 (    1)\n"
              "    2:                           (    2)\n"
              "    3:                           (    3)\n"
              "Max Height String   4 @    1\n"
              "Max Width  String   4 @    1\n");
}

TEST_F(DescrCodesTest, CommaFilterTraceWithFullLog)
{
    writeSample();
    // FullLog makes CommaFilter log both its input and its output.
    services.switches.FullLog = true;
    auto d = open(services);
    EXPECT_EQ(d->CommaFilter("1,5m"), "1, 5m");
    EXPECT_TRUE(services.logLines.contains("* CommaFilter; Input: 1,5m  Output: 1, 5m"));
}

} // namespace
