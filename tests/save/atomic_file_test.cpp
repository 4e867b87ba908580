// The order in which a save reaches the disk, seen through fsync and rename: this test program
// is linked with -Wl,--wrap=fsync,--wrap=rename, so that every call the save's code makes comes
// here first.
#include "save/atomic_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What each wrapped call saw, while a test listens: "fsync PATH SIZE", "rename FROM TO".
std::vector<std::string>* heard = nullptr;
// The next fsync of a plain file fails with this errno (0: none does).
int failFileSync = 0;

std::string PathOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = ::readlink(link, path, sizeof path);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("?");
}

}  // namespace

extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);

extern "C" int __wrap_fsync(int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    if (heard) {
        heard->push_back("fsync " + PathOf(fd) +
                         (S_ISREG(st.st_mode) ? " " + std::to_string(st.st_size) : ""));
    }
    if (S_ISREG(st.st_mode) && failFileSync != 0) {
        errno = std::exchange(failFileSync, 0);
        return -1;
    }
    return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
    if (heard) heard->push_back(std::string("rename ") + from + " " + to);
    return __real_rename(from, to);
}

namespace tessaly {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaly-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = fs::canonical(pattern);
        heard = &calls_;
    }
    void TearDown() override {
        heard = nullptr;
        failFileSync = 0;
        fs::remove_all(folder_);
    }
    static std::string Read(const fs::path& file) {
        std::ostringstream text;
        text << std::ifstream(file, std::ios::binary).rdbuf();
        return text.str();
    }

    fs::path folder_;
    std::vector<std::string> calls_;
};

// The new contents are on the disk, whole, before the rename puts them in the old file's place,
// and the folder is synced after it, so that the rename lasts: a crash at any moment leaves one
// whole game or the other.
TEST_F(AtomicFileTest, TheWholeFileIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    const fs::path file = folder_ / "Tessaly.dat";
    std::ofstream(file) << "the old game";
    const std::string contents(5000, 'x');
    ASSERT_FALSE(ReplaceFileAtomically(file, contents));
    EXPECT_EQ(Read(file), contents);
    ASSERT_EQ(calls_.size(), 3u) << ::testing::PrintToString(calls_);
    const std::string temporary = calls_[0].substr(6, calls_[0].rfind(' ') - 6);
    EXPECT_THAT(temporary,
                ::testing::MatchesRegex(file.string() + "\\.[0-9]+\\.[0-9a-f]{8}\\.tmp"));
    EXPECT_EQ(calls_[0], "fsync " + temporary + " 5000");
    EXPECT_EQ(calls_[1], "rename " + temporary + " " + file.string());
    EXPECT_EQ(calls_[2], "fsync " + folder_.string());
}

// A file the disk could not take whole is never renamed into place: the old one stays, and no
// temporary file is left.
TEST_F(AtomicFileTest, AFailedSyncLeavesTheOldFileAndNothingBesideIt) {
    const fs::path file = folder_ / "Tessaly.dat";
    std::ofstream(file) << "the old game";
    failFileSync = EIO;
    EXPECT_EQ(ReplaceFileAtomically(file, "the new game"), std::errc::io_error);
    EXPECT_EQ(Read(file), "the old game");
    EXPECT_EQ(calls_.size(), 1u) << ::testing::PrintToString(calls_);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tessaly
