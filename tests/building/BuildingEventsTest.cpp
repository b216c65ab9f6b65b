// A stage's show slots: the slot of an hour, the start and end of a show
// with its performers and audience, a closed stage skipping its slots,
// cancelling, audience messages, the price variables and the restore.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/fakes/BuildingTestWorld.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"

namespace tdm::building {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The fixture owns a fake world with one open stage, whose show slots have been created at 8.0.
// Tests move the clock by hand and tick the events once, then look at the slots, the recorded
// creations and the posted messages. Reading the posted messages also empties their queue, so each
// check sees just what came after the previous one. A show ends in two steps: a tick past its end
// sends the performers off, and FinishShow then releases the audience and moves on to the next
// slot.
class BuildingEventsTest : public ::testing::Test {
protected:
    BuildingEventsTest() : stage_(world_.Make("stage")) {
        // Set before CreateEvents, which picks the current slot from the hour; 8.0 gives slot 0.
        world_.clock.day_time = 8.0f;
        stage_.open_status = kOpen;
        stage_.CreateEvents();
        // Drops whatever the set-up posted, so that tests start with an empty queue.
        fakes::BuildingTestWorld::TakePosted();
    }
    // The generator is shared by the whole process, so a replacement set by a test must not
    // outlive it.
    ~BuildingEventsTest() override { foundation::SetGameRandGenerator(nullptr); }

    BuildingEvents& Events() { return *stage_.events; }
    // Jumps straight to the hour and ticks once; nothing happens for the hours in between.
    void TickAt(float hour) {
        world_.clock.day_time = hour;
        Events().Tick();
    }
    // Returns receivers in posting order. It takes the entire queue, so messages of another type
    // or delay are lost to later calls. The delay is compared exactly.
    std::vector<std::int32_t> Receivers(std::int32_t type, float delay) {
        std::vector<std::int32_t> ids;
        for (const fakes::PostedMessage& posted : fakes::BuildingTestWorld::TakePosted()) {
            if (posted.message.type == type && posted.delay == delay) {
                EXPECT_EQ(posted.message.sender, stage_.id);
                ids.push_back(posted.message.receiver);
            }
        }
        return ids;
    }

    // Declared before stage_, which refers to a building made by this world and is initialised
    // from it.
    fakes::BuildingTestWorld world_;
    Building& stage_;
};

TEST_F(BuildingEventsTest, SetUpTakesTheFirstAvailableEventAndTheSlotOfTheHour) {
    ASSERT_NE(stage_.events, nullptr);
    EXPECT_EQ(Events().building_id, stage_.id);
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Events().GetSlotEvent(slot), fakes::kCabaretEvent);
        EXPECT_FLOAT_EQ(Events().slots[static_cast<std::size_t>(slot)].price, 5.0f);
        EXPECT_FLOAT_EQ(Events().slots[static_cast<std::size_t>(slot)].first_intensity, 1.5f);
        EXPECT_FLOAT_EQ(Events().slots[static_cast<std::size_t>(slot)].second_intensity, 1.25f);
    }
    // One past the last slot: the answer is kNoEvent.
    EXPECT_EQ(Events().GetSlotEvent(3), kNoEvent);
    // A boundary belongs to the next slot: 11.49 still gives slot 0 and 11.5 gives slot 1. Past
    // the last slot the choice wraps round, 18.49 giving 2 and 18.6 giving 0.
    const struct {
        float hour;
        std::int32_t slot;
    } cases[] = {{8.0f, 0}, {9.0f, 0}, {11.49f, 0}, {11.5f, 1}, {12.0f, 1}, {15.5f, 2}, {18.49f, 2}, {18.6f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Events().SelectSlot(c.hour), c.slot) << c.hour;
    }

    // Without an available event every slot is empty, priced 0.
    for (content::EventDefinition& event : world_.params->events) {
        // Cleared before the second stage is set up, because CreateEvents chooses among the events
        // available at that moment.
        event.available = 0;
    }
    Building& other = world_.Make("stage");
    other.CreateEvents();
    EXPECT_EQ(other.events->GetSlotEvent(1), kNoEvent);
    EXPECT_FLOAT_EQ(other.events->slots[1].price, 0.0f);
    // Only a stage gets slots.
    Building& bar = world_.Make("bar");
    bar.CreateEvents();
    EXPECT_EQ(bar.events, nullptr);
}

TEST_F(BuildingEventsTest, AShowStartsInsideItsWindowAndEndsWithTheStagesMessage) {
    Events().SetSlotEvent(0, fakes::kWetShirtEvent);
    Events().AddAudience(501);
    Events().AddAudience(502);
    TickAt(9.0f);  // the window is open at both ends
    EXPECT_FALSE(Events().running);
    EXPECT_EQ(Events().CurrentEventId(), kNoEvent);
    EXPECT_TRUE(world_.clock.creations.empty());

    // Just inside the window, so this tick starts the show: it requests the performers and tells
    // the audience.
    TickAt(9.01f);
    EXPECT_TRUE(Events().running);
    EXPECT_EQ(Events().CurrentEventId(), fakes::kWetShirtEvent);
    EXPECT_TRUE(Events().IsCurrentSlot(0));
    std::vector<std::int32_t> variants;
    for (const fakes::CreationRequest& request : world_.clock.creations) {
        EXPECT_EQ(request.class_id, 18);
        const auto payload = request.As<world::PerformerCreation>();
        EXPECT_EQ(payload.building, stage_.id);
        EXPECT_EQ(payload.z, 0.0f);
        variants.push_back(payload.variant);
    }
    EXPECT_THAT(variants, ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(Receivers(kShowStartsMessage, 2.0f), ElementsAre(501, 502));
    // The world records the creation requests without making performers, so the test registers
    // four ids in their place.
    for (std::int32_t performer : {601, 602, 603, 604}) {
        Events().AddPerformer(performer);
    }

    TickAt(11.0f);  // still on
    EXPECT_TRUE(fakes::BuildingTestWorld::TakePosted().empty());
    TickAt(11.6f);  // over: the performers leave, the show still counts as running
    EXPECT_THAT(Receivers(kShowOverMessage, -1.0f), ElementsAre(601, 602, 603, 604));
    EXPECT_TRUE(Events().slots[0].performers.empty());
    EXPECT_EQ(Events().slots[0].performer_count, 0);
    EXPECT_EQ(Events().CurrentEventId(), fakes::kWetShirtEvent);

    // Second step of the ending: the audience is told, running is cleared and the slot advances
    // from 0 to 1.
    Events().FinishShow();
    EXPECT_THAT(Receivers(kShowOverMessage, 2.0f), ElementsAre(501, 502));
    EXPECT_FALSE(Events().running);
    EXPECT_EQ(Events().current_slot, 1);
    EXPECT_EQ(Events().slots[0].audience_count, 0);
    // Two more calls without a running show still advance the slot, 1 to 2 and then back to 0.
    Events().FinishShow();
    Events().FinishShow();
    EXPECT_EQ(Events().current_slot, 0);  // after slot 2 comes the next day's slot 0
}

TEST_F(BuildingEventsTest, PerformersByEventKey) {
    const struct {
        std::int32_t event;
        std::int32_t draw;
        std::int32_t class_id;
        std::vector<std::int32_t> variants;
    } cases[] = {
        {fakes::kCabaretEvent, 7, 14, {1}},          // random: the draw mod 2
        {fakes::kCabaretEvent, 8, 14, {0}},
        {fakes::kWeightsEvent, 7, 16, {0, 1, 2}},    // by position
        {fakes::kJugglingEvent, 7, 0, {}},           // unknown: a show without performers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Static, so that the lambda can read it without a capture. The value is assigned
        // separately because a static's initialiser runs only once, not for each case.
        static std::int32_t draw = 0;
        draw = c.draw;
        foundation::SetGameRandGenerator([] { return draw; });
        // The cases share one stage, so the requests, the running flag and the slot of the
        // previous case are reset before the tick.
        world_.clock.creations.clear();
        Events().running = false;
        Events().current_slot = 0;
        Events().SetSlotEvent(0, c.event);
        TickAt(10.0f);
        EXPECT_TRUE(Events().running);
        std::vector<std::int32_t> variants;
        for (const fakes::CreationRequest& request : world_.clock.creations) {
            // Not reached for the juggling event, which requests nobody; its class id of 0 in the
            // table is never compared.
            EXPECT_EQ(request.class_id, c.class_id);
            variants.push_back(request.As<world::PerformerCreation>().variant);
        }
        EXPECT_EQ(variants, c.variants);
    }
    // Keys that the cases above do not tick are looked up directly. A count of 0 means a show
    // without performers.
    EXPECT_EQ(EventActors("aerobics").class_id, 20);
    EXPECT_EQ(EventActors("singing").count, 1);
    EXPECT_EQ(EventActors("CATWALKS").count, 0);
}

TEST_F(BuildingEventsTest, AClosedStageSkipsASlotOnlyWithinFiveHoursOfItsStart) {
    stage_.open_status = kClosed;
    // All four hours are measured against slot 0, which starts at 9.0 and stays current because
    // nothing finishes it. At 10.0 its show is not over yet; 11.6 and 13.99 are past its end and
    // less than five hours after the start; 14.5 is 5.5 hours after it.
    const struct {
        float hour;
        bool skips;
    } cases[] = {{10.0f, false}, {11.6f, true}, {13.99f, true}, {14.5f, false}};
    for (const auto& c : cases) {
        TickAt(c.hour);
        // Skipping is a message the stage sends to itself: Receivers checks the sender and this
        // line the receiver.
        EXPECT_EQ(Receivers(kShowOverMessage, -1.0f), c.skips ? std::vector<std::int32_t>{stage_.id}
                                                                 : std::vector<std::int32_t>{})
            << c.hour;
        EXPECT_FALSE(Events().running);
    }
}

TEST_F(BuildingEventsTest, CancelDeletesThePerformersTellsTheAudienceAndKeepsTheSlot) {
    TickAt(13.5f);
    ASSERT_EQ(Events().current_slot, 0);  // chosen at 8.0; slot 0 is over but not yet finished
    // A tick does not choose the slot anew, so slot 1 is set by hand; 13.5 lies inside its window
    // and the next tick starts the show.
    Events().current_slot = 1;
    TickAt(13.5f);
    ASSERT_TRUE(Events().running);
    object::Base& performer = world_.MakeObject(14, "cabaret");
    Events().AddPerformer(performer.id);
    // No object has this id, so Cancel must cope with a performer it cannot find.
    Events().AddPerformer(9999);  // gone meanwhile
    Events().AddAudience(501);
    // Discards the messages from the start of the show, leaving only what Cancel posts.
    fakes::BuildingTestWorld::TakePosted();

    stage_.user_closed = true;
    world_.params->buildings[fakes::kStage].opening_hours = fakes::kNineToFive;
    Events().Cancel();
    EXPECT_TRUE(performer.waiting_for_death);
    const std::vector<fakes::PostedMessage> posted = fakes::BuildingTestWorld::TakePosted();
    // The guest's message is the only one: performers are marked for deletion and not told.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message.receiver, 501);
    EXPECT_EQ(posted[0].message.type, kShowOverMessage);
    EXPECT_EQ(posted[0].message.flags, 1);
    EXPECT_EQ(posted[0].delay, -1.0f);
    EXPECT_FALSE(Events().running);
    // Unlike FinishShow, which would have moved on to slot 2.
    EXPECT_EQ(Events().current_slot, 1);
    EXPECT_TRUE(Events().slots[1].performers.empty());
    EXPECT_TRUE(Events().slots[1].audience.empty());
}

TEST_F(BuildingEventsTest, HidingAStageHidesAndCancelsItsShowShowingShowsThePerformers) {
    TickAt(10.0f);
    object::Base& performer = world_.MakeObject(14, "cabaret");
    Events().AddPerformer(performer.id);
    stage_.HideStaffAndEvents();
    EXPECT_FALSE(performer.visible);
    EXPECT_FALSE(Events().running);
    // Cancelling emptied the slot's list, so the performer is added again for ShowStaffAndEvents
    // to find. The object itself still exists, merely marked for deletion.
    Events().AddPerformer(performer.id);
    stage_.ShowStaffAndEvents();
    EXPECT_TRUE(performer.visible);
}

TEST_F(BuildingEventsTest, AudienceMessagesCarryTheCallersFieldsWithJitteredDelays) {
    Events().AddAudience(501);
    Events().AddAudience(502);
    // One draw per guest, in audience order. With a delay of 1.0f, draw 0 gives 0.7 and draw 32767
    // gives 1.3.
    static const std::int32_t draws[] = {0, 32767};
    static std::size_t next = 0;
    // The static keeps its value between runs of this test in one process, so it is reset to begin
    // with draw 0.
    next = 0;
    foundation::SetGameRandGenerator([] { return draws[next++ % 2]; });
    object::Message message;
    message.sender = 77;
    message.type = 90;
    message.data = 5;
    Events().MessageAudience(message, 1.0f);
    const std::vector<fakes::PostedMessage> posted = fakes::BuildingTestWorld::TakePosted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message.receiver, 501);
    EXPECT_EQ(posted[1].message.receiver, 502);
    // The caller's sender is kept and not replaced by the stage's id; only the receiver differs
    // from guest to guest.
    EXPECT_EQ(posted[0].message.sender, 77);
    EXPECT_EQ(posted[1].message.data, 5);
    EXPECT_FLOAT_EQ(posted[0].delay, 0.7f);
    EXPECT_FLOAT_EQ(posted[1].delay, 1.3f);
}

TEST_F(BuildingEventsTest, PriceVariablesSetASlotUnlessItsShowRuns) {
    const float price = 12.5f;
    std::int32_t bits = 0;
    // SetVariable takes a pointer to an integer, so the price travels as the float's bits.
    // Converting it to an integer would lose the fraction and give 12.
    std::memcpy(&bits, &price, sizeof bits);
    stage_.SetVariable("EVENT2_PRICE", &bits);
    EXPECT_FLOAT_EQ(Events().slots[2].price, 12.5f);
    TickAt(10.0f);
    ASSERT_TRUE(Events().IsCurrentSlot(0));
    // The name counts as EVENT0_PRICE, and slot 0's show is running, so the price stays at the
    // event's 5.0.
    stage_.SetVariable("EVENT0_PRICE_X", &bits);  // only the first 12 characters count
    EXPECT_FLOAT_EQ(Events().slots[0].price, 5.0f);
    // With the show no longer running, the same price is accepted.
    Events().running = false;
    stage_.SetVariable("EVENT0_PRICE", &bits);
    EXPECT_FLOAT_EQ(Events().slots[0].price, 12.5f);
}

TEST_F(BuildingEventsTest, RestoreRebuildsTheSlotsAndPicksTheSlotOfTheRunningShow) {
    std::vector<std::string> log;
    // The hook refers to the local log, so it is taken out at the end of the test, before the
    // vector is gone.
    foundation::SetLogRawHook([&log](const char* message) { log.emplace_back(message); });
    BuildingEvents restored;
    world_.clock.day_time = 8.0f;
    // Starts with building id 0 and, at 8.0, slot 0; Restore has to replace both.
    restored.Init(0);
    BuildingEvents::SavedState saved;
    saved.building_id = stage_.id;
    saved.running = true;
    for (std::size_t i = 0; i < 3; ++i) {
        saved.slots[i].event_id = fakes::kWeightsEvent;
        // The slots start at 9.0, 13.0 and 17.0.
        saved.slots[i].start = 9.0f + 4.0f * static_cast<float>(i);
        saved.slots[i].duration = 2.0f;
        saved.slots[i].price = 1.25f;
    }
    saved.slots[1].audience = {501, 502};
    saved.slots[1].audience_count = 2;
    // The test stores no slot index, so Restore must work it out: slot 0 has no event, slot 1 has
    // one and two guests, and the answer is 1.
    saved.slots[0].event_id = kNoEvent;
    ASSERT_TRUE(restored.Restore(saved));
    EXPECT_EQ(restored.building_id, stage_.id);
    EXPECT_EQ(restored.current_slot, 1);
    EXPECT_THAT(restored.slots[1].audience, ElementsAre(501, 502));
    EXPECT_FLOAT_EQ(restored.slots[1].price, 1.25f);  // the saved price wins over the event's
    // No cost is saved here: 3.5 is filled in for the event, and a slot without one costs 0.
    EXPECT_FLOAT_EQ(restored.slots[1].cost, 3.5f);
    EXPECT_FLOAT_EQ(restored.slots[0].cost, 0.0f);
    EXPECT_FLOAT_EQ(restored.slots[2].start, 17.0f);
    EXPECT_THAT(log, ElementsAre("building events: restored slot index 0 -> 1"));

    // An unknown event in the last slot, after two acceptable ones. The building id still being 0
    // shows that the refused restore did not take over the saved id.
    saved.slots[2].event_id = 44;
    std::string error;
    BuildingEvents untouched;
    untouched.Init(0);
    EXPECT_FALSE(untouched.Restore(saved, &error));
    EXPECT_EQ(error, "building events: slot 2: event 44 is not in the catalogue");
    EXPECT_EQ(untouched.building_id, 0);
    foundation::SetLogRawHook(nullptr);
}

}  // namespace
}  // namespace tdm::building
