// Starts a program and times it from exec to the map of its top-level window and on to the first
// drawing into that window, then reports the program's memory once the window has been up for a
// while, and kills it.
//
//   startup_probe [--title T] [--settle MS] [--timeout MS] -- PROGRAM [ARGS...]
//
// One line on stdout:
//   map_ms=… frame_ms=… hwm_kib=… rss_kib=… private_kib=… wm_class=instance,class
// The watcher listens for MapNotify on the root window and for a DAMAGE report on the window,
// so both times are the X server's own moments as seen by a client, not a polling interval.
// Meant for a display without a window manager (Xvfb), where top-level windows are the root's
// children.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "startup_probe: %s\n", why.c_str());
    std::exit(2);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    if (!r) Fail(std::string("cannot intern ") + name);
    const xcb_atom_t atom = r->atom;
    std::free(r);
    return atom;
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1024), nullptr);
    if (!r) return {};
    std::string value(static_cast<const char*>(xcb_get_property_value(r)),
                      static_cast<size_t>(xcb_get_property_value_length(r)));
    std::free(r);
    return value;
}

// The value of "Key:   123 kB" lines, summed over every key given.
long ProcKib(const std::string& path, const std::vector<std::string>& keys) {
    std::ifstream in(path);
    if (!in) Fail("cannot read " + path);
    long total = 0;
    std::string line;
    while (std::getline(in, line)) {
        for (const std::string& key : keys) {
            if (line.rfind(key + ":", 0) == 0) {
                total += std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
            }
        }
    }
    return total;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string title = "Tessaly";
    int settleMs = 500;
    int timeoutMs = 20000;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (first + 1 >= argc) Fail("missing value after " + arg);
        if (arg == "--title")
            title = argv[++first];
        else if (arg == "--settle")
            settleMs = std::atoi(argv[++first]);
        else if (arg == "--timeout")
            timeoutMs = std::atoi(argv[++first]);
        else
            Fail("unknown option " + arg);
    }
    if (first >= argc)
        Fail("usage: startup_probe [--title T] [--settle MS] [--timeout MS] -- PROGRAM [ARGS...]");

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) Fail("cannot open the display");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const xcb_atom_t netWmPid = Atom(c, "_NET_WM_PID");
    const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) Fail("the display has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const uint8_t damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so the selection is in force before the program can map anything.
    if (xcb_generic_error_t* e = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(e);
        Fail("cannot watch the root window");
    }

    pid_t pid = 0;
    const double start = NowMs();
    if (posix_spawn(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        Fail(std::string("cannot start ") + argv[first]);
    }

    std::optional<double> mappedAt;
    std::optional<double> drawnAt;
    uint16_t createSequence = 0;
    std::string wmClass;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (!drawnAt) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            const int left = timeoutMs - static_cast<int>(NowMs() - start);
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                Fail("the program ended before mapping a window");
            if (left <= 0) {
                kill(pid, SIGKILL);
                Fail(mappedAt ? "nothing drawn within the timeout"
                              : "no window mapped within the timeout");
            }
            poll(&pfd, 1, std::min(left, 100));
            if (xcb_connection_has_error(c)) Fail("lost the display");
            continue;
        }
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        const double at = NowMs();
        if ((event->response_type & 0x7f) == damageNotify) {
            // The report that creating the damage object raises for the whole window is no drawing.
            if (event->sequence != createSequence) drawnAt = at;
            continue;
        }
        if (mappedAt || (event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (map->override_redirect) continue;  // menus and tooltips, not the window
        const std::string pidBytes = Property(c, map->window, netWmPid, XCB_ATOM_CARDINAL);
        uint32_t owner = 0;
        if (pidBytes.size() == sizeof owner) std::memcpy(&owner, pidBytes.data(), sizeof owner);
        if (owner != static_cast<uint32_t>(pid)) continue;
        std::string name = Property(c, map->window, netWmName, utf8);
        if (name.empty()) name = Property(c, map->window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (name != title) continue;
        std::string cls = Property(c, map->window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
        if (!cls.empty() && cls.back() == '\0') cls.pop_back();
        for (char& ch : cls)
            if (ch == '\0') ch = ',';
        wmClass = cls;
        mappedAt = at;
        // Creating it reports the whole window at once; emptying it straight away means that the
        // next report is the program's own first drawing.
        const xcb_damage_damage_t damageId = xcb_generate_id(c);
        createSequence = static_cast<uint16_t>(
            xcb_damage_create(c, damageId, map->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY)
                .sequence);
        xcb_damage_subtract(c, damageId, XCB_NONE, XCB_NONE);
        xcb_flush(c);
    }

    // Let the first paint and whatever start-up work follows it finish before reading memory.
    usleep(static_cast<useconds_t>(settleMs) * 1000);
    const std::string proc = "/proc/" + std::to_string(pid);
    const long hwm = ProcKib(proc + "/status", {"VmHWM"});
    const long rss = ProcKib(proc + "/status", {"VmRSS"});
    const long priv = ProcKib(proc + "/smaps_rollup", {"Private_Clean", "Private_Dirty"});
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);

    std::printf("map_ms=%.2f frame_ms=%.2f hwm_kib=%ld rss_kib=%ld private_kib=%ld wm_class=%s\n",
                *mappedAt - start, *drawnAt - start, hwm, rss, priv, wmClass.c_str());
    return 0;
}
