#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>
#include <cmath>

#include "platform/qt/qt_surface.h"
#include "platform/surface.h"

namespace tessaly {

// Where a coordinate of the board's widget lands in device pixels at a ratio: to the nearest, a
// half up, as Qt places a logical coordinate. The widget's coordinates are the board's pixels
// with its border before them.
inline int OnDevicePixel(double v, double ratio) {
    return static_cast<int>(std::floor(v * ratio + 0.5));
}

// A picture of a device pixel ratio seen as one of ratio 1: the same pixels, no copy, so that a
// painter working in device pixels copies it as it stands. Kept, it follows what the picture's
// painter draws.
QImage FlatView(const QImage& picture);

// The flat views of the tile sheets, made again only when a sheet was replaced.
class FlatSheets {
  public:
    const QImage& Of(const TileSheetImages& sheets, int sheet);

  private:
    std::array<QImage, kTileSets> flat_;
    std::array<qint64, kTileSets> keys_{};
};

// Sprites and rectangles drawn through a painter that works in device pixels (its world transform
// undoes the high-DPI scale), as the board's widget draws what lies over its picture: the
// board's pixel v (logical, as the rules place it) lands on device pixel
// OnDevicePixel(border + v, ratio), and everything is clipped to the picture's device pixels.
// A sprite of a sheet made for the ratio is copied as it stands.
class DeviceSurface final : public SpriteSurface {
  public:
    DeviceSurface(QPainter& painter, const TileSheetImages& sheets, FlatSheets& flat, double border,
                  double ratio, const QRect& picture)
        : painter_(painter),
          sheets_(sheets),
          flat_(flat),
          border_(border),
          ratio_(ratio),
          picture_(picture) {}

    void CopySprite(int sheet, int sprite, double x, double y) override;
    void FillRect(int left, int top, int width, int height, Rgb colour) override;

  private:
    void CopyPastTheEdge(const QImage& image, int sprite, const QRect& tile);
    int Device(double v) const { return OnDevicePixel(border_ + v, ratio_); }

    QPainter& painter_;
    const TileSheetImages& sheets_;
    FlatSheets& flat_;
    double border_;
    double ratio_;
    QRect picture_;  // in device pixels
};

}  // namespace tessaly
