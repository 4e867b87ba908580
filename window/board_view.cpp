#include "window/board_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace tessaly {

namespace {

constexpr int kBorder = 2;  // the sunken border, each side

int16_t ButtonOf(const QMouseEvent* e) {
    switch (e->button()) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int16_t ShiftOf(const QMouseEvent* e) {
    int16_t shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    return shift;
}

}  // namespace

BoardView::BoardView(Play& play, QtSurface& surface, QWidget* parent)
    : QFrame(parent), play_(play), surface_(surface) {
    setObjectName(QStringLiteral("boardView"));
    setAccessibleName(QStringLiteral("Board"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // a held tile follows the pointer with no button down
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardView::ShowChanges() {
    // A pointer moving with no tile held draws nothing, and so costs no repaint.
    if (surface_.TakeChanges()) update();
}

void BoardView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), surface_.Image());
}

QPointF BoardView::Inner(const QMouseEvent* event) const {
    return event->position() - QPointF(contentsRect().topLeft());
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    const QPointF p = Inner(event);
    BoardPress(play_, ButtonOf(event), ShiftOf(event), static_cast<float>(p.x()),
               static_cast<float>(p.y()));
    ShowChanges();
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = Inner(event);
    BoardMove(play_, ButtonOf(event), ShiftOf(event), static_cast<float>(p.x()),
              static_cast<float>(p.y()));
    ShowChanges();
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = Inner(event);
    BoardRelease(play_, ButtonOf(event), ShiftOf(event), static_cast<float>(p.x()),
                 static_cast<float>(p.y()));
    ShowChanges();
}

void BoardView::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click arrives only as this.
    BoardDoubleClick(play_);
    ShowChanges();
}

}  // namespace tessaly
