#pragma once

#include "base/outcome.h"

namespace kesto5 {

// The directory of the program's text font (Debian package fonts-dejavu-extra).
inline constexpr const char* kFontDirectory = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";

// Points fontconfig at a configuration of the program's own that knows only the DejaVu
// fonts and none of the user's or the system's settings (hinting, aliases, substitutes),
// so that text comes out the same pixels on every machine.
//
// Call it first, before the QApplication or QGuiApplication is created: it loads the
// configuration as fontconfig's own, which fontconfig would otherwise do, once, when Qt
// first asks it for a font, with the system's templates as well. The configuration is kept in
// the user's cache directory (or a fresh temporary directory when there is none).
// Fails when no configuration could be written; fonts then come from the system's
// configuration, and may differ from machine to machine.
Status usePrivateFontConfiguration();

}  // namespace kesto5
