#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "archive/draw_archive.h"
#include "archive/draw_dates.h"

namespace kesto5 {

// "1995-09-17".
std::string isoDate(const DrawDate& date);

// The header line, then one line per history record in date order, cells as stored.
void writeArchiveCsv(const DrawArchive& archive, std::ostream& out);

// Replaces the file at `path` by `content` all at once: the text goes to a new file
// beside it, which then takes its name, so a failed write never leaves a half file.
// On failure returns false with the reason in `error`.
bool replaceFile(const std::string& path, std::string_view content, std::string& error);

}  // namespace kesto5
