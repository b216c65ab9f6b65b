/*
 * Ends the process on a broken invariant and turns code addresses into text, through two
 * replaceable hooks with a fallback when none is set.
 */
#include "foundation/FatalInvariant.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tdm::foundation {

namespace {

// Atomic so that a crash report or the watchdog on another thread reads a whole pointer.
std::atomic<CodeAddressSymbolizer> g_symbolizer{nullptr};
std::atomic<InvariantHook> g_invariant{nullptr};

}  // namespace

void SetAddressSymbolizer(const InvariantHooks& hooks) {
    g_symbolizer.store(hooks.symbolizer);
    g_invariant.store(hooks.invariant);
}

std::string DescribeCodeAddress(const void* address) {
    std::string text;
    // Loaded once, so a concurrent change cannot swap the pointer between test and call.
    if (CodeAddressSymbolizer symbolizer = g_symbolizer.load()) {
        symbolizer(text, address);
        return text;
    }
    // Two hex digits per byte plus the terminator.
    char buffer[2 * sizeof(void*) + 1];
    std::snprintf(buffer, sizeof buffer, "%zx", static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(address)));
    return buffer;
}

void FatalInvariant(const char* check, const char* message) {
    if (InvariantHook hook = g_invariant.load()) {
        hook(check != nullptr ? check : "", message != nullptr ? message : "");
    }
    // Reached when no hook is set or the hook returns.
    std::abort();
}

}  // namespace tdm::foundation
