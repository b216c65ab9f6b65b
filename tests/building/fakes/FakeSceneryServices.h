// Fakes of the services above scenery (building/SceneryServices.h): a view
// that records its calls, and people with fixed draw parameters. Each
// registers itself for its life.
#pragma once

#include <string>
#include <vector>

#include "building/SceneryServices.h"
#include "object/SpriteInstance.h"

namespace tdm::building::fakes {

class FakeSceneryView final : public SceneryView {
public:
    // The setter hands back the view registered before, which the destructor puts back. Nested
    // fakes must therefore end in reverse order of construction, or a view that is already gone
    // gets registered again.
    FakeSceneryView() : previous_(SetSceneryView(this)) {}
    ~FakeSceneryView() override { SetSceneryView(previous_); }
    // A copy would never register itself, yet its destructor would still replace the registered
    // view.
    FakeSceneryView(const FakeSceneryView&) = delete;
    FakeSceneryView& operator=(const FakeSceneryView&) = delete;

    void OpenDialog(std::string_view dialog, std::int32_t owner) override {
        // Name and owner are joined by one space, so dialog "shop" for owner 7 is recorded as
        // "shop 7".
        dialogs.push_back(std::string(dialog) + " " + std::to_string(owner));
    }
    void StopScroll() override { ++scroll_stops; }
    void RestoreCacheRect(const object::ScreenRect& rect) override { restored.push_back(rect); }
    void RequestFullRedraw() override { ++redraws; }
    bool LightMaskEnabled() const override { return light_mask; }
    std::int32_t ZoomLevel() const override { return zoom; }
    bool DrawLightFrame(const object::SpriteInstance&, object::ScreenPoint top_left, bool half) override {
        // The sprite is not recorded and light_mask is not consulted; every call counts as drawn.
        light_frames.push_back({top_left, half});
        return true;
    }

    // This and zoom are inputs for a test to set; the getters read them afresh on each call.
    bool light_mask = true;
    std::int32_t zoom = 0;
    std::vector<std::string> dialogs;
    int scroll_stops = 0;
    std::vector<object::ScreenRect> restored;
    int redraws = 0;
    std::vector<std::pair<object::ScreenPoint, bool>> light_frames;

private:
    SceneryView* previous_;
};

class FakeSceneryPeople final : public SceneryPeople {
public:
    FakeSceneryPeople() : previous_(SetSceneryPeople(this)) {}
    ~FakeSceneryPeople() override { SetSceneryPeople(previous_); }
    FakeSceneryPeople(const FakeSceneryPeople&) = delete;
    FakeSceneryPeople& operator=(const FakeSceneryPeople&) = delete;

    // The object is ignored, so everyone gets the same tone.
    float PaletteTone(const object::Base&) const override { return 0.25f; }
    float FoodIllness(const object::Base&) const override { return 0.5f; }

private:
    SceneryPeople* previous_;
};

}  // namespace tdm::building::fakes
