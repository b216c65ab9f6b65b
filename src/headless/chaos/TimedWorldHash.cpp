// The counted world hash.
#include "headless/chaos/TimedWorldHash.h"

#include <chrono>
#include <string>

#include "headless/run/HeadlessRunner.h"

namespace tdm::chaos {

namespace {

// Measures world hashes and sums their count and time in one shared total, handed out as a copy.
WorldHashStats g_stats;

}  // namespace

std::optional<headless::WorldHashResult> TimedWorldHash(headless::DumpText text) {
    const auto start = std::chrono::steady_clock::now();
    headless::WorldHashResult result;
    std::string error;
    const bool computed = result.Compute(error, text);
    // Added before the failure test, so the time of a failed attempt is included too.
    g_stats.hashes += 1;
    g_stats.milliseconds += headless::MillisecondsSince(start);
    if (!computed) {
        return std::nullopt;
    }
    return result;
}

WorldHashStats GetWorldHashStats() {
    return g_stats;
}

}  // namespace tdm::chaos
