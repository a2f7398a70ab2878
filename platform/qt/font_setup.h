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
// Call it first, before the QApplication or QGuiApplication is created: fontconfig reads
// its configuration once, when Qt first asks it for a font. The configuration is kept in
// the user's cache directory (or a fresh temporary directory when there is none).
// Fails when no configuration could be written; fonts then come from the system's
// configuration, and may differ from machine to machine.
Status usePrivateFontConfiguration();

// Loads the configuration usePrivateFontConfiguration points at and makes it fontconfig's
// own, as fontconfig would when Qt first asks for a font, but without also reading the
// system's configuration templates (some fifty files that only fc-conflist lists): they
// were the most of loading the fonts before the window's first paint. Does nothing where
// no private configuration is in use or it does not load: Qt then loads it as before.
void loadPrivateFontConfiguration();

}  // namespace kesto5
