#include "window/board_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <optional>

#include "platform/qt/painter_surface.h"
#include "view/board_painting.h"

namespace tessaly {

namespace {

// The board's own keys, pressed without Ctrl, Alt or Meta (those belong to the shortcuts).
std::optional<BoardKey> BoardKeyOf(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return std::nullopt;
    }
    switch (e->key()) {
        case Qt::Key_Left:
            return BoardKey::Left;
        case Qt::Key_Right:
            return BoardKey::Right;
        case Qt::Key_Up:
            return BoardKey::Up;
        case Qt::Key_Down:
            return BoardKey::Down;
        case Qt::Key_Home:
            return BoardKey::RowStart;
        case Qt::Key_End:
            return BoardKey::RowEnd;
        case Qt::Key_PageUp:
            return BoardKey::ColumnTop;
        case Qt::Key_PageDown:
            return BoardKey::ColumnBottom;
        case Qt::Key_Space:
            return BoardKey::Space;
        default:
            return std::nullopt;
    }
}

// Out to whole device pixels: at a ratio such as 1.5 a rectangle of odd pixels would repaint
// only part of its edge's device pixels, and leave the rest as they were. To a step of logical
// pixels that is a whole number of device pixels, whole cells at worst.
QRect OnDevicePixels(const QRect& r, qreal ratio) {
    int step = 1;
    while (step < kCellPixels && step * ratio != std::floor(step * ratio))
        step *= 2;
    if (step == 1) return r;
    const auto down = [step](int v) { return v / step * step; };  // v is never negative
    const auto up = [step](int v) { return (v + step - 1) / step * step; };
    return QRect(QPoint(down(r.left()), down(r.top())),
                 QPoint(up(r.right() + 1) - 1, up(r.bottom() + 1) - 1));
}

}  // namespace

BoardView::BoardView(Play& play, QtSurface& surface, QWidget* parent)
    : QFrame(parent), play_(play), surface_(surface), accessibility_(this, play) {
    setObjectName(QStringLiteral("boardView"));
    setAccessibleName(QStringLiteral("Board"));
    setToolTip(
        QStringLiteral("Board: the arrow keys, Home, End, Page Up and Page Down move the "
                       "cursor, Space lifts and drops a tile, Ctrl+Z undoes. F1: help"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardView::PresentDrawn() {
    // Only what was drawn is shown again, and where the tile or the ring over it moved: a drag
    // motion draws nothing on the picture and shows the tile's old and new places alone.
    const QPoint inner = contentsRect().topLeft();
    const qreal ratio = surface_.Image().devicePixelRatio();
    for (const QRect& drawn : surface_.TakeChanges())
        update(OnDevicePixels(drawn, ratio).translated(inner));
    const Overlay overlay = OverlayOf(play_.shown);
    for (const PixelRect& moved : OverlayChanges(presented_, overlay)) {
        const QRect r(moved.Left, moved.Top, moved.Width, moved.Height);
        update(OnDevicePixels(r, ratio).translated(inner));
    }
    presented_ = overlay;
    // A held tile follows the pointer with no button down; with none held, a pointer moving over
    // the board is nothing to it, and Qt need not deliver the motion at all.
    setMouseTracking(play_.game.State.Held.has_value());
}

void BoardView::ShowChanges(Operation operation) {
    PresentDrawn();
    accessibility_.Announce(operation);
    if (shown) shown();
}

void BoardView::paintEvent(QPaintEvent* event) {
    const QRect inner = contentsRect();
    // The sunken border costs more to draw than the cells of a drag step: only when asked for.
    if (!inner.contains(event->rect())) QFrame::paintEvent(event);
    QPainter painter(this);
    const QImage& picture = surface_.Image();
    const qreal ratio = picture.devicePixelRatio();
    for (const QRect& asked : event->region()) {
        const QRect shown = asked & inner;
        if (shown.isEmpty()) continue;
        const QRectF source(shown.translated(-inner.topLeft()));
        painter.drawImage(QRectF(shown), picture,
                          QRectF(source.topLeft() * ratio, source.size() * ratio));
    }
    // The tile and the ring, where they meet what is painted; the painter keeps to the region.
    const QRect asked = event->rect().translated(-inner.topLeft());
    const auto meets = [&asked](int left, int top) {
        return asked.intersects(QRect(left, top, kCellPixels, kCellPixels));
    };
    Overlay over = presented_;
    if (over.HeldTile && !meets(over.HeldTile->X, over.HeldTile->Y)) over.HeldTile.reset();
    if (over.Ring && !meets(over.Ring->X * kCellPixels, over.Ring->Y * kCellPixels))
        over.Ring.reset();
    PainterSurface surface(painter, surface_.Sheets(), inner.topLeft());
    DrawOverlay(surface, over);
}

QPointF BoardView::Inner(const QMouseEvent* event) const {
    return event->position() - QPointF(contentsRect().topLeft());
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    const QPointF p = Inner(event);
    BoardPress(play_, p.x(), p.y());
    ShowChanges();
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = Inner(event);
    BoardMove(play_, p.x(), p.y());
    ShowChanges();
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = Inner(event);
    BoardRelease(play_, p.x(), p.y());
    ShowChanges();
}

void BoardView::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click arrives only as this.
    BoardDoubleClick(play_);
    ShowChanges();
}

void BoardView::keyPressEvent(QKeyEvent* event) {
    const std::optional<BoardKey> key = BoardKeyOf(event);
    if (!key) {
        QFrame::keyPressEvent(event);  // Tab, Enter, Escape and the shortcuts go on their way
        return;
    }
    // Holding Space down lifts or drops once, not on every repeat.
    if (*key == BoardKey::Space && event->isAutoRepeat()) return;
    // A Space that only shows the cursor neither lifts nor drops.
    const bool acts = *key == BoardKey::Space && play_.cursor.Visible();
    BoardKeyPress(play_, *key);
    ShowChanges(acts ? Operation::Space : Operation::Other);
}

void BoardView::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    BoardFocus(play_, true);
    PresentDrawn();
    // Qt tells assistive technology that the board has the focus once this handler returns;
    // the cursor's cell is announced after that, so that it is where a screen reader ends up.
    QMetaObject::invokeMethod(
        this, [this] { accessibility_.Announce(); }, Qt::QueuedConnection);
}

void BoardView::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    BoardFocus(play_, false);
    ShowChanges();
}

}  // namespace tessaly
