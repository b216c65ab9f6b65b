// The building's states: entering and leaving them, the tick by state with
// the working step's cleaning request and loop sounds, the lifeguard post's
// flag, the construction manager's jobs and the feedback line's text.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/fakes/BuildingCatalog.h"
#include "building/fakes/FakeBuildingServices.h"
#include "content/WorldParams.h"
#include "content/text/TextTable.h"
#include "foundation/Counter.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/fakes/ObjectWorld.h"
#include "context/GameContext.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/WorldServices.h"
#include "world/fakes/FakeWorldParts.h"

namespace tdm::building {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::uint64_t Calls(const char* counter) {
    const foundation::Counter* found = foundation::FindCounter(counter);
    return found != nullptr ? found->calls.load() : 0;
}

// The counters' growth between construction and a read.
class CounterDeltas {
public:
    explicit CounterDeltas(std::vector<const char*> names) : names_(std::move(names)) {
        for (const char* name : names_) {
            start_.push_back(Calls(name));
        }
    }
    // The names whose counter grew, each once per bump.
    std::vector<std::string> Grown() const {
        std::vector<std::string> grown;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            for (std::uint64_t n = start_[i]; n < Calls(names_[i]); ++n) {
                grown.emplace_back(names_[i]);
            }
        }
        return grown;
    }

private:
    std::vector<const char*> names_;
    std::vector<std::uint64_t> start_;
};

// The messages posted while a test runs (not taken from the handler).
std::vector<object::Message>& Posted() {
    static std::vector<object::Message> posted;
    return posted;
}

bool RecordPost(object::MessageHandler&, const object::Message& message) {
    Posted().push_back(message);
    return false;
}

class BuildingStatesTest : public ::testing::Test {
protected:
    BuildingStatesTest()
        : params_(fakes::MakeBuildingCatalog()),
          previous_params_(content::WorldParams::SetCurrent(params_.get())),
          previous_creator_(world::GetClassCreator(object::kBuildingClass)),
          previous_gui_(world::SetWorldGui(&gui_)) {
        InstallBuildingClass();
        object::MessageHandler::SetHooks(&RecordPost, nullptr);
        Posted().clear();
        world::testing::CallLog().clear();
        // Two beach areas of one tile each, with their sea areas.
        for (std::uint32_t i = 0; i < 2; ++i) {
            object::GridArea area;
            area.tiles = {{10 + 20 * i, 10}};
            area.x0 = area.x1 = static_cast<std::int32_t>(10 + 20 * i);
            area.y0 = area.y1 = 10;
            world_.grid->beach_areas().push_back(area);
            world_.grid->sea_areas().push_back(area);
        }
    }
    ~BuildingStatesTest() override {
        object::MessageHandler::SetHooks(nullptr, nullptr);
        world::SetWorldGui(previous_gui_);
        world::SetClassCreator(object::kBuildingClass, previous_creator_);
        content::WorldParams::SetCurrent(previous_params_);
    }

    // A building in the object manager, in a state without entering it.
    Building& Make(const char* key, std::uint32_t state = states::kWorking) {
        Building& building = world_.Create<Building>(object::kBuildingClass, key);
        building.SetState(state);
        return building;
    }

    void ChangeState(Building& building, std::uint32_t state) {
        object::Message message;
        message.sender = -1;
        message.receiver = building.id;
        message.type = object::kChangeState;
        message.data = static_cast<std::int32_t>(state);
        ASSERT_TRUE(building.ReceiveMessage(message));
        ASSERT_EQ(building.state, state);
    }

    std::vector<std::string> PostsToSelf(const Building& building) const {
        std::vector<std::string> posts;
        for (const object::Message& message : Posted()) {
            if (message.sender == building.id && message.receiver == building.id) {
                posts.push_back(std::to_string(message.type));
            }
        }
        return posts;
    }

    std::unique_ptr<content::WorldParams> params_;
    content::WorldParams* previous_params_;
    world::ClassCreator previous_creator_;
    world::testing::FakeWorldGui gui_;
    world::WorldGui* previous_gui_;
    object::fakes::ObjectWorld world_;
    fakes::BuildingServicesScope services_;
};

TEST_F(BuildingStatesTest, TheStatesAreZeroToFour) {
    Building& bar = Make("bar");
    for (std::uint32_t s = 0; s <= 4; ++s) {
        EXPECT_TRUE(bar.HasState(s)) << s;
    }
    EXPECT_FALSE(bar.HasState(5));
    EXPECT_FALSE(bar.HasState(static_cast<std::uint32_t>(-1)));
}

// Entering state 1: the layers of the building's sprite, every animation at
// the frame (direction) the building's sprite shows, then the open state at the world's start-up
// or the no-builders line, the animation time and the construction job.
TEST_F(BuildingStatesTest, EnteringConstructionStartsTheJob) {
    struct Case {
        bool startup;
        std::int32_t builders;
        bool no_builders_line;
    };
    const Case cases[] = {{false, 2, false}, {false, 0, true}, {true, 0, false}};
    services_.sprites.layers["bar_sprite"] = {"base", "pick", "shadow", "lightmap2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "startup " << c.startup << " builders " << c.builders);
        services_.world.startup = c.startup;
        services_.world.day_time = 12.0f;
        services_.world.game_time = 321.5f;
        services_.construction.builders = c.builders;
        services_.construction.calls.clear();
        Building& bar = Make("bar", states::kWorking);
        services_.drawing.directions[bar.sprite] = 5;
        // The sign: 3 frames in its first animation, 1 in the current one;
        // the dance floor: 4 frames in its only animation.
        auto* sign = static_cast<object::fakes::FakeSpriteInstance*>(bar.animation_sprites[0]);
        sign->animations = {{"a", 1, 1, {{0, 0}, {0, 0}, {0, 0}}}, {"b", 1, 1, {{0, 0}}}};
        sign->current = 1;
        auto* floor = static_cast<object::fakes::FakeSpriteInstance*>(bar.animation_sprites[1]);
        floor->animations = {{"a", 1, 1, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}}};
        const CounterDeltas counters({"objects.building-on-enter-state", "objects.building-enter-state-startup",
                                      "objects.building-enter-state-no-builders"});

        ChangeState(bar, states::kUnderConstruction);

        EXPECT_EQ(bar.pick_offset, 1);
        EXPECT_EQ(bar.shadow_offset, 2);
        EXPECT_EQ(bar.light_map_offset, -1);
        EXPECT_EQ(sign->frame, 0);   // 5 mod 3, at most the current animation's last frame
        EXPECT_EQ(floor->frame, 1);  // 5 mod 4
        EXPECT_EQ(bar.anim_time, 321.5f);
        EXPECT_EQ(bar.open_status, c.startup ? kOpen : kClosed);
        EXPECT_THAT(services_.construction.calls, ElementsAre("start-construction " + std::to_string(bar.id)));
        std::vector<std::string> expected = {"objects.building-on-enter-state", "objects.building-enter-state-startup"};
        if (c.no_builders_line) {
            expected.emplace_back("objects.building-enter-state-no-builders");
        }
        EXPECT_EQ(counters.Grown(), expected);
    }
}

// Entering state 0 starts the sound loop; the pool puts its ball at its
// footprint's offset point for the sprite's direction, on the ground.
TEST_F(BuildingStatesTest, EnteringWorkStartsTheSoundAndPlacesThePoolBall) {
    for (const std::int32_t frame : {0, 1}) {
        Building& pool = Make("pool", states::kUnderConstruction);
        pool.SetPositionXYZ(640.0f, 1280.0f, 7.0f);
        services_.drawing.directions[pool.sprite] = frame;
        const object::TileCoord tile = pool.GetTile();
        ChangeState(pool, states::kWorking);
        const object::WorldPoint expected = object::Grid::GetFootprintOffsetPoint(
            tile.column, tile.row, 2, 3, -208.0f, -496.0f, static_cast<std::uint32_t>(frame));
        EXPECT_EQ(pool.ball_position.x, expected.x) << frame;
        EXPECT_EQ(pool.ball_position.y, expected.y) << frame;
        EXPECT_EQ(pool.ball_position.z, 0.0f);
        EXPECT_TRUE(pool.sound_playing);
        EXPECT_EQ(services_.sound.calls.back(), std::make_pair(std::string("start"), pool.id));
    }
    Building& hut = Make("beach_hut", states::kUnderConstruction);
    const CounterDeltas counters({"objects.building-enter-state-beach-hut", "objects.building-enter-state-pool",
                                  "objects.building-enter-state-working"});
    ChangeState(hut, states::kWorking);
    EXPECT_THAT(counters.Grown(),
                ElementsAre("objects.building-enter-state-beach-hut", "objects.building-enter-state-working"));
}

// Demolition: entering 2 clears the user's build and opens the demolition
// job; entering 3 runs its work step, and the last lifeguard post of a
// beach area closes the area and its sea.
TEST_F(BuildingStatesTest, DemolishingTheLastLifeguardPostClosesItsArea) {
    Building& post = Make("lifeguard_post");
    post.influence_area = 0;
    post.built_by_user = true;
    Building& other = Make("lifeguard_post");
    other.influence_area = 1;

    ChangeState(post, states::kBeingDemolished);
    EXPECT_FALSE(post.built_by_user);
    ChangeState(post, states::kDemolished);
    EXPECT_THAT(services_.construction.calls, ElementsAre("start-demolition " + std::to_string(post.id),
                                                          "demolition-work " + std::to_string(post.id)));
    EXPECT_FALSE(world_.grid->IsAreaOpen(object::kBeachAreaKind, 0));
    EXPECT_FALSE(world_.grid->IsAreaOpen(object::kSeaAreaKind, 0));
    EXPECT_TRUE(world_.grid->IsAreaOpen(object::kBeachAreaKind, 1));

    // One of two posts of area 1 goes: the area stays open.
    Building& second = Make("lifeguard_post");
    second.influence_area = 1;
    const CounterDeltas counters({"objects.building-enter-state-demolished", "objects.building-enter-state-area-opened"});
    ChangeState(second, states::kDemolished);
    EXPECT_TRUE(world_.grid->IsAreaOpen(object::kBeachAreaKind, 1));
    EXPECT_TRUE(world_.grid->IsAreaOpen(object::kSeaAreaKind, 1));
    EXPECT_THAT(counters.Grown(), ElementsAre("objects.building-enter-state-demolished"));
}

// Leaving state 1: the lifeguard post takes the beach area under it and
// shows its flag, a job dialog closes and the building is selected again
// (its own dialog once the job is over), the start-up runs the work step
// itself and files nothing, a build by builders marks the building the
// player's and files its first inspection when it can fail.
TEST_F(BuildingStatesTest, LeavingConstructionFinishesTheBuilding) {
    struct Case {
        const char* key;
        bool startup;
        std::int32_t select_level;
        std::int32_t failure_percent;
        bool built_by_user;
        std::vector<std::string> outcomes;
        bool job_listed = false;           // the construction manager still lists the build job
        const char* dialog = nullptr;      // the dialog opened again, if any
        std::int32_t level_after = 0;
    };
    const Case cases[] = {
        {"bar", false, 0, 5, true, {"startup", "inspection"}},
        {"bar", false, 0, 0, true, {"startup"}},
        {"bar", true, 1, 5, false, {"startup", "reselected", "finished"}, false, "BarMenu", 2},
        {"bar", false, 1, 0, true, {"startup", "reselected"}, true, "ConstructBuilding", 1},
        {"lifeguard_post", false, 2, 0, true, {"startup", "swimming-area"}, false, nullptr, 2},
        {"stage", true, 0, 0, false, {"startup", "finished", "stage"}},
    };
    params_->buildings[static_cast<std::size_t>(params_->GetBuildingId("bar"))].menu = "BarMenu";
    world_.grid->SetAreaClosed(object::kSeaAreaKind, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " startup " << c.startup);
        params_->buildings[static_cast<std::size_t>(params_->GetBuildingId(c.key))].failure_percent = c.failure_percent;
        services_.world.startup = c.startup;
        services_.construction.calls.clear();
        services_.construction.build_jobs.clear();
        services_.selection.dialogs.clear();
        world::testing::CallLog().clear();
        Building& building = Make(c.key, states::kUnderConstruction);
        if (c.job_listed) {
            services_.construction.build_jobs.insert(building.id);
        }
        const object::WorldPoint centre = world_.grid->TileCentrePoint(30, 10);  // beach area 1's tile
        building.SetPositionXYZ(centre.x, centre.y, 0.0f);
        building.select_level = c.select_level;
        std::vector<const char*> names = {"objects.building-exit-state-startup",  "objects.building-exit-state-swimming-area",
                                          "objects.building-exit-state-reselected", "objects.building-exit-state-finished",
                                          "objects.building-exit-state-inspection", "objects.building-exit-state-stage"};
        const CounterDeltas counters(names);

        ChangeState(building, states::kWorking);

        std::vector<std::string> expected;
        for (const std::string& outcome : c.outcomes) {
            expected.push_back("objects.building-exit-state-" + outcome);
        }
        std::vector<std::string> grown = counters.Grown();
        std::sort(grown.begin(), grown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(grown, expected);
        EXPECT_EQ(building.built_by_user, c.built_by_user);
        const std::string id = std::to_string(building.id);
        std::vector<std::string> construction = {};
        if (c.startup) {
            construction.push_back("construction-work " + id);
        }
        EXPECT_EQ(services_.construction.calls, construction);
        EXPECT_EQ(world::testing::CallLog(),
                  c.select_level == 1 ? std::vector<std::string>{"gui close-dialogs " + id} : std::vector<std::string>{});
        using Dialogs = std::vector<std::pair<std::string, std::int32_t>>;
        const Dialogs dialogs = c.dialog != nullptr ? Dialogs{{c.dialog, building.id}} : Dialogs{};
        EXPECT_EQ(services_.selection.dialogs, dialogs);
        EXPECT_EQ(building.select_level, c.level_after);
        if (std::string(c.key) == "lifeguard_post") {
            EXPECT_EQ(building.influence_area, 1);
            EXPECT_EQ(building.animation_sprites[0]->CurrentAnimation(), 1);  // its sea is closed
        } else {
            EXPECT_EQ(building.influence_area, -1);
        }
        EXPECT_EQ(building.events != nullptr, std::string(c.key) == "stage");
        EXPECT_NE(building.queue, nullptr);
    }
}

TEST_F(BuildingStatesTest, TheHarnessFinishesAPlacedBuilding) {
    Building& bar = Make("bar", states::kWorking);
    const CounterDeltas counters({"objects.building-exit-state-startup", "objects.building-on-enter-state"});
    EXPECT_TRUE(bar.RunStartupExit());
    EXPECT_EQ(bar.state, states::kWorking);
    EXPECT_TRUE(bar.built_by_user);
    EXPECT_THAT(counters.Grown(), ElementsAre("objects.building-exit-state-startup"));
    // Leaving any other state does nothing.
    const CounterDeltas later({"objects.building-exit-state-startup"});
    EXPECT_TRUE(bar.OnExitStateEntry());
    EXPECT_THAT(later.Grown(), IsEmpty());
}

// The tick by state: the working building books its profit, follows its
// hours and lets its sound follow the open state; a job dialog of a working
// building closes; a site places its next hoarding.
TEST_F(BuildingStatesTest, TheTickWorksByState) {
    Building& bar = Make("bar", states::kWorking);
    bar.income_today = 30.0f;
    bar.cost_today = 12.5f;
    services_.world.day_time = 12.0f;
    ASSERT_TRUE(bar.Update());
    EXPECT_EQ(bar.profit_today, 17.5f);
    EXPECT_EQ(bar.open_status, kOpen);
    EXPECT_TRUE(bar.sound_playing);
    ASSERT_TRUE(bar.Update());  // a working building starts its loop again every tick
    services_.world.day_time = 18.0f;
    bar.select_level = 1;
    ASSERT_TRUE(bar.Update());
    EXPECT_EQ(bar.open_status, kClosed);
    EXPECT_FALSE(bar.sound_playing);
    const std::int32_t id = bar.id;
    EXPECT_THAT(services_.sound.calls,
                ElementsAre(std::make_pair(std::string("start"), id), std::make_pair(std::string("start"), id),
                            std::make_pair(std::string("start"), id), std::make_pair(std::string("stop"), id)));
    EXPECT_THAT(world::testing::CallLog(), ElementsAre("gui close-dialogs " + std::to_string(id)));

    Building& site = Make("stall", states::kUnderConstruction);
    site.income_today = 5.0f;
    const CounterDeltas counters({"objects.building-update", "objects.building-update-startup",
                                  "objects.building-update-working"});
    ASSERT_TRUE(site.Update());
    EXPECT_EQ(site.profit_today, 0.0f);
    EXPECT_THAT(services_.construction.calls, ElementsAre("hoarding " + std::to_string(site.id)));
    EXPECT_THAT(counters.Grown(), ElementsAre("objects.building-update", "objects.building-update-startup"));

    // State 4 is worked like 0.
    Building& cleaned = Make("stall", object::kPropInUseState);
    cleaned.income_today = 5.0f;
    ASSERT_TRUE(cleaned.Update());
    EXPECT_EQ(cleaned.profit_today, 5.0f);
}

// A toilet plays flies above 20 visits since its cleaning and asks for a
// cleaner above 25, once, unless a job of the construction manager is open
// or a cleaner has it already.
TEST_F(BuildingStatesTest, AToiletAsksForCleaningAndPlaysFlies) {
    struct Case {
        std::int32_t visits;
        bool build_job;
        bool demolish_job;
        bool cleaner_claimed;
        bool flies;
        bool cleaning;
    };
    const Case cases[] = {
        {20, false, false, false, false, false}, {21, false, false, false, true, false},
        {25, false, false, false, true, false},  {26, false, false, false, true, true},
        {26, true, false, false, true, false},   {26, false, true, false, true, false},
        {26, false, false, true, true, false},
    };
    services_.world.day_time = 12.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.visits << " visits, jobs " << c.build_job << c.demolish_job
                                          << " claimed " << c.cleaner_claimed);
        Building& toilet = Make("toilet");
        toilet.visits_since_cleaned = c.visits;
        toilet.cleaner_claimed = c.cleaner_claimed;
        if (c.build_job) {
            services_.construction.build_jobs.insert(toilet.id);
        }
        if (c.demolish_job) {
            services_.construction.demolish_jobs.insert(toilet.id);
        }
        services_.sound.loops.clear();
        Posted().clear();
        const CounterDeltas counters({"objects.building-update-cleaning", "objects.building-update-flies"});

        ASSERT_TRUE(toilet.Update());
        ASSERT_TRUE(toilet.Update());

        const std::string id = std::to_string(toilet.id);
        const std::string loop = c.flies ? "start flies " + id + " 6 loop" : "stop " + id;
        EXPECT_THAT(services_.sound.loops, ElementsAre(loop, loop));
        EXPECT_EQ(toilet.called_cleaning, c.cleaning);
        EXPECT_EQ(PostsToSelf(toilet), c.cleaning ? std::vector<std::string>{"84"} : std::vector<std::string>{});
        std::vector<std::string> expected;
        if (c.cleaning) {
            expected.emplace_back("objects.building-update-cleaning");
        }
        if (c.flies) {
            expected.emplace_back("objects.building-update-flies");
            expected.emplace_back("objects.building-update-flies");
        }
        EXPECT_EQ(counters.Grown(), expected);
    }
}

// A vehicle hire hums its idle sound while it is open and a vehicle is free.
TEST_F(BuildingStatesTest, AHireHumsWhileOpenWithAFreeVehicle) {
    struct Case {
        float time;
        std::int32_t vehicles;
        std::array<bool, 2> in_use;
        bool hums;
    };
    const Case cases[] = {
        {12.0f, 2, {true, false}, true},
        {12.0f, 2, {true, true}, false},
        {12.0f, 0, {false, false}, false},
        {20.0f, 2, {false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.time << " with " << c.vehicles);
        services_.world.day_time = c.time;
        Building& hire = Make("jetski_hire");
        hire.open_status = kOpen;
        hire.vehicle_count = c.vehicles;
        hire.vehicle_in_use[0] = c.in_use[0];
        hire.vehicle_in_use[1] = c.in_use[1];
        services_.sound.loops.clear();
        ASSERT_TRUE(hire.Update());
        const std::string id = std::to_string(hire.id);
        EXPECT_THAT(services_.sound.loops, ElementsAre(c.hums ? "start newjetskiidle " + id + " 6 loop" : "stop " + id));
    }
}

// The flag shows the sea's state on the first animation and reports a change
// once; polling raises it and asks the post to look again.
TEST_F(BuildingStatesTest, TheLifeguardFlagFollowsTheSea) {
    Building& post = Make("lifeguard_post");
    EXPECT_FALSE(post.UpdateLifeguardFlag());  // no area
    EXPECT_FALSE(post.PollFlag());
    post.influence_area = 0;
    object::SpriteInstance& flag = *post.animation_sprites[0];
    EXPECT_FALSE(post.UpdateLifeguardFlag());  // open: animation 0 already
    world_.grid->SetAreaClosed(object::kSeaAreaKind, 0);
    EXPECT_TRUE(post.UpdateLifeguardFlag());
    EXPECT_EQ(flag.CurrentAnimation(), 1);
    EXPECT_FALSE(post.UpdateLifeguardFlag());
    world_.grid->SetAreaOpen(object::kSeaAreaKind, 0);
    EXPECT_TRUE(post.UpdateLifeguardFlag());
    EXPECT_EQ(flag.CurrentAnimation(), 0);

    // The post answers its 47 at once by showing the sea again: with the sea
    // closed the raised flag stays up at its frame.
    world_.grid->SetAreaClosed(object::kSeaAreaKind, 0);
    EXPECT_TRUE(post.PollFlag());
    EXPECT_EQ(flag.CurrentAnimation(), 1);
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance&>(flag).frame, 3);
    EXPECT_THAT(PostsToSelf(post), ElementsAre("47"));

    Building& bar = Make("bar");  // an area but its first animation is no flag of a post: still polled
    bar.influence_area = 1;
    EXPECT_TRUE(bar.PollFlag());
    Building& stall = Make("stall");  // no animation at all
    stall.influence_area = 1;
    EXPECT_FALSE(stall.PollFlag());
}

// The world reads a building's jobs and power closure through the class's
// creator; other objects read false.
TEST_F(BuildingStatesTest, TheWorldReadsJobsAndPowerClosureThroughTheCreator) {
    const world::ClassCreator creator = world::GetClassCreator(object::kBuildingClass);
    ASSERT_NE(creator.has_build_job, nullptr);
    ASSERT_NE(creator.has_demolish_job, nullptr);
    ASSERT_NE(creator.closed_for_power, nullptr);
    Building& bar = Make("bar");
    Building& stall = Make("stall");
    object::Base& other = world_.Create(7, "someone");
    services_.construction.build_jobs.insert(bar.id);
    services_.construction.demolish_jobs.insert(stall.id);
    stall.closed_for_power = true;
    EXPECT_TRUE(creator.has_build_job(bar));
    EXPECT_FALSE(creator.has_demolish_job(bar));
    EXPECT_FALSE(creator.closed_for_power(bar));
    EXPECT_FALSE(creator.has_build_job(stall));
    EXPECT_TRUE(creator.has_demolish_job(stall));
    EXPECT_TRUE(creator.closed_for_power(stall));
    EXPECT_FALSE(creator.has_build_job(other));
    EXPECT_FALSE(creator.closed_for_power(other));
    // A leaving guest's thoughts go from the building; other objects are left alone.
    ASSERT_NE(creator.remove_thoughts_of, nullptr);
    bar.AddThought(u"too dear", 41);
    bar.AddThought(u"lovely", 42);
    creator.remove_thoughts_of(bar, 41);
    creator.remove_thoughts_of(other, 42);
    ASSERT_EQ(bar.thoughts.size(), 1u);
    EXPECT_EQ(bar.thoughts.front()->guest, 42);
    SetBuildingConstruction(nullptr);
    EXPECT_FALSE(bar.HasBuildJob());
    SetBuildingConstruction(&services_.construction);
}

// A shed building is taken back on the supply only while the demand with its
// own stays strictly below the output; the world then sums and sheds again,
// and the building opens in a later tick.
TEST_F(BuildingStatesTest, AReconnectedBuildingRecomputesThePowerAndOpensLater) {
    const std::unique_ptr<world::World> record = world::World::ProbeRecord();
    world::World* previous = game::SetWorld(record.get());
    record->power.power_demand = 50.0f;
    record->power.current_power = 100.0f;
    services_.world.day_time = 12.0f;
    Building& bar = Make("bar");
    bar.closed_for_power = true;
    params_->buildings[fakes::kBar].power = 50;
    EXPECT_EQ(bar.UpdateOpenState(), Building::kKeepOpenState);  // 50 + 50 is not below 100
    EXPECT_TRUE(bar.closed_for_power);
    params_->buildings[fakes::kBar].power = 49;
    const CounterDeltas counters({"world.update-building-totals"});
    EXPECT_EQ(bar.UpdateOpenState(), Building::kReconnect);
    EXPECT_FALSE(bar.closed_for_power);
    EXPECT_EQ(bar.open_status, kClosed);
    EXPECT_THAT(counters.Grown(), ElementsAre("world.update-building-totals"));
    EXPECT_EQ(bar.UpdateOpenState(), Building::kOpenNow);
    EXPECT_EQ(bar.open_status, kOpen);
    game::SetWorld(previous);
}

// The feedback text: the key's text with the building's display name; a
// text whose conversions do not fit is shown as it stands.
TEST_F(BuildingStatesTest, FeedbackLinesNameTheBuilding) {
    const content::TextTableHolder table = content::TextTable::Assemble(
        "en", {{"BUILDING_NAME_bar", u"Beach Bar"},
               {"FEEDBACK_NO_BUILDERS", u"No builders for the %s"},
               {"FEEDBACK_BROKEN_TEMPLATE", u"%d builders"}});
    Building& bar = Make("bar");
    EXPECT_EQ(bar.FormatBuildingFeedback("FEEDBACK_NO_BUILDERS"), u"No builders for the Beach Bar");
    EXPECT_EQ(bar.FormatBuildingFeedback("FEEDBACK_BROKEN_TEMPLATE"), u"%d builders");
}

}  // namespace
}  // namespace tdm::building
