// What the world asks of the layers above it: the renderer's sea and zoom,
// the radar, the GUI's dialogs, the game core (its clock, the game
// variables of the settings, the scenario's completion) and the save-game
// readers that fill a newly built world from the pending save.
//
// Each owner implements its interface and stores itself in the game
// context's worldServices slot of the same name while it exists; a null slot
// means the service is absent and the world does without it (headless: no
// renderer, no radar, no GUI; the game clock then reads 0 and every game
// variable 0). The loading bar is the object core's LoadingScreenServices.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tdm::world {

class World;

class WorldRenderer {
public:
    virtual ~WorldRenderer() = default;
    // Switches the animated sea on or off.
    virtual void SetSeaEnabled(bool enabled) = 0;
    // The current zoom level, 0-2.
    virtual std::int32_t ZoomLevel() const = 0;
};

class WorldRadar {
public:
    virtual ~WorldRadar() = default;
    // Builds the radar at a screen point with the scenario's picture (none: no picture).
    virtual void Build(std::int32_t x, std::int32_t y, const std::optional<std::string>& image) = 0;
    // Names the GUI dialog that shows the loading progress (none: the default).
    virtual void SetName(const std::optional<std::string>& dialog) = 0;
};

class WorldGui {
public:
    virtual ~WorldGui() = default;
    // Closes every dialog bound to the object.
    virtual void CloseDialogsOfOwner(std::int32_t object_id) = 0;
};

class WorldGameCore {
public:
    virtual ~WorldGameCore() = default;
    // The game clock's seconds since program start.
    virtual float GameClockSeconds() const = 0;
    // A game variable of the settings ("GAME_SEA", "GAME_KEYLINES"); 0 when unset.
    virtual std::int32_t GameVariable(std::string_view name) const = 0;
    // Marks the running scenario complete, unlocks the next and saves the progress.
    virtual void CompleteScenario() = 0;
};

// The readers of the pending save document, in the order World::Load calls
// them. A section that cannot be read ends the program inside the reader.
class WorldPendingLoads {
public:
    virtual ~WorldPendingLoads() = default;
    // Raises the watchdog's hang limit to `milliseconds`; the previous limit.
    virtual std::int32_t SetHangLimit(std::int32_t milliseconds) = 0;
    // Reads the "world" section into the world; the saved world-script state.
    virtual std::int32_t LoadPendingWorld(World& world) = 0;
    virtual void LoadPendingMap() = 0;
    virtual void LoadPendingPlayer(World& world) = 0;
    // One manager's section ("FerryManager", "EventManager", ...).
    virtual void LoadPendingManager(std::string_view section) = 0;
    virtual void LoadPendingView() = 0;
    // Ends the load with the text; does not return.
    [[noreturn]] virtual void FailPendingLoad(std::string_view text) = 0;
};

// The registered services, or null; each setter stores its pointer (null
// clears the slot) and returns the one it replaced.
WorldRenderer* GetWorldRenderer();
WorldRadar* GetWorldRadar();
WorldGui* GetWorldGui();
WorldGameCore* GetWorldGameCore();
WorldPendingLoads* GetWorldPendingLoads();
WorldRenderer* SetWorldRenderer(WorldRenderer* services);
WorldRadar* SetWorldRadar(WorldRadar* services);
WorldGui* SetWorldGui(WorldGui* services);
WorldGameCore* SetWorldGameCore(WorldGameCore* services);
WorldPendingLoads* SetWorldPendingLoads(WorldPendingLoads* services);

}  // namespace tdm::world
