// A guest who misbehaves or kisses: picking a fight partner or a place to
// fight near a bar, the sights of a fight and of a topless guest, choosing
// and damaging a bin, bench or street lamp, and placing and turning a
// kissing pair.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "building/Scenery.h"
#include "content/GuestDefinition.h"
#include "content/SceneryDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "guest/GuestHooks.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestServices.h"
#include "guest/GuestSwimming.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/Prop.h"
#include "object/ScriptStrings.h"
#include "object/SpriteInstance.h"
#include "object/TileFlags.h"

namespace tdm::guest {

namespace {

// The search, sight and vandal methods bump their counter on entry, so a call that finds nobody
// still counts. SetupSnogOffset and FaceEachOther bump after their fatal check.
foundation::Counter find_fight_person_counter(counters::kFindFightPerson);
foundation::Counter find_fight_point_counter(counters::kFindFightPoint);
foundation::Counter send_out_fighting_msgs_counter(counters::kSendOutFightingMsgs);
foundation::Counter send_out_topless_messages_counter(counters::kSendOutToplessMessages);
foundation::Counter look_for_vandal_item_counter(counters::kLookForVandalItem);
foundation::Counter vandalise_bin_counter(counters::kVandaliseBin);
foundation::Counter setup_snog_offset_counter(counters::kSetupSnogOffset);
foundation::Counter face_each_other_counter(counters::kFaceEachOther);

// How far a fight partner is looked for, and how far the sights reach (tiles).
constexpr std::int32_t kFightReach = 2;
constexpr std::int32_t kSightReach = 1;
// The point left of the partner where the guest walks to fight.
constexpr float kFightStandOff = 20.0f;
constexpr float kLookAroundDelay = 2.0f;
// Tiles within which something is worth vandalising.
constexpr std::int32_t kVandalReach = 10;
// The offence of a vandal, cleared 20 game seconds later by the update.
constexpr std::uint32_t kVandalOffence = 3;

// The vandal targets in the order they are searched.
enum VandalKind : std::int32_t { kBin = 0, kBench = 1, kStreetLamp = 2 };

// Where the vandal stands, by the target's sprite direction.
constexpr std::array<std::int32_t, 8> kBinApproachX = {0, -15, -30, -15, 0, 15, 30, 15};
// Benches and street lamps are approached from up to 20 to the side, bins from up to 30, and all
// share the vertical offsets below. The X and Y entries at one index form one point: for a bench
// of direction 2 the guest walks to x - 20 at the same y.
constexpr std::array<std::int32_t, 8> kOtherApproachX = {0, -15, -20, -15, 0, 15, 20, 15};
constexpr std::array<std::int32_t, 8> kApproachY = {20, 15, 0, -15, -20, -15, 0, 15};
// Where the kissing partner stands, by the guest's sprite direction.
constexpr std::array<std::int32_t, 8> kKissX = {0, 11, 15, 11, 0, -10, -15, -10};
// Read together with kKissX at the same index: direction 2 puts the partner at x + 15 and the same
// y, direction 4 at the same x and y + 16. The tables have eight entries, so a direction must be
// checked to lie in 0-7 before it is used as an index.
constexpr std::array<std::int32_t, 8> kKissY = {-14, -12, 0, 10, 16, 10, 0, -10};

// The animation played on a vandalised target by the vandal's action state.
const char* VandalAnimation(std::int32_t action_state) {
    // LookForVandalItem sets 2 for a full bin, 3 for any other bin, 4 for a bench and 5 for a
    // lamp. State 1, its result when no target was found, falls to the default and has no
    // animation.
    switch (action_state) {
    case 2: return "FULLBIN_VANDALISE";
    case 3: return "EMPTYBIN_VANDALISE";
    case 4: return "BENCH_VANDALISE";
    case 5: return "STREETLAMP_VANDALISE_1";
    case 6: return "STREETLAMP_VANDALISE_2";
    default: return nullptr;
    }
}

// Without an object manager the list is empty and the callers' loops do nothing. The list is not
// filtered here: callers pass each entry through AsGuest, and FindFightPerson also drops the guest
// itself.
std::vector<object::Base*> PeopleAround(const Guest& guest, std::int32_t radius) {
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return {};
    }
    const object::TileCoord tile = guest.GetTile();
    return objects->GetPeopleNearTile(static_cast<std::int32_t>(tile.column), static_cast<std::int32_t>(tile.row),
                                      radius);
}

// Partners and targets are kept as ids and looked up again when needed, so callers must be ready
// for null.
object::Base* ObjectOf(std::int32_t id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// Whether a bin holds as many items as its kind allows.
bool IsFullBin(const building::Scenery& bin) {
    // A bin without a definition counts as not full, which leads LookForVandalItem to action state
    // 3.
    return bin.definition != nullptr && bin.items == bin.definition->capacity;
}

// A plain function pointer cannot hold a member function, so these wrappers give the methods the
// form that the hook fields take. SetFightHookDefaults installs them.
bool FindFightPointDefault(Guest& guest) { return guest.FindFightPoint(); }
bool FindFightPersonDefault(Guest& guest) { return guest.FindFightPerson(); }
bool SendOutFightingMsgsDefault(Guest& guest) { return guest.SendOutFightingMsgs(); }
bool LookForVandalItemDefault(Guest& guest) { return guest.LookForVandalItem(); }
bool VandaliseBinDefault(Guest& guest) { return guest.VandaliseBin(); }

}  // namespace

// Takes the first acceptable guest in list order, not the nearest. The partner must have link0
// set, be of the same gender and be either walking to a desire or already chosen for a fight. The
// result is true with or without a partner; success shows in action_state 1 and fight_person,
// which stay untouched when nobody fits.
bool Guest::FindFightPerson() {
    find_fight_person_counter.Bump();
    for (object::Base* person : PeopleAround(*this, kFightReach)) {
        Guest* other = AsGuest(person);
        if (other == nullptr || other == this || other->link0 == nullptr || other->Type().gender != Type().gender ||
            (other->state != swim_states::kWalkToDesire && other->state != swim_states::kFightChosen)) {
            continue;
        }
        // The meeting point lies 20 to the left of the partner: one standing at (300, 120) is met
        // at (280, 120). This is checked before anything is changed or posted, so a rejected
        // candidate leaves no trace and the next person is tried.
        const float x = other->pos.x - kFightStandOff;
        const float y = other->pos.y;
        if (!IsWalkablePoint(x, y)) {
            continue;
        }
        action_state = 1;
        fight_person = other->id;
        // The partner is told to stop first and to change to the fighting state second. Both
        // messages carry its id as receiver, unlike the walk to the meeting point posted further
        // down.
        PostMove(swim_codes::kStopMoving, 0, 0, other->id);
        PostMove(object::kChangeState, 0, static_cast<std::int32_t>(states::kFighting), other->id);
        if (other->sprite != nullptr) {
            other->sprite->FaceTowards(other->pos, pos);
        }
        PostMove(moves::kToPoint, Truncated(x), Truncated(y));
        return true;
    }
    return true;
}

bool Guest::FindFightPoint() {
    find_fight_point_counter.Bump();
    std::optional<object::TileCoord> tile;
    // Only a guest with some fight desire looks for a bar tile. Without the desire or without a
    // tile, the guest is sent back to searching for a desire and gets no walk.
    if (desires[kFight] > 0.0f) {
        tile = FindBarTile(*this, false);
    }
    if (!tile.has_value()) {
        PostToSelf(object::kChangeState, static_cast<std::int32_t>(states::kSearchDesire), 0.0f, false);
        return true;
    }
    const object::WorldPoint top = GridOf(counters::kFindFightPoint).TileTopPoint(tile->column, tile->row);
    PostMove(moves::kOverGround, Truncated(top.x), Truncated(top.y));
    return true;
}

bool Guest::SendOutFightingMsgs() {
    send_out_fighting_msgs_counter.Bump();
    for (object::Base* person : PeopleAround(*this, kSightReach)) {
        if (AsGuest(person) != nullptr) {
            PostMove(codes::kSpotOpinion, 0, spot_kinds::kFight, person->id);
        }
    }
    // Posted even when nobody was near. The people are gathered afresh on each call, so a guest
    // who comes within a tile later can be reached by the next one.
    PostToSelf(swim_codes::kLookAround, 0, kLookAroundDelay, true);
    return true;
}

bool Guest::SendOutToplessMessages() {
    send_out_topless_messages_counter.Bump();
    for (object::Base* person : PeopleAround(*this, kSightReach)) {
        const Guest* other = AsGuest(person);
        // Narrower than the fight sight, which goes to any guest nearby: here link0 must be set
        // and the gender must be 0. No look-around message follows either.
        if (other != nullptr && other->link0 != nullptr && other->Type().gender == 0) {
            PostMove(codes::kSpotOpinion, 0, spot_kinds::kTopless, person->id);
        }
    }
    return true;
}

// Finds the nearest usable target and leaves the outcome in activity_person and action_state,
// which VandaliseBin reads later. The result is true whether or not there was a target.
bool Guest::LookForVandalItem() {
    look_for_vandal_item_counter.Bump();
    const object::Manager* objects = game::GetObjectManager();
    const object::TileCoord own = GetTile();
    object::Base* found = nullptr;
    std::int32_t found_kind = kBin;
    std::int32_t best = kVandalReach;
    // This is storage handed to the search, and it doubles as the empty set of lists when there is
    // no object manager. It has to outlive the reference below, which may be bound to it.
    VandalTargetLists found_here;
    const VandalTargetLists& targets =
        objects != nullptr ? FindVandalTargets(*objects, found_here) : found_here;
    for (std::int32_t kind = kBin; kind <= kStreetLamp; ++kind) {
        for (object::Base* object : targets[static_cast<std::size_t>(kind)]) {
            const object::TileCoord at = object->GetTile();
            // The differences are taken as doubles because tile coordinates are unsigned and would
            // wrap when the target lies left of or above the guest. The distance is then cut to
            // whole tiles: 6 columns and 8 rows give 10, and 10.9 also counts as 10, so both are
            // still within reach.
            const double dc = static_cast<double>(at.column) - own.column;
            const double dr = static_cast<double>(at.row) - own.row;
            const auto score = static_cast<std::int32_t>(std::sqrt(dc * dc + dr * dr));
            // The limit starts at the reach and shrinks to the distance of each accepted target.
            // Equal distances pass, so of two targets 4 tiles away the later one wins, and a lamp
            // beats an equally near bin. An object already in the target state is passed over.
            if (score > best || object->state == static_cast<std::uint32_t>(swim_states::kVandalisedTarget)) {
                continue;
            }
            const building::Scenery* scenery = building::AsScenery(object);
            object::Prop* prop = object::AsProp(object);
            // Each test applies only when the object is of that class, since either pointer may be
            // null. Targets already damaged, or with cleaning or repair assigned, are left alone.
            if ((scenery != nullptr && scenery->vandalised) ||
                (prop != nullptr && (prop->IsCleaningAssigned() || prop->IsRepairAssigned()))) {
                continue;
            }
            best = score;
            found = object;
            found_kind = kind;
        }
    }
    // With nothing to damage, the vandal desire is moved into the fight desire: 0.7 and 0.5 become
    // 1.0 and 0. The sum has to be taken before the vandal desire is cleared.
    if (found == nullptr) {
        desires[kFight] = std::min(desires[kFight] + desires[kVandal], 1.0f);
        desires[kVandal] = 0.0f;
        action_state = 1;
        activity_person = -1;
        return true;
    }
    // A target without a sprite is treated as having direction 0. Any direction outside 0-7 is
    // fatal, as it would index past the approach tables.
    const std::int32_t direction = found->sprite != nullptr ? found->sprite->FacingDirection() : 0;
    if (direction < 0 || direction > 7) {
        foundation::FatalInvariant(counters::kLookForVandalItem, "the sprite direction is past the offset tables");
    }
    const auto d = static_cast<std::size_t>(direction);
    // The target is claimed while the guest is still on the way, so later searches skip it once
    // the state has changed.
    PostMove(object::kChangeState, 0, swim_states::kVandalisedTarget, found->id);
    const std::int32_t dx = found_kind == kBin ? kBinApproachX[d] : kOtherApproachX[d];
    PostMove(moves::kToPoint, Truncated(found->pos.x + static_cast<float>(dx)),
             Truncated(found->pos.y + static_cast<float>(kApproachY[d])));
    activity_person = found->id;
    switch (found_kind) {
    case kBin: {
        const building::Scenery* bin = building::AsScenery(found);
        // The bin's fill is judged now and not again in VandaliseBin, so the animation matches the
        // bin as it was when chosen.
        action_state = bin != nullptr && IsFullBin(*bin) ? 2 : 3;
        break;
    }
    case kBench: action_state = 4; break;
    default: action_state = 5; break;
    }
    return true;
}

bool Guest::VandaliseBin() {
    vandalise_bin_counter.Bump();
    object::Base* target = ObjectOf(activity_person);
    // The target is looked up again on arrival. If it is gone, nothing is damaged and no offence
    // is recorded.
    if (target == nullptr) {
        return true;
    }
    if (sprite != nullptr) {
        sprite->FaceTowards(target->pos, pos);
    }
    if (building::Scenery* scenery = building::AsScenery(target); scenery != nullptr) {
        scenery->SetVandalised(true);
    }
    // Outside the vandal states there is no animation to play, and nothing
    // is sent (the message of all zeros went to object 0).
    if (const char* animation = VandalAnimation(action_state); animation != nullptr) {
        PostMove(swim_codes::kPlayAnimation, 0, static_cast<std::int32_t>(object::ScriptStrings::Intern(animation)),
                 target->id);
    }
    // Recorded for any target that still exists, even if it was not scenery or had no animation to
    // play.
    offence_state = kVandalOffence;
    time_of_offence = GetGuestWorld().GameTime();
    return true;
}

bool Guest::SetupSnogOffset() {
    object::Base* partner = ObjectOf(activity_person);
    const std::int32_t direction = sprite != nullptr ? sprite->FacingDirection() : -1;
    // The code below uses the sprite, the partner and the table index without further checks, so
    // it relies on FatalInvariant not returning.
    if (sprite == nullptr || direction < 0 || direction > 7 || partner == nullptr) {
        foundation::FatalInvariant(counters::kSetupSnogOffset, "no sprite, step or partner");
    }
    setup_snog_offset_counter.Bump();
    const auto d = static_cast<std::size_t>(direction);
    // Only the partner moves, and it takes the guest's height. With the guest at (100, 200) and
    // direction 1, the partner goes to (111, 188).
    partner->SetPosition(pos.x + static_cast<float>(kKissX[d]), pos.y + static_cast<float>(kKissY[d]), pos.z);
    return true;
}

// The turns are worked out from the current positions, so the partner must already have been
// placed by SetupSnogOffset, the order the self-test uses. This guest may turn too, which changes
// the direction a later SetupSnogOffset reads.
bool Guest::FaceEachOther() {
    object::Base* partner = ObjectOf(activity_person);
    if (partner == nullptr || sprite == nullptr || partner->sprite == nullptr) {
        foundation::FatalInvariant(counters::kFaceEachOther, "no partner or sprite");
    }
    face_each_other_counter.Bump();
    partner->sprite->FaceTowards(pos, partner->pos);
    sprite->FaceTowards(partner->pos, pos);
    return true;
}

namespace {

// The first tile of a scan of every third row and column that is sea and
// whose centre lies in it; none when there is none.
std::optional<object::TileCoord> FirstSeaTile(const object::Grid& grid) {
    // Stepping by three looks at about one tile in nine, which keeps the scan short but can pass
    // over narrow water.
    for (std::uint32_t row = 0; row < grid.height(); row += 3) {
        for (std::uint32_t column = 0; column < grid.width(); column += 3) {
            if ((grid.GetTileFlags(column, row) & (object::tile_flags::kShallowWater | object::tile_flags::kDeepSea)) ==
                0) {
                continue;
            }
            const object::WorldPoint centre = grid.TileCentrePoint(column, row);
            // The centre must convert back to the same tile, or a guest teleported there would
            // stand on a tile other than the one whose flags were tested.
            const object::TileCoord back = grid.PointToTile(centre.x, centre.y);
            if (back.column == column && back.row == row) {
                return object::TileCoord{column, row};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

void SnogAndSurfaceSelfTest(std::int32_t) {
    const object::Manager* objects = game::GetObjectManager();
    std::vector<Guest*> pair;
    for (object::Base* object : objects != nullptr ? objects->guests() : std::vector<object::Base*>{}) {
        Guest* guest = AsGuest(object);
        // Guests without a sprite are passed over because both kissing methods treat a missing
        // sprite as fatal. The two picked are live guests of the running game, hence the saving
        // and restoring around the test.
        if (guest != nullptr && guest->sprite != nullptr && pair.size() < 2) {
            pair.push_back(guest);
        }
    }
    if (pair.size() < 2) {
        foundation::LogPrint("autotest: guest kissing self-test skipped: fewer than two guests with sprites");
        return;
    }
    Guest& first = *pair[0];
    Guest& second = *pair[1];
    const object::WorldPoint first_pos = first.pos;
    const object::WorldPoint second_pos = second.pos;
    const std::int32_t activity_person = first.activity_person;
    const auto walk_points = first.walk_points_of_guest;
    const std::int32_t walk_point = first.walk_point;
    const std::int32_t first_facing = first.sprite->FacingDirection();
    const std::int32_t second_facing = second.sprite->FacingDirection();
    const foundation::Vector2f first_position = first.position;
    const foundation::Vector2f second_position = second.position;
    // The position field is written after the move, so the saved value stands whatever MoveInGrid
    // leaves in it.
    const auto put_back = [](Guest& guest, object::WorldPoint at, foundation::Vector2f position) {
        guest.MoveInGrid(at.x, at.y, at.z);
        guest.position = position;
    };

    // Both kissing methods find the partner through this field.
    first.activity_person = second.id;
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        // The direction is set anew on each pass because FaceEachOther may have turned the first
        // guest on the pass before.
        first.sprite->SetDirectionClamped(direction);
        first.SetupSnogOffset();
        first.FaceEachOther();
        put_back(second, second_pos, second_position);
    }
    bool surfaced = false;
    if (const object::Grid* grid = game::GameContext::Get().grid; grid != nullptr) {
        (void)first.IsEntryPointClear();
        if (const std::optional<object::TileCoord> sea = FirstSeaTile(*grid); sea.has_value()) {
            const object::WorldPoint centre = grid->TileCentrePoint(sea->column, sea->row);
            first.Teleport(centre.x, centre.y, 0.0f);
            first.SetSurfacePoint();
            surfaced = true;
        }
    }
    put_back(first, first_pos, first_position);
    first.activity_person = activity_person;
    first.walk_points_of_guest = walk_points;
    first.walk_point = walk_point;
    first.sprite->SetDirectionClamped(first_facing);
    second.sprite->SetDirectionClamped(second_facing);
    foundation::LogPrint("autotest: guest kissing self-test ran 8 directions%s",
                         surfaced ? " and the surfacing" : "");
}

// Five methods get a hook here; SendOutToplessMessages, SetupSnogOffset and FaceEachOther do not.
void SetFightHookDefaults(GuestHooks& hooks) {
    hooks.find_fight_point = &FindFightPointDefault;
    hooks.find_fight_person = &FindFightPersonDefault;
    hooks.send_out_fighting_msgs = &SendOutFightingMsgsDefault;
    hooks.look_for_vandal_item = &LookForVandalItemDefault;
    hooks.vandalise_bin = &VandaliseBinDefault;
}

}  // namespace tdm::guest
