// The counts of every registered instrumentation counter at one moment, for
// checks that some work moved none of them. Main thread only, like the
// registry's other readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tdm::foundation {

struct CounterCount {
    std::string name;
    std::uint64_t calls = 0;
    std::uint64_t failures = 0;

    friend bool operator==(const CounterCount&, const CounterCount&) = default;
};

// Every registered counter, in registration order.
std::vector<CounterCount> SnapshotCounters();

}  // namespace tdm::foundation
