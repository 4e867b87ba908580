#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTest>
#include <QWidget>
#include <utility>

#include "window/main_window.h"

namespace tessaly::test {

// The window's control called `name` (see MainWindow); a failure when there is none.
template <typename Widget = QWidget>
Widget* Find(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The game's window, loaded, shown and active: keys reach the window's shortcuts only while it
// is the active window. Without a folder it keeps no game.
class StartedWindow : public ::testing::Test {
  protected:
    explicit StartedWindow(GameFiles files = {}) : window(std::move(files)) {
        window.Load();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    MainWindow window;
};

}  // namespace tessaly::test
