#include "platform/qt/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tessaly {
namespace {

// Why each stand-in: IPAPGothic is a proportional Japanese gothic of the same design era;
// Dancing Script a connected, slanted informal script; OCRA the 1960s machine-readable computer
// face; Domestic Manners irregular, hand-cut playful display letters; Comic Neue a redrawing of
// the same comic lettering; Karmilla a wide, extended face for the broad engraved capitals.
constexpr FontStandIn kStandIns[] = {
    {u"ＭＳ Ｐゴシック", "the board's numbers", u"IPAPGothic", "fonts-ipafont-gothic"},
    {u"Lucida Handwriting", "the banner of set A", u"Dancing Script", "fonts-dancingscript"},
    {u"Westminster", "the banner of set B", u"OCRA", "fonts-ocr-a"},
    {u"Matisse ITC", "the banner of set C", u"Domestic Manners", "fonts-dustin"},
    {u"Comic Sans MS", "the banner of set D", u"Comic Neue", "fonts-comic-neue"},
    {u"Copperplate Gothic Bold", "the banner of set E", u"Karmilla", "fonts-karmilla"},
};

// Qt keeps its font database once populated, so asking it on each selection stays cheap. A
// family offered by two foundries is listed as "Family [Foundry]"; either spelling counts.
bool Installed(const QString& family) {
    const QStringList families = QFontDatabase::families();
    for (const QString& listed : families) {
        const qsizetype bracket = listed.indexOf(QLatin1String(" ["));
        const QString bare = bracket < 0 ? listed : listed.left(bracket);
        if (bare.compare(family, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace

std::span<const FontStandIn> FontStandIns() {
    return kStandIns;
}

std::optional<QString> InstalledFamilyFor(const QString& name) {
    if (Installed(name)) return name;
    for (const FontStandIn& s : kStandIns) {
        if (name != QString::fromUtf16(s.Name)) continue;
        const QString family = QString::fromUtf16(s.Family);
        if (Installed(family)) return family;
        break;
    }
    return std::nullopt;
}

}  // namespace tessaly
