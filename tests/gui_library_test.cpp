// How kesto5 finds its window library, run as its own process from copies laid out as
// in the build tree and as installed.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/instance_lock.h"
#include "platform/qt/instance_channel.h"

namespace {

namespace fs = std::filesystem;

std::string textOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GuiLibrary : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kesto5-gui-library-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "bin");
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);
        fs::copy_file(KESTO5_BINARY, program());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path program() const { return dir_ / "bin" / "kesto5"; }
    fs::path installedLibrary() const { return dir_ / "lib" / "kesto5" / "libkesto5_gui.so"; }
    void install(const fs::path& library, const fs::path& as) const {
        fs::create_directories(as.parent_path());
        fs::copy_file(library, as);
    }

    // Starts the copied program with no arguments from `cwd`; the exit code, with what it
    // wrote on standard error in `err`. A window that opened would be stopped (124).
    int startWindow(const fs::path& cwd, std::string& err) const {
        const fs::path errFile = dir_ / "stderr.txt";
        const std::string command = "cd '" + cwd.string() + "' && XDG_RUNTIME_DIR='" + (dir_ / "run").string() +
                                    "' LD_LIBRARY_PATH='" + cwd.string() + "' QT_QPA_PLATFORM=offscreen timeout 20 '" +
                                    program().string() + "' 2>'" + errFile.string() + "'";
        const int status = std::system(command.c_str());
        err = textOf(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(GuiLibrary, AMissingLibraryIsOneLineAndExitCode1) {
    // A library in the current directory, or on LD_LIBRARY_PATH, is not the program's.
    const fs::path elsewhere = dir_ / "elsewhere";
    install(KESTO5_GUI_LIBRARY, elsewhere / "libkesto5_gui.so");
    std::string err;
    EXPECT_EQ(startWindow(elsewhere, err), 1);
    EXPECT_EQ(err, "kesto5: cannot load the window library " + installedLibrary().string() +
                       ": cannot open shared object file: No such file or directory\n");
}

TEST_F(GuiLibrary, ALibraryThatIsNoneSaysWhy) {
    fs::create_directories(installedLibrary().parent_path());
    std::ofstream(installedLibrary()) << "not a library\n";
    std::string err;
    EXPECT_EQ(startWindow(dir_, err), 1);
    const std::string start = "kesto5: cannot load the window library " + installedLibrary().string() + ": ";
    EXPECT_EQ(err.rfind(start, 0), 0u) << err;
    EXPECT_GT(err.size(), start.size() + 1) << "a reason follows";
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

// A library whose functions are not all there is refused at the load, before anything
// is shown, and the missing function is named.
TEST_F(GuiLibrary, ALibraryThatDoesNotFitTheSystemSaysWhichFunctionIsMissing) {
    install(KESTO5_UNFIT_GUI_LIBRARY, installedLibrary());
    std::string err;
    EXPECT_EQ(startWindow(dir_, err), 1);
    EXPECT_EQ(err, "kesto5: cannot load the window library " + installedLibrary().string() +
                       ": undefined symbol: kesto5FunctionOfAnotherSystem\n");
}

// The library loads from both places: the program goes on to find that another run
// holds the single-instance lock, asks it to raise its window, and ends with exit code
// 0. This process stands for that run and answers at once.
TEST_F(GuiLibrary, LoadsBesideTheProgramOrFromItsInstalledPlace) {
    const fs::path run = dir_ / "run";
    const kesto5::Outcome<kesto5::InstanceLock::Acquired> held = kesto5::InstanceLock::acquire(run.string());
    ASSERT_TRUE(held) << held.error();
    ASSERT_TRUE(held->lock.has_value());
    int raised = 0;
    kesto5::Outcome<kesto5::RaiseSocket> socket = kesto5::RaiseSocket::open(kesto5::raiseSocketPath(run.string()));
    ASSERT_TRUE(socket) << socket.error();
    const kesto5::Outcome<std::unique_ptr<kesto5::RaiseListener>> listener = kesto5::RaiseListener::listen(
        std::move(*socket), [&raised](const kesto5::ActivationRequest&) { ++raised; });
    ASSERT_TRUE(listener) << listener.error();
    for (const fs::path& place : {installedLibrary(), dir_ / "bin" / "libkesto5_gui.so"}) {
        SCOPED_TRACE(place);
        install(KESTO5_GUI_LIBRARY, place);
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(run.string()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(QString::fromStdString(dir_.string()));
        const int before = raised;
        second.start(QString::fromStdString(program().string()), {});
        ASSERT_TRUE(second.waitForStarted());
        // Our listener answers in the event loop, which runs while the second start waits.
        for (int waited = 0; second.state() != QProcess::NotRunning && waited < 20000; waited += 10) {
            QCoreApplication::processEvents();
            second.waitForFinished(10);
        }
        ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second start did not end";
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(second.readAllStandardError().toStdString(), "");
        EXPECT_EQ(raised, before + 1) << "the second start asks the first to raise its window";
        fs::remove(place);
    }
}

// Without the first run's socket a second start says it cannot reach that run, at once.
TEST_F(GuiLibrary, ASecondStartThatCannotReachTheFirstSaysWhy) {
    const fs::path run = dir_ / "run";
    const kesto5::Outcome<kesto5::InstanceLock::Acquired> held = kesto5::InstanceLock::acquire(run.string());
    ASSERT_TRUE(held) << held.error();
    ASSERT_TRUE(held->lock.has_value());
    install(KESTO5_GUI_LIBRARY, installedLibrary());
    std::string err;
    EXPECT_EQ(startWindow(dir_, err), 1) << err;
    EXPECT_EQ(err, "kesto5: another instance is running, but cannot reach it: its socket " +
                       (run / "kesto5.socket").string() + " is gone\n");
}

// Only the window needs Qt: the command line must not pay for loading it.
TEST(CommandLineProgram, LinksNoQtLibrary) {
    FILE* ldd = ::popen(("ldd '" + std::string(KESTO5_BINARY) + "'").c_str(), "r");
    ASSERT_NE(ldd, nullptr);
    std::string libraries;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, ldd) != nullptr) libraries += buffer;
    ASSERT_EQ(::pclose(ldd), 0);
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libQt"), std::string::npos) << libraries;
}

}  // namespace
