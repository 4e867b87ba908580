// Theme A: cream tiles with engraved numerals.

#include <algorithm>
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
    const int k = s.Scale();
    s.Fill(kBlack);
    for (int y = 2 * k; y < 29 * k; ++y)
        for (int x = 2 * k; x < 30 * k; ++x)
            s.Set(x, y, kTileBands[std::max(0, int((s.U(x) + s.U(y) - 0.5) / 4) - 1)]);
    // The bevel: pale inside the top and left edges, dark down the right and in the bottom two
    // rows, deepening towards the bottom-right corner.
    s.Fill(1, 1, 29, 1, kPale);
    s.Fill(1, 2, 1, 28, kPaleYellow);
    s.Fill(1, 29, 29, 29, kBrown);
    s.Fill(1, 30, 30, 30, kNearBlack);
    for (int y = 1; y <= 29; ++y)
        s.Fill(30, y, 30, y, y < 10 ? kBrown : y < 20 ? kShadow : kGrooveDark);
    // Finer than a pixel, each bevel line rounds off: its inner half blends into what lies
    // inside it.
    if (k > 1) {
        for (int d = 1; d < k; ++d) {
            const double t = 0.5 * d / (k - 1);
            for (int i = k; i < 30 * k; ++i) {
                s.Set(i, k + d, Mix(s.At(i, k + d), s.At(i, 2 * k), t));  // top
                s.Set(k + d, i, Mix(s.At(k + d, i), s.At(2 * k, i), t));  // left
                s.Set(31 * k - 1 - d, i, Mix(s.At(31 * k - 1 - d, i), s.At(30 * k - 1, i), t));
                s.Set(i, 30 * k - 1 - d, Mix(s.At(i, 30 * k - 1 - d), s.At(i, 29 * k - 1), t));
            }
        }
    }
    // Finer than a pixel, the corners where the pale edges meet the dark ones are mitred.
    for (int y = 0; y < k; ++y) {
        for (int x = 0; x < k - 1 - y; ++x) {
            s.Set(30 * k + x, k + y, kPale);
            s.Set(k + x, 29 * k + y, kPaleYellow);
        }
    }

    // The engraved numeral: a 2-pixel groove, its upper and left wall in shadow, with a pale lip
    // along its lower and right side where the light catches the far wall.
    const Mask groove = MaskFromPath(PlainDigit(digit, QRectF(7, 6, 16, 19)), 2, k);
    const Mask lip = Spread(groove, {{1, 0}, {0, 1}}, k).Minus(groove);
    for (int y = 0; y < s.Side(); ++y) {
        for (int x = 0; x < s.Side(); ++x) {
            if (groove(x, y)) {
                // The wall is a logical pixel deep; at finer sizes it lightens into the groove.
                int depth = 1;
                while (depth <= k && groove(x - depth, y) && groove(x, y - depth))
                    ++depth;
                s.Set(x, y,
                      depth > k ? kGrooveMid : Mix(kGrooveDark, kGrooveMid, (depth - 1.0) / k));
            } else if (lip(x, y)) {
                s.Set(x, y, kPale);
            }
        }
    }
}

void DrawFloor(Sprite s) {
    const int k = s.Scale();
    s.Fill(Hex(0x2F3A32));
    // The sunken panel: shaded at its upper left, where the rim shades it, lit at its lower right.
    for (int y = 3 * k; y < 29 * k; ++y) {
        for (int x = 3 * k; x < 29 * k; ++x) {
            const double diag = s.U(x) + s.U(y);
            s.Set(x, y, diag < 31.5 ? Hex(0x242F20) : diag < 46.5 ? Hex(0x2F4432) : Hex(0x3A4F3C));
        }
    }
    s.SoftFrame(2, 2, 29, 29, kNearBlack, Hex(0x445A3C), Hex(0x2F3A32));
}

void DrawHole(Sprite s) {
    DrawFloor(s);
    s.SoftFrame(7, 7, 24, 24, Hex(0x445A3C), kNearBlack, Hex(0x2F4432));
    s.SoftFrame(12, 12, 19, 19, kNearBlack, Hex(0x445A3C), Hex(0x2F4432));
}

void DrawClue(Sprite s) {
    // The face stays light over most of its width so that the printed numbers read.
    for (int y = 0; y < s.Side(); ++y) {
        for (int x = 0; x < s.Side(); ++x) {
            const int band = int((s.U(x) + s.U(y) - 0.5) / 4);  // 0 to 15
            const double t = std::pow(band / 15.0, 1.6);
            s.Set(x, y, Mix(Hex(0xFADAA3), Hex(0x6F5A3C), std::round(t * 12) / 12));
        }
    }
    for (int i = 0; i < 31; ++i) {
        const QRgb pale = i < 16 ? kPale : kPaleGold;
        s.Fill(i, 0, i, 0, pale);
        s.Fill(0, i, 0, i, pale);
        const QRgb dark = i < 16 ? Hex(0x645A3C) : kGrooveDark;
        s.Fill(31, i + 1, 31, i + 1, dark);
        s.Fill(i + 1, 31, i + 1, 31, dark);
    }
}

void DrawCorner(Sprite s) {
    const int k = s.Scale();
    DrawClue(s);
    const QString name = "Tessaly";
    const int width = LettersWidth(name, Lettering::kSmall);
    const Mask letters = Letters(name, Lettering::kSmall, (kCell - width) / 2, 11, nullptr, k);
    s.Paint(Spread(letters, {{1, 1}, {1, 0}}, k).Minus(letters), kShadow);
    for (int y = 0; y < s.Side(); ++y)
        for (int x = 0; x < s.Side(); ++x)
            if (letters(x, y)) s.Set(x, y, s.U(y) < 15 ? kPaleYellow : kPaleGold);
}

}  // namespace

QImage DrawCreamSheet(int scale) {
    QImage sheet = NewSheet(kSprites, scale);
    for (int d = 0; d <= 9; ++d)
        DrawTile(Sprite(sheet, d, scale), d);
    DrawFloor(Sprite(sheet, kFloor, scale));
    DrawHole(Sprite(sheet, kHole, scale));
    DrawClue(Sprite(sheet, kClue, scale));
    DrawCorner(Sprite(sheet, kCorner, scale));
    return sheet;
}

}  // namespace makeart
