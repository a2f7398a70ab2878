#pragma once

// Helpers the view tests share.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/headless/headless_host.h"
#include "views/session.h"
#include "stand_in_glyphs.h"
#include "graphics/recording_surface.h"

namespace kesto5::test {

// Whether `text` stands at (x, y) in `ink` on `frame`, drawn with the stand-in glyphs:
// every printable cell shows its byte's picture, every blank cell shows no ink.
inline bool showsText(const Framebuffer& frame, int x, int y, std::string_view text, Colour ink) {
    for (const char ch : text) {
        const auto byte = static_cast<std::uint8_t>(ch);
        for (int dy = 0; dy < StandInGlyphs::kCellHeight; ++dy)
            for (int dx = 0; dx < StandInGlyphs::advanceOf(byte); ++dx)
                if ((frame.pixel(x + dx, y + dy) == ink) != StandInGlyphs::ink(byte, dx, dy)) return false;
        x += StandInGlyphs::advanceOf(byte);
    }
    return true;
}

// The same on a light-grey background: every pixel of the text's cells is either the
// glyph's ink or light grey.
inline bool showsTextOnGrey(const Framebuffer& frame, int x, int y, std::string_view text, Colour ink) {
    for (const char ch : text) {
        const auto byte = static_cast<std::uint8_t>(ch);
        for (int dy = 0; dy < StandInGlyphs::kCellHeight; ++dy)
            for (int dx = 0; dx < StandInGlyphs::advanceOf(byte); ++dx)
                if (frame.pixel(x + dx, y + dy) != (StandInGlyphs::ink(byte, dx, dy) ? ink : colours::lightGrey))
                    return false;
        x += StandInGlyphs::advanceOf(byte);
    }
    return true;
}

// Whether the stand-in glyph of `byte` stands in the cell at (x, y), inked in `colour`:
// the top row of its box and the bit pattern of row 7 must match.
inline bool cellShows(const Framebuffer& fb, int x, int y, char byte, Colour colour) {
    const auto b = static_cast<std::uint8_t>(byte);
    for (int row : {2, 7})
        for (int c = 0; c < 8; ++c)
            if ((fb.pixel(x + c, y + row) == colour) != StandInGlyphs::ink(b, c, row)) return false;
    return true;
}

// No `ink` in the glyph box of the cell at (x, y): a blank or figure-space cell.
inline bool cellBlank(const Framebuffer& fb, int x, int y, Colour ink) {
    for (int r = 2; r <= 13; ++r)
        for (int c = 0; c < 8; ++c)
            if (fb.pixel(x + c, y + r) == ink) return false;
    return true;
}

// A headless host that records what is drawn on an immediate surface while `immediate`
// is set, and draws it on the window otherwise; it counts the immediate drawings.
class RecordingHost : public HeadlessHost {
public:
    using HeadlessHost::HeadlessHost;
    void drawNow(AnalysisWindow& window, const std::function<void(DrawingSurface&)>& draw) override {
        ++immediateDrawings;
        if (immediate != nullptr) draw(*immediate);
        else HeadlessHost::drawNow(window, draw);
    }
    RecordingSurface* immediate = nullptr;
    int immediateDrawings = 0;
};

// The program started on a headless host with the stand-in glyphs and its own copy of an
// archive, for a view test to drive; a test's fixture opens its view from here.
template <class Host = HeadlessHost>
struct RunningProgram {
    StandInGlyphs glyphs;
    DrawArchive archive;
    Host host{glyphs};
    Session session{host, archive, TimeOfDay{8, 0, 0, 0}};

    explicit RunningProgram(DrawArchive source = DrawArchive::builtIn()) : archive(std::move(source)) {
        session.start();
        host.pumpRepaints();
    }
    SelectionState& state() { return session.state(); }
    Colour at(int x, int y) const { return host.topFramebuffer().pixel(x, y); }
};

}  // namespace kesto5::test
