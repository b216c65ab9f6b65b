/*
 * Runs short scripts against a real cleaning manager in a fake world and checks how jobs move
 * between its lists. A request puts an object's id into the waiting list; a search or a claim
 * moves it to the active list and marks the prop; a release, a cancel or a failed cleaning takes
 * it out again. The table holds the edge cases, each run on a new fixture, and two more tests walk
 * through the statuses and the call counters. Queue order and the fake clock affect which job a
 * search takes, so the order of calls inside a script is part of what it tests.
 */
#include "world/managers/CleaningManager.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/Counter.h"
#include "world/managers/ManagerCounters.h"
#include "world/support/ManagerTestWorld.h"

namespace tdm::world {
namespace {

using testing::ManagerTestWorld;

// Helpers turn tiles into world points and job lists into id lists, so that a script can be read
// in tiles and ids alone.
class Cleaning {
public:
    Cleaning() : manager(CleaningManager::Create()) { SetCleaningManager(manager.get()); }
    // This body runs before the members are destroyed, so Destroy gets the manager while the world
    // is still whole.
    ~Cleaning() { CleaningManager::Destroy(std::move(manager)); }

    // A scenery prop, or a building with the behaviour, on the tile.
    object::Prop& Scenery(const char* name, std::uint32_t column, std::uint32_t row) {
        // Props and the search position in Best use the same conversion, so distances run from
        // centre to centre: columns 20 and 25 of one row are 5 tiles apart.
        const object::WorldPoint p = world.objects.grid->TileCentrePoint(column, row);
        return world.AddScenery(name, p.x, p.y);
    }
    object::Prop& Building(const char* name, std::int32_t behaviour, std::uint32_t column, std::uint32_t row) {
        const object::WorldPoint p = world.objects.grid->TileCentrePoint(column, row);
        return world.AddBuilding(name, behaviour, p.x, p.y);
    }
    object::Prop& Toilet(std::uint32_t column, std::uint32_t row) {
        return Building("Toilet", testing::kToiletBehaviour, column, row);
    }
    // The status query answers NoCleaners until such an actor exists. The searches need none,
    // since Best passes the position itself.
    void AddCleaner() { world.AddActor(testing::kCleanerClass, "Cleaner", 10.0f, 10.0f); }
    // The best-scored search for a cleaner standing on the tile, every duty on.
    std::int32_t Best(std::uint32_t column, std::uint32_t row, std::int32_t& kind, bool bins = true,
                      bool litter = true, bool toilets = true) {
        const object::WorldPoint p = world.objects.grid->TileCentrePoint(column, row);
        // A find is also a claim: the job changes lists and the prop is marked, so a second call
        // gives another answer. If nothing is found the result is -1 and kind keeps its old value,
        // which the preset -7 in the scripts makes visible.
        return manager->FindBestScoredJob(p.x, p.y, kind, bins, litter, toilets);
    }
    std::int32_t Urgent(std::int32_t& kind, bool bins = true, bool litter = true, bool toilets = true) {
        // No position is passed, because queue order and not distance decides between urgent jobs.
        return manager->FindUrgentJob(kind, bins, litter, toilets);
    }
    // time_called is stamped from this clock. The urgent search passes over a job stamped 0, so
    // scripts that expect an urgent find move the clock above 0 first.
    void At(float seconds) { world.fakes.world.game_time = seconds; }
    std::vector<std::int32_t> Waiting() const {
        std::vector<std::int32_t> ids;
        for (const CleaningJob& job : manager->jobs) ids.push_back(job.object);
        return ids;
    }
    std::vector<std::int32_t> Active() const {
        std::vector<std::int32_t> ids;
        for (const ActiveCleaningJob& job : manager->active_jobs) ids.push_back(job.object);
        return ids;
    }

    ManagerTestWorld world;
    std::unique_ptr<CleaningManager> manager;
};

using Ids = std::vector<std::int32_t>;

struct Case {
    const char* name;
    std::function<void(Cleaning&)> run;
};

// AddJob, ClaimJob and ReleaseJob work on bare ids, so ids such as 1 or 7 need no object. The
// searches and ClaimObject need a real prop.
const Case kCases[] = {
    {"adding twice counts a call and keeps the first time",
     [](Cleaning& c) {
         c.At(3.0f);
         c.manager->AddJob(7);
         c.At(9.0f);
         // calls counts repeats, not requests: it is 0 after the first AddJob and 1 after this
         // one.
         CleaningJob* job = c.manager->AddJob(7);
         ASSERT_EQ(c.manager->jobs.size(), 1u);
         EXPECT_EQ(job, &c.manager->jobs.front());
         EXPECT_EQ(job->calls, 1u);
         EXPECT_EQ(job->time_called, 3.0f);
         EXPECT_FALSE(job->urgent);
     }},
    {"an urgent request moves a normal waiting job to the end afresh",
     [](Cleaning& c) {
         c.At(1.0f);
         c.manager->AddJob(1);
         c.manager->AddJob(1);
         c.manager->AddJob(2);
         c.At(5.0f);
         // The queue was 1, 2, with one repeat on job 1. Job 1 is taken out and appended as a new
         // entry, so its repeats go back to 0 and its time becomes 5 instead of 1.
         const CleaningJobConcerned concerned = c.manager->AddUrgentJob(1);
         EXPECT_EQ(c.Waiting(), (Ids{2, 1}));
         ASSERT_NE(concerned.waiting, nullptr);
         EXPECT_EQ(concerned.active, nullptr);
         EXPECT_EQ(concerned.waiting->calls, 0u);
         EXPECT_EQ(concerned.waiting->time_called, 5.0f);
         EXPECT_TRUE(concerned.waiting->urgent);
         c.manager->AddUrgentJob(1);
         c.manager->AddJob(1);
         EXPECT_EQ(c.manager->jobs.back().calls, 2u);  // repeated requests of an urgent job only count
         EXPECT_EQ(c.manager->jobs.back().time_called, 5.0f);
     }},
    {"an urgent request for a taken job only marks the active job",
     [](Cleaning& c) {
         c.manager->ClaimJob(4, false);
         // ClaimJob made the active entry without any waiting job. The result points to the entry
         // concerned, and the pointer for the other list is null.
         const CleaningJobConcerned concerned = c.manager->AddUrgentJob(4);
         EXPECT_TRUE(c.manager->jobs.empty());
         ASSERT_NE(concerned.active, nullptr);
         EXPECT_EQ(concerned.waiting, nullptr);
         EXPECT_TRUE(c.manager->active_jobs.front().urgent);
         EXPECT_EQ(c.manager->active_count, 1);
     }},
    {"claiming twice keeps one active job; release lowers the count",
     [](Cleaning& c) {
         ActiveCleaningJob* first = c.manager->ClaimJob(4, true);
         // The second claim finds the existing entry and returns it; its false does not clear the
         // urgency set by the first.
         EXPECT_EQ(c.manager->ClaimJob(4, false), first);
         EXPECT_TRUE(first->urgent);
         EXPECT_EQ(c.manager->active_count, 1);
         c.manager->ReleaseJob(99);
         EXPECT_EQ(c.manager->active_count, 1);
         c.manager->CancelJob(4);
         EXPECT_TRUE(c.manager->active_jobs.empty());
         EXPECT_EQ(c.manager->active_count, 0);
     }},
    {"a toilet at 40 beats litter at 5; a bin at 10 ties with it and the earlier wins",
     [](Cleaning& c) {
         // Seen from tile 20,20 the litter is 5 tiles off, the bin 10 and the toilet 40. The kind
         // is weighed against the distance, so a far toilet can beat near litter.
         object::Prop& litter = c.Scenery("Litter", 25, 20);
         object::Prop& toilet = c.Toilet(60, 20);
         object::Prop& bin = c.Scenery("Bin", 30, 20);
         c.manager->AddJob(litter.id);
         c.manager->AddJob(toilet.id);
         std::int32_t kind = -7;
         EXPECT_EQ(c.Best(20, 20, kind), toilet.id);
         EXPECT_EQ(kind, cleaning_kind::kToilet);
         EXPECT_TRUE(toilet.cleaner_claimed);
         EXPECT_EQ(c.Waiting(), Ids{litter.id});
         EXPECT_EQ(c.Active(), Ids{toilet.id});

         // ReleaseJob deals with the active entry, SetCleaningAssigned with the mark on the prop.
         // Both are undone so that the toilet can compete again.
         c.manager->ReleaseJob(toilet.id);
         toilet.SetCleaningAssigned(false);
         c.manager->RemoveJob(litter.id);
         // The queue is now bin, toilet, with equal scores. A later job has to score better to
         // replace the one found first, so the bin is taken.
         c.manager->AddJob(bin.id);
         c.manager->AddJob(toilet.id);
         EXPECT_EQ(c.Best(20, 20, kind), bin.id);
         EXPECT_EQ(kind, cleaning_kind::kBin);
         // Left waiting, the toilet would only gain a repeat from the AddJob below. This way both
         // are queued afresh in the other order, and the toilet wins the same tie.
         c.manager->RemoveJob(toilet.id);

         c.manager->ReleaseJob(bin.id);
         bin.SetCleaningAssigned(false);
         c.manager->AddJob(toilet.id);
         c.manager->AddJob(bin.id);
         EXPECT_EQ(c.Best(20, 20, kind), toilet.id);
     }},
    {"names are folded to lower case and compared length first",
     [](Cleaning& c) {
         object::Prop& upper = c.Scenery("LITTER", 21, 20);
         object::Prop& lower = c.Scenery("bin", 22, 20);
         // Litters and Bi share a beginning with a known name but differ from it in length, so
         // they are of no kind.
         object::Prop& longer = c.Scenery("Litters", 20, 21);
         object::Prop& shorter = c.Scenery("Bi", 20, 22);
         EXPECT_EQ(CleaningJobKindOf(upper.id), cleaning_kind::kLitter);
         EXPECT_EQ(CleaningJobKindOf(lower.id), cleaning_kind::kBin);
         EXPECT_EQ(CleaningJobKindOf(longer.id), cleaning_kind::kNone);
         EXPECT_EQ(CleaningJobKindOf(shorter.id), cleaning_kind::kNone);
         EXPECT_EQ(CleaningJobKindOf(12345), cleaning_kind::kNone);
         c.manager->AddJob(longer.id);
         c.manager->AddJob(shorter.id);
         std::int32_t kind = -7;
         EXPECT_EQ(c.Best(20, 20, kind), -1);  // neither is of a kind: skipped, kept
         EXPECT_EQ(kind, -7);
         EXPECT_EQ(c.manager->jobs.size(), 2u);
     }},
    {"the kind tests the toilet first, the best-scored search the names first",
     [](Cleaning& c) {
         object::Prop& odd = c.Building("Litter", testing::kToiletBehaviour, 30, 20);
         EXPECT_EQ(CleaningJobKindOf(odd.id), cleaning_kind::kToilet);
         c.manager->AddJob(odd.id);
         std::int32_t kind = -7;
         // Only the litter duty is on. The building is still found, because its name makes it
         // litter; testing the behaviour first would have made it a toilet, whose duty is off.
         EXPECT_EQ(c.Best(20, 20, kind, false, true, false), odd.id);
         EXPECT_EQ(kind, cleaning_kind::kLitter);
     }},
    {"a destroyed object's job is dropped by the best-scored search even when another is chosen",
     [](Cleaning& c) {
         object::Prop& gone = c.Scenery("Litter", 90, 90);
         object::Prop& near = c.Scenery("Litter", 21, 20);
         object::Prop& far = c.Scenery("Litter", 80, 20);
         // The id is copied while the object exists, since the reference must not be used after
         // DestroyObject.
         const std::int32_t gone_id = gone.id;
         c.manager->AddJob(far.id);
         c.manager->AddJob(gone_id);
         c.manager->AddJob(near.id);
         c.world.objects.manager->DestroyObject(gone_id);
         std::int32_t kind = -1;
         std::int32_t urgent_kind = -7;
         c.manager->AddUrgentJob(gone_id);  // an urgent search passes over it
         EXPECT_EQ(c.Urgent(urgent_kind), -1);
         EXPECT_EQ(c.manager->jobs.size(), 3u);
         // The urgent request turned the queue into far, near, gone. The search takes near, 1 tile
         // off against 60, and in the same call removes the job whose object no longer exists.
         EXPECT_EQ(c.Best(20, 20, kind), near.id);
         EXPECT_EQ(c.Waiting(), Ids{far.id});
     }},
    {"of two urgent jobs the one queued last is taken, as urgent",
     [](Cleaning& c) {
         object::Prop& a = c.Scenery("Litter", 21, 20);
         object::Prop& b = c.Scenery("Bench", 90, 90);  // any scenery counts as litter here
         c.At(2.0f);
         c.manager->AddUrgentJob(a.id);
         c.manager->AddUrgentJob(b.id);
         // A plain request for a queued urgent job does not move it, so b is still the last in the
         // queue.
         c.manager->AddJob(a.id);
         std::int32_t kind = -7;
         EXPECT_EQ(c.Urgent(kind), b.id);
         // kNone comes with a successful find here, so a caller has to test the returned id, not
         // the kind, to learn whether a job was taken.
         EXPECT_EQ(kind, cleaning_kind::kNone);
         ASSERT_EQ(c.Active(), Ids{b.id});
         EXPECT_TRUE(c.manager->active_jobs.front().urgent);
         EXPECT_TRUE(b.cleaner_claimed);
         EXPECT_EQ(c.Urgent(kind), a.id);
         EXPECT_EQ(kind, cleaning_kind::kLitter);
         EXPECT_EQ(c.Urgent(kind, true, false, true), -1);
     }},
    {"an urgent job queued at game time 0 is left to the best-scored search",
     [](Cleaning& c) {
         object::Prop& litter = c.Scenery("Litter", 21, 20);
         c.At(0.0f);
         c.manager->AddUrgentJob(litter.id);
         std::int32_t kind = -7;
         EXPECT_EQ(c.Urgent(kind), -1);
         EXPECT_EQ(kind, -7);
         EXPECT_EQ(c.Best(20, 20, kind), litter.id);
         EXPECT_FALSE(c.manager->active_jobs.front().urgent);  // taken as not urgent
     }},
    {"a vandalised bin is never chosen; repairs bar bins and toilets from the best-scored search only",
     [](Cleaning& c) {
         object::Prop& bin = c.Scenery("Bin", 21, 20);
         object::Prop& toilet = c.Toilet(22, 20);
         c.world.fakes.scenery.vandalised.insert(bin.id);
         c.At(4.0f);
         c.manager->AddUrgentJob(bin.id);
         std::int32_t kind = -7;
         EXPECT_EQ(c.Urgent(kind), -1);
         EXPECT_EQ(c.Best(20, 20, kind), -1);
         c.world.fakes.scenery.vandalised.clear();
         // With the vandalism cleared, the assigned repair alone keeps the bin from both searches.
         bin.SetRepairAssigned(true);
         EXPECT_EQ(c.Best(20, 20, kind), -1);
         EXPECT_EQ(c.Urgent(kind), -1);
         c.manager->RemoveJob(bin.id);
         c.manager->AddUrgentJob(toilet.id);
         // The same flag acts differently on a toilet: the best-scored search passes over it,
         // while the urgent one still takes it.
         toilet.SetRepairAssigned(true);
         EXPECT_EQ(c.Best(20, 20, kind), -1);
         EXPECT_EQ(c.Urgent(kind), toilet.id);
         EXPECT_EQ(kind, cleaning_kind::kToilet);
     }},
    {"open building work and a prop in use keep a job waiting",
     [](Cleaning& c) {
         object::Prop& toilet = c.Toilet(22, 20);
         object::Prop& litter = c.Scenery("Litter", 21, 20);
         c.At(4.0f);
         c.manager->AddUrgentJob(toilet.id);
         c.manager->AddUrgentJob(litter.id);
         // The toilet is held back by its building record and the litter by its state, so neither
         // search has another job to fall back on.
         c.world.fakes.buildings.records[toilet.id].build_job = true;
         litter.SetState(object::kPropInUseState);
         std::int32_t kind = -7;
         EXPECT_EQ(c.Best(20, 20, kind), -1);
         EXPECT_EQ(c.Urgent(kind), -1);
         c.world.fakes.buildings.records[toilet.id] = {false, true};
         EXPECT_EQ(c.Urgent(kind), -1);
         EXPECT_EQ(c.Best(20, 20, kind, true, true, false), -1);  // duties off
         // Jobs passed over for such reasons stay queued, unlike the job of a destroyed object,
         // which the best-scored search drops.
         EXPECT_EQ(c.manager->jobs.size(), 2u);
     }},
    {"didn't clean: an urgent taken job waits again as urgent",
     [](Cleaning& c) {
         object::Prop& litter = c.Scenery("Litter", 21, 20);
         c.At(6.0f);
         c.manager->AddUrgentJob(litter.id);
         std::int32_t kind = -1;
         ASSERT_EQ(c.Urgent(kind), litter.id);
         c.At(8.0f);
         // Undoes the claim in full: the mark and the active entry go, the count falls from 1 to
         // 0, and a new waiting job takes over the urgency. It is stamped with the present time 8,
         // not the 6 of the first request.
         c.manager->DidNotClean(litter.id);
         EXPECT_FALSE(litter.cleaner_claimed);
         EXPECT_TRUE(c.manager->active_jobs.empty());
         EXPECT_EQ(c.manager->active_count, 0);
         ASSERT_EQ(c.Waiting(), Ids{litter.id});
         EXPECT_TRUE(c.manager->jobs.front().urgent);
         EXPECT_EQ(c.manager->jobs.front().time_called, 8.0f);
     }},
    {"didn't clean without an active job queues a normal job and keeps the count",
     [](Cleaning& c) {
         // An unrelated active job makes the count 1, so a wrong decrement for id 77 would show.
         c.manager->ClaimJob(50, false);
         c.manager->DidNotClean(77);  // no such object either: recorded all the same
         EXPECT_EQ(c.manager->active_count, 1);
         ASSERT_EQ(c.Waiting(), Ids{77});
         EXPECT_FALSE(c.manager->jobs.front().urgent);
     }},
    {"started cleaning needs the object and its active job",
     [](Cleaning& c) {
         object::Prop& litter = c.Scenery("Litter", 21, 20);
         c.manager->ClaimJob(litter.id, false);
         c.manager->ClaimJob(999, false);
         // 999 has an active job but no object, so this call changes nothing. Claims are appended,
         // which puts the litter at the front and 999 at the back.
         c.manager->StartedCleaning(999);
         c.manager->StartedCleaning(litter.id);
         EXPECT_TRUE(c.manager->active_jobs.front().cleaning);
         EXPECT_FALSE(c.manager->active_jobs.back().cleaning);
     }},
    {"claiming a bench claims nothing and answers -1 (mended)",
     [](Cleaning& c) {
         object::Prop& bench = c.Scenery("Bench", 21, 20);
         c.manager->AddJob(bench.id);
         // A bench is of no cleaning kind, so the refusal must come before either list, the count
         // or the prop's flags are changed.
         EXPECT_EQ(c.manager->ClaimObject(bench.id), -1);
         EXPECT_TRUE(c.manager->active_jobs.empty());
         EXPECT_EQ(c.manager->active_count, 0);
         EXPECT_EQ(c.Waiting(), Ids{bench.id});
         EXPECT_FALSE(bench.cleaner_claimed || bench.urgent_cleaning);
     }},
    {"claiming an object takes it urgently and drops its waiting job",
     [](Cleaning& c) {
         object::Prop& toilet = c.Toilet(22, 20);
         object::Prop& bin = c.Scenery("Bin", 21, 20);
         object::Prop& busy = c.Scenery("Litter", 23, 20);
         c.manager->AddJob(toilet.id);
         // The kind is returned, the waiting job is removed in the same call, and the taken job is
         // urgent although the request was a plain one.
         EXPECT_EQ(c.manager->ClaimObject(toilet.id), cleaning_kind::kToilet);
         EXPECT_TRUE(c.manager->jobs.empty());
         EXPECT_EQ(c.Active(), Ids{toilet.id});
         EXPECT_TRUE(c.manager->active_jobs.front().urgent);
         EXPECT_TRUE(toilet.cleaner_claimed && toilet.urgent_cleaning);
         EXPECT_EQ(c.manager->ClaimObject(toilet.id), -1);  // now cleaning-assigned
         bin.SetRepairAssigned(true);
         EXPECT_EQ(c.manager->ClaimObject(bin.id), -1);
         busy.SetState(object::kPropInUseState);
         EXPECT_EQ(c.manager->ClaimObject(busy.id), -1);
         // A guest named Litter shows that the name alone is not enough; the object's class counts
         // too.
         const std::int32_t guest = c.world.AddActor(object::kGuestClass, "Litter", 5, 5).id;
         EXPECT_EQ(c.manager->ClaimObject(guest), -1);
         EXPECT_EQ(c.manager->ClaimObject(4242), -1);
         EXPECT_EQ(c.manager->active_count, 1);
     }},
    {"without a cleaner the status is 1 even for a taken job",
     [](Cleaning& c) {
         c.manager->ClaimJob(3, false);
         c.manager->StartedCleaning(3);
         // The lack of cleaners outranks the job lists, so even a job marked as being cleaned
         // answers NoCleaners.
         EXPECT_EQ(c.manager->GetJobStatus(3), CleaningJobStatus::NoCleaners);
     }},
    {"the loaded active count stands even beside a shorter list",
     [](Cleaning& c) {
         c.manager->AddJob(1);
         const auto section = nlohmann::json::parse(R"({
             "jobs": [{"object": 5, "calls": 2, "time_called": 12.5, "urgent": true}],
             "active_jobs": [{"object": 6, "cleaning": true, "urgent": false}],
             "cleanings": 3, "active_count": 9})");
         std::string error;
         ASSERT_TRUE(c.manager->Load(section, error)) << error;
         EXPECT_EQ(c.Waiting(), Ids{5});
         EXPECT_EQ(c.manager->jobs.front().calls, 2u);
         EXPECT_EQ(c.manager->jobs.front().time_called, 12.5f);
         EXPECT_TRUE(c.manager->jobs.front().urgent);
         EXPECT_EQ(c.Active(), Ids{6});
         EXPECT_TRUE(c.manager->active_jobs.front().cleaning);
         EXPECT_EQ(c.manager->cleanings, 3);
         // The count comes from the section, 9 beside a list of one, and is not worked out from
         // the list. The release below takes one from the stored number, which gives 8 with an
         // empty list.
         EXPECT_EQ(c.manager->active_count, 9);
         c.manager->ReleaseJob(6);
         EXPECT_EQ(c.manager->active_count, 8);
     }},
    {"a bad section fails with its text and leaves the manager as it was",
     [](Cleaning& c) {
         c.manager->AddJob(1);
         c.manager->ClaimJob(2, false);
         // Each pair is a section and its exact error. The fourth has a valid empty active list
         // before the bad count, so Load must not put a list in place until the rest has been
         // read; otherwise job 2 would be lost.
         const std::pair<const char*, const char*> bad[] = {
             {R"([1, 2])", "CleaningManager.section is not an object"},
             {R"({"jobs": 3})", "CleaningManager.jobs: not a list"},
             {R"({"jobs": [{"object": 1.5}]})", "CleaningManager.object: not an integer"},
             {R"({"active_jobs": [], "active_count": 2.5})", "CleaningManager.active_count: not an integer"},
             {R"({"active_jobs": [{"urgent": "yes"}]})", "CleaningManager.urgent: no state yes"},
         };
         for (const auto& [text, expected] : bad) {
             std::string error;
             EXPECT_FALSE(c.manager->Load(nlohmann::json::parse(text), error)) << text;
             EXPECT_EQ(error, expected);
             EXPECT_EQ(c.Waiting(), Ids{1});
             EXPECT_EQ(c.Active(), Ids{2});
             EXPECT_EQ(c.manager->active_count, 1);
         }
     }},
};

TEST(CleaningManagerTest, EdgeCases) {
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        // A new fixture per case keeps jobs and objects apart. A failed ASSERT leaves only that
        // script and the loop goes on, with the case's name in the failure message.
        Cleaning c;
        test.run(c);
    }
}

TEST(CleaningManagerTest, JobStatusOverEveryStatus) {
    Cleaning c;
    object::Prop& litter = c.Scenery("Litter", 21, 20);
    const auto status = [&] { return c.manager->GetJobStatus(litter.id); };
    EXPECT_EQ(status(), CleaningJobStatus::NoCleaners);
    c.AddCleaner();
    EXPECT_EQ(status(), CleaningJobStatus::NotNeeded);
    c.manager->AddJob(litter.id);
    EXPECT_EQ(status(), CleaningJobStatus::Required);
    std::int32_t kind = -1;
    // The search moves the job to the active list. Until StartedCleaning marks it, that reads as a
    // cleaner on the way.
    ASSERT_EQ(c.Best(20, 20, kind), litter.id);
    EXPECT_EQ(status(), CleaningJobStatus::OnRoute);
    c.manager->StartedCleaning(litter.id);
    EXPECT_EQ(status(), CleaningJobStatus::Cleaning);
    c.manager->AddJob(litter.id);  // waiting and active: the active job answers
    EXPECT_EQ(status(), CleaningJobStatus::Cleaning);
    const std::map<CleaningJobStatus, std::string> keys = {
        {CleaningJobStatus::NoCleaners, "BI_CLEAN_NO_CLEANERS"}, {CleaningJobStatus::NotNeeded, "BI_CLEAN_NOT_NEEDED"},
        {CleaningJobStatus::Required, "BI_CLEAN_REQUIRED"},      {CleaningJobStatus::OnRoute, "BI_CLEAN_ONROUTE"},
        {CleaningJobStatus::Cleaning, "BI_CLEAN_CLEANING"},
    };
    for (const auto& [value, key] : keys) {
        EXPECT_EQ(CleaningStatusTextKey(value), key);
    }
    EXPECT_EQ(static_cast<int>(CleaningJobStatus::NoCleaners), 1);
    EXPECT_EQ(static_cast<int>(CleaningJobStatus::Cleaning), 5);
}

// Each public call counts once under its own label; the steps inside other
// operations count nothing.
TEST(CleaningManagerTest, EveryCallCountsOnceUnderItsLabel) {
    Cleaning c;
    object::Prop& litter = c.Scenery("Litter", 21, 20);
    // Counters run on from earlier use, so only differences mean anything. The pointer is used
    // unchecked: each label has to be registered by now.
    const auto calls = [](const char* label) { return foundation::FindCounter(label)->calls.load(); };
    const char* const labels[] = {
        counters::kCleaningAddJob,       counters::kCleaningAddUrgentJob,    counters::kCleaningClaimJob,
        counters::kCleaningReleaseJob,   counters::kCleaningCancelJob,       counters::kCleaningRemoveJob,
        counters::kCleaningDidNotClean,  counters::kCleaningFindBestScoredJob, counters::kCleaningFindUrgentJob,
        counters::kCleaningClaimObject,
    };
    // The steps build on one another: "did not clean" queues the litter, which the best-scored
    // search then takes, so its inner claim and removal really happen and must count nothing.
    // Cancel counts under release as well, hence its two labels.
    const struct {
        const char* what;
        std::function<void()> run;
        std::map<std::string, int> counted;
    } steps[] = {
        {"cancel", [&] { c.manager->CancelJob(1); },
         {{counters::kCleaningCancelJob, 1}, {counters::kCleaningReleaseJob, 1}}},
        {"did not clean", [&] { c.manager->DidNotClean(litter.id); }, {{counters::kCleaningDidNotClean, 1}}},
        {"best-scored search", [&] {
             std::int32_t kind;
             c.Best(20, 20, kind);
         }, {{counters::kCleaningFindBestScoredJob, 1}}},
        {"claim object", [&] { c.manager->ClaimObject(c.Scenery("Bin", 25, 25).id); },
         {{counters::kCleaningClaimObject, 1}}},
    };
    for (const auto& step : steps) {
        std::map<std::string, std::uint64_t> before;
        for (const char* label : labels) before[label] = calls(label);
        step.run();
        for (const char* label : labels) {
            // Labels that a step does not list are expected to grow by 0, which catches an inner
            // step that counts itself.
            const auto found = step.counted.find(label);
            EXPECT_EQ(calls(label) - before[label], found != step.counted.end() ? found->second : 0)
                << step.what << ": " << label;
        }
    }
}

}  // namespace
}  // namespace tdm::world
