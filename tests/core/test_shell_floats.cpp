// The floating pages' rules without a window: the "FloatSettings" records
// written and read back (with damaged values), the first float's size, the
// refusals after a style change, where the notes window goes, and the rule
// that keeps a floating window on a screen whatever the stored numbers say.
#include "core/shell/FloatSettings.h"
#include "core/shell/PrefsStore.h"
#include "core/support/ScreenPlacement.h"

#include <gtest/gtest.h>

#include <climits>

TEST(FloatSettings, RecordsRoundTripUnderTheirPrefixes)
{
    TPrefsStore store(QString{});
    tFloatRecord info;
    info.x = 120;
    info.y = -40;
    info.w = 640;
    info.h = 480;
    info.onTop = true;
    info.floating = true;
    WriteFloatRecord(store, ffInfo, info);
    WriteFloatRecord(store, ffTBar, tFloatRecord());
    const QString text = QString::fromUtf8(store.SaveToText());
    for (const char *line : {"InfoX=120", "InfoY=-40", "InfoW=640", "InfoH=480", "InfoOnTop=1", "InfoFloating=1",
                             "TBarX=-2147483647", "TBarW=0", "TBarOnTop=0"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;

    tFloatRecord back;
    ReadFloatRecord(store, ffInfo, back);
    EXPECT_EQ(back.x, 120);
    EXPECT_EQ(back.y, -40);
    EXPECT_EQ(back.w, 640);
    EXPECT_EQ(back.h, 480);
    EXPECT_TRUE(back.onTop);
    EXPECT_TRUE(back.floating);
    EXPECT_TRUE(back.firstFloat); // never stored

    // Nothing stored for the notebook: the record keeps what it had.
    tFloatRecord nb;
    nb.x = 7;
    ReadFloatRecord(store, ffNB, nb);
    EXPECT_EQ(nb.x, 7);
    EXPECT_FALSE(nb.HasPosition());
    EXPECT_FALSE(nb.HasSize());
}

TEST(FloatSettings, DamagedValuesKeepTheRecordsOwn)
{
    TPrefsStore store(QString{});
    ASSERT_EQ(store.LoadFromText("[Software/Korvane/Plantora/FloatSettings]\n"
                                 "LogX=left\nlogy=99999999999999\nLogW=12abc\nLogH=300\nLogOnTop=maybe\n"),
              tPrefsResult::Ok);
    tFloatRecord r;
    ReadFloatRecord(store, ffLog, r);
    EXPECT_EQ(r.x, kFloatUnset);
    EXPECT_EQ(r.y, kFloatUnset); // out of range for an integer
    EXPECT_EQ(r.w, 0);
    EXPECT_EQ(r.h, 300);
    EXPECT_FALSE(r.onTop);
    EXPECT_FALSE(r.HasSize());
}

TEST(FloatSettings, OrdersPrefixesAndTitles)
{
    EXPECT_EQ(FloatReadOrder(), (QList<int>{ffInfo, ffNotes, ffNB, ffLog, ffTBar}));
    EXPECT_EQ(FloatWriteOrder(), (QList<int>{ffInfo, ffNB, ffNotes, ffLog, ffTBar}));
    const char *prefixes[] = {"Info", "NB", "Notes", "Log", "TBar"};
    const char *titles[] = {"Selected Plant", "NoteBook", "Notes", "Log/Errors", "Plantora Main ToolBar"};
    for (int which = 0; which < kFloatFormCount; ++which) {
        EXPECT_EQ(FloatPrefix(which), QLatin1String(prefixes[which]));
        EXPECT_EQ(FloatTitle(which, true), QLatin1String(titles[which]));
    }
    EXPECT_EQ(FloatTitle(ffTBar, false), QString());
    EXPECT_EQ(FloatPrefix(5), QString());
}

TEST(FloatSettings, FirstFloatSizeComesFromTheStoreOrThePageWithinTheScreen)
{
    const QRect screen(0, 0, 1280, 800);
    const QSize page(700, 500);
    const struct {
        int w, h;
        QSize expected;
    } cases[] = {
        {0, 0, {700, 500}},        // not set: the page's size
        {640, 0, {700, 500}},      // both or neither
        {640, 480, {640, 480}},    // stored
        {99999, 480, {1280, 480}}, // wider than the screen
        {INT_MAX, INT_MAX, {1280, 800}},
        {3, 2, {50, 30}}, // too small to grab
        {-5, 480, {700, 500}},
    };
    for (const auto &c : cases) {
        tFloatRecord r;
        r.w = c.w;
        r.h = c.h;
        EXPECT_EQ(FirstFloatClientSize(r, page, screen), c.expected) << c.w << "x" << c.h;
    }
}

TEST(FloatSettings, RefusalsAfterAStyleChange)
{
    EXPECT_EQ(FloatRefusal(ffInfo),
              "SORRY: Selected Plant Page may not be Floated\runtil Plantora restart is executed!");
    EXPECT_EQ(FloatRefusal(ffNB), "SORRY: NoteBook may not be Floated\runtil Plantora restart is executed!");
    EXPECT_EQ(FloatRefusal(ffNotes), "SORRY: Notes Page may not be Floated\runtil Plantora restart is executed!");
    EXPECT_TRUE(FloatRefusal(ffLog).isEmpty());
    EXPECT_TRUE(FloatRefusal(ffTBar).isEmpty());
}

TEST(FloatSettings, DataLines)
{
    EXPECT_EQ(FloatDockedLine("f InfoEdit", QRect(10, 20, 300, 400)),
              "f InfoEdit Docked Posn   10:20   Docked Size   300:400");
    EXPECT_EQ(FloatFloatingLine("f NotesEdit", QRect(-5, 6, 7, 8)),
              "f NotesEdit Floating Posn -5:6   Floating Size 7:8");
}

TEST(FloatSettings, NotesWindowFollowsTheSelectedPlantWindowOrTheMainWindow)
{
    tNotesMoveInput in;
    in.infoFrame = QRect(100, 50, 600, 430);
    in.infoClient = QRect(104, 76, 592, 400);
    in.notesSize = QSize(500, 200);
    in.mainFrame = QRect(10, 20, 1000, 700);
    in.mainClient = QRect(14, 46, 992, 670);

    tNotesMove m = MoveNotesPlan(in);
    EXPECT_FALSE(m.move);
    EXPECT_EQ(m.lines, QStringList{"* MoveNotesForm; AutoMove OFF"});

    in.autoMove = true;
    m = MoveNotesPlan(in);
    EXPECT_FALSE(m.move); // the notes page is docked
    EXPECT_EQ(m.lines, QStringList{"* MoveNotesForm; ON"});

    in.notesFloating = true;
    m = MoveNotesPlan(in);
    ASSERT_TRUE(m.move);
    EXPECT_EQ(m.topLeft, QPoint(10, 720));
    EXPECT_EQ(m.width, 992);
    EXPECT_EQ(m.lines.last(), "* MoveNotesForm; Info Docked: TopLeft=10:720 Width=992");

    in.infoFloating = true;
    m = MoveNotesPlan(in);
    ASSERT_TRUE(m.move);
    EXPECT_EQ(m.topLeft, QPoint(100, 76 + 400 + 35));
    EXPECT_EQ(m.width, 592);
    EXPECT_EQ(m.lines, (QStringList{"* MoveNotesForm; ON", "* MoveNotesForm; Info: TopLeft=100:50 Size=592:400",
                                    "* MoveNotesForm; Notes: Size=500:200",
                                    "* MoveNotesForm; Info Floating: TopLeft=100:511 Width=592"}));
}

// A floating window is reachable by its title bar wherever the stored
// numbers put it: a monitor that has gone, a position above the screen, the
// "not set" value, the largest integers.
TEST(ScreenPlacement, WindowsStayReachable)
{
    const QList<QRect> screens = {QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
    const QSize window(400, 300);
    const struct {
        QPoint pos;
        QPoint expected;
    } cases[] = {
        {{100, 100}, {100, 100}},        // on the first screen
        {{1500, 300}, {1500, 300}},      // on the second
        {{1100, 100}, {1100, 100}},      // across both
        {{-300, 100}, {-300, 100}},      // partly off the left edge, its right part showing
        {{-390, 100}, {-360, 100}},      // too little showing
        {{100, -150}, {100, 0}},         // title bar above the screen
        {{5000, 100}, {2304 - 40, 100}}, // a monitor on the right that has gone
        {{100, 790}, {100, 760}},        // at the foot
        {{kFloatUnset, kFloatUnset}, {-360, 0}},
        {{INT_MAX, INT_MAX}, {2304 - 40, 768 - 40}},
        {{INT_MIN, 100}, {-360, 100}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeepWindowOnScreen(c.pos, window, screens), c.expected) << c.pos.x() << "," << c.pos.y();
    // A window larger than the screen keeps its title bar on it.
    EXPECT_EQ(KeepWindowOnScreen({-50, -50}, QSize(3000, 2000), {QRect(0, 0, 1280, 800)}), QPoint(-50, 0));
    EXPECT_EQ(KeepWindowOnScreen({5000, 5000}, window, {}), QPoint(5000, 5000));
}

// A stored position mostly off every screen comes whole onto the nearest
// screen; one that mostly shows is kept as any window is.
TEST(ScreenPlacement, StoredWindowsComeWholeOntoAScreen)
{
    const QList<QRect> screens = {QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
    const QSize window(400, 300);
    const struct {
        QPoint pos;
        QPoint expected;
    } cases[] = {
        {{100, 100}, {100, 100}},         // on the first screen
        {{-150, 100}, {-150, 100}},       // most of it showing
        {{-300, 100}, {0, 100}},          // mostly off the left edge
        {{100, -150}, {100, 0}},          // half showing, its title bar above the screen
        {{5000, 100}, {2304 - 400, 100}}, // a monitor on the right that has gone
        {{100, 790}, {100, 500}},         // a strip at the foot
        {{kFloatUnset, kFloatUnset}, {0, 0}},
        {{INT_MAX, INT_MAX}, {2304 - 400, 768 - 300}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeepStoredWindowOnScreen(c.pos, window, screens), c.expected) << c.pos.x() << "," << c.pos.y();
    // Larger than the screen: its top left corner on it.
    EXPECT_EQ(KeepStoredWindowOnScreen({-50, -50}, QSize(3000, 2000), {QRect(0, 0, 1280, 800)}), QPoint(0, 0));
    EXPECT_EQ(KeepStoredWindowOnScreen({5000, 5000}, window, {}), QPoint(5000, 5000));
}

TEST(ScreenPlacement, NearestScreenByOverlapThenDistance)
{
    const QList<QRect> screens = {QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
    EXPECT_EQ(NearestScreen({1200, 0}, {400, 300}, screens), 1); // more of it on the second
    EXPECT_EQ(NearestScreen({-900, 900}, {400, 300}, screens), 0);
    EXPECT_EQ(NearestScreen({9000, 9000}, {400, 300}, screens), 1);
    EXPECT_EQ(NearestScreen({0, 0}, {400, 300}, {}), -1);
}
