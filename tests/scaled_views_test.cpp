// A view drawn at scale 2 is the picture of scale 1 at twice the size, drawn afresh: its
// frames, boxes, bars and lines where scale 1 has them, times two; its text drawn from
// the font at twice the size, not enlarged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/render_scenario.h"
#include "graphics/builtin_glyph_source.h"

namespace kesto5 {
namespace {

struct Drawn {
    BuiltInGlyphSource glyphs;
    DrawArchive archive = DrawArchive::builtIn();
    HeadlessHost host{glyphs};
    Session session{host, archive, TimeOfDay{9, 0, 0, 0}};

    Drawn(const RenderRequest& request, int scale) : glyphs(scale) { reachView(session, host, request); }
    const Framebuffer& picture() const { return host.topFramebuffer(); }
};

// Whether the pixel of `fb` at (x, y) has colour `c`; outside counts as not.
bool is(const Framebuffer& fb, int x, int y, Colour c) {
    return x >= 0 && y >= 0 && x < fb.width() && y < fb.height() && fb.pixel(x, y) == c;
}

// The pixels of colour `c` at scale 2 that disagree with the scale-1 picture doubled
// away from the doubled picture's edges: where its 3 x 3 pixels round them, within the
// picture, are all of one colour. At the edges the scaled rules differ from doubling by
// a device pixel, at slants and round ends.
std::vector<std::pair<int, int>> offTheDoubledShape(const Framebuffer& one, const Framebuffer& two, Colour c) {
    std::vector<std::pair<int, int>> off;
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x) {
            if (is(two, x, y, c) == is(one, x / 2, y / 2, c)) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int px = x + dx, py = y + dy;
                    edge = edge || px < 0 || py < 0 || px >= two.width() || py >= two.height() ||
                           one.pixel(px / 2, py / 2) != one.pixel(x / 2, y / 2);
                }
            if (!edge) off.emplace_back(x, y);
        }
    return off;
}

int count(const Framebuffer& fb, Colour c) {
    int n = 0;
    for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) n += fb.pixel(x, y) == c;
    return n;
}

// The colours of each view's frames, boxes, bars, marks and lines that none of its texts
// is written in.
TEST(ScaledViews, ShapesLieWhereScaleOnePutsThemTimesTwo) {
    const struct {
        const char* view;
        std::vector<Colour> colours;
    } cases[] = {
        {"frequency", {colours::red, colours::purple, colours::magenta, colours::darkGreen}},
        {"overdue", {colours::red, colours::magenta}},
        {"conjunction", {colours::red, colours::magenta}},
        {"frequency-chart", {colours::red, colours::magenta}},
        {"patterns", {colours::violet}},
        {"trend", {colours::red}},
        {"random", {colours::magenta}},
        {"fairness", {colours::purple, colours::yellow}},
        {"backtest", {colours::purple, colours::yellow}},
        {"tickets", {colours::darkGrey}},
    };
    for (const auto& k : cases) {
        const Drawn one(RenderRequest{k.view}, 1), two(RenderRequest{k.view}, 2);
        ASSERT_EQ(two.picture().width(), 2 * kClientWidth);
        ASSERT_EQ(two.picture().height(), 2 * kClientHeight);
        for (const Colour c : k.colours) {
            SCOPED_TRACE(testing::Message() << k.view << " colour " << std::hex << c.value);
            ASSERT_GT(count(one.picture(), c), 0);
            const auto off = offTheDoubledShape(one.picture(), two.picture(), c);
            EXPECT_TRUE(off.empty()) << off.size() << " pixels, the first at " << off.front().first << ","
                                     << off.front().second;
        }
    }
}

TEST(ScaledViews, TextIsDrawnForTheSizeNotEnlarged) {
    const Drawn one(RenderRequest{"frequency"}, 1), two(RenderRequest{"frequency"}, 2);
    // "Bonus Numbers:" in navy at (150, 5), 16 rows high.
    const Rect text{150, 5, 250, 21};
    int ink = 0, mixedBlocks = 0, unlikeDoubled = 0;
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x) {
            int inBlock = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const bool navy = two.picture().pixel(2 * x + dx, 2 * y + dy) == colours::navy;
                    inBlock += navy;
                    unlikeDoubled += navy != (one.picture().pixel(x, y) == colours::navy);
                }
            ink += inBlock;
            mixedBlocks += inBlock != 0 && inBlock != 4;
        }
    EXPECT_GT(ink, 200);
    EXPECT_GT(mixedBlocks, 20) << "a doubled glyph is made of whole 2 x 2 blocks";
    EXPECT_GT(unlikeDoubled, 20);
}

}  // namespace
}  // namespace kesto5
