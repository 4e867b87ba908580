#include "platform/qt/device_surface.h"

#include <QColor>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace tessaly {

QImage FlatView(const QImage& picture) {
    return QImage(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                  picture.format());
}

const QImage& FlatSheets::Of(const TileSheetImages& sheets, int sheet) {
    const auto i = static_cast<size_t>(sheet);
    const qint64 key = sheets[i].cacheKey();
    if (keys_[i] != key) {
        flat_[i] = FlatView(sheets[i]);
        keys_[i] = key;
    }
    return flat_[i];
}

void DeviceSurface::CopySprite(int sheet, int sprite, double x, double y) {
    const std::optional<QRect> target = SpriteTarget(sheet, sprite, x, y);
    if (!target) return;
    const QImage& image = sheets_[static_cast<size_t>(sheet)];
    if (image.isNull()) return;
    const QPoint at(Device(target->left()), Device(target->top()));
    const double side = kCellPixels * image.devicePixelRatio();
    const QRect board(0, 0, kBoardPixels, kBoardPixels);
    const auto whole = [this](double v) { return v * ratio_ == std::floor(v * ratio_); };
    if (!Contains(board, *target) &&
        !(whole(border_ + target->left()) && whole(border_ + target->top()))) {
        return CopyPastTheEdge(image, sprite, *target);
    }
    if (image.devicePixelRatio() == ratio_ && side == std::floor(side)) {
        const auto whole = static_cast<int>(side);
        const QRect shown = QRect(at, QSize(whole, whole)) & picture_;
        if (shown.isEmpty()) return;
        painter_.drawImage(shown.topLeft(), flat_.Of(sheets_, sheet),
                           shown.translated(sprite * whole - at.x(), -at.y()));
        return;
    }
    // A sheet of another ratio is scaled to the sprite's device pixels, pixel for pixel.
    const QRect device(at,
                       QPoint(Device(target->right() + 1) - 1, Device(target->bottom() + 1) - 1));
    painter_.save();
    painter_.setClipRect(picture_, Qt::IntersectClip);
    painter_.drawImage(QRectF(device), image, QRectF(sprite * side, 0, side, side));
    painter_.restore();
}

void DeviceSurface::CopyPastTheEdge(const QImage& image, int sprite, const QRect& tile) {
    // Past the board's edge at a fraction of a device pixel, a picture of the board that ends at
    // that edge cuts the sprite at a device pixel of its own reckoning, not where a clip would:
    // so it is cut as on such a picture, one of whole device pixels round the tile's part on the
    // board, with the board's edge for its edge, and that is laid over the widget.
    const double side = kCellPixels * image.devicePixelRatio();
    const auto whole = [this](int v) { return v * ratio_ == std::floor(v * ratio_); };
    int step = 1;
    while (step < kCellPixels && !whole(step))
        step *= 2;
    const QRect board(0, 0, kBoardPixels, kBoardPixels);
    const QRect on = tile & board;
    if (on.isEmpty()) return;
    const auto down = [step](int v) { return v / step * step; };  // v is never negative here
    const auto up = [step](int v) { return (v + step - 1) / step * step; };
    const QRect part =
        QRect(QPoint(down(std::max(on.left() - 1, 0)), down(std::max(on.top() - 1, 0))),
              QPoint(up(on.right() + 2) - 1, up(on.bottom() + 2) - 1)) &
        board;
    QImage cut(static_cast<int>(std::lround(part.width() * ratio_)),
               static_cast<int>(std::lround(part.height() * ratio_)),
               QImage::Format_ARGB32_Premultiplied);
    cut.setDevicePixelRatio(ratio_);
    cut.fill(Qt::transparent);
    {
        QPainter painter(&cut);
        painter.drawImage(QPointF(tile.topLeft() - part.topLeft()), image,
                          QRectF(sprite * side, 0, side, side));
    }
    // The part starts on a whole device pixel of the picture.
    const QPoint at(picture_.left() + static_cast<int>(std::lround(part.left() * ratio_)),
                    picture_.top() + static_cast<int>(std::lround(part.top() * ratio_)));
    painter_.drawImage(at, FlatView(cut));
}

void DeviceSurface::FillRect(int left, int top, int width, int height, Rgb colour) {
    if (width <= 0 || height <= 0) return;
    const int64_t right = std::min<int64_t>(int64_t{left} + width, kBoardPixels);
    const int64_t bottom = std::min<int64_t>(int64_t{top} + height, kBoardPixels);
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    if (right <= x0 || bottom <= y0) return;
    const QRect device(
        QPoint(Device(x0), Device(y0)),
        QPoint(Device(static_cast<double>(right)) - 1, Device(static_cast<double>(bottom)) - 1));
    painter_.fillRect(device & picture_, QColor(colour.Red(), colour.Green(), colour.Blue()));
}

}  // namespace tessaly
