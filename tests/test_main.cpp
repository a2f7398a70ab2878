#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "platform/qt/font_setup.h"

// One Qt application for the whole test run, made before any test asks for fonts or
// widgets, as the program itself does. No display is needed.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kesto5::usePrivateFontConfiguration();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
