#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

#include "platform/qt/qt_surface.h"
#include "platform/random.h"
#include "play/play.h"
#include "window/board_view.h"
#include "window/key_actions.h"
#include "window/settings_row.h"

class QAction;
class QMoveEvent;

namespace tessaly {

class Speech;

// The game as the keeper of its file (app/) saves and restores it.
struct KeptGame {
    BoardState Board;
    Settings Lists;
    QPoint Place;  // the window's outer corner, in pixels
};

// What the window asks of the keeper of the game's file (the program's, app/): the game to start
// with, and what a close means for the game. A window with none keeps nothing (tests).
class GameKeeping {
  public:
    // At start-up, once the window shows: the game kept from the last run, if any.
    virtual std::optional<KeptGame> Restore() = 0;
    // The window is asked to close (END, Escape, the window manager): the game ends and is
    // saved. False while the player is asked about a save that failed: the window stays, and
    // the answer closes it again.
    virtual bool MayClose() = 0;
    // Whether the game was saved as it ended.
    virtual bool SavedAtEnd() const = 0;

  protected:
    ~GameKeeping() = default;
};

// The one window, which assembles the game: the settings row above the board and the actions of
// the window's keys (KeyActions); the keeper of the game's file (app/) keeps the game between
// runs. Tests find its parts by object name: the settings row's controls, boardView, the actions
// startAction, endAction, undoAction, redoAction, hintAction, solveAction and helpAction, and
// Solve's question, solveQuestion.
class MainWindow final : public QWidget {
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The keeper of the game's file, asked at start-up and at every close; none keeps nothing.
    void KeepGamesWith(GameKeeping* keeper) { keeper_ = keeper; }

    // Start-up after construction: show, focus the board, then restore (the keeper's) or deal
    // the first game.
    void Load();

    // The game ends, whichever way: a held tile goes back to its cell and a minimised window is
    // restored; the game as it then stands, at the window's place now. A question still open
    // afterwards changes nothing.
    KeptGame EndPlay();
    // The game as it stands, a held tile back in its cell on a copy, at the window's last known
    // place: read where no widget may be touched (the display gone), and play goes on.
    KeptGame LastKnownGame() const;
    // The logical dots per inch of the window's screen, which the saved place is measured in.
    double DotsPerInch() const;
    // The one generator of the game's random numbers (the deals, and the saved file's draws).
    RandomSource& RandomNumbers() { return random_; }

    Play& CurrentPlay() { return play_; }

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
    // The outer corner as it is now, where the platform tells it; else as the game last knew it.
    QPoint Place() const;
    // The board's picture and sheets follow the density of the screen the window is on: on a
    // screen of another ratio they are made again and the board repainted.
    void MatchScreenDensity();

    GameKeeping* keeper_ = nullptr;
    Speech* speech_ = nullptr;
    bool farewell_ = false;   // the close waits for its words to be heard
    TileSheetImages sheets_;  // each decoded when its tile set is first shown
    std::unique_ptr<QtSurface> surface_;
    Random random_;
    Play play_;
    bool ended_ = false;
    // The outer corner in pixels as the game last knew it: read where no widget may be touched,
    // and written back unchanged where the platform cannot place windows.
    QPoint lastPlace_;

    SettingsRow* settingsRow_ = nullptr;
    BoardView* boardView_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
};

}  // namespace tessaly
