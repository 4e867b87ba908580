#pragma once

#include <QFrame>

#include "platform/dimensions.h"
#include "platform/qt/qt_surface.h"
#include "play/play.h"
#include "window/board_accessibility.h"
#include "window/presenter.h"

class QAction;

namespace tessaly {

// The board on the screen: shows the surface's retained picture inside a sunken border with the
// held tile and the cursor's ring drawn over it, turns pointer events and keys into the board's
// operations, and is an accessible table.
class BoardView final : public QFrame {
  public:
    static constexpr int kBorder = 2;  // the sunken border, each side
    static constexpr int kSide = kBoardPixels + 2 * kBorder;

    BoardView(Play& play, QtSurface& surface, QWidget* parent);

    // What an operation of play did, shown: drawn, told to assistive technology, and the undo
    // and redo actions set as the history now stands (see Presenter).
    void Show(const Report& report) { presenter_.Show(report); }
    // The same, with assistive technology told nothing.
    void Draw(const Report& report) { presenter_.Draw(report); }
    void FollowHistoryWith(QAction* undo, QAction* redo) {
        presenter_.FollowHistoryWith(undo, redo);
    }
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
    QPointF Inner(const QMouseEvent* event) const;

    Play& play_;
    QtSurface& surface_;
    BoardAccessibility accessibility_;
    Presenter presenter_;
};

}  // namespace tessaly
