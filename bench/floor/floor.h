// The floor that the board's drawing and presenting are measured against: the same operations
// done with nothing but copies, by code of its own that calls none of the game's drawing (it uses
// the game's rules, game/, to know what the board is, and the tile sheets and fonts the game
// loads, so that its picture is the game's pixel for pixel).
//
// At its start it draws, with plain QPainter calls, every cell the board can show as one opaque
// block of device pixels: each sprite, and each number on its face in its colour. The banner's
// cells, the banner over what lies beneath it, are drawn the first time they are shown. The
// floor keeps the board as one image and, per cell, which of those blocks it shows; after a rule
// it copies the rows of just the blocks that changed into the image, and presents just those
// cells, with the held tile's and the ring's old and new places.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "bench/support/operations.h"
#include "game/game.h"
#include "platform/random.h"

class QPainter;

namespace tessaly::floorbench {

// How the floor's widget shows the board: through the painter's high-DPI scale, as a widget
// paints its picture by default (at a fractional ratio, Qt's scaling blit), or in device pixels:
// the world transform 1/ratio, the picture drawn as a ratio-1 image, so that source and target
// pixels are the same size at every ratio.
enum class Presenting { No, Scaled, InDevicePixels };

// A block of pixels at one device pixel ratio: the image with its ratio set, the same pixels as
// a ratio-1 image, and where its rows lie.
struct Block {
    QImage image;
    QImage flat;
    const uchar* bits = nullptr;
    qsizetype stride = 0;
};

// Every cell the board can show, drawn once at one ratio, and the banner's cells as they come.
class Cells {
  public:
    using Look = uint16_t;  // one of the blocks

    explicit Cells(double ratio);
    double Ratio() const { return ratio_; }
    int Side() const { return side_; }  // a cell in device pixels
    const Block& Of(Look look) const { return blocks_[look]; }
    const Block& Sprite(int sheet, int sprite) const { return blocks_[SpriteLook(sheet, sprite)]; }
    // What cell (x, y) shows, its banner aside.
    Look LookOf(const BoardState& s, int x, int y) const;

    // The banner of a rated board: the cells it lies on, and the look of one of them, the banner
    // over the look beneath (drawn the first time it is asked for).
    struct Banner {
        QRect cells;  // in cells
        double left;  // the text line's top-left and baseline, in logical pixels
        double baseline;
        int sheet;
        Rating rating;
    };
    const Banner& BannerOf(const BoardState& s);
    Look UnderBanner(const Banner& banner, int x, int y, Look beneath);

  private:
    static Look SpriteLook(int sheet, int sprite) {
        return static_cast<Look>(sheet * kSpritesPerSheet + sprite);
    }
    Block Cut(const QImage& from, int x, int y) const;
    // A face with a number drawn on it, centred as the board centres it.
    Block Number(int sheet, int n, QRgb colour) const;

    double ratio_;
    int side_;
    std::vector<Block> blocks_;
    Look numbersFrom_ = 0;
    std::map<std::tuple<int, int, int, int>, Banner> banners_;  // sheet, rating, centre
    std::map<std::tuple<const Banner*, int, Look>, Look> underBanner_;
    std::array<QImage, kTileSets> sheets_;
    QFont numberFont_;
};

// The cells shown, as cell numbers row first (y * 14 + x).
struct ChangedCells {
    std::array<uint8_t, kBoardCells * kBoardCells> cells{};
    int count = 0;
};

// The board as one image, and which block each cell of it shows.
class BoardImage {
  public:
    explicit BoardImage(Cells& cells);

    const QImage& Image() const { return image_; }
    // The same pixels as a ratio-1 image, for drawing in device pixels.
    const QImage& Flat() const { return flat_; }
    void Forget() { known_ = false; }

    // Copies the blocks of the cells whose look changed since the board last shown.
    const ChangedCells& Show(const BoardState& s);
    // Copies the block of one cell, whatever it showed, as painting one cell does.
    void CopyCell(const BoardState& s, int x, int y);

  private:
    // The blocks the cells now show, into the image.
    void Copy(const uint8_t* cells, int count);
    template <int kBytes>
    void CopyOf(const uint8_t* cells, int count);

    Cells& cells_;
    QImage image_;
    QImage flat_;
    uchar* bits_;
    qsizetype stride_;
    std::array<Cells::Look, kBoardCells * kBoardCells> shown_{};
    // What each cell's look was made from, its kind and number in one word, and the tile set and
    // banner of all of them: a cell whose word stayed keeps its look.
    std::array<uint32_t, kBoardCells * kBoardCells> madeFrom_{};
    int sheet_ = -1;
    const Cells::Banner* banner_ = nullptr;
    bool known_ = false;
    ChangedCells changed_;
};

class FloorWidget;

// The floor's play: the game's rules, its own geometry and its own drawing, as a driver of
// bench::RunOperation.
class Floor {
  public:
    // At this ratio, presenting or not, with the benchmarks' board dealt.
    Floor(double ratio, Presenting presenting);
    // Presenting a restored board at the screen's ratio.
    Floor(Presenting presenting, const BoardState& board, const Settings& lists);
    ~Floor();

    const BoardState& Board() const { return game_.State(); }
    void Press(float x, float y);
    void Move(float x, float y);
    void Release(float x, float y);
    void Undo() { After(game_.Undo()); }
    void Redo() { After(game_.Redo()); }
    void Deal() { After(game_.Deal(random_)); }
    void TileSet(int16_t set);
    void KeyPress(bench::Key key);
    void FocusBoard() {}
    void CursorAt(Cell cell);

    // The widget that shows the board inside its 2-pixel border, in a window of the game's.
    QWidget* BoardWidget() const;
    // The board repainted whole, from the board as the rules left it.
    const ChangedCells& RepaintAll(const BoardState& s) {
        board_.Forget();
        return board_.Show(s);
    }

    // What the widget calls.
    void Lift(double x, double y);
    void HideCursor();
    void Carry(double x, double y);
    void Drop(double x, double y);
    void OnKey(bench::Key key);
    void Paint(QPainter& painter, const QRegion& region, Presenting presenting) const;

  private:
    void Start(Presenting presenting);
    std::optional<QRect> TileRect() const;
    std::optional<QRect> RingRect() const;
    // After a rule: the cells it changed, and the held tile's place when the tile went.
    void After(Change change);
    void Show(const ChangedCells& cells, std::optional<QRect> also = {},
              std::optional<QRect> alsoToo = {});
    void Update(const QRect& board);

    std::unique_ptr<Cells> cells_;
    BoardImage board_;
    Game game_;
    Random random_{42};
    std::unique_ptr<QWidget> window_;
    FloorWidget* widget_ = nullptr;
    bool down_ = false;
    QPoint grab_;
    std::optional<QPoint> tile_;  // where the held tile shows, its top-left
    bool carried_ = false;        // by the keys
    Cell cursor_;
    bool cursorPlaced_ = false;
    bool cursorShown_ = false;
};

}  // namespace tessaly::floorbench
