#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/surface.h"

namespace tessaly {

// The five tile sheets, one per tile set.
using TileSheetImages = std::array<QImage, kTileSets>;

// The board's real surface: a retained picture of 448 x 448 logical pixels that the board
// widget shows. One painter stays open on it for the surface's life, so each call draws at
// once and costs no painter set-up; the widget reads Image() whenever it paints.
class QtSurface final : public Surface {
  public:
    // The sheets are borrowed, not copied, and must outlive the surface; a sheet whose device
    // pixel ratio is set holds its sprites enlarged by that ratio. On a high-DPI screen
    // pass its device pixel ratio: the picture then has 448 x dpr device pixels, sprites are
    // enlarged pixel for pixel and text is drawn at the full resolution.
    explicit QtSurface(const TileSheetImages& sheets, double devicePixelRatio = 1.0);
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;
    ~QtSurface() override;

    // A fractional position goes to the nearest whole pixel, a half to the even one; a position
    // that is no number or beyond 32 bits draws nothing.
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
    const QImage& Image() const { return image_; }

    // Whether anything was drawn since the last call: only then need the widget show it again.
    bool TakeChanges() { return std::exchange(changed_, false); }

  private:
    const QFontMetricsF& Metrics();
    const std::optional<QString>& FamilyFor(std::string_view name);
    void ResolveBoardFont();

    const TileSheetImages& sheets_;
    QImage image_;
    QPainter painter_;
    QFont font_;
    int points_ = 9;
    std::optional<QFontMetricsF> metrics_;  // of font_; empty after a change of font or size
    bool boardFontResolved_ = false;
    bool changed_ = false;
    // Each name asked for and what it resolved to: the installed fonts do not change in a run.
    std::vector<std::pair<std::string, std::optional<QString>>> families_;
};

}  // namespace tessaly
