// Fakes of the world's upper parts (world/WorldParts.h) and of its services
// (world/WorldServices.h) that record every call, in order, as one line each
// in a shared call log, so that tests can check the order in which the world
// builds, drives and frees them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/WorldParts.h"
#include "world/WorldServices.h"

namespace tdm::world::testing {

// The lines of every fake, in call order.
inline std::vector<std::string>& CallLog() {
    // The static sits inside an inline function, so every source file that includes this header
    // shares one log. Nothing here empties it: lines from an earlier test in the same process stay
    // until a test clears it.
    static std::vector<std::string> log;
    return log;
}
inline void Record(std::string line) { CallLog().push_back(std::move(line)); }

// An absent text and the literal text "none" give the same line; an empty text adds nothing after
// the prefix.
inline std::string Text(const std::optional<std::string>& text) { return text.has_value() ? *text : "none"; }

class FakeMapView final : public WorldMapView {
public:
    // Logging from the constructor and destructor shows when the world builds and frees the part
    // relative to its other calls.
    explicit FakeMapView(const std::string& table) { Record("map-view construct " + table); }
    ~FakeMapView() override { Record("map-view destruct"); }
    void ClearCacheReuse() override { Record("map-view clear-cache-reuse"); }
    // The attempt is logged before the result is chosen, so a load that `fail_water` makes fail
    // still leaves its line.
    bool LoadWaterAnimation(const std::string& name) override {
        Record("map-view water " + name);
        return !fail_water;
    }
    // std::to_string writes a float with six decimals, so a share of 0.5 ends the line as
    // "0.500000". A test that needs the exact value reads `map_share`.
    void SetUpMap(std::int32_t bx, std::int32_t by, std::int32_t size, float share) override {
        Record("map-view set-up " + std::to_string(bx) + " " + std::to_string(by) + " " + std::to_string(size) + " " +
               std::to_string(share));
        map_share = share;
    }
    void SetDepthOffsets(std::int32_t plane, std::int32_t slant) override {
        Record("map-view depth " + std::to_string(plane) + " " + std::to_string(slant));
    }
    void SetCameraTarget(std::int32_t x, std::int32_t y) override {
        Record("map-view camera " + std::to_string(x) + " " + std::to_string(y));
        camera_x = x;
        camera_y = y;
    }
    float TerrainHeightAtTile(std::int32_t, std::int32_t) const override { return 0.0f; }
    // Only logs the move: `camera_x` and `camera_y` keep the values of the last SetCameraTarget,
    // so CameraX and CameraY do not follow this call.
    void MoveCameraToPoint(float x, float y, float z, float t) override {
        Record("map-view move-camera " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " " +
               std::to_string(t));
    }
    // The lock is a plain flag, not a count: after two locks a single unlock frees the camera.
    // Neither call is logged.
    void LockCamera() override { locked = true; }
    void UnlockCamera() override { locked = false; }
    bool CameraLocked() const override { return locked; }
    // The tick's and the draw's calls record only when `record_frames` is set
    // (a ticking world would flood the log otherwise); the camera moves to
    // each target it is given.
    void ApplyViewport() override { Frame("map-view apply-viewport"); }
    void UpdateCamera() override { Frame("map-view update-camera"); }
    std::int64_t CameraX() const override { return camera_x; }
    std::int64_t CameraY() const override { return camera_y; }
    // The sums grow even when frames are not recorded: (2, 0) followed by (3, -1) leaves
    // `scroll_x` at 5 and `scroll_y` at -1. Nothing here resets them, so a test checking one step
    // compares against the earlier sums.
    void AddScrollVelocity(float dx, float dy) override {
        scroll_x += dx;
        scroll_y += dy;
        Frame("map-view scroll " + std::to_string(dx) + " " + std::to_string(dy));
    }
    ScreenRect ScreenRectangle() const override { return screen; }
    void DrawSea() override { Frame("map-view draw-sea"); }
    // Logs the number of objects only and never follows the pointers, so their order and identity
    // cannot be checked from the log.
    void DrawObjects(const std::vector<object::Base*>& objects) override {
        Frame("map-view draw-objects " + std::to_string(objects.size()));
    }
    void DrawObjectOverlays(const std::vector<object::Base*>& objects) override {
        Frame("map-view draw-overlays " + std::to_string(objects.size()));
    }
    void DarkenByDepth() override { Frame("map-view darken"); }

    // Const so that const members could use it too; it changes the shared log, not the view. The
    // caller has already built the line by the time the flag is tested.
    void Frame(std::string line) const {
        if (record_frames) {
            Record(std::move(line));
        }
    }

    // Static because the view is made inside a factory, so a test has no instance to set up before
    // the first calls arrive. The value outlives each view and ScopedFakeParts does not reset it,
    // so a test that sets it must also clear it.
    static inline bool fail_water = false;
    static inline bool record_frames = false;
    float map_share = 0.0f;
    bool locked = false;
    std::int64_t camera_x = 0;
    std::int64_t camera_y = 0;
    float scroll_x = 0.0f;
    float scroll_y = 0.0f;
    ScreenRect screen{0, 0, 800, 600};
};

class FakeConstructionManager final : public WorldConstructionManager {
public:
    FakeConstructionManager() { Record("construction construct"); }
    ~FakeConstructionManager() override { Record("construction destroy"); }
};

class FakeProviders final : public WorldProviders {
public:
    FakeProviders() { Record("providers construct"); }
    ~FakeProviders() override { Record("providers destroy"); }
    void Rebuild() override { Record("providers rebuild"); }
};

class FakeScriptedSound final : public WorldScriptedSound {
public:
    FakeScriptedSound() { Record("scripted-sound new"); }
    ~FakeScriptedSound() override { Record("scripted-sound free"); }
    void ResetEngineState() override { Record("scripted-sound reset"); }
    // The quotes keep an empty name visible in the log, as "scripted-sound load ''".
    void Load(const std::string& name) override { Record("scripted-sound load '" + name + "'"); }
    void Unload() override { Record("scripted-sound unload"); }
};

// Installs factories of the four fake parts and puts the previous table back.
class ScopedFakeParts {
public:
    // SetWorldPartFactories installs the new table and hands back the old one, which is kept for
    // the destructor. The factories are matched to the table's fields by position, so their order
    // here must follow the declaration of WorldPartFactories. Installing them logs nothing; a
    // part's construct line appears when its factory is called.
    ScopedFakeParts()
        : previous_(SetWorldPartFactories(WorldPartFactories{
              [](const std::string& table) -> std::unique_ptr<WorldMapView> {
                  return std::make_unique<FakeMapView>(table);
              },
              []() -> std::unique_ptr<WorldConstructionManager> {
                  return std::make_unique<FakeConstructionManager>();
              },
              []() -> std::unique_ptr<WorldProviders> { return std::make_unique<FakeProviders>(); },
              []() -> std::unique_ptr<WorldScriptedSound> { return std::make_unique<FakeScriptedSound>(); }})) {}
    // Puts back the table found at construction, so nested scopes must end in the reverse order of
    // their creation.
    ~ScopedFakeParts() { SetWorldPartFactories(previous_); }
    // A copy would put the same table back a second time, possibly after someone else had
    // installed another.
    ScopedFakeParts(const ScopedFakeParts&) = delete;
    ScopedFakeParts& operator=(const ScopedFakeParts&) = delete;

private:
    WorldPartFactories previous_;
};

class FakeWorldRenderer final : public WorldRenderer {
public:
    void SetSeaEnabled(bool enabled) override { Record(std::string("renderer sea ") + (enabled ? "on" : "off")); }
    std::int32_t ZoomLevel() const override { return zoom; }
    // The level is stored as given, without a range check, so ZoomLevel returns exactly what was
    // set last.
    void SetZoom(std::int32_t level) override {
        zoom = level;
        Record("renderer zoom " + std::to_string(level));
    }
    std::uint32_t Width() const override { return width; }
    std::uint32_t Height() const override { return height; }
    // The arguments are stored in the order given, so the last two values of `clip` are the width
    // and height as passed. The call is not logged; tests read `clip` instead.
    void SetClipRect(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) override {
        clip = {x, y, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
    }
    void SetTarget(std::int32_t target) override { Record("renderer target " + std::to_string(target)); }
    void SetOverlayPass(bool on) override { Record(std::string("renderer overlay-pass ") + (on ? "on" : "off")); }
    std::int32_t zoom = 2;
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    ScreenRect clip{};
};

class FakeWorldRadar final : public WorldRadar {
public:
    void Build(std::int32_t x, std::int32_t y, const std::optional<std::string>& image) override {
        Record("radar build " + std::to_string(x) + " " + std::to_string(y) + " " + Text(image));
    }
    void SetName(const std::optional<std::string>& dialog) override { Record("radar name " + Text(dialog)); }
};

class FakeWorldGui final : public WorldGui {
public:
    void CloseDialogsOfOwner(std::int32_t id) override { Record("gui close-dialogs " + std::to_string(id)); }
    void InvalidateDialog(const char* dialog) override { Record(std::string("gui invalidate ") + dialog); }
    // A null value is logged as "none", but `dialog` must not be null because it is appended to a
    // string unchecked.
    void OpenDialogWithValue(const char* dialog, const char* value, std::int32_t placement) override {
        Record(std::string("gui open ") + dialog + " " + (value != nullptr ? value : "none") + " " +
               std::to_string(placement));
    }
    std::int32_t FollowedObject() const override { return followed; }
    void SetFollowedObject(std::int32_t id) override { followed = id; }
    void OpenPendingDialogs() override { Record("gui open-pending-dialogs"); }
    bool IsPointerOverPanel() const override { return over_panel; }
    bool IsPointerInMapView() const override { return in_map_view; }
    void OpenPauseBox() override { Record("gui open-pause-box"); }
    void ClosePauseBox() override { Record("gui close-pause-box"); }
    void ToggleLoadMenu() override { Record("gui toggle load-menu"); }
    void ToggleSaveMenu() override { Record("gui toggle save-menu"); }
    void ToggleInGameOptions() override { Record("gui toggle options"); }
    void ToggleMusicPanel() override { Record("gui toggle music"); }
    void ToggleBuildPanel() override { Record("gui toggle build"); }
    void ToggleSceneryPanel() override { Record("gui toggle scenery"); }
    std::int32_t followed = -1;
    bool over_panel = false;
    bool in_map_view = true;
};

// Keys held and pressed, the right button, the mouse motion and the cursor,
// as a test sets them; the cursor's shape and dragging are recorded.
class FakeWorldInput final : public WorldInput {
public:
    // Held and pressed keys are separate lists, so a key that went down this frame and is still
    // down has to be in both. Reading does not consume a press: it is reported again on every
    // query until the test removes it.
    bool IsKeyHeld(std::int32_t code) const override { return Has(held, code); }
    bool WasKeyPressed(std::int32_t code) const override { return Has(pressed, code); }
    MouseButtonState RightButton() const override { return right; }
    // The motion is not used up by reading either; a test that runs several frames sets it back to
    // 0 to stop the movement.
    std::int32_t MouseDeltaX() const override { return mouse_dx; }
    std::int32_t MouseDeltaY() const override { return mouse_dy; }
    std::int32_t CursorX() const override { return cursor_x; }
    std::int32_t CursorY() const override { return cursor_y; }
    // The left and top edges are inside, the right and bottom edges outside. In a rectangle from
    // 0, 0 to 800, 600 the default cursor at 400, 300 is inside, while x = 800 is not. A rectangle
    // with equal left and right contains no point.
    bool CursorInRect(const ScreenRect& r) const override {
        return cursor_x >= r.left && cursor_x < r.right && cursor_y >= r.top && cursor_y < r.bottom;
    }
    void SetCursorShape(std::int32_t shape) override { Record("cursor shape " + std::to_string(shape)); }
    void SetRelativeDrag(bool on) override { Record(std::string("cursor relative-drag ") + (on ? "on" : "off")); }

    static bool Has(const std::vector<std::int32_t>& keys, std::int32_t code) {
        for (const std::int32_t key : keys) {
            if (key == code) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::int32_t> held;
    std::vector<std::int32_t> pressed;
    MouseButtonState right = MouseButtonState::kUp;
    std::int32_t mouse_dx = 0;
    std::int32_t mouse_dy = 0;
    std::int32_t cursor_x = 400;
    std::int32_t cursor_y = 300;
};

class FakeWorldSound final : public WorldSound {
public:
    // The volume is written with six decimals, so 0.5 appears as "0.500000" in an expected line.
    void PlaySampleAtVolume(const char* sample, float volume, std::int32_t flags, std::int32_t fade) override {
        Record(std::string("sound play ") + sample + " " + std::to_string(volume) + " " + std::to_string(flags) + " " +
               std::to_string(fade));
    }
};

class FakeWorldMusic final : public WorldMusic {
public:
    bool Night() const override { return night; }
    // Logs every call, even one that sets the value already held, so repeated switches show up in
    // the log.
    void SetNight(bool value) override {
        night = value;
        Record(std::string("music ") + (value ? "night" : "day"));
    }
    bool night = false;
};

class FakeWorldGameCore final : public WorldGameCore {
public:
    // The clock stands still: `frame_delta` does not advance it, so a test that needs time to pass
    // changes `clock_seconds` itself.
    float GameClockSeconds() const override { return clock_seconds; }
    // Names are matched exactly, including case. Any name other than these three reads 0, so code
    // asking for a further variable sees it as 0 until a case is added here.
    std::int32_t GameVariable(std::string_view name) const override {
        if (name == "GAME_SEA") {
            return sea;
        }
        if (name == "GAME_NUDGE") {
            return nudge;
        }
        return name == "GAME_KEYLINES" ? keylines : 0;
    }
    float FrameDelta() const override { return frame_delta; }
    // Only logs the command; nothing is queued or carried out.
    void PushCommand(std::int32_t kind, std::int32_t value) override {
        Record("command " + std::to_string(kind) + " " + std::to_string(value));
    }
    void CompleteScenario() override { Record("game complete-scenario"); }
    bool Sandbox() const override { return sandbox; }
    bool sandbox = false;
    float clock_seconds = 12.5f;
    std::int32_t sea = 1;
    std::int32_t keylines = 1;
    std::int32_t nudge = 0;
    // A fixed step: one frame at 60 frames per second.
    float frame_delta = 1.0f / 60.0f;
};

// Registers the fake services in their slots and puts the previous ones back.
struct ScopedFakeServices {
    // Members are initialised in declaration order, whatever order this list has. The fakes are
    // declared before the `previous_` pointers, so each one is fully built by the time its address
    // goes into a slot. Each setter returns the pointer it replaces.
    ScopedFakeServices()
        : previous_renderer(SetWorldRenderer(&renderer)),
          previous_radar(SetWorldRadar(&radar)),
          previous_gui(SetWorldGui(&gui)),
          previous_core(SetWorldGameCore(&core)),
          previous_sound(SetWorldSound(&sound)),
          previous_music(SetWorldMusic(&music)),
          previous_input(SetWorldInput(&input)) {}
    // The body runs before the members are destroyed, so the slots stop pointing at the fakes
    // while these still exist. As with the factories, nested scopes must end in reverse order.
    ~ScopedFakeServices() {
        SetWorldRenderer(previous_renderer);
        SetWorldRadar(previous_radar);
        SetWorldGui(previous_gui);
        SetWorldGameCore(previous_core);
        SetWorldSound(previous_sound);
        SetWorldMusic(previous_music);
        SetWorldInput(previous_input);
    }
    // The slots hold the addresses of this object's own members. A copy would carry fakes that
    // were never registered, and would restore the slots a second time when destroyed.
    ScopedFakeServices(const ScopedFakeServices&) = delete;
    ScopedFakeServices& operator=(const ScopedFakeServices&) = delete;

    // Keep the fakes above the pointers below; the constructor relies on this order.
    FakeWorldRenderer renderer;
    FakeWorldRadar radar;
    FakeWorldGui gui;
    FakeWorldGameCore core;
    FakeWorldSound sound;
    FakeWorldMusic music;
    FakeWorldInput input;
    // Borrowed pointers, kept only to be put back; this struct never deletes what they point to.
    WorldRenderer* previous_renderer;
    WorldRadar* previous_radar;
    WorldGui* previous_gui;
    WorldGameCore* previous_core;
    WorldSound* previous_sound;
    WorldMusic* previous_music;
    WorldInput* previous_input;
};

}  // namespace tdm::world::testing
