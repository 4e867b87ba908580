#pragma once

// Pixel-exact drawing helpers shared by every sheet and icon of make-art. Sprites are drawn pixel
// by pixel in exact colours, so that a sheet holds only the colours its theme names.

#include <QImage>
#include <QPainterPath>
#include <QRgb>
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace makeart {

constexpr int kCell = 32;
constexpr int kSprites = 14;

constexpr QRgb Hex(uint32_t rgb) {
    return 0xff000000u | rgb;
}

// A small fixed-seed generator of our own: the art must come out the same on every machine,
// which the standard library's distributions do not promise.
class Lcg {
  public:
    explicit Lcg(uint64_t seed) : state_(seed * 2862933555777941757ull + 3037000493ull) {}
    uint32_t Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state_ >> 33);
    }
    // Uniform enough in [0, n) for texture work.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // One of the given colours, uniformly.
    QRgb Pick(std::span<const QRgb> colours) { return colours[Below(int(colours.size()))]; }

  private:
    uint64_t state_;
};

// A 32 x 32 set of pixels, for numerals, letters and figures before they are coloured.
class Mask {
  public:
    bool operator()(int x, int y) const {
        return x >= 0 && y >= 0 && x < kCell && y < kCell && bits_[y * kCell + x];
    }
    void Set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < kCell && y < kCell) bits_[y * kCell + x] = on;
    }
    void Rect(int x0, int y0, int x1, int y1);  // inclusive corners
    Mask Shifted(int dx, int dy) const;
    Mask operator|(const Mask& other) const;
    Mask Minus(const Mask& other) const;
    bool Empty() const;

  private:
    std::array<bool, kCell * kCell> bits_{};
};

// The pixels a path covers when stroked with a square-ended pen of the given width (0 for a
// fill) without antialiasing.
Mask MaskFromPath(const QPainterPath& path, qreal pen_width);

// Glyph outlines are thresholded from an 8x supersampled coverage; `threshold` is the share of
// a pixel that must be covered.
Mask MaskFromPathCoverage(const QPainterPath& path, double threshold);

// One sprite of a sheet; coordinates are relative to its top-left corner, and drawing outside
// it is ignored.
class Sprite {
  public:
    Sprite(QImage& sheet, int index) : sheet_(sheet), ox_(index * kCell) {}
    void Set(int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < kCell && y < kCell) sheet_.setPixel(ox_ + x, y, c);
    }
    QRgb At(int x, int y) const { return sheet_.pixel(ox_ + x, y); }
    void Fill(int x0, int y0, int x1, int y1, QRgb c);
    void Fill(QRgb c) { Fill(0, 0, kCell - 1, kCell - 1, c); }
    void Paint(const Mask& mask, QRgb c);
    // A rectangle's outline lit from the top left: top row and left column in `top_left`,
    // bottom row and right column (and so the top-right and bottom-left corners) in
    // `bottom_right`.
    void Frame(int x0, int y0, int x1, int y1, QRgb top_left, QRgb bottom_right);
    // The square ring `inset` pixels in from every edge of the sprite.
    void Ring(int inset, QRgb top_left, QRgb bottom_right) {
        Frame(inset, inset, kCell - 1 - inset, kCell - 1 - inset, top_left, bottom_right);
    }
    void CopyFrom(const Sprite& other);

  private:
    QImage& sheet_;
    int ox_;
};

enum class Side { kTop, kLeft, kBottom, kRight };

// A bevel `depth` pixels wide inside the rectangle x0..x1, y0..y1: `colour(side, d)` gives the
// colour of the ring d pixels in from the edge on that side. The corners are mitred; the
// top-right and bottom-left diagonals go to the dark sides, as in Frame.
template <class ColourFn>
void Bevel(Sprite& s, int x0, int y0, int x1, int y1, int depth, ColourFn colour) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int top = y - y0, left = x - x0, bottom = y1 - y, right = x1 - x;
            const int d = std::min(std::min(top, left), std::min(bottom, right));
            if (d >= depth) continue;
            Side side;
            if (bottom == d && bottom <= left)
                side = Side::kBottom;
            else if (right == d && right <= top)
                side = Side::kRight;
            else if (top == d)
                side = Side::kTop;
            else
                side = Side::kLeft;
            s.Set(x, y, colour(side, d));
        }
    }
}

// A blank opaque RGB strip of `count` sprites, to draw into.
QImage NewSheet(int count = kSprites);

// The same picture as a palette image with its colours in ascending order; aborts when more
// than 256 colours were used.
QImage ToIndexed(const QImage& rgb);

// Linear blend of two colours, t from 0 (a) to 1 (b).
QRgb Mix(QRgb a, QRgb b, double t);

}  // namespace makeart
