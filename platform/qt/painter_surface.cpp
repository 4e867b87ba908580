#include "platform/qt/painter_surface.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tessaly {

void PainterSurface::CopySprite(int sheet, int sprite, double x, double y) {
    const std::optional<QRect> target = SpriteTarget(sheet, sprite, x, y);
    if (!target) return;
    const QImage& image = sheets_[static_cast<size_t>(sheet)];
    if (image.isNull()) return;
    const double side = kCellPixels * image.devicePixelRatio();
    const QRectF source(sprite * side, 0, side, side);
    const QRect tile = *target;
    const QRect board(0, 0, kBoardPixels, kBoardPixels);
    if (board.contains(tile)) {
        painter_.drawImage(QPointF(origin_ + tile.topLeft()), image, source);
        return;
    }
    if (!clipped_) {
        painter_.setClipRect(QRect(origin_, board.size()), Qt::IntersectClip);
        clipped_ = true;
    }
    const double ratio = painter_.device() ? painter_.device()->devicePixelRatio() : 1.0;
    const auto whole = [ratio](int v) { return v * ratio == std::floor(v * ratio); };
    if (whole(origin_.x() + tile.left()) && whole(origin_.y() + tile.top())) {
        painter_.drawImage(QPointF(origin_ + tile.topLeft()), image, source);
        return;
    }
    // Past the board's edge at a fraction of a device pixel, a picture that ends at that edge
    // cuts the sprite at a device pixel of its own reckoning, not where a clip would: so it is
    // cut as on such a picture, one of whole device pixels round the tile's part on the board,
    // with the board's edge for its edge, and that is laid over the widget.
    int step = 1;
    while (step < kCellPixels && !whole(step))
        step *= 2;
    const QRect on = tile & board;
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
    painter_.drawImage(QPointF(origin_ + part.topLeft()), cut);
}

void PainterSurface::FillRect(int left, int top, int width, int height, Rgb colour) {
    if (width <= 0 || height <= 0) return;
    const int64_t right = std::min<int64_t>(int64_t{left} + width, kBoardPixels);
    const int64_t bottom = std::min<int64_t>(int64_t{top} + height, kBoardPixels);
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    if (right <= x0 || bottom <= y0) return;
    painter_.fillRect(QRect(origin_.x() + x0, origin_.y() + y0, static_cast<int>(right - x0),
                            static_cast<int>(bottom - y0)),
                      QColor(colour.Red(), colour.Green(), colour.Blue()));
}

}  // namespace tessaly
