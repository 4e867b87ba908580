#pragma once

#include <string>
#include <string_view>

#include "game/board_state.h"
#include "game/settings.h"

namespace tessaly {

// The words of a rated board, as its banner shows them; none for an unsolved one. Every name here
// is in the player's language (platform/translation.h).
std::string_view RatingText(Rating rating);

// What stands on cell (x, y) of the board, said in words: "tile 7", "clue -16", "tally 0",
// "empty" for a Hole, "floor" for a free cell outside the play area, "corner". A cell off the
// 14 x 14 board has no name.
std::string CellName(const BoardState& s, int x, int y);

// The puzzle on the board: its play area and the range of numbers it was dealt from ("3 by 3,
// numbers 1-9").
std::string PuzzleWords(const BoardState& s, const Settings& lists);

// A tile lifted and not yet dropped: "holding tile 7".
std::string HoldingWords(int tile);

// What the board as a whole says: the tile in hand while one is held ("holding tile 7"), the
// rating of a solved board ("Perfect!!"), and otherwise the puzzle (PuzzleWords).
std::string BoardDescription(const BoardState& s, const Settings& lists);

}  // namespace tessaly
