#include "app/archive_export.h"

#include <algorithm>
#include <charconv>

namespace kesto5 {

std::string archiveCsv(const DrawArchive& archive) {
    // Written digit by digit: the export is the whole of what the command does, and
    // stream formatting would be most of its time.
    std::string text = "date,n1,n2,n3,n4,n5,bonus\n";
    text.reserve(text.size() + static_cast<std::size_t>(archive.drawCount()) * 30);
    auto digits = [&text](int value, int width) {
        char buffer[8];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        text.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, width - (end - buffer))), '0');
        text.append(buffer, end);
    };
    for (int i = 0; i < archive.drawCount(); ++i) {
        const DrawDate date = drawDateOf(i);
        digits(date.year, 4);
        text += '-';
        digits(date.month, 2);
        text += '-';
        digits(date.day, 2);
        for (const std::uint8_t cell : archive.historyDraw(i).cells) {
            text += ',';
            digits(cell, 1);
        }
        text += '\n';
    }
    return text;
}


}  // namespace kesto5
