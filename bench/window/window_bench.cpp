// The operations of play (bench/support/operations.h), each two ways: drawn, each report taken
// to the redraw rule on the board's surface as the window's presenter takes it, with no widget
// ("Drawn"); and presented, in the game's real window on
// the offscreen platform, from the mouse event, key, action or list choice that makes it to the
// pixels in the window's backing store, posted events taken as the event loop takes them
// ("Presented"). The drawn rows take the ratio as their argument; the presented ones run at the
// screen's ratio (QT_SCALE_FACTOR=1.5 makes one of 1.5).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/boards.h"
#include "bench/support/instructions.h"
#include "bench/support/operations.h"
#include "game/puzzle.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "play/board_input.h"
#include "play/board_keys.h"
#include "play/play.h"
#include "window/board_view.h"
#include "window/main_window.h"
#include "window/view_settings.h"

namespace tessaly {
namespace {

using bench::Key;
using bench::Operation;

// Widgets need the application object; it lives for the whole run.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "window_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: torn down among the exit handlers, it would find Qt's own statics gone.
    static const QApplication* const app = new QApplication(argc, argv);
    (void)app;
}

Settings LargestLists() {
    return {bench::kLargestLists[0], bench::kLargestLists[1], bench::kLargestLists[2],
            bench::kLargestLists[3]};
}

BoardKey BoardKeyOf(Key key) {
    return key == Key::Left    ? BoardKey::Left
           : key == Key::Right ? BoardKey::Right
                               : BoardKey::Space;
}

// The keys that take a shown cursor from `from` to `to`: to the board's top-left corner, then
// along and down.
std::vector<BoardKey> CursorKeys(Cell from, Cell to) {
    std::vector<BoardKey> keys;
    if (from.X != 0) keys.push_back(BoardKey::RowStart);
    if (from.Y != 0) keys.push_back(BoardKey::ColumnTop);
    keys.insert(keys.end(), static_cast<size_t>(to.X), BoardKey::Right);
    keys.insert(keys.end(), static_cast<size_t>(to.Y), BoardKey::Down);
    return keys;
}

// The game in play on its surface, every tile set loaded: each operation and the redraw of its
// report, and no more.
class Drawn {
  public:
    explicit Drawn(double dpr) : surface_(sheets_, dpr) {
        for (int t = 0; t < kTileSets; ++t)
            sheets_[static_cast<size_t>(t)] = LoadTileSheet(t, dpr);
        Show(Begin(play_, LargestLists()));
    }

    const BoardState& Board() const { return play_.Board(); }
    void Press(float x, float y) { Show(BoardPress(play_, x, y)); }
    void Move(float x, float y) { Show(BoardMove(play_, x, y)); }
    void Release(float x, float y) { Show(BoardRelease(play_, x, y)); }
    void Undo() { Show(tessaly::Undo(play_)); }
    void Redo() { Show(tessaly::Redo(play_)); }
    void Deal() { Show(tessaly::Deal(play_)); }
    void TileSet(int16_t set) { Show(ChooseTileSet(play_, set)); }
    void KeyPress(Key key) { Show(BoardKeyPress(play_, BoardKeyOf(key))); }
    void FocusBoard() { Show(BoardFocus(play_, true)); }
    void CursorAt(Cell cell) {
        for (const BoardKey key : CursorKeys(play_.Cursor().At(), cell))
            Show(BoardKeyPress(play_, key));
    }

  private:
    void Show(const Report& report) {
        if (report.Afresh) shown_.Forget();
        Redraw(surface_, shown_, play_.Picture());
    }

    TileSheetImages sheets_;
    QtSurface surface_;
    Random random_{42};
    Play play_{random_};
    DrawState shown_;
};

// The game's window, shown and active, with the benchmarks' board dealt in it. Each operation
// arrives as it does from the player and is shown at once.
class Presented {
  public:
    Presented() {
        window_.Load();
        window_.activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != &window_; ++i)
            QApplication::processEvents();
        Random random(42);
        BoardState dealt;
        NewGame(dealt, LargestLists(), random);
        Play& play = window_.CurrentPlay();
        board_->Show(Resume(play, dealt, LargestLists()));
        // Every tile set shown once, as Drawn loads every sheet and the floor draws every cell
        // at its start: a tile set's sheet is decoded when it is first shown.
        for (int16_t set = kTileSets - 1; set >= 0; --set)
            TileSet(set);
        board_->Show(RepaintBoard(play));
        Flush();
    }

    // The screen's ratio as the labels write it: 1, 1.25, 1.5, 2, 3.
    std::string Ratio() const {
        char text[16];
        std::snprintf(text, sizeof text, "%g", board_->devicePixelRatioF());
        return text;
    }
    const BoardState& Board() { return window_.CurrentPlay().Board(); }
    void Press(float x, float y) {
        down_ = true;
        Mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
    }
    void Move(float x, float y) { Mouse(QEvent::MouseMove, x, y, Qt::NoButton); }
    void Release(float x, float y) {
        down_ = false;
        Mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
    }
    void Undo() { Trigger("undoAction"); }
    void Redo() { Trigger("redoAction"); }
    void Deal() {
        start_->click();
        Flush();
    }
    void TileSet(int16_t set) {
        tileSets_->setCurrentIndex(set);
        Flush();
    }
    void KeyPress(Key key) {
        SendKey(key == Key::Left    ? Qt::Key_Left
                : key == Key::Right ? Qt::Key_Right
                                    : Qt::Key_Space);
    }
    void FocusBoard() {
        board_->setFocus(Qt::OtherFocusReason);
        Flush();
    }
    void CursorAt(Cell cell) {
        for (const BoardKey key : CursorKeys(window_.CurrentPlay().Cursor().At(), cell))
            SendKey(key == BoardKey::RowStart    ? Qt::Key_Home
                    : key == BoardKey::ColumnTop ? Qt::Key_PageUp
                    : key == BoardKey::Right     ? Qt::Key_Right
                                                 : Qt::Key_Down);
    }

  private:
    // Every posted event, as the event loop takes them when it next runs: the widget's repaint
    // and the window's flush.
    static void Flush() { QCoreApplication::sendPostedEvents(); }

    void SendKey(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(board_, &press);
        Flush();
    }

    void Mouse(QEvent::Type type, float x, float y, Qt::MouseButton button) {
        const QPointF local = QPointF(x, y) + QPointF(board_->contentsRect().topLeft());
        QMouseEvent event(type, local, board_->mapToGlobal(local), button,
                          down_ ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(board_, &event);
        Flush();
    }
    void Trigger(const char* name) {
        window_.findChild<QAction*>(QString::fromLatin1(name))->trigger();
        Flush();
    }

    MainWindow window_;
    BoardView* board_ = window_.findChild<BoardView*>(QStringLiteral("boardView"));
    QPushButton* start_ = window_.findChild<QPushButton*>(QStringLiteral("startButton"));
    QComboBox* tileSets_ = window_.findChild<QComboBox*>(QStringLiteral("tileSetList"));
    bool down_ = false;
};

void BM_Drawn(benchmark::State& state, Operation op, const char* name) {
    EnsureApplication();
    Drawn drawn(static_cast<double>(state.range(0)));
    bench::RunOperation(state, drawn, op,
                        std::string("BM_Drawn") + name + "/" + std::to_string(state.range(0)));
}

void BM_Presented(benchmark::State& state, Operation op, const char* name) {
    EnsureApplication();
    Presented presented;
    bench::RunOperation(state, presented, op,
                        std::string("BM_Presented") + name + "/" + presented.Ratio());
    state.SetLabel("dpr " + presented.Ratio());
}

// The game's window at a zoom, the benchmarks' board dealt in it; the screen must hold it (the
// offscreen platform's big_screen.json). Each step there and back arrives as the key does.
class Zoomed {
  public:
    explicit Zoomed(double zoom) {
        window_.Load();
        window_.activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != &window_; ++i)
            QApplication::processEvents();
        Random random(42);
        BoardState dealt;
        NewGame(dealt, LargestLists(), random);
        board_->Show(Resume(window_.CurrentPlay(), dealt, LargestLists()));
        To(zoom);
    }
    bool To(double zoom) {
        window_.ZoomTo(zoom);
        QCoreApplication::sendPostedEvents();
        return window_.Zoom() == zoom;
    }
    // Every cell of the board drawn again, and the whole window presented, as after it was
    // covered.
    void RepaintAll() {
        board_->Show(RepaintBoard(window_.CurrentPlay()));
        window_.update();
        QCoreApplication::sendPostedEvents();
    }
    std::string Ratio() const {
        char text[32];
        std::snprintf(text, sizeof text, "%g", board_->Scale().Ratio());
        return text;
    }

  private:
    MainWindow window_;
    BoardView* board_ = window_.findChild<BoardView*>(QStringLiteral("boardView"));
};

constexpr double kZoomFrom[] = {1, 1, 1.25, 1.5, 2, 2.5};  // the step below each of kZoomSteps

// A step of the zoom up to kZoomSteps[range(0)], the window and its board drawn again and
// presented; the step back down is not counted.
void BM_ZoomStep(benchmark::State& state) {
    EnsureApplication();
    const auto to = static_cast<size_t>(state.range(0));
    Zoomed zoomed(kZoomFrom[to]);
    if (!zoomed.To(kZoomSteps[to]) || !zoomed.To(kZoomFrom[to])) {
        state.SkipWithError("the screen does not hold the zoom (big_screen.json)");
        return;
    }
    zoomed.To(kZoomSteps[to]);
    const std::string label = "BM_ZoomStep/" + zoomed.Ratio();
    {
        const bench::LoopInstructions count(state, label);
        for (auto _ : state) {
            {
                const bench::NotMeasured back(state);
                zoomed.To(kZoomFrom[to]);
            }
            zoomed.To(kZoomSteps[to]);
        }
    }
    state.SetLabel("ratio " + zoomed.Ratio());
}
BENCHMARK(BM_ZoomStep)->DenseRange(1, 5);

// The whole window at that zoom drawn again and presented.
void BM_ZoomedFullRepaint(benchmark::State& state) {
    EnsureApplication();
    const auto at = static_cast<size_t>(state.range(0));
    Zoomed zoomed(kZoomSteps[at]);
    const std::string label = "BM_ZoomedFullRepaint/" + zoomed.Ratio();
    {
        const bench::LoopInstructions count(state, label);
        for (auto _ : state)
            zoomed.RepaintAll();
    }
    state.SetLabel("ratio " + zoomed.Ratio());
}
BENCHMARK(BM_ZoomedFullRepaint)->DenseRange(1, 5);

const bool kRegistered = [] {
    for (const bench::NamedOperation& op : bench::kOperations) {
        benchmark::RegisterBenchmark((std::string("BM_Drawn") + op.Name).c_str(), BM_Drawn, op.Op,
                                     op.Name)
            ->Arg(1)
            ->Arg(2);
        benchmark::RegisterBenchmark((std::string("BM_Presented") + op.Name).c_str(), BM_Presented,
                                     op.Op, op.Name);
    }
    return true;
}();

}  // namespace
}  // namespace tessaly
