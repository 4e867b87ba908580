#pragma once

#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/dimensions.h"

namespace tessaly {

// QRect's own tests are out of line in Qt Core; these run for every sprite and every cell.
inline bool Contains(const QRect& outer, const QRect& inner) {
    return outer.left() <= inner.left() && inner.right() <= outer.right() &&
           outer.top() <= inner.top() && inner.bottom() <= outer.bottom();
}

// The parts of a picture drawn since they were last taken, in logical pixels, clipped to the
// picture, empty when nothing was drawn: the whole cells drawn, kept cell by cell, so that a deal
// that changes half the board's cells shows those and not the box round them; and a few
// rectangles of anything else (a text over several cells, a sprite off the cells' grid), where
// one that meets or touches one already kept grows it to their bounding box, and past kMaxRects
// apart they become one box.
class ChangedArea {
  public:
    static constexpr int kMaxRects = 4;

    void Add(const QRect& rect) {
        // Mostly a cell of the board, whose sprite or number was just drawn.
        if (rect.width() == kCellPixels && rect.height() == kCellPixels &&
            (rect.left() | rect.top()) % kCellPixels == 0 && rect.left() >= 0 && rect.top() >= 0 &&
            rect.left() < kBoardPixels && rect.top() < kBoardPixels) {
            rows_[static_cast<size_t>(rect.top() / kCellPixels)] |=
                static_cast<uint16_t>(1u << (rect.left() / kCellPixels));
            any_ = true;
            return;
        }
        if (count_ > 0 && Contains(rects_[0], rect)) return;
        Grow(rect);
    }
    bool IsEmpty() const { return !any_ && count_ == 0; }

    // Calls f(const QRect&) for each part: first the cells, each row's run of neighbouring cells
    // as one rectangle, top to bottom and left to right (a run that the row above has too goes
    // on down in its rectangle), then the other rectangles.
    template <typename F>
    void ForEach(F f) const {
        if (any_) ForEachCellRun(f);
        for (int i = 0; i < count_; ++i)
            f(rects_[static_cast<size_t>(i)]);
    }
    // Calls f for each row's run of neighbouring cells, never joined with another row's: the
    // y-x bands QRegion is made of. The other rectangles are not among them.
    template <typename F>
    void ForEachRowRun(F f) const {
        for (int y = 0; y < kBoardCells; ++y) {
            for (uint32_t bits = rows_[static_cast<size_t>(y)]; bits != 0;) {
                const int x0 = __builtin_ctz(bits);
                const int x1 = __builtin_ctz(~(bits >> x0)) + x0;  // one past the run
                f(QRect(x0 * kCellPixels, y * kCellPixels, (x1 - x0) * kCellPixels, kCellPixels));
                bits &= ~((1u << x1) - 1);
            }
        }
    }
    // The same parts with each row's cells from its first to its last as one rectangle, which
    // costs less to show than its runs apart (a rectangle costs more than the pixels between
    // runs); a span that the row above has too goes on down in its rectangle.
    template <typename F>
    void ForEachSpan(F f) const {
        if (any_) ForEachCellSpan(f);
        for (int i = 0; i < count_; ++i)
            f(rects_[static_cast<size_t>(i)]);
    }

    // Every part, in ForEach's order, for a loop that wants them as a range.
    const QRect* begin() const { return All().data(); }
    const QRect* end() const {
        const std::vector<QRect>& all = All();
        return all.data() + all.size();
    }
    // The other rectangles alone.
    const QRect* OthersBegin() const { return rects_.data(); }
    const QRect* OthersEnd() const { return rects_.data() + count_; }

  private:
    void Grow(const QRect& rect);
    // Made again on each call, in the same storage, so that begin() and end() agree in any order.
    const std::vector<QRect>& All() const {
        all_.clear();
        ForEach([this](const QRect& r) { all_.push_back(r); });
        return all_;
    }
    template <typename F>
    void ForEachCellRun(F f) const;
    template <typename F>
    void ForEachCellSpan(F f) const;

    std::array<uint16_t, kBoardCells> rows_{};  // bit x of row y: cell (x, y) was drawn
    bool any_ = false;
    std::array<QRect, kMaxRects> rects_{};
    int count_ = 0;
    mutable std::vector<QRect> all_;  // begin()'s
};

template <typename F>
void ChangedArea::ForEachCellRun(F f) const {
    // The runs still growing down, each from the row it began at; a row has at most 7 runs.
    struct Run {
        int x0, x1, y0;  // cells x0 up to x1, x1 excluded
    };
    std::array<Run, kBoardCells> open{}, next{};
    int opened = 0;
    for (int y = 0; y <= kBoardCells; ++y) {
        std::array<Run, kBoardCells> runs{};
        int count = 0;
        for (uint32_t bits = y < kBoardCells ? rows_[static_cast<size_t>(y)] : 0u; bits != 0;) {
            const int x0 = __builtin_ctz(bits);
            const int x1 = __builtin_ctz(~(bits >> x0)) + x0;
            runs[static_cast<size_t>(count++)] = Run{x0, x1, y};
            bits &= ~((1u << x1) - 1);
        }
        int nexts = 0;
        for (int o = 0; o < opened; ++o) {
            const Run& run = open[static_cast<size_t>(o)];
            bool goesOn = false;
            for (int r = 0; r < count && !goesOn; ++r) {
                Run& here = runs[static_cast<size_t>(r)];
                if (here.x0 == run.x0 && here.x1 == run.x1) {
                    here.y0 = run.y0;  // the same run, one row further down
                    goesOn = true;
                }
            }
            if (!goesOn) {
                f(QRect(run.x0 * kCellPixels, run.y0 * kCellPixels, (run.x1 - run.x0) * kCellPixels,
                        (y - run.y0) * kCellPixels));
            }
        }
        for (int r = 0; r < count; ++r)
            next[static_cast<size_t>(nexts++)] = runs[static_cast<size_t>(r)];
        open = next;
        opened = nexts;
    }
}

template <typename F>
void ChangedArea::ForEachCellSpan(F f) const {
    int x0 = 0, x1 = 0, y0 = -1;  // the span growing down, cells x0 up to x1 from row y0
    for (int y = 0; y <= kBoardCells; ++y) {
        const uint32_t bits = y < kBoardCells ? rows_[static_cast<size_t>(y)] : 0u;
        const int from = bits ? __builtin_ctz(bits) : 0;
        const int to = bits ? 32 - __builtin_clz(bits) : 0;
        if (y0 >= 0 && (bits == 0 || from != x0 || to != x1)) {
            f(QRect(x0 * kCellPixels, y0 * kCellPixels, (x1 - x0) * kCellPixels,
                    (y - y0) * kCellPixels));
            y0 = -1;
        }
        if (bits != 0 && y0 < 0) {
            x0 = from;
            x1 = to;
            y0 = y;
        }
    }
}

}  // namespace tessaly
