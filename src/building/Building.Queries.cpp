// What other parts ask of a building: selection, the open question, the
// lifeguard post's areas, the points where people meet it, the mean
// attraction of its commodities, the sale of the building and the test
// harness's setters.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "building/BuildingSelectionServices.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "object/BuildingServices.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "world/World.h"

namespace tdm::building {

namespace {

foundation::Counter is_selectable_counter("objects.building-is-selectable");
foundation::Counter is_open_counter("objects.building-is-open");
foundation::Counter serve_position_counter("objects.building-get-serve-position");
foundation::Counter tail_position_counter("objects.building-get-queue-tail-position");
foundation::Counter walk_point_counter("objects.building-get-walk-point");
foundation::Counter top_position_counter("objects.building-set-top-world-position");
foundation::Counter male_intensity_counter("objects.building-get-average-male-intensity");
foundation::Counter female_intensity_counter("objects.building-get-average-female-intensity");

constexpr std::int32_t kAreaMessage = 75;
constexpr std::int32_t kShowAreaMessage = 47;
constexpr std::uint8_t kGuestClass = 3;
constexpr std::int32_t kJobDialogLevel = 1;
constexpr std::int32_t kOwnDialogLevel = 2;

// Held as a plain pointer and not owned. While it is null, selecting a building does nothing.
BuildingSelection* g_selection = nullptr;

// The beach and sea states of the area access modes 0-2.
struct AreaMode {
    bool beach_open;
    bool sea_open;
};
// The mode is the index: 0 opens both, 1 the beach alone, 2 neither. An open sea with a closed
// beach has no mode.
constexpr AreaMode kAreaModes[] = {{true, true}, {true, false}, {false, false}};

// The object core's questions about a building, answered by its own queries.
const Building* BuildingOf(const object::Base& object) { return AsBuilding(&object); }

// Each answer turns the object into a building first. For an object that is none, the reply is an
// empty optional, a count of 0 or the object's own position, so the asker need not test the type.
// The class has no data, so one instance serves all buildings.
class BuildingAnswers final : public object::BuildingServices {
public:
    std::optional<std::int32_t> Behaviour(const object::Base& object) const override {
        const Building* building = BuildingOf(object);
        // A building without a definition also gets the empty answer, as the behaviour is read
        // from there.
        if (building == nullptr || building->definition == nullptr) {
            return std::nullopt;
        }
        return building->definition->behavior;
    }
    std::int32_t WalkPointCount(const object::Base& object) const override {
        const Building* building = BuildingOf(object);
        return building != nullptr ? building->WalkPointCount() : 0;
    }
    object::WorldPoint GetWalkPoint(const object::Base& object, std::int32_t index) const override {
        const Building* building = BuildingOf(object);
        return building != nullptr ? building->GetWalkPoint(index) : object.pos;
    }
    object::WorldPoint GetServePosition(const object::Base& object) const override {
        const Building* building = BuildingOf(object);
        return building != nullptr ? building->GetServePosition() : object.pos;
    }
    object::WorldPoint GetQueueTailPosition(const object::Base& object) const override {
        // The end point may lay the queue's points out anew: the building
        // itself is a live object of the manager, never a constant one.
        Building* building = const_cast<Building*>(BuildingOf(object));
        return building != nullptr ? building->GetQueueTailPosition() : object.pos;
    }
    std::optional<object::WorldPoint> EntrancePoint(const object::Base& object) const override {
        const Building* building = BuildingOf(object);
        // The stored point counts only while the entrance flag is set; otherwise the answer is
        // empty, not a leftover position.
        if (building == nullptr || !building->entrance) {
            return std::nullopt;
        }
        return building->entrance_point;
    }
    std::optional<object::GroundScene> GroundSceneOf(const object::Base& object) const override {
        // The screen rectangle is the building's own record (GetScreenRect
        // stores it): the building is a live object of the manager.
        Building* building = const_cast<Building*>(BuildingOf(object));
        // The sprite and the definition are both needed below, so a building lacking either one
        // has no ground scene.
        if (building == nullptr || building->sprite == nullptr || building->definition == nullptr) {
            return std::nullopt;
        }
        const std::array<std::int32_t, 4> rect = building->GetScreenRect();
        // The footprint sides by the rotation, as the building's own stamp takes them.
        const bool turned = (building->Rotation() & 1) != 0;
        object::GroundScene scene;
        scene.screen_rect = {rect[0], rect[1], rect[2], rect[3]};
        scene.has_build_job = building->HasBuildJob();
        scene.has_demolition_job = building->HasDemolishJob();
        scene.position = building->pos;
        // An odd rotation swaps the sides. A 3 by 2 building gives 3 and 2 at rotation 0 or 2, and
        // 2 and 3 at rotation 1 or 3.
        scene.footprint_a = turned ? building->definition->height : building->definition->width;
        scene.footprint_b = turned ? building->definition->width : building->definition->height;
        scene.instance = building->sprite;
        return scene;
    }
};

// InstallBuildingAnswers hands out this object's address, so it must live as long as the program
// does.
BuildingAnswers g_answers;

// The plain mean over the slots in use, with side 0 for men and 1 for women. A slot of intensity 0
// still counts: 30, 60 and 0 give 30.
double AverageIntensity(const content::BuildingDefinition& def, std::size_t side,
                        const std::array<content::FloatPair, kCommoditySlots>& intensity) {
    const auto slots = static_cast<std::size_t>(std::clamp<std::int32_t>(def.commodity_count, 0, kCommoditySlots));
    // Without this return, a building with no commodities would divide 0 by 0.
    if (slots == 0) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < slots; ++i) {
        sum += static_cast<double>(intensity[i][side]);
    }
    return sum / static_cast<double>(slots);
}

}  // namespace

// A definition names "None" as its menu, in any letter case, to keep the building from being
// selected.
bool Building::IsSelectable() {
    is_selectable_counter.Bump();
    return !foundation::EqualsIgnoringAsciiCase(definition->menu, "None");
}

// The two flags work independently: one opens a dialog and sets select_level, the other moves the
// camera. With both false nothing changes.
void Building::OnSelect(bool open_dialog, bool centre_view) {
    BuildingSelection* gui = GetBuildingSelection();
    if (gui == nullptr) {
        return;
    }
    if (open_dialog) {
        const char* dialog = definition->menu.c_str();
        // The building's own menu and level are the default. A job replaces both, and a build job
        // takes precedence over a demolition.
        select_level = kOwnDialogLevel;
        if (HasBuildJob()) {
            dialog = "ConstructBuilding";
            select_level = kJobDialogLevel;
        } else if (HasDemolishJob()) {
            dialog = "DemolishBuilding";
            select_level = kJobDialogLevel;
        }
        gui->OpenDialog(dialog, id);
    }
    if (centre_view) {
        gui->ResetTrackedItem();
        const auto x = static_cast<std::int32_t>(std::lround(pos.x));
        const auto y = static_cast<std::int32_t>(std::lround(pos.y));
        const float zoom = gui->ZoomScale();
        // Half the screen in world units, which shrinks as the zoom grows: a width of 1920 at zoom
        // 2 gives 480. For a building at x 1000 the camera target is then 520, which leaves the
        // building in the middle of the view.
        const auto half_width = static_cast<std::int32_t>(static_cast<float>(gui->ScreenWidth()) / (2.0f * zoom));
        const auto half_height = static_cast<std::int32_t>(static_cast<float>(gui->ScreenHeight()) / (2.0f * zoom));
        gui->SetCameraTarget(x - half_width, y - half_height);
        gui->StopScroll();
    }
}

// The plain form opens the dialog and leaves the camera where it is.
void Building::OnSelect() { OnSelect(true, false); }

// Level 0 lies below both dialog levels. Only the level changes here; a dialog that is already
// open is not closed by this call.
void Building::ReduceSelectionToHover() { select_level = 0; }

// Answers from open_status alone, without looking at the opening hours, user_closed or
// closed_for_power.
bool Building::IsOpen() const {
    is_open_counter.Bump();
    return open_status == kOpen;
}

// True only if the beach and the sea both match the mode. With the sea open and the beach closed,
// modes 0, 1 and 2 all give false. A negative influence_area means there is no area to ask about.
bool Building::IsAreaAccess(std::int32_t mode) const {
    const object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr || influence_area < 0 || mode < 0 || mode >= static_cast<std::int32_t>(std::size(kAreaModes))) {
        return false;
    }
    const AreaMode& want = kAreaModes[static_cast<std::size_t>(mode)];
    return grid->IsAreaOpen(object::kBeachAreaKind, influence_area) == want.beach_open &&
           grid->IsAreaOpen(object::kSeaAreaKind, influence_area) == want.sea_open;
}

// Writes the mode's two states into the grid and then tells guests and buildings. Without a grid
// or an area nothing is changed and nobody is told.
void Building::SetAreaAccess(std::int32_t mode) {
    object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr || influence_area < 0) {
        return;
    }
    // A mode outside the table leaves the grid as it is, but the messages below are still posted.
    if (mode >= 0 && mode < static_cast<std::int32_t>(std::size(kAreaModes))) {
        const AreaMode& set = kAreaModes[static_cast<std::size_t>(mode)];
        set.beach_open ? grid->SetAreaOpen(object::kBeachAreaKind, influence_area)
                       : grid->SetAreaClosed(object::kBeachAreaKind, influence_area);
        set.sea_open ? grid->SetAreaOpen(object::kSeaAreaKind, influence_area)
                     : grid->SetAreaClosed(object::kSeaAreaKind, influence_area);
    }
    // The posting comes after the grid is changed, so a receiver that asks the grid finds the new
    // state.
    world::World* world = game::GetWorld();
    if (world == nullptr || world->objects() == nullptr || world->messages() == nullptr) {
        return;
    }
    object::Message guests_told;
    guests_told.sender = id;
    guests_told.receiver = id;
    guests_told.type = kAreaMessage;
    // The flag is 1 only when beach and sea are both open. Mode 1, with just the beach open, sends
    // 0 like mode 2.
    guests_told.flags = mode == 0 ? 1 : 0;
    guests_told.data = influence_area;
    world->PostMessageToClassAlt(guests_told, kGuestClass);
    object::Message buildings_told;
    buildings_told.sender = id;
    buildings_told.receiver = id;
    buildings_told.type = kShowAreaMessage;
    world->PostMessageToBuildings(buildings_told);
}

object::WorldPoint Building::GetServePosition() const {
    serve_position_counter.Bump();
    return serve_point;
}

object::WorldPoint Building::GetQueueTailPosition() {
    tail_position_counter.Bump();
    // A building without a queue sends people straight to the serving point.
    if (queue == nullptr) {
        return serve_point;
    }
    QueuePoint tail;
    queue->GetTailPoint(tail);
    return {tail.x, tail.y, 0.0f};
}

// The definition's count is held between 0 and the size of its array. GetWalkPoint tests its index
// against this result and needs no other bound.
std::int32_t Building::WalkPointCount() const {
    return std::clamp<std::int32_t>(definition->walk_point_count, 0,
                                    static_cast<std::int32_t>(definition->walk_points.size()));
}

object::WorldPoint Building::GetWalkPoint(std::int32_t index) const {
    walk_point_counter.Bump();
    // A bad index, or a building with no walk points, leads to the serving point.
    if (index < 0 || index >= WalkPointCount()) {
        return serve_point;
    }
    const content::FloatPair& offset = definition->walk_points[static_cast<std::size_t>(index)];
    const object::TileCoord tile = GetTile();
    // Width and height go in unturned, with the rotation passed separately, unlike the swapped
    // sides in GroundSceneOf. The mask keeps the rotation within the four quarter turns, so 5
    // counts as 1.
    return object::Grid::GetFootprintOffsetPoint(tile.column, tile.row, static_cast<std::uint32_t>(definition->width),
                                                 static_cast<std::uint32_t>(definition->height), offset[0], offset[1],
                                                 static_cast<std::uint32_t>(Rotation() & 3));
}

void Building::SetTopWorldPosition(object::WorldPoint point) {
    top_position_counter.Bump();
    top_world_pos = point;
}

// Side 0 here must stay the same side that ProviderScoreOfKinds reads for sex 0. A live event slot
// enters with its commodity_intensity, not with the current show's values.
double Building::GetAverageMaleIntensity() const {
    male_intensity_counter.Bump();
    return AverageIntensity(*definition, 0, commodity_intensity);
}

double Building::GetAverageFemaleIntensity() const {
    female_intensity_counter.Bump();
    return AverageIntensity(*definition, 1, commodity_intensity);
}

// Closes the building, then sends it a message to change to the demolition state. Unlike Close, it
// does not set user_closed and does not tell the people.
void Building::ShutDown() {
    open_status = kClosed;
    ClearQueueForClosing();
    HideStaffAndEvents();
    object::Message demolish;
    demolish.sender = id;
    demolish.receiver = id;
    demolish.type = object::kChangeState;
    // The state travels as the message's plain integer data, hence the cast. The message is sent
    // last, when the building is closed and its queue and staff have been dealt with.
    demolish.data = static_cast<std::int32_t>(states::kBeingDemolished);
    SendMessage(demolish);
}

// Fills all slots, including those beyond the definition's commodity count. The price of a live
// event is kept with the event and does not change.
void Building::SetAllSlotPrices(float price) { commodity_price.fill(price); }

void Building::SetVisits(std::int32_t count) {
    visits_since_cleaned = count;
    // Cleared together with the new count, so the building does not go on counting cleaning as
    // already called.
    called_cleaning = false;
}

void InstallBuildingAnswers() { object::SetBuildingServices(&g_answers); }

BuildingSelection* GetBuildingSelection() { return g_selection; }
// Returns the previous services, so a test can restore them afterwards. Ownership stays with the
// caller, who must keep the object alive while it is installed.
BuildingSelection* SetBuildingSelection(BuildingSelection* services) { return std::exchange(g_selection, services); }

}  // namespace tdm::building
