/*
 * Turns drawing calls into readable text, so that what a view draws can be compared as strings.
 * Each drawing method formats its arguments with the small converters (num, colourName,
 * penStyleName, quotedText), lets call() join them into one line and appends that line to calls_.
 * The order of calls_ is the order of drawing, and toString() and the stream operator only read it
 * back. Measuring text leaves no record.
 */
#include "graphics/recording_surface.h"

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <ostream>

#include "base/shown_text.h"

namespace kesto5 {

namespace {

// The separator depends on what is already in `out`, so no comma stands before the first part or
// after the last: {"3", "4"} gives "3, 4", and an empty list gives "".
std::string list(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += ", ";
        out += p;
    }
    return out;
}

std::string call(std::string_view operation, std::initializer_list<std::string> arguments) {
    return std::string(operation) + "(" + list(arguments) + ")";
}

std::string num(int v) { return std::to_string(v); }

}  // namespace

std::string colourName(Colour colour) {
    for (const NamedColour& c : kColourTable)
        if (c.colour == colour) return std::string(c.name);
    // Reached only when no row of the colour table has this value, so a table name takes
    // precedence over this one.
    if (colour == colours::white) return "white";
    char hex[16];
    // Pads to six digits, so a value of 0xFF reads 0x0000FF. Even a full 32-bit value needs only
    // 10 characters and the terminator, which fits the 16 bytes.
    std::snprintf(hex, sizeof hex, "0x%06X", static_cast<unsigned>(colour.value));
    return hex;
}

std::string penStyleName(PenStyle style) {
    switch (style) {
        case PenStyle::solid: return "solid";
        case PenStyle::dash: return "dash";
        case PenStyle::dot: return "dot";
    }
    // A value outside the enumerators still gets a distinct record: 7 reads "style 7".
    return "style " + std::to_string(static_cast<int>(style));
}

std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        // Moves `at` past the character, so [from, at) are its bytes. The loop ends only because
        // `at` also advances when the bytes do not decode and the result is empty.
        const std::optional<char32_t> character = nextCharacter(text, at);
        // An empty optional equals no character, so undecodable bytes fall through to the hex
        // branch. Both characters tested here are one byte long, so text[from] is the whole
        // character.
        if (character == U'"' || character == U'\\') {
            out += '\\';
            out += text[from];
        } else if (character && ((*character >= 0x20 && *character < 0x7F) || *character >= 0xA0)) {
            // Copies the original bytes rather than the decoded value, which keeps a character of
            // several bytes intact.
            out += text.substr(from, at - from);
        } else {
            for (std::size_t i = from; i < at; ++i) {
                char hex[8];
                // Without the cast, a negative char would be sign-extended, and byte 0xE9 would
                // print as FFFFFFE9.
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i]));
                out += hex;
            }
        }
    }
    return out + "\"";
}

int RecordingSurface::textWidth(std::string_view text) const {
    int characters = 0;
    // Counts decoding steps, not bytes: a two-byte character adds 8 to the width, just as an ASCII
    // one does.
    for (std::size_t at = 0; at < text.size(); ++characters) nextCharacter(text, at);
    return 8 * characters;
}

void RecordingSurface::drawLine(int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour) {
    calls_.push_back(call("drawLine", {num(x1), num(y1), num(x2), num(y2), penStyleName(style), num(width),
                                       colourName(colour)}));
}

void RecordingSurface::drawFrame(int x1, int y1, int x2, int y2, int width, Colour colour) {
    calls_.push_back(call("drawFrame", {num(x1), num(y1), num(x2), num(y2), num(width), colourName(colour)}));
}

void RecordingSurface::drawFilledBox(int left, int top, int right, int bottom, int width, Colour colour) {
    calls_.push_back(call("drawFilledBox", {num(left), num(top), num(right), num(bottom), num(width), colourName(colour)}));
}

void RecordingSurface::setTextColour(Colour colour) { calls_.push_back(call("setTextColour", {colourName(colour)})); }

void RecordingSurface::setBackgroundColour(Colour colour) {
    calls_.push_back(call("setBackgroundColour", {colourName(colour)}));
}

void RecordingSurface::drawText(int x, int y, std::string_view text, int count) {
    calls_.push_back(call("drawText", {num(x), num(y), quotedText(text), num(count)}));
}

void RecordingSurface::copyPicture(int x, int y, const Picture& picture) {
    // The pixels leave no trace, so two surfaces that copied different pictures of equal size to
    // the same place compare equal.
    calls_.push_back(call("copyPicture", {num(x), num(y), num(picture.width) + " x " + num(picture.height) + " picture"}));
}

// Pen changes are lines of their own, and a later lineTo record does not repeat the pen. To know
// how a line was drawn, read back to the last selectPen.
void RecordingSurface::selectPen(PenStyle style, int width, Colour colour) {
    calls_.push_back(call("selectPen", {penStyleName(style), num(width), colourName(colour)}));
}

void RecordingSurface::moveTo(int x, int y) { calls_.push_back(call("moveTo", {num(x), num(y)})); }

void RecordingSurface::lineTo(int x, int y) { calls_.push_back(call("lineTo", {num(x), num(y)})); }

std::string RecordingSurface::toString() const {
    std::string out;
    for (const std::string& c : calls_) out += c + "\n";
    return out;
}

std::ostream& operator<<(std::ostream& out, const RecordingSurface& surface) { return out << surface.toString(); }

}  // namespace kesto5
