#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dimensions.h"

namespace tessaly {

// The item texts of the four settings lists, in list order.
inline constexpr std::array<std::string_view, kTileSets> kTileSetItems{"A", "B", "C", "D", "E"};
inline constexpr std::array<std::string_view, 14> kNumbersItems{"0-3", "0-4", "0-5", "0-6", "0-7",
                                                                "0-8", "0-9", "1-3", "1-4", "1-5",
                                                                "1-6", "1-7", "1-8", "1-9"};
inline constexpr std::array<std::string_view, 7> kSizeItems{"2", "3", "4", "5", "6", "7", "8"};

// The list positions of the four settings lists, each the index of an item; as they stand, those
// of a first start: "A", "1-9", "3", "3".
struct Settings {
    int16_t TileSet = 0;   // "A" to "E"
    int16_t Numbers = 13;  // the range of numbers, "0-3" to "1-9"
    int16_t Width = 1;     // the play area's width, "2" to "8"
    int16_t Height = 1;    // the play area's height, "2" to "8"
    bool operator==(const Settings&) const = default;
};

inline constexpr Settings kDefaultSettings{};

template <size_t N>
constexpr bool IsListPosition(int position, const std::array<std::string_view, N>&) {
    return position >= 0 && position < static_cast<int>(N);
}

// The item a list position names. A position outside the list, which no list gives, reads as
// the nearest item, so that every position names one.
template <size_t N>
constexpr size_t ItemAt(int position, const std::array<std::string_view, N>&) {
    return static_cast<size_t>(std::clamp(position, 0, static_cast<int>(N) - 1));
}

// The first and last column (or row) of the play area for a Width (or Height) list position.
struct AreaSpan {
    int16_t First;
    int16_t Last;
};

constexpr AreaSpan AreaSpanFor(int16_t position) {
    const int p = static_cast<int>(ItemAt(position, kSizeItems));
    const int first = (12 - p) / 2;
    return {static_cast<int16_t>(first), static_cast<int16_t>(first + p + 1)};
}

}  // namespace tessaly
