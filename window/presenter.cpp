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
    Redraw(*surface_, *picture_, play_.Picture());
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
    for (const PixelRect& moved : OverlayChanges(over_, over))
        shown += scale.WidgetRect(QRect(moved.Left, moved.Top, moved.Width, moved.Height));
    if (!shown.isEmpty()) board_.update(shown);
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
