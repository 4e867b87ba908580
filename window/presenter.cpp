#include "window/presenter.h"

#include <QAction>
#include <QRect>
#include <QRegion>
#include <array>
#include <cstdint>

#include "window/board_view.h"

namespace tessaly {
Presenter::Presenter(const Play& play, QtSurface& surface, BoardView& board,
                     BoardAccessibility& accessibility)
    : play_(play), surface_(&surface), board_(board), accessibility_(accessibility) {}

void Presenter::Show(const Report& report) {
    Draw(report);
    Announce(report);
    ShowHistory();
}

void Presenter::Draw(const Report& report) {
    if (report.Afresh) picture_->Forget();
    Wanted wanted = play_.Picture();
    wanted.Style = style_;
    Redraw(*surface_, *picture_, wanted);
    // Only what was drawn is shown again, and where the tile or the ring over it moved: a drag
    // motion draws nothing on the picture and shows the tile's old and new places alone.
    // The cells drawn as the rectangles of each row's cells, a region, not the box round them;
    // below 1.5 x, where a rectangle costs more than its pixels, a board changed nearly all over
    // (a deal, a tile set) as one box.
    const BoardScale& scale = board_.Scale();
    const ChangedArea changes = surface_->TakeChanges();
    std::array<QRect, kBoardCells + ChangedArea::kMaxRects> parts;
    int count = 0;
    QRect box;
    int64_t spans = 0;
    changes.ForEachSpan([&](const QRect& drawn) {
        parts[static_cast<size_t>(count++)] = drawn;
        box |= drawn;
        spans += int64_t{drawn.width()} * drawn.height();
    });
    QRegion shown;
    // Against the spans' pixels, which are copied whole, not the cells drawn: a deal's spans
    // cover nearly the box.
    if (count > 4 && scale.Ratio() < 1.5 &&
        int64_t{box.width()} * box.height() <= spans + spans / 8) {
        shown = scale.WidgetRect(box);
    } else {
        for (int i = 0; i < count; ++i)
            shown += scale.WidgetRect(parts[static_cast<size_t>(i)]);
    }
    const Overlay over = OverlayOf(*picture_);
    const OverlayChanges moves(over_, over);
    over_ = over;
    bool marked = false;
    if (count == 0) {
        // Nothing drawn on the picture, as in a drag step or a cursor step: the tile's or the
        // ring's old and new places, which mostly overlap or touch, are marked as the box round
        // them, one rectangle for Qt to mark instead of a region, unless it adds pixels.
        QRect moved;
        int64_t area = 0;
        for (const PixelRect& m : moves) {
            const QRect r = scale.WidgetRect(QRect(m.Left, m.Top, m.Width, m.Height));
            moved |= r;
            area += int64_t{r.width()} * r.height();
        }
        if (int64_t{moved.width()} * moved.height() <= area) {
            if (!moved.isEmpty()) board_.update(moved);
            marked = true;
        }
    }
    if (!marked) {
        for (const PixelRect& m : moves)
            shown += scale.WidgetRect(QRect(m.Left, m.Top, m.Width, m.Height));
        if (!shown.isEmpty()) board_.update(shown);
    }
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
