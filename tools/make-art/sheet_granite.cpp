// Theme C: speckled green granite tiles with gold numerals.

#include "tools/make-art/canvas.h"
#include "tools/make-art/glyphs.h"
#include "tools/make-art/sheets.h"

namespace makeart {
namespace {

constexpr QRgb kStonePale[] = {Hex(0xBEF0AC), Hex(0xBEF0AC), Hex(0xA0CA91), Hex(0xA0CA91),
                               Hex(0x82A370)};
constexpr QRgb kStoneMid[] = {Hex(0xBEF0AC), Hex(0xA0CA91), Hex(0xA0CA91), Hex(0x82A370),
                              Hex(0x82A370), Hex(0x82A370), Hex(0x507C4E), Hex(0x3C5F41)};
constexpr QRgb kStoneDark[] = {Hex(0x1E3920), Hex(0x1E3920), Hex(0x3C5F41), Hex(0x3C5F41),
                               Hex(0x507C4E)};
// Gold in diagonal bands 4 pixels wide, pale yellow at the top left to ochre at the bottom
// right; the figure spans bands 2 to 13 of x + y.
constexpr QRgb kGold[] = {Hex(0xFAFAAC), Hex(0xFAFAAC), Hex(0xFAFA7D), Hex(0xFAFA7D),
                          Hex(0xF0D362), Hex(0xF0D362), Hex(0xD2C05C), Hex(0xD2C05C),
                          Hex(0xBEA34E), Hex(0xBEA34E), Hex(0x8C7C41), Hex(0x6E692D)};
constexpr QRgb kFace = Hex(0x82A370);
constexpr QRgb kFaceLight = Hex(0xBEF0AC);
constexpr QRgb kFaceDark = Hex(0x3C5F41);
constexpr QRgb kFloorGreen = Hex(0x1E3920);

// Squares the corners of a heavy figure off by one pixel; at finer sizes, rounds them with a
// radius of a logical pixel.
Mask RoundCorners(const Mask& m, int k) {
    Mask out = m;
    if (k == 1) {
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                if (!m(x, y)) continue;
                const bool up = m(x, y - 1), down = m(x, y + 1), left = m(x - 1, y),
                           right = m(x + 1, y);
                if ((!up && !left) || (!up && !right) || (!down && !left) || (!down && !right))
                    out.Set(x, y, false);
            }
        }
        return out;
    }
    // A pixel goes when it lies outside the quarter circle of every outer corner it is near:
    // the corner's square of 2k x 2k pixels, outside the circle inscribed at its inner corner.
    const int side = m.Side(), r = 2 * k;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (!m(x, y)) continue;
            for (const auto& [sx, sy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
                // Distance to the figure's edge towards this corner, along each axis.
                int ex = 0, ey = 0;
                while (ex < r && m(x + sx * (ex + 1), y))
                    ++ex;
                while (ey < r && m(x, y + sy * (ey + 1)))
                    ++ey;
                if (ex >= r || ey >= r) continue;
                // Only an outer corner: the edge runs on past the pixel on both sides.
                if (m(x + sx * (ex + 1), y + sy * (ey + 1))) continue;
                const double cx = r - ex - 0.5, cy = r - ey - 0.5;
                if (cx * cx + cy * cy > r * r) out.Set(x, y, false);
            }
        }
    }
    return out;
}

// The 1 as one solid upright stroke, as heavy as the other figures' bars, with a flag to its
// upper left: the segment figure's kinked stroke reads as "!" at this weight.
Mask HeavyOne(int k) {
    Mask m(kCell * k);
    m.Rect(16 * k, 5 * k, 21 * k - 1, 26 * k - 1);  // the stroke
    m.Rect(10 * k, 7 * k, 16 * k - 1, 12 * k - 1);  // the flag
    return m;
}

void DrawTile(Sprite s, int digit) {
    const int k = s.Scale();
    Lcg rng(0xC0 + uint64_t(digit));
    for (int y = 0; y < s.Side(); ++y) {
        for (int x = 0; x < s.Side(); ++x) {
            // Pale along the top rows and left columns, dark along the last three, so the
            // stone reads as raised; the corners between them split on the diagonal. A finer
            // screen shows finer grains.
            const double u = s.U(x), v = s.U(y);
            const double lit = std::min(u, v), shade = kCell - std::max(u, v);
            QRgb c;
            if (shade < 3 && (lit >= 3 || shade < lit - 0.5))
                c = rng.Pick(kStoneDark);
            else if (lit < 3)
                c = rng.Pick(kStonePale);
            else
                c = rng.Pick(kStoneMid);
            s.Set(x, y, c);
        }
    }
    const Mask figure =
        RoundCorners(digit == 1 ? HeavyOne(k) : SegmentDigit(digit, 6, 5, 25, 25, 5, k), k);
    const Mask near = Spread(figure, {{1, 1}, {1, 0}, {0, 1}}, k).Minus(figure);
    const Mask far = Spread(figure, {{2, 2}, {2, 1}, {1, 2}}, k).Minus(figure).Minus(near);
    s.Paint(far, Hex(0x322F12));
    s.Paint(near, Hex(0x5A4C20));
    for (int y = 0; y < s.Side(); ++y)
        for (int x = 0; x < s.Side(); ++x)
            if (figure(x, y))
                s.Set(x, y, kGold[std::clamp(int((s.U(x) + s.U(y) - 0.5) / 4) - 2, 0, 11)]);
}

// Two concentric square ridges (or grooves when `sunken`), each lit from the top left.
void DrawRidges(Sprite s, bool sunken) {
    const QRgb light = Hex(0x3C4C41), dark = Hex(0x141C12);
    const QRgb a = sunken ? dark : light, b = sunken ? light : dark;
    s.Fill(kFloorGreen);
    for (int outer : {3, 9}) {
        const int inner = outer + 2, last = kCell - 1;
        s.SoftFrame(outer, outer, last - outer, last - outer, a, b, kFloorGreen);  // outer slope
        s.SoftFrame(inner, inner, last - inner, last - inner, b, a, kFloorGreen);  // inner slope
        // Between its slopes, at finer sizes, the ridge's crest (or the groove's floor) is lit
        // on its upper left and shaded on its lower right.
        if (s.Scale() > 1) {
            const int in = outer + 1;
            s.SoftFrame(in, in, kCell - 1 - in, kCell - 1 - in, Mix(kFloorGreen, a, 0.35),
                        Mix(kFloorGreen, b, 0.35), kFloorGreen);
        }
    }
}

void DrawClue(Sprite s, int bevel) {
    s.Fill(kFace);
    for (int d = 0; d < bevel; ++d)
        s.Ring(d, kFaceLight, kFaceDark);
    // Finer sizes soften the bevel's innermost device pixels into the face.
    const int k = s.Scale();
    if (k > 1) {
        Bevel(s, bevel, bevel, kCell - 1 - bevel, kCell - 1 - bevel, 1, [&](Side side, int d) {
            if (d > 0) return kFace;
            return Mix(kFace, side == Side::kTop || side == Side::kLeft ? kFaceLight : kFaceDark,
                       0.4);
        });
    }
}

void DrawCorner(Sprite s) {
    const int k = s.Scale();
    DrawClue(s, 2);
    // The name in two lines of heavy letters, lit on their upper left.
    const int w1 = LettersWidth("Tes", Lettering::kHeavy);
    const int w2 = LettersWidth("saly", Lettering::kHeavy);
    const Mask letters = Letters("Tes", Lettering::kHeavy, (kCell - w1) / 2, 3, nullptr, k) |
                         Letters("saly", Lettering::kHeavy, (kCell - w2) / 2, 14, nullptr, k);
    s.Paint(Spread(letters, {{1, 1}}, k).Minus(letters), Hex(0x644C2D));
    // A letter pixel is pale where the letter goes on a logical pixel to its right and below.
    for (int y = 0; y < s.Side(); ++y)
        for (int x = 0; x < s.Side(); ++x)
            if (letters(x, y))
                s.Set(x, y, letters(x + k, y) && letters(x, y + k) ? Hex(0xFAFA9E) : Hex(0xBEA362));
}

}  // namespace

QImage DrawGraniteSheet(int scale) {
    QImage sheet = NewSheet(kSprites, scale);
    for (int d = 0; d <= 9; ++d)
        DrawTile(Sprite(sheet, d, scale), d);
    DrawRidges(Sprite(sheet, kFloor, scale), false);
    DrawRidges(Sprite(sheet, kHole, scale), true);
    DrawClue(Sprite(sheet, kClue, scale), 1);
    DrawCorner(Sprite(sheet, kCorner, scale));
    return sheet;
}

}  // namespace makeart
