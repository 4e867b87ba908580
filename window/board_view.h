#pragma once

#include <QFrame>
#include <functional>

#include "platform/dimensions.h"
#include "platform/qt/qt_surface.h"
#include "play/play.h"
#include "view/draw_state.h"
#include "window/board_accessibility.h"

namespace tessaly {

// The board on the screen: shows the surface's retained picture inside a sunken border with the
// held tile and the cursor's ring drawn over it, turns pointer events and keys into the board's
// handlers, and is an accessible table.
class BoardView final : public QFrame {
  public:
    static constexpr int kBorder = 2;  // the sunken border, each side
    static constexpr int kSide = kBoardPixels + 2 * kBorder;

    BoardView(Play& play, QtSurface& surface, QWidget* parent);

    // Shows what the last operations drew, if they drew anything, and tells assistive technology
    // what they changed; then calls `shown`, if set.
    void ShowChanges(Operation operation = Operation::Other);
    std::function<void()> shown;
    // Where what each operation did is said to a screen reader.
    void SpeakThrough(Speech* speech) { accessibility_.SpeakThrough(speech); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // Asks for a repaint of just what the surface drew since the last time, and of where the
    // held tile or the ring moved.
    void PresentDrawn();
    QPointF Inner(const QMouseEvent* event) const;

    Play& play_;
    QtSurface& surface_;
    BoardAccessibility accessibility_;
    Overlay presented_;  // what the widget draws over the picture
};

}  // namespace tessaly
