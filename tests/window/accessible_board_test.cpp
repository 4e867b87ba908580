// The board as assistive technology reads it, through Qt's accessibility interfaces on the real
// window: which cell lies under a point, and what each kind of cell describes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QString>
#include <QWidget>

#include "tests/support/deals.h"
#include "tests/support/window_fixture.h"
#include "window/main_window.h"

namespace tessaly {
namespace {

// A window on the 2 x 2 deal of rows "1 2" / "2 1" ("1-3"): play area (6..7, 6..7), clues -3
// in column 5 and row 5, tallies in column 8 and row 8, tiles 1 2 2 1 parked on (0..3, 0).
class AccessibleBoard : public test::StartedWindow {
  protected:
    AccessibleBoard() {
        test::ShowGame(window, test::DealOneTwoTwoOne(), test::kTwoByTwoOneToThree);
    }

    QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(board); }
    QString Text(int x, int y, QAccessible::Text t) const {
        return Table()->child(y * 14 + x)->text(t);
    }

    QWidget* board = test::Find(window, "boardView");
};

// A screen reader's hit test (the review cursor, a touch, the mouse under Orca) finds the cell
// under the point: column from the left, row from the top, inside the sunken border.
TEST_F(AccessibleBoard, ThePointOfAPixelNamesTheCellUnderIt) {
    QAccessibleInterface* table = Table();
    ASSERT_NE(table, nullptr);
    const QPoint inner = board->mapToGlobal(board->contentsRect().topLeft());
    const struct {
        int x, y;         // inside the border
        int column, row;  // -1: no cell
    } cases[] = {
        {0, 0, 0, 0},
        {31, 0, 0, 0},
        {32, 0, 1, 0},
        {0, 32, 0, 1},
        {5 * 32 + 3, 6 * 32 + 30, 5, 6},
        {6 * 32 + 30, 5 * 32 + 3, 6, 5},
        {447, 447, 13, 13},
        {-1, 10, -1, -1},
        {10, -1, -1, -1},
        {448, 10, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        QAccessibleInterface* cell = table->childAt(inner.x() + c.x, inner.y() + c.y);
        if (c.column < 0) {
            EXPECT_EQ(cell, nullptr);
            continue;
        }
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(table->indexOfChild(cell), c.row * 14 + c.column);
        const auto* at = static_cast<QAccessibleTableCellInterface*>(
            cell->interface_cast(QAccessible::TableCellInterface));
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->columnIndex(), c.column);
        EXPECT_EQ(at->rowIndex(), c.row);
    }
}

// Each cell of the play area's frame describes the line it heads or totals, a cell of the play
// area both of its lines, anything else nothing; on a rated board every cell tells the rating.
TEST_F(AccessibleBoard, EachCellDescribesTheLinesThroughIt) {
    const struct {
        int x, y;
        const char* name;
        const char* description;
    } cases[] = {
        {5, 6, "clue -3, row 1", "row 1: 3 to go"},
        {5, 7, "clue -3, row 2", "row 2: 3 to go"},
        {6, 5, "clue -3, column 1", "column 1: 3 to go"},
        {7, 5, "clue -3, column 2", "column 2: 3 to go"},
        {8, 6, "tally -3, row 1", "row 1: 3 to go"},
        {7, 8, "tally -3, column 2", "column 2: 3 to go"},
        {6, 7, "empty, row 2, column 1", "row 2: 3 to go, column 1: 3 to go"},
        {5, 5, "corner, 1 row above, 1 column left of the play area", ""},
        {8, 8, "corner, 1 row below, 1 column right of the play area", ""},
        {4, 6, "floor, row 1, 2 columns left of the play area", ""},
        {6, 4, "floor, 2 rows above the play area, column 1", ""},
        {0, 0, "tile 1, 6 rows above, 6 columns left of the play area", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(Text(c.x, c.y, QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(Text(c.x, c.y, QAccessible::Description), QString::fromUtf8(c.description));
    }

    // A tile in hand is told by every cell, after its lines: Where Am I says it on any cell.
    test::BoardMouse mouse(window);
    mouse.Press(QPointF(kCellPixels / 2.0, kCellPixels / 2.0));
    ASSERT_TRUE(window.CurrentPlay().Board().Held);
    EXPECT_EQ(Text(6, 7, QAccessible::Description),
              QStringLiteral("row 2: 3 to go, column 1: 3 to go, holding tile 1"));
    EXPECT_EQ(Text(4, 6, QAccessible::Description), QStringLiteral("holding tile 1"));
    mouse.Release(QPointF(kCellPixels / 2.0, kCellPixels / 2.0));
    ASSERT_FALSE(window.CurrentPlay().Board().Held);

    test::BoardMouse(window).Solve(window.CurrentPlay().Board());
    ASSERT_EQ(window.CurrentPlay().Board().Result, Rating::Perfect);
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.x, c.y, QAccessible::Description), QStringLiteral("Perfect!!"));
}

}  // namespace
}  // namespace tessaly
