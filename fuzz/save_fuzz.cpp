// Feeds arbitrary bytes to the saved-game parser. Whatever it accepts must meet the limits,
// format to 43 printable CR LF lines, and parse back to the same game.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "save/saved_game.h"

namespace {

using tessaly::fuzz::Check;
using tessaly::fuzz::StepRandom;

bool IsFormattedFile(std::string_view text) {
    int lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
            ++lines;
            ++i;
        } else if (text[i] < 32 || text[i] > 121) {
            return false;
        }
    }
    return lines == tessaly::kSavedGameLines && text.ends_with("\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto game = tessaly::ParseSavedGame(file);
    if (!game) return 0;
    Check(tessaly::MeetsSavedGameLimits(*game));
    StepRandom random(size);
    const std::string again = tessaly::FormatSavedGame(*game, random);
    Check(IsFormattedFile(again));
    const auto back = tessaly::ParseSavedGame(again);
    Check(back.has_value() && *back == *game);
    return 0;
}
