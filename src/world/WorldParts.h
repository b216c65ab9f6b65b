// The parts of the world that belong to subsystems above it: the map view,
// the construction manager, the commodity providers and the scripted-sound
// engine.
//
// The world owns one of each while it lives and builds them through a
// process-wide table of factories that their owners fill at start-up
// (SetWorldPartFactories). A null factory, or one that returns null, leaves
// the part absent: the construction steps that use it are skipped, which is
// how headless runs and most tests build a world. Each part is freed through
// its virtual destructor, which runs its owner's teardown. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/WorldServices.h"

namespace tdm::object {
struct Base;
}

namespace tdm::world {

// The map view (world part 12) as the world builds and drives it. Its
// destructor runs the view's own teardown and frees its two block lists.
class WorldMapView {
public:
    virtual ~WorldMapView() = default;
    // Clears the flag that lets the island cache be reused.
    virtual void ClearCacheReuse() = 0;
    // Loads the scenario's water animation; false when it cannot be loaded.
    virtual bool LoadWaterAnimation(const std::string& name) = 0;
    // Builds the block cache (blocks across, blocks down, block size in
    // pixels) and reports loading progress from 0 up to `map_share`.
    virtual void SetUpMap(std::int32_t blocks_x, std::int32_t blocks_y, std::int32_t block_size, float map_share) = 0;
    virtual void SetDepthOffsets(std::int32_t plane_offset, std::int32_t slant_offset) = 0;
    // Points the camera at a world point.
    virtual void SetCameraTarget(std::int32_t x, std::int32_t y) = 0;
    // The terrain height under a world point.
    virtual float TerrainHeightAtTile(std::int32_t x, std::int32_t y) const = 0;
    // Moves the camera to a world point: at once for a time near 0, else gliding.
    virtual void MoveCameraToPoint(float x, float y, float z, float t) = 0;
    virtual void LockCamera() = 0;
    virtual void UnlockCamera() = 0;
    virtual bool CameraLocked() const = 0;
    // The tick's and the draw's steps.
    virtual void ApplyViewport() = 0;
    virtual void UpdateCamera() = 0;
    // The camera origin in world pixels.
    virtual std::int64_t CameraX() const = 0;
    virtual std::int64_t CameraY() const = 0;
    // Adds to the scroll velocity, which the view clamps.
    virtual void AddScrollVelocity(float dx, float dy) = 0;
    // The view's rectangle on the screen.
    virtual ScreenRect ScreenRectangle() const = 0;
    virtual void DrawSea() = 0;
    // Draws the objects of one list on screen, respectively their overlays.
    virtual void DrawObjects(const std::vector<object::Base*>& objects) = 0;
    virtual void DrawObjectOverlays(const std::vector<object::Base*>& objects) = 0;
    virtual void DarkenByDepth() = 0;
};

// The construction manager (world part 15); its owner adds what the
// buildings and builders call.
class WorldConstructionManager {
public:
    virtual ~WorldConstructionManager() = default;
};

// The commodity providers (world part 0).
class WorldProviders {
public:
    virtual ~WorldProviders() = default;
    // Rebuilds the provider lists from the live buildings.
    virtual void Rebuild() = 0;
};

// The scripted-sound engine (world part 17). The world unloads it before
// freeing it.
class WorldScriptedSound {
public:
    virtual ~WorldScriptedSound() = default;
    // Puts the engine back to its defaults.
    virtual void ResetEngineState() = 0;
    // Loads the sound script of a name (the world passes the empty name).
    virtual void Load(const std::string& name) = 0;
    virtual void Unload() = 0;
};

struct WorldPartFactories {
    // The map view over the map's table file (data/Scenario/<map>/<map>.biz).
    std::unique_ptr<WorldMapView> (*map_view)(const std::string& map_table_path) = nullptr;
    std::unique_ptr<WorldConstructionManager> (*construction_manager)() = nullptr;
    std::unique_ptr<WorldProviders> (*providers)() = nullptr;
    std::unique_ptr<WorldScriptedSound> (*scripted_sound)() = nullptr;
};

// The table the world builds its upper parts from; all null at first.
const WorldPartFactories& GetWorldPartFactories();
// Replaces the whole table and returns the one it replaced.
WorldPartFactories SetWorldPartFactories(const WorldPartFactories& factories);

}  // namespace tdm::world
