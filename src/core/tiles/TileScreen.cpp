/*
 * Answers when the tile home screen should appear, turns the screen's modal result into an action
 * for the main window, and builds the screen's fixed texts. The functions keep no state.
 * TilePictureHint and TileDetailsText read tile titles and texts from the tile table by number.
 */
#include "core/tiles/TileScreen.h"

#include "core/help/HelpContexts.h"

#include <QStringList>

namespace {

QString marked(QString text)
{
    // Line breaks inside a text show as a pilcrow in the properties box.
    return text.replace(u'\r', QChar(0x00B6));
}

} // namespace

QString TileRequestName(tTileRequest request)
{
    // The names follow the enum's order; any value outside 0..6 reads as "None".
    static const char *const names[] = {"None", "Full", "Any", "Start", "Home", "Forced", "Close"};
    const int i = int(request);
    return i >= 0 && i <= 6 ? QString::fromLatin1(names[i]) : QStringLiteral("None");
}

bool TileScreenWanted(tTileRequest request, bool enabled, int mode, bool anythingFloating)
{
    // Anything floating blocks the screen for every request, Forced included.
    if (anythingFloating)
        return false;
    // An out-of-range mode is treated as mode 0.
    if (mode < 0 || mode > 3)
        mode = 0;
    // With the screen enabled, Full shows it in modes 2 and 3, Any only in mode 3, and Start in
    // modes 1 to 3. Home and Close show it whatever the mode. Forced shows it even when disabled.
    switch (request) {
    case tTileRequest::Full:
        return enabled && (mode == 2 || mode == 3);
    case tTileRequest::Any:
        return enabled && mode == 3;
    case tTileRequest::Start:
        return enabled && mode != 0;
    case tTileRequest::Home:
        return enabled;
    case tTileRequest::Forced:
        return true;
    case tTileRequest::Close:
        return enabled;
    case tTileRequest::None:
        break;
    }
    return false;
}

tTileOutcome TileOutcome(int result)
{
    // Results 101 to 113 follow the tiles of the table in order, result 100 + n for tile n. A
    // quick-page action carries the page's tag, and a help action carries its context. Any other
    // result gives the default outcome, Nothing with page 0.
    switch (result) {
    case 101:
        return {tTileAction::QuickPage, 0}; // "Basic (F4)"
    case 102:
        return {tTileAction::NormalSearch, 0};
    case 103:
        return {tTileAction::QuickPage, 1}; // "Genus+Species (F5)"
    case 104:
        return {tTileAction::QuickPage, 5}; // "Sounds Like (Shift+F5)"
    case 105:
        return {tTileAction::QuickPage, 3}; // "Common Name (F7)"
    case 106:
        return {tTileAction::QuickPage, 2}; // "Keyword (F6)"
    case 107:
        return {tTileAction::QuickPage, 4}; // "Plant Number (F8)"
    case 108:
        return {tTileAction::HelpContext, HelpContext::Contents};
    case 109:
        return {tTileAction::HelpContext, 1012}; // "&Really Quick Start Help"
    case 110:
        return {tTileAction::HelpContext, 1017}; // "Short Cuts"
    case 111:
        return {tTileAction::HelpContext, 1046}; // "New Features in Plantora!"
    case 112:
        return {tTileAction::Dictionaries, 0};
    case 113:
        return {tTileAction::CloseProgram, 0};
    case kTileResultDisable:
        return {tTileAction::Disable, 0};
    default:
        return {};
    }
}

QString TilePictureHint(int number)
{
    // Only the title's first line is used. A number outside 1..13 shows tile 1's title under the
    // number given, as in "Tile #3 Name Search" followed by a new line and the drag hint.
    const QString title = TileText(TileDefinition(number).title).section(u'\n', 0, 0);
    return QStringLiteral("Tile #%1 %2\nClick and Drag to Move").arg(number).arg(title);
}

QString TiledInterfaceHintSuffix(bool enabled)
{
    return enabled ? QStringLiteral("(Tiled Interface ON)") : QStringLiteral("(Tiled Interface OFF)");
}

QString TileDetailsText(const tTileDetails &d)
{
    const tTileDef &t = TileDefinition(d.number);
    // Line breaks in the table's texts become pilcrows, so each field stays on one line of the
    // box; the legend at the end explains the mark.
    auto field = [](const char *label, const char *text) {
        return QString::fromLatin1(label) + marked(QString::fromUtf8(text));
    };
    QStringList lines;
    // Location gives grid column and row slot, and Position and Size give pixels. The colour is
    // printed as eight zero-padded hex digits, so 0x5599 shows as $00005599.
    lines << QStringLiteral("<=============== Tile Properties ===============>")
          << QStringLiteral("Reference:    #%1").arg(d.number)
          << QStringLiteral("Location:      Left=%1  Top=%2").arg(d.position.column).arg(d.position.row)
          << QStringLiteral("Position:       X=%1px  Y=%2px").arg(d.rect.x()).arg(d.rect.y())
          << QStringLiteral("Size:              W=%1px  H=%2px").arg(d.rect.width()).arg(d.rect.height())
          << QStringLiteral("Form:            %1").arg(d.formName)
          << QStringLiteral("BGcolour:     #%1 ($%2)").arg(d.colourIndex).arg(d.colour, 8, 16, QLatin1Char('0'))
          << field("Title:    ", t.title) << field("Text1:   ", t.line1) << field("Text2:   ", t.line2)
          << field("Text3:   ", t.line3) << field("Hint:    ", t.hint)
          << QString::fromUtf8("(\u00B6 at the end of a line indicates <CR> character)");
    // The box's lines are separated by carriage returns, as the other texts here are.
    return lines.join(u'\r');
}

QString CloseAndDisableQuestion()
{
    return QStringLiteral(
        "You are requesting \"Close and Disable\" of\rthe Tiled Interface.\r\rIf you Proceed, you will need to "
        "re-enable it again\rvia the \"Settings Menu\" and selecting\r\"Tiled Interface Mode|Tiled Interface "
        "Enabled\"\rbecause the \"Tiled Home\" capability will\ralso be removed.\r"
        "__________________________________________________________\r\rDo you wish to Proceed with Closure and "
        "Disabling?");
}

QString SpacingCaption(int spacing) { return QStringLiteral("Inter-Tile Spacing (%1)...").arg(spacing); }
QString FontSizeCaption(int relative) { return QStringLiteral("Font Relative Size (%1)...").arg(relative); }
QString TitleFontCaption(const QString &name) { return QStringLiteral("Title Font (%1)...").arg(name); }
QString TextFontCaption(const QString &name) { return QStringLiteral("Text Font (%1)...").arg(name); }

QString SpacingPrompt()
{
    return QStringLiteral(
        "Enter Inter-Tile Spacing (0 .. 30px)\rAllows space between Tiles to be changed.\rZero prevents Tile shifting "
        "by Cursor.");
}

QString FontSizePrompt()
{
    return QStringLiteral("Enter Tile Relative Font Size (-4 .. 0 .. +4)\r(Allows Fonts to be adjusted to fit Tile)");
}
