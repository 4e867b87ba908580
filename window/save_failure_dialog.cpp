#include "window/save_failure_dialog.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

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
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Tessaly"),
                                QStringLiteral("The game could not be saved."),
                                QMessageBox::Retry | QMessageBox::Discard, parent_);
    box->setObjectName(QStringLiteral("saveFailedBox"));
    box->setTextFormat(Qt::PlainText);
    // One paragraph per folder tried: a long path then wraps on its own.
    QString why = QString::fromStdString(reason);
    why.replace(QLatin1Char('\n'), QStringLiteral("\n\n"));
    box->setInformativeText(why + QStringLiteral("\n\nRetry once the folder can take it again, or "
                                                 "Discard to close without saving this game."));
    box->setDefaultButton(QMessageBox::Retry);
    // Wide enough for a path of a usual length on one line.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(400, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    QObject::connect(box, &QMessageBox::finished, box,
                     [this, box](int button) { Answered(box, button); });
    box_ = box;
    // Modal to the window, so that a close of the window waits for the answer; and no loop of
    // its own, out of which a second close or the session's end could return.
    box->open();
}

void SaveWithRetry::Answered(QMessageBox* box, int button) {
    box->deleteLater();
    if (box != box_ || !waiting_) return;  // settled meanwhile
    box_.clear();
    if (button == QMessageBox::Retry) {
        const SaveOutcome outcome = SaveAndSay(*waiting_, random_, paths_());
        if (!outcome.Saved()) {
            Ask(outcome.Reason);
            return;
        }
    }
    waiting_.reset();
    if (const auto settled = std::exchange(settled_, nullptr))
        settled(button == QMessageBox::Retry);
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
