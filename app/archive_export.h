#pragma once

#include <string>
#include <string_view>

#include "archive/draw_archive.h"
#include "archive/draw_dates.h"

namespace kesto5 {

// The header line, then one line per history record in date order, cells as stored.
std::string archiveCsv(const DrawArchive& archive);

}  // namespace kesto5
