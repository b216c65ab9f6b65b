// Points of the island world and of the screen, as the object core passes them.
#pragma once

#include <cstdint>

namespace tdm::object {

// A world position: x in 0-4096 and y in 0-8192 on the island, z the height.
struct WorldPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend bool operator==(const WorldPoint&, const WorldPoint&) = default;
};

// A point in screen pixels.
struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A screen or cache rectangle in pixels: left and top inside, right and bottom
// outside.
struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace tdm::object
