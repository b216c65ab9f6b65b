// The event and save command handler. It performs the save and load
// commands ("load-slot" slot, "convert-save" old target, "save-tdm" path,
// "load-tdm-save" path) with or without a world; then, needing a world,
// "event-load-index" index (the slot a restore is expected with) and the
// save panel's "save-panel" and "save-confirm". Without a world a command of
// its own logs "autotest: FAILED <name> requires a world". The stage's show
// commands are not among its names yet: they fall through to the next
// handler. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

// True for the names above, whatever happens.
bool EventCommand(std::string_view name, const std::vector<std::string>& args);

// The slot form of "boot-gameplay": LoadSlotCommand (slot, keep false).
void BootSavedSlot(const std::string& slot);

}  // namespace tdm::test
