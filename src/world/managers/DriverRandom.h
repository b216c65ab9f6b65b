// The managers' test drivers each run their own random sequence: a linear
// congruential generator (state x 1664525 + 1013904223, modulo 2^32) from
// the seed 625341585, so that a driven run repeats exactly and leaves the
// game's own random numbers alone.
#pragma once

#include <cstdint>

namespace tdm::world {

class DriverRandom {
public:
    static constexpr std::uint32_t kSeed = 625341585u;

    // The next state.
    std::uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state;
    }
    // A number 0 .. bound - 1 from the high half of the next state (the low
    // bits of such a generator repeat quickly); 0 for a bound of 0.
    std::uint32_t Below(std::uint32_t bound) { return bound == 0 ? 0 : (Next() >> 16) % bound; }
    // A coin toss.
    bool Flip() { return Below(2) == 1; }

    std::uint32_t state = kSeed;
};

}  // namespace tdm::world
