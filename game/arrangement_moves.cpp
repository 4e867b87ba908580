#include "game/arrangement_moves.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "game/area_rules.h"
#include "game/board_check.h"
#include "game/moves.h"

namespace tessaly {
namespace {

Cell At(int x, int y) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Whether every line of the play area adds up to its clue, as the tiles stand.
bool LinesMet(const BoardState& s) {
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        int sum = s.Num(s.AreaX1 - 1, y);
        for (int x = s.AreaX1; x <= s.AreaX2; ++x)
            sum += s.Kind(x, y) == CellKind::Tile ? s.Num(x, y) : 0;
        if (sum != 0) return false;
    }
    for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
        int sum = s.Num(x, s.AreaY1 - 1);
        for (int y = s.AreaY1; y <= s.AreaY2; ++y)
            sum += s.Kind(x, y) == CellKind::Tile ? s.Num(x, y) : 0;
        if (sum != 0) return false;
    }
    return true;
}

// On a board whose lines are all met but which is not rated (a 0 tile lifted off a solved board
// and put down outside it), the step whose drop on the play area checks and so rates it: a 0 tile
// into the first empty cell in reading order, the one outside nearest to it or else the first on
// the area; on an area without an empty cell, its first tile lifted and put back.
std::optional<HintStep> RatingStep(const BoardState& s) {
    std::optional<Cell> hole;
    std::optional<Cell> zero;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            if (!hole && s.Kind(x, y) == CellKind::Hole) hole = At(x, y);
            if (!zero && s.Kind(x, y) == CellKind::Tile && s.Num(x, y) == 0) zero = At(x, y);
        }
    }
    if (!hole) {
        for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
            for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
                if (s.Kind(x, y) == CellKind::Tile) return HintStep{At(x, y), At(x, y)};
            }
        }
        return std::nullopt;
    }
    if (const std::optional<Cell> from = NearestOutside(s, *hole, CellKind::Tile, 0))
        return HintStep{*from, *hole};
    if (zero) return HintStep{*zero, *hole};
    return std::nullopt;
}

}  // namespace

std::optional<HintStep> NextHintStep(const BoardState& s, const Arrangement& a) {
    if (s.Held || s.Result != Rating::None) return std::nullopt;
    if (!IsFramedSpan(s.AreaX1, s.AreaX2) || !IsFramedSpan(s.AreaY1, s.AreaY2)) return std::nullopt;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            if (s.Kind(x, y) != CellKind::Tile || s.Num(x, y) == a.Num(x, y)) continue;
            const std::optional<Cell> to = NearestOutside(s, At(x, y), CellKind::Floor);
            if (!to) return std::nullopt;
            return HintStep{At(x, y), *to};
        }
    }
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            if (s.Kind(x, y) != CellKind::Hole || a.Num(x, y) == 0) continue;
            if (const std::optional<Cell> from =
                    NearestOutside(s, At(x, y), CellKind::Tile, a.Num(x, y)))
                return HintStep{*from, At(x, y)};
        }
    }
    if (LinesMet(s)) return RatingStep(s);
    return std::nullopt;
}

Change ApplyArrangement(BoardState& s, const Arrangement& a) {
    if (s.Held) return Change::None;
    if (!IsFramedSpan(s.AreaX1, s.AreaX2) || !IsFramedSpan(s.AreaY1, s.AreaY2)) return Change::None;
    BoardState next = s;
    // The tiles that leave their play-area cells, with where they stood.
    std::vector<std::pair<Cell, int16_t>> loose;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            if (next.Kind(x, y) != CellKind::Tile || next.Num(x, y) == a.Num(x, y)) continue;
            loose.push_back({At(x, y), next.Num(x, y)});
            next.Kind(x, y) = CellKind::Hole;
            next.Num(x, y) = 0;
        }
    }
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            const int16_t wanted = a.Num(x, y);
            if (next.Kind(x, y) != CellKind::Hole || wanted == 0) continue;
            const auto spare = std::find_if(loose.begin(), loose.end(), [&](const auto& tile) {
                return tile.second == wanted;
            });
            if (spare != loose.end()) {
                loose.erase(spare);
            } else if (const std::optional<Cell> from =
                           NearestOutside(next, At(x, y), CellKind::Tile, wanted)) {
                next.Kind(from->X, from->Y) = CellKind::Floor;
                next.Num(from->X, from->Y) = 0;
            } else {
                return Change::None;
            }
            next.Kind(x, y) = CellKind::Tile;
            next.Num(x, y) = wanted;
        }
    }
    for (const auto& [from, number] : loose) {
        const std::optional<Cell> to = NearestOutside(next, from, CellKind::Floor);
        if (!to) return Change::None;
        next.Kind(to->X, to->Y) = CellKind::Tile;
        next.Num(to->X, to->Y) = number;
    }
    CheckBoard(next);
    s = next;
    return Change::Checked;
}

}  // namespace tessaly
