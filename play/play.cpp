#include "play/play.h"

#include "view/themes.h"

namespace tessaly {

Wanted Play::Picture() const {
    const BoardState& s = game_.State();
    std::optional<TileLook> tile;
    if (s.Held && drag_.TileShown) {
        tile = TileLook{static_cast<int8_t>(SheetOf(s.Theme)), static_cast<int8_t>(*s.Held),
                        drag_.DragX, drag_.DragY};
    }
    std::optional<Cell> ring;
    if (cursor_.Visible()) ring = cursor_.At();
    return Wanted{s, ring, tile};
}

Report Play::Done(Operation operation, Change change, GameBefore before) {
    if (change != Change::None) drag_.TileShown = cursor_.Carries() && cursor_.Visible();
    return Reported(operation, change, std::move(before), game_.State());
}

Report Begin(Play& p, const Settings& lists) {
    GameBefore before = p.Now();
    p.game_.Start(lists, p.random_);
    return p.Done(Operation::Other, Change::Checked, std::move(before));
}

Report Resume(Play& p, const BoardState& board, const Settings& lists) {
    GameBefore before = p.Now();
    const Change change = p.game_.Restore(board, lists);
    return p.Done(Operation::Other, change, std::move(before));
}

Report RepaintBoard(Play& p) {
    // As after a change of the board: the pointer shows the held tile again when it next moves.
    p.drag_.TileShown = p.cursor_.Carries() && p.cursor_.Visible();
    Report report{};
    report.Afresh = true;
    return report;
}

Report Deal(Play& p) {
    GameBefore before = p.Now();
    const Change change = p.game_.Deal(p.random_);
    return p.Done(Operation::Deal, change, std::move(before));
}

Report DealWith(Play& p, const Settings& lists) {
    GameBefore before = p.Now();
    const Change change = p.game_.DealWith(lists, p.random_);
    return p.Done(Operation::ListDeal, change, std::move(before));
}

Report ChooseTileSet(Play& p, int16_t position) {
    GameBefore before = p.Now();
    p.game_.ChooseTileSet(position);
    return p.Done(Operation::TileSet, Change::Cells, std::move(before));
}

Report Undo(Play& p) {
    GameBefore before = p.Now();
    const Change change = p.game_.Undo();
    return p.Done(Operation::Undo, change, std::move(before));
}

Report Redo(Play& p) {
    GameBefore before = p.Now();
    const Change change = p.game_.Redo();
    return p.Done(Operation::Redo, change, std::move(before));
}

Report PutBackHeldTile(Play& p) {
    GameBefore before = p.Now();
    const Change change = p.game_.PutBack();
    return p.Done(Operation::Other, change, std::move(before));
}

}  // namespace tessaly
