/*
 * Makes the program's start record and its random pick of five distinct numbers, with the time of
 * day as the only source of variation: the start values are filled in first, then the pick is
 * drawn from a generator seeded with that time.
 */
#include "archive/selection_state.h"

#include <chrono>
#include <cstdint>
#include <ctime>

#include "base/split_mix64.h"

namespace kesto5 {

TimeOfDay currentTimeOfDay() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(t);
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() / 10;
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(hundredths)};
}

void drawRandomPick(SelectionState& state, const TimeOfDay& now) {
    // The seed is the count of hundredths since midnight: 01:00:00.05 gives 360005.
    const std::uint64_t seed =
        ((static_cast<std::uint64_t>(now.hours) * 60 + now.minutes) * 60 + now.seconds) * 100 + now.hundredths;
    SplitMix64 generator(seed);
    for (std::size_t i = 0; i < state.randomPick.size(); ++i) {
        bool repeated;
        do {
            state.randomPick[i] = static_cast<std::uint8_t>(generator.uniform(kNumbers) + 1);
            repeated = false;
            // Only slots before i are compared, so numbers left from an earlier pick cannot count
            // as repeats.
            for (std::size_t j = 0; j < i; ++j) repeated = repeated || state.randomPick[j] == state.randomPick[i];
        } while (repeated);
    }
}

SelectionState startSelectionState(const TimeOfDay& now) {
    SelectionState state;
    drawRandomPick(state, now);
    return state;
}

}  // namespace kesto5
