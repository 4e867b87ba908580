/*
 * Keeps the drawing and state calls made on a surface, in order, as values that compare with ==,
 * so that a test can set a whole painting against an expected list. A font is taken on only if it
 * is installed; size and colour take effect at once. Measuring reads the size in force and a drawn
 * text is stored with font, size and colour, so what was set before it shows in the record. Fonts
 * can be removed and measures fixed beforehand to steer the painting code into its edge cases.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/surface.h"
#include "view/colours.h"
#include "view/themes.h"

namespace tessaly::test {

struct SpriteCopy {
    int sheet;
    int sprite;
    double x;
    double y;
    bool operator==(const SpriteCopy&) const = default;
};
struct FontSelection {
    std::string name;
    bool selected;
    bool operator==(const FontSelection&) const = default;
};
struct SizeSetting {
    int points;
    bool operator==(const SizeSetting&) const = default;
};
struct ColorSetting {
    Rgb color;
    bool operator==(const ColorSetting&) const = default;
};
// A drawn text with the font, size and colour in force when it was drawn.
struct DrawnText {
    std::string text;
    int left;
    int top;
    std::string font;
    int points;
    Rgb color;
    bool operator==(const DrawnText&) const = default;
};
struct FilledRect {
    int left;
    int top;
    int width;
    int height;
    Rgb color;
    bool operator==(const FilledRect&) const = default;
};
using SurfaceCall =
    std::variant<SpriteCopy, FontSelection, SizeSetting, ColorSetting, DrawnText, FilledRect>;

// A surface that keeps every call. Its text measure is exact and simple: 0.7 pixel per point
// per character across (7 px a character at 10 points) and 1.5 pixels per point down, unless a
// test fixes the measured width or height.
class RecordingSurface final : public Surface {
  public:
    // With the board font and every theme's banner font installed, a selection fails only for a
    // font a test has removed or one that is neither of these.
    RecordingSurface() {
        installed_.insert(std::string(kBoardFont));
        for (const ThemeStyle& theme : kThemes)
            installed_.insert(std::string(theme.BannerFont));
    }

    // Only later selections fail; a font already in force stays in force.
    void Uninstall(std::string_view font) { installed_.erase(std::string(font)); }
    void FixWidth(std::optional<double> width) { width_ = width; }
    void FixHeight(std::optional<double> height) { height_ = height; }

    void CopySprite(int sheet, int sprite, double x, double y) override {
        calls.emplace_back(SpriteCopy{sheet, sprite, x, y});
    }
    // A failed selection is recorded too, with `selected` false, and leaves the previous font in
    // force.
    bool SelectFont(std::string_view name) override {
        const bool selected = installed_.contains(name);
        if (selected) font = name;
        calls.emplace_back(FontSelection{std::string(name), selected});
        return selected;
    }
    void SetFontSize(int size) override {
        points = size;
        calls.emplace_back(SizeSetting{size});
    }
    void SetTextColor(Rgb colour) override {
        color = colour;
        calls.emplace_back(ColorSetting{colour});
    }
    // Measuring adds nothing to `calls`. A fixed width applies to every text at every size until
    // it is reset with nullopt.
    double TextWidth(std::string_view text) override {
        return width_ ? *width_ : 0.7 * points * static_cast<double>(Characters(text));
    }
    double TextHeight(std::string_view) override { return height_ ? *height_ : 1.5 * points; }
    void DrawText(std::string_view text, int left, int top) override {
        calls.emplace_back(DrawnText{std::string(text), left, top, font, points, color});
    }
    // The fill has its own colour and leaves the text colour as it was.
    void FillRect(int left, int top, int width, int height, Rgb colour) override {
        calls.emplace_back(FilledRect{left, top, width, height, colour});
    }

    // Copies the calls of one type in the order made; how they interleave with other types is
    // lost, so compare `calls` itself where that matters.
    template <typename Call>
    std::vector<Call> All() const {
        std::vector<Call> found;
        for (const SurfaceCall& call : calls) {
            if (const Call* c = std::get_if<Call>(&call)) found.push_back(*c);
        }
        return found;
    }

    // The state in force, starting as the board surface starts.
    std::string font{kBoardFont};
    int points = 9;
    Rgb color = kBlack;
    std::vector<SurfaceCall> calls;

  private:
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character of two or
    // more bytes counts once.
    static size_t Characters(std::string_view utf8) {
        size_t n = 0;
        for (const char c : utf8)
            n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    }

    // The transparent comparison lets SelectFont look up a string_view without building a string.
    std::set<std::string, std::less<>> installed_;
    std::optional<double> width_;
    std::optional<double> height_;
};

}  // namespace tessaly::test
