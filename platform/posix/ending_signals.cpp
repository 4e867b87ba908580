#include "platform/posix/ending_signals.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/translation.h"

namespace tessaly {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// The signal handler only writes the signal's number here; the event loop reads it.
int signalPipe[2] = {-1, -1};

extern "C" void NoteSignal(int signal) {
    // The interrupted code may be about to read errno, which write can change.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe drops the byte instead of blocking the handler.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

void RestoreDefault(int signal) {
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
}

}  // namespace

EndingSignals::EndingSignals() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        // TRANSLATORS: on the terminal, before why the system gave no pipe.
        const char* why = _("no pipe for signals, a signal will end the game unsaved");
        std::perror((std::string("Tessaly: ") + why).c_str());
        return;
    }
    struct sigaction note = {};
    note.sa_handler = NoteSignal;
    note.sa_flags = SA_RESTART;
    sigemptyset(&note.sa_mask);
    for (const int signal : kEndingSignals) {
        struct sigaction before = {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &note, nullptr);
        caught_.push_back(signal);
    }
}

EndingSignals::~EndingSignals() {
    // Handlers go first, or a late signal could write to a closed or reused descriptor.
    for (const int signal : caught_)
        RestoreDefault(signal);
    for (int& end : signalPipe) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

int EndingSignals::ReadEnd() const {
    return signalPipe[0];
}

std::optional<int> EndingSignals::Take() {
    unsigned char number = 0;
    if (signalPipe[0] < 0 || ::read(signalPipe[0], &number, 1) != 1) return std::nullopt;
    return number;
}

void EndProcessBy(int signal) {
    if (signal == SIGQUIT) {
        // SIGQUIT's default action dumps core: none in the player's folder.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        ::prctl(PR_SET_DUMPABLE, 0);
    }
    // Neither death by signal nor _exit flushes stdio.
    std::fflush(nullptr);
    // raise leaves a blocked signal pending, hence the unblocking; should the process still
    // survive, SIGTERM (15) gives exit status 143.
    RestoreDefault(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void IgnoreFileSizeLimitSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace tessaly
