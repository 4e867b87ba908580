#pragma once

#include <QFrame>
#include <QImage>
#include <QRect>
#include <vector>

#include "platform/dimensions.h"
#include "platform/qt/device_surface.h"
#include "platform/qt/qt_surface.h"
#include "play/play.h"
#include "window/board_accessibility.h"
#include "window/presenter.h"

class QAction;

namespace tessaly {

// Where the board lies in its widget at a desktop's ratio and a zoom, in device pixels: the
// widget shows the board's 448 pixels inside a border of 2 as 452 units of desktop x zoom device
// pixels each, every coordinate rounded as Qt rounds a logical one, and the border as wide on
// every side as on the first.
struct BoardScale {
    double Desktop = 1;  // the screen's device pixel ratio
    double Zoom = 1;

    double Ratio() const { return Desktop * Zoom; }
    // A coordinate of the widget in board units (the board's pixels, its border before them).
    int OnDevice(double units) const { return OnDevicePixel(units, Ratio()); }
    int Border() const;   // each side
    int Picture() const;  // the board's side
    int DeviceSide() const { return Picture() + 2 * Border(); }
    // The widget's side in logical pixels: enough for DeviceSide() device pixels.
    int Side() const;
    // A rectangle of the board's pixels as the widget's logical pixels that hold its device
    // pixels (as the board's picture places them), first widened to the grid of board pixels
    // that are whole device pixels.
    QRect WidgetRect(const QRect& board) const;
};

// The board on the screen: shows the surface's retained picture inside a sunken border with the
// held tile and the cursor's ring drawn over it, all in device pixels, turns pointer events and
// keys into the board's operations, and is an accessible table. Zoomed, it is that many times
// larger, drawn at the device ratio desktop x zoom.
class BoardView final : public QFrame {
  public:
    static constexpr int kBorder = 2;  // the sunken border, each side, in board pixels
    static constexpr int kSide = kBoardPixels + 2 * kBorder;

    BoardView(Play& play, QtSurface& surface, QWidget* parent);

    // What an operation of play did, shown: drawn, told to assistive technology, and the undo
    // and redo actions set as the history now stands (see Presenter).
    void Show(const Report& report) { presenter_.Show(report); }
    // The same, with assistive technology told nothing.
    void Draw(const Report& report) { presenter_.Draw(report); }
    void FollowHistoryWith(QAction* undo, QAction* redo) {
        presenter_.FollowHistoryWith(undo, redo);
    }
    // Draws the numbers and the cursor's ring in `style` from now on, starting at once.
    void UseNumberStyle(NumberStyle style) {
        presenter_.UseNumberStyle(style);
        Draw(Report{});
    }
    // Where what each operation did is said to a screen reader.
    void SpeakThrough(Speech* speech) { accessibility_.SpeakThrough(speech); }

    // Shows from now on the picture of `surface`, which shows `shown`, and draws what differs
    // from the play as it stands (the board at another ratio, kept from when it was in use).
    void UseSurface(QtSurface& surface, DrawState& shown);

    // The scale the board is drawn at; the widget takes the size it needs. The surface's picture
    // is the caller's to make at Scale().Ratio().
    void SetScale(const BoardScale& scale);
    const BoardScale& Scale() const { return scale_; }
    // A point of the widget on the board, in the board's pixels.
    QPointF BoardPoint(QPointF local) const {
        return local / scale_.Zoom - QPointF(kBorder, kBorder);
    }
    // The board's top-left pixel in the widget's logical pixels.
    QPointF BoardOrigin() const { return QPointF(kBorder, kBorder) * scale_.Zoom; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QPointF Inner(const QMouseEvent* event) const;
    // The sunken border and, past it, any device pixel of the widget that the board does not
    // cover, where the painter's region reaches them.
    void PaintBorder(QPainter& painter, const QRect& device);

    Play& play_;
    QtSurface* surface_;
    BoardAccessibility accessibility_;
    Presenter presenter_;
    BoardScale scale_;
    FlatSheets flatSheets_;
    // The border drawn at ratio 1, for the sizes and palettes last used, the latest first.
    struct Border {
        int side, width;
        QRgb dark, light, back;
        QImage image;
    };
    static constexpr size_t kBordersKept = 4;
    std::vector<Border> borders_;
};

}  // namespace tessaly
