#include "archive/draw.h"

namespace kesto5 {

namespace {

constexpr std::uint64_t kNotANumber = std::uint64_t{1} << 63;

// One bit a number 1..39, and one bit apart from theirs for any other byte.
constexpr auto kNumberBits = [] {
    std::array<std::uint64_t, 256> bits{};
    bits.fill(kNotANumber);
    for (int n = 1; n <= kNumbers; ++n) bits[static_cast<std::size_t>(n)] = std::uint64_t{1} << n;
    return bits;
}();

}  // namespace

bool isValidDraw(std::span<const std::uint8_t, kCellsPerDraw> cells) {
    // A saved archive's every draw comes here at each start, so without a loop or a
    // branch: six distinct bits add up to what they make together, and a number met
    // twice adds up to more.
    const std::uint64_t a = kNumberBits[cells[0]], b = kNumberBits[cells[1]], c = kNumberBits[cells[2]],
                        d = kNumberBits[cells[3]], e = kNumberBits[cells[4]], f = kNumberBits[cells[5]];
    const std::uint64_t together = a | b | c | d | e | f;
    return (together & kNotANumber) == 0 && together == a + b + c + d + e + f;
}

}  // namespace kesto5
