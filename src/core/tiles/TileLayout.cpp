/*
 * Works out tile sizes, decides which tiles fit on the form, maps screen points to tiles and grid
 * cells, and edits tile positions by drop, full-height check and realign. Positions live in a
 * fixed array indexed by tile number minus one. The grid counts rows in half-height slots: a half
 * tile takes its own slot and a full tile takes that slot and the next. A geometry from
 * FixedTileGeometry or AutoTileGeometry goes to TilesThatFit. Its list of shown tile numbers then
 * limits which tiles TileAt, TileInCell, DropTile, CanMakeFull and PackTiles treat as present, so
 * hidden tiles never block a cell.
 */
#include "core/tiles/TileLayout.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Keeps the 500 x 320 proportion, since 500 / 1.5625 = 320; a width of 250 gives a height of 160.
int roundHeight(int width) { return int(std::lround(width / 1.5625)); }

bool covers(const tTilePos &p, int column, int row)
{
    // A half tile covers only its own slot; a full tile also covers the slot below, so {2,3,full}
    // covers cells (2,3) and (2,4).
    return p.column == column && (p.row == row || (!p.half && p.row + 1 == row));
}

} // namespace

// Any tag other than 2 or 3, tag 1 included, gives small tiles.
int TileSizePercent(int tileSize)
{
    switch (tileSize) {
    case 2:
        return 71;
    case 3:
        return 100;
    default:
        return 50;
    }
}

tTileGeometry FixedTileGeometry(int tileSize, int spacing)
{
    tTileGeometry g;
    g.spacing = spacing;
    // Tag 1 gives 500 * 50 / 100 = 250 wide and 160 high; tag 2 gives 355 wide and lround(227.2) =
    // 227 high.
    g.width = 500 * TileSizePercent(tileSize) / 100;
    g.height = std::min(320, roundHeight(g.width));
    return g;
}

tTileGeometry AutoTileGeometry(const tTilePositions &positions, int formWidth, int formHeight, int spacing)
{
    // Both counts start at 1 so the divisions below never divide by zero.
    int columns = 1, rows = 1;
    for (const tTilePos &p : positions) {
        columns = std::max(columns, p.column);
        // Rows are counted in slots, and a full tile reaches one slot past its row.
        rows = std::max(rows, p.row + (p.half ? 0 : 1));
    }
    tTileGeometry g;
    g.spacing = spacing;
    // The form width, less one spacing per column plus one for the outer margin, is shared between
    // the columns. For example, 800 px, 3 columns and spacing 10 give (800 - 40) / 3 = 253 wide
    // and a height of lround(161.92) = 162.
    g.width = std::min(500, int(std::trunc(double(formWidth - (columns + 1) * spacing) / columns)));
    g.height = std::min(320, roundHeight(g.width));
    // This is the full-tile height the rows allow: the height less the gaps and 44 px, split over
    // the slots and doubled. A 500 px form with 6 slots gives (500 - 50 - 44) / 6 * 2 = 135, which
    // is below 162, so the width shrinks to trunc(135 * 1.5625) = 210.
    const int fullFromHeight = int(std::trunc(double(formHeight - (rows - 1) * spacing - 44) / rows * 2));
    if (fullFromHeight < g.height)
        g.width = int(std::trunc(fullFromHeight * 1.5625));
    // A form too small for any tile gives tiles of no size, never negative ones.
    g.width = std::max(0, g.width);
    // The height is taken again from the final width so the two keep their proportion.
    g.height = std::max(0, std::min(320, roundHeight(g.width)));
    return g;
}

bool TileFits(const tTileGeometry &g, const tTilePos &p, int formWidth, int formHeight)
{
    const QRect r = g.TileRect(p);
    // With width 250 and spacing 10, column 3 starts at x = 530 and ends at 780, so the form must
    // be at least 790 px wide for it.
    return r.x() + r.width() <= formWidth - g.spacing && r.y() + r.height() <= formHeight - 50 && r.width() > 0 &&
           r.height() > 0;
}

QList<int> TilesThatFit(const tTilePositions &positions, const tTileGeometry &g, int formWidth, int formHeight,
                        const std::array<bool, kTileCount> &condition, QList<int> *hidden)
{
    QList<int> shown;
    // Tile numbers are visited in ascending order, so shown and hidden come out ascending. A tile
    // whose condition is false goes into neither list. hidden is only appended to, never cleared.
    for (int j = 1; j <= kTileCount; ++j) {
        if (!condition[std::size_t(j - 1)])
            continue;
        if (!TileFits(g, positions[std::size_t(j - 1)], formWidth, formHeight)) {
            if (hidden)
                hidden->append(j);
            continue;
        }
        shown.append(j);
    }
    return shown;
}

int TileAt(const tTilePositions &positions, const tTileGeometry &g, const QList<int> &shown, const QPoint &point)
{
    // The first shown tile whose rectangle holds the point wins; 0 means the point lies on no
    // shown tile.
    for (int j : shown)
        if (g.TileRect(positions[std::size_t(j - 1)]).contains(point))
            return j;
    return 0;
}

bool CellAt(const tTileGeometry &g, const QPoint &point, int &column, int &row)
{
    // A zero pitch would divide by zero, and a point in the top or left margin lies before column
    // 1 or row 1.
    if (g.width + g.spacing <= 0 || g.RowPitch() <= 0 || point.x() < g.spacing || point.y() < g.spacing)
        return false;
    // Each cell takes in the gap after it. With width 250 and spacing 10, x = 269 is still column
    // 1 and x = 270 is column 2. With pitch (160 + 10) / 2 = 85, y = 100 is row slot 2.
    column = (point.x() - g.spacing) / (g.width + g.spacing) + 1;
    row = (point.y() - g.spacing) / g.RowPitch() + 1;
    // column and row are written even when the cell lies beyond the grid and false is returned.
    return column >= 1 && column <= kTileMaxColumn && row >= 1 && row <= kTileMaxRowSlot;
}

int TileInCell(const tTilePositions &positions, const QList<int> &shown, int column, int row)
{
    // Only shown tiles can cover a cell, so a tile hidden for want of room leaves its cells free.
    for (int j : shown)
        if (covers(positions[std::size_t(j - 1)], column, row))
            return j;
    return 0;
}

bool DropTile(tTilePositions &positions, const QList<int> &shown, int tile, int targetTile, int column, int row,
              const std::function<bool(const tTilePos &)> &fits)
{
    if (tile < 1 || tile > kTileCount)
        return false;
    tTilePos &moved = positions[std::size_t(tile - 1)];
    // With no target tile given, the tile covering the drop cell, if any, becomes the target.
    if (targetTile == 0 && column >= 1 && column <= kTileMaxColumn && row >= 1 && row <= kTileMaxRowSlot)
        targetTile = TileInCell(positions, shown, column, row);
    if (targetTile == tile)
        return false;
    // Any valid tile number given as the target leads to an exchange. The positions swap whole,
    // half flag included.
    if (targetTile >= 1 && targetTile <= kTileCount) {
        tTilePos &other = positions[std::size_t(targetTile - 1)];
        // The two exchange their places (and heights); a tile left out for
        // want of room may hold the place dropped on.
        if (fits && !(fits(other) && fits(moved)))
            return false;
        std::swap(moved, other);
        return true;
    }
    // From here the drop lands on a free cell, so that cell must lie on the grid.
    if (column < 1 || column > kTileMaxColumn || row < 1 || row > kTileMaxRowSlot)
        return false;
    if (!moved.half) {
        // A full tile cannot go into the last slot (below becomes -1), and the slot below must be
        // free or hold the moved tile itself.
        const int below = row < kTileMaxRowSlot ? TileInCell(positions, shown, column, row + 1) : -1;
        if (below != 0 && below != tile)
            return false;
    }
    // The candidate keeps the tile's own height, so the check sees the rectangle it would really
    // have.
    if (fits && !fits(tTilePos{column, row, moved.half}))
        return false;
    // Only column and row change; the tile keeps its half or full height.
    moved.column = column;
    moved.row = row;
    return true;
}

bool CanMakeFull(const tTilePositions &positions, const QList<int> &shown, int tile)
{
    if (tile < 1 || tile > kTileCount)
        return false;
    const tTilePos &p = positions[std::size_t(tile - 1)];
    if (!p.half)
        return true;
    // A half tile in the last slot has no slot below to grow into.
    if (p.row >= kTileMaxRowSlot)
        return false;
    const int below = TileInCell(positions, shown, p.column, p.row + 1);
    return below == 0 || below == tile;
}

bool PackTiles(tTilePositions &positions, const QList<int> &shown)
{
    QList<int> columns;
    // The distinct columns in use are renumbered 1, 2, ... in sorted order, so columns {2, 5}
    // become 1 and 2.
    for (int j : shown)
        if (!columns.contains(positions[std::size_t(j - 1)].column))
            columns.append(positions[std::size_t(j - 1)].column);
    std::sort(columns.begin(), columns.end());
    bool ok = true;
    for (int c = 0; c < columns.size(); ++c) {
        QList<int> inColumn;
        for (int j : shown)
            if (positions[std::size_t(j - 1)].column == columns[c])
                inColumn.append(j);
        // A stable sort keeps tiles with equal rows in the order of shown.
        std::stable_sort(inColumn.begin(), inColumn.end(), [&positions](int a, int b) {
            return positions[std::size_t(a - 1)].row < positions[std::size_t(b - 1)].row;
        });
        int slot = 1;
        for (int j : inColumn) {
            tTilePos &p = positions[std::size_t(j - 1)];
            p.column = c + 1;
            // A tile that would start past the last slot is parked in the last slot and the result
            // becomes false. Tiles not in shown are left where they were.
            if (slot > kTileMaxRowSlot) {
                p.row = kTileMaxRowSlot;
                ok = false;
            } else {
                p.row = slot;
            }
            // A half tile takes one slot and a full tile two. For example, full, half and full
            // tiles at rows 1, 4 and 6 become rows 1, 3 and 4.
            slot += p.half ? 1 : 2;
        }
    }
    return ok;
}

QString PackFailedText() { return QStringLiteral("Tiles could not all be realigned.\rVertical Limit(s) Exceeded!"); }

QString TilePosText(const tTilePos &p)
{
    // For example, {2,3,half} gives "2,3,1".
    return QStringLiteral("%1,%2,%3").arg(p.column).arg(p.row).arg(p.half ? 1 : 0);
}

bool ParseTilePos(const QString &text, tTilePos &p)
{
    // The text needs exactly three comma-separated integers, with spaces allowed around them. p is
    // written only on success, so " 2, 3 ,1" gives {2,3,true}.
    const QStringList parts = text.split(u',');
    if (parts.size() != 3)
        return false;
    bool ok[3] = {};
    const int column = parts[0].trimmed().toInt(&ok[0]);
    const int row = parts[1].trimmed().toInt(&ok[1]);
    const int half = parts[2].trimmed().toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || column < 1 || column > kTileMaxColumn || row < 1 || row > kTileMaxRowSlot ||
        (half != 0 && half != 1))
        return false;
    p = tTilePos{column, row, half == 1};
    return true;
}

bool TilePositionsValid(const tTilePositions &positions)
{
    // The extra column and two extra rows let 1-based indices and a full tile's lower slot be used
    // directly. Every tile is checked, shown or not.
    bool used[kTileMaxColumn + 1][kTileMaxRowSlot + 2] = {};
    for (const tTilePos &p : positions) {
        if (p.column < 1 || p.column > kTileMaxColumn || p.row < 1 || p.row > kTileMaxRowSlot ||
            (!p.half && p.row >= kTileMaxRowSlot))
            return false;
        for (int r = p.row; r <= p.row + (p.half ? 0 : 1); ++r) {
            if (used[p.column][r])
                return false;
            used[p.column][r] = true;
        }
    }
    return true;
}
