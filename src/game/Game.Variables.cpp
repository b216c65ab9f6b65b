// The game variables: the named values that the GUI's value widgets read
// and write when they have no target object.
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/Settings.h"
#include "foundation/WideNumberText.h"
#include "game/Game.h"
#include "game/GameCommands.h"
#include "game/GameCounters.h"
#include "object/Manager.h"
#include "render/Renderer.h"

namespace tdm::game {

namespace {

// SpeedSelfTest reports both of its checks to this counter, and InstallGameSpeedDriver hooks the
// self-test to the same counter id.
foundation::Counter g_speed(kCounterGameCoreSpeed);

// Units of a formatted value's buffer, the terminator included.
constexpr std::size_t kVariableTextUnits = 12;

// The variables kept as bytes of the settings.
struct SettingsVariable {
    std::string_view name;
    std::uint8_t foundation::Settings::*member;
};
// A row here makes a name both readable and writable without a branch of its own, since
// GetVariable and SetVariable search this table first. The member must be a byte, and the array
// size has to grow with the list. GAME_SEA and GAME_KEYLINES are matched a second time in
// SetVariable, because they also act on live objects.
constexpr std::array<SettingsVariable, 4> kSettingsVariables = {{
    {"GAME_NUDGE", &foundation::Settings::NudgeScroll},
    {"GAME_SEA", &foundation::Settings::SeaEffects},
    {"GAME_LIGHTS", &foundation::Settings::LightEffects},
    {"GAME_KEYLINES", &foundation::Settings::Keyline},
}};

// What follows the prefix is the position: "GAME_SCENARIO_SELECT_STATUS_3" leaves "3". The shorter
// "GAME_SCENARIO_SELECT" is compared for equality, so the two names cannot be confused.
constexpr std::string_view kScenarioStatusPrefix = "GAME_SCENARIO_SELECT_STATUS_";
constexpr std::string_view kSpeedStatusPrefix = "GAME_GAME_SPEED_STATUS_";
constexpr std::string_view kPlayListStatusPrefix = "PLAYLIST_MODE_STATUS_";

// The result points into the static table and stays valid; null sends the callers on to their
// other names.
const SettingsVariable* FindSettingsVariable(std::string_view name) {
    for (const SettingsVariable& variable : kSettingsVariables) {
        if (variable.name == name) {
            return &variable;
        }
    }
    return nullptr;
}

// The position a scenario status name names: its decimal number, read up to
// the first character that is not a digit (no digits: 0; a number too large
// for 32 bits: -1, outside every table).
std::int32_t StatusPosition(std::string_view digits) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    static_cast<void>(end);
    // std::from_chars leaves the value untouched on failure, so without this test a number too
    // large would read as position 0. A leading minus is parsed, so "-2" returns -2 and relies on
    // the caller's lower bound.
    if (error == std::errc::result_out_of_range) {
        return -1;
    }
    return error == std::errc() ? value : 0;
}

// The buffer starts with the fallback because FormatVariable leaves it alone when the variable has
// no value, and the text is read back either way.
std::u16string VariableText(Game& game, std::string_view name, const char16_t* fallback) {
    // The longest 32-bit value, "-2147483648", takes 11 units and the terminator the twelfth.
    char16_t buffer[kVariableTextUnits];
    foundation::CopyWideText(buffer, kVariableTextUnits, fallback);
    game.FormatVariable(name, buffer);
    return buffer;
}

// The driver of "GameCoreSpeed": the speed variable reads the world's level,
// and "0" without a world.
void SpeedSelfTest(std::int32_t repeat) {
    for (std::int32_t run = 0; run < repeat; ++run) {
        Game* game = GetGame();
        if (game == nullptr) {
            g_speed.Check(false, "current speed level");
            continue;
        }
        const std::u16string text = VariableText(*game, "GAME_GAME_SPEED", u"");
        // Narrowing unit by unit loses nothing here, as a formatted number holds just digits and a
        // minus sign.
        const std::string narrow(text.begin(), text.end());
        std::int32_t read = -1;
        const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), read);
        // The parse must also reach the end of the text, so "2x" fails even though it begins with
        // a valid number.
        g_speed.Check(error == std::errc() && end == narrow.data() + narrow.size() &&
                          read == GetSpeedLevel().value_or(0),
                      "current speed level");

        // SetWorld hands back the world it replaces, and that pointer is what restores it below.
        // Nothing may leave the loop body between the two calls, or the game would go on without
        // its world.
        world::World* const world = SetWorld(nullptr);
        const std::u16string without = VariableText(*game, "GAME_GAME_SPEED", u"");
        SetWorld(world);
        g_speed.Check(without == u"0", "speed level without a world");
    }
}

}  // namespace

std::optional<std::int32_t> Game::GetVariable(std::string_view name) {
    if (const SettingsVariable* variable = FindSettingsVariable(name)) {
        // The settings byte widens to a 32-bit value; SetVariable stores 0 or 1 in it.
        return (*settings).*(variable->member);
    }
    if (name == "STAFF_MAKEALL_STATE" || name == "STAFF_DISMISS_STATE") {
        return frontEnd_->SelectedObject() != -1 ? 1 : 0;
    }
    if (name == "LOADSAVE_LOAD_STATE" || name == "LOADSAVE_LOADDELETE_STATE") {
        // A selected row is not enough: without scanned slots there is nothing that could be
        // loaded, so the state reads 0.
        return frontEnd_->SelectedRowCount("LoadListBox") == 1 && !saveSlots.empty() ? 1 : 0;
    }
    if (name == "LOADSAVE_SAVE_STATE") {
        return frontEnd_->SelectedRowCount("SaveListBox") == 1 ? 1 : 0;
    }
    if (name == "LOADSAVE_SAVEDELETE_STATE") {
        const std::int32_t count = frontEnd_->SelectedRowCount("SaveListBox");
        if (count == 0) {
            return 0;
        }
        const std::int32_t first = FirstSelectedRow("SaveListBox");
        // Row 0 of the save list is the empty-slot row, which has no file to delete. One selected
        // row at 2 gives 1, the same at 0 gives 0.
        return count == 1 && !saveSlots.empty() && first != 0 ? 1 : 0;
    }
    if (name == "GAME_SCENARIO_SELECT") {
        return scenarios.SelectedScenario();
    }
    if (name.starts_with(kScenarioStatusPrefix)) {
        // A position outside the table (the layouts' mistake) reads 0.
        const std::int32_t position = StatusPosition(name.substr(kScenarioStatusPrefix.size()));
        if (position < 0 || position >= static_cast<std::int32_t>(kProgressPositions)) {
            return 0;
        }
        const std::int32_t value = scenarios.Progress()[static_cast<std::size_t>(position)];
        // The two modes test opposite things. In sandbox mode a position needs the won or the
        // always-available bit, so a value of 0 is not selectable; otherwise it is enough that the
        // locked bit is clear, and 0 is selectable.
        const bool selectable = scenarios.Sandbox() == 1
                                    ? (value & (kProgressAlwaysAvailable | kProgressWon)) != 0
                                    : (value & kProgressLocked) == 0;
        return selectable ? 1 : 0;
    }
    if (name == "GAME_GAME_SPEED") {
        return GetSpeedLevel().value_or(0);
    }
    if (name.starts_with(kSpeedStatusPrefix)) {
        return 1;
    }
    if (name == "PLAYLIST_MODE") {
        const std::optional<std::int32_t> mode = frontEnd_->PlayListMode();
        // Mode 0 reads as 1 and mode 1 as 0. With no mode, or one above 1, there is no value, and
        // a widget's buffer keeps its old text.
        if (!mode || *mode > 1) {
            return std::nullopt;
        }
        return *mode == 0 ? 1 : 0;
    }
    if (name.starts_with(kPlayListStatusPrefix)) {
        return 1;
    }
    const std::string text(name);
    foundation::FatalError("A script read unrecognized game variable \"%s\"", text.c_str());
}

void Game::FormatVariable(std::string_view name, char16_t* buffer) {
    if (const std::optional<std::int32_t> value = GetVariable(name)) {
        foundation::CopyWideText(buffer, kVariableTextUnits, foundation::WideDecimal(*value));
    }
}

void Game::SetVariable(std::string_view name, std::int32_t value) {
    if (const SettingsVariable* variable = FindSettingsVariable(name)) {
        (*settings).*(variable->member) = value != 0 ? 1 : 0;
        // The setting is stored even without a renderer; the live switch is made when there is
        // one.
        if (name == "GAME_SEA" && renderer) {
            renderer->SetSeaEnabled(value != 0);
        }
        if (name == "GAME_KEYLINES") {
            if (object::Manager* objects = GetObjectManager()) {
                objects->SetKeylines(value != 0 ? 1 : 0);
            }
        }
        return;
    }
    if (name == "GAME_SCENARIO_SELECT") {
        scenarios.SetSelectedScenario(value);
        return;
    }
    if (name == "GAME_GAME_SPEED") {
        // The level goes through the command queue instead of being set here, so reading the
        // variable straight after still gives the old level until the queue is applied.
        QueueSetGameSpeed(value);
        return;
    }
    if (name == "PLAYLIST_MODE") {
        frontEnd_->MusicAction(value != 0 ? 8 : 9);
        return;
    }
    // Names that can be read but not written, such as "LOADSAVE_LOAD_STATE" or the speed status
    // names, also end here.
    foundation::FatalError("A script set an unrecognized game variable");
}

std::int32_t Game::FirstSelectedRow(const char* list_box) {
    return frontEnd_->FirstSelectedRow(list_box).value_or(-1);
}

std::int32_t Game::SelectedRowCount(const char* list_box) { return frontEnd_->SelectedRowCount(list_box); }

void FormatGameVariable(std::string_view name, char16_t* buffer) {
    if (Game* game = GetGame()) {
        game->FormatVariable(name, buffer);
    }
}

// The pointer is read without a null test once a game core is registered, so callers must pass a
// real value.
void SetGameVariable(std::string_view name, const std::int32_t* value) {
    if (Game* game = GetGame()) {
        game->SetVariable(name, *value);
    }
}

bool InstallGameSpeedDriver() {
    foundation::SetCounterDriver(kCounterGameCoreSpeed, &SpeedSelfTest);
    return true;
}

}  // namespace tdm::game
