// The image environment over the running game and the image canvas over the
// widget canvas (render::LiveCanvas).
//
// ImageGameEnv holds no state: the world, the object manager, the catalogue,
// the sound system, the sprite bank, the GUI host and the game core are read
// at each call; the power-bar blink record lives in the game context. Without
// a service its values read 0 (null, false). ImageCanvas holds the one
// selected instance and gives it back on ReleaseSelected (and at its end);
// with keep set the instance is also written to the widget's keptSprite.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "render/canvas/LiveCanvas.h"
#include "ui/variables/GuiImageEnv.h"

namespace tdm::gui {

class ImageGameEnv final : public gui_variable_image::Env {
public:
    std::int32_t ResortRating() override;
    float AverageAttractiveness() override;
    float AverageBeauty() override;
    float AverageSafety() override;
    float PowerUse() override;
    float MaxPower() override;
    float CurrentPower() override;
    float GameTime() override;
    std::int32_t ScreenWidth() override;
    float MusicVolume() override;
    std::string SpriteName(std::int32_t kind) override;
    gui_variable_image::BlinkState GetBlinkState() override;
    void SetBlinkState(const gui_variable_image::BlinkState& state) override;
    object::Base* DialogObject() override;
    float GuestHappiness(object::Base* guest) override;
    float StaffHappiness(object::Base* staff) override;
    std::int32_t PowerOutputOf(object::Base* building) override;
    bool NeedsRepair(object::Base* building) override;
    float MaleIntensityOf(object::Base* building) override;
    float FemaleIntensityOf(object::Base* building) override;
    std::int32_t BuildingCount() override;
    object::Base* BuildingAt(std::int32_t index) override;
    bool EventIntensity(object::Base* building, std::int32_t slot, bool female, float& intensity) override;
    std::int32_t LoadSlotScenario() override;
    std::int32_t ScenarioNumber() override;
    std::int32_t BuildPanelBuilding() override;
    std::int32_t SceneryPanelItem() override;
    std::int32_t BuildingIcon(std::int32_t building) override;
    std::int32_t SceneryIcon(std::int32_t scenery) override;
    float SceneryRating(std::int32_t scenery) override;
    std::int32_t CommodityCount(std::int32_t building) override;
    float CommodityIntensity(std::int32_t building, std::int32_t commodity, bool female) override;
    std::int32_t IconOf(object::Base* building) override;
    std::int32_t ObjectiveCount() override;
    std::int32_t ObjectiveStatus(std::int32_t objective) override;
    std::int32_t ProgressHeadingWidth() override;
    std::int32_t ClassOf(object::Base* object) override;
    bool IsFemaleStaff(object::Base* staff) override;
    std::string GuestTypeKey(object::Base* guest) override;
    bool IsSandbox() override;
    std::int32_t Language() override;
    bool HasFinishedBuilding(std::string_view name) override;
    gui_variable_image::SpriteMetrics SpriteMetricsOf(std::string_view name) override;
};

class ImageCanvas final : public gui_variable_image::Canvas {
public:
    // `kept` is the widget's keptSprite (may be null: nothing is kept).
    explicit ImageCanvas(render::SpriteInstance** kept = nullptr) : kept_(kept) {}
    ~ImageCanvas() override;
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    void SelectSprite(std::string_view sprite, std::int32_t tag, bool keep) override;
    gui_variable_image::SpriteMetrics GetMetrics() override;
    void SetMode(std::int32_t mode) override;
    void SetFrame(std::int32_t frame) override;
    void SetDirection(std::int32_t direction) override;
    void DrawAt(std::int32_t x, std::int32_t y, std::int32_t depth) override;
    void DrawPart(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom, std::int32_t depth) override;
    void ReleaseSelected() override;

private:
    render::LiveCanvas canvas_;
    render::SpriteInstance** kept_;
    std::int32_t selected_ = -1;
};

}  // namespace tdm::gui
