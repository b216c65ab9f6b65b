// Fakes of the services above scenery and sharks (building/SceneryServices.h):
// sprite facts kept per instance (direction, direction count, palettes,
// kind, the animations played and their lengths), a view that records its
// calls, and people with fixed draw parameters. Each registers itself for
// its life.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "building/SceneryServices.h"
#include "object/MapViewServices.h"
#include "object/SpriteInstance.h"

namespace tdm::building::fakes {

class FakeScenerySprites final : public ScenerySprites {
public:
    struct Instance {
        std::int32_t direction = 0;
        std::int32_t directions = 8;
        std::int32_t palettes = 4;
        std::int32_t palette = -1;
        std::int32_t kind = 0;
        std::int32_t animation_type = 0;
        std::vector<std::string> played;
    };
    struct Drawn {
        const object::SpriteInstance* instance = nullptr;
        object::WorldPoint point;
        std::int32_t direction = 0;
        float tone = 0.0f;
        float illness = 0.0f;
    };
    struct CacheDraw {
        const object::SpriteInstance* instance = nullptr;
        object::ScreenRect clip;
    };

    FakeScenerySprites() : previous_(SetScenerySprites(this)) {}
    ~FakeScenerySprites() override { SetScenerySprites(previous_); }
    FakeScenerySprites(const FakeScenerySprites&) = delete;
    FakeScenerySprites& operator=(const FakeScenerySprites&) = delete;

    float PlayAnimation(object::SpriteInstance& instance, std::string_view name, float, object::WorldPoint) override {
        At(instance).played.emplace_back(name);
        const auto found = lengths.find(std::string(name));
        return found != lengths.end() ? found->second : 0.0f;
    }
    void SetAnimationType(object::SpriteInstance& instance, std::int32_t type) override {
        At(instance).animation_type = type;
    }
    std::int32_t Direction(const object::SpriteInstance& instance) const override { return At(instance).direction; }
    std::int32_t DirectionCount(const object::SpriteInstance& instance) const override {
        return At(instance).directions;
    }
    void SetDirection(object::SpriteInstance& instance, std::int32_t direction) override {
        At(instance).direction = direction;
    }
    std::int32_t PaletteCount(const object::SpriteInstance& instance) const override { return At(instance).palettes; }
    void SetPalette(object::SpriteInstance& instance, std::int32_t palette) override { At(instance).palette = palette; }
    std::int32_t Kind(const object::SpriteInstance& instance) const override { return At(instance).kind; }
    void DrawPreview(object::SpriteInstance& instance, object::WorldPoint, std::int32_t, std::int32_t) override {
        previews.push_back(&instance);
    }
    // Over the point's place in the cache (through the map view when there is one).
    object::ScreenRect ScreenRectAt(const object::SpriteInstance&, object::WorldPoint point) const override {
        object::ScreenPoint at{static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
        if (const object::MapViewServices* view = object::GetMapViewServices(); view != nullptr) {
            const object::ScreenPoint screen = view->WorldToScreen(point);
            const object::ScreenPoint offset = view->ScrollOffset();
            at = {screen.x + offset.x, screen.y + offset.y};
        }
        return {at.x - rect_half_width, at.y - rect_height, at.x + rect_half_width, at.y};
    }
    void DrawIntoCacheRect(object::SpriteInstance& instance, object::WorldPoint, std::int32_t, std::int32_t,
                           const object::ScreenRect& clip) override {
        cache_draws.push_back({&instance, clip});
    }
    void DrawPerson(object::SpriteInstance& instance, object::WorldPoint point, float, float tone,
                    float illness) override {
        people.push_back({&instance, point, At(instance).direction, tone, illness});
    }

    Instance& At(const object::SpriteInstance& instance) const { return instances_[&instance]; }

    std::map<std::string, float> lengths;  // animation lengths by name; others 0
    std::int32_t rect_half_width = 40;      // ScreenRectAt: 80 wide, 60 high over the point's place
    std::int32_t rect_height = 60;
    std::vector<const object::SpriteInstance*> previews;
    std::vector<CacheDraw> cache_draws;
    std::vector<Drawn> people;

private:
    mutable std::map<const object::SpriteInstance*, Instance> instances_;
    ScenerySprites* previous_;
};

class FakeSceneryView final : public SceneryView {
public:
    FakeSceneryView() : previous_(SetSceneryView(this)) {}
    ~FakeSceneryView() override { SetSceneryView(previous_); }
    FakeSceneryView(const FakeSceneryView&) = delete;
    FakeSceneryView& operator=(const FakeSceneryView&) = delete;

    void OpenDialog(std::string_view dialog, std::int32_t owner) override {
        dialogs.push_back(std::string(dialog) + " " + std::to_string(owner));
    }
    void StopScroll() override { ++scroll_stops; }
    void RestoreCacheRect(const object::ScreenRect& rect) override { restored.push_back(rect); }
    void RequestFullRedraw() override { ++redraws; }
    bool LightMaskEnabled() const override { return light_mask; }
    std::int32_t ZoomLevel() const override { return zoom; }
    bool DrawLightFrame(const object::SpriteInstance&, object::ScreenPoint top_left, bool half) override {
        light_frames.push_back({top_left, half});
        return true;
    }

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

    float PaletteTone(const object::Base&) const override { return 0.25f; }
    float FoodIllness(const object::Base&) const override { return 0.5f; }

private:
    SceneryPeople* previous_;
};

}  // namespace tdm::building::fakes
