#include "platform/qt/qt_translations.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The catalogue's language decides where one answers; else the locale's messages do, so that
// an Arabic or Hebrew locale without a catalogue of the game's is laid out right to left too.
TEST(WrittenRightToLeft, FollowsTheCatalogueElseTheLocalesMessages) {
    const struct {
        const char* catalogue;
        const char* messages;
        bool rightToLeft;
    } cases[] = {
        {"", "ar_EG.UTF-8", true},  {"", "he_IL.UTF-8", true},    {"", "fa_IR", true},
        {"ar", "C", true},          {"de", "ar_EG.UTF-8", false},  // LANGUAGE=de in Arabic
        {"", "de_DE.UTF-8", false}, {"ja", "ja_JP.UTF-8", false}, {"", "C", false},
        {"", "POSIX", false},       {"", "C.UTF-8", false},       {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrittenRightToLeft(c.catalogue, c.messages), c.rightToLeft)
            << "'" << c.catalogue << "' '" << c.messages << "'";
    }
}

}  // namespace
}  // namespace tessaly
