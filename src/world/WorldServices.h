// What the world asks of the layers above it: the renderer's sea and zoom,
// the radar, the GUI's dialogs and followed object, the sound and the music
// (for the world script), the game core (its clock, the game variables of
// the settings, the sandbox flag, the scenario's completion) and the
// save-game readers that fill a newly built world from the pending save.
//
// Each owner implements its interface and stores itself in the game
// context's worldServices slot of the same name while it exists; a null slot
// means the service is absent and the world does without it (headless: no
// renderer, no radar, no GUI, no sound; the game clock then reads 0, every
// game variable 0, the followed object -1). The loading bar is the object core's LoadingScreenServices.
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
    // Marks a dialog for redrawing.
    virtual void InvalidateDialog(const char* dialog) = 0;
    // Opens a dialog with a value (null: none), without an owner, at a placement.
    virtual void OpenDialogWithValue(const char* dialog, const char* value, std::int32_t placement) = 0;
    // The object the view follows; -1 for none.
    virtual std::int32_t FollowedObject() const = 0;
    virtual void SetFollowedObject(std::int32_t id) = 0;
};

class WorldSound {
public:
    virtual ~WorldSound() = default;
    // Plays a sample at a volume with the play flags, fading in over `fade`.
    virtual void PlaySampleAtVolume(const char* sample, float volume, std::int32_t flags, std::int32_t fade) = 0;
};

class WorldMusic {
public:
    virtual ~WorldMusic() = default;
    // The night play list is chosen.
    virtual bool Night() const = 0;
    virtual void SetNight(bool night) = 0;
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
    // The game is a sandbox game.
    virtual bool Sandbox() const = 0;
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
WorldSound* GetWorldSound();
WorldMusic* GetWorldMusic();
WorldRenderer* SetWorldRenderer(WorldRenderer* services);
WorldRadar* SetWorldRadar(WorldRadar* services);
WorldGui* SetWorldGui(WorldGui* services);
WorldGameCore* SetWorldGameCore(WorldGameCore* services);
WorldPendingLoads* SetWorldPendingLoads(WorldPendingLoads* services);
WorldSound* SetWorldSound(WorldSound* services);
WorldMusic* SetWorldMusic(WorldMusic* services);

}  // namespace tdm::world
