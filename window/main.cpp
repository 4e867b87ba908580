#include <QApplication>

#include "window/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    tessaly::MainWindow window(
        {std::filesystem::path(QCoreApplication::applicationDirPath().toStdString())});
    window.Load();
    return QApplication::exec();
}
