#pragma once

#include <optional>
#include <string>

#include "platform/random.h"
#include "save/save_file.h"

class QWidget;

namespace tessaly {

// How a save that found no folder to take it is reported: to the player, who may try again, or,
// when no window can be shown any more (a signal, a lost display), on stderr.
enum class SaveFailureReport { AskPlayer, ToStderr };

enum class AfterFailedSave { Retry, Discard };

// A modal box "The game could not be saved" with the reason and Retry / Discard. There is no
// Escape answer: a stray key must not throw the game away.
AfterFailedSave AskAfterFailedSave(QWidget* parent, const std::string& reason);

// The reason as lines for stderr, each beginning "tessaly: ".
std::string FailedSaveLines(const std::string& reason);

// Saves a game (SaveGame) and reports what went wrong: a folder that refused it before another
// took it, on stderr; both refusing, on stderr, and then, as the report says, to the player, who
// may retry (until a save goes through) or discard. While the player is asked, the game waits
// here: the session may end meanwhile, and SaveAtEnd then tries it once more.
class SaveWithRetry {
  public:
    // True when the game was saved, by this call or by SaveAtEnd while the player was asked.
    bool Save(const SavedGame& game, RandomSource& random, const SavePaths& paths,
              SaveFailureReport report, QWidget* parent);

    // The session is ending with the question open: the waiting game is saved once more, in
    // either folder, and stderr says how that went. The question, once it returns, asks nothing
    // more. True when it was saved.
    bool SaveAtEnd(RandomSource& random, const SavePaths& paths);

  private:
    std::optional<SavedGame> waiting_;
    std::optional<bool> savedAtEnd_;
};

}  // namespace tessaly
