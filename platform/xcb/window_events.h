#pragma once

#include <cstdint>

namespace tessaly {

// Whether `event`, an X event as the toolkit hands it over (an xcb_generic_event_t), says that
// the window `window` was destroyed.
bool IsDestroyOf(const void* event, uintptr_t window);

}  // namespace tessaly
