/*
 * Registers test drivers that work the controls and settings without a person at the mouse. One
 * group finds an object by id, makes it the current owner and has a temporary control, or a direct
 * write, change one of its variables. Another compares stored settings with the values expected
 * after a script has used the widgets, and reports through counters and the log. The meaning of
 * the integer a driver receives depends on its group: an object id, a speed or a number of checks.
 */
#include "ui/controls/GuiControlDrivers.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "ui/GuiHost.h"
#include "ui/actions/GuiActionTable.h"
#include "ui/controls/ControlValues.h"
#include "ui/controls/GuiButton.h"
#include "ui/controls/GuiNumberAdjust.h"
#include "ui/controls/GuiSlider.h"
#include "ui/manager/GUIManager.h"

namespace tdm::ui {
namespace {

// Each name is spelled again in InstallGuiControlDrivers, where drivers are registered by name and
// not by counter object, so the two spellings have to agree.
foundation::Counter gWage("GuiControlWage");
foundation::Counter gInterval("GuiControlInterval");
foundation::Counter gPrice("GuiControlPrice");
foundation::Counter gEventPrice("GuiControlEventPrice");
foundation::Counter gVariable("GuiControlVariable");
foundation::Counter gWeather("GuiControlWeather");
foundation::Counter gToggle("GuiControlToggle");
foundation::Counter gSpeed("GuiControlSpeed");
foundation::Counter gMusicVolume("GuiRangeMusicVolume");
foundation::Counter gEffectsVolume("GuiRangeEffectsVolume");
foundation::Counter gSeaOn("GuiControlsSeaOn");
foundation::Counter gSeaOff("GuiControlsSeaOff");
foundation::Counter gListOn("GuiControlsListOn");
foundation::Counter gListOff("GuiControlsListOff");
foundation::Counter gMusicPanel("GuiControlsMusicPanel");

constexpr float kQuarterStep = 0.375f;
constexpr float kSlidVolume = 0.51f;
constexpr float kVolumeTolerance = 0.000001f;

// Runs `body` with the live object of the id as the GUI manager's current
// owner, putting the previous owner back after.
template <typename Body>
void WithObject(std::int32_t id, Body body) {
    object::Manager* objects = game::GetObjectManager();
    // The lookup is tried only with a world and an object manager present; without either, the
    // result is the same failure line as for an unknown id, and `body` does not run.
    object::Base* object = game::GetWorld() != nullptr && objects != nullptr ? objects->FindById(id) : nullptr;
    if (object == nullptr) {
        foundation::LogPrint("autotest: FAILED GuiControl command driver needs gameplay and an object id");
        return;
    }
    GUIManager* gui = game::GetGuiManager();
    // The previous owner may be null and is put back as such. Without a GUI manager `body` still
    // runs, so it has to get by with the object it is passed.
    object::Base* previous = gui != nullptr ? gui->CurrentOwner() : nullptr;
    if (gui != nullptr) {
        gui->SetCurrentOwner(object);
    }
    body(*object);
    if (gui != nullptr) {
        gui->SetCurrentOwner(previous);
    }
}

void StepUp(std::int32_t id, const char* variable, float value) {
    WithObject(id, [variable, value](object::Base& object) {
        // Mode 0 without wrapping gives a whole-number adjuster with its left field selected, so
        // one step up adds 1: a `value` of 39 writes 40, and 6 writes 7. Setting `value` by hand
        // replaces the read that Tick would do, so the result does not depend on what the object
        // holds.
        GuiNumberAdjust adjust({0, 0, 40, 14}, 0, 0, variable, false, false);
        adjust.target = &object;
        adjust.value = value;
        adjust.Step(*adjust.incButton, +1);
    });
}

void SlideTo(std::int32_t id, const char* variable) {
    WithObject(id, [variable](object::Base&) {
        // No object is handed to the slider; the current owner set by WithObject is its link to
        // the id.
        GuiSlider slider({0, 0, 100, 13}, variable, 0, 1, 0);
        slider.ApplyPosition(kQuarterStep);
    });
}

void CheckRepeated(foundation::Counter& counter, std::int32_t count, bool ok, const char* message) {
    // The same result is recorded `count` times, and a failure is logged each time as well. A
    // count of 0 or less records nothing, neither success nor failure.
    for (std::int32_t i = 0; i < count; ++i) {
        counter.Check(ok, message);
        if (!ok) {
            foundation::LogPrint("autotest: FAILED %s %s", counter.name, message);
        }
    }
}

void CheckVolume(foundation::Counter& counter, std::int32_t count, bool music) {
    const foundation::Settings* settings = ControlSettings();
    const float volume = settings == nullptr ? 0.0f : music ? settings->MusicVolume : settings->EffectsVolume;
    // The longest text fits: 41 characters before the number, at most 47 for a finite float
    // printed with %f, and the closing zero make 89 bytes.
    char message[96];
    std::snprintf(message, sizeof message, "slider click stores the quantized volume %f", static_cast<double>(volume));
    // Missing settings fail through the null test; the 0 put into `volume` for them only fills the
    // message.
    CheckRepeated(counter, count, settings != nullptr && std::fabs(volume - kSlidVolume) <= kVolumeTolerance,
                  message);
}

void CheckSetting(foundation::Counter& counter, std::int32_t count, bool sea, std::int32_t expected) {
    const foundation::Settings* settings = ControlSettings();
    // The -1 for missing settings matches neither 0 nor 1, the values the drivers expect, so it
    // counts as a failure.
    const std::int32_t actual = settings == nullptr ? -1 : sea ? settings->SeaEffects : settings->PlayListMode;
    CheckRepeated(counter, count, actual == expected,
                  sea ? "real checkbox writes sea effects" : "real radio group writes playlist mode");
}

}  // namespace

bool InstallGuiControlDrivers() {
    using foundation::SetCounterDriver;
    SetCounterDriver("GuiControlWage", [](std::int32_t id) { StepUp(id, "STAFF_WAGES", 39.0f); });
    SetCounterDriver("GuiControlInterval", [](std::int32_t id) { StepUp(id, "BUILDING_REPAIRINTERVAL", 6.0f); });
    SetCounterDriver("GuiControlPrice", [](std::int32_t id) { SlideTo(id, "COMMOD_PRICE_0"); });
    SetCounterDriver("GuiControlEventPrice", [](std::int32_t id) { SlideTo(id, "EVENT1_PRICE"); });
    SetCounterDriver("GuiControlVariable", [](std::int32_t id) { SlideTo(id, "BEER_STRENGTH"); });
    SetCounterDriver("GuiControlWeather", [](std::int32_t id) { SlideTo(id, "WEATHER_RED"); });
    SetCounterDriver("GuiControlToggle", [](std::int32_t id) {
        // Writes the variable directly, with no check box involved; the object is passed
        // explicitly.
        WithObject(id, [](object::Base& object) { SetControlInt(&object, "CLEANER_LITTER", 0); });
    });
    // There is no owner object here, and the argument is the value to write, not an id.
    SetCounterDriver("GuiControlSpeed", [](std::int32_t speed) { SetControlInt(nullptr, "GAME_GAME_SPEED", speed); });
    SetCounterDriver("GuiRangeMusicVolume", [](std::int32_t n) { CheckVolume(gMusicVolume, n, true); });
    SetCounterDriver("GuiRangeEffectsVolume", [](std::int32_t n) { CheckVolume(gEffectsVolume, n, false); });
    SetCounterDriver("GuiControlsSeaOn", [](std::int32_t n) { CheckSetting(gSeaOn, n, true, 1); });
    SetCounterDriver("GuiControlsSeaOff", [](std::int32_t n) { CheckSetting(gSeaOff, n, true, 0); });
    SetCounterDriver("GuiControlsListOn", [](std::int32_t n) { CheckSetting(gListOn, n, false, 1); });
    SetCounterDriver("GuiControlsListOff", [](std::int32_t n) { CheckSetting(gListOff, n, false, 0); });
    SetCounterDriver("GuiControlsMusicPanel", [](std::int32_t n) {
        // Needed because this driver does something before it checks: without the test, a count of
        // 0 would still perform the action.
        if (n <= 0) {
            return;
        }
        const std::optional<std::uint8_t> code = FindGuiAction("MP3List");
        if (code) {
            if (GuiHost* host = GetGuiHost()) {
                host->PerformAction(*code, 0);
            }
        }
        // One check is recorded for any positive `n`; it tests that the action table holds the
        // name.
        CheckRepeated(gMusicPanel, 1, code.has_value(),
                      "open playlist through its action so the music player binds its list widget");
    });
    return true;
}

}  // namespace tdm::ui
