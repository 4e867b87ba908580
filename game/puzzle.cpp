/*
 * Deals a puzzle backwards from its solution. NewGame fills the play area with random numbers,
 * takes the clues and the answer from them, then scatters those tiles over the free cells. The
 * frame has to stand before the scattering, so that no tile lands on it, and the answer has to be
 * copied before the tiles leave.
 */
#include "game/puzzle.h"

#include <cmath>

#include "game/board_check.h"

namespace tessaly {

namespace {

int16_t DigitValue(char c) {
    return (c >= '0' && c <= '9') ? static_cast<int16_t>(c - '0') : 0;
}

int16_t Draw(RandomSource& random, int count) {
    // Stays within 0 to count - 1 as long as Next gives at least 0 and less than 1: 0.5 with a
    // count of 9 gives 4.
    return static_cast<int16_t>(std::floor(random.Next() * static_cast<double>(count)));
}

}  // namespace

NumberRange NumberRangeAt(int16_t position) {
    const std::string_view text = kNumbersItems[ItemAt(position, kNumbersItems)];
    // Only the first and last characters are read, so both ends of an item must be single digits:
    // "1-9" gives lowest 1 and count 9, "0-3" lowest 0 and count 4.
    const int16_t lowest = DigitValue(text.front());
    const int16_t highest = DigitValue(text.back());
    return {lowest, static_cast<int16_t>(highest + 1 - lowest)};
}

void NewGame(BoardState& s, const Settings& settings, RandomSource& random) {
    using enum CellKind;
    const NumberRange range = NumberRangeAt(settings.Numbers);

    PlaceArea(s, settings);

    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            s.Kind(x, y) = Floor;
            s.Num(x, y) = 0;
            s.Ans(x, y) = 0;
        }
    }

    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            s.Kind(x, y) = Tile;
            s.Num(x, y) = static_cast<int16_t>(range.Lowest + Draw(random, range.Count));
        }
    }

    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        int16_t sum = 0;
        for (int x = s.AreaX1; x <= s.AreaX2; ++x)
            sum = static_cast<int16_t>(sum + s.Num(x, y));
        s.Kind(s.AreaX1 - 1, y) = Clue;
        s.Num(s.AreaX1 - 1, y) = static_cast<int16_t>(-sum);
    }
    for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
        int16_t sum = 0;
        for (int y = s.AreaY1; y <= s.AreaY2; ++y)
            sum = static_cast<int16_t>(sum + s.Num(x, y));
        s.Kind(x, s.AreaY1 - 1) = Clue;
        s.Num(x, s.AreaY1 - 1) = static_cast<int16_t>(-sum);
    }

    // Only the kinds are set here; CheckBoard writes the tally numbers at the end.
    for (int x = s.AreaX1; x <= s.AreaX2; ++x)
        s.Kind(x, s.AreaY2 + 1) = Tally;
    for (int y = s.AreaY1; y <= s.AreaY2; ++y)
        s.Kind(s.AreaX2 + 1, y) = Tally;

    s.Kind(s.AreaX1 - 1, s.AreaY1 - 1) = Corner;
    s.Kind(s.AreaX2 + 1, s.AreaY1 - 1) = Corner;
    s.Kind(s.AreaX1 - 1, s.AreaY2 + 1) = Corner;
    s.Kind(s.AreaX2 + 1, s.AreaY2 + 1) = Corner;

    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x)
            s.Ans(x, y) = s.Num(x, y);
    }

    // Every attempt lands on a free cell with a probability of at least 33/196, so this ends.
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            int c = 0;
            int d = 0;
            // The frame, vacated Holes and tiles already parked are not Floor, so each tile gets a
            // cell of its own outside the frame.
            do {
                c = Draw(random, kBoardCells);
                d = Draw(random, kBoardCells);
            } while (s.Kind(c, d) != Floor);
            s.Kind(c, d) = Tile;
            s.Num(c, d) = s.Num(x, y);
            s.Kind(x, y) = Hole;
            s.Num(x, y) = 0;
        }
    }

    // With the area empty each tally starts equal to its clue. A deal of nothing but 0s is
    // therefore solved at once and rated Perfect.
    CheckBoard(s);
}

}  // namespace tessaly
