#pragma once

#include <QPoint>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "app/save_with_retry.h"
#include "save/save_paths.h"
#include "window/main_window.h"

namespace tessaly {

// Where the game is kept between runs; an empty folder and no paths keep nothing (tests). The
// paths, when given, are those the program chose at start (and locked); otherwise they are
// chosen here.
struct GameFiles {
    std::filesystem::path ProgramFolder;
    std::optional<SavePaths> Paths = std::nullopt;
    bool KeepsGames() const { return Paths.has_value() || !ProgramFolder.empty(); }
};

// The keeper of the game's file: it restores the game at start, saves it at every ending, once,
// and keeps a save that no folder took while the player is asked about it, in the window's box.
// The window asks it (GameKeeping) what to start with and whether it may close; the program's
// endings (SessionEnd) tell it the rest. One per window, made after it and gone before it.
class GameKeeper final : public GameKeeping {
  public:
    GameKeeper(MainWindow& window, GameFiles files);
    ~GameKeeper();
    GameKeeper(const GameKeeper&) = delete;
    GameKeeper& operator=(const GameKeeper&) = delete;

    // Asked before every save whether this copy still holds the lock of the file it plays (the
    // program's; SingleInstance): a copy whose lock another copy took saves elsewhere.
    void CheckLockWith(std::function<bool()> holdsLock) { holdsLock_ = std::move(holdsLock); }

    // Start-up: the window shows and begins with the game restored, or deals afresh; a restored
    // game's window goes back where it was saved.
    void Start();

    // Every way the game ends comes here: a held tile goes back, a minimised window is
    // restored, and the game is saved, once. The window's own close asks the player about a
    // failed save, and the window stays until the answer settles it; a signal, the session's
    // end or the window destroyed from outside writes the reason to stderr, since nobody is
    // there to answer a question. One of those while the question is open tries that save once
    // more, and the session then ends.
    void End(SaveFailureReport report);
    // For the desktop session's request to save: the game as it stands, a held tile back in its
    // cell on a copy, at the window's last known place, and play goes on; with the question
    // about a failed save open, the game it asks about, which settles the question once saved.
    // False when the game could not be saved, so that the session is told.
    bool SaveCopy();
    // The process is exiting under the game (the display is gone): saves what the game last knew,
    // once, touching no widget and no display; with the question about a failed save open, the
    // game it asks about.
    void SaveBeforeExit();
    // The program is quitting (the desktop session's Die, or its own quit): the game ends as at
    // any session's end, and a question about a failed save goes with it, so that the window
    // can close.
    void Quitting();

    std::optional<KeptGame> Restore() override;
    bool MayClose() override;
    bool SavedAtEnd() const override { return savedAtEnd_; }

  private:
    // The game last known, a held tile back on a copy, saved with its reason to stderr.
    bool SaveLastKnown();
    bool Save(const KeptGame& game, SaveFailureReport report,
              std::function<void(bool)> settled = nullptr);
    SavePaths PathsNow() const;

    MainWindow& window_;
    GameFiles files_;
    SavePaths savePaths_;
    std::function<bool()> holdsLock_;
    SaveWithRetry saving_;
    std::optional<QPoint> restoredPlace_;
    bool savedAtEnd_ = false;
    // The restored file's own place, in twips: written back as it was where the platform cannot
    // place windows, since a trip through whole pixels would round it.
    std::optional<std::pair<int32_t, int32_t>> restoredTwips_;
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace tessaly
