#pragma once

#include <QPainter>
#include <QPoint>

#include "platform/qt/qt_surface.h"
#include "platform/surface.h"

namespace tessaly {

// Sprites and rectangles drawn straight through a painter already open on a device, such as the
// board's widget in its paint event: the board's inner top-left pixel at `origin`, everything
// clipped to the board's 448 x 448 pixels there. A sprite is copied from the sheets exactly as
// QtSurface copies it onto the board's picture.
class PainterSurface final : public SpriteSurface {
  public:
    PainterSurface(QPainter& painter, const TileSheetImages& sheets, QPoint origin)
        : painter_(painter), sheets_(sheets), origin_(origin) {}

    void CopySprite(int sheet, int sprite, double x, double y) override;
    void FillRect(int left, int top, int width, int height, Rgb colour) override;

  private:
    QPainter& painter_;
    const TileSheetImages& sheets_;
    QPoint origin_;
    bool clipped_ = false;  // to the board, once something reached past its edge
};

}  // namespace tessaly
