#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace tessaly {

// An exclusive lock on a file, held from TryTake() until destruction, and let go by the kernel
// when the process dies, SIGKILL included.
class FileLock {
  public:
    // Opens the file, creating it when missing; IsOpen() is false when neither works, and
    // OpenError() then says why. A symlink in its place is followed to a file that is there, but
    // never creates its target.
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int OpenError() const { return openError_; }
    // Takes the lock unless another process holds it.
    bool TryTake();
    // Lets go of the lock and keeps the file open.
    void Release();
    // Lets go of the file and any lock on it.
    void Close();

    // Whether the file at the path is still the one open here: false once it was removed, or
    // replaced by another file, under this lock. True when there is nothing to compare.
    bool StillAtItsPath() const;
    enum class Again { Taken, TakenElsewhere, CannotOpen };
    // Opens the file now at the path (creating it when missing, as at the start) and takes its
    // lock; only then is the file open before let go. Nothing changes unless it was Taken.
    Again TakeAgain();

  private:
    std::filesystem::path file_;
    int fd_ = -1;
    int openError_ = 0;
};

// Where this user's Unix socket for `program` and `key` goes: "PROGRAM-KEY" in the user's
// runtime folder when that is a folder of the user's that no one else may write, else "KEY" in
// the folder /tmp/PROGRAM-UID, made private to the user. Empty when neither is to be had (another
// user made that folder first): no socket is safe then.
std::string LocalSocketPath(std::string_view program, std::string_view key);

// What came back from a listener asked over its socket.
struct LocalAnswer {
    enum Outcome {
        Answered,    // a line came back, in `line`, its newline included
        NoListener,  // could not connect: no socket there, one its dead owner left, a full
                     // queue of connections, or anything else in the way
        Silent,      // connected, but no line came in time, or the listener hung up
    } outcome = Silent;
    std::string line;
};

// Sends `request` to the socket at `path` and waits at most `waitMs` for one line back.
LocalAnswer AskLocalSocket(const std::string& path, std::string_view request, int waitMs);

// One connection a listener accepted, non-blocking; closed on destruction.
class LocalConnection {
  public:
    explicit LocalConnection(int fd) : fd_(fd) {}
    ~LocalConnection();
    LocalConnection(const LocalConnection&) = delete;
    LocalConnection& operator=(const LocalConnection&) = delete;

    int Fd() const { return fd_; }
    enum class Read { Data, Later, Closed };
    // Appends what has arrived to `into`: Later when nothing is there yet, Closed at the end or
    // on an error.
    Read ReadSome(std::string& into);
    void Send(std::string_view data);

  private:
    int fd_;
};

// A Unix socket listening at `path`, private to the user; a socket file left there by a dead
// owner is replaced (nothing else is), and the file is removed again on destruction, unless
// another listener has put its own in its place meanwhile.
class LocalListener {
  public:
    explicit LocalListener(std::string path);
    ~LocalListener();
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    // -1 when it could not listen.
    int Fd() const { return fd_; }
    // The next waiting connection's descriptor (for a LocalConnection), or -1 with `error` set:
    // 0 when none waits, else the errno of a failure that waiting will not cure at once (no
    // descriptor left, no memory).
    int Accept(int& error);

    // Removes the socket file now, if it is still this listener's; the socket goes on listening.
    void RemoveFile();

  private:
    std::string path_;
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// Removes the socket file of every listener still open: for an ending that runs no destructors
// (a signal raised again, exit(), abort()), which would leave it behind for no one.
void RemoveListenerFilesNow();

}  // namespace tessaly
