/*
 * Turns vector paths and pixel designs into on-off masks, and lays flat colours, masks and bevels
 * into sprites. Masks and sprites clip at their edges in Set, so the drawing loops carry no bounds
 * checks. TracedLines and SmoothShape build a path in logical pixels and hand it to
 * MaskFromPathCoverage, which decides each device pixel; Paint then colours the result. Sprites
 * write straight into the sheet they were given, so later drawing covers earlier drawing.
 * ToIndexed works on a copy of the colours it finds, so it belongs after the drawing.
 */
#include "tools/make-art/canvas.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace makeart {

// Corners given in reverse order set nothing, and parts outside the mask are dropped by Set.
void Mask::Rect(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Set(x, y);
}

// Pixels pushed over an edge are lost, so shifting back does not restore them.
Mask Mask::Shifted(int dx, int dy) const {
    Mask out(side_);
    for (int y = 0; y < side_; ++y)
        for (int x = 0; x < side_; ++x)
            if ((*this)(x, y)) out.Set(x + dx, y + dy);
    return out;
}

// Both masks must have the same side, because pixels are paired by their flat index.
Mask Mask::operator|(const Mask& other) const {
    Mask out = *this;
    for (size_t i = 0; i < bits_.size(); ++i)
        out.bits_[i] = bits_[i] || other.bits_[i];
    return out;
}

// Needs masks of equal side, like the union above.
Mask Mask::Minus(const Mask& other) const {
    Mask out = *this;
    for (size_t i = 0; i < bits_.size(); ++i)
        out.bits_[i] = bits_[i] && !other.bits_[i];
    return out;
}

bool Mask::Empty() const {
    return std::none_of(bits_.begin(), bits_.end(), [](char b) { return b != 0; });
}

// The result starts empty: the mask's own pixels appear only where a moved copy lands on them.
Mask Spread(const Mask& mask, std::initializer_list<std::pair<int, int>> offsets, int scale) {
    Mask out(mask.Side());
    for (const auto& [dx, dy] : offsets) {
        // At finer scales the longer axis advances one device pixel per step. Offset (2, 1) at
        // scale 2 takes 4 steps: (1, 1), (2, 1), (3, 2), (4, 2).
        const int steps = scale == 1 ? 1 : scale * std::max(std::abs(dx), std::abs(dy));
        for (int j = 1; j <= steps; ++j) {
            out = out | mask.Shifted(int(std::lround(double(dx) * scale * j / steps)),
                                     int(std::lround(double(dy) * scale * j / steps)));
        }
    }
    return out;
}

Mask TracedLines(const Mask& design, int scale, double width) {
    QPainterPath lines, dots;
    const auto on = [&](int x, int y) { return design(x, y); };
    for (int y = 0; y < design.Side(); ++y) {
        for (int x = 0; x < design.Side(); ++x) {
            if (!on(x, y)) continue;
            const QPointF middle(x + 0.5, y + 0.5);
            bool alone = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // Positions outside the design read as off, so border pixels need no special
                    // case.
                    if ((dx == 0 && dy == 0) || !on(x + dx, y + dy)) continue;
                    // A diagonal neighbour joins only where no pixel beside both does.
                    if (dx != 0 && dy != 0 && (on(x + dx, y) || on(x, y + dy))) continue;
                    // Cleared for neighbours in every direction, even where the other pixel draws
                    // the segment; otherwise the last pixel of a line would also get a square.
                    alone = false;
                    // Each pair once, from the pixel above or to the left of the other.
                    if (dy > 0 || (dy == 0 && dx > 0)) {
                        lines.moveTo(middle);
                        lines.lineTo(middle + QPointF(dx, dy));
                    }
                }
            }
            // A pixel without neighbours has no segment to stroke, so it is kept as a full square.
            if (alone) dots.addRect(x, y, 1, 1);
        }
    }
    QPainterPathStroker pen;
    pen.setWidth(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    QPainterPath shape = pen.createStroke(lines);
    shape.addPath(dots);
    return MaskFromPathCoverage(shape.simplified(), 0.5, scale);
}

Mask SmoothShape(const Mask& design, int scale) {
    QPainterPath squares;
    for (int y = 0; y < design.Side(); ++y)
        for (int x = 0; x < design.Side(); ++x)
            if (design(x, y)) squares.addRect(x, y, 1, 1);
    QPainterPath smooth;
    // Merging the squares leaves only the outlines, with a hole as an outline of its own. Each is
    // taken by value because it is edited below.
    for (QPolygonF outline : squares.simplified().toSubpathPolygons()) {
        // A repeated end point would make an edge of length 0, and the division below would fail.
        if (outline.size() > 1 && outline.front() == outline.back()) outline.removeLast();
        // Each corner is cut a pixel (or half the shorter edge) along both its edges, so that a
        // stair of single pixels becomes a slope and a long edge stays straight in its middle.
        QPolygonF cut;
        for (qsizetype i = 0; i < outline.size(); ++i) {
            const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            // The cut as a share of the edge: length 4 gives 0.25, so points at 1 and 3. Length 1
            // gives 0.5, where both cuts are the same midpoint and only one is added.
            const double along = std::min(1.0, length / 2) / length;
            cut << a + (b - a) * along;
            if (along < 0.5) cut << b - (b - a) * along;
        }
        // Then once more at a quarter, to round what is left of the corners.
        QPolygonF round;
        for (qsizetype i = 0; i < cut.size(); ++i) {
            const QPointF a = cut[i], b = cut[(i + 1) % cut.size()];
            round << a * 0.75 + b * 0.25 << a * 0.25 + b * 0.75;
        }
        smooth.addPolygon(round);
        smooth.closeSubpath();
    }
    // Odd-even filling keeps holes open whichever way their outlines run.
    smooth.setFillRule(Qt::OddEvenFill);
    return MaskFromPathCoverage(smooth, 0.5, scale);
}

Mask MaskFromPath(const QPainterPath& path, qreal pen_width, int scale) {
    const int side = kCell * scale;
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read back.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The pen is in logical pixels too, so it widens with the scale.
        if (scale != 1) p.setTransform(QTransform::fromScale(scale, scale));
        // A QPen of width 0 still draws a thin cosmetic line, so a fill switches the pen off
        // instead.
        if (pen_width > 0) {
            p.setPen(QPen(Qt::white, pen_width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
        }
        p.drawPath(path);
    }
    Mask m(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (qRed(img.pixel(x, y)) > 127) m.Set(x, y);
    return m;
}

Mask MaskFromPathCoverage(const QPainterPath& path, double threshold, int scale) {
    constexpr int kSuper = 8;
    const int side = kCell * scale;
    QImage img(side * kSuper, side * kSuper, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // One logical pixel spans 8 x scale samples, which is 24 at scale 3.
        p.setTransform(QTransform::fromScale(kSuper * scale, kSuper * scale));
        p.drawPath(path);
    }
    Mask m(side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int sum = 0;
            for (int sy = 0; sy < kSuper; ++sy)
                for (int sx = 0; sx < kSuper; ++sx)
                    sum += qRed(img.pixel(x * kSuper + sx, y * kSuper + sy));
            // Reaching the threshold exactly is enough: at 0.5 the sum must be at least 8160, as
            // much as 32 of the 64 samples in full white.
            if (sum >= threshold * 255.0 * kSuper * kSuper) m.Set(x, y);
        }
    }
    return m;
}

// The inclusive logical corner becomes an exclusive device bound: x1 = 2 at scale 3 stops before
// 9, so column 8 is the last one filled.
void Sprite::Fill(int x0, int y0, int x1, int y1, QRgb c) {
    for (int y = y0 * scale_; y < (y1 + 1) * scale_; ++y)
        for (int x = x0 * scale_; x < (x1 + 1) * scale_; ++x)
            Set(x, y, c);
}

void Sprite::Paint(const Mask& mask, QRgb c) {
    for (int y = 0; y < Side(); ++y)
        for (int x = 0; x < Side(); ++x)
            if (mask(x, y)) Set(x, y, c);
}

void Sprite::Frame(int x0, int y0, int x1, int y1, QRgb top_left, QRgb bottom_right) {
    // Side needs its namespace here, since inside Sprite the plain name means the member function.
    Bevel(*this, x0, y0, x1, y1, 1, [&](makeart::Side side, int) {
        return side == makeart::Side::kTop || side == makeart::Side::kLeft ? top_left
                                                                           : bottom_right;
    });
}

void Sprite::SoftFrame(int x0, int y0, int x1, int y1, QRgb top_left, QRgb bottom_right,
                       QRgb face) {
    const int k = scale_;
    Bevel(*this, x0, y0, x1, y1, 1, [&](makeart::Side side, int d) {
        const QRgb c =
            side == makeart::Side::kTop || side == makeart::Side::kLeft ? top_left : bottom_right;
        // At scale 3 the rings d = 0, 1, 2 are blended 0, 0.25 and 0.5 towards the face. Scale 1
        // is split off because k - 1 would be 0.
        return k == 1 ? c : Mix(c, face, 0.5 * d / (k - 1));
    });
}

// Both sprites must have the same scale, as At does not clip its coordinates.
void Sprite::CopyFrom(const Sprite& other) {
    for (int y = 0; y < Side(); ++y)
        for (int x = 0; x < Side(); ++x)
            Set(x, y, other.At(x, y));
}

// The steps must hold at least one colour.
QRgb Ramp(std::span<const QRgb> steps, double t) {
    const double last = double(steps.size() - 1);
    const double at = std::clamp(t, 0.0, last);
    const auto i = static_cast<size_t>(std::floor(at));
    // Returning whole positions directly also keeps i + 1 inside the steps when t is clamped to
    // the last one. With three steps, t = 2.5 gives steps[2], and t = 1.25 is a quarter of the way
    // from steps[1] to steps[2].
    if (double(i) == at) return steps[i];
    return Mix(steps[i], steps[i + 1], at - double(i));
}

QImage NewSheet(int count, int scale) {
    QImage img(kCell * scale * count, kCell * scale, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

QImage ToIndexed(const QImage& rgb) {
    std::vector<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            colours.push_back(rgb.pixel(x, y) | 0xff000000u);
    // Sorting makes the palette depend only on which colours occur, not on where, and allows the
    // binary search below.
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    if (colours.size() > 256) {
        std::fprintf(stderr, "make-art: a palette image needs %zu colours, more than 256\n",
                     colours.size());
        std::exit(1);
    }
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y) | 0xff000000u;
            // Always an exact match, because the first pass collected this same value with the
            // same alpha.
            const auto it = std::lower_bound(colours.begin(), colours.end(), c);
            out.setPixel(x, y, static_cast<uint>(it - colours.begin()));
        }
    }
    return out;
}

// Channels are rounded separately and the result is opaque: 0 and 255 at t = 0.5 give 128. t is
// not clamped here.
QRgb Mix(QRgb a, QRgb b, double t) {
    auto lerp = [t](int u, int v) { return static_cast<int>(std::lround(u + (v - u) * t)); };
    return qRgb(lerp(qRed(a), qRed(b)), lerp(qGreen(a), qGreen(b)), lerp(qBlue(a), qBlue(b)));
}

}  // namespace makeart
