// Asks an X window to close, as the window manager and a task bar do:
//
//   close-window delete WINDOW-ID   WM_DELETE_WINDOW, the window manager's request, sent to the
//                                   window itself
//   close-window net WINDOW-ID      _NET_CLOSE_WINDOW, a task bar's request, sent to the root
//                                   window for the window manager to carry out
//
// Both leave the answer to the window's owner: it may close or stay.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string how = argc == 3 ? argv[1] : "";
    if (how != "delete" && how != "net") {
        std::fprintf(stderr, "usage: close-window delete|net WINDOW-ID\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "close-window: no display\n");
        return 1;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    xcb_window_t to = window;
    uint32_t mask = XCB_EVENT_MASK_NO_EVENT;
    if (how == "delete") {
        message.type = Atom(c, "WM_PROTOCOLS");
        message.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
    } else {
        message.type = Atom(c, "_NET_CLOSE_WINDOW");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = 2;  // the source: a pager or task bar
        to = root;
        mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    }
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_send_event_checked(c, 0, to, mask, reinterpret_cast<const char*>(&message)));
    if (error) {
        std::fprintf(stderr, "close-window: X error %d\n", error->error_code);
        std::free(error);
        xcb_disconnect(c);
        return 1;
    }
    xcb_disconnect(c);
    return 0;
}
