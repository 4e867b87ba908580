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

// Squares the corners of a heavy figure off by one pixel.
Mask RoundCorners(const Mask& m) {
    Mask out = m;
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

// The 1 as one solid upright stroke, as heavy as the other figures' bars, with a flag to its
// upper left: the segment figure's kinked stroke reads as "!" at this weight.
Mask HeavyOne() {
    Mask m;
    m.Rect(16, 5, 20, 25);  // the stroke
    m.Rect(10, 7, 15, 11);  // the flag
    return m;
}

void DrawTile(Sprite s, int digit) {
    Lcg rng(0xC0 + uint64_t(digit));
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            // Pale along the top rows and left columns, dark along the last three, so the
            // stone reads as raised; the corners between them split on the diagonal.
            const int lit = std::min(x, y), shade = std::min(31 - x, 31 - y);
            QRgb c;
            if (shade < 3 && (lit >= 3 || shade < lit))
                c = rng.Pick(kStoneDark);
            else if (lit < 3)
                c = rng.Pick(kStonePale);
            else
                c = rng.Pick(kStoneMid);
            s.Set(x, y, c);
        }
    }
    const Mask figure =
        RoundCorners(digit == 1 ? HeavyOne() : SegmentDigit(digit, 6, 5, 25, 25, 5));
    const Mask near =
        (figure.Shifted(1, 1) | figure.Shifted(1, 0) | figure.Shifted(0, 1)).Minus(figure);
    const Mask far = (figure.Shifted(2, 2) | figure.Shifted(2, 1) | figure.Shifted(1, 2))
                         .Minus(figure)
                         .Minus(near);
    s.Paint(far, Hex(0x322F12));
    s.Paint(near, Hex(0x5A4C20));
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (figure(x, y)) s.Set(x, y, kGold[std::clamp((x + y) / 4 - 2, 0, 11)]);
}

// Two concentric square ridges (or grooves when `sunken`), each lit from the top left.
void DrawRidges(Sprite s, bool sunken) {
    const QRgb light = Hex(0x3C4C41), dark = Hex(0x141C12);
    const QRgb a = sunken ? dark : light, b = sunken ? light : dark;
    s.Fill(kFloorGreen);
    for (int outer : {3, 9}) {
        s.Ring(outer, a, b);      // outer slope
        s.Ring(outer + 2, b, a);  // inner slope
    }
}

void DrawClue(Sprite s, int bevel) {
    s.Fill(kFace);
    for (int d = 0; d < bevel; ++d)
        s.Ring(d, kFaceLight, kFaceDark);
}

void DrawCorner(Sprite s) {
    DrawClue(s, 2);
    // The name in two lines of heavy letters, lit on their upper left.
    const int w1 = LettersWidth("Tes", Lettering::kHeavy);
    const int w2 = LettersWidth("saly", Lettering::kHeavy);
    const Mask letters = Letters("Tes", Lettering::kHeavy, (kCell - w1) / 2, 3) |
                         Letters("saly", Lettering::kHeavy, (kCell - w2) / 2, 14);
    s.Paint(letters.Shifted(1, 1).Minus(letters), Hex(0x644C2D));
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (letters(x, y))
                s.Set(x, y, letters(x + 1, y) && letters(x, y + 1) ? Hex(0xFAFA9E) : Hex(0xBEA362));
}

}  // namespace

QImage DrawGraniteSheet() {
    QImage sheet = NewSheet();
    for (int d = 0; d <= 9; ++d)
        DrawTile(Sprite(sheet, d), d);
    DrawRidges(Sprite(sheet, kFloor), false);
    DrawRidges(Sprite(sheet, kHole), true);
    DrawClue(Sprite(sheet, kClue), 1);
    DrawCorner(Sprite(sheet, kCorner));
    return sheet;
}

}  // namespace makeart
