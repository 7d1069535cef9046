/*
 * Tests TDBFEngine, which reads and writes dBase-style tables by slot number: InitAll binds the
 * slots to a folder, a table is opened read-only or read/write, a record at a time is read into a
 * buffer, fields are taken by name, and Close rewrites the header. The fixture builds its tables
 * in a temporary folder and fixes the engine's date to 2031-02-03, so header dates are known in
 * advance. Many checks work on raw bytes: a 32-byte header, 32 bytes per field descriptor and a
 * terminator byte, then records that each begin with a deletion flag. Free helpers for digits,
 * header bytes, years and error texts are tested as well.
 */
#include "TestSupport.h"

#include <QDir>

#include <cstring>

using namespace testsupport;

namespace {

// Widths 5, 12 and 10 plus the deletion flag make 28-byte records, and three descriptors make a 32
// + 96 + 1 = 129-byte header; later byte offsets use both numbers.
const QList<DBFFieldDef> kPlantFields = {
    {"PLANT_NO", 'N', 5, 0},
    {"GENUS", 'C', 12, 0},
    {"SPECIES", 'C', 10, 0},
};

class DbfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        // The fixed date shows up as FileDate "2031/02/03", in the HeaderReport row and as header
        // bytes 31, 2 and 3 after a read/write close.
        engine.SetDateSource([](int &y, int &m, int &d) { y = 2031, m = 2, d = 3; });
    }

    void makePlants(const QList<QList<QByteArray>> &rows) { makeTable(engine, folder, VGPLNAME, kPlantFields, rows); }
    QString plantFile() const { return folder + "/VGplname.dbf"; }

    QTemporaryDir dir;
    QString folder;
    TDBFEngine engine;
};

// Record number 0 reads the record already in the buffer, so after record 2 is read, PLANT_NO at 0
// gives 2. Numeric fields come back right-aligned and text fields left-aligned, both padded with
// spaces to the field width.
TEST_F(DbfTest, WritesAndReadsBackRecordsAndFields)
{
    makePlants({{"1", "Banksia", "serrata"}, {"2", "Grevillea", "robusta"}});
    engine.InitAll(folder);
    int count = -1;
    ASSERT_EQ(engine.OpenCount(VGPLNAME, DBFReadOnly, count), 0);
    EXPECT_EQ(count, 2);

    char type = 0;
    QByteArray text;
    EXPECT_EQ(engine.GetField(VGPLNAME, 2, "GENUS", type, text), 0);
    EXPECT_EQ(type, 'C');
    EXPECT_EQ(text, QByteArray("Grevillea   "));
    EXPECT_EQ(engine.GetField(VGPLNAME, 0, "PLANT_NO", type, text), 0);
    EXPECT_EQ(text, QByteArray("    2"));
    EXPECT_EQ(DBFDigitsToInt(text), 2);
    EXPECT_EQ(engine.GetField(VGPLNAME, 1, "SPECIES", type, text), 0);
    EXPECT_EQ(text, QByteArray("serrata   "));

    // Exact byte size: header 32 + 3*32 + 1, two records of 28 bytes, end byte.
    EXPECT_EQ(QFileInfo(plantFile()).size(), 32 + 96 + 1 + 2 * 28 + 1);
    EXPECT_EQ(engine.FileDate(VGPLNAME), "2031/02/03");
}

TEST_F(DbfTest, EmptyTableAndReadsPastTheEnd)
{
    makePlants({});
    engine.InitAll(folder);
    int count = -1, code = -1;
    code = engine.OpenCount(VGPLNAME, DBFReadOnly, count);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(engine.ReadRecord(VGPLNAME, 1), DBFResult::ReadError);
    // A failed read leaves its number as current: the same number again is free.
    EXPECT_EQ(engine.ReadRecord(VGPLNAME, 1), 0);
}

// After the only record there is just the end byte, so record 2 is short. The 27 added bytes make
// the end byte plus 27 a whole 28-byte record that starts with the end byte, and that reads as Eof
// instead.
TEST_F(DbfTest, RecordAfterTheLastIsShortUnlessFullLengthTrailingData)
{
    makePlants({{"1", "Acacia", "pycnantha"}});
    engine.InitAll(folder);
    EXPECT_EQ(engine.ReadRecord(VGPLNAME, 2), DBFResult::ReadError);
    engine.Close(VGPLNAME);

    // Trailing data of a whole record length that begins with the end byte.
    QByteArray bytes = readFile(plantFile());
    bytes.append(QByteArray(27, 'z'));
    ASSERT_TRUE(writeFile(plantFile(), bytes));
    engine.InitAll(folder);
    EXPECT_EQ(engine.ReadRecord(VGPLNAME, 2), DBFResult::Eof);
}

TEST_F(DbfTest, DeletedRecordThenRepeatedReadReturnsZero)
{
    makePlants({{"1", "Acacia", "pycnantha"}, {"2", "Hakea", "laurina"}});
    QByteArray bytes = readFile(plantFile());
    // Offset 129 + 28 is the deletion flag of record 2. Reading the same number again returns 0
    // without a reread, so Deleted comes back only after another record has been read in between.
    bytes[32 + 96 + 1 + 28] = '*';
    ASSERT_TRUE(writeFile(plantFile(), bytes));
    engine.InitAll(folder);
    EXPECT_EQ(engine.ReadRecord(VGPLNAME, 2), DBFResult::Deleted);
    EXPECT_EQ(engine.ReadRecord(VGPLNAME, 2), 0);
    EXPECT_EQ(engine.ReadRecord(VGPLNAME, 1), 0);
    EXPECT_EQ(engine.ReadRecord(VGPLNAME, 2), DBFResult::Deleted);
}

TEST_F(DbfTest, FieldNamesMatchWithRegardToCase)
{
    makePlants({{"1", "Acacia", "pycnantha"}});
    engine.InitAll(folder);
    char type = 0;
    QByteArray text;
    EXPECT_EQ(engine.GetField(VGPLNAME, 1, "plant_no", type, text), DBFResult::NoField);
    EXPECT_EQ(text, QByteArray("???"));
    EXPECT_EQ(engine.FieldIndex(VGPLNAME, "GENUS"), 2);
    EXPECT_EQ(engine.FieldIndex(VGPLNAME, "genus"), -1);
    EXPECT_EQ(engine.FieldIndex(99, "GENUS"), -1);
}

// Each case gives the text put into a field and the bytes then read back. Too-long text keeps its
// rightmost characters in an N field and its leftmost in a C field; short text is right-aligned in
// N, left-aligned in C and D, and an F field is filled out with zero bytes. PutIntegerByName
// right-aligns even in a C field and cuts 123456 to 456 in N3.
TEST_F(DbfTest, PaddingRulesByFieldType)
{
    const QList<DBFFieldDef> fields = {
        {"N3", 'N', 3, 0}, {"C3", 'C', 3, 0}, {"N4", 'N', 4, 0}, {"C4", 'C', 4, 0},
        {"F4", 'F', 4, 0}, {"D8", 'D', 8, 0}, {"L1", 'L', 1, 0}, {"L2", 'L', 2, 0},
    };
    struct Case {
        const char *field;
        QByteArray text;
        QByteArray stored;
    } cases[] = {
        {"N3", "12345", "345"},
        {"C3", "12345", "123"},
        {"N4", "7", "   7"},
        {"C4", "7", "7   "},
        {"F4", "7", QByteArray("7\0\0\0", 4)},
        {"D8", "2024", "2024    "},
        {"L2", "T", "Tx"},
    };
    ASSERT_EQ(DBFCreateTable(folder + "/SPECIAL1.dbf", fields, 2024, 1, 1), 0);
    engine.InitAll(folder);
    ASSERT_EQ(engine.OpenReadWrite(SPECIAL1), 0);
    // The buffer is blanked first; record 0 then reads back that same buffer.
    engine.BlankRecord(SPECIAL1);
    for (const Case &c : cases)
        engine.PutFieldByName(SPECIAL1, c.field, c.text);
    for (const Case &c : cases) {
        char type = 0;
        QByteArray text;
        EXPECT_EQ(engine.GetField(SPECIAL1, 0, c.field, type, text), 0) << c.field;
        EXPECT_EQ(text, c.stored) << c.field;
    }
    engine.PutIntegerByName(SPECIAL1, "C4", 42);
    engine.PutIntegerByName(SPECIAL1, "N3", 123456);
    char type = 0;
    QByteArray text;
    engine.GetField(SPECIAL1, 0, "C4", type, text);
    EXPECT_EQ(text, QByteArray("  42"));
    engine.GetField(SPECIAL1, 0, "N3", type, text);
    EXPECT_EQ(text, QByteArray("456"));
    EXPECT_TRUE(engine.Slot(SPECIAL1)->DBModified);
    // Out-of-range indices change nothing.
    engine.PutField(SPECIAL1, 0, "zz");
    engine.PutField(SPECIAL1, 9, "zz");
    engine.GetField(SPECIAL1, 0, "N3", type, text);
    EXPECT_EQ(text, QByteArray("456"));
}

TEST_F(DbfTest, ReadWriteCloseUpdatesHeaderAndAddsEndByte)
{
    makePlants({{"1", "Acacia", "pycnantha"}});
    // Drop the end byte, as some writers leave it.
    QByteArray bytes = readFile(plantFile());
    ASSERT_EQ(bytes.back(), '\x1a');
    bytes.chop(1);
    ASSERT_TRUE(writeFile(plantFile(), bytes));

    engine.InitAll(folder);
    ASSERT_EQ(engine.OpenReadWrite(VGPLNAME), 0);
    engine.BlankRecord(VGPLNAME);
    engine.PutFieldByName(VGPLNAME, "PLANT_NO", "2");
    engine.PutFieldByName(VGPLNAME, "GENUS", "Eucalyptus");
    EXPECT_EQ(engine.WriteRecord(VGPLNAME, 2), 0);
    EXPECT_FALSE(engine.Slot(VGPLNAME)->DBModified);
    EXPECT_EQ(engine.Close(VGPLNAME, 2), 0);
    // The first call closed the slot, so a second close reports NameError.
    EXPECT_EQ(engine.Close(VGPLNAME, 2), DBFResult::NameError);

    bytes = readFile(plantFile());
    EXPECT_EQ(bytes.back(), '\x1a');
    // Bytes 1 to 3 are the close's date as year within the century, month and day; DBFHeaderYear
    // maps 31 back to 2031.
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 31u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), 3u);
    int count = 0;
    ASSERT_EQ(engine.OpenCount(VGPLNAME, DBFReadOnly, count), 0);
    EXPECT_EQ(count, 2);
    char type;
    QByteArray text;
    EXPECT_EQ(engine.GetField(VGPLNAME, 2, "GENUS", type, text), 0);
    EXPECT_EQ(text.trimmed(), QByteArray("Eucalyptus"));
}

// Two-digit years 0 to 79 fall in the 2000s and 80 to 99 in the 1900s.
TEST_F(DbfTest, HeaderYearsReadBackUntil2079)
{
    EXPECT_EQ(DBFHeaderYear(79), 2079);
    EXPECT_EQ(DBFHeaderYear(80), 1980);
    EXPECT_EQ(DBFHeaderYear(0), 2000);
    EXPECT_EQ(DBFHeaderYear(99), 1999);
}

// A missing file gives NoFile and leaves the field text untouched, unlike an unknown field name.
// Slots 0 and 17 are out of range: opening them gives NameError, writing gives Error. RecordCount
// on an unopened slot sets the count to 0, and a folder that does not exist gives NoPath on a
// read/write open.
TEST_F(DbfTest, MissingFileAndFolderCodes)
{
    engine.InitAll(folder);
    EXPECT_EQ(engine.OpenReadOnly(VGDESCR), DBFResult::NoFile);
    char type;
    QByteArray text = "unchanged";
    EXPECT_EQ(engine.GetField(VGDESCR, 1, "X", type, text), DBFResult::NoFile);
    EXPECT_EQ(text, QByteArray("unchanged"));
    EXPECT_EQ(engine.OpenReadOnly(0), DBFResult::NameError);
    EXPECT_EQ(engine.OpenReadOnly(17), DBFResult::NameError);
    EXPECT_EQ(engine.WriteRecord(17, 1), DBFResult::Error);
    EXPECT_EQ(engine.WriteRecord(VGDESCR, 1), DBFResult::NotOpen);
    int count = 7;
    EXPECT_EQ(engine.RecordCount(VGDESCR, count), DBFResult::NotOpen);
    EXPECT_EQ(count, 0);

    engine.InitAll(folder + "/nowhere");
    EXPECT_EQ(engine.OpenReadWrite(VGNOTES), DBFResult::NoPath);
}

// A read/write open creates the missing file with no bytes at all, so the close finds no header
// and reports ReadError.
TEST_F(DbfTest, ReadWriteOpenOfMissingFileCreatesItEmpty)
{
    engine.InitAll(folder);
    EXPECT_EQ(engine.OpenReadWrite(VGNOTES), 0);
    EXPECT_TRUE(QFileInfo::exists(folder + "/VGnotes.dbf"));
    EXPECT_EQ(QFileInfo(folder + "/VGnotes.dbf").size(), 0);
    EXPECT_EQ(engine.Close(VGNOTES), DBFResult::ReadError);
}

TEST_F(DbfTest, WriteToReadOnlySlotAndCloseOfUndefinedMode)
{
    makePlants({{"1", "Acacia", "pycnantha"}});
    engine.InitAll(folder);
    EXPECT_EQ(engine.Close(VGDESCR), DBFResult::Unknown);
    ASSERT_EQ(engine.OpenReadOnly(VGPLNAME), 0);
    EXPECT_EQ(engine.WriteRecord(VGPLNAME, 1), DBFResult::ReadOnly);
    EXPECT_EQ(engine.Close(VGPLNAME), 0);
    EXPECT_EQ(engine.Close(VGPLNAME), DBFResult::NameError);
}

// Reopening an open slot succeeds; a read-only open of a read/write slot keeps the file and only
// changes the mode, after which writes are refused.
TEST_F(DbfTest, ReadOnlyOpenOfReadWriteSlotKeepsTheFileAndChangesMode)
{
    makePlants({{"1", "Acacia", "pycnantha"}});
    engine.InitAll(folder);
    ASSERT_EQ(engine.OpenReadWrite(VGPLNAME), 0);
    EXPECT_EQ(engine.OpenReadWrite(VGPLNAME), 0);
    EXPECT_EQ(engine.OpenReadOnly(VGPLNAME), 0);
    EXPECT_EQ(engine.Slot(VGPLNAME)->DBOpenMode, DBFReadOnly);
    EXPECT_EQ(engine.WriteRecord(VGPLNAME, 1), DBFResult::ReadOnly);
    EXPECT_EQ(engine.Close(VGPLNAME), 0);
}

TEST_F(DbfTest, FailedOrRefusedWritesLeaveOtherRecordsIntact)
{
    makePlants({{"1", "Acacia", "pycnantha"}, {"2", "Hakea", "laurina"}});
    const QByteArray before = readFile(plantFile());
    engine.InitAll(folder);
    ASSERT_EQ(engine.OpenReadWrite(VGPLNAME), 0);
    engine.BlankRecord(VGPLNAME);
    // Record numbers 0 and below are refused with WriteError and no record is written.
    EXPECT_EQ(engine.WriteRecord(VGPLNAME, 0), DBFResult::WriteError);
    EXPECT_EQ(engine.WriteRecord(VGPLNAME, -3), DBFResult::WriteError);
    EXPECT_EQ(engine.Close(VGPLNAME), 0);
    const QByteArray after = readFile(plantFile());
    // Only the date bytes of the header may differ.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(4), before.mid(4));
}

// Every non-digit is skipped, so "-12" gives 12 and "3.5" gives 35; any number of leading zeros is
// fine, and a value past 2147483647 gives -1.
TEST(DbfHelpers, DigitsToInt)
{
    struct Case {
        QByteArray text;
        int value;
    } cases[] = {
        {"", 0}, {"abc", 0}, {"  42", 42}, {"-12", 12}, {"3.5", 35}, {"0007", 7},
        {"2147483647", 2147483647}, {"2147483648", -1}, {"99999999999999", -1}, {"000000000000000001", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DBFDigitsToInt(c.text), c.value) << c.text.constData();
}

// The header is little-endian whatever the machine, and every byte of it
// survives a decode and encode (the close rewrites it that way).
TEST(DbfHelpers, HeaderBytesAreLittleEndian)
{
    // Filling with 0xA0 + i makes every byte distinct, so a field taken from the wrong offset
    // shows. The count sits at 4 to 7, the header length at 8 and 9 and the record length at 10
    // and 11, read as signed: 0xFF38 is -200. DB4Flag comes from byte 14 and DB4LgID from byte 29.
    std::uint8_t raw[DBFHeaderRecSize];
    for (int i = 0; i < DBFHeaderRecSize; ++i)
        raw[i] = static_cast<std::uint8_t>(0xA0 + i);
    raw[4] = 0x01, raw[5] = 0x02, raw[6] = 0x03, raw[7] = 0x04;
    raw[8] = 0x41, raw[9] = 0x00;  // 65
    raw[10] = 0x38, raw[11] = 0xFF; // -200 as a signed 16-bit count
    const tHDRrec h = DBFDecodeHeader(raw);
    EXPECT_EQ(h.Desc, 0xA0);
    EXPECT_EQ(h.date[0], 0xA1);
    EXPECT_EQ(h.date[2], 0xA3);
    EXPECT_EQ(h.Recs, 0x04030201);
    EXPECT_EQ(h.HeaderBytes, 65);
    EXPECT_EQ(h.RecBytes, -200);
    EXPECT_EQ(h.DB4Flag, 0xA0 + 14);
    EXPECT_EQ(h.DB4LgID, 0xA0 + 29);

    std::uint8_t again[DBFHeaderRecSize] = {};
    // Encoding the decoded header must give back every byte unchanged.
    DBFEncodeHeader(h, again);
    EXPECT_EQ(std::memcmp(raw, again, sizeof raw), 0);
}

TEST(DbfHelpers, ErrorTextsAndFileNames)
{
    EXPECT_EQ(DBFErrorText(0), "OK");
    EXPECT_EQ(DBFErrorText(9), "R/Ofile");
    EXPECT_EQ(DBFErrorText(14), "Unknown");
    EXPECT_EQ(DBFErrorText(15), "BadHeader");
    EXPECT_EQ(DBFErrorText(16), "???");
    EXPECT_EQ(DBFErrorText(-1), "???");
    EXPECT_EQ(DBFFileName(8), "Des_Code.dbf");
    EXPECT_EQ(DBFFileName(12), "VGnotes.dbf");
    EXPECT_EQ(DBFFileName(0), "");
    EXPECT_EQ(DBFFileName(17), "");
    EXPECT_EQ(DBFVersion(), "2.23");
}

// An unopened slot gives a single error line; an open one gives a title with the file path, a
// column heading, one row of values, a code-page line and an empty line. The row holds the
// 129-byte header, the 28-byte records of kPlantFields and language driver 0x57.
TEST_F(DbfTest, HeaderReport)
{
    makePlants({{"1", "Acacia", "pycnantha"}});
    engine.InitAll(folder);
    QStringList lines;
    engine.HeaderReport(VGPLNAME, lines);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0), "Error: Invalid or unopened file.");
    ASSERT_EQ(engine.OpenReadOnly(VGPLNAME), 0);
    lines.clear();
    engine.HeaderReport(VGPLNAME, lines);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(0), "#### HEADER INFORMATION for: " + QDir(folder).filePath("VGplname.dbf") + " ####");
    EXPECT_EQ(lines.at(1), "Type FileDate Records HdrBytes RecBytes TrxFlag EncFlag ProdMDX DB4LgID");
    EXPECT_EQ(lines.at(2), "0x03 20310203       1      129       28    0x00    0x00    0x00    0x57");
    EXPECT_EQ(lines.at(3), "Code page: Windows-1252 (language driver 0x57)");
    EXPECT_EQ(lines.at(4), "");
    EXPECT_EQ(DBFPath(99), "");

    // A count of ten digits (a damaged header) still stands apart from the date.
    engine.Close(VGPLNAME, -1);
    QByteArray bytes = readFile(plantFile());
    // The claimed count goes little-endian into bytes 4 to 7.
    const quint32 claimed = 1000000000;
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = char((claimed >> (8 * i)) & 0xFF);
    ASSERT_TRUE(writeFile(plantFile(), bytes));
    ASSERT_EQ(engine.OpenReadOnly(VGPLNAME), 0);
    lines.clear();
    engine.HeaderReport(VGPLNAME, lines);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(2), "0x03 20310203 1000000000      129       28    0x00    0x00    0x00    0x57");
    engine.Close(VGPLNAME, -1);
}

// Headers the engine refuses rather than read past its buffers.
TEST_F(DbfTest, RefusesHeadersItCannotHold)
{
    // Each case changes one header value: 32 + 61 * 32 + 1 = 1985 header bytes means 61
    // descriptors, one past the limit of 60; 2049 is one past the 2048-byte record limit; a header
    // length of 20 cannot hold one descriptor; a record length of 10 is shorter than the 28 bytes
    // the fields need; 100 bytes is less than the 129-byte header. Each must be refused with
    // BadHeader, leaving the slot closed.
    makePlants({{"1", "Acacia", "pycnantha"}});
    const QByteArray good = readFile(plantFile());
    // Writes the value as two little-endian bytes, so a negative value lands as its
    // two's-complement low 16 bits.
    auto with16 = [&](int offset, int value) {
        QByteArray b = good;
        b[offset] = static_cast<char>(value & 0xFF);
        b[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
        return b;
    };
    auto with32 = [&](int offset, int value) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[offset + i] = static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF);
        return b;
    };
    struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"more than 60 fields", with16(8, 32 + 61 * 32 + 1)},
        {"record longer than 2048", with16(10, 2049)},
        {"negative record length", with16(10, -5)},
        {"negative header length", with16(8, -200)},
        {"header length below one descriptor", with16(8, 20)},
        {"negative record count", with32(4, -1)},
        {"fields run past the record", with16(10, 10)},
        {"file shorter than its header", good.left(100)},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(writeFile(plantFile(), c.bytes));
        engine.InitAll(folder);
        EXPECT_EQ(engine.OpenReadOnly(VGPLNAME), DBFResult::BadHeader) << c.what;
        EXPECT_FALSE(engine.Slot(VGPLNAME)->DBopened) << c.what;
        char type;
        QByteArray text;
        EXPECT_EQ(engine.GetField(VGPLNAME, 1, "GENUS", type, text), DBFResult::BadHeader) << c.what;
        EXPECT_EQ(engine.OpenReadWrite(VGPLNAME), DBFResult::BadHeader) << c.what;
        EXPECT_EQ(readFile(plantFile()), c.bytes) << c.what << ": a refused file is never written";
    }
    // A header shorter than 32 bytes.
    ASSERT_TRUE(writeFile(plantFile(), good.left(20)));
    engine.InitAll(folder);
    // Fewer than 32 bytes cannot be read as a header, giving XferError; the slot then rejects
    // record reads with Error.
    EXPECT_EQ(engine.OpenReadOnly(VGPLNAME), DBFResult::XferError);
    EXPECT_EQ(engine.ReadRecord(VGPLNAME, 1), DBFResult::Error);
}

// A header that claims more records than its file holds: every reader is
// given only the records that are there; the header itself is left alone.
TEST_F(DbfTest, RecordCountsAreClampedToTheFile)
{
    makePlants({{"1", "Acacia", "pycnantha"}, {"2", "Banksia", "serrata"}});
    QByteArray bytes = readFile(plantFile());
    const struct {
        quint32 claimed;
        int count;
    } cases[] = {{1000000000u, 2}, {3, 2}, {2, 2}, {1, 1}, {0, 0}};
    for (const auto &c : cases) {
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = static_cast<char>(c.claimed >> (8 * i) & 0xFF);
        ASSERT_TRUE(writeFile(plantFile(), bytes));
        engine.InitAll(folder);
        int count = -1;
        EXPECT_EQ(engine.OpenCount(VGPLNAME, DBFReadOnly, count), 0) << c.claimed;
        EXPECT_EQ(count, c.count) << c.claimed;
        EXPECT_EQ(quint32(engine.Slot(VGPLNAME)->DBHeader.rec.Recs), c.claimed) << c.claimed;
        engine.Close(VGPLNAME);
    }
    // A read/write close that keeps the count keeps the header's claim.
    engine.InitAll(folder);
    // The last case left a claim of 0, so the close must write four zero bytes back to the count.
    ASSERT_EQ(engine.OpenReadWrite(VGPLNAME), 0);
    ASSERT_EQ(engine.Close(VGPLNAME), 0);
    EXPECT_EQ(readFile(plantFile()).mid(4, 4), QByteArray(4, '\0'));
}

TEST_F(DbfTest, PaddedHeaderEndsFieldListAtTerminator)
{
    // Some writers leave room after the terminator; those bytes are no fields.
    makePlants({{"1", "Acacia", "pycnantha"}});
    QByteArray bytes = readFile(plantFile());
    // 263 zero bytes go after the 129-byte header and 392 is written to bytes 8 and 9, so the
    // fields are found only by stopping at the terminator, not by the header length.
    const int oldHeader = 129;
    const int pad = 263;
    bytes.insert(oldHeader, QByteArray(pad, '\0'));
    const int newHeader = oldHeader + pad;
    bytes[8] = static_cast<char>(newHeader & 0xFF);
    bytes[9] = static_cast<char>(newHeader >> 8);
    ASSERT_TRUE(writeFile(plantFile(), bytes));
    engine.InitAll(folder);
    ASSERT_EQ(engine.OpenReadOnly(VGPLNAME), 0);
    EXPECT_EQ(engine.Slot(VGPLNAME)->DBEntries, 3);
    char type;
    QByteArray text;
    EXPECT_EQ(engine.GetField(VGPLNAME, 1, "SPECIES", type, text), 0);
    EXPECT_EQ(text.trimmed(), QByteArray("pycnantha"));
}

// 20000 records of 28 bytes, read in a scattered order that steps back and forth; each buffer is
// compared with the file's own bytes at 129 + (n - 1) * 28, and 20001, past the last record, must
// fail with ReadError.
TEST_F(DbfTest, BufferedReadsMatchRecordAtATimeReads)
{
    // Enough records to cross several read blocks, read in a scattered order.
    QList<QList<QByteArray>> rows;
    for (int i = 1; i <= 20000; ++i)
        rows.append({QByteArray::number(i), "G" + QByteArray::number(i * 7), "s" + QByteArray::number(i)});
    makePlants(rows);
    engine.InitAll(folder);
    const QByteArray bytes = readFile(plantFile());
    for (int n : {1, 2, 20000, 9363, 9364, 9362, 5, 19999, 20000, 20001, 12345}) {
        const int code = engine.ReadRecord(VGPLNAME, n);
        const qsizetype off = 129 + qsizetype(n - 1) * 28;
        if (off + 28 <= bytes.size() && n <= 20000) {
            ASSERT_EQ(code, 0) << n;
            EXPECT_EQ(std::memcmp(engine.RecordBuffer(VGPLNAME), bytes.constData() + off, 28), 0) << n;
        } else {
            EXPECT_EQ(code, DBFResult::ReadError) << n;
        }
    }
}

// InitAll closes any open slot and rebinds the paths to the new folder with a trailing slash,
// returning 0 even though that folder was never created.
TEST_F(DbfTest, InitAllClosesSlotsAndRebindsFolder)
{
    makePlants({{"1", "Acacia", "pycnantha"}});
    engine.InitAll(folder);
    ASSERT_EQ(engine.OpenReadOnly(VGPLNAME), 0);
    EXPECT_EQ(engine.InitAll(folder + "/other"), 0);
    EXPECT_FALSE(engine.Slot(VGPLNAME)->DBopened);
    EXPECT_EQ(engine.Path(VGPLNAME), folder + "/other/");
    EXPECT_EQ(engine.Slot(VGPLNAME)->DBfilename, folder + "/other/VGplname.dbf");
}

} // namespace
