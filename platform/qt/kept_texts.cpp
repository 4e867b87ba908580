#include "platform/qt/kept_texts.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstring>
#include <memory>

namespace tessaly {
namespace {

// A 64-bit multiply-and-fold mix, enough to spread a few small fields over a hash table.
constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
size_t Mixed(uint64_t h) {
    h ^= h >> 29;
    h *= kMix;
    return static_cast<size_t>(h ^ (h >> 32));
}

}  // namespace

std::optional<CellText> CellText::Of(std::string_view text, int font, Rgb colour,
                                     BlockMap::Held sprite, int dx, int dy) {
    if (text.size() > kMaxLength || dx < INT8_MIN || dx > INT8_MAX || dy < INT8_MIN ||
        dy > INT8_MAX || font < 0 || font > INT16_MAX) {
        return std::nullopt;
    }
    CellText key;
    key.Colour = colour.Value;
    key.Sprite = sprite;
    key.Font = static_cast<int16_t>(font);
    key.Dx = static_cast<int8_t>(dx);
    key.Dy = static_cast<int8_t>(dy);
    key.Length = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), key.Text.begin());
    return key;
}

size_t qHash(const CellText& key, size_t seed) noexcept {
    uint64_t words[3];
    std::memcpy(words, &key, sizeof words);
    return Mixed((words[0] + seed) * kMix ^ words[1] * (kMix << 1 | 1) ^ words[2]);
}

size_t qHash(const PlacedText& key, size_t seed) noexcept {
    seed =
        qHashMulti(seed, QByteArrayView(key.Text.data(), static_cast<qsizetype>(key.Text.size())),
                   key.Font, key.Colour, key.Left, key.Top);
    return qHashRange(key.Blocks.begin(), key.Blocks.end(), seed);
}

void KeptTexts::Reset(qsizetype bytes) {
    bytes_ = bytes;
    Clear();
    cells_.setMaxCost(bytes);
    placed_.setMaxCost(bytes / 4);
}

void KeptTexts::Keep(const CellText& key, Pixels pixels) {
    const qsizetype cost = pixels.image.sizeInBytes();
    cells_.setMaxCost(bytes_ - placed_.totalCost());
    cells_.insert(key, new Pixels(std::move(pixels)), cost);
}

void KeptTexts::Keep(const PlacedText& key, Pixels pixels) {
    const qsizetype cost = pixels.image.sizeInBytes();
    if (cost > placed_.maxCost()) return;
    // Room for it within the whole bound: the cells give way, the least recently used first.
    cells_.setMaxCost(std::max<qsizetype>(0, bytes_ - placed_.totalCost() - cost));
    placed_.insert(key, new Pixels(std::move(pixels)), cost);
    cells_.setMaxCost(bytes_ - placed_.totalCost());
}

void KeptTexts::Clear() {
    cells_.clear();
    placed_.clear();
}

}  // namespace tessaly
