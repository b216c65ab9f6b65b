/*
 * Drives click tests in two halves that meet in file-level state. An Aim driver scans window
 * points for a tile the current mode would treat as the test wants, stores a snapshot of flags,
 * money and object counts, and moves the pointer. The matching Check driver recomputes what should
 * have changed from that snapshot and gathers the names of the mismatches. The scenery pick works
 * the same way through its own slot. The order is install, Aim, real input, Check, since a click
 * Check refuses to run when the stored argument differs from its own.
 */
#include "ui/modes/GuiModeClickDrivers.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "render/sprite/SpriteBank.h"
#include "ui/input/Input.h"
#include "ui/input/InputBackend.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/GuiModePlaceBuilding.h"
#include "ui/modes/GuiModePlaceScenery.h"
#include "ui/modes/GuiModePlaceSurface.h"
#include "ui/modes/ModeCounters.h"
#include "ui/modes/PlaceModeSupport_internal.h"
#include "ui/modes/PreviewGeometry.h"
#include "ui/modes/ToolModes.h"
#include "ui/placement/PlacementOperations.h"
#include "ui/sdl/SdlInputBackend.h"
#include "world/World.h"

namespace tdm::ui {
namespace {

foundation::Counter gToolAim(kCounterGuiModeClickAim);
foundation::Counter gToolCheck(kCounterGuiModeClickCheck);
foundation::Counter gPlaceAim(kCounterPlaceClickAim);
foundation::Counter gPlaceCheck(kCounterPlaceClickCheck);
foundation::Counter gSceneryPick(kCounterPlaceSceneryPick);
foundation::Counter gSceneryPicked(kCounterPlaceSceneryPicked);

// The scan covers x 200 to 596 and y 120 to 420, which is 67 columns by 51 rows, or 3417 points.
// Column 400 is not on the 6-pixel raster (398 and 404 are), while 560 and row 300 are.
constexpr std::int32_t kScanLeft = 200;
constexpr std::int32_t kScanRight = 600;
constexpr std::int32_t kScanTop = 120;
constexpr std::int32_t kScanBottom = 420;
constexpr std::int32_t kScanStep = 6;
constexpr std::int32_t kAimX = 400;
constexpr std::int32_t kAimY = 300;
constexpr std::int32_t kAimXDragEnd = 560;
constexpr std::uint8_t kGuestClass = 3;
constexpr std::uint32_t kOpenBit = 0x1u;
constexpr std::uint32_t kWalkBit = 0x80000000u;
constexpr std::uint32_t kBlockBit = 0x10u;
constexpr std::uint32_t kDozerGrass = 0x1000u;
constexpr float kPointTolerance = 0.5f;

// DriveToolCheck copies this without clearing it, so it lasts until the next tool Aim or install.
std::optional<ClickAim> gToolPending;
// Kept beside the pending Aim because the check of a drag's release also needs the point where the
// press was aimed, and by then the pending slot holds the release.
std::map<std::int32_t, ClickAim> gToolRecords;  // by the Aim's argument
// DrivePlaceCheck empties this slot, so each placement Aim serves one matching Check.
std::optional<ClickAim> gPlacePending;
std::optional<SceneryPick> gPick;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    object::TileCoord tile{};
};

// Null when there is no placement world, so the drivers use this one test to decide whether
// gameplay is running.
GUIManager* Gameplay() { return PlacementWorld() != nullptr ? HostGuiManager() : nullptr; }

bool ZoomIsOne() {
    const render::Renderer* renderer = game::GetRenderer();
    return renderer != nullptr && renderer->zoomScale == 1.0f;
}

// Moves the platform's pointer to the game point; other backends (a
// scripted one, none) are left to whoever drives them.
void MovePointer(std::int32_t x, std::int32_t y) {
    if (auto* backend = dynamic_cast<sdl::SdlInputBackend*>(&CurrentInputBackend())) {
        backend->SetMouseOverride(x, y);
    }
}

// The scanned screen point nearest to (x0, 300) whose tile suits, rows
// outer and columns inner, the first found winning ties.
template <class Suits>
std::optional<Point> NearestSuitingPoint(std::int32_t x0, Suits&& suits) {
    // If every tile suits and x0 is 400, the result is (398, 300) at squared distance 4, ahead of
    // (404, 300) at 16. The strict comparison below is what lets the earlier point keep a tie.
    // Nothing is returned when no scanned point suits.
    std::optional<Point> best;
    std::int64_t best_distance = 0;
    for (std::int32_t y = kScanTop; y <= kScanBottom; y += kScanStep) {
        for (std::int32_t x = kScanLeft; x <= kScanRight; x += kScanStep) {
            const std::optional<object::TileCoord> tile = WindowPointToTile(x, y);
            // Points that do not map to a tile are skipped before the predicate runs, so it can
            // rely on a real tile.
            if (!tile || !suits(*tile)) {
                continue;
            }
            const std::int64_t dx = x - x0;
            const std::int64_t dy = y - kAimY;
            const std::int64_t distance = dx * dx + dy * dy;
            if (!best || distance < best_distance) {
                best = Point{x, y, *tile};
                best_distance = distance;
            }
        }
    }
    return best;
}

// Tests the tile and its eight neighbours. Column 0 minus 1 becomes 4294967295 as unsigned, and
// modulo a power-of-two width such as 128 that is 127, the opposite edge of the grid.
bool BlockEmpty(const object::Grid& grid, object::TileCoord tile) {
    for (std::int32_t dc = -1; dc <= 1; ++dc) {
        for (std::int32_t dr = -1; dr <= 1; ++dr) {
            const auto column = static_cast<std::uint32_t>(static_cast<std::int64_t>(tile.column) + dc);
            const auto row = static_cast<std::uint32_t>(static_cast<std::int64_t>(tile.row) + dr);
            if (!grid.CellAt(column % grid.width(), row % grid.height()).objects.empty()) {
                return false;
            }
        }
    }
    return true;
}

// Every name is followed by a space, so callers append the next words directly, and an empty list
// adds nothing to the message.
std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += name + " ";
    }
    return joined;
}

// Compares each axis separately with the limit included: 10.0 and 10.5 match, 10.0 and 10.75 do
// not.
bool Near(const object::WorldPoint& a, const object::WorldPoint& b) {
    return std::fabs(a.x - b.x) <= kPointTolerance && std::fabs(a.y - b.y) <= kPointTolerance;
}

// Reads the pointer position the input currently reports, not the aimed pixel, so a Check also
// notices a pointer that never arrived or a view that moved in between.
std::optional<object::TileCoord> TileUnderCursor() {
    const Input* input = game::GetInput();
    return input != nullptr ? WindowPointToTile(input->x(), input->y()) : std::nullopt;
}

// Takes the baseline for the Checks' sums. Callers must place it carefully among their own changes
// to the world: whatever is altered before this call belongs to the baseline, and whatever is
// altered after it counts as something the click must undo.
void Record(ClickAim& aim, const world::World& world, const Point& point) {
    aim.tile = point.tile;
    aim.x = point.x;
    aim.y = point.y;
    aim.flags = world.grid()->CellAt(point.tile.column, point.tile.row).flags;
    aim.cash = world.player()->cash;
    aim.costsToday = world.finances.costs_today;
    aim.sceneryCosts = world.finances.scenery_cost_today;
    aim.constructCosts = world.finances.construction_cost_today;
    aim.built = world.statistics.buildings_constructed;
    aim.incomeToday = world.finances.income_today;
    aim.demolitionIncome = world.finances.demolition_income_today;
    aim.buildings = world.objects()->CountOfType(object::kBuildingClass);
    aim.scenery = world.objects()->CountOfType(object::kSceneryClass);
}

// ---- The tool modes: argument 10 x mode + variant ----

bool SuitsToolMode(const world::World& world, std::int32_t mode, std::int32_t variant, object::TileCoord tile) {
    const object::Grid& grid = *world.grid();
    const std::uint32_t flags = grid.CellAt(tile.column, tile.row).flags;
    if (mode == kModeDozer) {
        // Starts from bare ground with nothing to remove. Variant 0 then gets its one removable
        // thing from DriveToolAim, and other variants click where nothing should happen.
        return (flags & kOpenBit) != 0 && BlockEmpty(grid, tile) && (flags & (kGrassBits | kPavementBit)) == 0 &&
               !DozerCanRemoveAt(world, static_cast<std::int32_t>(tile.column), static_cast<std::int32_t>(tile.row));
    }
    if (mode == kModeSendStaff) {
        // An order that should be accepted needs the walk bit, no block bit and an empty
        // neighbourhood. For a refusal, a missing walk bit is enough, whatever stands on the tile.
        if (variant == 0) {
            return (flags & kWalkBit) != 0 && (flags & kBlockBit) == 0 && BlockEmpty(grid, tile);
        }
        return (flags & kWalkBit) == 0;
    }
    return (flags & kOpenBit) != 0 && BlockEmpty(grid, tile);
}

void DriveToolAim(std::int32_t argument) {
    GUIManager* gui = Gameplay();
    const std::int32_t mode = argument / 10;
    const std::int32_t variant = argument % 10;
    // The sign needs its own test because division truncates toward zero: -5 / 10 gives 0, which
    // could pass for a real mode number.
    if (gui == nullptr || argument < 0 || gui->CurrentMode() != mode || gui->Mode() == nullptr || !ZoomIsOne()) {
        foundation::LogPrint("autotest: FAILED GuiModeClickAim needs gameplay, the mode entered and zoom scale 1");
        return;
    }
    world::World& world = *game::GetWorld();
    ClickAim aim;
    aim.argument = argument;
    aim.mode = mode;
    aim.variant = variant;
    // Following needs no particular tile, so this branch skips the scan and Record. The snapshot's
    // money and counts stay zero, and the Check for this variant reads only the followed object.
    if (mode == kModeDefault && variant == 2) {
        const std::vector<object::Base*> guests = world.objects()->GetObjectsOfType(kGuestClass);
        if (guests.empty()) {
            gToolAim.Check(false, "no guest to follow");
            return;
        }
        gui->SetFollowObject(guests.front()->id);
        aim.x = kAimX;
        aim.y = kAimY;
        aim.followed = guests.front()->id;
    } else {
        // The release is sought around x 560 and the press around x 400, so that the two points
        // normally lie far apart and the Check can tell a kept press point from one overwritten by
        // the release.
        const std::int32_t x0 = mode == kModeDefault && variant == 1 ? kAimXDragEnd : kAimX;
        const std::optional<Point> point = NearestSuitingPoint(
            x0, [&](object::TileCoord tile) { return SuitsToolMode(world, mode, variant, tile); });
        if (!point) {
            const std::string detail = "no tile for arg " + std::to_string(argument);
            gToolAim.Check(false, detail.c_str());
            return;
        }
        // Must come before the grass bit is set below. The stored flags then lack that bit, and
        // the Check's equality test passes only if the click cleared it again.
        Record(aim, world, *point);
        if (mode == kModeDozer && variant == 0) {
            world.grid()->CellAt(point->tile.column, point->tile.row).flags |= kDozerGrass;
        }
        // Needed for the press and release comparisons of the default mode. It stays at its
        // default value when the pixel has no world point.
        if (const std::optional<object::WorldPoint> at = WindowPointToWorld(point->x, point->y)) {
            aim.worldPoint = *at;
        }
    }
    // The same Aim goes into both stores; a repeated argument replaces its earlier record.
    gToolPending = aim;
    gToolRecords[argument] = aim;
    MovePointer(aim.x, aim.y);
    gToolAim.Bump();
}

void DriveToolCheck(std::int32_t argument) {
    GUIManager* gui = Gameplay();
    if (gui == nullptr) {
        foundation::LogPrint("autotest: FAILED GuiModeClickCheck needs gameplay");
        return;
    }
    std::vector<std::string> failed;
    // Collects failures instead of stopping at the first, so one run names every mismatch.
    const auto expect = [&failed](bool passed, const char* name) {
        if (!passed) {
            failed.emplace_back(name);
        }
    };
    const std::int32_t mode = argument / 10;
    const std::int32_t variant = argument % 10;
    // The camera mode is handled before the pending test because its Check needs no Aim: it looks
    // only at the mode and the radar afterwards.
    if (mode == kModeCamera) {
        expect(gui->CurrentMode() == kModeDefault, "mode");
        expect(gui->RadarShown(), "photo flag");
    } else {
        if (!gToolPending || gToolPending->argument != argument) {
            foundation::LogPrint("autotest: FAILED GuiModeClickCheck without a matching Aim");
            return;
        }
        const ClickAim aim = *gToolPending;
        const world::World& world = *game::GetWorld();
        const std::optional<object::TileCoord> under = TileUnderCursor();
        const bool on_tile = under && under->column == aim.tile.column && under->row == aim.tile.row;
        if (mode == kModeDozer) {
            // The cast gives null if the click left the mode. Each later test therefore repeats
            // the null check and fails by name instead of dereferencing it.
            const auto* dozer = dynamic_cast<const GuiModeDozer*>(gui->Mode());
            const std::uint32_t flags = world.grid()->CellAt(aim.tile.column, aim.tile.row).flags;
            // Variant 0 must bring in exactly 5, booked as demolition income alone: with 20 before
            // the click, 25 is expected after it, while the general income stays as it was. Other
            // variants must leave both unchanged.
            const float demolished = aim.demolitionIncome + (variant == 0 ? 5.0f : 0.0f);
            expect(gui->CurrentMode() == kModeDozer && dozer != nullptr, "mode");
            expect(flags == aim.flags, "tile flags");
            expect(world.finances.income_today == aim.incomeToday, "income");
            expect(world.finances.demolition_income_today == demolished, "demolish income");
            expect(on_tile && dozer != nullptr && dozer->tile.column == aim.tile.column &&
                       dozer->tile.row == aim.tile.row,
                   "tile under the cursor");
            expect(dozer != nullptr && dozer->overMap, "over the map");
            // Even after a successful removal the mode must have looked at the tile again, because
            // the thing that made it removable is now gone.
            expect(dozer != nullptr && !dozer->removable, "removable after the click");
        } else if (mode == kModeSendStaff) {
            // A sent order ends the mode, so the return to the default mode is all that can be
            // tested here. A refusal keeps the mode alive and its fields readable.
            if (variant == 0) {
                expect(gui->CurrentMode() == kModeDefault, "mode (order sent)");
            } else {
                const auto* send = dynamic_cast<const GuiModeSendStaff*>(gui->Mode());
                expect(gui->CurrentMode() == kModeSendStaff && send != nullptr, "mode (order refused)");
                expect(on_tile && send != nullptr && send->tile.column == aim.tile.column &&
                           send->tile.row == aim.tile.row,
                       "tile under the cursor");
                expect(send != nullptr && !send->canDirect, "cannot direct");
                expect(send != nullptr && send->overMap, "over the map");
            }
        } else if (mode == kModeDefault) {
            const auto* mode_default = dynamic_cast<const GuiModeDefault*>(gui->Mode());
            if (variant == 0) {
                expect(gui->CurrentMode() == kModeDefault && mode_default != nullptr, "mode");
                expect(mode_default != nullptr && mode_default->pressed, "pressed");
                expect(mode_default != nullptr && mode_default->dragging, "dragging");
                expect(mode_default != nullptr && Near(mode_default->pressPoint, aim.worldPoint), "press point");
                // The flag must be off while the drag lasts and on again after the release, which
                // variant 1 checks.
                expect(!gui->RadarClicksEnabled(), "bar flag during the drag");
            } else if (variant == 1) {
                // Variant 0's record holds the aimed press point. If that Aim never ran, the
                // lookup finds nothing and "press point kept" fails.
                const auto press = gToolRecords.find(kModeDefault * 10);
                expect(gui->CurrentMode() == kModeDefault && mode_default != nullptr, "mode");
                expect(mode_default != nullptr && !mode_default->dragging, "drag ended");
                expect(mode_default != nullptr && Near(mode_default->releasePoint, aim.worldPoint), "release point");
                expect(mode_default != nullptr && press != gToolRecords.end() &&
                           Near(mode_default->pressPoint, press->second.worldPoint),
                       "press point kept");
                expect(gui->RadarClicksEnabled(), "bar flag after the release");
            } else {
                // An id of -1 means nobody is followed; the Aim had set a real guest's id.
                expect(gui->FollowObject() == -1, "followed object dropped");
            }
        } else {
            // For the remaining tool modes only two things are verified: the click did not leave
            // the mode, and the pointer is on the aimed tile.
            expect(gui->CurrentMode() == mode, "mode");
            expect(on_tile, "tile under the cursor");
        }
    }
    const std::string detail = "arg=" + std::to_string(argument) + " failed: " + Join(failed) + "gui mode " +
                               std::to_string(gui->CurrentMode());
    gToolCheck.Check(failed.empty(), detail.c_str());
}

// ---- The placement modes: argument 10 x variant + mode ----

struct PlaceState {
    const content::SceneryDefinition* scenery = nullptr;
    const content::BuildingDefinition* building = nullptr;
    render::SpriteInstance* preview = nullptr;
    bool fromFirst = false;
};

// Surface modes share the scenery field, so callers need the mode number to tell them apart. A
// mode that is none of the three yields an empty state.
PlaceState PlaceStateOf(const GUIManager& gui) {
    PlaceState state;
    if (const auto* mode = dynamic_cast<const GuiModePlaceBuilding*>(gui.Mode())) {
        state.building = mode->Definition();
        state.preview = mode->Preview();
        state.fromFirst = true;
    } else if (const auto* mode = dynamic_cast<const GuiModePlaceScenery*>(gui.Mode())) {
        state.scenery = mode->Definition();
        state.preview = mode->Preview();
    } else if (const auto* mode = dynamic_cast<const GuiModePlaceSurface*>(gui.Mode())) {
        state.scenery = mode->Definition();
        state.preview = mode->Preview();
    }
    return state;
}

// Whether the mode would accept a click on the tile: the footprint test at
// the origin for buildings and scenery (with the cash for scenery, as the
// mode decides its sound), the surface rule for grass and pavement.
bool PlaceAccepts(const world::World& world, std::int32_t mode, const PlaceState& state, object::TileCoord tile) {
    // Width and height depend on the rotation, so the test must use the preview's direction;
    // without a preview, direction 0 is assumed.
    const std::int32_t direction = state.preview != nullptr ? state.preview->direction : 0;
    const object::Grid& grid = *world.grid();
    if (mode == kModePlaceBuilding) {
        if (state.building == nullptr) {
            return false;
        }
        const object::TileCoord origin = FootprintOrigin(grid.width(), grid.height(), tile, state.building->width,
                                                         state.building->height, direction);
        return CanPlaceBuildingAt(world, *state.building, static_cast<std::int32_t>(origin.column),
                                  static_cast<std::int32_t>(origin.row), direction);
    }
    if (state.scenery == nullptr) {
        return false;
    }
    if (mode == kModePlaceScenery) {
        const object::TileCoord origin = FootprintOrigin(grid.width(), grid.height(), tile, state.scenery->width,
                                                         state.scenery->height, direction);
        return CanPlaceSceneryAt(world, *state.scenery, static_cast<std::int32_t>(origin.column),
                                 static_cast<std::int32_t>(origin.row), direction);
    }
    // A surface covers the pointed tile alone, so no footprint origin is worked out.
    return CanTakeSurface(world, *state.scenery, static_cast<std::int32_t>(tile.column),
                          static_cast<std::int32_t>(tile.row));
}

// Returns 0 when nothing is selected, which the Check treats as a click that spends nothing.
std::int32_t PriceOf(const PlaceState& state) {
    if (state.building != nullptr) {
        return state.building->build_cost;
    }
    return state.scenery != nullptr ? state.scenery->cost : 0;
}

void DrivePlaceAim(std::int32_t argument) {
    GUIManager* gui = Gameplay();
    // The digits are swapped compared with the tool modes: here the last digit is the mode and the
    // tens are the variant, so this coding works only for mode numbers below 10.
    const std::int32_t mode = argument % 10;
    const std::int32_t variant = argument / 10;
    const bool placement = mode == kModePlaceScenery || mode == kModePlaceBuilding || mode == kModePlacePavement ||
                           mode == kModePlaceGrass;
    if (gui == nullptr || argument < 0 || !placement || variant > 4 || gui->CurrentMode() != mode ||
        gui->Mode() == nullptr || !ZoomIsOne()) {
        foundation::LogPrint(
            "autotest: FAILED GuiModesPlaceClickAim needs gameplay, the mode entered and zoom scale 1");
        return;
    }
    world::World& world = *game::GetWorld();
    const PlaceState state = PlaceStateOf(*gui);
    const bool want_refusal = variant == 1;
    const std::optional<Point> point = NearestSuitingPoint(kAimX, [&](object::TileCoord tile) {
        // One comparison serves both wishes: variant 1 keeps tiles the mode refuses, the others
        // keep tiles it accepts. The search runs before variant 2 empties the cash, so the tile
        // found there is one that was accepted with the money still in place.
        return PlaceAccepts(world, mode, state, tile) != want_refusal;
    });
    if (!point) {
        const std::string detail = "no tile for mode=" + std::to_string(mode) + " variant=" + std::to_string(variant);
        gPlaceAim.Check(false, detail.c_str());
        return;
    }
    ClickAim aim;
    aim.argument = argument;
    aim.mode = mode;
    aim.variant = variant;
    // Saved before variant 2 sets the cash to zero. Record runs after that, so aim.cash is then 0
    // and the Check expects it to stay 0, while this field keeps the amount to give back.
    aim.restoreCash = world.player()->cash;
    if (variant == 2) {
        world.player()->cash = 0.0f;
    }
    Record(aim, world, *point);
    aim.price = PriceOf(state);
    aim.direction = state.preview != nullptr ? state.preview->direction : 0;
    if (state.preview != nullptr) {
        const std::int32_t count = state.preview->DirectionCount();
        // Buildings pass the direction count of animation 0 as the third argument; the other modes
        // pass the preview's full count twice.
        aim.turnedDirection = StepPreviewDirection(
            aim.direction, count, state.fromFirst ? state.preview->AnimationDirectionCount(0) : count, 1);
    }
    // Keeps both possible outcomes: a paid placement must move the mode's last placement to this
    // origin, and any other click must leave the old value.
    if (const auto* scenery = dynamic_cast<const GuiModePlaceScenery*>(gui->Mode())) {
        aim.lastPlaced = scenery->LastPlaced();
        const object::Grid& grid = *world.grid();
        aim.origin = FootprintOrigin(grid.width(), grid.height(), point->tile, scenery->Definition()->width,
                                     scenery->Definition()->height, aim.direction);
    }
    gPlacePending = aim;
    MovePointer(aim.x, aim.y);
    gPlaceAim.Bump();
}

void DrivePlaceCheck(std::int32_t argument) {
    GUIManager* gui = Gameplay();
    if (gui == nullptr || !gPlacePending || gPlacePending->argument != argument) {
        foundation::LogPrint("autotest: FAILED GuiModesPlaceClickCheck without a matching Aim");
        return;
    }
    const ClickAim aim = *gPlacePending;
    // Cleared before the checks run, so a second Check needs a new Aim even if this one fails. A
    // mismatched argument has already returned above and leaves the Aim pending.
    gPlacePending.reset();
    world::World& world = *game::GetWorld();
    const std::int32_t mode = aim.mode;
    const std::int32_t variant = aim.variant;
    // Only variants 0 and 4 should buy something, and only at a price of 1 or more. With a price
    // of 250 and 1000 in cash, 750 must remain and the day's costs must grow by 250. At price 0 no
    // payment, paint or new object is expected.
    const bool spends = (variant == 0 || variant == 4) && aim.price >= 1;
    const float price = spends ? static_cast<float>(aim.price) : 0.0f;
    const bool building = mode == kModePlaceBuilding;
    const bool surface = mode == kModePlaceGrass || mode == kModePlacePavement;
    std::vector<std::string> failed;
    const auto expect = [&failed](bool passed, const char* name) {
        if (!passed) {
            failed.emplace_back(name);
        }
    };
    const std::uint32_t flags = world.grid()->CellAt(aim.tile.column, aim.tile.row).flags;
    if (surface) {
        // Painting may only add bits: the expected value is the old flags with the surface's bits
        // set, so losing any other bit fails too.
        const std::uint32_t painted = mode == kModePlaceGrass ? kGrassBits : (kPavementBit | kPavementMark);
        expect(flags == (spends ? (aim.flags | painted) : aim.flags), "tile flags");
    }
    const world::Finances& money = world.finances;
    expect(world.player()->cash == aim.cash - price, "cash");
    expect(money.costs_today == aim.costsToday + price, "costs today");
    // Grass and pavement are booked as scenery costs; buildings go to the construction total
    // instead.
    expect(money.scenery_cost_today == aim.sceneryCosts + (building ? 0.0f : price), "scenery costs");
    expect(money.construction_cost_today == aim.constructCosts + (building ? price : 0.0f), "construct costs");
    const std::int32_t built = aim.built + (building && spends ? 1 : 0);
    expect(world.statistics.buildings_constructed == built, "buildings constructed");
    const std::uint32_t buildings = world.objects()->CountOfType(object::kBuildingClass);
    if (building) {
        expect(buildings == aim.buildings + (spends ? 1u : 0u), "building objects");
    }
    // A building click ends the mode both when it succeeds and when the cash is missing. Holding
    // shift (variant 4), a refused tile and a turn keep it, and the scenery and surface modes stay
    // in every variant.
    const bool leaves = building && (variant == 0 || variant == 2);
    expect(gui->CurrentMode() == (leaves ? kModeDefault : mode), "mode");
    const std::uint32_t scenery = world.objects()->CountOfType(object::kSceneryClass);
    expect(scenery == aim.scenery + (mode == kModePlaceScenery && spends ? 1u : 0u), "scenery objects");
    const std::optional<object::TileCoord> under = TileUnderCursor();
    expect(under && under->column == aim.tile.column && under->row == aim.tile.row, "tile under the cursor");
    if (mode == kModePlaceScenery) {
        const auto* scenery_mode = dynamic_cast<const GuiModePlaceScenery*>(gui->Mode());
        const object::TileCoord expected = spends ? aim.origin : aim.lastPlaced;
        expect(scenery_mode != nullptr && scenery_mode->LastPlaced().column == expected.column &&
                   scenery_mode->LastPlaced().row == expected.row,
               "last placement");
    }
    if (variant == 3) {
        // The preview is fetched again from the live mode; the Aim kept only the direction number
        // expected after one turn.
        const render::SpriteInstance* preview = PlaceStateOf(*gui).preview;
        expect(preview != nullptr && preview->direction == aim.turnedDirection, "direction");
    }
    // Runs before the cash is given back below, so the line shows the amount the click really
    // left. Text beyond the buffer is cut off by snprintf.
    if (!failed.empty()) {
        const render::MapView* view = game::GetMapView();
        char line[320];
        std::snprintf(line, sizeof line,
                      "click check mode=%d variant=%d tile=%u,%u view=%d,%d cost=%d flags %08x -> %08x cash %g -> %g "
                      "built %d -> %d buildings %u -> %zu gui mode %d",
                      mode, variant, aim.tile.column, aim.tile.row,
                      view != nullptr ? static_cast<int>(view->camera.camera_x) : 0,
                      view != nullptr ? static_cast<int>(view->camera.camera_y) : 0, aim.price, aim.flags, flags,
                      static_cast<double>(aim.cash), static_cast<double>(world.player()->cash), aim.built,
                      world.statistics.buildings_constructed, aim.buildings, static_cast<std::size_t>(buildings),
                      gui->CurrentMode());
        foundation::LogPrint("autotest: %s", line);
    }
    // Undoes the emptied cash whether or not the checks passed, so later tests start with the
    // player's money. It has to follow the cash comparison above.
    if (variant == 2) {
        world.player()->cash = aim.restoreCash;
    }
    const std::string detail =
        "mode=" + std::to_string(mode) + " variant=" + std::to_string(variant) + " failed: " + Join(failed);
    gPlaceCheck.Check(failed.empty(), detail.c_str());
}

// ---- The scenery panel's pick: argument the step n ----

void DriveSceneryPick(std::int32_t step) {
    GUIManager* gui = Gameplay();
    auto* mode = gui != nullptr ? dynamic_cast<GuiModePlaceScenery*>(gui->Mode()) : nullptr;
    if (mode == nullptr || gui->CurrentMode() != kModePlaceScenery || step <= 0 || mode->Definition() == nullptr) {
        foundation::LogPrint("autotest: FAILED GuiModesPlaceSceneryPick needs the scenery mode and a step");
        return;
    }
    const std::vector<content::SceneryDefinition>& entries = game::GetWorld()->params()->scenery;
    const auto count = static_cast<std::int64_t>(entries.size());
    const std::string& sprite = mode->Definition()->sprite;
    // Walks the list in strides and wraps: with 10 entries, entry 7 and step 3 it tries 0, 3, 6
    // and so on. A step sharing a factor with the count reaches only part of the list; step 5 here
    // alternates between 2 and 7. An empty list never enters the loop, so there is no modulo by
    // zero.
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::int64_t index = (mode->EntryIndex() + i * step) % count;
        // An entry with the same sprite would be useless, because DriveSceneryPicked recognises
        // the switch by a changed sprite name.
        if (entries[static_cast<std::size_t>(index)].sprite == sprite) {
            continue;
        }
        SceneryPick pick;
        pick.index = static_cast<std::int32_t>(index);
        // Copied as a string so that the old name survives when the mode changes its preview.
        pick.oldSprite = mode->Preview() != nullptr ? std::string(mode->Preview()->SpriteName()) : std::string();
        if (mode->Preview() != nullptr) {
            // Set to a non-zero direction on purpose: the later check wants 0, and a preview
            // already at 0 would pass without having been reset.
            mode->Preview()->direction = 1;
        }
        gPick = pick;
        // The mode is not changed directly. The index travels through the GUI's script value, and
        // following it is the behaviour under test.
        gui->SetScriptValue(5, pick.index);
        gSceneryPick.Bump();
        return;
    }
    gSceneryPick.Check(false, "no scenery with another sprite");
}

// Ignores its argument and leaves the pick in place, so it can run again after one Pick.
void DriveSceneryPicked(std::int32_t) {
    GUIManager* gui = Gameplay();
    const auto* mode = gui != nullptr ? dynamic_cast<const GuiModePlaceScenery*>(gui->Mode()) : nullptr;
    if (mode == nullptr || !gPick) {
        foundation::LogPrint("autotest: FAILED GuiModesPlaceSceneryPicked needs the scenery mode after Pick");
        return;
    }
    const SceneryPick pick = *gPick;
    const content::SceneryDefinition& entry =
        game::GetWorld()->params()->scenery[static_cast<std::size_t>(pick.index)];
    const render::SpriteInstance* preview = mode->Preview();
    std::vector<std::string> failed;
    if (mode->EntryIndex() != pick.index) {
        failed.emplace_back("id ");
    }
    // Compares addresses: the mode must point at the list's own element, and an equal copy would
    // fail.
    if (mode->Definition() != &entry) {
        failed.emplace_back("definition ");
    }
    // A missing preview fails both this test and the sprite test below.
    if (preview == nullptr || preview->direction != 0) {
        failed.emplace_back("direction ");
    }
    if (preview == nullptr || preview->SpriteName() == pick.oldSprite) {
        failed.emplace_back("sprite ");
    }
    std::string names;
    for (const std::string& name : failed) {
        names += name;
    }
    const std::string detail = "id=" + std::to_string(pick.index) + " failed: " + names + " sprite=" + entry.sprite +
                               " preview=" + (preview != nullptr ? std::string(preview->SpriteName()) : std::string("(null)"));
    gSceneryPicked.Check(failed.empty(), detail.c_str());
}

}  // namespace

std::optional<ClickAim> PendingToolClickAim() { return gToolPending; }
std::optional<ClickAim> PendingPlaceClickAim() { return gPlacePending; }

void InstallToolClickDrivers() {
    // Old records must go too, or a release check could be matched with a press from before the
    // install.
    gToolPending.reset();
    gToolRecords.clear();
    foundation::SetCounterDriver(kCounterGuiModeClickAim, &DriveToolAim);
    foundation::SetCounterDriver(kCounterGuiModeClickCheck, &DriveToolCheck);
}

void InstallPlaceClickDrivers() {
    gPlacePending.reset();
    gPick.reset();
    foundation::SetCounterDriver(kCounterPlaceClickAim, &DrivePlaceAim);
    foundation::SetCounterDriver(kCounterPlaceClickCheck, &DrivePlaceCheck);
    foundation::SetCounterDriver(kCounterPlaceSceneryPick, &DriveSceneryPick);
    foundation::SetCounterDriver(kCounterPlaceSceneryPicked, &DriveSceneryPicked);
}

}  // namespace tdm::ui
