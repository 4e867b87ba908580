#include "play/narration.h"

#include <vector>

#include "game/cell_names.h"

namespace tessaly {
namespace {

bool InArea(const BoardState& s, int x, int y) {
    return !s.IsOutsideArea(x, y);
}

std::string LineWords(const char* line, int index, int tally) {
    const std::string name = std::string(line) + " " + std::to_string(index);
    if (tally == 0) return name + " adds up";
    if (tally < 0) return name + ": " + std::to_string(-tally) + " to go";
    return name + ": " + std::to_string(tally) + " too many";
}

// A play-area cell whose tile came or went, with the lines through it.
std::string Placed(const BoardState& s, int x, int y, int tile, bool on) {
    std::string words =
        "tile " + std::to_string(tile) + (on ? " on " : " off ") + CellPlace(s, x, y);
    if (s.Result == Rating::None) {
        words += ", " + RowWords(s, y - s.AreaY1 + 1);
        words += ", " + ColumnWords(s, x - s.AreaX1 + 1);
    }
    return words;
}

struct Moved {
    Cell At;
    int Tile;
    bool On;  // the tile came onto the cell, rather than left it
};

// The cells whose tile came or went between two boards of the same puzzle, among those the
// operation changed.
std::vector<Moved> MovedTiles(const BoardState& before, const BoardState& after,
                              const CellSet& changed) {
    std::vector<Moved> moved;
    changed.ForEach([&](int x, int y) {
        const bool was = before.Kind(x, y) == CellKind::Tile;
        const bool is = after.Kind(x, y) == CellKind::Tile;
        const Cell at{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        if (is && (!was || before.Num(x, y) != after.Num(x, y))) {
            moved.push_back({at, after.Num(x, y), true});
        } else if (was && !is) {
            moved.push_back({at, before.Num(x, y), false});
        }
    });
    return moved;
}

bool SamePuzzle(const BoardState& a, const BoardState& b) {
    return a.AreaX1 == b.AreaX1 && a.AreaY1 == b.AreaY1 && a.AreaX2 == b.AreaX2 &&
           a.AreaY2 == b.AreaY2 && a.Ans == b.Ans;
}

// What changed on the board of one puzzle, in words: the tile in hand, the tiles placed or
// taken off the play area, the rating.
std::string Difference(const BoardState& before, const BoardState& after, const CellSet& changed) {
    std::vector<std::string> said;
    if (after.Held && !before.Held) said.push_back("holding tile " + std::to_string(*after.Held));
    const std::vector<Moved> moved = MovedTiles(before, after, changed);
    const bool solved = after.Result != Rating::None && before.Result == Rating::None;
    for (const Moved& m : moved) {
        const bool area = InArea(after, m.At.X, m.At.Y);
        if (solved && area && m.On && m.Tile == 0 && before.Kind(m.At.X, m.At.Y) == CellKind::Hole)
            continue;  // the solve fills the empty cells with 0 tiles
        if (area) {
            said.push_back(Placed(after, m.At.X, m.At.Y, m.Tile, m.On));
        } else if (m.On && before.Held && !after.Held && m.At == before.HeldFrom) {
            said.push_back("tile " + std::to_string(m.Tile) + " put back");
        } else if (m.On && before.Held && !after.Held) {
            said.push_back("tile " + std::to_string(m.Tile) + " on the floor");
        }
    }
    if (before.Held && !after.Held && moved.empty()) {
        said.push_back("tile " + std::to_string(*before.Held) + " put back");
    }
    if (after.Result != before.Result && after.Result != Rating::None)
        said.emplace_back(RatingText(after.Result));
    std::string words;
    for (const std::string& s : said)
        words += (words.empty() ? "" : ", ") + s;
    return words;
}

}  // namespace

std::string CellPlace(const BoardState& s, int x, int y) {
    const int row = y - s.AreaY1 + 1;
    const int column = x - s.AreaX1 + 1;
    const bool rowInArea = y >= s.AreaY1 && y <= s.AreaY2;
    const bool columnInArea = x >= s.AreaX1 && x <= s.AreaX2;
    if (rowInArea && columnInArea)
        return "row " + std::to_string(row) + ", column " + std::to_string(column);
    if (rowInArea && (x == s.AreaX1 - 1 || x == s.AreaX2 + 1)) return "row " + std::to_string(row);
    if (columnInArea && (y == s.AreaY1 - 1 || y == s.AreaY2 + 1))
        return "column " + std::to_string(column);
    return {};
}

std::string RowWords(const BoardState& s, int row) {
    return LineWords("row", row, s.Num(s.AreaX2 + 1, s.AreaY1 + row - 1));
}

std::string ColumnWords(const BoardState& s, int column) {
    return LineWords("column", column, s.Num(s.AreaX1 + column - 1, s.AreaY2 + 1));
}

std::string Narrate(const Report& report, const BoardState& after, const Settings& lists,
                    std::optional<Cell> cursor) {
    if (!report.Before) {
        // The board stands as it was: of that, only a drop Space was refused is said.
        if (report.Did == Operation::Space && after.Held && cursor) {
            return "tile " + std::to_string(*after.Held) +
                   " stays held: " + CellName(after, cursor->X, cursor->Y);
        }
        return {};
    }
    const BoardState& was = report.Before->Board;
    const CellSet& changed = report.Changed;
    switch (report.Did) {
        case Operation::Deal:
        case Operation::ListDeal:
            if (after == was) return {};
            return "new puzzle, " + PuzzleWords(after, lists);
        case Operation::TileSet:
            return "tile set " + std::string(kTileSetItems[ItemAt(lists.TileSet, kTileSetItems)]);
        case Operation::Undo:
        case Operation::Redo: {
            if (after == was) return {};
            const char* done = report.Did == Operation::Undo ? "undone: " : "redone: ";
            if (!SamePuzzle(was, after))
                return done + std::string("puzzle ") + PuzzleWords(after, lists);
            return done + Difference(was, after, changed);
        }
        case Operation::Hint:
            if (after == was) return {};
            return "hint: " + Difference(was, after, changed);
        case Operation::Solve:
            // Every tile of the solution, one by one, would bury the result.
            if (after.Result == Rating::None) return {};
            return "solved, " + std::string(RatingText(after.Result));
        case Operation::Space:
        case Operation::Other:
            break;
    }
    if (!SamePuzzle(was, after)) return "new puzzle, " + PuzzleWords(after, lists);
    return Difference(was, after, changed);
}

}  // namespace tessaly
