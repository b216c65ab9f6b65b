// The event and save command handler. It performs the save and load
// commands ("load-slot" slot, "convert-save" old target, "save-tdm" path,
// "load-tdm-save" path) with or without a world; then, needing a world,
// "event-load-index" index (the slot a restore is expected with) and the
// save panel's "save-panel" and "save-confirm". Without a world a command of
// its own logs "autotest: FAILED <name> requires a world". The stage's show
// handler. Main thread only.
//
// With a world and a stage (FindStage) it also drives the stage's show slots
// ("event-build", "-select", "-synthetic", "-rotate", "-visible", "-cancel",
// "-advance", "-open", "-delay", "-check-actors", "-tick", "-focus",
// "-guests", "-expect", "-slot", "-normalize", "-state") and sets the hour of
// the day ("hour"); each logs the stage's state line after it. A number word
// that does not read gets a located "bad number" and the command does
// nothing; "event-rotate" outside the sprite's directions is FAILED and
// changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::building {
struct Building;
struct BuildingEvents;
}  // namespace tdm::building

namespace tdm::test {

// True for the names above, whatever happens.
bool EventCommand(std::string_view name, const std::vector<std::string>& args);

// "hour" h at game_day `day`, day_time and game_time, in single precision:
// t = day + day_time / 24, the day length game_time / t, the new game_time
// (day + h / 24) x the day length. Nothing for h outside [0, 24) or t <= 0.
struct HourChange {
    float game_time = 0.0f;
    float day_length = 0.0f;
};
[[nodiscard]] std::optional<HourChange> ChangeHour(std::int32_t day, float day_time, float game_time,
                                                   float hour);

// The first building of the object manager's list named "STAGE" (five
// characters, ASCII case ignored); null for none.
[[nodiscard]] building::Building* FindStage();
// A placed stage finished at once: state 1, its exit, state 0, open.
void FinishStage(building::Building& stage);
// x and y of every work point of the building's construction jobs become 0.
void NormalizeJobPoints(std::int32_t building_id);
// Whether the current slot (0-2) matches the words slot, running, performers
// and audience; nothing (after a located "bad number") when a word does not
// read.
[[nodiscard]] std::optional<bool> ExpectMatches(const building::BuildingEvents& events,
                                                const std::vector<std::string>& args);
// "event-await" slot running performers audience [time-out ms], called by the
// run loop each frame: true when passed or failed, false to be called again.
bool EventAwait(const std::vector<std::string>& args);
// Forgets an await in progress.
void ResetEventAwait();

// The slot form of "boot-gameplay": LoadSlotCommand (slot, keep false).
void BootSavedSlot(const std::string& slot);

}  // namespace tdm::test
