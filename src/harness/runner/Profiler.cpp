// The sampling profiler.
#include "harness/runner/Profiler.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unordered_map>
#include <utility>

#include <link.h>

#include "foundation/Log.h"
#include "os/ThreadId.h"
#include "platform/Symbolizer.h"
#include "platform/ThreadSampler.h"

namespace tdm::test {

namespace {

// Samples the game thread from a second thread and counts where it was found. ProfileCommand
// clears the tables, notes the program's address range and its own thread id, then starts
// SamplerLoop, which calls ProfileSample until `running` is cleared. Both threads share the one
// Profiler behind State(). The tables have no lock: while the sampler runs they are its to write,
// and "off" joins it before ProfileReport reads them.
constexpr std::size_t kProfileStackWords = 400;
constexpr auto kProfileGap = std::chrono::milliseconds(2);
constexpr long long kDefaultReportRows = 60;
// Clears the low four bits, so addresses in one 16-byte block share a count: 0x401237 and 0x40123f
// both become 0x401230.
constexpr std::uintptr_t kKeyMask = ~std::uintptr_t{15};

using Table = std::unordered_map<std::uintptr_t, std::uint32_t>;

// The plain fields are written before the sampler thread is created, which is what makes them
// visible to it.
struct Profiler {
    std::atomic<bool> running{false};
    std::uint32_t gameThread = 0;
    std::uintptr_t begin = 0;  // the program's own image: [begin, end)
    std::uintptr_t end = 0;
    std::atomic<std::uint32_t> samples{0};
    Table self;
    Table incl;
    std::thread sampler;
};

Profiler& State() {
    static Profiler profiler;
    return profiler;
}

// The span of the executable's loadable segments; the first object
// dl_iterate_phdr visits is the program itself.
std::pair<std::uintptr_t, std::uintptr_t> ProgramRange() {
    std::pair<std::uintptr_t, std::uintptr_t> range{0, 0};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* out = static_cast<std::pair<std::uintptr_t, std::uintptr_t>*>(data);
            // These start values let the first PT_LOAD segment set both ends. Loaded at 0x10000,
            // segments at 0 (size 0x2000) and 0x5000 (size 0x1000) give [0x10000, 0x16000), gap
            // included. Without a segment the range stays {0, 0}, which no stack word matches.
            std::uintptr_t low = UINTPTR_MAX;
            std::uintptr_t high = 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                if (header.p_type == PT_LOAD) {
                    low = std::min<std::uintptr_t>(low, info->dlpi_addr + header.p_vaddr);
                    high = std::max<std::uintptr_t>(high, info->dlpi_addr + header.p_vaddr + header.p_memsz);
                }
            }
            if (high > low) {
                *out = {low, high};
            }
            // A non-zero result ends the walk, so the shared libraries after the program are not
            // visited.
            return 1;
        },
        &range);
    return range;
}

void SamplerLoop() {
    Profiler& p = State();
    while (p.running.load()) {
        ProfileSample();
        // The gap comes on top of the time a sample takes, so the rate stays below 500 a second.
        std::this_thread::sleep_for(kProfileGap);
    }
}

void ReportTable(const char* label, const Table& table, long long n) {
    std::vector<std::pair<std::uintptr_t, std::uint32_t>> rows(table.begin(), table.end());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const auto most = static_cast<std::uint64_t>(n);
    std::string module;
    for (std::size_t i = 0; i < rows.size() && i < most; ++i) {
        const std::uintptr_t key = rows[i].first;
        std::uintptr_t base = 0;
        const std::string symbol = platform::SymbolNameAt(reinterpret_cast<const void*>(key), module, base);
        // Address and offset are logged as their low 32 bits: key 0x555555555230 prints as
        // 55555230.
        foundation::LogPrint("autotest: profile %s %08x count=%u module-offset=%x module=%s symbol=%s", label,
                             static_cast<unsigned>(key & 0xFFFFFFFFu), rows[i].second,
                             static_cast<unsigned>((key - base) & 0xFFFFFFFFu), module.c_str(), symbol.c_str());
    }
}

void LogWrongUse() {
    foundation::LogPrint("autotest: FAILED profile (expected on or off [n], and not already in that state)");
}

}  // namespace

void ProfileSample() {
    Profiler& p = State();
    std::array<std::uintptr_t, kProfileStackWords> stack{};
    platform::ThreadRegisters registers;
    std::size_t words = 0;
    // A failed sample is counted nowhere, so the sample count equals the sum of the "self" counts.
    if (!platform::SampleThread(p.gameThread, registers, stack.data(), stack.size(), words)) {
        return;
    }
    p.samples.fetch_add(1);
    ++p.self[registers.rip & kKeyMask];
    std::array<std::uintptr_t, kProfileStackWords> keys{};
    std::size_t kept = 0;
    for (std::size_t i = 0; i < words; ++i) {
        // The stack is not unwound: a word counts because its value lies in the program's range,
        // whether or not it is a live return address.
        if (stack[i] >= p.begin && stack[i] < p.end) {
            keys[kept++] = stack[i] & kKeyMask;
        }
    }
    // std::unique drops only neighbours, hence the sort. Recursion that leaves one key five times
    // on the stack still adds 1, so no "incl" count exceeds the sample count.
    std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(kept));
    const auto last = std::unique(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(kept));
    for (auto key = keys.begin(); key != last; ++key) {
        ++p.incl[*key];
    }
}

bool ProfileCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name != "profile") {
        return false;
    }
    Profiler& p = State();
    const std::string first = args.empty() ? std::string() : args[0];
    if (first == "on" && !p.running.load()) {
        p.self.clear();
        p.incl.clear();
        p.samples.store(0);
        std::tie(p.begin, p.end) = ProgramRange();
        p.gameThread = os::CurrentThreadId();
        // Set before the thread exists; otherwise SamplerLoop could read false and return at once.
        p.running.store(true);
        try {
            p.sampler = std::thread(&SamplerLoop);
        } catch (...) {
            // Without a thread the state must read as off, or a later "off" would join a thread
            // that never started.
            p.running.store(false);
            throw;
        }
        foundation::LogPrint("autotest: profile on");
        return true;
    }
    if (first == "off" && p.running.load()) {
        p.running.store(false);
        p.sampler.join();
        // An argument that does not start with a number becomes 0, which logs the samples line and
        // no rows.
        ProfileReport(args.size() >= 2 ? std::atoll(args[1].c_str()) : kDefaultReportRows);
        return true;
    }
    LogWrongUse();
    return true;
}

void ProfileReport(long long n) {
    const Profiler& p = State();
    foundation::LogPrint("autotest: profile samples=%u", p.samples.load());
    ReportTable("self", p.self, n);
    ReportTable("incl", p.incl, n);
}

std::uint32_t ProfileSampleCount() { return State().samples.load(); }

}  // namespace tdm::test
