/*
 * Works out the font of each line style from a page font and the emphasis preferences. FromMain
 * copies the emphasis fields out of the main settings, and LineStyleFont is then applied once for
 * each line id.
 */
#include "core/info/LineStyles.h"

#include <algorithm>

tEmphasisSettings tEmphasisSettings::FromMain(const tMainSettings &s)
{
    tEmphasisSettings e;
    e.Emphasize = s.Emphasize;
    e.Face = s.EmphasisFace;
    e.ColorPlant = s.ColorPlant;
    e.ColorSyn = s.ColorSyn;
    e.ColorComm = s.ColorComm;
    e.SizePnum = s.SizePnum;
    e.SizeName = s.SizeName;
    e.SizeSyn = s.SizeSyn;
    e.SizeComm = s.SizeComm;
    return e;
}

tLineFont LineStyleFont(const tFontSpec &pageFont, const tEmphasisSettings &e, int lineId)
{
    // An id outside 0..5, or emphasis turned off, falls to style 5, which keeps the page font
    // unchanged.
    if (!e.Emphasize || lineId < 0 || lineId > 5)
        lineId = 5;
    // Sizes never fall below 8. For example, a page size of 9 with SizePnum -2 gives 7, which is
    // raised to 8.
    const int base = std::max(8, pageFont.size);
    const auto sized = [](int size) { return std::max(8, size); };
    tLineFont f;
    f.face = pageFont.name;
    f.size = base;
    f.colour = pageFont.colour;
    f.bold = pageFont.bold;
    f.italic = pageFont.italic;
    switch (lineId) {
    case 0:
        // The leader takes the emphasis face in the page colour, without bold or italic; the
        // family style (4) keeps the page font and only adds bold.
        f = {e.Face, sized(base + e.SizePnum), pageFont.colour, false, false};
        break;
    case 1:
        f = {e.Face, sized(base + e.SizeName), e.ColorPlant, true, true};
        break;
    case 2:
        f = {e.Face, sized(base + e.SizeSyn), e.ColorSyn, true, true};
        break;
    case 3:
        f = {e.Face, sized(base + e.SizeComm), e.ColorComm, true, false};
        break;
    case 4:
        f.bold = true;
        break;
    default:
        break;
    }
    return f;
}
