#include "app/game_keeper.h"

#include <iostream>
#include <tuple>

#include "app/window_place.h"
#include "platform/qt/desktop.h"
#include "save/save_file.h"

namespace tessaly {

GameKeeper::GameKeeper(MainWindow& window, GameFiles files)
    : window_(window),
      files_(std::move(files)),
      saving_(window.RandomNumbers(), [this] { return PathsNow(); }) {
    window_.KeepGamesWith(this);
}

GameKeeper::~GameKeeper() {
    window_.KeepGamesWith(nullptr);
}

void GameKeeper::Start() {
    window_.Load();
    started_ = true;
    if (restoredPlace_) PlaceFrameAt(window_, *restoredPlace_);
}

std::optional<KeptGame> GameKeeper::Restore() {
    if (!files_.KeepsGames()) return std::nullopt;
    savePaths_ = files_.Paths ? *files_.Paths
                              : ChooseSavePaths(files_.ProgramFolder, SaveEnvironmentOfProcess());
    const std::optional<SavedGame> saved = RestoreGame(savePaths_, std::cerr);
    if (!saved) return std::nullopt;
    const std::optional<BoardState> board = BoardOf(*saved);
    if (!board) return std::nullopt;
    // The file keeps the outer corner: the frame, not the client area, goes back there, and
    // the window stays put from one run to the next.
    const WindowPlace place = PlaceOf(*saved, window_.DotsPerInch());
    restoredPlace_ = QPoint(place.X, place.Y);
    restoredTwips_ = {saved->Left, saved->Top};
    return KeptGame{*board, saved->Lists, *restoredPlace_};
}

bool GameKeeper::MayClose() {
    if (!ended_) End(SaveFailureReport::AskPlayer);
    // Asked about a failed save, the window stays open until the answer, whatever asks it to
    // close meanwhile; the answer closes it again.
    return !saving_.Asking();
}

void GameKeeper::End(SaveFailureReport report) {
    if (ended_) {
        // The close is still asking about its save: the session's end settles it.
        if (report == SaveFailureReport::ToStderr) saving_.SaveAtEnd();
        return;
    }
    ended_ = true;
    const KeptGame game = window_.EndPlay();
    // Settled by the player's answer: the window closes then, from the event loop.
    savedAtEnd_ = Save(game, report, [this](bool saved) {
        savedAtEnd_ = saved;
        QMetaObject::invokeMethod(
            &window_, [window = &window_] { window->close(); }, Qt::QueuedConnection);
    });
}

bool GameKeeper::SaveCopy() {
    if (saving_.Asking()) return saving_.SaveWaitingNow();
    // Saved already, or thrown away by the player, as the window closes: nothing is left.
    if (ended_) return true;
    return SaveLastKnown();
}

void GameKeeper::SaveBeforeExit() {
    if (ended_) {
        saving_.SaveAtEnd();
        return;
    }
    ended_ = true;
    SaveLastKnown();
}

void GameKeeper::Quitting() {
    End(SaveFailureReport::ToStderr);
    saving_.CloseSettledBox();
}

bool GameKeeper::SaveLastKnown() {
    // Before start-up has restored or dealt a game there is nothing to save.
    if (!files_.KeepsGames() || !started_) return true;
    return Save(window_.LastKnownGame(), SaveFailureReport::ToStderr);
}

bool GameKeeper::Save(const KeptGame& game, SaveFailureReport report,
                      std::function<void(bool)> settled) {
    // Before start-up has restored or dealt a game there is nothing to save, and a file that
    // is there must not be overwritten with an empty board.
    if (!files_.KeepsGames() || !started_) return false;
    SavedGame saved = SavedGameOf(game.Board, WindowPlace{game.Place.x(), game.Place.y()},
                                  window_.DotsPerInch(), game.Lists);
    if (restoredTwips_ && !CanPlaceWindows()) std::tie(saved.Left, saved.Top) = *restoredTwips_;
    return saving_.Save(saved, report, &window_, std::move(settled)) ==
           SaveWithRetry::Outcome::Saved;
}

SavePaths GameKeeper::PathsNow() const {
    SavePaths paths = savePaths_;
    if (holdsLock_) paths.HoldsLock = holdsLock_();
    return paths;
}

}  // namespace tessaly
