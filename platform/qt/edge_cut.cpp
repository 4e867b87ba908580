#include "platform/qt/edge_cut.h"

#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>

#include "platform/dimensions.h"

namespace tessaly {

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
