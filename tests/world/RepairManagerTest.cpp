/*
 * Runs the repair manager through a table of short scenarios and two longer tests, checking its
 * two queues of waiting jobs, its list of taken jobs and the claim flags on the world's objects. A
 * scenario usually posts jobs, moves the game time past the waiting delay, then searches or
 * claims, and compares the ids left waiting with the ids taken. A successful search also takes the
 * job it finds, so the order of calls within a scenario matters. The table's scenarios get a new
 * world and manager each, while the last tests build one state step by step.
 */
#include "world/managers/RepairManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "world/managers/ManagerCounters.h"
#include "world/support/ManagerTestWorld.h"

namespace tdm::world {
namespace {

using testing::ManagerTestWorld;
using Ids = std::vector<std::int32_t>;
using object::WorldPoint;

// The world is declared before the manager, so it is built first and still exists when the
// destructor body hands the manager to Destroy. Swapping the two members would change both orders.
class Repair {
public:
    // SetRepairManager gets only the raw pointer; ownership stays with the unique_ptr member, so
    // the registered manager lives no longer than this fixture.
    Repair() : manager(RepairManager::Create()) { SetRepairManager(manager.get()); }
    ~Repair() { RepairManager::Destroy(std::move(manager)); }

    // Scenarios keep the returned reference while adding more objects and posting jobs, so the
    // world has to leave existing props in place when it adds one.
    object::Prop& Building(float x, float y) {
        return world.AddBuilding("IceStall", testing::kIceStallBehaviour, x, y);
    }
    object::Prop& Scenery(float x, float y) { return world.AddScenery("Bench", x, y); }
    // The trailing true is what sets a plant apart from a bench here. Claiming such an object
    // gives a watering job, where a bench gives a scenery job.
    object::Prop& Plant(float x, float y) { return world.AddScenery("Plant", x, y, true); }
    void AddMechanic() { world.AddActor(testing::kMechanicClass, "Mechanic", 10.0f, 10.0f); }
    // Sets the absolute game time rather than a step. No time passes by itself, so a scenario has
    // to call this again before a newly posted job can be found.
    void At(float seconds) { world.fakes.world.game_time = seconds; }

    // Keeps the queue's order, so comparing the result with a list checks order and duplicates as
    // well as membership.
    static Ids Of(const RepairQueue& queue) {
        Ids ids;
        for (const RepairJob& job : queue) ids.push_back(job.object);
        return ids;
    }
    Ids Taken() const {
        Ids ids;
        for (const ActiveRepairJob& job : manager->active_jobs) ids.push_back(job.object);
        return ids;
    }
    // Returns a reference into the manager's own list, so read it at once and don't keep it across
    // a claim or release. An object without a taken job records a test failure and yields a
    // default job, which lets the calling expression finish.
    const ActiveRepairJob& TakenJob(std::int32_t object) const {
        for (const ActiveRepairJob& job : manager->active_jobs) {
            if (job.object == object) return job;
        }
        // Static, because the returned reference must outlive the call.
        static const ActiveRepairJob none;
        ADD_FAILURE() << "no taken job of " << object;
        return none;
    }
    // Passes the type through as an output. A hit writes the type of the job and moves the job to
    // the taken ones; a miss returns -1 and leaves the type alone.
    std::int32_t Find(const WorldPoint& at, std::int32_t asked, std::int32_t& type) {
        return manager->FindJob(at, asked, type);
    }

    ManagerTestWorld world;
    std::unique_ptr<RepairManager> manager;
};

// The name appears in the trace of a failure, so it states the rule that the scenario checks.
struct Case {
    const char* name;
    std::function<void(Repair&)> run;
};

// Most objects share its x or y coordinate, so distances can be read off: a building at (1100,
// 1000) is 100 away, which is 10000 squared.
const WorldPoint kOrigin{1000.0f, 1000.0f, 0.0f};

// Entries don't depend on each other's order, since each is run with its own fixture. An ASSERT
// that fails leaves only its lambda, and the entries after it still run.
const Case kCases[] = {
    {"a job is a candidate only more than 5 game seconds after it was posted",
     [](Repair& r) {
         // This one is 100 away and the other 300, so getting the other one first can't be
         // explained by distance.
         object::Prop& building = r.Building(1100, 1000);
         object::Prop& other = r.Building(1300, 1000);
         r.At(10.0f);
         r.manager->AddJob(building.id, repair_type::kBreakdown);
         r.manager->AddUrgentJob(other.id);
         // -7 is a marker that no search writes, so finding it unchanged later proves that failed
         // searches leave the output alone.
         std::int32_t type = -7;
         // Both jobs were posted at second 10, so 15.0 gives exactly 5 seconds, which is still too
         // early; the limit is strict and 15.01 passes.
         for (const float now : {10.0f, 14.5f, 15.0f}) {
             r.At(now);
             EXPECT_EQ(r.Find(kOrigin, repair_type::kBreakdown, type), -1) << now;
         }
         EXPECT_EQ(type, -7);
         r.At(15.01f);
         EXPECT_EQ(r.Find(kOrigin, repair_type::kBreakdown, type), other.id);  // urgent first, however far
         EXPECT_EQ(type, repair_type::kBreakdown);
         EXPECT_TRUE(r.TakenJob(other.id).urgent);
         EXPECT_TRUE(other.mechanic_claimed);
         // The same question gets a new answer because the search before it moved the urgent job
         // from the queue to the taken ones.
         EXPECT_EQ(r.Find(kOrigin, repair_type::kBreakdown, type), building.id);
         EXPECT_FALSE(r.TakenJob(building.id).urgent);
         EXPECT_TRUE(r.manager->building_jobs.empty());
     }},
    {"of two jobs at the same distance the one posted first is taken",
     [](Repair& r) {
         // Both stand 200 from the origin. The east one is created first but posted second, so
         // creation order can't be what decides.
         object::Prop& east = r.Building(1200, 1000);
         object::Prop& west = r.Building(800, 1000);
         r.manager->AddJob(west.id, repair_type::kInspection);
         r.manager->AddJob(east.id, repair_type::kInspection);
         r.At(20.0f);
         std::int32_t type = -7;
         EXPECT_EQ(r.Find(kOrigin, repair_type::kInspection, type), west.id);
         EXPECT_EQ(type, repair_type::kInspection);
         // The west job has left the queue, so the front is now the east one. The stored distance
         // is squared: 200 * 200 = 40000.
         EXPECT_EQ(r.manager->building_jobs.front().distance, 40000.0f);  // the search stored it
     }},
    {"an inspection posted again as a breakdown becomes one and stays one",
     [](Repair& r) {
         object::Prop& building = r.Building(1100, 1000);
         r.At(3.0f);
         r.manager->AddJob(building.id, repair_type::kInspection);
         r.At(4.0f);
         // An object that already waits gets no second entry. The call updates the waiting one and
         // returns a pointer to it.
         const RepairJobConcerned again = r.manager->AddJob(building.id, repair_type::kBreakdown);
         ASSERT_NE(again.waiting, nullptr);
         EXPECT_EQ(again.waiting->type, repair_type::kBreakdown);
         EXPECT_EQ(again.waiting->calls, 1u);
         r.manager->AddJob(building.id, repair_type::kInspection);
         EXPECT_EQ(r.manager->building_jobs.front().type, repair_type::kBreakdown);
         // The count covers repeats, not the first posting: three postings give 2.
         EXPECT_EQ(r.manager->building_jobs.front().calls, 2u);
         // The time of the first posting is kept, so posting again doesn't start the waiting delay
         // over.
         EXPECT_EQ(r.manager->building_jobs.front().time_called, 3.0f);
         EXPECT_EQ(r.manager->building_jobs.size(), 1u);
     }},
    {"posting for no object does nothing",
     [](Repair& r) {
         // No object has this id, so both pointers come back null. A caller has to allow for that
         // before it follows either of them.
         const RepairJobConcerned none = r.manager->AddJob(777, repair_type::kScenery);
         EXPECT_EQ(none.waiting, nullptr);
         EXPECT_EQ(none.active, nullptr);
         r.manager->AddUrgentJob(777);
         EXPECT_TRUE(r.manager->building_jobs.empty() && r.manager->scenery_jobs.empty());
     }},
    {"types 1 and 3 wait with the scenery, 0 and 2 with the buildings, whatever the object",
     [](Repair& r) {
         object::Prop& bench = r.Scenery(1100, 1000);
         // The type alone picks the queue: an inspection goes to the buildings even for a bench,
         // so one object can wait in both queues at once.
         r.manager->AddJob(bench.id, repair_type::kInspection);
         r.manager->AddJob(bench.id, repair_type::kWatering);
         EXPECT_EQ(Repair::Of(r.manager->building_jobs), Ids{bench.id});
         EXPECT_EQ(Repair::Of(r.manager->scenery_jobs), Ids{bench.id});
         EXPECT_EQ(r.manager->CountUrgentJobs(), 1);  // every scenery job, no breakdown
         r.manager->RemoveJob(bench.id);  // the building queue first
         EXPECT_TRUE(r.manager->building_jobs.empty());
         EXPECT_EQ(Repair::Of(r.manager->scenery_jobs), Ids{bench.id});
         // One call removes one entry, so an object that waits in both queues needs a second call.
         r.manager->RemoveJob(bench.id);
         EXPECT_TRUE(r.manager->scenery_jobs.empty());
     }},
    {"posting for a taken job raises its type (unsigned) and urgency only",
     [](Repair& r) {
         object::Prop& building = r.Building(1100, 1000);
         // Makes a taken job directly, without a waiting one. The arguments are the object, the
         // urgency and the type.
         r.manager->ClaimJob(building.id, false, repair_type::kInspection);
         const RepairJobConcerned taken = r.manager->AddJob(building.id, repair_type::kBreakdown);
         ASSERT_NE(taken.active, nullptr);
         EXPECT_EQ(taken.active->type, repair_type::kBreakdown);
         // Type 1 is below the breakdown's 2, so the taken job keeps its type.
         r.manager->AddJob(building.id, repair_type::kScenery);
         EXPECT_EQ(r.TakenJob(building.id).type, repair_type::kBreakdown);
         r.manager->AddJob(building.id, -1);  // larger when compared unsigned
         EXPECT_EQ(r.TakenJob(building.id).type, -1);
         // An urgent posting sets the type instead of keeping the larger one: -1, the largest when
         // unsigned, gives way to breakdown.
         r.manager->AddUrgentJob(building.id);
         EXPECT_TRUE(r.TakenJob(building.id).urgent);
         EXPECT_EQ(r.TakenJob(building.id).type, repair_type::kBreakdown);
         // The object's job is already taken, so none of these postings put it in the queue.
         EXPECT_TRUE(r.manager->building_jobs.empty());
     }},
    {"urgent posting upgrades a waiting job once and counts every call",
     [](Repair& r) {
         object::Prop& building = r.Building(1100, 1000);
         object::Prop& bench = r.Scenery(1200, 1000);
         r.manager->AddJob(building.id, repair_type::kInspection);
         r.manager->AddUrgentJob(building.id);
         r.manager->AddUrgentJob(building.id);
         // Refers into the building queue, so it is read before that queue changes; the bench
         // posted further down goes to the other one.
         const RepairJob& job = r.manager->building_jobs.front();
         EXPECT_TRUE(job.urgent);
         EXPECT_EQ(job.type, repair_type::kBreakdown);
         EXPECT_EQ(job.calls, 2u);
         // The urgent call takes no type. The object decides: a building gets a breakdown job, a
         // bench a scenery job in the scenery queue.
         r.manager->AddUrgentJob(bench.id);
         ASSERT_EQ(Repair::Of(r.manager->scenery_jobs), Ids{bench.id});
         EXPECT_EQ(r.manager->scenery_jobs.front().type, repair_type::kScenery);
         EXPECT_TRUE(r.manager->scenery_jobs.front().urgent);
         // One urgent breakdown and one scenery job make 2.
         EXPECT_EQ(r.manager->CountUrgentJobs(), 2);
     }},
    {"asking for scenery work: urgent buildings first, then urgent scenery before nearer scenery",
     [](Repair& r) {
         // Squared distances are 8000000 for the building, 250000 for the urgent bench and 100 for
         // the near one. Going by distance alone would give exactly the reverse of the expected
         // order.
         object::Prop& far_building = r.Building(3000, 3000);
         object::Prop& urgent_bench = r.Scenery(1500, 1000);
         object::Prop& near_bench = r.Scenery(1010, 1000);
         r.manager->AddJob(near_bench.id, repair_type::kScenery);
         r.manager->AddUrgentJob(urgent_bench.id);
         r.manager->AddUrgentJob(far_building.id);
         r.At(30.0f);
         std::int32_t type = -1;
         EXPECT_EQ(r.Find(kOrigin, repair_type::kScenery, type), far_building.id);
         EXPECT_EQ(r.Find(kOrigin, repair_type::kScenery, type), urgent_bench.id);
         EXPECT_EQ(type, repair_type::kScenery);
         // Only the near bench still waits here. The miss must leave it in its queue, or the next
         // search would not find it.
         EXPECT_EQ(r.Find(kOrigin, repair_type::kInspection, type), -1);  // scenery work is not an inspection
         EXPECT_EQ(r.Find(kOrigin, repair_type::kScenery, type), near_bench.id);
     }},
    {"claims of others keep jobs from the search",
     [](Repair& r) {
         object::Prop& urgent = r.Building(1100, 1000);
         object::Prop& breakdown = r.Building(1200, 1000);
         object::Prop& bench = r.Scenery(1300, 1000);
         r.manager->AddUrgentJob(urgent.id);
         r.manager->AddJob(breakdown.id, repair_type::kBreakdown);
         r.manager->AddUrgentJob(bench.id);
         urgent.SetRepairAssigned(true);       // an urgent building job is barred by a mechanic's claim
         breakdown.SetCleaningAssigned(true);  // a normal one by a cleaner's
         bench.SetState(object::kPropInUseState);
         r.At(30.0f);
         std::int32_t type = -1;
         // Both building jobs are past the waiting delay by now, so it is the claims that bar
         // them.
         EXPECT_EQ(r.Find(kOrigin, repair_type::kBreakdown, type), -1);
         urgent.SetRepairAssigned(false);
         urgent.SetCleaningAssigned(true);     // ... but not by a cleaner's
         // The other building has a cleaner's claim too and stays barred, because its job is not
         // urgent.
         EXPECT_EQ(r.Find(kOrigin, repair_type::kBreakdown, type), urgent.id);
     }},
    {"a better job: any old urgent job for a normal one, only a strictly nearer one for an urgent one",
     [](Repair& r) {
         object::Prop& current = r.Building(1100, 1000);  // m = 10000
         object::Prop& far_urgent = r.Building(4000, 1000);
         r.manager->ClaimJob(current.id, false, repair_type::kBreakdown);
         // Assigned by hand, so the later check that the swap frees the old building has something
         // to clear.
         current.SetRepairAssigned(true);
         r.manager->AddUrgentJob(far_urgent.id);
         r.At(10.0f);
         std::int32_t type = -1;
         // The swap does two things: the old job goes back to its queue and the better one is
         // taken. Here 3000 away beats 100 away because only the new job is urgent.
         EXPECT_EQ(r.manager->LookForBetterJob(kOrigin, current.id, type), far_urgent.id);
         EXPECT_EQ(type, repair_type::kBreakdown);
         EXPECT_EQ(r.Taken(), Ids{far_urgent.id});
         EXPECT_EQ(Repair::Of(r.manager->building_jobs), Ids{current.id});  // given back, not urgent
         EXPECT_FALSE(r.manager->building_jobs.front().urgent);
         EXPECT_FALSE(current.mechanic_claimed);

         object::Prop& same = r.Building(1000, 4000);     // 3000 away, as far as far_urgent
         object::Prop& nearer = r.Building(1000, 3999);
         r.manager->AddUrgentJob(same.id);
         r.At(20.0f);
         // Two jobs are old enough and both lose: the urgent one ties at 3000, and the first
         // building, only 100 away, is not urgent.
         EXPECT_EQ(r.manager->LookForBetterJob(kOrigin, far_urgent.id, type), -1);
         r.manager->AddUrgentJob(nearer.id);
         // The nearer job was posted at second 20, so the time has to move on before it counts. At
         // 2999 against 3000 it wins by the smallest whole step.
         r.At(30.0f);
         EXPECT_EQ(r.manager->LookForBetterJob(kOrigin, far_urgent.id, type), nearer.id);
         EXPECT_EQ(r.Taken(), Ids{nearer.id});
         // The urgent job given back waits as urgent again.
         EXPECT_TRUE(r.manager->building_jobs.back().object == far_urgent.id &&
                     r.manager->building_jobs.back().urgent);
     }},
    {"a better normal job of the same type must be nearer, and not the mechanic's own",
     [](Repair& r) {
         object::Prop& current = r.Building(1500, 1000);  // m = 250000
         // 100 away, so 10000 squared against the current job's 250000.
         object::Prop& inspection = r.Building(1100, 1000);
         r.manager->ClaimJob(current.id, false, repair_type::kInspection);
         r.manager->AddJob(inspection.id, repair_type::kInspection);
         r.At(10.0f);
         std::int32_t type = -1;
         EXPECT_EQ(r.manager->LookForBetterJob(kOrigin, current.id, type), inspection.id);
         EXPECT_EQ(type, repair_type::kInspection);
         EXPECT_EQ(Repair::Of(r.manager->building_jobs), Ids{current.id});
         // Now on the near inspection; the far one given back is no better.
         r.At(20.0f);
         // The job given back at second 10 has waited long enough at 20, so it loses on distance
         // and not on age.
         EXPECT_EQ(r.manager->LookForBetterJob(kOrigin, inspection.id, type), -1);
         EXPECT_EQ(r.Taken(), Ids{inspection.id});
         // A waiting job of the very object the mechanic works on is no better job.
         r.manager->RemoveJob(current.id);
         r.manager->ReleaseJob(inspection.id);
         // The order builds a state with the same object both waiting and taken. Posting has to
         // come while the object has no taken job, since posting for a taken one would only update
         // that entry; ClaimJob then leaves the waiting entry where it is.
         r.manager->AddJob(inspection.id, repair_type::kInspection);
         r.manager->ClaimJob(inspection.id, false, repair_type::kInspection);
         r.At(30.0f);
         EXPECT_EQ(r.manager->LookForBetterJob(kOrigin, inspection.id, type), -1);
         // The refused job still waits, so the search took nothing out of the queue.
         EXPECT_EQ(Repair::Of(r.manager->building_jobs), Ids{inspection.id});
     }},
    {"no better job for an urgent watering job, a missing one or a vanished object",
     [](Repair& r) {
         object::Prop& plant = r.Plant(1100, 1000);
         object::Prop& urgent = r.Building(1200, 1000);
         r.manager->ClaimJob(plant.id, true, repair_type::kWatering);
         // For a normal taken job this urgent one would be a better job, so the miss below comes
         // from the urgent watering job itself.
         r.manager->AddUrgentJob(urgent.id);
         r.At(10.0f);
         std::int32_t type = -7;
         EXPECT_EQ(r.manager->LookForBetterJob(kOrigin, plant.id, type), -1);
         // No taken job has this id, so there is nothing to compare with and the search gives up.
         EXPECT_EQ(r.manager->LookForBetterJob(kOrigin, 555, type), -1);
         object::Prop& gone = r.Building(1300, 1000);
         // Copied first, because the reference must not be used once the object is destroyed.
         const std::int32_t gone_id = gone.id;
         r.manager->ClaimJob(gone_id, false, repair_type::kInspection);
         r.world.objects.manager->DestroyObject(gone_id);
         EXPECT_EQ(r.manager->LookForBetterJob(kOrigin, gone_id, type), -1);
         // Still the marker value after three misses.
         EXPECT_EQ(type, -7);
         EXPECT_EQ(r.manager->GetJobType(gone_id), repair_type::kInspection);  // it keeps its job
         EXPECT_EQ(Repair::Of(r.manager->building_jobs), Ids{urgent.id});
     }},
    {"returning: watering jobs are dropped, urgent ones wait as urgent again",
     [](Repair& r) {
         object::Prop& plant = r.Plant(1100, 1000);
         object::Prop& building = r.Building(1200, 1000);
         r.manager->ClaimJob(plant.id, false, repair_type::kWatering);
         // Set by hand, so that the return has a claim to clear even though the watering job
         // itself is not queued again.
         plant.SetRepairAssigned(true);
         r.manager->ReturnJob(plant.id, repair_type::kWatering);
         EXPECT_TRUE(r.manager->scenery_jobs.empty());
         EXPECT_FALSE(plant.mechanic_claimed);
         r.manager->ClaimJob(building.id, true, repair_type::kBreakdown);
         // The call names no urgency, so the urgency of the new waiting job has to come from the
         // taken entry.
         r.manager->ReturnJob(building.id, repair_type::kBreakdown);
         ASSERT_EQ(Repair::Of(r.manager->building_jobs), Ids{building.id});
         EXPECT_TRUE(r.manager->building_jobs.front().urgent);
         EXPECT_EQ(r.manager->building_jobs.front().type, repair_type::kBreakdown);
         EXPECT_TRUE(r.manager->active_jobs.empty());
         // Counts claims made, not jobs held: two claims give 2 although the taken list is empty
         // again.
         EXPECT_EQ(r.manager->active_count, 2);  // never lowered
     }},
    {"without a mechanic the status is 0 even for a taken job",
     [](Repair& r) {
         object::Prop& building = r.Building(1100, 1000);
         r.manager->ClaimJob(building.id, false, repair_type::kBreakdown);
         // With a mechanic in the world a started job reads as repairing, so the missing mechanic
         // outranks the state of the job.
         r.manager->StartedJob(building.id);
         EXPECT_EQ(r.manager->GetJobStatus(building.id), repair_status::kNoMechanics);
     }},
    {"claiming a building its cleaner has claimed fails",
     [](Repair& r) {
         object::Prop& building = r.Building(1100, 1000);
         building.SetCleaningAssigned(true);
         std::int32_t type = -7;
         // A refused claim must leave no trace: the output, the taken list and the flags on the
         // building all stay as they were.
         EXPECT_EQ(r.manager->ClaimObject(building.id, type), -1);
         EXPECT_EQ(type, -7);
         EXPECT_TRUE(r.manager->active_jobs.empty());
         EXPECT_FALSE(building.urgent_repairing || building.mechanic_claimed);
         EXPECT_EQ(r.manager->ClaimObject(999, type), -1);
         // The guest is an existing object but not a prop, so this refusal differs from the one
         // for an unknown id.
         const std::int32_t guest = r.world.AddActor(object::kGuestClass, "Guest", 5, 5).id;
         EXPECT_EQ(r.manager->ClaimObject(guest, type), -1);
     }},
    {"claiming takes the object urgently, with the waiting job's type",
     [](Repair& r) {
         object::Prop& building = r.Building(1100, 1000);
         object::Prop& bench = r.Scenery(1200, 1000);
         object::Prop& plant = r.Plant(1300, 1000);
         r.manager->AddJob(building.id, repair_type::kInspection);
         // Posted as scenery on purpose: the claim below must answer with watering, which shows
         // that a plant's type doesn't come from its waiting job.
         r.manager->AddJob(plant.id, repair_type::kScenery);
         std::int32_t type = -1;
         EXPECT_EQ(r.manager->ClaimObject(building.id, type), building.id);
         EXPECT_EQ(type, repair_type::kInspection);
         EXPECT_TRUE(r.manager->building_jobs.empty());
         // The two types differ: the caller is told inspection, the waiting job's type, while the
         // taken job is recorded as a breakdown.
         EXPECT_EQ(r.TakenJob(building.id).type, repair_type::kBreakdown);
         EXPECT_TRUE(r.TakenJob(building.id).urgent);
         EXPECT_TRUE(building.urgent_repairing && building.mechanic_claimed);
         // The bench has no waiting job, so its type comes from the object alone.
         EXPECT_EQ(r.manager->ClaimObject(bench.id, type), bench.id);
         EXPECT_EQ(type, repair_type::kScenery);
         EXPECT_EQ(r.manager->ClaimObject(plant.id, type), plant.id);
         EXPECT_EQ(type, repair_type::kWatering);
         EXPECT_EQ(Repair::Of(r.manager->scenery_jobs), Ids{plant.id});  // a plant's waiting job stays
         EXPECT_EQ(r.manager->ClaimObject(plant.id, type), -1);  // now repair-assigned
     }},
    {"a plant search with radius 200 never takes one at 200; without radius none within 120",
     [](Repair& r) {
         object::Prop& plant = r.Plant(1200, 1000);
         // Repeating under thirty seeds shows that the distance limits hold whatever state the
         // random generator is in.
         for (std::uint32_t seed = 1; seed <= 30; ++seed) {
             foundation::GameSrand(seed);
             EXPECT_EQ(r.manager->FindPlantToWater(kOrigin, 200), -1);
             // 199.5 away, just inside the radius.
             EXPECT_EQ(r.manager->FindPlantToWater({1000.5f, 1000, 0}, 200), plant.id);
             // Radius 0 doesn't mean no reach. It turns the limit into a least distance, so the
             // plant at 120 is refused and the one at 150.5 is found.
             EXPECT_EQ(r.manager->FindPlantToWater({1080, 1000, 0}, 0), -1);          // 120
             EXPECT_EQ(r.manager->FindPlantToWater({1049.5f, 1000, 0}, 0), plant.id); // 150.5
         }
         r.Scenery(1200, 1010);  // a bench beside it is never watered
         plant.waiting_for_death = true;
         foundation::GameSrand(3);
         EXPECT_EQ(r.manager->FindPlantToWater({1000.5f, 1000, 0}, 200), -1);
         plant.waiting_for_death = false;
         // Any taken job bars the plant; this one is scenery work, not watering.
         r.manager->ClaimJob(plant.id, false, repair_type::kScenery);
         EXPECT_EQ(r.manager->FindPlantToWater({1000.5f, 1000, 0}, 200), -1);  // it has a taken job
     }},
    {"watering jobs are taken at once",
     [](Repair& r) {
         object::Prop& plant = r.Plant(1100, 1000);
         foundation::GameSrand(5);
         std::int32_t type = -1;
         // Nothing was posted and no time has passed: a search for watering work looks for a plant
         // itself instead of reading a queue.
         EXPECT_EQ(r.Find(kOrigin, repair_type::kWatering, type), plant.id);
         EXPECT_EQ(type, repair_type::kWatering);
         EXPECT_TRUE(r.TakenJob(plant.id).urgent);
         EXPECT_TRUE(plant.mechanic_claimed);
         r.manager->ReleaseJob(plant.id);
         // Releasing the job and clearing the claim are separate calls here, so the second search
         // starts with the plant free in both respects.
         plant.SetRepairAssigned(false);
         EXPECT_EQ(r.manager->FindWateringJob({1000, 1400, 0}), plant.id);  // 412 away, beyond 150
         // The direct watering search takes its job as not urgent, whereas the general search
         // above took it as urgent.
         EXPECT_FALSE(r.TakenJob(plant.id).urgent);
         EXPECT_TRUE(r.manager->scenery_jobs.empty());
     }},
    {"the loaded counts stand, type names are read",
     [](Repair& r) {
         // This job must be gone after loading, which shows that the section replaces the queues
         // instead of adding to them.
         r.manager->AddUrgentJob(r.Building(1100, 1000).id);
         // Types come both as numbers and as names, and several entries leave fields out; both
         // forms have to load.
         const auto section = nlohmann::json::parse(R"({
             "building_jobs": [{"object": 4, "calls": 1, "distance": 2.5, "time_called": 7.0, "urgent": false,
                                "type": "breakdown"}],
             "scenery_jobs": [{"object": 5, "type": 1}, {"object": 6, "type": "watering", "urgent": true}],
             "active_jobs": [{"object": 8, "repairing": true, "urgent": true, "type": "inspection"}],
             "breakdowns": 11, "vandalisms": 12, "active_count": 40})");
         std::string error;
         ASSERT_TRUE(r.manager->Load(section, error)) << error;
         EXPECT_EQ(Repair::Of(r.manager->building_jobs), Ids{4});
         EXPECT_EQ(r.manager->building_jobs.front().type, repair_type::kBreakdown);
         EXPECT_EQ(r.manager->building_jobs.front().distance, 2.5f);
         EXPECT_EQ(Repair::Of(r.manager->scenery_jobs), (Ids{5, 6}));
         EXPECT_EQ(r.manager->scenery_jobs.back().type, repair_type::kWatering);
         EXPECT_EQ(r.Taken(), Ids{8});
         EXPECT_TRUE(r.TakenJob(8).repairing);
         EXPECT_EQ(r.manager->breakdowns, 11);
         EXPECT_EQ(r.manager->vandalisms, 12);
         // One taken job is loaded but the count is 40, so it is read from the section and not
         // worked out from the list.
         EXPECT_EQ(r.manager->active_count, 40);
     }},
    {"a bad section fails with its text and leaves the manager as it was",
     [](Repair& r) {
         r.manager->AddUrgentJob(r.Building(1100, 1000).id);
         // In the last entry a valid taken job comes with a bad number. The taken list must stay
         // empty all the same, so nothing may be applied until the whole section has been read.
         const std::pair<const char*, const char*> bad[] = {
             {R"("x")", "RepairManager.section is not an object"},
             {R"({"scenery_jobs": {}})", "RepairManager.scenery_jobs: not a list"},
             {R"({"building_jobs": [{"type": "mending"}]})", "RepairManager.type: no state mending"},
             {R"({"active_jobs": [{"object": 1}], "breakdowns": 0.5})", "RepairManager.breakdowns: not an integer"},
         };
         // One manager goes through all the bad sections, so a change left by one of them would
         // also show in the checks after the next.
         for (const auto& [text, expected] : bad) {
             std::string error;
             EXPECT_FALSE(r.manager->Load(nlohmann::json::parse(text), error)) << text;
             EXPECT_EQ(error, expected);
             EXPECT_EQ(r.manager->building_jobs.size(), 1u);
             EXPECT_TRUE(r.manager->active_jobs.empty());
         }
     }},
};

TEST(RepairManagerTest, EdgeCases) {
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        // Built inside the loop, so it is destroyed, and its manager with it, before the next
        // entry registers a new one.
        Repair r;
        test.run(r);
    }
}

// Follows one building from no mechanic to repairing. Each step builds on the state left by the
// one before, so the steps can't be reordered freely.
TEST(RepairManagerTest, JobStatusOverEveryStatus) {
    Repair r;
    object::Prop& building = r.Building(1100, 1000);
    object::Prop& bench = r.Scenery(1200, 1000);
    const auto status = [&](const object::Prop& prop) { return r.manager->GetJobStatus(prop.id); };
    // Wrapped in a string so that the comparison is of the text and not of pointers.
    const auto key = [&](const object::Prop& prop) { return std::string(RepairStatusTextKey(status(prop), &prop)); };
    EXPECT_EQ(status(building), repair_status::kNoMechanics);
    EXPECT_EQ(key(building), "BI_REPAIR_NO_MECHANICS");
    r.AddMechanic();
    EXPECT_EQ(status(building), repair_status::kNotNeeded);
    EXPECT_EQ(key(building), "BI_REPAIR_NOT_NEEDED");
    building.SetRepairCalled(true);
    EXPECT_EQ(key(building), "BI_REPAIR_WAITING");
    // Cleared before the other flag is set, so each flag is shown to give the waiting text by
    // itself.
    building.SetRepairCalled(false);
    building.SetRepairOrdered(true);
    EXPECT_EQ(key(building), "BI_REPAIR_WAITING");
    r.manager->AddJob(building.id, repair_type::kInspection);
    EXPECT_EQ(status(building), repair_status::kInspectionRequired);
    EXPECT_EQ(key(building), "BI_INSPECT_REQUIRED");
    r.manager->AddJob(building.id, repair_type::kBreakdown);
    EXPECT_EQ(status(building), repair_status::kRepairRequired);
    EXPECT_EQ(key(building), "BI_REPAIR_REQUIRED");
    r.manager->AddJob(bench.id, repair_type::kInspection);  // a scenery job waits in the building queue ...
    EXPECT_EQ(status(bench), repair_status::kNotNeeded);    // ... where a scenery status does not look
    r.manager->AddJob(bench.id, repair_type::kScenery);
    // Work in the scenery queue is reported with the same status as a required inspection.
    EXPECT_EQ(status(bench), repair_status::kInspectionRequired);
    std::int32_t type = -1;
    ASSERT_EQ(r.manager->ClaimObject(building.id, type), building.id);
    // A claim alone means the mechanic is on the way; StartedJob is what moves the status on to
    // repairing.
    EXPECT_EQ(status(building), repair_status::kMechanicComing);
    EXPECT_EQ(key(building), "BI_REPAIR_MECHANIC_COMING");
    r.manager->StartedJob(building.id);
    EXPECT_EQ(status(building), repair_status::kRepairing);
    EXPECT_EQ(key(building), "BI_REPAIR_REPAIRING");
    EXPECT_STREQ(RepairStatusTextKey(repair_status::kCantReach, nullptr), "BI_REPAIR_CANT_REACH");
    // An unknown status gives an empty string, not null, and the object may be null in both of
    // these calls.
    EXPECT_STREQ(RepairStatusTextKey(7, nullptr), "");
    EXPECT_EQ(r.manager->GetJobType(building.id), repair_type::kBreakdown);
    // The bench has jobs waiting in both queues, but only taken jobs are looked at, so the answer
    // is -1.
    EXPECT_EQ(r.manager->GetJobType(bench.id), -1);
}

// Every call of an operation counts once, also when another operation makes it.
TEST(RepairManagerTest, NestedOperationsCountAsCalls) {
    Repair r;
    object::Prop& building = r.Building(1100, 1000);
    // Posted before the counters are read, so the single AddJob call expected below can only come
    // from ReturnJob.
    r.manager->AddJob(building.id, repair_type::kBreakdown);
    r.At(10.0f);
    const char* const labels[] = {counters::kRepairFindJob, counters::kRepairScanJobs, counters::kRepairClaimJob,
                                  counters::kRepairReturnJob, counters::kRepairAddJob,
                                  counters::kRepairReleaseJob};
    std::map<std::string, std::uint64_t> before;
    // The counters are looked up by label outside the manager and may already hold calls from
    // other tests, so only the differences are compared.
    for (const char* label : labels) before[label] = foundation::FindCounter(label)->calls.load();
    std::int32_t type = -1;
    ASSERT_EQ(r.Find(kOrigin, repair_type::kBreakdown, type), building.id);
    r.manager->ReturnJob(building.id, type);
    // The search scans once and claims once, and the return posts once. ReleaseJob stays at 0
    // because ReturnJob doesn't go through it.
    const std::map<std::string, std::uint64_t> expected = {
        {counters::kRepairFindJob, 1},   {counters::kRepairScanJobs, 1}, {counters::kRepairClaimJob, 1},
        {counters::kRepairReturnJob, 1}, {counters::kRepairAddJob, 1},   {counters::kRepairReleaseJob, 0},
    };
    for (const char* label : labels) {
        EXPECT_EQ(foundation::FindCounter(label)->calls.load() - before[label], expected.at(label)) << label;
    }
}

}  // namespace
}  // namespace tdm::world
