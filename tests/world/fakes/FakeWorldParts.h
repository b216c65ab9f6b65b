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
    static std::vector<std::string> log;
    return log;
}
inline void Record(std::string line) { CallLog().push_back(std::move(line)); }

inline std::string Text(const std::optional<std::string>& text) { return text.has_value() ? *text : "none"; }

class FakeMapView final : public WorldMapView {
public:
    explicit FakeMapView(const std::string& table) { Record("map-view construct " + table); }
    ~FakeMapView() override { Record("map-view destruct"); }
    void ClearCacheReuse() override { Record("map-view clear-cache-reuse"); }
    bool LoadWaterAnimation(const std::string& name) override {
        Record("map-view water " + name);
        return !fail_water;
    }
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
    }
    float TerrainHeightAtTile(std::int32_t, std::int32_t) const override { return 0.0f; }
    void MoveCameraToPoint(float x, float y, float z, float t) override {
        Record("map-view move-camera " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + " " +
               std::to_string(t));
    }
    void LockCamera() override { locked = true; }
    void UnlockCamera() override { locked = false; }
    bool CameraLocked() const override { return locked; }

    static inline bool fail_water = false;
    float map_share = 0.0f;
    bool locked = false;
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
    void Load(const std::string& name) override { Record("scripted-sound load '" + name + "'"); }
    void Unload() override { Record("scripted-sound unload"); }
};

// Installs factories of the four fake parts and puts the previous table back.
class ScopedFakeParts {
public:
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
    ~ScopedFakeParts() { SetWorldPartFactories(previous_); }
    ScopedFakeParts(const ScopedFakeParts&) = delete;
    ScopedFakeParts& operator=(const ScopedFakeParts&) = delete;

private:
    WorldPartFactories previous_;
};

class FakeWorldRenderer final : public WorldRenderer {
public:
    void SetSeaEnabled(bool enabled) override { Record(std::string("renderer sea ") + (enabled ? "on" : "off")); }
    std::int32_t ZoomLevel() const override { return zoom; }
    std::int32_t zoom = 2;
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
    void OpenDialogWithValue(const char* dialog, const char* value, std::int32_t placement) override {
        Record(std::string("gui open ") + dialog + " " + (value != nullptr ? value : "none") + " " +
               std::to_string(placement));
    }
    std::int32_t FollowedObject() const override { return followed; }
    void SetFollowedObject(std::int32_t id) override { followed = id; }
    std::int32_t followed = -1;
};

class FakeWorldSound final : public WorldSound {
public:
    void PlaySampleAtVolume(const char* sample, float volume, std::int32_t flags, std::int32_t fade) override {
        Record(std::string("sound play ") + sample + " " + std::to_string(volume) + " " + std::to_string(flags) + " " +
               std::to_string(fade));
    }
};

class FakeWorldMusic final : public WorldMusic {
public:
    bool Night() const override { return night; }
    void SetNight(bool value) override { night = value; }
    bool night = false;
};

class FakeWorldGameCore final : public WorldGameCore {
public:
    float GameClockSeconds() const override { return clock_seconds; }
    std::int32_t GameVariable(std::string_view name) const override {
        if (name == "GAME_SEA") {
            return sea;
        }
        return name == "GAME_KEYLINES" ? keylines : 0;
    }
    void CompleteScenario() override { Record("game complete-scenario"); }
    bool Sandbox() const override { return sandbox; }
    bool sandbox = false;
    float clock_seconds = 12.5f;
    std::int32_t sea = 1;
    std::int32_t keylines = 1;
};

// Registers the fake services in their slots and puts the previous ones back.
struct ScopedFakeServices {
    ScopedFakeServices()
        : previous_renderer(SetWorldRenderer(&renderer)),
          previous_radar(SetWorldRadar(&radar)),
          previous_gui(SetWorldGui(&gui)),
          previous_core(SetWorldGameCore(&core)),
          previous_sound(SetWorldSound(&sound)),
          previous_music(SetWorldMusic(&music)) {}
    ~ScopedFakeServices() {
        SetWorldRenderer(previous_renderer);
        SetWorldRadar(previous_radar);
        SetWorldGui(previous_gui);
        SetWorldGameCore(previous_core);
        SetWorldSound(previous_sound);
        SetWorldMusic(previous_music);
    }
    ScopedFakeServices(const ScopedFakeServices&) = delete;
    ScopedFakeServices& operator=(const ScopedFakeServices&) = delete;

    FakeWorldRenderer renderer;
    FakeWorldRadar radar;
    FakeWorldGui gui;
    FakeWorldGameCore core;
    FakeWorldSound sound;
    FakeWorldMusic music;
    WorldRenderer* previous_renderer;
    WorldRadar* previous_radar;
    WorldGui* previous_gui;
    WorldGameCore* previous_core;
    WorldSound* previous_sound;
    WorldMusic* previous_music;
};

}  // namespace tdm::world::testing
