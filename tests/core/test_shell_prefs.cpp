#include "TestSupport.h"

#include "core/shell/MainPrefs.h"
#include "core/shell/PrefsStore.h"

#include <QDir>
#include <QFileInfo>

using namespace testsupport;

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.path() + "/Korvane/Plantora.ini";
    }
    QTemporaryDir dir;
    QString file;
};

TEST_F(PrefsTest, DefaultFileFollowsXdgConfigHome)
{
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(TPrefsStore::DefaultFileName(), dir.path() + "/Korvane/Plantora.ini");
    qputenv("XDG_CONFIG_HOME", old);
}

TEST_F(PrefsTest, NamesMatchWithoutCaseAndKeepTheirSpelling)
{
    TPrefsStore store(file);
    EXPECT_EQ(store.Open(), tPrefsResult::NoFile);
    store.WriteColour("Settings", "ColorSyn", 0xFF00FF);
    store.WriteBool("TileSettings", "TiledIface", false);
    ASSERT_EQ(store.Close(), tPrefsResult::Ok);

    TPrefsStore again(file);
    ASSERT_EQ(again.Open(), tPrefsResult::Ok);
    EXPECT_EQ(again.ReadColour("Settings", "Colorsyn", 0), 0xFF00FFu);
    EXPECT_FALSE(again.ReadBool("tilesettings", "TiledIFace", true));
    again.WriteString("SETTINGS", "COLORSYN", "000000FF");
    EXPECT_EQ(again.ValueNames("Settings"), QStringList{"ColorSyn"});
    EXPECT_EQ(again.ReadString("Settings", "colorsyn", ""), "000000FF");
    // The file keeps the root path and the section names.
    EXPECT_TRUE(readFile(file).contains("[Software/Korvane/Plantora/Settings]"));
}

TEST_F(PrefsTest, ValueEncodings)
{
    TPrefsStore store(file);
    store.Open();
    store.WriteColour("Settings", "ColorPlant", 0x008000);
    store.WriteString("Settings", "Text", "two\rlines\\and\nmore");
    store.WriteString("Settings", "Empty", "");
    store.WriteString("Settings", "Bad", "x12");
    store.WriteString("Settings", "Seven", "7");
    ASSERT_EQ(store.Close(), tPrefsResult::Ok);
    EXPECT_TRUE(readFile(file).contains("ColorPlant=00008000\n"));

    TPrefsStore r(file);
    ASSERT_EQ(r.Open(), tPrefsResult::Ok);
    EXPECT_EQ(r.ReadString("Settings", "Text", ""), "two\rlines\\and\nmore");
    EXPECT_EQ(r.ReadString("Settings", "Empty", "default"), ""); // present but empty is not the default
    EXPECT_EQ(r.ReadString("Settings", "Missing", "default"), "default");
    EXPECT_EQ(r.ReadInteger("Settings", "Bad", 42), 42);
    EXPECT_TRUE(r.ReadBool("Settings", "Bad", true));
    EXPECT_TRUE(r.ReadBool("Settings", "Seven", false)); // any non-zero integer is true
    EXPECT_EQ(r.ReadColour("Settings", "Bad", 5), 5u);
    EXPECT_FALSE(r.WriteString("Settings", "a=b", "x"));
    EXPECT_FALSE(r.WriteString("Settings", "", "x"));
}

TEST_F(PrefsTest, CorruptFileGivesDefaultsAndIsKeptAside)
{
    QDir().mkpath(QFileInfo(file).path());
    static const char bytes[] = "\x01\x02not a preferences file\0\xff\xfe";
    const QByteArray garbage(bytes, sizeof bytes - 1);
    ASSERT_TRUE(writeFile(file, garbage));

    TPrefsStore store(file);
    EXPECT_EQ(store.Open(), tPrefsResult::Corrupt);
    EXPECT_EQ(store.ReadInteger("Settings", "MaxMatches", 100), 100);
    EXPECT_TRUE(store.Sections().isEmpty());
    EXPECT_EQ(readFile(file), garbage); // reading never touches it

    store.WriteInteger("Settings", "MaxMatches", 10);
    ASSERT_EQ(store.Close(), tPrefsResult::Ok);
    ASSERT_FALSE(store.BackupFileName().isEmpty());
    EXPECT_EQ(readFile(store.BackupFileName()), garbage);
    TPrefsStore again(file);
    EXPECT_EQ(again.Open(), tPrefsResult::Ok);
    EXPECT_EQ(again.ReadInteger("Settings", "MaxMatches", 0), 10);
}

TEST_F(PrefsTest, MalformedLinesAreCorrupt)
{
    const char *cases[] = {
        "Version=1\n",                                  // a value before any section
        "[Software/Korvane/Plantora/Settings]\njunk\n", // neither section nor value
        "[unterminated\n",
        "[Software/Korvane/Plantora/Settings]\n=5\n",   // empty name
        "[   ]\nA=1\n",                                 // empty section name
    };
    for (const char *text : cases) {
        TPrefsStore store(file);
        EXPECT_EQ(store.LoadFromText(text), tPrefsResult::Corrupt) << text;
        EXPECT_TRUE(store.Sections().isEmpty()) << text;
    }
    TPrefsStore ok(file);
    EXPECT_EQ(ok.LoadFromText("; comment\r\n\r\n[Software/Korvane/Plantora/Settings]\r\nA=1\r\na=2\r\n"), tPrefsResult::Ok);
    EXPECT_EQ(ok.ValueNames("Settings"), QStringList{"A"});
    EXPECT_EQ(ok.ReadInteger("Settings", "A", 0), 2);
}

TEST_F(PrefsTest, UnreadableFileIsNeverOverwritten)
{
    QDir().mkpath(file); // a folder where the file should be
    TPrefsStore store(file);
    EXPECT_EQ(store.Open(), tPrefsResult::Unreadable);
    store.WriteInteger("Settings", "MaxMatches", 10);
    EXPECT_EQ(store.Close(), tPrefsResult::WriteRefused);
    EXPECT_TRUE(QFileInfo(file).isDir());
}

TEST_F(PrefsTest, UnwritableFolderIsReported)
{
    TPrefsStore store("/proc/plantora-no-such/Plantora.ini");
    EXPECT_EQ(store.Open(), tPrefsResult::NoFile);
    store.WriteInteger("Settings", "MaxMatches", 10);
    EXPECT_EQ(store.Close(), tPrefsResult::WriteFailed);
}

TEST_F(PrefsTest, EmptyStoreYieldsEveryDefault)
{
    TPrefsStore store(file);
    store.Open();
    tMainSettings s = tMainSettings::Defaults("/opt/app");
    const tMainSettings before = s;
    ReadMainSettings(store, s);
    EXPECT_EQ(s.DBpath, "/opt/app/Data/");
    EXPECT_EQ(s.UserPath, "/opt/app/My Photos/");
    EXPECT_EQ(s.MaxMatches, 100);
    EXPECT_EQ(s.EF, before.EF);
    EXPECT_EQ(s.ColorSyn, clFuchsia);
    EXPECT_EQ(s.VerCheckDays, 30);
    EXPECT_EQ(s.Version, "?");
}

TEST_F(PrefsTest, FirstSaveOfARunErasesTheSectionsLaterSavesDoNot)
{
    {
        TPrefsStore store(file);
        store.Open();
        store.WriteString("Settings", "Foreign", "old");
        store.WriteString("CardSettings", "Stale", "old");
        store.WriteString("OtherProgram", "Keep", "yes");
        ASSERT_EQ(store.Close(), tPrefsResult::Ok);
    }
    TPrefsSaveState state;
    tMainSettings s = tMainSettings::Defaults("/opt/app");
    {
        TPrefsStore store(file);
        store.Open();
        EXPECT_TRUE(state.BeginSave(store));
        WriteMainSettings(store, s, "1.0.0.0", false, true, "/opt/app");
        ASSERT_EQ(store.Close(), tPrefsResult::Ok);
    }
    {
        TPrefsStore store(file);
        store.Open();
        EXPECT_FALSE(store.ValueExists("Settings", "Foreign"));
        EXPECT_FALSE(store.SectionExists("CardSettings"));
        EXPECT_EQ(store.ReadString("OtherProgram", "Keep", ""), "yes"); // not one of ours
        // Another component writes between two saves of the run.
        store.WriteString("NotesSettings", "Between", "kept");
        store.Close();
    }
    {
        TPrefsStore store(file);
        store.Open();
        EXPECT_FALSE(state.BeginSave(store));
        WriteMainSettings(store, s, "1.0.0.0", false, true, "/opt/app");
        store.Close();
    }
    TPrefsStore store(file);
    store.Open();
    EXPECT_EQ(store.ReadString("NotesSettings", "Between", ""), "kept");
    EXPECT_EQ(store.ReadInteger("Settings", "Sessions", 0), 3); // 1, then +1 per save
}

TEST_F(PrefsTest, SaveAndReadBackRoundTrip)
{
    tMainSettings s = tMainSettings::Defaults("/opt/app");
    s.MaxMatches = 250;
    s.MatchesOff = true;
    s.EF = {"DejaVu Sans Mono", 11, true, false, 0x123456};
    s.ModePagesOrder = "2,1,0";
    s.DBpath = "/data/plants"; // written with its delimiter
    s.MainX = 5;
    {
        TPrefsStore store(file);
        store.Open();
        WriteMainSettings(store, s, "1.2.3.4", false, true, "/opt/app");
        EXPECT_FALSE(store.ValueExists("Settings", "VerCheckDays")); // 30 is not written
        EXPECT_EQ(store.ReadString("Settings", "AppPath", ""), "/opt/app/");
        EXPECT_EQ(store.ReadString("Settings", "EFColor", ""), "00123456");
        ASSERT_EQ(store.Close(), tPrefsResult::Ok);
    }
    TPrefsStore store(file);
    store.Open();
    tMainSettings r = tMainSettings::Defaults("/elsewhere");
    ReadMainSettings(store, r);
    EXPECT_EQ(r.Version, "1.2.3.4");
    EXPECT_EQ(r.MaxMatches, 250);
    EXPECT_TRUE(r.MatchesOff);
    EXPECT_EQ(r.EF, s.EF);
    EXPECT_EQ(r.ModePagesOrder, "2,1,0");
    EXPECT_EQ(r.DBpath, "/data/plants/");
    EXPECT_EQ(r.MainX, 5);
    EXPECT_EQ(r.VerCheckDays, 30);
}

TEST_F(PrefsTest, PlacementIsWrittenOnlyInTheNormalState)
{
    tMainSettings s = tMainSettings::Defaults("/opt/app");
    TPrefsStore store(file);
    store.Open();
    WriteMainSettings(store, s, "1.0.0.0", true, false, "/opt/app");
    EXPECT_EQ(store.ReadInteger("Settings", "State", -1), 0);
    EXPECT_FALSE(store.ValueExists("Settings", "MainX"));
}

TEST(PageOrder, AppliesItemsByTag)
{
    const QList<int> design = {1, 0, 2, 3, 4, 6, 5};
    EXPECT_EQ(PageOrderText(design), "1,0,2,3,4,6,5");
    // 5, then 2 with a leading blank, then a letter: the pages tagged 5 and 2
    // take the first two places, the rest keep their order.
    EXPECT_EQ(ApplyPageOrder(design, "5, 2,x"), (QList<int>{5, 2, 1, 0, 3, 4, 6}));
    EXPECT_EQ(ApplyPageOrder(design, ""), design);
    EXPECT_EQ(ApplyPageOrder(design, "0,1,2,3,4,5,6,7,8,9,10"), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ApplyPageOrder(design, "99,-1"), design);
    EXPECT_EQ(ApplyPageOrder({0, 1, 2}, "2"), (QList<int>{2, 0, 1}));
}

TEST(WindowPlacement, ClampsToTheDesktop)
{
    struct Case {
        int value, start, size, expected;
    } cases[] = {
        {-5000, 0, 1280, 200}, {0, 0, 1280, 0}, {1230, 0, 1280, 1230}, {1231, 0, 1280, 200},
        {-1900, -1920, 3200, -1900}, {384, 0, 1280, 384},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClampWindowCoord(c.value, c.start, c.size), c.expected) << c.value;
}

TEST(VersionChange, QuestionsAndResets)
{
    const tVersionChange same = AnalyseVersionChange("1.12.0.0", "1.12.0.0", "/x/", "/app/Data/");
    EXPECT_FALSE(same.changed);

    const tVersionChange old = AnalyseVersionChange("1.9.0.0", "2.0.0.0", "/old/Data/", "/app/Data/");
    EXPECT_TRUE(old.changed);
    EXPECT_TRUE(old.askPaths);
    EXPECT_TRUE(old.resetModeOrder);
    EXPECT_TRUE(old.question.contains("(NOT RECOMMENDED: old version is less than 1.10.0.0)"));
    EXPECT_TRUE(old.question.startsWith("Plantora has changed version!\r    WAS: V1.9.0.0\r    NOW: V2.0.0.0\r\r"
                                        "Use V1.9.0.0 Data Path && Photo Paths?\r"));
    EXPECT_TRUE(old.question.endsWith("\"YES\" uses Current Data Path: /old/Data/\r"
                                      "\"NO\"  uses Default Data Path: /app/Data/"));

    const tVersionChange newer = AnalyseVersionChange("1.12.0.0", "2.0.0.0", "/old/Data/", "/app/Data/");
    EXPECT_TRUE(newer.question.contains("(Check the alternative Data Paths)"));
    EXPECT_FALSE(newer.resetModeOrder);

    // The default path compared in lower case asks nothing.
    const tVersionChange samePath = AnalyseVersionChange("1.12.0.0", "2.0.0.0", "/APP/data/", "/app/Data/");
    EXPECT_FALSE(samePath.askPaths);
    EXPECT_TRUE(AnalyseVersionChange("2012.5.0.0", "2.0.0.0", "", "").reorganisedNote);
    EXPECT_FALSE(AnalyseVersionChange("2012.6.0.0", "2.0.0.0", "", "").reorganisedNote);
    // A first run ("?") keeps the design order of the pages.
    const tVersionChange first = AnalyseVersionChange("?", "2.0.0.0", "/app/Data/", "/app/Data/");
    EXPECT_TRUE(first.changed);
    EXPECT_FALSE(first.askPaths);
    EXPECT_FALSE(first.resetModeOrder);
}

} // namespace
