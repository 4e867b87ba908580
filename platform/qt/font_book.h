#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class QPaintDevice;

namespace tessaly {

// A text's measures in one font.
struct TextMeasure {
    double width;  // its horizontal advance, in logical pixels
    // The pixels its ink may touch, from the top-left of its line; empty for blanks.
    QRect reach;
};

// The fonts the surface draws in: the font names the board asks for, resolved once each through
// the installed fonts and their stand-ins, the selected one at the size set, built once per
// family and size, and the measures of the texts drawn in each. Always bold.
class FontBook {
  public:
    // A font at one size, built once: a solved board changes fonts three times per repaint.
    struct Font {
        int id;                     // the same for the same family and size, while fonts last
        std::optional<int> family;  // none is the toolkit's default family
        int points;
        QFont font;
        QFontMetricsF metrics;
        double ascent;
        double height;  // of a line
    };

    explicit FontBook(int points) : points_(points) {}

    // Resolves through the installed fonts and their stand-ins; false, and the selection as it
    // was, when neither exists.
    bool Select(std::string_view name);
    void SetPoints(int points);

    // The selected font at the size set, measured on `device` (the picture: its dots per inch
    // make points pixels).
    const Font& Current(const QPaintDevice* device) { return font_ ? *font_ : Build(device); }
    // A text's measures in the current font.
    const TextMeasure& Measure(const QPaintDevice* device, std::string_view text) {
        if (!font_) Build(device);
        // A text is measured, then drawn at once: the one measured last is compared in place.
        if (lastMeasure_ && lastEntry_ == entry_ && text.size() == lastLength_) {
            size_t i = 0;
            while (i < text.size() && text[i] == lastText_[i])
                ++i;
            if (i == text.size()) return *lastMeasure_;
        }
        return MeasureInCurrent(text);
    }

    // Fonts are measured on the picture: a new picture builds them again.
    void Forget();

  private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        Font font;
        std::unordered_map<std::string, TextMeasure, StringHash, std::equal_to<>> measures;
    };

    const std::optional<int>& FamilyFor(std::string_view name);
    void ResolveBoardFont();
    const Font& Build(const QPaintDevice* device);
    const TextMeasure& MeasureInCurrent(std::string_view text);
    const TextMeasure& MeasureAfresh(Entry& entry, std::string_view text);

    std::vector<QString> familyNames_;
    // Each name asked for and what it resolved to: the installed fonts do not change in a run.
    std::vector<std::pair<std::string, std::optional<int>>> families_;
    std::optional<int> family_;
    int points_;
    bool boardFontResolved_ = false;
    std::vector<std::unique_ptr<Entry>> entries_;
    Entry* entry_ = nullptr;  // of family_ and points_; null after a change
    const Font* font_ = nullptr;
    // The text measured last when short (a number), and in which font.
    static constexpr size_t kLastText = 16;
    const Entry* lastEntry_ = nullptr;
    std::array<char, kLastText> lastText_{};
    size_t lastLength_ = 0;
    const TextMeasure* lastMeasure_ = nullptr;
};

}  // namespace tessaly
