// Moves the X pointer through XTEST at a steady rate, as a hand on a mouse would: back and forth
// along a line, one motion each tick, for a number of motions.
//
//   pointer_motion X0 X1 Y HZ MOTIONS
//
// From (X0, Y) to (X1, Y) and back, in root-window pixels, two pixels a motion, HZ motions a
// second on the monotonic clock, MOTIONS in all; then exits. No button is pressed.
#include <time.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "pointer_motion: %s\n", why.c_str());
    std::exit(2);
}

long Number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0') Fail(std::string("not a number: ") + text);
    return value;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 6) Fail("usage: pointer_motion X0 X1 Y HZ MOTIONS");
    const long x0 = Number(argv[1]), x1 = Number(argv[2]), y = Number(argv[3]);
    const long hz = Number(argv[4]), motions = Number(argv[5]);
    if (x1 <= x0 || hz <= 0 || hz > 1000 || motions < 0) Fail("bad line, rate or count");

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) Fail("cannot open the display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    const long period = 1000000000L / hz;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    long x = x0, dx = 2;
    for (long i = 0; i < motions; ++i) {
        if (x + dx > x1 || x + dx < x0) dx = -dx;
        x += dx;
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                            static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        xcb_flush(c);
        next.tv_nsec += period;
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    // A round trip, so that every motion has reached the server before the caller reads.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return 0;
}
