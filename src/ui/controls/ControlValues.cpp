/*
 * Moves values between controls and what they are bound to. Reads come in as text, from the object
 * or from the game core, and are parsed here. Writes for an object become commands that pass
 * through Push, which chooses between the game core and the bare queue; game variables are set on
 * the core directly. The host and core are looked up on each call and either may be absent, so
 * callers need no check of their own.
 */
#include "ui/controls/ControlValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "context/commands/ObjectControl.h"
#include "foundation/Counter.h"
#include "foundation/NumberText.h"
#include "object/Base.h"
#include "ui/GuiGameCore.h"
#include "ui/GuiHost.h"
#include "ui/GuiSound.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gControls(kCounterGuiControls);

constexpr std::size_t kIntTextUnits = 32;

GuiGameCore* Core() {
    GuiHost* host = GetGuiHost();
    return host != nullptr ? host->ControlCore() : nullptr;
}

// Through the game core when there is one, else straight onto the queue
// (a headless world has no GUI manager).
void Push(game::GameCommand command) {
    if (GuiGameCore* core = Core()) {
        core->PushCommand(std::move(command));
    } else {
        game::CommandQueue::Get().Push(std::move(command));
    }
}

void PushObjectControl(std::int32_t id, std::string_view name, float value) {
    GuiGameCore* core = Core();
    // The result is empty when no control command could be made for the name and value; nothing is
    // pushed then.
    auto control = core != nullptr ? core->MakeControlCommand(id, name, value, nullptr)
                                   : game::MakeControlCommand(id, name, value);
    if (control) {
        Push(game::ToGameCommand(*control));
    }
}

// The decimal number that follows the prefix (digits only; 0 for none,
// saturated).
std::int32_t NumberAfter(std::string_view text) {
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        // Capped after each digit, so the 64-bit product cannot overflow however long the digit
        // run is. "17" gives 17, and "12x" stops at the x and gives 12.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::u16string GetControlText(object::Base* object, std::string_view name) {
    gControls.Bump();
    if (object != nullptr) {
        std::array<char16_t, object::kVariableTextCapacity> buffer{};
        // A string_view need not end in a zero, which the C-style call needs, hence the copy.
        const std::string key(name);
        object->GetVariableText(key.c_str(), buffer.data());
        // Guarantees an end mark, so building the string stays inside the buffer even if the text
        // fills it.
        buffer.back() = u'\0';
        return std::u16string(buffer.data());
    }
    GuiGameCore* core = Core();
    return core != nullptr ? core->FormatGameVariable(name) : std::u16string();
}

std::int32_t GetControlInt(object::Base* object, std::string_view name) {
    gControls.Bump();
    std::u16string text = GetControlText(object, name);
    if (text.size() > kIntTextUnits - 1) {
        text.resize(kIntTextUnits - 1);
    }
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // The cap of 2^32 lies beyond both ends of the 32-bit range, so the clamp below can still
        // reach either one. "-9999999999" is held at 4294967296, negated and clamped to
        // -2147483648; a cap at the positive maximum would miss that lowest value.
        value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), std::int64_t{1} << 32);
    }
    value = negative ? -value : value;
    value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(value);
}

void SetControlInt(object::Base* object, std::string_view name, std::int32_t value) {
    gControls.Bump();
    // The commands below need an object id, so a game variable takes this separate path and is
    // dropped when there is no core.
    if (object == nullptr) {
        if (GuiGameCore* core = Core()) {
            core->SetGameVariable(name, value);
        }
        return;
    }
    PushObjectControl(object->id, name, static_cast<float>(value));
}

void ApplyControlValue(object::Base* object, std::string_view name, float value) {
    gControls.Bump();
    const std::int32_t id = object != nullptr ? object->id : -1;
    const game::CommandObjectId target = game::CommandObjectId::FromObject(id);
    constexpr std::string_view kWages = "STAFF_WAGES";
    constexpr std::string_view kPrice = "COMMOD_PRICE_";
    if (name.starts_with(kWages)) {
        // The wage is sent as a whole number, cut toward zero: 12.9 becomes 12.
        Push(game::commands::SetStaffWage{target, TruncateToInt32(value)});
    } else if (name.starts_with(kPrice)) {
        // "COMMOD_PRICE_17" addresses number 17; a name with no digits after the prefix addresses
        // 0.
        Push(game::commands::SetPrice{target, NumberAfter(name.substr(kPrice.size())), value});
    } else if (name.size() == 12 && name.starts_with("EVENT") && name.substr(6) == "_PRICE") {
        const char digit = name[5];
        const std::int32_t slot = digit >= '0' && digit <= '9' ? digit - '0' : 0;
        Push(game::commands::SetEventPrice{target, slot, value});
    } else {
        PushObjectControl(id, name, value);
    }
}

void PlayButtonClick() {
    gControls.Bump();
    GuiHost* host = GetGuiHost();
    // No host or no sound object simply means no click.
    if (GuiSound* sound = host != nullptr ? host->ControlSound() : nullptr) {
        sound->PlaySample("ButtonClick", 1.0f);
    }
}

std::int32_t TruncateToInt32(double value) {
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so those cases
    // are settled before the cast. In range, -3.7 becomes -3.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

std::optional<float> ReadObjectNumber(object::Base* object, std::string_view name) {
    // GetControlText would read a game variable of the same name for a null object; leaving early
    // keeps "no object" distinct from a value of 0.
    if (object == nullptr) {
        return std::nullopt;
    }
    const std::u16string text = GetControlText(object, name);
    std::string narrow;
    for (const char16_t unit : text) {
        // A unit outside ASCII becomes '?', which ends the number, so digits before it still
        // count: "12" followed by a currency sign reads as 12.
        narrow += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    // Parsed by C-locale rules, so the decimal point is a dot whatever the system's locale.
    return static_cast<float>(foundation::StrtodCLocale(narrow.c_str(), nullptr));
}

foundation::Settings* ControlSettings() {
    GuiGameCore* core = Core();
    foundation::Settings* settings = core != nullptr ? core->Settings() : nullptr;
    // The fallback covers both a missing core and a core without settings.
    return settings != nullptr ? settings : game::GetSettings();
}

object::Base* CurrentControlOwner() {
    GuiHost* host = GetGuiHost();
    return host != nullptr ? host->CurrentOwner() : nullptr;
}

float ControlClockSeconds() {
    GuiGameCore* core = Core();
    return core != nullptr ? core->ClockSeconds() : 0.0f;
}

}  // namespace tdm::ui
