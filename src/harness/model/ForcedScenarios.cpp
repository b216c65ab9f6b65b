// The forced guest scenarios over the isolated run and the checking wrappers.
#include "harness/model/ForcedScenarios.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "building/Building.h"
#include "building/Scenery.h"
#include "content/BuildingDefinition.h"
#include "content/GuestDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestSnapshot.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/GuestIsolation.h"
#include "harness/model/MessageCapture.h"
#include "harness/model/ModelChecks.h"
#include "object/Grid.h"
#include "object/GridGeometry.h"
#include "object/Manager.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"
#include "object/TileFlags.h"
#include "world/World.h"

namespace tdm::test::model {

namespace {

constexpr std::array<FieldOverride, 2> kNoOverrides{};

// A run's presets. One whose captures outgrow the function's own two words
// is handed over as std::cref of a local, so that a run allocates nothing.
using Preset = std::function<void(guest::Guest&)>;

void RunWrapper(guest::Guest& guest, const Preset& presets, bool (*wrapper)(guest::Guest&)) {
    RunGuestIsolated(
        guest, kNoOverrides, presets, [wrapper](guest::Guest& g) { (void)wrapper(g); },
        IsolatedKind::kWrapper);
}

// A tolerance pair of the guest (its low and high bound) set for a run.
Preset Bounds(guest::Opinion opinion, float low, float high) {
    return [opinion, low, high](guest::Guest& g) {
        g.tolerance[static_cast<std::size_t>(2 * opinion)] = low;
        g.tolerance[static_cast<std::size_t>(2 * opinion + 1)] = high;
    };
}

void RunLive(guest::Guest& guest, const Preset& presets, bool (guest::Guest::*routine)()) {
    RunGuestIsolated(
        guest, kNoOverrides, presets, [routine](guest::Guest& g) { (void)(g.*routine)(); },
        IsolatedKind::kLiveRoutine);
}

// Step 2: the queue, safety and price judgements at their tolerance bounds.
void ForceVisitJudgements(guest::Guest& guest, const building::Building& building) {
    constexpr float kFar = 1.0e9f;
    for (const auto& [low, high] : {std::pair{-2.0f, -1.0f}, {kFar, kFar}, {-kFar, kFar}}) {
        RunWrapper(guest, Bounds(guest::kCrowding, low, high), &CheckAlterQueueOpinion);
    }
    if (const building::Building* plain = FindBuildingByQueueFlag(false); plain != nullptr) {
        const std::int32_t id = plain->id;
        const Preset bounds = Bounds(guest::kCrowding, 0.5f, 3.0f);
        RunWrapper(
            guest,
            [&bounds, id](guest::Guest& g) {
                bounds(g);
                g.destination_object = id;
            },
            &CheckAlterQueueOpinion);
    }
    RunWrapper(guest, Bounds(guest::kSafety, 5.0f, 6.0f), &CheckAlterSafetyOpinion);
    RunWrapper(
        guest,
        [](guest::Guest& g) {
            Bounds(guest::kSafety, 5.0f, 6.0f)(g);
            g.staying_at = g.destination_object;
        },
        &CheckAlterSafetyOpinion);
    RunWrapper(guest, Bounds(guest::kSafety, -5.0f, -4.0f), &CheckAlterSafetyOpinion);
    RunWrapper(guest, Bounds(guest::kSafety, -5.0f, 5.0f), &CheckAlterSafetyOpinion);
    constexpr auto kPriceLow = static_cast<std::size_t>(2 * guest::kPrice);
    for (const float low : {kFar, -kFar}) {
        RunWrapper(
            guest, [low](guest::Guest& g) { g.tolerance[kPriceLow] = low; }, &CheckUpdatePriceScore);
    }
    object::Message asked;
    asked.float_data = 5.0f;
    for (const float high : {-kFar, kFar}) {
        RunWrapper(
            guest,
            [high, &asked](guest::Guest& g) {
                g.tolerance[kPriceLow + 1] = high;
                g.current_message = &asked;
            },
            &CheckAlterPriceOpinion);
    }
    (void)building;
}

// Step 3.3: the spot opinion of every kind for a male and a female copy of
// the guest's type, from three opinion levels, and the states that ignore
// most kinds; the guest's type stays its own.
void ForceSpotOpinions(guest::Guest& guest, const Preset& visit, std::int32_t building) {
    content::GuestDefinition copy = guest.Type();
    object::Message event;
    const auto spot = [&](std::int32_t kind, std::uint32_t state, std::optional<float> start) {
        const auto presets = [&](guest::Guest& g) {
            visit(g);
            g.link0 = &copy;
            event.data = kind;
            g.current_message = &event;
            g.SetState(state);
            g.activity_person = building;
            if (start.has_value()) {
                g.opinion.fill(*start);
            }
        };
        RunWrapper(guest, std::cref(presets), &CheckDoSpotOpinion);
    };
    for (const std::int32_t gender : {0, 1}) {
        copy.gender = gender;
        for (std::int32_t kind = 0; kind <= 11; ++kind) {
            for (const float start : {0.5f, 0.05f, 0.99f}) {
                spot(kind, 0, start);
            }
        }
        for (const std::uint32_t state : {22u, 23u, 54u, 55u}) {
            for (const std::int32_t kind : {0, 4, 5, 8}) {
                spot(kind, state, std::nullopt);
            }
        }
    }
}

// Steps 3.1 and 3.2: the purchase opinion over its component cases, for
// both orders of the best and worst scores; needs the guest's mood icon.
void ForcePurchaseOpinions(guest::Guest& guest, const building::Building& building) {
    if (guest.mood_icon == nullptr) {
        foundation::LogPrint("autotest: FAILED opinion-helpers-force: guest %d has no mood sprite", guest.id);
        return;
    }
    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t type = params != nullptr ? params->GetBuildingId(building.definition->key) : 0;
    struct Components {
        bool missed;
        float current, clean, queue, price, safety;
    };
    constexpr std::array<Components, 6> kCases{{{true, 0.7f, 0, 0, 0, 0},
                                                {true, -0.7f, 0, 0, 0, 0},
                                                {false, 0, 0.3f, 0.2f, 0.1f, 0.2f},
                                                {false, 0, -0.4f, 0.2f, 0, 0},
                                                {false, 0, 0, -0.1f, -0.2f, -0.3f},
                                                {false, 0, 0.1f, 0.9f, 0, 0.9f}}};
    const std::int32_t id = building.id;
    const std::int32_t kept_mood = guest.mood_icon_frame;
    for (const auto& [best, worst] : {std::pair{-1.0e9f, 1.0e9f}, {1.0e9f, -1.0e9f}}) {
        const Preset visit = [id, type, best = best, worst = worst](guest::Guest& g) {
            g.current = id;
            g.current_type = type;
            g.desired_commodity_slot = 0;
            g.best_score = best;
            g.worst_score = worst;
        };
        for (const Components& c : kCases) {
            const auto presets = [&visit, &c](guest::Guest& g) {
                visit(g);
                g.activity = false;
                g.opinion[guest::kCrowding] = 0.5f;
                g.opinion[guest::kSafety] = 0.5f;
                g.missed_purchase = c.missed;
                g.current_score = c.current;
                g.clean_score = c.clean;
                g.queue_score = c.queue;
                g.price_score = c.price;
                g.safety_score = c.safety;
            };
            RunWrapper(guest, std::cref(presets), &CheckUpdatePurchaseOpinion);
        }
        RunWrapper(
            guest,
            [&visit](guest::Guest& g) {
                visit(g);
                g.activity = true;
                g.current_score = 0.4f;
            },
            &CheckUpdatePurchaseOpinion);
        ForceSpotOpinions(guest, visit, id);
    }
    guest.mood_icon_frame = kept_mood;
}

// Step 4: bed time and leaving over the hours, days and stays; the world's
// hour and day are put back.
void ForceBedTimeAndLeaving(guest::Guest& guest, const building::Building& building) {
    world::World* world = game::GetWorld();
    if (world == nullptr) {
        return;
    }
    const float kept_hour = world->clock.day_time;
    const std::int32_t kept_day = world->clock.game_day;
    constexpr std::array<std::array<float, 2>, 3> kSleep{{{7.0f, 23.0f}, {9.0f, 1.0f}, {8.0f, 8.0f}}};
    for (const std::array<float, 2>& sleep : kSleep) {
        const float wake = sleep[0];
        const float bed = sleep[1];
        for (const float hour : {0.5f, 3.0f, 7.5f, 12.0f, 22.0f, 23.5f}) {
            for (const std::int32_t day : {0, 1}) {
                for (const std::int32_t nights : {0, 1, 2}) {
                    for (const std::int32_t staying : {-1, building.id}) {
                        world->clock.day_time = hour;
                        world->clock.game_day = day;
                        RunGuestIsolated(
                            guest, kNoOverrides,
                            [wake, bed, nights, staying](guest::Guest& g) {
                                g.wake_time = wake;
                                g.bed_time = bed;
                                g.nights_to_stay = nights;
                                g.staying_at = staying;
                            },
                            [](guest::Guest& g) { (void)CheckBedTime(g); }, IsolatedKind::kWrapper);
                    }
                }
            }
        }
    }
    world->clock.day_time = 12.0f;
    for (const float happiness : {0.1f, 0.6f, 0.25f}) {
        for (const std::int32_t nights : {0, 2}) {
            for (const float leave : {5.0f, 20.0f}) {
                for (const bool souvenir : {false, true}) {
                    RunGuestIsolated(
                        guest, kNoOverrides,
                        [happiness, nights, leave, souvenir](guest::Guest& g) {
                            g.desires[guest::kSouvenir] = 0.3f;
                            g.happiness = happiness;
                            g.nights_to_stay = nights;
                            g.time_to_leave = leave;
                            g.said_go_home = souvenir;
                        },
                        [](guest::Guest& g) { (void)CheckLeaveResort(g); }, IsolatedKind::kWrapper);
                }
            }
        }
    }
    world->clock.day_time = kept_hour;
    world->clock.game_day = kept_day;
}

// Step 5: swimming decisions at three swim distances and drowning at four
// oxygen levels, at the first sea point; the type's swim distance and the
// world's drowned and eaten counts are put back.
void ForceSwimming(guest::Guest& guest, const std::optional<object::WorldPoint>& sea) {
    world::World* world = game::GetWorld();
    if (!sea.has_value() || world == nullptr) {
        foundation::LogPrint("autotest: FAILED swim-force found no sea tile");
        return;
    }
    const object::WorldPoint at = *sea;
    auto& type = const_cast<content::GuestDefinition&>(guest.Type());
    const float kept_distance = type.swim_distance;
    for (const float distance : {20.0f, 300.0f, 3000.0f}) {
        type.swim_distance = distance;
        for (int run = 0; run < 40; ++run) {
            RunWrapper(
                guest, [at](guest::Guest& g) { g.SetPositionXYZ(at.x, at.y, at.z); }, &CheckDecideSwimAction);
        }
    }
    type.swim_distance = kept_distance;
    const std::int32_t drowned = world->statistics.guests_drowned;
    const std::int32_t eaten = world->statistics.guests_eaten;
    for (const std::int32_t oxygen : {100, 40, 2, 1}) {
        for (const std::uint32_t state : {0u, 54u}) {
            const auto presets = [at, oxygen, state](guest::Guest& g) {
                g.SetPositionXYZ(at.x, at.y, at.z);
                g.oxygen = oxygen;
                g.SetState(state);
                g.staying_at = -1;
            };
            RunWrapper(guest, std::cref(presets), &CheckUpdateDrowning);
        }
    }
    world->statistics.guests_drowned = drowned;
    world->statistics.guests_eaten = eaten;
}

// Step 7.1: the fight point at four fight desires, 25 runs each.
void ForceFightPoints(guest::Guest& guest) {
    // The runs deliver no message: no cell changes, so the draws round the
    // bar share one look at each cell.
    const guest::HeldBarReach held;
    for (const float desire : {0.0f, -1.0f, 0.4f, 1.0f}) {
        for (int run = 0; run < 25; ++run) {
            RunWrapper(
                guest, [desire](guest::Guest& g) { g.desires[guest::kFight] = desire; },
                &CheckFindFightPoint);
        }
    }
}

// The other guests among the people of the square of `radius` round the
// guest's cell.
std::vector<guest::Guest*> GuestsAround(const object::Manager& objects, const guest::Guest& guest,
                                        std::int32_t radius) {
    const object::TileCoord cell = guest.GetTile();
    std::vector<guest::Guest*> around;
    for (object::Base* person : objects.GetPeopleNearTile(static_cast<std::int32_t>(cell.column),
                                                          static_cast<std::int32_t>(cell.row), radius)) {
        guest::Guest* other = guest::AsGuest(person);
        if (other != nullptr && other != &guest) {
            around.push_back(other);
        }
    }
    return around;
}

// Step 7.3: the fight partner search and the fight messages on the first
// guest with two other guests within two cells and one within one, with its
// neighbours in six sets of states; every neighbour's state is put back.
void ForceFightPartners() {
    const object::Manager* objects = game::GameContext::Get().objects;
    guest::Guest* fighter = nullptr;
    for (object::Base* object : objects != nullptr ? objects->guests() : std::vector<object::Base*>{}) {
        guest::Guest* candidate = guest::AsGuest(object);
        if (candidate != nullptr && GuestsAround(*objects, *candidate, 2).size() >= 2 &&
            !GuestsAround(*objects, *candidate, 1).empty()) {
            fighter = candidate;
            break;
        }
    }
    if (fighter == nullptr) {
        foundation::LogPrint("autotest: FAILED fight-force found no guest with neighbours");
        return;
    }
    std::vector<object::Base*> people;
    const object::TileCoord cell = fighter->GetTile();
    for (object::Base* person : objects->GetPeopleNearTile(static_cast<std::int32_t>(cell.column),
                                                           static_cast<std::int32_t>(cell.row), 2)) {
        if (person != fighter) {
            people.push_back(person);
        }
    }
    std::vector<std::uint32_t> kept;
    kept.reserve(people.size());
    for (const object::Base* person : people) {
        kept.push_back(person->state);
    }
    using Setting = std::uint32_t (*)(std::size_t position);
    static constexpr std::array<Setting, 6> kSettings{
        [](std::size_t) { return 0u; },
        [](std::size_t) { return 13u; },
        [](std::size_t) { return 31u; },
        [](std::size_t position) { return position == 0 ? 0u : 31u; },
        [](std::size_t position) { return position % 2 == 0 ? 31u : 13u; },
        [](std::size_t) { return 22u; }};
    for (const Setting setting : kSettings) {
        for (std::size_t i = 0; i < people.size(); ++i) {
            people[i]->state = setting(i);
        }
        RunWrapper(*fighter, nullptr, &CheckFindFightPerson);
        RunWrapper(*fighter, nullptr, &CheckSendOutFightingMsgs);
    }
    for (std::size_t i = 0; i < people.size(); ++i) {
        people[i]->state = kept[i];
    }
}

// Steps 7.2 and 7.3: the fight point with the first open building selling
// the first alcohol commodity (the building's definition is put back), then
// the fight partners among a guest's neighbours.
void ForceFights(guest::Guest& guest) {
    const content::WorldParams* params = content::WorldParams::Get();
    const object::Manager* objects = game::GameContext::Get().objects;
    const std::int32_t family = params != nullptr ? params->FindCommodityFamilyId("ALCOHOL") : -1;
    std::int32_t alcohol = -1;
    for (std::int32_t c = 0; params != nullptr && family >= 0 && c < 64 && c < params->commodity_count; ++c) {
        if (params->GetCommodityFamilyOf(c) == family) {
            alcohol = c;
            break;
        }
    }
    building::Building* seller = nullptr;
    for (object::Base* object : objects != nullptr ? objects->buildings() : std::vector<object::Base*>{}) {
        building::Building* candidate = building::AsBuilding(object);
        if (candidate != nullptr && candidate->IsOpen()) {
            seller = candidate;
            break;
        }
    }
    if (alcohol >= 0 && seller != nullptr) {
        auto& definition = const_cast<content::BuildingDefinition&>(*seller->definition);
        const std::int32_t kept_count = definition.commodity_count;
        const std::int32_t kept_first = definition.commodity_ids[0];
        definition.commodity_count = std::max(kept_count, 1);
        definition.commodity_ids[0] = alcohol;
        const guest::HeldBarReach held;
        for (int run = 0; run < 40; ++run) {
            RunWrapper(
                guest, [](guest::Guest& g) { g.desires[guest::kFight] = 0.5f; }, &CheckFindFightPoint);
        }
        definition.commodity_count = kept_count;
        definition.commodity_ids[0] = kept_first;
    } else {
        foundation::LogPrint("autotest: FAILED fight-force needs an ALCOHOL commodity and an open building");
    }
    ForceFightPartners();
}

// Step 9: the thought routines, four live runs each at the visited
// building, with the no-path ticker last shown long ago and just now; the
// ticker's time is put back.
void ForceThoughts(guest::Guest& guest, const building::Building& building) {
    using Routine = bool (guest::Guest::*)();
    static constexpr std::array<Routine, 10> kRoutines{
        &guest::Guest::AddIllPurchaseThought,  &guest::Guest::AddCommodBeachClosed,
        &guest::Guest::AddThoughtIDidnt,       &guest::Guest::AddThoughtIDidIt,
        &guest::Guest::AddDrowningThought,     &guest::Guest::NoPathToAccomadation,
        &guest::Guest::AddBuildingFullThought, &guest::Guest::DemolishedAsleep,
        &guest::Guest::GenerateBlockedMessage, &guest::Guest::AlterDesires};
    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t type = params != nullptr ? params->GetBuildingId(building.definition->key) : 0;
    float& ticker = game::GameContext::Get().noPathTickerTime;
    const float kept_ticker = ticker;
    const std::int32_t id = building.id;
    for (const Routine routine : kRoutines) {
        for (int run = 0; run < 4; ++run) {
            ticker = run % 2 == 0 ? 1.0e9f : -1000.0f;
            RunGuestIsolated(
                guest, kNoOverrides,
                [id, type](guest::Guest& g) {
                    g.current = id;
                    g.destination_object = id;
                    g.current_type = type;
                    g.desired_commodity_slot = 0;
                    g.activity = false;
                    g.thoughts.fill(0);
                    Capture().state_change_seen = false;
                },
                [routine](guest::Guest& g) { (void)(g.*routine)(); }, IsolatedKind::kLiveRoutine);
        }
    }
    ticker = kept_ticker;
}

// The guest's building B: its sprite's facing, -1 without a sprite.
std::int32_t FacingOf(const object::Base& object) {
    return object.sprite != nullptr ? object.sprite->FacingDirection() : -1;
}

// Whether the sea search of the guests finds a start: the sea areas up to
// the first with a free cell (the cell and its diagonals free) all have
// cells. Without one the search ends the program.
bool SeaSearchStarts(const object::Grid& grid) {
    for (const object::GridArea& area : grid.sea_areas()) {
        if (area.tiles.empty()) {
            return false;
        }
        for (const object::TileCoord& tile : area.tiles) {
            if (grid.IsTileAndDiagonalsFree(tile.column, tile.row)) {
                return true;
            }
        }
    }
    return false;
}

// Step 10: the walks to the sea and the beach from the first sea point, with
// B as the activity's object. The sea entry needs a sea area the search can
// start in, the windsurf walk B facing 0-3 and the beach wander a beach area
// (without them the routines end the program), so each runs only where the
// world offers that.
void ForceWalkTargets(guest::Guest& guest, const building::Building& building,
                      const std::optional<object::WorldPoint>& sea) {
    const object::Grid* grid = game::GameContext::Get().grid;
    if (!sea.has_value() || grid == nullptr) {
        foundation::LogPrint("autotest: FAILED walk-targets-force found no sea tile");
        return;
    }
    const object::WorldPoint at = *sea;
    const std::int32_t id = building.id;
    const std::int32_t facing = FacingOf(building);
    const bool windsurf = building.definition != nullptr && facing >= 0 && facing <= 3;
    const bool beach = !grid->beach_areas().empty() && !grid->beach_areas().front().tiles.empty();
    using Routine = bool (guest::Guest::*)();
    const std::array<std::pair<Routine, bool>, 5> routines{
        {{&guest::Guest::HeadForEntryPoint, true},
         {&guest::Guest::GetSeaEntry, SeaSearchStarts(*grid)},
         {&guest::Guest::GotoWorldUnloadPoint, true},
         {&guest::Guest::WalkToWindSurf, windsurf},
         {&guest::Guest::WanderBeach, beach}}};
    for (const auto& [routine, possible] : routines) {
        for (int run = 0; run < 3 && possible; ++run) {
            RunLive(
                guest,
                [at, id](guest::Guest& g) {
                    g.SetPositionXYZ(at.x, at.y, at.z);
                    g.activity_person = id;
                },
                routine);
        }
    }
}

// The first building of the behaviour, or `otherwise` when the world has none.
const building::Building& FirstOfKindOr(std::int32_t behaviour, const building::Building& otherwise) {
    const object::Manager* objects = game::GetObjectManager();
    if (objects != nullptr) {
        for (object::Base* object : objects->GetBuildingsOfKind(behaviour)) {
            if (const building::Building* found = building::AsBuilding(object); found != nullptr) {
                return *found;
            }
        }
    }
    return otherwise;
}

// The resort's dance floor, the first DJ club of either layout, or
// `otherwise` when it has none.
const building::Building& DanceFloorOr(const building::Building& otherwise) {
    const building::Building& footprint = FirstOfKindOr(building::behaviours::kDjClubFootprint, otherwise);
    return &footprint != &otherwise ? footprint
                                    : FirstOfKindOr(building::behaviours::kDjClubOffset, otherwise);
}

// Step 11: the pool's points and the fun slide at the resort's pool (B
// without one). The routines need the pool facing 0-3 and the guest's
// sprite with an animation (without them they end the program): without
// them the step logs its failure line. The slide runs live and changes the
// guest's sprite; the guest gets a new instance of its own sprite with the
// kept animation state.
void ForcePool(guest::Guest& guest, const building::Building& building) {
    const std::int32_t facing = FacingOf(building);
    if (facing < 0 || facing > 3 || guest.sprite == nullptr || guest.sprite->SpriteName().empty() ||
        guest.sprite->CurrentAnimation() < 0 || building.definition == nullptr) {
        foundation::LogPrint(
            "autotest: FAILED pool-force needs a building facing 0-3 and a guest with a sprite");
        return;
    }
    const std::int32_t id = building.id;
    const auto at_pool = [id](std::int32_t state) {
        return [id, state](guest::Guest& g) {
            g.destination_object = id;
            g.action_state = state;
        };
    };
    for (const std::int32_t state : {0, 40, 41, 42, 100, 1}) {
        RunLive(guest, at_pool(state), &guest::Guest::GetNextPoolPoint);
    }
    for (const std::int32_t state : {5, 6}) {
        RunLive(guest, at_pool(state), &guest::Guest::SetupFunPoolSwim);
    }
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    if (bank == nullptr) {
        return;
    }
    const guest::GuestSnapshot kept(guest);
    const object::SpriteAnimationState kept_data = guest.sprite->AnimationState();
    const std::string kept_name(guest.sprite->SpriteName());
    const object::WorldPoint kept_pos = guest.pos;
    guest.destination_object = id;
    GuestMessageCapture& capture = Capture();
    capture.swallow = true;
    ResetCapture(&guest);
    (void)guest.ChooseFunSlideAction();
    (void)guest.SetupFunPoolSwim();
    capture.current_guest = nullptr;
    capture.swallow = false;
    guest.Teleport(kept_pos.x, kept_pos.y, kept_pos.z);
    object::SpriteInstance* fresh = bank->NewInstance(kept_name);
    if (fresh != nullptr) {
        fresh->SetAnimationState(kept_data);
        if (guest.sprite != nullptr) {
            bank->ReleaseInstance(guest.sprite);
        }
        guest.sprite = fresh;
    }
    kept.Restore(guest);
}

// The cells of B's footprint as the dance floor's walk lays them out: from
// B's cell `across` steps up-left, each with `along` steps up-right.
struct Footprint {
    CellRectangle rectangle;
    std::vector<object::TileCoord> cells;
};

Footprint FootprintOf(const object::Grid& grid, const building::Building& building) {
    const bool even = FacingOf(building) % 2 == 0;
    const std::int32_t across = even ? building.definition->height : building.definition->width;
    const std::int32_t along = even ? building.definition->width : building.definition->height;
    const object::TileCoord origin = building.GetTile();
    Footprint footprint;
    footprint.rectangle = {static_cast<std::int32_t>(origin.column), static_cast<std::int32_t>(origin.row),
                           across, along};
    object::TileCoord outer = origin;
    for (std::int32_t i = 0; i < across; ++i) {
        object::TileCoord inner = outer;
        for (std::int32_t j = 0; j < along; ++j) {
            footprint.cells.push_back(inner);
            inner = object::StepUpRight(grid.width(), grid.height(), inner);
        }
        outer = object::StepUpLeft(grid.width(), grid.height(), outer);
    }
    return footprint;
}

// Step 12.6: the dance floor's footprint (B's without one) marked as a
// dance floor; a marked cell picked near the guest at three places beside
// it, and the dance walk from the first place that finds one. The cells'
// flag words are put back.
void ForceDanceFloor(guest::Guest& guest, const building::Building& building, object::Grid& grid) {
    if (building.definition == nullptr || building.sprite == nullptr) {
        foundation::LogPrint("autotest: FAILED walk-routes-force no dance tile in reach of the building");
        return;
    }
    const Footprint footprint = FootprintOf(grid, building);
    std::vector<std::pair<object::TileCoord, std::uint32_t>> kept;
    for (const object::TileCoord& cell : footprint.cells) {
        std::uint32_t& flags = grid.CellAt(cell).flags;
        kept.emplace_back(cell, flags);
        flags |= object::tile_flags::kBuilt;
    }
    const object::TileCoord origin = building.GetTile();
    const std::int32_t id = building.id;
    bool found = false;
    for (std::uint32_t attempt = 0; attempt < 3 && !found; ++attempt) {
        const float x = guest.pos.x;
        const float y = guest.pos.y;
        const object::WorldPoint place = grid.TileCentrePoint(origin.column + attempt, origin.row);
        guest.SetPositionXYZ(place.x, place.y, guest.pos.z);
        const object::TileCoord cell = guest.GetTile();
        std::uint32_t random = 12345 + attempt;
        const CellPick pick =
            PickMarkedCellNear(grid, static_cast<std::int32_t>(cell.column),
                               static_cast<std::int32_t>(cell.row), footprint.rectangle, random, 3000);
        if (pick.found) {
            found = true;
            for (int run = 0; run < 3; ++run) {
                RunLive(
                    guest, [id](guest::Guest& g) { g.destination_object = id; },
                    &guest::Guest::GotoDancePoint);
            }
        }
        guest.SetPositionXYZ(x, y, guest.pos.z);
    }
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        grid.CellAt(it->first).flags = it->second;
    }
    if (!found) {
        foundation::LogPrint("autotest: FAILED walk-routes-force no dance tile in reach of the building");
    }
}

// Step 12: the bin and path walks, the lost walk, the way back onto a path,
// surfing to the beach, windsurfing on from the sea point and the dance
// floor.
void ForceWalkRoutes(guest::Guest& guest, const building::Building& building, const building::Building& floor,
                     const std::optional<object::WorldPoint>& sea) {
    object::Grid* grid = game::GameContext::Get().grid;
    if (!sea.has_value() || grid == nullptr) {
        foundation::LogPrint("autotest: FAILED walk-routes-force found no sea tile");
        return;
    }
    const object::WorldPoint at = *sea;
    const auto to_sea = [at](guest::Guest& g) { g.SetPositionXYZ(at.x, at.y, at.z); };
    for (int run = 0; run < 3; ++run) {
        RunLive(guest, nullptr, &guest::Guest::HeadForBin);
    }
    for (int run = 0; run < 3; ++run) {
        RunLive(guest, nullptr, &guest::Guest::WalkAlongPath);
    }
    const content::WorldParams* params = content::WorldParams::Get();
    const std::int32_t type = params != nullptr ? params->GetBuildingId(building.definition->key) : 0;
    const std::int32_t id = building.id;
    for (const bool activity : {false, true}) {
        RunLive(
            guest,
            [activity, id, type](guest::Guest& g) {
                g.activity = activity;
                g.SetState(58);
                g.walk_animation = "D_WALK_DESPERATE";
                g.desired_commodity_slot = 2;
                g.current = id;
                g.current_type = type;
            },
            &guest::Guest::WalkAlongPath);
    }
    if (guest::StartPathWalk(*grid, guest.GetTile(), 512).has_value()) {
        for (int run = 0; run < 3; ++run) {
            RunLive(guest, nullptr, &guest::Guest::GetonPath);
        }
    } else {
        foundation::LogPrint(
            "autotest: FAILED walk-routes-force no ray of StartPathWalk meets a tile from the guest");
    }
    // Without a beach in reach the surfer heads for the nearest sea point.
    for (int run = 0; run < 3 && SeaSearchStarts(*grid); ++run) {
        RunLive(guest, to_sea, &guest::Guest::SurfToBeach);
    }
    if (guest.sprite != nullptr) {
        // The first direction whose neighbour of the sea point's cell is open
        // water. A sprite whose animation has fewer directions keeps facing
        // another way, and the routine turns the board: a guest without one
        // gets a board of its own sprite for the runs (without one the turn
        // would end the program).
        const object::TileCoord cell = grid->PointToTile(at.x, at.y);
        std::int32_t ahead = -1;
        for (std::int32_t direction = 0; direction < 8 && ahead < 0; ++direction) {
            const object::TileCoord next =
                object::UnpackTile(grid->StepInDirection(cell.column, cell.row, direction));
            ahead = guest::cells::OpenSea(grid->GetTileFlags(next.column, next.row)) ? direction : -1;
        }
        object::SpriteBankServices* bank = object::GetSpriteBankServices();
        if (ahead < 0) {
            foundation::LogPrint("autotest: FAILED walk-routes-force no free water ahead of the sea point");
        } else if (guest.attached != nullptr || bank != nullptr) {
            const object::SpriteAnimationState facing = guest.sprite->AnimationState();
            object::SpriteInstance* board =
                guest.attached == nullptr ? bank->NewInstance(guest.sprite->SpriteName()) : nullptr;
            if (board != nullptr) {
                guest.attached = board;
            }
            guest.sprite->SetDirectionClamped(ahead);
            for (int run = 0; run < 3 && guest.attached != nullptr; ++run) {
                RunLive(guest, to_sea, &guest::Guest::WindSurfStraight);
            }
            if (board != nullptr) {
                guest.attached = nullptr;
                bank->ReleaseInstance(board);
            }
            guest.sprite->SetAnimationState(facing);
        }
    }
    ForceDanceFloor(guest, floor, *grid);
}

// Step 13: the sick spot, the bench, the flirt search, the partner led by
// the hand, the huddles at the complaints hut and the wharf, and the litter
// of each dropping animation with littering forbidden (the world's switch
// is put back).
void ForcePlacesAndLitter(guest::Guest& guest) {
    RunLive(
        guest, [](guest::Guest& g) { g.staying_at = -1; }, &guest::Guest::LookForIllPoint);
    for (int run = 0; run < 2; ++run) {
        RunLive(
            guest, [](guest::Guest& g) { g.staying_at = g.id; }, &guest::Guest::LookForIllPoint);
    }
    object::Manager* objects = game::GameContext::Get().objects;
    if (objects != nullptr) {
        const std::vector<object::Base*> benches = objects->GetObjectsNamed("BENCH");
        if (!benches.empty()) {
            const object::WorldPoint at = benches.front()->pos;
            for (int run = 0; run < 3; ++run) {
                RunLive(
                    guest,
                    [at](guest::Guest& g) {
                        g.SetPositionXYZ(at.x, at.y, g.pos.z);
                        g.has_sat_down = false;
                    },
                    &guest::Guest::LookForBench);
            }
            for (const std::uint32_t state : {45u, 0u, 0u, 45u}) {
                RunLive(
                    guest,
                    [at, state](guest::Guest& g) {
                        g.SetPositionXYZ(at.x, at.y, g.pos.z);
                        g.SetState(state);
                    },
                    &guest::Guest::GetConsumePoint);
            }
        }
    }
    for (const float flirt : {0.0f, 0.5f, 0.5f}) {
        RunLive(
            guest, [flirt](guest::Guest& g) { g.desires[guest::kFlirt] = flirt; },
            &guest::Guest::LookForTotty);
    }
    if (objects != nullptr && guest.sprite != nullptr) {
        guest::Guest* partner = nullptr;
        for (object::Base* object : objects->guests()) {
            guest::Guest* other = guest::AsGuest(object);
            if (other != nullptr && other != &guest && other->sprite != nullptr) {
                partner = other;
                break;
            }
        }
        if (partner != nullptr) {
            const object::SpriteAnimationState kept_data = partner->sprite->AnimationState();
            const object::WorldPoint kept_pos = partner->pos;
            const std::int32_t id = partner->id;
            for (const std::uint32_t state : {13u, 39u}) {
                RunLive(
                    guest,
                    [id, state](guest::Guest& g) {
                        g.activity_person = id;
                        g.SetState(state);
                    },
                    &guest::Guest::MoveActionPerson);
            }
            partner->sprite->SetAnimationState(kept_data);
            partner->SetPosition(kept_pos.x, kept_pos.y, kept_pos.z);
        }
    }
    if (objects != nullptr && !objects->GetBuildingsOfKind(building::behaviours::kComplaintsHut).empty()) {
        for (int run = 0; run < 3; ++run) {
            RunLive(guest, nullptr, &guest::Guest::HuddleComplaintsOffice);
        }
    }
    if (objects != nullptr && (!objects->GetBuildingsOfKind(building::behaviours::kShipStop).empty() ||
                               !objects->GetBuildingsOfKind(building::behaviours::kBusStop).empty())) {
        for (int run = 0; run < 3; ++run) {
            RunLive(guest, nullptr, &guest::Guest::HuddleWharf);
        }
    }
    world::World* world = game::GetWorld();
    if (world == nullptr) {
        return;
    }
    const bool kept_litter = world->litter_allowed;
    world->litter_allowed = false;
    for (const char* animation : {"D_STAND_DROPDRINK", "D_WALK_DRINK", "D_STAND_DROPICE",
                                  "D_STAND_DROPBURGER", "D_WALK_BURGER", "D_STAND_VOMIT"}) {
        RunLive(
            guest, [animation](guest::Guest& g) { g.current_animation = animation; },
            &guest::Guest::CreateLitter);
    }
    world->litter_allowed = kept_litter;
}

// Step 8: the vandal's search at the first three bins, benches and street
// lamps in every facing at every fill and state, and the damage in every
// action state; each object's facing, items and flag are put back.
void ForceVandalism(guest::Guest& guest) {
    const object::Manager* objects = game::GameContext::Get().objects;
    std::vector<building::Scenery*> targets;
    if (objects != nullptr) {
        for (const std::string_view name : {"Bin", "Bench", "STREET_LAMP"}) {
            int found = 0;
            for (object::Base* object : objects->others()) {
                building::Scenery* scenery = building::AsScenery(object);
                if (scenery != nullptr && found < 3 && std::string_view(object->name) == name) {
                    targets.push_back(scenery);
                    ++found;
                }
            }
        }
    }
    if (targets.empty()) {
        foundation::LogPrint("autotest: FAILED vandal-force found no bin/bench/street lamp");
        return;
    }
    // The runs deliver no message: no object comes, goes or changes its
    // name, so the looks and their checks share one search of the targets.
    const guest::HeldVandalTargets held(*objects);
    const auto urges = [](float vandalise, float fight) {
        return [vandalise, fight](guest::Guest& g) {
            g.desires[guest::kVandal] = vandalise;
            g.desires[guest::kFight] = fight;
        };
    };
    for (building::Scenery* target : targets) {
        const std::int32_t kept_items = target->items;
        const bool kept_vandalised = target->vandalised;
        object::SpriteInstance* sprite = target->sprite;
        const std::optional<object::SpriteAnimationState> kept_facing =
            sprite != nullptr ? std::optional(sprite->AnimationState()) : std::nullopt;
        const object::WorldPoint at = target->pos;
        const auto at_target = [at, &urges](guest::Guest& g) {
            g.SetPositionXYZ(at.x, at.y, at.z);
            urges(0.4f, 0.7f)(g);
        };
        for (std::int32_t direction = 0; direction < 8; ++direction) {
            if (sprite != nullptr) {
                sprite->SetDirectionClamped(direction);
            }
            for (const std::int32_t items : {target->Definition().capacity, 0}) {
                for (const bool vandalised : {false, true}) {
                    target->items = items;
                    target->vandalised = vandalised;
                    RunWrapper(guest, std::cref(at_target), &CheckLookForVandalItem);
                }
            }
        }
        target->items = kept_items;
        target->vandalised = kept_vandalised;
        if (kept_facing.has_value()) {
            sprite->SetAnimationState(*kept_facing);
        }
        const std::int32_t id = target->id;
        for (std::int32_t state = 0; state < 8; ++state) {
            for (const bool vandalised : {false, true}) {
                target->vandalised = vandalised;
                RunWrapper(
                    guest,
                    [id, state](guest::Guest& g) {
                        g.activity_person = id;
                        g.action_state = state;
                    },
                    &CheckVandaliseBin);
            }
        }
        target->vandalised = kept_vandalised;
    }
    for (const auto& [vandalise, fight] : {std::pair{0.6f, 0.7f}, {0.2f, 0.1f}}) {
        RunWrapper(
            guest,
            [&urges, vandalise = vandalise, fight = fight](guest::Guest& g) {
                g.SetPositionXYZ(1.0f, 1.0f, g.pos.z);
                urges(vandalise, fight)(g);
            },
            &CheckLookForVandalItem);
    }
    RunWrapper(
        guest, [](guest::Guest& g) { g.activity_person = -1; }, &CheckVandaliseBin);
}

// Step 14: the repeated action over every desire at three maxima, and the
// sunbathing and swimming points at four places, one call after another on
// the guest (copied aside for the whole step and back at its end) with the
// capture swallowing what they post; the type's maxima are put back.
void ForceRepeatAndPoints(guest::Guest& guest) {
    const guest::GuestSnapshot kept(guest);
    GuestMessageCapture& capture = Capture();
    capture.swallow = true;
    auto& type = const_cast<content::GuestDefinition&>(guest.Type());
    const auto kept_maxima = type.maxima;
    for (const std::int32_t fill : {1, 4, 100}) {
        type.maxima.fill(fill);
        for (std::int32_t desire = 0; desire < static_cast<std::int32_t>(guest::kDesireCount); ++desire) {
            for (const float factor : {0.0f, 0.3f, 0.99f, 1.0f}) {
                guest.repeat_action = 7;
                (void)CheckSetRepeatAction(guest, desire, factor);
            }
        }
    }
    type.maxima = kept_maxima;
    // The searches post nothing and change no cell: their beach cells are
    // worked out once for all of them.
    const guest::HeldBeachCells beach;
    for (const float x : {0.0f, 500.0f, 2000.0f, 4000.0f}) {
        const float y = 1.5f * x;
        guest.SetPositionXYZ(x, y, 0.0f);
        for (int run = 0; run < 5; ++run) {
            (void)CheckFindSunbathePoint(guest);
            (void)CheckFindSwimPoint(guest, x, y);
        }
    }
    capture.swallow = false;
    kept.Restore(guest);
}

// Step 6: food illness breaking out, healthy once and ill four times, 20 runs each.
void ForceBadGuts(guest::Guest& guest) {
    for (const bool ill : {false, true, true, true, true}) {
        for (int run = 0; run < 20; ++run) {
            RunGuestIsolated(
                guest, kNoOverrides, [ill](guest::Guest& g) { g.ill = ill; },
                [](guest::Guest& g) { (void)CheckStartBadGuts(g); }, IsolatedKind::kWrapper);
        }
    }
}

}  // namespace

std::optional<object::WorldPoint> FindSeaPoint(float z) {
    const object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        return std::nullopt;
    }
    // The points are looked up uncounted and counted at the end, one lookup
    // a point as PointToTile counts them (its tile is always in the grid).
    const std::vector<object::GridCell>& cells = grid->cells();
    const std::uint32_t* held = object::HeldCellFlags::Of(*grid);
    std::uint64_t looked = 0;
    for (float y = 100.0f; y < 8000.0f; y += 50.0f) {
        for (float x = 100.0f; x < 4000.0f; x += 50.0f) {
            ++looked;
            const std::size_t cell = grid->CellIndexAtPoint(x, y);
            const std::uint32_t word = held != nullptr ? held[cell] : cells[cell].flags;
            if ((word & (object::tile_flags::kShallowWater | object::tile_flags::kBuilding)) ==
                object::tile_flags::kShallowWater) {
                grid->CountPointQueries(looked);
                return object::WorldPoint{x, y, z};
            }
        }
    }
    grid->CountPointQueries(looked);
    return std::nullopt;
}

void ForceGuestScenarios(guest::Guest& guest) {
    building::Building* building = FindBuildingByQueueFlag(true);
    if (building == nullptr) {
        foundation::LogPrint("autotest: FAILED opinion-helpers-force needs a building with a queue");
        return;
    }
    const guest::GuestSnapshot kept(guest);
    guest.destination_object = building->id;
    guest.desired_commodity_slot = 0;
    // The steps at the sea share its first point: the grid and the guest's
    // height are the same for each (every step puts them back).
    std::optional<object::WorldPoint> sea;
    {
        // Up to the walks to the sea the steps run one isolated run after
        // another and change nothing of the guest in between: the runs share
        // one take of its state.
        const HeldGuestState held(guest);
        ForceVisitJudgements(guest, *building);
        ForcePurchaseOpinions(guest, *building);
        ForceBedTimeAndLeaving(guest, *building);
        {
            // The sea point scan and the swim and illness runs, which deliver
            // no message and change no cell, read one copy of the cells'
            // flags (their point draws read cells far apart).
            std::optional<object::HeldCellFlags> flags;
            if (const object::Grid* grid = game::GameContext::Get().grid; grid != nullptr) {
                flags.emplace(*grid);
            }
            sea = FindSeaPoint(guest.pos.z);
            ForceSwimming(guest, sea);
            ForceBadGuts(guest);
        }
        ForceFightPoints(guest);
        ForceFights(guest);
        ForceVandalism(guest);
        ForceThoughts(guest, *building);
        ForceWalkTargets(guest, *building, sea);
    }
    ForcePool(guest, FirstOfKindOr(building::behaviours::kMainPool, *building));
    ForceWalkRoutes(guest, *building, DanceFloorOr(*building), sea);
    ForcePlacesAndLitter(guest);
    ForceRepeatAndPoints(guest);
    guest::Guest::DriveIllnessAccessors();
    guest::Guest::DriveFacingAccessors();
    guest::Guest::DriveSelection();
    guest::Guest::DriveVariableTexts();
    kept.Restore(guest);
}

void ForceGuests(std::int64_t first, std::int64_t count) {
    if (GuestAt(first) == nullptr) {
        foundation::LogPrint("autotest: FAILED opinion-helpers-force needs a guest");
    }
    const bool kept = ModelChecksEnabled();
    SetModelChecksEnabled(true);
    for (std::int64_t index = first; index < first + count; ++index) {
        guest::Guest* guest = GuestAt(index);
        if (guest == nullptr) {
            break;
        }
        ForceGuestScenarios(*guest);
    }
    SetModelChecksEnabled(kept);
}

}  // namespace tdm::test::model
