/*
 * Brings each operation to the same end: the game changes its state, Finish settles from a Change
 * whether the held tile is shown, and Present redraws the picture. The Play passed in holds all
 * the state they share.
 */
#include "play/play.h"

#include "view/themes.h"

namespace tessaly {

void Present(Play& p) {
    const BoardState& s = p.game.State;
    std::optional<TileLook> tile;
    if (s.Held && p.drag.TileShown) {
        tile = TileLook{static_cast<int8_t>(SheetOf(s.Theme)), static_cast<int8_t>(*s.Held),
                        p.drag.DragX, p.drag.DragY};
    }
    std::optional<Cell> ring;
    if (p.cursor.Visible()) ring = p.cursor.At;
    Redraw(p.picture, p.shown, Wanted{s, ring, tile});
}

void Finish(Play& p, Change change) {
    // Change::None leaves TileShown as it was, so an undo with nothing to take back does not hide
    // a tile the pointer is dragging.
    if (change != Change::None) p.drag.TileShown = p.cursor.Carries && p.cursor.Visible();
    Present(p);
}

void Begin(Play& p, const Settings& lists) {
    p.game.Start(lists, p.random);
    Finish(p, Change::Checked);
}

void Resume(Play& p, const BoardState& board, const Settings& lists) {
    Finish(p, p.game.Restore(board, lists));
}

void RepaintBoard(Play& p) {
    // This has to come before Finish: Redraw draws only what differs from p.shown, which still
    // describes the lost picture.
    p.shown.Forget();
    Finish(p, Change::Cells);
}

void Deal(Play& p) {
    Finish(p, p.game.Deal(p.random));
}

void DealWith(Play& p, const Settings& lists) {
    Finish(p, p.game.DealWith(lists, p.random));
}

void ChooseTileSet(Play& p, int16_t position) {
    p.game.ChooseTileSet(position);
    Finish(p, Change::Cells);
}

bool Undo(Play& p) {
    const Change change = p.game.Undo();
    Finish(p, change);
    return change != Change::None;
}

bool Redo(Play& p) {
    const Change change = p.game.Redo();
    Finish(p, change);
    return change != Change::None;
}

void PutBackHeldTile(Play& p) {
    Finish(p, p.game.PutBack());
}

}  // namespace tessaly
