// The floor that the board's drawing and presenting are measured against: the same operations
// done with nothing but copies, by code of its own that calls none of the game's drawing. At its
// start it draws, with plain QPainter calls, every cell the board can show as one opaque image
// (the sprite, and on a clue or tally face its number) and the two banners of each tile set.
// It keeps the board as one image; an operation asks the game's rules (game/) what the board now
// is, copies just the cells whose kind, number or tile set changed (and those under the banner
// when it or a cell beneath it changed, then the banner), and presents just those cells. The
// held tile and the cursor's ring are drawn over the board when the widget paints, so a motion
// copies the tile's old and new rectangles and nothing else.
//
// The operations are those of bench/support/operations.h, drawn ("BM_FloorDrawn": the board
// image only) or presented ("BM_FloorPresented": in a widget of the board's size inside a window
// of the game's, from the mouse event or key that makes them to the window's backing store), and
// the repaints of bench/view: the whole board of a known deal or of a new one, a solved board,
// one cell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/boards.h"
#include "bench/support/instructions.h"
#include "bench/support/operations.h"
#include "game/game.h"
#include "game/puzzle.h"
#include "platform/qt/fonts.h"
#include "platform/qt/tile_sheets.h"

namespace tessaly {
namespace {

using bench::Key;
using bench::LoopInstructions;
using bench::Operation;

constexpr int kSide = 32;       // a cell, in logical pixels
constexpr int kCells = 14;      // a side of the board, in cells
constexpr int kInset = 2;       // the board inside its border
constexpr int kMaxNumber = 72;  // clues and tallies lie in -72 to 72
constexpr int kFaceSprite = 12;

// Widgets need the application object; it lives for the whole run.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "floor_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: torn down among the exit handlers, it would find Qt's own statics gone.
    static const QApplication* const app = new QApplication(argc, argv);
    (void)app;
}

Settings LargestLists() {
    return {bench::kLargestLists[0], bench::kLargestLists[1], bench::kLargestLists[2],
            bench::kLargestLists[3]};
}

QImage Blank(int width, int height, double dpr, QImage::Format format) {
    QImage image(static_cast<int>(std::lround(width * dpr)),
                 static_cast<int>(std::lround(height * dpr)), format);
    image.setDevicePixelRatio(dpr);
    image.setDotsPerMeterX(3780);  // 96 dpi: points become pixels as the board's do
    image.setDotsPerMeterY(3780);
    return image;
}

QFont FontOf(const char16_t* name, int points) {
    QFont font;
    if (const std::optional<QString> family = InstalledFamilyFor(QString::fromUtf16(name)))
        font.setFamily(*family);
    font.setWeight(QFont::Bold);
    font.setPointSize(points);
    return font;
}

// Every cell the board can show, drawn once as an opaque image at one ratio, and the banners.
class Cells {
  public:
    explicit Cells(double dpr) : dpr_(dpr) {
        const QFont number = FontOf(u"ＭＳ Ｐゴシック", 10);
        for (int t = 0; t < kTileSets; ++t) {
            const QImage sheet = LoadTileSheet(t, dpr);
            const double side = kSide * sheet.devicePixelRatio();
            for (int s = 0; s < kSpritesPerSheet; ++s) {
                QImage cell = sheet.copy(QRectF(s * side, 0, side, side).toRect());
                cell.setDevicePixelRatio(dpr);
                sprites_[static_cast<size_t>(t)][static_cast<size_t>(s)] = cell;
            }
            const QImage& face = sprites_[static_cast<size_t>(t)][kFaceSprite];
            for (int colour = 0; colour < 3; ++colour) {
                for (int n = -kMaxNumber; n <= kMaxNumber; ++n) {
                    QImage cell = face.copy();
                    cell.setDotsPerMeterX(3780);
                    cell.setDotsPerMeterY(3780);
                    QPainter painter(&cell);
                    painter.setFont(number);
                    painter.setPen(QColor::fromRgb(kColours[colour]));
                    const QString text = QString::number(n);
                    const QFontMetricsF metrics(number, &cell);
                    painter.drawText(
                        QPointF(16 - std::round(metrics.horizontalAdvance(text)) / 2,
                                16 - std::round(metrics.height()) / 2 + metrics.ascent()),
                        text);
                    painter.end();
                    numbers_[Index(t, colour, n)] = cell;
                }
            }
        }
        static constexpr const char16_t* kBannerFonts[] = {u"Lucida Handwriting", u"Westminster",
                                                           u"Matisse ITC", u"Comic Sans MS",
                                                           u"Copperplate Gothic Bold"};
        static constexpr QRgb kBannerColours[] = {0xF0E0A0, 0xA0A0A0, 0xA0E040, 0xE0C080, 0xFFFFFF};
        for (int t = 0; t < kTileSets; ++t) {
            const QFont font = InstalledFamilyFor(QString::fromUtf16(kBannerFonts[t]))
                                   ? FontOf(kBannerFonts[t], 26)
                                   : FontOf(u"ＭＳ Ｐゴシック", 26);
            for (const int rating : {1, 2}) {
                const QString text =
                    rating == 1 ? QStringLiteral("CLEAR!!") : QStringLiteral("Perfect!!");
                QImage probe = Blank(1, 1, dpr, QImage::Format_ARGB32_Premultiplied);
                const QFontMetricsF metrics(font, &probe);
                // Room for ink past the measures of a slanted face.
                const QRectF box = metrics.boundingRect(text).adjusted(-8, -8, 8, 8);
                QImage image = Blank(static_cast<int>(std::ceil(box.width())),
                                     static_cast<int>(std::ceil(box.height())), dpr,
                                     QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                painter.setFont(font);
                painter.setPen(QColor::fromRgb(kBannerColours[t]));
                painter.drawText(-box.topLeft(), text);
                painter.end();
                // From the banner's centre to the image's top-left.
                const QPointF offset(
                    -std::round(metrics.horizontalAdvance(text)) / 2 + box.left(),
                    -std::round(metrics.height()) / 2 + metrics.ascent() + box.top());
                banners_[static_cast<size_t>(t)][static_cast<size_t>(rating - 1)] = {image, offset};
            }
        }
    }

    double Ratio() const { return dpr_; }

    // What cell (x, y) of the board shows.
    const QImage& Of(const BoardState& s, int x, int y) const {
        const int sheet = s.Theme >= 0 && s.Theme < kTileSets ? s.Theme : 0;
        const int16_t n = s.Num(x, y);
        switch (s.Kind(x, y)) {
            case CellKind::Tile:
                return Sprite(sheet, n >= 0 && n <= 9 ? n : 10);
            case CellKind::Hole:
                return Sprite(sheet, 11);
            case CellKind::Corner:
                return Sprite(sheet, 13);
            case CellKind::Clue:
                return numbers_[Index(sheet, 0, n)];
            case CellKind::Tally:
                return numbers_[Index(sheet, n < 0 ? 1 : n > 0 ? 2 : 0, n)];
            default:
                return Sprite(sheet, 10);
        }
    }
    const QImage& Sprite(int sheet, int sprite) const {
        return sprites_[static_cast<size_t>(sheet)][static_cast<size_t>(sprite)];
    }

    struct Banner {
        QImage image;
        QPointF offset;
    };
    const Banner& BannerOf(int sheet, Rating rating) const {
        return banners_[static_cast<size_t>(sheet)][rating == Rating::Cleared ? 0 : 1];
    }

  private:
    static constexpr QRgb kColours[] = {0x000000, 0xFF0000, 0x0000FF};  // black, red, blue
    static constexpr int kNumbers = 2 * kMaxNumber + 1;
    static size_t Index(int sheet, int colour, int n) {
        return static_cast<size_t>((sheet * 3 + colour) * kNumbers + n + kMaxNumber);
    }

    double dpr_;
    std::array<std::array<QImage, kSpritesPerSheet>, kTileSets> sprites_;
    std::vector<QImage> numbers_ = std::vector<QImage>(kTileSets * 3 * kNumbers);
    std::array<std::array<Banner, 2>, kTileSets> banners_;
};

// The cells of one ratio, drawn once in the program's run.
const Cells& CellsAt(double dpr) {
    static std::vector<std::unique_ptr<Cells>> made;
    for (const std::unique_ptr<Cells>& cells : made) {
        if (cells->Ratio() == dpr) return *cells;
    }
    return *made.emplace_back(std::make_unique<Cells>(dpr));
}

QRect CellRect(int x, int y) {
    return {x * kSide, y * kSide, kSide, kSide};
}

// The board as one image, and the board it shows.
class BoardImage {
  public:
    explicit BoardImage(const Cells& cells)
        : cells_(cells),
          image_(Blank(kCells * kSide, kCells * kSide, cells.Ratio(), QImage::Format_RGB32)) {
        image_.fill(Qt::black);
        painter_.begin(&image_);
    }

    const QImage& Image() const { return image_; }
    void Forget() { known_ = false; }

    // Copies the cells that changed since the board last shown, and says where.
    QRegion Show(const BoardState& s) {
        std::array<uint16_t, kCells> rows{};  // the cells to copy, a bit each
        const bool all = !known_ || s.Theme != shown_.Theme;
        for (int y = 0; y < kCells; ++y) {
            for (int x = 0; x < kCells; ++x) {
                if (all || s.Kind(x, y) != shown_.Kind(x, y) || s.Num(x, y) != shown_.Num(x, y))
                    rows[static_cast<size_t>(y)] |= static_cast<uint16_t>(1u << x);
            }
        }
        // The banner over its cells: when it or a cell under it changed, all of them again
        // beneath the banner as it now is.
        const std::optional<QRect> banner = BannerRect(s);
        const bool bannerChanged =
            !known_ || banner != bannerShown_ || (banner && (s.Result != shown_.Result));
        QRect under;
        for (const std::optional<QRect>& r : {bannerShown_, banner}) {
            if (r) under |= *r;
        }
        bool redrawUnder = bannerChanged;
        const int x0 = under.left() / kSide, x1 = under.right() / kSide;
        const int y0 = under.top() / kSide, y1 = under.bottom() / kSide;
        if (!under.isEmpty()) {
            const auto span = static_cast<uint16_t>(((1u << (x1 - x0 + 1)) - 1) << x0);
            for (int y = y0; y <= y1 && !redrawUnder; ++y)
                redrawUnder = (rows[static_cast<size_t>(y)] & span) != 0;
            if (redrawUnder && bannerShown_) {
                for (int y = y0; y <= y1; ++y)
                    rows[static_cast<size_t>(y)] |= span;
            }
        }

        QRegion changed;
        for (int y = 0; y < kCells; ++y) {
            const uint16_t row = rows[static_cast<size_t>(y)];
            for (int x = 0; x < kCells; ++x) {
                if (!(row & (1u << x))) continue;
                painter_.drawImage(QPoint(x * kSide, y * kSide), cells_.Of(s, x, y));
            }
            // Runs of changed cells, one rectangle each.
            for (int x = 0; x < kCells;) {
                if (!(row & (1u << x))) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end + 1 < kCells && (row & (1u << (end + 1))))
                    ++end;
                changed += QRect(x * kSide, y * kSide, (end - x + 1) * kSide, kSide);
                x = end + 1;
            }
        }
        if (banner && redrawUnder) {
            const Cells::Banner& b = cells_.BannerOf(Sheet(s), s.Result);
            painter_.drawImage(BannerCentre(s) + b.offset, b.image);
            changed += *banner;
        }
        shown_ = s;
        bannerShown_ = banner;
        known_ = true;
        return changed;
    }

  private:
    static int Sheet(const BoardState& s) {
        return s.Theme >= 0 && s.Theme < kTileSets ? s.Theme : 0;
    }
    static QPointF BannerCentre(const BoardState& s) {
        return {(s.AreaX1 + s.AreaX2 + 1) * 16.0, s.AreaY1 * 32.0 - 64.0};
    }
    // The whole cells the banner's image lies on.
    std::optional<QRect> BannerRect(const BoardState& s) const {
        if (s.Result == Rating::None) return std::nullopt;
        const Cells::Banner& b = cells_.BannerOf(Sheet(s), s.Result);
        const QRect ink =
            QRectF(BannerCentre(s) + b.offset, b.image.size() / b.image.devicePixelRatio())
                .toAlignedRect() &
            QRect(0, 0, kCells * kSide, kCells * kSide);
        return QRect(QPoint(ink.left() / kSide * kSide, ink.top() / kSide * kSide),
                     QPoint(ink.right() / kSide * kSide + kSide - 1,
                            ink.bottom() / kSide * kSide + kSide - 1));
    }

    const Cells& cells_;
    QImage image_;
    QPainter painter_;
    bool known_ = false;
    BoardState shown_;
    std::optional<QRect> bannerShown_;
};

class Floor;

// A widget of the board's size that shows the board image inside a 2-pixel inset, the held tile
// and the ring over it, and hands the mouse and the keys to the floor's play.
class FloorWidget final : public QWidget {
  public:
    FloorWidget(Floor& floor, QWidget* parent) : QWidget(parent), floor_(floor) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Floor& floor_;
};

// The floor's play: the game's rules, its own geometry, its own drawing.
class Floor {
  public:
    Floor(double dpr, bool presenting) : cells_(CellsAt(dpr)), board_(cells_) {
        game_.Start(LargestLists(), random_);
        if (presenting) {
            window_.emplace();
            window_->setFixedSize(kCells * kSide + 2 * kInset, 48 + kCells * kSide + 2 * kInset);
            widget_ = new FloorWidget(*this, &*window_);
            widget_->setGeometry(0, 48, kCells * kSide + 2 * kInset, kCells * kSide + 2 * kInset);
            window_->show();
            QApplication::processEvents();
        }
        Show(board_.Show(game_.State()));
    }

    // The driver, for bench::RunOperation: presenting, the mouse and the keys come as events.
    const BoardState& Board() const { return game_.State(); }
    void Press(float x, float y) {
        if (!widget_) return Lift(x, y);
        down_ = true;
        Mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
    }
    void Move(float x, float y) {
        if (!widget_) return Carry(x, y);
        Mouse(QEvent::MouseMove, x, y, Qt::NoButton);
    }
    void Release(float x, float y) {
        if (!widget_) return Drop(x, y);
        down_ = false;
        Mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
    }
    void Undo() { After(game_.Undo()); }
    void Redo() { After(game_.Redo()); }
    void Deal() { After(game_.Deal(random_)); }
    void TileSet(int16_t set) {
        game_.ChooseTileSet(set);
        After(Change::Cells);
    }
    void KeyPress(Key key) {
        if (!widget_) return OnKey(key);
        QKeyEvent press(QEvent::KeyPress,
                        key == Key::Left    ? Qt::Key_Left
                        : key == Key::Right ? Qt::Key_Right
                                            : Qt::Key_Space,
                        Qt::NoModifier);
        QApplication::sendEvent(widget_, &press);
        QCoreApplication::sendPostedEvents();
    }
    void FocusBoard() {}
    void CursorAt(Cell cell) {
        QRegion region = Ring();
        cursor_ = cell;
        cursorShown_ = true;
        if (tile_ && carried_) {
            region += TileRect();
            tile_->moveTo(cell.X * kSide, cell.Y * kSide);
        }
        Show(region + Ring() + TileRect());
    }

    // The geometry of the game's pointer and keys, done again.
    void Lift(double x, double y) {
        const int cx = static_cast<int>(std::nearbyint(x)) / kSide;
        const int cy = static_cast<int>(std::nearbyint(y)) / kSide;
        if (game_.State().Held || game_.Lift(cx, cy) == Change::None) return;
        grab_ = QPoint(static_cast<int>(std::nearbyint(x)) - cx * kSide,
                       static_cast<int>(std::nearbyint(y)) - cy * kSide);
        tile_ = CellRect(cx, cy);
        carried_ = false;
        Show(board_.Show(game_.State()) + TileRect());
    }
    void Carry(double x, double y) {
        if (!tile_ || x < 0 || y < 0 || x > kCells * kSide || y > kCells * kSide) return;
        const QRegion old = TileRect();
        tile_->moveTo(static_cast<int>(std::nearbyint(x)) - grab_.x(),
                      static_cast<int>(std::nearbyint(y)) - grab_.y());
        carried_ = false;
        Show(old + TileRect());
    }
    void Drop(double x, double y) {
        if (!tile_) return;
        const int cx = static_cast<int>(std::nearbyint(x - grab_.x() + 15)) / kSide;
        const int cy = static_cast<int>(std::nearbyint(y - grab_.y() + 15)) / kSide;
        After(game_.Drop(cx, cy));
    }
    void OnKey(Key key) {
        if (!cursorShown_) {  // the first key shows the cursor
            cursorShown_ = true;
            return Show(Ring());
        }
        if (key == Key::Space) {
            if (!game_.State().Held) {
                if (game_.Lift(cursor_.X, cursor_.Y) == Change::None) return;
                grab_ = QPoint(15, 15);
                tile_ = CellRect(cursor_.X, cursor_.Y);
                carried_ = true;
                Show(board_.Show(game_.State()) + TileRect());
            } else {
                After(game_.Drop(cursor_.X, cursor_.Y));
            }
            return;
        }
        const int to = std::clamp(cursor_.X + (key == Key::Right ? 1 : -1), 0, kCells - 1);
        CursorAt({static_cast<int16_t>(to), cursor_.Y});
    }

    void Paint(QPainter& painter, const QRegion& region) const {
        const QImage& image = board_.Image();
        const double dpr = image.devicePixelRatio();
        for (const QRect& r : region) {
            const QRect on = r.translated(-kInset, -kInset);
            painter.drawImage(
                r, image, QRectF(on.x() * dpr, on.y() * dpr, on.width() * dpr, on.height() * dpr));
        }
        if (tile_) {
            painter.drawImage(tile_->topLeft() + QPoint(kInset, kInset),
                              cells_.Sprite(game_.State().Theme, *game_.State().Held));
        }
        if (cursorShown_) {
            const QRect cell = CellRect(cursor_.X, cursor_.Y).translated(kInset, kInset);
            // A ring of two bands, each two pixels wide, as the game's ring is.
            constexpr int kBand = 2;
            for (const auto& [inset, colour] : {std::pair{0, Qt::yellow}, {kBand, Qt::black}}) {
                const QRect r = cell.adjusted(inset, inset, -inset, -inset);
                painter.fillRect(r.left(), r.top(), r.width(), kBand, colour);
                painter.fillRect(r.left(), r.bottom() - kBand + 1, r.width(), kBand, colour);
                painter.fillRect(r.left(), r.top() + kBand, kBand, r.height() - 2 * kBand, colour);
                painter.fillRect(r.right() - kBand + 1, r.top() + kBand, kBand,
                                 r.height() - 2 * kBand, colour);
            }
        }
    }

    // The board repainted whole, from the board as the rules left it.
    QRegion RepaintAll(const BoardState& s) {
        board_.Forget();
        return board_.Show(s);
    }

  private:
    QRegion TileRect() const { return tile_ ? QRegion(*tile_) : QRegion(); }
    QRegion Ring() const {
        return cursorShown_ ? QRegion(CellRect(cursor_.X, cursor_.Y)) : QRegion();
    }

    // After a rule: the changed cells, and the held tile's place when the tile went.
    void After(Change change) {
        if (change == Change::None) return;
        QRegion region = board_.Show(game_.State());
        if (tile_ && !game_.State().Held) {
            region += TileRect();
            tile_.reset();
        }
        Show(region);
    }
    void Show(const QRegion& region) {
        if (!widget_) return;
        // Past a few rectangles, each costs the repaint more than the pixels between them.
        const QRegion shown = region.rectCount() > 4 ? QRegion(region.boundingRect()) : region;
        widget_->update(shown.translated(kInset, kInset));
        QCoreApplication::sendPostedEvents();
    }
    void Mouse(QEvent::Type type, float x, float y, Qt::MouseButton button) {
        const QPointF local(x + kInset, y + kInset);
        QMouseEvent event(type, local, widget_->mapToGlobal(local), button,
                          down_ ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget_, &event);
        QCoreApplication::sendPostedEvents();
    }

    const Cells& cells_;
    BoardImage board_;
    Game game_;
    Random random_{42};
    std::optional<QWidget> window_;
    FloorWidget* widget_ = nullptr;
    bool down_ = false;
    QPoint grab_;
    std::optional<QRect> tile_;  // where the held tile shows
    bool carried_ = false;       // by the keys
    Cell cursor_;
    bool cursorShown_ = false;
};

void FloorWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    floor_.Paint(painter, event->region());
}
void FloorWidget::mousePressEvent(QMouseEvent* event) {
    floor_.Lift(event->position().x() - kInset, event->position().y() - kInset);
}
void FloorWidget::mouseMoveEvent(QMouseEvent* event) {
    floor_.Carry(event->position().x() - kInset, event->position().y() - kInset);
}
void FloorWidget::mouseReleaseEvent(QMouseEvent* event) {
    floor_.Drop(event->position().x() - kInset, event->position().y() - kInset);
}
void FloorWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            return floor_.OnKey(Key::Left);
        case Qt::Key_Right:
            return floor_.OnKey(Key::Right);
        case Qt::Key_Space:
            return floor_.OnKey(Key::Space);
        default:
            return QWidget::keyPressEvent(event);
    }
}

std::string Label(const char* name, int64_t dpr) {
    return std::string(name) + "/" + std::to_string(dpr);
}

void BM_FloorDrawn(benchmark::State& state, Operation op, const char* name) {
    EnsureApplication();
    Floor floor(static_cast<double>(state.range(0)), false);
    bench::RunOperation(state, floor, op,
                        Label((std::string("BM_FloorDrawn") + name).c_str(), state.range(0)));
}

void BM_FloorPresented(benchmark::State& state, Operation op, const char* name) {
    EnsureApplication();
    QWidget probe;
    const auto dpr = static_cast<int64_t>(probe.devicePixelRatio());
    Floor floor(static_cast<double>(dpr), true);
    bench::RunOperation(state, floor, op,
                        Label((std::string("BM_FloorPresented") + name).c_str(), dpr));
    state.SetLabel("dpr " + std::to_string(dpr));
}

const bool kRegistered = [] {
    for (const bench::NamedOperation& op : bench::kOperations) {
        benchmark::RegisterBenchmark((std::string("BM_FloorDrawn") + op.Name).c_str(),
                                     BM_FloorDrawn, op.Op, op.Name)
            ->Arg(1)
            ->Arg(2);
        benchmark::RegisterBenchmark((std::string("BM_FloorPresented") + op.Name).c_str(),
                                     BM_FloorPresented, op.Op, op.Name);
    }
    return true;
}();

// The whole board from nothing known: of one deal again and again (arg 0), or of a new deal
// each time (arg 1), as the view benchmarks repaint them; second arg, the ratio.
void BM_FloorRepaint(benchmark::State& state) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(1));
    Floor floor(dpr, false);
    std::vector<BoardState> deals(state.range(0) ? 256 : 1);
    Random random(7);
    for (BoardState& s : deals)
        NewGame(s, LargestLists(), random);
    if (!state.range(0)) deals[0] = bench::LargestBoard();
    size_t next = 0;
    const LoopInstructions count(state, "BM_FloorRepaint/new:" + std::to_string(state.range(0)) +
                                            "/dpr:" + std::to_string(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.RepaintAll(deals[next]));
        next = (next + 1) % deals.size();
    }
}
BENCHMARK(BM_FloorRepaint)
    ->ArgNames({"new", "dpr"})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMicrosecond);

void BM_FloorSolvedRepaint(benchmark::State& state) {
    EnsureApplication();
    Floor floor(static_cast<double>(state.range(0)), false);
    BoardState s = bench::LargestBoard();
    s.Result = Rating::Perfect;
    s.Theme = 3;
    const LoopInstructions count(state, Label("BM_FloorSolvedRepaint", state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.RepaintAll(s));
}
BENCHMARK(BM_FloorSolvedRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// One cell with its number: one copy of its pre-drawn image.
void BM_FloorCell(benchmark::State& state) {
    EnsureApplication();
    const double dpr = static_cast<double>(state.range(0));
    const Cells& cells = CellsAt(dpr);
    const BoardState s = bench::LargestBoard();
    QImage image = Blank(kCells * kSide, kCells * kSide, dpr, QImage::Format_RGB32);
    QPainter painter(&image);
    const int x = s.AreaX2 + 1;
    const int y = s.AreaY1;
    const LoopInstructions count(state, Label("BM_FloorCell", state.range(0)));
    for (auto _ : state) {
        painter.drawImage(QPoint(x * kSide, y * kSide), cells.Of(s, x, y));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FloorCell)->Arg(1)->Arg(2);

}  // namespace
}  // namespace tessaly
