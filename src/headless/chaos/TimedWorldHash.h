// The counted world hash of the chaos checks: every world hash a chaos run
// takes (samples, the rejected-command watches, the reload comparison) goes
// through TimedWorldHash, which adds it to process-wide statistics that the
// run's end line reports. The statistics are never reset. Main thread.
#pragma once

#include <cstdint>
#include <optional>

#include "headless/run/ComputeWorldHash.h"

namespace tdm::chaos {

struct WorldHashStats {
    std::uint32_t hashes = 0;
    double milliseconds = 0.0;
};

// The live world's hash with its section hashes, or nothing when it cannot
// be computed now; counted and timed either way. The dump's text only with
// DumpText::kWritten.
[[nodiscard]] std::optional<headless::WorldHashResult> TimedWorldHash(
    headless::DumpText text = headless::DumpText::kWritten);

[[nodiscard]] WorldHashStats GetWorldHashStats();

}  // namespace tdm::chaos
