#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/board_state.h"
#include "game/settings.h"
#include "platform/random.h"

namespace tessaly {

inline constexpr int kSavedGameLines = 43;

// One game as the file keeps it, in the file's own numbers: the window's outer left and top in
// twips (1440 to the inch), the list positions of the tile set, numbers, width and height lists,
// and the three grids on rows and columns 0 to 13 (row and column 14 are never stored and stay 0
// in a parsed game). Kind holds the numbers of CellKind.
struct SavedGame {
    int32_t Left = 0;
    int32_t Top = 0;
    Settings Lists = kDefaultSettings;
    Grid<int16_t> Kind;
    Grid<int16_t> Num;
    Grid<int16_t> Ans;
    bool operator==(const SavedGame&) const = default;
};

// The game a board and its window would save, a held tile put back (PutBack); only rows and
// columns 0 to 13 are taken.
SavedGame SavedGameOf(const BoardState& board, int32_t left, int32_t top, const Settings& lists);

// A window's outer corner, in pixels of its screen.
struct WindowPlace {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const WindowPlace&) const = default;
};

// Whole twips per pixel on a screen of that many dots per inch: 15 at 96; at least 1, and 15
// for a density that is no number of dots.
int32_t TwipsPerPixel(double dotsPerInch);

// The same, with the window's place in pixels of a screen of `dotsPerInch`.
SavedGame SavedGameOf(const BoardState& board, WindowPlace place, double dotsPerInch,
                      const Settings& lists);

// Where a saved game's window goes, in pixels of a screen of `dotsPerInch`, to the nearest.
WindowPlace PlaceOf(const SavedGame& game, double dotsPerInch);

// The board a saved game holds, with the play-area bounds of its own width and height positions,
// no tile held, unchecked; none when a kind is no CellKind or the board is not one that play can
// reach (MeetsBoardInvariants).
std::optional<BoardState> BoardOf(const SavedGame& game);

// Whether a game stays within what the file holds: list positions inside their lists, and a
// board that BoardOf accepts. A save writes only such a game, and a game that meets them always
// formats to a file that parses back to it when its board can still be finished.
bool MeetsSavedGameLimits(const SavedGame& game);

// Whether play can still finish the board, as it always can on a board it reached: the play area's
// width times height in tiles, or one more (one carried through a deal), a held one counted, and
// among them an arrangement that meets every clue. Where the solver runs out of its budget before
// it can tell, the board is taken as one that can.
bool CanStillBeFinished(const BoardState& board);

// The file's 43 lines, each ending CR LF. Takes 196 draws from `random`, one per answer
// character, row by row. Expects a game that meets the limits.
std::string FormatSavedGame(const SavedGame& game, RandomSource& random);

// The whole file parsed and checked: the limits, and a board that can still be finished; nullopt
// means it is no saved game.
std::optional<SavedGame> ParseSavedGame(std::string_view file);

}  // namespace tessaly
