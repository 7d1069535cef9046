// The photo viewer's arithmetic: the area a picture is shown in, the border
// strips that square it up, and the size steps with their snapping and limits.
#pragma once

#include <QSize>
#include <QString>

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
