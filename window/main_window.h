#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>

#include "platform/qt_surface.h"
#include "platform/random.h"
#include "save/save_file.h"
#include "window/board_view.h"
#include "window/play.h"
#include "window/save_failure_dialog.h"

class QComboBox;
class QMoveEvent;
class QPushButton;

namespace tessaly {

// Where the game is kept between runs; an empty folder keeps nothing (tests). The paths, when
// given, are those the program chose at start (and locked); otherwise they are chosen here.
struct GameFiles {
    std::filesystem::path ProgramFolder;
    std::optional<SavePaths> Paths = std::nullopt;
};

// The one window: the settings row above the board. Tests find its controls by object name:
// settingsRow, tileSetList, numbersList, widthList, heightList, startButton, endButton and
// boardView.
class MainWindow final : public QWidget {
  public:
    explicit MainWindow(GameFiles files, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up after construction: show, focus the board, then restore or deal the first game.
    void Load();

    // Every way the game ends comes here, once: a held tile goes back, a minimised window is
    // restored, and the game is saved. The window's own close asks the player about a failed
    // save; a signal or the window destroyed from outside writes the reason to stderr, since
    // nobody is there to answer a question.
    void Unload(SaveFailureReport report);
    // Saves the game as it stands; when no folder takes it, asks the player to retry or discard,
    // or writes the reason to stderr. True when the game was saved.
    bool SaveGame(SaveFailureReport report);
    // Saves the game as it stands, a held tile back in its cell on a copy, at the window's last
    // known place, and goes on playing: for the desktop session's request to save.
    void SaveCopy();
    // The process is exiting under the game (the display is gone): saves what the game last knew,
    // once, touching no widget and no display.
    void SaveBeforeExit();

    Play& CurrentPlay() { return play_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void ConnectControls();
    // Sets the four lists without running their handlers.
    void ShowLists(const Settings& lists);
    void UseTileSheet(int position);
    // The board's picture and sheets follow the density of the screen the window is on: on a
    // screen of another ratio they are made again and the board repainted.
    void MatchScreenDensity();
    void UndoOrRedo(bool (*step)(Play&));
    bool RestoreGame();
    bool SaveGame(const BoardState& board, QPoint placeInTwips, SaveFailureReport report);
    int TwipsPerPixel() const;
    QPoint PlaceInTwips() const;
    // Puts the frame's corner at the saved place, or on the nearest screen when its title bar
    // would be on none.
    void PlaceFrame();

    GameFiles files_;
    SavePaths savePaths_;
    TileSheetImages sheets_;  // each decoded when its tile set is first shown
    std::unique_ptr<QtSurface> surface_;
    Random random_;
    Play play_;
    bool loaded_ = false;
    bool unloaded_ = false;
    // The outer corner in twips as the game last knew it: read where no widget may be touched,
    // and written back unchanged where the platform cannot place windows.
    QPoint lastPlace_;
    // The restored corner in pixels, until the window manager has framed the window.
    std::optional<QPoint> savedCorner_;

    QWidget* settingsRow_ = nullptr;
    QComboBox* tileSetList_ = nullptr;
    QComboBox* numbersList_ = nullptr;
    QComboBox* widthList_ = nullptr;
    QComboBox* heightList_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* endButton_ = nullptr;
    BoardView* boardView_ = nullptr;
};

}  // namespace tessaly
