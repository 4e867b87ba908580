// What every fuzz target of the game shares: a replayable random source, the input read byte
// by byte, and a check that stops the run.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/random.h"

namespace tessaly::fuzz {

// A fixed stream of draws, so that a failing input replays exactly; it covers [0, 1) and its top.
class StepRandom final : public RandomSource {
  public:
    explicit StepRandom(uint64_t seed) : state_(seed | 1) {}
    double Next() override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) * 0x1.0p-53;
    }

  private:
    uint64_t state_;
};

// The input's bytes, read one at a time; 0 once they run out.
class Bytes {
  public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    bool Empty() const { return bytes_.empty(); }
    uint8_t Next() {
        if (bytes_.empty()) return 0;
        const auto byte = static_cast<uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return byte;
    }

  private:
    std::string_view bytes_;
};

// Aborts, which the fuzzer reports with the input, when a property does not hold.
inline void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace tessaly::fuzz
