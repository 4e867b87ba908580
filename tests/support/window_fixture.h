#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QString>
#include <QTest>
#include <QWidget>
#include <optional>
#include <utility>

#include "app/game_keeper.h"
#include "window/board_view.h"
#include "window/main_window.h"

namespace tessaly::test {

// The window's control called `name` (see MainWindow); a failure when there is none.
template <typename Widget = QWidget>
Widget* Find(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// `board` (its bounds set) and `lists` made the window's game, as a saved game is restored, and
// shown; the settings row stays as it was.
inline void ShowGame(MainWindow& window, const BoardState& board, const Settings& lists) {
    Find<BoardView>(window, "boardView")->Show(Resume(window.CurrentPlay(), board, lists));
}

// The mouse on a window's board, at points inside the board's border.
class BoardMouse {
  public:
    explicit BoardMouse(QWidget& window) : board_(Find(window, "boardView")) {}

    // A press or a double click holds the button down; a move or a release holds none.
    void Send(QEvent::Type type, QPointF inner) {
        const QPointF local = inner + QPointF(board_->contentsRect().topLeft());
        const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        QMouseEvent event(type, local, board_->mapToGlobal(local),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(board_, &event);
    }
    void Press(QPointF p) { Send(QEvent::MouseButtonPress, p); }
    void Move(QPointF p) { Send(QEvent::MouseMove, p); }
    void Release(QPointF p) { Send(QEvent::MouseButtonRelease, p); }
    // As the platform delivers one: press, release, double click, release.
    void DoubleClick(QPointF p) {
        Press(p);
        Release(p);
        Send(QEvent::MouseButtonDblClick, p);
        Release(p);
    }
    static QPointF Centre(int x, int y) { return {x * 32 + 16.0, y * 32 + 16.0}; }
    void Drag(QPointF from, QPointF to) {
        Press(from);
        Move(to);
        Release(to);
    }
    void Drag(int fx, int fy, int tx, int ty) { Drag(Centre(fx, fy), Centre(tx, ty)); }

    // Moves every answer number of `s` from outside into its cell; the cell `spare` (index
    // y * 14 + x) is left where it is.
    void Solve(const BoardState& s, int spare = -1) {
        for (int y = s.AreaY1; y <= s.AreaY2; ++y) {
            for (int x = s.AreaX1; x <= s.AreaX2; ++x) {
                if (s.Kind(x, y) != CellKind::Hole) continue;
                for (int i = 0; i < 196; ++i) {
                    if (i != spare && s.Kind(i % 14, i / 14) == CellKind::Tile &&
                        s.IsOutsideArea(i % 14, i / 14) && s.Num(i % 14, i / 14) == s.Ans(x, y)) {
                        Drag(i % 14, i / 14, x, y);
                        break;
                    }
                }
            }
        }
    }

  private:
    QWidget* board_;
};

// The game's window, loaded, shown and active: keys reach the window's shortcuts only while it
// is the active window. Without files it keeps no game; with them, a keeper of its file
// restores and saves it as the program's does.
class StartedWindow : public ::testing::Test {
  protected:
    explicit StartedWindow(std::optional<GameFiles> files = std::nullopt) {
        if (files) {
            keeper.emplace(window, std::move(*files));
            keeper->Start();
        } else {
            window.Load();
        }
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    MainWindow window;
    std::optional<GameKeeper> keeper;
};

}  // namespace tessaly::test
