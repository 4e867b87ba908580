#include "window/board_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <optional>

#include "platform/qt/painter_surface.h"
#include "platform/qt/text.h"
#include "platform/translation.h"
#include "view/board_painting.h"
#include "window/key_actions.h"

namespace tessaly {

BoardView::BoardView(Play& play, QtSurface& surface, QWidget* parent)
    : QFrame(parent),
      play_(play),
      surface_(surface),
      accessibility_(this, play),
      presenter_(play, surface, *this, accessibility_) {
    setObjectName(QStringLiteral("boardView"));
    // TRANSLATORS: the board as a screen reader names it: the whole 14 x 14 grid of cells.
    setAccessibleName(ToQString(C_("accessible", "Board")));
    setToolTip(
        ToQString(_("Board: the arrow keys, Home, End, Page Up and Page Down move the "
                    "cursor, Space lifts and drops a tile, Ctrl+Z undoes. F2, Shift+F2: the "
                    "next, the previous tile outside the play area; F3: the first empty cell; "
                    "F4: what is held. F1: help")));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardView::paintEvent(QPaintEvent* event) {
    const QRect inner = contentsRect();
    // The sunken border costs more to draw than the cells of a drag step: only when asked for.
    if (!inner.contains(event->rect())) QFrame::paintEvent(event);
    QPainter painter(this);
    const QImage& picture = surface_.Image();
    const qreal ratio = picture.devicePixelRatio();
    for (const QRect& asked : event->region()) {
        const QRect part = asked & inner;
        if (part.isEmpty()) continue;
        const QRectF source(part.translated(-inner.topLeft()));
        painter.drawImage(QRectF(part), picture,
                          QRectF(source.topLeft() * ratio, source.size() * ratio));
    }
    // The tile and the ring, where they meet what is painted; the painter keeps to the region.
    const QRect asked = event->rect().translated(-inner.topLeft());
    const auto meets = [&asked](int left, int top) {
        return asked.intersects(QRect(left, top, kCellPixels, kCellPixels));
    };
    Overlay over = presenter_.Over();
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
    Show(BoardPress(play_, p.x(), p.y()));
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = Inner(event);
    Show(BoardMove(play_, p.x(), p.y()));
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = Inner(event);
    Show(BoardRelease(play_, p.x(), p.y()));
}

void BoardView::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click arrives only as this.
    Show(BoardDoubleClick(play_));
}

void BoardView::keyPressEvent(QKeyEvent* event) {
    const std::optional<BoardKey> key = BoardKeyOf(event->key(), event->modifiers());
    if (!key) {
        QFrame::keyPressEvent(event);  // Tab, Enter, Escape and the shortcuts go on their way
        return;
    }
    // Holding Space down lifts or drops once, not on every repeat.
    if (*key == BoardKey::Space && event->isAutoRepeat()) return;
    Show(BoardKeyPress(play_, *key));
}

void BoardView::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    const Report report = BoardFocus(play_, true);
    Draw(report);
    // Qt tells assistive technology that the board has the focus once this handler returns;
    // the cursor's cell is announced after that, so that it is where a screen reader ends up.
    QMetaObject::invokeMethod(
        this, [this] { presenter_.Announce(Report{}); }, Qt::QueuedConnection);
}

void BoardView::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    Show(BoardFocus(play_, false));
}

}  // namespace tessaly
