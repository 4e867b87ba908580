/*
 * Keeps undo and redo as two stacks of snapshots, with the caller's current state crossing over at
 * each step.
 */
#include "game/history.h"

namespace tessaly {

void History::PushUndo(const Snapshot& s) {
    // With no capacity the next test would pop from an empty deque.
    if (capacity_ == 0) return;
    if (undo_.size() == capacity_) undo_.pop_front();
    undo_.push_back(s);
}

void History::Record(const Snapshot& before) {
    PushUndo(before);
    redo_.clear();
}

std::optional<Snapshot> History::Undo(const Snapshot& now) {
    if (undo_.empty()) return std::nullopt;
    Snapshot previous = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(now);
    return previous;
}

std::optional<Snapshot> History::Redo(const Snapshot& now) {
    if (redo_.empty()) return std::nullopt;
    Snapshot next = std::move(redo_.back());
    redo_.pop_back();
    // Record would clear the redo steps still waiting.
    PushUndo(now);
    return next;
}

void History::Clear() {
    undo_.clear();
    redo_.clear();
}

}  // namespace tessaly
