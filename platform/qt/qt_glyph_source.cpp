#include "platform/qt/qt_glyph_source.h"

namespace kesto5 {

std::unique_ptr<QtGlyphSource> QtGlyphSource::load(std::string* error) {
    if (error) *error = "not built yet";
    return nullptr;
}

}  // namespace kesto5
