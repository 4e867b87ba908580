#include "app/save_with_retry.h"

#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "window/save_failure_dialog.h"

namespace tessaly {

std::string FailedSaveLines(const std::string& reason) {
    std::string lines;
    std::string_view rest = reason;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        lines += "tessaly: the game could not be saved: ";
        lines += rest.substr(0, end);
        lines += '\n';
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return lines;
}

namespace {

// A save that another folder took is worth a line; one that none took, the reasons.
SaveOutcome SaveAndSay(const SavedGame& game, RandomSource& random, const SavePaths& paths) {
    SaveOutcome outcome = SaveGame(game, random, paths);
    if (!outcome.Saved()) {
        std::fputs(FailedSaveLines(outcome.Reason).c_str(), stderr);
    } else if (!outcome.Reason.empty()) {
        std::fprintf(stderr, "tessaly: %s; saved to %s instead\n", outcome.Reason.c_str(),
                     outcome.SavedTo->c_str());
    }
    return outcome;
}

}  // namespace

SaveWithRetry::SaveWithRetry(RandomSource& random, std::function<SavePaths()> paths)
    : random_(random), paths_(std::move(paths)) {}

SaveWithRetry::~SaveWithRetry() {
    // The box answers to this object: it goes first.
    delete box_;
}

SaveWithRetry::Outcome SaveWithRetry::Save(const SavedGame& game, SaveFailureReport report,
                                           QWidget* parent,
                                           std::function<void(bool saved)> settled) {
    const SaveOutcome outcome = SaveAndSay(game, random_, paths_());
    if (outcome.Saved()) return Outcome::Saved;
    if (report == SaveFailureReport::ToStderr || !parent) return Outcome::NotSaved;
    waiting_ = game;
    settled_ = std::move(settled);
    parent_ = parent;
    Ask(outcome.Reason);
    return Outcome::Asking;
}

void SaveWithRetry::Ask(const std::string& reason) {
    box_ = AskAboutFailedSave(parent_, reason,
                              [this](QMessageBox* box, bool retry) { Answered(box, retry); });
}

void SaveWithRetry::Answered(QMessageBox* box, bool retry) {
    if (box != box_ || !waiting_) return;  // settled meanwhile
    box_.clear();
    if (retry) {
        const SaveOutcome outcome = SaveAndSay(*waiting_, random_, paths_());
        if (!outcome.Saved()) {
            Ask(outcome.Reason);
            return;
        }
    }
    waiting_.reset();
    if (const auto settled = std::exchange(settled_, nullptr)) settled(retry);
}

bool SaveWithRetry::SaveWaitingNow() {
    if (!waiting_) return true;
    const SaveOutcome outcome = SaveAndSay(*waiting_, random_, paths_());
    if (!outcome.Saved()) return false;
    waiting_.reset();
    CloseSettledBox();
    if (const auto settled = std::exchange(settled_, nullptr)) settled(true);
    return true;
}

void SaveWithRetry::CloseSettledBox() {
    if (waiting_ || !box_) return;
    box_->hide();
    box_->deleteLater();
    box_.clear();
}

bool SaveWithRetry::SaveAtEnd() {
    if (!waiting_) return false;
    std::fputs(
        "tessaly: the session is ending with the question about a failed save open; "
        "trying once more\n",
        stderr);
    const SaveOutcome outcome = SaveAndSay(*waiting_, random_, paths_());
    waiting_.reset();
    settled_ = nullptr;
    if (outcome.Saved()) {
        std::fprintf(stderr, "tessaly: the game was saved to %s\n", outcome.SavedTo->c_str());
    }
    std::fflush(stderr);
    return outcome.Saved();
}

}  // namespace tessaly
