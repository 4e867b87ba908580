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

// The outline with its four corners cut by a pixel; the cut corners show the felt. At finer
// sizes the cut is a slope and the outline follows it.
void DrawOutline(Sprite& s) {
    const int k = s.Scale();
    s.Ring(0, kBlack, kBlack);
    const int last = s.Side() - 1;
    for (int j = 0; j < 2 * k; ++j) {
        for (int i = 0; i < 2 * k + k / 2 - j; ++i) {
            const QRgb c = i + j < k ? kGreen : kBlack;
            s.Set(i, j, c);
            s.Set(last - i, j, c);
            s.Set(i, last - j, c);
            s.Set(last - i, last - j, c);
        }
    }
}

void DrawBlank(Sprite s) {
    s.Fill(kFace);
    s.SoftFrame(1, 1, 30, 30, kWhite, Hex(0x7A7A7A), kFace);
    DrawOutline(s);
}

// A bamboo stick 5 pixels wide: a hollow stem capped top and bottom by a full bar and swelling
// into a node at its middle. `lean` shifts its foot sideways by that many pixels: at 1x in whole
// pixels row by row, at finer sizes as a straight slant. The caps and the node's ends are rounded
// at finer sizes.
void DrawStick(Sprite& s, int x, int y, int height, QRgb c, int lean = 0) {
    const int k = s.Scale();
    for (int dy = 0; dy < height * k; ++dy) {
        const int r = dy / k;
        const double along = k == 1 ? r : (dy + 0.5) / k - 0.5;
        const double shift = k == 1 ? double(std::lround(double(lean) * r / (height - 1)))
                                    : lean * std::clamp(along, 0.0, height - 1.0) / (height - 1);
        std::string_view row = ".#.#.";
        const bool cap = r == 0 || r == height - 1;
        if (cap) row = "#####";
        if (r == height / 2) row = "##.##";
        for (int dx = 0; dx < 5 * k; ++dx) {
            const int col = dx / k;
            if (row[size_t(col)] != '#') continue;
            if (k > 1 && (col == 0 || col == 4)) {
                // Round off the outer corners of the caps, and of the node where there are
                // pixels enough to leave it a swelling.
                const int ix = col == 0 ? dx % k : k - 1 - dx % k;
                const int from_top = dy % k, from_foot = k - 1 - dy % k;
                int iy = k;
                if (r == 0) iy = from_top;
                if (r == height - 1) iy = from_foot;
                if (r == height / 2 && k > 2) iy = std::min(from_top, from_foot);
                if (ix + iy < k / 2) continue;
            }
            const int px = x * k + dx + int(std::lround(shift * k));
            if (k == 1) {
                s.Set(x + int(shift) + dx, y + dy, c);
                continue;
            }
            // Finer sizes show the stick round: each stroke is lighter on the side that faces
            // the hollow of the stem.
            const int in = dx % k;
            bool inner = false;
            if (!cap && col == 1) inner = in == k - 1;
            if (!cap && col == 3) inner = in == 0;
            if (r == 0 && col >= 1 && col <= 3) inner = dy % k == k - 1;
            if (r == height - 1 && col >= 1 && col <= 3) inner = dy % k == 0;
            s.Set(px, y * k + dy, inner ? Mix(c, kFace, 0.3) : c);
        }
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
    const int k = s.Scale();
    Mask crown, lines, red, white;
    int y = 3;
    for (std::string_view row : kArt) {
        for (size_t i = 0; i < row.size(); ++i) {
            const int x = 2 + int(i);
            if (k == 1) {
                if (row[i] == 'G') s.Set(x, y, kGreen);
                if (row[i] == 'R') s.Set(x, y, kRed);
                if (row[i] == 'W') s.Set(x, y, kWhite);
                continue;
            }
            if (y <= 12 && (row[i] == 'G' || row[i] == 'W')) crown.Set(x, y);
            if (y > 12 && row[i] == 'G') lines.Set(x, y);
            if (row[i] == 'R') red.Set(x, y);
            if (row[i] == 'W') white.Set(x, y);
        }
        ++y;
    }
    if (k == 1) return;
    // Finer: the crown a smooth dome, its dots round, the lines and legs drawn as strokes.
    s.Paint(SmoothShape(crown, k), kGreen);
    s.Paint(TracedLines(white, k, 1.1), kWhite);
    s.Paint(TracedLines(lines, k), kGreen);
    s.Paint(TracedLines(red, k), kRed);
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

// Felt: one colour or the other at random, grain by grain at the screen's own size.
void DrawFelt(Sprite s) {
    Lcg rng(0xE10);
    for (int y = 0; y < s.Side(); ++y)
        for (int x = 0; x < s.Side(); ++x)
            s.Set(x, y, rng.Pick(kFelt));
}

// The back of a tile: wood grain in vertical stripes, pale at the left to dark at the right,
// wavering a little down the tile; at finer sizes the stripes' edges and the fine grain lines
// are as thin as the screen's pixels.
void DrawBack(Sprite s) {
    static constexpr QRgb kGrain[] = {Hex(0xE4CFC4), Hex(0xCFA484), Hex(0xAF7A4F), Hex(0x8F5A24)};
    const int k = s.Scale();
    Lcg rng(0xE13);
    int wobble[kCell];
    for (int& w : wobble)
        w = rng.Below(3) - 1;
    for (int y = k; y < 31 * k; ++y) {
        for (int x = k; x < 31 * k; ++x) {
            const double u = s.U(x) - 0.5;
            const int row = y / k, column = x / k;
            double wave = wobble[(row / 3 + column / 5) % kCell];
            if (k > 1) {
                // Finer sizes let the grain sway from one step of its wobble to the next.
                const double along = (s.U(y) - 0.5) / 3;
                const int step = int(along);
                wave += (along - step) * (wobble[(step + 1 + column / 5) % kCell] -
                                          wobble[(step + column / 5) % kCell]);
                wave +=
                    wobble[(step + column / 5) % kCell] - wobble[(row / 3 + column / 5) % kCell];
            }
            const double pos = std::clamp(u + wave, 1.0, 30.0);
            s.Set(x, y, kGrain[std::min(3, int((pos - 1) * 4 / 30))]);
        }
    }
    // Fine darker grain lines.
    for (int x : {6, 11, 17, 23, 27})
        for (int y = 1; y <= 30; ++y)
            if (rng.Below(5)) {
                const int xx = x + wobble[(y / 4) % kCell];
                const int idx = std::min(3, (xx - 1) * 4 / 30 + 1);
                for (int dy = 0; dy < k; ++dy)
                    s.Set(xx * k + k / 2, y * k + dy, kGrain[idx]);
            }
    DrawOutline(s);
}

}  // namespace

QImage DrawBambooSheet(int scale) {
    QImage sheet = NewSheet(kSprites, scale);
    for (int n = 0; n <= 9; ++n)
        DrawTile(Sprite(sheet, n, scale), n);
    DrawFelt(Sprite(sheet, kFloor, scale));
    Sprite(sheet, kHole, scale).CopyFrom(Sprite(sheet, kFloor, scale));
    Sprite(sheet, kClue, scale).CopyFrom(Sprite(sheet, 0, scale));
    DrawBack(Sprite(sheet, kCorner, scale));
    return sheet;
}

}  // namespace makeart
