// LineStyles: the character format of each line style of a rich-text page
// (SetRichEditFont). The window's pages turn these into their own formats;
// the core decides face, colour, size and style.
#pragma once

#include "core/shell/MainPrefs.h"

#include <QString>

#include <cstdint>

// The emphasis preferences of the main window ("Fonts && Colours").
struct tEmphasisSettings {
    bool Emphasize = true;                       // "Emphasize Plant Names"
    QString Face = QStringLiteral("Arial");      // "EmphasisFace"
    std::uint32_t ColorPlant = clGreen;          // $BBGGRR
    std::uint32_t ColorSyn = clFuchsia;
    std::uint32_t ColorComm = clBlue;
    int SizePnum = -2;
    int SizeName = 4;
    int SizeSyn = 2;
    int SizeComm = 2;

    static tEmphasisSettings FromMain(const tMainSettings &s);
};

// The font a line is written in.
struct tLineFont {
    QString face;
    int size = 8; // points, at least 8
    std::uint32_t colour = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const tLineFont &) const = default;
};

// SetRichEditFont: the font of line style lineId (0 leader, 1 plant name,
// 2 synonym, 3 common names, 4 family, 5 everything else) on a page whose own
// font is pageFont. With emphasis off every style is 5.
tLineFont LineStyleFont(const tFontSpec &pageFont, const tEmphasisSettings &emphasis, int lineId);
