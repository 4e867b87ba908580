#include "window/board_accessibility.h"

#include <QAccessibleWidget>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QWindow>
#include <array>
#include <memory>
#include <vector>

#include "game/cell_names.h"
#include "platform/qt/text.h"
#include "window/board_view.h"
#include "window/speech.h"

namespace tessaly {
namespace {

constexpr int kCells = kBoardCells * kBoardCells;

// Row first, the order in which BoardTable numbers its children: column 3 of row 2 is 2 * 14 + 3 =
// 31.
int IndexOf(Cell cell) {
    return cell.Y * kBoardCells + cell.X;
}

// The boards that are accessible tables, and what each shows.
std::vector<std::pair<QPointer<QWidget>, const Play*>>& Boards() {
    // One list for the whole process, because the factory Qt calls is a plain function with no
    // object to hold it. The QPointer turns null when its widget is destroyed; the Play is only
    // borrowed.
    static std::vector<std::pair<QPointer<QWidget>, const Play*>> boards;
    return boards;
}

// Matches by identity. A null board would match the entry of a destroyed widget, so the caller
// must rule null out first.
const Play* PlayOf(const QObject* board) {
    for (const auto& [widget, play] : Boards()) {
        if (widget == board) return play;
    }
    return nullptr;
}

// The cell the keyboard cursor stands on, while it is visible.
std::optional<Cell> FocusedCell(const Play& play) {
    if (!play.Cursor().Visible()) return std::nullopt;
    return play.Cursor().At();
}

// A cell's accessible name: what stands on it, then where, when it lies in the play area or its
// frame ("tile 7, row 3, column 2", "clue -16, row 1").
std::string AccessibleName(const BoardState& s, int x, int y) {
    return SaidTogether(CellName(s, x, y), CellPlace(s, x, y));
}

// A cell's description: the rating of a solved board, from whichever cell the screen reader is
// on; otherwise how the lines through it stand, then the tile in hand, so that a screen reader's
// Where Am I on any cell tells it.
std::string AccessibleDescription(const BoardState& s, int x, int y) {
    if (s.Result != Rating::None) return std::string(RatingText(s.Result));
    const std::string held = s.Held ? HoldingWords(*s.Held) : std::string();
    const bool row = y >= s.AreaY1 && y <= s.AreaY2;
    const bool column = x >= s.AreaX1 && x <= s.AreaX2;
    const bool rowLine = row && x >= s.AreaX1 - 1 && x <= s.AreaX2 + 1;
    const bool columnLine = column && y >= s.AreaY1 - 1 && y <= s.AreaY2 + 1;
    std::string words;
    if (rowLine) words = RowWords(s, y - s.AreaY1 + 1);
    if (columnLine) words = SaidTogether(words, ColumnWords(s, x - s.AreaX1 + 1));
    return SaidTogether(words, held);
}

// Declared ahead because a cell refers to its table; the cell methods that use the table are
// defined after BoardTable.
class BoardTable;

// One cell of the board: its name says what stands on it.
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    CellAccessible(BoardTable& table, Cell cell) : table_(table), cell_(cell) {}

    bool isValid() const override;
    // A cell has no QObject of its own, which is why SendForCell names it by the board and a child
    // index.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast comes before the conversion to void*: the table cell interface is a second
        // base, whose address may differ from that of the object.
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return cell_.X; }
    int rowIndex() const override { return cell_.Y; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

  private:
    BoardTable& table_;
    Cell cell_;
};

// The board widget as a table of its 196 cells.
class BoardTable final : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    // Children are laid out row first, so child 31 is column 3, row 2. Registering a cell hands
    // its ownership to Qt's accessibility cache; cells_ holds plain pointers for lookup.
    BoardTable(QWidget* board, const Play& play)
        : QAccessibleWidget(board, QAccessible::Table), play_(play) {
        for (int i = 0; i < kCells; ++i) {
            auto* cell = new CellAccessible(*this, {static_cast<int16_t>(i % kBoardCells),
                                                    static_cast<int16_t>(i / kBoardCells)});
            cells_[static_cast<size_t>(i)] = cell;
            // Registered cells keep one identity for as long as the board lives, which is what
            // lets a screen reader follow a cell from event to event.
            ids_[static_cast<size_t>(i)] = QAccessible::registerAccessibleInterface(cell);
        }
    }
    ~BoardTable() override {
        // Deleting by id removes a cell from Qt's cache and destroys it, so the cells must not be
        // deleted through cells_ as well.
        for (const QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    const Play& PlayShown() const { return play_; }
    QWidget* Board() const { return widget(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) {
            return ToQString(BoardDescription(play_.Board(), play_.Lists()));
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return kCells; }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < kCells ? cells_[static_cast<size_t>(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < kCells; ++i) {
            if (cells_[static_cast<size_t>(i)] == child) return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const auto* board = static_cast<const BoardView*>(widget());
        const QPointF inner = board->BoardPoint(QPointF(board->mapFromGlobal(QPoint(x, y))));
        if (inner.x() < 0 || inner.y() < 0) return nullptr;
        return cellAt(static_cast<int>(inner.y()) / kCellPixels,
                      static_cast<int>(inner.x()) / kCellPixels);
    }
    QAccessibleInterface* focusChild() const override {
        const std::optional<Cell> focus = FocusedCell(play_);
        return focus ? cells_[static_cast<size_t>(IndexOf(*focus))] : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= kBoardCells || column < 0 || column >= kBoardCells) return nullptr;
        return cells_[static_cast<size_t>(row * kBoardCells + column)];
    }
    // Cells cannot be selected, so the selection queries report nothing and the requests to select
    // are refused.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kBoardCells; }
    int rowCount() const override { return kBoardCells; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing to update, as the table keeps its 14 rows and 14 columns for life.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    const Play& play_;
    std::array<CellAccessible*, kCells> cells_{};
    std::array<QAccessible::Id, kCells> ids_{};
};

// A cell is as valid as its table, which in turn depends on the widget.
bool CellAccessible::isValid() const {
    return table_.isValid();
}

QWindow* CellAccessible::window() const {
    return table_.window();
}

QAccessibleInterface* CellAccessible::parent() const {
    return &table_;
}

QAccessibleInterface* CellAccessible::table() const {
    return &table_;
}

QString CellAccessible::text(QAccessible::Text t) const {
    const BoardState& s = table_.PlayShown().Board();
    switch (t) {
        case QAccessible::Name:
            return ToQString(AccessibleName(s, cell_.X, cell_.Y));
        case QAccessible::Description:
            return ToQString(AccessibleDescription(s, cell_.X, cell_.Y));
        default:
            return {};
    }
}

QRect CellAccessible::rect() const {
    const auto* board = static_cast<const BoardView*>(table_.Board());
    // The cell as the zoomed board shows it, in the widget's pixels.
    const double zoom = board->Scale().Zoom;
    const QPointF corner = board->BoardOrigin() + QPointF(cell_.X, cell_.Y) * kCellPixels * zoom;
    const QRect cell = QRectF(corner, QSizeF(kCellPixels, kCellPixels) * zoom).toRect();
    return QRect(board->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::State CellAccessible::state() const {
    QAccessible::State state;
    state.focusable = true;
    // Focus here follows the keyboard cursor alone, whether or not the widget has the keyboard
    // focus.
    const std::optional<Cell> focus = FocusedCell(table_.PlayShown());
    state.focused = focus && *focus == cell_;
    return state;
}

// Qt offers objects of other classes to this factory too, so the class name is ignored and the
// object is looked up in Boards(). Returning null declines the object and leaves it to Qt's other
// factories.
QAccessibleInterface* MakeBoardTable(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    const Play* play = widget ? PlayOf(widget) : nullptr;
    return play ? new BoardTable(widget, *play) : nullptr;
}

// The index must be a child number of BoardTable, 0 to 195. The event can live on the stack, since
// Qt does not take ownership of it.
void SendForCell(QWidget* board, QAccessible::Event type, int index) {
    QAccessibleEvent event(board, type);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

// AT-SPI's numbers, its D-Bus protocol's own, which do not change.
constexpr uint kRoleDocumentSpreadsheet = 92;
constexpr uint kStateEnabled = 8, kStateSensitive = 24, kStateShowing = 25, kStateVisible = 30;

QAccessibleInterface* MakeSheet(const QString&, QObject* object) {
    auto* sheet = dynamic_cast<BoardSheet*>(object);
    return sheet ? new QAccessibleWidget(sheet, QAccessible::Document) : nullptr;
}

// Where Qt's AT-SPI bridge serves an accessible object.
QDBusObjectPath PathOf(QAccessibleInterface* accessible) {
    return QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/") +
                           QString::number(QAccessible::uniqueId(accessible)));
}

void AddReference(QDBusArgument& item, const QString& service, const QDBusObjectPath& path) {
    item.beginStructure();
    item << service << path;
    item.endStructure();
}

}  // namespace

BoardAccessibility::BoardAccessibility(QWidget* board, const Play& play)
    : board_(board), play_(play), focus_(FocusedCell(play)) {
    static const bool installed = [] {
        QAccessible::installFactory(&MakeBoardTable);
        return true;
    }();
    (void)installed;
    std::erase_if(Boards(), [](const auto& entry) { return entry.first.isNull(); });
    Boards().emplace_back(board, &play);
}

void BoardAccessibility::Announce(const Report& report) {
    const std::optional<Cell> focus = FocusedCell(play_);
    // With no assistive technology listening there is nobody to tell; one that starts listening
    // reads the board afresh, and hears of the focus from the next move on.
    if (!QAccessible::isActive()) {
        focus_ = focus;
        return;
    }
    const BoardState& s = play_.Board();
    const Settings& lists = play_.Lists();
    // The words first: a screen reader speaks them while it reads the rest. Only an operation
    // that changed the board, a drop Space was refused, or a key that finds or tells, has any.
    if (speech_ && (report.Before || report.Did != Operation::Other))
        speech_->Say(ToQString(Narrate(report, s, lists, focus)));

    if (report.Before) {
        const BoardState& was = report.Before->Board;
        // A cell's name tells where it lies: a play area of other bounds renames cells that
        // stayed as they were.
        const bool bounds = s.AreaX1 != was.AreaX1 || s.AreaY1 != was.AreaY1 ||
                            s.AreaX2 != was.AreaX2 || s.AreaY2 != was.AreaY2;
        for (int i = 0; i < kCells; ++i) {
            const int x = i % kBoardCells;
            const int y = i / kBoardCells;
            if (!bounds && !report.Changed.Has(x, y)) continue;
            if (AccessibleName(s, x, y) != AccessibleName(was, x, y))
                SendForCell(board_, QAccessible::NameChanged, i);
        }
        if (BoardDescription(s, lists) != BoardDescription(was, report.Before->Lists)) {
            QAccessibleEvent event(board_, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&event);
            // A screen reader speaks a new description only for the object it is on, which is
            // the cursor's cell while the cursor shows: that cell tells the rating too.
            if (focus && s.Result != was.Result)
                SendForCell(board_, QAccessible::DescriptionChanged, IndexOf(*focus));
        }
    }

    if (focus != focus_) {
        focus_ = focus;
        if (focus) {
            if (const auto* sheet = dynamic_cast<const BoardSheet*>(board_->parentWidget()))
                sheet->SayItIsASpreadsheet();
            SendForCell(board_, QAccessible::Focus, IndexOf(*focus));
        } else if (board_->hasFocus()) {
            QAccessibleEvent event(board_, QAccessible::Focus);  // back to the table itself
            QAccessible::updateAccessibility(&event);
        }
    }
}

BoardSheet::BoardSheet(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(&MakeSheet);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("boardSheet"));
}

void BoardSheet::SayItIsASpreadsheet() const {
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* sheet =
        QAccessible::queryAccessibleInterface(const_cast<BoardSheet*>(this));
    QAccessibleInterface* parent = sheet ? sheet->parent() : nullptr;
    // Qt's bridge talks to the AT-SPI bus on a connection of this name, and serves its objects
    // under PathOf's paths; the tests of the board under AT-SPI and Orca fail when either moves.
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!parent || !bus.isConnected()) return;
    // Qt maps no role to AT-SPI's spreadsheet: the sheet is announced as AT-SPI's cache announces
    // an object, which the AT-SPI library of a screen reader takes its role from. Its index in
    // the parent and its children are left for the reader to ask.
    const QString service = bus.baseService();
    QDBusArgument item;
    item.beginStructure();
    AddReference(item, service, PathOf(sheet));
    AddReference(item, service, QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root")));
    AddReference(item, service, PathOf(parent));
    item << -1 << -1;
    item << QStringList{QStringLiteral("org.a11y.atspi.Accessible"),
                        QStringLiteral("org.a11y.atspi.Component")};
    item << sheet->text(QAccessible::Name) << kRoleDocumentSpreadsheet
         << sheet->text(QAccessible::Description);
    uint states = 0;
    if (isEnabled()) states |= 1u << kStateEnabled | 1u << kStateSensitive;
    if (isVisible()) states |= 1u << kStateShowing | 1u << kStateVisible;
    item << QList<uint>{states, 0u};
    item.endStructure();
    QDBusMessage added = QDBusMessage::createSignal(QStringLiteral("/org/a11y/atspi/cache"),
                                                    QStringLiteral("org.a11y.atspi.Cache"),
                                                    QStringLiteral("AddAccessible"));
    added << QVariant::fromValue(item);
    bus.send(added);
}

}  // namespace tessaly
