#include "play/play.h"

#include "view/board_painting.h"
#include "view/themes.h"

namespace tessaly {

void Show(Play& p, Change change) {
    if (change == Change::None) return;
    PaintBoard(p.game.State, p.picture);
    DrawCursorOverlay(p);
}

void DrawHeldTile(Play& p, double x, double y) {
    const BoardState& s = p.game.State;
    if (s.Held) p.picture.CopySprite(SheetOf(s.Theme), *s.Held, x, y);
}

void RepaintBoard(Play& p) {
    PaintBoard(p.game.State, p.picture);
    DrawCursorOverlay(p);
}

void Deal(Play& p) {
    Show(p, p.game.Deal(p.random));
}

void DealWith(Play& p, const Settings& lists) {
    Show(p, p.game.DealWith(lists, p.random));
}

void ChooseTileSet(Play& p, int16_t position) {
    p.game.ChooseTileSet(position);
    RepaintBoard(p);
}

bool Undo(Play& p) {
    const Change change = p.game.Undo();
    Show(p, change);
    return change != Change::None;
}

bool Redo(Play& p) {
    const Change change = p.game.Redo();
    Show(p, change);
    return change != Change::None;
}

void PutBackHeldTile(Play& p) {
    Show(p, p.game.PutBack());
}

}  // namespace tessaly
