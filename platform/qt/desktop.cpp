/*
 * Tells Wayland by prefix, so a name like wayland-egl counts too.
 */
#include "platform/qt/desktop.h"

#include <QGuiApplication>

namespace tessaly {

bool CanPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

}  // namespace tessaly
