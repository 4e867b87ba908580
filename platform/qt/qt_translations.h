#pragma once

class QCoreApplication;

namespace tessaly {

// Qt's own words (the standard buttons' Yes and No, the command line's "Usage:") in the language
// the game's catalogue speaks, from Qt's qtbase_LL.qm (Debian's qt6-translations-l10n), for as
// long as application lives. Loads nothing while the game speaks its own English, so the two
// never mix. Returns whether a translation was installed.
bool InstallQtTranslations(QCoreApplication& application);

}  // namespace tessaly
