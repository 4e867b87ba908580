#pragma once

#include <QRect>
#include <QtGlobal>
#include <array>
#include <cstdint>

#include "platform/dimensions.h"

namespace tessaly {

// Which sprite each 32 x 32 block of the board's picture holds: a block onto which a whole sprite
// was copied, and nothing drawn since, holds that sprite; any other holds none. A text whose ink
// lies on blocks that hold sprites looks the same wherever those sprites are, so it can be kept.
class BlockMap {
  public:
    // A sprite of a sheet, as one number: sheet x 14 + sprite; kNone for no sprite.
    using Held = int16_t;
    static constexpr Held kNone = -1;
    static constexpr int kBlocks = kBoardCells * kBoardCells;

    BlockMap() { Clear(); }

    // The block, row first, whose top-left pixel is (left, top); -1 when (left, top) starts no
    // block of the board.
    static int BlockAt(int left, int top) {
        if (left < 0 || top < 0 || left >= kBoardPixels || top >= kBoardPixels ||
            left % kCellPixels != 0 || top % kCellPixels != 0) {
            return -1;
        }
        return top / kCellPixels * kBoardCells + left / kCellPixels;
    }
    static QRect BlockRect(int block) {
        return QRect(block % kBoardCells * kCellPixels, block / kBoardCells * kCellPixels,
                     kCellPixels, kCellPixels);
    }

    void Hold(int block, int sheet, int sprite) {
        held_[static_cast<size_t>(block)] = static_cast<Held>(sheet * kSpritesPerSheet + sprite);
    }
    // Something other than a whole sprite was drawn over the block.
    void Release(int block) { held_[static_cast<size_t>(block)] = kNone; }
    Held At(int block) const { return held_[static_cast<size_t>(block)]; }
    Held At(int bx, int by) const { return At(by * kBoardCells + bx); }

    // Something else was drawn over `area` (logical pixels, clipped here to the board).
    void Forget(const QRect& area);
    void Clear() { held_.fill(kNone); }

    // Notes the sheet a sprite is about to be copied from, by its cache key. False when that
    // sheet was copied from before and has been replaced since: then no block holds anything,
    // and what was kept over the old sheet's sprites is stale.
    bool SheetStillTheSame(int sheet, qint64 key) {
        return key == sheetKeys_[static_cast<size_t>(sheet)] || NoteSheet(sheet, key);
    }

  private:
    bool NoteSheet(int sheet, qint64 key);

    std::array<Held, kBlocks> held_;
    std::array<qint64, kTileSets> sheetKeys_{};  // of the sheets the blocks were copied from
};

}  // namespace tessaly
