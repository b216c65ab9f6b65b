/*
 * Turns a knob position into a value between 0 and 1 and back. While dragging, MouseEvent moves
 * the knob at once and passes its fraction through FractionAt and ApplyPosition, which cuts it to
 * hundredths and writes it to the target chosen by the variable's name. Tick goes the other way:
 * it reads the target and places the knob from the result, also during a drag, so the value read
 * back decides where the knob rests. BoundTo serves both directions, which keeps reading and
 * writing on the same target.
 */
#include "ui/controls/GuiSlider.h"

#include <algorithm>

#include "audio/SoundSystem.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Settings.h"
#include "ui/UiCounters.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/controls/ControlValues.h"
#include "ui/widgets/GuiImage.h"
#include "weather/Weather.h"

namespace tdm::ui {
namespace {

foundation::Counter gControls(kCounterGuiControls);

constexpr std::int32_t kTrackStyle = 6;
constexpr std::int32_t kKnobStop = 7;  // the knob's left edge stops this far before the right edge

enum class Bound { kRed, kGreen, kBlue, kMusic, kEffects, kObject };

// The match is exact and case-sensitive; any other name is taken as a variable of the current
// owner object. A new fixed target needs a case in both ApplyPosition and ReadValue.
Bound BoundTo(std::string_view name) {
    if (name == "WEATHER_RED") {
        return Bound::kRed;
    }
    if (name == "WEATHER_GREEN") {
        return Bound::kGreen;
    }
    if (name == "WEATHER_BLUE") {
        return Bound::kBlue;
    }
    if (name == "MUSIC_VOLUME") {
        return Bound::kMusic;
    }
    if (name == "EFFECTS_VOLUME") {
        return Bound::kEffects;
    }
    return Bound::kObject;
}

}  // namespace

GuiSlider::GuiSlider(const foundation::Rect& rectangle, std::string_view variable, std::int32_t first,
                     std::int32_t second, std::int32_t knob_frame) {
    gControls.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindSlider;
    track = std::make_unique<GuiMainItem>(rectangle.left, rectangle.top + 5, rectangle.right, rectangle.top + 8,
                                          kTrackStyle);
    const std::int32_t centre = rectangle.left + (rectangle.right - rectangle.left) / 2;
    // The knob is created 7 wide, the same as kKnobStop, and starts near the middle until the
    // first Tick places it.
    knob = std::make_unique<GuiImage>(foundation::Rect{centre - 5, rectangle.top, centre + 2, rectangle.top + 13},
                                      "UI3_slider_button");
    knob->SetFrame(knob_frame);
    variableName = std::string(variable);
    number1 = first;
    number2 = second;
    // The knob's left edge can move by the width less the knob: a slider 107 wide with a knob of 7
    // has a travel of 100, so its last stop gives exactly 1.
    travel = (rectangle.right - rectangle.left) - (knob->rect.right - knob->rect.left);
}

// Defined here, where GuiMainItem and GuiImage are complete types, as the unique_ptr members need
// to delete them.
GuiSlider::~GuiSlider() { gControls.Bump(); }

void GuiSlider::Refresh() {
    gControls.Bump();
    Invalidate();
    // The track is painted before the knob, which lies over it.
    track->Draw();
    knob->Draw();
}

float GuiSlider::FractionAt(std::int32_t knob_left) const {
    // Avoids a division by zero when the slider is exactly as wide as its knob.
    if (travel == 0) {
        return 0.0f;
    }
    const float fraction = static_cast<float>(knob_left - rect.left) / static_cast<float>(travel);
    return std::clamp(fraction, 0.0f, 1.0f);
}

bool GuiSlider::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t pointer) {
    gControls.Bump();
    hovered = GuiLeaf::HitTest(x, y);
    GuiLeaf::MouseEvent(x, y, pointer);
    knob->MouseEvent(x, y, pointer);
    if (hovered && pointer == kPointerPressed) {
        dragging = true;
    } else if (!hovered || pointer == kPointerUp) {
        dragging = false;
    }
    // A pointer taken by another control changes nothing here, but while it is over the slider the
    // drag itself stays on.
    if (!dragging || pointer == kPointerTaken) {
        return false;
    }
    // The knob's left edge, not its centre, goes to the pointer. On a slider from 100 to 207, x
    // 150 gives 50 / 100 = 0.5, and x 205 is held at 200, which gives 1.
    const std::int32_t knob_left = x < rect.left ? rect.left : std::min(x, rect.right - kKnobStop);
    knob->MoveBy(knob_left - knob->rect.left, 0);
    ApplyPosition(FractionAt(knob_left));
    return true;
}

float GuiSlider::QuantizedPosition(float fraction) {
    // Cuts instead of rounding, so 0.999 gives 0.99. With a travel of 200, 101 pixels give 0.505
    // and so 0.50, and the next Tick that reads this back puts the knob at pixel 100.
    return static_cast<float>(TruncateToInt32(fraction * 100.0f)) * 0.01f;
}

void GuiSlider::ApplyPosition(float fraction) {
    gControls.Bump();
    const float applied = QuantizedPosition(fraction);
    weather::Weather* weather = game::GetWeather();
    audio::SoundSystem* sound = game::GetSoundSystem();
    foundation::Settings* settings = ControlSettings();
    switch (BoundTo(variableName)) {
        case Bound::kRed:
            if (weather != nullptr) {
                weather->SetOverrideRed(applied);
            }
            break;
        case Bound::kGreen:
            if (weather != nullptr) {
                weather->SetOverrideGreen(applied);
            }
            break;
        case Bound::kBlue:
            if (weather != nullptr) {
                weather->SetOverrideBlue(applied);
            }
            break;
        case Bound::kMusic:
            // The setting and the running sound system are written separately, each if present, so
            // the choice is stored even without sound. ReadValue asks only the sound system.
            if (settings != nullptr) {
                settings->MusicVolume = applied;
            }
            if (sound != nullptr) {
                sound->SetMusicVolume(applied);
            }
            break;
        case Bound::kEffects:
            if (settings != nullptr) {
                settings->EffectsVolume = applied;
            }
            if (sound != nullptr) {
                sound->SetEffectsVolume(applied);
            }
            break;
        case Bound::kObject:
            ApplyControlValue(CurrentControlOwner(), variableName, applied);
            break;
    }
}

std::optional<float> GuiSlider::ReadValue() const {
    weather::Weather* weather = game::GetWeather();
    audio::SoundSystem* sound = game::GetSoundSystem();
    switch (BoundTo(variableName)) {
        case Bound::kRed:
            return weather != nullptr ? std::optional<float>(static_cast<float>(weather->GetOverrideRed()))
                                      : std::nullopt;
        case Bound::kGreen:
            return weather != nullptr ? std::optional<float>(static_cast<float>(weather->GetOverrideGreen()))
                                      : std::nullopt;
        case Bound::kBlue:
            return weather != nullptr ? std::optional<float>(static_cast<float>(weather->GetOverrideBlue()))
                                      : std::nullopt;
        case Bound::kMusic:
            return sound != nullptr ? std::optional<float>(sound->GetMusicVolume()) : std::nullopt;
        case Bound::kEffects:
            return sound != nullptr ? std::optional<float>(sound->GetEffectsVolume()) : std::nullopt;
        case Bound::kObject:
            // The owner is looked up anew for each read and write, so the slider follows a change
            // of the current object.
            return ReadObjectNumber(CurrentControlOwner(), variableName);
    }
    return std::nullopt;
}

void GuiSlider::Tick(float) {
    gControls.Bump();
    // Without a source (no object, weather or sound system) the read is skipped.
    if (const std::optional<float> read = ReadValue()) {
        // When the read is skipped, the last value stays and the knob keeps its place.
        value = *read;
    }
    // A travel of 120 and a value of 0.375 put the knob 45 pixels right of the slider's left edge.
    const std::int32_t left = rect.left + TruncateToInt32(static_cast<double>(static_cast<float>(travel) * value));
    const std::int32_t shift = left - knob->rect.left;
    // Both edges move by the same amount, which keeps the knob's width; the vertical position is
    // not touched here.
    knob->rect.left += shift;
    knob->rect.right += shift;
}

void GuiSlider::SetParentOrigin(std::int32_t x, std::int32_t y) {
    gControls.Bump();
    GuiLeaf::SetParentOrigin(x, y);
    knob->SetParentOrigin(x, y);
    track->SetParentOrigin(x, y);
}

void GuiSlider::MoveBy(std::int32_t dx, std::int32_t dy) {
    gControls.Bump();
    GuiLeaf::MoveBy(dx, dy);
    // Tick would correct the knob sideways but not vertically, so it has to be moved here along
    // with the track.
    knob->MoveBy(dx, dy);
    track->MoveBy(dx, dy);
}

}  // namespace tdm::ui
