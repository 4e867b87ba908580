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

    // Shut-down: a held tile put back, the normal window's place, then the save, with a failure
    // reported as asked. Runs once; the window's close runs it with AskPlayer.
    void Unload(SaveFailureReport report);
    // Saves the game; when no folder takes it, asks the player to retry or discard, or writes
    // the reason to stderr. True when the game was saved.
    bool SaveGame(SaveFailureReport report);

    Play& CurrentPlay() { return play_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void ConnectControls();
    // Sets the four lists without running their handlers.
    void ShowLists(const Settings& lists);
    void UseTileSheet(int position);
    void UndoOrRedo(bool (*step)(Play&));
    bool RestoreGame();
    int TwipsPerPixel() const;

    GameFiles files_;
    SavePaths savePaths_;
    TileSheetImages sheets_;  // each decoded when its tile set is first shown
    std::unique_ptr<QtSurface> surface_;
    Random random_;
    Play play_;
    bool unloaded_ = false;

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
