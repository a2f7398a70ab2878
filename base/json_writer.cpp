/*
 * Escapes strings, formats numbers and streams nested JSON with the commas placed on the way.
 * Every value and key first passes through beforeValue, which relies on two pieces of state: a
 * stack with one flag per open container, and a mark that a key was just written. Begin calls push
 * onto the stack and end calls pop, so they must pair up.
 */
#include "base/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>

namespace kesto5 {

std::string jsonString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; the cast keeps them out of
        // the control range below 0x20.
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += hex[byte >> 4];
                    out += hex[byte & 0xf];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasMember_.empty()) {
        // For [1,2] the flag is false at 1, so no comma, and true at 2, which writes one.
        if (hasMember_.back()) out_ << ',';
        hasMember_.back() = true;
    }
}

JsonWriter& JsonWriter::beginObject() {
    // Runs before the push, so that the comma and the flag belong to the enclosing container.
    beforeValue();
    out_ << '{';
    hasMember_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    hasMember_.pop_back();
    out_ << '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    beforeValue();
    out_ << '[';
    hasMember_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    hasMember_.pop_back();
    out_ << ']';
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    beforeValue();
    out_ << jsonString(name) << ':';
    // The comma went out before the key; this mark stops the value from adding a second one.
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(int number) {
    beforeValue();
    // The digits as the stream would write them, without its locale's formatting.
    std::array<char, 12> text{};
    // The longest int, -2147483648, takes 11 characters, so the conversion always fits.
    const char* end = std::to_chars(text.data(), text.data() + text.size(), number).ptr;
    out_.write(text.data(), end - text.data());
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    beforeValue();
    out_ << jsonNumber(number);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    beforeValue();
    out_ << (flag ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    beforeValue();
    out_ << jsonString(text);
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out_ << "null";
    return *this;
}

}  // namespace kesto5
