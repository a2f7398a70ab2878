#include "app/gui_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace kesto5 {

namespace fs = std::filesystem;

namespace {

// Where the library of this program stands: beside it in the build tree, in
// <prefix>/lib/kesto5 when it is installed in <prefix>/bin. Found from the program's own
// file, never from the current directory or the environment, which another user may
// have set up.
Outcome<fs::path> libraryPath() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return Failure{"cannot load the window library: cannot tell where the program is (/proc/self/exe: " +
                       ec.message() + ")"};
    const fs::path beside = program.parent_path() / kGuiLibraryName;
    if (fs::exists(beside, ec)) return beside;
    return program.parent_path().parent_path() / "lib" / "kesto5" / kGuiLibraryName;
}

}  // namespace

Outcome<const GuiEntry*> loadGuiLibrary() {
    const fs::path path = KESTO5_TRY(libraryPath());
    auto fail = [&](std::string reason) {
        // dlerror names the file first; it is named once already.
        const std::string prefix = path.string() + ": ";
        if (reason.starts_with(prefix)) reason.erase(0, prefix.size());
        return Failure{"cannot load the window library " + path.string() + ": " + reason};
    };
    // The library's own symbols are bound here all the same (it is linked with -z now),
    // so that a broken one fails here and not in the middle; the libraries it loads
    // bind theirs lazily, which RTLD_NOW would do at once for all of them.
    void* library = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return fail(::dlerror());
    using EntryFunction = const GuiEntry* (*)();
    auto entry = reinterpret_cast<EntryFunction>(::dlsym(library, "kesto5GuiEntry"));
    if (entry == nullptr) return fail(::dlerror());
    return entry();
}

}  // namespace kesto5
