#pragma once

#include <cstdint>
#include <span>

namespace kesto5 {

// The stored form of the built-in archive: 313 ring records then 529 history records.
std::span<const std::uint8_t> builtInArchiveBytes();

}  // namespace kesto5
