#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <optional>
#include <string_view>

#include "platform/dimensions.h"
#include "platform/qt/font_book.h"
#include "platform/surface.h"

namespace tessaly {

// Pixels cut from a picture at its own ratio, to be copied back as they stand: the image, and
// where its rows lie, read once.
struct Pixels {
    QImage image;
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;  // in device pixels
    int height = 0;
};

// The board's retained picture: 448 x 448 logical pixels at one device pixel ratio, with one
// painter open on it for its whole life, so that each call draws at once and costs no painter
// set-up. Rows of pixels made for its ratio are copied straight into its buffer beside the
// painter; anything else is the painter's to draw.
//
// A sprite copied whole onto a 32 x 32 block may wait (Wait) until something else is drawn, and
// is drawn first then; when that is a cell covering the same block (CoverBlock), the sprite is
// never drawn at all.
class Picture {
  public:
    explicit Picture(double ratio);
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    double Ratio() const { return ratio_; }
    // The picture as drawn so far, the waiting sprite too.
    const QImage& Image() {
        DrawWaiting();
        return image_;
    }
    // The same pixels seen as a picture of ratio 1, for a painter that works in device pixels.
    const QImage& Flat() {
        DrawWaiting();
        return flat_;
    }
    // What fonts are measured on: its dots per inch make points pixels.
    const QPaintDevice* Device() const { return &image_; }

    // Where a sheet's sprites lie when each can be copied onto a block as it stands: made for this
    // ratio, in this format, a block high; null bits for any other sheet. Found for the sheet's
    // cache key `key`, and found again when the sheet has another.
    struct SheetRows {
        qint64 key = 0;
        const uchar* bits = nullptr;
        qsizetype stride = 0;
        int sprites = 0;
    };

    // (left, top) starts a block of the board; `rows` is where the sheet's rows were found last
    // (kept by the caller, one per sheet, and brought up to date here when the sprite is drawn).
    void Wait(const QImage& sheet, int sprite, int left, int top, SheetRows* rows) {
        waiting_ = Waiting{&sheet, sprite, left, top, rows};
    }
    void DrawWaiting() {
        if (waiting_) DrawWaitingNow();
    }
    // Opaque, so that the copy replaces what was there outright.
    void DrawSprite(const QImage& sheet, int sprite, int left, int top);

    // Copies pixels of one whole block (as Cut made them of a block) over the block whose
    // top-left pixel is (left, top); a sprite waiting on that block is never drawn.
    void CoverBlock(const Pixels& pixels, int left, int top) {
        if (waiting_ && (waiting_->left != left || waiting_->top != top)) DrawWaitingNow();
        waiting_.reset();
        if (!copyBlock_ || pixels.width != blockSide_ || pixels.height != blockSide_)
            return Put(pixels, left, top);
        // A block lies wholly on the picture, which is a whole number of blocks.
        copyBlock_(pixels_ + top / kCellPixels * blockSide_ * bytesPerLine_ +
                       left / kCellPixels * blockSide_ * 4,
                   bytesPerLine_, pixels.bits, pixels.stride);
    }
    // Copies pixels as Cut made them with their top-left at logical pixel (left, top).
    void Put(const Pixels& pixels, int left, int top);
    // The pixels of a rectangle of logical pixels, in device pixels.
    Pixels Cut(const QRect& rect) const;

    void Fill(const QRect& rect, Rgb colour);
    // The line's top-left at (left, top); glyphs blend over what lies beneath.
    void DrawText(const FontBook::Font& font, Rgb colour, int left, int top, std::string_view text);

  private:
    struct Waiting {
        const QImage* sheet;
        int sprite;
        int left;
        int top;
        SheetRows* rows;
    };
    void DrawWaitingNow();
    // Copies the rows of a picture at this one's ratio to a whole device pixel as they stand,
    // clipped; false, having done nothing, when it is not such a picture or place.
    bool CopyAsItStands(const QImage& from, const QRectF& source, int left, int top);

    double ratio_;
    // A block's side in device pixels when it is a whole number of them, else 0; and what copies
    // one block's rows at that side, when it is one of the usual.
    int blockSide_;
    void (*copyBlock_)(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride);
    QImage image_;
    QPainter painter_;
    uchar* pixels_ = nullptr;  // image_'s, as the painter draws on them
    QImage flat_;              // over pixels_
    qsizetype bytesPerLine_ = 0;
    // A sheet replaced meanwhile (the sheets are borrowed) shows in it as in every later copy.
    std::optional<Waiting> waiting_;
    const FontBook::Font* painterFont_ = nullptr;  // what painter_ draws text in
    std::optional<Rgb> painterColour_;
    std::optional<Rgb> fillRgb_;  // of fillColour_, the colour Fill filled with last
    QColor fillColour_;
};

}  // namespace tessaly
