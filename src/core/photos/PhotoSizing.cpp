/*
 * Computes the photo viewer's geometry and size steps as functions of their arguments alone, with
 * no shared state. PhotoLayout turns a picture's pixel size and the size settings into the
 * displayed image size, and with border fill into a square area with two strips. The step
 * functions apply a zoom factor, snap the result to round values, clamp it to the available height
 * from PhotoHmax and report any clamping in a message. The anchor helpers keep one corner of the
 * viewer fixed while it is resized or while the main window moves.
 */
#include "core/photos/PhotoSizing.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds half away from zero, so a strip of 101 splits as 51 before and 50 after.
int roundInt(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

tPhotoLayout PhotoLayout(const QSize &picture, const tPhotoSizeSettings &s)
{
    tPhotoLayout l;
    // A picture with no pixels yields an empty layout with zero strips.
    if (picture.width() <= 0 || picture.height() <= 0)
        return l;
    const double w = picture.width(), h = picture.height(), a = w / h;
    int iw = 0, ih = 0;
    // Auto size scales the longer side by ratio percent, capped at maxAuto (itself clamped to
    // 120..1000); for example, 1600x1200 at 50% gives 800x600.
    if (s.autoSize) {
        const double maxSide = std::clamp(s.maxAuto, kMinPhotoSize, kMaxPhotoSize);
        if (a >= 1) {
            const double width = std::min(w * s.ratio / 100.0, maxSide);
            iw = roundInt(width);
            ih = roundInt(width / a);
        } else {
            const double height = std::min(h * s.ratio / 100.0, maxSide);
            ih = roundInt(height);
            iw = roundInt(height * a);
        }
    } else {
        // Fixed size sets the longer side to fixedSize clamped to 120..1000, and the other side
        // follows the aspect ratio: fixed 400 on 1600x1200 gives 400x300.
        const int side = std::clamp(s.fixedSize, kMinPhotoSize, kMaxPhotoSize);
        if (a >= 1) {
            iw = side;
            ih = roundInt(side / a);
        } else {
            ih = side;
            iw = roundInt(side * a);
        }
    }
    // Keeps very thin pictures from getting a zero side after rounding.
    iw = std::max(iw, 1);
    ih = std::max(ih, 1);
    // Without border fill, or for a square picture, the area is the image itself and no strips are
    // needed.
    if (!s.borderFill || a == 1) {
        l.area = l.image = QSize(iw, ih);
        return l;
    }
    const int side = std::max(iw, ih);
    // The strip is the square side less the image's shorter side. For 1600x1200 at 400 it is
    // round(400 × 0.333 / 1.333) = 100, split 50 and 50, giving a 400x300 image in a 400x400 area.
    // A tall 1200x1600 picture gets strips left and right and a 300x400 image.
    const int strip = a > 1 ? roundInt(side * (a - 1) / a) : roundInt(side * (1 - a));
    l.before = roundInt(strip / 2.0);
    l.after = strip - l.before;
    l.area = QSize(side, side);
    l.vertical = a > 1;
    l.image = a > 1 ? QSize(side, side - strip) : QSize(side - strip, side);
    return l;
}

int PhotoHmax(int screenHeight, int frameHeight)
{
    // Integer division rounds down to a whole hundred before clamping: 1080 less a 30 frame gives
    // 1000, 800 less 60 gives 700, and anything under 200 ends at 120.
    const int h = (screenHeight - frameHeight) / 100 * 100;
    return std::clamp(h, kMinPhotoSize, kMaxPhotoSize);
}

int StepFixedSize(int current, double factor, int hmax, QString &limitMessage)
{
    limitMessage.clear();
    if (factor <= 0.05)
        return current;
    int size = roundInt(current * factor);
    // Snaps to the multiple of 100 from 200 up to hmax that lies within 3 percent: 480 × 1.05 =
    // 504 becomes 500, while 400 × 1.1 = 440 stays.
    for (int snap = 200; snap <= hmax; snap += 100)
        if (std::abs(size - snap) <= snap * 0.03) {
            size = snap;
            break;
        }
    // An out-of-range result is set to the limit, and the message names it, e.g. "Size Over Limit:
    // Set to 700".
    if (size > hmax || size < kMinPhotoSize) {
        const bool over = size > hmax;
        size = over ? hmax : kMinPhotoSize;
        limitMessage = QString::asprintf("Size %s Limit: Set to %d", over ? "Over" : "Under", size);
    }
    return size;
}

int StepAutoRatio(int ratio, double factor, int side, int hmax, QString &limitMessage)
{
    limitMessage.clear();
    if (factor <= 0.05 || side <= 0)
        return ratio;
    int r = roundInt(ratio * factor);
    // The ratio snaps to 50, 75, ... 200 when within 3 percent, so 74 becomes 75 while 70 stays.
    for (int snap = 50; snap <= 200; snap += 25)
        if (std::abs(r - snap) <= snap * 0.03) {
            r = snap;
            break;
        }
    // The limit is checked on the resulting longer side, and a clamped ratio is the one that gives
    // exactly the limit. Example: side 1600, hmax 700 and ratio 50 give 800 pixels, so the ratio
    // becomes round(70000 / 1600) = 44 with "Size Over Limit: Set to 44%".
    const double longer = side * r / 100.0;
    if (longer > hmax || longer < kMinPhotoSize) {
        const bool over = longer > hmax;
        r = roundInt((over ? hmax : kMinPhotoSize) * 100.0 / side);
        limitMessage = QString::asprintf("Size %s Limit: Set to %d%%", over ? "Over" : "Under", r);
    }
    return r;
}

QList<int> SizePresets(bool autoMode, int hmax)
{
    if (autoMode)
        return {20, 25, 32, 40, 50, 60, 70, 85, 100};
    QList<int> out;
    if (hmax > 600) {
        // Example: an hmax of 750 gives six entries, 200 to 700, and an hmax of 1000 gives nine,
        // 200 to 1000.
        const int n = hmax < 700 ? 5 : hmax < 800 ? 6 : hmax < 900 ? 7 : hmax < 1000 ? 8 : 9;
        for (int i = 0; i < n; ++i)
            out << 200 + 100 * i;
    } else {
        // At or below 600 the steps are 50 pixels: an hmax of 600 gives 200 to 600, and 500 gives
        // 200 to 500.
        const int n = hmax < 500 ? 6 : hmax < 550 ? 7 : hmax < 600 ? 8 : 9;
        for (int i = 0; i < n; ++i)
            out << 200 + 50 * i;
    }
    return out;
}

QString SizePresetCaption(bool autoMode, int value)
{
    return autoMode ? QString::asprintf("%d%s", value, "%") : QString::asprintf("%d%s", value, " pixels");
}

QList<int> ManualSizePresets(int hmax)
{
    QList<int> out;
    // Strictly below hmax: 700 gives 200, 300, 400, 500 and 600; an hmax of 200 or less gives an
    // empty list.
    for (int v = 200; v < hmax; v += 100)
        out << v;
    return out;
}

tPhotoAnchor PhotoAnchorFromInt(int value)
{
    return value >= 0 && value <= 3 ? static_cast<tPhotoAnchor>(value) : tPhotoAnchor::TopLeft;
}

QString PhotoAnchorCaption(tPhotoAnchor anchor)
{
    switch (anchor) {
    case tPhotoAnchor::TopRight:
        return QStringLiteral("Anchor Top Right");
    case tPhotoAnchor::BottomLeft:
        return QStringLiteral("Anchor Bottom Left");
    case tPhotoAnchor::BottomRight:
        return QStringLiteral("Anchor Bottom Right");
    case tPhotoAnchor::TopLeft:
        // TopLeft shares the final return with any value outside the enumerators.
        break;
    }
    return QStringLiteral("Anchor Top Left");
}

namespace {
bool anchoredRight(tPhotoAnchor a) { return a == tPhotoAnchor::TopRight || a == tPhotoAnchor::BottomRight; }
bool anchoredBottom(tPhotoAnchor a) { return a == tPhotoAnchor::BottomLeft || a == tPhotoAnchor::BottomRight; }
} // namespace

QPoint AnchoredTopLeft(const QRect &oldRect, const QSize &newSize, tPhotoAnchor anchor)
{
    // Keeping the right or bottom edge means shifting the origin by the size difference: oldRect
    // at (100,100) of 400x300, resized to 500x375 with BottomRight, gives (0, 25).
    const int x = anchoredRight(anchor) ? oldRect.x() + oldRect.width() - newSize.width() : oldRect.x();
    const int y = anchoredBottom(anchor) ? oldRect.y() + oldRect.height() - newSize.height() : oldRect.y();
    return {x, y};
}

QPoint FollowMainWindow(const QPoint &pos, tPhotoAnchor anchor, int dx, int dy, int dw, int dh)
{
    // The main window's growth moves only the anchored edges: with TopRight, growing it by 50 in
    // width moves the viewer 50 right and not down.
    return {pos.x() + dx + (anchoredRight(anchor) ? dw : 0), pos.y() + dy + (anchoredBottom(anchor) ? dh : 0)};
}

std::uint32_t ScaleFrameColour(std::uint32_t c, int percent)
{
    if (percent < 0)
        return c;
    std::uint32_t out = 0;
    // Only the three low bytes are scaled, and the top byte of the input is not carried into the
    // result. Example: 0x404040 at 150% gives 0x606060, and a channel of 0xC0 at 200% is capped at
    // 255.
    for (int shift = 0; shift < 24; shift += 8) {
        const int ch = std::min(255, static_cast<int>(((c >> shift) & 0xFF) * percent / 100));
        out |= static_cast<std::uint32_t>(ch) << shift;
    }
    return out;
}
