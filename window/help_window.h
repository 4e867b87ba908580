#pragma once

#include <QDialog>

class QTextBrowser;

namespace tessaly {

// The game's help in a window of its own beside the board: how to play, every mouse and keyboard
// action, a legend of the five tile sets drawn from their sheets, and an about section. It only
// shows: nothing in it reaches the game, so a held tile stays held while it is open.
class HelpWindow final : public QDialog {
  public:
    explicit HelpWindow(QWidget* parent);

    QTextBrowser* Text() const { return text_; }

    // Shows the help and brings it to the front; the first time beside the game's window, where
    // the screen has room, so that the board stays in view.
    void ShowBeside(const QWidget* game);

    // The name under which the page knows sprite `sprite` of tile set `theme`.
    static QString SpriteName(int theme, int sprite);

  private:
    QTextBrowser* text_ = nullptr;
    bool placed_ = false;
};

// Where the help goes, as the outer rectangle of its window (the frame included, `frame` being
// what the frame adds to the help's `size`): beside the game's outer rectangle on the screen's
// free area where it fits, right before left; where it fits neither side, above the board, over
// the settings row and no lower, as tall as the room there allows; and where the screen has no
// such room either, against the screen's edge on the roomier side, narrowed so as to keep off the
// play area where it can.
QRect HelpPlace(const QRect& free, const QRect& game, const QRect& board, const QSize& size,
                const QSize& frame);

// The game's name, version and licence in a small box of Qt's own, its button in Qt's words.
void ShowAbout(QWidget* parent);

}  // namespace tessaly
