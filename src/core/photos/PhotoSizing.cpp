#include "core/photos/PhotoSizing.h"

#include <algorithm>
#include <cmath>

namespace {

int roundInt(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

tPhotoLayout PhotoLayout(const QSize &picture, const tPhotoSizeSettings &s)
{
    tPhotoLayout l;
    if (picture.width() <= 0 || picture.height() <= 0)
        return l;
    const double w = picture.width(), h = picture.height(), a = w / h;
    int iw = 0, ih = 0;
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
        const int side = std::clamp(s.fixedSize, kMinPhotoSize, kMaxPhotoSize);
        if (a >= 1) {
            iw = side;
            ih = roundInt(side / a);
        } else {
            ih = side;
            iw = roundInt(side * a);
        }
    }
    iw = std::max(iw, 1);
    ih = std::max(ih, 1);
    if (!s.borderFill || a == 1) {
        l.area = l.image = QSize(iw, ih);
        return l;
    }
    const int side = std::max(iw, ih);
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
    const int h = (screenHeight - frameHeight) / 100 * 100;
    return std::clamp(h, kMinPhotoSize, kMaxPhotoSize);
}

int StepFixedSize(int current, double factor, int hmax, QString &limitMessage)
{
    limitMessage.clear();
    if (factor <= 0.05)
        return current;
    int size = roundInt(current * factor);
    for (int snap = 200; snap <= hmax; snap += 100)
        if (std::abs(size - snap) <= snap * 0.03) {
            size = snap;
            break;
        }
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
    for (int snap = 50; snap <= 200; snap += 25)
        if (std::abs(r - snap) <= snap * 0.03) {
            r = snap;
            break;
        }
    const double longer = side * r / 100.0;
    if (longer > hmax || longer < kMinPhotoSize) {
        const bool over = longer > hmax;
        r = roundInt((over ? hmax : kMinPhotoSize) * 100.0 / side);
        limitMessage = QString::asprintf("Size %s Limit: Set to %d%%", over ? "Over" : "Under", r);
    }
    return r;
}
