/*
 * Decides where a window that the program places by itself may go, given a list of screen
 * rectangles. Each public function picks a screen with NearestScreen, which prefers the largest
 * overlap and falls back to the smallest gap, and then clamps the position to a range derived from
 * that screen. tSpan widens coordinates to 64 bits before any sum, and clampTo narrows the result
 * back to int.
 */
#include "core/support/ScreenPlacement.h"

#include <algorithm>
#include <limits>

namespace {

struct tSpan {
    qint64 left, top, right, bottom; // right and bottom exclusive
};

tSpan spanOf(const QPoint &pos, const QSize &size)
{
    // Sizes below 1 count as 1, so an empty frame still has an area that can overlap a screen.
    const qint64 w = std::max(size.width(), 1), h = std::max(size.height(), 1);
    return {pos.x(), pos.y(), qint64(pos.x()) + w, qint64(pos.y()) + h};
}

// right is left + width, one past QRect::right(), which matches the exclusive ends.
tSpan spanOf(const QRect &r) { return {r.left(), r.top(), qint64(r.left()) + r.width(), qint64(r.top()) + r.height()}; }

qint64 overlap(const tSpan &a, const tSpan &b)
{
    const qint64 w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const qint64 h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared gap between two spans that do not overlap; in floating point, as
// gaps between 32-bit coordinates squared and added may pass 2^63.
double gap(const tSpan &a, const tSpan &b)
{
    const double dx = double(std::max({qint64(0), b.left - a.right, a.left - b.right}));
    const double dy = double(std::max({qint64(0), b.top - a.bottom, a.top - b.bottom}));
    return dx * dx + dy * dy;
}

// When hi < lo, as for a frame larger than the screen, lo wins: a screen 0..1920 and a width of
// 2000 give hi = -80, so x becomes 0.
int clampTo(qint64 v, qint64 lo, qint64 hi) { return int(std::clamp(v, lo, std::max(lo, hi))); }

} // namespace

int NearestScreen(const QPoint &pos, const QSize &size, const QList<QRect> &screens)
{
    const tSpan frame = spanOf(pos, size);
    int best = -1;
    qint64 bestOverlap = 0;
    for (int i = 0; i < screens.size(); ++i)
        if (const qint64 o = overlap(frame, spanOf(screens[i])); o > bestOverlap) {
            bestOverlap = o;
            best = i;
        }
    if (best >= 0)
        return best;
    double bestGap = std::numeric_limits<double>::infinity();
    for (int i = 0; i < screens.size(); ++i)
        if (const double g = gap(frame, spanOf(screens[i])); g < bestGap) {
            bestGap = g;
            best = i;
        }
    return best;
}

QPoint KeepOnScreen(const QPoint &pos, const QSize &size, const QList<QRect> &screens)
{
    const int n = NearestScreen(pos, size, screens);
    if (n < 0)
        return pos;
    const tSpan frame = spanOf(pos, size);
    const tSpan s = spanOf(screens[n]);
    if (overlap(frame, s) > 0)
        return pos;
    return {clampTo(pos.x(), s.left, s.right - size.width()), clampTo(pos.y(), s.top, s.bottom - size.height())};
}

QPoint KeepWindowOnScreen(const QPoint &pos, const QSize &size, const QList<QRect> &screens, int grip)
{
    const int n = NearestScreen(pos, size, screens);
    if (n < 0)
        return pos;
    const tSpan s = spanOf(screens[n]);
    const qint64 w = std::max(size.width(), 1), h = std::max(size.height(), 1);
    // A narrow window or screen needs less: all of it, or all of the screen.
    const qint64 gx = std::min({qint64(std::max(grip, 1)), w, s.right - s.left});
    const qint64 gy = std::min({qint64(std::max(grip, 1)), h, s.bottom - s.top});
    // x may run from s.left - (w - gx) to s.right - gx, so gx columns show, and y keeps the top
    // edge on the screen. Example: grip 40, width 800 and screen 0..1920 allow x from -760 to
    // 1880.
    return {clampTo(pos.x(), s.left - (w - gx), s.right - gx), clampTo(pos.y(), s.top, s.bottom - gy)};
}

QPoint KeepStoredWindowOnScreen(const QPoint &pos, const QSize &size, const QList<QRect> &screens, int grip)
{
    const int n = NearestScreen(pos, size, screens);
    if (n < 0)
        return pos;
    const tSpan s = spanOf(screens[n]);
    const tSpan frame = spanOf(pos, size);
    const qint64 w = frame.right - frame.left, h = frame.bottom - frame.top;
    qint64 shown = 0;
    // Example: an 800 by 600 frame with 200000 pixels shown gives 400000 < 480000, so it is placed
    // whole.
    for (const QRect &screen : screens)
        shown += overlap(frame, spanOf(screen));
    // A strip at an edge would be all that shows: the window comes whole.
    if (2 * shown < w * h)
        return {clampTo(pos.x(), s.left, s.right - w), clampTo(pos.y(), s.top, s.bottom - h)};
    return KeepWindowOnScreen(pos, size, screens, grip);
}
