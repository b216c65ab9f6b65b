// The factory rows of the tool modes, and the none, paint, dozer and
// send-staff modes with the send-staff target query.
#include "ui/modes/ToolModes.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "building/Building.h"
#include "building/Scenery.h"
#include "content/SceneryDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "ui/input/Cursor.h"
#include "ui/manager/GUIManager.h"
#include "ui/modes/ModeCounters.h"
#include "ui/modes/PlaceModeSupport_internal.h"
#include "ui/modes/PreviewGeometry.h"
#include "ui/placement/PlacementOperations.h"
#include "world/World.h"

namespace tdm::ui {
namespace {

// Shared by the modes below. The query counter is bumped where a tile is tested: directly in the
// dozer's pointer call, but inside QuerySendStaffTarget for send staff, so a pointer that is over
// no tile adds nothing there.
foundation::Counter gToolUpdate(kCounterGuiModeUpdate);
foundation::Counter gToolMouse(kCounterGuiModeMouse);
foundation::Counter gToolLifecycle(kCounterGuiModeLifecycle);
foundation::Counter gToolDraw(kCounterGuiModeToolsDraw);
foundation::Counter gToolQuery(kCounterGuiModeQuery);

constexpr std::int32_t kCursorDozer = 2;
constexpr std::int32_t kCursorDirect = 4;
constexpr std::int32_t kCursorNoDirect = 5;
constexpr std::int32_t kCursorTarget = 6;
constexpr std::uint32_t kWalkable = 0x80000000u;
constexpr std::uint8_t kClassScenery = 1;
constexpr std::uint8_t kClassBuilding = 2;
constexpr std::uint8_t kClassGuest = 3;

// Only `name` is upper-cased, so `wanted` has to be passed in capitals: "Builder" matches
// "BUILDER", but nothing could match a `wanted` of "Builder". A null name matches nothing.
bool SameName(const char* name, std::string_view wanted) {
    if (name == nullptr) {
        return false;
    }
    const std::string_view have(name);
    if (have.size() != wanted.size()) {
        return false;
    }
    for (std::size_t i = 0; i < have.size(); ++i) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, which a plain char above 127 can become.
        if (std::toupper(static_cast<unsigned char>(have[i])) != static_cast<unsigned char>(wanted[i])) {
            return false;
        }
    }
    return true;
}

bool HasJob(const building::Building& building) {
    return building.HasBuildJob() || building.HasDemolishJob();
}

// Null stands for no object, another class, or a failed cast, so callers need a single null test
// before they read building fields.
const building::Building* AsBuilding(const object::Base* object) {
    return object != nullptr && object->type == kClassBuilding
               ? dynamic_cast<const building::Building*>(object)
               : nullptr;
}

// Each object on the tile that passes the test becomes the target (the last one wins).
template <class Test>
void TakeLastOnTile(world::World& world, object::TileCoord tile, SendStaffTarget& out, Test test) {
    // The cell holds ids, not pointers, so an id the manager no longer knows is skipped. When
    // nothing passes the test, `out` keeps what an earlier step put there.
    for (const std::int32_t id : world.grid()->CellAt(tile.column, tile.row).objects) {
        const object::Base* object = world.objects()->FindById(id);
        if (object != nullptr && test(*object)) {
            out.targetFound = true;
            out.canDirect = true;
            out.target = id;
        }
    }
}

// Takes a reference, so unlike AsBuilding it has no null case on the way in; the result can still
// be null.
const building::Scenery* AsScenery(const object::Base& object) {
    return object.type == kClassScenery ? dynamic_cast<const building::Scenery*>(&object) : nullptr;
}

void Highlight(GUIManager& manager, object::TileCoord tile, bool green) {
    manager.DrawTileOutline(tile.column, tile.row,
                            green ? PackScreenColour(0, 255, 0) : PackScreenColour(255, 0, 0));
}

bool OverMap(GUIManager& manager) {
    return !manager.IsPointerOverGui(true);
}

}  // namespace

// ---- The factory.

std::unique_ptr<GuiMode> CreateToolMode(std::int32_t number, GUIManager& manager) {
    switch (number) {
        case kModePaint:
            return std::make_unique<GuiModePaint>(manager);
        case kModeCamera:
            return std::make_unique<GuiModeCamera>(manager);
        case kModeDefault:
            return std::make_unique<GuiModeDefault>(manager);
        case kModeNone:
            return std::make_unique<GuiModeNone>(manager);
        case kModeSendStaff:
            return std::make_unique<GuiModeSendStaff>(manager);
        case kModeDozer:
            return std::make_unique<GuiModeDozer>(manager);
        default:
            return nullptr;
    }
}

namespace {

// Binds the mode number at compile time, which gives every factory row its own function taking
// just the manager. A number installed below also needs a case in CreateToolMode, or its row would
// produce null.
template <std::int32_t Number>
std::unique_ptr<GuiMode> MakeToolMode(GUIManager& manager) {
    return CreateToolMode(Number, manager);
}

}  // namespace

bool InstallToolModes() {
    SetGuiModeMaker(kModePaint, &MakeToolMode<kModePaint>);
    SetGuiModeMaker(kModeCamera, &MakeToolMode<kModeCamera>);
    SetGuiModeMaker(kModeDefault, &MakeToolMode<kModeDefault>);
    SetGuiModeMaker(kModeNone, &MakeToolMode<kModeNone>);
    SetGuiModeMaker(kModeSendStaff, &MakeToolMode<kModeSendStaff>);
    SetGuiModeMaker(kModeDozer, &MakeToolMode<kModeDozer>);
    return true;
}

// ---- None and paint.

void GuiModeNone::Update(float) {}

void GuiModePaint::Update(float dt) {
    gToolUpdate.Bump();
    // Runs before the early returns, so the notice keeps scrolling while nothing is painted.
    manager_.ScrollNewMessage(dt);
    const std::int32_t left = LeftButton();
    // Held counts as well as pressed, so dragging paints each tile the cursor is on at an update.
    if ((left != kPressed && left != kHeld) || manager_.IsPointerOverGui(true)) {
        return;
    }
    const Cursor* cursor = game::GetCursor();
    object::Grid* grid = game::GameContext::Get().grid;
    if (cursor == nullptr || grid == nullptr) {
        return;
    }
    const auto [x, y] = cursor->GetScaledPosition();
    const std::optional<object::TileCoord> tile = ScaledPointToTile(x, y);
    if (tile) {
        // The whole word is replaced, not merged, so bits that were set before are lost. The value
        // is read again at each update, and a negative one wraps: -1 is stored as 0xFFFFFFFF.
        grid->CellAt(tile->column, tile->row).flags = static_cast<std::uint32_t>(manager_.ScriptValue(3));
    }
}

// ---- Dozer.

void GuiModeDozer::Enter() {
    removable = false;
}

void GuiModeDozer::Exit() {
    gToolLifecycle.Bump();
    manager_.SetButtonLatch("SceneryDozer", false);
}

void GuiModeDozer::DrawWorld() {
    gToolDraw.Bump();
    // `tile` keeps its last value after the pointer leaves the map, so this test is what stops an
    // outline on the old tile.
    if (overMap) {
        DrawIntoWorld([&] { Highlight(manager_, tile, removable); });
    }
}

bool GuiModeDozer::OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t) {
    gToolMouse.Bump();
    gToolQuery.Bump();
    const std::optional<object::TileCoord> under = WindowPointToTile(x, y);
    const world::World* world = PlacementWorld();
    if (under) {
        tile = *under;
    }
    // The order matters: the world is dereferenced only after both the tile and the world are
    // known to exist. Without either, the answer is false.
    removable =
        under.has_value() && world != nullptr &&
        DozerCanRemoveAt(*world, static_cast<std::int32_t>(tile.column), static_cast<std::int32_t>(tile.row));
    overMap = under.has_value() && OverMap(manager_);
    SetCursorShape(overMap ? kCursorDozer : kCursorNormal);
    if (left == kPressed) {
        // `removable` is not asked here. A press on tile (12, 7) that can't be removed still
        // queues Dozer{12, 7}, and only the sample differs.
        if (overMap) {
            PushModeCommand(manager_, game::commands::Dozer{static_cast<std::int32_t>(tile.column),
                                                            static_cast<std::int32_t>(tile.row)});
        }
        // Outside the map test, so a press off the map or over the GUI plays "click_bad_01" and
        // queues nothing.
        PlayModeSample(manager_, overMap && removable ? "Cash" : "click_bad_01");
    }
    if (KeyState(kKeyEscape) == kPressed) {
        manager_.SlideDialog("SceneryPanel", 2, 1.0f, 0);
        manager_.RequestMode(kModeDefault);
    }
    return false;
}

// ---- Send staff.

SendStaffTarget QuerySendStaffTarget(world::World& world, const char* name, object::TileCoord tile) {
    // The tile's flags give a first answer, then the branch for the staff name may replace it with
    // an object. `target` stays -1 unless an object was taken, and a name that matches no branch
    // returns the flags' answer alone.
    gToolQuery.Bump();
    SendStaffTarget out;
    const std::uint32_t flags = world.grid()->CellAt(tile.column, tile.row).flags;
    // Flags of 0x80000000 give true; 0x80000010 gives false because the blocking bit is set too.
    out.canDirect = (flags & kWalkable) != 0 && (flags & kDozerBlockingNeighbour) == 0;
    // Overrides the flags' answer, so a staff member can be sent to an object even when its tile
    // can't be walked on.
    const auto take = [&out](const object::Base& object) {
        out.targetFound = true;
        out.canDirect = true;
        out.target = object.id;
    };
    // Only the front of the list counts: if it is not a building, AsBuilding gives null and later
    // entries are not tried.
    const auto first_of = [](const std::vector<object::Base*>& list) {
        return list.empty() ? nullptr : list.front();
    };
    if (SameName(name, "BUILDER")) {
        const building::Building* building = AsBuilding(first_of(world.objects()->GetPickableObjects()));
        if (building != nullptr && HasJob(*building)) {
            take(*building);
        }
    } else if (SameName(name, "CLEANER")) {
        const building::Building* building = AsBuilding(first_of(world.objects()->GetPickableObjects()));
        // The definition is tested for null before its behaviour is read. A toilet that still has
        // a build or demolish job is passed over.
        if (building != nullptr && !HasJob(*building) && building->definition != nullptr &&
            building->definition->behavior == building::behaviours::kToilet) {
            take(*building);
        }
        // Runs after the building test, so matching scenery on the tile replaces a toilet taken
        // above.
        TakeLastOnTile(world, tile, out, [](const object::Base& object) {
            const building::Scenery* scenery = AsScenery(object);
            return scenery != nullptr && scenery->definition != nullptr && scenery->definition->clean != 0 &&
                   !scenery->vandalised;
        });
    } else if (SameName(name, "SECURITYGUARD") || SameName(name, "LIFEG_F") || SameName(name, "LIFEG_M") ||
               SameName(name, "REP_M") || SameName(name, "REP_F")) {
        TakeLastOnTile(world, tile, out,
                       [](const object::Base& object) { return object.type == kClassGuest; });
    } else if (SameName(name, "MECHANIC")) {
        // Reads the visible list, where the builder and cleaner read the pickable one. Any
        // building without a job will do, and matching scenery on the tile then replaces it.
        const building::Building* building = AsBuilding(first_of(world.objects()->GetVisibleObjects()));
        if (building != nullptr && !HasJob(*building)) {
            take(*building);
        }
        TakeLastOnTile(world, tile, out, [](const object::Base& object) {
            const building::Scenery* scenery = AsScenery(object);
            return scenery != nullptr && scenery->definition != nullptr &&
                   (scenery->definition->repair != 0 || scenery->definition->water != 0);
        });
    }
    return out;
}

void GuiModeSendStaff::Enter() {
    gToolLifecycle.Bump();
    const object::Manager* objects = game::GetObjectManager();
    const std::int32_t id = manager_.ScriptValue(9);
    // An id that finds no object, or a missing manager, becomes -1, which OnPointer treats as no
    // member without a lookup.
    staffId = objects != nullptr && objects->FindById(id) != nullptr ? id : -1;
}

void GuiModeSendStaff::DrawWorld() {
    gToolDraw.Bump();
    if (overMap) {
        DrawIntoWorld([&] { Highlight(manager_, tile, canDirect); });
    }
}

bool GuiModeSendStaff::OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t) {
    gToolMouse.Bump();
    const std::optional<object::TileCoord> under = WindowPointToTile(x, y);
    world::World* world = PlacementWorld();
    if (under) {
        tile = *under;
    }
    // The member may have gone since the mode began: then the order carries -1.
    const object::Base* member =
        world != nullptr && staffId != -1 ? world->objects()->FindById(staffId) : nullptr;
    SendStaffTarget found;
    if (under && world != nullptr) {
        // Skipped without a tile or a world; `found` then keeps its defaults, so nothing can be
        // directed and the target is -1.
        found = QuerySendStaffTarget(*world, member != nullptr ? member->name : "", tile);
    }
    canDirect = found.canDirect;
    targetFound = found.targetFound;
    overMap = under.has_value() && OverMap(manager_);
    // The target is tested before canDirect because finding one also sets canDirect; the other way
    // round, the target shape would never show.
    SetCursorShape(!overMap      ? kCursorNormal
                   : targetFound ? kCursorTarget
                   : canDirect   ? kCursorDirect
                                 : kCursorNoDirect);
    bool leave = KeyState(kKeyEscape) == kPressed;
    if (left == kPressed && overMap) {
        const auto staff_id = game::CommandObjectId::FromObject(member != nullptr ? member->id : -1);
        // A found object wins over the ground: its id is sent, and the world point is worked out
        // only when there is none.
        if (found.target != -1) {
            PushModeCommand(manager_, game::commands::SendStaffTo{
                                          staff_id, game::CommandObjectId::FromObject(found.target)});
        } else {
            const std::optional<object::WorldPoint> point = WindowPointToWorld(x, y);
            const object::WorldPoint at = point.value_or(object::WorldPoint{});
            PushModeCommand(manager_, game::commands::SendStaff{staff_id, at.x, at.y, at.z});
        }
        // An order to an object always leaves the mode, since a target sets canDirect. An order to
        // ground that can't be directed is still queued, but the mode stays so the player can
        // press elsewhere.
        leave = leave || canDirect;
    }
    // Escape and a directed order in the same call meet here, so the default mode is requested
    // once.
    if (leave) {
        manager_.RequestMode(kModeDefault);
    }
    return false;
}

}  // namespace tdm::ui
