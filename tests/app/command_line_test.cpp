/*
 * Passes argument lists, shaped as a process receives them, to ReadCommandLine and checks the
 * reply's exit status, output and error text.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace tessaly {
namespace {

// The program name goes in first, as in argv, so {"-platform", "xcb"} becomes three entries.
QStringList Arguments(std::initializer_list<const char*> words) {
    QStringList list{QStringLiteral("tessaly")};
    for (const char* w : words)
        list.append(QString::fromUtf8(w));
    return list;
}

// Qt's own options start the game, however they are spelt; a value they take is theirs, not a
// stray argument.
TEST(ReadCommandLine, LeavesQtsOwnOptionsToQt) {
    const std::initializer_list<const char*> cases[] = {
        {},
        {"-platform", "offscreen"},
        {"--platform", "xcb"},
        {"-platform=offscreen"},
        {"-style", "Fusion", "-reverse"},
        {"-style=windows", "-stylesheet", "look.qss"},
        {"-display", ":1", "-geometry", "+10+10", "-name", "tessaly"},
        {"-session", "1234_5", "-qwindowtitle", "Game", "-platformtheme", "gtk3"},
        {"-widgetcount", "-sync"},
    };
    for (const auto& words : cases) {
        const QStringList arguments = Arguments(words);
        // Names the failing row, since all rows share the same expectations.
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CommandLineReply reply = ReadCommandLine(arguments);
        // An empty status means the game goes on to start; 0 would mean a successful exit without
        // it.
        EXPECT_EQ(reply.ExitStatus, std::nullopt) << reply.Errors.toStdString();
        EXPECT_TRUE(reply.Output.isEmpty());
        EXPECT_TRUE(reply.Errors.isEmpty());
    }
}

TEST(ReadCommandLine, HelpAndVersionWinOverQtOptionsButNotOverAFault) {
    EXPECT_EQ(ReadCommandLine(Arguments({"-style", "Fusion", "--help"})).ExitStatus, 0);
    // The value "xcb" belongs to -platform, so -v after it still counts as an option and ends the
    // run with 0.
    EXPECT_EQ(ReadCommandLine(Arguments({"-platform", "xcb", "-v"})).ExitStatus, 0);
    // The valid option stands first, yet the unknown one decides the reply: status 2 and no
    // version text.
    const CommandLineReply both = ReadCommandLine(Arguments({"--version", "--frobnicate"}));
    EXPECT_EQ(both.ExitStatus, 2);
    EXPECT_TRUE(both.Output.isEmpty());
    // Only the first line is pinned; more text may follow it.
    EXPECT_TRUE(both.Errors.startsWith("tessaly: unknown option '--frobnicate'\n"))
        << both.Errors.toStdString();
}

}  // namespace
}  // namespace tessaly
