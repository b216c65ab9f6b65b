// Named instrumentation counters.
//
// Every instrumented function owns one Counter with static storage and a fixed
// label, registered once (nearly always at static initialisation) and never
// freed. The function bumps the call count on entry; internal checks record
// failures through Check; a driver, when installed, lets the automatic-test
// harness exercise the code behind the label by name ("call-drive").
//
// Labels live as constexpr strings in one header per subsystem. Lookups walk
// the registry in registration order, so the first counter under a label wins.
//
// Counts are atomics and may be bumped from any thread. The registry is
// appended to at static initialisation and, for counters registered late, on
// the main thread; it is read on the main thread. It takes no lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tdm::foundation {

// Exercises the counted code; the argument is a repeat count from a test script.
using CounterDriver = void (*)(std::int32_t repeat);

struct Counter {
    constexpr Counter() = default;
    // Registers the counter under the label (RegisterCounter); for static definitions.
    explicit Counter(const char* label);
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;

    // One entry of the instrumented function: a single relaxed atomic add.
    void Bump() { calls.fetch_add(1, std::memory_order_relaxed); }
    // The same for a function that runs on one thread only (main-thread
    // code on a hot path): a relaxed load and store instead of the locked
    // add, which stalls the processor on every call. Bumps of one counter
    // from two threads at once could lose counts.
    void BumpOnOneThread() { calls.store(calls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

    // Counts one call; when `ok` is false also one failure, logged as
    // "autotest: FAILED counter-check %s #%llu: %s" for the first eight
    // failures and without the detail from the ninth on. Never stops the program.
    void Check(bool ok, const char* detail);

    const char* name = nullptr;  // the label, not copied: static text
    std::atomic<std::uint64_t> calls{0};
    std::atomic<std::uint64_t> failures{0};
    CounterDriver driver = nullptr;
};

// Stores the label, zeroes the counts, clears the driver and appends the
// counter to the registry; returns the counter. Call once per counter. The
// counter and the label must outlive every later lookup (static storage).
Counter& RegisterCounter(Counter& counter, const char* name);

// The first registered counter whose label equals the name exactly; null when none.
Counter* FindCounter(std::string_view name);

// Installs the driver on the first counter with that exact label; false when
// no counter has it (nothing is created).
bool SetCounterDriver(std::string_view name, CounterDriver driver);

// Sets calls and failures of every registered counter back to 0; drivers stay.
void ResetAllCounters();

// The test commands "call-drive <label> <count>" and "call-report <label>".
// Returns true when the command is one of the two, whatever the outcome (each
// outcome is logged), false for any other command, which is left untouched.
bool HandleCallCommand(std::string_view command, std::span<const std::string> arguments);

}  // namespace tdm::foundation
