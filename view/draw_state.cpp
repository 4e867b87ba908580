#include "view/draw_state.h"

#include <algorithm>
#include <bit>

#include "view/board_painting.h"

namespace tessaly {
namespace {

// Ink of a slanted or swashed face may reach past its measured width and line height.
constexpr int kBannerInkMargin = kCellPixels / 2;

// The cells the redraw draws again: 16 bits a row, of which the board's 14 columns use the
// lowest, and four rows a word.
class CellMarks {
  public:
    // Cell (3, 5) falls in word 1 at shift 16 and sets bit 19; ForEach turns that back into x = 19
    // % 16 = 3 and y = 4 * 1 + 19 / 16 = 5.
    void Mark(int x, int y) {
        if (x >= 0 && x < kBoardCells && y >= 0 && y < kBoardCells)
            words_[Word(y)] |= uint64_t{1} << (Shift(y) + x);
    }
    // A span of the board's cells.
    void Mark(const CellSpan& span) {
        if (span.IsEmpty()) return;
        // Rows and columns are not checked here: a span that is not empty must lie within the
        // board, as CellsMeeting and MarkAll make it.
        const uint64_t row = RowOf(span);
        for (int y = span.Y0; y <= span.Y1; ++y)
            words_[Word(y)] |= row << Shift(y);
    }
    void MarkAll() { Mark(CellSpan{0, 0, kBoardCells - 1, kBoardCells - 1}); }
    bool AnyIn(const CellSpan& span) const {
        if (span.IsEmpty()) return false;
        const uint64_t row = RowOf(span);
        for (int y = span.Y0; y <= span.Y1; ++y) {
            if (words_[Word(y)] & (row << Shift(y))) return true;
        }
        return false;
    }
    // Calls draw(x, y) for each marked cell, row by row.
    template <typename Draw>
    void ForEach(Draw draw) const {
        for (int w = 0; w < 4; ++w) {
            // Clearing the lowest set bit each turn visits a row from left to right before the
            // next one down.
            for (uint64_t bits = words_[static_cast<size_t>(w)]; bits != 0; bits &= bits - 1) {
                const int bit = std::countr_zero(bits);
                draw(bit % 16, 4 * w + bit / 16);
            }
        }
    }

  private:
    static size_t Word(int y) { return static_cast<size_t>(y / 4); }
    static int Shift(int y) { return 16 * (y % 4); }
    static uint64_t RowOf(const CellSpan& span) {
        // Columns 2 to 4 give (1 << 3) - 1 = 7, shifted by 2 to 28: bits 2, 3 and 4.
        return ((uint64_t{1} << (span.X1 - span.X0 + 1)) - 1) << span.X0;
    }

    std::array<uint64_t, 4> words_{};
};

// The cells of the board that meet the pixels from (left, top) to (right, bottom), inclusive.
CellSpan CellsMeeting(int left, int top, int right, int bottom) {
    // Negative pixels are caught before the division, which rounds towards zero and would put
    // pixel -1 in cell 0. A start past the board gives 14 and an end before it gives -1, so a
    // rectangle wholly off the board becomes an empty span.
    const auto first = [](int pixel) {
        return static_cast<int16_t>(pixel < 0 ? 0 : std::min(pixel / kCellPixels, kBoardCells));
    };
    const auto last = [](int pixel) {
        return static_cast<int16_t>(pixel < 0 ? -1
                                              : std::min(pixel / kCellPixels, kBoardCells - 1));
    };
    return {first(left), first(top), last(right), last(bottom)};
}

CellSpan CellsUnder(const std::optional<TextBox>& banner) {
    if (!banner) return {};
    // Summed in 64 bits, since a 32-bit edge plus a width can overflow; the clamp below keeps a
    // negative edge negative.
    const int64_t left = int64_t{banner->Left} - kBannerInkMargin;
    const int64_t top = int64_t{banner->Top} - kBannerInkMargin;
    const int64_t right = int64_t{banner->Left} + banner->Width + kBannerInkMargin;
    const int64_t bottom = int64_t{banner->Top} + banner->Height + kBannerInkMargin;
    const auto on = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, -1, kBoardPixels));
    };
    return CellsMeeting(on(left), on(top), on(right), on(bottom));
}

// Takes into `picture` the looks of the board's cells, marking each that changed.
void TakeCells(DrawState& picture, const BoardState& s, NumberStyle style, CellMarks& marks) {
    const auto sheet = static_cast<int8_t>(SheetOf(s.Theme));
    const bool sameSheet = picture.Known && sheet == picture.DrawnSheet && style == picture.Style;
    if (sameSheet && s.Kind == picture.DrawnKind && s.Num == picture.DrawnNum) return;
    for (int y = 0; y < kBoardCells; ++y) {
        for (int x = 0; x < kBoardCells; ++x) {
            if (sameSheet && s.Kind(x, y) == picture.DrawnKind(x, y) &&
                s.Num(x, y) == picture.DrawnNum(x, y)) {
                continue;
            }
            const CellLook look = LookOf(s, x, y, style);
            CellLook& was = picture.Cells[static_cast<size_t>(y * kBoardCells + x)];
            if (picture.Known && look == was) continue;
            was = look;
            marks.Mark(x, y);
        }
    }
    picture.DrawnKind = s.Kind;
    picture.DrawnNum = s.Num;
    picture.DrawnSheet = sheet;
    picture.Style = style;
}

}  // namespace

BannerLook BannerOf(const BoardState& s) {
    // Unrated boards share one default look, so a play area that moves on them is no banner
    // change.
    if (s.Result == Rating::None) return {};
    // Columns 2 to 11 give 14 half cells, so the centre lies 7 cells from the left, midway across
    // the area. An AreaY1 of 3 puts it 1 cell from the top.
    return {s.Result, static_cast<int8_t>(SheetOf(s.Theme)),
            static_cast<int16_t>((s.AreaX1 + s.AreaX2 + 1) * (kCellPixels / 2)),
            static_cast<int16_t>(s.AreaY1 * kCellPixels - 2 * kCellPixels)};
}

void Redraw(Surface& surface, DrawState& picture, const Wanted& wanted) {
    CellMarks marks;
    if (!picture.Known) marks.MarkAll();
    TakeCells(picture, wanted.Board, wanted.Style, marks);
    // The banner lies over cells: erased with them, and drawn again over all of them whenever
    // one of them is drawn, so that no pixel of it is blended twice.
    const BannerLook banner = BannerOf(wanted.Board);
    const bool bannerChanged = !picture.Known || banner != picture.Banner;
    if (bannerChanged || marks.AnyIn(picture.BannerCells)) marks.Mark(picture.BannerCells);

    marks.ForEach([&](int x, int y) { DrawCellLook(surface, x, y, picture.At(x, y)); });
    const bool bannerDrawn =
        banner.Result != Rating::None && (bannerChanged || marks.AnyIn(picture.BannerCells));
    if (bannerDrawn) {
        picture.BannerCells = CellsUnder(DrawBanner(surface, banner));
    } else if (banner.Result == Rating::None) {
        picture.BannerCells = {};
    }
    picture.Banner = banner;
    picture.HeldTile = wanted.HeldTile;
    picture.Ring = wanted.Ring;
    picture.Known = true;
}

OverlayChanges::OverlayChanges(const Overlay& was, const Overlay& now) {
    if (was.HeldTile != now.HeldTile) {
        for (const std::optional<TileLook>& tile : {was.HeldTile, now.HeldTile}) {
            if (tile) Add({tile->X, tile->Y, kCellPixels, kCellPixels});
        }
    }
    if (was.Ring != now.Ring || was.RingStyle != now.RingStyle) {
        for (const std::optional<Cell>& ring : {was.Ring, now.Ring}) {
            if (ring) {
                Add({static_cast<int16_t>(ring->X * kCellPixels),
                     static_cast<int16_t>(ring->Y * kCellPixels), kCellPixels, kCellPixels});
            }
        }
    }
}

void OverlayChanges::Add(const PixelRect& rect) {
    // Worked out in int, where a 16-bit edge plus a width cannot overflow. A Left of -5 becomes 0
    // and the width shrinks by 5.
    const int left = std::max<int>(rect.Left, 0);
    const int top = std::max<int>(rect.Top, 0);
    const int right = std::min(rect.Left + rect.Width, kBoardPixels);
    const int bottom = std::min(rect.Top + rect.Height, kBoardPixels);
    if (right <= left || bottom <= top) return;
    rects_[static_cast<size_t>(count_++)] = {static_cast<int16_t>(left), static_cast<int16_t>(top),
                                             static_cast<int16_t>(right - left),
                                             static_cast<int16_t>(bottom - top)};
}

}  // namespace tessaly
