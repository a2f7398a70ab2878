/*
 * Makes drawing calls on a RecordingSurface and compares the text and call list it keeps with
 * literal expectations. Calls are recorded in order, one line each, so the expected string must
 * follow the sequence of calls exactly. The colour table is checked separately, because the
 * recorded lines print colours by name.
 */
#include "graphics/recording_surface.h"

#include <gtest/gtest.h>

namespace kesto5 {
namespace {

TEST(RecordingSurface, WritesOneLinePerCallWithEveryArgument) {
    RecordingSurface s;
    s.setBackgroundColour(colours::lightGrey);
    s.drawFilledBox(1, 1, 637, 439, 3, colours::red);
    s.drawLine(38, 357, 630, 357, PenStyle::solid, 3, colours::darkGreen);
    s.drawLine(41, 100, 54, 100, PenStyle::dot, 1, colours::magenta);
    s.drawFrame(313, 5, 632, 434, 3, colours::magenta);
    s.setTextColour(colours::white);
    s.drawText(50, 363, " 1", 1);
    // The literal is split because a hex escape takes in every hex digit after it; joined, \x0737
    // would be a single escape. The text is three bytes: 0x07, '3', '7'.
    s.drawText(8, 350, "\x07" "37", 3);
    // With no length passed, the record shows 18, which counts bytes: \xC3\x85 adds two though it
    // is one letter.
    s.drawText(0, 0, "say \"hi\" \\ \xE9 \xC3\x85 \xC2\x85");
    s.copyPicture(5, 6, Picture{221, 150, {}});
    // A colour without a table name is recorded as hex.
    s.selectPen(PenStyle::dash, 1, Colour{0x123456});
    // 7 has no style name, so the number itself is recorded.
    s.selectPen(static_cast<PenStyle>(7), 4, colours::violet);
    s.moveTo(7, 220);
    s.lineTo(-3, 9);
    EXPECT_EQ(s.toString(),
              "setBackgroundColour(light grey)\n"
              "drawFilledBox(1, 1, 637, 439, 3, red)\n"
              "drawLine(38, 357, 630, 357, solid, 3, dark green)\n"
              "drawLine(41, 100, 54, 100, dot, 1, magenta)\n"
              "drawFrame(313, 5, 632, 434, 3, magenta)\n"
              "setTextColour(white)\n"
              "drawText(50, 363, \" 1\", 1)\n"
              "drawText(8, 350, \"\\x0737\", 3)\n"
              // A byte that is not UTF-8 and a control as bytes, a letter as it is.
              "drawText(0, 0, \"say \\\"hi\\\" \\\\ \\xE9 \xC3\x85 \\xC2\\x85\", 18)\n"
              "copyPicture(5, 6, 221 x 150 picture)\n"
              "selectPen(dash, 1, 0x123456)\n"
              "selectPen(style 7, 4, violet)\n"
              "moveTo(7, 220)\n"
              "lineTo(-3, 9)\n");
    EXPECT_EQ(s.calls().size(), 14u);
}

TEST(RecordingSurface, EveryTableColourHasItsOwnName) {
    // Two entries sharing a colour under different names would fail here, since colourName gives
    // one name per colour.
    for (const NamedColour& c : kColourTable) EXPECT_EQ(colourName(c.colour), c.name);
}

TEST(RecordingSurface, SurfacesWithTheSameCallsCompareEqual) {
    RecordingSurface a, b;
    a.drawText(1, 2, "12", 1);
    b.drawText(1, 2, "12", 1);
    EXPECT_EQ(a, b);
    // b now holds two calls against one in a.
    b.drawText(1, 2, "12", 2);
    EXPECT_NE(a, b);
    b.clear();
    EXPECT_TRUE(b.calls().empty());
}

}  // namespace
}  // namespace kesto5
