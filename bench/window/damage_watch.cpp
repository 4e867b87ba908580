// Watches what the X server reports as drawn into one window, rectangle by rectangle, and tells
// at each SIGUSR1 how much was drawn since the last report; SIGTERM or SIGINT ends it.
//
//   damage_watch WINDOW-ID
//
// Prints "ready" once it watches, then one line per SIGUSR1:
//   rects=… area=… largest=…
// (the number of rectangles, their summed area in pixels, and the area of the largest).
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "damage_watch: %s\n", why.c_str());
    std::exit(2);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) Fail("usage: damage_watch WINDOW-ID");
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) Fail("cannot block the signals");
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0) Fail("cannot open a signalfd");

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) Fail("cannot open the display");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) Fail("the display has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const uint8_t damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
    // Every drawing request reports its own rectangles, none merged by the server.
    const xcb_damage_damage_t id = xcb_generate_id(c);
    if (xcb_generic_error_t* e = xcb_request_check(
            c, xcb_damage_create_checked(c, id, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES))) {
        std::free(e);
        Fail("cannot watch window " + std::string(argv[1]));
    }
    std::printf("ready\n");
    std::fflush(stdout);

    long rects = 0, area = 0, largest = 0;
    const auto takeEvents = [&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == damageNotify) {
                const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
                const long a = static_cast<long>(notify->area.width) * notify->area.height;
                ++rects;
                area += a;
                if (a > largest) largest = a;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c)) Fail("lost the display");
    };
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {signalFd, POLLIN, 0}};
    for (;;) {
        takeEvents();
        if (poll(fds, 2, -1) < 0) continue;
        if (!(fds[1].revents & POLLIN)) continue;
        signalfd_siginfo info{};
        if (read(signalFd, &info, sizeof info) != sizeof info) continue;
        if (info.ssi_signo != SIGUSR1) break;
        // A round trip, so that everything drawn before the signal has been reported.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        takeEvents();
        std::printf("rects=%ld area=%ld largest=%ld\n", rects, area, largest);
        std::fflush(stdout);
        rects = area = largest = 0;
    }
    xcb_disconnect(c);
    return 0;
}
