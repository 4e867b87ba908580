#include <QApplication>

#include "window/main_window.h"
#include "window/session_end.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.tessaly.Tessaly"));
    tessaly::MainWindow window(
        {std::filesystem::path(QCoreApplication::applicationDirPath().toStdString())});
    const tessaly::SessionEnd sessionEnd(window);
    window.Load();
    return QApplication::exec();
}
