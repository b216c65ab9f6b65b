/*
 * Brings the running GUI into a chosen mode from a single integer and moves the camera to a tile
 * where a click test can work. Each driver checks its preconditions first, and logs a line and
 * returns when they fail. The entry drivers write script values before they request the mode,
 * since a mode such as GuiModePlaceBuilding reads its kind on entry. The placement focus driver
 * then expects that mode to be current already, and asks it which tiles it accepts. Results go to
 * the counters, as a plain bump or as a Check with a verdict.
 */
#include "ui/modes/GuiModeDrivers.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "render/map/MapView.h"
#include "render/sprite/SpriteBank.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/GuiModeClickDrivers.h"
#include "ui/modes/GuiModePlaceBuilding.h"
#include "ui/modes/GuiModePlaceScenery.h"
#include "ui/modes/GuiModePlaceSurface.h"
#include "ui/modes/ModeCounters.h"
#include "ui/modes/PlaceModeSupport_internal.h"
#include "ui/modes/PreviewGeometry.h"
#include "ui/placement/PlacementOperations.h"
#include "world/World.h"

namespace tdm::ui {
namespace {

foundation::Counter gSwitch(kCounterGuiModeSwitch);
foundation::Counter gLive(kCounterPlaceLive);
foundation::Counter gLiveWheel(kCounterPlaceLiveWheel);
foundation::Counter gClickEnter(kCounterPlaceClickEnter);
foundation::Counter gClickFocus(kCounterPlaceClickFocus);
foundation::Counter gToolClickEnter(kCounterGuiModeClickEnter);
foundation::Counter gToolClickFocus(kCounterGuiModeClickFocus);

// Chosen by the driver's argument minus one: 1 gives 240, 2 gives -240 and 3 gives 0, the case of
// a wheel event without movement.
constexpr std::array<std::int32_t, 3> kWheelDeltas = {240, -240, 0};
// Half of an 800 by 600 view. The focus drivers subtract both halves from a tile's screen point: a
// tile at (1000, 700) gives the camera target (600, 400).
constexpr std::int32_t kViewHalfWidth = 400;
constexpr std::int32_t kViewHalfHeight = 300;


bool IsPlacementMode(std::int32_t mode) {
    return mode == kModePlaceScenery || mode == kModePlaceBuilding || mode == kModePlacePavement ||
           mode == kModePlaceGrass;
}

// Gives the manager only when a placement world exists as well. The drivers that start with it use
// the world, grid and objects without a further null check, so the test must come first.
GUIManager* Gameplay() { return PlacementWorld() != nullptr ? HostGuiManager() : nullptr; }

// Needs only the GUI manager, not a world, and passes the mode number to RequestMode unchecked.
void DriveSwitch(std::int32_t mode) {
    GUIManager* gui = HostGuiManager();
    if (gui == nullptr) {
        foundation::LogPrint("autotest: FAILED gui-modes-switch needs gameplay (GuiManager)");
        return;
    }
    gui->RequestMode(mode);
    gSwitch.Bump();
}

void DriveLive(std::int32_t mode) {
    GUIManager* gui = Gameplay();
    if (gui == nullptr || !(IsPlacementMode(mode) || mode == kModeDefault)) {
        foundation::LogPrint("autotest: FAILED GuiModesPlaceLive invalid mode/gameplay");
        return;
    }
    // Sets building index 0 and scenery index 0 before the request, so that the mode starts from a
    // known choice instead of one left by an earlier step.
    gui->SetScriptValue(0, 0);
    gui->SetScriptValue(5, 0);
    gui->RequestMode(mode);
    gLive.Bump();
}

// The preview of the current building or scenery mode, with whether it
// rotates by its first animation; null for any other mode.
render::SpriteInstance* RotatingPreview(GUIManager& gui, bool& from_first) {
    // from_first is written only when a mode matches, so the caller has to initialise it.
    if (auto* building = dynamic_cast<GuiModePlaceBuilding*>(gui.Mode())) {
        from_first = true;
        return building->Preview();
    }
    if (auto* scenery = dynamic_cast<GuiModePlaceScenery*>(gui.Mode())) {
        from_first = false;
        return scenery->Preview();
    }
    return nullptr;
}

void DriveLiveWheel(std::int32_t which) {
    GUIManager* gui = Gameplay();
    const std::int32_t mode = gui != nullptr ? gui->CurrentMode() : -1;
    // The null test comes first because the later conditions use gui. The range test keeps the
    // index into kWheelDeltas between 0 and 2.
    if (gui == nullptr || (mode != kModePlaceBuilding && mode != kModePlaceScenery) || gui->Mode() == nullptr ||
        which < 1 || which > static_cast<std::int32_t>(kWheelDeltas.size())) {
        foundation::LogPrint("autotest: FAILED GuiModesPlaceLiveWheel invalid mode/input");
        return;
    }
    const std::int32_t delta = kWheelDeltas[static_cast<std::size_t>(which - 1)];
    bool from_first = false;
    render::SpriteInstance* preview = RotatingPreview(*gui, from_first);
    std::int32_t expected = 0;
    if (preview != nullptr) {
        const std::int32_t count = preview->DirectionCount();
        // The expected direction is worked out before OnWheel runs, because the wheel changes
        // preview->direction. A building steps within the direction count of its first animation,
        // scenery within the sprite's own count.
        expected = StepPreviewDirection(preview->direction, count,
                                        from_first ? preview->AnimationDirectionCount(0) : count, delta);
    }
    // GuiModePlaceBuilding ignores the two position arguments, so for it only the delta matters.
    const bool handled = gui->Mode()->OnWheel(-31, 4096, delta);
    // Without a preview there is no direction to compare, and the check rests on the wheel having
    // been handled.
    const bool turned = preview == nullptr || preview->direction == expected;
    const std::string detail = "live wheel=" + std::to_string(delta);
    gLiveWheel.Check(handled && turned, detail.c_str());
}

// Category 1 is divided between grass and pavement by IsGrassSurface. Every other mode, the
// building mode included, falls through to the entries outside that category.
bool SuitsMode(const content::SceneryDefinition& entry, std::int32_t mode) {
    constexpr std::int32_t kPaths = 1;
    if (mode == kModePlaceGrass) {
        return entry.category == kPaths && IsGrassSurface(entry);
    }
    if (mode == kModePlacePavement) {
        return entry.category == kPaths && !IsGrassSurface(entry);
    }
    return entry.category != kPaths;
}

void DriveClickEnter(std::int32_t mode) {
    GUIManager* gui = Gameplay();
    if (gui == nullptr || !IsPlacementMode(mode)) {
        foundation::LogPrint("autotest: FAILED GuiModesPlaceClickEnter invalid mode/gameplay");
        return;
    }
    const content::WorldParams& params = *game::GetWorld()->params();
    std::int32_t scenery = -1;
    for (std::size_t i = 0; i < params.scenery.size(); ++i) {
        const content::SceneryDefinition& entry = params.scenery[i];
        // Keeps the cheapest suitable entry with a cost above zero. The scenery < 0 test must come
        // before the comparison, which would otherwise index with -1. Equal costs keep the earlier
        // entry: 0, 50, 30, 30 gives index 2.
        if (entry.cost > 0 && SuitsMode(entry, mode) &&
            (scenery < 0 || entry.cost < params.scenery[static_cast<std::size_t>(scenery)].cost)) {
            scenery = static_cast<std::int32_t>(i);
        }
    }
    std::int32_t building = -1;
    std::int64_t smallest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < params.buildings.size(); ++i) {
        const content::BuildingDefinition& entry = params.buildings[i];
        // Buildings are compared by area, not by cost: a 2 by 3 kind (6) wins over a 4 by 2 kind
        // (8). Widening before the multiplication keeps the product from overflowing 32 bits.
        const std::int64_t area = static_cast<std::int64_t>(entry.width) * entry.height;
        if (entry.build_cost > 0 && entry.footprint != nullptr && area > 0 && area < smallest) {
            smallest = area;
            building = static_cast<std::int32_t>(i);
        }
    }
    // Both choices must exist whichever mode was asked for, because both script values are written
    // below.
    if (scenery < 0 || building < 0) {
        foundation::LogPrint("autotest: FAILED GuiModesPlaceClickEnter no priced definitions");
        return;
    }
    gui->SetScriptValue(0, building);
    gui->SetScriptValue(5, scenery);
    gui->RequestMode(mode);
    gClickEnter.Bump();
}

// Whether the current placement mode accepts the tile (as an origin for
// buildings and scenery).
bool ModeAccepts(const GUIManager& gui, const world::World& world, std::int32_t x, std::int32_t y) {
    // The mode's dynamic type selects the test. For a building this is the same call with the same
    // preview direction that HandlePress makes, so the answer holds only for the current rotation.
    if (const auto* building = dynamic_cast<const GuiModePlaceBuilding*>(gui.Mode())) {
        const std::int32_t direction = building->Preview() != nullptr ? building->Preview()->direction : 0;
        return building->Definition() != nullptr && CanPlaceBuildingAt(world, *building->Definition(), x, y, direction);
    }
    if (const auto* scenery = dynamic_cast<const GuiModePlaceScenery*>(gui.Mode())) {
        const std::int32_t direction = scenery->Preview() != nullptr ? scenery->Preview()->direction : 0;
        return scenery->Definition() != nullptr && CanPlaceSceneryAt(world, *scenery->Definition(), x, y, direction);
    }
    if (const auto* surface = dynamic_cast<const GuiModePlaceSurface*>(gui.Mode())) {
        return surface->Definition() != nullptr && CanTakeSurface(world, *surface->Definition(), x, y);
    }
    return false;
}

void DriveClickFocus(std::int32_t mode) {
    GUIManager* gui = Gameplay();
    // The mode must already be the current one; this driver does not request it.
    if (gui == nullptr || !IsPlacementMode(mode) || gui->CurrentMode() != mode || gui->Mode() == nullptr) {
        foundation::LogPrint("autotest: FAILED GuiModesPlaceClickFocus needs gameplay and the mode entered");
        return;
    }
    const world::World& world = *game::GetWorld();
    const object::Grid& grid = *world.grid();
    std::int32_t accepting = 0;
    std::int32_t first_x = -1;
    std::int32_t first_y = -1;
    for (std::uint32_t row = 0; row < grid.height(); ++row) {
        for (std::uint32_t column = 0; column < grid.width(); ++column) {
            const auto x = static_cast<std::int32_t>(column);
            const auto y = static_cast<std::int32_t>(row);
            if (ModeAccepts(*gui, world, x, y)) {
                // The whole map is scanned, but only the first hit in row order is kept, since the
                // counter equals 0 just once. The total is then used only to tell whether there
                // was a hit.
                if (accepting++ == 0) {
                    first_x = x;
                    first_y = y;
                }
            }
        }
    }
    if (accepting == 0) {
        const std::string detail = "no accepting tile on the map for mode=" + std::to_string(mode);
        gClickFocus.Check(false, detail.c_str());
        return;
    }
    render::MapView* view = game::GetMapView();
    // Without a map view the camera stays where it is and the run still counts.
    if (view != nullptr) {
        const render::IntPair point = view->TileToScreen(first_x, first_y);
        view->SetCameraTarget(point.x - kViewHalfWidth, point.y - kViewHalfHeight);
    }
    gClickFocus.Bump();
}

// The tool modes' entry: for send staff the first staff member of class
// 10, 7, 11, 8, 9 or 12 (in that order) becomes script value 9 first.
void DriveToolClickEnter(std::int32_t mode) {
    GUIManager* gui = Gameplay();
    if (gui == nullptr) {
        foundation::LogPrint("autotest: FAILED GuiModeClickEnter needs gameplay");
        return;
    }
    if (mode == kModeSendStaff) {
        const object::Manager& objects = *game::GetWorld()->objects();
        std::int32_t staff = -1;
        // The order is a preference: a class is looked at only when those before it have no
        // members, and its first member is taken.
        for (const std::uint8_t class_id : {10, 7, 11, 8, 9, 12}) {
            const std::vector<object::Base*> found = objects.GetObjectsOfType(class_id);
            if (!found.empty()) {
                staff = found.front()->id;
                break;
            }
        }
        // With no staff in any of the six classes the mode is not requested at all.
        if (staff == -1) {
            foundation::LogPrint("autotest: FAILED GuiModeClickEnter found no staff member (spawn-builder first)");
            return;
        }
        gui->SetScriptValue(9, staff);
    }
    gui->RequestMode(mode);
    gToolClickEnter.Bump();
}

// The first bare walkable tile (flags & 0x90007011 == 0x80000001, no objects
// in its 3 x 3 block) away from the edges, brought into view.
void DriveToolClickFocus(std::int32_t) {
    GUIManager* gui = Gameplay();
    if (gui == nullptr) {
        foundation::LogPrint("autotest: FAILED GuiModeClickFocus needs gameplay");
        return;
    }
    object::Grid& grid = *game::GetWorld()->grid();
    const auto bare = [&grid](std::uint32_t column, std::uint32_t row) {
        // Bits outside the mask are ignored: 0x80000003 passes, because 0x2 is not in the mask,
        // while 0x80000011 fails, because 0x10 is.
        if ((grid.CellAt(column, row).flags & 0x90007011u) != 0x80000001u) {
            return false;
        }
        // The subtraction is unsigned, so column and row must be at least 1; the scan below starts
        // at 2.
        for (std::uint32_t c = column - 1; c <= column + 1; ++c) {
            for (std::uint32_t r = row - 1; r <= row + 1; ++r) {
                if (!grid.CellAt(c, r).objects.empty()) {
                    return false;
                }
            }
        }
        return true;
    };
    // Adding 3 to the row, instead of subtracting it from the height, avoids unsigned wraparound
    // on a tiny map. A height of 10 gives rows 2 to 7, a height of 4 gives none.
    for (std::uint32_t row = 2; row + 3 <= grid.height(); ++row) {
        for (std::uint32_t column = 2; column + 3 <= grid.width(); ++column) {
            if (!bare(column, row)) {
                continue;
            }
            if (render::MapView* view = game::GetMapView()) {
                const render::IntPair point =
                    view->TileToScreen(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row));
                view->SetCameraTarget(point.x - kViewHalfWidth, point.y - kViewHalfHeight);
            }
            gToolClickFocus.Bump();
            return;
        }
    }
    gToolClickFocus.Check(false, "no bare walkable patch on the map");
}

}  // namespace

// Registers the drivers by counter; until this has run, a counter of this group has no driver from
// here. It returns true in every case.
bool InstallGuiModeDrivers() {
    foundation::SetCounterDriver(kCounterGuiModeSwitch, &DriveSwitch);
    foundation::SetCounterDriver(kCounterGuiModeClickEnter, &DriveToolClickEnter);
    foundation::SetCounterDriver(kCounterGuiModeClickFocus, &DriveToolClickFocus);
    InstallToolClickDrivers();
    return true;
}

bool InstallGuiPlaceModeDrivers() {
    foundation::SetCounterDriver(kCounterPlaceLive, &DriveLive);
    foundation::SetCounterDriver(kCounterPlaceLiveWheel, &DriveLiveWheel);
    foundation::SetCounterDriver(kCounterPlaceClickEnter, &DriveClickEnter);
    foundation::SetCounterDriver(kCounterPlaceClickFocus, &DriveClickFocus);
    InstallPlaceClickDrivers();
    return true;
}

}  // namespace tdm::ui
