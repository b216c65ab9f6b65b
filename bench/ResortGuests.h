// The s1 resort of the world fixture pack with real guests, shared by the
// harness benchmarks that time their code beside the world's ticks.
#pragma once

#include "world/World.h"
#include "world/support/HeadlessWorld.h"

// The s1 resort with `count` more real guests (fewer when the world's guest
// list, 1,500 at most, fills first) of the fixture's two guest types
// running the fixture's guest script, made by the world's own creation
// message (their first message, state and sprite as in a game) and spread
// over a block of the beach, after three game seconds at top speed so that
// every guest has had its first message. Aborts when a guest is missing.
tdm::world::World& ResortWithGuests(tdm::world::testing::HeadlessWorld& headless, int count);

// What the forced guest scenarios need beside the guests: a bar (a building
// with a queue) at cell 50, 56, the fun pool, a DJ club (the dance floor), a
// complaints hut and a ship stop round it, three bins named "Bin" at cells
// 30-34, 30,
// and a sea and a beach area of the first 64 cells of shallow water and of
// sand without a building each, in place of s1's areas (which have no cells).
// The buildings are built at once only with a construction manager that finishes
// its sites.
void PlaceForcedScenarioFixtures(tdm::world::World& world);
