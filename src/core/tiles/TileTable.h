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
// White text on a colour whose (2R + 3G + B) / 6 is below 128.
bool TextIsWhite(std::uint32_t bgr);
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
