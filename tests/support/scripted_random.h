#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/random.h"

namespace tessaly::test {

// Returns a fixed sequence, then (if given) the draws of a seeded generator. Running past the
// end of a sequence without a fallback is a test failure: it means an extra draw was taken.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(std::vector<double> values, std::optional<Random> then = std::nullopt)
        : values_(std::move(values)), then_(std::move(then)) {}

    double Next() override {
        if (next_ < values_.size()) return values_[next_++];
        if (then_) return then_->Next();
        throw std::out_of_range("the script of random numbers ran out");
    }

    size_t Drawn() const { return next_; }
    bool Exhausted() const { return next_ == values_.size(); }

  private:
    std::vector<double> values_;
    std::optional<Random> then_;
    size_t next_ = 0;
};

// The r that makes floor(r * count) come out as `value`, in the middle of its interval.
inline double Pick(int value, int count) {
    return (value + 0.5) / count;
}

}  // namespace tessaly::test
