#include "ui/actions/GuiActionTable.h"

#include "foundation/Counter.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gControls(kCounterGuiControls);

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::uint8_t> FindGuiAction(std::string_view name) {
    gControls.Bump();
    std::optional<std::uint8_t> found;
    for (const GuiActionRow& row : kGuiActionTable) {
        if (EqualsIgnoringCase(row.name, name)) {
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
