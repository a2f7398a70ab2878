#include "base/shown_text.h"

#include <cstdint>
#include <cstdio>

namespace kesto5 {

namespace {

std::string hexEscape(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", value & 0xFFu);
    return text;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0. Overlong
// forms, surrogates and values past U+10FFFF are not well-formed.
std::size_t utf8SequenceLength(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // The text must not be empty, as its first byte is read unchecked.
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, codePoint = lead & 0x1Fu, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, codePoint = lead & 0x0Fu, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, codePoint = lead & 0x07u, min = 0x10000;
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    // E0 80 80 decodes to 0, below the 0x800 minimum for three bytes, and ED A0 80 to the
    // surrogate 0xD800; both are refused.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

bool isInvisibleControl(char32_t codePoint) {
    constexpr struct {
        char32_t first, last;
    } kRanges[] = {
        {0x80, 0x9F},      // C1 controls
        {0x200B, 0x200F},  // zero-width space, joiners, direction marks
        {0x202A, 0x202E},  // direction embeddings and overrides
        {0x2066, 0x2069},  // direction isolates
    };
    for (const auto& r : kRanges)
        if (codePoint >= r.first && codePoint <= r.last) return true;
    return false;
}

}  // namespace

std::string shownText(std::string_view text, std::size_t limit) {
    std::string shown;
    std::size_t characters = 0;
    while (!text.empty()) {
        if (characters == limit) return shown + "...";
        ++characters;
        const auto ch = static_cast<std::uint8_t>(text.front());
        if (ch < 0x80) {
            text.remove_prefix(1);
            switch (ch) {
                case '\n': shown += "\\n"; break;
                case '\t': shown += "\\t"; break;
                case '\r': shown += "\\r"; break;
                case '\\': shown += "\\\\"; break;
                default: shown += ch < 0x20 || ch == 0x7F ? hexEscape(ch) : std::string(1, static_cast<char>(ch));
            }
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = utf8SequenceLength(text, codePoint);
        if (length == 0) {
            shown += hexEscape(ch);
            text.remove_prefix(1);
            continue;
        }
        // The C1 controls are valid UTF-8 but a terminal may still act on them; the
        // characters that turn the direction of the text or take no room can make a
        // line show other than it reads.
        if (isInvisibleControl(codePoint)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(codePoint));
            shown += escaped;
        } else {
            shown += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return shown;
}

std::string quoted(std::string_view text) { return "'" + shownText(text) + "'"; }

std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0x80) return ++at, char32_t{lead};
    char32_t codePoint = 0;
    const std::size_t length = utf8SequenceLength(text.substr(at), codePoint);
    if (length == 0) return ++at, std::nullopt;
    at += length;
    return codePoint;
}

std::optional<std::size_t> utf8Characters(std::string_view text) {
    std::size_t characters = 0;
    while (!text.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = static_cast<std::uint8_t>(text.front()) < 0x80 ? 1 : utf8SequenceLength(text, codePoint);
        if (length == 0) return std::nullopt;
        text.remove_prefix(length);
        ++characters;
    }
    return characters;
}

}  // namespace kesto5
