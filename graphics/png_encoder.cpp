#include "graphics/png_encoder.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kesto5 {

namespace {

constexpr std::size_t kMaxPalette = 256;
constexpr std::uint8_t kColourTypeTruecolour = 2;
constexpr std::uint8_t kColourTypeIndexed = 3;

void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.append(type);
    out.append(data);
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, checked, static_cast<uInt>(out.size() - typeAt))));
}

// The colours in first-seen order and each pixel's index into them, with a row filter
// byte (0, none) leading every row.
struct IndexedPixels {
    std::string palette;
    std::vector<std::uint8_t> rows;
};

// A pixel's colour as 0xRRGGBB, one reader a layout.
struct ReadRgb {
    static constexpr std::size_t bytes = 3;
    static std::uint32_t at(const std::uint8_t* p) { return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]; }
};
struct ReadXrgb32 {
    static constexpr std::size_t bytes = 4;
    static std::uint32_t at(const std::uint8_t* p) {
        std::uint32_t word;
        std::memcpy(&word, p, 4);
        return word & 0xFFFFFF;
    }
};

// Nothing when the picture has more colours than fit a palette.
template <typename Read>
std::optional<IndexedPixels> indexPixels(const RgbPixels& pixels) {
    const std::size_t width = static_cast<std::size_t>(pixels.width);
    std::unordered_map<std::uint32_t, std::uint8_t> indexOf;
    IndexedPixels indexed;
    indexed.rows.resize((width + 1) * static_cast<std::size_t>(pixels.height));
    std::uint8_t* out = indexed.rows.data();
    // Views paint long runs of one colour, so most pixels match the one before.
    std::uint32_t last = 0xFFFFFFFF;  // no colour
    std::uint8_t lastIndex = 0;
    for (int y = 0; y < pixels.height; ++y) {
        *out++ = 0;
        const std::uint8_t* pixel = pixels.data + static_cast<std::size_t>(y) * pixels.stride;
        for (std::size_t x = 0; x < width; ++x, pixel += Read::bytes) {
            const std::uint32_t colour = Read::at(pixel);
            if (colour != last) {
                const auto [at, added] = indexOf.try_emplace(colour, static_cast<std::uint8_t>(indexOf.size()));
                if (added) {
                    if (indexOf.size() > kMaxPalette) return std::nullopt;
                    const char rgb[3] = {static_cast<char>(colour >> 16), static_cast<char>(colour >> 8), static_cast<char>(colour)};
                    indexed.palette.append(rgb, 3);
                }
                last = colour, lastIndex = at->second;
            }
            *out++ = lastIndex;
        }
    }
    return indexed;
}

std::vector<std::uint8_t> truecolourRows(const RgbPixels& pixels) {
    const std::size_t width = static_cast<std::size_t>(pixels.width), rowBytes = width * 3;
    // One byte to spare: a pixel from a word is written as four bytes, the last one
    // overwritten by the next pixel.
    std::vector<std::uint8_t> rows((rowBytes + 1) * static_cast<std::size_t>(pixels.height) + 1);
    std::uint8_t* out = rows.data();
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* row = pixels.data + static_cast<std::size_t>(y) * pixels.stride;
        *out++ = 0;
        if (pixels.layout == PixelLayout::rgb) {
            out = std::copy_n(row, rowBytes, out);
        } else if constexpr (std::endian::native == std::endian::little) {
            for (std::size_t x = 0; x < width; ++x, row += 4, out += 3) {
                // 0xFFRRGGBB to 0x00BBGGRR: the bytes R, G, B, 0 in memory.
                const std::uint32_t rgb0 = __builtin_bswap32(ReadXrgb32::at(row)) >> 8;
                std::memcpy(out, &rgb0, 4);
            }
        } else {
            for (std::size_t x = 0; x < width; ++x, row += 4) {
                const std::uint32_t colour = ReadXrgb32::at(row);
                *out++ = static_cast<std::uint8_t>(colour >> 16);
                *out++ = static_cast<std::uint8_t>(colour >> 8);
                *out++ = static_cast<std::uint8_t>(colour);
            }
        }
    }
    rows.pop_back();
    return rows;
}

// Fails when zlib cannot compress them (it is out of memory).
Outcome<std::string> deflateRows(const std::vector<std::uint8_t>& rows, int level) {
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, rows.data(), static_cast<uLong>(rows.size()),
                  level) != Z_OK)
        return Failure{"cannot encode the picture: zlib cannot compress it"};
    compressed.resize(size);
    return compressed;
}

// ---- the quick deflate ----------------------------------------------------------
//
// A picture of real widgets is mostly runs of one colour, rows that repeat the row above
// and dotted lines, so the quick level looks for nothing else: at each byte, the longest
// repeat of the pixel before, the row above or the pixel two before, written with
// deflate's fixed codes (RFC 1951, 3.2.6) in one block. It does a fraction of the work
// of zlib's fastest level for files of about the same size.

constexpr std::size_t kMinMatch = 3, kMaxMatch = 258, kMaxDistance = 32768;

// Deflate's bits go out least significant first; its Huffman codes most significant
// first, so they are stored reversed.
constexpr std::uint32_t reversed(std::uint32_t code, int bits) {
    std::uint32_t r = 0;
    for (int i = 0; i < bits; ++i, code >>= 1) r = r << 1 | (code & 1);
    return r;
}

struct Code {
    std::uint32_t bits = 0;
    int length = 0;
};

// The fixed literal/length codes: 0-143 in 8 bits from 0x30, 144-255 in 9 from 0x190,
// 256-279 in 7 from 0, 280-287 in 8 from 0xC0.
constexpr std::array<Code, 288> kFixedLiteralCodes = [] {
    std::array<Code, 288> codes{};
    for (std::uint32_t v = 0; v < codes.size(); ++v) {
        const auto [first, base, length] = v < 144   ? std::array<std::uint32_t, 3>{0, 0x30, 8}
                                           : v < 256 ? std::array<std::uint32_t, 3>{144, 0x190, 9}
                                           : v < 280 ? std::array<std::uint32_t, 3>{256, 0, 7}
                                                     : std::array<std::uint32_t, 3>{280, 0xC0, 8};
        codes[v] = {reversed(base + v - first, static_cast<int>(length)), static_cast<int>(length)};
    }
    return codes;
}();

constexpr std::array<std::uint16_t, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase{1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                     33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The length code (0..28, for symbols 257..285) of every match length.
constexpr std::array<std::uint8_t, kMaxMatch + 1> kLengthCodeOf = [] {
    std::array<std::uint8_t, kMaxMatch + 1> of{};
    std::size_t code = 0;
    for (std::size_t length = kMinMatch; length <= kMaxMatch; ++length) {
        while (code + 1 < kLengthBase.size() && kLengthBase[code + 1] <= length) ++code;
        of[length] = static_cast<std::uint8_t>(code);
    }
    return of;
}();

std::uint8_t distanceCodeOf(std::size_t distance) {
    std::size_t code = 0;
    while (code + 1 < kDistanceBase.size() && kDistanceBase[code + 1] <= distance) ++code;
    return static_cast<std::uint8_t>(code);
}

class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void put(std::uint32_t bits, int count) {
        pending_ |= std::uint64_t{bits} << pendingCount_;
        pendingCount_ += count;
        while (pendingCount_ >= 8) {
            out_.push_back(static_cast<char>(pending_ & 0xFF));
            pending_ >>= 8;
            pendingCount_ -= 8;
        }
    }
    void put(const Code& code) { put(code.bits, code.length); }
    // Pads the last byte with zero bits.
    void finish() {
        if (pendingCount_ > 0) put(0, 8 - pendingCount_);
    }

private:
    std::string& out_;
    std::uint64_t pending_ = 0;
    int pendingCount_ = 0;
};

// How many bytes from `at` on, at most `limit`, equal those `distance` bytes before them.
std::size_t repeatLength(const std::uint8_t* at, std::size_t distance, std::size_t limit) {
    const std::uint8_t* before = at - distance;
    std::size_t n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; n + 8 <= limit; n += 8) {
            std::uint64_t a, b;
            std::memcpy(&a, at + n, 8);
            std::memcpy(&b, before + n, 8);
            if (a != b) return n + static_cast<std::size_t>(std::countr_zero(a ^ b)) / 8;
        }
    }
    while (n < limit && at[n] == before[n]) ++n;
    return n;
}

// The zlib stream's check value, Adler-32 (RFC 1950, 8.2), of `size` bytes. zlib's own
// takes a byte at a time, a third of the quick level's work on a framed picture; this
// takes 16 at once where the processor has SSE2, to the same value.
std::uint32_t adler32Of(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint32_t kBase = 65521;
#if defined(__SSE2__)
    // The most 16-byte chunks before the sums must be reduced: zlib's 5552 bytes, whole
    // chunks, keeps every 32-bit sum from overflowing.
    constexpr std::size_t kChunksAtMost = 5552 / 16;
    std::uint32_t s1 = 1, s2 = 0;
    const __m128i zero = _mm_setzero_si128();
    // Within a chunk the first byte counts 16 times into s2, the last once.
    const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    const auto sumOf = [](__m128i v) {
        v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
        v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
    };
    while (size >= 16) {
        const std::size_t chunks = std::min(size / 16, kChunksAtMost);
        __m128i byteSums = zero;    // s1's part, two 64-bit lanes
        __m128i earlierSums = zero; // the byte sums before each chunk, added up
        __m128i weighted = zero;    // s2's part within the chunks
        for (std::size_t i = 0; i < chunks; ++i, data += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            earlierSums = _mm_add_epi32(earlierSums, byteSums);
            byteSums = _mm_add_epi32(byteSums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), firstWeights));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), lastWeights));
        }
        size -= chunks * 16;
        s2 += static_cast<std::uint32_t>(chunks * 16) * s1 + 16 * sumOf(earlierSums) + sumOf(weighted);
        s1 += sumOf(byteSums);
        s1 %= kBase;
        s2 %= kBase;
    }
    for (; size > 0; --size, ++data) {
        s1 += *data;
        s2 += s1;
    }
    return (s2 % kBase) << 16 | (s1 % kBase);
#else
    return static_cast<std::uint32_t>(adler32_z(adler32(0, nullptr, 0), data, size));
#endif
}

// A zlib stream of `rows` (filter bytes included), `pixelBytes` a pixel, `rowBytes`
// a row with its filter byte.
std::string quickDeflate(const std::vector<std::uint8_t>& rows, std::size_t pixelBytes, std::size_t rowBytes) {
    std::string out;
    out.reserve(rows.size() / 4 + 64);
    out.append("\x78\x01", 2);  // deflate with a 32 KiB window, the fastest level
    BitWriter bits(out);
    bits.put(1, 1);  // the last block
    bits.put(1, 2);  // of fixed codes
    // The repeats looked for: of the pixel before, of the row above (when a distance
    // reaches it), and where neither makes a match, of the pixel two before, which is
    // what a dotted line is.
    struct Repeat {
        std::size_t distance;
        std::uint8_t code;  // its distance code
    };
    const Repeat pixelBefore{pixelBytes, distanceCodeOf(pixelBytes)};
    const Repeat rowAbove{rowBytes, distanceCodeOf(rowBytes)};
    const Repeat twoPixelsBefore{2 * pixelBytes, distanceCodeOf(2 * pixelBytes)};
    const bool rowAboveReachable = rowBytes <= kMaxDistance;
    const std::uint8_t* data = rows.data();
    for (std::size_t at = 0; at < rows.size();) {
        const std::size_t limit = std::min(kMaxMatch, rows.size() - at);
        std::size_t length = 0;
        const Repeat* found = nullptr;
        const auto look = [&](const Repeat& repeat) {
            if (at < repeat.distance) return;
            const std::size_t n = repeatLength(data + at, repeat.distance, limit);
            if (n > length) length = n, found = &repeat;
        };
        look(pixelBefore);
        if (rowAboveReachable && length < limit) look(rowAbove);
        if (length < kMinMatch) look(twoPixelsBefore);
        if (length < kMinMatch) {
            bits.put(kFixedLiteralCodes[data[at]]);
            ++at;
            continue;
        }
        const std::uint8_t lengthCode = kLengthCodeOf[length];
        bits.put(kFixedLiteralCodes[257 + lengthCode]);
        bits.put(static_cast<std::uint32_t>(length - kLengthBase[lengthCode]), kLengthExtra[lengthCode]);
        bits.put(reversed(found->code, 5), 5);
        bits.put(static_cast<std::uint32_t>(found->distance - kDistanceBase[found->code]), kDistanceExtra[found->code]);
        at += length;
    }
    bits.put(kFixedLiteralCodes[256]);  // the end of the block
    bits.finish();
    putBigEndian(out, adler32Of(data, rows.size()));
    return out;
}

}  // namespace

Outcome<std::string> encodePng(const RgbPixels& pixels, bool quick) {
    if (pixels.width <= 0 || pixels.height <= 0)
        return Failure{"cannot encode the picture: a PNG has at least one pixel"};
    const std::optional<IndexedPixels> indexed =
        pixels.layout == PixelLayout::rgb ? indexPixels<ReadRgb>(pixels) : indexPixels<ReadXrgb32>(pixels);
    const std::vector<std::uint8_t> truecolour = indexed ? std::vector<std::uint8_t>{} : truecolourRows(pixels);
    const std::vector<std::uint8_t>& rows = indexed ? indexed->rows : truecolour;
    const std::size_t pixelBytes = indexed ? 1 : 3;
    const Outcome<std::string> idat =
        quick ? Outcome<std::string>(quickDeflate(rows, pixelBytes, static_cast<std::size_t>(pixels.width) * pixelBytes + 1))
              : deflateRows(rows, Z_DEFAULT_COMPRESSION);
    KESTO5_TRY(idat);

    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(pixels.width));
    putBigEndian(header, static_cast<std::uint32_t>(pixels.height));
    // Bit depth 8, the colour type, then deflate, adaptive filtering and no interlace.
    const std::array<char, 5> rest{8, static_cast<char>(indexed ? kColourTypeIndexed : kColourTypeTruecolour), 0, 0, 0};
    header.append(rest.data(), rest.size());

    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    if (indexed) putChunk(png, "PLTE", indexed->palette);
    putChunk(png, "IDAT", *idat);
    putChunk(png, "IEND", {});
    return png;
}

Outcome<std::string> encodePng(const Framebuffer& framebuffer, bool quick) {
    return encodePng(RgbPixels{framebuffer.width(), framebuffer.height(),
                               reinterpret_cast<const std::uint8_t*>(framebuffer.words().data()),
                               static_cast<std::size_t>(framebuffer.width()) * 4, PixelLayout::xrgb32},
                     quick);
}

}  // namespace kesto5
