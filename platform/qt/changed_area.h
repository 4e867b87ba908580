#pragma once

#include <QRect>
#include <array>

namespace tessaly {

// QRect's own tests are out of line in Qt Core; these run for every sprite and every cell.
inline bool Contains(const QRect& outer, const QRect& inner) {
    return outer.left() <= inner.left() && inner.right() <= outer.right() &&
           outer.top() <= inner.top() && inner.bottom() <= outer.bottom();
}

// The parts of a picture drawn since they were last taken: a few rectangles in logical pixels,
// clipped to the picture, empty when nothing was drawn. A rectangle that meets or touches one
// already kept grows it to their bounding box, so a drag step's cells and tile make one box.
class ChangedArea {
  public:
    static constexpr int kMaxRects = 4;

    void Add(const QRect& rect) {
        // Mostly within the first rectangle kept, as Grow would find first: a number on the cell
        // whose sprite was just copied, a cell of the board being repainted.
        if (count_ > 0 && Contains(rects_[0], rect)) return;
        Grow(rect);
    }
    bool IsEmpty() const { return count_ == 0; }
    const QRect* begin() const { return rects_.data(); }
    const QRect* end() const { return rects_.data() + count_; }

  private:
    void Grow(const QRect& rect);

    std::array<QRect, kMaxRects> rects_{};
    int count_ = 0;
};

}  // namespace tessaly
