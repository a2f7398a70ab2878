// The floor of a process start: a C++ program linked to the shared libraries the program
// uses (libstdc++, SQLite, zlib, libm) that calls one function of each, so that each is
// loaded and bound as the program's are, and does nothing else.
#include <sqlite3.h>
#include <zlib.h>

#include <cmath>
#include <string>

int main(int argc, char**) {
    const std::string count = std::to_string(argc);
    const double root = std::sqrt(static_cast<double>(argc) + 1.5);
    return (sqlite3_libversion_number() > 0 && zlibVersion() != nullptr && !count.empty() && root > 0) ? 0 : 1;
}
