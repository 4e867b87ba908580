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

// One game as the file keeps it: the window's outer left and top in twips, the list positions of
// CmType, CmNum, CmWid and CmHei, and the three grids on rows and columns 0 to 13 (row and column
// 14 are never stored and stay 0 in a parsed game).
struct SavedGame {
    int32_t Left = 0;
    int32_t Top = 0;
    Settings Lists = kDefaultSettings;
    Grid Kind;
    Grid Num;
    Grid Ans;
    bool operator==(const SavedGame&) const = default;
};

// The game a board and its window would save; only rows and columns 0 to 13 are taken.
SavedGame SavedGameOf(const BoardState& board, int32_t left, int32_t top, const Settings& lists);

// Replaces rows and columns 0 to 13 of the board's grids. The bounds must come from a deal run
// for game.Lists before the board check.
void CopyGridsTo(const SavedGame& game, BoardState& board);

// Whether a game stays within what a restore accepts: list positions inside their lists, kinds 0
// to 5, tiles numbered 0 to 9, every answer 0 to 9, and every row and column total that the board
// check forms over the bounds of the Width and Height positions (clue plus play area) within 16
// bits. The parser accepts exactly
// the files whose game meets these limits, and a game that does always formats to such a file.
bool MeetsSavedGameLimits(const SavedGame& game);

// The file's 43 lines, each ending CR LF. Takes 196 draws from `random`, one per answer
// character, row by row. Expects a game that meets the limits.
std::string FormatSavedGame(const SavedGame& game, RandomSource& random);

// The whole file parsed and checked; nullopt means it is no saved game.
std::optional<SavedGame> ParseSavedGame(std::string_view file);

}  // namespace tessaly
