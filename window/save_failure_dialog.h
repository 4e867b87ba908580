#pragma once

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

// Saves the game (SaveGame) and reports what went wrong: a folder that refused it before another
// took it, on stderr; both refusing, on stderr, and then, as `report` says, to the player, who may
// retry (until a save goes through) or discard. True when the game was saved.
bool SaveReportingFailure(const SavedGame& game, RandomSource& random, const SavePaths& paths,
                          SaveFailureReport report, QWidget* parent);

}  // namespace tessaly
