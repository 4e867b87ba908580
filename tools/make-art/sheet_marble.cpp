// Theme D: white marble tiles with brush-style Japanese numerals, tatami, moss and a daruma.

#include <QFont>
#include <QFontInfo>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/make-art/canvas.h"
#include "tools/make-art/sheets.h"

namespace makeart {
namespace {

constexpr QRgb kBlack = Hex(0x040404);
constexpr QRgb kLightGreen = Hex(0xA4F3A4);
constexpr QRgb kMidGreen = Hex(0x6FA06F);
constexpr QRgb kDarkGreen = Hex(0x2F4D2F);
constexpr QRgb kMarble = Hex(0xEFF3EF);
constexpr QRgb kVeinSoft = Hex(0xE4E8E4);
constexpr QRgb kVein = Hex(0xDADEDA);

// Zero to nine in the formal forms used on documents for the first four.
constexpr char16_t kNumerals[] = u"零壱弐参四五六七八九";

// Marble over the logical x0..x1, y0..y1: a few soft veins wandering across from the left edge.
// A vein keeps its course in logical pixels at every size; finer sizes join its steps on the
// slant.
void DrawMarble(Sprite& s, int x0, int y0, int x1, int y1, uint64_t seed, QRgb base, QRgb soft,
                QRgb vein) {
    const int k = s.Scale();
    s.Fill(x0, y0, x1, y1, base);
    Lcg rng(seed);
    const auto inside = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    // A logical pixel of the vein: whole at 1x; at finer sizes the part of it that a line from
    // the middle of `from` (the row the vein comes from) passes through, so that a step up or
    // down is a slope, not a stair.
    const auto mark = [&](int x, int y, int from, QRgb c) {
        if (k == 1) {
            s.Set(x, y, c);
            return;
        }
        for (int dx = 0; dx < k; ++dx) {
            // Where across the pixel the vein's centre lies: from the last row to this one.
            const double along = (dx + 0.5) / k;
            const double centre = (from + (y - from) * along + 0.5) * k;
            for (int dy = 0; dy < k; ++dy) {
                const double py = y * k + dy + 0.5;
                if (std::abs(py - centre) <= k * 0.5) s.Set(x * k + dx, y * k + dy, c);
            }
        }
    };
    for (int v = 0; v < 2; ++v) {
        int y = y0 + rng.Below(y1 - y0 + 1);
        int last = y;
        const int drift = rng.Below(2) ? 1 : -1;
        for (int x = x0; x <= x1; ++x) {
            if (inside(x, y)) mark(x, y, last, rng.Below(4) ? vein : soft);
            if (inside(x, y + 1) && rng.Below(3) == 0) mark(x, y + 1, last + 1, soft);
            last = y;
            const int r = rng.Below(6);
            if (r == 0) y += drift;
            if (r == 1) y -= drift;
            if (r >= 4) y += drift;
        }
    }
}

// The numeral's outline from the brush font, fitted into a 20-pixel square around the face's
// middle and thresholded to pure black so the sheet keeps a small palette.
Mask Numeral(int digit, int k) {
    QFont font(kBrushFamily);
    font.setPixelSize(256);
    const QPainterPath glyph = [&] {
        QPainterPath p;
        p.addText(0, 0, font, QString(QChar(kNumerals[digit])));
        return p;
    }();
    const QRectF box = glyph.boundingRect();
    const double scale = 20.0 / std::max(box.width(), box.height());
    QTransform t;
    t.translate(16, 16);
    t.scale(scale, scale);
    t.translate(-box.center().x(), -box.center().y());
    const QPainterPath fitted = t.map(glyph);
    if (k == 1) return MaskFromPathCoverage(fitted, 0.26, k);
    // The low threshold makes the 1x strokes a quarter pixel bolder than the font's; finer sizes
    // get the same weight from an outline a quarter of a logical pixel wider, taken half covered.
    QPainterPathStroker pen;
    pen.setWidth(0.24);
    pen.setJoinStyle(Qt::RoundJoin);
    QPainterPath bolder = pen.createStroke(fitted);
    bolder.addPath(fitted);
    bolder.setFillRule(Qt::WindingFill);
    return MaskFromPathCoverage(bolder.simplified(), 0.5, k);
}

void DrawTile(Sprite s, int digit) {
    s.Fill(kBlack);
    s.Ring(1, kLightGreen, kDarkGreen);
    s.Ring(2, kMidGreen, kMidGreen);
    s.Ring(3, kMidGreen, kMidGreen);
    DrawMarble(s, 4, 4, 27, 27, 0xD0 + uint64_t(digit), kMarble, kVeinSoft, kVein);
    const int k = s.Scale();
    if (k > 1) {
        // The frame's light and dark lines round off into the mid green at finer sizes.
        Bevel(s, 2, 2, 29, 29, 1, [&](Side side, int d) {
            const QRgb edge = side == Side::kTop || side == Side::kLeft ? kLightGreen : kDarkGreen;
            return d == 0 ? Mix(kMidGreen, edge, 0.4) : kMidGreen;
        });
    }
    const Mask ink = Numeral(digit, k);
    s.Paint(ink, kBlack);
}

// Tatami: two columns of horizontal straw bands, each column's bands summing to exactly 32 rows
// so that Floor cells stacked or side by side run on without a seam. At finer sizes each straw
// shows its fibres: a lighter line along its top and a darker one along its foot.
void DrawTatami(Sprite s) {
    static constexpr QRgb kLight[] = {Hex(0xA48044), Hex(0xAF8B4F), Hex(0xBA954F), Hex(0x9A6C24)};
    static constexpr QRgb kDark[] = {Hex(0x6F4D0F), Hex(0x7A571A), Hex(0x846124), Hex(0x8F6C0F)};
    const int k = s.Scale();
    Lcg rng(0xD10);
    Lcg fibres(0xD1F);
    for (int column = 0; column < 2; ++column) {
        // The right column starts half a weave later than the left, out of step with it.
        int y = column == 0 ? 0 : -1;
        bool light = column == 0;
        QRgb previous = 0;
        while (y < kCell) {
            int height = 1 + rng.Below(2);
            QRgb c;
            do {
                c = light ? rng.Pick(kLight) : rng.Pick(kDark);
            } while (c == previous);
            for (int r = 0; r < height; ++r) {
                const int row = (y + r + kCell) % kCell;
                s.Fill(column * 16, row, column * 16 + 15, row, c);
            }
            if (k > 1) {
                const int top = ((y + kCell) % kCell) * k;
                const int foot = ((y + height - 1 + kCell) % kCell) * k + k - 1;
                for (int x = column * 16 * k; x < (column + 1) * 16 * k; ++x) {
                    // Fibres break here and there along the straw.
                    if (fibres.Below(5) > 0) s.Set(x, top, Mix(c, Hex(0xFFFFFF), 0.12));
                    if (fibres.Below(4) > 0) s.Set(x, foot, Mix(c, Hex(0x000000), 0.18));
                }
            }
            previous = c;
            light = !light;
            y += height;
        }
    }
}

// Mottled moss: a coarse random field blended with per-pixel speckle, the speckle as fine as the
// screen.
void DrawMoss(Sprite s) {
    static constexpr QRgb kMoss[] = {Hex(0x4F8B4F), Hex(0x5A8B5A), Hex(0x649564), Hex(0x6FA06F)};
    const int k = s.Scale();
    Lcg rng(0xD11);
    int coarse[9][9];
    for (auto& row : coarse)
        for (int& v : row)
            v = rng.Below(100);
    for (int y = 0; y < s.Side(); ++y) {
        for (int x = 0; x < s.Side(); ++x) {
            // The coarse field in units of a quarter logical pixel, as at 1x.
            const int qx = x * 4 / k, qy = y * 4 / k;
            const int gx = qx / 16, gy = qy / 16, fx = qx % 16, fy = qy % 16;
            const int top = coarse[gy][gx] * (16 - fx) + coarse[gy][gx + 1] * fx;
            const int bottom = coarse[gy + 1][gx] * (16 - fx) + coarse[gy + 1][gx + 1] * fx;
            const int level = (top * (16 - fy) + bottom * fy) / 256 + rng.Below(50) - 25;
            s.Set(x, y, kMoss[std::clamp(level / 25, 0, 3)]);
        }
    }
}

void DrawClue(Sprite s) {
    s.Ring(0, kLightGreen, kDarkGreen);
    s.Ring(1, kMidGreen, kMidGreen);
    DrawMarble(s, 2, 2, 29, 29, 0xD12, kMarble, Hex(0xFAF3FA), kVeinSoft);
    if (s.Scale() > 1) {
        Bevel(s, 1, 1, 30, 30, 1, [&](Side side, int d) {
            const QRgb edge = side == Side::kTop || side == Side::kLeft ? kLightGreen : kDarkGreen;
            return d == 0 ? Mix(kMidGreen, edge, 0.4) : kMidGreen;
        });
    }
}

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// The doll's features at 1x, pixel by pixel on the left half and mirrored to the right.
void DrawDarumaFeatures(Sprite& s, QRgb yellow) {
    struct Dot {
        int x, y;
        QRgb c;
    };
    const std::vector<Dot> half = {
        // brow, thick and curving down at its outer end
        {11, 9, kBlack},
        {12, 8, kBlack},
        {13, 8, kBlack},
        {14, 8, kBlack},
        {10, 10, kBlack},
        {11, 10, kBlack},
        {12, 9, kBlack},
        // eye
        {12, 12, kBlack},
        {13, 12, kBlack},
        {12, 13, kBlack},
        {13, 13, kBlack},
        // moustache, curling out and down from under the nose
        {15, 15, kBlack},
        {14, 15, kBlack},
        {13, 15, kBlack},
        {12, 16, kBlack},
        {11, 16, kBlack},
        {13, 16, kBlack},
        {10, 17, kBlack},
        // belly: a yellow band and curled markings under it
        {8, 21, yellow},
        {9, 21, yellow},
        {10, 21, yellow},
        {11, 21, yellow},
        {12, 21, yellow},
        {13, 21, yellow},
        {14, 21, yellow},
        {15, 21, yellow},
        {12, 23, yellow},
        {11, 24, yellow},
        {11, 25, yellow},
        {12, 26, yellow},
        {13, 26, yellow},
        {14, 25, yellow},
        {15, 24, yellow},
        {15, 23, yellow},
        {9, 24, yellow},
        {8, 25, yellow},
    };
    for (const Dot& d : half) {
        s.Set(d.x, d.y, d.c);
        s.Set(31 - d.x, d.y, d.c);
    }
}

// The same features drawn as brush strokes through the 1x pixels, for the finer sizes.
void DrawDarumaFeaturesFinely(Sprite& s, QRgb yellow) {
    const int k = s.Scale();
    const auto stroke = [](const QPainterPath& line, qreal width) {
        QPainterPathStroker pen;
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        QPainterPath both = pen.createStroke(line);
        // Mirrored about the doll's middle, x = 16.
        both.addPath(QTransform(-1, 0, 0, 1, 32, 0).map(both));
        return both.simplified();
    };
    QPainterPath ink, paint;
    // brow, thick and curving down at its outer end
    ink.moveTo(10.6, 10.6);
    ink.quadTo(11.6, 8.6, 14.6, 8.5);
    QPainterPath eye;
    eye.addEllipse(QRectF(12.0, 12.0, 2.0, 2.0));
    // moustache, curling out and down from under the nose
    QPainterPath moustache;
    moustache.moveTo(15.6, 15.5);
    moustache.lineTo(13.6, 15.5);
    moustache.quadTo(11.8, 15.7, 10.5, 17.4);
    // belly: a yellow band and curled markings under it
    paint.moveTo(8.5, 21.5);
    paint.lineTo(16, 21.5);
    paint.moveTo(12.5, 23.4);
    paint.quadTo(11.3, 24.2, 11.5, 25.3);
    paint.quadTo(12.1, 26.6, 13.6, 26.4);
    paint.quadTo(15.4, 25.4, 15.5, 23.2);
    paint.moveTo(9.5, 24.4);
    paint.lineTo(8.4, 25.6);
    QPainterPath black = stroke(ink, 1.7);
    black.addPath(stroke(moustache, 1.5));
    black.addPath(eye);
    black.addPath(QTransform(-1, 0, 0, 1, 32, 0).map(eye));
    s.Paint(MaskFromPathCoverage(black.simplified(), 0.5, k), kBlack);
    s.Paint(MaskFromPathCoverage(stroke(paint, 1.0), 0.5, k), yellow);
}

// A daruma doll on green: red body outlined in black, a flesh face with black brows, eyes and
// moustache, and yellow markings on its belly. Drawn symmetric about the middle, each shape in
// logical pixels so that finer sizes draw the same doll with smoother curves.
void DrawDaruma(Sprite s) {
    const int k = s.Scale();
    s.Fill(kMidGreen);
    s.Ring(0, kLightGreen, kDarkGreen);
    const QRgb red = Hex(0xFA423A), flesh = Hex(0xFAD39A), yellow = Hex(0xFAF33A);
    Mask body(s.Side()), face(s.Side());
    for (int y = 0; y < s.Side(); ++y) {
        for (int x = 0; x < s.Side(); ++x) {
            // At 1x each pixel is tested at its own coordinates.
            const double u = s.U(x) - 0.5, v = s.U(y) - 0.5;
            // Slightly narrower at the head than at the round base.
            const double rx = v < 16 ? 10.6 + (v - 3) * 0.1 : 12.0;
            if (InEllipse(u, v, 15.5, 16.8, rx, 13.4)) body.Set(x, y);
            if (InEllipse(u, v, 15.5, 12.6, 6.9, 5.9)) face.Set(x, y);
        }
    }
    // The outline is a logical pixel wide.
    const auto outline = [k](const Mask& m) {
        Mask edge(m.Side());
        for (int y = 0; y < m.Side(); ++y)
            for (int x = 0; x < m.Side(); ++x)
                if (m(x, y) && (!m(x - k, y) || !m(x + k, y) || !m(x, y - k) || !m(x, y + k)))
                    edge.Set(x, y);
        return edge;
    };
    s.Paint(body, red);
    s.Paint(outline(body), kBlack);
    s.Paint(face, flesh);
    s.Paint(outline(face), kBlack);

    if (k == 1) {
        DrawDarumaFeatures(s, yellow);
        return;
    }
    DrawDarumaFeaturesFinely(s, yellow);
}

}  // namespace

QImage DrawMarbleSheet(int scale) {
    const QFontInfo info{QFont(kBrushFamily)};
    if (info.family() != kBrushFamily) {
        std::fprintf(stderr, "make-art: the font \"%s\" is not installed (fonts-kouzan-mouhitsu)\n",
                     kBrushFamily);
        std::exit(1);
    }
    QImage sheet = NewSheet(kSprites, scale);
    for (int d = 0; d <= 9; ++d)
        DrawTile(Sprite(sheet, d, scale), d);
    DrawTatami(Sprite(sheet, kFloor, scale));
    DrawMoss(Sprite(sheet, kHole, scale));
    DrawClue(Sprite(sheet, kClue, scale));
    DrawDaruma(Sprite(sheet, kCorner, scale));
    return sheet;
}

}  // namespace makeart
