#pragma once

#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "platform/random.h"
#include "save/save_file.h"

class QMessageBox;
class QWidget;

namespace tessaly {

// How a save that found no folder to take it is reported: to the player, who may try again, or,
// when no window can be shown any more (a signal, a lost display), on stderr.
enum class SaveFailureReport { AskPlayer, ToStderr };

// The reason as lines for stderr, each beginning "tessaly: ".
std::string FailedSaveLines(const std::string& reason);

// Saves a game (SaveGame) and reports what went wrong: a folder that refused it before another
// took it, on stderr; both refusing, on stderr, and then, as the report says, to the player, in
// the window's box (AskAboutFailedSave) with Retry / Discard. While the box is open nothing can
// drop the game it asks about, neither a close of the window nor the session's end, which tries
// that game once more (SaveAtEnd).
class SaveWithRetry {
  public:
    // Where a save goes, asked again at every try.
    SaveWithRetry(RandomSource& random, std::function<SavePaths()> paths);
    ~SaveWithRetry();
    SaveWithRetry(const SaveWithRetry&) = delete;
    SaveWithRetry& operator=(const SaveWithRetry&) = delete;

    enum class Outcome { Saved, NotSaved, Asking };
    // Saves the game. When no folder takes it and the player is to be asked, the box opens on
    // `parent` and this returns Asking at once; `settled` runs once the answer has settled it:
    // true after a Retry (or the session's request to save) that saved it, false after Discard.
    Outcome Save(const SavedGame& game, SaveFailureReport report, QWidget* parent,
                 std::function<void(bool saved)> settled);

    // The box is open, its game not saved yet.
    bool Asking() const { return waiting_.has_value(); }

    // The desktop session asks for data to be saved while the box is open: its game is tried
    // once more, and stderr says how that went. A save that goes through settles the box as a
    // Retry that saved would. True when saved; also true with no box open.
    bool SaveWaitingNow();

    // The session is ending with the box open: its game is tried once more, in either folder,
    // and stderr says how that went; the box's answer, should one still come, changes nothing.
    // Touches no widget and no display. True when saved; false with no box open.
    bool SaveAtEnd();
    // Closes a box that SaveAtEnd left open, where the display is still there to close it on.
    void CloseSettledBox();

  private:
    void Ask(const std::string& reason);
    void Answered(QMessageBox* box, bool retry);

    RandomSource& random_;
    std::function<SavePaths()> paths_;
    std::optional<SavedGame> waiting_;
    std::function<void(bool)> settled_;
    QPointer<QWidget> parent_;
    QPointer<QMessageBox> box_;
};

}  // namespace tessaly
