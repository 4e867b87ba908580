// The player's view settings file: what each kind of file gives, what is said of it on the error
// stream, and whether the game may write it later.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <sstream>
#include <string>

#include "window/view_settings.h"

namespace tessaly {
namespace {

TEST(ViewSettings, EachFileGivesItsChoicesOrTheDefaultWithALine) {
    const struct {
        const char* what;
        const char* contents;  // null: no file; "/": a folder in its place
        double zoom;
        bool contrast;
        bool said;
        bool writable;
    } cases[] = {
        {"no file", nullptr, 1, false, false, true},
        {"a zoom of the steps", "[view]\nzoom=1.5\n", 1.5, false, false, true},
        {"written by hand, with comments", "; mine\n[view]\nzoom = 2.5\n\n[other]\nx=1\n", 2.5,
         false, false, true},
        {"no zoom in it", "[view]\n", 1, false, false, true},
        {"a zoom out of range", "[view]\nzoom=7\n", 1, false, true, true},
        {"a zoom between the steps", "[view]\nzoom=1.75\n", 1, false, true, true},
        {"a zoom that is no number", "[view]\nzoom=large\n", 1, false, true, true},
        {"high contrast on", "[view]\nzoom=2\nhigh-contrast=true\n", 2, true, false, true},
        {"high contrast off", "[view]\nhigh-contrast=false\n", 1, false, false, true},
        {"high contrast odd, the zoom kept", "[view]\nzoom=2\nhigh-contrast=1\n", 2, false, true,
         true},
        {"high contrast odd beside an odd zoom", "[view]\nzoom=9\nhigh-contrast=yes\n", 1, false,
         true, true},
        {"bytes that are no text", "PNG\x89\x01\x02 binary\n", 1, false, true, false},
        {"text that is no INI file", "just some words\n", 1, false, true, false},
        {"a folder in its place", "/", 1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tessaly.conf"));
        if (c.contents && std::string(c.contents) == "/") {
            ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
        } else if (c.contents) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        std::ostringstream errors;
        const ReadChoices read = ReadViewChoices(path, errors);
        EXPECT_EQ(read.Choices.Zoom, c.zoom);
        EXPECT_EQ(read.Choices.HighContrast, c.contrast);
        EXPECT_EQ(read.Writable, c.writable);
        const std::string said = errors.str();
        if (c.said) {
            // A line for each odd value.
            const std::string line = "tessaly: " + path.toStdString();
            EXPECT_EQ(said.rfind(line, 0), 0u) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'),
                      said.find(line, 1) == std::string::npos ? 1 : 2)
                << said;
        } else {
            EXPECT_EQ(said, "");
        }
    }
}

// A file the player may not read: as root, whom permissions do not bind, read by an unprivileged
// user (nobody) in a child process.
TEST(ViewSettings, AFileThatCannotBeReadGivesTheDefaultWithALine) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(
        dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                        QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    const QString path = dir.filePath(QStringLiteral("tessaly.conf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[view]\nzoom=2\n");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::Permissions()));
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::ostringstream errors;
        const ReadChoices read = ReadViewChoices(path, errors);
        const std::string said = errors.str();
        if (::write(pipe[1], said.data(), said.size()) < 0) _exit(4);
        _exit(read.Choices.Zoom == 1 && !read.Writable ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: could not become nobody; 1: not the default";
    EXPECT_EQ(said.rfind("tessaly: " + path.toStdString() + " could not be read", 0), 0u) << said;
}

TEST(ViewSettings, WritingMakesTheFolderAndReadsBackAndSaysWhenItCannot) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/tessaly/tessaly.conf"));
    std::ostringstream errors;
    for (const ViewChoices& choices : {ViewChoices{2.5, true}, ViewChoices{1.25, false}}) {
        ASSERT_TRUE(WriteViewChoices(path, choices, errors));
        const ViewChoices read = ReadViewChoices(path, errors).Choices;
        EXPECT_EQ(read.Zoom, choices.Zoom);
        EXPECT_EQ(read.HighContrast, choices.HighContrast);
    }
    EXPECT_EQ(errors.str(), "");
    // A folder where the file should be: nothing written, and said.
    const QString folder = dir.filePath(QStringLiteral("folder.conf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(WriteViewChoices(folder, ViewChoices{2}, errors));
    EXPECT_EQ(errors.str().rfind("tessaly: ", 0), 0u) << errors.str();
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

}  // namespace
}  // namespace tessaly
