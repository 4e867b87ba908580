#include "platform/qt/font_book.h"

#include <QRectF>
#include <algorithm>

#include "platform/qt/fonts.h"
#include "platform/qt/text.h"
#include "platform/surface.h"

namespace tessaly {
namespace {

// Antialiased edges may reach a pixel past the glyphs' outlines.
constexpr int kInkMargin = 2;
// A font's measures are kept for the texts the board uses, not for every text ever asked.
constexpr size_t kMaxMeasuresPerFont = 1024;
// Ink further out than this from the line is not reckoned in whole pixels.
constexpr int kFarOut = 65536;

}  // namespace

bool FontBook::Select(std::string_view name) {
    ResolveBoardFont();  // a name that fails leaves the board font, not a default
    const std::optional<int>& family = FamilyFor(name);
    if (!family) return false;
    if (family_ != family) {
        family_ = family;
        entry_ = nullptr;
        font_ = nullptr;
    }
    return true;
}

void FontBook::SetPoints(int points) {
    if (points == points_) return;
    points_ = points;
    entry_ = nullptr;
    font_ = nullptr;
}

void FontBook::Forget() {
    entries_.clear();
    entry_ = nullptr;
    font_ = nullptr;
    lastEntry_ = nullptr;
    lastMeasure_ = nullptr;
}

const std::optional<int>& FontBook::FamilyFor(std::string_view name) {
    for (const auto& [asked, family] : families_) {
        if (asked == name) return family;
    }
    std::optional<int> family;
    if (const std::optional<QString> installed = InstalledFamilyFor(ToQString(name))) {
        const auto known = std::find(familyNames_.begin(), familyNames_.end(), *installed);
        family = static_cast<int>(known - familyNames_.begin());
        if (known == familyNames_.end()) familyNames_.push_back(*installed);
    }
    return families_.emplace_back(std::string(name), family).second;
}

void FontBook::ResolveBoardFont() {
    if (boardFontResolved_) return;
    boardFontResolved_ = true;
    if (const std::optional<int>& family = FamilyFor(kBoardFont)) family_ = family;
    entry_ = nullptr;
    font_ = nullptr;
}

const FontBook::Font& FontBook::Build(const QPaintDevice* device) {
    // The font itself is looked up at the first text, so that the font database is not read
    // before the window is on the screen.
    ResolveBoardFont();
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->font.family == family_ && entry->font.points == points_) {
            entry_ = entry.get();
            return *(font_ = &entry_->font);
        }
    }
    QFont font;
    if (family_) font.setFamily(familyNames_[static_cast<size_t>(*family_)]);
    font.setWeight(QFont::Bold);
    font.setPointSizeF(points_ > 0 ? points_ : 1);
    QFontMetricsF metrics(font, device);
    const double ascent = metrics.ascent();
    const double height = metrics.height();
    entries_.push_back(std::make_unique<Entry>(Entry{
        Font{static_cast<int>(entries_.size()), family_, points_, font, metrics, ascent, height},
        {}}));
    entry_ = entries_.back().get();
    return *(font_ = &entry_->font);
}

const TextMeasure& FontBook::MeasureInCurrent(std::string_view text) {
    const auto known = entry_->measures.find(text);
    const TextMeasure& measure =
        known != entry_->measures.end() ? known->second : MeasureAfresh(*entry_, text);
    if (text.size() <= kLastText) {
        lastMeasure_ = &measure;
        lastEntry_ = entry_;
        lastLength_ = text.size();
        std::copy(text.begin(), text.end(), lastText_.begin());
    } else {
        lastMeasure_ = nullptr;
    }
    return measure;
}

const TextMeasure& FontBook::MeasureAfresh(Entry& entry, std::string_view text) {
    if (entry.measures.size() >= kMaxMeasuresPerFont) entry.measures.clear();
    const QString s = ToQString(text);
    const QFontMetricsF& metrics = entry.font.metrics;
    const QRectF ink = metrics.boundingRect(s);
    // The pixels it may touch, from the line's top-left: the ink from its baseline, out to whole
    // pixels and the margin of antialiased edges.
    const QRectF far(-kFarOut, -kFarOut, 2.0 * kFarOut, 2.0 * kFarOut);
    const QRect reach = ink.isEmpty() ? QRect()
                        : !far.contains(ink)
                            ? far.toRect()
                            : ink.translated(0, entry.font.ascent)
                                  .toAlignedRect()
                                  .adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
    const TextMeasure measure{metrics.horizontalAdvance(s), reach};
    return entry.measures.emplace(std::string(text), measure).first->second;
}

}  // namespace tessaly
