#include "window/board_view.h"

#include <QtWidgets/qdrawutil.h>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyleOption>
#include <QToolTip>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/qt/text.h"
#include "platform/translation.h"
#include "view/board_painting.h"
#include "window/key_actions.h"

namespace tessaly {

namespace {

// Whole numbers that a product of doubles may miss by a rounding error.
int FloorOf(double v) {
    return static_cast<int>(std::floor(v + 1e-9));
}
int CeilOf(double v) {
    return static_cast<int>(std::ceil(v - 1e-9));
}

}  // namespace

int BoardScale::Border() const {
    return OnDevice(BoardView::kBorder);
}

int BoardScale::Picture() const {
    return static_cast<int>(std::ceil(kBoardPixels * Ratio()));
}

int BoardScale::Side() const {
    int side = CeilOf(DeviceSide() / Desktop);
    while (side * Desktop < DeviceSide() - 1e-9)
        ++side;
    return side;
}

QRect BoardScale::WidgetRect(const QRect& board) const {
    // Out to whole device pixels: at a ratio such as 1.5 a rectangle of odd pixels would repaint
    // only part of its edge's device pixels, and leave the rest as they were. To a step of board
    // pixels that is a whole number of device pixels, whole cells at worst.
    const double ratio = Ratio();
    int step = 1;
    while (step < kCellPixels && step * ratio != std::floor(step * ratio))
        step *= 2;
    const auto down = [step](int v) {
        return v >= 0 ? v / step * step : -((-v + step - 1) / step * step);
    };
    const auto up = [&down, step](int v) { return -down(-v); };
    const double border = Border();
    const double x0 = border + down(board.left()) * ratio;
    const double y0 = border + down(board.top()) * ratio;
    const double x1 = border + up(board.right() + 1) * ratio;
    const double y1 = border + up(board.bottom() + 1) * ratio;
    return QRect(QPoint(FloorOf(x0 / Desktop), FloorOf(y0 / Desktop)),
                 QPoint(CeilOf(x1 / Desktop) - 1, CeilOf(y1 / Desktop) - 1));
}

BoardView::BoardView(Play& play, QtSurface& surface, QWidget* parent)
    : QFrame(parent),
      play_(play),
      surface_(&surface),
      accessibility_(this, play),
      presenter_(play, surface, *this, accessibility_) {
    setObjectName(QStringLiteral("boardView"));
    // TRANSLATORS: the board as a screen reader names it: the whole 14 x 14 grid of cells.
    setAccessibleName(ToQString(C_("accessible", "Board")));

    // The frame's own line sets where its contents start at no zoom; the border itself is
    // painted here, in device pixels, as wide on every side.
    const char* tip =
        // TRANSLATORS: the board's tooltip, shown over the settings row; keep it one short line.
        _("Drag a tile into the play area; right-click beside the board for the menu; F1 for help");
    setToolTip(ToQString(tip));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    scale_.Desktop = devicePixelRatioF();
}

void BoardView::UseSurface(QtSurface& surface, DrawState& shown) {
    surface_ = &surface;
    presenter_.Use(surface, shown);
    Draw(Report{});
    update();
}

void BoardView::SetScale(const BoardScale& scale) {
    scale_ = scale;
    setFixedSize(scale_.Side(), scale_.Side());
    update();
}

void BoardView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // In device pixels: the painter's high-DPI scale undone, so that the picture, made at the
    // widget's own ratio, is copied as it stands and never through a scaling blit.
    const double desktop = scale_.Desktop;
    if (desktop != 1) painter.setWorldTransform(QTransform::fromScale(1 / desktop, 1 / desktop));
    const int border = scale_.Border();
    const QRect inner(border, border, scale_.Picture(), scale_.Picture());
    const QImage& picture = surface_->DeviceImage();
    QRect asked;
    bool beyond = false;
    // Qt copies rows only under a clip of one rectangle; under a region of several it fills each
    // row through its span functions, shared out to its thread pool, many times slower: each
    // part under a clip of its own, the region's again for the border and the tile.
    const QRegion& region = event->region();
    const bool parts = region.rectCount() > 1;
    for (const QRect& logical : region) {
        const QRect device(
            QPoint(FloorOf(logical.left() * desktop), FloorOf(logical.top() * desktop)),
            QPoint(CeilOf((logical.right() + 1) * desktop) - 1,
                   CeilOf((logical.bottom() + 1) * desktop) - 1));
        asked |= device;
        // The sunken border costs more to draw than the cells of a drag step: only when asked for.
        beyond = beyond || !Contains(inner, device);
        const QRect shown = device & inner;
        if (shown.isEmpty()) continue;
        if (parts) painter.setClipRect(shown);
        painter.drawImage(shown.topLeft(), picture, shown.translated(-border, -border));
    }
    if (parts) painter.setClipping(false);
    if (beyond) PaintBorder(painter, asked);
    // The tile and the ring, where they meet what is painted; the painter keeps to the region.
    const auto meets = [&](int left, int top) {
        return asked.intersects(
            QRect(QPoint(scale_.OnDevice(kBorder + left), scale_.OnDevice(kBorder + top)),
                  QPoint(scale_.OnDevice(kBorder + left + kCellPixels) - 1,
                         scale_.OnDevice(kBorder + top + kCellPixels) - 1)));
    };
    Overlay over = presenter_.Over();
    if (over.HeldTile && !meets(over.HeldTile->X, over.HeldTile->Y)) over.HeldTile.reset();
    if (over.Ring && !meets(over.Ring->X * kCellPixels, over.Ring->Y * kCellPixels))
        over.Ring.reset();
    if (!over.HeldTile && !over.Ring) return;
    DeviceSurface surface(painter, surface_->Sheets(), flatSheets_, kBorder, scale_.Ratio(), inner);
    DrawOverlay(surface, over);
}

void BoardView::PaintBorder(QPainter& painter, const QRect& device) {
    const int side = scale_.DeviceSide();
    const int border = scale_.Border();
    QStyleOption option;
    option.initFrom(this);
    const QPalette& palette = option.palette;
    const QRgb dark = palette.dark().color().rgb(), light = palette.light().color().rgb(),
               back = palette.window().color().rgb();
    // As the style draws a sunken panel, in whole device pixels; made once for each size and
    // palette, so that a zoom step back to a size met before draws none again.
    const auto made = std::find_if(borders_.begin(), borders_.end(), [&](const Border& b) {
        return b.side == side && b.width == border && b.dark == dark && b.light == light &&
               b.back == back;
    });
    if (made == borders_.end()) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(back);
        QPainter drawing(&image);
        qDrawShadePanel(&drawing, 0, 0, side, side, palette, true, border);
        drawing.end();
        if (borders_.size() == kBordersKept) borders_.pop_back();
        borders_.insert(borders_.begin(), Border{side, border, dark, light, back, image});
    } else if (made != borders_.begin()) {
        std::rotate(borders_.begin(), made, made + 1);
    }
    const QImage& image = borders_.front().image;
    const QRect strips[] = {{0, 0, side, border},
                            {0, side - border, side, border},
                            {0, border, border, side - 2 * border},
                            {side - border, border, border, side - 2 * border}};
    for (const QRect& strip : strips) {
        const QRect shown = strip & device;
        if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), image, shown);
    }
    // A widget of whole logical pixels may end a device pixel past the board: the window's
    // colour there.
    const QRect widget(0, 0, CeilOf(width() * scale_.Desktop), CeilOf(height() * scale_.Desktop));
    const QRect past[] = {QRect(side, 0, widget.width() - side, widget.height()),
                          QRect(0, side, side, widget.height() - side)};
    for (const QRect& r : past) {
        const QRect shown = r & device;
        if (!shown.isEmpty()) painter.fillRect(shown, palette.window());
    }
}

QPointF BoardView::Inner(const QMouseEvent* event) const {
    return BoardPoint(event->position());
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

bool BoardView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QFrame::event(event);
    // Over the settings row, never over the play area that the pointer rests on: Qt puts a tip
    // a little below and right of the point it is given, and above it only at the screen's edge.
    const QWidget* window = this->window();
    const QPoint row = window->mapToGlobal(QPoint(0, 0));
    const QPoint at(mapToGlobal(QPoint(0, 0)).x(), row.y());
    QToolTip::showText(at, toolTip(), this, rect());
    return true;
}

void BoardView::contextMenuEvent(QContextMenuEvent* event) {
    // A right click on the board lifted a tile, as every button does; only the keyboard's menu
    // request goes on to the window.
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->accept();
    } else {
        event->ignore();
    }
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
