// The debugger echo of the log.
#include "platform/DebuggerEcho.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

namespace tdm::platform {

namespace {

// Created on first use, so a caller that runs during static initialisation still finds a
// constructed sink.
DebuggerEchoSink& Sink() {
    static DebuggerEchoSink sink;
    return sink;
}

// A debugger attached after the first line is not seen.
void DefaultSink(const char* line) {
    static const bool attached = DebuggerAttached();
    if (attached) {
        std::fputs(line, stderr);
    }
}

}  // namespace

DebuggerEchoSink SetDebuggerEchoSink(DebuggerEchoSink sink) { return std::exchange(Sink(), std::move(sink)); }

void DebuggerEcho(const char* line) {
    const DebuggerEchoSink& sink = Sink();
    if (sink) {
        sink(line);
    } else {
        DefaultSink(line);
    }
}

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string entry;
    while (std::getline(status, entry)) {
        if (entry.rfind("TracerPid:", 0) == 0) {
            // "TracerPid:" is 10 characters long, so the search starts at the value. A tab and "0"
            // leave nothing to find and give false; "120" stops at the 1 and gives true.
            return entry.find_first_not_of(" \t0", 10) != std::string::npos;
        }
    }
    // Also reached when the status file cannot be opened.
    return false;
}

}  // namespace tdm::platform
