#pragma once

namespace tessaly {

// The resource paths of the pictures that `art` compiles in.

// The tile sheets as drawn at each scale, 1x to 3x: kSheetResourcesAt[scale - 1][tile set]. A
// sprite is 32 x scale pixels.
inline constexpr int kArtScales = 3;
inline constexpr const char* kSheetResourcesAt[kArtScales][5] = {
    {":/art/sheet0.png", ":/art/sheet1.png", ":/art/sheet2.png", ":/art/sheet3.png",
     ":/art/sheet4.png"},
    {":/art/sheet0@2x.png", ":/art/sheet1@2x.png", ":/art/sheet2@2x.png", ":/art/sheet3@2x.png",
     ":/art/sheet4@2x.png"},
    {":/art/sheet0@3x.png", ":/art/sheet1@3x.png", ":/art/sheet2@3x.png", ":/art/sheet3@3x.png",
     ":/art/sheet4@3x.png"},
};
// The sheets at 1x.
inline constexpr const auto& kSheetResources = kSheetResourcesAt[0];

inline constexpr const char* kIcon16Resource = ":/art/icon16.png";
inline constexpr const char* kIcon32Resource = ":/art/icon32.png";

// The window icon's pictures: its 16- and 32-pixel designs, each drawn at 1x to 3x.
struct IconResource {
    const char* Path;
    int Size;   // in logical pixels
    int Scale;  // the picture is Size x Scale pixels across
};
inline constexpr IconResource kWindowIconResources[] = {
    {kIcon16Resource, 16, 1},       {kIcon32Resource, 32, 1},       {":/art/icon16@2x.png", 16, 2},
    {":/art/icon32@2x.png", 32, 2}, {":/art/icon16@3x.png", 16, 3}, {":/art/icon32@3x.png", 32, 3},
};

}  // namespace tessaly
