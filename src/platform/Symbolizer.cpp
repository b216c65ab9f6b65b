/*
 * Turns code addresses into readable text through dladdr and the C++ demangler, falling back from
 * symbol to module to bare number. One mutex serialises the lookups: FormatCodeAddress and
 * SymbolNameAt take it, and SymbolizeCodeAddress gets it through FormatCodeAddress.
 * CaptureCallStack only collects raw addresses and takes no lock.
 */
#include "platform/Symbolizer.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

namespace tdm::platform {

namespace {

constexpr std::size_t kSymbolTextSize = 512;

// The mutex is not recursive, so code already holding it must call FormatLocked rather than
// FormatCodeAddress.
std::mutex& SymbolizerMutex() {
    static std::mutex mutex;
    return mutex;
}

// backtrace loads the unwinder on its first call, which may allocate; making
// that call during start-up keeps it out of crash handlers.
const bool g_unwinder_loaded = [] {
    void* frame = nullptr;
    return backtrace(&frame, 1) >= 0;
}();

std::uint32_t Low32(std::uintptr_t value) {
    return static_cast<std::uint32_t>(value & 0xFFFFFFFFu);
}

// Returns a pointer into `path`, not a copy, so it lives only as long as that text:
// "/usr/lib/libc.so.6" has its last separator at 8 and gives "libc.so.6".
const char* BaseName(const char* path) {
    const std::string_view text(path);
    const std::size_t separator = text.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path + separator + 1;
}

// __cxa_demangle allocates its result with malloc, so it must be released with free, not delete.
struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

// The caller holds the mutex. The result is snprintf's: the length of the full text, which may
// exceed what fitted in `size`.
int FormatLocked(const void* address, char* buffer, std::size_t size) {
    const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(address);
    Dl_info info{};
    const bool in_module = address != nullptr && dladdr(address, &info) != 0;
    if (in_module && SymbolsReady() && info.dli_sname != nullptr && info.dli_saddr != nullptr) {
        int status = -1;
        const std::unique_ptr<char, FreeDeleter> demangled(
            abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status));
        // Plain C names such as "main" do not demangle as functions; a nonzero status keeps the
        // raw name.
        const char* name = (status == 0 && demangled) ? demangled.get() : info.dli_sname;
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(info.dli_saddr);
        // A symbol starting at 0x401000 and an address of 0x401234 give "name+0x234 (dll)".
        return std::snprintf(buffer, size, "%s+0x%x (dll)", name, Low32(value - start));
    }
    if (in_module && info.dli_fname != nullptr && info.dli_fname[0] != '\0') {
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        return std::snprintf(buffer, size, "%s+0x%x", BaseName(info.dli_fname), Low32(value - base));
    }
    // Reached when no module holds the address; null prints as "00000000".
    return std::snprintf(buffer, size, "%08x", Low32(value));
}

}  // namespace

bool SymbolsReady() {
    // The program exports its own symbols only when linked with -rdynamic;
    // one of its own functions tells.
    static const bool ready = [] {
        Dl_info info{};
        return dladdr(reinterpret_cast<const void*>(&SymbolsReady), &info) != 0 && info.dli_sname != nullptr;
    }();
    return ready;
}

int FormatCodeAddress(const void* address, char* buffer, std::size_t size) {
    const std::lock_guard<std::mutex> lock(SymbolizerMutex());
    return FormatLocked(address, buffer, size);
}

void SymbolizeCodeAddress(std::string& text, const void* address) {
    char buffer[kSymbolTextSize];
    FormatCodeAddress(address, buffer, sizeof buffer);
    text.assign(buffer);
}

// "-" means no name, yet `module` and `base` may still be filled when the address lies in a module
// without a matching symbol. Unlike FormatLocked, this does not consult SymbolsReady.
std::string SymbolNameAt(const void* address, std::string& module, std::uintptr_t& base) {
    const std::lock_guard<std::mutex> lock(SymbolizerMutex());
    module.clear();
    base = 0;
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0) {
        return "-";
    }
    if (info.dli_fname != nullptr) {
        module = BaseName(info.dli_fname);
        base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    if (info.dli_sname == nullptr) {
        return "-";
    }
    int status = -1;
    const std::unique_ptr<char, FreeDeleter> demangled(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status));
    std::string name = (status == 0 && demangled) ? demangled.get() : info.dli_sname;
    // Cuts the name to 511 characters, the most that SymbolizeCodeAddress's buffer holds beside
    // its terminator.
    if (name.size() >= kSymbolTextSize) {
        name.resize(kSymbolTextSize - 1);
    }
    return name;
}

std::size_t CaptureCallStack(void** frames, std::size_t capacity) {
    if (frames == nullptr || capacity == 0) {
        return 0;
    }
    // backtrace takes an int, so a larger capacity is clamped instead of turning negative.
    const int count = backtrace(frames, capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity));
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

}  // namespace tdm::platform
