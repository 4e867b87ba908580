#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace tessaly {

// The one float-to-integer conversion of the game: nearest, a half going to the even
// neighbour. NaN, infinities and values beyond 32 bits give no value at all, so a caller
// treats them as "out of range" instead of meeting undefined behaviour.
inline std::optional<int32_t> RoundHalfEven(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(v);  // default rounding mode: ties to even
    if (r < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        r > static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<int32_t>(r);
}

// The same, narrowed to the 16-bit numbers of the board.
inline std::optional<int16_t> RoundHalfEven16(double v) {
    const auto r = RoundHalfEven(v);
    if (!r || *r < std::numeric_limits<int16_t>::min() ||
        *r > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int16_t>(*r);
}

}  // namespace tessaly
