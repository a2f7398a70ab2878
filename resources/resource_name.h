#pragma once

#include <cstddef>
#include <string_view>

namespace kesto5 {

// Resources are named without regard to case: "menu1" loads MENU1.
constexpr bool sameResourceName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

}  // namespace kesto5
