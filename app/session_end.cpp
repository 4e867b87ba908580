#include "app/session_end.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "window/main_window.h"

namespace tessaly {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// The signal handler only writes the signal's number here; the event loop reads it.
int signalPipe[2] = {-1, -1};
MainWindow* watchedWindow = nullptr;
QtMessageHandler previousMessageHandler = nullptr;

extern "C" void NoteSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

// Runs inside exit(), which the toolkit calls when the display connection breaks.
extern "C" void SaveAtExit() {
    if (watchedWindow) watchedWindow->SaveBeforeExit();
}

// A fatal message aborts the process next: what the game knew is saved first.
void SaveOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) SaveAtExit();
    if (previousMessageHandler) {
        previousMessageHandler(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }
}

// Ends the process by `signal` as its default action would, so its parent sees the usual status.
[[noreturn]] void DieBy(int signal) {
    if (signal == SIGQUIT) {
        // SIGQUIT's default action dumps core: none in the player's folder.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        ::prctl(PR_SET_DUMPABLE, 0);
    }
    std::fflush(nullptr);
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

}  // namespace

SessionEnd::SessionEnd(MainWindow& window) : window_(window) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        signals_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(signals_, &QSocketNotifier::activated, this, &SessionEnd::EndBySignal);
        struct sigaction note = {};
        note.sa_handler = NoteSignal;
        note.sa_flags = SA_RESTART;
        sigemptyset(&note.sa_mask);
        for (const int signal : kEndingSignals) {
            // A signal ignored from the start (nohup, a shell's background job) stays ignored.
            struct sigaction before = {};
            if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
                continue;
            ::sigaction(signal, &note, nullptr);
            caught_.push_back(signal);
        }
    } else {
        std::perror("Tessaly: no pipe for signals, a signal will end the game unsaved");
    }

    // The session manager may still cancel the logout: save, and go on playing.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { window_.SaveCopy(); });

    QCoreApplication::instance()->installNativeEventFilter(this);

    watchedWindow = &window;
    static const bool registered = std::atexit(SaveAtExit) == 0;
    (void)registered;
    previousMessageHandler = qInstallMessageHandler(SaveOnFatalMessage);
}

SessionEnd::~SessionEnd() {
    qInstallMessageHandler(previousMessageHandler);
    watchedWindow = nullptr;
    // From here on a signal ends the process unsaved, as it would have before the window.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (const int signal : caught_)
        ::sigaction(signal, &fallback, nullptr);
    delete signals_;
    for (int& end : signalPipe) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

void SessionEnd::EndBySignal() {
    unsigned char number = 0;
    if (::read(signalPipe[0], &number, 1) != 1) return;
    window_.Unload(SaveFailureReport::ToStderr);
    DieBy(number);
}

bool SessionEnd::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    const WId own = window_.internalWinId();
    if (own == 0 || destroyed->window != own) return false;
    // Another client destroyed the window: nothing is left to play in, so save and quit.
    QMetaObject::invokeMethod(
        this,
        [this] {
            window_.Unload(SaveFailureReport::ToStderr);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return false;
}

}  // namespace tessaly
