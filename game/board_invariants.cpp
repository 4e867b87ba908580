#include "game/board_invariants.h"

#include "game/area_rules.h"

namespace tessaly {
namespace {

// The kind the frame puts on (x, y), or none for a cell off the frame.
std::optional<CellKind> FrameKind(const BoardState& s, int x, int y) {
    const bool left = x == s.AreaX1 - 1, right = x == s.AreaX2 + 1;
    const bool top = y == s.AreaY1 - 1, bottom = y == s.AreaY2 + 1;
    const bool inColumns = x >= s.AreaX1 && x <= s.AreaX2;
    const bool inRows = y >= s.AreaY1 && y <= s.AreaY2;
    if ((left || right) && (top || bottom)) return CellKind::Corner;
    // Without inRows and inColumns the frame would run on across the board; a cell in the left
    // frame column but two rows below the area is off it.
    if ((left && inRows) || (top && inColumns)) return CellKind::Clue;
    if ((right && inRows) || (bottom && inColumns)) return CellKind::Tally;
    return std::nullopt;
}

bool CellIsReachable(const BoardState& s, int x, int y) {
    const CellKind kind = s.Kind(x, y);
    const int num = s.Num(x, y);
    if (!IsTileNumber(s.Ans(x, y))) return false;
    if (x == kBoardCells || y == kBoardCells) {
        return kind == CellKind::Floor && num == 0 && s.Ans(x, y) == 0;
    }
    if (kind == CellKind::Tile && !IsTileNumber(num)) return false;
    if (!s.IsOutsideArea(x, y)) {
        // A Hole's number would count in its lines without being seen.
        return kind == CellKind::Tile || (kind == CellKind::Hole && num == 0);
    }
    if (const std::optional<CellKind> frame = FrameKind(s, x, y)) return kind == *frame;
    // A Floor cell's number is not tested, because CheckBoard leaves a parked tile's number behind
    // when it clears the tile.
    return kind == CellKind::Tile || kind == CellKind::Floor;
}

int TilesOnBoard(const BoardState& s) {
    int tiles = 0;
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x)
            tiles += s.Kind(x, y) == CellKind::Tile;
    }
    return tiles;
}

int AreaCells(const BoardState& s) {
    return (s.AreaX2 - s.AreaX1 + 1) * (s.AreaY2 - s.AreaY1 + 1);
}

// As the tidy-up of a solved board leaves it: every play-area cell a tile, no tile outside.
bool OnlyTheAreaHoldsTiles(const BoardState& s) {
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            if (s.Kind(x, y) != CellKind::Tile) return false;
        }
    }
    return TilesOnBoard(s) == AreaCells(s);
}

}  // namespace

bool MeetsBoardInvariants(const BoardState& s) {
    if (!IsPlayableSpan(s.AreaX1, s.AreaX2) || !IsPlayableSpan(s.AreaY1, s.AreaY2)) return false;
    for (int y = 0; y < kGridSize; ++y) {
        for (int x = 0; x < kGridSize; ++x) {
            if (!CellIsReachable(s, x, y)) return false;
        }
    }
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        int sum = 0;
        for (int x = s.AreaX1; x <= s.AreaX2; ++x)
            sum += s.Ans(x, y);
        if (s.Num(s.AreaX1 - 1, y) != -sum) return false;
    }
    for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
        int sum = 0;
        for (int y = s.AreaY1; y <= s.AreaY2; ++y)
            sum += s.Ans(x, y);
        if (s.Num(x, s.AreaY1 - 1) != -sum) return false;
    }
    return true;
}

int TilesHeld(const BoardState& s) {
    return TilesOnBoard(s) + (s.Held ? 1 : 0);
}

bool KeepsTiles(const BoardState& before, const BoardState& after, bool dealt) {
    if (dealt) return TilesOnBoard(after) == AreaCells(after) && after.Held == before.Held;
    if (TilesHeld(after) == TilesHeld(before)) return true;
    return before.Result == Rating::None && after.Result != Rating::None &&
           OnlyTheAreaHoldsTiles(after);
}

}  // namespace tessaly
