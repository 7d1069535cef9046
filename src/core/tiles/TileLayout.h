// TileUnit (rules): where the tiles stand on the screen: sizes, auto size,
// positions in pixels, which tiles fit, moving and exchanging tiles, heights,
// and "ReAlign Tiles".
#pragma once

#include "core/tiles/TileTable.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

struct tTileGeometry {
    int width = 500;  // W
    int height = 320; // H, a full tile
    int spacing = 10; // S
    int HalfHeight() const { return (height - spacing) / 2; }
    int RowPitch() const { return (height + spacing) / 2; }
    int ColumnX(int column) const { return spacing + (column - 1) * (width + spacing); }
    int RowY(int row) const { return spacing + (row - 1) * RowPitch(); }
    QRect TileRect(const tTilePos &p) const
    {
        return QRect(ColumnX(p.column), RowY(p.row), width, p.half ? HalfHeight() : height);
    }
};

// The size tags of "Small Tiles", "Medium Tiles" and "Large Tiles" ("TileSize" 1, 2, 3).
int TileSizePercent(int tileSize);
// W (and H) for a fixed size: 500 x tag / 100.
tTileGeometry FixedTileGeometry(int tileSize, int spacing);
// "AutoSize Tiles": the largest tiles that hold every column and row slot
// used by positions on a form of the given client size.
tTileGeometry AutoTileGeometry(const tTilePositions &positions, int formWidth, int formHeight, int spacing);

// Whether a tile at p fits the form: its right edge within the form width
// less S, its bottom within the form height less 50, and it has a size.
bool TileFits(const tTileGeometry &g, const tTilePos &p, int formWidth, int formHeight);

// Which tiles are shown: the condition holds and the tile fits: its right
// edge within the form width less S, its bottom within the form height less
// 50. hidden receives the numbers of tiles left out for want of room.
QList<int> TilesThatFit(const tTilePositions &positions, const tTileGeometry &g, int formWidth, int formHeight,
                        const std::array<bool, kTileCount> &condition, QList<int> *hidden = nullptr);

// The number (1..13) of the tile among shown whose rectangle holds point, or 0.
int TileAt(const tTilePositions &positions, const tTileGeometry &g, const QList<int> &shown, const QPoint &point);
// The grid cell (column 1..5, row slot 1..10) under a point; false outside the grid.
bool CellAt(const tTileGeometry &g, const QPoint &point, int &column, int &row);
// The tile (1..13) that covers a cell, or 0. A full tile covers two slots.
int TileInCell(const tTilePositions &positions, const QList<int> &shown, int column, int row);

// A dropped tile: on another tile the two exchange their places; on a free
// cell the tile moves there (a full tile only where the slot below is free
// too). With `fits` given (fixed tile sizes), a place where a moved tile
// would not fit is refused as an occupied one is: a tile never moves to
// where it cannot be seen. Returns false when nothing changed (dropped on
// itself, no room).
bool DropTile(tTilePositions &positions, const QList<int> &shown, int tile, int targetTile, int column, int row,
              const std::function<bool(const tTilePos &)> &fits = {});
// "Tile Full Height" is offered only where the slot below is free.
bool CanMakeFull(const tTilePositions &positions, const QList<int> &shown, int tile);

// "ReAlign Tiles" over the shown tiles: the non-empty columns numbered 1, 2,
// ... without holes, each column's tiles given consecutive slots from 1 in
// their order. False when a slot beyond 10 was needed (set to 10).
bool PackTiles(tTilePositions &positions, const QList<int> &shown);
QString PackFailedText(); // "Tiles could not all be realigned.\rVertical Limit(s) Exceeded!"

// "Tile%0.2d" values: "column,row,half".
QString TilePosText(const tTilePos &p);
bool ParseTilePos(const QString &text, tTilePos &p);
// True when no two tiles cover the same cell and every tile lies on the grid
// (a full tile's lower half included: a full tile never starts in the last
// row slot).
bool TilePositionsValid(const tTilePositions &positions);
