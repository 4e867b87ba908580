#include "app/save_with_retry.h"

#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/translation.h"
#include "window/save_failure_dialog.h"

namespace tessaly {

std::string FailedSaveLines(const std::string& reason) {
    std::string lines;
    std::string_view rest = reason;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        // TRANSLATORS: on the terminal after "tessaly: ", once for each folder tried: %1 the
        // file and why it could not be saved there.
        lines += "tessaly: " + Fill(_("the game could not be saved: %1"), {rest.substr(0, end)});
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
        const std::string instead =
            // TRANSLATORS: on the terminal after "tessaly: ": %1 why the game's own file could not
            // be saved, %2 the other file it was saved to.
            Fill(_("%1; saved to %2 instead"), {outcome.Reason, outcome.SavedTo->string()});
        std::fprintf(stderr, "tessaly: %s\n", instead.c_str());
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
    const char* once =
        // TRANSLATORS: on the terminal after "tessaly: ", when the desktop ends while the box about
        // a failed save waits for an answer.
        _("the session is ending with the question about a failed save open; "
          "trying once more");
    std::fprintf(stderr, "tessaly: %s\n", once);
    const SaveOutcome outcome = SaveAndSay(*waiting_, random_, paths_());
    waiting_.reset();
    settled_ = nullptr;
    if (outcome.Saved()) {
        // TRANSLATORS: on the terminal after "tessaly: "; %1 is the file saved.
        const std::string saved = Fill(_("the game was saved to %1"), {outcome.SavedTo->string()});
        std::fprintf(stderr, "tessaly: %s\n", saved.c_str());
    }
    std::fflush(stderr);
    return outcome.Saved();
}

}  // namespace tessaly
