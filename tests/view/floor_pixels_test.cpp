// The benchmarks' floor (bench/floor) is only a floor if it shows what the game shows: the same
// board restored in the game's window and in the floor, then the same mouse events and keys sent
// to both, and the board's pixels grabbed from each, at the screen's ratio (the test runs once per
// QT_SCALE_FACTOR), presented through the painter's high-DPI scale and in device pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_keeper.h"
#include "bench/floor/floor.h"
#include "bench/support/boards.h"
#include "game/board_check.h"
#include "save/saved_game.h"
#include "tests/support/pictures.h"
#include "window/main_window.h"

namespace tessaly {
namespace {

using floorbench::Floor;
using floorbench::Presenting;

constexpr Settings kLists{0, 13, 6, 6};  // tile set A, 1-9, 8 x 8

// The board's pixels inside its 2-pixel border, as a grab of its widget shows them.
QImage Board(QWidget* widget) {
    const QImage grabbed = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double ratio = widget->devicePixelRatioF();
    const int at = static_cast<int>(std::floor(2 * ratio + 0.5));
    const int side = static_cast<int>(std::ceil(kBoardPixels * ratio));
    return grabbed.copy(at, at, side, side);
}

void Mouse(QWidget* widget, QEvent::Type type, QPointF point, Qt::MouseButtons buttons) {
    const QPointF local = point + QPointF(2, 2);  // inside the border
    QMouseEvent event(type, local, widget->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    QCoreApplication::sendPostedEvents();
}

void Key(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    QCoreApplication::sendPostedEvents();
}

// The game's window with a board restored into it, and the floor with the same board.
class FloorAndGame {
  public:
    FloorAndGame(const BoardState& board, const Settings& lists, Presenting presenting) {
        const std::filesystem::path folder = folder_.path().toStdString();
        Random random(5);
        std::ofstream(folder / "Tessaly.dat", std::ios::binary)
            << FormatSavedGame(SavedGameOf(board, 0, 0, lists), random);
        // The floor first: the game's window, shown after it, stays the active one, and its
        // board keeps the focus that the keys need.
        floor_ =
            std::make_unique<Floor>(presenting, *BoardOf(SavedGameOf(board, 0, 0, lists)), lists);
        game_ = std::make_unique<MainWindow>();
        keeper_ = std::make_unique<GameKeeper>(*game_, GameFiles{folder});
        keeper_->Start();
        game_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(game_.get()));
        view_ = game_->findChild<QWidget*>(QStringLiteral("boardView"));
        view_->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(view_->hasFocus());
    }
    ~FloorAndGame() {
        keeper_.reset();
        game_.reset();
    }

    // To both, as the player would.
    void Press(QPointF at) {
        Both([&](QWidget* w) { Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton); });
    }
    void Move(QPointF at) {
        Both([&](QWidget* w) { Mouse(w, QEvent::MouseMove, at, Qt::LeftButton); });
    }
    void Release(QPointF at) {
        Both([&](QWidget* w) { Mouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton); });
    }
    void Press(Qt::Key key) {
        Both([&](QWidget* w) { Key(w, key); });
    }

    void ExpectTheSame(const char* what) {
        SCOPED_TRACE(what);
        const QImage game = Board(view_);
        const QImage floor = Board(floor_->BoardWidget());
        ASSERT_EQ(game.size(), floor.size());
        EXPECT_EQ(test::Mismatches(game, floor), 0);
    }
    const BoardState& Shown() const { return floor_->Board(); }

  private:
    template <typename F>
    void Both(F f) {
        f(view_);
        f(floor_->BoardWidget());
    }

    QTemporaryDir folder_;
    std::unique_ptr<MainWindow> game_;
    std::unique_ptr<GameKeeper> keeper_;
    QWidget* view_ = nullptr;
    std::unique_ptr<Floor> floor_;
};

class FloorPixels : public testing::TestWithParam<Presenting> {};

}  // namespace

namespace floorbench {
void PrintTo(Presenting presenting, std::ostream* out) {
    *out << (presenting == Presenting::Scaled ? "through the painter's scale" : "in device pixels");
}
}  // namespace floorbench

namespace {

TEST_P(FloorPixels, ADragAndTheKeysShowAsInTheGame) {
    const BoardState board = bench::LargestBoard();
    FloorAndGame both(board, kLists, GetParam());
    both.ExpectTheSame("the board restored");

    float x = 0, y = 0;
    ASSERT_TRUE(bench::FirstTilePress(board, x, y));
    both.Press(QPointF(x, y));
    both.ExpectTheSame("a tile lifted");
    both.Move(QPointF(200.5, 101.25));
    both.ExpectTheSame("the tile carried to a fraction of a pixel");
    both.Press(Qt::Key_Right);
    both.ExpectTheSame("the first key: the ring, the tile on it");
    both.Press(Qt::Key_Right);
    both.ExpectTheSame("the ring and the tile a cell on");
    both.Press(Qt::Key_Left);
    both.Press(Qt::Key_Space);
    both.ExpectTheSame("the tile dropped into a hole");
    ASSERT_FALSE(both.Shown().Held);
}

TEST_P(FloorPixels, EveryTileSetsBannerShowsAsInTheGame) {
    for (int16_t set = 0; set < kTileSets; ++set) {
        BoardState solved = bench::LargestBoard();
        for (int yy = 0; yy < kBoardCells; ++yy) {
            for (int xx = 0; xx < kBoardCells; ++xx) {
                if (!solved.IsOutsideArea(xx, yy)) {
                    solved.Kind(xx, yy) = CellKind::Tile;
                    solved.Num(xx, yy) = solved.Ans(xx, yy);
                } else if (solved.Kind(xx, yy) == CellKind::Tile) {
                    solved.Kind(xx, yy) = CellKind::Floor;
                }
            }
        }
        CheckBoard(solved);
        ASSERT_NE(solved.Result, Rating::None);
        Settings lists = kLists;
        lists.TileSet = set;
        FloorAndGame both(solved, lists, GetParam());
        both.ExpectTheSame(("the banner of tile set " + std::to_string(set)).c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Presenting, FloorPixels,
                         testing::Values(Presenting::Scaled, Presenting::InDevicePixels),
                         [](const testing::TestParamInfo<Presenting>& info) {
                             return info.param == Presenting::Scaled ? "ThroughThePaintersScale"
                                                                     : "InDevicePixels";
                         });

}  // namespace
}  // namespace tessaly
