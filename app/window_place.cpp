#include "app/window_place.h"

#include <algorithm>
#include <cstdint>

namespace tessaly {
namespace {

// The squared gap between two rectangles, 0 when they meet.
int64_t SquaredGap(const QRect& a, const QRect& b) {
    const int64_t dx = std::max<int64_t>(
        {0, int64_t{a.left()} - b.right() - 1, int64_t{b.left()} - a.right() - 1});
    const int64_t dy = std::max<int64_t>(
        {0, int64_t{a.top()} - b.bottom() - 1, int64_t{b.top()} - a.bottom() - 1});
    return dx * dx + dy * dy;
}

// `start` moved into [first, last - length]; to `first` when the length does not fit.
int Fit(int start, int length, int first, int extent) {
    return std::max(first, std::min(start, first + extent - length));
}

}  // namespace

QPoint PlaceOnScreens(QPoint corner, QSize frame, int titleHeight, const QList<QRect>& screens) {
    if (screens.isEmpty()) return corner;
    const QRect title(corner, QSize(std::max(1, frame.width()), std::max(1, titleHeight)));
    const QRect* nearest = &screens.front();
    for (const QRect& screen : screens) {
        if (screen.intersects(title)) return corner;
        if (SquaredGap(title, screen) < SquaredGap(title, *nearest)) nearest = &screen;
    }
    return {Fit(corner.x(), frame.width(), nearest->left(), nearest->width()),
            Fit(corner.y(), frame.height(), nearest->top(), nearest->height())};
}

}  // namespace tessaly
