// Restores any file, plays random operations on it, saves and reads the save back. The input is
// the file, then a 0 byte, then the operations: one byte each, some followed by argument bytes.
// The operations are the game's own and the player's, all through play: the pointer's press, move,
// release and double click anywhere on or off the board, and the keyboard cursor's keys and
// focus. Whatever the file and the play, every board between two operations is one play can
// reach, undo then redo there gives back the very same game, no operation, undo, redo or save
// changes the number of tiles the game holds but as a deal or a solve does (a tile carried
// through a deal that took its cell included), the saved game meets the limits, and the file it
// formats parses back to that game and to the same board (so a board play left can always still
// be finished). On the board play left, the solver's arrangement meets every
// clue and solves the board when applied, and its hint is a lift and a drop that play can make.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "game/arrangement_moves.h"
#include "game/board_invariants.h"
#include "game/game.h"
#include "game/moves.h"
#include "game/solver.h"
#include "play/play.h"
#include "save/saved_game.h"
#include "tests/support/tile_ledger.h"

namespace {

using tessaly::BoardState;
using tessaly::fuzz::Bytes;
using tessaly::fuzz::Check;
using tessaly::fuzz::StepRandom;
using tessaly::test::TileLedger;
using tessaly::test::TileOperation;

// Draws nothing: what is drawn is the view's business, tested there; play's own state, and
// what the redraw rule takes of it, are this target's.
class NoSurface final : public tessaly::Surface {
  public:
    void CopySprite(int, int, double, double) override {}
    bool SelectFont(std::string_view) override { return true; }
    void SetFontSize(int) override {}
    void SetTextColor(tessaly::Rgb) override {}
    double TextWidth(std::string_view text) override { return 7.0 * text.size(); }
    double TextHeight(std::string_view) override { return 12.0; }
    void DrawText(std::string_view, int, int) override {}
    void FillRect(int, int, int, int, tessaly::Rgb) override {}
};

// A play with its picture, each report of an operation taken to the redraw rule as the window
// takes it.
struct Shown {
    tessaly::Play& play;
    NoSurface surface;
    tessaly::DrawState picture;

    void operator()(const tessaly::Report& report) {
        if (report.Afresh) picture.Forget();
        tessaly::Redraw(surface, picture, play.Picture());
    }
};

// The pointer's press on the middle of cell (x, y), and its release where it drops the held tile
// into cell (x, y): the tile's sixteenth pixel over that cell.
double PressOn(int cell) {
    return cell * tessaly::kCellPixels + 16.0;
}
double ReleaseOver(int cell, int16_t grab) {
    return cell * tessaly::kCellPixels + grab;
}
void Lift(Shown& shown, int x, int y) {
    shown(tessaly::BoardPress(shown.play, PressOn(x), PressOn(y)));
}
void Drop(Shown& shown, int x, int y) {
    const tessaly::PointerDrag& d = shown.play.Drag();
    shown(tessaly::BoardRelease(shown.play, ReleaseOver(x, d.GrabDX), ReleaseOver(y, d.GrabDY)));
}

// A cell from -1 to 14 each way: the board, its margin and one step off it.
void CellOf(uint8_t byte, int& x, int& y) {
    x = (byte & 15) - 1;
    y = (byte >> 4) - 1;
}

// The n-th cell of the board that `wanted` accepts, counted row first and round again past the
// last; false when there is none.
template <typename Wanted>
bool NthCell(uint8_t n, Wanted wanted, int& x, int& y) {
    int count = 0;
    for (int i = 0; i < tessaly::kBoardCells * tessaly::kBoardCells; ++i)
        count += wanted(i % tessaly::kBoardCells, i / tessaly::kBoardCells);
    if (count == 0) return false;
    for (int i = 0, seen = 0;; ++i) {
        x = i % tessaly::kBoardCells;
        y = i / tessaly::kBoardCells;
        if (wanted(x, y) && seen++ == n % count) return true;
    }
}

// The way a player solves: each empty cell of the play area gets a tile from outside that
// carries its number in the dealt answer, while there is one. A tile in hand is put back first.
void SolveFromTheAnswer(Shown& shown) {
    using tessaly::CellKind;
    tessaly::Play& p = shown.play;
    const BoardState& s = p.Board();
    if (s.Held) {
        const tessaly::Report back = tessaly::PutBackHeldTile(p);
        shown(back);
        if (back.Board == tessaly::Change::None) return;
    }
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            if (s.Result != tessaly::Rating::None) return;
            if (s.Kind(x, y) != CellKind::Hole) continue;
            int fx = 0;
            int fy = 0;
            const auto carries = [&](int cx, int cy) {
                return s.Kind(cx, cy) == CellKind::Tile && s.IsOutsideArea(cx, cy) &&
                       s.Num(cx, cy) == s.Ans(x, y);
            };
            if (!NthCell(0, carries, fx, fy)) continue;
            Lift(shown, fx, fy);
            Drop(shown, x, y);
        }
    }
}

// A pointer position in pixels: a byte pair spread over the board and a cell beyond each edge,
// with a fraction, or now and then a point no screen has.
double PixelOf(uint8_t high, uint8_t low) {
    if (high == 255) {
        const double odd[] = {-1e300, 1e300, -0.5, 447.5, 448.0, 1e-300, 32767.5, -32768.5};
        return odd[low % 8];
    }
    return -32.0 + (high * 256 + low) % 512 + (low & 3) * 0.25;
}

// One of the player's operations, through play as the window hands them over.
void PlayerOne(Shown& shown, uint8_t code, Bytes& ops) {
    tessaly::Play& p = shown.play;
    switch (code) {
        case 0:
            shown(tessaly::BoardKeyPress(p, static_cast<tessaly::BoardKey>(ops.Next() % 9)));
            break;
        case 1:
            shown(tessaly::BoardFocus(p, ops.Next() & 1));
            break;
        case 2: {
            const double x = PixelOf(ops.Next(), ops.Next());
            const double y = PixelOf(ops.Next(), ops.Next());
            shown(tessaly::BoardPress(p, x, y));
            break;
        }
        case 3: {
            const double x = PixelOf(ops.Next(), ops.Next());
            shown(tessaly::BoardMove(p, x, PixelOf(ops.Next(), ops.Next())));
            break;
        }
        case 4: {
            const double x = PixelOf(ops.Next(), ops.Next());
            shown(tessaly::BoardRelease(p, x, PixelOf(ops.Next(), ops.Next())));
            break;
        }
        default:
            shown(tessaly::BoardDoubleClick(p));
            break;
    }
}

// What an operation code does to the tiles: a deal, an undo or a redo, or any other move.
TileOperation KindOf(uint8_t code, const BoardState& s) {
    const bool solved = s.Result != tessaly::Rating::None;
    switch (code % 18) {
        case 3:
        case 4:
            return TileOperation::Deal;
        case 5:
            return TileOperation::Undo;
        case 6:
            return TileOperation::Redo;
        case 8:
        case 17:  // a double click
            return solved ? TileOperation::Deal : TileOperation::Move;
        default:
            return TileOperation::Move;
    }
}

// One operation of the game, made through play: a lift and a drop as the pointer makes them on
// a cell, the rest as the window's controls and keys make them.
void PlayOne(Shown& shown, uint8_t code, Bytes& ops) {
    using tessaly::CellKind;
    tessaly::Play& p = shown.play;
    const BoardState& s = p.Board();
    const auto isTile = [&](int cx, int cy) { return s.Kind(cx, cy) == CellKind::Tile; };
    const auto isFree = [&](int cx, int cy) {
        return s.Kind(cx, cy) == CellKind::Floor || s.Kind(cx, cy) == CellKind::Hole;
    };
    int x = 0;
    int y = 0;
    // Codes 0 to 11 keep their first meanings, so that the older seeds play as they did; from 12
    // on, the player's.
    if (code % 18 >= 12) {
        PlayerOne(shown, static_cast<uint8_t>(code % 18 - 12), ops);
        return;
    }
    switch (code % 18) {
        case 0:
            CellOf(ops.Next(), x, y);
            Lift(shown, x, y);
            break;
        case 1:
            CellOf(ops.Next(), x, y);
            Drop(shown, x, y);
            break;
        case 2:
            shown(tessaly::PutBackHeldTile(p));
            break;
        case 3:
            shown(tessaly::Deal(p));
            break;
        case 4: {
            // A choice in the numbers, width or height list: positions inside the lists.
            tessaly::Settings lists = p.Lists();
            const uint8_t numbers = ops.Next();
            const uint8_t size = ops.Next();
            lists.Numbers = static_cast<int16_t>(numbers % 14);
            lists.Width = static_cast<int16_t>(size % 7);
            lists.Height = static_cast<int16_t>(size / 7 % 7);
            shown(tessaly::DealWith(p, lists));
            break;
        }
        case 5:
            shown(tessaly::Undo(p));
            break;
        case 6:
            shown(tessaly::Redo(p));
            break;
        case 7:
            shown(tessaly::ChooseTileSet(p, static_cast<int16_t>(ops.Next() % 5)));
            break;
        case 8:
            shown(tessaly::BoardDoubleClick(p));
            break;
        case 9:
            // A tile picked among those on the board, in the play area or outside it.
            if (NthCell(ops.Next(), isTile, x, y)) Lift(shown, x, y);
            break;
        case 10:
            // Parked on a free cell outside, or dropped into an empty one of the play area.
            if (NthCell(ops.Next(), isFree, x, y)) Drop(shown, x, y);
            break;
        default:
            SolveFromTheAnswer(shown);
            break;
    }
}

// The keyboard cursor stays on the board, the picture shows its ring exactly while it is
// visible, and a tile in hand only while one is held.
void CheckCursor(const Shown& shown) {
    const tessaly::BoardCursor& c = shown.play.Cursor();
    Check(!c.Placed() || (c.At().X >= 0 && c.At().X < tessaly::kBoardCells && c.At().Y >= 0 &&
                          c.At().Y < tessaly::kBoardCells));
    Check(shown.picture.Ring ==
          (c.Visible() ? std::optional<tessaly::Cell>(c.At()) : std::nullopt));
    Check(!shown.picture.HeldTile || shown.play.Board().Held.has_value());
}

// A small budget: the search is cut short often, and its fall-back is tried as much as its finds.
constexpr uint64_t kFuzzBudget = 20000;

void CheckSolver(const BoardState& board) {
    const tessaly::Solution solution = tessaly::Solve(board, std::nullopt, kFuzzBudget);
    Check(solution.Spent <= kFuzzBudget);
    const tessaly::Solution any = tessaly::FindAnyArrangement(board, kFuzzBudget);
    Check(any.Outcome != tessaly::SolveOutcome::None || !solution.HasArrangement());
    if (!solution.HasArrangement() || board.Held) return;

    BoardState solved = board;
    if (tessaly::ApplyArrangement(solved, solution.Cells) == tessaly::Change::Checked) {
        Check(solved.Result != tessaly::Rating::None);
        Check(tessaly::MeetsBoardInvariants(solved));
    }
    if (const auto step = tessaly::NextHintStep(board, solution.Cells)) {
        BoardState hinted = board;
        Check(tessaly::Lift(hinted, step->From.X, step->From.Y) != tessaly::Change::None);
        Check(tessaly::Drop(hinted, step->To.X, step->To.Y) != tessaly::Change::None);
        Check(tessaly::MeetsBoardInvariants(hinted));
    }
}

// Undo then redo comes back to the very same game, the rating and every tally as they were, and
// each brings back the tiles the game held there; a pair that undoes nothing, or only puts a held
// tile back, is no such pair.
void CheckUndoRedo(Shown& shown, TileLedger& ledger) {
    tessaly::Play& p = shown.play;
    if (p.Board().Held || p.UndoSteps() == 0) return;
    const BoardState board = p.Board();
    const tessaly::Settings lists = p.Lists();
    tessaly::Change undone = tessaly::Change::None;
    tessaly::Change redone = tessaly::Change::None;
    Check(ledger.Follow(p, TileOperation::Undo, [&] {
        const tessaly::Report report = tessaly::Undo(p);
        shown(report);
        undone = report.Board;
    }));
    Check(ledger.Follow(p, TileOperation::Redo, [&] {
        const tessaly::Report report = tessaly::Redo(p);
        shown(report);
        redone = report.Board;
    }));
    Check(undone != tessaly::Change::None && redone != tessaly::Change::None);
    Check(p.Board() == board && p.Lists() == lists);
}

bool SameBoard(const BoardState& a, const BoardState& b) {
    return a.Kind == b.Kind && a.Num == b.Num && a.Ans == b.Ans && a.AreaX1 == b.AreaX1 &&
           a.AreaY1 == b.AreaY1 && a.AreaX2 == b.AreaX2 && a.AreaY2 == b.AreaY2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t end = input.find('\0');
    const std::string_view file = input.substr(0, end);
    Bytes ops(end == std::string_view::npos ? std::string_view() : input.substr(end + 1));

    const auto saved = tessaly::ParseSavedGame(file);
    if (!saved) return 0;
    const auto restored = tessaly::BoardOf(*saved);
    Check(restored.has_value());
    StepRandom random(size);
    tessaly::Play p(random);
    Shown shown{p, {}, {}};
    shown(tessaly::Resume(p, *restored, saved->Lists));
    Check(tessaly::MeetsBoardInvariants(p.Board()));

    TileLedger ledger(p);
    while (!ops.Empty()) {
        const uint8_t code = ops.Next();
        Check(ledger.Follow(p, KindOf(code, p.Board()), [&] { PlayOne(shown, code, ops); }));
        Check(tessaly::MeetsBoardInvariants(p.Board()));
        CheckCursor(shown);
        CheckUndoRedo(shown, ledger);
    }

    // As the window saves: a held tile put back first, on a copy. It keeps every tile, unless it
    // goes back into its hole and solves the board, which tidies away the tiles outside.
    BoardState board = p.Board();
    tessaly::PutBack(board);
    Check(!board.Held && tessaly::KeepsTiles(p.Board(), board, false));
    CheckSolver(board);
    const tessaly::SavedGame out = tessaly::SavedGameOf(board, saved->Left, saved->Top, p.Lists());
    Check(tessaly::MeetsSavedGameLimits(out));
    const std::string text = tessaly::FormatSavedGame(out, random);
    const auto back = tessaly::ParseSavedGame(text);
    Check(back.has_value() && *back == out);
    const auto reread = tessaly::BoardOf(*back);
    Check(reread.has_value() && SameBoard(*reread, board));
    // The window's own copy aside, the save itself puts a tile in hand back.
    Check(tessaly::SavedGameOf(p.Board(), saved->Left, saved->Top, p.Lists()) == out);
    return 0;
}
