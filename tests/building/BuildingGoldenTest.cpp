// The headless s1 world from seed 1 with the real buildings, ticked for
// three game days at 1/60 s per frame and speed level 2. A stand-in for the
// construction manager finishes the start-up buildings at once, as the real
// one does, and its builders send each of the buildings placed on the first
// morning (the fixture pack's bar, equipment hire, fast food, water cleaner,
// toilet, lifeguard post, ship stop and one of the scenario's kinds) message
// 98 with data 40 one game hour after its construction began. The lines: every
// change of a building's state or open status, every message posted to or
// from a building, and each building's books at every new day; with their
// SHA-256 they equal tests/golden/buildings_s1.txt (TDM_UPDATE_GOLDEN=1
// rewrites it). A second run of five game days with the pack's power, wear,
// staff, vehicle, lounger, show and rental buildings follows below
// (tests/golden/buildings_s1_five_days.txt).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/BuildingServices.h"
#include "building/Providers.h"
#include "content/WorldParams.h"
#include "foundation/Sha256.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/WorldServices.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/managers/RepairManager.h"
#include "world/support/HeadlessWorld.h"
#include "world/support/WorldDump.h"

namespace tdm::building {
namespace {

using world::testing::Real;

constexpr std::int32_t kBuilder = -1;         // the sender of the builders' messages
constexpr std::int32_t kSiteBuilt = 40;       // message 98's data when a site is built
constexpr std::int32_t kBuildersMessage = 98;
// The fixture pack's buildings that the player places on the first morning.
constexpr const char* kPlaced[] = {"bar",    "equipment_hire", "fast_food", "water_cleaner",
                                   "toilet", "lifeguard_post", "ship_stop", "building_99"};

std::string& Lines() {
    static std::string lines;
    return lines;
}

// The world's day and time of day; "start-up" while the world is being built.
std::string Stamp() {
    const world::World* world = game::GameContext::Get().world;
    if (world == nullptr) {
        return "start-up ";
    }
    std::ostringstream out;
    out << "day " << world->clock.game_day << " " << Real(world->clock.day_time) << " ";
    return out.str();
}

bool IsBuilding(std::int32_t id) {
    const object::Manager* objects = game::GameContext::Get().objects;
    return objects != nullptr && AsBuilding(objects->FindById(id)) != nullptr;
}

// Every message to or from a building, as it is posted.
bool RecordPost(object::MessageHandler&, const object::Message& message) {
    if (IsBuilding(message.sender) || IsBuilding(message.receiver)) {
        std::ostringstream out;
        out << Stamp() << "message " << message.type << " from " << message.sender
            << " to " << message.receiver << " flags " << message.flags << " data " << message.data << "\n";
        Lines() += out.str();
    }
    return false;
}

bool RecordDelayedPost(object::MessageHandler& handler, const object::Message& message, float delay) {
    if (IsBuilding(message.sender) || IsBuilding(message.receiver)) {
        Lines() += "delayed " + std::to_string(delay) + " ";
    }
    return RecordPost(handler, message);
}

// The construction manager as the buildings see it: start-up buildings and
// jetties are finished at once; other sites are built by builders in one
// game hour.
class Builders : public BuildingConstruction {
public:

    std::int32_t CountAvailableBuilders() const override { return 2; }
    void StartConstruction(std::int32_t building) override {
        const Building* site = AsBuilding(game::GameContext::Get().objects->FindById(building));
        if (object::GetWorldServices()->StartingUp() || (site != nullptr && site->definition->behavior == behaviours::kJetty)) {
            Send(building, object::kChangeState, states::kWorking);
            return;
        }
        sites_[building] = object::GetWorldServices()->GameTime();
    }
    void StartDemolition(std::int32_t building) override { demolitions_.insert(building); }
    void SetUpConstructionWork(std::int32_t building) override {
        Lines() += Stamp() + "construction work " + std::to_string(building) + "\n";
    }
    void SetUpDemolitionWork(std::int32_t building) override {
        Lines() += Stamp() + "demolition work " + std::to_string(building) + "\n";
    }
    void PlaceNextHoarding(std::int32_t) override { ++hoardings; }
    bool IsUnderConstruction(std::int32_t building) const override { return sites_.count(building) != 0; }
    bool IsUnderDemolition(std::int32_t building) const override { return demolitions_.count(building) != 0; }
    bool IsJobStarted(std::int32_t building) const override { return started_.count(building) != 0; }
    void SetJobStarted(std::int32_t building, bool flag) override {
        if (flag) {
            started_.insert(building);
        } else {
            started_.erase(building);
        }
    }
    float Progress(std::int32_t building) const override { return sites_.count(building) != 0 ? 0.5f : 1.0f; }

    // The builders finish the sites that have stood for a game hour.
    void Work(float game_time, float hour_seconds) {
        for (auto it = sites_.begin(); it != sites_.end();) {
            if (game_time - it->second >= hour_seconds) {
                const std::int32_t building = it->first;
                it = sites_.erase(it);
                Send(building, kBuildersMessage, kSiteBuilt);
            } else {
                ++it;
            }
        }
    }

    std::int64_t hoardings = 0;

private:
    static void Send(std::int32_t building, std::int32_t type, std::int32_t data) {
        object::Message message;
        message.sender = kBuilder;
        message.receiver = building;
        message.type = type;
        message.data = data;
        game::GameContext::Get().messages->Post(message);
    }

    std::map<std::int32_t, float> sites_;  // building id, start of construction
    std::set<std::int32_t> demolitions_;
    std::set<std::int32_t> started_;
};

struct Seen {
    std::uint32_t state = 0;
    std::int32_t open_status = 0;
};

void RecordChanges(const world::World& world, std::map<std::int32_t, Seen>& seen) {
    for (object::Base* object : world.objects()->buildings()) {
        const Building* building = AsBuilding(object);
        if (building == nullptr) {
            continue;
        }
        const auto found = seen.find(building->id);
        if (found == seen.end() || found->second.state != building->state ||
            found->second.open_status != building->open_status) {
            std::ostringstream out;
            out << Stamp() << "building " << building->id << " " << building->name << " state "
                << building->state << (building->open_status == kOpen ? " open" : " closed") << "\n";
            Lines() += out.str();
            seen[building->id] = {building->state, building->open_status};
        }
    }
}

void RecordBooks(const world::World& world) {
    for (object::Base* object : world.objects()->buildings()) {
        if (const Building* b = AsBuilding(object); b != nullptr) {
            std::ostringstream out;
            out << Stamp() << "books " << b->id << " income " << Real(b->income_today) << " cost "
                << Real(b->cost_today) << " profit " << Real(b->profit_today) << " average "
                << Real(b->average_profit) << " age " << b->age << " yesterday " << Real(b->profit_history[0])
                << " visits " << b->visits_today << " built_by_user " << b->built_by_user << "\n";
            Lines() += out.str();
        }
    }
}

TEST(BuildingGoldenTest, ThreeDaysOfTheFirstScenarioWithBuilders) {
    Lines().clear();
    world::testing::HeadlessWorld headless;
    InstallBuildingClass();
    object::MessageHandler::SetHooks(&RecordPost, &RecordDelayedPost);
    Builders builders;
    BuildingConstruction* previous = SetBuildingConstruction(&builders);
    world::World& world = headless.Build("s1");
    world.SetGameSpeedLevel(2);
    const float hour_seconds = static_cast<float>(world.day_length) / 24.0f;

    std::map<std::int32_t, Seen> seen;
    RecordChanges(world, seen);
    RecordBooks(world);
    bool placed = false;
    std::int32_t day = world.clock.game_day;
    while (world.clock.game_day < 3) {
        headless.Frame();
        if (!placed && world.clock.day_time >= 10.0f) {
            // The player places the fixture buildings at ten in the morning.
            for (std::size_t i = 0; i < std::size(kPlaced); ++i) {
                world::BuildingCreation payload;
                world::CopyCreationText(payload.key, sizeof payload.key, kPlaced[i]);
                payload.column = 44 + 3 * static_cast<std::int32_t>(i);
                payload.row = 44;
                payload.rotation = static_cast<std::int32_t>(i % 4);
                object::Message message;
                message.sender = kBuilder;
                message.receiver = object::kWorldId;
                message.data = object::kBuildingClass;
                world.PostPlaceCommand(message, &payload);
            }
            placed = true;
        }
        builders.Work(world.clock.game_time, hour_seconds);
        RecordChanges(world, seen);
        if (world.clock.game_day != day) {
            day = world.clock.game_day;
            RecordBooks(world);
        }
    }
    Lines() += "hoardings " + std::to_string(builders.hoardings) + "\n";
    object::MessageHandler::SetHooks(nullptr, nullptr);
    SetBuildingConstruction(previous);

    const std::string dump = Lines() + "sha256 " + foundation::Sha256Hex(Lines()) + "\n";
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/buildings_s1.txt";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

// The five-day run: the fixture pack's power, wear, staff, vehicle, lounger,
// show and rental buildings placed on the first morning, breakdowns allowed
// (s1's start-up switches them on), the builders as above and one mechanic
// who takes the repair manager's jobs and visits each job's building (message
// 39) one game hour after taking it and again an hour after every 91, until
// the building answers 92. The real providers are the world's part, and a
// guest searches five families every game hour.
constexpr std::int32_t kMechanic = 9001;  // the mechanic's id: no object has it
constexpr std::int32_t kGuest = 9002;     // the searching guest's id
constexpr std::int32_t kRepairVisit = 39;
constexpr std::int32_t kRepairMore = 91;
constexpr std::int32_t kRepairDone = 92;
constexpr std::uint8_t kFirstPerformerClass = 14;  // the performers' classes are 14-18 and 20
constexpr std::uint8_t kLastPerformerClass = 20;
// key, column, row: a generator and its consumers, the builders' and the
// mechanic's homes, a beach hut on sand and one on grass, the six-place
// vehicle hire, the stage, and a rental inside and one outside the beach area.
struct Placement {
    const char* key;
    std::int32_t column;
    std::int32_t row;
};
constexpr Placement kFiveDayPlaced[] = {
    {"generator", 56, 50},   {"consumer", 58, 52},  {"consumer", 60, 54},    {"builders_yard", 52, 56},
    {"mechanic_hut", 54, 58}, {"beach_hut", 64, 97}, {"beach_hut", 66, 60},   {"jetski_hire", 70, 97},
    {"stage", 62, 66},       {"lilo_hire", 45, 46}, {"lilo_hire", 80, 80},
};
// The game hours from which the beach areas are closed, and reopened.
constexpr std::int32_t kBeachClosedHours[] = {2 * 24 + 12, 3 * 24 + 12};
// The families the guest searches: MEALS, PARTYFUN, SOUVENIR, SUNBATHE, WATERFUN.
constexpr std::int32_t kSearchedFamilies[] = {5, 6, 10, 12, 15};

// The mechanic as the repair manager and the buildings see it.
class Mechanic {
public:
    // Takes a job when idle; visits the job's building when the hour is up.
    void Work(world::RepairManager& repairs, float game_time, float hour_seconds) {
        if (job_ < 0) {
            std::int32_t type = 0;
            const std::int32_t found = repairs.FindJob({0.0f, 0.0f, 0.0f}, world::repair_type::kBreakdown, type);
            if (found >= 0) {
                job_ = found;
                visit_at_ = game_time + hour_seconds;
                Lines() += Stamp() + "mechanic takes " + std::to_string(found) + " type " + std::to_string(type) + "\n";
                repairs.StartedJob(found);
            }
            return;
        }
        if (answer_ == kRepairDone) {
            repairs.ReleaseJob(job_);
            job_ = -1;
            answer_ = 0;
            return;
        }
        if (answer_ == kRepairMore) {
            visit_at_ = game_time + hour_seconds;
            answer_ = 0;
        }
        if (!visiting_ && game_time >= visit_at_) {
            object::Message message;
            message.sender = kMechanic;
            message.receiver = job_;
            message.type = kRepairVisit;
            visiting_ = true;  // the answer may come back inside the post
            game::GameContext::Get().messages->Post(message);
        }
    }
    // The building's answer to a visit.
    void Answer(std::int32_t type) {
        answer_ = type;
        visiting_ = false;
    }

private:
    std::int32_t job_ = -1;
    float visit_at_ = 0.0f;
    bool visiting_ = false;
    std::int32_t answer_ = 0;
};

Mechanic* g_mechanic = nullptr;
std::int32_t g_show_over = -1;  // the stage whose performers were sent off

bool RecordPostAndAnswer(object::MessageHandler& handler, const object::Message& message) {
    if (g_mechanic != nullptr && message.receiver == kMechanic &&
        (message.type == kRepairMore || message.type == kRepairDone)) {
        g_mechanic->Answer(message.type);
    }
    if (message.type == kShowOverMessage && message.sender != message.receiver && message.receiver != kGuest &&
        IsBuilding(message.sender)) {
        g_show_over = message.sender;
    }
    return RecordPost(handler, message);
}

// The performers sent off leave the stage, and the stage hears that the show
// is over (one 59 for the troupe).
void LeaveStage() {
    if (g_show_over < 0) {
        return;
    }
    object::Message message;
    message.sender = kGuest;
    message.receiver = std::exchange(g_show_over, -1);
    message.type = kShowOverMessage;
    game::GameContext::Get().messages->Post(message);
}

struct Worn {
    std::int32_t repair_state = 0;
    std::int32_t faults = 0;
    bool closed_for_power = false;
    std::int32_t staff = 0;
    std::int32_t vehicles = 0;
    std::int32_t loungers = 0;
    bool operator==(const Worn&) const = default;
};

// Each building's wear, faults, power cut and the counts of its spawned
// objects that reported back, when one of them changed.
void RecordWear(const world::World& world, std::map<std::int32_t, Worn>& seen) {
    for (object::Base* object : world.objects()->buildings()) {
        const Building* b = AsBuilding(object);
        if (b == nullptr) {
            continue;
        }
        const Worn now{b->repair_state, b->faults, b->closed_for_power, b->male_staff + b->female_staff,
                       b->vehicle_count, b->lounger_count};
        const auto found = seen.find(b->id);
        if (found == seen.end() || !(found->second == now)) {
            std::ostringstream out;
            out << Stamp() << "wear " << b->id << " repair_state " << now.repair_state << " faults " << now.faults
                << " closed_for_power " << now.closed_for_power << " staff " << now.staff << " vehicles "
                << now.vehicles << " loungers " << now.loungers << "\n";
            Lines() += out.str();
            seen[b->id] = now;
        }
    }
}

// The performers report to the stage as their class would.
void JoinShow(const world::World& world, std::int32_t performer) {
    for (object::Base* object : world.objects()->buildings()) {
        if (Building* stage = AsBuilding(object); stage != nullptr && stage->events != nullptr) {
            stage->events->AddPerformer(performer);
        }
    }
}

// Every object other than a building or a guest as it appears: the spawned
// staff, vehicles, loungers and performers.
void RecordCreated(const world::World& world, std::set<std::int32_t>& seen) {
    for (object::Base* object : world.objects()->others()) {
        if (object != nullptr && seen.insert(object->id).second) {
            std::ostringstream out;
            out << Stamp() << "created " << object->id << " class " << static_cast<int>(object->type) << " "
                << object->name << " at " << Real(object->pos.x) << " " << Real(object->pos.y) << " "
                << Real(object->pos.z) << "\n";
            Lines() += out.str();
            if (object->type >= kFirstPerformerClass && object->type <= kLastPerformerClass) {
                JoinShow(world, object->id);
            }
        }
    }
}

// The repair manager's waiting building jobs, when they changed.
void RecordJobs(const world::World& world, std::string& seen) {
    std::ostringstream out;
    for (const world::RepairJob& job : world.repair()->building_jobs) {
        out << " " << job.object << ":" << job.type << (job.urgent ? "u" : "");
    }
    if (out.str() != seen) {
        seen = out.str();
        Lines() += Stamp() + "jobs" + seen + "\n";
    }
}

void RecordPower(const world::World& world, std::string& seen) {
    std::ostringstream out;
    out << "power use " << Real(world.power.power_use) << " max " << Real(world.power.max_power) << " current "
        << Real(world.power.current_power) << " demand " << Real(world.power.power_demand);
    if (out.str() != seen) {
        seen = out.str();
        Lines() += Stamp() + seen + "\n";
    }
}

// The providers' stamp, list hash and list sizes, when the hash changed.
void RecordProviders(const Providers& providers, std::uint64_t& seen) {
    if (providers.building_list_hash() == seen) {
        return;
    }
    seen = providers.building_list_hash();
    std::ostringstream out;
    out << Stamp() << "providers stamp " << providers.building_count_stamp() << " hash " << std::hex << seen
        << std::dec << " lists";
    for (std::size_t family = 0; family < kProviderFamilies; ++family) {
        out << " " << providers.List(family).size();
    }
    Lines() += out.str() + "\n";
}

// A guest who finds a show buys a seat in the audience of the coming one.
void TakeSeat(const ProviderResult& result) {
    Building* stage = result.found ? AsBuilding(game::GameContext::Get().objects->FindById(result.id)) : nullptr;
    if (stage == nullptr || stage->events == nullptr) {
        return;
    }
    const std::deque<std::int32_t>& audience = stage->events->Current().audience;
    if (std::find(audience.begin(), audience.end(), kGuest) == audience.end()) {
        stage->events->AddAudience(kGuest);
        Lines() += Stamp() + "audience " + std::to_string(kGuest) + " at " + std::to_string(stage->id) + "\n";
    }
}

void Search(Providers& providers, std::int32_t family) {
    ProviderResult result;
    providers.FindProvider({family & 1, family, 60, 60, -5, kGuest}, result);
    std::ostringstream out;
    out << Stamp() << "search " << family << " id " << result.id << " slot " << result.slot << " found "
        << result.found << " passed_over " << result.passed_over << " closed " << result.closed << " beach_closed "
        << result.beach_closed << " unserved " << providers.MissedDesires(family) << "\n";
    Lines() += out.str();
    TakeSeat(result);
}

TEST(BuildingGoldenTest, FiveDaysOfPowerWearStaffAndShows) {
    Lines().clear();
    world::testing::HeadlessWorld headless;
    InstallBuildingClass();
    ASSERT_TRUE(Providers::Install());
    Mechanic mechanic;
    g_mechanic = &mechanic;
    object::MessageHandler::SetHooks(&RecordPostAndAnswer, &RecordDelayedPost);
    Builders builders;
    BuildingConstruction* previous = SetBuildingConstruction(&builders);
    world::World& world = headless.Build("s1");
    world.SetGameSpeedLevel(2);
    const float hour_seconds = static_cast<float>(world.day_length) / 24.0f;
    Lines() += "breakdowns_allowed " + std::to_string(world.breakdowns_allowed) + "\n";
    // The scenario's show, switched on as its script's EventActive would.
    for (content::EventDefinition& event : world.params()->events) {
        event.available = event.key == "catwalk" ? 1 : 0;
    }
    auto* providers = dynamic_cast<Providers*>(world.providers());
    ASSERT_NE(providers, nullptr);

    std::map<std::int32_t, Seen> seen;
    std::map<std::int32_t, Worn> worn;
    std::set<std::int32_t> created;
    std::string jobs;
    std::string power;
    std::uint64_t hash = 0;
    bool placed = false;
    std::int32_t hour = -1;
    while (world.clock.game_day < 5) {
        headless.Frame();
        if (!placed && world.clock.day_time >= 10.0f) {
            for (std::size_t i = 0; i < std::size(kFiveDayPlaced); ++i) {
                world::BuildingCreation payload;
                world::CopyCreationText(payload.key, sizeof payload.key, kFiveDayPlaced[i].key);
                payload.column = kFiveDayPlaced[i].column;
                payload.row = kFiveDayPlaced[i].row;
                payload.rotation = static_cast<std::int32_t>(i % 4);
                object::Message message;
                message.sender = kBuilder;
                message.receiver = object::kWorldId;
                message.data = object::kBuildingClass;
                world.PostPlaceCommand(message, &payload);
            }
            placed = true;
        }
        builders.Work(world.clock.game_time, hour_seconds);
        mechanic.Work(*world.repair(), world.clock.game_time, hour_seconds);
        LeaveStage();
        RecordChanges(world, seen);
        RecordWear(world, worn);
        RecordCreated(world, created);
        RecordJobs(world, jobs);
        RecordPower(world, power);
        RecordProviders(*providers, hash);
        const std::int32_t now = world.clock.game_day * 24 + static_cast<std::int32_t>(world.clock.day_time);
        if (now != hour) {
            hour = now;
            if (now == kBeachClosedHours[0] || now == kBeachClosedHours[1]) {
                // The player closes the beach areas for a day.
                for (object::GridArea& area : game::GameContext::Get().grid->beach_areas()) {
                    area.closed = now == kBeachClosedHours[0];
                }
                Lines() += Stamp() + (now == kBeachClosedHours[0] ? "beach closed\n" : "beach open\n");
            }
            for (const std::int32_t family : kSearchedFamilies) {
                Search(*providers, family);
            }
        }
    }
    RecordBooks(world);
    Lines() += "hoardings " + std::to_string(builders.hoardings) + "\n";
    object::MessageHandler::SetHooks(nullptr, nullptr);
    SetBuildingConstruction(previous);
    g_mechanic = nullptr;
    g_show_over = -1;

    const std::string dump = Lines() + "sha256 " + foundation::Sha256Hex(Lines()) + "\n";
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/buildings_s1_five_days.txt";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::building
