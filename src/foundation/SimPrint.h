// The result lines of headless runs: "tdm-sim: " and the text on standard
// output (flushed at once, so a runner that reads the pipe sees each line as
// it happens) and the same line in the log. The scripts and tests that start
// a headless run read these lines; nothing else is printed on standard
// output by the game.
//
// Any thread; lines of two threads never interleave within a line.
#pragma once

#include <cstddef>

namespace tdm::foundation {

// The longest text of one line, in bytes; longer text is cut.
inline constexpr std::size_t kSimPrintMax = 1023;

// Formats into a 1024-byte buffer (cut, always terminated), prints
// "tdm-sim: %s\n" on standard output, flushes it and logs "tdm-sim: %s".
void SimPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tdm::foundation
