// What a queued load keeps for after the world load (the deferred state, read
// from documents of every edge), and the process-wide slots of the queued
// game load and the pending save.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "savegame/DeferredLoadState.h"
#include "savegame/QueuedLoad.h"

namespace tdm::savegame {
namespace {

using Owners = std::array<std::int32_t, kSavedWorkPoints>;

// Each case pairs a document with its own check. An ASSERT inside a check returns from that lambda
// only, so the cases after it still run.
TEST(DeferredLoadStateTest, ReadsEachRecordByItsEdgeRules) {
    struct Case {
        const char* name;
        const char* document;
        // A plain function pointer, so the checks must be lambdas without captures.
        void (*check)(const DeferredLoadState& state);
    };
    const Case cases[] = {
        {"nothing", R"({"objects": []})",
         [](const DeferredLoadState& s) {
             EXPECT_TRUE(s.guest_states.empty() && s.staff_states.empty() && s.building_queues.empty());
             EXPECT_FALSE(s.complaints.has_value());
             EXPECT_FALSE(s.beer_served.has_value());
             EXPECT_TRUE(s.job_work_point_owners.empty());
         }},
        {"records by id, a later id replacing", R"({"objects": [
             {"id": 4, "guest": {"topless": 1}}, {"id": 4, "guest": {"topless": 0}},
             {"id": 4294967295, "staff": {"happiness_rate": 2}},
             {"id": 9, "building": {"queue": {"tail": {"x": 1}}}}, {"id": 10, "building": {"sprites": []}},
             {"id": 11, "building": 3}, {"kind": "guest", "guest": {}}]})",
         [](const DeferredLoadState& s) {
             // Id 4 comes twice, with topless 1 and then 0: one entry remains and it holds the 0.
             ASSERT_EQ(s.guest_states.size(), 1u);
             EXPECT_EQ(s.guest_states.at(4)["topless"], 0);
             // 4294967295 is 2^32 - 1, which as a signed 32-bit id is -1, the key the state is
             // found under.
             EXPECT_EQ(s.staff_states.count(-1), 1u);
             // Only id 9 has a queue. Id 10 is a building without one, and the building of id 11
             // is a number, which is passed over without an error.
             ASSERT_EQ(s.building_queues.size(), 1u);
             EXPECT_EQ(s.building_queues.at(9)["tail"]["x"], 1);
         }},
        {"work-point owners: short filled with -1, long cut at 10, absent none",
         R"({"objects": [], "managers": {"construction": {"jobs": [
             {"work_point_owners": [5, 6]}, {}, {"work_point_owners": [0,1,2,3,4,5,6,7,8,9,10,11]}, 7]}}})",
         [](const DeferredLoadState& s) {
             // Four jobs give four entries, even for the empty job and the 7, so an entry's index
             // stays the index of its job.
             ASSERT_EQ(s.job_work_point_owners.size(), 4u);
             // Two owners are given and eight places are filled with -1. In the third job twelve
             // are given, and the last two, 10 and 11, are dropped.
             EXPECT_EQ(s.job_work_point_owners[0], (Owners{5, 6, -1, -1, -1, -1, -1, -1, -1, -1}));
             EXPECT_FALSE(s.job_work_point_owners[1].has_value());
             EXPECT_EQ(s.job_work_point_owners[2], (Owners{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
             // A job that is not an object counts as one without owners: no value, rather than ten
             // times -1.
             EXPECT_FALSE(s.job_work_point_owners[3].has_value());
         }},
        {"complaints: short filled with 0; the beer round",
         R"({"objects": [], "managers": {"commodities": {"complaints": [3, 4]}, "beer": {"served": 19}}})",
         [](const DeferredLoadState& s) {
             // Must stop the check here, because the lines below dereference the optional.
             ASSERT_TRUE(s.complaints.has_value());
             EXPECT_EQ((*s.complaints)[0], 3);
             EXPECT_EQ((*s.complaints)[1], 4);
             for (std::size_t i = 2; i < s.complaints->size(); ++i) {
                 EXPECT_EQ((*s.complaints)[i], 0) << i;
             }
             EXPECT_EQ(s.beer_served, 19);
         }},
        {"managers not an object", R"({"objects": [], "managers": [1]})",
         [](const DeferredLoadState& s) {
             // A "managers" of the wrong type reads like an absent one and does not throw.
             EXPECT_FALSE(s.complaints.has_value());
             EXPECT_FALSE(s.beer_served.has_value());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(ReadDeferredLoadState(nlohmann::json::parse(c.document)));
    }
}

TEST(DeferredLoadStateTest, ApplyingWithoutAWorldTouchesNoObjectAndKeepsAnAbsentBeerRound) {
    // The precondition of this test: with no world providers there is no object the state could be
    // applied to.
    EXPECT_EQ(WorldProviders(), nullptr);
    // The state holds a guest entry and complaints but no beer round, so both an entry without its
    // object and an optional without a value pass through the apply.
    ApplyDeferredLoadState(ReadDeferredLoadState(nlohmann::json::parse(
        R"({"objects": [{"id": 1, "guest": {"topless": 1}}], "managers": {"commodities": {"complaints": [1]}}})")));
}

TEST(QueuedLoadSlotsTest, AReplacedQueuedLoadIsFreedAndThePendingSaveOutlivesItsQueuedLoad) {
    auto first = std::make_shared<const QueuedLoad>();
    // A weak pointer sees when the load is freed without keeping it alive itself.
    const std::weak_ptr<const QueuedLoad> first_watch = first;
    QueuedGameLoad load;
    load.scenario_index = 2;
    // The closure captures the shared pointer by copy, so whoever holds the closure keeps the load
    // alive.
    load.prepare = [first] { SetPendingSave(first); };
    SetQueuedGameLoad(std::move(load));
    // With the local pointer gone, the queued closure is what owns the load.
    first.reset();
    ASSERT_TRUE(HasQueuedGameLoad());

    SetQueuedGameLoad(QueuedGameLoad{});  // a second queue before the first is applied
    // Replacing the queued load destroyed its closure, and the load with it, though prepare was
    // never called.
    EXPECT_TRUE(first_watch.expired());

    auto second = std::make_shared<const QueuedLoad>();
    const std::weak_ptr<const QueuedLoad> second_watch = second;
    QueuedGameLoad replacement;
    replacement.prepare = [second] { SetPendingSave(second); };
    replacement.finish = [] { SetPendingSave(nullptr); };
    second.reset();
    SetQueuedGameLoad(std::move(replacement));
    // Taking moves the callbacks out and empties the slot, so a queued load is handed over once.
    std::optional<QueuedGameLoad> taken = TakeQueuedGameLoad();
    ASSERT_TRUE(taken.has_value());
    EXPECT_FALSE(HasQueuedGameLoad());
    taken->prepare();
    // Drops the closure's share of the load. From here only the pending save keeps it alive, which
    // the next two checks rely on.
    taken->prepare = nullptr;
    EXPECT_FALSE(second_watch.expired());
    EXPECT_EQ(PendingSave(), second_watch.lock());
    taken->finish();
    EXPECT_EQ(PendingSave(), nullptr);
    // finish cleared the pending save, and that was the last owner.
    EXPECT_TRUE(second_watch.expired());

    // An empty queued game load applies without touching the pending save.
    SetQueuedGameLoad(QueuedGameLoad{});
    taken = TakeQueuedGameLoad();
    // Neither callback is set, so whoever takes a load has to test each one before calling it.
    EXPECT_FALSE(taken->prepare);
    EXPECT_FALSE(taken->finish);
}

TEST(QueuedLoadSlotsTest, ManagerSectionFindsAMemberOrTheOneSharedNull) {
    const nlohmann::json document = nlohmann::json::parse(R"({"managers": {"beer": {"served": 1}}})");
    EXPECT_EQ(ManagerSection(document, "beer")["served"], 1);
    const nlohmann::json listed = nlohmann::json::parse(R"({"managers": [1, 2]})");
    // Bound by reference on purpose: a copy would have its own address and the identity checks
    // below would fail.
    const nlohmann::json& absent = ManagerSection(listed, "beer");
    EXPECT_TRUE(absent.is_null());
    EXPECT_EQ(&absent, &ManagerSection(document, "weather"));
    // The temporary document is gone after this statement, but the result refers to the shared
    // null and not into the document.
    EXPECT_EQ(&absent, &ManagerSection(nlohmann::json(), "ferry"));
    EXPECT_EQ(&absent, &SharedNull());
}

}  // namespace
}  // namespace tdm::savegame
