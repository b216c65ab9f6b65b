/*
 * Keeps a process-wide list of counter pointers and serves the test commands from it. Registration
 * appends to the list, after which counted code changes its own counter directly, without a
 * lookup. Drivers are attached by label and must come after registration, which clears them.
 * HandleCallCommand passes the two commands to handlers that find the counter by label and log the
 * outcome.
 */
#include "foundation/Counter.h"
#include "foundation/CounterSnapshot.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/Log.h"

namespace tdm::foundation {

namespace {

// The failures that keep their detail text in the log; later ones only count.
constexpr std::uint64_t kDetailedFailures = 8;

// A function-local static is built on first use, so counters constructed during static
// initialisation find the list ready whatever the order of the source files.
std::vector<Counter*>& Registry() {
    static std::vector<Counter*> registry;
    return registry;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The count of a script word, read like atoi (blanks, a sign, the leading
// digits; no digits give 0), but saturating instead of overflowing.
std::int32_t ParseRepeatCount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // 2147483648, the magnitude of the smallest 32-bit value. Clamping to it after each digit
    // keeps the next multiplication by ten far inside 64 bits.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) {
            value = kLimit;
        }
    }
    if (negative) {
        return static_cast<std::int32_t>(-value);
    }
    // The positive side ends one lower: "9999999999" gives 2147483647, while "-9999999999" gives
    // -2147483648 above.
    return static_cast<std::int32_t>(value == kLimit ? kLimit - 1 : value);
}

// Gives the type that "%llu" expects, whatever type std::uint64_t is on the platform.
unsigned long long Count(const std::atomic<std::uint64_t>& value) { return value.load(); }

void HandleCallDrive(std::span<const std::string> arguments) {
    Counter* counter = arguments.size() == 2 ? FindCounter(arguments[0]) : nullptr;
    if (counter == nullptr || counter->driver == nullptr) {
        LogPrint("autotest: FAILED call-drive: expected <function with a driver> <count>");
        return;
    }
    const std::uint64_t before = counter->calls.load();
    counter->driver(ParseRepeatCount(arguments[1]));
    // Measures the calls counted while the driver ran, which need not equal the requested repeat
    // count; bumps from other threads in that time are included.
    const unsigned long long delta = counter->calls.load() - before;
    LogPrint("autotest: call-drive %s %s calls-delta=%llu", arguments[0].c_str(), arguments[1].c_str(), delta);
}

void HandleCallReport(std::span<const std::string> arguments) {
    if (arguments.size() != 1) {
        LogPrint("autotest: FAILED call-report: expected <function>");
        return;
    }
    const Counter* counter = FindCounter(arguments[0]);
    if (counter == nullptr) {
        LogPrint("autotest: FAILED call-report: unrecognized function '%s'", arguments[0].c_str());
        return;
    }
    LogPrint("autotest: call-report %s calls=%llu", counter->name, Count(counter->calls));
}

}  // namespace

Counter::Counter(const char* label) { RegisterCounter(*this, label); }

void Counter::Check(bool ok, const char* detail) {
    calls.fetch_add(1);
    if (ok) {
        return;
    }
    // fetch_add returns the old value, so adding one numbers the first failure #1 and gives
    // failures on different threads distinct numbers.
    const unsigned long long failure = failures.fetch_add(1) + 1;
    // A default-constructed counter that was never registered has a null label.
    const char* label = name != nullptr ? name : "";
    if (failure <= kDetailedFailures) {
        LogPrint("autotest: FAILED counter-check %s #%llu: %s", label, failure, detail != nullptr ? detail : "");
    } else {
        LogPrint("autotest: FAILED counter-check %s #%llu", label, failure);
    }
}

Counter& RegisterCounter(Counter& counter, const char* name) {
    // Storing "" for a null label lets FindCounter compare every registered label without a null
    // test.
    counter.name = name != nullptr ? name : "";
    counter.calls.store(0);
    counter.failures.store(0);
    counter.driver = nullptr;
    Registry().push_back(&counter);
    return counter;
}

std::vector<CounterCount> SnapshotCounters() {
    std::vector<CounterCount> counts;
    counts.reserve(Registry().size());
    for (const Counter* counter : Registry()) {
        // The label is copied, but the two counts are loaded one after the other, so a thread
        // still counting can change one in between.
        counts.push_back({counter->name, counter->calls.load(), counter->failures.load()});
    }
    return counts;
}

Counter* FindCounter(std::string_view name) {
    for (Counter* counter : Registry()) {
        if (name == counter->name) {
            return counter;
        }
    }
    return nullptr;
}

bool SetCounterDriver(std::string_view name, CounterDriver driver) {
    Counter* counter = FindCounter(name);
    if (counter == nullptr) {
        return false;
    }
    counter->driver = driver;
    return true;
}

void ResetAllCounters() {
    for (Counter* counter : Registry()) {
        counter->calls.store(0);
        // Failure numbers restart too, so the next eight failures are logged with their detail
        // again.
        counter->failures.store(0);
    }
}

bool HandleCallCommand(std::string_view command, std::span<const std::string> arguments) {
    if (command == "call-drive") {
        HandleCallDrive(arguments);
        return true;
    }
    if (command == "call-report") {
        HandleCallReport(arguments);
        return true;
    }
    return false;
}

}  // namespace tdm::foundation
