#include "game/solver_board.h"

#include <algorithm>

namespace tessaly::solver {

bool MeetsClues(const SolverBoard& p, const Values& values) {
    std::array<int, kMaxAreaSide> rows{};
    std::array<int, kMaxAreaSide> columns{};
    std::array<int, kTileNumbers> tiles{};
    for (int i = 0; i < p.Cells(); ++i) {
        if (!IsTileNumber(values[i])) return false;
        rows[p.Row(i)] += values[i];
        columns[p.Column(i)] += values[i];
        // A 0 needs no tile: the cell may stay empty.
        if (values[i] > 0 && ++tiles[values[i]] > p.tiles[values[i]]) return false;
    }
    for (int r = 0; r < p.height; ++r) {
        if (rows[r] != p.rowSum[r]) return false;
    }
    for (int c = 0; c < p.width; ++c) {
        if (columns[c] != p.columnSum[c]) return false;
    }
    return true;
}

std::optional<SolverBoard> ReadSolverBoard(const BoardState& s) {
    if (!IsFramedSpan(s.AreaX1, s.AreaX2) || !IsFramedSpan(s.AreaY1, s.AreaY2)) return std::nullopt;
    SolverBoard p;
    p.width = s.AreaX2 - s.AreaX1 + 1;
    p.height = s.AreaY2 - s.AreaY1 + 1;
    for (int i = 0; i < p.Cells(); ++i) {
        p.rowOf[i] = i / p.width;
        p.columnOf[i] = i % p.width;
    }
    int rows = 0;
    int columns = 0;
    for (int r = 0; r < p.height; ++r) {
        p.rowSum[r] = -s.Num(s.AreaX1 - 1, s.AreaY1 + r);
        if (p.rowSum[r] < 0 || p.rowSum[r] > (kTileNumbers - 1) * p.width) return std::nullopt;
        rows += p.rowSum[r];
    }
    for (int c = 0; c < p.width; ++c) {
        p.columnSum[c] = -s.Num(s.AreaX1 + c, s.AreaY1 - 1);
        if (p.columnSum[c] < 0 || p.columnSum[c] > (kTileNumbers - 1) * p.height)
            return std::nullopt;
        columns += p.columnSum[c];
    }
    if (rows != columns) return std::nullopt;

    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.Kind(x, y) == CellKind::Tile && IsTileNumber(s.Num(x, y))) ++p.tiles[s.Num(x, y)];
        }
    }
    if (s.Held && IsTileNumber(*s.Held)) ++p.tiles[*s.Held];

    for (int i = 0; i < p.Cells(); ++i) {
        const int x = s.AreaX1 + p.Column(i);
        const int y = s.AreaY1 + p.Row(i);
        p.placed[i] = kNoTile;
        if (s.Kind(x, y) == CellKind::Tile) {
            p.placed[i] = IsTileNumber(s.Num(x, y)) ? s.Num(x, y) : kStrayTile;
        }
        p.answer[i] = IsTileNumber(s.Ans(x, y)) ? s.Ans(x, y) : kNoTile;
    }
    p.answerUsable = MeetsClues(p, p.answer);
    return p;
}

int MovesOf(const SolverBoard& p, const Values& values) {
    int moves = 0;
    for (int i = 0; i < p.Cells(); ++i) {
        if (p.placed[i] != kNoTile && p.placed[i] != values[i]) ++moves;
    }
    return moves;
}

Values FromArrangement(const BoardState& s, const SolverBoard& p, const Arrangement& a) {
    Values values{};
    for (int i = 0; i < p.Cells(); ++i)
        values[i] = a.Num(s.AreaX1 + p.Column(i), s.AreaY1 + p.Row(i));
    return values;
}

Arrangement ToArrangement(const BoardState& s, const SolverBoard& p, const Values& values) {
    Arrangement a;
    for (int i = 0; i < p.Cells(); ++i)
        a.Num(s.AreaX1 + p.Column(i), s.AreaY1 + p.Row(i)) = static_cast<int16_t>(values[i]);
    return a;
}

}  // namespace tessaly::solver
