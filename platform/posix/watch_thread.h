#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tessaly {

class LocalConnection;
class LocalListener;

// A thread of its own that waits in poll for what may come to a running copy while the player
// plays, so that the program's own thread pays nothing for it between events: the clients of a
// listening socket, served here a few at a time, and descriptors such as the pipe that caught
// signals write to. It calls out, on this thread, only when a client's request is whole or a
// watched descriptor is readable; each call should hand its work to the program's thread (a
// queued call) and return, and must not call back into the watch. It takes no signals: they stay
// the program's thread's, as without it. Set up and stopped from the program's thread.
class WatchThread {
  public:
    // How the socket's clients are served.
    struct Serving {
        LocalListener* Listener = nullptr;  // listening, and kept until StopServing
        std::string Request;    // the one request a client may make, its newline included
        int MaxClients = 0;     // served at once; the rest wait in the kernel's queue
        int ClientWaitMs = 0;   // a client without its whole request by then is dropped
        int AcceptPauseMs = 0;  // after an accept that failed for want of descriptors
        // A client's whole request came: answer it with Answer(client, ...). Until then it
        // keeps its place, with no time limit.
        std::function<void(uint64_t client)> Requested;
    };

    // Starts the thread; Running() is false when the system would not give one (then nothing is
    // ever called).
    WatchThread();
    ~WatchThread();
    WatchThread(const WatchThread&) = delete;
    WatchThread& operator=(const WatchThread&) = delete;

    bool Running() const { return thread_.joinable(); }

    // Serves the listener's clients from now on, until StopServing. A client that sends anything
    // but the beginning of the request is dropped at once.
    void Serve(Serving serving);
    // Drops every client; once it returns, Requested is not called again and the listener is
    // not touched.
    void StopServing();
    // Sends `text` to a client that made its request (nothing when empty) and hangs up. A client
    // that is gone meanwhile changes nothing. From any thread.
    void Answer(uint64_t client, std::string text);

    // Calls `readable` whenever `fd` has something to read, until StopWatching(fd); `readable`
    // must read it, or it is called again at once.
    void Watch(int fd, std::function<void()> readable);
    // Once it returns, `readable` of `fd` is not called again.
    void StopWatching(int fd);

    // Ends the thread (it is joined). Safe to call more than once, and from an exit handler.
    void Stop();

  private:
    using Clock = std::chrono::steady_clock;
    struct Client {
        std::unique_ptr<LocalConnection> Connection;
        std::string Request;
        Clock::time_point DropAt;
        bool Asked = false;  // its whole request came; it waits for Answer
    };

    void Run();
    void Wake();
    void AcceptClients(Clock::time_point now);
    // Reads what came from a client: true when it stays.
    bool ReadClient(uint64_t id, Client& client);

    std::mutex mutex_;  // over everything below; held while calling out
    bool stopping_ = false;
    uint64_t changes_ = 0;  // counts every change of what is watched
    std::optional<Serving> serving_;
    std::map<uint64_t, Client> clients_;
    uint64_t nextClient_ = 1;
    Clock::time_point acceptPausedUntil_{};
    std::vector<std::pair<uint64_t, std::string>> answers_;
    std::map<int, std::function<void()>> watched_;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace tessaly
