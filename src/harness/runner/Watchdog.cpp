// The crash and hang watchdog, the crash-test commands and the ending commands.
#include "harness/runner/Watchdog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "building/Building.h"
#include "context/GameContext.h"
#include "foundation/Fatal.h"
#include "foundation/HangLimit.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"
#include "harness/runner/Heartbeat.h"
#include "os/ThreadId.h"
#include "platform/CodeMap.h"
#include "platform/ImportTable.h"
#include "platform/SystemServices.h"
#include "platform/ThreadSampler.h"
#include "render/Renderer.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapView.h"

namespace tdm::test {

namespace {

// Size in words of the stack copies made by CrashFilter and ReportHang. With 8-byte words, 512 of
// them cover the 4096 bytes nearest the stack pointer, so frames further out are not listed.
constexpr std::size_t kStackWords = 512;
constexpr int kCrashStackLines = 24;
constexpr int kSampleStackLines = 16;
constexpr int kThreadStackLines = 14;
constexpr int kHangSamples = 8;
// Slept between samples but not before the first, so eight samples span at least 7 x 137 = 959 ms.
// Samples that differ show a thread that is still running, while equal ones point to a blocked
// thread.
constexpr auto kSampleGap = std::chrono::milliseconds(137);
// The hang limit is only compared on each look, so a report can come about half a second after the
// limit has passed.
constexpr auto kLookGap = std::chrono::milliseconds(500);
// "crash-test-hang" ends in a hang report only while the hang limit is shorter than these two
// minutes; with a longer limit the sleep ends and the command returns normally.
constexpr auto kHangSleep = std::chrono::milliseconds(120000);

std::atomic<bool> g_installed{false};

// The map view's form of the hang-limit hook.
class MapCacheHangLimit final : public render::HangLimitHook {
public:
    std::uint32_t Threshold() const override { return static_cast<std::uint32_t>(HangLimitMs()); }
    void SetThreshold(std::uint32_t milliseconds) override { (void)SetHangLimit(milliseconds); }
};

unsigned Low32(std::uintptr_t value) { return static_cast<unsigned>(value & 0xFFFFFFFFu); }

// _exit skips atexit handlers, static destructors and stdio flushing, which could block or crash
// again in a broken process. The low byte of 0xC0DEDEAD is 0xAD, hence the exit status 173.
void EndProcess() { _exit(static_cast<int>(kCrashExitCode & 0xFFu)); }

// The labels carry the 32-bit register names, but the values print at full width: %08zx pads to
// eight digits and does not cut longer values.
void PrintRegisters(const char* prefix, const platform::ThreadRegisters& r) {
    foundation::ConsolePrint(
        "autotest: CRASH %seax=%08zx ebx=%08zx ecx=%08zx edx=%08zx esi=%08zx edi=%08zx ebp=%08zx esp=%08zx", prefix,
        r.rax, r.rbx, r.rcx, r.rdx, r.rsi, r.rdi, r.rbp, r.rsp);
}

void PrintLocation(const platform::CodeMap& map, const char* prefix, std::uintptr_t address) {
    char where[platform::CodeMap::kTextSize];
    map.Describe(address, where, sizeof where);
    foundation::ConsolePrint("autotest: CRASH %sat %s", prefix, where);
}

// The code addresses among the stack words, at most `most` lines.
void PrintStackCode(const platform::CodeMap& map, const char* prefix, const std::uintptr_t* words,
                    std::size_t count, int most) {
    // Counts printed lines, not words examined. The index printed is the word's place on the
    // stack, so the numbers may jump, for instance from stack[3] to stack[17]. This is a scan and
    // not an unwind: a leftover return address from an earlier call is listed like a live one.
    int listed = 0;
    for (std::size_t i = 0; i < count && listed < most; ++i) {
        if (map.IsCode(words[i])) {
            char where[platform::CodeMap::kTextSize];
            map.Describe(words[i], where, sizeof where);
            foundation::ConsolePrint("autotest: CRASH %sstack[%d] %s", prefix, static_cast<int>(i), where);
            ++listed;
        }
    }
}

platform::CodeMap& HangMap() {
    static platform::CodeMap map;
    return map;
}

// Calls `visit` with the id of every thread of the process but the two
// given. Reads /proc/self/task with getdents64 into a buffer of its own: no
// allocation, since the hung thread may hold the allocator's lock.
template <typename Visit>
void ForEachOtherThread(std::uint32_t watched, std::uint32_t self, Visit&& visit) {
    const int fd = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    // The records are read in place through a dirent64 pointer, so the buffer needs that type's
    // alignment. Being static, it allows one walk at a time; ReportHang on the watchdog thread is
    // the one caller.
    alignas(8) static char buffer[16384];
    for (;;) {
        // One call may return only part of the directory, so the loop goes on until 0 (the end) or
        // a negative result (an error).
        const long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            // Records vary in length, so the next one is found through d_reclen and not through
            // the size of dirent64.
            at += entry->d_reclen;
            const unsigned long tid = std::strtoul(entry->d_name, nullptr, 10);
            // "." and ".." hold no number, so strtoul gives 0 for them and they are skipped here.
            if (tid != 0 && tid != watched && tid != self) {
                visit(static_cast<std::uint32_t>(tid));
            }
        }
    }
    close(fd);
}

// Runs on the watchdog thread. It prints the headline first, then samples the watched thread, then
// visits the other threads once each, so the most important lines are out before the later steps
// begin.
[[noreturn]] void ReportHang(std::int64_t elapsed_ms) {
    const std::uint32_t watched = WatchedThreadId();
    foundation::ConsolePrint(InExitWatch() ? "autotest: CRASH code=HANG exit not finished after %lu ms, sampling thread %lu"
                                           : "autotest: CRASH code=HANG no frame for %lu ms, sampling thread %lu",
                             static_cast<unsigned long>(elapsed_ms), static_cast<unsigned long>(watched));
    platform::CodeMap& map = HangMap();
    (void)map.Load();
    // Shared by the samples and the thread visits. Each call to SampleThread overwrites it, so its
    // words must be printed before the next sample is taken.
    static std::uintptr_t stack[kStackWords];
    for (int i = 0; i < kHangSamples; ++i) {
        if (i > 0) {
            std::this_thread::sleep_for(kSampleGap);
        }
        platform::ThreadRegisters registers;
        std::size_t words = 0;
        // A sample that cannot be taken is dropped without a line, so the printed numbers may have
        // gaps; the remaining samples are still tried.
        if (!platform::SampleThread(watched, registers, stack, kStackWords, words)) {
            continue;
        }
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "s%d ", i);
        PrintLocation(map, prefix, registers.rip);
        PrintRegisters(prefix, registers);
        // Registers are printed for each sample taken, but the long stack listing only for s0 and
        // s7, the two ends of the sampled period.
        if (i == 0 || i == kHangSamples - 1) {
            PrintStackCode(map, prefix, stack, words, kSampleStackLines);
        }
    }
    const std::uint32_t self = os::CurrentThreadId();
    ForEachOtherThread(watched, self, [&](std::uint32_t tid) {
        platform::ThreadRegisters registers;
        std::size_t words = 0;
        if (!platform::SampleThread(tid, registers, stack, kStackWords, words)) {
            return;
        }
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, "t%lu ", static_cast<unsigned long>(tid));
        PrintLocation(map, prefix, registers.rip);
        PrintStackCode(map, prefix, stack, words, kThreadStackLines);
    });
    EndProcess();
    // EndProcess is not declared noreturn though _exit does not come back. This call keeps the
    // function's own [[noreturn]] promise in the compiler's eyes.
    std::abort();
}

void HangWatch() {
    std::uint32_t seen = 0;
    auto period = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(kLookGap);
        const std::uint32_t progress = ProgressCount();
        const auto now = std::chrono::steady_clock::now();
        // Tests for a difference and not for growth, so a counter that wraps around still counts
        // as progress. The hang period is measured from the look that noticed the change, not from
        // the heartbeat itself.
        if (progress != seen) {
            seen = progress;
            period = now;
            continue;
        }
        // Until the first heartbeat nothing is reported, so a long start is not taken for a hang.
        // The first nonzero count goes through the branch above and starts the period there.
        if (progress == 0) {
            continue;
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - period).count();
        // The limit is read anew on each look, so a change made through SetHangLimit applies to a
        // wait already under way. With a limit of 1000 ms, two looks without progress are enough.
        if (elapsed >= HangLimitMs()) {
            ReportHang(elapsed);
        }
    }
}

// The import entry's replacement: the filter stays.
platform::UnhandledFilter KeepCrashFilter(platform::UnhandledFilter) { return &CrashFilter; }

// The null object stays hidden from the optimiser, so the call really happens.
[[gnu::noinline]] void ExitStateOfNoBuilding() {
    building::Building* volatile none = nullptr;
    (void)none->OnExitStateEntry();
}

struct SoftwareException {
    std::uint32_t code;
};

// The throw and the catch are both in this function, so CrashFilter is not involved. The PASS line
// appears only when the caught object carries the thrown code; another code is thrown on to the
// caller.
void HandledException() {
    try {
        throw SoftwareException{kHandledExceptionCode};
    } catch (const SoftwareException& exception) {
        if (exception.code != kHandledExceptionCode) {
            throw;
        }
        foundation::LogPrint("autotest: PASS crash-handled exception reached its SEH handler");
    }
}

std::string JoinWords(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        text += text.empty() ? "" : " ";
        text += arg;
    }
    return text;
}

}  // namespace

std::optional<std::int32_t> ParseHangLimit(std::string_view text) {
    // The cap on length keeps the sum below from overflowing: fifteen nines are far below the
    // 64-bit maximum. The range test after the loop then refuses "0" and "2147483648".
    if (text.empty() || text.size() > 15) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

bool InstallCrashWatchdog() {
    // The exchange lets exactly one caller through, so the hooks are set and the watchdog thread
    // is started only once.
    if (g_installed.exchange(true)) {
        return true;
    }
    foundation::HangLimitHook = &SetHangLimit;
    // Its address is handed to the map view, so the object has to outlive this call.
    static MapCacheHangLimit map_cache_limit;
    render::SetMapCacheHangLimit(&map_cache_limit);
    (void)platform::kernel32::SetUnhandledExceptionFilter(&CrashFilter);
    // Read before the watchdog thread starts, so its first look already uses this limit. Text that
    // ParseHangLimit refuses leaves the limit as it was.
    if (const std::optional<std::string> text = foundation::GetEnvUtf8("TDM_HANG_MS")) {
        if (const std::optional<std::int32_t> limit = ParseHangLimit(*text)) {
            SetStartingHangLimit(*limit);
        }
    }
    std::thread(&HangWatch).detach();
    // Must follow the setting of the filter above: once redirected, a call through this entry
    // returns CrashFilter and sets nothing.
    return platform::RedirectImport(platform::kernel32::kModule, "SetUnhandledExceptionFilter",
                                    platform::AsImport(&KeepCrashFilter), nullptr);
}

void CrashFilter(const platform::CrashReport& report) {
    // Separate from the map of the hang report, so a crash during that report does not reload the
    // map the watchdog thread is reading.
    static platform::CodeMap map;
    (void)map.Load();
    char where[platform::CodeMap::kTextSize];
    map.Describe(report.address, where, sizeof where);
    foundation::ConsolePrint("autotest: CRASH code=%08lx at %s", static_cast<unsigned long>(report.code), where);
    if (report.hasAccess) {
        const char* kind = report.access == platform::AccessKind::Write     ? "write"
                           : report.access == platform::AccessKind::Execute ? "execute"
                                                                             : "read";
        foundation::ConsolePrint("autotest: CRASH %s of %08x", kind, Low32(report.accessed));
    }
    PrintRegisters("", report.registers);
    std::uintptr_t stack[kStackWords];
    const std::size_t words = platform::CopyStackWords(report.registers.rsp, stack, kStackWords);
    PrintStackCode(map, "", stack, words, kCrashStackLines);
    EndProcess();
}

bool CrashTestCommand(std::string_view name, const std::vector<std::string>&) {
    if (name == "crash-handled") {
        HandledException();
        return true;
    }
    if (name != "crash-test" && name != "crash-test-filter" && name != "crash-test-log-lock" &&
        name != "crash-test-hang") {
        return false;
    }
    // A string_view need not end in a zero byte, which %s requires, hence the copy.
    const std::string command(name);
    foundation::LogPrint("autotest: %s - calling the building exit-state handler with a null object", command.c_str());
    if (name == "crash-test-hang") {
        std::this_thread::sleep_for(kHangSleep);
        return true;
    }
    // Tries to remove the filter. With the import entry redirected, KeepCrashFilter ignores the
    // null, and the crash below still reaches CrashFilter.
    if (name == "crash-test-filter") {
        (void)platform::kernel32::SetUnhandledExceptionFilter(nullptr);
    }
    if (name == "crash-test-log-lock") {
        // The crash comes from the hook, while the LogPrint on the next line is running.
        // CrashFilter reports through ConsolePrint and not LogPrint.
        foundation::SetLogRawHook([](const char*) { ExitStateOfNoBuilding(); });
        foundation::LogPrint("autotest: triggering crash inside the locked log tap");
        return true;
    }
    ExitStateOfNoBuilding();
    return true;
}

bool EndGameCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name == "close-window") {
        foundation::LogPrint("autotest: close-window - posting WM_CLOSE");
        (void)platform::CloseGameWindow();
        return true;
    }
    if (name != "fatal-error" && name != "show-error-exit") {
        return false;
    }
    const std::string command(name);
    const std::string text = JoinWords(args);
    foundation::LogPrint("autotest: %s - ending the game with '%s'", command.c_str(), text.c_str());
    if (name == "fatal-error") {
        // The script's text is passed as an argument and not as the format, so a percent sign in
        // it stays literal.
        foundation::FatalError("autotest fatal-error %s %d", text.c_str(), 42);
    }
    render::Renderer* renderer = game::GetRenderer();
    std::u16string message;
    for (const char byte : text) {
        // Going through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9
        // becomes 0x00E9, not 0xFFE9.
        message.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    }
    foundation::ShowErrorAndExit(renderer != nullptr ? renderer->window : nullptr, message);
}

}  // namespace tdm::test
