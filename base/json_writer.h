#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kesto5 {

// The text of a JSON string, quotes included.
std::string jsonString(std::string_view text);
// The shortest text that reads back as the same double; null for NaN and infinities,
// which JSON cannot carry.
std::string jsonNumber(double value);

// Writes one JSON value as it is built, placing the commas itself. The caller keeps
// the nesting balanced and puts a key before every value inside an object.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);

    JsonWriter& value(int number);
    JsonWriter& value(double number);
    JsonWriter& value(bool flag);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& null();

    // An array of numbers from a container, elements first..last inclusive.
    template <typename Container>
    JsonWriter& array(const Container& values, std::size_t first, std::size_t last) {
        beginArray();
        for (std::size_t i = first; i <= last; ++i) value(values[i]);
        return endArray();
    }

private:
    void beforeValue();

    std::ostream& out_;
    std::vector<bool> hasMember_;  // one entry per open object or array
    bool afterKey_ = false;
};

}  // namespace kesto5
