#pragma once

#include <string>

#include "app/cli.h"
#include "app/render_scenario.h"
#include "archive/draw_archive.h"
#include "archive/selection_state.h"
#include "base/outcome.h"

namespace kesto5 {

// What the window library (libkesto5_gui.so) offers the program. Only the desktop window
// needs Qt, so the command line does without it and loads the library when it needs a
// real window. Program and library are built together: the table is no stable interface.
// The program carries its own C++ library and the window library uses the system's, so
// no exception may cross between them.
struct GuiEntry {
    // The desktop program, as runApplication (run_application.h).
    int (*runApplication)(const char* programName, const WindowOptions& options);
    // A view reached as `kesto5 render` reaches it, drawn inside the real window frame,
    // as PNG bytes, or why it cannot be drawn. `storeDir` is the data directory of the
    // store `render` uses, over `storeBase`, or null for none: the library opens it
    // itself, through its own SQLite.
    Outcome<std::string> (*renderFramed)(const DrawArchive& archive, const char* storeDir, const DrawArchive& storeBase,
                                         const RenderRequest& request, TimeOfDay time) noexcept;
};

// The library's file name, beside the program in the build tree and in
// <prefix>/lib/kesto5 once installed.
inline constexpr const char* kGuiLibraryName = "libkesto5_gui.so";

// Loads the window library found from the program's own path, or fails with the line
// to tell the user.
Outcome<const GuiEntry*> loadGuiLibrary();

}  // namespace kesto5

// The library's one exported symbol.
extern "C" const kesto5::GuiEntry* kesto5GuiEntry();
