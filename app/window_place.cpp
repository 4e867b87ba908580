#include "app/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>

#include "platform/qt/desktop.h"

namespace tessaly {
namespace {

// The squared gap between two rectangles, 0 when they meet.
int64_t SquaredGap(const QRect& a, const QRect& b) {
    const int64_t dx = std::max<int64_t>(
        {0, int64_t{a.left()} - b.right() - 1, int64_t{b.left()} - a.right() - 1});
    const int64_t dy = std::max<int64_t>(
        {0, int64_t{a.top()} - b.bottom() - 1, int64_t{b.top()} - a.bottom() - 1});
    return dx * dx + dy * dy;
}

// `start` moved into [first, last - length]; to `first` when the length does not fit.
int Fit(int start, int length, int first, int extent) {
    return std::max(first, std::min(start, first + extent - length));
}

// Assumed for the title bar until the window manager has framed the window.
constexpr int kTitleBarPixels = 20;

// Places the frame now, and once more when the window manager has framed it: until then its
// frame's size is a guess. Goes with the window.
class FramePlacer final : public QObject {
  public:
    FramePlacer(QWidget& window, QPoint corner)
        : QObject(&window), window_(window), corner_(corner) {
        Place();
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Move &&
            window_.frameGeometry().size() != window_.size()) {
            window_.removeEventFilter(this);
            Place();
            deleteLater();
        }
        return false;
    }

  private:
    void Place() {
        const QRect frame = window_.frameGeometry();
        const int top = window_.geometry().top();
        const int titleHeight = top > frame.top() ? top - frame.top() : kTitleBarPixels;
        QList<QRect> screens;
        for (const QScreen* s : QGuiApplication::screens())
            screens.push_back(s->availableGeometry());
        const QPoint place = PlaceOnScreens(corner_, frame.size(), titleHeight, screens);
        if (place != frame.topLeft() && window_.windowHandle()) {
            window_.windowHandle()->setFramePosition(place);
        }
    }

    QWidget& window_;
    QPoint corner_;
};

}  // namespace

void PlaceFrameAt(QWidget& window, QPoint corner) {
    if (CanPlaceWindows()) new FramePlacer(window, corner);
}

QPoint PlaceOnScreens(QPoint corner, QSize frame, int titleHeight, const QList<QRect>& screens) {
    if (screens.isEmpty()) return corner;
    const int width = std::max(1, frame.width());
    const int height = std::max(1, titleHeight);
    const QRect title(corner, QSize(width, height));
    // Enough of the bar to take hold of beside its buttons: a third of it, and 48 pixels at least
    // (the whole bar when it is narrower), at least half its height.
    const int grabWidth = std::min(width, std::max(48, (width + 2) / 3));
    const int grabHeight = (height + 1) / 2;
    const QRect* nearest = &screens.front();
    for (const QRect& screen : screens) {
        const QRect shown = screen.intersected(title);
        if (shown.width() >= grabWidth && shown.height() >= grabHeight) return corner;
        if (SquaredGap(title, screen) < SquaredGap(title, *nearest)) nearest = &screen;
    }
    return {Fit(corner.x(), frame.width(), nearest->left(), nearest->width()),
            Fit(corner.y(), frame.height(), nearest->top(), nearest->height())};
}

}  // namespace tessaly
