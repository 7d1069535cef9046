/*
 * Tests the preferences store and the settings built on it. The store is an INI file under
 * XDG_CONFIG_HOME, with sections under a root path. Names are matched without case but keep their
 * first spelling. Missing, corrupt, malformed or unreadable files give defaults, and a corrupt
 * file is set aside before it is replaced. tPrefsRun models one program run: read once, then open
 * the file afresh for each save, between TPrefsSaveState's BeginSave and EndSave. Later tests
 * cover page order parsing, window coordinate clamping and the version change questions.
 */
#include "TestSupport.h"

#include "core/notebook/NoteBookSettings.h"
#include "core/shell/MainPrefs.h"
#include "core/shell/PrefsStore.h"
#include "core/web/WebSites.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <vector>

using namespace testsupport;

namespace {

// Each test gets its own temporary folder. The file path is in a subfolder that does not exist
// yet, so the first Close must create it.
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
    // XDG_CONFIG_HOME is saved first and put back at the end, because this test changes it for the
    // process.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    // The default file is XDG_CONFIG_HOME followed by "/Korvane/Plantora.ini".
    EXPECT_EQ(TPrefsStore::DefaultFileName(), dir.path() + "/Korvane/Plantora.ini");
    qputenv("XDG_CONFIG_HOME", old);
}

TEST_F(PrefsTest, NamesMatchWithoutCaseAndKeepTheirSpelling)
{
    TPrefsStore store(file);
    // NoFile does not stop writing: the values are kept in memory, and Close creates the folder
    // and the file.
    EXPECT_EQ(store.Open(), tPrefsResult::NoFile);
    store.WriteColour("Settings", "ColorSyn", 0xFF00FF);
    store.WriteBool("TileSettings", "TiledIface", false);
    ASSERT_EQ(store.Close(), tPrefsResult::Ok);

    TPrefsStore again(file);
    ASSERT_EQ(again.Open(), tPrefsResult::Ok);
    // Both the section and the value name are matched without case.
    EXPECT_EQ(again.ReadColour("Settings", "Colorsyn", 0), 0xFF00FFu);
    EXPECT_FALSE(again.ReadBool("tilesettings", "TiledIFace", true));
    // Writing under a different case replaces the old value but keeps the first spelling, so one
    // name remains.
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
    // A colour is written as eight hex digits, so 0x008000 becomes 00008000.
    store.WriteColour("Settings", "ColorPlant", 0x008000);
    // CR, LF and backslash come back unchanged when read, so the store must escape them in the
    // file.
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
    // "x12" is not an integer, so ReadInteger, ReadBool and ReadColour all return their defaults.
    EXPECT_EQ(r.ReadInteger("Settings", "Bad", 42), 42);
    EXPECT_TRUE(r.ReadBool("Settings", "Bad", true));
    EXPECT_TRUE(r.ReadBool("Settings", "Seven", false)); // any non-zero integer is true
    EXPECT_EQ(r.ReadColour("Settings", "Bad", 5), 5u);
    // A name containing '=' or an empty name is refused, and WriteString returns false.
    EXPECT_FALSE(r.WriteString("Settings", "a=b", "x"));
    EXPECT_FALSE(r.WriteString("Settings", "", "x"));
}

TEST_F(PrefsTest, CorruptFileGivesDefaultsAndIsKeptAside)
{
    QDir().mkpath(QFileInfo(file).path());
    // The bytes hold an embedded NUL, so the length comes from sizeof minus the terminator and not
    // from strlen.
    static const char bytes[] = "\x01\x02not a preferences file\0\xff\xfe";
    const QByteArray garbage(bytes, sizeof bytes - 1);
    ASSERT_TRUE(writeFile(file, garbage));

    TPrefsStore store(file);
    // A corrupt file loads nothing: no sections, and every read gives its default.
    EXPECT_EQ(store.Open(), tPrefsResult::Corrupt);
    EXPECT_EQ(store.ReadInteger("Settings", "MaxMatches", 100), 100);
    EXPECT_TRUE(store.Sections().isEmpty());
    EXPECT_EQ(readFile(file), garbage); // reading never touches it

    // Close copies the corrupt original to BackupFileName first, and the new file holds only what
    // was written after Open.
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
    // Every case is Corrupt and leaves no sections, so one bad line rejects the whole text.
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
    // Comments starting with ';', blank lines and CRLF endings are accepted. "a" merges into "A",
    // keeping the first spelling, and the later value 2 wins.
    EXPECT_EQ(ok.LoadFromText("; comment\r\n\r\n[Software/Korvane/Plantora/Settings]\r\nA=1\r\na=2\r\n"), tPrefsResult::Ok);
    EXPECT_EQ(ok.ValueNames("Settings"), QStringList{"A"});
    EXPECT_EQ(ok.ReadInteger("Settings", "A", 0), 2);
}

TEST_F(PrefsTest, UnreadableFileIsNeverOverwritten)
{
    // A folder where the file should be makes Open return Unreadable. Close then refuses to write
    // (WriteRefused) and leaves the path as it is.
    QDir().mkpath(file); // a folder where the file should be
    TPrefsStore store(file);
    EXPECT_EQ(store.Open(), tPrefsResult::Unreadable);
    store.WriteInteger("Settings", "MaxMatches", 10);
    EXPECT_EQ(store.Close(), tPrefsResult::WriteRefused);
    EXPECT_TRUE(QFileInfo(file).isDir());
}

TEST_F(PrefsTest, UnwritableFolderIsReported)
{
    // The folder cannot be created under /proc, so Close reports WriteFailed.
    TPrefsStore store("/proc/plantora-no-such/Plantora.ini");
    EXPECT_EQ(store.Open(), tPrefsResult::NoFile);
    store.WriteInteger("Settings", "MaxMatches", 10);
    EXPECT_EQ(store.Close(), tPrefsResult::WriteFailed);
}

TEST_F(PrefsTest, EmptyStoreYieldsEveryDefault)
{
    TPrefsStore store(file);
    store.Open();
    // Defaults builds its paths from the given app folder, for example "/opt/app" plus "/Data/".
    // An empty store changes nothing.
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

// One run of the program as far as its preferences go: it reads them once,
// then saves them as often as the user asks, each time from what it holds.
struct tPrefsRun {
    explicit tPrefsRun(const QString &prefsFile) : file(prefsFile) {}

    QString file;
    // The only member kept across Start and every Save. It links the values read at start to what
    // each save writes.
    TPrefsSaveState state;
    tMainSettings main = tMainSettings::Defaults("/opt/app");
    tNoteBookSettings notebook;
    tWebSettings web;
    // A fixed date keeps the web settings' FirstUseDate checks apart from the real clock.
    QDate today{2026, 5, 4};

    void Start()
    {
        TPrefsStore store(file);
        store.Open();
        ReadMainSettings(store, main);
        ReadNoteBookSettings(store, notebook);
        ReadWebSettings(store, web, today, {});
        // The save state is given the store as read at start, before any save.
        state.NoteNamesRead(store);
    }
    tPrefsResult Save(bool minimised = false)
    {
        TPrefsStore store(file);
        // Each save reopens the file, so values written by others since the last save are seen.
        store.Open();
        state.BeginSave(store);
        // The last two flags are passed as opposites. With the fourth true and the fifth false,
        // State is written as 0 and MainX is left out, as the placement test shows.
        WriteMainSettings(store, main, "1.0.0.0", minimised, !minimised, "/opt/app");
        WriteNoteBookSettings(store, notebook);
        WriteWebSettings(store, web, today);
        state.EndSave(store);
        return store.Close();
    }
};

// Values written only away from their defaults: set, saved, set back and
// saved again, in the same run or the next, the file holds no trace of them
// and the program reads its defaults.
TEST_F(PrefsTest, ASettingBackAtItsDefaultLeavesNoOlderValue)
{
    // set moves a value away from its default, reset puts it back, and atDefault checks what a run
    // read.
    struct tCase {
        const char *name;
        std::function<void(tPrefsRun &)> set, reset;
        const char *section, *key;
        std::function<bool(const tPrefsRun &)> atDefault;
    };
    const std::vector<tCase> cases = {
        {"code page", [](tPrefsRun &r) { r.main.CodePage = "437"; }, [](tPrefsRun &r) { r.main.CodePage.clear(); },
         "Settings", "CodePage", [](const tPrefsRun &r) { return r.main.CodePage.isEmpty(); }},
        {"version check days", [](tPrefsRun &r) { r.main.VerCheckDays = 7; },
         [](tPrefsRun &r) { r.main.VerCheckDays = 30; }, "Settings", "VerCheckDays",
         [](const tPrefsRun &r) { return r.main.VerCheckDays == 30; }},
        {"photo index column", [](tPrefsRun &r) { r.notebook.ShowRefNo = true; },
         [](tPrefsRun &r) { r.notebook.ShowRefNo = false; }, "NoteBookSettings", "ShowRefNo",
         [](const tPrefsRun &r) { return !r.notebook.ShowRefNo; }},
        {"notebook page limit", [](tPrefsRun &r) { r.notebook.MaxPages = 120; },
         [](tPrefsRun &r) { r.notebook.MaxPages = 50; }, "NoteBookSettings", "MaxPages",
         [](const tPrefsRun &r) { return r.notebook.MaxPages == 50; }},
        {"copyright agreement", [](tPrefsRun &r) { r.web.FirstUseDate = r.today.toJulianDay(); },
         [](tPrefsRun &r) { r.web.FirstUseDate = r.today.toJulianDay() - 1; }, "WebURLsettings", "FirstUseDate",
         [](const tPrefsRun &r) { return !r.web.AgreedOn(r.today); }},
    };
    for (const tCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs twice: the reset is done by the run that set the value, or by a new run
        // that read it from the file.
        for (const bool sameRun : {true, false}) {
            SCOPED_TRACE(sameRun ? "set back in the same run" : "set back in the next run");
            // Every pass starts with no file.
            QFile::remove(file);
            tPrefsRun first(file);
            first.Start();
            first.Save(); // the first save of the run is an ordinary one
            c.set(first);
            // A value away from its default must appear in the file.
            ASSERT_EQ(first.Save(), tPrefsResult::Ok);
            ASSERT_TRUE(readFile(file).contains(QByteArray(c.key) + '='));
            // last points at whichever run does the reset and the final save.
            tPrefsRun *last = &first;
            tPrefsRun second(file);
            if (!sameRun) {
                second.Start();
                ASSERT_FALSE(c.atDefault(second)); // the setting came over
                last = &second;
            }
            c.reset(*last);
            ASSERT_EQ(last->Save(), tPrefsResult::Ok);
            // The key must be gone altogether, not written again with its default value.
            EXPECT_FALSE(readFile(file).contains(QByteArray(c.key) + '=')) << readFile(file).constData();

            tPrefsRun next(file);
            next.Start();
            EXPECT_TRUE(c.atDefault(next));
            TPrefsStore store(file);
            store.Open();
            EXPECT_FALSE(store.ValueExists(c.section, c.key));
        }
    }
}

// What the program does not own stays: other sections, values a newer or
// older version wrote in the program's sections, and values another part
// wrote between two saves. The program's own values left out go at once.
TEST_F(PrefsTest, EverySaveKeepsWhatTheProgramDoesNotOwn)
{
    {
        // The file is seeded with a name the program does not know, a CodePage it owns, and
        // sections of other owners.
        TPrefsStore store(file);
        store.Open();
        store.WriteString("Settings", "NewerVersionKey", "newer");
        store.WriteString("Settings", "CodePage", "850");
        store.WriteString("CardSettings", "OlderVersionKey", "older");
        store.WriteString("OtherProgram", "Keep", "yes");
        ASSERT_EQ(store.Close(), tPrefsResult::Ok);
    }
    tPrefsRun run(file);
    run.Start();
    EXPECT_EQ(run.main.CodePage, "850");
    run.main.CodePage.clear();
    // Clearing CodePage removes it at the first save, while the unknown values stay.
    ASSERT_EQ(run.Save(), tPrefsResult::Ok);
    {
        TPrefsStore store(file);
        store.Open();
        EXPECT_FALSE(store.ValueExists("Settings", "CodePage"));
        EXPECT_EQ(store.ReadString("Settings", "NewerVersionKey", ""), "newer");
        EXPECT_EQ(store.ReadString("CardSettings", "OlderVersionKey", ""), "older");
        EXPECT_EQ(store.ReadString("OtherProgram", "Keep", ""), "yes");
        // Another component writes between two saves of the run.
        store.WriteString("NotesSettings", "Between", "kept");
        // This write lands between two saves of the same run, and the next save must keep it.
        store.Close();
    }
    ASSERT_EQ(run.Save(), tPrefsResult::Ok);
    TPrefsStore store(file);
    store.Open();
    EXPECT_EQ(store.ReadString("NotesSettings", "Between", ""), "kept");
    EXPECT_EQ(store.ReadString("Settings", "NewerVersionKey", ""), "newer");
    EXPECT_EQ(store.ReadString("CardSettings", "OlderVersionKey", ""), "older");
    EXPECT_EQ(store.ReadString("OtherProgram", "Keep", ""), "yes");
    EXPECT_EQ(store.ReadInteger("Settings", "Sessions", 0), 3); // 1, then +1 per save
}

// Saved while minimised, the window's place is not known: the last normal
// one stays in the file, for every save of the run.
TEST_F(PrefsTest, AMinimisedWindowKeepsItsLastNormalPlacement)
{
    tPrefsRun run(file);
    run.Start();
    // The normal save writes 321. The two minimised saves report 0 but must leave 321 in the file.
    run.main.MainX = 321;
    ASSERT_EQ(run.Save(), tPrefsResult::Ok);
    run.main.MainX = 0; // what a minimised window would tell
    ASSERT_EQ(run.Save(true), tPrefsResult::Ok);
    ASSERT_EQ(run.Save(true), tPrefsResult::Ok);
    tPrefsRun next(file);
    next.Start();
    EXPECT_EQ(next.main.MainX, 321);
    // The window state is read back as 0.
    EXPECT_EQ(next.main.State, 0);
}

TEST_F(PrefsTest, SaveAndReadBackRoundTrip)
{
    tMainSettings s = tMainSettings::Defaults("/opt/app");
    s.MaxMatches = 250;
    s.MatchesOff = true;
    s.EF = {"DejaVu Sans Mono", 11, true, false, 0x123456};
    s.ModePagesOrder = "2,1,0";
    // The path is given without a trailing slash and is read back with one.
    s.DBpath = "/data/plants"; // written with its delimiter
    s.MainX = 5;
    {
        TPrefsStore store(file);
        store.Open();
        WriteMainSettings(store, s, "1.2.3.4", false, true, "/opt/app");
        EXPECT_FALSE(store.ValueExists("Settings", "VerCheckDays")); // 30 is not written
        // AppPath is written as the app folder with a trailing slash.
        EXPECT_EQ(store.ReadString("Settings", "AppPath", ""), "/opt/app/");
        EXPECT_EQ(store.ReadString("Settings", "EFColor", ""), "00123456");
        ASSERT_EQ(store.Close(), tPrefsResult::Ok);
    }
    TPrefsStore store(file);
    store.Open();
    // The reading side starts from other defaults, so each checked value that differs must come
    // from the file.
    tMainSettings r = tMainSettings::Defaults("/elsewhere");
    ReadMainSettings(store, r);
    EXPECT_EQ(r.Version, "1.2.3.4");
    EXPECT_EQ(r.MaxMatches, 250);
    EXPECT_TRUE(r.MatchesOff);
    EXPECT_EQ(r.EF, s.EF);
    EXPECT_EQ(r.ModePagesOrder, "2,1,0");
    EXPECT_EQ(r.DBpath, "/data/plants/");
    EXPECT_EQ(r.MainX, 5);
    // VerCheckDays was never written, so the default 30 is read.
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
    // The design order of the page tags, which ApplyPageOrder starts from.
    const QList<int> design = {1, 0, 2, 3, 4, 6, 5};
    EXPECT_EQ(PageOrderText(design), "1,0,2,3,4,6,5");
    // 5, then 2 with a leading blank, then a letter: the pages tagged 5 and 2
    // take the first two places, the rest keep their order.
    EXPECT_EQ(ApplyPageOrder(design, "5, 2,x"), (QList<int>{5, 2, 1, 0, 3, 4, 6}));
    // Empty text keeps the design order.
    EXPECT_EQ(ApplyPageOrder(design, ""), design);
    // Tags that no page has (7 to 10) are ignored, and the listed tags set the whole order.
    EXPECT_EQ(ApplyPageOrder(design, "0,1,2,3,4,5,6,7,8,9,10"), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // Unknown tags such as 99 and -1 change nothing.
    EXPECT_EQ(ApplyPageOrder(design, "99,-1"), design);
    // Tag 2 moves to the front, and 0 and 1 keep their order behind it.
    EXPECT_EQ(ApplyPageOrder({0, 1, 2}, "2"), (QList<int>{2, 0, 1}));
}

TEST(WindowPlacement, ClampsToTheDesktop)
{
    // Arguments are the coordinate, the desktop start and the desktop size. With a desktop from 0
    // and 1280 wide, values 0 to 1230 (50 short of the edge) stay and others become 200. A desktop
    // starting at -1920 keeps -1900.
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
    // The same version string counts as no change.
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
    // 2012.5.0.0 sets reorganisedNote and 2012.6.0.0 does not, even though both are older than
    // 2.0.0.0.
    EXPECT_TRUE(AnalyseVersionChange("2012.5.0.0", "2.0.0.0", "", "").reorganisedNote);
    EXPECT_FALSE(AnalyseVersionChange("2012.6.0.0", "2.0.0.0", "", "").reorganisedNote);
    // A first run ("?") keeps the design order of the pages.
    const tVersionChange first = AnalyseVersionChange("?", "2.0.0.0", "/app/Data/", "/app/Data/");
    EXPECT_TRUE(first.changed);
    EXPECT_FALSE(first.askPaths);
    EXPECT_FALSE(first.resetModeOrder);
}

} // namespace
