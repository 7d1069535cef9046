/*
 * Holds the fixed tables of the tile screen and the colour maths built on them. The tables are the
 * kTileCount tile definitions, the layouts, the built-in palette and the user colour groups.
 * Lookups by number or layout fall back to a default entry or an empty caption when out of range.
 * Colour sets choose palette indices by stepping through the palette. Text colour comes from
 * comparing contrast against white and black. ChooseUserColours fills unset user indices with
 * random entries that stay apart from the tiles before them. Colours hold red in the low byte and
 * blue in the high byte, as red(), green() and blue() read them.
 */
#include "core/tiles/TileTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using C = tTileCondition;

// Each entry holds the tile's number, a second field, title, three text lines and hint, with "\r"
// as the line break, and the condition under which the tile is offered.
const std::array<tTileDef, kTileCount> kTiles = {{
    {1, 0, "Basic Search/Home", "8 Selected Criteria*", "\rCommon basic search criteria.\r(* Subset of Normal Search)",
     "\r(Ideal entry point, or to access Menus)",
     "<==  This is your Home Page  ==>\r90% of your searches will start here.\rAlso entry to access all Menus",
     C::Always},
    {2, 0, "Normal Search", "47 Criteria Available", "\rFull-function searches\rof Plant descriptions.",
     "\r(In-depth advanced options)",
     "This is where you go if you need to refine a\rsearch with more, complex and/or advanced\rcriteria selections",
     C::Always},
    {3, 1, "Name Search", "Botanic Genus+species", "\rSelectable (or no) Genus\rFull, fragment or no species.",
     "\r(Easy method if you know plant name)\rSee also \"Sounds Like\" Search.",
     "Ideal if you are just doing a quick lookup\rand don't know exactly how to spell\rthe name of the plant(s)",
     C::Always},
    {4, 1, "Sounds Like Search", "Names \"Sound Like\"", "\rGenus and/or species names\rbased on phonetics (sounds)",
     "\r(Use if you can't spell plant name(s))", "Ideal if you have no idea how to spell\rthe name(s) of a plant",
     C::Always},
    {5, 1, "Common Names", "Search by Common Name", "\rAlso Botanic Name if known.\r",
     "\r(Good if name(s) only partially known)",
     "If you only know a plant by its common name,\rthen here is the place to start.\rWARNING: No guarantees - many "
     "variations",
     C::Always},
    {6, 2, "Keyword Search", "Find explanatory keywords",
     "\rKeywords within descriptions\rare associated with criteria.", "\r(Details often not specified in criteria)",
     "For those occasions when you are looking for\rsomething not well covered in other searches.\rLooks for keywords "
     "in Plantora Database.",
     C::Always},
    {7, 3, "Plant Number Search", "Find Plants by Number", "\rUseful when you have a list\rof VGS-SA Plant Numbers.",
     "\r(Example: Plant Sales Lists)",
     "For those occasions when you are looking\rfor plants given their Plant Number(s).\ri.e. VGS-SA Plant Numbers are "
     "known.",
     C::Always},
    {8, 5, "Plantora Help", "Plantora Help Contents", "\rDisplay the Plantora Help File.",
     "\r(Opens Help at the \"Contents\" page)", "Launches the Plantora Help File,\rshowing the Contents Page",
     C::HelpFile},
    {9, 5, "Really Quick Start", "Start using Plantora now!", "\rDisplay the Plantora Help File.",
     "\r(Opens Help at the \"Really Quick Start\"\rpage and gives an example to follow)",
     "Launches the Plantora Help File,\rshowing the Really Quick Start Page", C::HelpFile},
    {10, 5, "Short Cuts", "Short Cuts for Plantora", "\rDisplay the Plantora Help File.",
     "\r(Opens Help at the \"Short Cuts\" page)", "Launches the Plantora Help File,\rshowing Keyboard Shortcuts",
     C::HelpFile},
    {11, 5, "New Features!", "What has Changed?", "\rDisplay the Plantora Help File.",
     "\r(Opens Help at the \"New Features\" page)", "Launches the Plantora Help File,\rshowing the New Features",
     C::HelpFile},
    {12, 4, "Offline Dictionaries", "Access Useful Dictionaries",
     "\r*  Botany/Gardening Terms\r*  APNI Plant List\r*  Botanical (Latin) Epithets", "(Launches Default Web Browser)",
     "Offline general Latin/Greek, APNI\rand Botanic/Gardening dictionaries", C::OfflineDictionaries},
    {13, 6, "Exit/Close", "Close Plantora", "\rConfirms if Close Warning is\rEnabled in the Options Menu.", "",
     "Closes Plantora", C::Always},
}};

// Entry j of columns, rows and half gives tile j + 1's place, with a non-zero half meaning half
// height. realign is what TileLayoutNeedsRealign reports.
struct tLayoutRow {
    const char *caption;
    int columns[kTileCount];
    int rows[kTileCount];
    int half[kTileCount];
    bool realign;
};

// The entries are indexed by int(tTileLayout); entry 0 is also the fallback for an out-of-range
// layout.
const tLayoutRow kLayouts[kTileLayoutCount] = {
    {"Vertical Tile Layout (mixed)",
     {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3},
     {1, 3, 5, 1, 3, 5, 6, 1, 3, 2, 4, 5, 6},
     {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
     false},
    {"Vertical Full Tile Layout",
     {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 2, 4},
     {1, 3, 5, 7, 1, 3, 5, 1, 5, 3, 7, 7, 1},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     true},
    {"Vertical Half Tile Layout",
     {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 2, 1},
     {1, 2, 3, 4, 1, 2, 3, 1, 3, 2, 4, 4, 5},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     false},
    {"Horizontal Full Tile Layout",
     {1, 2, 3, 4, 1, 2, 3, 1, 3, 2, 4, 4, 1},
     {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 5, 3, 7},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     true},
    {"Horizontal Half Tile Layout",
     {1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3, 1, 1},
     {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5},
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     true},
    {"Horizontal Tile Layout (mixed)*",
     {1, 2, 3, 1, 2, 3, 3, 2, 2, 3, 3, 1, 1},
     {1, 1, 1, 3, 3, 3, 4, 5, 6, 5, 6, 5, 6},
     {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
     true},
};

// User colour indices 1..kPaletteSize name entry index - 1.
const tPalette kPalette = {
    0x011DB1, 0x3E11AE, 0x2400B6, 0x0A0DC5, 0x1010D8, 0x132EFF, 0x771DFF, 0xBC76FF, 0xD245FF, 0xD646D6,
    0xD53CBD, 0xB71EB4, 0xFF40B0, 0xAE0072, 0xAC1261, 0x931044, 0x60000E, 0x9D1029, 0xC04A00, 0xED7327,
    0xFFAE20, 0xFFD057, 0xFFDC30, 0xCAC818, 0x959A13, 0x808400, 0x0C5200, 0x076307, 0x087400, 0x009918,
    0x40C100, 0x00D191, 0x00BA78, 0x0CE90D, 0x08F491, 0x12EDBC, 0x18FFD4, 0x36FFE8, 0x10D0E0, 0x0CB7D0,
    0x10B3F4, 0x1D99FF, 0x237DFF, 0x0B67DC, 0x0060AC, 0x185888, 0x224880, 0x002F63, 0x0000FF, 0x00FFFF,
    0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x000080, 0x008080, 0x008000, 0x808000, 0x800000, 0x800080,
    0x040404, 0x101010, 0x303030, 0x505050, 0x707070, 0x909090, 0xB0B0B0, 0xD0D0D0, 0xF0F0F0, 0xFEFEFE,
};

// Each group gives one palette index per tile, in tile order, and 0 leaves that tile to be drawn
// at random.
const std::array<tUserColourGroup, 8> kGroups = {{
    {"Colour Groups #1", {29, 30, 31, 33, 21, 20, 19, 8, 10, 9, 12, 42, 47}},
    {"Colour Groups #2", {31, 34, 36, 38, 39, 42, 43, 22, 20, 21, 19, 9, 6}},
    {"Cool (blues)", {16, 17, 18, 19, 20, 21, 22, 23, 25, 24, 26, 28, 27}},
    {"Nature (greens)", {27, 28, 29, 30, 31, 33, 32, 34, 36, 35, 37, 39, 38}},
    {"Warm (reds)", {1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 11, 13, 12}},
    {"Dark", {61, 61, 61, 61, 61, 61, 61, 63, 63, 63, 63, 64, 64}},
    {"Light", {70, 70, 70, 70, 70, 70, 70, 69, 69, 69, 69, 68, 68}},
    {"Original", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
}};

int red(std::uint32_t c) { return int(c & 0xFF); }
int green(std::uint32_t c) { return int((c >> 8) & 0xFF); }
int blue(std::uint32_t c) { return int((c >> 16) & 0xFF); }

} // namespace

const std::array<tTileDef, kTileCount> &TileDefinitions() { return kTiles; }

const tTileDef &TileDefinition(int number)
{
    // Any number outside 1..kTileCount gives tile 1's definition.
    return kTiles[std::size_t(number >= 1 && number <= kTileCount ? number - 1 : 0)];
}

QString TileText(const char *text) { return QString::fromUtf8(text).replace(u'\r', u'\n'); }

QString TileLayoutCaption(tTileLayout layout)
{
    const int i = int(layout);
    return i >= 0 && i < kTileLayoutCount ? QString::fromLatin1(kLayouts[i].caption) : QString();
}

tTilePositions TileLayoutPositions(tTileLayout layout)
{
    // An out-of-range layout gives layout 0's positions, while its caption comes back empty and
    // its realign flag false.
    const int i = int(layout) >= 0 && int(layout) < kTileLayoutCount ? int(layout) : 0;
    tTilePositions p;
    for (int j = 0; j < kTileCount; ++j)
        p[std::size_t(j)] = tTilePos{kLayouts[i].columns[j], kLayouts[i].rows[j], kLayouts[i].half[j] != 0};
    return p;
}

bool TileLayoutNeedsRealign(tTileLayout layout)
{
    const int i = int(layout);
    return i >= 0 && i < kTileLayoutCount && kLayouts[i].realign;
}

const tPalette &BuiltInPalette() { return kPalette; }

int ColourSetIndex(int colourSet, int tile)
{
    // Invalid input gives index 1.
    if (colourSet < 1 || colourSet > kMaxColourSet || tile < 1 || tile > kTileCount)
        return 1;
    const int k = colourSet - 1;
    const int start = k % kPaletteSize + 1;
    const int steps[] = {1, 3, 5};
    // The set picks a starting entry and a step: the first kPaletteSize sets step by 1, the next
    // by 3, then 5, then 7. With a 70-entry palette, set 34 gives tiles 1 to 13 indices 34 to 46.
    // Set 75 starts at 5 with step 3, so tile 13 gets (5 + 36 - 1) % 70 + 1 = 41.
    const int step = k / kPaletteSize < 3 ? steps[k / kPaletteSize] : 7;
    return (start + (tile - 1) * step - 1) % kPaletteSize + 1;
}

namespace {

double luminance(std::uint32_t c)
{
    auto linear = [](int channel) {
        const double v = channel / 255.0;
        // Each channel is linearised from its 0..255 value before weighting, with a straight-line
        // part for small values.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red(c)) + 0.7152 * linear(green(c)) + 0.0722 * linear(blue(c));
}

} // namespace

double ContrastRatio(std::uint32_t a, std::uint32_t b)
{
    const double la = luminance(a), lb = luminance(b);
    // The ratio runs from 1 for equal luminance to 21 for white against black, (1 + 0.05) / (0 +
    // 0.05), and the order of a and b does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// On a tie, black text is chosen.
bool TextIsWhite(std::uint32_t c) { return ContrastRatio(0xFFFFFF, c) > ContrastRatio(0x000000, c); }

int TileFontPointSize(int tileWidth, int relative, int line)
{
    return std::max(1, int(std::lround(tileWidth * (14.0 + relative - 2.0 * line) / 250.0)));
}

bool ColoursTooClose(std::uint32_t a, std::uint32_t b, int threshold)
{
    if (a == b)
        return true;
    // Red and blue differences count double. Black against 0x100000 gives 2 * 16 = 32, which is
    // too close at the starting threshold of 400.
    return 2 * std::abs(red(a) - red(b)) + std::abs(green(a) - green(b)) + 2 * std::abs(blue(a) - blue(b)) < threshold;
}

void ChooseUserColours(const tPalette &palette, std::array<int, kTileCount> &indices,
                       const std::function<int(int)> &random)
{
    for (int j = 0; j < kTileCount; ++j) {
        int &index = indices[std::size_t(j)];
        // Indices already in 1..kPaletteSize are kept. Tiles are filled in order, so every earlier
        // tile holds a valid index when tile j is compared with it.
        if (index >= 1 && index <= kPaletteSize)
            continue;
        // The threshold goes 400, 200, 100, 50, 25, 12, 6, 3, 1, then 0 after 350 draws.
        int threshold = 400;
        for (int draws = 1;; ++draws) {
            // random(n) is expected to give 0..n-1; any other value is clamped into range.
            const int drawn = std::clamp(random(kPaletteSize), 0, kPaletteSize - 1) + 1;
            bool close = false;
            for (int e = 0; e < j && !close; ++e) {
                const int other = indices[std::size_t(e)];
                close = ColoursTooClose(palette[std::size_t(drawn - 1)], palette[std::size_t(other - 1)], threshold);
            }
            // The threshold halves every 35 draws; at 0 only equal colours
            // are refused. A drawer that keeps repeating itself is taken
            // at its word in the end rather than asked for ever.
            if (!close || draws >= 1000) {
                index = drawn;
                break;
            }
            if (draws % 35 == 0)
                threshold /= 2;
        }
    }
}

const std::array<tUserColourGroup, 8> &UserColourGroups() { return kGroups; }

QString BackgroundCaption(int mode)
{
    static const char *const captions[kBackgroundModes] = {
        "Plantora Window Background",     "Plantora Caption Background",   "Metropolis UI Blue Background",
        "Metropolis UI Green Background", "Metropolis UI Dark Background", "User Defined Background"};
    // Modes outside 1..kBackgroundModes give an empty caption.
    return mode >= 1 && mode <= kBackgroundModes ? QString::fromLatin1(captions[mode - 1]) : QString();
}

std::uint32_t FixedBackgroundColour(int mode)
{
    // Only modes 3, 4 and 5 carry a fixed colour; any other mode gives 0.
    switch (mode) {
    case 3:
        return 0xA97313;
    case 4:
        return 0x376C09;
    case 5:
        return 0x1A1A1A;
    default:
        return 0;
    }
}

QString ColourSetCaption(int colourSet)
{
    // Set 0 reads "Tile Colour Set (User)", and set 34 reads "Tile Colour Set (34)".
    return QStringLiteral("Tile Colour Set (%1)")
        .arg(colourSet == 0 ? QStringLiteral("User") : QString::number(colourSet));
}
