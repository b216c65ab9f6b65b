// The image environment: what a variable picture of a layout reads of the
// game and how it draws, and the painters that turn its name into drawing.
//
// gui_variable_image::Env is the query interface (ratings, power, the clock,
// the dialog's object and its values, catalogue icons, objectives, the
// power-bar blink record); gui_variable_image::Canvas the sprite interface a
// painter draws through (select, metrics, mode, frame, direction, draw whole,
// draw part, release). The game implements them as gui::ImageGameEnv and
// gui::ImageCanvas; tests use the recording fakes of tests/ui/fakes/.
//
// Two painters share the names: PaintLiveImage (27 names, every refresh) and
// PaintStillImage (16 names and the prefix "OBJ_ICON_", the cached pass).
// Each returns 0 for a name it does not know, 1 when handled and 2 when the
// object the value belongs to is missing. Every painter step that selects a
// sprite releases it before it returns.
//
// The camera mode's drawing (frame, photo marks, strip capacity, comment
// keys) lives here too and draws through the widget canvas.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "context/GameContext.h"
#include "render/canvas/Canvas.h"

namespace tdm::object {
struct Base;
}  // namespace tdm::object

namespace tdm::gui_variable_image {

using BlinkState = game::PowerBarBlink;
using SpriteMetrics = gui_canvas::SpriteMetrics;

inline constexpr std::int32_t kPainterUnknown = 0;
inline constexpr std::int32_t kPainterHandled = 1;
inline constexpr std::int32_t kPainterNoObject = 2;

// What a variable-image widget hands to the painters.
struct ImageRequest {
    std::string_view name;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    object::Base* object = nullptr;  // the widget's bound object; may be null
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // Tag 1 through the bank's tagged instances, else tag 0; with keep the
    // widget remembers the instance.
    virtual void SelectSprite(std::string_view sprite, std::int32_t tag, bool keep) = 0;
    virtual SpriteMetrics GetMetrics() = 0;
    virtual void SetMode(std::int32_t mode) = 0;
    virtual void SetFrame(std::int32_t frame) = 0;
    virtual void SetDirection(std::int32_t direction) = 0;
    virtual void DrawAt(std::int32_t x, std::int32_t y, std::int32_t depth) = 0;
    // The frame's pixels in [left, right) x [top, bottom) at (x, y).
    virtual void DrawPart(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom, std::int32_t depth) = 0;
    virtual void ReleaseSelected() = 0;
};

class Env {
public:
    virtual ~Env() = default;
    virtual std::int32_t ResortRating() = 0;
    virtual float AverageAttractiveness() = 0;
    virtual float AverageBeauty() = 0;
    virtual float AverageSafety() = 0;
    virtual float PowerUse() = 0;
    virtual float MaxPower() = 0;
    virtual float CurrentPower() = 0;
    virtual float GameTime() = 0;
    virtual std::int32_t ScreenWidth() = 0;
    virtual float MusicVolume() = 0;
    // The sprite table (SpriteNameOfKind).
    virtual std::string SpriteName(std::int32_t kind) = 0;
    virtual BlinkState GetBlinkState() = 0;
    virtual void SetBlinkState(const BlinkState& state) = 0;
    virtual object::Base* DialogObject() = 0;
    virtual float GuestHappiness(object::Base* guest) = 0;
    virtual float StaffHappiness(object::Base* staff) = 0;
    virtual std::int32_t PowerOutputOf(object::Base* building) = 0;
    virtual bool NeedsRepair(object::Base* building) = 0;
    virtual float MaleIntensityOf(object::Base* building) = 0;
    virtual float FemaleIntensityOf(object::Base* building) = 0;
    virtual std::int32_t BuildingCount() = 0;
    virtual object::Base* BuildingAt(std::int32_t index) = 0;
    // False for a slot above 2 or a building without event slots.
    virtual bool EventIntensity(object::Base* building, std::int32_t slot, bool female, float& intensity) = 0;
    virtual std::int32_t LoadSlotScenario() = 0;
    virtual std::int32_t ScenarioNumber() = 0;
    virtual std::int32_t BuildPanelBuilding() = 0;
    virtual std::int32_t SceneryPanelItem() = 0;
    virtual std::int32_t BuildingIcon(std::int32_t building) = 0;
    virtual std::int32_t SceneryIcon(std::int32_t scenery) = 0;
    virtual float SceneryRating(std::int32_t scenery) = 0;
    virtual std::int32_t CommodityCount(std::int32_t building) = 0;
    virtual float CommodityIntensity(std::int32_t building, std::int32_t commodity, bool female) = 0;
    virtual std::int32_t IconOf(object::Base* building) = 0;
    virtual std::int32_t ObjectiveCount() = 0;
    virtual std::int32_t ObjectiveStatus(std::int32_t objective) = 0;
    virtual std::int32_t ProgressHeadingWidth() = 0;
    virtual std::int32_t ClassOf(object::Base* object) = 0;
    virtual bool IsFemaleStaff(object::Base* staff) = 0;
    virtual std::string GuestTypeKey(object::Base* guest) = 0;
    virtual bool IsSandbox() = 0;
    virtual std::int32_t Language() = 0;
    virtual bool HasFinishedBuilding(std::string_view name) = 0;
    virtual SpriteMetrics SpriteMetricsOf(std::string_view name) = 0;
};

// 0 "UI3_mp3_pips" .. 16 "ui3_st_ph_lifeg_f"; any other kind "UI3_mp3_pips".
std::string_view SpriteNameOfKind(std::int32_t kind);

std::int32_t PaintLiveImage(const ImageRequest& request, Env& env, Canvas& canvas);
std::int32_t PaintStillImage(const ImageRequest& request, Env& env, Canvas& canvas);

std::int32_t LiveImageNameCount();
std::string_view LiveImageName(std::int32_t index);
std::int32_t StillImageNameCount();
std::string_view StillImageName(std::int32_t index);

// The camera mode's frame around a W x H screen; t is the sprites' time value.
void DrawCameraFrame(gui_canvas::Canvas& canvas, std::int32_t width, std::int32_t height, float time_value);
// The three marks and the caption (text layout 4) on a W x H photo.
void DrawPhotoMarks(gui_canvas::Canvas& canvas, std::int32_t width, std::int32_t height,
                    const std::function<std::u16string()>& caption);
// 6, 8, 11 or 15 photos for the screen's width class.
std::int32_t PhotoCapacity(std::int32_t screen_width);
// How many of the oldest go before one more is added.
std::int32_t PhotosToDrop(std::int32_t count, std::int32_t capacity);
// "CAMERA_COMMENT_" and n mod 35.
std::string CameraCommentKey(std::int32_t n);

}  // namespace tdm::gui_variable_image
