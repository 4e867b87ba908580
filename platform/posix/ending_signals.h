#pragma once

#include <optional>
#include <vector>

namespace tessaly {

// SIGTERM, SIGHUP, SIGINT and SIGQUIT, caught so that the program can end the game in an orderly
// way: the handler only writes the signal's number to a pipe whose read end is watched (on a
// WatchThread). A signal ignored from the start (nohup, a shell's background job) stays ignored.
// One per process; when it goes, a signal ends the process unsaved again, as it did before.
class EndingSignals {
  public:
    EndingSignals();
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;

    // The pipe's read end, readable when a signal came; -1 when no pipe could be made, and then
    // no signal is caught.
    int ReadEnd() const;

    // The signal that came first of those not yet taken, if any.
    std::optional<int> Take();

  private:
    std::vector<int> caught_;
};

// Ends the process by `signal` as its default action would, so that its parent sees the usual
// status; SIGQUIT leaves no core file in the player's folder.
[[noreturn]] void EndProcessBy(int signal);

// A file-size limit then makes a save fail cleanly (EFBIG) instead of killing the game.
void IgnoreFileSizeLimitSignal();

}  // namespace tessaly
