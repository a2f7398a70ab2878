#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kesto5 {

inline constexpr int kNumbers = 39;      // numbers run 1..39
inline constexpr int kCellsPerDraw = 6;  // five regular numbers, then the bonus
inline constexpr int kBonusCell = 6;

// A number of the game, as a cell holds it when it holds one.
constexpr bool isNumber(int n) { return n >= 1 && n <= kNumbers; }

// One draw: cells 1..5 the regular numbers, cell 6 the bonus; 0 means no number.
struct Draw {
    std::array<std::uint8_t, kCellsPerDraw> cells{};

    constexpr std::uint8_t cell(int k) const { return cells[static_cast<std::size_t>(k - 1)]; }
    constexpr void setCell(int k, std::uint8_t value) { cells[static_cast<std::size_t>(k - 1)] = value; }
    constexpr std::uint8_t bonus() const { return cell(kBonusCell); }

    // True when one of the first `cellCount` cells holds `number`.
    constexpr bool contains(int number, int cellCount) const {
        for (int k = 1; k <= cellCount; ++k)
            if (cell(k) == number) return true;
        return false;
    }

    friend constexpr bool operator==(const Draw&, const Draw&) = default;
};

constexpr Draw makeDraw(int n1, int n2, int n3, int n4, int n5, int bonus) {
    return Draw{{static_cast<std::uint8_t>(n1), static_cast<std::uint8_t>(n2), static_cast<std::uint8_t>(n3),
                 static_cast<std::uint8_t>(n4), static_cast<std::uint8_t>(n5), static_cast<std::uint8_t>(bonus)}};
}

// A complete draw: six distinct numbers, each 1..39.
bool isValidDraw(std::span<const std::uint8_t, kCellsPerDraw> cells);
inline bool isValidDraw(const Draw& draw) { return isValidDraw(std::span<const std::uint8_t, kCellsPerDraw>(draw.cells)); }

}  // namespace kesto5
