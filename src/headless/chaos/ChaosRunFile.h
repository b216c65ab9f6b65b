// Chaos run files (".chaos"): the description of one chaos run and its
// reader. A chaos run plays one scenario for a fixed number of ticks while a
// bot throws random, wrong and awkward gameplay commands at it (or a replay's
// commands are played), and checks the world at regular samples.
//
// Format (the run-file line rules of RunFileLines.h; "#" lines and empty
// lines are skipped; each key at most once):
//   TDM-chaos 1
//   start scenario s<n>|sandbox<n>|<n>   required
//   seed <u32>                            default 1
//   fixed-dt <float above 0>              default 0.02
//   max-ticks <u32 above 0>               required
//   save-at <u32 below max-ticks>         optional
//   checkpoint-every <u32 above 0>        default 500
//   check-rejected <u32>                  default 2
//   mode random | tricky [<kind>]         default random
//   commands <replay file>                optional, not with tricky
// Errors of a line read "line <n>: <message>". Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tdm::chaos {

struct ChaosRunSpec {
    std::string start;  // the designator after "scenario", as written
    std::uint32_t seed = 1;
    float fixed_dt = 0.02f;
    std::uint32_t max_ticks = 0;
    std::optional<std::uint32_t> save_at;
    std::uint32_t checkpoint_every = 500;
    std::uint32_t check_rejected = 2;
    std::string tricky;    // empty: random mode
    std::string commands;  // empty: no replay; else its path as written
};

// The record of a whole chaos file, or nothing with one message in `error`
// (when given).
[[nodiscard]] std::optional<ChaosRunSpec> ReadChaosRunFile(std::string_view text, std::string* error);

// "scenery-sale", "accommodation-asleep", "accommodation-away" or
// "construction", byte for byte.
[[nodiscard]] bool IsTrickyKind(std::string_view text);

}  // namespace tdm::chaos
