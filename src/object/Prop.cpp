/*
 * Keeps a prop's footprint size and job flags, and enters its id in the grid cells it covers. The
 * setters store plain values and tell nobody; the two assigned queries combine a claim flag with
 * the object's state. Apart from the bare constructor, the footprint walk and AsProp, the
 * functions here also bump one shared counter.
 */
#include "object/Prop.h"

#include "context/GameContext.h"
#include "object/Grid.h"
#include "object/GridGeometry.h"
#include "object/Manager.h"
#include "object/ObjectCounters_internal.h"

namespace tdm::object {

namespace {
constexpr std::uint32_t kRowDirection = 0;
constexpr std::uint32_t kNextRowDirection = 6;
}  // namespace

Prop::Prop(BareTag tag) : Base(tag) {}

Prop::Prop(const char* name) : Base(name) { detail::g_static_object.Bump(); }

bool Prop::Update() {
    detail::g_static_object.Bump();
    debug_break = false;
    return true;
}

bool Prop::ReceiveMessage(const Message& message) {
    detail::g_static_object.Bump();
    // The type is tested first so that ReceiveCommon never sees this message.
    if (message.type == kPropSwallowedMessage) {
        return false;
    }
    return ReceiveCommon(message);
}

bool Prop::IsCleaningAssigned() {
    detail::g_static_object.Bump();
    // The state overrides the flag: a prop in use reports its cleaning as assigned even after
    // SetCleaningAssigned(false).
    return state == kPropInUseState || cleaner_claimed;
}

bool Prop::IsRepairAssigned() {
    detail::g_static_object.Bump();
    return state == kPropInUseState || mechanic_claimed;
}

void Prop::SetGridWidth(std::uint8_t value) {
    detail::g_static_object.Bump();
    grid_w = value;
}
void Prop::SetGridHeight(std::uint8_t value) {
    detail::g_static_object.Bump();
    grid_h = value;
}
void Prop::SetCleaningAssigned(bool flag) {
    detail::g_static_object.Bump();
    cleaner_claimed = flag;
}
void Prop::SetRepairAssigned(bool flag) {
    detail::g_static_object.Bump();
    mechanic_claimed = flag;
}
void Prop::SetRepairCalled(bool flag) {
    detail::g_static_object.Bump();
    called_repairing = flag;
}
void Prop::SetCleaningOrdered(bool flag) {
    detail::g_static_object.Bump();
    urgent_cleaning = flag;
}
void Prop::SetRepairOrdered(bool flag) {
    detail::g_static_object.Bump();
    urgent_repairing = flag;
}

// With grid_w 2 and grid_h 3 the walk visits six cells and appends the id to five of them. A size
// of 0 in either field appends nothing. A second call appends the same ids again.
void Prop::RegisterFootprintCells() {
    Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return;
    }
    const TileCoord own = GetTile();
    TileCoord row_start = own;
    for (std::uint32_t r = 0; r < grid_w; ++r) {
        TileCoord tile = row_start;
        for (std::uint32_t c = 0; c < grid_h; ++c) {
            if (!(tile == own)) {
                grid->CellAt(tile).objects.push_back(id);
            }
            tile = grid->Neighbour(tile.column, tile.row, kRowDirection);
        }
        // The next row starts from the start of this one, not from where the inner walk ended.
        row_start = grid->Neighbour(row_start.column, row_start.row, kNextRowDirection);
    }
}

Prop* AsProp(Base* object) {
    // The class id decides before the cast, so an object of another class gives null even if its
    // type derives from Prop.
    if (object == nullptr || (object->type != kSceneryClass && object->type != kBuildingClass)) {
        return nullptr;
    }
    return dynamic_cast<Prop*>(object);
}

}  // namespace tdm::object
