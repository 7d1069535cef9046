// The photo viewer's arithmetic: the area a picture is shown in, the border
// strips that square it up, and the size steps with their snapping and limits.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

inline constexpr int kMinPhotoSize = 120;
inline constexpr int kMaxPhotoSize = 1000;

struct tPhotoSizeSettings {
    bool autoSize = false; // "PhotoAutoSize"
    int ratio = 100;       // "PhotoRatio", percent
    int maxAuto = 1000;    // "MaxAutoSize"
    int fixedSize = 400;   // "PhotoSize"
    bool borderFill = true; // "BorderFill"
};

struct tPhotoLayout {
    QSize area;  // the photo area: the image plus the strips
    QSize image; // the picture as displayed
    int before = 0, after = 0; // strips above and below (wide pictures) or left and right (tall ones)
    bool vertical = true;      // strips above and below
};

tPhotoLayout PhotoLayout(const QSize &picture, const tPhotoSizeSettings &s);

// The available height: the screen's height less the window frame, rounded
// down to a multiple of 100, never above 1000.
int PhotoHmax(int screenHeight, int frameHeight);

// A size step by `factor` (1.5, 1.1, 1/1.1, 1/1.5, 1.05, 1/1.05). Factors of
// 0.05 or less change nothing. `limitMessage` is set when the result was
// clamped ("Size Over Limit: Set to 700", "Size Under Limit: Set to 12%").
int StepFixedSize(int currentLongerSide, double factor, int hmax, QString &limitMessage);
int StepAutoRatio(int ratio, double factor, int pictureLongerSide, int hmax, QString &limitMessage);

// The preset entries of the size menus: in auto mode nine percentages, in
// fixed mode the pixel sizes that fit the available height (steps of 100
// above an Hmax of 600, of 50 up to it).
QList<int> SizePresets(bool autoMode, int hmax);
// "50%" or "400 pixels".
QString SizePresetCaption(bool autoMode, int value);
// The presets of "Manual Image Size..." and "Auto Max Image Size...": 200,
// 300, ... below hmax.
QList<int> ManualSizePresets(int hmax);

// The corner of the viewer that stays put while it is resized, and that
// follows the main window's matching corner ("AnchorLoc").
enum class tPhotoAnchor : int { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };
tPhotoAnchor PhotoAnchorFromInt(int value); // any other value: TopLeft
QString PhotoAnchorCaption(tPhotoAnchor anchor);
// The new top-left corner of a window of `oldRect` resized to `newSize` with
// the anchor corner kept in place.
QPoint AnchoredTopLeft(const QRect &oldRect, const QSize &newSize, tPhotoAnchor anchor);
// Where the viewer at `pos` goes when the main window moved by (dx, dy) and
// grew by (dw, dh): a right anchor follows the right edge, a bottom anchor
// the bottom edge.
QPoint FollowMainWindow(const QPoint &pos, tPhotoAnchor anchor, int dx, int dy, int dw, int dh);

// A frame colour ($BBGGRR) with each channel multiplied by percent / 100 and
// limited to 255; a negative percent leaves it unchanged.
std::uint32_t ScaleFrameColour(std::uint32_t colour, int percent);
