#pragma once

#include <QFrame>
#include <QImage>
#include <QWidget>
#include <array>
#include <filesystem>
#include <memory>

#include "platform/qt_surface.h"
#include "platform/random.h"
#include "save/save_file.h"
#include "window/board_input.h"
#include "window/save_failure_dialog.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tessaly {

// The board surface: shows the retained picture and turns pointer events into the handlers.
class BoardWidget final : public QFrame {
  public:
    BoardWidget(Game& game, QtSurface& surface, QWidget* parent);

    // Shows what the last operations drew, if they drew anything.
    void ShowChanges();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QPointF Inner(const QMouseEvent* event) const;

    Game& game_;
    QtSurface& surface_;
};

// Where the game is kept between runs; an empty folder keeps nothing (tests). The paths, when
// given, are those the program chose at start (and locked); otherwise they are chosen here.
struct GameFiles {
    std::filesystem::path ProgramFolder;
    std::optional<SavePaths> Paths = std::nullopt;
};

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

    Game& CurrentGame() { return game_; }
    BoardWidget* Pict() const { return pict_; }
    QComboBox* CmType() const { return cmType_; }
    QComboBox* CmNum() const { return cmNum_; }
    QComboBox* CmWid() const { return cmWid_; }
    QComboBox* CmHei() const { return cmHei_; }
    QPushButton* CbStart() const { return cbStart_; }
    QPushButton* CbEnd() const { return cbEnd_; }
    QWidget* FrMain() const { return frMain_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void SelectLists(const Settings& lists);
    bool RestoreGame();
    int TwipsPerPixel() const;

    GameFiles files_;
    SavePaths savePaths_;
    std::array<QImage, kThemeCount> sheets_;  // each decoded when its tile set is first chosen
    std::unique_ptr<QtSurface> surface_;
    Random random_;
    Game game_;
    bool unloaded_ = false;

    QWidget* frMain_ = nullptr;
    QComboBox* cmType_ = nullptr;
    QComboBox* cmNum_ = nullptr;
    QComboBox* cmWid_ = nullptr;
    QComboBox* cmHei_ = nullptr;
    QPushButton* cbStart_ = nullptr;
    QPushButton* cbEnd_ = nullptr;
    BoardWidget* pict_ = nullptr;
};

}  // namespace tessaly
