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

}  // namespace tessaly
