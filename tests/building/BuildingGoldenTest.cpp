// The headless s1 world from seed 1 with the real buildings, ticked for
// three game days at 1/60 s per frame and speed level 2. A stand-in for the
// construction manager finishes the start-up buildings at once, as the real
// one does, and its builders send each of the buildings placed on the first
// morning (the fixture pack's bar, equipment hire, fast food, water cleaner,
// toilet, lifeguard post, ship stop and one of the scenario's kinds) message
// 98 with data 40 one game hour after its construction began; twelve more
// guests arrive with them. The guests are fake guests (fakes/FakeGuest.h)
// that play the guests' side of the selling protocol: asking, accepting or
// refusing the price, queueing, arriving at their server and being done.
// The lines: every change of a building's state or open status, every
// message posted to or from a building (with its float value when it
// carries one), and each building's books at every new day; with their
// SHA-256 they equal tests/golden/buildings_s1.txt (TDM_UPDATE_GOLDEN=1
// rewrites it).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingServices.h"
#include "building/fakes/FakeGuest.h"
#include "foundation/Sha256.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/WorldServices.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldCreation.h"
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
            << " to " << message.receiver << " flags " << message.flags << " data " << message.data;
        if (message.float_data != 0.0f) {
            out << " float " << Real(message.float_data);
        }
        out << "\n";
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

TEST(BuildingGoldenTest, ThreeDaysOfTheFirstScenarioWithBuildersAndGuests) {
    Lines().clear();
    world::testing::HeadlessWorld headless;
    InstallBuildingClass();
    object::SetObjectFactory(object::kGuestClass, &fakes::FakeGuest::Make);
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
            // A coach party of twelve more guests arrives with them.
            for (std::int32_t i = 0; i < 12; ++i) {
                world::GuestCreation guest;
                world::CopyCreationText(guest.key, sizeof guest.key, "guest_00");
                const object::WorldPoint point = world.grid()->TileCentrePoint(50 + static_cast<std::uint32_t>(i), 50);
                guest.x = point.x;
                guest.y = point.y;
                world.CreateGuest(guest);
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

}  // namespace
}  // namespace tdm::building
