#pragma once

namespace tessaly {

// Whether the platform lets a program put its own window at a place of its choosing: under
// Wayland the compositor alone places windows, and a position asked for is not kept.
bool CanPlaceWindows();

}  // namespace tessaly
