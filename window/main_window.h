#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/qt/qt_surface.h"
#include "platform/random.h"
#include "play/play.h"
#include "window/board_view.h"
#include "window/key_actions.h"
#include "window/settings_row.h"
#include "window/view_settings.h"

class QAction;
class QMenu;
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
// startAction, endAction, undoAction, redoAction, hintAction, solveAction, helpAction,
// zoomInAction, zoomOutAction, zoomResetAction, contrastAction, menuAction and aboutAction, the
// menu gameMenu, Solve's question, solveQuestion, and the about box, aboutBox.
//
// The menu holds the same actions as the keys, with their keys shown: a right click beside the
// board (on the settings row or the window's margin), the Menu key or Shift+F10 opens it. A right
// click on the board lifts a tile, as every button does.
//
// The whole window zooms in the steps of kZoomSteps times the desktop's scale, as far as the
// screen holds it: the settings row and its font grow, and the board is drawn at the device ratio
// desktop x zoom. The zoom is the player's, kept in the view settings file (`viewSettings`,
// ViewSettingsPath(); none keeps it nowhere), never in the saved game; the place saved is the
// window's outer corner, which a zoom leaves where it is.
class MainWindow final : public QWidget {
  public:
    explicit MainWindow(QString viewSettings = QString(), QWidget* parent = nullptr);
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

    // The zoom in use, one of kZoomSteps; ZoomTo takes the step nearest below `zoom` that the
    // screen holds, and keeps it in the view settings.
    double Zoom() const { return zoom_; }
    void ZoomTo(double zoom);
    // Numbers that stand out, as the player chose, kept beside the zoom.
    bool HighContrast() const { return highContrast_; }
    void UseHighContrast(bool on);

    // Opens the menu with its top-left corner at `global`.
    void OpenMenu(const QPoint& global);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void MakeActions();
    void MakeMenu();
    void OpenMenuAtFocus();
    // The view choices in use, written to the view settings file.
    void KeepView();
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
    // The controls placed, and the window sized, for the zoom and the screen's ratio.
    void LayOut();
    // The window's outer size at a zoom; the largest step the screen holds.
    QSize FrameSizeAt(double zoom) const;
    double LargestZoomShown(double wanted) const;
    // A step up or down from the zoom in use; the same when there is none.
    void StepZoom(int steps);
    // Resizes the window, keeping its outer corner, and brings it back onto its screen if it
    // then reaches past it.
    void KeepOnScreen(const std::function<void()>& resize);

    GameKeeping* keeper_ = nullptr;
    QString viewSettings_;
    bool viewWritable_ = true;  // the view settings are a file of ours, or none yet
    double zoom_ = 1;           // in use
    double wantedZoom_ = 1;     // the player's, which a smaller screen may not hold
    bool highContrast_ = false;
    QSize frame_;  // the window manager's frame round the window, as last known
    bool loaded_ = false;
    Speech* speech_ = nullptr;
    bool farewell_ = false;  // the close waits for its words to be heard
    // The board's surface at one device pixel ratio, the sheets it borrows and what its picture
    // shows: a zoom or a screen of another density takes another, and one used a moment ago comes
    // back as it was left.
    struct SurfaceAtRatio {
        explicit SurfaceAtRatio(double ratio) : surface(sheets, ratio) {}
        TileSheetImages sheets;  // each decoded when its tile set is first shown
        QtSurface surface;
        DrawState shown;
    };
    static constexpr size_t kSurfacesKept = 3;
    // The one in use first, then those used before it, the latest first.
    std::vector<std::unique_ptr<SurfaceAtRatio>> surfaces_;
    QtSurface& Surface() { return surfaces_.front()->surface; }
    TileSheetImages& Sheets() { return surfaces_.front()->sheets; }
    Random random_;
    Play play_;
    bool ended_ = false;
    // The outer corner in pixels as the game last knew it: read where no widget may be touched,
    // and written back unchanged where the platform cannot place windows.
    QPoint lastPlace_;

    SettingsRow* settingsRow_ = nullptr;
    QWidget* boardSheet_ = nullptr;  // the board stands alone in it
    BoardView* boardView_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    std::vector<std::pair<WindowAction, QAction*>> actions_;  // made from KeyActions()
    QAction* aboutAction_ = nullptr;
    QMenu* menu_ = nullptr;
};

}  // namespace tessaly
