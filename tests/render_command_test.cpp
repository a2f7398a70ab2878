// kesto5 render, run as its own process as a user would.

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <stdlib.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// The arguments go through the shell as one string, so callers put paths in single quotes.
// Standard error is dropped: the tests judge a run by its exit code and the file it leaves.
int run(const std::string& arguments) {
    const std::string command = "'" + std::string(KESTO5_BINARY) + "' " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself. A process ended by a signal
    // gives -1, which equals none of the codes expected here.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string, and two of those would compare equal, so the
// caller asserts that both renders succeeded first.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a fresh directory, so a file found there was written by that test's own runs.
class RenderCommand : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kesto5-render-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable buffer; the directory's real name
        // can be read from `pattern` only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path file(const std::string& name) const { return dir_ / name; }

private:
    fs::path dir_;
};

TEST_F(RenderCommand, DrawsTheFrequencyAnalyzerAsAUserSetsItUp) {
    const fs::path png = file("frequency.png");
    ASSERT_EQ(run("render frequency --bonus excluded --window 5 --output '" + png.string() + "'"), 0);
    QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 638);
    EXPECT_EQ(image.height(), 440);
    // Number 6 leads the last 14 draws without bonus numbers: 5 draws, the full 330 pixels.
    EXPECT_EQ(image.pixelColor(129, 30), QColor(0x7F, 0x00, 0x7F));
    // Nine rows higher in the same column is plain background, so the purple above comes from a
    // bar and not from a filled area.
    EXPECT_EQ(image.pixelColor(129, 21), QColor(0xC0, 0xC0, 0xC0));
    // The red frame of the chart.
    EXPECT_EQ(image.pixelColor(1, 200), QColor(0xFF, 0x00, 0x00));

    // The same state gives the same bytes.
    const fs::path again = file("again.png");
    // The options come in another order here, so the comparison also shows that their order does
    // not change the picture.
    ASSERT_EQ(run("render frequency --window 5 --bonus excluded --output '" + again.string() + "'"), 0);
    EXPECT_EQ(bytesOf(png), bytesOf(again));
}

TEST_F(RenderCommand, DrawsTheMainWindowPicture) {
    const fs::path png = file("main.png");
    ASSERT_EQ(run("render main --output '" + png.string() + "'"), 0);
    QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    int notGrey = 0;
    // The region holds 221 x 150 = 33150 pixels; the threshold of 2000 asks for about 6% of them
    // to differ from the background, enough to tell a picture from an empty area.
    for (int y = 45; y < 195; ++y)
        for (int x = 209; x < 430; ++x) notGrey += image.pixelColor(x, y) != QColor(0xC0, 0xC0, 0xC0);
    EXPECT_GT(notGrey, 2000) << "the picture stands at (209, 45)";
    EXPECT_EQ(image.pixelColor(100, 300), QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(RenderCommand, ScaleTwoDrawsTwiceTheSizeWithTheSameChart) {
    const fs::path png = file("frequency2.png");
    ASSERT_EQ(run("render frequency --bonus excluded --window 5 --scale 2 --output '" + png.string() + "'"), 0);
    QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 1276);
    EXPECT_EQ(image.height(), 880);
    // The bar of number 6 and the red frame, where the picture at scale 1 has them, doubled.
    for (int dy : {0, 1})
        for (int dx : {0, 1}) {
            // Each pixel at scale 1 becomes a block of four: (129, 30) covers x 258 to 259 and y
            // 60 to 61. All four must have the exact colour, so blending at the edges would fail.
            EXPECT_EQ(image.pixelColor(2 * 129 + dx, 2 * 30 + dy), QColor(0x7F, 0x00, 0x7F));
            EXPECT_EQ(image.pixelColor(2 * 129 + dx, 2 * 21 + dy), QColor(0xC0, 0xC0, 0xC0));
            EXPECT_EQ(image.pixelColor(2 * 1 + dx, 2 * 200 + dy), QColor(0xFF, 0x00, 0x00));
        }
}

TEST_F(RenderCommand, RejectsBadArguments) {
    const std::string out = "--output '" + file("x.png").string() + "'";
    // Each entry must end with exit code 2: a view or output left out, a view or option that is
    // unknown, a value outside its range, an option the view does not take, or two options that
    // exclude each other. They share one output path, so a single check afterwards shows that no
    // refused call wrote a picture.
    const std::string cases[] = {"render", "render nowhere " + out, "render frequency",
                                    "render frequency --window 6 " + out, "render frequency --number 7 " + out,
                                    "render main --bonus excluded " + out, "render frequency --bonus maybe " + out,
                                    "render frequency --colour red " + out, "render frequency --output",
                                    "render frequency --scale 0 " + out, "render frequency --scale 4 " + out,
                                    "render main --scale 2 --frame " + out};
    for (const std::string& args : cases) EXPECT_EQ(run(args), 2) << args;
    EXPECT_FALSE(fs::exists(file("x.png")));
}

// --frame draws the whole window; its drawing area is the picture without it.
TEST_F(RenderCommand, FrameDrawsTheWholeWindowAroundTheCanvas) {
    const fs::path framed = file("framed.png"), canvas = file("canvas.png");
    ASSERT_EQ(run("render main --frame --output '" + framed.string() + "'"), 0);
    ASSERT_EQ(run("render main --output '" + canvas.string() + "'"), 0);
    const QImage f(QString::fromStdString(framed.string())), c(QString::fromStdString(canvas.string()));
    ASSERT_EQ(f.size(), QSize(640, 480));
    // The picture in the main window's canvas stands where the canvas render has it,
    // below the caption and menu bar.
    int matches = 0;
    // The height of the caption and menu bar is not fixed here, so the canvas is slid down until
    // it fits. The search ends at the first fit, which leaves `matches` at 0 or 1.
    for (int top = 0; top <= 480 - 150 && matches == 0; ++top) {
        bool same = true;
        for (int y = 45; y < 195 && same; y += 7)
            for (int x = 209; x < 430 && same; x += 5)
                same = f.pixel(x + 1, y + top) == c.pixel(x, y);
        matches += same;
    }
    EXPECT_EQ(matches, 1) << "the canvas appears in the frame";
}

// The framed window reads the same store: the tickets it lists are the saved ones.
TEST_F(RenderCommand, FrameShowsTheTicketsOfTheStore) {
    const std::string store = "--data-dir '" + file("store").string() + "'";
    // The ticket is saved by a process of its own, so both renders can only get it from the store
    // on disk.
    ASSERT_EQ(run("tickets add 3 12 19 27 38 --label 'office pool' " + store + " >/dev/null"), 0);
    const fs::path framed = file("framed.png"), canvas = file("canvas.png");
    ASSERT_EQ(run("render tickets --frame " + store + " --output '" + framed.string() + "'"), 0);
    ASSERT_EQ(run("render tickets " + store + " --output '" + canvas.string() + "'"), 0);
    const QImage f(QString::fromStdString(framed.string())), c(QString::fromStdString(canvas.string()));
    ASSERT_EQ(f.size(), QSize(640, 480));
    // Every row above the buttons, under the caption and menu bar.
    int matches = 0;
    // The last offset is 100, where canvas row 379 falls on row 479, the bottom of the frame. This
    // search does not stop at a fit, so a count of 1 means exactly one offset matches.
    for (int top = 0; top <= 480 - 380; ++top) {
        bool same = true;
        for (int y = 0; y < 380 && same; ++y)
            for (int x = 0; x < c.width() && same; ++x) same = f.pixel(x + 1, y + top) == c.pixel(x, y);
        matches += same;
    }
    EXPECT_EQ(matches, 1) << "the framed window shows the canvas render, tickets and all";
}

// The arguments are valid and only the writing fails, which is told apart from bad usage by exit
// code 1 instead of 2.
TEST_F(RenderCommand, ReportsAnOutputItCannotWrite) {
    EXPECT_EQ(run("render main --output '" + file("no/such/dir/x.png").string() + "'"), 1);
}

}  // namespace
