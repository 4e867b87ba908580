#pragma once

#include <benchmark/benchmark.h>

// Valgrind's client requests; without its headers the benchmarks still time, and count nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(label) (void)(label)
#endif

#include <string>
#include <utility>

namespace tessaly::bench {

// Under callgrind, counts the instructions of a benchmark's timed loop: collection runs only
// from construction to destruction, around the loop, and a dump named "<label> <iterations>"
// ends it, for bench/instructions to divide. Run natively, it costs a few instructions.
class LoopInstructions {
  public:
    LoopInstructions(const benchmark::State& state, std::string label)
        : state_(state), label_(std::move(label)) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
    }
    LoopInstructions(const LoopInstructions&) = delete;
    LoopInstructions& operator=(const LoopInstructions&) = delete;
    ~LoopInstructions() {
        CALLGRIND_TOGGLE_COLLECT;
        const std::string dump = label_ + " " + std::to_string(state_.iterations());
        CALLGRIND_DUMP_STATS_AT(dump.c_str());
    }

  private:
    const benchmark::State& state_;
    std::string label_;
};

// Within such a loop, leaves out of both the time and the count what an iteration must do
// before the part that is measured.
class NotMeasured {
  public:
    explicit NotMeasured(benchmark::State& state) : state_(state) {
        CALLGRIND_TOGGLE_COLLECT;
        state_.PauseTiming();
    }
    NotMeasured(const NotMeasured&) = delete;
    NotMeasured& operator=(const NotMeasured&) = delete;
    ~NotMeasured() {
        state_.ResumeTiming();
        CALLGRIND_TOGGLE_COLLECT;
    }

  private:
    benchmark::State& state_;
};

}  // namespace tessaly::bench
