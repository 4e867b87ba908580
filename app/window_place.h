#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tessaly {

// Where the window's outer corner goes when it comes back to `corner`: exactly there while enough
// of its title bar (the top `titleHeight` pixels of a frame of `frame` size) to grab lies on one
// of the screens (a third of its width and at least 48 pixels, half its height), otherwise onto
// the nearest screen, as much of the window on it as fits.
QPoint PlaceOnScreens(QPoint corner, QSize frame, int titleHeight, const QList<QRect>& screens);

// Puts the outer corner of `window`, shown, back at `corner`, where the platform lets programs
// place their windows: at once, the title bar's height guessed, and again once the window
// manager has framed the window, with the real one (PlaceOnScreens).
void PlaceFrameAt(QWidget& window, QPoint corner);

}  // namespace tessaly
