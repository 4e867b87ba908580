#pragma once

#include <QCache>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/qt/block_map.h"
#include "platform/qt/picture.h"
#include "platform/surface.h"

namespace tessaly {

// A text within one block, kept with its block as one opaque cell by what it looks like: the same
// text in the same font and colour at the same place within a block of the same sprite looks the
// same wherever on the board that block is, so that a new deal finds its numbers kept.
struct CellText {
    static constexpr size_t kMaxLength = 13;  // "-32768" needs 6

    uint32_t Colour = 0;
    BlockMap::Held Sprite = BlockMap::kNone;
    int16_t Font = 0;
    int8_t Dx = 0;  // the line's top-left, from the block's
    int8_t Dy = 0;
    uint8_t Length = 0;
    std::array<char, kMaxLength> Text{};  // its bytes, zeros after them

    bool operator==(const CellText&) const = default;

    // None for a text too long, or a line too far from its block, to be kept so.
    static std::optional<CellText> Of(std::string_view text, int font, Rgb colour,
                                      BlockMap::Held sprite, int dx, int dy);
};
static_assert(sizeof(CellText) == 24 && std::has_unique_object_representations_v<CellText>,
              "a cell's text is hashed as its 24 bytes, every one of them a field's");
size_t qHash(const CellText& key, size_t seed = 0) noexcept;

// A larger text (the banner), kept by where it stands too, since rasterised elsewhere it may
// differ in a pixel: the same text in the same font and colour at the same place over the same
// sprites, block by block.
struct PlacedText {
    std::string Text;
    int Font = 0;
    uint32_t Colour = 0;
    int Left = 0;
    int Top = 0;
    std::vector<BlockMap::Held> Blocks;

    bool operator==(const PlacedText&) const = default;
};
size_t qHash(const PlacedText& key, size_t seed = 0) noexcept;

// Rendered texts with the sprites beneath them, cut from the picture in its device pixels, to be
// copied when the same text comes again. Bounded in bytes, the least recently used going first;
// the larger texts take at most a quarter of the bound.
class KeptTexts {
  public:
    explicit KeptTexts(qsizetype bytes) { Reset(bytes); }
    // Forgets every text, and bounds those to come to `bytes`.
    void Reset(qsizetype bytes);

    const Pixels* Find(const CellText& key) { return cells_.object(key); }
    const Pixels* Find(const PlacedText& key) { return placed_.object(key); }
    void Keep(const CellText& key, Pixels pixels);
    void Keep(const PlacedText& key, Pixels pixels);
    void Clear();

    qsizetype Count() const { return cells_.count() + placed_.count(); }
    qsizetype Bytes() const { return cells_.totalCost() + placed_.totalCost(); }

  private:
    qsizetype bytes_ = 0;
    QCache<CellText, Pixels> cells_;
    QCache<PlacedText, Pixels> placed_;
};

}  // namespace tessaly
