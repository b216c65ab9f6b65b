#include "platform/LogSink.h"

#include <cstdio>

#include "foundation/Log.h"
#include "os/Clock.h"
#include "os/FileHandle.h"
#include "os/ThreadId.h"

namespace tdm::platform {

namespace {

// The same prefix as LogPrint's lines. The thread id is asked of the kernel
// each time, which keeps this path to plain system calls and the formatter.
int FormatLogLinePrefix(char* buffer, std::size_t capacity) {
    const tdm::os::LocalClockTime now = tdm::os::LocalClockTimeOfTicks(tdm::os::PreciseWallTicks());
    const int length = std::snprintf(buffer, capacity, "[%02u:%02u:%02u.%03u][%5lu] ",
                                     static_cast<unsigned>(now.hour), static_cast<unsigned>(now.minute),
                                     static_cast<unsigned>(now.second), static_cast<unsigned>(now.millisecond),
                                     static_cast<unsigned long>(tdm::os::CurrentThreadId()));
    // A cut prefix would make a malformed line: report failure instead.
    if (length < 0 || static_cast<std::size_t>(length) >= capacity) {
        return -1;
    }
    return length;
}

}  // namespace

void InstallLogSink() {
    tdm::foundation::LogConsoleHooks hooks;
    // The descriptor primitives already have the shapes the log asks for.
    hooks.open = tdm::os::DuplicateStreamHandle;
    hooks.write = tdm::os::WriteHandle;
    hooks.prefix = FormatLogLinePrefix;
    tdm::foundation::SetLogConsoleHooks(hooks);
}

}  // namespace tdm::platform
