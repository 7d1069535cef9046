// TileUnit (rules): the thirteen tiles of the tile home screen, their texts,
// the built-in layouts, the colour palette and the colour sets.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

constexpr int kTileCount = 13;
constexpr int kTileTagBase = 100;      // a tile's tag is 100 + its number
constexpr int kTileResultDisable = 99; // "Close and Disable"
constexpr int kTileMaxColumn = 5;
constexpr int kTileMaxRowSlot = 10;
constexpr int kPaletteSize = 70;
constexpr int kMaxColourSet = 210;

// What must hold for a tile to be shown.
enum class tTileCondition : int { Always, HelpFile, OfflineDictionaries };

struct tTileDef {
    int number; // 1..13
    int icon;   // 0..6
    const char *title;
    const char *line1;
    const char *line2; // "\r" is a line break
    const char *line3;
    const char *hint;
    tTileCondition condition;
};

// The fixed table, indexed by number - 1.
const std::array<tTileDef, kTileCount> &TileDefinitions();
const tTileDef &TileDefinition(int number);
// "\r" turned into line breaks.
QString TileText(const char *text);

// Where one tile stands: column 1..5, row slot 1..10 (half-height units),
// half-height flag. A full tile occupies its slot and the one below.
struct tTilePos {
    int column = 1;
    int row = 1;
    bool half = false;
    bool operator==(const tTilePos &) const = default;
};
using tTilePositions = std::array<tTilePos, kTileCount>;

enum class tTileLayout : int {
    VerticalMixed = 0, // the default
    VerticalFull,
    VerticalHalf,
    HorizontalFull,
    HorizontalHalf,
    HorizontalMixed,
};
constexpr int kTileLayoutCount = 6;
QString TileLayoutCaption(tTileLayout layout);
tTilePositions TileLayoutPositions(tTileLayout layout);
// The horizontal layouts and the vertical full layout are realigned after
// they are applied.
bool TileLayoutNeedsRealign(tTileLayout layout);

// Colours are $BBGGRR values.
using tPalette = std::array<std::uint32_t, kPaletteSize>;
const tPalette &BuiltInPalette();
// The palette entry (1..70) tile j (1..13) takes in colour set 1..210.
int ColourSetIndex(int colourSet, int tile);
// The contrast ratio of two colours as readers of text perceive it: (L1 +
// 0.05) / (L2 + 0.05) of their relative luminances, 1 (equal) to 21 (black
// on white).
double ContrastRatio(std::uint32_t a, std::uint32_t b);
// White text on the colour when white stands out more than black does. One
// of the two always reads at 4.5:1 or better, so every tile is readable.
bool TextIsWhite(std::uint32_t bgr);
// The point size of a tile's title (line 0) and of its text lines 1..3 on a
// tile of that width: W x (14 + relative - 2 x line) / 250, rounded, at
// least 1.
int TileFontPointSize(int tileWidth, int relative, int line);
// Two colours too close for neighbouring random tiles.
bool ColoursTooClose(std::uint32_t a, std::uint32_t b, int threshold);
// "Random Selection" for colour set 0: each tile keeps its user index when
// it is 1..70, else an entry is drawn (random(n) gives 0..n-1) until it is
// not too close to every earlier tile; the drawn index is kept in indices.
void ChooseUserColours(const tPalette &palette, std::array<int, kTileCount> &indices,
                       const std::function<int(int)> &random);

// The "User Colour Set" entries: caption and 13 palette indices (0 = random).
struct tUserColourGroup {
    const char *caption;
    std::array<int, kTileCount> indices;
};
const std::array<tUserColourGroup, 8> &UserColourGroups();

// Background modes ("BGmode" 1..6).
constexpr int kBackgroundModes = 6;
QString BackgroundCaption(int mode);
// The fixed colour of modes 3..5; 0 for the others.
std::uint32_t FixedBackgroundColour(int mode);

// "Tile Colour Set (%s)": the number, or "User" for set 0.
QString ColourSetCaption(int colourSet);
