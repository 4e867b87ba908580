#include "view/board_painting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/board_check.h"
#include "game/puzzle.h"
#include "platform/random.h"
#include "tests/support/deals.h"
#include "tests/support/recording_surface.h"

namespace tessaly {
namespace {

using enum CellKind;
using test::ColorSetting;
using test::DrawnText;
using test::FontSelection;
using test::RecordingSurface;
using test::SizeSetting;
using test::SpriteCopy;
using test::SurfaceCall;

const std::string kBoard{kBoardFont};

// A 1-9 deal of the given width and height list positions.
BoardState Dealt(int16_t width, int16_t height, uint64_t seed = 11) {
    // The fixed seed gives the same deal on every run. List position 0 stands for a size of 2, so
    // Dealt(1, 2) is 3 wide and 4 high.
    BoardState s;
    Random random(seed);
    NewGame(s, {0, 13, width, height}, random);
    return s;
}

// The sign picks the colour for tallies only: red below zero, black at zero, blue above. Clues are
// black whatever their sign.
TEST(DrawCell, ClueAndTallyNumbersAreCentredInTheirSignColour) {
    const struct {
        CellKind kind;
        int16_t num;
        const char* text;
        Rgb color;
        int left;  // 144 less half the width: 7 px a character at 10 points
    } cases[] = {
        {Tally, -5, "-5", {0xFF0000}, 137}, {Tally, 0, "0", {0x000000}, 141},
        {Tally, 12, "12", {0x0000FF}, 137}, {Tally, -1, "-1", {0xFF0000}, 137},
        {Tally, 1, "1", {0x0000FF}, 141},   {Clue, -72, "-72", {0x000000}, 134},
        {Clue, 0, "0", {0x000000}, 141},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BoardState s;
        s.Kind(4, 6) = c.kind;
        s.Num(4, 6) = c.num;
        RecordingSurface surface;
        DrawCell(s, surface, 4, 6);
        // Cell (4, 6) starts at (128, 192) and has its centre at (144, 208). A line at 10 points
        // is 15 pixels high and half of that, truncated, is 7. For "-72" the width is 21, half 10,
        // so the text starts at 134.
        const std::vector<SurfaceCall> expected{
            SpriteCopy{0, 12, 128, 192}, SizeSetting{10}, ColorSetting{c.color},
            DrawnText{c.text, c.left, 208 - 7, kBoard, 10, c.color}};
        EXPECT_EQ(surface.calls, expected);
    }
}

// High contrast: the tallies' red and blue darker and a "+" before a tally above zero; a clue,
// a zero and every text of the plain style as they were.
TEST(DrawCellLook, HighContrastSignsAPositiveTallyAndDarkensItsColour) {
    const struct {
        CellKind kind;
        int16_t num;
        const char* text;
        Rgb color;
    } cases[] = {
        {Tally, -5, "-5", kStrongRed}, {Tally, 0, "0", kBlack},    {Tally, 12, "+12", kStrongBlue},
        {Tally, 1, "+1", kStrongBlue}, {Clue, -72, "-72", kBlack}, {Clue, 0, "0", kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BoardState s;
        s.Kind(4, 6) = c.kind;
        s.Num(4, 6) = c.num;
        RecordingSurface surface;
        DrawCellLook(surface, 4, 6, LookOf(s, 4, 6, NumberStyle::HighContrast));
        ASSERT_EQ(surface.calls.size(), 4u);
        const auto& text = std::get<DrawnText>(surface.calls[3]);
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ(text.color, c.color);
    }
}

// A tile's number is its sprite index, while a floor cell keeps sprite 10 even when it holds a
// number. Theme 3 shows that the sheet follows the theme.
TEST(DrawCell, OtherCellsGetTheirSpriteAndNoText) {
    const struct {
        CellKind kind;
        int16_t num;
        int sprite;
    } cases[] = {{Floor, 0, 10},  {Floor, 6, 10}, {Hole, 0, 11},
                 {Corner, 0, 13}, {Tile, 0, 0},   {Tile, 9, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " num " << c.num);
        BoardState s;
        s.Theme = 3;
        s.Kind(2, 9) = c.kind;
        s.Num(2, 9) = c.num;
        RecordingSurface surface;
        DrawCell(s, surface, 2, 9);
        EXPECT_EQ(surface.calls, std::vector<SurfaceCall>{SpriteCopy(3, c.sprite, 64, 288)});
    }
}

// Indices 0 to 14 are accepted although the visible cells end at 13: cell 14 starts at 14 * 32 =
// 448, the first pixel past the board.
TEST(DrawCell, TheMarginRowAndColumnLandJustOffTheSurfaceAndNothingBeyondIsDrawn) {
    BoardState s;
    RecordingSurface surface;
    DrawCell(s, surface, 14, 3);
    DrawCell(s, surface, 3, 14);
    DrawCell(s, surface, 14, 14);
    EXPECT_EQ(surface.calls,
              (std::vector<SurfaceCall>{SpriteCopy{0, 10, 448, 96}, SpriteCopy{0, 10, 96, 448},
                                        SpriteCopy{0, 10, 448, 448}}));
    // Coordinates outside 0 to 14, out to the 16-bit extremes, must be turned away before the
    // board is read; the count of calls stays at 3.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {15, 0}, {0, 15}, {-32768, 32767}})
        DrawCell(s, surface, x, y);
    EXPECT_EQ(surface.calls.size(), 3u);
}

// The measure is rounded first and halved after. The 13.5 rows rule out plain truncation: 13 would
// halve to 6, not 7. The negative row rules out a halving that rounds down, which would make -7 of
// -13 and move the text to 87.
TEST(PrintCentered, HalvesTheNearestMeasureTruncatingTowardZero) {
    const struct {
        double width;
        double height;
        int left;
        int top;
    } cases[] = {
        {13, 14, 74, 73},      // 6 and 7 to the left of and above the centre
        {14, 13, 73, 74},      //
        {13.5, 12.5, 73, 74},  // nearest: 13.5 gives 14, 12.5 gives 12
        {12.5, 13.5, 74, 73},  //
        {14.5, 0.5, 73, 80},   // 14.5 gives 14, 0.5 gives 0
        {-13, -13.5, 86, 87},  // -13 div 2 is -6, -14 div 2 is -7
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        RecordingSurface surface;
        surface.FixWidth(c.width);
        surface.FixHeight(c.height);
        PrintCentered(surface, "88", 12, {0x123456}, 80, 80);
        const std::vector<SurfaceCall> expected{
            SizeSetting{12}, ColorSetting{{0x123456}},
            DrawnText{"88", c.left, c.top, kBoard, 12, {0x123456}}};
        EXPECT_EQ(surface.calls, expected);
    }
}

// The size has to be set before the text is measured. At the initial 9 points the width would be
// 44.1, giving 44 and half of it 22, so the text would start at 202 instead of 161.
TEST(PrintCentered, MeasuresAtTheNewSize) {
    RecordingSurface surface;  // starts at 9 points
    PrintCentered(surface, "CLEAR!!", 26, kBlack, 224, 96);
    // 7 characters at 26 points: 127.4 gives 127, half 63; line height 39, half 19.
    ASSERT_EQ(surface.All<DrawnText>().size(), 1u);
    EXPECT_EQ(surface.All<DrawnText>()[0].left, 224 - 63);
    EXPECT_EQ(surface.All<DrawnText>()[0].top, 96 - 19);
}

// Each case spoils one of the two measures and leaves the other usable, so both need their own
// check. 1e300 and 3e9 are finite but do not fit a 32-bit int.
TEST(PrintCentered, AMeasureThatIsNoPixelCountDrawsNothing) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        std::optional<double> width;
        std::optional<double> height;
    } cases[] = {{kNaN, {}}, {{}, kNaN}, {kInf, {}}, {{}, -kInf}, {1e300, {}}, {{}, 3e9}};
    for (const auto& c : cases) {
        RecordingSurface surface;
        surface.FixWidth(c.width);
        surface.FixHeight(c.height);
        PrintCentered(surface, "-5", 10, kRed, 80, 80);
        // Only the text is left out; size and colour are set before the measuring and stay set.
        EXPECT_TRUE(surface.All<DrawnText>().empty());
        EXPECT_EQ(surface.points, 10);
        EXPECT_EQ(surface.color, kRed);
    }
}

TEST(PaintBoard, DrawsTheCellsRowByRowEachNumberRightAfterItsCell) {
    BoardState s = Dealt(1, 2);  // 3 x 4
    s.Theme = 4;
    RecordingSurface surface;
    PaintBoard(s, surface);

    // Starts at -1 so that the first sprite becomes cell 0. Cells are expected row by row: index
    // 17 is column 3 of row 1.
    int cell = -1;  // index of the last sprite copied
    int texts = 0;
    for (size_t i = 0; i < surface.calls.size(); ++i) {
        const SurfaceCall& call = surface.calls[i];
        if (const auto* sprite = std::get_if<SpriteCopy>(&call)) {
            ++cell;
            ASSERT_LT(cell, 196);
            const int x = cell % 14;
            const int y = cell / 14;
            EXPECT_EQ(sprite->x, 32 * x);
            EXPECT_EQ(sprite->y, 32 * y);
            EXPECT_EQ(sprite->sheet, 4);
            const bool numbered = s.Kind(x, y) == Clue || s.Kind(x, y) == Tally;
            // Compares two truth values, so it fails both for a numbered cell without sprite 12
            // and for sprite 12 on any other cell.
            EXPECT_EQ(sprite->sprite == 12, numbered) << x << ", " << y;
            // A numbered cell is followed by its size, colour and text before the next cell.
            if (!numbered) continue;
            // Keeps the look ahead to the text, three calls after the sprite, within the list.
            ASSERT_LT(i + 3, surface.calls.size());
            const auto* text = std::get_if<DrawnText>(&surface.calls[i + 3]);
            ASSERT_NE(text, nullptr) << x << ", " << y;
            EXPECT_EQ(text->text, std::to_string(s.Num(x, y)));
            EXPECT_EQ(text->points, 10);
            EXPECT_EQ(text->font, kBoard);
            // Adding back the truncated half width recovers the centre of the cell: "-12" is 21
            // wide, so its left edge plus 10 must be the centre.
            const int width = 7 * static_cast<int>(text->text.size());
            EXPECT_EQ(text->left + width / 2, 32 * x + 16);
            EXPECT_EQ(text->top, 32 * y + 16 - 7);
            ++texts;
            // Steps over size, colour and text; the loop's own increment then reaches the next
            // sprite.
            i += 3;
        } else {
            // Any call outside the sprite and number pattern ends up here, a font selection
            // included, so an unsolved board must not touch the font.
            ADD_FAILURE() << "call " << i << " is not part of a cell";
        }
    }
    EXPECT_EQ(cell, 195);
    // Each of the 3 columns and 4 rows has two numbers, a clue and a tally.
    EXPECT_EQ(texts, 2 * 3 + 2 * 4);  // and no banner on an unsolved board
}

TEST(PaintBoard, TheBannerTakesTheThemesColourAndFontAndIsSetBack) {
    const struct {
        int16_t theme;
        Rgb color;
        const char* font;
    } themes[] = {{0, {0xF0E0A0}, "Lucida Handwriting"},
                  {1, {0xA0A0A0}, "Westminster"},
                  {2, {0xA0E040}, "Matisse ITC"},
                  {3, {0xE0C080}, "Comic Sans MS"},
                  {4, {0xFFFFFF}, "Copperplate Gothic Bold"}};
    const struct {
        Rating result;
        const char* text;
        int halfWidth;  // at 26 points: 127.4 gives 127, 163.8 gives 164
    } results[] = {{Rating::Cleared, "CLEAR!!", 63}, {Rating::Perfect, "Perfect!!", 82}};
    for (const auto& t : themes) {
        for (const auto& r : results) {
            SCOPED_TRACE(testing::Message() << "theme " << t.theme << " result " << r.text);
            BoardState s = Dealt(1, 1);  // 3 x 3: centre (208, 96)
            s.Theme = t.theme;
            s.Result = r.result;
            RecordingSurface surface;
            PaintBoard(s, surface);
            // The board font is selected first, so that it is the one left in force if the theme's
            // font cannot be had, and again at the end for the numbers of the next painting.
            const std::vector<SurfaceCall> banner{
                FontSelection{kBoard, true},
                FontSelection{t.font, true},
                SizeSetting{26},
                ColorSetting{t.color},
                DrawnText{r.text, 208 - r.halfWidth, 96 - 19, t.font, 26, t.color},
                FontSelection{kBoard, true}};
            // Guards the step back of six calls from the end of the list below.
            ASSERT_GE(surface.calls.size(), banner.size());
            EXPECT_EQ(std::vector<SurfaceCall>(surface.calls.end() - 6, surface.calls.end()),
                      banner);
            EXPECT_EQ(surface.font, kBoard);
        }
    }
}

TEST(PaintBoard, TheBannerIsCentredAboveThePlayArea) {
    // An even width is centred on 224, the middle of the 448 pixels. An odd width cannot be
    // centred on 14 columns and lies half a cell to the left, at 208. Two more rows of height move
    // the banner up by one cell, from 128 at 2 rows to 32 at 8.
    const struct {
        int16_t width;  // list positions; sizes are 2 more
        int16_t height;
        int cx;
        int cy;
    } cases[] = {{0, 6, 224, 32}, {1, 5, 208, 32}, {2, 4, 224, 64}, {3, 3, 208, 64},
                 {4, 2, 224, 96}, {5, 1, 208, 96}, {6, 0, 224, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width + 2 << " x " << c.height + 2);
        BoardState s = Dealt(c.width, c.height);
        s.Result = Rating::Cleared;
        RecordingSurface surface;
        // The fixed measure also applies to the numbers in the cells, which is why only the last
        // text is looked at.
        surface.FixWidth(0);  // so that the text starts at the centre
        surface.FixHeight(0);
        PaintBoard(s, surface);
        const std::vector<DrawnText> texts = surface.All<DrawnText>();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back().text, "CLEAR!!");
        EXPECT_EQ(texts.back().left, c.cx);
        EXPECT_EQ(texts.back().top, c.cy);
    }
}

TEST(PaintBoard, AMissingBannerFontLeavesTheBoardFont) {
    BoardState s = Dealt(1, 1);
    s.Theme = 2;
    s.Result = Rating::Cleared;
    RecordingSurface surface;
    surface.Uninstall("Matisse ITC");
    PaintBoard(s, surface);
    EXPECT_EQ(surface.All<FontSelection>(),
              (std::vector<FontSelection>{{kBoard, true}, {"Matisse ITC", false}, {kBoard, true}}));
    const DrawnText banner = surface.All<DrawnText>().back();
    EXPECT_EQ(banner.text, "CLEAR!!");
    EXPECT_EQ(banner.font, kBoard);
    EXPECT_EQ(banner.points, 26);
    EXPECT_EQ(banner.color, kYellowGreen);

    // The numbers of the next repaint are in the board font too.
    surface.calls.clear();
    // Without a result the painting selects no font, so these numbers show which font the banner
    // left behind.
    s.Result = Rating::None;
    PaintBoard(s, surface);
    const std::vector<DrawnText> numbers = surface.All<DrawnText>();
    ASSERT_EQ(numbers.size(), 12u);
    for (const DrawnText& number : numbers)
        EXPECT_EQ(number.font, kBoard) << number.text;
}

// Without the board font the first and the last selection both fail, so the theme's font stays in
// force. With an unusable width no text is drawn, yet the board font is still put back.
TEST(PaintBoard, EveryBannerStepRunsWhateverFailedBeforeIt) {
    const struct {
        const char* name;
        const char* missing;
        std::optional<double> width;
        bool banner;
        const char* fontAfter;
    } cases[] = {
        {"no board font", kBoardFont.data(), {}, true, "Westminster"},
        {"width no number", nullptr, std::numeric_limits<double>::quiet_NaN(), false,
         kBoardFont.data()},
        {"width too large", nullptr, 1e12, false, kBoardFont.data()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardState s = Dealt(2, 2);
        s.Theme = 1;
        s.Result = Rating::Perfect;
        RecordingSurface surface;
        // A null `missing` means that every font stays installed; a string_view must not be made
        // from a null pointer.
        if (c.missing) surface.Uninstall(c.missing);
        surface.FixWidth(c.width);
        PaintBoard(s, surface);
        const std::vector<FontSelection> fonts = surface.All<FontSelection>();
        ASSERT_EQ(fonts.size(), 3u);
        EXPECT_EQ(fonts[1], (FontSelection{"Westminster", true}));
        // Only the name is compared, because the selection itself fails in the case without the
        // board font.
        EXPECT_EQ(fonts[2].name, kBoard);
        EXPECT_TRUE(std::holds_alternative<FontSelection>(surface.calls.back()));
        const std::vector<DrawnText> texts = surface.All<DrawnText>();
        // With an unusable width the numbers are missing too, so the list may be empty and must be
        // checked before back().
        EXPECT_EQ(!texts.empty() && texts.back().text == "Perfect!!", c.banner);
        EXPECT_EQ(surface.font, c.fontAfter);
    }
}

TEST(PaintBoard, ASolvedBoardShowsBlackZeroTalliesAndTheBanner) {
    BoardState s = Dealt(2, 1, 5);  // 4 x 3
    RecordingSurface surface;
    PaintBoard(s, surface);
    EXPECT_EQ(surface.All<SpriteCopy>().size(), 196u);
    // Two numbers for each of the 4 columns and 3 rows make 14.
    EXPECT_EQ(surface.All<DrawnText>().size(), 14u);

    // Writes the answers straight into the play area and leaves the cells around it alone, so the
    // tallies there still hold the values of the unsolved board.
    for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
        for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
            s.Kind(x, y) = Tile;
            s.Num(x, y) = s.Ans(x, y);
        }
    }
    surface.calls.clear();
    // Has to run before the painting: it brings the tallies and the result into line with the
    // tiles just written, and the banner depends on the result.
    CheckBoard(s);
    ASSERT_EQ(s.Result, Rating::Perfect);
    PaintBoard(s, surface);
    EXPECT_EQ(surface.All<SpriteCopy>().size(), 196u);
    const std::vector<DrawnText> texts = surface.All<DrawnText>();
    ASSERT_EQ(texts.size(), 15u);
    // Every tally now reads a black 0 and the clues, all negative, are black too.
    int zeros = 0;
    // The bound leaves out the last text, the banner, which has the theme's colour instead of
    // black.
    for (size_t i = 0; i + 1 < texts.size(); ++i) {
        EXPECT_EQ(texts[i].color, kBlack) << texts[i].text;
        zeros += texts[i].text == "0";
    }
    // One tally for each column and row; the count is exact, so none of the 7 clues may read 0.
    EXPECT_EQ(zeros, 4 + 3);
    EXPECT_EQ(texts.back().text, "Perfect!!");
}

// A translated banner too long for its box is drawn at the largest size that fits; one that
// fits is drawn with PrintCentered's very calls. The recording surface's text is 0.7 points a
// character wide and 1.5 points high.
TEST(PrintCenteredWithin, ShrinksATextUntilItLiesInsideItsBox) {
    const TextBox banner{0, 64, kBoardPixels, 64};  // centre (208, 96), as for a 3 x 3 area
    const struct {
        const char* name;
        std::string text;
        std::optional<double> height;
        int16_t points;  // the size it is drawn at
    } cases[] = {
        {"fits", "Perfect!!", {}, 26},
        {"wider than the room left of its centre", std::string(30, 'x'), {}, 19},
        {"wider than the surface", std::string(60, 'x'), {}, 10},
        {"higher than two rows", "GESCHAFFT!!", 65.0, 10},
        {"as high as two rows", "GESCHAFFT!!", 64.0, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSurface surface;
        surface.FixHeight(c.height);
        const std::optional<TextBox> drawn =
            PrintCenteredWithin(surface, c.text, 26, {0x123456}, 208, 96, banner, 10);
        ASSERT_TRUE(drawn.has_value());
        const std::vector<DrawnText> texts = surface.All<DrawnText>();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].points, c.points);
        EXPECT_EQ(texts[0].left, drawn->Left);
        if (c.points > 10) {
            EXPECT_GE(drawn->Left, 0);
            EXPECT_LE(drawn->Left + drawn->Width, kBoardPixels);
            EXPECT_GE(drawn->Top, 64);
            EXPECT_LE(drawn->Top + drawn->Height, 128);
        }
        if (c.points == 26) {
            RecordingSurface plain;
            plain.FixHeight(c.height);
            PrintCentered(plain, c.text, 26, {0x123456}, 208, 96);
            EXPECT_EQ(surface.calls, plain.calls);
        }
    }
    // A measure that is no number abandons the text at any size, as PrintCentered does.
    RecordingSurface surface;
    surface.FixWidth(std::numeric_limits<double>::infinity());
    EXPECT_EQ(PrintCenteredWithin(surface, "CLEAR!!", 26, {0}, 208, 96, banner, 10), std::nullopt);
    EXPECT_TRUE(surface.All<DrawnText>().empty());
}

TEST(BannerBox, IsTheTwoRowsAboveTheClueRowAcrossTheSurface) {
    BoardState s = Dealt(1, 1);  // 3 x 3: the clue row is row 4, the banner's centre y 96
    const int clueRow = s.AreaY1 - 1;
    s.Result = Rating::Perfect;
    const TextBox box = BannerBox(BannerOf(s));
    EXPECT_EQ(box.Left, 0);
    EXPECT_EQ(box.Width, kBoardPixels);
    EXPECT_EQ(box.Top, (clueRow - 2) * kCellPixels);
    EXPECT_EQ(box.Top + box.Height, clueRow * kCellPixels);
}

}  // namespace
}  // namespace tessaly
