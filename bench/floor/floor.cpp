#include "bench/floor/floor.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/qt/fonts.h"
#include "platform/qt/tile_sheets.h"

namespace tessaly::floorbench {
namespace {

constexpr int kSide = 32;            // a cell, in logical pixels
constexpr int kCells = 14;           // a side of the board, in cells
constexpr int kInset = 2;            // the board inside its border
constexpr int kDotsPerMeter = 3780;  // 96 dpi: points become pixels as the board's do
constexpr int kMaxNumber = 72;       // clues and tallies lie in -72 to 72
constexpr int kFace = 12;
constexpr int kFloorSprite = 10;
constexpr int kNumberPoints = 10;
constexpr int kBannerPoints = 26;
constexpr int kInkMargin = 2;
constexpr int kBand = 2;  // the ring: two bands, each two pixels wide, yellow then black
// Per tile set: a clue's numbers, black, -72 to 0; a tally's, red below 0, black at 0, blue
// above, -72 to 72. 0 is one block, black on the face.
constexpr int kNumbersPerSheet = 2 * kMaxNumber + 1;
constexpr QRgb kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF;
constexpr QRgb kBannerColours[] = {0xF0E0A0, 0xA0A0A0, 0xA0E040, 0xE0C080, 0xFFFFFF};
constexpr const char16_t* kBannerFonts[] = {u"Lucida Handwriting", u"Westminster", u"Matisse ITC",
                                            u"Comic Sans MS", u"Copperplate Gothic Bold"};
constexpr const char16_t* kBoardFont = u"ＭＳ Ｐゴシック";

int SheetOf(const BoardState& s) {
    return s.Theme >= 0 && s.Theme < kTileSets ? s.Theme : 0;
}

QFont FontOf(const char16_t* name, int points) {
    QFont font;
    if (const std::optional<QString> family = InstalledFamilyFor(QString::fromUtf16(name)))
        font.setFamily(*family);
    font.setWeight(QFont::Bold);
    font.setPointSizeF(points);
    return font;
}

QImage Picture(int width, int height, double ratio) {
    QImage image(static_cast<int>(std::ceil(width * ratio)),
                 static_cast<int>(std::ceil(height * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

// The board's own rounding: nearest, a half to the even one.
int Nearest(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Where a logical coordinate lands in device pixels when Qt paints it at a fractional ratio: to
// the nearest, a half up.
int OnDevice(double logical, double ratio) {
    return static_cast<int>(std::floor(logical * ratio + 0.5));
}

// A text centred on a point as the board centres it: its rounded width and line height halved,
// toward zero; the line's top-left and its baseline.
QPointF Centred(const QFontMetricsF& metrics, const QString& text, int cx, int cy) {
    const int left = cx - Nearest(metrics.horizontalAdvance(text)) / 2;
    const int top = cy - Nearest(metrics.height()) / 2;
    return {static_cast<double>(left), top + metrics.ascent()};
}

// Rows of a block, a row's size known to the compiler.
template <int kBytes>
void CopyRows(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride, int rows) {
    for (int r = 0; r < rows; ++r, to += toStride, from += fromStride)
        std::memcpy(to, from, kBytes);
}

}  // namespace

Cells::Cells(double ratio)
    : ratio_(ratio),
      side_(static_cast<int>(std::lround(kSide * ratio))),
      numberFont_(FontOf(kBoardFont, kNumberPoints)) {
    for (int t = 0; t < kTileSets; ++t) {
        sheets_[static_cast<size_t>(t)] = LoadTileSheet(t, ratio);
        for (int s = 0; s < kSpritesPerSheet; ++s)
            blocks_.push_back(Cut(sheets_[static_cast<size_t>(t)], s * side_, 0));
    }
    numbersFrom_ = static_cast<Look>(blocks_.size());
    for (int t = 0; t < kTileSets; ++t) {
        // A tally's numbers, by their sign; then a clue's, black.
        for (int n = -kMaxNumber; n <= kMaxNumber; ++n)
            blocks_.push_back(Number(t, n, n < 0 ? kRed : n > 0 ? kBlue : kBlack));
        for (int n = -kMaxNumber; n <= kMaxNumber; ++n)
            blocks_.push_back(Number(t, n, kBlack));
    }
}

Block Cells::Number(int sheet, int n, QRgb colour) const {
    const QFont& font = numberFont_;
    QImage cell = Picture(kSide, kSide, ratio_);
    {
        QPainter painter(&cell);
        painter.drawImage(QPointF(0, 0), sheets_[static_cast<size_t>(sheet)],
                          QRectF(kFace * side_, 0, side_, side_));
        const QString text = QString::number(n);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(colour));
        painter.drawText(Centred(QFontMetricsF(font, &cell), text, kSide / 2, kSide / 2), text);
    }
    return Cut(cell, 0, 0);
}

Block Cells::Cut(const QImage& from, int x, int y) const {
    Block block;
    block.image = from.copy(x, y, side_, side_);
    block.image.setDevicePixelRatio(ratio_);
    // The same buffer, seen as a picture of ratio 1.
    block.flat =
        QImage(block.image.bits(), side_, side_, block.image.bytesPerLine(), block.image.format());
    block.bits = block.image.constBits();
    block.stride = block.image.bytesPerLine();
    return block;
}

Cells::Look Cells::LookOf(const BoardState& s, int x, int y) const {
    const int sheet = SheetOf(s);
    const int16_t n = s.Num(x, y);
    const int numbers = numbersFrom_ + sheet * 2 * kNumbersPerSheet +
                        std::clamp<int>(n, -kMaxNumber, kMaxNumber) + kMaxNumber;
    switch (s.Kind(x, y)) {
        case CellKind::Tile:
            return SpriteLook(sheet, n >= 0 && n <= 9 ? n : kFloorSprite);
        case CellKind::Hole:
            return SpriteLook(sheet, 11);
        case CellKind::Corner:
            return SpriteLook(sheet, 13);
        case CellKind::Tally:
            return static_cast<Look>(numbers);
        case CellKind::Clue:
            return static_cast<Look>(numbers + kNumbersPerSheet);
        default:
            return SpriteLook(sheet, kFloorSprite);
    }
}

const Cells::Banner& Cells::BannerOf(const BoardState& s) {
    const int sheet = SheetOf(s);
    const int cx = (s.AreaX1 + s.AreaX2 + 1) * (kSide / 2);
    const int cy = s.AreaY1 * kSide - 2 * kSide;
    const auto key = std::make_tuple(sheet, static_cast<int>(s.Result), cx, cy);
    if (const auto known = banners_.find(key); known != banners_.end()) return known->second;
    const char16_t* name = kBannerFonts[sheet];
    const QFont font =
        FontOf(InstalledFamilyFor(QString::fromUtf16(name)) ? name : kBoardFont, kBannerPoints);
    const QString text =
        s.Result == Rating::Cleared ? QStringLiteral("CLEAR!!") : QStringLiteral("Perfect!!");
    const QImage probe = Picture(1, 1, ratio_);
    const QFontMetricsF metrics(font, &probe);
    const QPointF at = Centred(metrics, text, cx, cy);
    const QRect ink = metrics.boundingRect(text).translated(at).toAlignedRect().adjusted(
        -kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
    const QRect cells(QPoint(std::max(ink.left(), 0) / kSide, std::max(ink.top(), 0) / kSide),
                      QPoint(std::min(ink.right(), kCells * kSide - 1) / kSide,
                             std::min(ink.bottom(), kCells * kSide - 1) / kSide));
    return banners_.emplace(key, Banner{cells, at.x(), at.y(), sheet, s.Result}).first->second;
}

Cells::Look Cells::UnderBanner(const Banner& banner, int x, int y, Look beneath) {
    const auto key = std::make_tuple(&banner, y * kCells + x, beneath);
    if (const auto known = underBanner_.find(key); known != underBanner_.end())
        return known->second;
    // The look beneath with the part of the banner that lies on its cell, drawn where the banner
    // stands on the board: a text as large as the banner, drawn elsewhere, may differ in a pixel.
    QImage board = Picture(kCells * kSide, kCells * kSide, ratio_);
    {
        QPainter painter(&board);
        painter.drawImage(QPointF(x * kSide, y * kSide), blocks_[beneath].image);
        const char16_t* name = kBannerFonts[banner.sheet];
        painter.setFont(FontOf(InstalledFamilyFor(QString::fromUtf16(name)) ? name : kBoardFont,
                               kBannerPoints));
        painter.setPen(QColor::fromRgb(kBannerColours[banner.sheet]));
        painter.drawText(QPointF(banner.left, banner.baseline), banner.rating == Rating::Cleared
                                                                    ? QStringLiteral("CLEAR!!")
                                                                    : QStringLiteral("Perfect!!"));
    }
    blocks_.push_back(Cut(board, x * side_, y * side_));
    const auto look = static_cast<Look>(blocks_.size() - 1);
    underBanner_.emplace(key, look);
    return look;
}

BoardImage::BoardImage(Cells& cells)
    : cells_(cells), image_(Picture(kCells * kSide, kCells * kSide, cells.Ratio())) {
    image_.fill(Qt::black);
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
    // The same buffer, seen as a picture of ratio 1.
    flat_ = QImage(bits_, image_.width(), image_.height(), stride_, image_.format());
}

const ChangedCells& BoardImage::Show(const BoardState& s) {
    const Cells::Banner* banner = s.Result != Rating::None ? &cells_.BannerOf(s) : nullptr;
    // A new tile set or banner: every cell's look again.
    const bool wasKnown = known_;
    const bool all = !known_ || SheetOf(s) != sheet_ || banner != banner_;
    sheet_ = SheetOf(s);
    banner_ = banner;
    known_ = true;
    changed_.count = 0;
    for (int y = 0; y < kCells; ++y) {
        for (int x = 0; x < kCells; ++x) {
            const int cell = y * kCells + x;
            const uint32_t from =
                static_cast<uint32_t>(s.Kind(x, y)) << 16 | static_cast<uint16_t>(s.Num(x, y));
            if (!all && madeFrom_[static_cast<size_t>(cell)] == from) continue;
            madeFrom_[static_cast<size_t>(cell)] = from;
            Cells::Look look = cells_.LookOf(s, x, y);
            if (banner && banner->cells.contains(x, y))
                look = cells_.UnderBanner(*banner, x, y, look);
            if (wasKnown && shown_[static_cast<size_t>(cell)] == look) continue;
            shown_[static_cast<size_t>(cell)] = look;
            changed_.cells[static_cast<size_t>(changed_.count++)] = static_cast<uint8_t>(cell);
        }
    }
    Copy(changed_.cells.data(), changed_.count);
    return changed_;
}

void BoardImage::CopyCell(const BoardState& s, int x, int y) {
    const auto cell = static_cast<uint8_t>(y * kCells + x);
    shown_[cell] = cells_.LookOf(s, x, y);
    known_ = false;  // the cell's look no longer goes with what it was made from
    Copy(&cell, 1);
}

void BoardImage::Copy(const uint8_t* cells, int count) {
    switch (cells_.Side()) {
        case 32:
            return CopyOf<32 * 4>(cells, count);
        case 40:
            return CopyOf<40 * 4>(cells, count);
        case 48:
            return CopyOf<48 * 4>(cells, count);
        case 64:
            return CopyOf<64 * 4>(cells, count);
        case 96:
            return CopyOf<96 * 4>(cells, count);
        default: {
            QPainter painter(&flat_);
            for (int i = 0; i < count; ++i) {
                painter.drawImage(
                    QPoint(cells[i] % kCells * cells_.Side(), cells[i] / kCells * cells_.Side()),
                    cells_.Of(shown_[cells[i]]).flat);
            }
        }
    }
}

template <int kBytes>
void BoardImage::CopyOf(const uint8_t* cells, int count) {
    constexpr int kSidePixels = kBytes / 4;
    for (int i = 0; i < count; ++i) {
        const Block& b = cells_.Of(shown_[cells[i]]);
        uchar* to =
            bits_ + (cells[i] / kCells) * kSidePixels * stride_ + (cells[i] % kCells) * kBytes;
        CopyRows<kBytes>(to, stride_, b.bits, b.stride, kSidePixels);
    }
}

// A widget of the board's size that shows the board image inside a 2-pixel inset, the held tile
// and the ring over it, and hands the mouse and the keys to the floor's play.
class FloorWidget final : public QWidget {
  public:
    FloorWidget(Floor& floor, Presenting presenting, QWidget* parent)
        : QWidget(parent), floor_(floor), presenting_(presenting) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        floor_.Paint(painter, event->region(), presenting_);
    }
    void mousePressEvent(QMouseEvent* event) override {
        floor_.Lift(event->position().x() - kInset, event->position().y() - kInset);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        floor_.Carry(event->position().x() - kInset, event->position().y() - kInset);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        floor_.Drop(event->position().x() - kInset, event->position().y() - kInset);
    }
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Left:
                return floor_.OnKey(bench::Key::Left);
            case Qt::Key_Right:
                return floor_.OnKey(bench::Key::Right);
            case Qt::Key_Space:
                return floor_.OnKey(bench::Key::Space);
            default:
                return QWidget::keyPressEvent(event);
        }
    }

  private:
    Floor& floor_;
    Presenting presenting_;
};

namespace {

// The cells of one ratio, drawn once in the program's run.
std::unique_ptr<Cells> CellsAt(double ratio) {
    return std::make_unique<Cells>(ratio);
}

double ScreenRatio() {
    QWidget probe;
    return probe.devicePixelRatioF();
}

}  // namespace

Floor::Floor(double ratio, Presenting presenting) : cells_(CellsAt(ratio)), board_(*cells_) {
    game_.Start({bench::kLargestLists[0], bench::kLargestLists[1], bench::kLargestLists[2],
                 bench::kLargestLists[3]},
                random_);
    Start(presenting);
}

Floor::Floor(Presenting presenting, const BoardState& board, const Settings& lists)
    : cells_(CellsAt(ScreenRatio())), board_(*cells_) {
    game_.Restore(board, lists);
    Start(presenting);
}

Floor::~Floor() = default;

void Floor::Start(Presenting presenting) {
    if (presenting != Presenting::No) {
        window_ = std::make_unique<QWidget>();
        window_->setFixedSize(kCells * kSide + 2 * kInset, 48 + kCells * kSide + 2 * kInset);
        widget_ = new FloorWidget(*this, presenting, window_.get());
        widget_->setGeometry(0, 48, kCells * kSide + 2 * kInset, kCells * kSide + 2 * kInset);
        window_->show();
        QApplication::processEvents();
    }
    Show(board_.Show(game_.State()));
}

QWidget* Floor::BoardWidget() const {
    return widget_;
}

void Floor::Press(float x, float y) {
    if (!widget_) return Lift(x, y);
    down_ = true;
    const QPointF local(x + kInset, y + kInset);
    QMouseEvent event(QEvent::MouseButtonPress, local, widget_->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget_, &event);
    QCoreApplication::sendPostedEvents();
}

void Floor::Move(float x, float y) {
    if (!widget_) return Carry(x, y);
    const QPointF local(x + kInset, y + kInset);
    QMouseEvent event(QEvent::MouseMove, local, widget_->mapToGlobal(local), Qt::NoButton,
                      down_ ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget_, &event);
    QCoreApplication::sendPostedEvents();
}

void Floor::Release(float x, float y) {
    if (!widget_) return Drop(x, y);
    down_ = false;
    const QPointF local(x + kInset, y + kInset);
    QMouseEvent event(QEvent::MouseButtonRelease, local, widget_->mapToGlobal(local),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget_, &event);
    QCoreApplication::sendPostedEvents();
}

void Floor::TileSet(int16_t set) {
    game_.ChooseTileSet(set);
    After(Change::Cells);
}

void Floor::KeyPress(bench::Key key) {
    if (!widget_) return OnKey(key);
    QKeyEvent press(QEvent::KeyPress,
                    key == bench::Key::Left    ? Qt::Key_Left
                    : key == bench::Key::Right ? Qt::Key_Right
                                               : Qt::Key_Space,
                    Qt::NoModifier);
    QApplication::sendEvent(widget_, &press);
    QCoreApplication::sendPostedEvents();
}

void Floor::CursorAt(Cell cell) {
    if (const std::optional<QRect> ring = RingRect()) Update(*ring);
    cursor_ = cell;
    cursorPlaced_ = cursorShown_ = true;
    Show(ChangedCells{}, RingRect());
}

void Floor::HideCursor() {
    if (const std::optional<QRect> ring = RingRect()) Update(*ring);
    cursorShown_ = false;
    carried_ = false;
}

// The geometry of the game's pointer and keys, done again.
void Floor::Lift(double x, double y) {
    HideCursor();  // a press hides the cursor until the next key
    const int px = Nearest(x), py = Nearest(y);
    if (game_.State().Held || px < 0 || py < 0 || px > kCells * kSide || py > kCells * kSide)
        return Show(ChangedCells{});
    const int cx = px / kSide, cy = py / kSide;
    if (game_.Lift(cx, cy) == Change::None) return Show(ChangedCells{});
    grab_ = QPoint(px - cx * kSide, py - cy * kSide);
    tile_ = QPoint(cx * kSide, cy * kSide);
    Show(board_.Show(game_.State()), TileRect());
}

void Floor::Carry(double x, double y) {
    if (!game_.State().Held || x < 0 || y < 0 || x > kCells * kSide || y > kCells * kSide) return;
    const std::optional<QRect> old = TileRect();
    tile_ = QPoint(Nearest(x - grab_.x()), Nearest(y - grab_.y()));
    carried_ = false;
    if (old) Update(*old);
    Show(ChangedCells{}, TileRect());
}

void Floor::Drop(double x, double y) {
    if (!game_.State().Held) return;
    const int cx = Nearest(x - grab_.x() + 15) / kSide;
    const int cy = Nearest(y - grab_.y() + 15) / kSide;
    After(game_.Drop(cx, cy));
}

void Floor::OnKey(bench::Key key) {
    if (cursorShown_ && key == bench::Key::Space) {
        if (!game_.State().Held) {
            if (game_.Lift(cursor_.X, cursor_.Y) == Change::None) return;
            grab_ = QPoint(15, 15);
            tile_ = QPoint(cursor_.X * kSide, cursor_.Y * kSide);
            carried_ = true;
            Show(board_.Show(game_.State()), TileRect());
        } else {
            const Change change = game_.Drop(cursor_.X, cursor_.Y);
            if (change == Change::None) return;
            carried_ = false;
            After(change);
        }
        return;
    }
    const std::optional<QRect> ring = RingRect();
    if (!cursorShown_) {  // the first key shows the cursor
        if (!cursorPlaced_) cursor_ = {game_.State().AreaX1, game_.State().AreaY1};
        cursorPlaced_ = cursorShown_ = true;
    } else {
        const int to = std::clamp(cursor_.X + (key == bench::Key::Right ? 1 : -1), 0, kCells - 1);
        if (to == cursor_.X) return;  // at the board's edge the key does nothing
        cursor_.X = static_cast<int16_t>(to);
    }
    // A held tile goes with the cursor.
    const std::optional<QRect> tile = TileRect();
    if (game_.State().Held) {
        carried_ = true;
        tile_ = QPoint(cursor_.X * kSide, cursor_.Y * kSide);
    }
    if (ring) Update(*ring);
    if (tile) Update(*tile);
    Show(ChangedCells{}, RingRect(), TileRect());
}

std::optional<QRect> Floor::TileRect() const {
    if (!tile_ || !game_.State().Held) return std::nullopt;
    return QRect(tile_->x(), tile_->y(), kSide, kSide) &
           QRect(0, 0, kCells * kSide, kCells * kSide);
}

std::optional<QRect> Floor::RingRect() const {
    if (!cursorShown_) return std::nullopt;
    return QRect(cursor_.X * kSide, cursor_.Y * kSide, kSide, kSide);
}

void Floor::After(Change change) {
    if (change == Change::None) return;
    std::optional<QRect> went;
    if (tile_ && !game_.State().Held) {
        went = QRect(tile_->x(), tile_->y(), kSide, kSide) &
               QRect(0, 0, kCells * kSide, kCells * kSide);
        tile_.reset();
    }
    Show(board_.Show(game_.State()), went);
}

void Floor::Update(const QRect& board) {
    if (widget_ && !board.isEmpty()) widget_->update(board.translated(kInset, kInset));
}

void Floor::Show(const ChangedCells& cells, std::optional<QRect> also,
                 std::optional<QRect> alsoToo) {
    if (!widget_) return;
    // Each row's changed cells, from its first to its last, as one rectangle; at a ratio below
    // 1.5, where a rectangle costs more than its pixels, a board that changes nearly all over (a
    // deal, a tile set) as one box. Measured (callgrind, offscreen): a deal as one box costs 0.86 x
    // its rows at 1 x, 0.89 x at 1.25 x, 1.0 x at 1.5 x, 1.1 x at 2 x and 1.55 x at 3 x.
    std::array<QRect, kCells> rows;
    int count = 0;
    int64_t area = 0;
    QRect box;
    for (int i = 0; i < cells.count;) {
        const int first = cells.cells[static_cast<size_t>(i)];
        int last = first;
        while (++i < cells.count && cells.cells[static_cast<size_t>(i)] / kCells == first / kCells)
            last = cells.cells[static_cast<size_t>(i)];
        const QRect row(first % kCells * kSide, first / kCells * kSide, (last - first + 1) * kSide,
                        kSide);
        rows[static_cast<size_t>(count++)] = row;
        area += int64_t{row.width()} * row.height();
        box |= row;
    }
    if (count > 4 && cells_->Ratio() < 1.5 && int64_t{box.width()} * box.height() <= area * 9 / 8) {
        Update(box);
    } else {
        for (int i = 0; i < count; ++i)
            Update(rows[static_cast<size_t>(i)]);
    }
    if (also) Update(*also);
    if (alsoToo) Update(*alsoToo);
    QCoreApplication::sendPostedEvents();
}

void Floor::Paint(QPainter& painter, const QRegion& region, Presenting presenting) const {
    const QRect inner(kInset, kInset, kCells * kSide, kCells * kSide);
    const Cells& cells = *cells_;
    const double ratio = cells.Ratio();
    const std::optional<QRect> tile = TileRect();
    const int sheet = SheetOf(game_.State());
    const auto ring = [this](auto fill) {
        if (!cursorShown_) return;
        const QRect cell(kInset + cursor_.X * kSide, kInset + cursor_.Y * kSide, kSide, kSide);
        for (const auto& [inset, colour] : {std::pair{0, Qt::yellow}, {kBand, Qt::black}}) {
            const QRect r = cell.adjusted(inset, inset, -inset, -inset);
            fill(QRect(r.left(), r.top(), r.width(), kBand), colour);
            fill(QRect(r.left(), r.bottom() - kBand + 1, r.width(), kBand), colour);
            fill(QRect(r.left(), r.top() + kBand, kBand, r.height() - 2 * kBand), colour);
            fill(QRect(r.right() - kBand + 1, r.top() + kBand, kBand, r.height() - 2 * kBand),
                 colour);
        }
    };
    if (presenting == Presenting::Scaled) {
        for (const QRect& asked : region) {
            const QRect shown = asked & inner;
            if (shown.isEmpty()) continue;
            const QRectF source(shown.translated(-inner.topLeft()));
            painter.drawImage(QRectF(shown), board_.Image(),
                              QRectF(source.topLeft() * ratio, source.size() * ratio));
        }
        if (tile) {
            const QRect at(inner.topLeft() + *tile_, QSize(kSide, kSide));
            if (!inner.contains(at)) painter.setClipRect(inner, Qt::IntersectClip);
            painter.drawImage(QPointF(at.topLeft()),
                              cells.Sprite(sheet, *game_.State().Held).image);
        }
        ring([&painter](const QRect& r, Qt::GlobalColor c) { painter.fillRect(r, c); });
        return;
    }
    // In device pixels: the painter's high-DPI scale undone, every position rounded as Qt rounds
    // it, and every picture copied as it stands.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    const QPoint origin(OnDevice(kInset, ratio), OnDevice(kInset, ratio));
    const QRect innerDevice(origin, board_.Flat().size());
    // Under a clip of several rectangles Qt fills each row through its span functions, shared
    // out to its thread pool, many times slower than the row copies it makes under one: each
    // part under a clip of its own.
    const bool parts = region.rectCount() > 1;
    for (const QRect& asked : region) {
        const QRect device =
            QRectF(asked.topLeft() * ratio, asked.size() * ratio).toAlignedRect() & innerDevice;
        if (device.isEmpty()) continue;
        if (parts) painter.setClipRect(device);
        painter.drawImage(device.topLeft(), board_.Flat(), device.translated(-origin));
    }
    if (parts) painter.setClipping(false);
    if (tile) {
        const QPoint at(OnDevice(kInset + tile_->x(), ratio), OnDevice(kInset + tile_->y(), ratio));
        const QImage& sprite = cells.Sprite(sheet, *game_.State().Held).flat;
        const QRect shown = QRect(at, sprite.size()) & innerDevice;
        painter.drawImage(shown.topLeft(), sprite, shown.translated(-at));
    }
    ring([&painter, ratio](const QRect& r, Qt::GlobalColor c) {
        const QPoint from(OnDevice(r.left(), ratio), OnDevice(r.top(), ratio));
        const QPoint to(OnDevice(r.left() + r.width(), ratio),
                        OnDevice(r.top() + r.height(), ratio));
        painter.fillRect(QRect(from, to - QPoint(1, 1)), c);
    });
}

}  // namespace tessaly::floorbench
