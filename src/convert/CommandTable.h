// The importer's dispatcher: picks one command by its words and runs it.
#pragma once

#include <ostream>

#include "convert/ToolCommand.h"

namespace tdm::convert {

// Runs the command that the words name (program name excluded) and returns its
// exit code; "--help" (or "-h") alone writes the usage to `out` and returns
// 0; a line that names no command prints the usage on `err` and returns 2.
int DispatchCommand(CommandWords words, std::ostream& out, std::ostream& err);

// The program's main: the process arguments as words, standard output and
// standard error as the streams.
int RunImporter(int argc, char** argv);

}  // namespace tdm::convert
