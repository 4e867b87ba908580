#include "platform/posix/watch_thread.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string_view>
#include <system_error>

#include "platform/posix/local_socket.h"

namespace tessaly {

WatchThread::WatchThread() {
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // The thread starts with every signal blocked, so that none is ever delivered to it.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before);
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

WatchThread::~WatchThread() {
    Stop();
    for (int& end : wake_) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

void WatchThread::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        clients_.clear();
    }
    Wake();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void WatchThread::Wake() {
    if (wake_[1] < 0) return;
    // A full pipe wakes the thread as well as one more byte would.
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
}

void WatchThread::Serve(Serving serving) {
    {
        const std::lock_guard lock(mutex_);
        serving_ = std::move(serving);
        ++changes_;
    }
    Wake();
}

void WatchThread::StopServing() {
    {
        const std::lock_guard lock(mutex_);
        serving_.reset();
        clients_.clear();
        answers_.clear();
        ++changes_;
    }
    Wake();
}

void WatchThread::Answer(uint64_t client, std::string text) {
    {
        const std::lock_guard lock(mutex_);
        answers_.emplace_back(client, std::move(text));
    }
    Wake();
}

void WatchThread::Watch(int fd, std::function<void()> readable) {
    {
        const std::lock_guard lock(mutex_);
        watched_[fd] = std::move(readable);
        ++changes_;
    }
    Wake();
}

void WatchThread::StopWatching(int fd) {
    {
        const std::lock_guard lock(mutex_);
        watched_.erase(fd);
        ++changes_;
    }
    Wake();
}

void WatchThread::AcceptClients(Clock::time_point now) {
    while (clients_.size() < static_cast<size_t>(serving_->MaxClients)) {
        int error = 0;
        const int fd = serving_->Listener->Accept(error);
        if (fd < 0) {
            // No descriptor or no memory left: the connection stays queued and the socket
            // readable, so wait a while instead of spinning.
            if (error != 0) {
                acceptPausedUntil_ = now + std::chrono::milliseconds(serving_->AcceptPauseMs);
            }
            return;
        }
        Client& client = clients_[nextClient_++];
        client.Connection = std::make_unique<LocalConnection>(fd);
        client.DropAt = now + std::chrono::milliseconds(serving_->ClientWaitMs);
    }
}

bool WatchThread::ReadClient(uint64_t id, Client& client) {
    const LocalConnection::Read read = client.Connection->ReadSome(client.Request);
    if (read == LocalConnection::Read::Later) return true;
    if (read == LocalConnection::Read::Closed) return false;
    if (client.Request == serving_->Request) {
        client.Asked = true;
        serving_->Requested(id);
        return true;
    }
    // Still a beginning of the request: wait for the rest. Anything else goes at once.
    return std::string_view(serving_->Request).starts_with(client.Request);
}

void WatchThread::Run() {
    std::unique_lock lock(mutex_);
    std::vector<pollfd> fds;
    // What each of fds is, after the wake pipe: a watched descriptor, the listener, a client.
    enum class Kind { Watched, Listener, Client };
    std::vector<std::pair<Kind, uint64_t>> what;
    while (!stopping_) {
        for (auto& [id, text] : answers_) {
            const auto client = clients_.find(id);
            if (client == clients_.end() || !client->second.Asked) continue;
            if (!text.empty()) client->second.Connection->Send(text);
            clients_.erase(client);
        }
        answers_.clear();

        // Clients past their time go; the first deadline still to come bounds the wait.
        const Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> next;
        std::erase_if(clients_, [now](const auto& entry) {
            return !entry.second.Asked && entry.second.DropAt <= now;
        });
        fds.assign(1, pollfd{wake_[0], POLLIN, 0});
        what.assign(1, {Kind::Watched, 0});
        for (const auto& [fd, readable] : watched_) {
            fds.push_back({fd, POLLIN, 0});
            what.emplace_back(Kind::Watched, static_cast<uint64_t>(fd));
        }
        if (serving_) {
            if (clients_.size() < static_cast<size_t>(serving_->MaxClients)) {
                if (acceptPausedUntil_ <= now) {
                    fds.push_back({serving_->Listener->Fd(), POLLIN, 0});
                    what.emplace_back(Kind::Listener, 0);
                } else {
                    next = acceptPausedUntil_;
                }
            }
            for (const auto& [id, client] : clients_) {
                if (client.Asked) continue;
                fds.push_back({client.Connection->Fd(), POLLIN, 0});
                what.emplace_back(Kind::Client, id);
                next = std::min(next.value_or(client.DropAt), client.DropAt);
            }
        }
        int timeout = -1;
        if (next) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
            timeout = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
        }

        const uint64_t changes = changes_;
        lock.unlock();
        const int ready = ::poll(fds.data(), fds.size(), timeout);
        lock.lock();
        if (fds[0].revents != 0) {
            char drained[64];
            while (::read(wake_[0], drained, sizeof drained) > 0) {
            }
        }
        // What was polled may have changed meanwhile: look again at what is watched now.
        if (ready <= 0 || changes != changes_ || stopping_) continue;
        const Clock::time_point polled = Clock::now();
        for (size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            const auto [kind, key] = what[i];
            switch (kind) {
                case Kind::Watched:
                    watched_[fds[i].fd]();
                    break;
                case Kind::Listener:
                    AcceptClients(polled);
                    break;
                case Kind::Client: {
                    const auto client = clients_.find(key);
                    if (client != clients_.end() && !ReadClient(key, client->second)) {
                        clients_.erase(client);
                    }
                    break;
                }
            }
        }
    }
}

}  // namespace tessaly
