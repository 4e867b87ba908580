#include "save/saved_game.h"

#include <gtest/gtest.h>

#include <clocale>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/board_check.h"
#include "game/board_invariants.h"
#include "game/moves.h"
#include "game/puzzle.h"
#include "tests/support/deals.h"

namespace tessaly {
namespace {

using test::Pick;
using test::ScriptedRandom;

const std::string kZeroRow = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,";
const std::string kBlankAnswers(14, ' ');

// The 3 x 3 game of the format's sample, whole: tile set "A", numbers "1-9", width and height
// "3", freshly dealt. Row 5 holds the clue -15, three holes, its tally and a parked 6; its answer
// is 4 6 5. Rows 6 and 7 have the answers 1 2 3 and 7 8 9; the other tiles are parked on row 0.
const char* const kKindRows[14] = {"5,5,5,5,5,5,5,5,0,0,0,0,0,0,",
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   "0,0,0,0,4,2,2,2,4,0,0,0,0,0,",
                                   "0,0,0,0,2,1,1,1,3,0,0,5,0,0,",
                                   "0,0,0,0,2,1,1,1,3,0,0,0,0,0,",
                                   "0,0,0,0,2,1,1,1,3,0,0,0,0,0,",
                                   "0,0,0,0,4,3,3,3,4,0,0,0,0,0,",
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
const char* const kNumRows[14] = {"4,5,1,2,3,7,8,9,0,0,0,0,0,0,",
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  "0,0,0,0,0,-12,-16,-17,0,0,0,0,0,0,",
                                  "0,0,0,0,-15,0,0,0,-15,0,0,6,0,0,",
                                  "0,0,0,0,-6,0,0,0,-6,0,0,0,0,0,",
                                  "0,0,0,0,-24,0,0,0,-24,0,0,0,0,0,",
                                  "0,0,0,0,0,-12,-16,-17,0,0,0,0,0,0,",
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr};
const char* const kAnswerRows[14] = {nullptr,           nullptr,         nullptr,
                                     nullptr,           nullptr,         "R*pH4LDa \\>f*4",
                                     "     !\"#      ", "     '()      "};

SavedGame SampleGame() {
    using enum CellKind;
    SavedGame g;
    g.Left = 1440;
    g.Top = 960;
    g.Lists = {0, 13, 1, 1};
    const auto set = [&](int x, int y, CellKind kind, int num) {
        g.Kind(x, y) = static_cast<int16_t>(kind);
        g.Num(x, y) = static_cast<int16_t>(num);
    };
    const int parked[8] = {4, 5, 1, 2, 3, 7, 8, 9};
    for (int x = 0; x < 8; ++x)
        set(x, 0, Tile, parked[x]);
    set(11, 5, Tile, 6);
    const int answers[3][3] = {{4, 6, 5}, {1, 2, 3}, {7, 8, 9}};
    const int rowClues[3] = {-15, -6, -24};
    const int columnClues[3] = {-12, -16, -17};
    for (int i = 0; i < 3; ++i) {
        set(4, 5 + i, Clue, rowClues[i]);
        set(8, 5 + i, Tally, rowClues[i]);
        set(5 + i, 4, Clue, columnClues[i]);
        set(5 + i, 8, Tally, columnClues[i]);
        for (int x = 0; x < 3; ++x) {
            set(5 + x, 5 + i, Hole, 0);
            g.Ans(5 + x, 5 + i) = static_cast<int16_t>(answers[i][x]);
        }
    }
    for (int x : {4, 8}) {
        for (int y : {4, 8})
            set(x, y, Corner, 0);
    }
    return g;
}

// The file of SampleGame, one string per line without its line end.
std::vector<std::string> SampleLines() {
    std::vector<std::string> lines{"1440,960,0,13,1,1,"};
    for (const auto* rows : {kKindRows, kNumRows}) {
        for (int y = 0; y < 14; ++y)
            lines.push_back(rows[y] ? rows[y] : kZeroRow);
    }
    for (int y = 0; y < 14; ++y)
        lines.push_back(kAnswerRows[y] ? kAnswerRows[y] : kBlankAnswers);
    return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string file;
    for (const auto& line : lines)
        file += line + end;
    return file;
}

std::string SampleFile() {
    return Join(SampleLines());
}

// The draws that make the sample's answer lines: tens digit 0 everywhere but in row 5.
std::vector<double> SampleDraws() {
    const int row5Tens[14] = {5, 1, 8, 4, 2, 4, 3, 6, 0, 6, 3, 7, 1, 2};
    std::vector<double> draws;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x)
            draws.push_back(Pick(y == 5 ? row5Tens[x] : 0, 9));
    }
    return draws;
}

std::vector<std::string> SplitLines(const std::string& file) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(file.substr(start, end - start));
    EXPECT_EQ(start, file.size()) << "the file must end with CR LF";
    return lines;
}

TEST(FormatSavedGame, WritesTheSampleByteForByteWith196Draws) {
    ScriptedRandom random(SampleDraws());
    EXPECT_EQ(FormatSavedGame(SampleGame(), random), SampleFile());
    EXPECT_TRUE(random.Exhausted());
}

TEST(ParseSavedGame, ReadsTheSampleAsStated) {
    const auto g = ParseSavedGame(SampleFile());
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->Left, 1440);
    EXPECT_EQ(g->Top, 960);
    EXPECT_EQ(g->Lists, (Settings{0, 13, 1, 1}));
    EXPECT_EQ(g->Kind(4, 5), static_cast<int16_t>(CellKind::Clue));
    EXPECT_EQ(g->Kind(11, 5), static_cast<int16_t>(CellKind::Tile));
    EXPECT_EQ(g->Num(4, 5), -15);
    EXPECT_EQ(g->Num(11, 5), 6);
    for (int x = 0; x < 14; ++x) {
        const int expected = x == 5 ? 4 : x == 6 ? 6 : x == 7 ? 5 : 0;
        EXPECT_EQ(g->Ans(x, 5), expected) << "column " << x;
    }
    EXPECT_EQ(*g, SampleGame());
}

TEST(FormatSavedGame, AnswerLinesMayHoldBlanksCommasAndQuotesAndReadBack) {
    SavedGame g = SampleGame();
    // Tens digits and answers that give ' ', ',', '"', 'y' and a blank at the end.
    const int tens[14] = {0, 1, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const int answers[14] = {0, 2, 2, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<double> draws;
    for (int x = 0; x < 14; ++x) {
        g.Ans(x, 0) = static_cast<int16_t>(answers[x]);  // outside the play area: never read
        draws.push_back(tens[x] == 8 ? 0.9999999 : Pick(tens[x], 9));
    }
    ScriptedRandom random(draws, Random(1));
    const std::string file = FormatSavedGame(g, random);
    EXPECT_EQ(SplitLines(file)[29], " ,\"y          ");
    EXPECT_EQ(ParseSavedGame(file), g);
}

TEST(FormatSavedGame, TwoSavesOfOneGameDifferInTheAnswerLinesOnly) {
    const SavedGame g = SampleGame();
    Random random(5);
    const auto first = SplitLines(FormatSavedGame(g, random));
    const auto second = SplitLines(FormatSavedGame(g, random));
    ASSERT_EQ(first.size(), 43u);
    ASSERT_EQ(second.size(), 43u);
    for (size_t i = 0; i < 29; ++i)
        EXPECT_EQ(first[i], second[i]) << "line " << i + 1;
    for (size_t i = 29; i < 43; ++i)
        EXPECT_NE(first[i], second[i]) << "line " << i + 1;
    EXPECT_EQ(ParseSavedGame(Join(first)), g);
    EXPECT_EQ(ParseSavedGame(Join(second)), g);
}

// A dealt 8 x 8 game, once in play with one tile placed and once solved while tiles were still
// parked outside, which leaves their numbers on Floor cells.
TEST(SavedGame, ARoundTripRestoresTheBoardTalliesAndResult) {
    const Settings lists{3, 6, 6, 6};
    const struct {
        const char* name;
        bool solve;
    } cases[] = {{"in play", false}, {"solved", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Random dealer(7);
        BoardState board;
        NewGame(board, lists, dealer);
        if (c.solve) {
            for (int y = board.AreaY1; y <= board.AreaY2; ++y) {
                for (int x = board.AreaX1; x <= board.AreaX2; ++x) {
                    board.Kind(x, y) = CellKind::Tile;
                    board.Num(x, y) = board.Ans(x, y);
                }
            }
        } else {
            for (int i = 0; i < 14 * 14; ++i) {
                const int x = i % 14, y = i / 14;
                if (board.Kind(x, y) != CellKind::Tile) continue;
                board.Kind(board.AreaX1, board.AreaY1) = CellKind::Tile;
                board.Num(board.AreaX1, board.AreaY1) = board.Num(x, y);
                board.Kind(x, y) = CellKind::Floor;
                board.Num(x, y) = 0;
                break;
            }
        }
        CheckBoard(board);
        ASSERT_EQ(board.Result, c.solve ? Rating::Perfect : Rating::None);
        if (c.solve) {
            int leftovers = 0;
            for (int i = 0; i < 14 * 14; ++i)
                leftovers +=
                    board.Kind(i % 14, i / 14) == CellKind::Floor && board.Num(i % 14, i / 14) != 0;
            ASSERT_GT(leftovers, 0);
        }

        const SavedGame saved = SavedGameOf(board, -1815, 30, lists);
        Random random(99);
        const auto parsed = ParseSavedGame(FormatSavedGame(saved, random));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, saved);

        // Restored the way the window does: the board with its own bounds, then a check.
        std::optional<BoardState> read = BoardOf(*parsed);
        ASSERT_TRUE(read.has_value());
        BoardState restored = *read;
        CheckBoard(restored);
        EXPECT_EQ(restored.Kind, board.Kind);
        EXPECT_EQ(restored.Num, board.Num);
        EXPECT_EQ(restored.Ans, board.Ans);
        EXPECT_EQ(restored.Result, board.Result);
        EXPECT_EQ(restored.AreaX1, board.AreaX1);
        EXPECT_EQ(restored.AreaY2, board.AreaY2);
    }
}

// The sample file with some lines (by zero-based index) replaced.
std::string WithLines(std::initializer_list<std::pair<size_t, std::string>> changes) {
    auto lines = SampleLines();
    for (const auto& [index, text] : changes)
        lines[index] = text;
    return Join(lines);
}

std::string WithLine(size_t index, const std::string& text) {
    return WithLines({{index, text}});
}

// The file keeps the window's place in twips; the window knows it in pixels of its screen.
// A 2 of (2, 0) held while the same 2 x 2 deal is made again, which puts another 2 there: the
// game holds five tiles, and so does the file, the one in hand on (2, 1), the floor nearest it.
TEST(SavedGame, ATileInHandIsSavedWhereItGoesBack) {
    BoardState board = test::DealOneTwoTwoOne();
    ASSERT_EQ(Lift(board, 2, 0), Change::Checked);
    ScriptedRandom again = test::OneTwoTwoOneDraws();
    NewGame(board, test::kTwoByTwoOneToThree, again);
    ASSERT_EQ(board.Kind(2, 0), CellKind::Tile);
    ASSERT_EQ(TilesHeld(board), 5);

    const SavedGame saved = SavedGameOf(board, 0, 0, test::kTwoByTwoOneToThree);
    Random random(4);
    const auto parsed = ParseSavedGame(FormatSavedGame(saved, random));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(TilesHeld(*BoardOf(*parsed)), 5);
    EXPECT_EQ(parsed->Kind(2, 1), static_cast<int16_t>(CellKind::Tile));
    EXPECT_EQ(parsed->Num(2, 1), 2);
    EXPECT_EQ(board.Held, 2) << "the game saved goes on with the tile in hand";
}

TEST(SavedGame, TheWindowPlaceGoesToTwipsAndBackAtTheScreensDensity) {
    const struct {
        double dotsPerInch;
        int32_t twipsPerPixel;
    } densities[] = {{96, 15}, {120, 12}, {144, 10},
                     {72, 20}, {100, 14}, {200000, 1},
                     {0, 15},  {-96, 1},  {std::numeric_limits<double>::quiet_NaN(), 15}};
    const BoardState board = test::DealOneTwoTwoOne();
    for (const auto& d : densities) {
        SCOPED_TRACE(testing::Message() << d.dotsPerInch << " dpi");
        EXPECT_EQ(TwipsPerPixel(d.dotsPerInch), d.twipsPerPixel);
        const SavedGame saved =
            SavedGameOf(board, WindowPlace{120, -90}, d.dotsPerInch, kDefaultSettings);
        EXPECT_EQ(saved.Left, 120 * d.twipsPerPixel);
        EXPECT_EQ(saved.Top, -90 * d.twipsPerPixel);
        EXPECT_EQ(PlaceOf(saved, d.dotsPerInch), (WindowPlace{120, -90}));
    }
    // A place the file cannot hold stays at its edge; a place between pixels goes to the nearest.
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
    const SavedGame far = SavedGameOf(board, WindowPlace{kMost, kLeast}, 96, kDefaultSettings);
    EXPECT_EQ(far.Left, kMost);
    EXPECT_EQ(far.Top, kLeast);
    SavedGame between;
    between.Left = 1807;  // 120.47 pixels
    between.Top = -1358;  // -90.53 pixels
    EXPECT_EQ(PlaceOf(between, 96), (WindowPlace{120, -91}));
}

TEST(ParseSavedGame, LenientFormsReadTheSameGame) {
    auto withoutTrailingCommas = SampleLines();
    auto withExtras = SampleLines();
    for (size_t i = 0; i < 43; ++i) {
        if (i < 29) withoutTrailingCommas[i].pop_back();
        withExtras[i] += i < 29 ? "7,abc,-99999999," : "zz, 9";
    }
    const std::string sample = SampleFile();
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"LF line ends", Join(SampleLines(), "\n")},
        {"no trailing commas", Join(withoutTrailingCommas)},
        {"extra fields, characters and lines", Join(withExtras) + "more\r\n\x01\xff\r\n"},
        {"no line end after the last line", sample.substr(0, sample.size() - 2)},
        {"a CR but no LF after the last line", sample.substr(0, sample.size() - 1)},
        {"blanks, signs, fractions and exponents", WithLine(0, " 1440.4,+9.6e2 ,0.5,13,1.4e0,+1,")},
        {"numbers followed by text", WithLine(20, "0,0,0,0,-1.5e1,,-,.,-15.4,0x,0,6abc,0,0")},
        // Past the fields and characters that are read, anything at all.
        {"UTF-8 text in a 15th field", WithLine(2, kZeroRow + "caf\xc3\xa9 \xe2\x98\x83")},
        {"a tab as the 15th answer character", WithLine(34, "R*pH4LDa \\>f*4\t")},
        {"a NUL, a lone CR and a high byte after line 1's sixth field",
         WithLine(0, std::string("1440,960,0,13,1,1,\0\r\xff", 22))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseSavedGame(c.file), SampleGame());
    }
}

// Every field but the window's place reads the decimal number at its start, or 0.
TEST(ParseSavedGame, GridFieldsReadTheNumberAtTheirStartRoundedHalfToEven) {
    const struct {
        const char* text;
        int16_t value;
    } cases[] = {
        {"0.5", 0},
        {"1.5", 2},
        {"2.5", 2},
        {"-2.5", -2},
        {"-0.5", 0},
        {"3.7", 4},
        {"0.7", 1},
        {"-0.6", -1},
        {"0.51", 1},
        {".5", 0},
        {"5.", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  7", 7},
        {"+7", 7},
        {"1 2", 1},
        {"1e2", 100},
        {"1e", 1},
        {"2.5e0", 2},
        {"25e-1", 2},
        {"1e-9999", 0},
        {"-0", 0},
        {"32767.4", 32767},
        {"-32768.49", -32768},
        {"0003", 3},
        {"inf", 0},
        {"0.05", 0},
        {"0.00000000000000000000000000000000000001e38", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Row 1 is Floor, whose numbers are leftovers that nothing reads.
        const auto g = ParseSavedGame(WithLine(16, std::string(c.text) + "," + kZeroRow));
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(g->Num(0, 1), c.value);
    }
}

TEST(ParseSavedGame, TheWindowPlaceMustBeANumberAndIsRoundedHalfToEven) {
    constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"1440.5", 1440},        {"1441.5", 1442},       {" -0.5 ", 0},
        {"-2147483648", kMin32}, {"2147483647", kMax32}, {"2147483648", std::nullopt},
        {"abc", std::nullopt},   {"", std::nullopt},     {"1440px", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto g = ParseSavedGame(WithLine(0, std::string(c.text) + ",960,0,13,1,1,"));
        EXPECT_EQ(g ? std::optional<int32_t>(g->Left) : std::nullopt, c.value);
    }
}

TEST(ParseSavedGame, StoresOddNumbersThatFitAsRead) {
    auto lines = SampleLines();
    lines[16] = "32767,32767,-32768,0,0,0,0,0,0,0,0,0,0,0,";  // leftovers on Floor
    lines[20] = "0,0,0,0,-15,0,0,0,32767,0,0,6,0,0,";         // a tally, rewritten by the check
    const auto g = ParseSavedGame(Join(lines));
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->Num(1, 1), 32767);
    EXPECT_EQ(g->Num(2, 1), -32768);
    EXPECT_EQ(g->Num(8, 5), 32767);
}

TEST(ParseSavedGame, RejectsFilesThatBreakALimit) {
    const std::string sample = SampleFile();
    auto lines42 = SampleLines();
    lines42.pop_back();
    std::string noise(4096, '\0');
    std::mt19937 bytes(3);
    for (char& c : noise)
        c = static_cast<char>(bytes());
    std::string highByte = sample;
    highByte[highByte.rfind("R*pH")] = '\xe9';
    std::string nulRow = kZeroRow;
    nulRow[2] = '\0';
    std::string crOnly;
    for (const auto& line : SampleLines())
        crOnly += line + "\r";

    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"42 lines", Join(lines42)},
        {"line 1 with five fields", WithLine(0, "1440,960,0,13,1")},
        {"a Kind line with 13 fields", WithLine(3, "0,0,0,0,0,0,0,0,0,0,0,0,0")},
        {"an answer line of 13 characters", WithLine(34, "R*pH4LDa \\>f*")},
        {"text for the left edge", WithLine(0, "abc,960,0,13,1,1,")},
        {"no top edge", WithLine(0, "1440,,0,13,1,1,")},
        {"tile set 5", WithLine(0, "1440,960,5,13,1,1,")},
        {"tile set 5.5, rounded to 6", WithLine(0, "1440,960,5.5,13,1,1,")},
        {"numbers 14", WithLine(0, "1440,960,0,14,1,1,")},
        {"width 7", WithLine(0, "1440,960,0,13,7,1,")},
        {"height -1", WithLine(0, "1440,960,0,13,1,-1,")},
        {"kind 9", WithLine(1, "9," + kZeroRow)},
        {"kind -3", WithLine(1, "-3," + kZeroRow)},
        {"a tile numbered 10", WithLine(20, "0,0,0,0,-15,0,0,0,-15,0,0,10,0,0,")},
        {"a tile numbered -1", WithLine(20, "0,0,0,0,-15,0,0,0,-15,0,0,-1,0,0,")},
        {"40000 in a grid", WithLine(16, "40000," + kZeroRow)},
        {"-32769 in a grid", WithLine(2, "-32769," + kZeroRow)},
        {"1e400 in a grid", WithLine(16, "1e400," + kZeroRow)},
        {"a huge number", WithLine(16, "1" + std::string(100000, '0') + "," + kZeroRow)},
        {"a huge exponent", WithLine(0, "1e99999999999999999999999,960,0,13,1,1,")},
        {"a lone CR", WithLine(0, "1440,960\r0,13,1,1,")},
        {"CR line ends only", crOnly},
        {"a NUL in a Kind line", WithLine(4, nulRow)},
        {"a byte beyond ASCII in an answer line", highByte},
        {"binary noise", noise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseSavedGame(c.file).has_value());
    }
}

// Boards that play can never make, though every number fits.
TEST(ParseSavedGame, RejectsBoardsThatPlayCannotReach) {
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"a tile on a tally", WithLine(6, "0,0,0,0,2,1,1,1,5,0,0,5,0,0,")},
        {"a tile on a clue", WithLine(6, "0,0,0,0,5,1,1,1,3,0,0,5,0,0,")},
        {"a Floor cell in the play area", WithLine(6, "0,0,0,0,2,0,1,1,3,0,0,5,0,0,")},
        {"a Hole outside the frame", WithLine(2, "1," + kZeroRow)},
        {"a corner missing", WithLine(5, "0,0,0,0,0,2,2,2,4,0,0,0,0,0,")},
        {"a tally where a clue belongs", WithLine(6, "0,0,0,0,3,1,1,1,3,0,0,5,0,0,")},
        {"a frame stray outside", WithLine(2, "0,0,2," + kZeroRow)},
        {"a width that disagrees with the grids", WithLine(0, "1440,960,0,13,2,1,")},
        {"a height that disagrees with the grids", WithLine(0, "1440,960,0,13,1,0,")},
        {"a number hidden in a hole", WithLine(20, "0,0,0,0,-15,3,0,0,-15,0,0,6,0,0,")},
        {"a row clue off its answer", WithLine(20, "0,0,0,0,-14,0,0,0,-15,0,0,6,0,0,")},
        {"a column clue off its answer", WithLine(19, "0,0,0,0,0,-12,-16,-18,0,0,0,0,0,0,")},
        {"a clue of -32768", WithLine(20, "0,0,0,0,-32768,0,0,0,-15,0,0,6,0,0,")},
        {"an answer that changes a clue", WithLine(34, "R*pH4MDa \\>f*4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseSavedGame(c.file).has_value());
    }
}

// A board play reached holds the play area's tiles, or one more carried through a deal, and
// among them an arrangement that meets every clue: a board without is no game anyone can finish.
TEST(ParseSavedGame, TakesOnlyABoardThatCanStillBeFinished) {
    const std::string row5Empty = "0,0,0,0,2,1,1,1,3,0,0,0,0,0,";
    const struct {
        const char* name;
        std::string file;
        bool taken;
    } cases[] = {
        {"the sample: nine tiles for 3 x 3", SampleFile(), true},
        {"a tile more, carried through a deal",
         WithLines({{1, "5,5,5,5,5,5,5,5,5,0,0,0,0,0,"}, {15, "4,5,1,2,3,7,8,9,1,0,0,0,0,0,"}}),
         true},
        // 4 6 / 1 2 becomes 5 5 / 0 3 with the same sums; the dealt answer's tiles are gone.
        {"tiles that meet the clues another way",
         WithLines(
             {{15, "5,5,5,0,3,3,7,8,0,0,0,0,0,0,"}, {20, "0,0,0,0,-15,0,0,0,-15,0,0,9,0,0,"}}),
         true},
        {"every tile removed", WithLines({{1, kZeroRow}, {6, row5Empty}}), false},
        {"every tile 0 against clues that are not",
         WithLines({{15, kZeroRow}, {20, "0,0,0,0,-15,0,0,0,-15,0,0,0,0,0,"}}), false},
        {"a tile too few", WithLine(6, row5Empty), false},
        {"two tiles too many", WithLines({{1, "5,5,5,5,5,5,5,5,5,5,0,0,0,0,"}}), false},
        {"nine tiles that no arrangement fits", WithLine(15, "9,9,9,9,9,9,9,9,0,0,0,0,0,0,"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto game = ParseSavedGame(c.file);
        EXPECT_EQ(game.has_value(), c.taken);
        if (game) {
            EXPECT_TRUE(CanStillBeFinished(*BoardOf(*game)));
        }
    }
}

TEST(MeetsSavedGameLimits, RefusesWhatCouldNotBeWrittenAndReadBack) {
    EXPECT_TRUE(MeetsSavedGameLimits(SampleGame()));
    SavedGame noSelection = SampleGame();
    noSelection.Lists.TileSet = -1;
    SavedGame answerTen = SampleGame();
    answerTen.Ans(5, 5) = 10;
    SavedGame negativeAnswer = SampleGame();
    negativeAnswer.Ans(13, 13) = -1;
    for (const SavedGame& g : {noSelection, answerTen, negativeAnswer})
        EXPECT_FALSE(MeetsSavedGameLimits(g));
}

// The window toolkit takes the player's whole locale, its numbers too: the file writes and reads
// the same where the decimal point is a comma (German) or the Arabic one. The locales are
// generated by scripts/install-deps.
TEST(SavedGame, TheFileIsTheSameWhateverTheLocalesNumbers) {
    for (const char* locale : {"de_DE.UTF-8", "ar_EG.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << "run scripts/install-deps";
        ScriptedRandom random(SampleDraws());
        EXPECT_EQ(FormatSavedGame(SampleGame(), random), SampleFile());
        EXPECT_EQ(ParseSavedGame(SampleFile()), SampleGame());
        EXPECT_EQ(ParseSavedGame(WithLine(0, " 1440.4,+9.6e2 ,0.5,13,1.4e0,+1,")), SampleGame());
        const auto g = ParseSavedGame(WithLine(16, "-1.5e1,2.5," + kZeroRow));
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(g->Num(0, 1), -15);
        EXPECT_EQ(g->Num(1, 1), 2);
    }
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace tessaly
