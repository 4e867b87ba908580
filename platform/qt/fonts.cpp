#include "platform/qt/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include "platform/translation.h"

namespace tessaly {
namespace {

// Why each stand-in: IPAPGothic is a proportional Japanese gothic of the same design era;
// Dancing Script a connected, slanted informal script; OCRA the 1960s machine-readable computer
// face; Domestic Manners irregular, hand-cut playful display letters; Comic Neue a redrawing of
// the same comic lettering; Karmilla a wide, extended face for the broad engraved capitals.
constexpr FontStandIn kStandIns[] = {
    // TRANSLATORS: what each font is for, in the help's table of fonts.
    {u"ＭＳ Ｐゴシック", N_("the board's numbers"), u"IPAPGothic", "fonts-ipafont-gothic"},
    {u"Lucida Handwriting", N_("the banner of set A"), u"Dancing Script", "fonts-dancingscript"},
    {u"Westminster", N_("the banner of set B"), u"OCRA", "fonts-ocr-a"},
    {u"Matisse ITC", N_("the banner of set C"), u"Domestic Manners", "fonts-dustin"},
    {u"Comic Sans MS", N_("the banner of set D"), u"Comic Neue", "fonts-comic-neue"},
    {u"Copperplate Gothic Bold", N_("the banner of set E"), u"Karmilla", "fonts-karmilla"},
};

// Qt keeps its font database once populated, so asking it on each selection stays cheap. A
// family offered by two foundries is listed as "Family [Foundry]"; either spelling counts. The
// family as the database spells it, if installed.
std::optional<QString> Listed(const QString& family) {
    const QStringList families = QFontDatabase::families();
    for (const QString& listed : families) {
        const qsizetype bracket = listed.indexOf(QLatin1String(" ["));
        const QString bare = bracket < 0 ? listed : listed.left(bracket);
        if (bare.compare(family, Qt::CaseInsensitive) == 0) return bare;
    }
    return std::nullopt;
}

}  // namespace

std::span<const FontStandIn> FontStandIns() {
    return kStandIns;
}

std::optional<QString> InstalledFamilyFor(const QString& name) {
    // Qt keeps the stand-ins as substitutions of the names, for the whole program, from the
    // first font asked for.
    static const bool registered = [] {
        for (const FontStandIn& s : kStandIns)
            QFont::insertSubstitution(QString::fromUtf16(s.Name), QString::fromUtf16(s.Family));
        return true;
    }();
    (void)registered;
    if (Listed(name)) return name;
    // Qt keeps substitutions in lower case.
    for (const QString& substitute : QFont::substitutes(name)) {
        if (std::optional<QString> family = Listed(substitute)) return family;
    }
    return std::nullopt;
}

}  // namespace tessaly
