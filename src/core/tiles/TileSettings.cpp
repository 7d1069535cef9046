/*
 * Reads and writes tTileSettings in the "TileSettings" section of a TPrefsStore. It also turns the
 * user colour set and the palette rows into comma-separated text and back. Reading passes the
 * value already held in s as the fallback for each key, so a missing key keeps it. A value out of
 * range takes the tTileSettings default instead. Tile positions are read one by one but accepted
 * or rejected as a whole set, while palette rows are replaced one row at a time.
 */
#include "core/tiles/TileSettings.h"

#include "core/shell/PrefsStore.h"
#include "core/tiles/TileLayout.h"

#include <QStringList>

namespace {

const QString kSection = QStringLiteral("TileSettings");

// v stays only when low <= v <= high; anything else becomes def.
int inRange(int v, int low, int high, int def) { return v >= low && v <= high ? v : def; }

} // namespace

QString UserColSetText(const std::array<int, kTileCount> &indices)
{
    QStringList parts;
    // All kTileCount indices are written, zeros included, e.g. "34,0,12,...".
    for (int i : indices)
        parts << QString::number(i);
    return parts.join(u',');
}

std::array<int, kTileCount> ParseUserColSet(const QString &text)
{
    std::array<int, kTileCount> out{};
    const QStringList parts = text.split(u',');
    // Extra parts are ignored and missing ones leave 0. A part that is not a number, or lies
    // outside 1..kPaletteSize, also becomes 0.
    for (int j = 0; j < kTileCount && j < parts.size(); ++j) {
        bool ok = false;
        const int v = parts[j].trimmed().toInt(&ok);
        out[std::size_t(j)] = ok && v >= 1 && v <= kPaletteSize ? v : 0;
    }
    return out;
}

QString PaletteRowText(const tPalette &palette, int row)
{
    QStringList parts;
    for (int i = 0; i < 10; ++i)
        parts << QStringLiteral("$%1").arg(palette[std::size_t((row - 1) * 10 + i)], 6, 16, QLatin1Char('0'));
    return parts.join(u',');
}

bool ParsePaletteRow(const QString &text, int row, tPalette &palette)
{
    if (row < 1 || row > 7)
        return false;
    const QStringList parts = text.split(u',');
    if (parts.size() != 10)
        return false;
    // All ten values are checked before any is stored, so a bad row leaves the palette as it was.
    std::array<std::uint32_t, 10> values{};
    for (int i = 0; i < 10; ++i) {
        std::uint32_t c = 0;
        if (!TPrefsStore::ParseColour(parts[i], c) || c > 0xFFFFFF)
            return false;
        values[std::size_t(i)] = c;
    }
    for (int i = 0; i < 10; ++i)
        palette[std::size_t((row - 1) * 10 + i)] = values[std::size_t(i)];
    return true;
}

void ReadTileSettings(const TPrefsStore &st, tTileSettings &s)
{
    // d holds the struct's own defaults, used wherever a stored value is out of range or blank.
    const tTileSettings d;
    s.ColourSet =
        inRange(st.ReadInteger(kSection, QStringLiteral("ColourSet"), s.ColourSet), 0, kMaxColourSet, d.ColourSet);
    s.UserColSet = ParseUserColSet(st.ReadString(kSection, QStringLiteral("UserColSet"), UserColSetText(s.UserColSet)));
    s.TrackBar = st.ReadBool(kSection, QStringLiteral("TrackBar"), s.TrackBar);
    s.Locked = st.ReadBool(kSection, QStringLiteral("Locked"), s.Locked);
    // Any size but medium and large means small.
    s.TileSize = inRange(st.ReadInteger(kSection, QStringLiteral("TileSize"), s.TileSize), 1, 3, 1);
    s.AutoTiles = st.ReadBool(kSection, QStringLiteral("AutoTiles"), s.AutoTiles);
    s.TileSpace = inRange(st.ReadInteger(kSection, QStringLiteral("TileSpace"), s.TileSpace), 0, 30, d.TileSpace);
    s.TitleFontName = st.ReadString(kSection, QStringLiteral("TitleFontName"), s.TitleFontName).trimmed();
    if (s.TitleFontName.isEmpty())
        s.TitleFontName = d.TitleFontName;
    s.TextFontName = st.ReadString(kSection, QStringLiteral("TextFontName"), s.TextFontName).trimmed();
    if (s.TextFontName.isEmpty())
        s.TextFontName = d.TextFontName;
    s.RelativeFontSize = inRange(st.ReadInteger(kSection, QStringLiteral("RelativeFontSize"), s.RelativeFontSize), -4,
                                 4, d.RelativeFontSize);
    s.LocalLog = st.ReadBool(kSection, QStringLiteral("LocalLog"), s.LocalLog);
    s.Tile3D = st.ReadBool(kSection, QStringLiteral("Tile3D"), s.Tile3D);
    s.BGmode = inRange(st.ReadInteger(kSection, QStringLiteral("BGmode"), s.BGmode), 1, kBackgroundModes, d.BGmode);
    // Only the low 24 bits are kept.
    s.UserBG = st.ReadColour(kSection, QStringLiteral("UserBG"), s.UserBG) & 0xFFFFFF;

    // Each tile starts from the position already held; an entry that does not parse keeps that
    // position.
    tTilePositions positions = s.Positions;
    for (int j = 1; j <= kTileCount; ++j) {
        tTilePos p;
        if (ParseTilePos(st.ReadString(kSection, QStringLiteral("Tile%1").arg(j, 2, 10, QLatin1Char('0')), QString()),
                         p))
            positions[std::size_t(j - 1)] = p;
    }
    // One overlap or off-grid tile sends every tile back to the default layout.
    s.Positions = TilePositionsValid(positions) ? positions : d.Positions;

    for (int row = 1; row <= 7; ++row) {
        const QString text = st.ReadString(kSection, QStringLiteral("SetColours%1").arg(row), QString());
        // An empty or invalid row leaves that row of the palette unchanged; the parse result is
        // not needed.
        if (!text.isEmpty())
            ParsePaletteRow(text, row, s.Palette);
    }
}

void WriteTileSettings(TPrefsStore &st, const tTileSettings &s)
{
    st.WriteInteger(kSection, QStringLiteral("ColourSet"), s.ColourSet);
    st.WriteString(kSection, QStringLiteral("UserColSet"), UserColSetText(s.UserColSet));
    st.WriteBool(kSection, QStringLiteral("TrackBar"), s.TrackBar);
    st.WriteBool(kSection, QStringLiteral("Locked"), s.Locked);
    st.WriteInteger(kSection, QStringLiteral("TileSize"), s.TileSize);
    st.WriteBool(kSection, QStringLiteral("AutoTiles"), s.AutoTiles);
    st.WriteInteger(kSection, QStringLiteral("TileSpace"), s.TileSpace);
    st.WriteString(kSection, QStringLiteral("TitleFontName"), s.TitleFontName);
    st.WriteString(kSection, QStringLiteral("TextFontName"), s.TextFontName);
    st.WriteInteger(kSection, QStringLiteral("RelativeFontSize"), s.RelativeFontSize);
    st.WriteBool(kSection, QStringLiteral("LocalLog"), s.LocalLog);
    st.WriteBool(kSection, QStringLiteral("Tile3D"), s.Tile3D);
    st.WriteInteger(kSection, QStringLiteral("BGmode"), s.BGmode);
    // UserBG is written with a leading "$" to ColourText's digits.
    st.WriteString(kSection, QStringLiteral("UserBG"), QLatin1Char('$') + TPrefsStore::ColourText(s.UserBG));
    for (int j = 1; j <= kTileCount; ++j)
        st.WriteString(kSection, QStringLiteral("Tile%1").arg(j, 2, 10, QLatin1Char('0')),
                       TilePosText(s.Positions[std::size_t(j - 1)]));
    for (int row = 1; row <= 7; ++row)
        st.WriteString(kSection, QStringLiteral("SetColours%1").arg(row), PaletteRowText(s.Palette, row));
}

void RestoreTileDefaults(tTileSettings &s)
{
    const tTileSettings d;
    // These values equal the struct's defaults; RelativeFontSize, Tile3D, AutoTiles and TileSize
    // are set to those same values directly.
    s.TileSpace = d.TileSpace;
    s.TitleFontName = d.TitleFontName;
    s.TextFontName = d.TextFontName;
    s.RelativeFontSize = 0;
    s.UserBG = d.UserBG;
    s.ColourSet = d.ColourSet;
    s.BGmode = d.BGmode;
    s.Tile3D = true;
    s.AutoTiles = true;
    s.TileSize = 1;
    s.Positions = d.Positions;
}
