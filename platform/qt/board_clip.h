#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <optional>

namespace tessaly {

// The part of a rectangle of board pixels that lies on the board; none when no pixel of it does.
std::optional<QRect> OnTheBoard(int left, int top, int width, int height);

// A sprite past the board's edge at a fraction of a device pixel: a picture of the board that
// ends at that edge cuts it at a device pixel of its own reckoning, not where a clip would. So it
// is cut as on such a picture, one of whole device pixels round the tile's part on the board, with
// the board's edge for its edge; the caller lays `Image` over its target at `Part`'s place.
struct EdgeCut {
    QImage Image;  // at `ratio`, transparent round the sprite
    QRect Part;    // the board pixels it covers
};

// `source` is the sprite's rectangle in `image`, `tile` where it lies in board pixels; none when
// no pixel of it is on the board.
std::optional<EdgeCut> CutAtTheBoardsEdge(const QImage& image, const QRectF& source,
                                          const QRect& tile, double ratio);

}  // namespace tessaly
