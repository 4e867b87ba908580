#include "platform/qt/painter_surface.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/qt/board_clip.h"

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
    // Past the board's edge at a fraction of a device pixel: cut as a picture of the board cuts it.
    if (const std::optional<EdgeCut> cut = CutAtTheBoardsEdge(image, source, tile, ratio))
        painter_.drawImage(QPointF(origin_ + cut->Part.topLeft()), cut->Image);
}

void PainterSurface::FillRect(int left, int top, int width, int height, Rgb colour) {
    const std::optional<QRect> on = OnTheBoard(left, top, width, height);
    if (!on) return;
    painter_.fillRect(on->translated(origin_), QColor(colour.Red(), colour.Green(), colour.Blue()));
}

}  // namespace tessaly
