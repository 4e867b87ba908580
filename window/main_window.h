#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/qt/qt_surface.h"
#include "platform/random.h"
#include "play/play.h"
#include "save/save_file.h"
#include "window/board_view.h"
#include "window/key_actions.h"
#include "window/save_failure_dialog.h"
#include "window/settings_row.h"

class QAction;
class QMoveEvent;

namespace tessaly {

// Where the game is kept between runs; an empty folder keeps nothing (tests). The paths, when
// given, are those the program chose at start (and locked); otherwise they are chosen here.
struct GameFiles {
    std::filesystem::path ProgramFolder;
    std::optional<SavePaths> Paths = std::nullopt;
};

// The one window, which assembles the game: the settings row above the board, the actions of
// the window's keys (KeyActions), and the game kept between runs. Tests find its parts by object
// name: the settings row's controls, boardView, the actions startAction, endAction, undoAction,
// redoAction, hintAction, solveAction and helpAction, and Solve's question, solveQuestion.
class MainWindow final : public QWidget {
  public:
    explicit MainWindow(GameFiles files, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up after construction: show, focus the board, then restore or deal the first game.
    void Load();

    // Every way the game ends comes here: a held tile goes back, a minimised window is
    // restored, and the game is saved, once. The window's own close asks the player about a
    // failed save; a signal or the window destroyed from outside writes the reason to stderr,
    // since nobody is there to answer a question. One of those while the question is open tries
    // that save once more before the session ends.
    void Unload(SaveFailureReport report);
    // Saves the game as it stands; when no folder takes it, asks the player to retry or discard,
    // or writes the reason to stderr. True when the game was saved.
    bool Save(SaveFailureReport report);
    // Saves the game as it stands, a held tile back in its cell on a copy, at the window's last
    // known place, and goes on playing: for the desktop session's request to save.
    void SaveCopy();
    // The process is exiting under the game (the display is gone): saves what the game last knew,
    // once, touching no widget and no display; with the question about a failed save open, the
    // game it asks about.
    void SaveBeforeExit();

    Play& CurrentPlay() { return play_; }

    // The outer corner, in pixels, that the restored game's window was saved at; none when the
    // game was dealt afresh. Putting the window back there is the program's (app/).
    std::optional<QPoint> RestoredPlace() const { return restoredPlace_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void MakeActions();
    void Trigger(WindowAction action);
    // Solve, once the player says yes to the question; no question on a solved board.
    void AskToSolve();
    void Choose(SettingsList list, int16_t position);
    void UseTileSheet(int position);
    void ShowLists(const Settings& lists);
    bool ResumeSavedGame();
    bool SaveBoard(const BoardState& board, QPoint place, SaveFailureReport report);
    // The outer corner as it is now, where the platform tells it; else as the game last knew it.
    QPoint Place() const;
    double DotsPerInch() const;
    // The board's picture and sheets follow the density of the screen the window is on: on a
    // screen of another ratio they are made again and the board repainted.
    void MatchScreenDensity();

    GameFiles files_;
    SavePaths savePaths_;
    TileSheetImages sheets_;  // each decoded when its tile set is first shown
    std::unique_ptr<QtSurface> surface_;
    Random random_;
    Play play_;
    bool loaded_ = false;
    bool unloaded_ = false;
    SaveWithRetry saving_;
    // The outer corner in pixels as the game last knew it: read where no widget may be touched,
    // and written back unchanged where the platform cannot place windows.
    QPoint lastPlace_;
    std::optional<QPoint> restoredPlace_;

    SettingsRow* settingsRow_ = nullptr;
    BoardView* boardView_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
};

}  // namespace tessaly
