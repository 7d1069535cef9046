// TileUnit (rules): the tile screen's preferences, section "TileSettings"
// (besides "TiledIface" and "TiledIfaceMode", which the main window keeps).
#pragma once

#include "core/tiles/TileTable.h"

#include <QString>

class TPrefsStore;

struct tTileSettings {
    int ColourSet = 34;                                        // "ColourSet": 1..210, 0 = the user set
    std::array<int, kTileCount> UserColSet{};                  // "UserColSet": palette indices, 0 = draw at random
    bool TrackBar = false;                                     // "TrackBar": the colour-set slider shown
    bool Locked = false;                                       // "Locked": "Lock Tiles"
    int TileSize = 1;                                          // "TileSize": 1 small, 2 medium, 3 large
    bool AutoTiles = true;                                     // "AutoTiles": "AutoSize Tiles"
    int TileSpace = 10;                                        // "TileSpace": 0..30
    QString TitleFontName = QStringLiteral("Times New Roman"); // "TitleFontName"
    QString TextFontName = QStringLiteral("Tahoma");           // "TextFontName"
    int RelativeFontSize = 0;                                  // "RelativeFontSize": -4..4
    bool LocalLog = true;                                      // "LocalLog": the "t " detail lines
    bool Tile3D = true;                                        // "Tile3D": "3D Tile Outlines"
    int BGmode = 1;                                            // "BGmode": 1..6
    std::uint32_t UserBG = 0x005599;                           // "UserBG": "$" + eight hex digits
    tTilePositions Positions = TileLayoutPositions(tTileLayout::VerticalMixed); // "Tile01".."Tile13"
    tPalette Palette = BuiltInPalette();                                        // "SetColours1".."SetColours7"
};

// Values out of range become their defaults; positions that overlap or leave
// the grid give way to the default layout as a whole.
void ReadTileSettings(const TPrefsStore &store, tTileSettings &s);
void WriteTileSettings(TPrefsStore &store, const tTileSettings &s);
// What the tile screen's "Restore Defaults" sets (the palette, the user set,
// the lock, the slider and the log flag stay).
void RestoreTileDefaults(tTileSettings &s);

QString UserColSetText(const std::array<int, kTileCount> &indices);
std::array<int, kTileCount> ParseUserColSet(const QString &text);
// "SetColours%d" (1..7): ten palette entries as "$%0.6x" joined by ",".
QString PaletteRowText(const tPalette &palette, int row);
// Replaces row (1..7) of palette when text holds ten valid colours.
bool ParsePaletteRow(const QString &text, int row, tPalette &palette);
