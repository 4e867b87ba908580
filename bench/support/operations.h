#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/support/boards.h"
#include "bench/support/instructions.h"
#include "game/board_state.h"

namespace tessaly::bench {

// The operations of play that the window benchmarks and their floor measure, each as a player
// makes it on the benchmarks' board. Only the input is shared: the game and the floor each show
// the result their own way, through a driver that offers
//   const BoardState& Board();
//   void Press(float x, float y); void Move(float x, float y); void Release(float x, float y);
//   void Undo(); void Redo(); void Deal(); void TileSet(int16_t set);
//   void KeyPress(Key key); void FocusBoard(); void CursorAt(Cell cell);
// and does each at once, shown as far as the driver shows anything.
enum class Operation : uint8_t {
    Move,        // a press lifts a tile, one motion carries it, the release drops it into a hole
    Undo,        // undoes that move
    Redo,        // and does it again
    PutBack,     // undo with a tile held: it goes back to its cell
    Deal,        // START
    DragMotion,  // one motion of a held tile, the button down
    CursorStep,  // one step of the keyboard cursor along the play area's top row
    CursorStepHoldingATile,
    TileSet,  // a choice in the tile-set list, between A and B
};

enum class Key : uint8_t { Left, Right, Space };

// The benchmarks' lists: tile set A, numbers 1-9, an 8 x 8 play area (LargestBoard).
inline constexpr int16_t kLargestLists[] = {0, 13, 6, 6};

// A point 7 pixels across and 9 down into a cell, where the presses of the benchmarks land.
struct Point {
    float X;
    float Y;
};
inline Point Into(Cell c) {
    return {static_cast<float>(c.X * kCellPixels + 7), static_cast<float>(c.Y * kCellPixels + 9)};
}

// The first cell, row by row, of this kind inside (or outside) the play area.
inline Cell FirstCell(const BoardState& s, CellKind kind, bool inArea) {
    for (int i = 0; i < kBoardCells * kBoardCells; ++i) {
        const int x = i % kBoardCells;
        const int y = i / kBoardCells;
        if (s.Kind(x, y) == kind && s.IsOutsideArea(x, y) != inArea)
            return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
    return {};
}

// Runs one operation on a driver in the benchmark's loop, counting the loop's instructions under
// `label`. What an iteration needs done first or undone after (the redo that follows an undo)
// is neither timed nor counted.
template <typename Driver>
void RunOperation(benchmark::State& state, Driver& d, Operation op, const std::string& label) {
    const Cell tile = FirstCell(d.Board(), CellKind::Tile, false);
    const Cell hole = FirstCell(d.Board(), CellKind::Hole, true);
    // A move there and back: each iteration's from is the last one's to.
    const auto move = [&d](Cell from, Cell to) {
        d.Press(Into(from).X, Into(from).Y);
        d.Move(Into(to).X, Into(to).Y);
        d.Release(Into(to).X, Into(to).Y);
    };
    const Cell row{0, d.Board().AreaY1};
    switch (op) {
        case Operation::Undo:
            move(tile, hole);
            break;
        case Operation::Redo:
            move(tile, hole);
            d.Undo();
            break;
        case Operation::DragMotion:
            d.Press(Into(tile).X, Into(tile).Y);
            d.Move(kDragStartX, kDragY);
            break;
        case Operation::CursorStep:
        case Operation::CursorStepHoldingATile:
            d.FocusBoard();
            d.KeyPress(Key::Space);  // the first key shows the cursor
            if (op == Operation::CursorStepHoldingATile) {
                d.CursorAt(tile);
                d.KeyPress(Key::Space);
                if (!d.Board().Held) state.SkipWithError("no tile lifted");
            }
            d.CursorAt(row);
            break;
        default:
            break;
    }

    float x = kDragStartX;
    int16_t column = 0;
    bool right = true;
    int64_t i = 0;
    const LoopInstructions count(state, label);
    for (auto _ : state) {
        switch (op) {
            case Operation::Move:
                i % 2 == 0 ? move(tile, hole) : move(hole, tile);
                break;
            case Operation::Undo: {
                d.Undo();
                const NotMeasured after(state);
                d.Redo();
                break;
            }
            case Operation::Redo: {
                d.Redo();
                const NotMeasured after(state);
                d.Undo();
                break;
            }
            case Operation::PutBack: {
                {
                    const NotMeasured before(state);
                    d.Press(Into(tile).X, Into(tile).Y);
                }
                d.Undo();
                break;
            }
            case Operation::Deal:
                d.Deal();
                break;
            case Operation::DragMotion:
                x = NextDragX(x);
                d.Move(x, kDragY);
                break;
            case Operation::CursorStep:
            case Operation::CursorStepHoldingATile:
                if (column == 0) right = true;
                if (column == kBoardCells - 1) right = false;
                d.KeyPress(right ? Key::Right : Key::Left);
                column = static_cast<int16_t>(column + (right ? 1 : -1));
                break;
            case Operation::TileSet:
                d.TileSet(static_cast<int16_t>(i % 2 == 0 ? 1 : 0));
                break;
        }
        ++i;
    }
}

// The operations with their names, as the benchmarks and bench/instructions call them.
struct NamedOperation {
    Operation Op;
    const char* Name;
};
inline constexpr NamedOperation kOperations[] = {
    {Operation::Move, "Move"},
    {Operation::Undo, "Undo"},
    {Operation::Redo, "Redo"},
    {Operation::PutBack, "PutBack"},
    {Operation::Deal, "Deal"},
    {Operation::DragMotion, "DragMotion"},
    {Operation::CursorStep, "CursorStep"},
    {Operation::CursorStepHoldingATile, "CursorStepHoldingATile"},
    {Operation::TileSet, "TileSet"},
};

}  // namespace tessaly::bench
