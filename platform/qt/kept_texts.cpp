#include "platform/qt/kept_texts.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstring>
#include <memory>

namespace tessaly {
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
