#include "platform/qt/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dimensions.h"
#include "platform/qt/text.h"

namespace tessaly {
namespace {

constexpr int kDotsPerMeter = 3780;  // 96 dpi

// Rows of pixels from one picture to another. A block's row at the usual ratios is a size known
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
        case kCellPixels * 5:
            return CopyRowsOf<kCellPixels * 5>(to, toStride, from, fromStride, rows);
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

// One block's rows, its side known to the compiler.
template <int kSide>
void CopyBlockOf(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride) {
    CopyRowsOf<kSide * 4>(to, toStride, from, fromStride, kSide);
}

auto CopyBlockFor(int side) -> void (*)(uchar*, qsizetype, const uchar*, qsizetype) {
    switch (side) {
        case kCellPixels:
            return CopyBlockOf<kCellPixels>;
        case kCellPixels * 5 / 4:
            return CopyBlockOf<kCellPixels * 5 / 4>;
        case kCellPixels * 3 / 2:
            return CopyBlockOf<kCellPixels * 3 / 2>;
        case kCellPixels * 2:
            return CopyBlockOf<kCellPixels * 2>;
        case kCellPixels * 3:
            return CopyBlockOf<kCellPixels * 3>;
        default:
            return nullptr;
    }
}

int BlockSideFor(double ratio) {
    const double side = kCellPixels * ratio;
    return side == std::floor(side) ? static_cast<int>(side) : 0;
}

}  // namespace

Picture::Picture(double ratio)
    : ratio_(ratio), blockSide_(BlockSideFor(ratio)), copyBlock_(CopyBlockFor(blockSide_)) {
    const int side = static_cast<int>(std::ceil(kBoardPixels * ratio_));
    image_ = QImage(side, side, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
    // 96 dpi, so that points become pixels as points x 96 / 72 whatever the screen says.
    image_.setDotsPerMeterX(kDotsPerMeter);
    image_.setDotsPerMeterY(kDotsPerMeter);
    image_.fill(Qt::black);
    painter_.begin(&image_);
    // Written beside the painter into the very buffer it draws on, never detaching a copy.
    pixels_ = image_.bits();
    bytesPerLine_ = image_.bytesPerLine();
    flat_ = QImage(static_cast<const uchar*>(pixels_), image_.width(), image_.height(),
                   bytesPerLine_, image_.format());
    // Sheets are made for the screen; one that is not (1x sheets on a denser screen) is enlarged
    // pixel for pixel, never smoothed.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void Picture::DrawWaitingNow() {
    const Waiting w = *waiting_;
    waiting_.reset();
    // The block's rows straight from the sheet, as DrawSprite would copy them, with no painter or
    // rounding to ask about: the sheet's rows are found once while it stays the same.
    SheetRows& rows = *w.rows;
    const qint64 key = w.sheet->cacheKey();
    if (rows.key != key) {
        rows = SheetRows{key, nullptr, 0, 0};
        const QImage& sheet = *w.sheet;
        if (copyBlock_ && sheet.devicePixelRatio() == ratio_ && sheet.format() == image_.format() &&
            sheet.height() >= blockSide_) {
            rows.bits = sheet.constBits();
            rows.stride = sheet.bytesPerLine();
            rows.sprites = sheet.width() / blockSide_;
        }
    }
    if (rows.bits && w.sprite < rows.sprites) {
        copyBlock_(pixels_ + w.top / kCellPixels * blockSide_ * bytesPerLine_ +
                       w.left / kCellPixels * blockSide_ * 4,
                   bytesPerLine_, rows.bits + qsizetype{w.sprite} * blockSide_ * 4, rows.stride);
        return;
    }
    DrawSprite(*w.sheet, w.sprite, w.left, w.top);
}

void Picture::DrawSprite(const QImage& sheet, int sprite, int left, int top) {
    DrawWaiting();
    // A sheet made for this screen's density holds each sprite at that many device pixels: its
    // rows are copied as they stand, which costs a fraction of the painter's call; any other is
    // the painter's to scale.
    const double side = kCellPixels * sheet.devicePixelRatio();
    if (!CopyAsItStands(sheet, QRectF(sprite * side, 0, side, side), left, top))
        painter_.drawImage(QPointF(left, top), sheet, QRectF(sprite * side, 0, side, side));
}

void Picture::Put(const Pixels& pixels, int left, int top) {
    DrawWaiting();
    if (!CopyAsItStands(pixels.image, QRectF(pixels.image.rect()), left, top))
        painter_.drawImage(QPoint(left, top), pixels.image);
}

Pixels Picture::Cut(const QRect& rect) const {
    const QRect device(qRound(rect.left() * ratio_), qRound(rect.top() * ratio_),
                       qRound(rect.width() * ratio_), qRound(rect.height() * ratio_));
    Pixels cut;
    cut.image = image_.copy(device);
    cut.image.setDevicePixelRatio(ratio_);
    cut.bits = cut.image.constBits();
    cut.stride = cut.image.bytesPerLine();
    cut.width = cut.image.width();
    cut.height = cut.image.height();
    return cut;
}

bool Picture::CopyAsItStands(const QImage& from, const QRectF& source, int left, int top) {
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

void Picture::Fill(const QRect& rect, Rgb colour) {
    DrawWaiting();
    // The cursor's ring is eight rectangles in two colours: each colour is made once.
    if (fillRgb_ != colour) {
        fillRgb_ = colour;
        fillColour_ = QColor(colour.Red(), colour.Green(), colour.Blue());
    }
    painter_.fillRect(rect, fillColour_);
}

void Picture::DrawText(const FontBook::Font& font, Rgb colour, int left, int top,
                       std::string_view text) {
    DrawWaiting();
    if (painterFont_ != &font) {
        painter_.setFont(font.font);
        painterFont_ = &font;
    }
    if (painterColour_ != colour) {
        painter_.setPen(QColor(colour.Red(), colour.Green(), colour.Blue()));
        painterColour_ = colour;
    }
    // Glyphs blend over the sprite beneath: the background stays transparent.
    painter_.drawText(QPointF(left, top + font.ascent), ToQString(text));
}

}  // namespace tessaly
