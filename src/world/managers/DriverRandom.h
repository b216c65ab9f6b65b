// The managers' test drivers each run their own random sequence: a linear
// congruential generator (state x 1664525 + 1013904223, modulo 2^32) from
// the seed 625341585, so that a driven run repeats exactly and leaves the
// game's own random numbers alone. Golden runs watch a driver step by step
// through a DriverStepObserver.
#pragma once

#include <cstdint>
#include <functional>

namespace tdm::world {

// Called by a driver after each of its steps with the step's 0-based number.
using DriverStepObserver = std::function<void(std::int32_t step)>;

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
    // A whole number from -spread to spread, as a float.
    float Offset(std::uint32_t spread) {
        const auto drawn = static_cast<std::int64_t>(Below(2 * spread + 1));
        return static_cast<float>(drawn - static_cast<std::int64_t>(spread));
    }
    // The object of a random entry of a manager's job list; `fallback` for an empty list.
    template <typename List>
    std::int32_t ObjectOf(const List& jobs, std::int32_t fallback) {
        if (jobs.empty()) {
            return fallback;
        }
        auto it = jobs.begin();
        for (std::uint32_t n = Below(static_cast<std::uint32_t>(jobs.size())); n > 0; --n) {
            ++it;
        }
        return it->object;
    }

    std::uint32_t state = kSeed;
};

}  // namespace tdm::world
