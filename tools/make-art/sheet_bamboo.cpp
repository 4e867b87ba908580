// Theme E: bamboo-suit game tiles on green felt.

#include <cmath>
#include <string_view>

#include "tools/make-art/canvas.h"
#include "tools/make-art/sheets.h"

namespace makeart {
namespace {

constexpr QRgb kBlack = Hex(0x040404);
constexpr QRgb kFace = Hex(0xEFFAEF);
constexpr QRgb kGreen = Hex(0x043A04);
constexpr QRgb kRed = Hex(0x3A0404);
constexpr QRgb kWhite = Hex(0xFAFAFA);
constexpr QRgb kFelt[] = {Hex(0x044F04), Hex(0x043A04)};

// The outline with its four corners cut by a pixel; the cut corners show the felt.
void DrawOutline(Sprite& s) {
    s.Ring(0, kBlack, kBlack);
    for (int x : {0, 31})
        for (int y : {0, 31})
            s.Set(x, y, kGreen);
}

void DrawBlank(Sprite s) {
    s.Fill(kFace);
    DrawOutline(s);
    s.Ring(1, kWhite, Hex(0x7A7A7A));
}

// A bamboo stick 5 pixels wide: a hollow stem capped top and bottom by a full bar and swelling
// into a node at its middle. `lean` shifts its foot sideways by that many pixels.
void DrawStick(Sprite& s, int x, int y, int height, QRgb c, int lean = 0) {
    for (int r = 0; r < height; ++r) {
        const int dx = int(std::lround(double(lean) * r / (height - 1)));
        std::string_view row = ".#.#.";
        if (r == 0 || r == height - 1) row = "#####";
        if (r == height / 2) row = "##.##";
        for (int c5 = 0; c5 < 5; ++c5)
            if (row[size_t(c5)] == '#') s.Set(x + dx + c5, y + r, c);
    }
}

// The bird of the one: a large crown dotted with white, thin lines for its head, body and wings,
// a short red bar (its beak) at its left and two short red legs.
void DrawBird(Sprite& s) {
    // clang-format off
    static constexpr std::string_view kArt[] = {
        "..........GGGGGGGG..........",  // y 3: the crown
        ".......GGGGGGGGGGGGGG.......",
        ".....GGGWGGWGGWGGWGGWGGG....",
        "....GGGGGGGGGGGGGGGGGGGGGG..",
        "...GGWGGWGGWGGWGGWGGWGGWGG..",
        "...GGGGGGGGGGGGGGGGGGGGGGGG.",
        "....GGWGGWGGWGGWGGWGGWGGGG..",
        ".....GGGGGGGGGGGGGGGGGGGG...",
        "......GGGGGGGGGGGGGGGGGG....",
        "........GGGGGGGGGGGGGG......",
        "...........GGGGGGG..........",  // y 13: head, body and wings
        "...GGG....G.......G.........",
        "RRG...G..G..G..G...G........",
        "..G.G.GGG..G..G..G..G.......",
        "..G...G.G.G..G..G..G.G......",
        "...GGG...G..G..G..G...G.....",
        "..........G..G..G....G......",
        "...........G..G....GG.......",
        "............GGGGGGG.........",
        ".............R...R..........",  // y 22: legs
        ".............R...R..........",
        "............RR..RR..........",
    };
    // clang-format on
    int y = 3;
    for (std::string_view row : kArt) {
        for (size_t i = 0; i < row.size(); ++i) {
            const int x = 2 + int(i);
            if (row[i] == 'G') s.Set(x, y, kGreen);
            if (row[i] == 'R') s.Set(x, y, kRed);
            if (row[i] == 'W') s.Set(x, y, kWhite);
        }
        ++y;
    }
}

void DrawTile(Sprite s, int n) {
    DrawBlank(s);
    // Two rows of sticks are full height; three rows need a shorter stick to fit on the face.
    constexpr int kTall = 11, kShort = 7;
    const int top = 4, bottom = 17;      // rows of a two-row layout
    const int r1 = 4, r2 = 13, r3 = 22;  // rows of a three-row layout
    switch (n) {
        case 1:
            DrawBird(s);
            break;
        case 2:
            DrawStick(s, 13, top, kTall, kGreen);
            DrawStick(s, 13, bottom, kTall, kGreen);
            break;
        case 3:
            DrawStick(s, 13, top, kTall, kGreen);
            DrawStick(s, 8, bottom, kTall, kGreen);
            DrawStick(s, 18, bottom, kTall, kGreen);
            break;
        case 4:
            for (int x : {8, 18})
                for (int y : {top, bottom})
                    DrawStick(s, x, y, kTall, kGreen);
            break;
        case 5:
            for (int x : {4, 22})
                for (int y : {top, bottom})
                    DrawStick(s, x, y, kTall, kGreen);
            DrawStick(s, 13, 10, kTall, kRed);
            break;
        case 6:
            for (int x : {5, 13, 21})
                for (int y : {top, bottom})
                    DrawStick(s, x, y, kTall, x == 13 ? kRed : kGreen);
            break;
        case 7:
            DrawStick(s, 13, r1, kShort, kRed);
            for (int x : {5, 13, 21})
                for (int y : {r2, r3})
                    DrawStick(s, x, y, kShort, kGreen);
            break;
        case 8:
            // Outer sticks upright; the inner ones lean together at the top in the upper row
            // and at the bottom in the lower row, an M over a W round a diamond.
            for (int y : {top, bottom}) {
                DrawStick(s, 3, y, kTall, kGreen);
                DrawStick(s, 24, y, kTall, kGreen);
            }
            DrawStick(s, 11, top, kTall, kGreen, -2);
            DrawStick(s, 16, top, kTall, kGreen, 2);
            DrawStick(s, 9, bottom, kTall, kGreen, 2);
            DrawStick(s, 18, bottom, kTall, kGreen, -2);
            break;
        case 9:
            for (int x : {5, 13, 21})
                for (int y : {r1, r2, r3})
                    DrawStick(s, x, y, kShort, x == 13 ? kRed : kGreen);
            break;
        default:
            break;
    }
}

void DrawFelt(Sprite s) {
    Lcg rng(0xE10);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            s.Set(x, y, rng.Pick(kFelt));
}

// The back of a tile: wood grain in vertical stripes, pale at the left to dark at the right,
// wavering a little down the tile.
void DrawBack(Sprite s) {
    static constexpr QRgb kGrain[] = {Hex(0xE4CFC4), Hex(0xCFA484), Hex(0xAF7A4F), Hex(0x8F5A24)};
    Lcg rng(0xE13);
    int wobble[kCell];
    for (int& w : wobble)
        w = rng.Below(3) - 1;
    for (int y = 1; y <= 30; ++y) {
        for (int x = 1; x <= 30; ++x) {
            const int pos = std::clamp(x + wobble[(y / 3 + x / 5) % kCell], 1, 30);
            s.Set(x, y, kGrain[std::min(3, (pos - 1) * 4 / 30)]);
        }
    }
    // Fine darker grain lines.
    for (int x : {6, 11, 17, 23, 27})
        for (int y = 1; y <= 30; ++y)
            if (rng.Below(5)) {
                const int xx = x + wobble[(y / 4) % kCell];
                const int idx = std::min(3, (xx - 1) * 4 / 30 + 1);
                s.Set(xx, y, kGrain[idx]);
            }
    DrawOutline(s);
}

}  // namespace

QImage DrawBambooSheet() {
    QImage sheet = NewSheet();
    for (int n = 0; n <= 9; ++n)
        DrawTile(Sprite(sheet, n), n);
    DrawFelt(Sprite(sheet, kFloor));
    Sprite(sheet, kHole).CopyFrom(Sprite(sheet, kFloor));
    Sprite(sheet, kClue).CopyFrom(Sprite(sheet, 0));
    DrawBack(Sprite(sheet, kCorner));
    return sheet;
}

}  // namespace makeart
