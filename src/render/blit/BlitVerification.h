// Self-tests of the blit layer that the automatic-test harness runs by
// counter name ("call-drive <label> <count>").
//
// Eight drivers, installed on their counters by Blit::InstallVerificationDrivers,
// each run a number of random cases through one family of blit operations
// into scratch buffers and fold every buffer they drew, whole, into one
// running 32-bit FNV-1a digest over the buffers' own elements (bytes, 16-bit
// pixels or 32-bit cells, zero-extended): hash = (hash ^ element) x 16777619
// from 2166136261. The cases come from a linear congruential generator
// (state x 1664525 + 1013904223, each draw state >> 8) restarted from the
// driver's seed on every call, so the same count always gives the same
// digest. A driver logs its digest and, for the count its golden row was made
// for, checks it on "ui.blit-driver-golden". The drivers draw with a scratch
// renderer registered in the game context for the run, and put back the
// pixel-format words and the previous renderer afterwards.
//
// Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tdm::render {

// Receives every buffer a driver folds into its digest, before it is folded:
// its first element, the element size in bytes (1, 2 or 4) and the element
// count. For tests; null: none.
using BlitDigestHook = void (*)(const void* data, std::size_t element_bytes, std::size_t count);
BlitDigestHook SetBlitDigestHook(BlitDigestHook hook);

// A digest recorded from the finished drivers for one case count.
struct BlitGoldenRow {
    const char* name;
    std::int32_t count;
    std::uint32_t digest;
};
std::span<const BlitGoldenRow> BlitGoldenRows();

}  // namespace tdm::render
