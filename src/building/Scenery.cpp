// The scenery record: construction from the catalogue, its states
// (placement, standing, in use, removal) with the footprint's cells, the
// tick's repair, cleaning and seat checks, its messages, the dialog's texts
// and the calls of guests, staff and the weather.
#include "building/Scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <typeinfo>

#include "building/BuildingWorld_internal.h"
#include "building/SceneryServices.h"
#include "content/SceneryDefinition.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "foundation/TextTemplate.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MapViewServices.h"
#include "object/RendererServices.h"
#include "object/ScriptStrings.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/TileFlags.h"
#include "world/WorldCreation.h"
#include "world/WorldParts.h"
#include "world/WorldServices.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::building {

namespace {

foundation::Counter construct_counter("objects.scenery-construct");
foundation::Counter destroy_counter("objects.scenery-destroy");
foundation::Counter get_name_counter("objects.scenery-get-name");
foundation::Counter receive_counter("objects.scenery-receive-message");
foundation::Counter enter_state_counter("objects.scenery-on-enter-state");
foundation::Counter update_counter("objects.scenery-update");
foundation::Counter queries_counter("objects.scenery-queries");
foundation::Counter actions_counter("objects.scenery-actions");
foundation::Counter static_object_counter("objects.static-object");

constexpr std::uint8_t kMechanicClass = 8;
constexpr std::uint8_t kCleanerClass = 11;
// The message TellClass sends with the vanished object as its sender, so a receiver can compare it
// with the object it is working on.
constexpr std::int32_t kJobGone = 44;
constexpr std::int32_t kSitDown = 4;
constexpr std::int32_t kRepairVisit = 39;
constexpr std::int32_t kPlayAnimation = 60;
// The play mode (animation type) of an animation a script plays: once forwards.
constexpr std::int32_t kScriptAnimationMode = 2;
constexpr std::int32_t kSpotOpinion = 73;
constexpr std::int32_t kLoungerPlaced = 81;
constexpr std::int32_t kReminder = 84;
constexpr std::int32_t kRepairMore = 91;
constexpr std::int32_t kRepairDone = 92;
constexpr std::int32_t kFeedbackPriority = 4;
constexpr float kReminderDelay = 2.0f;
// The guest states of using a seat.
constexpr std::uint32_t kSeatStates[] = {24, 29, 51, 53};
// 1 is placement and 3 is removal, the two that OnEnterState acts on; 0 is where placement ends.
constexpr std::uint32_t kSceneryStates[] = {0, 1, 3, 4};

// Seat offsets by seat and direction.
constexpr std::int32_t kSeatOffsets[2][8][2] = {
    {{-13, 20}, {-22, 8}, {-19, -20}, {-3, -24}, {15, -12}, {27, 0}, {22, -16}, {24, 2}},
    {{15, 20}, {-1, 28}, {-19, 14}, {-24, -4}, {-15, -12}, {2, -24}, {22, 16}, {6, 24}},
};

bool Is(std::string_view a, std::string_view b) { return foundation::EqualsIgnoringAsciiCase(a, b); }

// Both texts are lowered first, so "Hoarding_A" contains "HOARDING_".
bool Contains(std::string_view text, std::string_view part) {
    return foundation::AsciiLowerText(text).find(foundation::AsciiLowerText(part)) != std::string::npos;
}

object::Message MessageOf(std::int32_t sender, std::int32_t receiver, std::int32_t type, std::int32_t data = 0) {
    object::Message message;
    message.sender = sender;
    message.receiver = receiver;
    message.type = type;
    message.data = data;
    return message;
}

// Message 44 from `sender` to every object of the class.
void TellClass(std::uint8_t class_id, std::int32_t sender) {
    // Nothing is sent without a message handler or without a world.
    object::MessageHandler* handler = game::GameContext::Get().messages;
    if (handler != nullptr && detail::CurrentWorld() != nullptr) {
        object::Message message = MessageOf(sender, object::kNoObject, kJobGone);
        world::World::PostMessageToClass(*handler, class_id, message);
    }
}

world::RepairManager* Repairs() {
    world::World* world = detail::CurrentWorld();
    return world != nullptr ? world->repair() : nullptr;
}

world::CleaningManager* Cleaning() {
    world::World* world = detail::CurrentWorld();
    return world != nullptr ? world->cleaning() : nullptr;
}

object::Base* FindObject(std::int32_t id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

bool AnyOfClass(std::uint8_t class_id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr && objects->CountOfType(class_id) > 0;
}

// `out` must have room for text.size() + 1 units; the length isn't passed in, so each caller
// relies on the buffer it was given.
void CopyWide(char16_t* out, std::u16string_view text) {
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = u'\0';
}

// The digits and a minus sign are ASCII, so each char widens to one char16_t unchanged.
std::u16string Decimal(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Gives a reference in every case: without world parameters it is one shared, empty definition.
// The scenery keeps the address, so the parameters must outlive the scenery made from them.
const content::SceneryDefinition& DefinitionOf(const char* kind) {
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr) {
        static const content::SceneryDefinition empty;
        return empty;
    }
    return params->GetSceneryDef(params->GetSceneryId(kind));
}

// The tile one step in a direction, or none past the grid's edge.
bool StepInside(const object::Grid& grid, object::TileCoord& tile, std::uint32_t direction) {
    // The grid is staggered, so the step for a direction depends on whether the column is even or
    // odd.
    const auto& steps = (tile.column % 2 == 0) ? object::kEvenColumnSteps : object::kOddColumnSteps;
    // Worked out in signed 64 bits, because the tile's fields are unsigned: one step left from
    // column 0 gives -1 and is refused, where 32 unsigned bits would wrap to a huge column. On
    // refusal `tile` keeps its old value.
    const std::int64_t column = std::int64_t{tile.column} + steps[direction].column;
    const std::int64_t row = std::int64_t{tile.row} + steps[direction].row;
    if (column < 0 || row < 0 || column >= grid.width() || row >= grid.height()) {
        return false;
    }
    tile = {static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)};
    return true;
}

}  // namespace

bool IsLitterName(std::string_view name) { return Is(name, "Litter"); }

// A seat or direction outside the table gives a zero offset, which puts the guest on the bench's
// own position. That covers a sprite without a direction and a free_seat of 2.
object::WorldPoint BenchSeatOffset(std::int32_t seat, std::int32_t direction) {
    if (seat < 0 || seat > 1 || direction < 0 || direction > 7) {
        return {};
    }
    return {static_cast<float>(kSeatOffsets[seat][direction][0]), static_cast<float>(kSeatOffsets[seat][direction][1]),
            0.0f};
}

const Scenery* AsScenery(const object::Base* object) {
    if (object == nullptr || object->type != object::kSceneryClass) {
        return nullptr;
    }
    // The answer of the cast for each of the last few dynamic types: the
    // object classes derive from Base along one line, so the Scenery part
    // lies at the same distance in every object of a type. Walks that meet
    // thousands of scenery objects of a handful of types cast each type once.
    struct Cast {
        const std::type_info* type = nullptr;
        bool scenery = false;
        std::ptrdiff_t offset = 0;
    };
    // One small table per thread, so lookups need no lock. Negative answers are kept as well.
    // Empty slots have a null type and can't match, since `type` here is the address of a real
    // type_info.
    thread_local std::array<Cast, 8> casts{};
    thread_local std::size_t next = 0;
    const std::type_info* type = &typeid(*object);
    const auto* bytes = reinterpret_cast<const char*>(object);
    for (const Cast& cast : casts) {
        // Compares addresses and not types by value. Should one type have two type_info objects,
        // it merely takes a second slot, with the same answer.
        if (cast.type == type) {
            return cast.scenery ? reinterpret_cast<const Scenery*>(bytes + cast.offset) : nullptr;
        }
    }
    const auto* scenery = dynamic_cast<const Scenery*>(object);
    casts[next] = {type, scenery != nullptr,
                   scenery != nullptr ? reinterpret_cast<const char*>(scenery) - bytes : 0};
    // Slots are reused in turn, so a ninth type overwrites the one entered first.
    next = (next + 1) % casts.size();
    return scenery;
}

Scenery* AsScenery(object::Base* object) {
    // Adds no test of its own. Casting the constness away is sound because the caller handed in a
    // mutable object.
    return const_cast<Scenery*>(AsScenery(static_cast<const object::Base*>(object)));
}

Scenery::Scenery(object::BareTag tag) : Prop(tag) {
    // Zero where the declarations give the creating constructor's values.
    max_attached = 0;
    draw_routine = DrawRoutine{};
}

// The definition comes first because the grid size, sprite, look and dialog flag are all taken
// from it. The object isn't on the grid yet: cells are marked when state 1 is entered.
Scenery::Scenery(const char* kind) : Prop(kind) {
    construct_counter.Bump();
    definition = &DefinitionOf(kind);
    // Copies at most all but the last byte and never writes that one, so a long kind is cut and
    // its terminator relies on kind_name starting out zeroed.
    std::strncpy(kind_name, kind, sizeof kind_name - 1);
    SetGridWidth(static_cast<std::uint8_t>(definition->width));
    SetGridHeight(static_cast<std::uint8_t>(definition->height));
    if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
        sprite = bank->NewInstance(definition->sprite);
    }
    if (sprite != nullptr) {
        if (!definition->anim.empty()) {
            sprite->PlayAnimation(definition->anim, 0.0f, &pos);
        }
        // Without an animation the sprite has no directions.
        sprite->SetDirectionClamped(sprite->CurrentAnimation() < 0 ? -1 : 0);
    }
    // Two seats for a bench and one for everything else. The seat loops in Update and DrawBench
    // and the search in ReceiveSeatMessage go by this number.
    max_attached = Is(kind, "BENCH") ? 2 : 1;
    SetUpLight();
    if (NameIs("Bin")) {
        // A bin with capacity 0 shows as full from the start, which agrees with SetBinLitter,
        // where 0 items equal a capacity of 0.
        PlayNamed(definition->capacity != 0 ? "bin_emptybin_static" : "bin_fullbin_static");
    }
    needs_burn = true;
    has_dialog = definition->menu != "None";
}

// The light sprite was made by the bank in SetUpLight and goes back to it. If the bank is already
// gone, just the pointer is dropped.
Scenery::~Scenery() {
    if (bare) {
        return;
    }
    destroy_counter.Bump();
    if (light != nullptr) {
        if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
            bank->ReleaseInstance(light);
        }
        light = nullptr;
    }
}

bool Scenery::NameIs(std::string_view text) const { return Is(std::string_view(name, strnlen(name, sizeof name)), text); }

// Clears the buffer and copies one byte less than its size, so the name ends in a zero and a
// longer text is cut. NameIs reads this name, so a change here also changes how Place, GetUsePoint
// and SelectDrawRoutine treat the object.
void Scenery::SetName(std::string_view text) {
    queries_counter.Bump();
    std::memset(name, 0, sizeof name);
    std::memcpy(name, text.data(), std::min(text.size(), sizeof name - 1));
}

const char* Scenery::GetName() {
    get_name_counter.Bump();
    // The kind given at construction, not the text stored by SetName.
    return kind_name;
}

bool Scenery::HasState(std::uint32_t value) {
    queries_counter.Bump();
    return std::find(std::begin(kSceneryStates), std::end(kSceneryStates), value) != std::end(kSceneryStates);
}

bool Scenery::IsSelectable() {
    queries_counter.Bump();
    // Burnt-in scenery is refused before the dialog flag is looked at, so even one with a menu
    // can't be selected.
    if (definition->burn != 0) {
        return false;
    }
    return has_dialog || can_select;
}

// Where a guest goes to use the object: the tile's centre for a lounger, the free seat for a
// bench, the object's own position otherwise. The two special cases give a height of 0.
object::WorldPoint Scenery::GetUsePoint() const {
    queries_counter.Bump();
    if (NameIs("Lounger")) {
        const object::Grid* grid = game::GameContext::Get().grid;
        if (grid == nullptr) {
            return pos;
        }
        const object::TileCoord tile = GetTile();
        object::WorldPoint centre = grid->TileCentrePoint(tile.column, tile.row);
        centre.z = 0.0f;
        return centre;
    }
    if (NameIs("Bench")) {
        const std::int32_t direction = sprite != nullptr ? sprite->FacingDirection() : 0;
        // free_seat is the seat last given out, or max_attached after GetFreePlaces. In the latter
        // case a bench has no offset for seat 2 and its own position results.
        const object::WorldPoint offset = BenchSeatOffset(free_seat, direction);
        return {pos.x + offset.x, pos.y + offset.y, 0.0f};
    }
    return pos;
}

// Not a pure query: it also moves free_seat past the last seat. ReceiveSeatMessage sets it to a
// real seat when a guest sits down.
std::int32_t Scenery::GetFreePlaces() {
    queries_counter.Bump();
    free_seat = max_attached;
    return max_attached - attached_count;
}

void Scenery::SetBinLitter(std::int32_t count) {
    queries_counter.Bump();
    const std::int32_t capacity = definition->capacity;
    // Above 70 percent the count jumps to the capacity. With a capacity of 10, 6 stays 6 and 8
    // becomes 10. Update asks for a cleaner when items equals the capacity, so this jump is what
    // brings one before the bin is filled to the last item.
    items = static_cast<double>(count) > 0.7 * static_cast<double>(capacity) ? capacity : count;
    if (NameIs("Bin")) {
        PlayNamed(items == capacity ? "bin_fullbin_static" : "bin_emptybin_static");
    }
}

void Scenery::PlayNamed(std::string_view animation) {
    if (sprite != nullptr) {
        sprite->PlayAnimation(animation, detail::GameTime(), &pos);
    }
}

// Acts on a change alone, so setting the same value twice starts no second reminder. The present
// animation is kept for ReceiveRepairVisit to restore; the look itself is left to Vandalise.
void Scenery::SetVandalised(bool flag) {
    static_object_counter.Bump();
    if (vandalised == flag) {
        return;
    }
    vandalised = flag;
    if (flag) {
        repair_state = 1;
        pre_vandalism_anim = sprite != nullptr ? sprite->CurrentAnimation() : 0;
    }
    // Posted when the flag is cleared too. ReceiveReminder then finds nothing to complain about
    // and ends without posting again, unless the object is vomit.
    detail::Post(MessageOf(id, id, kReminder));
}

bool Scenery::OnEnterState(std::uint32_t value) {
    enter_state_counter.Bump();
    if (value == 1) {
        // Placement passes by itself: the object asks to move on to state 0 while it is still
        // handling state 1.
        detail::Post(MessageOf(id, id, object::kChangeState, 0));
        // Place comes before WalkFootprint because it settles the position and swaps the grid
        // sides for a turned object. Marked the other way round, the wrong cells would be taken.
        Place();
        WalkFootprint(true);
        SelectDrawRoutine();
    } else if (value == 3) {
        // The fifth of its price a removed item pays back, booked as the
        // day's demolition income as it reaches the cash.
        if (world::World* world = detail::CurrentWorld(); world != nullptr && world->player() != nullptr) {
            // An item costing 500 pays back 100. The same amount goes to the cash and to the day's
            // income, so the two stay in step.
            const double refund = static_cast<double>(0.2f) * definition->cost;
            world->player()->cash = static_cast<float>(static_cast<double>(world->player()->cash) + refund);
            world->finances.demolition_income_today =
                static_cast<float>(static_cast<double>(world->finances.demolition_income_today) + refund);
        }
        // Marks the object as already going, so that RemoveLitterIn passes over it.
        waiting_for_death = true;
        WalkFootprint(false);
        Removed();
    }
    return true;
}

void Scenery::Place() {
    object::Grid* grid = game::GameContext::Get().grid;
    if (NameIs("Lounger")) {
        PlaceLounger();
    } else if (IsLitterName(name)) {
        if (Is(definition->key, "LitterPuke")) {
            detail::Post(MessageOf(id, id, kReminder));
        }
        if (grid != nullptr) {
            const object::TileCoord tile = GetTile();
            const object::WorldPoint centre = grid->TileCentrePoint(tile.column, tile.row);
            // Scatters litter round the tile's centre, by -30 to 29 across and -14 to 13 down, so
            // that pieces on one tile don't lie exactly on top of each other.
            const float x = centre.x + static_cast<float>(foundation::GameRand() % 60 - 30);
            const float y = centre.y + static_cast<float>(foundation::GameRand() % 28 - 14);
            const object::MapViewServices* view = object::GetMapViewServices();
            const float z = view != nullptr ? view->TerrainHeightAtTile(static_cast<std::int32_t>(std::trunc(x)),
                                                                        static_cast<std::int32_t>(std::trunc(y)))
                                            : 0.0f;
            SetPosition(x, y, z);
        }
    } else if (grid != nullptr) {
        const object::TileCoord tile = grid->PointToTile(pos.x, pos.y);
        // Names containing HOARDING_ stand on the bottom point of their tile, others on its
        // centre.
        const std::uint32_t anchor = Contains(name, "HOARDING_") ? object::kTileBottom : object::kTileCentre;
        const object::WorldPoint point = grid->TileToWorld(tile.column, tile.row, anchor);
        SetPosition(point.x, point.y, point.z);
    }
    // At an odd direction the footprint's sides change places: a definition 3 wide and 1 high gets
    // a grid height of 3 and a grid width of 1. WalkFootprint uses these values for placing and
    // for removal, so they must not change in between.
    if (sprite != nullptr && sprite->FacingDirection() % 2 != 0) {
        SetGridHeight(static_cast<std::uint8_t>(definition->width));
        SetGridWidth(static_cast<std::uint8_t>(definition->height));
    }
}

void Scenery::PlaceLounger() {
    if (sprite != nullptr) {
        // At least 1, since the count divides the random draw below and a sprite may report no
        // palettes.
        const std::int32_t count = std::max(sprite->PaletteCount(), 1);
        const std::int32_t drawn = foundation::GameRand();
        sprite->SetPalette(std::min(drawn % count, count - 1));
    }
    std::int32_t facing = 0;
    object::Grid* grid = game::GameContext::Get().grid;
    if (grid != nullptr) {
        // Eight probes start on the lounger's tile, one for each direction. Each round moves every
        // live probe one step outward, so the shallow water fewest steps away is found first, and
        // on a tie the lower direction wins.
        std::array<object::TileCoord, object::kTileDirections> probes;
        std::array<bool, object::kTileDirections> live;
        probes.fill(GetTile());
        live.fill(true);
        bool found = false;
        // Ends in any case: a probe that would leave the grid is retired, and once all are retired
        // the facing stays 0.
        while (!found && std::find(live.begin(), live.end(), true) != live.end()) {
            for (std::uint32_t k = 0; k < object::kTileDirections && !found; ++k) {
                if (!live[k]) {
                    continue;
                }
                if (!StepInside(*grid, probes[k], k)) {
                    live[k] = false;
                    continue;
                }
                if ((grid->CellAt(probes[k]).flags & object::tile_flags::kShallowWater) != 0) {
                    // The sprite direction is one on from the grid direction, wrapping round:
                    // water in direction 2 gives facing 3, direction 7 gives 0.
                    facing = static_cast<std::int32_t>((k + 1) % object::kTileDirections);
                    found = true;
                }
            }
        }
    }
    if (sprite != nullptr) {
        sprite->SetDirectionClamped(facing);
    }
    if (grid != nullptr) {
        const object::TileCoord tile = GetTile();
        const object::WorldPoint centre = grid->TileCentrePoint(tile.column, tile.row);
        SetPosition(centre.x, centre.y, centre.z);
    }
    PlayNamed("static");
    // Sent after the facing and position are settled, so the owner building hears of a lounger
    // that already stands in its place.
    detail::Post(MessageOf(id, owner_building, kLoungerPlaced));
}

void Scenery::WalkFootprint(bool placing) {
    object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return;
    }
    // Placing sets these bits and removal clears the same ones, so both walks must see the same
    // definition.
    std::uint32_t set = 0;
    if (definition->collide != 0) {
        set |= object::tile_flags::kBlocked;
    }
    if (definition->vegetation != 0) {
        set |= object::tile_flags::kBorderBlocked;
    }
    const bool litter = IsLitterName(name);
    const object::TileCoord own = GetTile();
    object::TileCoord row_start = own;
    // Covers the footprint as a slanted block: the inner loop goes up-right by grid_h cells, the
    // outer one up-left by grid_w cells, starting from the object's own tile. A grid of 2 by 3
    // visits six cells.
    for (std::uint32_t r = 0; r < grid_w; ++r) {
        object::TileCoord tile = row_start;
        for (std::uint32_t c = 0; c < grid_h; ++c) {
            object::GridCell& cell = grid->CellAt(tile);
            if (placing) {
                // The object's own tile is left out of both the adding and the erasing here; this
                // walk looks after the entries in the other cells.
                if (!(tile == own)) {
                    cell.objects.push_back(id);
                }
                cell.flags = (cell.flags | set) & ~object::tile_flags::kFreeLand;
                // Litter doesn't clear other litter, so several pieces can share a tile. Anything
                // else sweeps each cell it covers.
                if (!litter) {
                    RemoveLitterIn(tile.column, tile.row);
                }
            } else {
                if (!(tile == own)) {
                    cell.objects.erase(std::remove(cell.objects.begin(), cell.objects.end(), id), cell.objects.end());
                }
                cell.flags = (cell.flags & ~set) | object::tile_flags::kFreeLand;
            }
            tile = grid->Neighbour(tile.column, tile.row, object::kUpRight);
        }
        row_start = grid->Neighbour(row_start.column, row_start.row, object::kUpLeft);
    }
}

void Scenery::RemoveLitterIn(std::uint32_t column, std::uint32_t row) {
    object::Grid* grid = game::GameContext::Get().grid;
    // Works on a copy of the cell's list, so the loop doesn't depend on the list staying unchanged
    // while messages go out.
    const std::vector<std::int32_t> ids = grid->CellAt(column, row).objects;
    world::CleaningManager* cleaning = Cleaning();
    for (const std::int32_t other : ids) {
        object::Base* object = FindObject(other);
        Scenery* litter = AsScenery(object);
        if (litter == nullptr || litter == this || litter->waiting_for_death || !IsLitterName(litter->name)) {
            continue;
        }
        // A piece a cleaner is working on at this moment is left to that cleaner.
        if (cleaning != nullptr && cleaning->GetJobStatus(other) == world::CleaningJobStatus::Cleaning) {
            continue;
        }
        detail::Post(MessageOf(other, other, object::kChangeState, 3));
        // Set right after posting, without waiting for the message to arrive, so another sweep
        // over the same tile won't remove the piece twice.
        litter->waiting_for_death = true;
        TellClass(kCleanerClass, other);
    }
}

// Takes the object out of both job lists, then tells every mechanic and cleaner that it is gone.
// No check is made whether a job existed.
void Scenery::Removed() {
    if (world::RepairManager* repairs = Repairs(); repairs != nullptr) {
        repairs->RemoveJob(id);
    }
    if (world::CleaningManager* cleaning = Cleaning(); cleaning != nullptr) {
        cleaning->RemoveJob(id);
    }
    TellClass(kMechanicClass, id);
    TellClass(kCleanerClass, id);
}

bool Scenery::Update() {
    update_counter.Bump();
    if (!Prop::Update()) {
        foundation::FatalError("Update of scenery \"%s\" failed", name);
    }
    if (state == 0) {
        if (definition->repair != 0 && vandalised) {
            // The first tick after the damage adds the repair job and sets called_repairing. From
            // then on each tick raises flash_light with a chance of 1 in 20, and DrawLightMap uses
            // it for the lamp's flicker.
            if (called_repairing || urgent_repairing) {
                if (has_light_routine) {  // a lit kind, with or without its light sprite
                    flash_light = foundation::GameRand() % 20 == 0;
                }
            } else if (world::RepairManager* repairs = Repairs(); repairs != nullptr) {
                repairs->AddJob(id, world::repair_type::kScenery);
                called_repairing = true;
            }
        }
        // The called and urgent flags keep a full bin from adding a job on every tick. A
        // vandalised bin waits until it has been repaired.
        if (definition->clean != 0 && items == definition->capacity && !vandalised && !IsCleaningAssigned() &&
            !called_cleaning && !urgent_cleaning) {
            if (world::CleaningManager* cleaning = Cleaning(); cleaning != nullptr) {
                cleaning->AddJob(id);
                called_cleaning = true;
            }
        }
    }
    // Goes over the seats and frees those whose guest has vanished or has turned to something
    // else, so a guest that left without a message can't block a seat for good.
    if (state == 0 || state == object::kPropInUseState) {
        for (std::int32_t seat = 0; seat < max_attached; ++seat) {
            const std::int32_t guest = attached_guests[static_cast<std::size_t>(seat)];
            if (guest == -1) {
                continue;
            }
            const object::Base* person = FindObject(guest);
            if (person != nullptr &&
                std::find(std::begin(kSeatStates), std::end(kSeatStates), person->state) != std::end(kSeatStates)) {
                continue;
            }
            object::Message stand_up = MessageOf(guest, id, object::kChangeState, 0);
            // A guest that still exists takes the usual way through ReceiveMessage. For one that
            // is gone, that way would fail its sender test and skip the seat code, so the seat is
            // freed directly and Prop is told when the last seat empties.
            if (person != nullptr) {
                Scenery::ReceiveMessage(stand_up);
            } else if (!ReceiveSeatMessage(stand_up)) {
                Prop::ReceiveMessage(stand_up);  // a guest that is gone: its seat is freed all the same
            }
        }
    }
    return true;
}

bool Scenery::ReceiveMessage(const object::Message& message) {
    receive_counter.Bump();
    switch (message.type) {
    case object::kChangeState:
        // Changes sent by the object itself, the world or the unpausable sender skip the seat
        // protocol, so Remove's message reaches Prop even while guests are seated.
        if ((NameIs("BENCH") || NameIs("LOUNGER")) && message.sender != id && message.sender != object::kWorldId &&
            message.sender != object::kUnpausableSender) {
            if (const object::Base* sender = FindObject(message.sender);
                sender != nullptr && sender->type == object::kGuestClass && ReceiveSeatMessage(message)) {
                return true;
            }
        }
        break;
    case kRepairVisit: ReceiveRepairVisit(message); break;
    case kPlayAnimation:
        if (sprite != nullptr) {
            sprite->SetPlayMode(kScriptAnimationMode);
            // The message's number is resolved to a script text; if there is none, an empty
            // animation name is played. The play mode is set first, so that it applies to this
            // animation.
            const char* animation = object::ResolveScriptText(static_cast<std::uint32_t>(message.data));
            sprite->PlayAnimation(animation != nullptr ? animation : "", detail::GameTime(), &pos);
        }
        break;
    case kReminder: ReceiveReminder(); break;
    default: break;
    }
    // Each case that breaks ends here as well, so Prop also sees the repair, animation and
    // reminder messages after they have been handled.
    return Prop::ReceiveMessage(message);
}

// The seat protocol; true when the message is consumed here.
bool Scenery::ReceiveSeatMessage(const object::Message& message) {
    auto seats = attached_guests.begin();
    // Searches no more than two entries, whatever max_attached holds, and none if it is negative.
    const auto end = seats + std::clamp<std::int32_t>(max_attached, 0, 2);
    if (message.data == kSitDown) {
        const auto seat = std::find(seats, end, -1);
        if (seat == end) {
            return true;  // no free seat: the guests ask first, so nothing changes
        }
        free_seat = static_cast<std::int32_t>(seat - seats);
        *seat = message.sender;
        // False for the first guest, so Prop performs the change to state 4; true for the second,
        // since the bench is in use already. Standing up mirrors this: going from 2 to 1 is
        // consumed, going from 1 to 0 is passed on and Prop returns to state 0.
        return attached_count++ != 0;
    }
    const auto seat = std::find(seats, end, message.sender);
    if (seat == end) {
        return true;  // a guest without a seat: nothing to stand up from
    }
    *seat = -1;
    --attached_count;
    return attached_count > 0;
}

void Scenery::ReceiveRepairVisit(const object::Message& message) {
    // Each visit takes the damage down one step: 1 ends at 0, 2 goes to 1, and anything higher
    // goes to 2. From state 2, the first visit answers "more" (91) and the second "done" (92).
    repair_state = repair_state <= 1 ? 0 : (repair_state == 2 ? 1 : 2);
    detail::Post(MessageOf(id, message.sender, repair_state == 0 ? kRepairDone : kRepairMore));
    // Cleared when the work is finished, so that Update can add a new job after the next damage.
    // With work still left, the claim stays with the mechanic.
    if (repair_state == 0) {
        mechanic_claimed = false;
        called_repairing = false;
        urgent_repairing = false;
    }
    // The old look and the feedback text belong to vandalism. The flag falls on the first visit,
    // so further visits of the same repair stop here and the text appears once.
    if (!vandalised) {
        return;
    }
    vandalised = false;
    if (sprite != nullptr && sprite->CurrentAnimation() != pre_vandalism_anim) {
        sprite->SetCurrentAnimation(pre_vandalism_anim);
    }
    world::World* world = detail::CurrentWorld();
    if (world != nullptr && world->feedback() != nullptr) {
        const std::string description = "SP_DESC_" + definition->key;
        const std::u16string text = foundation::FormatTextTemplate(
            std::u16string_view(content::LookupText("FEEDBACK_BUILDING_REPAIRED")),
            {foundation::TemplateArgument::WideText(content::LookupText(description.c_str()))});
        world->feedback()->AddText(text, id, kFeedbackPriority);
    }
}

// The nuisance reminder of vomit and of vandalised scenery, every 2 s.
void Scenery::ReceiveReminder() {
    const bool vomit = Is(definition->key, "LitterVomit") || Is(definition->key, "LitterPuke");
    // Ends the chain: once the object is neither vomit nor vandalised, nothing is posted and the
    // reminders stop by themselves.
    if (!vomit && !vandalised) {
        return;
    }
    if (const object::Manager* objects = game::GetObjectManager(); objects != nullptr) {
        const object::TileCoord tile = GetTile();
        for (object::Base* person : objects->GetPeopleNearTile(static_cast<std::int32_t>(tile.column),
                                                                static_cast<std::int32_t>(tile.row), 1)) {
            if (person->type == object::kGuestClass) {
                // The opinion is 2 for vandalised scenery and 1 for vomit; vandalised wins if both
                // hold.
                detail::Post(MessageOf(id, person->id, kSpotOpinion, vandalised ? 2 : 1));
            }
        }
    }
    detail::PostDelayed(MessageOf(id, id, kReminder), kReminderDelay);
}

// Sets the damage as SetVandalised does and also changes the look. While a scenery drive is
// running it stops at the flags, with no reminder and no new animation.
void Scenery::Vandalise() {
    actions_counter.Bump();
    const bool driving = SceneryDriveRunning();
    if (!vandalised) {
        vandalised = true;
        repair_state = 1;
        // Kept before PlayNamed changes the look. A second call finds vandalised already set and
        // leaves the saved animation alone, so the damaged look can't be stored as the one to go
        // back to.
        pre_vandalism_anim = sprite != nullptr ? sprite->CurrentAnimation() : 0;
        if (!driving) {
            detail::Post(MessageOf(id, id, kReminder));
        }
    }
    if (driving) {
        return;
    }
    // Chosen by the definition's sprite and not by the name, so kinds that share a sprite share
    // the damaged look. Other sprites keep their look and are just flagged.
    const std::string& look = definition->sprite;
    if (Is(look, "street_lamp")) {
        PlayNamed("StreetLamp_Van_2Static");
    } else if (Is(look, "bin")) {
        PlayNamed(items == definition->capacity ? "fullbin_vandalise_static" : "emptybin_vandalise_static");
    } else if (Is(look, "bench")) {
        PlayNamed("bench_vandalise_static");
    }
}

void Scenery::Remove() {
    queries_counter.Bump();
    // Done at once, while screen_rect still holds the rectangle DrawBurnIn noted;
    // RestoreCacheUnder clears it afterwards.
    if (definition->burn != 0) {
        RestoreCacheUnder();
    }
    object::Message removal;
    // This sender passes by the seat protocol in ReceiveMessage. The refund, the freed cells and
    // the cancelled jobs follow when OnEnterState gets state 3.
    removal.sender = object::kUnpausableSender;
    removal.receiver = id;
    removal.type = object::kChangeState;
    removal.data = 3;
    detail::Post(removal);
}

// Writes the text for one dialog variable to `out`, which needs room for it and its closing zero.
// Names must match exactly, including case; an unknown one is fatal.
void Scenery::GetVariableText(const char* variable, char16_t* out) {
    actions_counter.Bump();
    const std::string_view wanted(variable);
    if (wanted == "BIN_LITTER") {
        CopyWide(out, Decimal(items));
    } else if (wanted == "BI_CALL_CLEANER_STATE") {
        // "1" means the dialog can still call someone: at least one cleaner exists and no urgent
        // call is out. The mechanic's variable below works in the same way.
        CopyWide(out, Decimal(AnyOfClass(kCleanerClass) && !urgent_cleaning ? 1 : 0));
    } else if (wanted == "BI_CALL_MECHANIC_STATE") {
        CopyWide(out, Decimal(AnyOfClass(kMechanicClass) && !urgent_repairing ? 1 : 0));
    } else if (wanted == "SCENERY_REPAIRSTATUS") {
        world::RepairManager* repairs = Repairs();
        const char* key = repairs != nullptr ? world::RepairStatusTextKey(repairs->GetJobStatus(id), this) : "";
        // With no status text `out` isn't touched, so whatever the caller put there remains.
        if (key[0] != '\0') {
            CopyWide(out, content::LookupText(key));
        }
    } else if (wanted == "SCENERY_CLEANINGSTATUS") {
        world::CleaningManager* cleaning = Cleaning();
        const world::CleaningJobStatus status =
            cleaning != nullptr ? cleaning->GetJobStatus(id) : world::CleaningJobStatus::NotNeeded;
        const char* key = world::CleaningStatusTextKey(status);
        // Unlike the repair status, an empty key here falls back to the text for no cleaning
        // needed, so `out` is filled in either case.
        CopyWide(out, content::LookupText(key[0] != '\0' ? key : "BI_CLEAN_NOT_NEEDED"));
    } else {
        foundation::FatalError("A script read unrecognized scenery variable \"%s\"", variable);
    }
}

void Scenery::OnSelect(bool open_dialog, bool centre_camera) {
    actions_counter.Bump();
    if (SceneryDriveRunning()) {
        return;
    }
    if (open_dialog) {
        if (SceneryView* view = GetSceneryView(); view != nullptr) {
            view->OpenDialog(definition->menu, id);
        }
    }
    if (!centre_camera) {
        return;
    }
    // Following is switched off first, and this happens even if the camera can't be moved because
    // one of the services below is absent.
    if (world::WorldGui* gui = world::GetWorldGui(); gui != nullptr) {
        gui->SetFollowedObject(-1);
    }
    const object::MapViewServices* map = object::GetMapViewServices();
    const world::WorldRenderer* renderer = world::GetWorldRenderer();
    const object::RendererServices* scale = object::GetRendererServices();
    world::World* world = detail::CurrentWorld();
    if (map == nullptr || renderer == nullptr || scale == nullptr || world == nullptr || world->map_view() == nullptr) {
        return;
    }
    const object::ScreenPoint screen = map->WorldToScreen(pos);
    // The camera target is the view's top left corner, so half the visible size is taken off. At
    // scale 2 a window 1600 wide shows 800, and a point at 1000 gives 1000 - 1600 / 4 = 600.
    const double twice_scale = 2.0 * static_cast<double>(scale->DisplayScale());
    const auto x = static_cast<std::int32_t>(screen.x - static_cast<double>(renderer->Width()) / twice_scale);
    const auto y = static_cast<std::int32_t>(screen.y - static_cast<double>(renderer->Height()) / twice_scale);
    world->map_view()->SetCameraTarget(x, y);
    if (SceneryView* view = GetSceneryView(); view != nullptr) {
        // Stops a scroll in progress once the new target is set.
        view->StopScroll();
    }
}

// Applies the creation data to a scenery that already exists. SetUpLight has run in the creating
// constructor by then, so the new name doesn't alter the light, while Place and SelectDrawRoutine
// do go by it.
void SetUpCreatedScenery(Scenery& scenery, const world::SceneryCreation& payload) {
    scenery.SetName(std::string_view(payload.name, strnlen(payload.name, sizeof payload.name - 1)));
    // Without an owner in the data the field keeps its present value.
    if (payload.owner_building != world::kNoOwnerBuilding) {
        scenery.owner_building = payload.owner_building;
    }
    if (payload.has_frame && scenery.sprite != nullptr) {
        scenery.sprite->SetDirectionClamped(payload.frame);
    }
}

}  // namespace tdm::building
