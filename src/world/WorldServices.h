// What the world asks of the layers above it: the renderer's sea, zoom, clip
// and overlay pass, the input and cursor,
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
    // Sets the zoom level 0-2 (scale 2.0, 1.0, 0.5).
    virtual void SetZoom(std::int32_t level) = 0;
    // The screen's size in pixels.
    virtual std::uint32_t Width() const = 0;
    virtual std::uint32_t Height() const = 0;
    virtual void SetClipRect(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height) = 0;
    // Selects the draw target (0: the back buffer).
    virtual void SetTarget(std::int32_t target) = 0;
    // Sets or clears both overlay-pass flags.
    virtual void SetOverlayPass(bool on) = 0;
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
    // Opens the dialogs that waited for the objects' removal.
    virtual void OpenPendingDialogs() = 0;
    // Whether the pointer is over a GUI panel, respectively over the map view.
    virtual bool IsPointerOverPanel() const = 0;
    virtual bool IsPointerInMapView() const = 0;
    virtual void OpenPauseBox() = 0;
    virtual void ClosePauseBox() = 0;
    virtual void ToggleLoadMenu() = 0;
    virtual void ToggleSaveMenu() = 0;
    virtual void ToggleInGameOptions() = 0;
    virtual void ToggleMusicPanel() = 0;
    virtual void ToggleBuildPanel() = 0;
    virtual void ToggleSceneryPanel() = 0;
};

// The right mouse button as the input saw it this frame.
enum class MouseButtonState : std::int32_t { kUp = 0, kPressed = 1, kHeld = 2 };

// A screen rectangle, right and bottom exclusive.
struct ScreenRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The keyboard and mouse input and the cursor. Keys are keyboard scan codes
// (PC set 1).
class WorldInput {
public:
    virtual ~WorldInput() = default;
    virtual bool IsKeyHeld(std::int32_t scan_code) const = 0;
    // The key went down this frame.
    virtual bool WasKeyPressed(std::int32_t scan_code) const = 0;
    virtual MouseButtonState RightButton() const = 0;
    // The mouse's relative motion since the last frame.
    virtual std::int32_t MouseDeltaX() const = 0;
    virtual std::int32_t MouseDeltaY() const = 0;
    // The cursor's screen position.
    virtual std::int32_t CursorX() const = 0;
    virtual std::int32_t CursorY() const = 0;
    virtual bool CursorInRect(const ScreenRect& rect) const = 0;
    virtual void SetCursorShape(std::int32_t shape) = 0;
    virtual void SetRelativeDrag(bool on) = 0;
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
    // The game clock's frame delta: the real seconds of this frame.
    virtual float FrameDelta() const = 0;
    // Queues a gameplay command (21 set-game-speed, 22 set-paused) with its value.
    virtual void PushCommand(std::int32_t kind, std::int32_t value) = 0;
    // A game variable of the settings ("GAME_SEA", "GAME_KEYLINES", "GAME_NUDGE"); 0 when unset.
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
WorldInput* GetWorldInput();
WorldRenderer* SetWorldRenderer(WorldRenderer* services);
WorldRadar* SetWorldRadar(WorldRadar* services);
WorldGui* SetWorldGui(WorldGui* services);
WorldGameCore* SetWorldGameCore(WorldGameCore* services);
WorldPendingLoads* SetWorldPendingLoads(WorldPendingLoads* services);
WorldSound* SetWorldSound(WorldSound* services);
WorldMusic* SetWorldMusic(WorldMusic* services);
WorldInput* SetWorldInput(WorldInput* services);

}  // namespace tdm::world
