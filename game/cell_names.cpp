#include "game/cell_names.h"

#include "platform/translation.h"

namespace tessaly {

std::string_view RatingText(Rating rating) {
    switch (rating) {
        case Rating::Cleared:
            // TRANSLATORS: the banner over a board solved with another arrangement than the
            // one dealt, and what is said of it. Shouting, as the game does: capitals and "!!".
            return C_("banner", "CLEAR!!");
        case Rating::Perfect:
            // TRANSLATORS: the banner over a board whose tiles stand exactly as dealt.
            return C_("banner", "Perfect!!");
        case Rating::None:
            break;
    }
    return {};
}

std::string CellName(const BoardState& s, int x, int y) {
    if (x < 0 || x >= kBoardCells || y < 0 || y >= kBoardCells) return {};
    const int num = s.Num(x, y);
    switch (s.Kind(x, y)) {
        case CellKind::Floor:
            // A tile cleared away by a solve leaves its number here, unseen.
            // TRANSLATORS: what a screen reader says of a cell: a free cell of the board
            // around the play area, where the tiles lie at first.
            return C_("cell", "floor");
        case CellKind::Hole:
            // TRANSLATORS: what a screen reader says of a free cell of the play area.
            return C_("cell", "empty");
        case CellKind::Clue:
            // TRANSLATORS: a cell left of a row or above a column of the play area, holding the
            // negated sum that the line's tiles must reach (%1, as "-12").
            return Fill(C_("cell", "clue %1"), {num});
        case CellKind::Tally:
            // TRANSLATORS: a cell right of a row or below a column of the play area, holding
            // the clue plus the tiles now in that line (%1): 0 when the line adds up.
            return Fill(C_("cell", "tally %1"), {num});
        case CellKind::Corner:
            // TRANSLATORS: one of the four cells at the corners of the play area's frame.
            return C_("cell", "corner");
        case CellKind::Tile:
            // TRANSLATORS: a numbered tile, %1 its number (0 to 9).
            return Fill(C_("cell", "tile %1"), {num});
    }
    return {};
}

std::string PuzzleWords(const BoardState& s, const Settings& lists) {
    // TRANSLATORS: the puzzle on the board: its play area, %1 columns by %2 rows, and %3 the
    // range of its numbers as the Number list shows it ("1-9").
    return Fill(_("%1 by %2, numbers %3"), {s.AreaX2 - s.AreaX1 + 1, s.AreaY2 - s.AreaY1 + 1,
                                            kNumbersItems[ItemAt(lists.Numbers, kNumbersItems)]});
}

std::string HoldingWords(int tile) {
    // TRANSLATORS: a tile lifted and not yet dropped; %1 is its number.
    return Fill(_("holding tile %1"), {tile});
}

std::string BoardDescription(const BoardState& s, const Settings& lists) {
    if (s.Held) return HoldingWords(*s.Held);
    if (s.Result != Rating::None) return std::string(RatingText(s.Result));
    return PuzzleWords(s, lists);
}

}  // namespace tessaly
