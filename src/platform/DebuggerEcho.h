// The debugger echo of the log: start-up installs it as the log's line hook,
// so that a debugger attached to the game sees every log line.
//
// The lines go to a replaceable sink. The default sink writes them to
// standard error when a debugger (a tracer, /proc/self/status "TracerPid")
// was attached at the first line, and drops them otherwise. Headless runs remove the hook.
//
// The sink runs inside the log's line hook, with the log mutex held: it must
// not log. Set it on the main thread before the hook is installed.
#pragma once

#include <functional>

namespace tdm::platform {

using DebuggerEchoSink = std::function<void(const char* line)>;

// Replaces the sink (an empty function: the default one) and hands back the
// one it replaces (empty for the default).
DebuggerEchoSink SetDebuggerEchoSink(DebuggerEchoSink sink);

// The log line hook: hands the complete line to the sink.
void DebuggerEcho(const char* line);

// Whether a tracer is attached to this process.
bool DebuggerAttached();

}  // namespace tdm::platform
