// The code page of a table: taken from its language driver byte, or set for
// the whole database, and the text of its bytes both ways.
#include "TestSupport.h"

#include "core/dbf/DBFCodePage.h"
#include "core/dbf/DBFEngine.h"
#include "core/dbf/DBFWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each driver byte maps to a page number and a name. The bytes 0x00 and 0xEE land on the same 1252
// page as 0x57, and only KnownDriver tells them apart.
TEST(DbfCodePage, LanguageDriverBytes)
{
    // One row per driver byte: the expected page number and the exact text that Name() returns.
    struct tCase {
        int driver;
        int number;
        const char *name;
    };
    const tCase cases[] = {
        {0x01, 437, "IBM437"},         {0x02, 850, "IBM850"},         {0x03, 1252, "Windows-1252"},
        {0x57, 1252, "Windows-1252"},  {0x58, 1252, "Windows-1252"},  {0xC8, 1250, "Windows-1250"},
        {0xC9, 1251, "Windows-1251"},  {0x26, 866, "IBM866"},         {0x64, 852, "IBM852"},
        {0xCB, 1253, "Windows-1253"},  {0x00, 1252, "Windows-1252"},  {0xEE, 1252, "Windows-1252"},
    };
    // The driver byte is streamed into each failure so the failing row can be found in the output.
    for (const tCase &c : cases) {
        const TDBFCodePage cp = TDBFCodePage::ForDriver(std::uint8_t(c.driver));
        EXPECT_EQ(cp.Number(), c.number) << c.driver;
        EXPECT_EQ(cp.Name(), c.name) << c.driver;
    }
    // Both 0x57 and 0x00 give page 1252, but only 0x57 counts as a known driver; the other two
    // only fall back to the default.
    EXPECT_TRUE(TDBFCodePage::KnownDriver(0x57));
    EXPECT_FALSE(TDBFCodePage::KnownDriver(0x00));
    EXPECT_FALSE(TDBFCodePage::KnownDriver(0xEE));
}

// ForName takes a bare number, a "cp" prefix, a Windows- or IBM name in any letter case, and
// surrounding spaces. An unknown name or number sets ok to false and still yields page 1252.
TEST(DbfCodePage, NamesTheUserMayGive)
{
    struct tCase {
        const char *given;
        bool ok;
        int number;
    };
    const tCase cases[] = {
        {"1252", true, 1252}, {"437", true, 437},          {"cp850", true, 850},   {"windows-1250", true, 1250},
        {"IBM866", true, 866}, {" Windows-1251 ", true, 1251}, {"klingon", false, 1252}, {"9999", false, 1252},
    };
    for (const tCase &c : cases) {
        // ok starts as the opposite of the expected value, so the check passes only if ForName
        // writes to it.
        bool ok = !c.ok;
        EXPECT_EQ(TDBFCodePage::ForName(c.given, &ok).Number(), c.number) << c.given;
        EXPECT_EQ(ok, c.ok) << c.given;
    }
}

// Each row decodes a byte string with one driver's page and encodes the text back. Both directions
// must give exactly the other side, and no character may be refused.
TEST(DbfCodePage, BytesAndCharacters)
{
    struct tCase {
        int driver;
        QByteArray bytes;
        QString text;
    };
    const tCase cases[] = {
        {0x57, "Owner\x92s \x93quoted\x94 \x96 \x97 caf\xE9 \x80", QString::fromUtf8("Owner’s “quoted” – — café €")},
        {0x01, "caf\x82 \x81" "ber \xE1", QString::fromUtf8("café über ß")},
        {0x02, "caf\x82 \xD5", QString::fromUtf8("café ı")},
        {0xC9, "\xC4\xE0\xF7\xE0", QString::fromUtf8("Дача")},
        {0xC8, "\x8A\x9A\xF8", QString::fromUtf8("Ššř")},
    };
    for (const tCase &c : cases) {
        const TDBFCodePage cp = TDBFCodePage::ForDriver(std::uint8_t(c.driver));
        EXPECT_EQ(cp.Decode(c.bytes), c.text) << c.driver;
        // refused starts non-empty, so the later check proves that Encode clears it when every
        // character fits.
        QString refused = "unset";
        EXPECT_EQ(cp.Encode(c.text, &refused), c.bytes) << c.driver;
        EXPECT_TRUE(refused.isEmpty()) << c.driver;
    }
}

// Bytes 1 to 255 must survive a decode followed by an encode in each listed page, with nothing
// refused. Byte 0 is not part of the string.
TEST(DbfCodePage, EveryByteComesBackUnchanged)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    for (int driver : {0x01, 0x02, 0x03, 0x26, 0x64, 0x6B, 0x7D, 0xC8, 0xC9, 0xCA, 0xCB}) {
        const TDBFCodePage cp = TDBFCodePage::ForDriver(std::uint8_t(driver));
        QString refused;
        EXPECT_EQ(cp.Encode(cp.Decode(all), &refused), all) << cp.Name().toStdString();
        EXPECT_TRUE(refused.isEmpty()) << cp.Name().toStdString();
    }
}

// A default-constructed page is expected to be the 1252 page. Each character it cannot hold
// becomes one '?', and that holds even for the emoji, which is two UTF-16 units.
TEST(DbfCodePage, CharactersOutsideThePageAreRefused)
{
    const TDBFCodePage ansi;
    QString refused;
    EXPECT_EQ(ansi.Encode(QString::fromUtf8("tea 漢 and 🌱"), &refused), "tea ? and ?");
    EXPECT_EQ(refused, QString::fromUtf8("漢"));
    // CanHold tests a single code point. The curly apostrophe fits the 1252 page but not the 437
    // page of driver 0x01.
    EXPECT_FALSE(ansi.CanHold(U'漢'));
    EXPECT_TRUE(ansi.CanHold(U'’'));
    EXPECT_FALSE(TDBFCodePage::ForDriver(0x01).CanHold(U'’'));
}

// Three tables differ only in their language driver argument. The engine must take each table's
// page from its own header until a page is set for the whole database.
TEST(DbfCodePage, TheEngineTakesEachTablesOwnOrTheOneSetForAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<DBFFieldDef> fields = {{"TEXT", 'C', 10, 0}};
    ASSERT_EQ(DBFCreateTable(dir.filePath("VGplname.dbf"), fields, 2024, 1, 1, 0x01), 0);
    ASSERT_EQ(DBFCreateTable(dir.filePath("VGdescr.dbf"), fields, 2024, 1, 1, 0x00), 0);
    // Without a driver argument, the header is expected to get driver 0x57, which LanguageDriver
    // reads back below.
    ASSERT_EQ(DBFCreateTable(dir.filePath("VGnotes.dbf"), fields, 2024, 1, 1), 0);

    TDBFEngine engine;
    ASSERT_EQ(engine.InitAll(dir.path() + "/"), 0);
    // VGdescr's driver 0x00 is not a known driver, so the next line expects the 1252 fallback.
    EXPECT_EQ(engine.CodePage(VGPLNAME).Number(), 437); // closed: read from the header
    EXPECT_EQ(engine.CodePage(VGDESCR).Number(), 1252);
    EXPECT_EQ(engine.LanguageDriver(VGNOTES), 0x57);
    // Opening the table must not change the page that was already read from the closed header.
    ASSERT_EQ(engine.OpenReadOnly(VGPLNAME), 0);
    EXPECT_EQ(engine.CodePage(VGPLNAME).Number(), 437);
    QStringList report;
    engine.HeaderReport(VGPLNAME, report);
    EXPECT_TRUE(report.contains("Code page: IBM437 (language driver 0x01)")) << qPrintable(report.join('\n'));

    // The override wins over every table's own driver, including VGdescr's fallback.
    engine.SetCodePageOverride(TDBFCodePage::ForName("850"));
    EXPECT_EQ(engine.CodePage(VGPLNAME).Number(), 850);
    EXPECT_EQ(engine.CodePage(VGDESCR).Number(), 850);
    report.clear();
    engine.HeaderReport(VGPLNAME, report);
    EXPECT_TRUE(report.contains("Code page: IBM850 (set for the database)")) << qPrintable(report.join('\n'));
    // Clearing the override with nullopt sends each table back to the page in its header.
    engine.SetCodePageOverride(std::nullopt);
    EXPECT_EQ(engine.CodePage(VGPLNAME).Number(), 437);
    engine.Close(VGPLNAME);
}

} // namespace
