#pragma once

#include <QCache>
#include <array>
#include <cstdint>
#include <cstring>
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

    // Whether a text in a font, and the place of its line within its block, can be kept so:
    // short, in one of the first fonts made, and near.
    static bool Fits(std::string_view text, int font, int dx, int dy) {
        return text.size() <= kMaxLength && font >= 0 && font <= INT16_MAX && dx >= INT8_MIN &&
               dx <= INT8_MAX && dy >= INT8_MIN && dy <= INT8_MAX;
    }
    CellText() = default;
    // A text that Fits.
    CellText(std::string_view text, int font, Rgb colour, BlockMap::Held sprite, int dx, int dy)
        : Colour(colour.Value),
          Sprite(sprite),
          Font(static_cast<int16_t>(font)),
          Dx(static_cast<int8_t>(dx)),
          Dy(static_cast<int8_t>(dy)),
          Length(static_cast<uint8_t>(text.size())) {
        // Gathered into words, which the compiler keeps in registers (a copy of a length it does
        // not know would be a call).
        uint64_t words[2] = {0, 0};
        for (size_t i = 0; i < text.size(); ++i)
            words[i / 8] |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * (i % 8));
        std::memcpy(Text.data(), &words[0], 8);
        std::memcpy(Text.data() + 8, &words[1], kMaxLength - 8);
    }

    // Field by field, as its three words.
    friend bool operator==(const CellText& a, const CellText& b) { return a.Words() == b.Words(); }
    std::array<uint64_t, 3> Words() const {
        std::array<uint64_t, 3> words;
        std::memcpy(words.data(), this, sizeof words);
        return words;
    }
};
static_assert(sizeof(CellText) == 24 && std::has_unique_object_representations_v<CellText>,
              "a cell's text is hashed as its 24 bytes, every one of them a field's");
inline size_t qHash(const CellText& key, size_t seed = 0) noexcept {
    // A multiply-and-fold mix of its words, enough to spread a few small fields over a table.
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
    const std::array<uint64_t, 3> w = key.Words();
    uint64_t h = ((w[0] + seed) * kMix ^ w[1]) * kMix ^ w[2];
    h ^= h >> 29;
    h *= kMix;
    return static_cast<size_t>(h ^ (h >> 32));
}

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
