#include "platform/qt/board_clip.h"

#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/dimensions.h"

namespace tessaly {

std::optional<QRect> OnTheBoard(int left, int top, int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const int64_t right = std::min<int64_t>(int64_t{left} + width, kBoardPixels);
    const int64_t bottom = std::min<int64_t>(int64_t{top} + height, kBoardPixels);
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    if (right <= x0 || bottom <= y0) return std::nullopt;
    return QRect(x0, y0, static_cast<int>(right - x0), static_cast<int>(bottom - y0));
}

std::optional<EdgeCut> CutAtTheBoardsEdge(const QImage& image, const QRectF& source,
                                          const QRect& tile, double ratio) {
    const QRect board(0, 0, kBoardPixels, kBoardPixels);
    const QRect on = tile & board;
    if (on.isEmpty()) return std::nullopt;
    // The smallest step of board pixels that is a whole number of device pixels.
    const auto whole = [ratio](int v) { return v * ratio == std::floor(v * ratio); };
    int step = 1;
    while (step < kCellPixels && !whole(step))
        step *= 2;
    const auto down = [step](int v) { return v / step * step; };  // v is never negative here
    const auto up = [step](int v) { return (v + step - 1) / step * step; };
    const QRect part =
        QRect(QPoint(down(std::max(on.left() - 1, 0)), down(std::max(on.top() - 1, 0))),
              QPoint(up(on.right() + 2) - 1, up(on.bottom() + 2) - 1)) &
        board;
    QImage cut(static_cast<int>(std::lround(part.width() * ratio)),
               static_cast<int>(std::lround(part.height() * ratio)),
               QImage::Format_ARGB32_Premultiplied);
    cut.setDevicePixelRatio(ratio);
    cut.fill(Qt::transparent);
    {
        QPainter painter(&cut);
        painter.drawImage(QPointF(tile.topLeft() - part.topLeft()), image, source);
    }
    return EdgeCut{cut, part};
}

}  // namespace tessaly
