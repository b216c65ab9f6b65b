#include "foundation/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <new>
#include <utility>

#include <pthread.h>

#include "foundation/Log_internal.h"
#include "os/Clock.h"
#include "os/FileHandle.h"
#include "os/ThreadId.h"

namespace tdm::foundation {

namespace {

constexpr std::size_t kMessageCapacity = 2048;
constexpr std::size_t kLineCapacity = 2200;
constexpr std::intptr_t kNoHandle = -1;

// Storage that is constructed on first use and never destroyed: threads that
// are still logging while static destructors run (the watchdog, a detached
// worker) must not find the hooks torn down under them.
template <typename T>
class Immortal {
public:
    Immortal() { ::new (static_cast<void*>(storage_)) T(); }
    T& Get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

// What the log mutex guards besides the console hooks.
struct LogState {
    std::FILE* file = nullptr;
    int file_descriptor = -1;
    LogRawHook raw_hook;
    LogLineHook line_hook;
};

LogState& State() {
    static Immortal<LogState> state;
    return state.Get();
}

// An error-checking mutex: a hook that logs from inside the log (the same
// thread locking twice) gets its nested line dropped instead of deadlocking.
pthread_mutex_t g_log_mutex = PTHREAD_ERRORCHECK_MUTEX_INITIALIZER_NP;

// The direct-output hooks and handle are read without the mutex by
// ConsolePrint, so each lives in its own atomic.
std::atomic<decltype(LogConsoleHooks::open)> g_console_open{nullptr};
std::atomic<decltype(LogConsoleHooks::write)> g_console_write{nullptr};
std::atomic<decltype(LogConsoleHooks::prefix)> g_console_prefix{nullptr};
std::atomic<std::intptr_t> g_console_handle{kNoHandle};

thread_local std::uint32_t t_log_thread_id = 0;
thread_local bool t_log_thread_id_known = false;

// Holds the log mutex for a scope. A lock that cannot be taken is reported
// through Locked() rather than thrown, so that logging never throws.
class LogLock {
public:
    LogLock() : locked_(pthread_mutex_lock(&g_log_mutex) == 0) {}
    ~LogLock() {
        if (locked_) {
            pthread_mutex_unlock(&g_log_mutex);
        }
    }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

    bool Locked() const { return locked_; }

private:
    bool locked_;
};

// Formats into the message buffer with snprintf semantics; an encoding error
// leaves an empty message rather than undefined bytes.
void FormatMessage(char (&message)[kMessageCapacity], const char* format, va_list arguments) {
    if (format == nullptr || std::vsnprintf(message, kMessageCapacity, format, arguments) < 0) {
        message[0] = '\0';
    }
}

// A hook that throws loses its own output only; the file still gets the line.
template <typename Hook>
void CallHook(const Hook& hook, const char* text) noexcept {
    if (!hook) {
        return;
    }
    try {
        hook(text);
    } catch (...) {
    }
}

void OpenConsoleOutputLocked(std::FILE* stream) {
    const auto open = g_console_open.load();
    if (open == nullptr || g_console_handle.load() != kNoHandle) {
        return;
    }
    const std::intptr_t handle = open(stream);
    if (handle == kNoHandle) {
        return;
    }
    std::intptr_t expected = kNoHandle;
    g_console_handle.compare_exchange_strong(expected, handle);
}

}  // namespace

int FormatLogLineAt(char* buffer, std::size_t capacity, const tdm::os::LocalClockTime& time,
                    std::uint32_t thread_id, const char* message) {
    return std::snprintf(buffer, capacity, "[%02d:%02d:%02d.%03d][%5lu] %s\n", time.hour, time.minute,
                         time.second, time.millisecond, static_cast<unsigned long>(thread_id),
                         message != nullptr ? message : "");
}

int FormatLogLine(char* buffer, std::size_t capacity, const char* message) {
    const tdm::os::LocalClockTime now = tdm::os::LocalClockTimeOfTicks(tdm::os::PreciseWallTicks());
    return FormatLogLineAt(buffer, capacity, now, LogThreadId(), message);
}

std::uint32_t LogThreadId() {
    if (!t_log_thread_id_known) {
        t_log_thread_id = tdm::os::CurrentThreadId();
        t_log_thread_id_known = true;
    }
    return t_log_thread_id;
}

void LogPrint(const char* format, ...) {
    char message[kMessageCapacity];
    va_list arguments;
    va_start(arguments, format);
    FormatMessage(message, format, arguments);
    va_end(arguments);

    char line[kLineCapacity];
    if (FormatLogLine(line, sizeof line, message) < 0) {
        return;
    }

    LogLock lock;
    if (!lock.Locked()) {
        return;
    }
    LogState& state = State();
    CallHook(state.raw_hook, message);
    CallHook(state.line_hook, line);
    if (state.file_descriptor >= 0) {
        // One write(2) per line on the stream's own descriptor: the stream is
        // unbuffered anyway, and a single append keeps the line whole next to
        // ConsolePrint's lines on the duplicated handle.
        tdm::os::WriteHandle(state.file_descriptor, line, static_cast<std::uint32_t>(std::strlen(line)));
    }
}

void OpenLogFile(const std::filesystem::path& path) {
    LogLock lock;
    if (!lock.Locked()) {
        return;
    }
    LogState& state = State();
    if (state.file != nullptr) {
        return;
    }
    // "e" adds close-on-exec: the log must not leak into the importer child.
    std::FILE* file = std::fopen(path.c_str(), "abe");
    if (file == nullptr) {
        return;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    state.file = file;
    state.file_descriptor = ::fileno(file);
    OpenConsoleOutputLocked(file);
}

void CloseLogFile() {
    LogLock lock;
    if (!lock.Locked()) {
        return;
    }
    LogState& state = State();
    if (state.file == nullptr) {
        return;
    }
    std::fclose(state.file);
    state.file = nullptr;
    state.file_descriptor = -1;
}

void SetLogRawHook(LogRawHook hook) {
    {
        LogLock lock;
        if (!lock.Locked()) {
            return;
        }
        std::swap(State().raw_hook, hook);
    }
    // The old hook is destroyed here, outside the lock.
}

void SetLogLineHook(LogLineHook hook) {
    {
        LogLock lock;
        if (!lock.Locked()) {
            return;
        }
        std::swap(State().line_hook, hook);
    }
}

void SetLogConsoleHooks(const LogConsoleHooks& hooks) {
    LogLock lock;
    if (!lock.Locked()) {
        return;
    }
    g_console_open.store(hooks.open);
    g_console_write.store(hooks.write);
    g_console_prefix.store(hooks.prefix);
}

void OpenConsoleOutput(std::FILE* stream) {
    LogLock lock;
    if (!lock.Locked()) {
        return;
    }
    OpenConsoleOutputLocked(stream);
}

void ConsolePrint(const char* format, ...) {
    char message[kMessageCapacity];
    va_list arguments;
    va_start(arguments, format);
    FormatMessage(message, format, arguments);
    va_end(arguments);

    char line[kLineCapacity];
    std::size_t prefix_length = 0;
    if (const auto prefix = g_console_prefix.load(); prefix != nullptr) {
        const int result = prefix(line, sizeof line);
        if (result < 0) {
            return;
        }
        // A prefix hook that reports more than fits cannot push the message
        // past the buffer; the line is then as long as the buffer allows.
        prefix_length = static_cast<std::size_t>(result) < sizeof line ? static_cast<std::size_t>(result)
                                                                        : sizeof line - 1;
    }
    if (std::snprintf(line + prefix_length, sizeof line - prefix_length, "%s\n", message) <= 0) {
        return;
    }
    ConsoleWrite(line, static_cast<std::uint32_t>(std::strlen(line)));
}

void ConsoleWrite(const char* bytes, std::uint32_t length) {
    const std::intptr_t handle = g_console_handle.load();
    if (handle == kNoHandle) {
        return;
    }
    if (const auto write = g_console_write.load(); write != nullptr) {
        write(handle, bytes, length);
    }
}

void LogProcessExit() {
    LogPrint("process exit");
    CloseLogFile();
}

}  // namespace tdm::foundation
