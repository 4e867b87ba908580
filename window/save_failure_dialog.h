#pragma once

#include <functional>
#include <string>

class QMessageBox;
class QWidget;

namespace tessaly {

// The question a save that found no folder to take it asks: a box "The game could not be
// saved." with the reason (one paragraph per folder tried) and Retry / Discard, modal to
// `parent`. It has no loop of its own, out of which a second close or the session's end could
// return: it is answered later, from the window's own event loop, and `answered` then runs once
// with whether the player chose Retry, after which the box deletes itself. There is no Escape
// answer: a stray key must not throw the game away. Whether and when to ask, and what an answer
// does to the game, is the keeper's of the game's file (app/).
QMessageBox* AskAboutFailedSave(QWidget* parent, const std::string& reason,
                                std::function<void(QMessageBox* box, bool retry)> answered);

}  // namespace tessaly
