#include "platform/DebuggerEcho.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace tdm::platform {

namespace {

std::mutex sink_mutex;
DebuggerEchoSink installed_sink;

// Called with sink_mutex held. The tracer is looked up again at most once a
// second, so a debugger attached later is seen without a read of /proc per
// line.
void DefaultSink(const char* line) {
    static std::chrono::steady_clock::time_point next_check;
    static bool attached = false;
    const auto now = std::chrono::steady_clock::now();
    if (now >= next_check) {
        attached = IsDebuggerAttached();
        next_check = now + std::chrono::seconds(1);
    }
    if (attached) {
        std::fputs(line, stderr);
    }
}

}  // namespace

void SetDebuggerEchoSink(DebuggerEchoSink sink) {
    const std::lock_guard lock(sink_mutex);
    installed_sink = std::move(sink);
}

void EchoToDebugger(const char* line) {
    const std::lock_guard lock(sink_mutex);
    if (installed_sink) {
        installed_sink(line);
    } else {
        DefaultSink(line);
    }
}

bool IsDebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    constexpr std::string_view kTracer = "TracerPid:";
    while (std::getline(status, line)) {
        if (line.compare(0, kTracer.size(), kTracer) == 0) {
            const std::size_t digit = line.find_first_not_of(" \t", kTracer.size());
            return digit != std::string::npos && line.compare(digit, std::string::npos, "0") != 0;
        }
    }
    return false;
}

}  // namespace tdm::platform
