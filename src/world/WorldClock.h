// The world clock's arithmetic: one tick's clock step and the day and hour
// of a game time.
//
// The step scales the frame's real seconds by the speed factor, clamps the
// result to 4 game seconds and adds it to the game time in double precision,
// storing the sum as f32 (so the time stops advancing once a step is below
// half a unit in the last place, near 2^19 s at 60 frames per second and
// speed 1). A day lasts L game seconds; a game time of exactly k x L still
// belongs to day k - 1, at hour 24.
#pragma once

#include <cstdint>

namespace tdm::world {

struct Clock;

inline constexpr float kMaxClockStep = 4.0f;

// The day number and the hour of the day (0 < hour <= 24 past the first
// instant) of a game time for a day length L >= 1. NaN gives day 0 and a NaN
// hour; +infinity the last day number and a NaN hour.
struct DayAndHour {
    std::int32_t day = 0;
    float hour = 0.0f;
};
DayAndHour ComputeDayAndHour(double game_time, std::int32_t day_length);

// Steps 4 and 5 of the tick: the clamped step (0 when paused), the game time,
// then the day and the hour.
void AdvanceClock(Clock& clock, float frame_delta, std::int32_t day_length);

}  // namespace tdm::world
