// The click drivers of the GUI modes that the automatic-test harness runs
// around a real click: an Aim picks a screen point whose tile suits the
// current mode (the one nearest the picture's centre among points 6 pixels
// apart), remembers what the world looked like and moves the platform's
// pointer there; after the harness clicked (or pressed Space, or dragged),
// the Check compares the world and the mode with what the click should have
// done and reports the names of the checks that failed.
//
// The tool modes' drivers take 10 x mode + variant (GuiModeClickAim,
// GuiModeClickCheck), the placement modes' 10 x variant + mode
// (GuiModesPlaceClickAim, GuiModesPlaceClickCheck: 0 an accepted click,
// 1 a refused tile, 2 an accepted tile with no cash, 3 a turn of the
// preview, 4 a click with shift held). GuiModesPlaceSceneryPick (a step)
// picks a scenery entry with another sprite for the scenery mode to follow,
// and GuiModesPlaceSceneryPicked checks that it did.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "object/GridGeometry.h"
#include "object/WorldPoint.h"

namespace tdm::ui {

// What an Aim remembered.
struct ClickAim {
    std::int32_t argument = 0;
    std::int32_t mode = 0;
    std::int32_t variant = 0;
    object::TileCoord tile{};
    std::int32_t x = 0;  // the pointer, game pixels
    std::int32_t y = 0;
    object::WorldPoint worldPoint{};
    std::uint32_t flags = 0;
    float cash = 0.0f;
    float restoreCash = 0.0f;  // the cash before variant 2 emptied it
    float costsToday = 0.0f;
    float sceneryCosts = 0.0f;
    float constructCosts = 0.0f;
    float incomeToday = 0.0f;
    float demolitionIncome = 0.0f;
    std::int32_t built = 0;
    std::uint32_t buildings = 0;
    std::uint32_t scenery = 0;
    std::int32_t price = 0;
    std::int32_t direction = 0;
    std::int32_t turnedDirection = 0;  // one forward rotation step from `direction`
    object::TileCoord origin{};       // scenery: the footprint origin of `tile`
    object::TileCoord lastPlaced{};   // scenery: the mode's last placement before the click
    std::int32_t followed = -1;       // default mode, variant 2
};

struct SceneryPick {
    std::int32_t index = -1;
    std::string oldSprite;
};

// The latest Aim that its Check has not taken yet; none before one.
[[nodiscard]] std::optional<ClickAim> PendingToolClickAim();
[[nodiscard]] std::optional<ClickAim> PendingPlaceClickAim();

// Install the drivers (called by InstallGuiModeDrivers and
// InstallGuiPlaceModeDrivers) and forget earlier Aims.
void InstallToolClickDrivers();
void InstallPlaceClickDrivers();

}  // namespace tdm::ui
