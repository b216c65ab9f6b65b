// What a guest does next: the desire choice behind the script's
// SearchDesire, with the thought and the reaction of a desire that cannot be
// had and the way home.
#include <algorithm>
#include <cmath>
#include <string>

#include "building/Building.h"
#include "building/Providers.h"
#include "content/GuestDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "foundation/TextConversion.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestHooks.h"
#include "guest/GuestServices.h"
#include "guest/GuestPlaces.h"
#include "object/GridGeometry.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/SpriteInstance.h"

namespace tdm::guest {

namespace {

// Bumped in SearchDesire after its invariant check, so a run that fails the check is not counted.
foundation::Counter search_desire_counter(counters::kSearchDesire);

// The states the choice asks for.
constexpr std::int32_t kFightState = 31;
// States 34, 41, 51 and 57, like 31 above, are sent as the data of a kChangeState message to the
// guest itself. The choice never writes the state field directly.
constexpr std::int32_t kFlirtState = 34;
constexpr std::int32_t kGoHomeState = 41;
constexpr std::int32_t kVandalState = 51;
constexpr std::int32_t kNothingToDesire = 57;

// The activity kinds, the value of desired_commodity_slot while `activity` is set.
enum ActivityKind : std::int32_t {
    // Slot 0 is also a valid commodity slot, so desired_commodity_slot means nothing without the
    // activity flag: 0 is a stroll with the flag set and the first commodity of the provider with
    // it clear. Write both together.
    kStrollKind = 0,
    kSunbatheKind = 1,
    kSwimKind = 2,
    kFightKind = 3,
    kFlirtKind = 4,
    kReliefKind = 6,
    kVandalKind = 8,
};

// Takes desired_commodity_slot once ChooseDesire has set activity. A value with no kind here, such
// as 5 or 7, gives an empty key rather than a null pointer, so the result can always be passed on
// as a string.
const char* ActivityThoughtKey(std::int32_t kind) {
    switch (kind) {
    case kStrollKind: return "GUEST_THOUGHT_HEAD_ACT_STROLL";
    case kSunbatheKind: return "GUEST_THOUGHT_HEAD_ACT_SUNBATHE";
    case kSwimKind: return "GUEST_THOUGHT_HEAD_ACT_SWIMMING";
    case kFightKind: return "GUEST_THOUGHT_HEAD_ACT_FIGHTING";
    case kFlirtKind: return "GUEST_THOUGHT_HEAD_ACT_FLIRTING";
    case kReliefKind: return "GUEST_THOUGHT_HEAD_ACT_PEEING";
    case kVandalKind: return "GUEST_THOUGHT_HEAD_ACT_VANDALISING";
    default: return "";
    }
}

// Both ends are excluded: 9.0 and 18.0 are not daytime, 9.1 and 17.9 are.
bool DaytimeSun(float hour) { return 9.0f < hour && hour < 18.0f; }

// max(1, trunc(the type's max of the desire x strength)).
std::int32_t Repeats(const content::GuestDefinition& type, std::int32_t desire, float strength) {
    // The cast cuts off the fraction: a maximum of 3 at strength 0.5 gives 1.5 and so 1, while 4
    // at 0.9 gives 3.6 and so 3.
    const auto repeats = static_cast<std::int32_t>(
        static_cast<float>(type.maxima[static_cast<std::size_t>(desire)]) * strength);
    // A weak desire can truncate to zero, as 4 x 0.2 = 0.8 does. The floor of one makes sure a
    // chosen activity is done at least once.
    return std::max(1, repeats);
}

// The family key of the commodity in the slot of a building type's list
// (the name the desires and the provider lists go by); empty when the type,
// slot or commodity is not in the tables.
std::string FamilyOfTypeSlot(std::int32_t building_type, std::int32_t slot) {
    // ChooseDesire calls this for a retry, with current_type and desired_commodity_slot as the
    // last provider choice left them. It works from the type instead of the building, so the
    // building need not exist any more.
    const std::int32_t commodity = SlotCommodity(building_type, slot);
    if (commodity < 0) {
        return {};
    }
    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t family = params->CommodityAt(commodity).family;
    // The sign is tested first because a negative family cast to size_t would become a huge index.
    if (family < 0 || static_cast<std::size_t>(family) >= params->commodity_families.size()) {
        return {};
    }
    return params->commodity_families[static_cast<std::size_t>(family)].key;
}

// The building type key of a building id; empty when it is no building.
std::string BuildingTypeKey(std::int32_t id) {
    // The lookup goes by id each time instead of keeping a pointer, and an id with no live
    // building ends in an empty key. Thought keys built from it then stop at their prefix.
    const building::Building* building = LiveBuilding(id);
    const content::WorldParams* params = content::WorldParams::Get();
    if (building == nullptr || params == nullptr) {
        return {};
    }
    return params->GetBuildingKey(building->definition->id);
}

void ClampUnit(float& value) { value = std::clamp(value, 0.0f, 1.0f); }

}  // namespace

// Returns the index of the strongest desire, or -1 when none is above zero. Because the comparison
// is strict, the lower index wins a tie: strengths 0.2, 0.6, 0.6 give index 1. Zero and negative
// strengths are never chosen, which is what lets ChooseDesire strike a desire out by setting it to
// zero.
std::int32_t SelectDesire(const std::array<float, kDesireCount>& working) {
    std::int32_t chosen = -1;
    float best = 0.0f;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kDesireCount); ++i) {
        const float strength = working[static_cast<std::size_t>(i)];
        // Relief takes part only above its own threshold. Below that it is left out even when it
        // is the strongest number, so a weaker desire can win.
        if (i == kRelief && !(strength > kReliefThreshold)) {
            continue;
        }
        if (strength > best) {
            best = strength;
            chosen = i;
        }
    }
    return chosen;
}

// Picks the one thought that best explains a failed search. Closed buildings outrank those counted
// in always_zero, which outrank closed beaches; with none of them the plain missed thought of the
// desire is used. It reads the last provider pick, so it must run after find_provider has stored
// the building and slot of the same search.
void Guest::AddMissedThought(std::int32_t desire, const building::ProviderResult& pick) {
    const ProviderPick& last = LastProviderPick();
    std::string key;
    if (pick.closed > 0) {
        key = "GUEST_THOUGHT_CLOSED_" + BuildingTypeKey(last.building);
    } else if (pick.always_zero > 0) {
        key = "GUEST_THOUGHT_BROKEN_" + BuildingTypeKey(last.building);
    } else if (pick.beach_closed > 0) {
        // The building may be gone by now, so it is looked up again and an empty commodity key
        // stands in when it is not found.
        const building::Building* building = LiveBuilding(last.building);
        key = "GUEST_THOUGHT_BEACH_CLOSED_" + (building != nullptr ? CommodityKeyOf(*building, last.slot) : std::string());
    } else {
        key = std::string("GUEST_THOUGHT_MISSED_") + kDesireNames[static_cast<std::size_t>(desire)];
    }
    AddThought(key.c_str());
}

// The shared reaction to a desire that could not be had: the guest walks on, the purchase is
// flagged as missed and animation, mood icon and sound follow. It leaves the desire itself alone;
// the caller has to zero it, or the next choice could pick it again.
void Guest::MissedPurchaseReaction() {
    WalkAlongPath();
    missed_purchase = true;
    last_bad = true;
    PlayGuestAnimation("WalkAnimation", false, -1, true, nullptr);
    std::int32_t frame = 1;
    // A guest whose last purchase was good gets icon frame 0 and keeps last_bad; otherwise frame 1
    // is used and last_bad is cleared again. So last_bad stays set only on the step from good to
    // bad.
    if (last_good) {
        last_good = false;
        frame = 0;
    } else {
        last_bad = false;
    }
    // An icon whose time is still running is not replaced.
    if (mood_icon_time <= 0.0f) {
        SetMoodIconFrame(frame);
    }
    PlayPurchaseSound(false);
}

// Adds the thought and posts the state change. The caller still has to return, since nothing here
// stops a choice in progress.
void Guest::GoHome() {
    AddThought("GUEST_THOUGHT_GO_HOME");
    PostToSelf(object::kChangeState, kGoHomeState, 0.0f, false);
}

bool Guest::SearchDesire() {
    // Checked once here, before ChooseDesire reads the guest's type and settles on an animation
    // for the sprite.
    if (link0 == nullptr || sprite == nullptr || mood_icon == nullptr) {
        foundation::FatalInvariant(counters::kSearchDesire, "the guest has no definition, sprite or mood icon");
    }
    search_desire_counter.Bump();
    return ChooseDesire();
}

// Works in two stages. The loop takes the strongest desire from a private copy, tries to serve it
// and, if it can't be had for now, strikes it out and takes the next. Once one is settled, the
// code after the loop posts the walk, records the history and adds the thought, for either an
// activity or a provider building. Cases that end the choice early return from inside the loop.
// The result is false only when no time has passed.
bool Guest::ChooseDesire() {
    has_sat_down = false;
    // The loop clears retry_missed_desire, so it is copied first. MissedDesire reads the copy
    // later to tell a first miss from a second.
    retrying_desire = retry_missed_desire;
    GuestWorld& world = GetGuestWorld();
    // With no time passed nothing is chosen and a pending retry stays pending, as
    // retry_missed_desire has not been touched yet.
    if (!(world.DeltaTime() > 0.0f)) {
        return false;
    }
    GuestHooks& hooks = Hooks();
    // Each hook is optional, and one that returns true has taken the guest over, so the choice
    // ends without a desire. The order sets the priority: bad guts, then leaving the resort, then
    // bed time.
    if (hooks.start_bad_guts != nullptr && hooks.start_bad_guts(*this)) {
        return true;
    }
    if (hooks.check_leave_resort != nullptr && hooks.check_leave_resort(*this)) {
        return true;
    }
    // Strengths are struck out in this copy while the loop runs, so a desire passed over for now
    // keeps its real value in desires unless a branch zeroes that too.
    std::array<float, kDesireCount> working = desires;
    if (hooks.check_bed_time != nullptr && hooks.check_bed_time(*this)) {
        return true;
    }
    const std::int32_t weather = world.WeatherKind();
    const float hour = world.DayTime();
    AddThought(WeatherThoughtKey(weather));

    const content::GuestDefinition& type = Type();
    const float variety_rise = OpinionEffect(8);
    const float variety_fall = OpinionEffect(9);
    // A reference, so what find_provider writes here is what AddMissedThought and the provider
    // branch after the loop read back.
    ProviderPick& last = LastProviderPick();
    building::ProviderResult pick;
    const auto find_provider = [&](std::int32_t desire) {
        building::ProviderSearch search;
        search.sex = type.gender;
        search.family = desire;
        const object::TileCoord tile = object::UnpackTile(object::WorldPointToTile(pos.x, pos.y));
        search.column = static_cast<std::int32_t>(tile.column);
        search.row = static_cast<std::int32_t>(tile.row);
        // The building last chosen is handed over as the one to pass over. The passed_over flag of
        // the result then decides between a real miss, with its thought and penalty, and quietly
        // moving on.
        search.pass_over = current;
        search.guest = id;
        pick.slot = last.slot;
        world.FindProvider(search, pick);
        last.building = pick.id;
        last.slot = pick.slot;
        // Every shut building met in the search costs variety, even if another provider was found.
        // With a fall of 0.05, two closed and one always-zero building take off 0.15.
        const std::int32_t shut = pick.always_zero + pick.closed + pick.beach_closed;
        if (shut != 0) {
            opinion[kVariety] = std::max(0.0f, opinion[kVariety] - variety_fall * static_cast<float>(shut));
        }
    };
    // The extra price of a real miss, on top of what find_provider took for shut buildings: with a
    // fall of 0.05 and two closed buildings the total is 0.15.
    const auto missed_variety = [&] {
        opinion[kVariety] -= variety_fall;
        ClampUnit(opinion[kVariety]);
    };

    std::int32_t desire = -1;
    float strength = 0.0f;
    bool fight = false;
    bool settled = false;
    // Each pass zeroes one entry of working, so repeated continues run out of positive strengths
    // and end in the branch for no desire.
    while (!settled) {
        // Must be fresh on each pass. The weather case of the default branch skips the search, and
        // a found flag left from an earlier desire would send the guest to that provider.
        pick = building::ProviderResult{};
        bool normal = true;
        bool keep_activity = false;
        desire = -1;
        // After a first miss the same commodity family is tried once more instead of the strongest
        // desire. This is skipped for an activity, whose slot value is a kind and not a commodity,
        // and while the current building is the one the guest stays at.
        if (retry_missed_desire && !activity && staying_at != current) {
            const std::string family = FamilyOfTypeSlot(current_type, desired_commodity_slot);
            for (std::int32_t i = 0; i < static_cast<std::int32_t>(kDesireCount) && !family.empty(); ++i) {
                if (foundation::EqualsIgnoringAsciiCase(kDesireNames[static_cast<std::size_t>(i)], family)) {
                    desire = i;
                    break;
                }
            }
            if (desire == kAccommodation) {
                keep_activity = true;
            } else {
                normal = false;
            }
            // Cleared whether or not a desire was matched, so a retry takes up one pass and later
            // passes select normally.
            retry_missed_desire = false;
        }
        if (normal) {
            if (!keep_activity) {
                activity = false;
            }
            desire = SelectDesire(working);
        }
        if (desire < 0) {
            // Having nothing to do is accepted for a guest that can like strolling, by its own
            // preference or by the range of its type. A guest with no stroll preference at all is
            // treated as broken data.
            const content::GuestRange& stroll = type.preferences[kPrefStroll];
            if (person[kPrefStroll] > 0.0f || std::max(stroll.low, stroll.high) > 0.0f) {
                PostToSelf(object::kChangeState, kNothingToDesire, 0.0f, false);
                return true;
            }
            const std::string name = foundation::WideToUtf8(display_name);
            // Control must not come back from this call, since the next step indexes working with
            // a desire of -1.
            foundation::FatalError("Guest \"%s\" has no desire to walk to", name.c_str());
        }
        strength = working[static_cast<std::size_t>(desire)];
        // Struck out before it is tried, so any continue below moves on. With meals at 0.7 and
        // snacks at 0.5, a continue on meals leaves snacks as the next choice.
        working[static_cast<std::size_t>(desire)] = 0.0f;

        // Sets up a swim at a place from the hook and returns true, or handles the miss completely
        // and returns false. On false the callers return at once, as thought, reaction and
        // penalties are already done.
        const auto swim_in_sea = [&]() -> bool {
            const PlaceRecord* place =
                hooks.find_swim_point != nullptr ? hooks.find_swim_point(*this, pos.x, pos.y) : nullptr;
            if (place == nullptr) {
                AddThought("GUEST_THOUGHT_MISSED_SWIMFUN");
                MissedPurchaseReaction();
                for (std::size_t k = 0; k < kOpinionCount; ++k) {
                    // A failed sea swim lowers every opinion, each by its own fall effect: opinion
                    // 0 uses effect 1, opinion 4 uses effect 9. Other misses in this method lower
                    // variety alone.
                    opinion[k] = std::max(0.0f, opinion[k] - OpinionEffect(static_cast<std::int32_t>(2 * k + 1)));
                }
                desires[kSwimFun] = 0.0f;
                return false;
            }
            // The first point is the nearest one of the place and the second the target. The
            // zeroed third point keeps coordinates of an earlier activity from lingering.
            walk_points_of_guest[0].x = place->nearest.x;
            walk_points_of_guest[0].y = place->nearest.y;
            walk_points_of_guest[1].x = place->target.x;
            walk_points_of_guest[1].y = place->target.y;
            walk_points_of_guest[2].x = walk_points_of_guest[2].y = 0.0f;
            walk_point = 0;
            destination_object = -1;
            activity = true;
            desired_commodity_slot = kSwimKind;
            repeat_action = Repeats(type, kSwimFun, strength);
            return true;
        };

        switch (desire) {
        case kStroll: {
            // In weather of kind 4 or above the stroll is dropped for this choice only; its
            // strength in desires stays.
            if (weather >= 4) {
                continue;
            }
            const object::WorldPoint point = world.RandomWalkPoint();
            walk_points_of_guest[0].x = point.x;
            walk_points_of_guest[0].y = point.y;
            desired_commodity_slot = kStrollKind;
            walk_point = 0;
            activity = true;
            repeat_action = Repeats(type, kStroll, strength);
            destination_object = -1;
            settled = true;
            break;
        }
        case kSunbathe: {
            if (!(DaytimeSun(hour) && weather <= 1)) {
                continue;
            }
            find_provider(kSunbathe);
            // With a provider found, three draws in four use it and the fourth goes to a
            // sunbathing point. No number is drawn when nothing was found, because the test stops
            // at pick.found.
            const bool take = pick.found && (foundation::GameRand() % 4 != 0 || !DaytimeSun(hour));
            if (!take) {
                if (hooks.find_sunbathe_point != nullptr) {
                    if (const PlaceRecord* place = hooks.find_sunbathe_point(*this); place != nullptr) {
                        walk_points_of_guest[0].x = place->target.x;
                        walk_points_of_guest[0].y = place->target.y;
                    }
                }
                // Setting activity steers the code after the loop to the walk points. When the
                // provider is taken it stays false and the provider branch runs.
                activity = true;
                walk_points_of_guest[1].x = walk_points_of_guest[1].y = 0.0f;
                walk_points_of_guest[2].x = walk_points_of_guest[2].y = 0.0f;
                desired_commodity_slot = kSunbatheKind;
                walk_point = 0;
                destination_object = -1;
            }
            repeat_action = Repeats(type, kSunbathe, strength);
            settled = true;
            break;
        }
        case kSwimFun: {
            if (weather >= 4) {
                continue;
            }
            find_provider(kSwimFun);
            if (pick.found) {
                // One draw in four sends the guest to the sea although a provider exists. The
                // number is drawn before the hour is tested, so it is used up at night as well.
                const bool sea = foundation::GameRand() % 4 == 0 && DaytimeSun(hour);
                if (sea && !swim_in_sea()) {
                    return true;
                }
                settled = true;
                break;
            }
            // No provider, and none passed over either: a real miss, so the desire is zeroed and
            // the choice ends.
            if (!pick.passed_over) {
                AddMissedThought(kSwimFun, pick);
                MissedPurchaseReaction();
                missed_variety();
                desires[kSwimFun] = 0.0f;
                return true;
            }
            // A provider was merely passed over, so the sea is the fallback. Outside daytime the
            // desire is left as it is and the next one is tried.
            if (!DaytimeSun(hour)) {
                continue;
            }
            if (!swim_in_sea()) {
                return true;
            }
            settled = true;
            break;
        }
        case kFight:
            desired_commodity_slot = kFightKind;
            activity = true;
            destination_object = -1;
            PostToSelf(object::kChangeState, kFightState, 0.0f, false);
            // Keeps the code after the loop from posting the walk state and the move, which would
            // compete with the fight state just posted. History and thought are still added there.
            fight = true;
            settled = true;
            break;
        case kVandal:
            desired_commodity_slot = kVandalKind;
            activity = true;
            destination_object = -1;
            PostToSelf(object::kChangeState, kVandalState, 0.0f, false);
            // Vandalism and flirting return here with their own thought and so skip the history
            // and animation steps after the loop.
            AddThought("GUEST_THOUGHT_HEAD_ACT_VANDALISING");
            return true;
        case kFlirt:
            activity = true;
            desired_commodity_slot = kFlirtKind;
            PostToSelf(object::kChangeState, kFlirtState, 0.0f, false);
            AddThought("GUEST_THOUGHT_HEAD_ACT_FLIRTING");
            return true;
        case kHardSex:
        case kScared:
            // These have nothing to serve them here, so the real strength is zeroed as well and
            // the next desire is tried.
            desires[static_cast<std::size_t>(desire)] = 0.0f;
            continue;
        default: {
            const bool weathered = (desire == kWaterFun && weather > 2) || (desire == kPartyFun && weather >= 4);
            if (weathered) {
                // Bad weather is treated as a provider passed over: no search, no missed thought
                // and no opinion loss, just the next desire.
                pick.passed_over = true;
            } else {
                find_provider(desire);
            }
            if (pick.found) {
                if (hooks.set_repeat_action != nullptr) {
                    hooks.set_repeat_action(*this, desire, strength);
                }
                settled = true;
                break;
            }
            // Relief never ends as a miss. Without a provider the guest's own position becomes the
            // walk point, and the activity happens on the spot.
            if (desire == kRelief) {
                activity = true;
                desired_commodity_slot = kReliefKind;
                walk_point = 0;
                walk_points_of_guest[0] = walk_points_of_guest[1] = GetPosition();
                destination_object = -1;
                settled = true;
                break;
            }
            // When the souvenir shop isn't allowed in this world the guest leaves without counting
            // a miss. With it allowed, a failed souvenir search still ends in going home, either
            // below after a miss or further down after a pass-over.
            if (desire == kSouvenir && !world.BuildingAllowed("SOUVSHOP")) {
                GoHome();
                return true;
            }
            if (!pick.passed_over) {
                AddMissedThought(desire, pick);
                MissedPurchaseReaction();
                missed_variety();
                if (desire == kSouvenir) {
                    GoHome();
                } else {
                    desires[static_cast<std::size_t>(desire)] = 0.0f;
                }
                return true;
            }
            if (desire == kPills) {
                AddThought("GUEST_THOUGHT_HEADACHE_LATER");
            }
            pick.passed_over = false;
            if (desire == kSouvenir) {
                GoHome();
                return true;
            }
            // Pills keep their strength, so the headache comes up again at the next choice. Other
            // desires passed over here are zeroed and have to grow back.
            if (desire != kPills) {
                desires[static_cast<std::size_t>(desire)] = 0.0f;
            }
            continue;
        }
        }
    }

    if (!fight) {
        // Posted before the move below, so that the state change comes first in the order of
        // posting.
        PostToSelf(object::kChangeState, static_cast<std::int32_t>(states::kWalkToDesire), 0.0f, false);
    }
    if (activity) {
        AddThought(ActivityThoughtKey(desired_commodity_slot));
        RecordInHistory(desired_commodity_slot, true);
        if (!fight) {
            // The message carries integers, so the fractions of the walk point are cut off.
            PostMove(moves::kOverGround, static_cast<std::int32_t>(walk_points_of_guest[0].x),
                           static_cast<std::int32_t>(walk_points_of_guest[0].y));
        }
        if (desire != kFight && desire != kFlirt && desire != kSunbathe && desire != kSwimFun && desire != kStroll &&
            desire != kRelief) {
            opinion[kVariety] += variety_rise;
        }
    } else {
        RecordInHistory(last.building, false);
        // Remembering the provider does two jobs: the next search passes this building over, and a
        // retry finds the family again through current_type and the slot.
        current = last.building;
        const building::Building* provider = LiveBuilding(last.building);
        if (provider != nullptr) {
            current_type = provider->definition->id;
        }
        desired_commodity_slot = last.slot;
        PostMove(moves::kToObject, 1, last.building);
        const std::string commodity = provider != nullptr ? CommodityKeyOf(*provider, last.slot) : std::string();
        AddThought(("GUEST_THOUGHT_HEAD_" + commodity).c_str());
        opinion[kVariety] += variety_rise;
    }

    // The look goes by the strength at the time of choice. Above 0.8 the guest walks desperately;
    // at any later choice without such need the normal set comes back. SetWalkingStyle leaves the
    // desperate walk alone, so it relies on this reset or the one in AlterDesires.
    if (desire == kRelief && strength > 0.8f) {
        walk_animation = "D_WALK_DESPERATE";
        stand_animation = foundation::GameRand() % 2 != 0 ? "D_STAND_DESPERATE1" : "D_STAND_DESPERATE2";
    } else if (walk_animation == "D_WALK_DESPERATE") {
        walk_animation = "D_WALK_NORMAL";
        stand_animation = "D_STAND_NORMAL";
    }
    if (sprite != nullptr) {
        const object::WorldPoint at = GetPosition();
        sprite->PlayAnimation(walk_animation, world.GameTime(), &at);
    }
    current_animation = walk_animation;
    // The rises above are added without a limit, so variety is brought back into 0 to 1 here.
    ClampUnit(opinion[kVariety]);
    return true;
}

}  // namespace tdm::guest
