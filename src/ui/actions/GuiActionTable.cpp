/*
 * Looks actions up by linear scans of kGuiActionTable: by name for the code, or by exact name and
 * code together.
 */
#include "ui/actions/GuiActionTable.h"

#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gControls(kCounterGuiControls);

}  // namespace

std::optional<std::uint8_t> FindGuiAction(std::string_view name) {
    gControls.Bump();
    std::optional<std::uint8_t> found;
    for (const GuiActionRow& row : kGuiActionTable) {
        if (foundation::EqualsIgnoringAsciiCase(row.name, name)) {
            // The scan goes on after a match, which is what makes the last matching row win.
            found = row.code;
        }
    }
    return found;
}

bool MatchesAction(std::string_view name, std::uint8_t code) {
    for (const GuiActionRow& row : kGuiActionTable) {
        if (row.name == name && row.code == code) {
            return true;
        }
    }
    return false;
}

}  // namespace tdm::ui
