#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/wheel.h"

namespace kesto5 {

// What the "Wheels" view has chosen, kept for the whole run: the numbers in the order
// chosen, the keys among them, the guarantee, the page of tickets shown; and the wheel
// made of them (checked) or why none can be, made again whenever the choice changes.
struct WheelChoice {
    std::vector<int> numbers;
    std::vector<int> keys;
    Guarantee guarantee{3, 4};
    int page = 0;
    std::optional<CheckedWheel> wheel;
    std::string why;  // when there is no wheel
};

}  // namespace kesto5
