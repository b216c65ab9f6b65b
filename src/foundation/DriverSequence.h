// The drawing, scene and blit self-test drivers' own random sequence: a linear
// congruential generator (state x 1664525 + 1013904223, modulo 2^32) whose
// values are bits 8-31 of each new state. A driver seeds its own sequence, so
// a driven run repeats exactly and leaves the game's random numbers alone.
#pragma once

#include <cstdint>

namespace tdm::foundation {

class DriverSequence {
public:
    explicit DriverSequence(std::uint32_t seed) : state_(seed) {}

    // The next value, 0 to 2^24 - 1.
    std::uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // A value 0 .. n - 1 (the next value modulo n); n must be above 0.
    std::int32_t Below(std::int32_t n) {
        return static_cast<std::int32_t>(Next() % static_cast<std::uint32_t>(n));
    }
    // A value from `low` to `high` inclusive, high >= low.
    std::int32_t Between(std::int32_t low, std::int32_t high) {
        return low + static_cast<std::int32_t>(Next() % static_cast<std::uint32_t>(high - low + 1));
    }
    // A random 16-bit fraction of `span`, plus `low`.
    float Fraction(float low, float span) {
        return low + span * static_cast<float>(Next() & 0xFFFFu) / 65536.0f;
    }
    // True in `percent` of 100 draws.
    bool Chance(std::int32_t percent) { return Below(100) < percent; }

private:
    std::uint32_t state_;
};

}  // namespace tdm::foundation
