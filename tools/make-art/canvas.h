#pragma once

// Pixel-exact drawing helpers shared by every sheet and icon of make-art. Sprites are drawn pixel
// by pixel in exact colours, so that a sheet holds only the colours its theme names.
//
// Every picture is drawn at a scale of 1, 2 or 3 from the same code: a sprite is 32 x scale
// pixels. The design is laid out in the pixels of the 1x sprite (logical pixels, 0 to 31); a
// drawing at scale k places each measure at k times its 1x size and decides every device pixel
// for itself, so that curves, diagonals, bevels and textures are as fine as the screen, not 1x
// pixels enlarged. At scale 1 the helpers draw exactly the 1x pixels.

#include <QImage>
#include <QPainterPath>
#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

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

// A square set of device pixels (32 x scale on a side), for numerals, letters and figures before
// they are coloured. Coordinates are device pixels.
class Mask {
  public:
    explicit Mask(int side = kCell) : side_(side), bits_(static_cast<size_t>(side * side)) {}
    int Side() const { return side_; }
    bool operator()(int x, int y) const {
        return x >= 0 && y >= 0 && x < side_ && y < side_ && bits_[size_t(y * side_ + x)];
    }
    void Set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < side_ && y < side_) bits_[size_t(y * side_ + x)] = on;
    }
    void Rect(int x0, int y0, int x1, int y1);  // inclusive corners
    Mask Shifted(int dx, int dy) const;
    Mask operator|(const Mask& other) const;
    Mask Minus(const Mask& other) const;
    bool Empty() const;

  private:
    int side_;
    std::vector<char> bits_;
};

// The mask moved by each of the logical offsets, united: at scale k each offset is k times as far,
// and every device step on the way is taken too, so that the band it sweeps has no gaps.
Mask Spread(const Mask& mask, std::initializer_list<std::pair<int, int>> offsets, int scale);

// A 1x pixel design (a mask of 32 x 32) redrawn at `scale` from its pixels' middles, for the
// pictures whose design is pixel art. TracedLines takes 1-pixel lines: a stroke `width` logical
// pixels wide joins each pixel to its neighbours, a diagonal neighbour only where no pixel beside
// both does, so that a stair becomes a slope. SmoothShape takes a filled shape: its outline is
// traced and its corners cut, so that stairs become slopes and corners round off.
Mask TracedLines(const Mask& design, int scale, double width = 1.0);
Mask SmoothShape(const Mask& design, int scale);

// The pixels a path (in logical pixels) covers at `scale` when stroked with a square-ended pen
// of the given logical width (0 for a fill) without antialiasing.
Mask MaskFromPath(const QPainterPath& path, qreal pen_width, int scale = 1);

// Glyph outlines are thresholded from an 8x supersampled coverage; `threshold` is the share of
// a pixel that must be covered.
Mask MaskFromPathCoverage(const QPainterPath& path, double threshold, int scale = 1);

// One sprite of a sheet drawn at `scale`. Set, At and Paint take device pixels; Fill, Frame and
// Ring take logical pixels, each a block of scale x scale device pixels. Drawing outside the
// sprite is ignored.
class Sprite {
  public:
    Sprite(QImage& sheet, int index, int scale = 1)
        : sheet_(sheet), scale_(scale), ox_(index * kCell * scale) {}
    int Scale() const { return scale_; }
    int Side() const { return kCell * scale_; }
    // Where the middle of device pixel `d` lies in logical pixels: logical pixel p spans p to
    // p + 1, so at 1x this is p + 0.5.
    double U(int d) const { return (d + 0.5) / scale_; }

    void Set(int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < Side() && y < Side()) sheet_.setPixel(ox_ + x, y, c);
    }
    QRgb At(int x, int y) const { return sheet_.pixel(ox_ + x, y); }
    void Paint(const Mask& mask, QRgb c);
    void CopyFrom(const Sprite& other);

    void Fill(int x0, int y0, int x1, int y1, QRgb c);  // logical, inclusive
    void Fill(QRgb c) { Fill(0, 0, kCell - 1, kCell - 1, c); }
    // A rectangle's outline one logical pixel wide, lit from the top left: top row and left
    // column in `top_left`, bottom row and right column (and so the top-right and bottom-left
    // corners) in `bottom_right`, mitred where they meet.
    void Frame(int x0, int y0, int x1, int y1, QRgb top_left, QRgb bottom_right);
    // The same outline whose lines, at finer sizes, soften from their colour at the outer edge
    // halfway towards `face` at the inner edge, like a rounded groove or ridge; at 1x, Frame.
    void SoftFrame(int x0, int y0, int x1, int y1, QRgb top_left, QRgb bottom_right, QRgb face);
    // The square ring `inset` logical pixels in from every edge of the sprite.
    void Ring(int inset, QRgb top_left, QRgb bottom_right) {
        Frame(inset, inset, kCell - 1 - inset, kCell - 1 - inset, top_left, bottom_right);
    }

  private:
    QImage& sheet_;
    int scale_;
    int ox_;
};

enum class Side { kTop, kLeft, kBottom, kRight };

// A bevel `depth` logical pixels wide inside the logical rectangle x0..x1, y0..y1:
// `colour(side, d)` gives the colour of the ring d device pixels in from the edge on that side
// (0 to depth x scale - 1). The corners are mitred; the top-right and bottom-left diagonals go to
// the dark sides, as in Frame.
template <class ColourFn>
void Bevel(Sprite& s, int x0, int y0, int x1, int y1, int depth, ColourFn colour) {
    const int k = s.Scale();
    const int dx0 = x0 * k, dy0 = y0 * k, dx1 = x1 * k + k - 1, dy1 = y1 * k + k - 1;
    for (int y = dy0; y <= dy1; ++y) {
        for (int x = dx0; x <= dx1; ++x) {
            const int top = y - dy0, left = x - dx0, bottom = dy1 - y, right = dx1 - x;
            const int d = std::min(std::min(top, left), std::min(bottom, right));
            if (d >= depth * k) continue;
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

// The colour `t` of the way along the steps: steps[i] at t = i, blended linearly between, and
// the end colours beyond the ends.
QRgb Ramp(std::span<const QRgb> steps, double t);

// A blank opaque RGB strip of `count` sprites at `scale`, to draw into.
QImage NewSheet(int count = kSprites, int scale = 1);

// The same picture as a palette image with its colours in ascending order; aborts when more
// than 256 colours were used.
QImage ToIndexed(const QImage& rgb);

// Linear blend of two colours, t from 0 (a) to 1 (b).
QRgb Mix(QRgb a, QRgb b, double t);

}  // namespace makeart
