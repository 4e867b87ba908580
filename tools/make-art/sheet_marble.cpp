// Theme D: white marble tiles with brush-style Japanese numerals, tatami, moss and a daruma.

#include <QFont>
#include <QFontInfo>
#include <QPainterPath>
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

// Marble over x0..x1, y0..y1: a few soft veins wandering across from the left edge.
void DrawMarble(Sprite& s, int x0, int y0, int x1, int y1, uint64_t seed, QRgb base, QRgb soft,
                QRgb vein) {
    s.Fill(x0, y0, x1, y1, base);
    Lcg rng(seed);
    const auto inside = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    for (int v = 0; v < 2; ++v) {
        int y = y0 + rng.Below(y1 - y0 + 1);
        const int drift = rng.Below(2) ? 1 : -1;
        for (int x = x0; x <= x1; ++x) {
            if (inside(x, y)) s.Set(x, y, rng.Below(4) ? vein : soft);
            if (inside(x, y + 1) && rng.Below(3) == 0) s.Set(x, y + 1, soft);
            const int r = rng.Below(6);
            if (r == 0) y += drift;
            if (r == 1) y -= drift;
            if (r >= 4) y += drift;
        }
    }
}

// The numeral's outline from the brush font, fitted into a 20-pixel square around the face's
// middle and thresholded to pure black so the sheet keeps a small palette.
Mask Numeral(int digit) {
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
    return MaskFromPathCoverage(t.map(glyph), 0.26);
}

void DrawTile(Sprite s, int digit) {
    s.Fill(kBlack);
    s.Ring(1, kLightGreen, kDarkGreen);
    s.Ring(2, kMidGreen, kMidGreen);
    s.Ring(3, kMidGreen, kMidGreen);
    DrawMarble(s, 4, 4, 27, 27, 0xD0 + uint64_t(digit), kMarble, kVeinSoft, kVein);
    s.Paint(Numeral(digit), kBlack);
}

// Tatami: two columns of horizontal straw bands, each column's bands summing to exactly 32 rows
// so that Floor cells stacked or side by side run on without a seam.
void DrawTatami(Sprite s) {
    static constexpr QRgb kLight[] = {Hex(0xA48044), Hex(0xAF8B4F), Hex(0xBA954F), Hex(0x9A6C24)};
    static constexpr QRgb kDark[] = {Hex(0x6F4D0F), Hex(0x7A571A), Hex(0x846124), Hex(0x8F6C0F)};
    Lcg rng(0xD10);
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
            previous = c;
            light = !light;
            y += height;
        }
    }
}

// Mottled moss: a coarse random field blended with per-pixel speckle.
void DrawMoss(Sprite s) {
    static constexpr QRgb kMoss[] = {Hex(0x4F8B4F), Hex(0x5A8B5A), Hex(0x649564), Hex(0x6FA06F)};
    Lcg rng(0xD11);
    int coarse[9][9];
    for (auto& row : coarse)
        for (int& v : row)
            v = rng.Below(100);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const int gx = x / 4, gy = y / 4, fx = x % 4, fy = y % 4;
            const int top = coarse[gy][gx] * (4 - fx) + coarse[gy][gx + 1] * fx;
            const int bottom = coarse[gy + 1][gx] * (4 - fx) + coarse[gy + 1][gx + 1] * fx;
            const int level = (top * (4 - fy) + bottom * fy) / 16 + rng.Below(50) - 25;
            s.Set(x, y, kMoss[std::clamp(level / 25, 0, 3)]);
        }
    }
}

void DrawClue(Sprite s) {
    s.Ring(0, kLightGreen, kDarkGreen);
    s.Ring(1, kMidGreen, kMidGreen);
    DrawMarble(s, 2, 2, 29, 29, 0xD12, kMarble, Hex(0xFAF3FA), kVeinSoft);
}

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// A daruma doll on green: red body outlined in black, a flesh face with black brows, eyes and
// moustache, and yellow markings on its belly. Drawn symmetric about the middle.
void DrawDaruma(Sprite s) {
    s.Fill(kMidGreen);
    s.Ring(0, kLightGreen, kDarkGreen);
    const QRgb red = Hex(0xFA423A), flesh = Hex(0xFAD39A), yellow = Hex(0xFAF33A);
    Mask body, face;
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            // Slightly narrower at the head than at the round base.
            const double rx = y < 16 ? 10.6 + (y - 3) * 0.1 : 12.0;
            if (InEllipse(x, y, 15.5, 16.8, rx, 13.4)) body.Set(x, y);
            if (InEllipse(x, y, 15.5, 12.6, 6.9, 5.9)) face.Set(x, y);
        }
    }
    const auto outline = [](const Mask& m) {
        Mask edge;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                if (m(x, y) && (!m(x - 1, y) || !m(x + 1, y) || !m(x, y - 1) || !m(x, y + 1)))
                    edge.Set(x, y);
        return edge;
    };
    s.Paint(body, red);
    s.Paint(outline(body), kBlack);
    s.Paint(face, flesh);
    s.Paint(outline(face), kBlack);

    // Features on the left half, mirrored to the right: (x, y, colour).
    struct Dot {
        int x, y;
        QRgb c;
    };
    std::vector<Dot> half = {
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

}  // namespace

QImage DrawMarbleSheet() {
    const QFontInfo info{QFont(kBrushFamily)};
    if (info.family() != kBrushFamily) {
        std::fprintf(stderr, "make-art: the font \"%s\" is not installed (fonts-kouzan-mouhitsu)\n",
                     kBrushFamily);
        std::exit(1);
    }
    QImage sheet = NewSheet();
    for (int d = 0; d <= 9; ++d)
        DrawTile(Sprite(sheet, d), d);
    DrawTatami(Sprite(sheet, kFloor));
    DrawMoss(Sprite(sheet, kHole));
    DrawClue(Sprite(sheet, kClue));
    DrawDaruma(Sprite(sheet, kCorner));
    return sheet;
}

}  // namespace makeart
