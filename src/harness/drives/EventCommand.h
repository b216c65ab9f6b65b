// The event and save command handler. It performs the save and load
// commands ("load-slot" slot, "convert-save" old target, "save-tdm" path,
// "load-tdm-save" path) with or without a world; then, needing a world,
// "event-load-index" index (the slot a restore is expected with) and the
// save panel's "save-panel" and "save-confirm". Without a world a command of
// its own logs "autotest: FAILED <name> requires a world". The stage's show
// commands are not among its names yet: they fall through to the next
// handler. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
[[nodiscard]] std::optional<HourChange> ChangeHour(std::int32_t day, float day_time, float game_time, float hour);

// The slot form of "boot-gameplay": LoadSlotCommand (slot, keep false).
void BootSavedSlot(const std::string& slot);

}  // namespace tdm::test
