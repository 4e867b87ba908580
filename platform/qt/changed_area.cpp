#include "platform/qt/changed_area.h"

#include <algorithm>

namespace tessaly {
namespace {

// Overlapping, or side by side with no pixel between, corners included.
bool Touches(const QRect& a, const QRect& b) {
    return a.left() <= b.right() + 1 && b.left() <= a.right() + 1 && a.top() <= b.bottom() + 1 &&
           b.top() <= a.bottom() + 1;
}

QRect Bounds(const QRect& a, const QRect& b) {
    return QRect(QPoint(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                 QPoint(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

}  // namespace

void ChangedArea::Grow(const QRect& rect) {
    if (rect.isEmpty()) return;
    int grown = -1;
    for (int i = 0; i < count_ && grown < 0; ++i) {
        if (Contains(rects_[static_cast<size_t>(i)], rect)) return;
        if (Touches(rects_[static_cast<size_t>(i)], rect)) {
            rects_[static_cast<size_t>(i)] = Bounds(rects_[static_cast<size_t>(i)], rect);
            grown = i;
        }
    }
    if (grown < 0) {
        if (count_ < kMaxRects) {
            rects_[static_cast<size_t>(count_++)] = rect;
            return;
        }
        // Too many apart: one box round them all.
        for (int i = 1; i < count_; ++i)
            rects_[0] = Bounds(rects_[0], rects_[static_cast<size_t>(i)]);
        rects_[0] = Bounds(rects_[0], rect);
        count_ = 1;
        return;
    }
    // The grown box may now reach others; fold them in until none does.
    for (bool folded = true; folded;) {
        folded = false;
        for (int i = 0; i < count_; ++i) {
            if (i == grown ||
                !Touches(rects_[static_cast<size_t>(i)], rects_[static_cast<size_t>(grown)])) {
                continue;
            }
            rects_[static_cast<size_t>(grown)] =
                Bounds(rects_[static_cast<size_t>(grown)], rects_[static_cast<size_t>(i)]);
            rects_[static_cast<size_t>(i)] = rects_[static_cast<size_t>(--count_)];
            if (grown == count_) grown = i;
            folded = true;
            break;
        }
    }
}

}  // namespace tessaly
