#include "os/ThreadId.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace tdm::os {

std::uint32_t CurrentThreadId() {
    // The raw system call rather than the libc wrapper: it is async-signal-safe
    // and does not depend on the C library version.
    return static_cast<std::uint32_t>(::syscall(SYS_gettid));
}

}  // namespace tdm::os
