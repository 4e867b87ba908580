#include "window/save_failure_dialog.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <string_view>

namespace tessaly {

AfterFailedSave AskAfterFailedSave(QWidget* parent, const std::string& reason) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessaly"),
                    QStringLiteral("The game could not be saved."),
                    QMessageBox::Retry | QMessageBox::Discard, parent);
    box.setObjectName(QStringLiteral("saveFailedBox"));
    box.setTextFormat(Qt::PlainText);
    // One paragraph per folder tried: a long path then wraps on its own.
    QString why = QString::fromStdString(reason);
    why.replace(QLatin1Char('\n'), QStringLiteral("\n\n"));
    box.setInformativeText(why + QStringLiteral("\n\nRetry once the folder can take it again, or "
                                                "Discard to close without saving this game."));
    box.setDefaultButton(QMessageBox::Retry);
    // Wide enough for a path of a usual length on one line.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(400, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // A box that could not be shown (the program is already quitting) cannot ask for a retry.
    return box.exec() == QMessageBox::Retry ? AfterFailedSave::Retry : AfterFailedSave::Discard;
}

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

bool SaveWithRetry::Save(const SavedGame& game, RandomSource& random, const SavePaths& paths,
                         SaveFailureReport report, QWidget* parent) {
    for (;;) {
        const SaveOutcome outcome = SaveAndSay(game, random, paths);
        if (outcome.Saved()) return true;
        if (report == SaveFailureReport::ToStderr) return false;
        waiting_ = game;
        savedAtEnd_.reset();
        const AfterFailedSave answer = AskAfterFailedSave(parent, outcome.Reason);
        waiting_.reset();
        // The session ended while the box was open (the box closed with the event loops): that
        // settled the game, whatever the box says.
        if (savedAtEnd_) return *savedAtEnd_;
        if (answer == AfterFailedSave::Discard) return false;
    }
}

bool SaveWithRetry::SaveAtEnd(RandomSource& random, const SavePaths& paths) {
    if (!waiting_ || savedAtEnd_) return savedAtEnd_.value_or(false);
    std::fputs(
        "tessaly: the session is ending with the question about a failed save open; "
        "trying once more\n",
        stderr);
    const SaveOutcome outcome = SaveAndSay(*waiting_, random, paths);
    savedAtEnd_ = outcome.Saved();
    if (outcome.Saved()) {
        std::fprintf(stderr, "tessaly: the game was saved to %s\n", outcome.SavedTo->c_str());
    }
    std::fflush(stderr);
    return *savedAtEnd_;
}

}  // namespace tessaly
