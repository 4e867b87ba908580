// The main of every test program that makes widgets: one QApplication serves all its tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/qt/qt_translations.h"
#include "platform/translation.h"

int main(int argc, char** argv) {
    // No display is needed, also when the tests are only listed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The words and the layout are the C locale's, whatever the developer's locale is: Qt takes
    // the environment's locale as it starts, and gettext would answer in its language from an
    // installed catalogue. A test of another language names its locale in TESSALY_TEST_LOCALE,
    // which then stands as a player's LANG would, with the build's catalogues.
    const QByteArray locale = qgetenv("TESSALY_TEST_LOCALE");
    qunsetenv("LC_MESSAGES");
    qputenv("LANGUAGE", "");
    if (locale.isEmpty()) {
        qputenv("LC_ALL", "C.UTF-8");
    } else {
        qunsetenv("LC_ALL");
        qputenv("LANG", locale);
    }
    QApplication app(argc, argv);
    if (!locale.isEmpty()) {
        // As the game starts (app/main.cpp), with the catalogues the build puts beside it.
        tessaly::BindCatalogues(TESSALY_BUILD_LOCALE_DIR);
        tessaly::InstallQtTranslations(app);
        tessaly::FollowLanguageDirection();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
