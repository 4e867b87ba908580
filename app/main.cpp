#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/game_keeper.h"
#include "app/session_end.h"
#include "app/single_instance.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/program_folder.h"
#include "platform/posix/watch_thread.h"
#include "platform/qt/qt_translations.h"
#include "platform/translation.h"
#include "save/save_paths.h"

namespace {

// The game once Qt is up, to the end of its event loop: by the time this returns, everything it
// made is gone, the game saved and the save file's lock let go.
int Play(std::filesystem::path programFolder) {
    if (programFolder.empty())
        programFolder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    const tessaly::SavePaths paths =
        tessaly::ChooseSavePaths(programFolder, tessaly::SaveEnvironmentOfProcess());
    // The raise socket and the ending signals are heard on a thread of their own.
    tessaly::WatchThread watch;
    // One copy per save file: a later one asks the first to show itself and leaves everything as
    // it was, whether it answered or not.
    tessaly::SingleInstance instance(tessaly::LockFileFor(paths), watch);
    if (instance.AnotherCopyPlays()) return 0;
    tessaly::MainWindow window(tessaly::ViewSettingsPath());
    instance.RaiseOnRequest(&window);
    tessaly::GameKeeper keeper(window, {programFolder, paths});
    keeper.CheckLockWith([&instance] { return instance.KeepLock(); });
    const tessaly::SessionEnd sessionEnd(keeper, window, watch);
    keeper.Start();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    // As the system names it, byte for byte: a name that is no valid UTF-8 still finds the
    // game's catalogue and file, and Qt's decoded name is only the last resort.
    const std::filesystem::path processFolder = tessaly::ProgramFolderOfProcess();
    // The player's language, for every word from here on (--help's too).
    tessaly::StartTranslations(processFolder);
    // --help, --version and a bad command line are answered before any display is needed.
    if (const std::optional<int> status = tessaly::HandleCommandLine(argc, argv)) return *status;
    tessaly::IgnoreFileSizeLimitSignal();
    // Qt's own event loop rather than GLib's: the game adds no GLib sources, and each pointer
    // motion then costs the main thread a tenth fewer instructions. Read by QCoreApplication as
    // it starts. A value the player set stands.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    tessaly::GameApplication app(argc, argv);
    tessaly::InstallQtTranslations(app);
    tessaly::FollowLanguageDirection();
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.tessaly.Tessaly"));
    const int status = Play(processFolder);
    // Qt 6.4's Wayland platform can hang for good as it closes its connection, its event thread
    // left waiting on a read the main thread never finishes. Play has saved the game and let its
    // lock go: a process on Wayland ends there, without taking Qt down.
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
