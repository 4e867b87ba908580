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
    s.Fill(kBlack);
    // Face: horizontal bands two pixels high, light grey at the top to dark grey at the bottom.
    for (int y = 4; y <= 27; ++y)
        s.Fill(4, y, 27, y, Mix(Hex(0xAEAEAE), Hex(0x545454), ((y - 4) / 2) / 11.0));
    Bevel(s, 1, 1, 30, 30, 3, [](Side side, int d) {
        static constexpr QRgb light[] = {Hex(0xE0EBE0), Hex(0xCCD6CC), Hex(0xC2C2C2)};
        static constexpr QRgb right[] = {Hex(0x222222), Hex(0x2C2C2C), Hex(0x403640)};
        static constexpr QRgb bottom[] = {Hex(0x0E0E0E), Hex(0x222222), Hex(0x2C2C2C)};
        switch (side) {
            case Side::kTop:
            case Side::kLeft:
                return light[d];
            case Side::kRight:
                return right[d];
            case Side::kBottom:
                break;
        }
        return bottom[d];
    });

    // The numeral in outline: its edge a light line, with a dark line beside it below and to the
    // right, so the hollow figure stands up from the face.
    const Mask figure = SegmentDigit(digit, 9, 5, 22, 27, 4);
    Mask edge;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (figure(x, y) &&
                (!figure(x - 1, y) || !figure(x + 1, y) || !figure(x, y - 1) || !figure(x, y + 1) ||
                 !figure(x - 1, y - 1) || !figure(x + 1, y + 1) || !figure(x + 1, y - 1) ||
                 !figure(x - 1, y + 1)))
                edge.Set(x, y);
    const Mask below = edge.Shifted(0, 1).Minus(edge);
    const Mask right = (edge.Shifted(1, 0) | edge.Shifted(1, 1)).Minus(edge).Minus(below);
    s.Paint(right, Hex(0x545454));
    s.Paint(below, Hex(0x2C2C2C));
    s.Paint(edge, kLine);
}

void DrawFloor(Sprite s) {
    s.Fill(kFloorGrey);
    s.Frame(2, 2, 29, 29, kDeep, kRim);
}

void DrawHole(Sprite s) {
    DrawFloor(s);
    s.Frame(8, 8, 23, 23, kRim, kDeep);
    s.Frame(11, 11, 20, 20, kDeep, kRim);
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
    s.Fill(0, 0, 30, 0, Hex(0xEBEBEB));
    s.Fill(0, 1, 0, 30, Hex(0xEBEBEB));
    s.Fill(31, 0, 31, 30, Hex(0x7C7C7C));
    s.Fill(0, 31, 31, 31, Hex(0x545454));
}

void DrawCorner(Sprite s) {
    DrawClue(s);
    const QString name = "Tessaly";
    const int width = LettersWidth(name, Lettering::kSmall);
    const Mask letters = Letters(name, Lettering::kSmall, (kCell - width) / 2, 11);
    const Mask deep = letters.Shifted(1, 1).Minus(letters);
    const Mask soft = (letters.Shifted(1, 0) | letters.Shifted(0, 1)).Minus(letters).Minus(deep);
    s.Paint(soft, Hex(0x727272));
    s.Paint(deep, Hex(0x545454));
    s.Paint(letters, Hex(0xEBEBEB));
}

}  // namespace

QImage DrawMetalSheet() {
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
