#pragma once

#include <QStringList>
#include <optional>

namespace tessaly {

// What the command line asks for before the game opens its window.
struct CommandLineReply {
    // Set when the program is to end at once with this status: 0 after --help or --version,
    // 2 for a bad command line. Empty: start the game.
    std::optional<int> ExitStatus;
    QString Output;  // for standard output
    QString Errors;  // for standard error
};

// Reads the arguments (the program's name first). Qt's own options, such as -platform NAME or
// -style NAME, are accepted and left for the QApplication. Needs a QCoreApplication.
CommandLineReply ReadCommandLine(const QStringList& arguments);

// The whole step for main(): with any argument, reads the command line on a QCoreApplication of
// its own, which needs no display, and prints the reply. argv is left as it was for the
// QApplication that follows. Returns the status to end with, or nothing to start the game.
std::optional<int> HandleCommandLine(int argc, char* argv[]);

}  // namespace tessaly
