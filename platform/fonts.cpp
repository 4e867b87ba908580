#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tessaly {
namespace {

struct StandIn {
    const char16_t* name;    // the family the game asks for
    const char16_t* family;  // the Debian font that looks closest
};

// Debian package of each stand-in, for scripts/packages.txt:
//   IPAPGothic        fonts-ipafont-gothic   proportional Japanese gothic of the same design era
//   Dancing Script    fonts-dancingscript    connected, slanted informal script
//   OCRA              fonts-ocr-a            the 1960s machine-readable computer face
//   Domestic Manners  fonts-dustin           irregular, hand-cut playful display letters
//   Comic Neue        fonts-comic-neue       a redrawing of the same comic lettering
//   Karmilla          fonts-karmilla         a wide, extended face for the broad engraved capitals
constexpr StandIn kStandIns[] = {
    {u"ＭＳ Ｐゴシック", u"IPAPGothic"}, {u"Lucida Handwriting", u"Dancing Script"},
    {u"Westminster", u"OCRA"},           {u"Matisse ITC", u"Domestic Manners"},
    {u"Comic Sans MS", u"Comic Neue"},   {u"Copperplate Gothic Bold", u"Karmilla"},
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

std::optional<QString> InstalledFamilyFor(const QString& name) {
    if (Installed(name)) return name;
    for (const StandIn& s : kStandIns) {
        if (name != QString::fromUtf16(s.name)) continue;
        const QString family = QString::fromUtf16(s.family);
        if (Installed(family)) return family;
        break;
    }
    return std::nullopt;
}

}  // namespace tessaly
