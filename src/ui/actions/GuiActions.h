// What the GUI's buttons do: every action code of the action table
// (GuiActionTable.h) performed against the GUI manager, the world and the
// game core, and the command watch that refreshes the open dialogs once a
// hire or a dismissal has been applied.
//
// An action first passes its gate (an owner where the action works on one,
// an existing staff member or class where it names one); a refused action
// does nothing and reports nothing. Gameplay requests become GameCommand
// records pushed through the game core (straight onto the command queue
// when there is none, as in a headless world); the world is never changed
// here. Actions whose target is built later (the radar and progress panels'
// sizes, the save slots when no save layer registered any) log one line
// naming what they could not reach.
//
// Main thread only.
#pragma once

#include <cstdint>

namespace tdm::object {
struct Base;
}  // namespace tdm::object

namespace tdm::ui {

class GUIManager;

// What an action reads of its caller: the object of the button's dialog and
// the selections of script values 11 (profession) and 12 (staff member).
struct GuiActionTarget {
    object::Base* owner = nullptr;
    std::int32_t profession = -1;
    std::int32_t selected = -1;
};

class GuiActions {
public:
    // Performs `code` with the button's dialog number as `argument` (-1
    // closes every dialog where the action closes its own) on the
    // registered GUI manager, reading the target from it; a code above 115
    // does nothing. Bumps "ui.gui-actions" after an action that passed its gate.
    static void Perform(std::uint8_t code, std::int32_t argument);
    // The same with the target given and the GUI manager named (null: none,
    // as in a headless world; then only the world and the commands are
    // reached, through the registered host's game core when it has one).
    static void Perform(GUIManager* gui, const GuiActionTarget& target, std::uint8_t code, std::int32_t argument);

    // Run at the start of every GUI manager update: while armed, disarms
    // when the world changed or the queue is not in a world, and otherwise,
    // once the queue's tick has moved on, disarms and refreshes the open dialogs.
    static void RefreshDialogsAfterCommand(GUIManager& gui);
    // Whether the watch is armed (tests).
    static bool WatchArmed();
    // Disarms the watch and forgets the staff-icon cycle positions (tests).
    static void Reset();
};

}  // namespace tdm::ui
