#pragma once

#include <QPointer>

#include "platform/qt/qt_surface.h"
#include "play/play.h"
#include "play/report.h"
#include "view/draw_state.h"
#include "window/board_accessibility.h"

class QAction;

namespace tessaly {

class BoardView;

// Takes what each operation of play did, its report, to everyone who shows it: the redraw rule
// draws on the board's picture just what differs from what the picture shows; the board widget
// repaints just those rectangles and where the held tile and the cursor's ring moved over it, and
// follows the pointer only while a tile is held; the accessible board and the narration hear what
// changed; undo and redo are enabled as the history now stands.
class Presenter {
  public:
    Presenter(const Play& play, QtSurface& surface, BoardView& board,
              BoardAccessibility& accessibility);

    void Show(const Report& report);
    // The picture and the widget alone; the accessible board is told later, with Announce.
    void Draw(const Report& report);
    void Announce(const Report& report);

    // Draws from now on on `surface`, whose picture shows `shown` (the board at another ratio,
    // kept from when it was last in use); the caller draws and shows the widget again.
    void Use(QtSurface& surface, DrawState& shown) {
        surface_ = &surface;
        picture_ = &shown;
    }

    // The numbers and the ring drawn from the next Draw on in this style.
    void UseNumberStyle(NumberStyle style) { style_ = style; }

    // What the widget draws over the picture: the held tile and the ring, as last shown.
    const Overlay& Over() const { return over_; }
    // The actions enabled while there is something to undo or redo, or a tile in hand, which
    // either puts back.
    void FollowHistoryWith(QAction* undo, QAction* redo);

  private:
    void ShowHistory();

    const Play& play_;
    QtSurface* surface_;
    BoardView& board_;
    BoardAccessibility& accessibility_;
    DrawState own_;
    DrawState* picture_ = &own_;  // what the board's picture shows
    Overlay over_;
    NumberStyle style_ = NumberStyle::Plain;
    QPointer<QAction> undo_;
    QPointer<QAction> redo_;
};

}  // namespace tessaly
