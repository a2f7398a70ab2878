#pragma once

#include <span>
#include <string>

#include "app/cli.h"
#include "app/options.h"
#include "archive/draw_archive.h"

namespace kesto5 {

// `kesto5 wheel N1 ... Nv --guarantee TifM [--keys K1,K2] [--json] [--add-tickets ...]`,
// `kesto5 wheel check FILE [--json]` and `kesto5 wheel list [--json]`.
extern const Subcommand kWheelSubcommand;

// Runs the wheel subcommand on the arguments after its name.
int runWheel(const DrawArchive& base, std::span<const std::string> args, const CommandLineIo& io);

}  // namespace kesto5
