// The log line formatter with its clock reading and thread id given, so that
// the exact layout of a line can be checked for any time and id. Not for use
// outside the log and its tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "os/Clock.h"

namespace tdm::foundation {

// Writes "[hh:mm:ss.mmm][tid] message\n" (the id right-aligned in five columns,
// longer ids in full) with snprintf semantics; returns the formatter's result.
int FormatLogLineAt(char* buffer, std::size_t capacity, const tdm::os::LocalClockTime& time,
                    std::uint32_t thread_id, const char* message);

}  // namespace tdm::foundation
