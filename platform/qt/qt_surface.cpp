#include "platform/qt/qt_surface.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/numeric.h"
#include "platform/qt/fonts.h"
#include "platform/qt/text.h"

namespace tessaly {
namespace {

constexpr int kStartPoints = 9;
constexpr int kDotsPerMeter = 3780;  // 96 dpi
// Antialiased edges may reach a pixel past the glyphs' outlines.
constexpr int kInkMargin = 2;
// Numbers take one block and the banner a dozen; larger texts are drawn directly.
constexpr int kMaxKeptTextBlocks = 24;
// A board shows at most a few hundred distinct numbers, about 2 KiB each at 1x.
constexpr double kKeptTextBytes = 1024 * 1024;
// A font's measures are kept for the texts the board uses, not for every text ever asked.
constexpr size_t kMaxMeasuresPerFont = 1024;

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

// QRect's own intersection and union are out of line in Qt Core; these run for every sprite.
bool Contains(const QRect& outer, const QRect& inner) {
    return outer.left() <= inner.left() && inner.right() <= outer.right() &&
           outer.top() <= inner.top() && inner.bottom() <= outer.bottom();
}

// Overlapping, or side by side with no pixel between, corners included.
bool Touches(const QRect& a, const QRect& b) {
    return a.left() <= b.right() + 1 && b.left() <= a.right() + 1 && a.top() <= b.bottom() + 1 &&
           b.top() <= a.bottom() + 1;
}

QRect Bounds(const QRect& a, const QRect& b) {
    return QRect(QPoint(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                 QPoint(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

// Rows of pixels from one picture to another. A sprite's row at the usual ratios is a size known
// here, which the compiler copies in a few moves instead of a call.
template <size_t kBytes>
void CopyRowsOf(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride, int rows) {
    for (int r = 0; r < rows; ++r, to += toStride, from += fromStride)
        std::memcpy(to, from, kBytes);
}

void CopyRows(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride, size_t bytes,
              int rows) {
    switch (bytes) {
        case kCellPixels * 4:
            return CopyRowsOf<kCellPixels * 4>(to, toStride, from, fromStride, rows);
        case kCellPixels * 6:
            return CopyRowsOf<kCellPixels * 6>(to, toStride, from, fromStride, rows);
        case kCellPixels * 8:
            return CopyRowsOf<kCellPixels * 8>(to, toStride, from, fromStride, rows);
        case kCellPixels * 12:
            return CopyRowsOf<kCellPixels * 12>(to, toStride, from, fromStride, rows);
        default:
            for (int r = 0; r < rows; ++r, to += toStride, from += fromStride)
                std::memcpy(to, from, bytes);
    }
}

// Empty when it lies wholly off the surface.
QRect OnSurface(const QRect& r) {
    return QRect(
        QPoint(std::max(r.left(), 0), std::max(r.top(), 0)),
        QPoint(std::min(r.right(), kBoardPixels - 1), std::min(r.bottom(), kBoardPixels - 1)));
}

}  // namespace

void ChangedArea::Add(const QRect& rect) {
    if (rect.isEmpty()) return;
    int grown = -1;
    for (int i = 0; i < count_ && grown < 0; ++i) {
        if (Contains(rects_[i], rect)) return;
        if (Touches(rects_[i], rect)) {
            rects_[i] = Bounds(rects_[i], rect);
            grown = i;
        }
    }
    if (grown < 0) {
        if (count_ < kMaxRects) {
            rects_[count_++] = rect;
            return;
        }
        // Too many apart: one box round them all.
        for (int i = 1; i < count_; ++i)
            rects_[0] = Bounds(rects_[0], rects_[i]);
        rects_[0] = Bounds(rects_[0], rect);
        count_ = 1;
        return;
    }
    // The grown box may now reach others; fold them in until none does.
    for (bool folded = true; folded;) {
        folded = false;
        for (int i = 0; i < count_; ++i) {
            if (i == grown || !Touches(rects_[i], rects_[grown])) continue;
            rects_[grown] = Bounds(rects_[grown], rects_[i]);
            rects_[i] = rects_[--count_];
            if (grown == count_) grown = i;
            folded = true;
            break;
        }
    }
}

QtSurface::QtSurface(const TileSheetImages& sheets, double devicePixelRatio, TextCache cache)
    : sheets_(sheets), keepTexts_(cache == TextCache::On), points_(kStartPoints) {
    // The surface starts in the board font, 9 points, bold, black; nothing changes the weight.
    // The font itself is looked up at the first text, so that the font database is not read
    // before the window is on the screen.
    StartPicture(UsableRatio(devicePixelRatio));
}

bool QtSurface::SetDevicePixelRatio(double devicePixelRatio) {
    const double ratio = UsableRatio(devicePixelRatio);
    if (ratio == ratio_) return false;
    waiting_.reset();
    painter_.end();
    StartPicture(ratio);
    // The whole picture is new.
    changed_ = ChangedArea{};
    changed_.Add(kSurfaceRect);
    return true;
}

void QtSurface::StartPicture(double ratio) {
    ratio_ = ratio;
    textGrid_ = keepTexts_ ? TextGridFor(ratio_) : 0;
    const int side = static_cast<int>(std::ceil(kBoardPixels * ratio_));
    image_ = QImage(side, side, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
    // 96 dpi, so that points become pixels as points x 96 / 72 whatever the screen says.
    image_.setDotsPerMeterX(kDotsPerMeter);
    image_.setDotsPerMeterY(kDotsPerMeter);
    image_.fill(Qt::black);
    blocks_.fill(-1);
    sheetKeys_.fill(0);
    keptTexts_.clear();
    keptTexts_.setMaxCost(static_cast<qsizetype>(kKeptTextBytes * ratio_ * ratio_));
    // Fonts are measured against the picture, so they are built again for the new one.
    fonts_.clear();
    font_ = nullptr;
    painterFont_ = nullptr;
    painterColour_.reset();
    painter_.begin(&image_);
    // Written beside the painter into the very buffer it draws on, never detaching a copy.
    pixels_ = image_.bits();
    bytesPerLine_ = image_.bytesPerLine();
    // Sheets are made for the screen; one that is not (1x sheets on a denser screen) is enlarged
    // pixel for pixel, never smoothed.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QtSurface::~QtSurface() = default;

std::optional<QRect> SpriteTarget(int sheet, int sprite, double x, double y) {
    if (sheet < 0 || sheet >= kTileSets || sprite < 0 || sprite >= kSpritesPerSheet) return {};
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
    const int left = target->left();
    const int top = target->top();
    const QImage& image = sheets_[static_cast<size_t>(sheet)];
    if (image.isNull()) return;
    DrawWaitingSprite();
    // A sheet replaced since its sprites were last copied: what is kept of the old one no longer
    // matches its sprites. One copied from for the first time has nothing kept yet.
    qint64& known = sheetKeys_[static_cast<size_t>(sheet)];
    if (image.cacheKey() != known) {
        if (known != 0) {
            keptTexts_.clear();
            blocks_.fill(-1);
        }
        known = image.cacheKey();
    }

    const QRect drawn = OnSurface(*target);
    changed_.Add(drawn);
    if (left % kCellPixels == 0 && top % kCellPixels == 0 && drawn.width() == kCellPixels &&
        drawn.height() == kCellPixels) {
        blocks_[static_cast<size_t>(top / kCellPixels * kBoardCells + left / kCellPixels)] =
            static_cast<int16_t>(sheet * kSpritesPerSheet + sprite);
        // A number's kept cell may yet take the block's place.
        waiting_ = WaitingSprite{&image, sprite, left, top};
    } else {
        DrawSprite(image, sprite, left, top);
        ForgetBlocks(drawn);
    }
}

void QtSurface::DrawSprite(const QImage& sheet, int sprite, int left, int top) {
    // The sheets are opaque, so a copy replaces the block outright. A sheet made for this
    // screen's density holds each sprite at that many device pixels: its rows are copied as they
    // stand, which costs a fraction of the painter's call; any other is the painter's to scale.
    const double side = kCellPixels * sheet.devicePixelRatio();
    if (!CopyAsItStands(sheet, QRectF(sprite * side, 0, side, side), left, top))
        painter_.drawImage(QPointF(left, top), sheet, QRectF(sprite * side, 0, side, side));
}

void QtSurface::DrawWaitingSprite() {
    if (!waiting_) return;
    const WaitingSprite w = *waiting_;
    waiting_.reset();
    DrawSprite(*w.sheet, w.sprite, w.left, w.top);
}

bool QtSurface::CopyAsItStands(const QImage& from, const QRectF& source, int left, int top) {
    if (from.devicePixelRatio() != ratio_ || from.format() != image_.format()) return false;
    const double x = left * ratio_, y = top * ratio_;
    const auto sx = static_cast<int>(source.x()), sy = static_cast<int>(source.y());
    const auto width = static_cast<int>(source.width()), height = static_cast<int>(source.height());
    if (x != std::floor(x) || y != std::floor(y) || sx != source.x() || sy != source.y() ||
        width != source.width() || height != source.height()) {
        return false;
    }
    const auto dx = static_cast<int>(x), dy = static_cast<int>(y);
    const int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
    const int x1 = std::min(dx + width, image_.width()),
              y1 = std::min(dy + height, image_.height());
    if (x1 <= x0 || y1 <= y0) return true;
    const qsizetype fromStride = from.bytesPerLine();
    const uchar* row = from.constBits() + (sy + y0 - dy) * fromStride + (sx + x0 - dx) * 4;
    uchar* to = pixels_ + y0 * bytesPerLine_ + x0 * 4;
    CopyRows(to, bytesPerLine_, row, fromStride, static_cast<size_t>(x1 - x0) * 4, y1 - y0);
    return true;
}

bool QtSurface::SelectFont(std::string_view name) {
    ResolveBoardFont();  // a name that fails leaves the board font, not a default
    const std::optional<int>& family = FamilyFor(name);
    if (!family) return false;
    if (family_ != family) {
        family_ = family;
        font_ = nullptr;
    }
    return true;
}

void QtSurface::SetFontSize(int points) {
    if (points == points_) return;
    points_ = points;
    font_ = nullptr;
}

void QtSurface::SetTextColor(Rgb colour) {
    colour_ = colour;
}

double QtSurface::TextWidth(std::string_view text) {
    FontEntry& font = CurrentFont();
    return Measure(font, text).width;
}

double QtSurface::TextHeight(std::string_view) {
    return CurrentFont().height;
}

void QtSurface::DrawText(std::string_view text, int left, int top) {
    FontEntry& font = CurrentFont();
    const TextMeasure& measure = Measure(font, text);
    if (measure.reach.isEmpty()) return;  // blanks: nothing to draw
    const int64_t x0 = int64_t{left} + measure.reach.left();
    const int64_t y0 = int64_t{top} + measure.reach.top();
    if (x0 < -kFarOut || y0 < -kFarOut || x0 + measure.reach.width() > kFarOut ||
        y0 + measure.reach.height() > kFarOut) {
        // Too far out to reckon in whole pixels: drawn, and counted as changing everything.
        DrawWaitingSprite();
        DrawTextDirectly(font, text, left, top);
        changed_.Add(kSurfaceRect);
        ForgetBlocks(kSurfaceRect);
        return;
    }
    const QRect reach = measure.reach.translated(left, top);
    if (textGrid_ > 0 && DrawKeptText(font, text, left, top, reach)) return;
    DrawWaitingSprite();
    DrawTextDirectly(font, text, left, top);
    const QRect drawn = OnSurface(reach);
    changed_.Add(drawn);
    ForgetBlocks(drawn);
}

void QtSurface::FillRect(int left, int top, int width, int height, Rgb colour) {
    DrawWaitingSprite();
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
    // The cursor's ring is eight rectangles in two colours: each colour is made once.
    if (fillRgb_ != colour) {
        fillRgb_ = colour;
        fillColour_ = QColor(colour.Red(), colour.Green(), colour.Blue());
    }
    painter_.fillRect(drawn, fillColour_);
    changed_.Add(drawn);
    ForgetBlocks(drawn);
}

void QtSurface::DrawTextDirectly(const FontEntry& font, std::string_view text, int left, int top) {
    if (painterFont_ != &font) {
        painter_.setFont(font.font);
        painterFont_ = &font;
    }
    if (painterColour_ != colour_) {
        painter_.setPen(TextColour());
        painterColour_ = colour_;
    }
    // Glyphs blend over the sprite beneath: the background stays transparent.
    painter_.drawText(QPointF(left, top + font.ascent), ToQString(text));
}

bool QtSurface::DrawKeptText(const FontEntry& font, std::string_view text, int left, int top,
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
    if (bx0 == bx1 && by0 == by1)
        return DrawKeptCell(font, text, left, top, by0 * kBoardCells + bx0);
    const int blocks = (bx1 - bx0 + 1) * (by1 - by0 + 1);
    if (blocks > kMaxKeptTextBlocks) return false;

    // The same text in the same look at the same place over the same sprites: the same pixels.
    // The place counts in full, since a large text rasterised elsewhere may differ in a pixel.
    const auto length = static_cast<uint32_t>(text.size());
    key_.resize(1 + sizeof length + text.size() + sizeof font.id + sizeof colour_.Value +
                sizeof left + sizeof top + static_cast<size_t>(blocks));
    char* at = key_.data();
    const auto put = [&at](const void* bytes, size_t size) {
        std::memcpy(at, bytes, size);
        at += size;
    };
    *at++ = 'T';
    put(&length, sizeof length);
    put(text.data(), text.size());
    put(&font.id, sizeof font.id);
    put(&colour_.Value, sizeof colour_.Value);
    put(&left, sizeof left);
    put(&top, sizeof top);
    for (int by = by0; by <= by1; ++by) {
        for (int bx = bx0; bx <= bx1; ++bx) {
            const int16_t block = blocks_[static_cast<size_t>(by * kBoardCells + bx)];
            if (block < 0) return false;
            *at++ = static_cast<char>(block);
        }
    }
    DrawWaitingSprite();
    CopyOrKeep(font, text, left, top, box);
    return true;
}

bool QtSurface::DrawKeptCell(const FontEntry& font, std::string_view text, int left, int top,
                             int block) {
    const int16_t sprite = blocks_[static_cast<size_t>(block)];
    if (sprite < 0) return false;
    const QRect cell((block % kBoardCells) * kCellPixels, (block / kBoardCells) * kCellPixels,
                     kCellPixels, kCellPixels);
    // Where the text stands within its block, and over which sprite: not where the block is.
    const auto length = static_cast<uint8_t>(std::min<size_t>(text.size(), 255));
    if (length != text.size()) return false;
    const auto dx = static_cast<int8_t>(left - cell.left());
    const auto dy = static_cast<int8_t>(top - cell.top());
    key_.resize(2 + text.size() + sizeof font.id + sizeof colour_.Value + sizeof sprite + 2);
    char* at = key_.data();
    const auto put = [&at](const void* bytes, size_t size) {
        std::memcpy(at, bytes, size);
        at += size;
    };
    *at++ = 'C';
    *at++ = static_cast<char>(length);
    put(text.data(), text.size());
    put(&font.id, sizeof font.id);
    put(&colour_.Value, sizeof colour_.Value);
    put(&sprite, sizeof sprite);
    *at++ = static_cast<char>(dx);
    *at++ = static_cast<char>(dy);
    // The sprite still waiting on this block is wholly covered by the cell; any other is drawn.
    if (waiting_ && (waiting_->left != cell.left() || waiting_->top != cell.top()))
        DrawWaitingSprite();
    CopyOrKeep(font, text, left, top, cell);
    return true;
}

void QtSurface::CopyOrKeep(const FontEntry& font, std::string_view text, int left, int top,
                           const QRect& box) {
    const QByteArray key =
        QByteArray::fromRawData(key_.data(), static_cast<qsizetype>(key_.size()));
    if (const QImage* kept = keptTexts_.object(key)) {
        waiting_.reset();
        if (!CopyAsItStands(*kept, QRectF(kept->rect()), box.left(), box.top()))
            painter_.drawImage(box.topLeft(), *kept);
    } else {
        DrawWaitingSprite();
        DrawTextDirectly(font, text, left, top);
        const QRect device(qRound(box.left() * ratio_), qRound(box.top() * ratio_),
                           qRound(box.width() * ratio_), qRound(box.height() * ratio_));
        auto drawn = std::make_unique<QImage>(image_.copy(device));
        drawn->setDevicePixelRatio(ratio_);
        const qsizetype bytes = drawn->sizeInBytes();
        keptTexts_.insert(QByteArray(key_.data(), static_cast<qsizetype>(key_.size())),
                          drawn.release(), bytes);
    }
    changed_.Add(box);
    ForgetBlocks(box);
}

void QtSurface::ForgetBlocks(const QRect& area) {
    const QRect clipped = OnSurface(area);
    if (clipped.isEmpty()) return;
    const int bx0 = clipped.left() / kCellPixels;
    const int by0 = clipped.top() / kCellPixels;
    // Mostly a rectangle within one block: the eight of the cursor's ring are.
    if (bx0 == clipped.right() / kCellPixels && by0 == clipped.bottom() / kCellPixels) {
        blocks_[static_cast<size_t>(by0 * kBoardCells + bx0)] = -1;
        return;
    }
    for (int by = clipped.top() / kCellPixels; by <= clipped.bottom() / kCellPixels; ++by) {
        for (int bx = clipped.left() / kCellPixels; bx <= clipped.right() / kCellPixels; ++bx)
            blocks_[static_cast<size_t>(by * kBoardCells + bx)] = -1;
    }
}

QColor QtSurface::TextColour() const {
    return QColor(colour_.Red(), colour_.Green(), colour_.Blue());
}

const std::optional<int>& QtSurface::FamilyFor(std::string_view name) {
    for (const auto& [asked, family] : families_) {
        if (asked == name) return family;
    }
    std::optional<int> family;
    if (const std::optional<QString> installed = InstalledFamilyFor(ToQString(name))) {
        const auto known = std::find(familyNames_.begin(), familyNames_.end(), *installed);
        family = static_cast<int>(known - familyNames_.begin());
        if (known == familyNames_.end()) familyNames_.push_back(*installed);
    }
    return families_.emplace_back(std::string(name), family).second;
}

void QtSurface::ResolveBoardFont() {
    if (boardFontResolved_) return;
    boardFontResolved_ = true;
    if (const std::optional<int>& family = FamilyFor(kBoardFont)) family_ = family;
    font_ = nullptr;
}

QtSurface::FontEntry& QtSurface::CurrentFont() {
    if (font_) return *font_;
    ResolveBoardFont();
    for (const std::unique_ptr<FontEntry>& entry : fonts_) {
        if (entry->family == family_ && entry->points == points_) return *(font_ = entry.get());
    }
    QFont font;
    if (family_) font.setFamily(familyNames_[static_cast<size_t>(*family_)]);
    font.setWeight(QFont::Bold);
    font.setPointSizeF(points_ > 0 ? points_ : 1);
    QFontMetricsF metrics(font, &image_);
    const double ascent = metrics.ascent();
    const double height = metrics.height();
    fonts_.push_back(std::make_unique<FontEntry>(FontEntry{
        static_cast<int>(fonts_.size()), family_, points_, font, metrics, ascent, height, {}}));
    return *(font_ = fonts_.back().get());
}

const QtSurface::TextMeasure& QtSurface::Measure(FontEntry& font, std::string_view text) {
    // Numbers are a few characters: compared in place, with no call.
    if (lastMeasure_ && lastMeasuredFont_ == &font && lastMeasuredText_.size() == text.size() &&
        std::equal(text.begin(), text.end(), lastMeasuredText_.begin())) {
        return *lastMeasure_;
    }
    const auto known = font.measures.find(text);
    if (known != font.measures.end()) {
        lastMeasure_ = &known->second;
    } else {
        if (font.measures.size() >= kMaxMeasuresPerFont) font.measures.clear();
        const QString s = ToQString(text);
        const QRectF ink = font.metrics.boundingRect(s);
        // The pixels it may touch, from the line's top-left: the ink from its baseline, out to
        // whole pixels and the margin of antialiased edges.
        const QRect reach = ink.isEmpty() ? QRect()
                            : !QRectF(-kFarOut, -kFarOut, 2 * kFarOut, 2 * kFarOut).contains(ink)
                                ? QRect(-kFarOut, -kFarOut, 2 * kFarOut, 2 * kFarOut)
                                : ink.translated(0, font.ascent)
                                      .toAlignedRect()
                                      .adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
        const TextMeasure measure{font.metrics.horizontalAdvance(s), reach};
        lastMeasure_ = &font.measures.emplace(std::string(text), measure).first->second;
    }
    lastMeasuredFont_ = &font;
    lastMeasuredText_ = text;
    return *lastMeasure_;
}

}  // namespace tessaly
