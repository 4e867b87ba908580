#pragma once

#include <string>

class QCoreApplication;

namespace tessaly {

// Qt's own words (the standard buttons' Yes and No, the command line's "Usage:") in the language
// the game's catalogue speaks, from Qt's qtbase_LL.qm (Debian's qt6-translations-l10n), for as
// long as application lives. Loads nothing while the game speaks its own English, so the two
// never mix. Returns whether a translation was installed.
bool InstallQtTranslations(QCoreApplication& application);

// The direction the player's language is written in: the catalogue's language where one answers,
// else that of the locale's messages (LC_MESSAGES), so that an Arabic or Hebrew locale reads
// right to left even where the game has no catalogue of its own for it, as Qt does for a
// language it has translations for. `messagesLocale` is setlocale's name, "ar_EG.UTF-8", "C".
bool WrittenRightToLeft(const std::string& catalogueLanguage, const std::string& messagesLocale);

// Makes the application's layout right to left where WrittenRightToLeft says so for this
// process's catalogue and locale; a layout already right to left (-reverse) stays so.
void FollowLanguageDirection();

}  // namespace tessaly
