// The log's echo to a debugger.
//
// The start-up installs EchoToDebugger as the log's line hook, so that every
// complete log line also reaches a debugger watching the game; headless runs
// remove the hook again. Where the lines go is a replaceable sink: by default
// they are written to standard error while a debugger (a tracer of this
// process) is attached, and dropped otherwise; tests and tools install their
// own. The sink may be called from any thread that logs, with the log mutex
// held, so it must not log itself.
#pragma once

#include <functional>

namespace tdm::platform {

// Receives one complete log line, line break included.
using DebuggerEchoSink = std::function<void(const char* line)>;

// Replaces the sink; an empty sink restores the default. Any thread.
void SetDebuggerEchoSink(DebuggerEchoSink sink);

// Hands the line to the current sink. Any thread.
void EchoToDebugger(const char* line);

// Whether another process traces this one (/proc/self/status TracerPid).
bool IsDebuggerAttached();

}  // namespace tdm::platform
