// The frame timer: processor time-stamp ticks spent in the per-frame update
// and draw.
//
// Timing a frame must cost only a few instructions, so the timer reads the
// processor's time-stamp counter directly (on processors without one, the
// monotonic clock's nanoseconds); a calibration finds the cost of one
// start-and-measure pair, which every measurement then leaves out. The game
// core owns one timer, calibrates it once while it is constructed and the
// frame loop restarts it at the top of every frame.
//
// A plain record; main thread only.
#pragma once

#include <cstdint>

namespace tdm::game {

// The processor's time-stamp counter now (or the monotonic nanoseconds).
std::uint64_t ReadTimeStampCounter();

struct FrameTimer {
    std::uint64_t startTicks = 0;   // the counter at the last Start
    std::int64_t elapsedTicks = 0;  // ticks from the last Start to the last Measure, less overheadTicks
    std::int32_t overheadTicks = 0; // average cost of one start-and-measure pair

    // startTicks = the counter now.
    void Start();
    // elapsedTicks = the counter now - overheadTicks (sign-extended) -
    // startTicks, in wrapping 64-bit arithmetic.
    void Measure();
    // Start, then Measure.
    void Restart();
    // Restart; elapsedTicks and overheadTicks to 0; ten Restarts whose
    // elapsedTicks are added up; then elapsedTicks 0 and overheadTicks the
    // sum / 10 (signed, truncating).
    void Calibrate();
    // The low 32 bits of elapsedTicks read as signed, divided by 1000
    // (truncating): what the frame loop stores as a frame part's kilo-ticks.
    std::int32_t ElapsedKiloTicks() const;
};

}  // namespace tdm::game
