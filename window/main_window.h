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

class QComboBox;
class QPushButton;

namespace tessaly {

// Where the game is kept between runs; an empty folder keeps nothing (tests).
struct GameFiles {
    std::filesystem::path ProgramFolder;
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

    Play& CurrentPlay() { return play_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void ConnectControls();
    void Unload();
    // Sets the four lists without running their handlers.
    void ShowLists(const Settings& lists);
    void UseTileSheet(int position);
    void UndoOrRedo(bool (*step)(Play&));
    bool RestoreGame();
    void SaveGame();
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
