#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/qt/font_setup.h"

// One Qt application for the whole test run, made before any test asks for fonts or
// widgets, as the program itself does. No display is needed. The run's caches and data
// go to a directory of its own, so no test writes to the user's home, whatever it runs.
int main(int argc, char** argv) {
    std::string home = (std::filesystem::temp_directory_path() / "kesto5-tests-XXXXXX").string();
    if (!::mkdtemp(home.data())) return 1;
    for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        const std::filesystem::path dir = std::filesystem::path(home) / variable;
        std::filesystem::create_directories(dir);
        setenv(variable, dir.c_str(), 1);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (const kesto5::Status fonts = kesto5::usePrivateFontConfiguration(); !fonts) {
        std::cerr << "kesto5_tests: " << fonts.error() << '\n';
        return 1;
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return result;
}
