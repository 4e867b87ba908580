/*
 * Tests an X event's type first, then its window; a window of 0 never matches.
 */
#include "platform/xcb/window_events.h"

#include <xcb/xcb.h>

namespace tessaly {

bool IsDestroyOf(const void* event, uintptr_t window) {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // The top bit marks events sent by SendEvent; masked off, those match too.
    if ((generic->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(event);
    return window != 0 && destroyed->window == window;
}

}  // namespace tessaly
