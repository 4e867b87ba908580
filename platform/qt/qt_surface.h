#pragma once

#include <QByteArray>
#include <QCache>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/surface.h"

namespace tessaly {

// The five tile sheets, one per tile set.
using TileSheetImages = std::array<QImage, kTileSets>;

// Where sprite `sprite` of sheet `sheet` lands when copied to (x, y): its cell's rectangle, in
// whole logical pixels rounded as the rules round them; none for a sprite that does not exist or
// lies wholly off the board, so that no far-out coordinates reach a painter.
std::optional<QRect> SpriteTarget(int sheet, int sprite, double x, double y);

// The parts of a picture drawn since they were last taken: a few rectangles in logical pixels,
// clipped to the picture, empty when nothing was drawn. A rectangle that meets or touches one
// already kept grows it to their bounding box, so a drag step's cells and tile make one box.
class ChangedArea {
  public:
    static constexpr int kMaxRects = 4;

    void Add(const QRect& rect);
    bool IsEmpty() const { return count_ == 0; }
    const QRect* begin() const { return rects_.data(); }
    const QRect* end() const { return rects_.data() + count_; }

  private:
    std::array<QRect, kMaxRects> rects_{};
    int count_ = 0;
};

// The board's real surface: a retained picture of 448 x 448 logical pixels that the board
// widget shows. One painter stays open on it for the surface's life, so each call draws at
// once and costs no painter set-up; the widget reads Image() whenever it paints.
//
// Shaping and rasterising a number costs ten times as much as copying a sprite, so drawn texts
// are kept: the surface knows which sprite each 32 x 32 block holds when it was copied there
// whole, and a text whose ink lies on such blocks is drawn directly once, its pixels kept, and
// from then on copied when the same text comes again. A text within one block (every number on
// its face) is kept with its block, as one opaque cell, by what it looks like: the same text in
// the same font and colour at the same place within a block of the same sprite, wherever on the
// board that block is, so that a new deal finds its numbers kept. A larger text (the banner) is
// kept by where it stands too, since rasterised elsewhere it may differ in a pixel. The kept
// pixels are exactly those of drawing it again; a text over anything else is drawn.
//
// A sprite copied whole onto a block waits until something else is drawn: when that is a kept
// cell of that block, the cell alone is copied.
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
    bool SelectFont(std::string_view name) override;
    void SetFontSize(int points) override;
    void SetTextColor(Rgb colour) override;

    // Horizontal advance and line height (ascent + descent) in logical pixels.
    double TextWidth(std::string_view text) override;
    double TextHeight(std::string_view text) override;

    // The line's top-left is (left, top): the baseline lies at top + ascent.
    void DrawText(std::string_view text, int left, int top) override;

    void FillRect(int left, int top, int width, int height, Rgb colour) override;

    // The picture as drawn so far, with its device pixel ratio set. Read it while painting the
    // widget; a copy kept for later shares the pixels that the next drawing changes.
    const QImage& Image() {
        DrawWaitingSprite();
        return image_;
    }

    // What was drawn since the last call: only that need the widget show again.
    ChangedArea TakeChanges() { return std::exchange(changed_, ChangedArea{}); }

    // The sheets the sprites come from, for drawing the same sprites elsewhere.
    const TileSheetImages& Sheets() const { return sheets_; }

    // How many rendered texts are kept, and their pixels' bytes.
    qsizetype KeptTextCount() const { return keptTexts_.count(); }
    qsizetype KeptTextBytes() const { return keptTexts_.totalCost(); }

  private:
    struct TextMeasure {
        double width;
        // The pixels the text's ink may touch, from the top-left of its line; empty for blanks.
        QRect reach;
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // A font at one size, built once: a solved board changes fonts three times per repaint.
    struct FontEntry {
        int id;
        std::optional<int> family;  // into families_; none is the toolkit's default family
        int points;
        QFont font;
        QFontMetricsF metrics;
        double ascent;
        double height;
        std::unordered_map<std::string, TextMeasure, StringHash, std::equal_to<>> measures;
    };

    FontEntry& CurrentFont();
    const TextMeasure& Measure(FontEntry& font, std::string_view text);
    const std::optional<int>& FamilyFor(std::string_view name);
    void ResolveBoardFont();
    bool DrawKeptText(const FontEntry& font, std::string_view text, int left, int top,
                      const QRect& reach);
    bool DrawKeptCell(const FontEntry& font, std::string_view text, int left, int top, int block);
    // Copies the kept pixels to their place, or draws the text and keeps them under the key.
    void CopyOrKeep(const FontEntry& font, std::string_view text, int left, int top,
                    const QRect& box);
    void DrawSprite(const QImage& sheet, int sprite, int left, int top);
    void DrawWaitingSprite();
    void DrawTextDirectly(const FontEntry& font, std::string_view text, int left, int top);
    void ForgetBlocks(const QRect& area);
    QColor TextColour() const;

    void StartPicture(double ratio);
    // Copies the rows of a picture at the surface's own ratio to a whole device pixel as they
    // stand, clipped; false, having done nothing, when it is not such a picture or place.
    bool CopyAsItStands(const QImage& from, const QRectF& source, int left, int top);

    const TileSheetImages& sheets_;
    const bool keepTexts_;
    double ratio_ = 1.0;
    // The step, in logical pixels, of whole device pixels on which kept texts are cut; 0 keeps
    // no text.
    int textGrid_ = 0;
    QImage image_;
    QPainter painter_;
    uchar* pixels_ = nullptr;  // image_'s, as the painter draws on them
    qsizetype bytesPerLine_ = 0;

    std::vector<QString> familyNames_;
    // Each name asked for and what it resolved to: the installed fonts do not change in a run.
    std::vector<std::pair<std::string, std::optional<int>>> families_;
    std::optional<int> family_;
    int points_;
    Rgb colour_;
    bool boardFontResolved_ = false;
    std::vector<std::unique_ptr<FontEntry>> fonts_;
    FontEntry* font_ = nullptr;  // of family_ and points_; null after a change
    // The text measured last, and in which font: a text is measured, then drawn at once.
    const FontEntry* lastMeasuredFont_ = nullptr;
    std::string lastMeasuredText_;
    const TextMeasure* lastMeasure_ = nullptr;
    const FontEntry* painterFont_ = nullptr;  // what painter_ draws text in
    std::optional<Rgb> painterColour_;
    std::optional<Rgb> fillRgb_;  // of fillColour_, the colour FillRect filled with last
    QColor fillColour_;

    // Per 32 x 32 block, row first: sheet x 14 + sprite when a whole sprite was copied there
    // and nothing drawn over it since, else -1.
    std::array<int16_t, kBoardCells * kBoardCells> blocks_;
    std::array<qint64, kTileSets> sheetKeys_{};  // of the sheets the blocks were copied from
    // The sprite copied whole onto a block and not drawn yet (see the class comment).
    // A sheet replaced meanwhile (the sheets are borrowed) shows in it as in every later copy.
    struct WaitingSprite {
        const QImage* sheet;
        int sprite;
        int left;
        int top;
    };
    std::optional<WaitingSprite> waiting_;
    QCache<QByteArray, QImage> keptTexts_;
    std::string key_;  // reused, so that looking a text up allocates nothing

    ChangedArea changed_;
};

}  // namespace tessaly
