// The one shape of every tdm-convert command entry point.
//
// The dispatcher (CommandTable.cpp) picks a command by its words and calls its
// handler with the whole word list: word 0 is the command word ("identify",
// "cabinet", ...), its arguments follow, so option pairs are counted from the
// command word (position 0). For "cabinet list <data1.hdr>" the handler sees
// {"cabinet", "list", "<data1.hdr>"}.
//
// A handler writes its result lines to `out` and its error lines to `err`
// ("error: <message>\n" unless the command has its own form), and returns the
// exit code: 0 success, 1 after an error line, 2 after the usage text
// (PrintImporterUsage). The program passes standard output and standard error;
// tests pass string streams. Handlers run on the main thread.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace tdm::convert {

// The words of one command line, program name excluded.
using CommandWords = std::span<const std::string>;

using ToolCommandHandler = int (*)(CommandWords words, std::ostream& out, std::ostream& err);

}  // namespace tdm::convert
