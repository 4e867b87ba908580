// The zoomed window, at the screen's ratio (the test runs once per QT_SCALE_FACTOR, on one large
// offscreen screen, big_screen.json): each step of Ctrl+Plus sizes the window as the steps say and
// draws the board at the device ratio desktop x zoom, from the sheets made for that ratio, with
// numbers as sharp as the same numbers drawn at that ratio and a border as wide on every side;
// the pointer lands where the zoomed board shows it; and a zoomed window saves what an unzoomed
// one saves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/qt/tile_sheets.h"
#include "save/saved_game.h"
#include "tests/support/deals.h"
#include "tests/support/pictures.h"
#include "tests/support/window_fixture.h"
#include "view/board_painting.h"
#include "view/themes.h"
#include "window/main_window.h"

namespace tessaly {
namespace {

// The sharpness of a picture's part: the mean of the squared differences between neighbours
// across, which blurring and enlarging lower.
double Sharpness(const QImage& image, const QRect& part) {
    double sum = 0;
    int count = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x < part.right(); ++x) {
            const QRgb a = image.pixel(x, y), b = image.pixel(x + 1, y);
            const double d = qGray(a) - qGray(b);
            sum += d * d;
            ++count;
        }
    }
    return count ? sum / count : 0;
}

// The part of a picture, enlarged smoothly to `size`, as a picture drawn once and enlarged is.
QImage Enlarged(const QImage& image, const QRect& part, QSize size) {
    return image.copy(part).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

class ZoomedWindow : public ::testing::Test {
  protected:
    ZoomedWindow() {
        keeper.Start();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        test::ShowGame(window, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree);
        QApplication::processEvents();
    }

    GameFiles Files() {
        return GameFiles{std::filesystem::path(dir.path().toStdString()) / "game"};
    }
    double Desktop() const { return window.devicePixelRatioF(); }

    // The saved game, read back.
    SavedGame Saved() {
        EXPECT_TRUE(keeper.SaveCopy());
        std::ifstream in(std::filesystem::path(dir.path().toStdString()) / "game" / "Tessaly.dat",
                         std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), {});
        const std::optional<SavedGame> game = ParseSavedGame(file);
        EXPECT_TRUE(game.has_value());
        return game.value_or(SavedGame{});
    }

    QTemporaryDir dir;
    bool made =
        std::filesystem::create_directory(std::filesystem::path(dir.path().toStdString()) / "game");
    MainWindow window{dir.filePath(QStringLiteral("view.conf"))};
    GameKeeper keeper{window, Files()};
    BoardView* board = test::Find<BoardView>(window, "boardView");
    QWidget* row = test::Find(window, "settingsRow");
};

TEST_F(ZoomedWindow, EachStepDrawsTheBoardAtTheDeviceRatioFromItsOwnSheets) {
    ASSERT_TRUE(made);
    const double desktop = Desktop();
    const SavedGame unzoomed = Saved();
    const QImage rowUnzoomed = row->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect startUnzoomed =
        test::Find(window, "startButton")->geometry().translated(row->pos() * 0);
    for (const double zoom : {1.25, 1.5, 2.0, 2.5, 3.0}) {
        SCOPED_TRACE(testing::Message() << "desktop " << desktop << ", zoom " << zoom);
        QTest::keyClick(window.focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(window.Zoom(), zoom);
        const double ratio = desktop * zoom;

        // The window as large as the steps make it: the board of 448 x ratio device pixels in a
        // border of 2 x ratio, rounded, and the settings row that many times its size.
        const int border = static_cast<int>(std::floor(2 * ratio + 0.5));
        const int picture = static_cast<int>(std::ceil(448 * ratio));
        EXPECT_GE(board->width() * desktop, picture + 2 * border);
        EXPECT_LT(board->width() * desktop, picture + 2 * border + desktop);
        EXPECT_EQ(row->width(), std::lround(353 * zoom));
        EXPECT_EQ(window.width(), std::max(board->width(), row->width()));
        EXPECT_EQ(window.height(), board->mapTo(&window, QPoint(0, board->height())).y());

        const QImage shown = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_GE(shown.width(), picture + 2 * border);
        const QImage inner = shown.copy(border, border, picture, picture);

        // Every pixel as the board drawn afresh at that ratio, its numbers drawn again.
        const TileSheetImages sheets = test::GameSheets(ratio);
        QtSurface afresh(sheets, ratio, QtSurface::TextCache::Off);
        const BoardState& s = window.CurrentPlay().Board();
        PaintBoard(s, afresh);
        const QImage expected = afresh.Image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(test::Mismatches(inner, expected), 0);

        // Each sprite from the sheet made for that ratio (1.25 from the 2 x drawing), as it stands.
        const QImage sheet = LoadTileSheet(s.Theme, ratio);
        const int side = sheet.height();
        ASSERT_EQ(side, std::lround(32 * ratio));
        int off = 0;
        for (int c = 0; c < 196; ++c) {
            const CellKind kind = s.Kind(c % 14, c / 14);
            if (kind == CellKind::Clue || kind == CellKind::Tally) continue;
            const int sprite = SpriteOf(kind, s.Num(c % 14, c / 14));
            off += inner.copy(c % 14 * side, c / 14 * side, side, side) !=
                   sheet.copy(sprite * side, 0, side, side);
        }
        EXPECT_EQ(off, 0) << "cells not from the sheet made for ratio " << ratio;

        // A numeral as sharp as the same one drawn at that ratio, and sharper than the unzoomed
        // board's enlarged: drawn at the device ratio, not a picture made larger.
        const QRect clue(s.AreaX1 * side, (s.AreaY1 - 1) * side, side, side);
        ASSERT_EQ(s.Kind(s.AreaX1, s.AreaY1 - 1), CellKind::Clue);
        const double sharp = Sharpness(inner, clue);
        EXPECT_GE(sharp, 0.98 * Sharpness(expected, clue));
        const TileSheetImages smallSheets = test::GameSheets(desktop);
        QtSurface small(smallSheets, desktop, QtSurface::TextCache::Off);
        PaintBoard(s, small);
        const int smallSide = static_cast<int>(std::lround(32 * desktop));
        const QImage enlarged =
            Enlarged(small.Image(),
                     QRect(s.AreaX1 * smallSide, (s.AreaY1 - 1) * smallSide, smallSide, smallSide),
                     QSize(side, side));
        EXPECT_GT(sharp, 1.1 * Sharpness(enlarged, enlarged.rect()));

        // The settings row's captions too: sharper than the unzoomed row enlarged.
        const QImage rowShown = row->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto device = [](const QRect& r, double by) {
            return QRect(QPoint(std::lround(r.left() * by), std::lround(r.top() * by)),
                         QSize(std::lround(r.width() * by), std::lround(r.height() * by)));
        };
        const QRect start = device(test::Find(window, "startButton")->geometry(), desktop);
        const QImage rowEnlarged =
            Enlarged(rowUnzoomed, device(startUnzoomed, desktop), start.size());
        EXPECT_GT(Sharpness(rowShown, start.adjusted(4, 4, -4, -4)),
                  1.1 * Sharpness(rowEnlarged, rowEnlarged.rect().adjusted(4, 4, -4, -4)));

        // The border as wide on every side: the style's dark on top and left, light on the
        // bottom and right, each `border` device pixels and no more.
        const int mid = border + picture / 2, end = picture + 2 * border;
        const QRgb dark = board->palette().dark().color().rgb();
        const QRgb light = board->palette().light().color().rgb();
        const auto run = [&](int x, int y, int dx, int dy, QRgb colour) {
            int n = 0;
            for (; n < end && shown.pixel(x + n * dx, y + n * dy) == colour; ++n) {
            }
            return n;
        };
        EXPECT_EQ(run(mid, 0, 0, 1, dark), border) << "top";
        EXPECT_EQ(run(0, mid, 1, 0, dark), border) << "left";
        EXPECT_EQ(run(mid, end - 1, 0, -1, light), border) << "bottom";
        EXPECT_EQ(run(end - 1, mid, -1, 0, light), border) << "right";

        // The same game at the same place saved as the unzoomed window saved it.
        EXPECT_TRUE(Saved() == unzoomed);
    }
    // The last step is the last: Ctrl+Plus goes no further, Ctrl+0 goes back.
    QTest::keyClick(window.focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(window.Zoom(), 3.0);
    QTest::keyClick(window.focusWidget(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(window.Zoom(), 2.5);
    QTest::keyClick(window.focusWidget(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(window.Zoom(), 1.0);
    EXPECT_EQ(window.size(), QSize(std::max(board->width(), 353), 48 + board->height()));
}

TEST_F(ZoomedWindow, ThePointerLandsWhereTheZoomedBoardShowsIt) {
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(window.focusWidget(), Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(window.Zoom(), 1.5);
    const BoardState& s = window.CurrentPlay().Board();
    ASSERT_EQ(s.Kind(0, 0), CellKind::Tile);
    const int tile = s.Num(0, 0);
    // A cell's centre on the board, in the widget's pixels.
    const auto at = [this](int x, int y) {
        return (board->BoardOrigin() + QPointF(x * 32 + 16, y * 32 + 16) * 1.5).toPoint();
    };
    QTest::mousePress(board, Qt::LeftButton, {}, at(0, 0));
    QTest::mouseMove(board, at(s.AreaX1, s.AreaY1));
    QTest::mouseRelease(board, Qt::LeftButton, {}, at(s.AreaX1, s.AreaY1));
    EXPECT_EQ(s.Kind(s.AreaX1, s.AreaY1), CellKind::Tile);
    EXPECT_EQ(s.Num(s.AreaX1, s.AreaY1), tile);
}

}  // namespace
}  // namespace tessaly
