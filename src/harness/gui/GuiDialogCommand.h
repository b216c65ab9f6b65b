// The dialog commands and the "gui-" probes: scripts open, close and slide
// dialogs by name, move the mouse onto a widget chosen by a selector
// (WidgetSelector.h), print the state of the open dialogs, and read GUI
// values. Everything is read through the guarded readers (GuiReaders.h); a
// GUI that cannot be read gives a FAILED line, never a crash.
//
// Commands: "gui-state [dialog]", "gui-close-all", "gui-open <dialog>
// [modal]", "gui-close <dialog>", "gui-animate <dialog> <type> <seconds>
// [offset]" and "gui-move <dialog> <selector words>". Probes: gui-entries,
// gui-open-dialogs, gui-animating, gui-mode, gui-photos-composed,
// gui-camera-photos, gui-mode-requested, gui-selection, gui-hash and
// gui-context-0 .. gui-context-12. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tdm::test {

// True for the six command names, whatever the outcome.
bool GuiDialogCommand(std::string_view name, const std::vector<std::string>& args);

// True, with the value, for a probe of the family that could be read.
bool ReadGuiProbe(std::string_view name, double& value);

}  // namespace tdm::test
