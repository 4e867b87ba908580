#include "platform/qt/device_surface.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/qt/board_clip.h"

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
    const double side = kCellPixels * image.devicePixelRatio();
    const std::optional<EdgeCut> cut =
        CutAtTheBoardsEdge(image, QRectF(sprite * side, 0, side, side), tile, ratio_);
    if (!cut) return;
    // The part starts on a whole device pixel of the picture.
    const QPoint at(picture_.left() + static_cast<int>(std::lround(cut->Part.left() * ratio_)),
                    picture_.top() + static_cast<int>(std::lround(cut->Part.top() * ratio_)));
    painter_.drawImage(at, FlatView(cut->Image));
}

void DeviceSurface::FillRect(int left, int top, int width, int height, Rgb colour) {
    const std::optional<QRect> on = OnTheBoard(left, top, width, height);
    if (!on) return;
    const QRect device(QPoint(Device(on->left()), Device(on->top())),
                       QPoint(Device(on->right() + 1) - 1, Device(on->bottom() + 1) - 1));
    painter_.fillRect(device & picture_, QColor(colour.Red(), colour.Green(), colour.Blue()));
}

}  // namespace tessaly
