// The window's menu and view choices on Qt's offscreen platform with real key events: the menu
// made of the window's own actions, the high-contrast numbers by their key, kept in the view
// settings and drawn as the painting draws them, the plain picture back pixel for pixel, the
// about box, and the board's tooltip kept off the play area.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "tests/support/deals.h"
#include "tests/support/pictures.h"
#include "tests/support/window_fixture.h"
#include "view/board_painting.h"
#include "window/main_window.h"
#include "window/version.h"
#include "window/view_settings.h"

namespace tessaly {
namespace {

class MenuWindow : public ::testing::Test {
  protected:
    MenuWindow() {
        window.Load();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        test::ShowGame(window, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree);
        QApplication::processEvents();
    }

    // The board's picture inside its border, as the window shows it.
    QImage Shown() const {
        return board->grab(board->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The board drawn afresh in `style`, as the painting draws it.
    QImage Afresh(NumberStyle style) {
        const TileSheetImages sheets = test::GameSheets(window.devicePixelRatioF());
        QtSurface surface(sheets, window.devicePixelRatioF(), QtSurface::TextCache::Off);
        DrawState picture;
        Wanted wanted = window.CurrentPlay().Picture();
        wanted.Style = style;
        Redraw(surface, picture, wanted);
        return surface.Image().convertToFormat(QImage::Format_RGB32);
    }
    void PressContrastKey() {
        QTest::keyClick(window.focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("tessaly.conf"));
    MainWindow window{settings};
    BoardView* board = test::Find<BoardView>(window, "boardView");
};

// The menu holds the window's own actions, those the keys trigger, in its order, and an About.
TEST_F(MenuWindow, TheMenuIsMadeOfTheActionsOfTheKeys) {
    auto* menu = test::Find<QMenu>(window, "gameMenu");
    QStringList names;
    for (const QAction* action : menu->actions()) {
        names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
        if (action->isSeparator()) continue;
        EXPECT_EQ(window.findChild<QAction*>(action->objectName()), action);
        // Each but About is one that the window's keys trigger.
        if (action->objectName() != QStringLiteral("aboutAction")) {
            EXPECT_TRUE(window.actions().contains(action)) << action->objectName().toStdString();
        }
    }
    EXPECT_EQ(names.join(u' ').toStdString(),
              "undoAction redoAction hintAction solveAction - zoomInAction zoomOutAction "
              "zoomResetAction contrastAction - helpAction aboutAction");
    EXPECT_TRUE(test::Find<QAction>(window, "contrastAction")->isCheckable());
    EXPECT_EQ(test::Find<QAction>(window, "undoAction")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_Z));
}

// A right click on the board is the board's; from the keyboard, or beside the board, the menu.
TEST_F(MenuWindow, OnlyARightClickBesideTheBoardOrTheKeyboardOpensTheMenu) {
    auto* menu = test::Find<QMenu>(window, "gameMenu");
    const struct {
        const char* widget;
        QContextMenuEvent::Reason reason;
        bool opens;
    } cases[] = {
        {"boardView", QContextMenuEvent::Mouse, false},
        {"boardView", QContextMenuEvent::Keyboard, true},
        {"tileSetList", QContextMenuEvent::Mouse, true},
        {"startButton", QContextMenuEvent::Mouse, true},
        {"settingsRow", QContextMenuEvent::Mouse, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widget << ", reason " << c.reason);
        QWidget* widget = test::Find(window, c.widget);
        QContextMenuEvent event(c.reason, QPoint(4, 4), widget->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(widget, &event);
        EXPECT_EQ(menu->isVisible(), c.opens);
        menu->hide();
    }
}

// Ctrl+Shift+C: the tallies drawn as the painting draws them in high contrast, the action
// checked, the choice kept for the next start; again, and the plain picture is back as it was,
// pixel for pixel, the picture painted afresh.
TEST_F(MenuWindow, HighContrastByItsKeyIsDrawnKeptAndUndoneToThePlainPicture) {
    const QImage plain = Shown();
    ASSERT_EQ(test::Mismatches(plain, Afresh(NumberStyle::Plain)), 0);
    ASSERT_FALSE(window.HighContrast());

    PressContrastKey();
    EXPECT_TRUE(window.HighContrast());
    EXPECT_TRUE(test::Find<QAction>(window, "contrastAction")->isChecked());
    const QImage strong = Shown();
    EXPECT_GT(test::Mismatches(strong, plain), 0);
    EXPECT_EQ(test::Mismatches(strong, Afresh(NumberStyle::HighContrast)), 0);
    EXPECT_TRUE(MainWindow(settings).HighContrast()) << "not kept for the next start";

    PressContrastKey();
    EXPECT_FALSE(window.HighContrast());
    EXPECT_EQ(test::Mismatches(Shown(), plain), 0);
    std::ostringstream errors;
    EXPECT_FALSE(ReadViewChoices(settings, errors).Choices.HighContrast);
}

TEST_F(MenuWindow, AboutNamesTheGameItsVersionAndLicence) {
    test::Find<QAction>(window, "aboutAction")->trigger();
    auto* about = test::Find<QMessageBox>(window, "aboutBox");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->text().contains(QString::fromLatin1(kVersion)));
    EXPECT_TRUE(about->text().contains(QStringLiteral("MIT License")));
    EXPECT_NE(about->button(QMessageBox::Close), nullptr);
    about->close();
}

// Wherever the pointer rests on the board, its tooltip shows over the settings row, clear of
// the board's rows that a play area, its clues or its tallies can take (2 to 11).
TEST_F(MenuWindow, TheBoardsTooltipNeverCoversThePlayArea) {
    const QRect area(board->mapToGlobal(QPoint(2 + 2 * 32, 2 + 2 * 32)), QSize(10 * 32, 10 * 32));
    for (const QPoint at : {QPoint(200, 200), QPoint(400, 420), QPoint(20, 20)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        QHelpEvent event(QEvent::ToolTip, at, board->mapToGlobal(at));
        QApplication::sendEvent(board, &event);
        QWidget* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
        }
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(QToolTip::text(), board->toolTip());
        EXPECT_FALSE(tip->frameGeometry().intersects(area))
            << tip->frameGeometry().y() << " + " << tip->height();
        QToolTip::hideText();
    }
}

}  // namespace
}  // namespace tessaly
