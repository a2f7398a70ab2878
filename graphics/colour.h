/*
 * Defines the colour value that the surfaces and framebuffer share, with named constants and a
 * table that pairs colours with their names. Everything is constexpr, so colours can be used in
 * constant expressions and cost no set-up at run time.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kesto5 {

// A 24-bit colour written 0x00BBGGRR: blue in the high byte, red in the low byte.
struct Colour {
    // Equality compares the whole word, so the top byte has to stay 0: a stray bit there would
    // make two colours with the same red, green and blue differ.
    std::uint32_t value = 0;

    constexpr std::uint8_t red() const { return static_cast<std::uint8_t>(value & 0xFF); }
    constexpr std::uint8_t green() const { return static_cast<std::uint8_t>((value >> 8) & 0xFF); }
    constexpr std::uint8_t blue() const { return static_cast<std::uint8_t>((value >> 16) & 0xFF); }
    // The arguments come in the usual order but red lands lowest: (0xFF, 0x7F, 0x00) gives
    // 0x007FFF, which is `orange` below.
    static constexpr Colour fromRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return Colour{static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16};
    }
    friend constexpr bool operator==(Colour, Colour) = default;
};

namespace colours {
inline constexpr Colour black{0x000000};
inline constexpr Colour maroon{0x00007F};
inline constexpr Colour red{0x0000FF};
inline constexpr Colour darkGreen{0x007F00};
inline constexpr Colour orange{0x007FFF};
inline constexpr Colour green{0x00FF00};
inline constexpr Colour yellow{0x00FFFF};
inline constexpr Colour navy{0x7F0000};
inline constexpr Colour purple{0x7F007F};
inline constexpr Colour darkGrey{0x7F7F7F};
inline constexpr Colour lightGrey{0xC0C0C0};
// Reads backwards to an RGB literal: 0xFF0000 is blue here, and 0x0000FF red.
inline constexpr Colour blue{0xFF0000};
inline constexpr Colour violet{0xFF007F};
inline constexpr Colour magenta{0xFF00FF};
inline constexpr Colour cyan{0xFFFF00};
inline constexpr Colour white{0xFFFFFF};  // only a fresh surface's default background
}  // namespace colours

struct NamedColour {
    Colour colour;
    std::string_view name;
};

// The fifteen colours the views draw with.
inline constexpr std::array<NamedColour, 15> kColourTable{{
    {colours::black, "black"},       {colours::maroon, "maroon"},     {colours::red, "red"},
    {colours::darkGreen, "dark green"}, {colours::orange, "orange"}, {colours::green, "green"},
    {colours::yellow, "yellow"},     {colours::navy, "navy"},         {colours::purple, "purple"},
    {colours::darkGrey, "dark grey"}, {colours::lightGrey, "light grey"}, {colours::blue, "blue"},
    {colours::violet, "violet"},     {colours::magenta, "magenta"},   {colours::cyan, "cyan"},
}};

}  // namespace kesto5
