// The forced guest scenarios and the guest queue probe on the headless s1
// resort of the world's fixture pack with real guests, buildings and
// scenery: three guests side by side forced through every step leave every
// guest, every grid cell's flag word, every bin and the world's clock,
// drowning counts and litter switch as they were, and the wrappers record
// calls; what the world lacks gives the step's failure line while the rest
// runs; the probe reads the delay the queue gives its move-ups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "HarnessLog.h"
#include "ResortGuests.h"
#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "building/BuildingServices.h"
#include "building/Scenery.h"
#include "building/fakes/InstantBuilders.h"
#include "content/BuildingDefinition.h"
#include "content/WorldParams.h"
#include "foundation/Counter.h"
#include "guest/Guest.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestSnapshot.h"
#include "guest/GuestSwimming.h"
#include "harness/model/ForcedScenarios.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/GuestModelCommand.h"
#include "harness/model/MessageCapture.h"
#include "harness/model/ModelChecks.h"
#include "harness/model/QueueProbe.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/SpriteBankServices.h"
#include "object/TileFlags.h"
#include "object/fakes/FakeSprites.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::test::model {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// The DJ club's behaviour (its guests dance on its footprint).
const std::int32_t kDjClub = static_cast<std::int32_t>(
    std::find(content::kBuildingBehaviorNames.begin(), content::kBuildingBehaviorNames.end(), "dj_club_offset") -
    content::kBuildingBehaviorNames.begin());

// The calls so far of the guest unit's counter.
std::uint64_t CallsOf(const char* counter) { return foundation::FindCounter(counter)->calls.load(); }

// Everything the scenario may touch outside the forced guests.
struct WorldState {
    std::vector<std::uint32_t> flags;
    std::vector<std::pair<std::int32_t, bool>> bins;
    float hour = 0.0f;
    std::int32_t day = 0;
    std::int32_t drowned = 0;
    std::int32_t eaten = 0;
    bool litter = false;

    friend bool operator==(const WorldState&, const WorldState&) = default;
};

class ForcedScenariosTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The guests' sprites and icons and the bins' sprites.
        object::SetSpriteBankServices(&sprites_);
        building::InstallBuildingClass();
        building::InstallSceneryClass();
        previous_builders_ = building::SetBuildingConstruction(&builders_);
        world_ = &ResortWithGuests(headless_, 3);
        PlaceForcedScenarioFixtures(*world_);
        ASSERT_NE(FindBuildingByQueueFlag(true), nullptr) << "no building with a queue";
        ASSERT_EQ(world_->objects()->GetObjectsNamed("Bin").size(), 3u);
        for (const std::int32_t kind : {building::behaviours::kMainPool, kDjClub, building::behaviours::kComplaintsHut,
                                        building::behaviours::kShipStop}) {
            ASSERT_EQ(world_->objects()->GetBuildingsOfKind(kind).size(), 1u) << "behaviour " << kind;
        }
        // Installed twice: the wrappers stay in front of the game's routines
        // (a second installation must not wrap a wrapper, which would call
        // itself for ever).
        ASSERT_TRUE(InstallAutotestHooks());
        ASSERT_TRUE(InstallAutotestHooks());
        (void)log_.Take();
    }
    void TearDown() override {
        building::SetQueueMoveUpDelayHook(nullptr);
        headless_.Destroy();
        building::SetBuildingConstruction(previous_builders_);
        object::SetSpriteBankServices(nullptr);
    }
    WorldState State() const {
        WorldState state;
        for (const object::GridCell& cell : world_->grid()->cells()) {
            state.flags.push_back(cell.flags);
        }
        for (object::Base* object : world_->objects()->GetObjectsNamed("Bin")) {
            const building::Scenery* bin = building::AsScenery(object);
            state.bins.emplace_back(bin->items, bin->vandalised);
        }
        state.hour = world_->clock.day_time;
        state.day = world_->clock.game_day;
        state.drowned = world_->statistics.guests_drowned;
        state.eaten = world_->statistics.guests_eaten;
        state.litter = world_->litter_allowed;
        return state;
    }
    // The lines of one guest-model command.
    Lines Command(std::string_view name, std::vector<std::string> args = {}) {
        (void)log_.Take();
        EXPECT_TRUE(GuestModelCommand(name, args)) << name;
        return log_.Take();
    }
    static Lines Failed(const Lines& lines) {
        Lines failed;
        for (const std::string& line : lines) {
            if (line.find("FAILED") != std::string::npos) {
                failed.push_back(line);
            }
        }
        return failed;
    }

    object::fakes::FakeSpriteBank sprites_;  // outlives the world
    world::testing::HeadlessWorld headless_;
    building::fakes::InstantBuilders builders_;
    building::BuildingConstruction* previous_builders_ = nullptr;
    world::World* world_ = nullptr;
    CapturedLog log_;
};

TEST_F(ForcedScenariosTest, ForcingThreeGuestsPutsTheGuestsCellsBinsAndWorldBack) {
    std::vector<guest::GuestSnapshot> before;
    for (std::int64_t i = 0; i < 3; ++i) {
        ASSERT_NE(GuestAt(i), nullptr);
        // The pack's guest types start some opinions above 1, which the
        // price check's model does not reach; a game's lie in 0..1.
        for (float& opinion : GuestAt(i)->opinion) {
            opinion = std::clamp(opinion, 0.0f, 1.0f);
        }
        before.emplace_back(*GuestAt(i));
    }
    const WorldState world_before = State();
    // Only the harness's lines count (the fixture's thought texts lack
    // their templates' arguments, which the text layer logs).
    for (const std::string& line : Command("opinion-helpers-force", {"0", "3"})) {
        EXPECT_EQ(line.rfind("autotest: ", 0), std::string::npos) << line;
    }
    for (std::int64_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(guest::GuestSnapshot(*GuestAt(i)) == before[static_cast<std::size_t>(i)]) << "guest " << i;
    }
    const WorldState world_after = State();
    EXPECT_EQ(world_after.flags, world_before.flags);
    EXPECT_EQ(world_after.bins, world_before.bins);
    EXPECT_TRUE(world_after == world_before);

    const Lines report = Command("opinion-helpers-report");
    EXPECT_THAT(Failed(report), IsEmpty());
    // Every routine the scenario forces was called, and reached its branches.
    const std::regex calls("autotest: ([a-z-]+) calls=([0-9]+) .*branches\\([^)]*\\)=([0-9]+)/([0-9]+)/([0-9]+) ");
    std::vector<std::string> called;
    for (const std::string& line : report) {
        std::smatch m;
        if (std::regex_search(line, m, calls) && std::stoul(m[2]) > 0) {
            called.push_back(m[1]);
        }
    }
    for (const char* name : {"queue-opinion", "safety-opinion", "price-score", "purchase-opinion", "spot-opinion",
                             "bed-time", "leave-resort", "drowning", "swim-action", "bad-guts", "fight-point",
                             "fight-person", "fight-msgs", "vandal-look", "vandalise-bin", "repeat-action",
                             "sunbathe-point", "swim-point", "price-opinion"}) {
        EXPECT_THAT(called, ::testing::Contains(name));
    }
}

// The fight-point check looks for the nearest alcohol seller as the game
// does, in the used commodity slots only: an alcohol id left in a slot past
// a building's commodity count (as a catalogue may hold) sells nothing.
TEST_F(ForcedScenariosTest, TheFightPointCheckReadsOnlyTheUsedCommoditySlots) {
    content::WorldParams& params = *content::WorldParams::Get();
    const std::int32_t alcohol = params.FindCommodityFamilyId("ALCOHOL");
    ASSERT_GE(alcohol, 0);
    std::int32_t beer = -1;
    for (std::int32_t c = 0; c < params.commodity_count && beer < 0; ++c) {
        beer = params.GetCommodityFamilyOf(c) == alcohol ? c : -1;
    }
    ASSERT_GE(beer, 0) << "the catalogue sells an alcohol";
    std::vector<std::pair<content::BuildingDefinition*, std::int32_t>> kept;
    for (content::BuildingDefinition& definition : params.buildings) {
        const auto used = static_cast<std::size_t>(std::max(definition.commodity_count, 0));
        if (used >= definition.commodity_ids.size()) {
            continue;
        }
        bool sells = false;
        for (std::size_t slot = 0; slot < used; ++slot) {
            sells = sells || params.GetCommodityFamilyOf(definition.commodity_ids[slot]) == alcohol;
        }
        if (!sells) {
            kept.emplace_back(&definition, definition.commodity_ids[used]);
            definition.commodity_ids[used] = beer;
        }
    }
    ASSERT_FALSE(kept.empty());
    for (std::int64_t i = 0; i < 3; ++i) {
        for (float& opinion : GuestAt(i)->opinion) {
            opinion = std::clamp(opinion, 0.0f, 1.0f);
        }
    }
    (void)Command("opinion-helpers-force", {"0", "3"});
    const Lines report = Command("opinion-helpers-report");
    for (const auto& [definition, id] : kept) {
        definition->commodity_ids[static_cast<std::size_t>(definition->commodity_count)] = id;
    }
    bool seen = false;
    for (const std::string& line : report) {
        if (line.find(" fight-point calls=") != std::string::npos) {
            seen = true;
            EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(seen) << ::testing::PrintToString(report);
    EXPECT_THAT(Failed(report), IsEmpty());
}

TEST_F(ForcedScenariosTest, WhatTheWorldLacksGivesTheStepsFailureLinesAndTheRestRuns) {
    struct Case {
        const char* what;
        std::function<std::function<void()>(world::World&)> take_away;  // returns the put-back
        Lines lines;
    };
    const Case cases[] = {
        {"no building with a queue",
         [](world::World&) {
             std::vector<std::pair<content::BuildingDefinition*, std::uint32_t>> kept;
             for (object::Base* object : game::GetObjectManager()->buildings()) {
                 auto* definition = const_cast<content::BuildingDefinition*>(building::AsBuilding(object)->definition);
                 kept.emplace_back(definition, definition->max_queue);
                 definition->max_queue = 0;
             }
             return std::function<void()>([kept] {
                 for (const auto& [definition, queue] : kept) definition->max_queue = queue;
             });
         },
         {"autotest: FAILED opinion-helpers-force needs a building with a queue"}},
        {"no sea",
         [](world::World& world) {
             std::vector<std::uint32_t> kept;
             for (object::GridCell& cell : world.grid()->cells()) {
                 kept.push_back(cell.flags);
                 cell.flags &= ~object::tile_flags::kShallowWater;
             }
             return std::function<void()>([&world, kept] {
                 for (std::size_t i = 0; i < kept.size(); ++i) world.grid()->cells()[i].flags = kept[i];
             });
         },
         {"autotest: FAILED swim-force found no sea tile", "autotest: FAILED walk-targets-force found no sea tile",
          "autotest: FAILED walk-routes-force found no sea tile"}},
        {"a guest without a mood icon",
         [](world::World&) {
             guest::Guest& guest = *GuestAt(0);
             object::SpriteInstance* icon = guest.mood_icon;
             guest.mood_icon = nullptr;
             return std::function<void()>([&guest, icon] { guest.mood_icon = icon; });
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines expected = c.lines;
        if (expected.empty()) {
            expected = {"autotest: FAILED opinion-helpers-force: guest " + std::to_string(GuestAt(0)->id) +
                        " has no mood sprite"};
        }
        const std::function<void()> put_back = c.take_away(*world_);
        const guest::GuestSnapshot before(*GuestAt(0));
        EXPECT_EQ(Failed(Command("opinion-helpers-force", {"0", "1"})), expected);
        EXPECT_TRUE(guest::GuestSnapshot(*GuestAt(0)) == before);
        put_back();
        (void)Command("opinion-helpers-report");
    }
}

TEST_F(ForcedScenariosTest, ThePoolAndTheDanceRunAtTheResortsOwnAndTheHuddlesAtItsHutAndStop) {
    // The bar without a sprite can be neither (its routines would end the
    // program): with the resort's pool and club every step still runs; with
    // both of them turned into plain buildings the steps fall back to the
    // bar and give their failure lines.
    building::Building* bar = FindBuildingByQueueFlag(true);
    object::SpriteInstance* bar_sprite = bar->sprite;
    bar->sprite = nullptr;
    const char* const counters[] = {guest::counters::kGetNextPoolPoint,       guest::counters::kSetupFunPoolSwim,
                                    guest::counters::kChooseFunSlideAction,   guest::counters::kGotoDancePoint,
                                    guest::counters::kHuddleComplaintsOffice, guest::counters::kHuddleWharf};
    struct Case {
        const char* what;
        bool own_places;
        Lines failed;
        std::vector<std::uint64_t> calls;  // of the counters above
    };
    const Case cases[] = {
        {"the resort's pool and club", true, {}, {6, 3, 1, 3, 3, 3}},
        {"neither", false,
         {"autotest: FAILED pool-force needs a building facing 0-3 and a guest with a sprite",
          "autotest: FAILED walk-routes-force no dance tile in reach of the building"},
         {0, 0, 0, 0, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A behaviour changed in place is announced to the object manager.
        std::vector<std::pair<content::BuildingDefinition*, std::int32_t>> kept;
        std::vector<std::int32_t> changed;
        for (const std::int32_t kind : {building::behaviours::kMainPool, kDjClub}) {
            for (object::Base* object : c.own_places ? std::vector<object::Base*>{}
                                                     : world_->objects()->GetBuildingsOfKind(kind)) {
                auto* definition = const_cast<content::BuildingDefinition*>(building::AsBuilding(object)->definition);
                kept.emplace_back(definition, definition->behavior);
                definition->behavior = 0;
                changed.push_back(object->id);
            }
        }
        for (const std::int32_t id : changed) {
            world_->objects()->Recount(id);
        }
        std::vector<std::uint64_t> before;
        for (const char* counter : counters) {
            before.push_back(CallsOf(counter));
        }
        const guest::GuestSnapshot guest_before(*GuestAt(0));
        EXPECT_EQ(Failed(Command("opinion-helpers-force", {"0", "1"})), c.failed);
        EXPECT_TRUE(guest::GuestSnapshot(*GuestAt(0)) == guest_before);
        std::vector<std::uint64_t> calls;
        for (std::size_t i = 0; i < std::size(counters); ++i) {
            calls.push_back(CallsOf(counters[i]) - before[i]);
        }
        EXPECT_EQ(calls, c.calls);
        for (const auto& [definition, behaviour] : kept) {
            definition->behavior = behaviour;
        }
        for (const std::int32_t id : changed) {
            world_->objects()->Recount(id);
        }
        (void)Command("opinion-helpers-report");
    }
    bar->sprite = bar_sprite;
}

// The probe's move-ups at the delay a queue gives them.
float SlowMoveUp(float) { return 2.99f; }
float InstantMoveUp(float) { return 0.0f; }

TEST_F(ForcedScenariosTest, TheQueueProbeReadsTheDelayOfTheMoveUps) {
    const building::Building* bar = FindBuildingByQueueFlag(true);
    ASSERT_NE(bar->queue, nullptr) << "the bar was not built";
    struct Case {
        const char* what;
        building::QueueMoveUpDelayHook hook;
        std::size_t scheduled;  // lines, each with the delay below
        const char* delay;
        std::size_t samples;
    };
    const Case cases[] = {{"2.99 s", &SlowMoveUp, 2, "delay=2.99", 2}, {"at once", &InstantMoveUp, 0, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        building::SetQueueMoveUpDelayHook(c.hook);
        // A fresh queue each time: the probe leaves its guests queued.
        std::int32_t guest = 0;
        std::int32_t commodity = 0;
        while (bar->queue->Dequeue(guest, commodity)) {
        }
        const float now = world_->clock.game_time;
        const Lines lines = Command("guest-queue-probe");
        EXPECT_EQ(world_->clock.game_time, now);
        std::size_t scheduled = 0;
        std::size_t samples = 0;
        for (const std::string& line : lines) {
            if (line.rfind("autotest: guest-queue-scheduled ", 0) == 0) {
                ++scheduled;
                EXPECT_NE(line.find(c.delay), std::string::npos) << line;
            }
            samples += line.rfind("autotest: guest-queue-sample ", 0) == 0 ? 1 : 0;
        }
        EXPECT_EQ(scheduled, c.scheduled);
        EXPECT_EQ(samples, c.samples);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "autotest: FAILED guest-queue-probe");
    }
}

}  // namespace
}  // namespace tdm::test::model
