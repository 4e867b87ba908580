#pragma once

namespace tessaly {

// The resource paths of the pictures that `art` compiles in.
inline constexpr const char* kSheetResources[5] = {
    ":/art/sheet0.png", ":/art/sheet1.png", ":/art/sheet2.png",
    ":/art/sheet3.png", ":/art/sheet4.png",
};
inline constexpr const char* kIcon16Resource = ":/art/icon16.png";
inline constexpr const char* kIcon32Resource = ":/art/icon32.png";

}  // namespace tessaly
