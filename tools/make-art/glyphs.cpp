/*
 * Builds digits and lettering, either as paths or as finished masks. PlainDigit and VectorName
 * return centre lines that get their weight from a pen applied later, while SegmentDigit and
 * Letters return masks. Letters looks up the pixel glyph of each character at every scale and
 * advances by its width, so a text has the same logical layout at all sizes. At scale 1 it copies
 * the glyph's pixels; at finer scales it gathers StrokedLetter outlines and thresholds them
 * together. A character without a glyph ends the program.
 */
#include "tools/make-art/glyphs.h"

#include <QPainterPathStroker>
#include <QTransform>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace makeart {

// The box bounds the centre lines, so a pen used on the result reaches half its width beyond it.
// The path is mapped before any stroking, so an uneven box stretches the shape but not the pen. A
// value outside 0 to 9 gives an empty path.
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
            // Qt measures angles counter-clockwise from three o'clock, so a negative sweep runs
            // clockwise: from 160, upper left, over the top to -40, lower right. Without
            // arcMoveTo, arcTo would first draw a line from the origin.
            p.arcMoveTo(QRectF(0.04, 0, 0.92, 0.56), 160);
            p.arcTo(QRectF(0.04, 0, 0.92, 0.56), 160, -200);
            p.lineTo(0.0, 1.0);
            p.lineTo(1.0, 1.0);
            break;
        case 3:
            p.arcMoveTo(QRectF(0.08, 0, 0.84, 0.48), 155);
            p.arcTo(QRectF(0.08, 0, 0.84, 0.48), 155, -245);
            // The upper arc ends at 155 - 245 = -90, the bottom of its ellipse, and this one
            // starts at 90, the top of its own. Both points have x = 0.5, so the short line arcTo
            // adds between them is upright.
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
            // The bowl starts close to the end of the previous line, so the joining piece is
            // short, and it sweeps clockwise to -145 at the lower left.
            p.arcTo(QRectF(0.0, 0.36, 1.0, 0.64), 145, -290);
            break;
        case 6:
            p.moveTo(0.88, 0.04);
            // The curve ends at (0, 0.7), the leftmost point of the ellipse, so that stem and bowl
            // touch.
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
            // Starts at the rightmost point of the ellipse, so the tail grows out of the bowl.
            p.moveTo(1.0, 0.3);
            p.quadTo(0.88, 0.92, 0.12, 0.96);
            break;
        default:
            break;
    }
    QTransform t;
    t.translate(box.left(), box.top());
    // QTransform applies the latest call first, so points are scaled and then moved. In a box with
    // left 4 and width 10, x = 0.5 lands at 9.
    t.scale(box.width(), box.height());
    return t.map(p);
}

// The corners are inclusive and t is the thickness of the bars, all in logical pixels.
Mask SegmentDigit(int digit, int x0, int y0, int x1, int y1, int t, int scale) {
    // Laid out in logical pixels; each bar covers whole logical pixels at any scale.
    Mask m(kCell * scale);
    const auto rect = [&](int ax, int ay, int bx, int by) {
        // Inclusive logical corners become inclusive device corners: columns 2 to 4 at scale 3
        // cover 6 to 14.
        m.Rect(ax * scale, ay * scale, bx * scale + scale - 1, by * scale + scale - 1);
    };
    // Centres the bar in whole pixels: y0 = 0, y1 = 12, t = 3 gives 5, so rows 5 to 7 with five
    // rows on either side. An odd spare row goes below.
    const int ym = y0 + (y1 - y0 + 1 - t) / 2;                            // top of the middle bar
    // The digit 1 is left out of every segment because it is drawn separately at the end.
    const bool a = digit != 1 && digit != 4;                              // top
    const bool b = digit != 1 && digit != 5 && digit != 6;                // upper right
    const bool c = digit != 1 && digit != 2;                              // lower right
    const bool d = digit != 1 && digit != 4 && digit != 7;                // bottom
    const bool e = digit == 0 || digit == 2 || digit == 6 || digit == 8;  // lower left
    const bool f = digit == 0 || digit == 4 || digit == 5 || digit == 6 || digit == 8 ||
                   digit == 9;                              // upper left
    const bool g = digit != 0 && digit != 1 && digit != 7;  // middle
    if (a) rect(x0, y0, x1, y0 + t - 1);
    if (d) rect(x0, y1 - t + 1, x1, y1);
    if (g) rect(x0, ym, x1, ym + t - 1);
    // Upper and lower side bars both run through the full height of the middle bar, so a 0, which
    // has no middle bar, still gets unbroken sides.
    if (f) rect(x0, y0, x0 + t - 1, ym + t - 1);
    if (e) rect(x0, ym, x0 + t - 1, y1);
    if (b) rect(x1 - t + 1, y0, x1, ym + t - 1);
    if (c) rect(x1 - t + 1, ym, x1, y1);
    if (digit == 1) {
        // An upright stroke that kinks to the right near its foot.
        const int step = t / 2 + 1;
        // Centres the stroke and its sideways step as one shape. With x0 = 0, x1 = 8 and t = 3 the
        // step is 2 and left is 2: the upper part takes columns 2 to 4, the foot 4 to 6.
        const int left = (x0 + x1 + 1 - t - step) / 2;
        // Both parts include this row, which joins them.
        const int kink = y1 - (y1 - y0) / 4;
        rect(left, y0, left + t - 1, kink);
        rect(left + step, kink, left + step + t - 1, y1);
    }
    return m;
}

namespace {

// One pixel letter, with '#' for a set pixel. Its rows must be equally long, because Letters takes
// the width from the first one.
struct Glyph {
    char ch;
    int top;  // first row relative to the top of the capitals
    std::vector<std::string_view> rows;
};

// The tables are built on first use and live until the program ends, so references into them stay
// valid. A new letter needs rows in both faces and a case in StrokedLetter.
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

// Ends the program rather than reporting a missing letter, so callers can use the result
// unchecked.
const Glyph& GlyphFor(char ch, Lettering face) {
    for (const Glyph& g : Face(face))
        if (g.ch == ch) return g;
    std::fprintf(stderr, "make-art: no letter '%c' in the lettering\n", ch);
    std::exit(1);
}

// A capital T lets the next lowercase letter tuck under its right arm.
int Kerning(char left, char right) {
    // The -1 cancels the one-pixel gap that Letters puts between glyphs.
    return left == 'T' && right != 'T' ? -1 : 0;
}

// The same letters as strokes for the finer sizes, in logical pixels from the glyph's top-left
// (the top of the capitals). The small face is stroked one pixel wide. The heavy face's upright
// strokes are two pixels wide and its level ones one, like its pixel letters: its centre lines
// are stroked one pixel wide in a frame of half the width, then widened.
QPainterPath StrokedLetter(char ch, Lettering face) {
    QPainterPath p;
    // The heavy T relies on this: its two rectangles overlap where arm and stem cross.
    p.setFillRule(Qt::WindingFill);  // overlapping parts stay filled
    const bool small = face == Lettering::kSmall;
    switch (ch) {
        case 'T':
            if (!small) {
                p.addRect(0, 0, 6, 2);
                p.addRect(2, 0, 2, 9);
                return p;  // filled as it stands
            }
            // Centre lines lie on half pixels so that the one-pixel pen fills whole rows and
            // columns: y = 0.5 covers 0 to 1. The flat caps stop exactly at the end points, here
            // at 7, the height of the pixel letter.
            p.moveTo(0, 0.5);
            p.lineTo(5, 0.5);
            p.moveTo(2.5, 0.5);
            p.lineTo(2.5, 7);
            break;
        case 'l':
            if (!small) {
                p.addRect(0, 0, 2, 9);
                return p;
            }
            p.moveTo(0.5, 0);
            p.lineTo(0.5, 7);
            break;
        case 'e':
            if (small) {
                p.moveTo(0, 4.5);
                p.lineTo(3.5, 4.5);
                // The arc starts at (3.5, 4.5), where the bar ends, and runs over the top and
                // round the left, leaving the gap at the lower right.
                p.arcMoveTo(QRectF(0.5, 2.5, 3, 4), 0);
                p.arcTo(QRectF(0.5, 2.5, 3, 4), 0, 315);
            } else {
                p.moveTo(0, 5.5);
                p.lineTo(5, 5.5);
                p.moveTo(4, 5.5);
                p.lineTo(4, 4.5);
                p.quadTo(4, 3.5, 2.5, 3.5);
                p.quadTo(1, 3.5, 1, 4.5);
                p.lineTo(1, 7.5);
                p.quadTo(1, 8.5, 2.5, 8.5);
                p.quadTo(4, 8.5, 4.5, 7.5);
            }
            break;
        case 's':
            if (small) {
                p.moveTo(3, 2.5);
                p.lineTo(1.5, 2.5);
                p.quadTo(0.5, 2.5, 0.5, 3.5);
                p.quadTo(0.5, 4.5, 1.5, 4.5);
                p.quadTo(2.5, 4.5, 2.5, 5.5);
                p.quadTo(2.5, 6.5, 1.5, 6.5);
                p.lineTo(0, 6.5);
            } else {
                p.moveTo(5, 3.5);
                p.lineTo(2, 3.5);
                p.quadTo(1, 3.5, 1, 4.5);
                p.quadTo(1, 5.5, 2, 5.5);
                p.lineTo(3, 5.5);
                p.quadTo(4, 5.5, 4, 6.5);
                p.lineTo(4, 7.5);
                p.quadTo(4, 8.5, 3, 8.5);
                p.lineTo(0, 8.5);
            }
            break;
        case 'a':
            if (small) {
                p.moveTo(1, 2.5);
                p.lineTo(2.5, 2.5);
                p.quadTo(3.5, 2.5, 3.5, 3.5);
                p.lineTo(3.5, 7);
                p.moveTo(3.5, 4.5);
                p.lineTo(1.5, 4.5);
                // The bowl leaves the stem at 4.5 and returns to it at 6.5, which closes the
                // shape.
                p.quadTo(0.5, 4.5, 0.5, 5.5);
                p.quadTo(0.5, 6.5, 1.5, 6.5);
                p.lineTo(3.5, 6.5);
            } else {
                p.moveTo(1, 3.5);
                p.lineTo(3, 3.5);
                p.quadTo(4, 3.5, 4, 4.5);
                p.lineTo(4, 9);
                p.moveTo(4, 5.5);
                p.lineTo(2, 5.5);
                p.quadTo(1, 5.5, 1, 6.5);
                p.lineTo(1, 7.5);
                p.quadTo(1, 8.5, 2, 8.5);
                p.lineTo(4, 8.5);
            }
            break;
        case 'y':
            if (small) {
                // The letter spans 2 to 9, like the pixel glyph with its seven rows from row 2;
                // the part below 7 is the tail.
                p.moveTo(0.5, 2);
                p.lineTo(0.5, 4.5);
                p.quadTo(0.5, 5.5, 1.5, 5.5);
                p.lineTo(3.5, 5.5);
                p.moveTo(3.5, 2);
                p.lineTo(3.5, 7.5);
                p.quadTo(3.5, 8.5, 2.5, 8.5);
                p.lineTo(1, 8.5);
            } else {
                p.moveTo(1, 3);
                p.lineTo(1, 6.5);
                p.quadTo(1, 7.5, 2, 7.5);
                p.lineTo(4, 7.5);
                p.moveTo(4, 3);
                p.lineTo(4, 10.5);
                p.quadTo(4, 11.5, 2.5, 11.5);
                p.quadTo(1, 11.5, 0.5, 10.5);
            }
            break;
        default:
            std::fprintf(stderr, "make-art: no letter '%c' in the lettering\n", ch);
            std::exit(1);
    }
    QPainterPathStroker pen;
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (small) return pen.createStroke(p);
    // Halving x before stroking and doubling it afterwards widens only the uprights. An upright at
    // x = 4 goes to 2, is stroked from 1.5 to 2.5 and comes back as 3 to 5, while a level line
    // keeps its height of one pixel. That is why heavy uprights are placed on whole pixels.
    return QTransform::fromScale(2, 1).map(pen.createStroke(QTransform::fromScale(0.5, 1).map(p)));
}

}  // namespace

// x and y give the top-left of the capitals in logical pixels, and width may be null. Empty text
// gives an empty mask and width 0.
Mask Letters(const QString& text, Lettering face, int x, int y, int* width, int scale) {
    Mask m(kCell * scale);
    QPainterPath strokes;
    strokes.setFillRule(Qt::WindingFill);  // a kerned letter may overlap its neighbour
    int pen = x;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i].toLatin1();
        const Glyph& g = GlyphFor(ch, face);
        // Taken from the pixel rows at finer scales too, so the strokes must fit the same width.
        const int w = int(g.rows[0].size());
        if (scale == 1) {
            for (size_t r = 0; r < g.rows.size(); ++r)
                for (int c = 0; c < w; ++c)
                    if (g.rows[r][size_t(c)] == '#') m.Set(pen + c, y + g.top + int(r));
        } else {
            strokes.addPath(StrokedLetter(ch, face).translated(pen, y));
        }
        pen += w;
        // The gap goes only between letters, so the width has no trailing space. In the small face
        // 'T' and 'e' take 5 + 0 + 4 = 9, 'e' and 'l' take 4 + 1 + 1 = 6.
        if (i + 1 < text.size()) pen += 1 + Kerning(ch, text[i + 1].toLatin1());
    }
    if (width) *width = pen - x;
    if (scale == 1) return m;
    // Half covered or more: the letters keep the weight of the pixel ones.
    return MaskFromPathCoverage(strokes.simplified(), 0.5, scale);
}

// Lays the text out at scale 1 and discards the mask. Pixels beyond the mask are dropped but the
// pen still advances, so the width also holds for text wider than a sprite.
int LettersWidth(const QString& text, Lettering face) {
    int w = 0;
    Letters(text, face, 0, 0, &w);
    return w;
}

// Spells a fixed word, with every measure a multiple of xh, so it scales as a whole. With xh = 10
// the capitals rise 14.5 above the baseline and the tail falls 5 below it.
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
    // Angle 0 is the right end of the bar just drawn, so the arc continues from it without an
    // extra line.
    p.arcTo(QRectF(x, top, ew, xh), 0, 300);
    x += ew + gap;
    // s, twice
    for (int i = 0; i < 2; ++i) {
        const qreal sw = xh * 0.66;
        const QRectF upper(x, top, sw, xh / 2);
        const QRectF lower(x, top + xh / 2, sw, xh / 2);
        p.arcMoveTo(upper, 20);
        p.arcTo(upper, 20, 250);
        // The upper arc ends at 20 + 250 = 270, its lowest point, which is also the top of the
        // lower ellipse, so the two halves form one line.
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
    // With the tail at half of xh, this long stroke crosses the baseline at x + yw / 2, exactly
    // where the short arm ends. Changing desc or the 0.25 alone would pull them apart.
    p.lineTo(x + yw * 0.25, baseline + desc);
    x += yw;
    // Measured between centre lines without a final gap, so the pen's own width is not included.
    // For xh = 10 it is 62.88.
    if (advance) *advance = x - left;
    return p;
}

}  // namespace makeart
