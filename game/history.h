#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "game/board_state.h"
#include "game/settings.h"

namespace tessaly {

// A whole game at one moment: the board and the list positions that dealt it. A snapshot never
// holds a tile in the air.
struct Snapshot {
    BoardState Board;
    Settings Lists;
    bool operator==(const Snapshot&) const = default;
};

// Enough for any game played by hand; at about 1.4 KB a step this stays under 3 MB.
inline constexpr size_t kHistorySteps = 1000;

// The steps of one run, as whole states: simple, exact, and cheap at this size.
class History {
  public:
    explicit History(size_t capacity = kHistorySteps) : capacity_(capacity) {}

    // A new step, from the state before it; a branch that was undone is dropped.
    void Record(const Snapshot& before);

    // The state before the last step, taking `now` onto the redo branch; none at the start.
    std::optional<Snapshot> Undo(const Snapshot& now);
    // The state after the step last undone, taking `now` back onto the undo side.
    std::optional<Snapshot> Redo(const Snapshot& now);

    size_t UndoSteps() const { return undo_.size(); }
    size_t RedoSteps() const { return redo_.size(); }
    void Clear();

  private:
    void PushUndo(const Snapshot& s);

    size_t capacity_;
    std::deque<Snapshot> undo_;   // oldest first
    std::vector<Snapshot> redo_;  // the step to redo next last
};

}  // namespace tessaly
