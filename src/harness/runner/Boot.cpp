// Boot, state and speed commands.
#include "harness/runner/Boot.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "foundation/StaticTables.h"
#include "game/Game.h"
#include "harness/drives/EventCommand.h"
#include "harness/runner/Stepping.h"
#include "world/World.h"
#include "world/script/WorldScript.h"

namespace tdm::test {

namespace {

// Carries out the commands that start a game, change its state or set its speed. BootCommand picks
// the handler by name; the handler checks its arguments and what it needs of the running game,
// then acts and logs an "autotest: " line, except that a slot boot is handed over to slot_boot. A
// failure shows only as a FAILED line, which the log watch counts, and not in the return value.
// Two variables outlive a command: the campaign number last booted and the function that boots a
// saved slot.
std::int32_t booted_scenario = 0;
SlotBoot slot_boot = &BootSavedSlot;

// A C double truncated to a 32-bit integer; NaN reads 0 and the ends of the
// range hold what lies beyond them.
std::int32_t TruncatedInt(const std::string& text) {
    // Text that does not start with a number reads as 0, and a fraction is cut towards zero: "2.9"
    // gives 2 and "-2.9" gives -2.
    const double value = std::strtod(text.c_str(), nullptr);
    if (std::isnan(value)) {
        return 0;
    }
    // Both ends are handled before the cast, because converting a double outside the integer's
    // range is undefined in C++.
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(value);
}

void BootGameplayCommand(const std::vector<std::string>& args) {
    game::Game* game = game::GetGame();
    if (game == nullptr) {
        foundation::LogPrint("autotest: FAILED boot-gameplay (no game object)");
        return;
    }
    // Cleared before the arguments are looked at, so a sandbox boot and a slot boot both leave 0.
    // Without a game object the command has already returned and the earlier number stays.
    booted_scenario = 0;
    bool sandbox = true;
    // With no argument the command boots the sandbox. Any first word other than "sandbox" or
    // "scenario" is taken as a slot and passed on as it stands.
    if (!args.empty() && args[0] != "sandbox" && args[0] != "scenario") {
        if (slot_boot == nullptr) {
            foundation::LogPrint("autotest: FAILED boot-gameplay %s (slot loads are not available)", args[0].c_str());
            return;
        }
        slot_boot(args[0]);
        return;
    }
    if (!args.empty() && args[0] == "scenario") {
        sandbox = false;
    }
    // "scenario 3" gives island 3, records 3 as the booted number and selects index 2 in
    // BootGameplay. Without a second argument the island is 1, which is index 0.
    const std::int32_t island = args.size() >= 2 ? TruncatedInt(args[1]) : 1;
    if (!sandbox) {
        booted_scenario = island;
    }
    BootGameplay(*game, sandbox, island);
    foundation::LogPrint("autotest: boot-gameplay %s island=%d", sandbox ? "sandbox" : "scenario", island);
}

void NextState(const std::vector<std::string>& args) {
    game::Game* game = game::GetGame();
    // With a wrong number of arguments the index becomes -1, so args[0] is never read when it is
    // absent and the range check refuses the command as well.
    const std::int32_t index = args.size() == 1 ? TruncatedInt(args[0]) : -1;
    if (game == nullptr || args.size() != 1 || index < 0 || index >= game::kStateCount) {
        // The 0..6 is fixed text while the check uses kStateCount, so the two have to be kept in
        // step.
        foundation::LogPrint("autotest: FAILED next-state (needs a game and one state index 0..6)");
        return;
    }
    game->SetNextState(index);
    foundation::LogPrint("autotest: next-state %d", index);
}

void WorldScriptChange(const std::vector<std::string>& args) {
    world::WorldScriptWorld* script_world = game::GameContext::Get().worldScriptServices.world;
    if (game::GetWorld() == nullptr || script_world == nullptr || args.size() != 1) {
        foundation::LogPrint("autotest: FAILED world-script-change (needs a world and one state name)");
        return;
    }
    const std::int32_t result = world::WorldScript::LookupName(*script_world, args[0].c_str());
    // The lookup's result is the check itself: zero or more logs PASS, a negative one FAILED, and
    // the log watch counts it either way.
    foundation::LogPrint("autotest: %s world-script-change %s state=%d", result >= 0 ? "PASS" : "FAILED",
                         args[0].c_str(), result);
}

void Speed(std::string_view name, const std::vector<std::string>& args) {
    world::World* world = game::GetWorld();
    if (world == nullptr || args.size() != 1) {
        // A string_view need not end in a zero byte, so the name is printed with its length.
        foundation::LogPrint("autotest: FAILED %.*s (needs a world and one argument)", static_cast<int>(name.size()),
                             name.data());
        return;
    }
    if (name == "speed") {
        world->SetSpeedFactor(static_cast<float>(std::strtod(args[0].c_str(), nullptr)));
        // Logs the clock's speed after the call instead of the argument, so the line shows what
        // the world holds now.
        foundation::LogPrint("autotest: speed speed=%g", static_cast<double>(world->clock.speed));
        return;
    }
    const auto level = static_cast<std::int32_t>(std::strtol(args[0].c_str(), nullptr, 10));
    // One unsigned comparison covers both ends: -1 becomes 4294967295 and is refused just as 3 is.
    if (static_cast<std::uint32_t>(level) > 2u) {
        foundation::LogPrint("autotest: FAILED speed-level %d (valid: 0..2)", level);
        return;
    }
    world->SetGameSpeedLevel(level);
    foundation::LogPrint("autotest: speed-level level=%d speed=%g", world->clock.speed_level,
                         static_cast<double>(world->clock.speed));
}

}  // namespace

// The selections are made before the load state is requested, so they are in place when the load
// runs. The booted scenario number is left alone here; only the command records it, and a direct
// caller does not change it.
void BootGameplay(game::Game& game, bool sandbox, std::int32_t island) {
    ResetSettledFrames();
    game.Scenarios().SetSandbox(sandbox ? 1 : 0);
    game.Scenarios().SetSelectedScenario(island - 1);
    game.SetNextState(game::kStateLoadGame);
}

std::int32_t BootedScenarioNumber() { return booted_scenario; }
void ResetBootedScenarioNumber() { booted_scenario = 0; }

// Returning the previous function lets a caller put it back afterwards.
SlotBoot SetSlotBoot(SlotBoot boot) { return std::exchange(slot_boot, boot); }

// The result tells whether the name was recognised, not whether the command worked: a refused
// "speed-level 5" still returns true.
bool BootCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name == "boot-gameplay") {
        BootGameplayCommand(args);
    } else if (name == "next-state") {
        NextState(args);
    } else if (name == "world-script-change") {
        WorldScriptChange(args);
    } else if (name == "speed-table") {
        // Needs neither a game nor a world. Each key=number word is kept by the log watch, so a
        // later probe named "speedTable1" can find the second entry.
        const std::array<float, 3>& table = foundation::GetSpeedTable();
        foundation::LogPrint("autotest: speed-table speedTable0=%g speedTable1=%g speedTable2=%g",
                             static_cast<double>(table[0]), static_cast<double>(table[1]),
                             static_cast<double>(table[2]));
    } else if (name == "speed" || name == "speed-level") {
        Speed(name, args);
    } else {
        return false;
    }
    return true;
}

}  // namespace tdm::test
