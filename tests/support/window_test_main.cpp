// The main of every test program that makes widgets: one QApplication serves all its tests.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // No display is needed, also when the tests are only listed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The words and the layout are the C locale's, whatever the developer's locale is: Qt takes
    // the environment's locale as it starts, and gettext would answer in its language from an
    // installed catalogue. A test of another language sets its own locale.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANGUAGE", "");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
