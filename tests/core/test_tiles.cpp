// The tile home screen's rules: colour sets and the random user set, the
// text colour, tile sizes at the common screen sizes, which tiles fit, the
// layouts and "ReAlign Tiles", moving tiles by dropping them, when the
// screen shows, what a tile opens, and "TileSettings" read and written.
#include "core/shell/PrefsStore.h"
#include "core/tiles/TileLayout.h"
#include "core/tiles/TileScreen.h"
#include "core/tiles/TileSettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every tile's condition is met, so no tile is dropped for an unmet condition; only geometry
// decides.
std::array<bool, kTileCount> allConditions()
{
    std::array<bool, kTileCount> c{};
    c.fill(true);
    return c;
}

// One-based tile numbers 1 to kTileCount, the form PackTiles, TilesThatFit and DropTile take for
// the tiles on screen.
QList<int> allTiles()
{
    QList<int> t;
    for (int j = 1; j <= kTileCount; ++j)
        t << j;
    return t;
}

} // namespace

TEST(TileColours, ColourSetsStepThroughThePalette)
{
    // Each case gives a colour set, a one-based tile number and the palette index the tile should
    // get. Set 34 runs from 34 for tile 1 to 46 for tile 13. Set 70 gives 70 to tile 1 and wraps
    // to 1 for tile 2. Sets past 70 take bigger steps: 71 gives 1, 4, 7 and 210 gives 70, then 5.
    const struct {
        int set, tile, index;
    } cases[] = {
        {34, 1, 34}, {34, 13, 46},                          // the default set
        {1, 1, 1},   {1, 13, 13},  {70, 1, 70}, {70, 2, 1}, // wraps round the palette
        {71, 1, 1},  {71, 2, 4},   {71, 3, 7},              // k div 70 = 1: three entries apart
        {141, 2, 6}, {210, 1, 70}, {210, 2, 5},             // five apart
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColourSetIndex(c.set, c.tile), c.index) << c.set << " " << c.tile;
    // Set 0 is the user's own set; any other set shows its number in the caption.
    EXPECT_EQ(ColourSetCaption(0), "Tile Colour Set (User)");
    EXPECT_EQ(ColourSetCaption(34), "Tile Colour Set (34)");
}

// Tile text is white or black, whichever stands out more: every palette
// colour then reads at 4.5:1 or better.
TEST(TileColours, TextReadsOnEveryTile)
{
    const struct {
        std::uint32_t bgr;
        bool white;
    } cases[] = {{0x000000, true},  {0xFFFFFF, false}, {0x0000FF, false}, // pure red: black 5.3:1, white 4.0:1
                 {0x0CE90D, false},                                     // the Home tile's lime green
                 {0xA97313, true},  {0x800000, true},  {0x808080, false}, {0x767676, false}};
    for (const auto &c : cases)
        EXPECT_EQ(TextIsWhite(c.bgr), c.white) << std::hex << c.bgr;
    // Black on white is 21:1, the top of the scale. Grey 0x767676 gives 4.54, just above the 4.5
    // that the loop below demands.
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x767676, 0xFFFFFF), 4.54, 0.01);
    // Each built-in palette entry is checked with the text colour TextIsWhite picks for it, so
    // adding a colour that neither black nor white text can read on fails here.
    for (std::uint32_t colour : BuiltInPalette()) {
        const std::uint32_t text = TextIsWhite(colour) ? 0xFFFFFF : 0x000000;
        EXPECT_GE(ContrastRatio(colour, text), 4.5) << std::hex << colour;
    }
}

TEST(TileColours, RandomUserSetKeepsChosenEntriesAndSpreadsTheRest)
{
    // Index 0 marks an entry still to be drawn. The chosen 5 for tile 1 must survive, while 71
    // lies past the palette and is drawn like an empty one.
    std::array<int, kTileCount> indices{};
    indices[0] = 5;
    indices[4] = 71; // out of range: drawn again
    int next = 0;
    // The drawer returns 3, 6, 9 and so on, each modulo the n it is asked about, so the run is
    // repeatable.
    ChooseUserColours(BuiltInPalette(), indices, [&next](int n) { return (next += 3) % n; });
    EXPECT_EQ(indices[0], 5);
    // Each index must lie in 1..kPaletteSize, and no two tiles may share the colour value itself.
    // Comparing colours rather than indices also catches two palette entries with the same colour.
    for (int j = 0; j < kTileCount; ++j) {
        ASSERT_GE(indices[std::size_t(j)], 1);
        ASSERT_LE(indices[std::size_t(j)], kPaletteSize);
        for (int e = 0; e < j; ++e)
            EXPECT_NE(BuiltInPalette()[std::size_t(indices[std::size_t(e)] - 1)],
                      BuiltInPalette()[std::size_t(indices[std::size_t(j)] - 1)]);
    }
    // A drawer that always says the same thing does not hang the screen.
    std::array<int, kTileCount> stuck{};
    // A drawer that always returns 3 must still end. Tile 13 comes out with index 4.
    ChooseUserColours(BuiltInPalette(), stuck, [](int) { return 3; });
    EXPECT_EQ(stuck[12], 4);
}

TEST(TileGeometry, AutoSizeFitsTheCommonScreens)
{
    // Arguments are the layout, the form's width and height, and the spacing of 10. At 1920x1080
    // the automatic size equals the largest fixed size, 500x320.
    const tTilePositions layout = TileLayoutPositions(tTileLayout::VerticalMixed);
    const struct {
        int w, h, width, height;
    } cases[] = {{1280, 800, 367, 235}, {1920, 1080, 500, 320}, {1024, 600, 262, 168}};
    for (const auto &c : cases) {
        const tTileGeometry g = AutoTileGeometry(layout, c.w, c.h, 10);
        EXPECT_EQ(g.width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(g.height, c.height) << c.w << "x" << c.h;
        // Every tile of the default layout fits.
        EXPECT_EQ(TilesThatFit(layout, g, c.w, c.h, allConditions()).size(), kTileCount);
    }
    // Fixed sizes: 50 %, 71 %, 100 % of 500; any other size is small.
    EXPECT_EQ(FixedTileGeometry(1, 10).width, 250);
    EXPECT_EQ(FixedTileGeometry(2, 10).width, 355);
    EXPECT_EQ(FixedTileGeometry(3, 10).width, 500);
    EXPECT_EQ(FixedTileGeometry(3, 10).height, 320);
    EXPECT_EQ(FixedTileGeometry(9, 10).width, 250);
    // A form too small for anything gives no negative sizes.
    const tTileGeometry tiny = AutoTileGeometry(layout, 10, 10, 30);
    EXPECT_GE(tiny.width, 0);
    EXPECT_GE(tiny.height, 0);
    EXPECT_TRUE(TilesThatFit(layout, tiny, 10, 10, allConditions()).isEmpty());
}

TEST(TileGeometry, PositionsFollowTheGrid)
{
    // Width 500, height 320 and spacing 10. The expected values fit these sums: half height 155 =
    // (320 − 10) / 2; column 3 at x = 10 + 2 × (500 + 10) = 1030; row slot 2 at y = 10 + 1 × (155
    // + 10) = 175.
    tTileGeometry g{500, 320, 10};
    EXPECT_EQ(g.HalfHeight(), 155);
    EXPECT_EQ(g.ColumnX(3), 1030);
    EXPECT_EQ(g.RowY(2), 175);
    // A position is column, row slot and a flag; true here gives a half-height rect 155 high at
    // column 2, slot 3.
    EXPECT_EQ(g.TileRect({2, 3, true}), QRect(520, 340, 500, 155));
}

TEST(TileGeometry, TilesThatDoNotFitOrHaveNoHelpAreLeftOut)
{
    const tTilePositions layout = TileLayoutPositions(tTileLayout::VerticalMixed);
    // Without the help file tiles 8 to 11 go; the others keep their places.
    auto noHelp = allConditions();
    for (int j = 8; j <= 11; ++j)
        noHelp[std::size_t(j - 1)] = false;
    const tTileGeometry g{250, 160, 10};
    // Tiles 12 and 13 keep their places even though tiles 8 to 11 before them are left out.
    EXPECT_EQ(TilesThatFit(layout, g, 1280, 800, noHelp), (QList<int>{1, 2, 3, 4, 5, 6, 7, 12, 13}));
    // A form too narrow for column 3: its six tiles are reported, one by one.
    QList<int> hidden;
    // The optional last argument collects the left-out tiles; the shown list holds the other 13 −
    // 6 = 7.
    const QList<int> shown = TilesThatFit(layout, g, 700, 800, allConditions(), &hidden);
    EXPECT_EQ(hidden, (QList<int>{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(shown.size(), 7);
}

TEST(TileLayouts, EveryLayoutIsValidAndRealigns)
{
    // Layouts that need realigning are packed before the check, so the fixed layouts must be valid
    // as stored.
    for (int i = 0; i < kTileLayoutCount; ++i) {
        tTilePositions p = TileLayoutPositions(tTileLayout(i));
        EXPECT_FALSE(TileLayoutCaption(tTileLayout(i)).isEmpty());
        if (TileLayoutNeedsRealign(tTileLayout(i))) {
            EXPECT_TRUE(PackTiles(p, allTiles())) << i;
        }
        EXPECT_TRUE(TilePositionsValid(p)) << i;
    }
    EXPECT_EQ(TileLayoutCaption(tTileLayout::VerticalMixed), "Vertical Tile Layout (mixed)");
    EXPECT_FALSE(TileLayoutNeedsRealign(tTileLayout::VerticalMixed));
    EXPECT_TRUE(TileLayoutNeedsRealign(tTileLayout::HorizontalMixed));
}

TEST(TileLayouts, ReAlignClosesHolesAndReportsOverflow)
{
    // Columns 2 and 4 used with gaps: they become 1 and 2, slots from 1.
    tTilePositions p = TileLayoutPositions(tTileLayout::VerticalMixed);
    // Tiles 1–6 go into column 2 at slots 1–6 and tiles 7–13 into column 4 at slots 1–7, all half
    // height. Then tile 1 becomes a full tile filling slots 1–2, and tile 2 moves down to slot 9.
    for (int j = 1; j <= kTileCount; ++j)
        p[std::size_t(j - 1)] = tTilePos{j <= 6 ? 2 : 4, j <= 6 ? 1 + (j - 1) * 1 : 1 + (j - 7), true};
    p[0] = tTilePos{2, 1, false};
    p[1] = tTilePos{2, 9, true}; // after the others
    // Packing keeps the order of slots within a column. Tile 1 takes slots 1–2, tiles 3–6 take
    // slots 3–6, and tile 2 comes last at slot 7. Column 4 moves up to become column 2.
    ASSERT_TRUE(PackTiles(p, allTiles()));
    EXPECT_EQ(p[0], (tTilePos{1, 1, false}));
    EXPECT_EQ(p[2], (tTilePos{1, 3, true}));
    EXPECT_EQ(p[1], (tTilePos{1, 7, true}));
    EXPECT_EQ(p[6], (tTilePos{2, 1, true}));
    EXPECT_TRUE(TilePositionsValid(p));

    // Thirteen full tiles in one column need 26 slots.
    tTilePositions tall;
    for (int j = 0; j < kTileCount; ++j)
        tall[std::size_t(j)] = tTilePos{3, j + 1, false};
    // The packing fails but still places every tile. The tallest one ends at the last allowed
    // slot, and tile 1 moves to column 1, slot 1.
    EXPECT_FALSE(PackTiles(tall, allTiles()));
    EXPECT_EQ(tall[12].row, kTileMaxRowSlot);
    EXPECT_EQ(tall[0], (tTilePos{1, 1, false}));
    // Message lines are separated by a carriage return, as in the tile details text.
    EXPECT_EQ(PackFailedText(), "Tiles could not all be realigned.\rVertical Limit(s) Exceeded!");
}

TEST(TileMoves, DroppingATileExchangesOrMovesIt)
{
    const tTilePositions start = TileLayoutPositions(tTileLayout::VerticalMixed);
    const QList<int> shown = allTiles();
    // A nonzero target is the tile dropped onto. With 0, the drop goes to the column and row slot
    // given instead, and column 0, row 0 lies off the grid.
    const struct {
        const char *what;
        int tile, target, column, row;
        bool changed;
    } cases[] = {
        {"on another tile", 1, 4, 0, 0, true}, {"on the cell of another tile", 1, 0, 3, 4, true},
        {"on itself", 2, 2, 0, 0, false},      {"on its own cell", 2, 0, 1, 4, false},
        {"on a free cell", 8, 0, 4, 2, true},  {"full tile in the last slot", 1, 0, 4, 10, false},
        {"off the grid", 3, 0, 0, 0, false},
    };
    for (const auto &c : cases) {
        tTilePositions p = start;
        EXPECT_EQ(DropTile(p, shown, c.tile, c.target, c.column, c.row), c.changed) << c.what;
        EXPECT_TRUE(TilePositionsValid(p)) << c.what;
        // A drop that reports no change must leave every position exactly as it was.
        if (!c.changed) {
            EXPECT_EQ(p, start) << c.what;
        }
    }
    tTilePositions p = start;
    // An exchange swaps the whole position, half flag included.
    DropTile(p, shown, 1, 4, 0, 0);
    EXPECT_EQ(p[0], start[3]);
    EXPECT_EQ(p[3], start[0]);
    p = start;
    DropTile(p, shown, 8, 0, 4, 2);
    // A tile dropped on a free cell keeps its half-height flag.
    EXPECT_EQ(p[7], (tTilePos{4, 2, true}));
    // A half tile may grow only into a free slot below it.
    EXPECT_FALSE(CanMakeFull(start, shown, 8)); // tile 10 is below
    EXPECT_TRUE(CanMakeFull(start, shown, 13)); // slot 7 of column 3 is free
}

TEST(TileScreenRules, WhenTheScreenShows)
{
    using R = tTileRequest;
    // Per request: shown for modes 0..3 with the interface enabled.
    const struct {
        R request;
        bool modes[4];
    } cases[] = {
        {R::None, {false, false, false, false}}, {R::Full, {false, false, true, true}},
        {R::Any, {false, false, false, true}},   {R::Start, {false, true, true, true}},
        {R::Home, {true, true, true, true}},     {R::Forced, {true, true, true, true}},
        {R::Close, {true, true, true, true}},
    };
    for (const auto &c : cases) {
        for (int mode = 0; mode < 4; ++mode) {
            EXPECT_EQ(TileScreenWanted(c.request, true, mode, false), c.modes[mode])
                << TileRequestName(c.request).toStdString() << " " << mode;
            // Disabled: only the override shows it; floating: nothing does.
            EXPECT_EQ(TileScreenWanted(c.request, false, mode, false), c.request == R::Forced);
            EXPECT_FALSE(TileScreenWanted(c.request, true, mode, true));
        }
    }
    // A stored mode out of range means "Never".
    EXPECT_FALSE(TileScreenWanted(R::Start, true, 7, false));
    EXPECT_EQ(TileRequestName(R::Forced), "Forced");
}

TEST(TileScreenRules, WhatEachTileOpens)
{
    // Each case gives a result code, the action it should lead to, and the page or help context
    // that goes with it. Codes 101–113 each open something, 99 disables the screen, and 0 or
    // anything past 113 does nothing.
    const struct {
        int result;
        tTileAction action;
        int page;
    } cases[] = {
        {101, tTileAction::QuickPage, 0},      {102, tTileAction::NormalSearch, 0},
        {103, tTileAction::QuickPage, 1},      {104, tTileAction::QuickPage, 5},
        {105, tTileAction::QuickPage, 3},      {106, tTileAction::QuickPage, 2},
        {107, tTileAction::QuickPage, 4},      {108, tTileAction::HelpContext, 1000},
        {109, tTileAction::HelpContext, 1012}, {110, tTileAction::HelpContext, 1017},
        {111, tTileAction::HelpContext, 1046}, {112, tTileAction::Dictionaries, 0},
        {113, tTileAction::CloseProgram, 0},   {99, tTileAction::Disable, 0},
        {0, tTileAction::Nothing, 0},          {114, tTileAction::Nothing, 0},
    };
    for (const auto &c : cases) {
        const tTileOutcome o = TileOutcome(c.result);
        EXPECT_EQ(o.action, c.action) << c.result;
        EXPECT_EQ(o.page, c.page) << c.result;
    }
}

TEST(TileScreenRules, TextsOfATile)
{
    EXPECT_EQ(TilePictureHint(3), "Tile #3 Name Search\nClick and Drag to Move");
    EXPECT_EQ(TiledInterfaceHintSuffix(false), "(Tiled Interface OFF)");
    tTileDetails d;
    d.number = 5;
    d.position = {2, 3, false};
    d.rect = QRect(387, 254, 367, 235);
    d.formName = "Tile05";
    d.colourIndex = 38;
    d.colour = 0x36FFE8;
    const QStringList lines = TileDetailsText(d).split(u'\r');
    EXPECT_EQ(lines.value(0), "<=============== Tile Properties ===============>");
    EXPECT_EQ(lines.value(1), "Reference:    #5");
    EXPECT_EQ(lines.value(2), "Location:      Left=2  Top=3");
    EXPECT_EQ(lines.value(3), "Position:       X=387px  Y=254px");
    EXPECT_EQ(lines.value(4), "Size:              W=367px  H=235px");
    // The colour is shown as its set index and as eight lowercase hex digits after a dollar sign.
    EXPECT_EQ(lines.value(6), "BGcolour:     #38 ($0036ffe8)");
    EXPECT_EQ(lines.value(7), "Title:    Common Names");
    EXPECT_EQ(lines.value(9), QString::fromUtf8("Text2:   \u00B6Also Botanic Name if known.\u00B6"));
}

TEST(TileSettingsStore, DefaultsRoundTripAndDamagedValues)
{
    // A store whose file does not exist gives every default.
    QTemporaryDir dir;
    TPrefsStore empty(dir.path() + "/none.ini");
    tTileSettings s;
    ReadTileSettings(empty, s);
    EXPECT_EQ(s.ColourSet, 34);
    EXPECT_EQ(s.TileSpace, 10);
    EXPECT_EQ(s.UserBG, 0x005599u);
    EXPECT_EQ(s.Positions, TileLayoutPositions(tTileLayout::VerticalMixed));

    // Written and read back.
    TPrefsStore store(dir.path() + "/p.ini");
    tTileSettings changed;
    changed.ColourSet = 0;
    changed.UserColSet = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    changed.Locked = true;
    changed.TileSize = 3;
    changed.AutoTiles = false;
    changed.TileSpace = 0;
    changed.TitleFontName = "Liberation Serif";
    changed.RelativeFontSize = -3;
    changed.BGmode = 6;
    changed.UserBG = 0x112233;
    changed.Positions = TileLayoutPositions(tTileLayout::VerticalHalf);
    // The palette's last entry is changed so its written group can be checked below.
    changed.Palette[69] = 0x123456;
    WriteTileSettings(store, changed);
    const QString section = "TileSettings";
    EXPECT_EQ(store.ReadString(section, "UserBG", {}), "$00112233");
    // Tile 13 is written as column, row slot and half flag: 1,5,1 in the half-height layout.
    EXPECT_EQ(store.ReadString(section, "Tile13", {}), "1,5,1");
    EXPECT_EQ(store.ReadString(section, "UserColSet", {}), "1,2,3,4,5,6,7,8,9,10,11,12,13");
    // Palette groups are written as dollar-prefixed lowercase hex, and group 7 ends with the last
    // two entries.
    EXPECT_TRUE(store.ReadString(section, "SetColours7", {}).endsWith("$f0f0f0,$123456"));
    tTileSettings back;
    ReadTileSettings(store, back);
    EXPECT_EQ(back.ColourSet, 0);
    EXPECT_EQ(back.UserColSet, changed.UserColSet);
    EXPECT_TRUE(back.Locked);
    EXPECT_EQ(back.TileSize, 3);
    EXPECT_FALSE(back.AutoTiles);
    EXPECT_EQ(back.TileSpace, 0);
    EXPECT_EQ(back.TitleFontName, "Liberation Serif");
    EXPECT_EQ(back.RelativeFontSize, -3);
    EXPECT_EQ(back.BGmode, 6);
    EXPECT_EQ(back.UserBG, 0x112233u);
    EXPECT_EQ(back.Positions, changed.Positions);
    EXPECT_EQ(back.Palette[69], 0x123456u);

    // Damaged values fall back to their defaults; a tile placed over another
    // brings back the default layout as a whole.
    TPrefsStore bad(dir.path() + "/bad.ini");
    // Each value lies outside its accepted range. Set 211 lies one past the 210 the colour tests
    // use, and BGmode 0 falls below its range.
    bad.WriteInteger(section, "ColourSet", 211);
    bad.WriteInteger(section, "TileSize", 7);
    bad.WriteInteger(section, "TileSpace", 31);
    bad.WriteInteger(section, "RelativeFontSize", 5);
    bad.WriteInteger(section, "BGmode", 0);
    // Only the readable, in-range first entry is kept. The entries for "x" and 99 become 0,
    // meaning to be drawn.
    bad.WriteString(section, "UserColSet", "3,x,99,-1");
    bad.WriteString(section, "TitleFontName", "  ");
    // A single overlapping tile rejects the whole stored layout, not just that tile.
    bad.WriteString(section, "Tile02", "1,1,0"); // on top of tile 1
    // One bad palette entry brings back the whole built-in palette.
    bad.WriteString(section, "SetColours1", "$123,oops");
    tTileSettings damaged;
    ReadTileSettings(bad, damaged);
    EXPECT_EQ(damaged.ColourSet, 34);
    EXPECT_EQ(damaged.TileSize, 1);
    EXPECT_EQ(damaged.TileSpace, 10);
    EXPECT_EQ(damaged.RelativeFontSize, 0);
    EXPECT_EQ(damaged.BGmode, 1);
    EXPECT_EQ(damaged.UserColSet[0], 3);
    EXPECT_EQ(damaged.UserColSet[1], 0);
    EXPECT_EQ(damaged.UserColSet[2], 0);
    EXPECT_EQ(damaged.TitleFontName, "Times New Roman");
    EXPECT_EQ(damaged.Positions, TileLayoutPositions(tTileLayout::VerticalMixed));
    EXPECT_EQ(damaged.Palette, BuiltInPalette());
    // ParseTilePos rejects empty or short text, columns 0 and 6, row slot 11, a flag other than 0
    // or 1, and non-numbers.
    for (const char *text : {"", "1,2", "0,1,0", "6,1,0", "1,11,0", "1,1,2", "a,b,c"}) {
        tTilePos p;
        EXPECT_FALSE(ParseTilePos(text, p)) << text;
    }

    // "Restore Defaults" of the screen.
    RestoreTileDefaults(back);
    EXPECT_EQ(back.ColourSet, 34);
    EXPECT_TRUE(back.AutoTiles);
    EXPECT_EQ(back.TileSize, 1);
    EXPECT_EQ(back.BGmode, 1);
    EXPECT_EQ(back.Positions, TileLayoutPositions(tTileLayout::VerticalMixed));
}
