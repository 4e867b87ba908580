#pragma once

#include <QString>
#include <string_view>

namespace tessaly {

// The game's texts are UTF-8; Qt's are UTF-16.
inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace tessaly
