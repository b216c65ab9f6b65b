// The self-test drivers of the stamps into the island's block cache: a
// seeded building fixture stamped as ground overlays ("ui.sprite-ground-scene")
// and as a sprite and a building partly off the map's top-left edge
// ("ui.sprite-overlay-scene"), through the game context's map view. Both do
// nothing unless that view's cache is ready (built, blocks of 128, more than
// three block columns and rows); the ground scene also needs a grid and a
// world. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "render/sprite/SpriteBank.h"

namespace tdm::render {

inline constexpr char kCounterSpriteGroundScene[] = "ui.sprite-ground-scene";
inline constexpr char kCounterSpriteOverlayScene[] = "ui.sprite-overlay-scene";

// A kind-5 sprite of two animations, "image" and "depth", of 4 directions x
// 2 frames of width x height (one random run layout per row shared by both
// planes, random bytes, hot spots -16..16), one random palette, random depth
// extents (each 0 one time in twenty), and one instance of it (play mode 2,
// animation 1 four times in ten, a random frame and direction). The numbers
// come from state x 1664525 + 1013904223, value = state >> 8.
struct SceneFixture {
    std::unique_ptr<Sprite> sprite;
    std::unique_ptr<SpriteInstance> instance;
};
SceneFixture MakeSceneFixture(std::uint32_t seed, std::int32_t width, std::int32_t height);

// The drivers, `count` iterations each (each iteration counts once).
void SceneGroundDrive(std::int32_t count);
void SceneOverlayDrive(std::int32_t count);

// Start-up step: installs both drivers. Returns true.
bool InstallSpriteSceneHooks();

}  // namespace tdm::render
