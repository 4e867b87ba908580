#pragma once

#include <cstdint>
#include <random>

namespace tessaly {

// The source of every random number of the game: Next() is uniform in [0, 1), never 1.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual double Next() = 0;
};

// The program's one generator. Copying it copies its state, so a copy deals the same board.
class Random final : public RandomSource {
  public:
    explicit Random(uint64_t seed) : engine_(seed) {}
    static Random SeededFromClock();
    double Next() override;

  private:
    std::mt19937_64 engine_;
};

}  // namespace tessaly
