#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <memory>

#include "platform/qt/fonts.h"
#include "tests/support/gui_application.h"

namespace tessaly {
namespace {

TEST(InstalledFamilyForTest, AnInstalledFamilyIsItself) {
    QString family;
    for (const QString& listed : QFontDatabase::families())
        if (!listed.contains('[')) family = listed;  // without a "[Foundry]" suffix
    ASSERT_FALSE(family.isEmpty()) << "no fonts installed at all";
    EXPECT_EQ(InstalledFamilyFor(family), family);
    EXPECT_EQ(InstalledFamilyFor("IPAPGothic"), QString("IPAPGothic"));
}

// Every Windows font the game names has a stand-in from the packages in scripts/packages.txt,
// spelt as the font database lists it.
TEST(InstalledFamilyForTest, WindowsFontsResolveToTheirInstalledStandIns) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"Lucida Handwriting", "Dancing Script"},
        {u"Westminster", "OCRA"},           {u"Matisse ITC", "Domestic Manners"},
        {u"Comic Sans MS", "Comic Neue"},   {u"Copperplate Gothic Bold", "Karmilla"},
    };
    const QStringList families = QFontDatabase::families();
    for (const auto& [name, stand_in] : cases) {
        const QString windows_name = QString::fromUtf16(name);
        SCOPED_TRACE(windows_name.toStdString());
        if (families.contains(windows_name)) {
            EXPECT_EQ(InstalledFamilyFor(windows_name), windows_name);
            continue;
        }
        ASSERT_TRUE(families.contains(stand_in)) << stand_in << " is not installed";
        EXPECT_EQ(InstalledFamilyFor(windows_name), QString(stand_in));
    }
}

TEST(InstalledFamilyForTest, AnUnknownNameHasNoFamily) {
    EXPECT_EQ(InstalledFamilyFor("No Such Font Tessaly"), std::nullopt);
    EXPECT_EQ(InstalledFamilyFor(""), std::nullopt);
    // A stand-in is chosen for the exact Windows name only, not for a look-alike.
    EXPECT_EQ(InstalledFamilyFor("Comic Sans"), std::nullopt);
}

// The table the about box shows names, for each font, the package the Debian package depends on.
TEST(FontStandIns, EachComesFromAFontPackageTheGameDependsOn) {
    QFile list(TESSALY_PACKAGES_TXT);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList fontPackages;
    bool inFonts = false;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(u'\n')) {
        if (line.startsWith(u'#')) {
            inFonts = line.contains(QStringLiteral("fonts the board and the banners use"));
        } else if (inFonts && !line.trimmed().isEmpty()) {
            fontPackages.append(line.trimmed());
        }
    }
    ASSERT_EQ(FontStandIns().size(), 6u);
    for (const FontStandIn& font : FontStandIns()) {
        SCOPED_TRACE(QString::fromUtf16(font.Name).toStdString());
        EXPECT_TRUE(fontPackages.contains(QString::fromLatin1(font.Package))) << font.Package;
        EXPECT_NE(QString::fromUtf16(font.Family), QString::fromUtf16(font.Name));
    }
}

}  // namespace
}  // namespace tessaly
