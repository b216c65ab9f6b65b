#pragma once

// The one switch that shrinks the large test cases: TDM_TEST_SCALE.
//
// A few cases owe their run time to their size alone: thousands of random
// inputs compared with a python3 transcription, goldens of many game days.
// Their count goes through ScaledCount, so a run can take a share of it:
//
//   TDM_TEST_SCALE unset or 1   every case at its full count (the release run)
//   TDM_TEST_SCALE=0.1          a tenth of each scaled count (the sanitizer run)
//
// The value is a decimal number above 0 and at most 1. Anything else is
// reported on standard error once and the full counts are used. A scaled
// case keeps every branch it covers at full size: its fixed edge cases come
// first and are never scaled away, and its `minimum` is chosen so that the
// random part still reaches each path (see the case's own comment).

#include <cstddef>

namespace tdm::test {

// The share of TDM_TEST_SCALE, in (0, 1]; 1 when it is unset or invalid.
[[nodiscard]] double TestScale();

// `full` scaled by TestScale(), rounded up, and never below `minimum` nor
// above `full`.
[[nodiscard]] std::size_t ScaledCount(std::size_t full, std::size_t minimum);

}  // namespace tdm::test
