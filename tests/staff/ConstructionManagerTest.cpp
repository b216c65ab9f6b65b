// The construction manager in the headless world of the fixture pack: the
// sites' lifecycles (construction, jetty and start-up, demolitions on land
// and on water, the refunds), the queries without a job, the roster's limits
// and the registrations that reach it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "building/Building.h"
#include "building/BuildingServices.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffKinds.h"
#include "staff/StaffServices.h"
#include "staff/support/StaffWorld.h"

namespace tdm::staff {
namespace {

using testing::StaffWorld;

// A message taken on its way to a staff member or a building, and its delay
// (negative: posted at once).
struct Taken {
    object::Message message;
    float delay = -1.0f;
};

std::vector<Taken>& TakenMessages() {
    static std::vector<Taken> taken;
    return taken;
}

bool ForObject(const object::Message& message) {
    const object::Manager* objects = game::GetObjectManager();
    const object::Base* receiver = objects != nullptr ? objects->FindById(message.receiver) : nullptr;
    return receiver != nullptr && (AsStaff(receiver) != nullptr || building::AsBuilding(receiver) != nullptr);
}
bool Take(object::MessageHandler&, const object::Message& message) {
    if (!ForObject(message)) return false;
    TakenMessages().push_back({message, -1.0f});
    return true;
}
bool TakeDelayed(object::MessageHandler&, const object::Message& message, float delay) {
    if (!ForObject(message)) return false;
    TakenMessages().push_back({message, delay});
    return true;
}

// The staff world with the real manager as the world's part and its
// registrations in place; messages to staff and buildings are taken, not
// delivered, so each test drives the site's steps itself.
class ConstructionWorld {
public:
    ConstructionWorld() {
        ConstructionManager::Install();
        auto manager = std::make_unique<ConstructionManager>();
        manager_ = manager.get();
        world_.world().ReplacePart(world::kPartConstruction,
                                   static_cast<world::WorldConstructionManager*>(manager.release()));
        object::MessageHandler::SetHooks(&Take, &TakeDelayed);
        TakenMessages().clear();
        home_ = &world_.MakeBuilding("builders_yard");
        home_->open_status = building::kOpen;
    }
    ~ConstructionWorld() { ConstructionManager::Uninstall(); }
    ConstructionWorld(const ConstructionWorld&) = delete;
    ConstructionWorld& operator=(const ConstructionWorld&) = delete;

    ConstructionManager& manager() { return *manager_; }
    world::World& world() { return world_.world(); }
    StaffWorld& staff() { return world_; }
    building::Building& home() { return *home_; }

    // A builder on shift all day with the work slot, at home.
    Builder& HireBuilder(std::int32_t slot = 0) {
        auto* builder = dynamic_cast<Builder*>(world_.Hire(kBuilderClass, "builder", 0, 0, 0, home_->id, slot));
        builder->SetShift(0, 24);
        return *builder;
    }
    building::Building& Site(const char* key) { return world_.MakeBuilding(key); }

    // The taken messages of a type, as (receiver, data) pairs.
    std::vector<std::pair<std::int32_t, std::int32_t>> Sent(std::int32_t type) const {
        std::vector<std::pair<std::int32_t, std::int32_t>> sent;
        for (const Taken& t : TakenMessages()) {
            if (t.message.type == type) sent.emplace_back(t.message.receiver, t.message.data);
        }
        return sent;
    }
    // Advances the site by one tick of `dt` seconds for each builder.
    bool Work(std::int32_t building, float dt, std::int32_t builders = 1) {
        world().clock.delta_time = dt;
        bool ok = true;
        for (std::int32_t i = 0; i < builders; ++i) ok = manager_->AdvanceWork(building) && ok;
        return ok;
    }

private:
    StaffWorld world_;
    ConstructionManager* manager_ = nullptr;
    building::Building* home_ = nullptr;
};

TEST(ConstructionManagerTest, QueriesWithoutAJobGiveNeutralValues) {
    ConstructionWorld w;
    building::Building& site = w.Site("site_shed");
    for (const std::int32_t id : {site.id, 987654}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(w.manager().GetConstructionProgress(id), 1.0f);
        EXPECT_EQ(w.manager().GetDemolitionProgress(id), 1.0f);
        EXPECT_EQ(w.manager().IsUnderConstruction(id), 0.0f);
        EXPECT_EQ(w.manager().IsUnderDemolition(id), 0.0f);
        EXPECT_FALSE(w.manager().IsJobStarted(id));
        EXPECT_TRUE(w.manager().AdvanceWork(id));
        EXPECT_EQ(w.manager().GetBuilderLocation(id), -1);
    }
    EXPECT_FALSE(w.manager().StartConstruction(987654));
    EXPECT_FALSE(w.manager().StartDemolition(987654));
    EXPECT_TRUE(w.manager().jobs.empty());
    EXPECT_EQ(w.manager().constructions, 0);

    // Stored progress is clamped: NaN and negatives read 0, above 1 reads 1.
    ConstructionJob& job = w.manager().OpenJob(site.id, {});
    const float cases[][2] = {{std::numeric_limits<float>::quiet_NaN(), 0.0f}, {-0.5f, 0.0f}, {1.5f, 1.0f},
                              {0.25f, 0.25f}};
    for (const auto& c : cases) {
        job.construction_progress = c[0];
        EXPECT_EQ(w.manager().GetConstructionProgress(site.id), c[1]) << c[0];
    }
    job.construction_progress = -0.0f;
    EXPECT_TRUE(std::signbit(w.manager().GetConstructionProgress(site.id)));

    // A started job whose building lost its definition cannot be worked; a
    // site step on it does nothing.
    job.started = true;
    job.construction_done = 5.0f;
    const content::BuildingDefinition* definition = site.definition;
    site.definition = nullptr;
    w.world().clock.delta_time = 1000.0f;
    EXPECT_FALSE(w.manager().AdvanceWork(site.id));
    w.manager().FinishConstruction(site.id);
    EXPECT_EQ(w.manager().jobs.size(), 1u);
    EXPECT_EQ(job.construction_done, 5.0f);
    site.definition = definition;
    // A roster count past 50 (a damaged save) stops the completion before
    // the building hears of it.
    w.manager().builder_count = 51;
    EXPECT_FALSE(w.manager().AdvanceWork(site.id));
    EXPECT_TRUE(job.finished);
    EXPECT_FALSE(w.manager().AssignBuilders());
    EXPECT_TRUE(TakenMessages().empty());
    w.manager().builder_count = 0;
}

TEST(ConstructionManagerTest, AConstructionRunsFromStartToFinish) {
    ConstructionWorld w;
    Builder& first = w.HireBuilder(0);
    Builder& second = w.HireBuilder(1);
    ASSERT_TRUE(w.manager().AddBuilder(first.id));
    ASSERT_TRUE(w.manager().AddBuilder(second.id));
    EXPECT_EQ(w.manager().CountAvailableBuilders(), 2);
    building::Building& site = w.Site("site_shed");  // build_time 20, max_builders 2

    ASSERT_TRUE(w.manager().StartConstruction(site.id));
    EXPECT_EQ(w.manager().constructions, 1);
    const ConstructionJob& job = *w.manager().FindJob(site.id);
    EXPECT_TRUE(job.started);
    EXPECT_TRUE(job.under_construction);
    EXPECT_FALSE(job.has_footprint);
    EXPECT_EQ(job.construction_done, 20.0f);
    EXPECT_EQ(job.builders, 2u);
    EXPECT_EQ(w.Sent(construction_codes::kConstruct),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{first.id, site.id}, {second.id, site.id}}));
    EXPECT_EQ(w.manager().IsUnderConstruction(site.id), 1.0f);
    EXPECT_EQ(site.HasBuildJob(), true);  // through the buildings' interface

    // Each builder's call is one time step of work: 2 builders x 5 s x 0.01.
    ASSERT_TRUE(w.Work(site.id, 5.0f, 2));
    EXPECT_FLOAT_EQ(job.construction_done, 19.9f);
    EXPECT_NEAR(w.manager().GetConstructionProgress(site.id), 0.005f, 1e-7f);
    EXPECT_TRUE(w.Sent(construction_codes::kSiteDone).empty());

    // The last step completes: 95 to both builders, 98/40 to the building.
    ASSERT_TRUE(w.Work(site.id, 1000.0f, 2));
    EXPECT_TRUE(job.finished);
    EXPECT_EQ(w.manager().constructions, 0);
    EXPECT_EQ(w.Sent(construction_codes::kSiteDone),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{first.id, 0}, {second.id, 0}}));
    EXPECT_EQ(w.Sent(construction_codes::kBuildersLeft),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{site.id, construction_codes::kConstruct}}));
    EXPECT_EQ(TakenMessages().back().delay, -1.0f);
    // Work past the end never reports again.
    const std::size_t taken = TakenMessages().size();
    ASSERT_TRUE(w.Work(site.id, 1.0f));
    EXPECT_EQ(TakenMessages().size(), taken);

    // The building's answer to 98 finishes the site: the job goes, the
    // builders are idle again.
    building::GetBuildingConstruction()->SetUpConstructionWork(site.id);
    EXPECT_EQ(w.manager().FindJob(site.id), nullptr);
    EXPECT_EQ(w.manager().FindBuilderEntry(first.id)->building, kNoBuilding);
    EXPECT_EQ(w.manager().GetConstructionProgress(site.id), 1.0f);
}

TEST(ConstructionManagerTest, JettiesAndStartUpBuildingsCompleteAtOnce) {
    ConstructionWorld w;
    Builder& builder = w.HireBuilder();
    ASSERT_TRUE(w.manager().AddBuilder(builder.id));
    const struct {
        const char* key;
        bool startup;
        std::int32_t constructions;
    } cases[] = {{"site_shed", true, 0}, {"site_jetty", true, 0}, {"site_jetty", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.startup ? " at start-up" : ""));
        TakenMessages().clear();
        w.manager().constructions = 0;
        w.world().startup = c.startup;
        building::Building& site = w.Site(c.key);
        ASSERT_TRUE(w.manager().StartConstruction(site.id));
        EXPECT_EQ(w.manager().constructions, c.constructions);
        EXPECT_EQ(w.Sent(object::kChangeState), (std::vector<std::pair<std::int32_t, std::int32_t>>{{site.id, 0}}));
        EXPECT_TRUE(w.Sent(construction_codes::kConstruct).empty());
        EXPECT_TRUE(w.manager().FindJob(site.id)->under_construction);
        // Its job goes without ever finishing: the count goes back to what
        // the open jobs justify.
        w.manager().RemoveJob(site.id);
        EXPECT_EQ(w.manager().constructions, static_cast<std::int32_t>(w.manager().jobs.size()));
    }
    w.world().startup = false;
}

TEST(ConstructionManagerTest, DemolitionsReportOnTheNextUpdateOrElevenSecondsLateOnWater) {
    const struct {
        const char* key;
        float delay;
        float refund;
    } cases[] = {{"site_shed", 0.0f, 250.0f}, {"site_pier", 11.0f, -250.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ConstructionWorld w;
        Builder& builder = w.HireBuilder(3);
        ASSERT_TRUE(w.manager().AddBuilder(builder.id));
        building::Building& site = w.Site(c.key);
        TakenMessages().clear();

        ASSERT_TRUE(w.manager().StartDemolition(site.id));
        EXPECT_EQ(w.manager().constructions, 1);
        const ConstructionJob& job = *w.manager().FindJob(site.id);
        EXPECT_TRUE(job.under_demolition);
        EXPECT_FALSE(job.started);
        EXPECT_EQ(w.Sent(construction_codes::kLetGo).size(), 1u);  // to the one person there is
        EXPECT_EQ(w.Sent(construction_codes::kDemolish),
                  (std::vector<std::pair<std::int32_t, std::int32_t>>{{builder.id, site.id}}));
        EXPECT_EQ(site.HasDemolishJob(), true);

        // Nothing happens until the emptied building lets the work start.
        ASSERT_TRUE(w.Work(site.id, 1000.0f));
        EXPECT_FALSE(job.finished);
        w.manager().SetJobStarted(site.id, true);
        ASSERT_TRUE(w.Work(site.id, 1000.0f));
        EXPECT_TRUE(job.finished);
        EXPECT_EQ(w.manager().constructions, 0);
        ASSERT_EQ(w.Sent(construction_codes::kBuildersLeft),
                  (std::vector<std::pair<std::int32_t, std::int32_t>>{{site.id, construction_codes::kDemolish}}));
        EXPECT_EQ(TakenMessages().back().delay, c.delay);

        // The building's state 3 finishes it: refund, death mark, job gone.
        w.world().player()->cash = 1000.0f;
        w.world().finances.demolition_income_today = 0.0f;
        building::GetBuildingConstruction()->SetUpDemolitionWork(site.id);
        EXPECT_EQ(w.world().player()->cash, 1000.0f + c.refund);
        EXPECT_EQ(w.world().finances.demolition_income_today, c.refund);
        EXPECT_TRUE(site.waiting_for_death);
        EXPECT_EQ(w.manager().FindJob(site.id), nullptr);
        EXPECT_EQ(w.manager().FindBuilderEntry(builder.id)->building, kNoBuilding);
    }
}

TEST(ConstructionManagerTest, ADemolitionBesideAConstructionIsASecondJobAnsweredByTheOlder) {
    ConstructionWorld w;
    building::Building& site = w.Site("site_shed");
    ASSERT_TRUE(w.manager().StartConstruction(site.id));
    ASSERT_TRUE(w.manager().StartDemolition(site.id));
    ASSERT_EQ(w.manager().jobs.size(), 2u);
    EXPECT_EQ(w.manager().constructions, 2);
    EXPECT_EQ(w.manager().CountJobs(0), 1);
    EXPECT_EQ(w.manager().CountJobs(1), 1);
    EXPECT_EQ(w.manager().CountJobs(2), 2);
    EXPECT_EQ(w.manager().CountJobs(3), 0);
    EXPECT_EQ(w.manager().IsUnderConstruction(site.id), 1.0f);
    EXPECT_EQ(w.manager().IsUnderDemolition(site.id), 0.0f);
    EXPECT_EQ(w.manager().FindJob(site.id), w.manager().jobs[0].get());
    w.manager().RemoveJob(site.id);
    EXPECT_EQ(w.manager().IsUnderDemolition(site.id), 1.0f);
    // Neither job finished: two sites were counted, one is left.
    EXPECT_EQ(w.manager().constructions, 1);
    w.manager().RemoveJob(site.id);
    EXPECT_EQ(w.manager().constructions, 0);
    w.manager().RemoveJob(site.id);  // none left: nothing
    EXPECT_TRUE(w.manager().jobs.empty());
}

TEST(ConstructionManagerTest, TheRosterHoldsFiftyBuildersEachOnce) {
    ConstructionWorld w;
    EXPECT_FALSE(w.manager().RemoveBuilder(1));  // an empty roster
    w.manager().SetBuilderLocation(1, 7);        // nobody: nothing
    EXPECT_EQ(w.manager().GetBuilderLocation(1), -1);
    for (std::int32_t i = 0; i < kRosterSize; ++i) {
        ASSERT_TRUE(w.manager().AddBuilder(1000 + i));
    }
    const std::string full = w.manager().Dump();
    EXPECT_FALSE(w.manager().AddBuilder(2000));
    EXPECT_EQ(w.manager().Dump(), full);
    EXPECT_EQ(w.manager().builder_count, kRosterSize);
    // Removing an id that is not registered keeps every entry.
    EXPECT_TRUE(w.manager().RemoveBuilder(2000));
    EXPECT_EQ(w.manager().Dump(), full);
    EXPECT_TRUE(w.manager().RemoveBuilder(1000));
    EXPECT_EQ(w.manager().builders[0].staff, 1001);
    EXPECT_EQ(w.manager().builder_count, kRosterSize - 1);
    EXPECT_EQ(w.manager().builders[kRosterSize - 1], BuilderEntry{});
}

TEST(ConstructionManagerTest, ABuilderAddedTwiceThenRemovedLeavesNoStaleEntry) {
    ConstructionWorld w;
    Builder& builder = w.HireBuilder();
    Builder& other = w.HireBuilder(1);
    ASSERT_TRUE(w.manager().AddBuilder(builder.id));
    ASSERT_TRUE(w.manager().AddBuilder(builder.id));
    ASSERT_TRUE(w.manager().AddBuilder(other.id));
    EXPECT_EQ(w.manager().builder_count, 2);
    w.manager().SetBuilderLocation(builder.id, 42);
    EXPECT_EQ(w.manager().GetBuilderLocation(builder.id), 42);
    // The builder's destruction leaves the roster through the builders' roll.
    const std::int32_t id = builder.id;
    w.staff().objects().DestroyObject(id);
    EXPECT_EQ(w.manager().FindBuilderEntry(id), nullptr);
    EXPECT_EQ(w.manager().builder_count, 1);
    // The next run meets only live builders and hands out the new site.
    building::Building& site = w.Site("site_shed");
    TakenMessages().clear();
    ASSERT_TRUE(w.manager().StartConstruction(site.id));
    EXPECT_TRUE(w.manager().AssignBuilders());
    EXPECT_EQ(w.manager().FindBuilderEntry(other.id)->building, site.id);
}

TEST(ConstructionManagerTest, TheAvailabilityTestsOfTheRunAndOfTheCount) {
    ConstructionWorld w;
    Builder& in_hut = w.HireBuilder();
    Builder& asleep = w.HireBuilder(1);
    Builder& off_shift = w.HireBuilder(2);
    Builder& fit = w.HireBuilder(3);
    in_hut.in_hut = 1;
    asleep.SetState(kBuilderUnassignableState);
    off_shift.SetShift(0, 0);
    for (Builder* b : {&in_hut, &asleep, &off_shift, &fit}) ASSERT_TRUE(w.manager().AddBuilder(b->id));
    // The count asks only for shift and home; the run also for the hut and
    // the state.
    EXPECT_EQ(w.manager().CountAvailableBuilders(), 3);
    EXPECT_EQ(building::GetBuildingConstruction()->CountAvailableBuilders(), 3);
    building::Building& site = w.Site("site_shed");
    ASSERT_TRUE(w.manager().StartConstruction(site.id));
    EXPECT_EQ(w.Sent(construction_codes::kConstruct),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{fit.id, site.id}}));
    EXPECT_EQ(w.manager().FindBuilderEntry(in_hut.id)->status, kBuilderUnavailable);
    EXPECT_EQ(w.manager().FindBuilderEntry(fit.id)->status, kBuilderAvailable);
    // A closed home takes every builder out of both counts.
    w.home().open_status = building::kClosed;
    EXPECT_EQ(w.manager().CountAvailableBuilders(), 0);
}

TEST(ConstructionManagerTest, APlayersOrderMovesTheBuilderFromItsEarlierJob) {
    ConstructionWorld w;
    Builder& builder = w.HireBuilder(4);
    ASSERT_TRUE(w.manager().AddBuilder(builder.id));
    building::Building& first = w.Site("site_shed");
    building::Building& second = w.Site("site_pier");
    ASSERT_TRUE(w.manager().StartConstruction(first.id));
    ConstructionJob& first_job = *w.manager().FindJob(first.id);
    ASSERT_EQ(first_job.builders, 1u);
    first_job.work_point_owners = {4, -1, 4, -1, -1, -1, -1, -1, -1, 4};
    ASSERT_TRUE(w.manager().StartDemolition(second.id));
    // Through the builders' roll, as the player's order arrives.
    EXPECT_EQ(GetBuilderRoll()->AssignBuilderManually(builder.id, second.id), 1);
    EXPECT_EQ(first_job.builders, 0u);
    for (const std::int32_t owner : first_job.work_point_owners) EXPECT_EQ(owner, kNoOwner);
    const BuilderEntry& entry = *w.manager().FindBuilderEntry(builder.id);
    EXPECT_EQ(entry.building, second.id);
    EXPECT_TRUE(entry.manual);
    EXPECT_EQ(w.manager().FindJob(second.id)->builders, 1u);
    // Refused: no job, a finished job, an unregistered builder.
    EXPECT_EQ(w.manager().AssignBuilderManually(builder.id, w.home().id), -1);
    EXPECT_EQ(w.manager().AssignBuilderManually(4242, first.id), -1);
    first_job.finished = true;
    EXPECT_EQ(w.manager().AssignBuilderManually(builder.id, first.id), -1);
    // Freed of its job, the builder is idle and no longer manual.
    EXPECT_TRUE(w.manager().BuilderFreeBuilderOfJob(builder.id));
    EXPECT_EQ(w.manager().FindJob(second.id)->builders, 0u);
    EXPECT_FALSE(w.manager().FindBuilderEntry(builder.id)->manual);
    // A second release takes nothing below 0.
    w.manager().ReleaseBuilder(builder.id);
    EXPECT_EQ(w.manager().FindJob(second.id)->builders, 0u);
}

TEST(ConstructionManagerTest, AWorldBuiltAfterTheInstallOwnsARealManager) {
    ASSERT_TRUE(ConstructionManager::Install());
    {
        world::testing::HeadlessWorld::Options options;
        options.fake_parts = false;
        world::testing::HeadlessWorld headless(options);
        world::World& world = headless.Build("s2");
        ConstructionManager* manager = ConstructionManager::Get();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager, dynamic_cast<ConstructionManager*>(world.construction()));
        ASSERT_TRUE(manager->AddBuilder(77));
        GetBuilderRoll()->RemoveBuilder(77);
        EXPECT_EQ(manager->builder_count, 0);
        EXPECT_FALSE(building::GetBuildingConstruction()->IsUnderConstruction(1));
        EXPECT_EQ(building::GetBuildingConstruction()->Progress(1), 1.0f);
        headless.Destroy();
        EXPECT_EQ(ConstructionManager::Get(), nullptr);
        // Without a world the interfaces answer neutrally.
        EXPECT_EQ(building::GetBuildingConstruction()->CountAvailableBuilders(), 0);
        EXPECT_EQ(GetBuilderRoll()->AssignBuilderManually(1, 2), -1);
    }
    ConstructionManager::Uninstall();
    EXPECT_EQ(world::GetWorldPartFactories().construction_manager, nullptr);
    EXPECT_EQ(building::GetBuildingConstruction(), nullptr);
    EXPECT_EQ(GetBuilderRoll(), nullptr);
}


// The first job of a building as a walk of the jobs finds it.
const ConstructionJob* WalkForJob(const ConstructionManager& manager, std::int32_t building) {
    for (const auto& job : manager.jobs) {
        if (job->building == building) {
            return job.get();
        }
    }
    return nullptr;
}

// Random openings (a building may have two jobs), removals, a whole list
// cleared and filled anew to the same length (through OpenJob or straight
// into the list), and jobs moved or given
// another building in place (announced with ForgetJobIndex): FindJob gives
// the first job of each building as the walk does after each step.
TEST(ConstructionManagerTest, FindJobGivesTheFirstJobOfTheBuildingAfterEveryChange) {
    ConstructionManager manager;
    std::mt19937 random(132);
    for (int step = 0; step < 500; ++step) {
        const auto building = static_cast<std::int32_t>(random() % 12);
        switch (random() % 6) {
        case 0:
        case 1: manager.OpenJob(building, JobParameters{10, 5, false}); break;
        case 2: manager.RemoveJob(building); break;
        case 3: {
            // Cleared and filled to the same length in place, through OpenJob
            // or straight into the list as the site tests do.
            // The direct way, without ForgetJobIndex, gives each job a building
            // of its own, as the site tests' edits do.
            const std::size_t count = std::min<std::size_t>(manager.jobs.size(), 12);
            const bool direct = random() % 2 == 0;
            std::vector<std::int32_t> ids(12);
            std::iota(ids.begin(), ids.end(), 0);
            std::shuffle(ids.begin(), ids.end(), random);
            manager.jobs.clear();
            for (std::size_t i = 0; i < count; ++i) {
                const std::int32_t id = direct ? ids[i] : static_cast<std::int32_t>(random() % 12);
                if (direct) {
                    manager.jobs.push_back(ConstructionManager::NewJob());
                    manager.jobs.back()->building = id;
                } else {
                    manager.OpenJob(id, JobParameters{});
                }
            }
            break;
        }
        case 4:
            if (manager.jobs.size() > 1) {
                std::swap(manager.jobs.front(), manager.jobs.back());
                manager.ForgetJobIndex();
            }
            break;
        default:
            if (!manager.jobs.empty()) {
                manager.jobs[random() % manager.jobs.size()]->building = building;
                manager.ForgetJobIndex();
            }
            break;
        }
        for (std::int32_t id = -1; id < 13; ++id) {
            ASSERT_EQ(manager.FindJob(id), WalkForJob(manager, id)) << "step " << step << " building " << id;
        }
    }
}

}  // namespace
}  // namespace tdm::staff
