// The whole window as a picture, from the desktop host's real widgets.

#include "app/framed_render.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/qt_glyph_source.h"
#include "store_test_support.h"

namespace kesto5 {
namespace {

constexpr TimeOfDay kStart{9, 30, 0, 0};

// What `render` draws for the request without the frame: the canvas alone, with the
// real font; and the rectangles of the window's buttons, which lie over the canvas on
// the screen.
struct CanvasRender {
    Framebuffer canvas;
    std::vector<ButtonLayout> buttons;
};

CanvasRender canvasRender(const RenderRequest& request, DrawStore* store = nullptr) {
    const Outcome<std::unique_ptr<QtGlyphSource>> glyphs = QtGlyphSource::load();
    if (!glyphs) throw std::runtime_error(glyphs.error());
    DrawArchive archive = DrawArchive::builtIn();
    HeadlessHost host(**glyphs);
    Session session(host, archive, kStart);
    if (store != nullptr) session.useStore(*store, {});
    reachView(session, host, request);
    return {host.topFramebuffer(), session.topWindow().layout().buttons};
}

bool underAButton(const std::vector<ButtonLayout>& buttons, int x, int y) {
    for (const ButtonLayout& b : buttons)
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return true;
    return false;
}

// Whether the frame shows the canvas with its top-left corner at (left, top), pixel for
// pixel wherever no button covers it.
bool showsCanvasAt(const QImage& frame, const CanvasRender& render, int left, int top) {
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x) {
            if (underAButton(render.buttons, x, y)) continue;
            const Colour c = render.canvas.pixel(x, y);
            if (frame.pixel(left + x, top + y) != qRgb(c.red(), c.green(), c.blue())) return false;
        }
    return true;
}

TEST(FramedRender, TheWholeWindowHoldsTheCanvasRenderPixelForPixel) {
    const DrawArchive archive = DrawArchive::builtIn();
    // The tickets view shows what the store holds, framed as well.
    const test::TempDir dir;
    DrawStore store(dir.path().string());
    ASSERT_TRUE(store.addTicket(Ticket{{3, 12, 19, 27, 38}, 0, std::nullopt, "office pool"}, false).ok());
    for (const RenderRequest& request : {RenderRequest{"main"}, RenderRequest{"regression", Bonus::excluded, {}, 7},
                                         RenderRequest{"trend", {}, {}, 24, 300},
                                         RenderRequest{"entry", {}, {}, {}, 529, {{80, 160, false}}},
                                         RenderRequest{"tickets"}}) {
        SCOPED_TRACE(request.view);
        DrawStore* used = request.view == "tickets" ? &store : nullptr;
        const Outcome<QImage> framed = renderFramed(archive, request, kStart, used);
        ASSERT_TRUE(framed.ok()) << framed.error();
        ASSERT_EQ(framed->size(), QSize(kFramedWidth, kFramedHeight));

        const CanvasRender render = canvasRender(request, used);
        std::vector<std::pair<int, int>> places;
        for (int top = 0; top + kClientHeight <= kFramedHeight; ++top)
            for (int left = 0; left + kClientWidth <= kFramedWidth; ++left)
                if (showsCanvasAt(*framed, render, left, top)) places.emplace_back(left, top);
        ASSERT_EQ(places.size(), 1u) << "the canvas is not in the frame, or not once";
        const auto [left, top] = places.front();
        // Under a title bar and a menu bar, inside a border.
        EXPECT_EQ(left, 1);
        EXPECT_GE(top, 30);
    }
}

}  // namespace
}  // namespace kesto5
