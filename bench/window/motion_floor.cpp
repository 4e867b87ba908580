// The floor of bench/window/drag-on-x and hover-on-x: a bare Qt program of the game's window's
// shape doing what the game does per pointer motion, with nothing of the game in it. The same
// controls in the same places above a 448 x 448 board in a 2-pixel sunken frame, a picture of
// 14 x 14 cells drawn once; a press on the board lifts the 32 x 32 cell under the pointer, which
// then follows the pointer (the widget tracks it only while one is held), each motion repainting
// the cell's old and new places from the picture with the cell over it; Escape closes. Qt's own
// event loop, as the game runs on.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <tuple>

namespace {

constexpr int kCell = 32;
constexpr int kCells = 14;
constexpr int kBorder = 2;

class FloorBoard final : public QFrame {
  public:
    explicit FloorBoard(QWidget* parent)
        : QFrame(parent), picture_(kCell * kCells, kCell * kCells, QImage::Format_RGB32) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(kBorder);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        QPainter painter(&picture_);
        for (int y = 0; y < kCells; ++y) {
            for (int x = 0; x < kCells; ++x) {
                const QRect cell(x * kCell, y * kCell, kCell, kCell);
                painter.fillRect(cell,
                                 (x + y) % 2 ? QColor(0xc0, 0xc0, 0xc0) : QColor(0xa0, 0xa0, 0xa0));
                painter.fillRect(cell.adjusted(4, 4, -4, -4), QColor(0x30, 0x60, 0x90 + 8 * x));
            }
        }
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect inner = contentsRect();
        if (!inner.contains(event->rect())) QFrame::paintEvent(event);
        QPainter painter(this);
        for (const QRect& asked : event->region()) {
            const QRect shown = asked & inner;
            if (!shown.isEmpty())
                painter.drawImage(shown, picture_, shown.translated(-inner.topLeft()));
        }
        if (held_) painter.drawImage(Held().topLeft(), tile_);
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint() - contentsRect().topLeft();
        if (p.x() < 0 || p.y() < 0 || p.x() >= kCell * kCells || p.y() >= kCell * kCells) return;
        const QPoint cell(p.x() / kCell * kCell, p.y() / kCell * kCell);
        tile_ = picture_.copy(QRect(cell, QSize(kCell, kCell)));
        grab_ = p - cell;
        at_ = p;
        held_ = true;
        setMouseTracking(true);
        update(Held());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!held_) return;
        const QRect before = Held();
        at_ = event->position().toPoint() - contentsRect().topLeft();
        update(before);
        update(Held());
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (!held_) return;
        held_ = false;
        setMouseTracking(false);
        update(Held());
    }

  private:
    QRect Held() const {
        return QRect(at_ - grab_ + contentsRect().topLeft(), QSize(kCell, kCell));
    }

    QImage picture_;
    QImage tile_;
    QPoint grab_;
    QPoint at_;
    bool held_ = false;
};

class FloorWindow final : public QWidget {
  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            close();
        } else {
            QWidget::keyPressEvent(event);
        }
    }
};

QComboBox* List(QWidget* parent, const QStringList& items, int x, int width) {
    auto* list = new QComboBox(parent);
    list->addItems(items);
    list->setGeometry(x, 24, width, 20);
    return list;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    FloorWindow window;
    window.setWindowTitle(QStringLiteral("Tessaly"));
    window.setFixedSize(452, 500);

    auto* row = new QWidget(&window);
    row->setGeometry((452 - 353) / 2, 0, 353, 49);
    const QStringList sizes{"2", "3", "4", "5", "6", "7", "8"};
    List(row, {"A", "B", "C", "D", "E"}, 8, 41);
    List(row,
         {"0-3", "0-4", "0-5", "0-6", "0-7", "0-8", "0-9", "1-3", "1-4", "1-5", "1-6", "1-7", "1-8",
          "1-9"},
         56, 49);
    List(row, sizes, 112, 41);
    List(row, sizes, 160, 41);
    for (const auto& [caption, x, width] : {std::tuple{"&Type", 8, 33},
                                            {"&Number", 56, 49},
                                            {"&Width", 112, 41},
                                            {"&Height", 160, 41}}) {
        (new QLabel(QString::fromUtf8(caption), row))->setGeometry(x, 8, width, 17);
    }
    auto* start = new QPushButton(QStringLiteral("&START"), row);
    start->setGeometry(208, 8, 65, 37);
    start->setDefault(true);
    (new QPushButton(QStringLiteral("&END"), row))->setGeometry(280, 8, 65, 37);

    auto* board = new FloorBoard(&window);
    board->setGeometry(0, 48, 452, 452);
    window.show();
    board->setFocus();
    return QApplication::exec();
}
