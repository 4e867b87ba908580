#include "window/presenter.h"

#include <QAction>
#include <QRect>
#include <QWidget>
#include <cmath>

namespace tessaly {
namespace {

// Out to whole device pixels: at a ratio such as 1.5 a rectangle of odd pixels would repaint
// only part of its edge's device pixels, and leave the rest as they were. To a step of logical
// pixels that is a whole number of device pixels, whole cells at worst.
QRect OnDevicePixels(const QRect& r, qreal ratio) {
    int step = 1;
    while (step < kCellPixels && step * ratio != std::floor(step * ratio))
        step *= 2;
    if (step == 1) return r;
    const auto down = [step](int v) { return v / step * step; };  // v is never negative
    const auto up = [step](int v) { return (v + step - 1) / step * step; };
    return QRect(QPoint(down(r.left()), down(r.top())),
                 QPoint(up(r.right() + 1) - 1, up(r.bottom() + 1) - 1));
}

}  // namespace

Presenter::Presenter(const Play& play, QtSurface& surface, QWidget& board,
                     BoardAccessibility& accessibility)
    : play_(play), surface_(surface), board_(board), accessibility_(accessibility) {}

void Presenter::Show(const Report& report) {
    Draw(report);
    Announce(report);
    ShowHistory();
}

void Presenter::Draw(const Report& report) {
    if (report.Afresh) picture_.Forget();
    Redraw(surface_, picture_, play_.Picture());
    // Only what was drawn is shown again, and where the tile or the ring over it moved: a drag
    // motion draws nothing on the picture and shows the tile's old and new places alone.
    const QPoint inner = board_.contentsRect().topLeft();
    const qreal ratio = surface_.Image().devicePixelRatio();
    for (const QRect& drawn : surface_.TakeChanges())
        board_.update(OnDevicePixels(drawn, ratio).translated(inner));
    const Overlay over = OverlayOf(picture_);
    for (const PixelRect& moved : OverlayChanges(over_, over)) {
        const QRect r(moved.Left, moved.Top, moved.Width, moved.Height);
        board_.update(OnDevicePixels(r, ratio).translated(inner));
    }
    over_ = over;
    // A held tile follows the pointer with no button down; with none held, a pointer moving over
    // the board is nothing to it, and Qt need not deliver the motion at all.
    board_.setMouseTracking(play_.Board().Held.has_value());
}

void Presenter::Announce(const Report& report) {
    accessibility_.Announce(report);
}

void Presenter::FollowHistoryWith(QAction* undo, QAction* redo) {
    undo_ = undo;
    redo_ = redo;
    ShowHistory();
}

void Presenter::ShowHistory() {
    // A held tile goes back on undo or redo, with nothing in the history too.
    const bool held = play_.Board().Held.has_value();
    if (undo_) undo_->setEnabled(held || play_.UndoSteps() > 0);
    if (redo_) redo_->setEnabled(held || play_.RedoSteps() > 0);
}

}  // namespace tessaly
