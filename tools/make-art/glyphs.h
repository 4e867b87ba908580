#pragma once

// The numerals and the lettering of the game's name, drawn from code so that every theme has the
// figure style it is known by, independent of the fonts a machine happens to have.

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include "tools/make-art/canvas.h"

namespace makeart {

// An upright plain figure 0 to 9 as a centre line filling `box` (used stroked).
QPainterPath PlainDigit(int digit, const QRectF& box);

// A squared figure 0 to 9 built of straight bars `thickness` pixels thick and meeting at right
// angles, filling the box x0..x1, y0..y1 (inclusive, logical pixels), like the segments of a
// display joined up; the mask is at `scale`.
Mask SegmentDigit(int digit, int x0, int y0, int x1, int y1, int thickness, int scale = 1);

// The pixel lettering of the game's name. The small face is one pixel thick with 7-pixel
// capitals; the heavy face two pixels thick with 9-pixel capitals.
enum class Lettering { kSmall, kHeavy };

// Draws `text` (letters of "Tessaly" and "T" only) with its top-left at logical (x, y); returns
// the mask at `scale` and sets `width` to the logical pixels it spans. `y` is the top of the
// capitals. At 1x the letters are the pixel lettering; at larger scales the same letters are
// drawn as strokes at the finer size, on the same advances.
Mask Letters(const QString& text, Lettering face, int x, int y, int* width = nullptr,
             int scale = 1);
int LettersWidth(const QString& text, Lettering face);

// The game's name as centre lines for smooth drawing at large sizes: `x_height` pixels high
// lowercase with its baseline at `baseline`, starting at `left`; returns the path and sets
// `advance` to its width.
QPainterPath VectorName(qreal left, qreal baseline, qreal x_height, qreal* advance);

}  // namespace makeart
