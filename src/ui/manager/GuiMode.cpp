/*
 * A table of function pointers, one row per mode number, makes the GUI modes; a row has to be
 * filled before its mode can be created.
 */
#include "ui/manager/GuiMode.h"

#include <utility>

namespace tdm::ui {
namespace {

// The table is built on first use, so makers registered during static initialisation find it
// ready.
std::array<GuiModeMaker, kModeCount>& Makers() {
    static std::array<GuiModeMaker, kModeCount> makers{};
    return makers;
}

}  // namespace

GuiModeMaker SetGuiModeMaker(std::int32_t number, GuiModeMaker maker) {
    if (number < 0 || number >= kModeCount) {
        return nullptr;
    }
    return std::exchange(Makers()[static_cast<std::size_t>(number)], maker);
}

std::unique_ptr<GuiMode> CreateGuiMode(std::int32_t number, GUIManager& manager) {
    if (number < 0 || number >= kModeCount || number == 3) {
        return nullptr;
    }
    const GuiModeMaker maker = Makers()[static_cast<std::size_t>(number)];
    return maker != nullptr ? maker(manager) : nullptr;
}

}  // namespace tdm::ui
