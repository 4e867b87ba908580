#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every accept4 of the holder's watch, counted, and made to fail at will: this test program is
// linked with -Wl,--wrap=accept4.
std::atomic<int> accepts{0};
std::atomic<int> failAcceptsWith{0};

extern "C" int __real_accept4(int fd, sockaddr* address, socklen_t* length, int flags);

extern "C" int __wrap_accept4(int fd, sockaddr* address, socklen_t* length, int flags) {
    ++accepts;
    if (const int error = failAcceptsWith.load()) {
        errno = error;
        return -1;
    }
    return __real_accept4(fd, address, length, flags);
}

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// The holder of a lock in a folder of its own, its socket in a private runtime folder, served by
// this test's event loop; clients connect as later copies and idle clients would.
class HolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaly-holder-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directory(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
        Hold(SingleInstance::kClientWaitMs);
        for (const auto& entry : fs::directory_iterator(root_ / "runtime"))
            socket_ = entry.path();
        ASSERT_FALSE(socket_.empty()) << "the holder listens on no socket";
    }
    void TearDown() override {
        failAcceptsWith = 0;
        for (const int fd : clients_)
            ::close(fd);
        holder_.reset();
        fs::remove_all(root_);
    }

    // The holder, made anew: one that drops a client after `clientWaitMs` without its request.
    void Hold(int clientWaitMs) {
        holder_.reset();
        holder_ =
            std::make_unique<SingleInstance>(root_ / "Tessaly.dat.lock", watch_, clientWaitMs);
        ASSERT_FALSE(holder_->AnotherCopyPlays());
    }

    // A connection to the holder's socket, or -1.
    int Connect() {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socket_.string().copy(address.sun_path, sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        clients_.push_back(fd);
        return fd;
    }

    // Whether the holder still keeps the connection `fd` open: nothing came and it did not hang up.
    static bool StillOpen(int fd) {
        char byte;
        return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
    }

    // What comes back on `fd` within `ms` while the holder's events run: the text, "closed" when
    // the holder hung up without a word, or "" when nothing came.
    static std::string Reply(int fd, int ms) {
        QElapsedTimer waited;
        waited.start();
        std::string text;
        while (waited.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            char buffer[64];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) text.append(buffer, static_cast<size_t>(n));
            if (n == 0) return text.empty() ? "closed" : text;
            if (text.ends_with('\n')) return text;
        }
        return text;
    }

    static void Send(int fd, const std::string& text) {
        ASSERT_EQ(::send(fd, text.data(), text.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(text.size()));
    }

    int argc_ = 1;
    char name_[8] = "tessaly";
    char* argv_[1] = {name_};
    QCoreApplication app_{argc_, argv_};
    fs::path root_;
    fs::path socket_;
    WatchThread watch_;
    std::unique_ptr<SingleInstance> holder_;
    std::vector<int> clients_;
};

TEST_F(HolderTest, ALaterCopyNeverPlaysTheFileTheHolderLocks) {
    // In this process the lock is held through another open file: just as for a second process.
    SingleInstance later(root_ / "Tessaly.dat.lock", watch_);
    EXPECT_TRUE(later.AnotherCopyPlays());
}

// A lock file removed, or replaced by another file, under the holder is the holder's again as
// soon as a later copy asks (that copy lets go of the file it found free before it asks) or a
// save asks: a copy started after that finds it held.
TEST_F(HolderTest, ALockFileRemovedOrReplacedIsTakenAgainWhenAskedOrBeforeASave) {
    const fs::path lock = root_ / "Tessaly.dat.lock";
    const struct {
        const char* name;
        std::function<void()> change;
        bool asked;  // by a later copy's knock; else by a save
    } cases[] = {
        {"removed, then a later copy asks", [&] { fs::remove(lock); }, true},
        {"replaced, then a later copy asks",
         [&] {
             std::ofstream(root_ / "new.lock") << "";
             fs::rename(root_ / "new.lock", lock);
         },
         true},
        {"removed, then a save", [&] { fs::remove(lock); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        if (c.asked) {
            FileLock later(lock);  // as a later copy finds it: free, then let go before asking
            ASSERT_TRUE(later.TryTake());
            later.Release();
            const int asking = Connect();
            Send(asking, "raise\n");
            EXPECT_EQ(Reply(asking, 5000), "raised\n");
        } else {
            EXPECT_TRUE(holder_->KeepLock());
        }
        FileLock probe(lock);
        EXPECT_FALSE(probe.TryTake()) << "the holder does not hold the file at the path";
        EXPECT_TRUE(holder_->KeepLock());
    }
}

// Another copy took the new lock file first: the holder does not come to the front for it, and
// keeps no lock for the rest of its run, also once that copy has gone.
TEST_F(HolderTest, ALockAnotherCopyTookFirstIsLostForGood) {
    const fs::path lock = root_ / "Tessaly.dat.lock";
    fs::remove(lock);
    auto other = std::make_unique<FileLock>(lock);
    ASSERT_TRUE(other->TryTake());
    const int asking = Connect();
    Send(asking, "raise\n");
    EXPECT_EQ(Reply(asking, 5000), "closed");
    EXPECT_FALSE(holder_->KeepLock());
    other.reset();
    EXPECT_FALSE(holder_->KeepLock());
}

// A listener removes only its own socket file: one that another copy put at the path meanwhile
// stays, until that copy removes it, also on an ending that runs no destructors.
TEST_F(HolderTest, OnlyTheListenersOwnSocketFileIsRemoved) {
    auto taker = std::make_unique<LocalListener>(socket_.string());
    ASSERT_GE(taker->Fd(), 0);
    holder_.reset();
    EXPECT_TRUE(fs::exists(fs::symlink_status(socket_))) << "the other copy's socket was removed";
    RemoveListenerFilesNow();
    EXPECT_FALSE(fs::exists(fs::symlink_status(socket_)));
    taker.reset();
}

// Idle clients take a few places at a time and lose them after a second; a malformed request is
// dropped at once; the one real request is answered all the same.
TEST_F(HolderTest, ServesAFewAtATimeAndDropsTheIdleAndTheMalformed) {
    for (int i = 0; i < 12; ++i)
        ASSERT_GE(Connect(), 0);
    const int malformed = Connect();
    Send(malformed, "hello\n");
    const int asking = Connect();
    Send(asking, "raise\n");
    EXPECT_EQ(Reply(malformed, 5000), "closed");
    EXPECT_EQ(Reply(asking, 10000), "raised\n") << "the idle clients are never dropped";
    EXPECT_EQ(Reply(clients_.front(), 3000), "closed");
}

// Four copies are served at a time: a fifth waits in the kernel's queue until one of them goes,
// and one that sends anything but the request goes at once, while copies that say nothing stay
// for as long as the holder lets them wait (here an hour).
TEST_F(HolderTest, FourAtATimeAndAMalformedRequestGoesAtOnce) {
    Hold(3'600'000);
    int idle[4];
    for (int& client : idle)
        ASSERT_GE(client = Connect(), 0);
    const int fifth = Connect();
    Send(fifth, "raise\n");
    EXPECT_EQ(Reply(fifth, 500), "") << "a fifth copy was served beside four";
    Send(idle[0], "hello\n");
    EXPECT_EQ(Reply(idle[0], 5000), "closed") << "a malformed request was not dropped";
    EXPECT_EQ(Reply(fifth, 5000), "raised\n") << "the place it left was not taken";
    for (const int client : {idle[1], idle[2], idle[3]})
        EXPECT_TRUE(StillOpen(client)) << "a copy that said nothing was dropped";
}

// With no descriptor left for a new connection (accept4 fails with EMFILE, and the connection
// stays queued, the socket readable), the holder tries again after a pause instead of spinning,
// and serves the connection once there is room again.
TEST_F(HolderTest, AnAcceptWithoutDescriptorsPausesAndTriesAgain) {
    failAcceptsWith = EMFILE;
    const int tried = accepts;
    const int asking = Connect();
    ASSERT_GE(asking, 0);
    Send(asking, "raise\n");
    QTest::qWait(1000);
    const int tries = accepts - tried;
    failAcceptsWith = 0;
    // A try every quarter of a second: four or five in the second, fewer on a busy machine.
    EXPECT_GE(tries, 1);
    EXPECT_LE(tries, 8) << "a second without descriptors spent spinning";
    EXPECT_EQ(Reply(asking, 5000), "raised\n");
}

}  // namespace
}  // namespace tessaly
