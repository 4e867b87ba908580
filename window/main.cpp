#include <QApplication>

#include "window/command_line.h"
#include "window/main_window.h"

int main(int argc, char* argv[]) {
    // --help, --version and a bad command line are answered before any display is needed.
    if (const std::optional<int> status = tessaly::HandleCommandLine(argc, argv)) return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.tessaly.Tessaly"));
    tessaly::MainWindow window(
        {std::filesystem::path(QCoreApplication::applicationDirPath().toStdString())});
    window.Load();
    return QApplication::exec();
}
