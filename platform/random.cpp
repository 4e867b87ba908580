#include "platform/random.h"

#include <chrono>

namespace tessaly {

Random Random::SeededFromClock() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return Random(static_cast<uint64_t>(now));
}

double Random::Next() {
    // The top 53 bits scaled by 2^-53: exactly representable, so the result stays below 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace tessaly
