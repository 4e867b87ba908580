// Theme A: cream tiles with engraved numerals.

#include <cmath>

#include "tools/make-art/canvas.h"
#include "tools/make-art/glyphs.h"
#include "tools/make-art/sheets.h"

namespace makeart {
namespace {

constexpr QRgb kBlack = Hex(0x040404);
constexpr QRgb kPale = Hex(0xFAFAD2);
constexpr QRgb kPaleYellow = Hex(0xFAFABF);
constexpr QRgb kPaleGold = Hex(0xFAEFAC);
constexpr QRgb kBrown = Hex(0x5A4F32);
constexpr QRgb kNearBlack = Hex(0x0F1A0D);
constexpr QRgb kGrooveMid = Hex(0x6F5A3C);
constexpr QRgb kGrooveDark = Hex(0x2F2F20);
constexpr QRgb kShadow = Hex(0x4F4432);

// Diagonal bands of a tile face, one per 4 pixels of x + y, pale cream to dark brown.
constexpr QRgb kTileBands[] = {
    Hex(0xFAFAD2), Hex(0xF7F0BC), Hex(0xF4E5A8), Hex(0xF1DA9A), Hex(0xEFCF90),
    Hex(0xE3C489), Hex(0xD9B983), Hex(0xCFAF7D), Hex(0xBBA071), Hex(0xA48D64),
    Hex(0x8C7A56), Hex(0x756649), Hex(0x61553D), Hex(0x4F4432),
};

void DrawTile(Sprite s, int digit) {
    s.Fill(kBlack);
    for (int y = 2; y <= 28; ++y)
        for (int x = 2; x <= 29; ++x)
            s.Set(x, y, kTileBands[(x + y) / 4 - 1]);
    // The bevel: pale inside the top and left edges, dark down the right and in the bottom two
    // rows, deepening towards the bottom-right corner.
    s.Fill(1, 1, 29, 1, kPale);
    s.Fill(1, 2, 1, 28, kPaleYellow);
    s.Fill(1, 29, 29, 29, kBrown);
    s.Fill(1, 30, 30, 30, kNearBlack);
    for (int y = 1; y <= 29; ++y)
        s.Set(30, y, y < 10 ? kBrown : y < 20 ? kShadow : kGrooveDark);

    // The engraved numeral: a 2-pixel groove, its upper and left wall in shadow, with a pale lip
    // along its lower and right side where the light catches the far wall.
    const Mask groove = MaskFromPath(PlainDigit(digit, QRectF(7, 6, 16, 19)), 2);
    const Mask lip = (groove.Shifted(1, 0) | groove.Shifted(0, 1)).Minus(groove);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            if (groove(x, y)) {
                const bool wall = !groove(x - 1, y) || !groove(x, y - 1);
                s.Set(x, y, wall ? kGrooveDark : kGrooveMid);
            } else if (lip(x, y)) {
                s.Set(x, y, kPale);
            }
        }
    }
}

void DrawFloor(Sprite s) {
    s.Fill(Hex(0x2F3A32));
    // The sunken panel: shaded at its upper left, where the rim shades it, lit at its lower right.
    for (int y = 3; y <= 28; ++y) {
        for (int x = 3; x <= 28; ++x) {
            const int diag = x + y;
            s.Set(x, y, diag < 31 ? Hex(0x242F20) : diag < 46 ? Hex(0x2F4432) : Hex(0x3A4F3C));
        }
    }
    s.Frame(2, 2, 29, 29, kNearBlack, Hex(0x445A3C));
}

void DrawHole(Sprite s) {
    DrawFloor(s);
    s.Frame(7, 7, 24, 24, Hex(0x445A3C), kNearBlack);
    s.Frame(12, 12, 19, 19, kNearBlack, Hex(0x445A3C));
}

void DrawClue(Sprite s) {
    // The face stays light over most of its width so that the printed numbers read.
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const int band = (x + y) / 4;  // 0 to 15
            const double t = std::pow(band / 15.0, 1.6);
            s.Set(x, y, Mix(Hex(0xFADAA3), Hex(0x6F5A3C), std::round(t * 12) / 12));
        }
    }
    for (int i = 0; i < 31; ++i) {
        const QRgb pale = i < 16 ? kPale : kPaleGold;
        s.Set(i, 0, pale);
        s.Set(0, i, pale);
        const QRgb dark = i < 16 ? Hex(0x645A3C) : kGrooveDark;
        s.Set(31, i + 1, dark);
        s.Set(i + 1, 31, dark);
    }
}

void DrawCorner(Sprite s) {
    DrawClue(s);
    const QString name = "Tessaly";
    const int width = LettersWidth(name, Lettering::kSmall);
    const Mask letters = Letters(name, Lettering::kSmall, (kCell - width) / 2, 11);
    s.Paint((letters.Shifted(1, 1) | letters.Shifted(1, 0)).Minus(letters), kShadow);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (letters(x, y)) s.Set(x, y, y < 15 ? kPaleYellow : kPaleGold);
}

}  // namespace

QImage DrawCreamSheet() {
    QImage sheet = NewSheet();
    for (int d = 0; d <= 9; ++d)
        DrawTile(Sprite(sheet, d), d);
    DrawFloor(Sprite(sheet, kFloor));
    DrawHole(Sprite(sheet, kHole));
    DrawClue(Sprite(sheet, kClue));
    DrawCorner(Sprite(sheet, kCorner));
    return sheet;
}

}  // namespace makeart
