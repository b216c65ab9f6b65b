// The placement modes' rows of the GUI mode factory (GuiMode.h): 1 scenery,
// 5 building, 7 pavement, 8 grass.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/manager/GuiMode.h"

namespace tdm::ui {

// The placement mode of number 1, 5, 7 or 8; null for any other number.
[[nodiscard]] std::unique_ptr<GuiMode> CreatePlacementMode(std::int32_t number, GUIManager& manager);

// Fills the factory rows 1, 5, 7 and 8 with CreatePlacementMode; true.
bool InstallPlacementModes();

}  // namespace tdm::ui
