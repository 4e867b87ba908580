#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tessaly {

// Where the window's outer corner goes when it comes back to `corner`: exactly there while any
// of its title bar (the top `titleHeight` pixels of a frame of `frame` size) lies on one of the
// screens, otherwise onto the nearest screen, as much of the window on it as fits.
QPoint PlaceOnScreens(QPoint corner, QSize frame, int titleHeight, const QList<QRect>& screens);

}  // namespace tessaly
