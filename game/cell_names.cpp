#include "game/cell_names.h"

namespace tessaly {

std::string_view RatingText(Rating rating) {
    switch (rating) {
        case Rating::Cleared:
            return "CLEAR!!";
        case Rating::Perfect:
            return "Perfect!!";
        case Rating::None:
            break;
    }
    return {};
}

std::string CellName(const BoardState& s, int x, int y) {
    if (x < 0 || x >= kBoardCells || y < 0 || y >= kBoardCells) return {};
    const std::string num = std::to_string(s.Num(x, y));
    switch (s.Kind(x, y)) {
        case CellKind::Floor:
            return "floor";  // a tile cleared away by a solve leaves its number here, unseen
        case CellKind::Hole:
            return "empty";
        case CellKind::Clue:
            return "clue " + num;
        case CellKind::Tally:
            return "tally " + num;
        case CellKind::Corner:
            return "corner";
        case CellKind::Tile:
            return "tile " + num;
    }
    return {};
}

std::string PuzzleWords(const BoardState& s, const Settings& lists) {
    std::string text =
        std::to_string(s.AreaX2 - s.AreaX1 + 1) + " by " + std::to_string(s.AreaY2 - s.AreaY1 + 1);
    text += ", numbers ";
    text += kNumbersItems[ItemAt(lists.Numbers, kNumbersItems)];
    return text;
}

std::string BoardDescription(const BoardState& s, const Settings& lists) {
    if (s.Held) return "holding tile " + std::to_string(*s.Held);
    if (s.Result != Rating::None) return std::string(RatingText(s.Result));
    return PuzzleWords(s, lists);
}

}  // namespace tessaly
