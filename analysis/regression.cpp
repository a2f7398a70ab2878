#include "analysis/regression.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "analysis/number_tally.h"
#include "archive/selection_state.h"

namespace kesto5 {

namespace {

// An unsigned integer of any size, little-endian in 32-bit limbs: just enough to
// scale a double's exact value by a power of ten and round it.
class BigNatural {
public:
    explicit BigNatural(std::uint64_t v) {
        limbs_.push_back(static_cast<std::uint32_t>(v));
        limbs_.push_back(static_cast<std::uint32_t>(v >> 32));
        trim();
    }

    void multiplySmall(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void addOne() {
        for (std::uint32_t& limb : limbs_)
            if (++limb != 0) return;
        limbs_.push_back(1);
    }

    bool bit(std::size_t index) const {
        const std::size_t limb = index / 32;
        return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1u) != 0;
    }

    void shiftLeft(std::size_t bits) {
        if (limbs_.empty()) return;
        const std::size_t whole = bits / 32;
        const unsigned part = static_cast<unsigned>(bits % 32);
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0u);
    }

    void shiftRight(std::size_t bits) {
        const std::size_t whole = bits / 32;
        if (whole >= limbs_.size()) {
            limbs_.clear();
            return;
        }
        limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
        const unsigned part = static_cast<unsigned>(bits % 32);
        if (part != 0) {
            for (std::size_t i = 0; i < limbs_.size(); ++i) {
                const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << (32 - part) : 0u;
                limbs_[i] = (limbs_[i] >> part) | high;
            }
        }
        trim();
    }

    std::string decimal() const {
        if (limbs_.empty()) return "0";
        std::vector<std::uint32_t> rest = limbs_;
        std::string reversed;
        while (!rest.empty()) {
            // Divide by 10^9 and keep the nine digits of the remainder.
            std::uint64_t remainder = 0;
            for (std::size_t i = rest.size(); i-- > 0;) {
                const std::uint64_t current = (remainder << 32) | rest[i];
                rest[i] = static_cast<std::uint32_t>(current / 1000000000u);
                remainder = current % 1000000000u;
            }
            while (!rest.empty() && rest.back() == 0) rest.pop_back();
            for (int d = 0; d < 9 && (remainder != 0 || !rest.empty()); ++d) {
                reversed.push_back(static_cast<char>('0' + remainder % 10));
                remainder /= 10;
            }
        }
        return std::string(reversed.rbegin(), reversed.rend());
    }

private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

constexpr double kLinePixelsPerShare = 270.0;
constexpr int kLineRightX = 630;

// The rows of the series from row `first` to 312 in which the number was drawn. Eight
// rows at a time: a byte's top bit is set where the row's value is not 0, and the
// multiplication gathers those bits' sum (at most 8) in the top byte.
int onesFrom(const OccurrenceSeries& series, int first) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::int8_t* y = series.y.data();
    int ones = 0;
    int i = first;
    for (; i + 8 <= kRingSlots + 1; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, y + i, sizeof word);
        const std::uint64_t drawn = (((word & kLow7) + kLow7) | word) & ~kLow7;
        ones += static_cast<int>(((drawn >> 7) * kOnes) >> 56);
    }
    for (; i <= kRingSlots; ++i) ones += y[i] != 0 ? 1 : 0;
    return ones;
}

}  // namespace

namespace {

__extension__ typedef unsigned __int128 Wide;

// The digits of a whole number, at the end of `end`; where they start.
char* writeDigits(char* end, std::uint64_t n) {
    do {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return end;
}

// formatFixed's text written backwards so that it ends just before `end` (room for
// kFastTextSize characters); where it starts, or nullptr when the value needs the general
// method: more decimals, or a magnitude whose scaled value passes 64 bits. The rounding is
// the same exact one.
constexpr std::size_t kFastTextSize = 32;
char* writeFixedBefore(char* end, double value, int decimals) {
    static constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000, 10000};
    if (decimals < 0 || decimals > 4 || !std::isfinite(value)) return nullptr;
    // |value| = mantissa * 2^exponent exactly, read from the double's fields.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
    const int exponent = biased == 0 ? -1074 : biased - 1075;
    if (exponent > 0) return nullptr;
    // mantissa * 10^decimals < 2^67: exact in 128 bits.
    const Wide scaled = Wide{mantissa} * kPowers[decimals];
    const auto dropped = static_cast<unsigned>(-exponent);
    Wide rounded = 0;
    if (dropped == 0) {
        rounded = scaled;
    } else if (dropped <= 127) {
        rounded = (scaled >> dropped) + ((scaled >> (dropped - 1)) & 1);
    }
    if (rounded > Wide{~std::uint64_t{0}}) return nullptr;

    // The decimals, the point, then at least one digit before it.
    auto digits = static_cast<std::uint64_t>(rounded);
    char* first = end;
    for (int k = 0; k < decimals; ++k, digits /= 10) *--first = static_cast<char>('0' + digits % 10);
    if (decimals > 0) *--first = '.';
    first = writeDigits(first, digits);
    if (value < 0) *--first = '-';
    return first;
}

// The exact method for any value: the double's binary value scaled in a big integer.
std::string formatFixedExact(double value, int decimals) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    // |value| = mantissa * 2^exponent exactly; round mantissa * 10^decimals * 2^exponent
    // to a whole number, a half going up. Working on the exact binary value keeps
    // 2.675 (really 2.67499999...) at 2.67 and the true tie 0.125 at 0.13.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;

    BigNatural scaled(mantissa);
    for (int i = 0; i < decimals; ++i) scaled.multiplySmall(10);
    if (exponent >= 0) {
        scaled.shiftLeft(static_cast<std::size_t>(exponent));
    } else {
        const auto dropped = static_cast<std::size_t>(-exponent);
        const bool halfOrMore = scaled.bit(dropped - 1);
        scaled.shiftRight(dropped);
        if (halfOrMore) scaled.addOne();
    }

    std::string digits = scaled.decimal();
    const auto fractionDigits = static_cast<std::size_t>(decimals);
    if (digits.size() <= fractionDigits) digits.insert(0, fractionDigits + 1 - digits.size(), '0');
    if (fractionDigits > 0) digits.insert(digits.size() - fractionDigits, 1, '.');
    if (value < 0) digits.insert(0, 1, '-');
    return digits;
}

// A regression text: `before`, the value's fixed-point text (or `undefined`) padded on
// the left to `width`, then `after`; written backwards into one buffer and made a string
// once, since the texts are most of what a paint of the regression view computes.
std::string paddedText(std::string_view before, const double* value, int decimals, std::string_view undefined,
                       std::size_t width, std::string_view after) {
    char buffer[2 * kFastTextSize];
    char* const end = buffer + sizeof buffer;
    char* const textEnd = end - after.size();
    std::copy(after.begin(), after.end(), textEnd);
    char* first = nullptr;
    if (value == nullptr) {
        first = std::copy_backward(undefined.begin(), undefined.end(), textEnd);
    } else if (first = writeFixedBefore(textEnd, *value, decimals); first == nullptr) {
        // A value the fast method cannot write: its text may be longer than the buffer.
        return std::string(before) + padLeft(formatFixedExact(*value, decimals), width) + std::string(after);
    }
    while (static_cast<std::size_t>(textEnd - first) < width) *--first = ' ';
    first = std::copy_backward(before.begin(), before.end(), first);
    return std::string(first, end);
}

}  // namespace

std::string formatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    char text[kFastTextSize];
    char* const end = text + sizeof text;
    if (char* first = writeFixedBefore(end, value, decimals); first != nullptr) return std::string(first, end);
    return formatFixedExact(value, decimals);
}

std::string padLeft(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

OccurrenceSeries buildOccurrenceSeries(const DrawArchive& archive, int testedNumber, Bonus bonus) {
    OccurrenceSeries series;
    const std::span<const Draw> rows = archive.recentRows();
    std::array<std::uint8_t, kRingSlots> held;
    NumberTest(testedNumber, cellsCounted(bonus)).markHolders(rows, held.data());
    for (std::size_t i = 0; i < rows.size(); ++i) series.y[i + 1] = static_cast<std::int8_t>(held[i]);
    return series;
}

RegressionResult regressWindow(const OccurrenceSeries& series, Span span) {
    const int s = spanStartRow(span);
    const int n = kRingSlots - s + 1;
    const double count = n;
    RegressionResult r;

    // Sums of whole numbers, exact as integers: the same values the sums of reals give.
    r.meanX = static_cast<double>(n * (n + 1) / 2) / count;
    r.meanY = onesFrom(series, s) / count;

    // The deviations of the draw positions are halves and whole numbers below 160, their
    // squares quarters: every partial sum of them is exact, so sumXX is the closed form
    // N (N^2 - 1) / 12 to the last bit, and dx steps by exactly 1. The other two sums
    // are rounded as they go, and run in row order. A row's dy, and its square, is one of
    // two values, each worked out once as every row would.
    r.sumXX = static_cast<double>(n * (n * n - 1)) / 12.0;
    const double dyOf[2] = {0 - r.meanY, 1 - r.meanY};
    const double dySquaredOf[2] = {dyOf[0] * dyOf[0], dyOf[1] * dyOf[1]};
    double dx = 1 - r.meanX;
    for (int i = s; i <= kRingSlots; ++i, dx += 1.0) {
        const std::size_t drawn = series.y[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
        r.sumXY += dx * dyOf[drawn];
        r.sumYY += dySquaredOf[drawn];
    }

    r.slope = r.sumXY / r.sumXX;
    r.intercept = r.meanY - (r.slope * r.meanX);
    r.covariance = r.sumXY / count;
    r.sdX = std::sqrt(r.sumXX / count);
    r.sdY = std::sqrt(r.sumYY / count);
    r.correlationDefined = r.sdX != 0 && r.sdY != 0;
    if (r.correlationDefined) r.correlation = (r.covariance / r.sdX) / r.sdY;
    r.endValue = (count * r.slope) + r.intercept;
    return r;
}

RegressionTexts formatRegressionTexts(const RegressionResult& result, Span span, Bonus bonus) {
    static constexpr std::string_view kUndefined = "--.---";
    RegressionTexts t;
    const double factor = ((result.endValue - result.intercept) / spanSize(span)) * 1000;
    const double percent = (result.correlation * result.correlation) * 100;
    const double frequency = result.meanY * 100;
    const bool defined = result.correlationDefined;
    t.regressionFactor = paddedText("", &factor, 2, kUndefined, 7, "");
    t.correlation = paddedText("", defined ? &result.correlation : nullptr, 4, kUndefined, 8, "");
    t.correlationPercent = paddedText("{", defined ? &percent : nullptr, 3, kUndefined, 6, "%}");
    t.frequency = paddedText("", &frequency, 2, kUndefined, 5, "%");
    t.expectedFrequency = bonus == Bonus::included ? "{13.33%}" : "{11.11%}";
    return t;
}

RegressionLine regressionLineOf(const RegressionResult& result, Span span) {
    const int s = spanStartRow(span);
    const int rise0 = static_cast<int>(kLinePixelsPerShare * result.intercept);
    const int rise1 = static_cast<int>(kLinePixelsPerShare * result.endValue);
    const int base = 365 - 34 * (spanNumber(span) + 1);
    return RegressionLine{2 * s + 6, base + rise1 - rise0, kLineRightX, base};
}

}  // namespace kesto5
