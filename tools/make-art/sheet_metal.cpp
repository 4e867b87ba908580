// Theme B: grey metal tiles with hollow segment-style numerals.

#include "tools/make-art/canvas.h"
#include "tools/make-art/glyphs.h"
#include "tools/make-art/sheets.h"

namespace makeart {
namespace {

constexpr QRgb kBlack = Hex(0x040404);
constexpr QRgb kLine = Hex(0xCCD6CC);
constexpr QRgb kFloorGrey = Hex(0x404040);
constexpr QRgb kDeep = Hex(0x222222);
constexpr QRgb kRim = Hex(0x5E5E5E);

void DrawTile(Sprite s, int digit) {
    const int k = s.Scale();
    s.Fill(kBlack);
    // Face: horizontal bands two pixels high, light grey at the top to dark grey at the bottom;
    // a finer screen shows more of them.
    const int bands = 12 * k;
    for (int y = 4 * k; y < 28 * k; ++y) {
        const QRgb c = Mix(Hex(0xAEAEAE), Hex(0x545454), ((y - 4 * k) / 2) / double(bands - 1));
        for (int x = 4 * k; x < 28 * k; ++x)
            s.Set(x, y, c);
    }
    Bevel(s, 1, 1, 30, 30, 3, [k](Side side, int d) {
        static constexpr QRgb light[] = {Hex(0xE0EBE0), Hex(0xCCD6CC), Hex(0xC2C2C2)};
        static constexpr QRgb right[] = {Hex(0x222222), Hex(0x2C2C2C), Hex(0x403640)};
        static constexpr QRgb bottom[] = {Hex(0x0E0E0E), Hex(0x222222), Hex(0x2C2C2C)};
        // Each of the three steps is a logical pixel; finer sizes blend between them.
        const double t = (d + 0.5) / k - 0.5;
        switch (side) {
            case Side::kTop:
            case Side::kLeft:
                return Ramp(light, t);
            case Side::kRight:
                return Ramp(right, t);
            case Side::kBottom:
                break;
        }
        return Ramp(bottom, t);
    });

    // The numeral in outline: its edge a light line, with a dark line beside it below and to the
    // right, so the hollow figure stands up from the face.
    const Mask figure = SegmentDigit(digit, 9, 5, 22, 27, 4, k);
    Mask edge(s.Side());
    for (int y = 0; y < s.Side(); ++y) {
        for (int x = 0; x < s.Side(); ++x) {
            if (!figure(x, y)) continue;
            bool near_outside = false;
            for (int dy = -k; dy <= k && !near_outside; ++dy)
                for (int dx = -k; dx <= k && !near_outside; ++dx)
                    near_outside = !figure(x + dx, y + dy);
            if (near_outside) edge.Set(x, y);
        }
    }
    const Mask below = Spread(edge, {{0, 1}}, k).Minus(edge);
    const Mask right = Spread(edge, {{1, 0}, {1, 1}}, k).Minus(edge).Minus(below);
    s.Paint(right, Hex(0x545454));
    s.Paint(below, Hex(0x2C2C2C));
    // The line catches the light on its outer side at finer sizes.
    for (int y = 0; y < s.Side(); ++y) {
        for (int x = 0; x < s.Side(); ++x) {
            if (!edge(x, y)) continue;
            const bool rim = k > 1 && (!figure(x - 1, y) || !figure(x, y - 1) ||
                                       !figure(x + 1, y) || !figure(x, y + 1));
            s.Set(x, y, rim ? Hex(0xE0EBE0) : kLine);
        }
    }
}

void DrawFloor(Sprite s) {
    s.Fill(kFloorGrey);
    s.SoftFrame(2, 2, 29, 29, kDeep, kRim, kFloorGrey);
}

void DrawHole(Sprite s) {
    DrawFloor(s);
    s.SoftFrame(8, 8, 23, 23, kRim, kDeep, kFloorGrey);
    s.SoftFrame(11, 11, 20, 20, kDeep, kRim, kFloorGrey);
}

void DrawClue(Sprite s) {
    for (int y = 0; y < kCell; ++y) {
        QRgb c;
        if (y < 8)
            c = Hex(0xCCD6CC);
        else if (y < 14)
            c = Hex(0xC2C2C2);
        else if (y < 19)
            c = Hex(0xB3B3B3);
        else if (y < 24)
            c = Hex(0xA4A4A4);
        else if (y < 28)
            c = Hex(0x909590);
        else
            c = Hex(0x7C867C);
        s.Fill(0, y, 31, y, c);
    }
    const int k = s.Scale();
    s.Fill(0, 0, 30, 0, Hex(0xEBEBEB));
    s.Fill(0, 1, 0, 30, Hex(0xEBEBEB));
    s.Fill(31, 0, 31, 30, Hex(0x7C7C7C));
    s.Fill(0, 31, 31, 31, Hex(0x545454));
    // At finer sizes the bevel's inner half softens into the face.
    for (int d = 1; d < k; ++d) {
        const double t = 0.5 * d / (k - 1);
        for (int i = d; i < 31 * k; ++i) {
            s.Set(i, d, Mix(Hex(0xEBEBEB), s.At(i, k), t));
            s.Set(d, i, Mix(Hex(0xEBEBEB), s.At(k, i), t));
        }
        for (int i = d; i < 32 * k - d; ++i) {
            s.Set(32 * k - 1 - d, i, Mix(Hex(0x7C7C7C), s.At(31 * k - 1, i), t));
            s.Set(i, 32 * k - 1 - d, Mix(Hex(0x545454), s.At(i, 31 * k - 1), t));
        }
    }
}

void DrawCorner(Sprite s) {
    const int k = s.Scale();
    DrawClue(s);
    const QString name = "Tessaly";
    const int width = LettersWidth(name, Lettering::kSmall);
    const Mask letters = Letters(name, Lettering::kSmall, (kCell - width) / 2, 11, nullptr, k);
    const Mask deep = Spread(letters, {{1, 1}}, k).Minus(letters);
    const Mask soft = Spread(letters, {{1, 0}, {0, 1}}, k).Minus(letters).Minus(deep);
    s.Paint(soft, Hex(0x727272));
    s.Paint(deep, Hex(0x545454));
    s.Paint(letters, Hex(0xEBEBEB));
}

}  // namespace

QImage DrawMetalSheet(int scale) {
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
