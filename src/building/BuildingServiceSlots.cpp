// The slots of the services above the buildings.
#include <utility>

#include "building/BuildingServices.h"

namespace tdm::building {

namespace {
// Constant initialisation sets these pointers to null before any dynamic initialiser runs, so a
// registration made during start-up is not overwritten.
BuildingSound* g_sound = nullptr;
BuildingSprites* g_sprites = nullptr;
BuildingConstruction* g_construction = nullptr;
}  // namespace

BuildingSound* GetBuildingSound() { return g_sound; }
// The slot never deletes what it held: with A registered, setting B returns A, and passing A back
// later restores it.
BuildingSound* SetBuildingSound(BuildingSound* services) { return std::exchange(g_sound, services); }
BuildingSprites* GetBuildingSprites() { return g_sprites; }
BuildingSprites* SetBuildingSprites(BuildingSprites* services) { return std::exchange(g_sprites, services); }
BuildingConstruction* GetBuildingConstruction() { return g_construction; }
BuildingConstruction* SetBuildingConstruction(BuildingConstruction* services) {
    return std::exchange(g_construction, services);
}

}  // namespace tdm::building
