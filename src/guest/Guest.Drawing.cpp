// How a guest looks on the map: its body tinted by sun and illness with what
// it carries, and over it the selection marker, the stat bar and the mood
// icon. Every draw primitive goes through Emit, which the drawing drivers'
// skip switch turns into a report to the observer.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestDrawingServices.h"
#include "guest/GuestServices.h"
#include "object/PersonDrawingServices.h"
#include "object/ScriptValue.h"
#include "object/SpriteInstance.h"

namespace tdm::guest {

namespace {

// Draws one guest in two passes. Draw paints the carried sprite and then the body at the guest's
// world position, and returns whether the body was drawn. DrawOverlay works from a screen anchor,
// which it hands to DrawSelectionMarker and DrawStatBar before it places the mood icon itself.
// Each primitive is described by a GuestDrawCall and passed to Emit, where g_skip chooses between
// drawing and reporting. The other work, such as setting smiley frames and directions, is done in
// both cases.
foundation::Counter draw_counter(counters::kDraw);
foundation::Counter overlay_counter(counters::kDrawOverlay);
foundation::Counter marker_counter(counters::kDrawSelectionMarker);
foundation::Counter stat_bar_counter(counters::kDrawStatBar);

// While this is true Emit draws nothing. g_observer may be null, and then the skipped calls leave
// no trace.
bool g_skip = false;
GuestDrawObserver* g_observer = nullptr;

constexpr std::uint32_t kHiddenState = 43;
constexpr std::uint32_t kLeavingState = 41;
constexpr std::int32_t kHiddenLeavingAction = 14;
// Slot in the game context's view flags. The drawing drivers use the same index to vary the flag
// and put it back.
constexpr std::size_t kToplessViewFlag = 1;
constexpr std::int32_t kIconDepth = 0xFFFF;
constexpr float kIconTime = 999999.0f;
constexpr std::int32_t kHappiestFrame = 4;
// Width of the whole bar, filled part and rest together. Unlike the bar's position it is not
// multiplied by the drawing scale.
constexpr std::int32_t kBarLength = 35;
constexpr std::int32_t kBarHeight = 4;

std::int32_t Truncate(double value) { return static_cast<std::int32_t>(object::TruncateToInt64(value)); }

// A colour channel truncated to an integer; a value outside the bar's range
// (below 0 or above 1) stays within 0-255 instead of wrapping.
std::uint8_t Channel(float value) {
    // The clamp has to come before the cast: -80, the green of a value of 1.2 where low is good,
    // would otherwise turn into 176.
    return static_cast<std::uint8_t>(std::clamp(Truncate(static_cast<double>(value)), 0, 255));
}

// Carries out a primitive, or reports it while the skip switch is on.
void Emit(const GuestDrawCall& call, object::SpriteInstance* instance, bool* drew = nullptr) {
    // `drew` is left untouched on this path, so the caller must give it a value beforehand.
    if (g_skip) {
        if (g_observer != nullptr) {
            g_observer->Skipped(call);
        }
        return;
    }
    // `instance` may be null only for kFillRect; the other kinds use it without a check.
    switch (call.kind) {
    case GuestDrawCall::kWorld:
        instance->DrawAtWorld(call.point.x, call.point.y, call.point.z, call.now);
        break;
    case GuestDrawCall::kWorldExFlag: {
        const bool result = instance->DrawAtWorldExFlag(call.point, call.now, call.s, call.t, call.flag);
        if (drew != nullptr) {
            *drew = result;
        }
        break;
    }
    case GuestDrawCall::kScreen:
        instance->DrawAtScreen(call.x, call.y, call.depth, call.now);
        break;
    case GuestDrawCall::kFillRect:
        if (object::PersonDrawing* drawing = object::GetPersonDrawing(); drawing != nullptr) {
            drawing->FillRectWH(call.x, call.y, call.width, call.height, call.colour);
        }
        break;
    case GuestDrawCall::kBracket:
        if (object::MarkerBracket* bracket = object::GetMarkerBracket(); bracket != nullptr) {
            bracket->DrawMarkerBracket(call.x, call.y, *instance);
        }
        break;
    }
}

void EmitScreen(object::SpriteInstance& instance, std::int32_t x, std::int32_t y) {
    GuestDrawCall call;
    call.kind = GuestDrawCall::kScreen;
    call.instance = &instance;
    call.x = x;
    call.y = y;
    call.depth = kIconDepth;
    call.now = kIconTime;
    Emit(call, &instance);
}

// The smiley frame of a happiness: trunc(5 h), one less above 4.
std::int32_t SmileyFrame(float value) {
    // 0.79 gives 3.95 and so frame 3, 0.8 gives 4, and 1.0 gives 5, which drops to 4. Values from
    // 0 to 1 thus stay within frames 0-4.
    const std::int32_t frame = Truncate(static_cast<double>(5.0f * value));
    return frame > kHappiestFrame ? frame - 1 : frame;
}

// The value a bar mode shows and whether a high value is good; false for a
// mode without a value.
bool BarValue(Guest& guest, std::int32_t mode, float& value, bool& high_is_good) {
    high_is_good = true;
    switch (mode) {
    // Mode 1 and modes 10-16 return at once and keep high_is_good true, while 5-9 break to the
    // lines below the switch, which make it false. A new case must pick the matching exit.
    case 1: value = guest.happiness; return true;
    // Only the negative side counts: 0.5 gives 0, -0.3 gives 0.3 and -2 gives 1.
    case 5: value = guest.sunburn < 0.0f ? std::min(1.0f, -guest.sunburn) : 0.0f; break;
    case 6: value = guest.desires[kPills]; break;
    case 7: value = guest.drunk; break;
    case 8: value = guest.desires[kRelief]; break;
    case 9: value = guest.food_ill; break;
    case 10: value = guest.opinion[kPrice]; return true;
    case 11: value = guest.opinion[kSafety]; return true;
    case 12: value = guest.opinion[kCrowding]; return true;
    case 13: value = guest.opinion[kBeauty]; return true;
    case 14: value = guest.opinion[kCleanliness]; return true;
    case 15: value = guest.opinion[kAttractiveness]; return true;
    case 16: value = guest.opinion[kVariety]; return true;
    default: return false;
    }
    high_is_good = false;
    return true;
}

}  // namespace

bool GuestDrawSkipped() { return g_skip; }
// Returns the former setting so that a caller can put it back, as Saved does in the drivers.
bool SetGuestDrawSkip(bool skip) { return std::exchange(g_skip, skip); }
GuestDrawObserver* SetGuestDrawObserver(GuestDrawObserver* observer) { return std::exchange(g_observer, observer); }

bool Guest::Draw() {
    draw_counter.Bump();
    // Tested before anything else, so a guest in a building shows no carried sprite either.
    if (inside_building) {
        return false;
    }
    const float now = GetGuestWorld().GameTime();
    // Goes out ahead of the body, and even when there is no body sprite; only the direction is
    // then left as it was.
    if (attached != nullptr) {
        if (sprite != nullptr) {
            attached->SetDirectionClamped(sprite->FacingDirection());
        }
        GuestDrawCall call;
        call.kind = GuestDrawCall::kWorld;
        call.instance = attached;
        // The offsets are subtracted: at x 100 an offset of 7 draws at 93 and one of -7 at 107.
        call.point = {pos.x - static_cast<float>(attached_offset_x), pos.y - static_cast<float>(attached_offset_y),
                      pos.z};
        call.now = now;
        Emit(call, attached);
    }
    if (sprite == nullptr) {
        return false;
    }
    GuestDrawCall body;
    body.kind = GuestDrawCall::kWorldExFlag;
    body.instance = sprite;
    body.point = pos;
    body.now = now;
    body.s = GetPaletteTone();
    body.t = food_ill;
    // The view flag wins over the guest's own field. With the flag off, any nonzero `topless`
    // counts as 1.
    body.flag = game::GameContext::Get().view.flags[kToplessViewFlag] != 0 ? 1 : (topless ? 1 : 0);
    // Stays false when Emit skips the call, so Draw then returns false as well.
    bool drew = false;
    Emit(body, sprite, &drew);
    return drew;
}

void Guest::DrawOverlay() {
    overlay_counter.Bump();
    // State 43 hides the overlay by itself, state 41 only together with action 14.
    if (state == kHiddenState || (state == kLeavingState && action_state == kHiddenLeavingAction)) {
        return;
    }
    object::ScreenPoint anchor;
    if (!ScreenAnchor(anchor)) {
        return;
    }
    // The marker and the bar get the anchor unscaled. DrawStatBar applies the drawing scale
    // itself, so scaling the anchor here would apply it twice.
    if (select_level == 1 || select_level == 2) {
        DrawSelectionMarker(anchor.x, anchor.y, happiness, smile_icon);
    }
    if (const object::PersonGui* gui = object::GetPersonGui(); gui != nullptr && gui->BarSwitch()) {
        DrawStatBar(anchor.x, anchor.y);
    }
    if (mood_icon_time > 0.0f && mood_icon != nullptr) {
        const object::PersonDrawing* drawing = object::GetPersonDrawing();
        const float z = drawing != nullptr ? drawing->Scale() : 1.0f;
        // Both terms are cut to whole numbers before the subtraction: an anchor x of 101 at scale
        // 0.5 gives 50 - 12 = 38.
        const std::int32_t x = Truncate(static_cast<double>(static_cast<float>(anchor.x) * z)) -
                               Truncate(static_cast<double>(25.0f * z));
        const std::int32_t y = Truncate(static_cast<double>(static_cast<float>(anchor.y) * z)) -
                               mood_icon->FrameHeight() - 2;
        EmitScreen(*mood_icon, x, y);
    }
}

void Guest::DrawSelectionMarker(std::int32_t x, std::int32_t y, float value, object::SpriteInstance* smiley) {
    marker_counter.Bump();
    if (smiley == nullptr) {
        return;
    }
    // DrawStatBar can use the same smiley in the same pass, so each of them sets the frame right
    // before its own call.
    smiley->SetFrame(SmileyFrame(value));
    GuestDrawCall call;
    call.kind = GuestDrawCall::kBracket;
    call.instance = smiley;
    call.x = x;
    call.y = y;
    Emit(call, smiley);
}

void Guest::DrawStatBar(std::int32_t x, std::int32_t y) {
    stat_bar_counter.Bump();
    const object::PersonDrawing* drawing = object::GetPersonDrawing();
    const object::PersonGui* gui = object::GetPersonGui();
    const float z = drawing != nullptr ? drawing->Scale() : 1.0f;
    const std::int32_t Y = Truncate(static_cast<double>(static_cast<float>(y) * z));
    const std::int32_t G = Truncate(static_cast<double>(25.0f * z));
    const std::int32_t L = Truncate(static_cast<double>(static_cast<float>(x) * z)) - G;
    float value = 0.0f;
    bool high_is_good = true;
    // Without a GUI the mode is 0, which has no value, so the smiley takes the place of the bar.
    if (!BarValue(*this, gui != nullptr ? gui->BarMode() : 0, value, high_is_good)) {
        if (smile_icon != nullptr) {
            smile_icon->SetFrame(SmileyFrame(happiness));
            EmitScreen(*smile_icon, L + 4, Y - G + 4);
        }
        return;
    }
    std::int32_t width = Truncate(static_cast<double>(static_cast<float>(kBarLength) * value));
    // Keeps a sliver visible near zero: 0.02 gives 0.7, which is cut to 0 and raised to 1.
    if (width == 0) {
        width = 1;
    }
    float red = 0.0f;
    float green = 0.0f;
    // Red and green each hold their full strength on one half of the range and fade on the other,
    // meeting at 0.5 with 255 and 200. Where high is good, 0.25 gives red 255 and green 100, and
    // 0.75 gives 127 and 200. The other branch mirrors this.
    if (high_is_good) {
        red = value <= 0.5f ? 255.0f : (1.0f - value) * 2.0f * 255.0f;
        green = value >= 0.5f ? 200.0f : 2.0f * value * 200.0f;
    } else {
        red = value < 0.5f ? 2.0f * value * 255.0f : 255.0f;
        green = value <= 0.5f ? 200.0f : (1.0f - value) * 2.0f * 200.0f;
    }
    GuestDrawCall bar;
    bar.kind = GuestDrawCall::kFillRect;
    bar.x = L;
    bar.y = Y + 2 * G;
    bar.width = width;
    bar.height = kBarHeight;
    // Copied once kind, y and height are set, so the two pieces line up. At 0.5 the bar takes 17
    // and the rest 18, adding up to 35.
    GuestDrawCall rest = bar;
    rest.x = L + width;
    rest.width = kBarLength - width;
    // Without the service the colours keep their defaults, but both calls still reach Emit, so an
    // observer gets them while drawing is skipped.
    if (drawing != nullptr) {
        bar.colour = drawing->PackRgb(Channel(red), Channel(green), 0);
        rest.colour = drawing->PackRgb(220, 232, 255);
    }
    Emit(bar, nullptr);
    Emit(rest, nullptr);
}

}  // namespace tdm::guest
