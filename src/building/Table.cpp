// The table record: construction from its definition, the building it
// belongs to and its turn, the seating of guests, its states, script
// variables and drawing. The meal's and the waiter's messages are
// Table.Messages.cpp's.
#include "building/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "building/Building.h"
#include "building/BuildingWorld_internal.h"
#include "building/StartupDrivers.h"
#include "building/TableServices.h"
#include "building/Table_internal.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "object/Manager.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "world/WorldCreation.h"

namespace tdm::building {

namespace {

using foundation::Counter;

Counter construct_counter("objects.table-construct");
Counter destroy_counter("objects.table-destroy");
Counter attach_counter("objects.table-attach-to-building");
Counter orientation_counter("objects.table-set-orientation");
Counter seat_counter("objects.table-seat-guest");
Counter enter_counter("objects.table-on-enter-state");
Counter update_counter("objects.table-update");
Counter get_text_counter("objects.table-get-variable-text");
Counter set_variable_counter("objects.table-set-variable");
Counter get_value_counter("objects.table-get-value");
Counter set_value_counter("objects.table-set-value");
Counter draw_counter("objects.table-draw");
// InstallTableDrawDrive attaches its driver to a counter by this same name, so the two strings
// must stay equal.
Counter draw_drive_counter("objects.table-draw.calls");

constexpr std::uint8_t kWaiterClass = 19;
// Message type that OnEnterState posts to the owning building when the table enters state 1.
constexpr std::int32_t kTableCreated = 80;
constexpr const char* kTestVariable = "TABLE_TEST_VAR";
constexpr const char* kPlateSprite = "Waiter";
constexpr const char* kPlateAnimation = "d_Static_plate";
constexpr std::int32_t kEightDirections = 8;
// The waiter is drawn in front of its table.
constexpr std::int32_t kWaiterDepthStep = 128;
// The sprites anchored at the building rather than the table.
constexpr std::string_view kBuildingAnchoredTable = "Jacuzzi_bubble";
constexpr std::string_view kBuildingAnchoredChair = "Beach_shower_water";

// The fishing trip's seats stand at a fixed offset from the building, by rotation.
constexpr std::string_view kFishingTripTable = "FISHBOAT1";
// Indexed directly by rotation, so it needs exactly one entry for each value 0 to 3; TablePoint
// checks that range before using it.
constexpr object::WorldPoint kFishingTripOffsets[] = {
    {263.0f, -408.0f, 0.0f}, {-148.0f, -522.0f, 0.0f}, {-107.0f, -265.0f, 0.0f}, {-5.0f, -154.0f, 0.0f}};

// Gives null when no sprite bank is installed, so callers must accept a null instance.
object::SpriteInstance* NewSprite(std::string_view name) {
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    return bank != nullptr ? bank->NewInstance(name) : nullptr;
}

// Takes the pointer by reference so that the caller's list entry itself becomes null; a second
// call on the same entry then does nothing.
void ReleaseSprite(object::SpriteInstance*& instance) {
    if (instance != nullptr) {
        if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
            bank->ReleaseInstance(instance);
        }
        instance = nullptr;
    }
}

bool IsNone(std::string_view name) { return foundation::EqualsIgnoringAsciiCase(name, "NONE"); }

void SetDirection(object::SpriteInstance* instance, std::int32_t direction) {
    if (instance != nullptr) {
        instance->SetDirectionClamped(direction);
    }
}

// A missing sprite counts as facing direction 0.
std::int32_t Direction(const object::SpriteInstance* instance) {
    return instance != nullptr ? instance->FacingDirection() : 0;
}

void DrawAtWorld(object::SpriteInstance* instance, object::WorldPoint point, float now) {
    if (TableSprites* sprites = GetTableSprites(); instance != nullptr && sprites != nullptr) {
        sprites->DrawAtWorld(*instance, point, now);
    }
}

// Without a sprite or a sprite service the result is a default placement, which Draw can still
// take a depth from.
TableScreenPlacement Place(const object::SpriteInstance* instance, object::WorldPoint point) {
    const TableSprites* sprites = GetTableSprites();
    return instance != nullptr && sprites != nullptr ? sprites->Place(*instance, point) : TableScreenPlacement{};
}

// Plain pointers that are never deleted here: whoever installs a service keeps ownership. The
// setters return the previous pointer, so a caller can put it back afterwards.
TableGuests* g_guests = nullptr;
TableSprites* g_sprites = nullptr;

}  // namespace

TableGuests* GetTableGuests() { return g_guests; }
TableGuests* SetTableGuests(TableGuests* services) { return std::exchange(g_guests, services); }
TableSprites* GetTableSprites() { return g_sprites; }
TableSprites* SetTableSprites(TableSprites* services) { return std::exchange(g_sprites, services); }

namespace table_detail {

object::Base* Find(std::int32_t id) {
    const object::Manager* objects = game::GameContext::Get().objects;
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// Returns the length reported by PlayAnimation, or 0 when there is no sprite to play it on.
float PlaySprite(object::SpriteInstance* instance, std::string_view name, std::int32_t mode) {
    if (instance == nullptr) {
        return 0.0f;
    }
    const float length = instance->PlayAnimation(name, detail::GameTime(), nullptr);
    instance->SetPlayMode(mode);
    return length;
}

}  // namespace table_detail

Furniture::Furniture(object::BareTag tag) : object::Prop(tag) {
    // Zero where the declarations give the creating constructor's values.
    waiter = 0;
    waiter_ready = false;
    owner_building = 0;
}

// Builds the chairs first, then the sprite lists that run parallel to them. Index i means the same
// chair in chairs, chair_sprites, plate_sprites and plate_draw, though the two sprite lists may be
// empty.
Furniture::Furniture(const char* name) : object::Prop(name) {
    construct_counter.Bump();
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr) {
        foundation::FatalError("Furniture \"%s\" was made without world parameters", name);
    }
    // Points at the world parameters' own definition rather than holding a copy, so that
    // definition must outlive the table.
    definition = &params->GetTableDefinition(params->GetTableId(name));
    const content::TableDefinition& def = *definition;
    // A negative count is raised to 0 before the cast; -1 would otherwise turn into a huge
    // unsigned size.
    const auto chair_count = static_cast<std::size_t>(std::max(def.chair_count, 0));
    chairs.resize(chair_count);
    for (std::size_t i = 0; i < chair_count; ++i) {
        // Chairs without a listed direction face 0.
        chairs[i].dir = i < def.chair_directions.size() ? def.chair_directions[i] : 0;
    }
    SetPositionXYZ(0.0f, 0.0f, 0.0f);
    sprite = NewSprite(def.table_sprite);
    if (!IsNone(def.chair_sprite)) {
        for (std::size_t i = 0; i < chair_count; ++i) {
            object::SpriteInstance* chair = NewSprite(def.chair_sprite);
            // A null sprite is stored too, since skipping it would shift the later sprites onto
            // the wrong chairs.
            chair_sprites.push_back(chair);
            if (chair != nullptr) {
                const std::int32_t count = chair->DirectionCount();
                // Chair directions are given in eighths of a turn. A sprite with any other
                // direction count gets half the number, so direction 6 becomes 3 and, by integer
                // division, 5 becomes 2.
                SetDirection(chair, count != kEightDirections ? chairs[i].dir / 2 : chairs[i].dir);
            }
        }
        // Nested under the chair sprite test, so a table whose chair sprite is NONE has no plates
        // even if it has a waiter.
        if (def.has_waiter) {
            for (std::size_t i = 0; i < chair_count; ++i) {
                object::SpriteInstance* plate = NewSprite(kPlateSprite);
                plate_sprites.push_back(plate);
                table_detail::PlaySprite(plate, kPlateAnimation, table_detail::kLoop);
                SetDirection(plate, chairs[i].dir);
            }
        }
    }
    // Sized by the chairs, not by the plates, so Draw can index it with any chair index.
    plate_draw.assign(chair_count, false);
    serve_table = def.serve_table;
}

Furniture::~Furniture() {
    // A bare table leaves at once: it releases no sprites and does not look for a waiter.
    if (bare) {
        return;
    }
    destroy_counter.Bump();
    for (object::SpriteInstance*& instance : chair_sprites) {
        ReleaseSprite(instance);
    }
    for (object::SpriteInstance*& instance : plate_sprites) {
        ReleaseSprite(instance);
    }
    // The waiter is looked up by its id: the world's teardown may have freed it already.
    if (HasWaiter()) {
        if (object::Base* person = table_detail::Find(waiter); person != nullptr) {
            // The waiter is not deleted here, only hidden and marked as waiting for death.
            person->visible = false;
            person->waiting_for_death = true;
        }
    }
}

// Also false while there is no definition, which lets callers ask without checking the pointer
// first.
bool Furniture::HasWaiter() const { return definition != nullptr && definition->has_waiter; }

// Stores the building and, for a table with a waiter, posts a creation request for one. The
// waiter's id is not known on return; the waiter member is left as it was.
void Furniture::AttachToBuilding(std::int32_t building) {
    attach_counter.Bump();
    // Must come before BuildingHome is called below, because that looks the building up through
    // this id.
    owner_building = building;
    if (!HasWaiter()) {
        return;
    }
    world::StaffCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, definition->waiter_sprite);
    const object::WorldPoint home = BuildingHome();
    payload.x = home.x;
    payload.y = home.y;
    payload.z = home.z;
    // Carries the table's id, not the building's, although the start position above comes from the
    // building.
    payload.home_building = id;
    detail::PostCreation(kWaiterClass, &payload);
}

// Turns the sprites relative to the way they face now, but replaces the stored rotation. Two calls
// with 1 therefore turn the sprites by two quarters and leave rotation at 1. A call with 0 turns
// nothing and just stores 0.
void Furniture::SetOrientation(std::int32_t quarter_turns) {
    orientation_counter.Bump();
    if (quarter_turns != 0 && !chair_sprites.empty() && !chairs.empty()) {
        // The first chair's sprite decides the step for all chairs and plates: two directions per
        // quarter turn with eight directions, otherwise one.
        const bool eight = chair_sprites.front() != nullptr && chair_sprites.front()->DirectionCount() == kEightDirections;
        const auto turn = [&](object::SpriteInstance* instance) {
            const std::int32_t now = Direction(instance);
            // Turning lowers the direction number and wraps. With eight directions, 1 turned by
            // one quarter is (1 + 8 - 2) % 8 = 7; with four, 0 becomes 3. The second addition and
            // remainder handle larger turns, since C++ remainders can be negative: 0 turned by 5
            // gives -2, which becomes 6.
            SetDirection(instance, eight ? ((now + kEightDirections - 2 * quarter_turns) % kEightDirections + kEightDirections) %
                                               kEightDirections
                                         : ((now - quarter_turns + 4) % 4 + 4) % 4);
        };
        std::for_each(chair_sprites.begin(), chair_sprites.end(), turn);
        std::for_each(plate_sprites.begin(), plate_sprites.end(), turn);
    }
    rotation = quarter_turns;
}

// Falls back to the table's own position when the owner's id finds no object.
object::WorldPoint Furniture::BuildingPosition() const {
    const object::Base* building = table_detail::Find(owner_building);
    return building != nullptr ? building->pos : pos;
}

// The building's last walk point is where the waiter is created; without a building it is the
// table's own position.
object::WorldPoint Furniture::BuildingHome() const {
    const Building* building = AsBuilding(table_detail::Find(owner_building));
    return building != nullptr ? building->GetWalkPoint(building->WalkPointCount() - 1) : pos;
}

// Turns an offset given for rotation 0 into a world point for the present rotation. Needs a
// definition. A rotation outside 0 to 3 gives no point, and callers choose their own fallback.
std::optional<object::WorldPoint> Furniture::TablePoint(float offset_x, float offset_y) const {
    if (rotation < 0 || rotation > 3) {
        return std::nullopt;
    }
    // This table ignores the offsets passed in, so all its path and serve points fall on one spot.
    // With the building at (1000, 1000) and rotation 0 that is (1263, 592), at the building's
    // height.
    if (foundation::EqualsIgnoringAsciiCase(definition->key, kFishingTripTable)) {
        const object::WorldPoint base = BuildingPosition();
        const object::WorldPoint& offset = kFishingTripOffsets[rotation];
        return object::WorldPoint{base.x + offset.x, base.y + offset.y, base.z};
    }
    // Each step is a quarter turn about the table's position. The offset (10, 4) becomes (4, -10)
    // for rotation 1, (-10, -4) for 2 and (-4, 10) for 3.
    switch (rotation) {
    case 0: return object::WorldPoint{pos.x + offset_x, pos.y + offset_y, pos.z};
    case 1: return object::WorldPoint{pos.x + offset_y, pos.y - offset_x, pos.z};
    case 2: return object::WorldPoint{pos.x - offset_x, pos.y - offset_y, pos.z};
    default: return object::WorldPoint{pos.x - offset_y, pos.y + offset_x, pos.z};
    }
}

std::int32_t Furniture::PathLength(std::size_t chair) const {
    if (chair >= definition->chair_walk_lists.size() || definition->chair_walk_lists[chair].empty()) {
        return 0;
    }
    const std::vector<std::int32_t>& path = definition->chair_walk_lists[chair];
    // Element 0 holds the number of steps and the point indices follow it. The clamp keeps the
    // count within the entries present: the list {5, 2, 7} gives 2, and a negative count gives 0.
    return std::clamp<std::int32_t>(path[0], 0, static_cast<std::int32_t>(path.size()) - 1);
}

// Steps are numbered from 1, because element 0 of the walk list is its length. A step or a walk
// point index out of range gives no point.
std::optional<object::WorldPoint> Furniture::PathPoint(std::size_t chair, std::int32_t k) const {
    if (k < 1 || k > PathLength(chair)) {
        return std::nullopt;
    }
    const std::int32_t index = definition->chair_walk_lists[chair][static_cast<std::size_t>(k)];
    if (index < 0 || static_cast<std::size_t>(index) >= definition->walk_points.size()) {
        return std::nullopt;
    }
    const std::array<float, 2>& offset = definition->walk_points[static_cast<std::size_t>(index)];
    return TablePoint(offset[0], offset[1]);
}

// A chair without a serve point uses the offset (0, 0), which for an ordinary table is the table's
// own position.
object::WorldPoint Furniture::ServePoint(std::size_t chair) const {
    const std::array<float, 2> offset =
        chair < definition->serve_points.size() ? definition->serve_points[chair] : std::array<float, 2>{};
    return TablePoint(offset[0], offset[1]).value_or(pos);
}

// Gives the guest the first free chair and tells it to change to its at-table state. Returns false
// only when there are no chairs or none is free.
bool Furniture::SeatGuest(std::int32_t guest) {
    seat_counter.Bump();
    if (chairs.empty()) {
        return false;
    }
    object::Base* person = table_detail::Find(guest);
    TableGuests* guests = GetTableGuests();
    // Only a serve_table recognises a guest that already holds a chair. That guest keeps it, and
    // neither the chair nor guests_added changes.
    if (serve_table) {
        const bool holds_chair = std::any_of(chairs.begin(), chairs.end(),
                                             [&](const TableChair& chair) { return chair.occupier == guest; });
        if (holds_chair) {
            // Back from the trip: it stands up and walks back.
            if (person != nullptr && guests != nullptr) {
                guests->SetActionState(*person, table_detail::kGettingUp);
            }
            // The state change is posted ahead of the two next-action messages that follow it.
            table_detail::PostToGuest(id, guest, object::kChangeState, table_detail::kAtTableState);
            table_detail::PostToGuest(id, guest, table_detail::kNextAction, 0);
            table_detail::PostToGuest(id, guest, table_detail::kNextAction, 0);
            return true;
        }
    }
    // An occupier of -1 marks a free chair. The search runs in list order, so the lowest free
    // index wins.
    const auto free_chair =
        std::find_if(chairs.begin(), chairs.end(), [](const TableChair& chair) { return chair.occupier == -1; });
    if (free_chair == chairs.end()) {
        return false;
    }
    ++guests_added;
    free_chair->occupier = guest;
    // The chair is reserved from here on, but Draw skips the guest until seated becomes true.
    free_chair->seated = false;
    free_chair->waiting_for_waiter = false;
    free_chair->position = 1;
    if (serve_table) {
        if (object::MessageHandler* handler = game::GameContext::Get().messages; handler != nullptr) {
            // Done before the new state change is posted, so that message cannot be among the ones
            // cleared.
            handler->ClearDelayedForReceiver(guest);
        }
    }
    // The chair stays taken and the message below is still posted when the guest or the guest
    // service is not found; only the action state is skipped.
    if (person != nullptr && guests != nullptr) {
        guests->SetActionState(*person, table_detail::kComing);
    }
    table_detail::PostToGuest(id, guest, object::kChangeState, table_detail::kAtTableState);
    return true;
}

bool Furniture::AnyChairTaken() const {
    return std::any_of(chairs.begin(), chairs.end(), [](const TableChair& chair) { return chair.occupier != -1; });
}

bool Furniture::HasState(std::uint32_t state) { return state == 0 || state == 1; }

bool Furniture::OnEnterState(std::uint32_t state) {
    enter_counter.Bump();
    // State 1 is a passing state: the table reports itself to its building, then posts itself a
    // change to state 0. The owner must be set by AttachToBuilding beforehand, as its id is the
    // receiver.
    if (state == 1) {
        object::Message created;
        created.sender = id;
        created.receiver = owner_building;
        created.type = kTableCreated;
        detail::Post(created);
        object::Message change;
        change.sender = id;
        change.receiver = id;
        change.type = object::kChangeState;
        change.data = 0;
        detail::Post(change);
    }
    return true;
}

// A failing base update is fatal, so this returns nothing but true.
bool Furniture::Update() {
    update_counter.Bump();
    if (!Prop::Update()) {
        foundation::FatalError("Update of furniture \"%s\" failed", name);
    }
    return true;
}

// Writes the value as decimal text, ending in a null. The longest 32-bit value, -2147483648, takes
// 11 characters, so out needs room for 12 and the local buffer of 16 is enough.
void Furniture::GetVariableText(const char* variable, char16_t* out) {
    get_text_counter.Bump();
    if (std::string_view(variable) != kTestVariable) {
        foundation::FatalError("A script read unrecognized furniture variable \"%s\"", variable);
    }
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(table_test_var));
    for (int i = 0; i < length; ++i) {
        // Digits and the minus sign are ASCII, so each one widens to a single UTF-16 unit.
        out[i] = static_cast<char16_t>(digits[i]);
    }
    // The lower bound of 0 turns a failed conversion, reported as a negative length, into an empty
    // text.
    out[std::max(length, 0)] = u'\0';
}

void Furniture::SetVariable(const char* variable, const std::int32_t* value) {
    set_variable_counter.Bump();
    if (std::string_view(variable) != kTestVariable) {
        foundation::FatalError("A script set unrecognized furniture variable \"%s\"", variable);
    }
    // The pointer is read without a null test, so the caller must pass a value.
    table_test_var = *value;
}

// Adds only the counter to the base class's handling.
object::ScriptValue Furniture::GetValue(std::uint32_t variable, object::ScriptOperand operand) {
    get_value_counter.Bump();
    return Base::GetValue(variable, operand);
}

void Furniture::SetValue(std::uint32_t variable, object::ScriptOperand target, std::uint32_t tag,
                         std::uint32_t payload) {
    set_value_counter.Bump();
    Base::SetValue(variable, target, tag, payload);
}

// Draws the table, then its waiter, then chair by chair the chair, its plate and its seated guest.
// Needs a definition.
bool Furniture::Draw() {
    draw_counter.Bump();
    const content::TableDefinition& def = *definition;
    const float now = detail::GameTime();
    const bool table_drawn = !IsNone(def.table_sprite);
    const object::WorldPoint base =
        foundation::EqualsIgnoringAsciiCase(def.table_sprite, kBuildingAnchoredTable) ? BuildingPosition() : pos;
    const object::WorldPoint anchor{base.x + static_cast<float>(def.table_offset[0]),
                                    base.y + static_cast<float>(def.table_offset[1]), base.z};
    // Worked out even when the table sprite is NONE, because the waiter's depth below is based on
    // it.
    const TableScreenPlacement table_place = Place(sprite, anchor);
    if (table_drawn) {
        DrawAtWorld(sprite, anchor, now);
    }
    // A serve_table draws its own sprite and nothing else: no waiter, chairs, plates or guests.
    if (serve_table) {
        return true;
    }
    TableSprites* sprites = GetTableSprites();
    if (HasWaiter() && draw_waiter) {
        if (object::Base* person = table_detail::Find(waiter);
            person != nullptr && person->sprite != nullptr && sprites != nullptr) {
            TableScreenPlacement at = sprites->Place(*person->sprite, person->pos);
            // Replaces the waiter's own depth with one relative to the table, so a table depth of
            // 500 gives 628.
            at.depth = table_place.depth + kWaiterDepthStep;
            sprites->DrawAtScreen(*person->sprite, at, now);
        }
    }
    const object::WorldPoint chair_anchor =
        foundation::EqualsIgnoringAsciiCase(def.chair_sprite, kBuildingAnchoredChair) ? BuildingPosition() : pos;
    TableGuests* guests = GetTableGuests();
    for (std::size_t i = 0; i < chairs.size(); ++i) {
        if (i < chair_sprites.size()) {
            DrawAtWorld(chair_sprites[i], chair_anchor, now);
        }
        // Plates are drawn at the table's position, even when the chairs are anchored at the
        // building.
        if (HasWaiter() && i < plate_sprites.size() && plate_draw[i]) {
            DrawAtWorld(plate_sprites[i], pos, now);
        }
        if (!chairs[i].seated) {
            continue;
        }
        object::Base* guest = table_detail::Find(chairs[i].occupier);
        // The occupier is only an id, so the guest may no longer exist; its chair and plate have
        // been drawn by then.
        if (guest == nullptr || guest->sprite == nullptr || sprites == nullptr) {
            continue;
        }
        // Without the guest service both drawing values are 0.
        const float tone = guests != nullptr ? guests->PaletteTone(*guest) : 0.0f;
        const float illness = guests != nullptr ? guests->FoodIllness(*guest) : 0.0f;
        if (table_drawn) {
            TableScreenPlacement at = sprites->Place(*guest->sprite, guest->pos);
            // With a visible table the guest keeps its own screen position but takes the table's
            // depth. Without one there is nothing to share a depth with, so the guest is drawn
            // directly at its world position.
            at.depth = table_place.depth;
            sprites->DrawAtScreenEx(*guest->sprite, at, now, tone, illness);
        } else {
            sprites->DrawAtWorldEx(*guest->sprite, guest->pos, now, tone, illness);
        }
    }
    return true;
}

namespace {

// Draws every table of the object manager `repeat` times (at least once).
void DriveTableDraws(std::int32_t repeat) {
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return;
    }
    // The list is fetched once and reused for every pass, so the tables in it must stay alive
    // until the loops end.
    const std::vector<object::Base*> tables = objects->GetObjectsOfType(kTableClass);
    // A repeat of 0 or less still gives one pass.
    for (std::int32_t i = 0; i < std::max(repeat, 1); ++i) {
        for (object::Base* table : tables) {
            AsFurniture(table)->Draw();
        }
    }
}

}  // namespace

// Returns what SetCounterDriver reports, so the caller can tell whether the driver was attached.
bool InstallTableDrawDrive() { return foundation::SetCounterDriver("objects.table-draw.calls", &DriveTableDraws); }

// The class number is compared before the cast, so other objects are turned away without the cost
// of a dynamic_cast. Null, another class or a failed cast all give null.
Furniture* AsFurniture(object::Base* object) {
    return object != nullptr && object->type == kTableClass ? dynamic_cast<Furniture*>(object) : nullptr;
}

const Furniture* AsFurniture(const object::Base* object) {
    return object != nullptr && object->type == kTableClass ? dynamic_cast<const Furniture*>(object) : nullptr;
}

}  // namespace tdm::building
