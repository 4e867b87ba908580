#include "tools/make-art/glyphs.h"

#include <QTransform>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace makeart {

QPainterPath PlainDigit(int digit, const QRectF& box) {
    // Drawn in a unit box and mapped onto `box`.
    QPainterPath p;
    switch (digit) {
        case 0:
            p.addEllipse(QRectF(0, 0, 1, 1));
            break;
        case 1:
            p.moveTo(0.2, 0.22);
            p.lineTo(0.58, 0.0);
            p.lineTo(0.58, 1.0);
            break;
        case 2:
            p.arcMoveTo(QRectF(0.04, 0, 0.92, 0.56), 160);
            p.arcTo(QRectF(0.04, 0, 0.92, 0.56), 160, -200);
            p.lineTo(0.0, 1.0);
            p.lineTo(1.0, 1.0);
            break;
        case 3:
            p.arcMoveTo(QRectF(0.08, 0, 0.84, 0.48), 155);
            p.arcTo(QRectF(0.08, 0, 0.84, 0.48), 155, -245);
            p.arcTo(QRectF(0.0, 0.46, 1.0, 0.54), 90, -245);
            break;
        case 4:
            p.moveTo(0.74, 1.0);
            p.lineTo(0.74, 0.0);
            p.lineTo(0.0, 0.7);
            p.lineTo(1.0, 0.7);
            break;
        case 5:
            p.moveTo(0.92, 0.0);
            p.lineTo(0.16, 0.0);
            p.lineTo(0.08, 0.46);
            p.arcTo(QRectF(0.0, 0.36, 1.0, 0.64), 145, -290);
            break;
        case 6:
            p.moveTo(0.88, 0.04);
            p.quadTo(0.12, 0.08, 0.0, 0.7);
            p.addEllipse(QRectF(0.0, 0.4, 1.0, 0.6));
            break;
        case 7:
            p.moveTo(0.0, 0.0);
            p.lineTo(1.0, 0.0);
            p.lineTo(0.36, 1.0);
            break;
        case 8:
            p.addEllipse(QRectF(0.08, 0.0, 0.84, 0.46));
            p.addEllipse(QRectF(0.0, 0.46, 1.0, 0.54));
            break;
        case 9:
            p.addEllipse(QRectF(0.0, 0.0, 1.0, 0.6));
            p.moveTo(1.0, 0.3);
            p.quadTo(0.88, 0.92, 0.12, 0.96);
            break;
        default:
            break;
    }
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width(), box.height());
    return t.map(p);
}

Mask SegmentDigit(int digit, int x0, int y0, int x1, int y1, int t) {
    Mask m;
    const int ym = y0 + (y1 - y0 + 1 - t) / 2;                            // top of the middle bar
    const bool a = digit != 1 && digit != 4;                              // top
    const bool b = digit != 1 && digit != 5 && digit != 6;                // upper right
    const bool c = digit != 1 && digit != 2;                              // lower right
    const bool d = digit != 1 && digit != 4 && digit != 7;                // bottom
    const bool e = digit == 0 || digit == 2 || digit == 6 || digit == 8;  // lower left
    const bool f = digit == 0 || digit == 4 || digit == 5 || digit == 6 || digit == 8 ||
                   digit == 9;                              // upper left
    const bool g = digit != 0 && digit != 1 && digit != 7;  // middle
    if (a) m.Rect(x0, y0, x1, y0 + t - 1);
    if (d) m.Rect(x0, y1 - t + 1, x1, y1);
    if (g) m.Rect(x0, ym, x1, ym + t - 1);
    if (f) m.Rect(x0, y0, x0 + t - 1, ym + t - 1);
    if (e) m.Rect(x0, ym, x0 + t - 1, y1);
    if (b) m.Rect(x1 - t + 1, y0, x1, ym + t - 1);
    if (c) m.Rect(x1 - t + 1, ym, x1, y1);
    if (digit == 1) {
        // An upright stroke that kinks to the right near its foot.
        const int step = t / 2 + 1;
        const int left = (x0 + x1 + 1 - t - step) / 2;
        const int kink = y1 - (y1 - y0) / 4;
        m.Rect(left, y0, left + t - 1, kink);
        m.Rect(left + step, kink, left + step + t - 1, y1);
    }
    return m;
}

namespace {

struct Glyph {
    char ch;
    int top;  // first row relative to the top of the capitals
    std::vector<std::string_view> rows;
};

const std::vector<Glyph>& Face(Lettering face) {
    static const std::vector<Glyph> small = {
        {'T', 0, {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'e', 2, {".##.", "#..#", "####", "#...", ".###"}},
        {'s', 2, {".##", "#..", ".#.", "..#", "##."}},
        {'a', 2, {".##.", "...#", ".###", "#..#", ".###"}},
        {'l', 0, {"#", "#", "#", "#", "#", "#", "#"}},
        {'y', 2, {"#..#", "#..#", "#..#", ".###", "...#", "...#", ".##."}},
    };
    static const std::vector<Glyph> heavy = {
        {'T',
         0,
         {"######", "######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..",
          "..##.."}},
        {'e', 3, {".###.", "##.##", "#####", "##...", "##..#", ".###."}},
        {'s', 3, {".####", "##...", ".###.", "...##", "...##", "####."}},
        {'a', 3, {".###.", "...##", ".####", "##.##", "##.##", ".####"}},
        {'l', 0, {"##", "##", "##", "##", "##", "##", "##", "##", "##"}},
        {'y', 3, {"##.##", "##.##", "##.##", "##.##", ".####", "...##", "...##", "#..##", ".###."}},
    };
    return face == Lettering::kSmall ? small : heavy;
}

const Glyph& GlyphFor(char ch, Lettering face) {
    for (const Glyph& g : Face(face))
        if (g.ch == ch) return g;
    std::fprintf(stderr, "make-art: no letter '%c' in the lettering\n", ch);
    std::exit(1);
}

// A capital T lets the next lowercase letter tuck under its right arm.
int Kerning(char left, char right) {
    return left == 'T' && right != 'T' ? -1 : 0;
}

}  // namespace

Mask Letters(const QString& text, Lettering face, int x, int y, int* width) {
    Mask m;
    int pen = x;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i].toLatin1();
        const Glyph& g = GlyphFor(ch, face);
        const int w = int(g.rows[0].size());
        for (size_t r = 0; r < g.rows.size(); ++r)
            for (int c = 0; c < w; ++c)
                if (g.rows[r][size_t(c)] == '#') m.Set(pen + c, y + g.top + int(r));
        pen += w;
        if (i + 1 < text.size()) pen += 1 + Kerning(ch, text[i + 1].toLatin1());
    }
    if (width) *width = pen - x;
    return m;
}

int LettersWidth(const QString& text, Lettering face) {
    int w = 0;
    Letters(text, face, 0, 0, &w);
    return w;
}

QPainterPath VectorName(qreal left, qreal baseline, qreal xh, qreal* advance) {
    QPainterPath p;
    const qreal cap = xh * 1.45;  // height of T and l above the baseline
    const qreal desc = xh * 0.5;
    const qreal gap = xh * 0.28;
    qreal x = left;
    const qreal top = baseline - xh;
    // T
    const qreal tw = xh * 1.0;
    p.moveTo(x, baseline - cap);
    p.lineTo(x + tw, baseline - cap);
    p.moveTo(x + tw / 2, baseline - cap);
    p.lineTo(x + tw / 2, baseline);
    x += tw + gap * 0.4;
    // e
    const qreal ew = xh * 0.8;
    p.moveTo(x, top + xh / 2);
    p.lineTo(x + ew, top + xh / 2);
    p.arcTo(QRectF(x, top, ew, xh), 0, 300);
    x += ew + gap;
    // s, twice
    for (int i = 0; i < 2; ++i) {
        const qreal sw = xh * 0.66;
        const QRectF upper(x, top, sw, xh / 2);
        const QRectF lower(x, top + xh / 2, sw, xh / 2);
        p.arcMoveTo(upper, 20);
        p.arcTo(upper, 20, 250);
        p.arcTo(lower, 90, -250);
        x += sw + gap;
    }
    // a
    const qreal aw = xh * 0.8;
    p.addEllipse(QRectF(x, top, aw, xh));
    p.moveTo(x + aw, top);
    p.lineTo(x + aw, baseline);
    x += aw + gap;
    // l
    p.moveTo(x + gap * 0.2, baseline - cap);
    p.lineTo(x + gap * 0.2, baseline);
    x += gap * 0.2 + gap;
    // y
    const qreal yw = xh * 0.8;
    p.moveTo(x, top);
    p.lineTo(x + yw / 2, baseline);
    p.moveTo(x + yw, top);
    p.lineTo(x + yw * 0.25, baseline + desc);
    x += yw;
    if (advance) *advance = x - left;
    return p;
}

}  // namespace makeart
