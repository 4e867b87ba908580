#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>

#include "platform/qt/fonts.h"
#include "platform/qt/tile_sheets.h"
#include "tests/support/window_fixture.h"
#include "window/help_window.h"
#include "window/main_window.h"
#include "window/version.h"

namespace tessaly {
namespace {

class HelpWindowTest : public test::StartedWindow {
  protected:
    QWidget* Board() const { return test::Find(window, "boardView"); }

    void Send(QEvent::Type type, QPointF inner) {
        const QPointF local = inner + QPointF(Board()->contentsRect().topLeft());
        QMouseEvent event(type, local, Board()->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(Board(), &event);
    }

    // Lifts the first tile outside the play area and carries it to the board's corner.
    void HoldATile() {
        const BoardState& s = window.CurrentPlay().Board();
        for (int i = 0; i < 196; ++i) {
            if (s.Kind(i % 14, i / 14) == CellKind::Tile) {
                Send(QEvent::MouseButtonPress, {i % 14 * 32 + 16.0, i / 14 * 32 + 16.0});
                Send(QEvent::MouseMove, {10, 10});
                return;
            }
        }
    }

    // The board's picture inside the surface's border (which follows the window's activation).
    QImage BoardPixels() const { return Board()->grab(Board()->contentsRect()).toImage(); }

    HelpWindow* Help() const { return window.findChild<HelpWindow*>(); }
};

// F1 with a tile in hand: the help opens in a window of its own, Escape there closes only the
// help, and the board, the held tile and its picture are just as they were.
TEST_F(HelpWindowTest, F1OpensItAndEscapeClosesItLeavingTheBoardAsItWas) {
    HoldATile();
    const BoardState before = window.CurrentPlay().Board();
    const PointerDrag dragBefore = window.CurrentPlay().Drag();
    ASSERT_TRUE(before.Held.has_value());
    const QImage pixels = BoardPixels();

    QTest::keyClick(Board(), Qt::Key_F1);
    HelpWindow* help = Help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    // A transient window counts as active with its parent, so wait for the help itself.
    EXPECT_TRUE(QTest::qWaitFor([help] { return QApplication::activeWindow() == help; }));
    // A screen reader reads the text by the arrow keys: it has the focus and a caret that moves.
    EXPECT_EQ(help->focusWidget(), help->Text());
    const int caret = help->Text()->textCursor().position();
    QTest::keyClick(help->Text(), Qt::Key_Down);
    EXPECT_GT(help->Text()->textCursor().position(), caret);

    QTest::keyClick(help->Text(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(window.isVisible()) << "Escape in the help must not end the game";
    const BoardState& after = window.CurrentPlay().Board();
    EXPECT_EQ(after.Held, before.Held);
    EXPECT_EQ(after.Kind, before.Kind);
    EXPECT_EQ(after.Num, before.Num);
    EXPECT_EQ(window.CurrentPlay().Drag().DragX, dragBefore.DragX);
    EXPECT_EQ(window.CurrentPlay().Drag().DragY, dragBefore.DragY);
    EXPECT_EQ(BoardPixels(), pixels);

    // Opened again from the game, it is the same window.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &window; }));
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(Help(), help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(window.findChildren<HelpWindow*>().size(), 1);
}

// The page covers the rules, the results, every action and the about section, and its legend
// shows each tile set's own sprites.
TEST_F(HelpWindowTest, ThePageExplainsEveryActionAndShowsTheTileSheets) {
    QTest::keyClick(&window, Qt::Key_F1);
    ASSERT_NE(Help(), nullptr);
    const QString text = Help()->Text()->toPlainText();
    const QStringList phrases =
        QString::fromUtf8(
            "negated sum|Perfect!!|CLEAR!!|stays held|Arrow keys|Home|Page Up|"
            "Space|Enter|Escape|Ctrl+Z|Ctrl+Shift+Z|Ctrl+Y|F1|Alt+T|Alt+S|Tab|"
            "Wheel|零|kyū|bird|sticks|MIT License|WITHOUT WARRANTY|Double-click|"
            "Copyright (c) 2026")
            .split(u'|');
    for (const QString& phrase : phrases)
        EXPECT_TRUE(text.contains(phrase)) << phrase.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tessaly %1").arg(kVersion)));
    for (const FontStandIn& font : FontStandIns()) {
        EXPECT_TRUE(text.contains(QString::fromUtf16(font.Name))) << font.Package;
        EXPECT_TRUE(text.contains(QString::fromLatin1(font.Package))) << font.Package;
    }

    QTextDocument* document = Help()->Text()->document();
    for (int t = 0; t < 5; ++t) {
        const QImage sheet = LoadTileSheet(t);
        for (int s : {0, 1, 7, 9, 10, 11}) {
            const QImage shown =
                document->resource(QTextDocument::ImageResource, QUrl(HelpWindow::SpriteName(t, s)))
                    .value<QImage>();
            EXPECT_EQ(shown, sheet.copy(32 * s, 0, 32, 32)) << "set " << t << " sprite " << s;
        }
    }
    EXPECT_TRUE(Help()->Text()->toHtml().contains(HelpWindow::SpriteName(3, 9)));

    // The picture of a game in progress is drawn from set A's sheet: its tile 3 and a hole. It
    // stands above the text, out of it, named by its text alternative, which the text gives as
    // its caption: the text holds no picture's character for a screen reader to read as such.
    auto* label = Help()->findChild<QLabel*>(QStringLiteral("helpPicture"));
    ASSERT_NE(label, nullptr);
    const QString alternative = QStringLiteral(
        "A game in progress: a play area of 2 by 2 with its clues and tallies, one tile still "
        "outside.");
    EXPECT_EQ(label->accessibleName(), alternative);
    EXPECT_TRUE(text.contains(alternative));
    EXPECT_EQ(text.section(alternative, 0, 0).count(QChar(0xfffc)), 0)
        << "no picture's character before the caption";
    const QImage picture = label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(192, 128));
    const QImage cream = LoadTileSheet(0);
    EXPECT_EQ(picture.copy(64, 64, 32, 32), cream.copy(32 * 3, 0, 32, 32));
    EXPECT_EQ(picture.copy(96, 32, 32, 32), cream.copy(32 * 11, 0, 32, 32));
}

// Where the help goes on a screen of 1280 x 1024 (a panel of 24 at its top) for the game's
// window (452 x 500 inside a frame of 8 x 32) at several places: beside it, right before left;
// above the board over the settings row where neither side has room; and where that has none
// either, against the roomier edge, narrowed to keep off the board's play-area columns.
TEST(HelpPlace, BesideTheGameElseAboveTheBoardElseClearOfThePlayArea) {
    const QRect free(0, 24, 1280, 1000);
    const QSize help(600, 640), frame(8, 32);
    const struct {
        const char* what;
        QPoint game;  // the game's outer corner
        QRect place;  // the help's outer rectangle
    } cases[] = {
        {"room on the right", {100, 100}, {QPoint(100 + 460 + 8, 100), help + frame}},
        {"room on the left only", {700, 100}, {QPoint(700 - 8 - 608, 100), help + frame}},
        {"a game low in the middle", {414, 400}, {QPoint(339, 24), QSize(608, 452)}},
        {"a game high in the middle, more room on its left",
         {414, 30},
         {QPoint(0, 30), QSize(418 + 66, 672)}},
        {"a game high in the middle, more room on its right",
         {400, 30},
         {QPoint(404 + 452 - 66, 30), QSize(1280 - (404 + 452 - 66), 672)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect game(c.game, QSize(460, 532));
        const QRect board(c.game + QPoint(4, 28 + 48), QSize(452, 452));
        const QRect place = HelpPlace(free, game, board, help, frame);
        EXPECT_EQ(place, c.place);
        EXPECT_TRUE(free.contains(place)) << place.x() << ", " << place.y();
        // Never over the rows and columns that a play area, its clues and tallies can take.
        const QRect area(board.topLeft() + QPoint(2 + 64, 2 + 64), QSize(320, 320));
        EXPECT_FALSE(place.intersects(area));
    }
}

// The help's first line leads to the section on playing by ear: Tab takes the keyboard to its
// link, Enter follows it, and the caret stands on the section's heading, where a reader goes on.
TEST_F(HelpWindowTest, TheFirstLineLeadsToTheSectionOnPlayingByEar) {
    QTest::keyClick(&window, Qt::Key_F1);
    ASSERT_NE(Help(), nullptr);
    QTextBrowser* text = Help()->Text();
    const QString heading = QStringLiteral("Playing with a screen reader");
    EXPECT_EQ(text->document()->findBlockByNumber(1).text(),
              QStringLiteral("Playing by ear with a screen reader? The section %1 comes after the "
                             "keys.")
                  .arg(heading));
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(text->textCursor().block().text(), heading);
    EXPECT_GT(text->textCursor().blockNumber(), 10);
}

}  // namespace
}  // namespace tessaly
