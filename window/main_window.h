#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/qt/qt_surface.h"
#include "platform/random.h"
#include "play/play.h"
#include "save/save_file.h"
#include "window/board_view.h"
#include "window/key_actions.h"
#include "window/save_failure_dialog.h"
#include "window/settings_row.h"
#include "window/view_settings.h"

class QAction;
class QMoveEvent;

namespace tessaly {

// Where the game is kept between runs; an empty folder and no paths keep nothing (tests). The
// paths, when given, are those the program chose at start (and locked); otherwise they are
// chosen here.
struct GameFiles {
    std::filesystem::path ProgramFolder;
    std::optional<SavePaths> Paths = std::nullopt;
    // The player's view choices (ViewSettingsPath()); empty keeps none, and the view is the
    // default one.
    QString ViewSettings = QString();
    bool KeepsGames() const { return Paths.has_value() || !ProgramFolder.empty(); }
};

// The one window, which assembles the game: the settings row above the board, the actions of
// the window's keys (KeyActions), and the game kept between runs. Tests find its parts by object
// name: the settings row's controls, boardView, the actions startAction, endAction, undoAction,
// redoAction, hintAction, solveAction, helpAction, zoomInAction, zoomOutAction and
// zoomResetAction, and Solve's question, solveQuestion.
//
// The whole window zooms in the steps of kZoomSteps times the desktop's scale, as far as the
// screen holds it: the settings row and its font grow, and the board is drawn at the device ratio
// desktop x zoom. The zoom is the player's, kept in the view settings, never in the saved game;
// the place saved is the window's outer corner, which a zoom leaves where it is.
class MainWindow final : public QWidget {
  public:
    explicit MainWindow(GameFiles files, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up after construction: show, focus the board, then restore or deal the first game.
    void Load();

    // Every way the game ends comes here: a held tile goes back, a minimised window is
    // restored, and the game is saved, once. The window's own close asks the player about a
    // failed save, and the window stays until the answer settles it; a signal, the session's
    // end or the window destroyed from outside writes the reason to stderr, since nobody is
    // there to answer a question. One of those while the question is open tries that save once
    // more, and the session then ends.
    void Unload(SaveFailureReport report);
    // Saves the game as it stands and reports a failure as `report` says (the player's question
    // opens and is answered later). True when the game was saved.
    bool Save(SaveFailureReport report);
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

    // Asked before every save whether this copy still holds the lock of the file it plays (the
    // program's; app/): a copy whose lock another copy took saves elsewhere.
    void CheckLockWith(std::function<bool()> holdsLock) { holdsLock_ = std::move(holdsLock); }

    Play& CurrentPlay() { return play_; }

    // The zoom in use, one of kZoomSteps; ZoomTo takes the step nearest below `zoom` that the
    // screen holds, and keeps it in the view settings.
    double Zoom() const { return zoom_; }
    void ZoomTo(double zoom);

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
    // The game last known, a held tile back on a copy, saved with its reason to stderr.
    bool SaveLastKnown();
    bool SaveBoard(const BoardState& board, QPoint place, SaveFailureReport report,
                   std::function<void(bool)> settled = nullptr);
    SavePaths PathsNow() const;
    // The outer corner as it is now, where the platform tells it; else as the game last knew it.
    QPoint Place() const;
    double DotsPerInch() const;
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

    GameFiles files_;
    bool viewWritable_ = true;  // the view settings are a file of ours, or none yet
    double zoom_ = 1;           // in use
    double wantedZoom_ = 1;     // the player's, which a smaller screen may not hold
    QSize frame_;               // the window manager's frame round the window, as last known
    SavePaths savePaths_;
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
    bool loaded_ = false;
    bool unloaded_ = false;
    std::function<bool()> holdsLock_;
    SaveWithRetry saving_{random_, [this] { return PathsNow(); }};
    // The outer corner in pixels as the game last knew it: read where no widget may be touched,
    // and written back unchanged where the platform cannot place windows.
    QPoint lastPlace_;
    std::optional<QPoint> restoredPlace_;
    // The restored file's own place, in twips: written back as it was where the platform cannot
    // place windows, since a trip through whole pixels would round it.
    std::optional<std::pair<int32_t, int32_t>> restoredTwips_;

    SettingsRow* settingsRow_ = nullptr;
    BoardView* boardView_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
};

}  // namespace tessaly
