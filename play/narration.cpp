#include "play/narration.h"

#include <vector>

#include "game/cell_names.h"
#include "game/moves.h"
#include "platform/translation.h"

namespace tessaly {
namespace {

bool InArea(const BoardState& s, int x, int y) {
    return !s.IsOutsideArea(x, y);
}

// Where a line of the play area stands: its tally is 0, below it (the tiles still to place add
// up to -tally) or above it.
std::string LineWords(bool row, int index, int tally) {
    if (row) {
        // TRANSLATORS: how a row of the play area stands, said after a move and of every cell
        // in it; rows are counted from the play area's top, from 1. "Adds up": its tiles add up
        // to its clue (its tally reads 0).
        if (tally == 0) return Fill(_("row %1 adds up"), {index});
        if (tally < 0)
            // TRANSLATORS: %1 is the row; %2, how much its tiles still lack to reach the clue.
            return Fill(Ngettext("row %1: %2 to go", "row %1: %2 to go", -tally), {index, -tally});
        // TRANSLATORS: %1 is the row; %2, by how much its tiles are over the clue.
        return Fill(Ngettext("row %1: %2 too many", "row %1: %2 too many", tally), {index, tally});
    }
    // TRANSLATORS: as for a row; columns are counted from the play area's left, from 1.
    if (tally == 0) return Fill(_("column %1 adds up"), {index});
    if (tally < 0) {
        // TRANSLATORS: %1 is the column; %2, how much its tiles still lack to reach the clue.
        const char* toGo = Ngettext("column %1: %2 to go", "column %1: %2 to go", -tally);
        return Fill(toGo, {index, -tally});
    }
    // TRANSLATORS: %1 is the column; %2, by how much its tiles are over the clue.
    return Fill(Ngettext("column %1: %2 too many", "column %1: %2 too many", tally),
                {index, tally});
}

// Two things said of one move or one cell, one after the other: "holding tile 7, Perfect!!".
std::string AndThen(const std::string& first, const std::string& second) {
    if (first.empty()) return second;
    if (second.empty()) return first;
    // TRANSLATORS: joins two things said one after the other, each a whole phrase of its own
    // ("tile 7 on row 3, column 2" and "row 3 adds up"); a screen reader pauses at the comma.
    return Fill(C_("list", "%1, %2"), {first, second});
}

// A play-area cell whose tile came or went, with the lines through it.
std::string Placed(const BoardState& s, int x, int y, int tile, bool on) {
    const std::string place = CellPlace(s, x, y);
    // TRANSLATORS: a tile dropped into the play area; %1 is its number, %2 its place, "row 3,
    // column 2".
    std::string words = on ? Fill(_("tile %1 on %2"), {tile, place})
                           // TRANSLATORS: a tile taken out of the play area (by an undo or a
                           // hint); %1 is its number, %2 the place it left, "row 3, column 2".
                           : Fill(_("tile %1 off %2"), {tile, place});
    if (s.Result == Rating::None) {
        words = AndThen(words, RowWords(s, y - s.AreaY1 + 1));
        words = AndThen(words, ColumnWords(s, x - s.AreaX1 + 1));
    }
    return words;
}

std::string PutBackWords(int tile) {
    // TRANSLATORS: a held tile gone back to the cell it was lifted from; %1 is its number.
    return Fill(_("tile %1 put back"), {tile});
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

// The cells whose kind or number differ between two boards.
CellSet CellsBetween(const BoardState& a, const BoardState& b) {
    CellSet cells;
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (a.Kind(x, y) != b.Kind(x, y) || a.Num(x, y) != b.Num(x, y)) cells.Add(x, y);
        }
    }
    return cells;
}

// Two deals of one size can share their bounds, so Ans is compared as well.
bool SamePuzzle(const BoardState& a, const BoardState& b) {
    return a.AreaX1 == b.AreaX1 && a.AreaY1 == b.AreaY1 && a.AreaX2 == b.AreaX2 &&
           a.AreaY2 == b.AreaY2 && a.Ans == b.Ans;
}

// What changed on the board of one puzzle, in words: the tile in hand, the tiles placed or
// taken off the play area, the rating.
std::string Difference(const BoardState& before, const BoardState& after, const CellSet& changed) {
    std::vector<std::string> said;
    if (after.Held && !before.Held) said.push_back(HoldingWords(*after.Held));
    const std::vector<Moved> moved = MovedTiles(before, after, changed);
    const bool solved = after.Result != Rating::None && before.Result == Rating::None;
    for (const Moved& m : moved) {
        const bool area = InArea(after, m.At.X, m.At.Y);
        if (solved && area && m.On && m.Tile == 0 && before.Kind(m.At.X, m.At.Y) == CellKind::Hole)
            continue;  // the solve fills the empty cells with 0 tiles
        if (area) {
            said.push_back(Placed(after, m.At.X, m.At.Y, m.Tile, m.On));
        } else if (m.On && before.Held && !after.Held && m.At == before.HeldFrom) {
            said.push_back(PutBackWords(m.Tile));
        } else if (m.On && before.Held && !after.Held) {
            // TRANSLATORS: a held tile dropped on a free cell outside the play area; %1 is its
            // number.
            said.push_back(Fill(_("tile %1 on the floor"), {m.Tile}));
        }
    }
    if (before.Held && !after.Held && moved.empty()) said.push_back(PutBackWords(*before.Held));
    if (after.Result != before.Result && after.Result != Rating::None)
        said.emplace_back(RatingText(after.Result));
    std::string words;
    for (const std::string& s : said)
        words = AndThen(words, s);
    return words;
}

// A cell's column, for a place outside the play area: its column where it shares one with the
// play area, else how far left or right of it it lies.
std::string ColumnPlace(const BoardState& s, int x, int column, bool inArea) {
    if (inArea) return Fill(_("column %1"), {column});
    const int left = s.AreaX1 - x;
    const int right = x - s.AreaX2;
    if (left > 0) {
        const char* words = Ngettext(
            // TRANSLATORS: how far left of the play area's first column a cell lies, in columns
            // ("row 2, 3 columns left of the play area").
            "%1 column left of the play area", "%1 columns left of the play area", left);
        return Fill(words, {left});
    }
    const char* words = Ngettext(
        // TRANSLATORS: how far right of the play area's last column a cell lies, in columns.
        "%1 column right of the play area", "%1 columns right of the play area", right);
    return Fill(words, {right});
}

}  // namespace

std::string CellPlace(const BoardState& s, int x, int y) {
    const int row = y - s.AreaY1 + 1;
    const int column = x - s.AreaX1 + 1;
    const bool rowInArea = y >= s.AreaY1 && y <= s.AreaY2;
    const bool columnInArea = x >= s.AreaX1 && x <= s.AreaX2;
    // TRANSLATORS: where a cell of the play area lies, counted from its top-left cell, from 1:
    // %1 the row, %2 the column.
    if (rowInArea && columnInArea) return Fill(_("row %1, column %2"), {row, column});
    // TRANSLATORS: the row a clue or a tally belongs to, counted from the play area's top.
    if (rowInArea && (x == s.AreaX1 - 1 || x == s.AreaX2 + 1)) return Fill(_("row %1"), {row});
    if (columnInArea && (y == s.AreaY1 - 1 || y == s.AreaY2 + 1))
        // TRANSLATORS: the column a clue or tally belongs to, counted from the play area's left.
        return Fill(_("column %1"), {column});
    // Everywhere else, the same counting carried on past the play area's edges: its row or
    // column where the cell shares it, else how far above, below, left or right of it it lies.
    const std::string columnWords = ColumnPlace(s, x, column, columnInArea);
    if (rowInArea) return AndThen(Fill(_("row %1"), {row}), columnWords);
    const int above = s.AreaY1 - y;
    const int below = y - s.AreaY2;
    if (columnInArea) {
        const std::string rowWords =
            above > 0
                // TRANSLATORS: how far above the play area's top row a cell lies, in rows; its
                // column follows ("3 rows above the play area, column 2").
                ? Fill(Ngettext("%1 row above the play area", "%1 rows above the play area", above),
                       {above})
                // TRANSLATORS: how far below the play area's bottom row a cell lies.
                : Fill(Ngettext("%1 row below the play area", "%1 rows below the play area", below),
                       {below});
        return AndThen(rowWords, columnWords);
    }
    // Off both the rows and the columns: the play area is named once, after the column.
    const std::string rowWords =
        above > 0
            // TRANSLATORS: as "%1 rows above the play area", where the columns left or right of
            // it follow and name it ("3 rows above, 2 columns left of the play area").
            ? Fill(Ngettext("%1 row above", "%1 rows above", above), {above})
            // TRANSLATORS: as "%1 rows above", below the play area.
            : Fill(Ngettext("%1 row below", "%1 rows below", below), {below});
    return AndThen(rowWords, columnWords);
}

std::string RowWords(const BoardState& s, int row) {
    return LineWords(true, row, s.Num(s.AreaX2 + 1, s.AreaY1 + row - 1));
}

std::string ColumnWords(const BoardState& s, int column) {
    return LineWords(false, column, s.Num(s.AreaX1 + column - 1, s.AreaY2 + 1));
}

std::string TellWords(const BoardState& s) {
    int outside = 0;
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (s.Kind(x, y) == CellKind::Tile && s.IsOutsideArea(x, y)) ++outside;
        }
    }
    // TRANSLATORS: what the key that tells what is held says with no tile in hand.
    const std::string held = s.Held ? HoldingWords(*s.Held) : _("no tile held");
    // TRANSLATORS: how many tiles still lie outside the play area, after what is held
    // ("holding tile 7, 4 tiles outside the play area").
    return AndThen(held, Fill(Ngettext("%1 tile outside the play area",
                                       "%1 tiles outside the play area", outside),
                              {outside}));
}

std::string SaidTogether(const std::string& first, const std::string& second) {
    return AndThen(first, second);
}

std::string Narrate(const Report& report, const BoardState& after, const Settings& lists,
                    std::optional<Cell> cursor) {
    if (!report.Before) {
        // The board stands as it was: of that, only a drop Space was refused and the keys that
        // find or tell are said.
        switch (report.Did) {
            case Operation::Tell:
                return TellWords(after);
            case Operation::Here:
                if (cursor)
                    return SaidTogether(CellName(after, cursor->X, cursor->Y),
                                        CellPlace(after, cursor->X, cursor->Y));
                return {};
            case Operation::NoLooseTile:
                // TRANSLATORS: the keys that go to the next or previous tile outside the play
                // area found none.
                return _("no tile outside the play area");
            case Operation::NoEmptyCell:
                // TRANSLATORS: the key that goes to the play area's first empty cell found none.
                return _("no empty cell in the play area");
            default:
                break;
        }
        if (report.Did == Operation::Space && after.Held && cursor) {
            // TRANSLATORS: Space could not drop the held tile (%1, its number) on the cursor's
            // cell, which holds %2 ("tile 2", "clue -3").
            return Fill(_("tile %1 stays held: %2"),
                        {*after.Held, CellName(after, cursor->X, cursor->Y)});
        }
        return {};
    }
    const BoardState& was = report.Before->Board;
    const CellSet& changed = report.Changed;
    // TRANSLATORS: a new puzzle dealt; %1 is the puzzle, "3 by 3, numbers 1-9".
    const auto newPuzzle = [&] { return Fill(_("new puzzle, %1"), {PuzzleWords(after, lists)}); };
    switch (report.Did) {
        case Operation::Deal:
        case Operation::ListDeal:
            if (after == was) return {};
            return newPuzzle();
        case Operation::TileSet:
            // TRANSLATORS: another tile set chosen in the Type list; %1 is its letter, A to E.
            return Fill(_("tile set %1"), {kTileSetItems[ItemAt(lists.TileSet, kTileSetItems)]});
        case Operation::Undo:
        case Operation::Redo: {
            if (after == was) return {};
            const bool undo = report.Did == Operation::Undo;
            if (!SamePuzzle(was, after)) {
                const std::string puzzle = PuzzleWords(after, lists);
                // TRANSLATORS: an undo that brought back the puzzle before a deal; %1 is that
                // puzzle, "3 by 3, numbers 1-9".
                return undo ? Fill(_("undone: puzzle %1"), {puzzle})
                            // TRANSLATORS: a redo that brought back the puzzle of a deal; %1 is
                            // that puzzle.
                            : Fill(_("redone: puzzle %1"), {puzzle});
            }
            const std::string difference = Difference(was, after, changed);
            // TRANSLATORS: what an undo changed, %1: "tile 7 off row 3, column 2, ...".
            return undo ? Fill(_("undone: %1"), {difference})
                        // TRANSLATORS: what a redo changed, %1: "tile 7 on row 3, column 2, ...".
                        : Fill(_("redone: %1"), {difference});
        }
        case Operation::Hint: {
            if (after == was) return {};
            std::string moves = Difference(was, after, changed);
            // A tile in hand goes down first: each move says the lines as it left them.
            if (was.Held) {
                BoardState down = was;
                if (PutBack(down) != Change::None) {
                    moves = AndThen(Difference(was, down, CellsBetween(was, down)),
                                    Difference(down, after, CellsBetween(down, after)));
                }
            }
            // TRANSLATORS: the tile a hint moved, %1: "tile 1 on row 1, column 1".
            return Fill(_("hint: %1"), {moves});
        }
        case Operation::Solve:
            // Every tile of the solution, one by one, would bury the result.
            if (after.Result == Rating::None) return {};
            // TRANSLATORS: the game solved the puzzle for the player (Solve); %1 is the banner's
            // words, "Perfect!!" or "CLEAR!!".
            return Fill(_("solved, %1"), {RatingText(after.Result)});
        case Operation::Space:
        case Operation::Other:
        case Operation::Tell:
        case Operation::Here:
        case Operation::NoLooseTile:
        case Operation::NoEmptyCell:
            break;
    }
    if (!SamePuzzle(was, after)) return newPuzzle();
    return Difference(was, after, changed);
}

}  // namespace tessaly
