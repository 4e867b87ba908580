// The floor that the board's painting is measured against: each operation of the view and
// window benchmarks done the cheapest way Qt offers, with every sprite and every text already
// rendered, so that drawing is nothing but one painter copy of a prepared image per sprite and
// per text, and presenting is repainting just the changed cells from a ready picture. The
// copies come from what the game's painting asks for, recorded once before the loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "bench/support/boards.h"
#include "bench/support/instructions.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/tile_sheets.h"
#include "play/board_input.h"
#include "play/play.h"
#include "tests/support/recording_surface.h"
#include "view/board_painting.h"

namespace tessaly {
namespace {

using bench::LargestBoard;
using bench::LoopInstructions;

// Widgets need the application object; it lives for the whole run.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "floor_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: torn down among the exit handlers, it would find Qt.s own statics gone.
    static const QApplication* const app = new QApplication(argc, argv);
    (void)app;
}

std::string Label(const char* name, int64_t dpr) {
    return std::string(name) + "/" + std::to_string(dpr);
}

// One painter copy: the source block of a prepared image to a point of the picture.
struct Copy {
    const QImage* image;
    QRectF source;
    QPointF at;
};
using Plan = std::vector<Copy>;

// The game's sheets and every text a recorded painting drew, rendered once at the ratio: texts
// in their font, size and colour on a transparent, premultiplied image, the fastest to blend.
class Prepared {
  public:
    explicit Prepared(double dpr) : dpr_(dpr) {
        for (int t = 0; t < kTileSets; ++t)
            sheets_[static_cast<size_t>(t)] = LoadTileSheet(t, dpr);
    }

    Plan PlanOf(const test::RecordingSurface& recorded) {
        Plan plan;
        for (const test::SurfaceCall& call : recorded.calls) {
            if (const auto* sprite = std::get_if<test::SpriteCopy>(&call)) {
                const QImage& sheet = sheets_[static_cast<size_t>(sprite->sheet)];
                const double side = 32 * sheet.devicePixelRatio();
                plan.push_back({&sheet, QRectF(sprite->sprite * side, 0, side, side),
                                QPointF(std::nearbyint(sprite->x), std::nearbyint(sprite->y))});
            } else if (const auto* text = std::get_if<test::DrawnText>(&call)) {
                const Text& t = TextFor(*text);
                plan.push_back({&t.image, QRectF(QPointF(0, 0), t.image.size()),
                                QPointF(text->left, text->top) + t.offset});
            }
        }
        return plan;
    }

  private:
    struct Text {
        QImage image;
        QPointF offset;  // of the image from the line's top-left
    };

    const Text& TextFor(const test::DrawnText& drawn) {
        const auto key = std::make_tuple(drawn.text, drawn.font, drawn.points, drawn.color.Value);
        if (const auto found = texts_.find(key); found != texts_.end()) return found->second;
        QFont font;
        if (const auto family = InstalledFamilyFor(QString::fromStdString(drawn.font)))
            font.setFamily(*family);
        font.setWeight(QFont::Bold);
        font.setPointSizeF(drawn.points);
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        probe.setDotsPerMeterX(3780);
        probe.setDotsPerMeterY(3780);
        const QFontMetricsF metrics(font, &probe);
        const QString text = QString::fromStdString(drawn.text);
        const QRectF ink = metrics.boundingRect(text).adjusted(-1, -1, 1, 1);
        QImage image(static_cast<int>(std::ceil(ink.width() * dpr_)),
                     static_cast<int>(std::ceil(ink.height() * dpr_)),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr_);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(QColor(drawn.color.Red(), drawn.color.Green(), drawn.color.Blue()));
            painter.drawText(-ink.topLeft(), text);
        }
        const QPointF offset(ink.left(), metrics.ascent() + ink.top());
        return texts_.emplace(key, Text{std::move(image), offset}).first->second;
    }

    double dpr_;
    TileSheetImages sheets_;
    std::map<std::tuple<std::string, std::string, int, uint32_t>, Text> texts_;
};

// The picture the copies land on, as the surface keeps one.
QImage Picture(double dpr) {
    QImage picture(static_cast<int>(448 * dpr), static_cast<int>(448 * dpr), QImage::Format_RGB32);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::black);
    return picture;
}

void Run(QPainter& painter, const Plan& plan) {
    for (const Copy& copy : plan)
        painter.drawImage(copy.at, *copy.image, copy.source);
}

// A whole operation recorded once and copied in every iteration.
void Floor(benchmark::State& state, const char* name, const BoardState& s,
           void (*paint)(const BoardState&, Surface&)) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(0));
    Prepared prepared(dpr);
    test::RecordingSurface recorded;
    paint(s, recorded);
    const Plan plan = prepared.PlanOf(recorded);
    QImage picture = Picture(dpr);
    QPainter painter(&picture);
    const LoopInstructions count(state, Label(name, state.range(0)));
    for (auto _ : state) {
        Run(painter, plan);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void BM_FloorPaintBoard(benchmark::State& state) {
    Floor(state, "BM_FloorPaintBoard", LargestBoard(),
          [](const BoardState& s, Surface& surface) { PaintBoard(s, surface); });
}
BENCHMARK(BM_FloorPaintBoard)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_FloorPaintSolvedBoard(benchmark::State& state) {
    BoardState s = LargestBoard();
    s.Result = Rating::Perfect;
    s.Theme = 3;
    Floor(state, "BM_FloorPaintSolvedBoard", s,
          [](const BoardState& b, Surface& surface) { PaintBoard(b, surface); });
}
BENCHMARK(BM_FloorPaintSolvedBoard)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_FloorDrawTallyCell(benchmark::State& state) {
    Floor(state, "BM_FloorDrawTallyCell", LargestBoard(),
          [](const BoardState& s, Surface& surface) {
              DrawCell(s, surface, s.AreaX2 + 1, s.AreaY1);
          });
}
BENCHMARK(BM_FloorDrawTallyCell)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The drag of the window benchmarks, one plan per step: the same cells and the same tile at
// the same places, for one sweep of the pointer once the sweep repeats itself.
std::vector<Plan> DragPlans(Prepared& prepared) {
    test::RecordingSurface recorded;
    Random random(42);
    Play g(recorded, random);
    g.game.Start({0, 13, 6, 6}, random);
    float x = 0, y = 0;
    if (bench::FirstTilePress(g.game.State, x, y)) BoardPress(g, x, y);
    std::vector<Plan> plans;
    x = bench::kDragStartX;
    for (bool secondSweep = false;;) {
        x = bench::NextDragX(x);
        if (x == bench::kDragStartX) {
            if (secondSweep) break;
            secondSweep = true;
        }
        recorded.calls.clear();
        BoardMove(g, x, bench::kDragY);
        if (secondSweep) plans.push_back(prepared.PlanOf(recorded));
    }
    return plans;
}

void BM_FloorDragStep(benchmark::State& state) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(0));
    Prepared prepared(dpr);
    const std::vector<Plan> plans = DragPlans(prepared);
    QImage picture = Picture(dpr);
    QPainter painter(&picture);
    size_t step = 0;
    const LoopInstructions count(state, Label("BM_FloorDragStep", state.range(0)));
    for (auto _ : state) {
        Run(painter, plans[step]);
        step = step + 1 == plans.size() ? 0 : step + 1;
    }
    benchmark::DoNotOptimize(picture.constBits());
}
BENCHMARK(BM_FloorDragStep)->Arg(1)->Arg(2);

// A bare widget showing a ready picture 2 pixels in from its top-left, where the board sits
// inside its border.
class PictureWidget final : public QWidget {
  public:
    PictureWidget(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const qreal ratio = picture_.devicePixelRatio();
        for (const QRect& r : event->region()) {
            const QRectF source(r.translated(-2, -2));
            painter.drawImage(QRectF(r), picture_,
                              QRectF(source.topLeft() * ratio, source.size() * ratio));
        }
    }

  private:
    const QImage& picture_;
};

// Repaints the cells and the tile of each drag step, and nothing else, at the screen's ratio.
void BM_FloorPresentDragStep(benchmark::State& state) {
    EnsureApplication();
    QWidget window;
    window.setFixedSize(452, 452);
    const auto dpr = static_cast<int64_t>(window.devicePixelRatio());
    Prepared prepared(static_cast<double>(dpr));
    // One rectangle per step round the cells and the tile it drew.
    std::vector<QRect> changed;
    for (const Plan& plan : DragPlans(prepared)) {
        QRect box;
        for (const Copy& copy : plan)
            box |= QRectF(copy.at, copy.source.size() / copy.image->devicePixelRatio())
                       .toAlignedRect() &
                   QRect(0, 0, 448, 448);
        changed.push_back(box.translated(2, 2));
    }
    const QImage picture = Picture(static_cast<double>(dpr));
    auto* shown = new PictureWidget(picture, &window);
    shown->setGeometry(0, 0, 452, 452);
    window.show();
    QApplication::processEvents();
    size_t step = 0;
    const LoopInstructions count(state, Label("BM_FloorPresentDragStep", dpr));
    for (auto _ : state) {
        shown->update(changed[step]);
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
        step = step + 1 == changed.size() ? 0 : step + 1;
    }
    state.SetLabel("dpr " + std::to_string(dpr));
}
BENCHMARK(BM_FloorPresentDragStep);

}  // namespace
}  // namespace tessaly
