#include "save/saved_game.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>
#include <system_error>

#include "game/board_invariants.h"
#include "game/moves.h"
#include "game/puzzle.h"
#include "game/solver.h"
#include "platform/numeric.h"

namespace tessaly {

namespace {

constexpr int kFirstKindLine = 1;  // zero-based line indices
constexpr int kFirstNumLine = kFirstKindLine + kBoardCells;
constexpr int kFirstAnsLine = kFirstNumLine + kBoardCells;
constexpr int kLineOneFields = 6;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsPrintable(char c) {
    return c >= 32 && c <= 126;
}

// What stands at the start of a field.
struct LeadingNumber {
    enum Outcome { None, Value, OutOfRange } outcome = None;
    double value = 0;
    size_t end = 0;  // just past the number
};

// The number at a field's start: blanks, an optional sign, digits with an optional "." fraction
// (either side may be empty, not both), an optional exponent "e"/"E" with sign and digits.
LeadingNumber ReadLeadingNumber(std::string_view s) {
    LeadingNumber n;
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const size_t mantissa = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    const size_t integerEnd = i;
    size_t fractionBegin = i;
    if (i < s.size() && s[i] == '.') {
        fractionBegin = ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
    }
    const size_t fractionEnd = i;
    if (integerEnd == mantissa && fractionEnd == fractionBegin) return n;

    // What the game itself writes: a short whole number, read without the general path.
    const bool plainWhole = fractionEnd == integerEnd && integerEnd - mantissa <= 9 &&
                            (i == s.size() || (s[i] != 'e' && s[i] != 'E'));
    if (plainWhole) {
        int64_t whole = 0;
        for (size_t k = mantissa; k < integerEnd; ++k)
            whole = whole * 10 + (s[k] - '0');
        n.outcome = LeadingNumber::Value;
        n.end = i;
        n.value = static_cast<double>(negative ? -whole : whole);
        return n;
    }

    // Capped so that no exponent text, however long, overflows int64; the value is out of range
    // long before the cap.
    constexpr int64_t kExponentCap = 1'000'000'000'000;
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        const bool negativeExponent = j < s.size() && s[j] == '-';
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            for (; j < s.size() && IsDigit(s[j]); ++j) {
                if (exponent < kExponentCap) exponent = exponent * 10 + (s[j] - '0');
            }
            if (negativeExponent) exponent = -exponent;
            i = j;
        }
    }
    n.end = i;
    n.outcome = LeadingNumber::Value;

    // from_chars reports "1e-999" out of range like "1e999"; the power of ten of the first
    // significant digit tells the two apart, and everything below 0.1 rounds to 0.
    std::optional<int64_t> order;
    for (size_t k = mantissa; k < integerEnd && !order; ++k) {
        if (s[k] != '0') order = static_cast<int64_t>(integerEnd - 1 - k);
    }
    for (size_t k = fractionBegin; k < fractionEnd && !order; ++k) {
        if (s[k] != '0') order = -static_cast<int64_t>(k - fractionBegin + 1);
    }
    if (!order || *order + exponent <= -2) return n;

    // from_chars, unlike strtod, ignores the locale that the window toolkit sets.
    double value = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + mantissa, s.data() + i, value);
    if (ec != std::errc() || ptr != s.data() + i) {
        n.outcome = LeadingNumber::OutOfRange;
        return n;
    }
    n.value = negative ? -value : value;
    return n;
}

// A grid number or list position: the number at the field's start, 0 when there is none.
std::optional<int16_t> ReadField16(std::string_view field) {
    const LeadingNumber n = ReadLeadingNumber(field);
    if (n.outcome == LeadingNumber::OutOfRange) return std::nullopt;
    return RoundHalfEven16(n.value);
}

// The window's left and top: the field must be a number and nothing else but blanks.
std::optional<int32_t> ReadWholeField32(std::string_view field) {
    const LeadingNumber n = ReadLeadingNumber(field);
    if (n.outcome != LeadingNumber::Value) return std::nullopt;
    for (size_t i = n.end; i < field.size(); ++i) {
        if (field[i] != ' ') return std::nullopt;
    }
    return RoundHalfEven(n.value);
}

// The first out.size() fields of a line split at every ","; false when the line has fewer, or
// when those fields hold a byte outside printable ASCII. What follows them is ignored, whatever it
// holds.
bool SplitFields(std::string_view line, std::span<std::string_view> out) {
    for (size_t f = 0; f < out.size(); ++f) {
        const size_t comma = line.find(',');
        out[f] = line.substr(0, comma);
        for (const char c : out[f]) {
            if (!IsPrintable(c)) return false;
        }
        if (comma == std::string_view::npos) return f + 1 == out.size();
        line.remove_prefix(comma + 1);
    }
    return true;
}

// The first 43 lines. A line ends at LF, and a CR just before it (or at the very end of the
// file) belongs to the line end. What each line holds is checked where it is read.
std::optional<std::array<std::string_view, kSavedGameLines>> SplitLines(std::string_view file) {
    std::array<std::string_view, kSavedGameLines> lines;
    for (auto& line : lines) {
        if (file.empty()) return std::nullopt;
        const size_t lf = file.find('\n');
        line = file.substr(0, lf);
        file.remove_prefix(lf == std::string_view::npos ? file.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    return lines;
}

bool ReadGridLine(std::string_view line, Grid<int16_t>& grid, int y) {
    std::array<std::string_view, kBoardCells> fields;
    if (!SplitFields(line, fields)) return false;
    for (int x = 0; x < kBoardCells; ++x) {
        const auto value = ReadField16(fields[static_cast<size_t>(x)]);
        if (!value) return false;
        grid(x, y) = *value;
    }
    return true;
}

// r = floor(9u) for u in [0, 1); a source that strays outside still yields a printable code.
int AnswerTens(double u) {
    const double r = std::floor(9.0 * u);
    if (r >= 8) return 8;
    return r >= 0 ? static_cast<int>(r) : 0;
}

void AppendField(std::string& out, int32_t value) {
    std::array<char, 16> text;
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), result.ptr);
    out.push_back(',');
}

}  // namespace

SavedGame SavedGameOf(const BoardState& playing, int32_t left, int32_t top, const Settings& lists) {
    // A tile in hand goes where putting it back puts it: a save never loses it.
    BoardState board = playing;
    PutBack(board);
    SavedGame game;
    game.Left = left;
    game.Top = top;
    game.Lists = lists;
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            game.Kind(x, y) = static_cast<int16_t>(board.Kind(x, y));
            game.Num(x, y) = board.Num(x, y);
            game.Ans(x, y) = board.Ans(x, y);
        }
    }
    return game;
}

int32_t TwipsPerPixel(double dotsPerInch) {
    return std::max(1, RoundHalfEven(1440.0 / dotsPerInch).value_or(15));
}

SavedGame SavedGameOf(const BoardState& board, WindowPlace place, double dotsPerInch,
                      const Settings& lists) {
    // A place beyond what the file can hold is kept at its edge.
    const auto twips = [perPixel = int64_t{TwipsPerPixel(dotsPerInch)}](int32_t pixels) {
        return static_cast<int32_t>(std::clamp<int64_t>(pixels * perPixel,
                                                        std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    return SavedGameOf(board, twips(place.X), twips(place.Y), lists);
}

WindowPlace PlaceOf(const SavedGame& game, double dotsPerInch) {
    const double perPixel = TwipsPerPixel(dotsPerInch);
    return {RoundHalfEven(game.Left / perPixel).value_or(0),
            RoundHalfEven(game.Top / perPixel).value_or(0)};
}

std::optional<BoardState> BoardOf(const SavedGame& game) {
    BoardState board;
    PlaceArea(board, game.Lists);
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            const int16_t kind = game.Kind(x, y);
            if (kind < static_cast<int16_t>(CellKind::Floor) ||
                kind > static_cast<int16_t>(CellKind::Tile)) {
                return std::nullopt;
            }
            board.Kind(x, y) = static_cast<CellKind>(kind);
            board.Num(x, y) = game.Num(x, y);
            board.Ans(x, y) = game.Ans(x, y);
        }
    }
    if (!MeetsBoardInvariants(board)) return std::nullopt;
    return board;
}

bool MeetsSavedGameLimits(const SavedGame& game) {
    const Settings& lists = game.Lists;
    if (!IsListPosition(lists.TileSet, kTileSetItems) ||
        !IsListPosition(lists.Numbers, kNumbersItems) || !IsListPosition(lists.Width, kSizeItems) ||
        !IsListPosition(lists.Height, kSizeItems)) {
        return false;
    }
    return BoardOf(game).has_value();
}

std::string FormatSavedGame(const SavedGame& game, RandomSource& random) {
    std::string out;
    out.reserve(2048);
    for (int32_t value :
         {game.Left, game.Top, int32_t{game.Lists.TileSet}, int32_t{game.Lists.Numbers},
          int32_t{game.Lists.Width}, int32_t{game.Lists.Height}}) {
        AppendField(out, value);
    }
    out += "\r\n";
    for (const Grid<int16_t>* grid : {&game.Kind, &game.Num}) {
        for (int y = 0; y < kBoardCells; ++y) {
            for (int x = 0; x < kBoardCells; ++x)
                AppendField(out, (*grid)(x, y));
            out += "\r\n";
        }
    }
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            const int code = 32 + 10 * AnswerTens(random.Next()) + game.Ans(x, y);
            out.push_back(static_cast<char>(code));
        }
        out += "\r\n";
    }
    return out;
}

std::optional<SavedGame> ParseSavedGame(std::string_view file) {
    const auto lines = SplitLines(file);
    if (!lines) return std::nullopt;

    SavedGame game;
    std::array<std::string_view, kLineOneFields> fields;
    if (!SplitFields((*lines)[0], fields)) return std::nullopt;
    const auto left = ReadWholeField32(fields[0]);
    const auto top = ReadWholeField32(fields[1]);
    if (!left || !top) return std::nullopt;
    game.Left = *left;
    game.Top = *top;
    std::array<int16_t*, 4> positions{&game.Lists.TileSet, &game.Lists.Numbers, &game.Lists.Width,
                                      &game.Lists.Height};
    for (size_t i = 0; i < positions.size(); ++i) {
        const auto position = ReadField16(fields[2 + i]);
        if (!position) return std::nullopt;
        *positions[i] = *position;
    }

    for (int y = 0; y < kBoardCells; ++y) {
        if (!ReadGridLine((*lines)[static_cast<size_t>(kFirstKindLine + y)], game.Kind, y) ||
            !ReadGridLine((*lines)[static_cast<size_t>(kFirstNumLine + y)], game.Num, y)) {
            return std::nullopt;
        }
    }

    // Read by position: blanks and commas are answer characters here, and what follows the
    // 14th is ignored.
    for (int y = 0; y < kBoardCells; ++y) {
        const std::string_view line = (*lines)[static_cast<size_t>(kFirstAnsLine + y)];
        if (line.size() < static_cast<size_t>(kBoardCells)) return std::nullopt;
        for (int x = 0; x < kBoardCells; ++x) {
            const char c = line[static_cast<size_t>(x)];
            if (!IsPrintable(c)) return std::nullopt;
            game.Ans(x, y) = static_cast<int16_t>((static_cast<unsigned char>(c) - 32) % 10);
        }
    }

    if (!MeetsSavedGameLimits(game)) return std::nullopt;
    const std::optional<BoardState> board = BoardOf(game);
    if (!board || !CanStillBeFinished(*board)) return std::nullopt;
    return game;
}

bool CanStillBeFinished(const BoardState& board) {
    const int width = board.AreaX2 - board.AreaX1 + 1;
    const int height = board.AreaY2 - board.AreaY1 + 1;
    const int tiles = TilesHeld(board);
    if (tiles != width * height && tiles != width * height + 1) return false;
    // Out of its budget, the solver has not proved the board hopeless: refusing a good game would
    // be the worse mistake.
    return FindAnyArrangement(board).Outcome != SolveOutcome::None;
}

}  // namespace tessaly
