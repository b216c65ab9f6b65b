// The event hooks and the save/load comparison on a stage of the headless s1
// world of the world's fixture pack (tests/fixtures/world_pack.py with the
// shows of world_pack_shows.py): the "update" line of a tick that changes
// the slots and none for one that does not, the two lines around a finished
// show, and the restore compared with the recorded state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HarnessLog.h"
#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/BuildingServices.h"
#include "building/PerformerClasses.h"
#include "building/fakes/FakeBuildingUpper.h"
#include "building/fakes/InstantBuilders.h"
#include "building/fakes/FakePerformerSprites.h"
#include "object/MessageHandler.h"
#include "harness/drives/EventState.h"
#include "object/Manager.h"
#include "object/WorldServices.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::test {
namespace {

using building::BuildingEvents;
using Lines = std::vector<std::string>;


// Builds by hand what a save would hold, copying the lists so that later changes to the stage
// leave it alone. The current slot is not copied.
BuildingEvents::SavedState SavedFrom(const BuildingEvents& events) {
    BuildingEvents::SavedState saved;
    saved.building_id = events.building_id;
    saved.running = events.running;
    for (std::size_t i = 0; i < building::kShowSlots; ++i) {
        const BuildingEvents::EventSlot& from = events.slots[i];
        // Filled by position, so the order must follow the fields of the saved slot. Start,
        // duration and price sit side by side, and swapping them could go unnoticed by the
        // compiler.
        saved.slots[i] = {from.event_id, from.performer_count, from.performers, from.audience_count,
                          from.audience,  from.start,           from.duration,   from.price};
    }
    return saved;
}

// Places one stage in the world and installs the hooks that log its changes. The tests then change
// the stage directly and compare the lines the hooks wrote with the stage's state. The hooks, the
// builders and the recorded snapshots are global, so TearDown takes them back.
class EventHooksWorld : public ::testing::Test {
protected:
    void SetUp() override {
        building::InstallBuildingClass();
        building::InstallPerformerClasses();
        previous_builders_ = building::SetBuildingConstruction(&builders_);
        world_ = &headless_.Build("s1");
        world::BuildingCreation payload;
        world::CopyCreationText(payload.key, sizeof payload.key, "show_stage");
        payload.column = 50;
        payload.row = 56;
        object::Message message;
        message.sender = -1;
        message.receiver = object::kWorldId;
        message.data = object::kBuildingClass;
        // The stage is placed through the world's own message path, with the payload naming the
        // building and its tile.
        world_->PostPlaceCommand(message, &payload);
        // The command's result is not used, so the stage is found by what sets it apart: a
        // building that has events. The conversion can give null and is tested first.
        for (object::Base* object : world_->objects()->buildings()) {
            if (building::Building* b = building::AsBuilding(object); b != nullptr && b->events) {
                stage_ = b;
            }
        }
        // A fatal failure in SetUp keeps the test body from running, so the tests may use stage_
        // without checking it.
        ASSERT_NE(stage_, nullptr) << "the stage was not placed";
        // Installed after the placement and followed by a drained log, so a test begins with no
        // lines and no snapshots.
        ASSERT_TRUE(InstallEventTestHooks());
        ClearEventSnapshots();
        (void)log_.Take();
    }
    void TearDown() override {
        // The world goes while the performers' sprite bank that made its
        // sprites is still the current one.
        headless_.Destroy();
        // Removed after the world is gone, so that no later world calls into them.
        building::SetBuildingEventsTickHook(nullptr);
        building::SetBuildingEventsHook(nullptr);
        building::SetBuildingConstruction(previous_builders_);
        ClearEventSnapshots();
    }
    BuildingEvents& Events() { return *stage_->events; }
    // The lines that begin with `prefix`.
    Lines Taken(const std::string& prefix) {
        Lines kept;
        // Take empties the log, and lines without the prefix are dropped for good. Each call
        // therefore covers just what was logged since the one before.
        for (const std::string& line : log_.Take()) {
            if (line.rfind(prefix, 0) == 0) {
                kept.push_back(line);
            }
        }
        return kept;
    }
    // Reads the live stage, so it has to be called after the change whose line is expected.
    std::string StateLine(const char* label) {
        return std::string("autotest: events ") + label + " " + FormatEventState(Events(), true);
    }

    world::testing::HeadlessWorld headless_;
    building::fakes::FakePerformerSprites sprites_;
    building::fakes::UpperServicesScope upper_;
    building::fakes::InstantBuilders builders_;
    building::BuildingConstruction* previous_builders_ = nullptr;
    world::World* world_ = nullptr;
    building::Building* stage_ = nullptr;
    CapturedLog log_;
};

TEST_F(EventHooksWorld, TickLogsOnlyChangesAndAFinishedShowLogsBothSides) {
    stage_->Open();
    Events().current_slot = 0;
    Events().SetSlotEvent(0, 0);
    world_->clock.day_time = 6.0f;  // before slot 0 at 9
    // Slot 0 starts at 9 and it is 6, so this tick changes nothing and must stay silent.
    Events().Tick();
    EXPECT_EQ(Taken("autotest: events"), Lines{});

    world_->clock.day_time = 9.5f;
    Events().Tick();
    // The rest of the test finishes a running show, so it stops here if none has started.
    ASSERT_TRUE(Events().running) << FormatEventState(Events(), true) << " open " << stage_->open_status << " at "
                                  << object::GetWorldServices()->DayTime();
    EXPECT_EQ(Taken("autotest: events"), Lines{StateLine("update")});

    Events().FinishShow();
    const Lines finished = Taken("autotest: events");
    ASSERT_EQ(finished.size(), 2u);
    // The state before the finish can no longer be formatted at this point, so the line is checked
    // by its start and by active=1, which says the show was still running.
    EXPECT_EQ(finished[0].rfind("autotest: events advance-before owner=", 0), 0u) << finished[0];
    EXPECT_NE(finished[0].find(" active=1 "), std::string::npos) << finished[0];
    EXPECT_EQ(finished[1], StateLine("advance-after"));
    EXPECT_NE(finished[0], finished[1]);
}

TEST_F(EventHooksWorld, RestoreIsComparedWithTheRecordedState) {
    world_->clock.day_time = 6.0f;
    // Records the single stage together with its current slot. One snapshot serves all three
    // comparisons below; a restore does not use it up.
    SnapshotEventStates();
    ASSERT_EQ(RecordedEventStates(), 1u);
    const BuildingEvents::SavedState saved = SavedFrom(Events());
    const std::int32_t slot = Events().current_slot;
    // The expected number is appended by each check, because it is the part that varies: for slot
    // 0 the line reads saved=0 loaded=0 expected=0.
    const std::string index = "autotest: event index saved=" + std::to_string(slot) +
                              " loaded=" + std::to_string(slot) + " expected=";

    ASSERT_TRUE(Events().Restore(saved));
    EXPECT_EQ(Taken("autotest: "), (Lines{StateLine("load-after"), "autotest: PASS event save/load state comparison",
                                          index + std::to_string(slot)}));

    BuildingEvents::SavedState changed = saved;
    // One flipped flag is enough to fail the comparison, while the index line stays as it was.
    changed.running = !saved.running;
    ASSERT_TRUE(Events().Restore(changed));
    EXPECT_EQ(Taken("autotest: "), (Lines{StateLine("load-after"), "autotest: FAILED event save/load state comparison",
                                          index + std::to_string(slot)}));

    // The next slot, wrapping from 2 to 0, so it differs from the recorded one whatever that is.
    const std::int32_t other = (slot + 1) % 3;
    SetExpectedEventIndex(other);
    // The state itself matches again, so the failure here comes from the expected index alone.
    ASSERT_TRUE(Events().Restore(saved));
    EXPECT_EQ(Taken("autotest: "), (Lines{StateLine("load-after"), "autotest: FAILED event save/load state comparison",
                                          index + std::to_string(other)}));

    ClearEventSnapshots();
    EXPECT_EQ(ExpectedEventIndex(), -1);
    ASSERT_TRUE(Events().Restore(saved));
    // With nothing recorded there is nothing to compare: the restore is still logged, but without
    // a verdict or an index line.
    EXPECT_EQ(Taken("autotest: "), Lines{StateLine("load-after")});
}

}  // namespace
}  // namespace tdm::test
