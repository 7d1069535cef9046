// TileUnit (rules): when the tile home screen is shown, what a tile's choice
// leads to, and the texts of the screen (hints, the properties box, the
// configuration entries and questions).
#pragma once

#include "core/tiles/TileLayout.h"

#include <QString>

enum class tTileRequest : int { None = 0, Full, Any, Start, Home, Forced, Close };
QString TileRequestName(tTileRequest request); // "None", "Full", ...

// "TiledIfaceMode": 0 "Never", 1 "On Startup Only", 2 "Startup + Full
// Reset", 3 "Startup + Any Reset"; any other value means "Never".
bool TileScreenWanted(tTileRequest request, bool enabled, int mode, bool anythingFloating);

// What the main window does with the screen's result.
enum class tTileAction : int {
    Nothing = 0,
    QuickPage,    // page: the quick page's tag
    NormalSearch, // the "Form" criteria page
    HelpContext,  // page: the help context
    Dictionaries, // the offline dictionaries page
    CloseProgram,
    Disable, // "Close and Disable"
};
struct tTileOutcome {
    tTileAction action = tTileAction::Nothing;
    int page = 0;
};
tTileOutcome TileOutcome(int modalResult);

// The picture's hint: "Tile #%d %s" + line break + "Click and Drag to Move".
QString TilePictureHint(int number);
// The reset button's hint suffix: "(Tiled Interface ON)" / "(Tiled Interface OFF)".
QString TiledInterfaceHintSuffix(bool enabled);

// The lines of the properties box of one tile.
struct tTileDetails {
    int number = 0;
    tTilePos position;
    QRect rect;
    QString formName;
    int colourIndex = 0;
    std::uint32_t colour = 0;
};
QString TileDetailsText(const tTileDetails &d);

QString CloseAndDisableQuestion();
QString SpacingCaption(int spacing);           // "Inter-Tile Spacing (%d)..."
QString FontSizeCaption(int relative);         // "Font Relative Size (%d)..."
QString TitleFontCaption(const QString &name); // "Title Font (%s)..."
QString TextFontCaption(const QString &name);  // "Text Font (%s)..."
QString SpacingPrompt();
QString FontSizePrompt();
