#include "platform/qt_surface.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/fonts.h"
#include "platform/numeric.h"

namespace tessaly {
namespace {

constexpr int kStartPoints = 9;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

double UsableRatio(double dpr) {
    return std::isfinite(dpr) && dpr >= 1.0 && dpr <= 16.0 ? dpr : 1.0;
}

}  // namespace

QtSurface::QtSurface(const TileSheetImages& sheets, double devicePixelRatio) : sheets_(sheets) {
    const double dpr = UsableRatio(devicePixelRatio);
    const int side = static_cast<int>(std::ceil(kBoardPixels * dpr));
    image_ = QImage(side, side, QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr);
    // 96 dpi, so that points become pixels as points x 96 / 72 whatever the screen says.
    image_.setDotsPerMeterX(3780);
    image_.setDotsPerMeterY(3780);
    image_.fill(Qt::black);

    // The surface starts in the board font, 9 points, bold, black; nothing changes the weight.
    // The font itself is looked up at the first text, so that the font database is not read
    // before the window is on the screen.
    font_.setWeight(QFont::Bold);
    font_.setPointSizeF(kStartPoints);

    painter_.begin(&image_);
    // Pixel art: never smoothed when the screen enlarges it.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.setPen(QColor(Qt::black));
}

QtSurface::~QtSurface() = default;

void QtSurface::CopySprite(int sheet, int sprite, double x, double y) {
    if (sheet < 0 || sheet >= kTileSets || sprite < 0 || sprite >= kSpritesPerSheet) return;
    const std::optional<int32_t> left = RoundHalfEven(x);
    const std::optional<int32_t> top = RoundHalfEven(y);
    if (!left || !top) return;
    // Wholly off the surface: nothing to do, and no far-out coordinates reach the painter.
    if (*left <= -kCellPixels || *left >= kBoardPixels || *top <= -kCellPixels ||
        *top >= kBoardPixels) {
        return;
    }
    // The sheets are opaque, so the painter's blend replaces the block outright. A sheet made
    // for this screen's density holds each sprite at that many device pixels: a plain copy.
    const QImage& image = sheets_[static_cast<size_t>(sheet)];
    const double side = kCellPixels * image.devicePixelRatio();
    painter_.drawImage(QPointF(*left, *top), image, QRectF(sprite * side, 0, side, side));
    changed_ = true;
}

bool QtSurface::SelectFont(std::string_view name) {
    ResolveBoardFont();  // a name that fails leaves the board font, not a default
    const std::optional<QString>& family = FamilyFor(name);
    if (!family) return false;
    if (font_.family() != *family) {
        font_.setFamily(*family);
        metrics_.reset();
    }
    return true;
}

void QtSurface::SetFontSize(int points) {
    if (points == points_) return;
    points_ = points;
    font_.setPointSizeF(points > 0 ? points : 1);
    metrics_.reset();
}

void QtSurface::SetTextColor(Rgb colour) {
    painter_.setPen(QColor(colour.Red(), colour.Green(), colour.Blue()));
}

double QtSurface::TextWidth(std::string_view text) {
    return Metrics().horizontalAdvance(FromUtf8(text));
}

double QtSurface::TextHeight(std::string_view) {
    return Metrics().height();
}

void QtSurface::DrawText(std::string_view text, int left, int top) {
    const double ascent = Metrics().ascent();
    // Glyphs blend over the sprite beneath: the background stays transparent.
    painter_.drawText(QPointF(left, top + ascent), FromUtf8(text));
    changed_ = true;
}

void QtSurface::FillRect(int left, int top, int width, int height, Rgb colour) {
    // Nothing to do for an empty rectangle or one wholly off the surface; 64 bits hold the far
    // edges of any rectangle of ints.
    const int64_t right = int64_t{left} + width;
    const int64_t bottom = int64_t{top} + height;
    if (width <= 0 || height <= 0 || right <= 0 || bottom <= 0 || left >= kBoardPixels ||
        top >= kBoardPixels) {
        return;
    }
    painter_.fillRect(
        QRect(std::max(left, 0), std::max(top, 0),
              static_cast<int>(std::min<int64_t>(right, kBoardPixels)) - std::max(left, 0),
              static_cast<int>(std::min<int64_t>(bottom, kBoardPixels)) - std::max(top, 0)),
        QColor(colour.Red(), colour.Green(), colour.Blue()));
    changed_ = true;
}

const std::optional<QString>& QtSurface::FamilyFor(std::string_view name) {
    for (const auto& [asked, family] : families_) {
        if (asked == name) return family;
    }
    return families_.emplace_back(std::string(name), InstalledFamilyFor(FromUtf8(name))).second;
}

void QtSurface::ResolveBoardFont() {
    if (boardFontResolved_) return;
    boardFontResolved_ = true;
    if (const std::optional<QString>& family = FamilyFor(kBoardFont)) font_.setFamily(*family);
    metrics_.reset();
}

const QFontMetricsF& QtSurface::Metrics() {
    ResolveBoardFont();
    if (!metrics_) {
        painter_.setFont(font_);
        metrics_.emplace(font_, &image_);
    }
    return *metrics_;
}

}  // namespace tessaly
