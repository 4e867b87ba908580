#include "platform/qt/qt_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/numeric.h"

namespace tessaly {
namespace {

constexpr int kStartPoints = 9;
// Numbers take one block and the banner a dozen; larger texts are drawn directly.
constexpr int kMaxKeptTextBlocks = 24;
// A board shows at most a few hundred distinct numbers, 4 KiB each at 1x.
constexpr double kKeptTextBytes = 1024 * 1024;

const QRect kSurfaceRect(0, 0, kBoardPixels, kBoardPixels);
// A text whose ink reaches further than this from the surface is not reckoned in whole pixels.
constexpr int64_t kFarOut = 65536;

double UsableRatio(double dpr) {
    return std::isfinite(dpr) && dpr >= 1.0 && dpr <= 16.0 ? dpr : 1.0;
}

// The smallest step of logical pixels, dividing the 32 of a block, that is a whole number of
// device pixels: kept texts are cut on it. 0 when there is none, at a ratio such as 1.1.
int TextGridFor(double dpr) {
    for (int step = 1; step <= kCellPixels; step *= 2) {
        const double device = step * dpr;
        if (device == std::floor(device)) return step;
    }
    return 0;
}

int FloorTo(int v, int step) {
    return v >= 0 ? v / step * step : -((-v + step - 1) / step * step);
}

int CeilTo(int v, int step) {
    return -FloorTo(-v, step);
}

// Empty when it lies wholly off the surface.
QRect OnSurface(const QRect& r) {
    return QRect(
        QPoint(std::max(r.left(), 0), std::max(r.top(), 0)),
        QPoint(std::min(r.right(), kBoardPixels - 1), std::min(r.bottom(), kBoardPixels - 1)));
}

}  // namespace

QtSurface::QtSurface(const TileSheetImages& sheets, double devicePixelRatio, TextCache cache)
    : sheets_(sheets), keepTexts_(cache == TextCache::On), fonts_(kStartPoints) {
    // The surface starts in the board font, 9 points, bold, black; nothing changes the weight.
    StartPicture(UsableRatio(devicePixelRatio));
}

QtSurface::~QtSurface() = default;

bool QtSurface::SetDevicePixelRatio(double devicePixelRatio) {
    const double ratio = UsableRatio(devicePixelRatio);
    if (ratio == picture_->Ratio()) return false;
    StartPicture(ratio);
    // The whole picture is new.
    changed_ = ChangedArea{};
    changed_.Add(kSurfaceRect);
    return true;
}

void QtSurface::StartPicture(double ratio) {
    picture_.reset();  // its painter ends before the next one begins
    picture_ = std::make_unique<Picture>(ratio);
    textGrid_ = keepTexts_ ? TextGridFor(ratio) : 0;
    blocks_ = BlockMap{};
    sheetRows_ = {};
    texts_.Reset(static_cast<qsizetype>(kKeptTextBytes * ratio * ratio));
    // Fonts are measured against the picture, so they are built again for the new one.
    fonts_.Forget();
}

std::optional<QRect> SpriteTarget(int sheet, int sprite, double x, double y) {
    if (sheet < 0 || sheet >= kTileSets || sprite < 0 || sprite >= kSpritesPerSheet) return {};
    // Whole pixels on the board, as the board's cells always are, need no rounding.
    if (x > -kCellPixels && x < kBoardPixels && y > -kCellPixels && y < kBoardPixels) {
        const auto left = static_cast<int>(x);
        const auto top = static_cast<int>(y);
        if (left == x && top == y) return QRect(left, top, kCellPixels, kCellPixels);
    }
    const std::optional<int32_t> left = RoundHalfEven(x);
    const std::optional<int32_t> top = RoundHalfEven(y);
    if (!left || !top) return {};
    if (*left <= -kCellPixels || *left >= kBoardPixels || *top <= -kCellPixels ||
        *top >= kBoardPixels) {
        return {};
    }
    return QRect(*left, *top, kCellPixels, kCellPixels);
}

void QtSurface::CopySprite(int sheet, int sprite, double x, double y) {
    const std::optional<QRect> target = SpriteTarget(sheet, sprite, x, y);
    if (!target) return;
    const QImage& image = sheets_[static_cast<size_t>(sheet)];
    // 0 for a null image, which is a sheet not loaded yet.
    const qint64 key = image.cacheKey();
    if (key == 0) return;
    picture_->DrawWaiting();
    // A sheet replaced since its sprites were last copied: what is kept of the old one no longer
    // matches its sprites.
    if (!blocks_.SheetStillTheSame(sheet, key)) texts_.Clear();

    const int left = target->left();
    const int top = target->top();
    const int block = BlockMap::BlockAt(left, top);
    if (block >= 0) {
        changed_.Add(*target);
        blocks_.Hold(block, sheet, sprite);
        // A number's kept cell may yet take the block's place.
        picture_->Wait(image, sprite, left, top, &sheetRows_[static_cast<size_t>(sheet)]);
    } else {
        const QRect drawn = OnSurface(*target);
        changed_.Add(drawn);
        picture_->DrawSprite(image, sprite, left, top);
        blocks_.Forget(drawn);
    }
}

void QtSurface::DrawText(std::string_view text, int left, int top) {
    const FontBook::Font& font = fonts_.Current(picture_->Device());
    const TextMeasure& measure = fonts_.Measure(picture_->Device(), text);
    if (measure.reach.isEmpty()) return;  // blanks: nothing to draw
    const int64_t x0 = int64_t{left} + measure.reach.left();
    const int64_t y0 = int64_t{top} + measure.reach.top();
    if (x0 < -kFarOut || y0 < -kFarOut || x0 + measure.reach.width() > kFarOut ||
        y0 + measure.reach.height() > kFarOut) {
        // Too far out to reckon in whole pixels: drawn, and counted as changing everything.
        picture_->DrawText(font, colour_, left, top, text);
        DrewOver(kSurfaceRect);
        return;
    }
    const QRect reach = measure.reach.translated(left, top);
    if (textGrid_ > 0) {
        // Ink within one block of the board (every number on its face) is within it on any grid:
        // kept with its block as one cell, where the block holds a sprite.
        static_assert(kCellPixels == 32, "blocks are found by shifts");
        const int bx = reach.left() >> 5, by = reach.top() >> 5;
        if (reach.left() >= 0 && reach.top() >= 0 && bx == reach.right() >> 5 &&
            by == reach.bottom() >> 5 && bx < kBoardCells && by < kBoardCells) {
            const int block = by * kBoardCells + bx;
            const BlockMap::Held sprite = blocks_.At(block);
            const QRect cell(bx * kCellPixels, by * kCellPixels, kCellPixels, kCellPixels);
            // Where the text stands within its block, and over which sprite: not where the
            // block is.
            const int dx = left - cell.left(), dy = top - cell.top();
            if (sprite != BlockMap::kNone && CellText::Fits(text, font.id, dx, dy)) {
                const CellText key(text, font.id, colour_, sprite, dx, dy);
                if (const Pixels* kept = texts_.Find(key)) {
                    picture_->CoverBlock(*kept, cell.left(), cell.top());
                } else {
                    texts_.Keep(key, DrawAndCut(font, text, left, top, cell));
                }
                changed_.Add(cell);
                blocks_.Release(block);
                return;
            }
        } else if (DrawKeptText(font, text, left, top, reach)) {
            return;
        }
    }
    picture_->DrawText(font, colour_, left, top, text);
    DrewOver(OnSurface(reach));
}

void QtSurface::FillRect(int left, int top, int width, int height, Rgb colour) {
    picture_->DrawWaiting();
    QRect drawn;
    if (left >= 0 && top >= 0 && width > 0 && height > 0 && width <= kBoardPixels - left &&
        height <= kBoardPixels - top) {
        drawn = QRect(left, top, width, height);  // wholly on the surface, as the ring always is
    } else {
        // Nothing to do for an empty rectangle or one wholly off the surface; 64 bits hold the
        // far edges of any rectangle of ints.
        const int64_t right = int64_t{left} + width;
        const int64_t bottom = int64_t{top} + height;
        if (width <= 0 || height <= 0 || right <= 0 || bottom <= 0 || left >= kBoardPixels ||
            top >= kBoardPixels) {
            return;
        }
        drawn = QRect(QPoint(std::max(left, 0), std::max(top, 0)),
                      QPoint(static_cast<int>(std::min<int64_t>(right, kBoardPixels)) - 1,
                             static_cast<int>(std::min<int64_t>(bottom, kBoardPixels)) - 1));
    }
    picture_->Fill(drawn, colour);
    DrewOver(drawn);
}

bool QtSurface::DrawKeptText(const FontBook::Font& font, std::string_view text, int left, int top,
                             const QRect& reach) {
    // Out to the grid, so that the kept pixels are whole device pixels.
    const QRect box(QPoint(FloorTo(reach.left(), textGrid_), FloorTo(reach.top(), textGrid_)),
                    QPoint(CeilTo(reach.right() + 1, textGrid_) - 1,
                           CeilTo(reach.bottom() + 1, textGrid_) - 1));
    if (!Contains(kSurfaceRect, box)) return false;
    const int bx0 = box.left() / kCellPixels;
    const int by0 = box.top() / kCellPixels;
    const int bx1 = box.right() / kCellPixels;
    const int by1 = box.bottom() / kCellPixels;
    // A box within one block is the ink of a text within it, which DrawText keeps as a cell.
    const int blocks = (bx1 - bx0 + 1) * (by1 - by0 + 1);
    if (blocks > kMaxKeptTextBlocks) return false;
    PlacedText key{std::string(text), font.id, colour_.Value, left, top, {}};
    key.Blocks.reserve(static_cast<size_t>(blocks));
    for (int by = by0; by <= by1; ++by) {
        for (int bx = bx0; bx <= bx1; ++bx) {
            const BlockMap::Held held = blocks_.At(bx, by);
            if (held == BlockMap::kNone) return false;
            key.Blocks.push_back(held);
        }
    }
    if (const Pixels* kept = texts_.Find(key)) {
        picture_->Put(*kept, box.left(), box.top());
    } else {
        texts_.Keep(key, DrawAndCut(font, text, left, top, box));
    }
    DrewOver(box);
    return true;
}

Pixels QtSurface::DrawAndCut(const FontBook::Font& font, std::string_view text, int left, int top,
                             const QRect& box) {
    picture_->DrawText(font, colour_, left, top, text);
    return picture_->Cut(box);
}

}  // namespace tessaly
