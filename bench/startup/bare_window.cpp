// The game's window with nothing of the game in it: the same controls, items, sizes and places,
// and an empty board frame. What the game costs beyond this is the game's own.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace {

// The parent owns the new list and deletes it, so callers keep the pointer only for setting a
// label's buddy.
QComboBox* List(QWidget* parent, const QStringList& items, int x, int width) {
    auto* list = new QComboBox(parent);
    list->addItems(items);
    list->setGeometry(x, 24, width, 20);
    return list;
}

// The ampersand in the caption makes an Alt shortcut that moves focus to the buddy, so the list
// must exist before its label.
void Label(QWidget* parent, const char* caption, QWidget* buddy, int x, int width) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setBuddy(buddy);
    label->setGeometry(x, 8, width, 17);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Qt needs the application object before any widget; declared first, it also outlives the
    // window.
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tessaly"));
    window.setFixedSize(452, 500);

    auto* row = new QWidget(&window);
    // Centres the row: (452 - 353) / 2 is 49 in whole pixels, which leaves 50 on the right.
    row->setGeometry((452 - 353) / 2, 0, 353, 49);
    const QStringList sizes{"2", "3", "4", "5", "6", "7", "8"};
    QComboBox* type = List(row, {"A", "B", "C", "D", "E"}, 8, 41);
    QComboBox* number = List(row,
                             {"0-3", "0-4", "0-5", "0-6", "0-7", "0-8", "0-9", "1-3", "1-4", "1-5",
                              "1-6", "1-7", "1-8", "1-9"},
                             56, 49);
    QComboBox* width = List(row, sizes, 112, 41);
    QComboBox* height = List(row, sizes, 160, 41);
    Label(row, "&Type", type, 8, 33);
    Label(row, "&Number", number, 56, 49);
    Label(row, "&Width", width, 112, 41);
    Label(row, "&Height", height, 160, 41);
    auto* start = new QPushButton(QStringLiteral("&START"), row);
    start->setGeometry(208, 8, 65, 37);
    start->setDefault(true);
    auto* end = new QPushButton(QStringLiteral("&END"), row);
    end->setGeometry(280, 8, 65, 37);

    auto* board = new QFrame(&window);
    board->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    board->setLineWidth(2);
    // Reaches the window's bottom edge, 48 + 452 = 500, and covers the row's last pixel line,
    // being the later sibling. The 2-pixel frame leaves 448 x 448 inside.
    board->setGeometry(0, 48, 452, 452);
    // A plain frame takes no focus by default, and the setFocus call below would then have no
    // effect.
    board->setFocusPolicy(Qt::StrongFocus);

    window.show();
    board->setFocus();
    return QApplication::exec();
}
