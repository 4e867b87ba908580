#pragma once

#include <ostream>

#include "game/board_state.h"
#include "game/puzzle.h"
#include "game/settings.h"
#include "tests/support/scripted_random.h"

namespace tessaly {

// Readable failure messages for the game's own types.
inline std::ostream& operator<<(std::ostream& out, CellKind kind) {
    constexpr const char* kNames[] = {"Floor", "Hole", "Clue", "Tally", "Corner", "Tile"};
    const auto n = static_cast<int>(kind);
    return n >= 0 && n < 6 ? out << kNames[n] : out << "CellKind(" << n << ")";
}
inline std::ostream& operator<<(std::ostream& out, Rating rating) {
    constexpr const char* kNames[] = {"None", "Cleared", "Perfect"};
    const auto n = static_cast<int>(rating);
    return n >= 0 && n < 3 ? out << kNames[n] : out << "Rating(" << n << ")";
}

namespace test {

// The lists of a 2 x 2 play area with numbers "1-3".
inline constexpr Settings kTwoByTwoOneToThree{0, 7, 0, 0};

// The draws of a 2 x 2 deal of rows "1 2" and "2 1", its tiles parked at (0, 0) to (3, 0).
inline ScriptedRandom OneTwoTwoOneDraws() {
    return ScriptedRandom({Pick(0, 3), Pick(1, 3), Pick(1, 3), Pick(0, 3),  //
                           Pick(0, 14), Pick(0, 14), Pick(1, 14), Pick(0, 14), Pick(2, 14),
                           Pick(0, 14), Pick(3, 14), Pick(0, 14)});
}

// That deal on a fresh board.
inline BoardState DealOneTwoTwoOne() {
    ScriptedRandom random = OneTwoTwoOneDraws();
    BoardState s;
    NewGame(s, kTwoByTwoOneToThree, random);
    return s;
}

// A tile or an emptied cell put straight on the board, as play would leave it.
inline void Place(BoardState& s, int x, int y, int number) {
    s.Kind(x, y) = CellKind::Tile;
    s.Num(x, y) = static_cast<int16_t>(number);
}
inline void Vacate(BoardState& s, int x, int y) {
    s.Kind(x, y) = s.IsOutsideArea(x, y) ? CellKind::Floor : CellKind::Hole;
    s.Num(x, y) = 0;
}

}  // namespace test
}  // namespace tessaly
