// The X server's input state, as the X tests need it known before each game starts.
//
//   x-input reset     releases every pointer button and key that is down (through XTEST, as
//                     xdotool presses them), parks the pointer in the screen's bottom-right
//                     corner, and checks that the server now reports exactly that
//   x-input buttons   prints the pointer buttons that are down, as "1 3", or an empty line
//
// A server that no client reset keeps a button down from one game to the next: the next game's
// first press would then be no press at all.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kButtons = 5;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "x-input: %s\n", why.c_str());
    std::exit(1);
}

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

struct InputState {
    std::vector<int> buttons;
    std::vector<int> keys;
    int x = 0;
    int y = 0;
};

InputState Query(xcb_connection_t* c, xcb_window_t root) {
    const Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
    const Reply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    if (!pointer || !keymap) Fail("the server did not answer");
    InputState state;
    for (int b = 1; b <= kButtons; ++b) {
        if (pointer->mask & (XCB_BUTTON_MASK_1 << (b - 1))) state.buttons.push_back(b);
    }
    for (int code = 8; code < 256; ++code) {
        if (keymap->keys[code / 8] & (1 << (code % 8))) state.keys.push_back(code);
    }
    state.x = pointer->root_x;
    state.y = pointer->root_y;
    return state;
}

std::string Join(const std::vector<int>& numbers) {
    std::string text;
    for (const int n : numbers)
        text += (text.empty() ? "" : " ") + std::to_string(n);
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string command = argc == 2 ? argv[1] : "";
    if (command != "reset" && command != "buttons") {
        std::fprintf(stderr, "usage: x-input reset | x-input buttons\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) Fail("no display");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    const xcb_window_t root = screen->root;

    if (command == "buttons") {
        std::printf("%s\n", Join(Query(c, root).buttons).c_str());
        xcb_disconnect(c);
        return 0;
    }

    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
    if (!xtest || !xtest->present) Fail("the display has no XTEST extension");
    const InputState before = Query(c, root);
    for (const int b : before.buttons)
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, static_cast<uint8_t>(b), XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
    for (const int code : before.keys)
        xcb_test_fake_input(c, XCB_KEY_RELEASE, static_cast<uint8_t>(code), XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
    const int parkX = screen->width_in_pixels - 1;
    const int parkY = screen->height_in_pixels - 1;
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                        static_cast<int16_t>(parkX), static_cast<int16_t>(parkY), 0);

    // The server handles one client's requests in order: this answer comes after the releases.
    const InputState after = Query(c, root);
    xcb_disconnect(c);
    if (!after.buttons.empty() || !after.keys.empty() || after.x != parkX || after.y != parkY) {
        Fail("still down after the reset: buttons [" + Join(after.buttons) + "], keys [" +
             Join(after.keys) + "], pointer at " + std::to_string(after.x) + "," +
             std::to_string(after.y));
    }
    if (!before.buttons.empty() || !before.keys.empty()) {
        std::printf("x-input: released buttons [%s] and keys [%s] left down\n",
                    Join(before.buttons).c_str(), Join(before.keys).c_str());
    }
    return 0;
}
