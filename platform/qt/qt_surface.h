#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/qt/block_map.h"
#include "platform/qt/changed_area.h"
#include "platform/qt/font_book.h"
#include "platform/qt/kept_texts.h"
#include "platform/qt/picture.h"
#include "platform/surface.h"

namespace tessaly {

// The five tile sheets, one per tile set.
using TileSheetImages = std::array<QImage, kTileSets>;

// Where sprite `sprite` of sheet `sheet` lands when copied to (x, y): its cell's rectangle, in
// whole logical pixels rounded as the rules round them; none for a sprite that does not exist or
// lies wholly off the board, so that no far-out coordinates reach a painter.
std::optional<QRect> SpriteTarget(int sheet, int sprite, double x, double y);

// The board's real surface: a retained picture of 448 x 448 logical pixels (Picture) that the
// board widget shows, drawn in the fonts of a FontBook; what it drew since last asked is kept as
// a ChangedArea.
//
// Shaping and rasterising a number costs ten times as much as copying a sprite, so drawn texts
// are kept (KeptTexts): the surface knows which sprite each 32 x 32 block holds when it was
// copied there whole (BlockMap), and a text whose ink lies on such blocks is drawn directly once,
// its pixels kept, and from then on copied when the same text comes again. A text within one
// block (every number on its face) is kept with its block, as one opaque cell, by what it looks
// like (CellText); a larger one (the banner) by where it stands too (PlacedText). The kept pixels
// are exactly those of drawing it again; a text over anything else is drawn.
class QtSurface final : public Surface {
  public:
    // Off draws every text afresh, as a reference to compare the kept texts with.
    enum class TextCache { On, Off };

    // The sheets are borrowed, not copied, and must outlive the surface; a sheet whose device
    // pixel ratio is set holds its sprites at 32 x that ratio pixels. On a high-DPI screen
    // pass its device pixel ratio: the picture then has 448 x dpr device pixels, a sheet made
    // for that ratio (LoadTileSheet) is copied as it stands, a 1x sheet enlarged pixel for
    // pixel, and text is drawn at the full resolution.
    explicit QtSurface(const TileSheetImages& sheets, double devicePixelRatio = 1.0,
                       TextCache cache = TextCache::On);
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;
    ~QtSurface() override;

    // Starts a blank picture at another device pixel ratio (the window moved to a screen of
    // another density): everything drawn and kept is forgotten, and the caller repaints. False,
    // and nothing changes, when the ratio is the one in use.
    bool SetDevicePixelRatio(double devicePixelRatio);

    // A fractional position goes to the nearest whole pixel, a half to the even one; a position
    // that is no number or beyond 32 bits draws nothing, and so does a sheet not loaded yet.
    void CopySprite(int sheet, int sprite, double x, double y) override;

    // Resolves through the installed fonts and their stand-ins; fails when neither exists.
    bool SelectFont(std::string_view name) override { return fonts_.Select(name); }
    void SetFontSize(int points) override { fonts_.SetPoints(points); }
    void SetTextColor(Rgb colour) override { colour_ = colour; }

    // Horizontal advance and line height (ascent + descent) in logical pixels.
    double TextWidth(std::string_view text) override {
        return fonts_.Measure(picture_->Device(), text).width;
    }
    double TextHeight(std::string_view) override {
        return fonts_.Current(picture_->Device()).height;
    }

    // The line's top-left is (left, top): the baseline lies at top + ascent.
    void DrawText(std::string_view text, int left, int top) override;

    void FillRect(int left, int top, int width, int height, Rgb colour) override;

    // The picture as drawn so far, with its device pixel ratio set. Read it while painting the
    // widget; a copy kept for later shares the pixels that the next drawing changes.
    const QImage& Image() { return picture_->Image(); }

    // The same pixels as a picture of ratio 1, to be copied as they stand in device pixels.
    const QImage& DeviceImage() { return picture_->Flat(); }

    // What was drawn since the last call: only that need the widget show again.
    ChangedArea TakeChanges() { return std::exchange(changed_, ChangedArea{}); }

    // The sheets the sprites come from, for drawing the same sprites elsewhere.
    const TileSheetImages& Sheets() const { return sheets_; }

    // How many rendered texts are kept, and their pixels' bytes.
    qsizetype KeptTextCount() const { return texts_.Count(); }
    qsizetype KeptTextBytes() const { return texts_.Bytes(); }

  private:
    // A text over several blocks, kept by where it stands.
    bool DrawKeptText(const FontBook::Font& font, std::string_view text, int left, int top,
                      const QRect& reach);
    // Draws the text and keeps the pixels of `box` (its ink with the blocks beneath).
    Pixels DrawAndCut(const FontBook::Font& font, std::string_view text, int left, int top,
                      const QRect& box);
    // Something other than a whole sprite was drawn over `area`.
    void DrewOver(const QRect& area) {
        changed_.Add(area);
        blocks_.Forget(area);
    }
    void StartPicture(double ratio);

    const TileSheetImages& sheets_;
    const bool keepTexts_;
    // The step, in logical pixels, of whole device pixels on which kept texts are cut; 0 keeps
    // no text.
    int textGrid_ = 0;
    std::unique_ptr<Picture> picture_;
    FontBook fonts_;
    KeptTexts texts_{0};
    BlockMap blocks_;
    std::array<Picture::SheetRows, kTileSets> sheetRows_{};  // of the picture in use
    ChangedArea changed_;
    Rgb colour_;
};

}  // namespace tessaly
