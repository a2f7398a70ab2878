#include "app/archive_export.h"

#include <cstdio>
#include <ostream>

namespace kesto5 {

std::string isoDate(const DrawDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

void writeArchiveCsv(const DrawArchive& archive, std::ostream& out) {
    out << "date,n1,n2,n3,n4,n5,bonus\n";
    for (int i = 0; i < archive.drawCount(); ++i) {
        out << isoDate(drawDateOf(i));
        for (const std::uint8_t cell : archive.historyDraw(i).cells) out << ',' << int{cell};
        out << '\n';
    }
}

}  // namespace kesto5
