// A building's show slots, thoughts and queue written into its entry by the
// building record's sub-record writers and read back by their readers,
// which hand what they read to the load callbacks; here the callbacks
// rebuild the building as the live load does (Building::RestoreEvents,
// RestoreThoughts, RestoreQueue), and the queue's tail and points are put
// on afterwards as the loader does. Damaged records are refused with one
// line, and nothing is handed on from the first error on.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "building/BuildingRecord.h"
#include "building/BuildingTransferRecords.h"
#include "building/fakes/BuildingCatalog.h"
#include "building/fakes/BuildingTestWorld.h"
#include "foundation/Log.h"
#include "object/Grid.h"
#include "object/ObjectStateReader.h"
#include "object/ObjectStateWriter.h"
#include "object/TileFlags.h"

namespace tdm::building {
namespace {

using ::testing::ElementsAre;

// Drives the building sub-record writers and readers against each other. Saved turns a building
// into a JSON entry, Load feeds such an entry to the readers, and the callbacks set up in the
// constructor rebuild the target building and note their names in calls_, which tells a test what
// was handed on and in which order. Tail and points need ApplyPlaces after Load, once the queue
// exists. The damage tests take good data, replace one member and compare the exact error line and
// the state left in the building.
class BuildingSavedRecordsTest : public ::testing::Test {
protected:
    BuildingSavedRecordsTest() {
        world_.params->buildings[fakes::kBar].max_queue = 3;
        world_.params->events[fakes::kCabaretEvent].available = 1;
        // The lookups capture this raw pointer, not a copy, so they see the catalogue as it is
        // when a record is written or read. It stays usable because world_ holds the params and
        // outlives the contexts.
        const content::WorldParams* params = world_.params.get();
        // The catalogue's keys, compared exactly.
        write_context_.event_key = [params](std::int32_t index) {
            // The range test comes before the indexing, so a stray index such as 9 gives an empty
            // key, which the writer reports as a missing catalogue entry.
            return index >= 0 && static_cast<std::size_t>(index) < params->events.size()
                       ? params->events[static_cast<std::size_t>(index)].key
                       : std::string();
        };
        // The position in the list is the event index. "CABARET" does not match "cabaret" and ends
        // in -1 like a wholly unknown name; the reader then reports an error and does not take it
        // for "no event".
        read_context_.event_index = [params](std::string_view key) {
            for (std::size_t i = 0; i < params->events.size(); ++i) {
                if (params->events[i].key == key) {
                    return static_cast<std::int32_t>(i);
                }
            }
            return -1;
        };
        // The name is noted before the restore runs, so calls_ shows the hand-over even when the
        // restore fails; the failure itself appears with its error text.
        callbacks_.restore_building_events = [this](Building& b, const world_save::BuildingEventsJson& events) {
            calls_.push_back("events");
            std::string error;
            EXPECT_TRUE(b.RestoreEvents(events, &error)) << error;
        };
        callbacks_.restore_building_thoughts = [this](Building& b,
                                                      const std::vector<world_save::BuildingThoughtJson>& thoughts) {
            calls_.push_back("thoughts");
            b.RestoreThoughts(thoughts);
        };
        callbacks_.restore_building_queue = [this](Building& b, const world_save::BuildingQueueJson& queue) {
            calls_.push_back("queue");
            std::string error;
            EXPECT_TRUE(b.RestoreQueue(queue, error)) << error;
        };
    }

    // A working bar with a queue of two along a path, tail moved, and three thoughts.
    Building& Bar() {
        Building& bar = world_.Make("bar", 20, 20);
        // Serve point, direction and path flags are in place before CreateQueue. The eight marked
        // points lie one direction step apart, from (1040, 2064) to (1152, 2176), so the path
        // reaches beyond the four standing points of a limit of 3.
        bar.SetServePoint({1024.0f, 2048.0f, 0.0f});
        bar.queue_direction = {16.0f, 16.0f, 0.0f};
        for (int i = 1; i <= 8; ++i) {
            world_.objects.grid->GetCellAtPoint(1024.0f + 16.0f * i, 2048.0f + 16.0f * i).flags =
                object::tile_flags::kPath;
        }
        bar.CreateQueue();
        bar.queue->Enqueue(501, 1, true);
        bar.queue->Enqueue(502, 0, true);
        bar.AddThought(u"cold beer", 501);
        bar.AddThought(u"caf\u00e9 \u20ac2", 502);
        // An empty text is a valid thought and must survive the round trip. It is added last but
        // found at index 0 after loading, with guest 501's thought, the oldest, at index 2.
        bar.AddThought(u"", 503);
        return bar;
    }

    // The entry {"building": {events, thoughts, queue}} as a document carries it.
    nlohmann::json Saved(const Building& building) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        std::string error;
        object::ObjectStateWriter writer("object 7", write_context_, entry, error);
        WriteBuildingEvents(writer, "building.events", building);
        WriteBuildingThoughts(writer, "building.thoughts", building);
        WriteBuildingQueue(writer, "building.queue", building);
        EXPECT_EQ(error, "");
        // Going through text gives the entry as a stored document would, and dump throws on
        // strings that are not valid UTF-8. The parsed type sorts its keys, so comparing two
        // entries does not depend on the order of writing.
        return nlohmann::json::parse(entry.dump());
    }

    // Reads the three sub-records in the building record's order; the error text.
    std::string Load(const nlohmann::json& entry, Building& building) {
        std::string error;
        calls_.clear();
        object::ObjectStateReader reader("object 7", entry, read_context_, callbacks_, error);
        // The order decides what a fault holds back: one in the events stops all three, one in the
        // thoughts stops thoughts and queue, one in the queue comes too late to stop the thoughts.
        ReadBuildingEvents(reader, "building.events", building);
        ReadBuildingThoughts(reader, "building.thoughts", building);
        ReadBuildingQueue(reader, "building.queue", building);
        return error;
    }

    // The loader's step after every object is loaded.
    static void ApplyPlaces(const nlohmann::json& entry, Building& building) {
        std::string error;
        // ASSERT macros leave this function alone, not the calling test, so a caller still checks
        // the queue before using it.
        ASSERT_NE(building.queue, nullptr);
        ASSERT_TRUE(building.queue->ApplySavedPlaces(entry["building"]["queue"], error)) << error;
    }

    // Declared first and so destroyed last: the contexts below keep a pointer into its params.
    fakes::BuildingTestWorld world_;
    world_save::WriteContext write_context_;
    world_save::ReadContext read_context_;
    world_save::ObjectLoadCallbacks callbacks_;
    std::vector<std::string> calls_;
};

// The bar has a queue and thoughts but no events, the stage has events but no queue or thoughts,
// so one run also covers how absent parts are written. Both records are loaded into a fresh
// building and saved again, and the second document must equal the first.
TEST_F(BuildingSavedRecordsTest, TheQueueThoughtsAndShowSlotsComeBack) {
    Building& bar = Bar();
    Building& stage = world_.Make("stage", 30, 30);
    stage.CreateEvents();
    stage.events->SetSlotEvent(0, kNoEvent);
    stage.events->SetSlotEvent(1, fakes::kCabaretEvent);
    stage.events->slots[1].price = 6.5f;
    stage.events->slots[1].performers = {900, 901};
    stage.events->slots[1].performer_count = 2;
    stage.events->slots[2].audience = {502};
    stage.events->slots[2].audience_count = 1;
    stage.events->running = true;
    const nlohmann::json saved_bar = Saved(bar);
    const nlohmann::json saved_stage = Saved(stage);
    // An events or queue object the building lacks is left out of the record, while thoughts are
    // written even when there are none, as an empty list.
    EXPECT_FALSE(saved_bar["building"].contains("events"));
    EXPECT_FALSE(saved_stage["building"].contains("queue"));
    EXPECT_EQ(saved_stage["building"].at("thoughts"), nlohmann::json::array());
    // Events are stored by catalogue key and not by index, so a record does not depend on the
    // order of the catalogue; "no event" becomes null.
    EXPECT_EQ(saved_stage["building"]["events"]["slots"][1]["event"], "cabaret");
    EXPECT_TRUE(saved_stage["building"]["events"]["slots"][0]["event"].is_null());
    // A laid-out queue of limit 3 carries its four standing points, serve side first.
    ASSERT_EQ(saved_bar["building"]["queue"]["points"].size(), 4u);
    EXPECT_EQ(saved_bar["building"]["queue"]["points"][0]["x"], bar.queue->points()[0].x);

    Building& loaded = world_.Make("bar", 40, 40);
    // Serve point and direction are copied because the queue record carries them too, and the
    // second save has to equal the first.
    loaded.SetServePoint(bar.serve_point);
    loaded.queue_direction = bar.queue_direction;
    ASSERT_EQ(Load(saved_bar, loaded), "");
    EXPECT_EQ(calls_, (std::vector<std::string>{"thoughts", "queue"}));
    ApplyPlaces(saved_bar, loaded);
    ASSERT_NE(loaded.queue, nullptr);
    // The owner is read from the record, so it is the first bar's id although the queue now
    // belongs to another building.
    EXPECT_EQ(loaded.queue->owner(), bar.id);
    EXPECT_THAT(loaded.queue->guests(), ElementsAre(501, 502));
    EXPECT_THAT(loaded.queue->commodities(), ElementsAre(1, 0));
    EXPECT_EQ(loaded.queue->tail(), bar.queue->tail());
    EXPECT_EQ(loaded.queue->points(), bar.queue->points());
    ASSERT_EQ(loaded.thoughts.size(), 3u);
    EXPECT_EQ(loaded.thoughts[0]->text, u"");
    EXPECT_EQ(loaded.thoughts[1]->text, u"caf\u00e9 \u20ac2");
    EXPECT_EQ(loaded.GetThoughtObjectId(2), 501);
    EXPECT_EQ(Saved(loaded), saved_bar);  // written again, the same record

    // Loaded at an hour inside the running show's slot: the slot stays, no line.
    std::vector<std::string> log;
    foundation::SetLogRawHook([&log](const char* message) { log.emplace_back(message); });
    world_.clock.day_time = 14.0f;
    Building& other_stage = world_.Make("stage", 50, 50);
    ASSERT_EQ(Load(saved_stage, other_stage), "");
    EXPECT_EQ(calls_, (std::vector<std::string>{"events", "thoughts"}));
    ASSERT_NE(other_stage.events, nullptr);
    EXPECT_TRUE(other_stage.events->running);
    EXPECT_EQ(other_stage.events->current_slot, 1);
    EXPECT_EQ(other_stage.events->slots[0].event_id, kNoEvent);
    EXPECT_EQ(other_stage.events->slots[1].event_id, fakes::kCabaretEvent);
    EXPECT_EQ(other_stage.events->slots[1].price, 6.5f);
    EXPECT_THAT(other_stage.events->slots[1].performers, ElementsAre(900, 901));
    EXPECT_THAT(other_stage.events->slots[2].audience, ElementsAre(502));
    EXPECT_EQ(Saved(other_stage), saved_stage);
    EXPECT_TRUE(log.empty());
    // Loaded before the first show: the set-up slot 0 moves to the running show's.
    world_.clock.day_time = 8.0f;
    Building& early_stage = world_.Make("stage", 52, 52);
    ASSERT_EQ(Load(saved_stage, early_stage), "");
    EXPECT_EQ(early_stage.events->current_slot, 1);
    EXPECT_THAT(log, ElementsAre("building events: restored slot index 0 -> 1"));
    // The hook refers to the local log, so it is taken off before that vector goes out of scope.
    foundation::SetLogRawHook(nullptr);

    // Missing events and queue keep what the building has; missing thoughts
    // hand on an empty list, which clears them.
    ASSERT_EQ(Load(nlohmann::json::object(), loaded), "");
    EXPECT_EQ(calls_, std::vector<std::string>{"thoughts"});
    EXPECT_THAT(loaded.queue->guests(), ElementsAre(501, 502));
    EXPECT_TRUE(loaded.thoughts.empty());
    // An explicit null counts as missing: it raises no error, and the events from the previous
    // load stay.
    ASSERT_EQ(Load(nlohmann::json::parse(R"({"building": {"events": null, "queue": null, "thoughts": null}})"),
                   early_stage),
              "");
    EXPECT_NE(early_stage.events, nullptr);
}

// An event index the write context has no key for fails the writing and
// leaves an empty key; -1 writes null and a key the context knows its key.
TEST_F(BuildingSavedRecordsTest, EventIndexesWithoutAKeyFailTheWriting) {
    Building& stage = world_.Make("stage", 30, 30);
    stage.CreateEvents();
    stage.events->slots[0].event_id = kNoEvent;
    stage.events->slots[1].event_id = fakes::kCabaretEvent;
    stage.events->slots[2].event_id = 9;
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    std::string error;
    object::ObjectStateWriter writer("object 7", write_context_, entry, error);
    WriteBuildingEvents(writer, "building.events", stage);
    // The path says slots[] without a position, so the 9 in the message is the event index and not
    // a slot.
    EXPECT_EQ(error, "object 7.building.events.slots[].event: no catalog events entry 9");
    const nlohmann::ordered_json& slots = entry["building"]["events"]["slots"];
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_TRUE(slots[0]["event"].is_null());
    EXPECT_EQ(slots[1]["event"], "cabaret");
    EXPECT_EQ(slots[2]["event"], "");
}

// Where a queue has points, their count is the limit plus one: 4 gives 5 and 10 gives 11. Limits 0
// and 11 give none, so the cases stand on both sides of the two borders.
TEST_F(BuildingSavedRecordsTest, QueuePointsFollowTheLimit) {
    struct Case {
        std::uint32_t limit;
        std::uint32_t points;
    };
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{4, 5}, Case{10, 11}, Case{11, 0}}) {
        world_.params->buildings[fakes::kBar].max_queue = static_cast<std::int32_t>(c.limit);
        Building& bar = world_.Make("bar", 20, 20);
        bar.CreateQueue();
        ASSERT_NE(bar.queue, nullptr);
        EXPECT_EQ(QueuePointCount(*bar.queue), c.points) << c.limit;
        const nlohmann::json saved = Saved(bar);
        // No points means no member at all, not an empty list.
        if (c.points == 0) {
            EXPECT_FALSE(saved["building"]["queue"].contains("points")) << c.limit;
        } else {
            EXPECT_EQ(saved["building"]["queue"]["points"].size(), c.points) << c.limit;
        }
    }
}

// Each damaged member is refused with its own line. What was handed on
// before the fault (the thoughts come before the queue) reaches the
// building; nothing after it does.
TEST_F(BuildingSavedRecordsTest, DamagedRecordsAreRefusedAndNothingAfterIsHandedOn) {
    struct Case {
        const char* what;
        const char* path;   // the member of the entry replaced, as a JSON pointer
        const char* value;  // its new JSON text
        const char* error;
        bool thoughts_handed_on;
    };
    // The good record has two guests, two commodities and max_length 3. The size cases break one
    // relation at a time: lists of 2 and 1, lists of 2 and 3, then two guests against a limit of
    // 1. The bar has no events, so the events cases add that member; slots given as {} raise no
    // error of their own, which leaves the message to the damaged part. A byte ends at 255, so 300
    // is refused.
    const Case cases[] = {
        {"queue a number", "/building/queue", "3", "object 7.building.queue: not an object", true},
        {"queue lists differ", "/building/queue/commodities", "[1]",
         "object 7.building.queue: 2 guests, 1 commodities for max_length 3", true},
        {"queue lists 2 and 3 long", "/building/queue/commodities", "[1, 0, 2]",
         "object 7.building.queue: 2 guests, 3 commodities for max_length 3", true},
        {"queue longer than its limit", "/building/queue/max_length", "1",
         "object 7.building.queue: 2 guests, 2 commodities for max_length 1", true},
        {"queue guests not a list", "/building/queue/guests", "{}", "object 7.building.queue.guests: not a list", true},
        {"queue owner a float", "/building/queue/owner", "1.5", "object 7.building.queue.owner: not an integer", true},
        {"serve point a text", "/building/queue/serve_point/y", R"("left")", "object 7.serve_point: not a float", true},
        {"direction a list", "/building/queue/direction/x", "[1]", "object 7.direction: not a float", true},
        {"thoughts an object", "/building/thoughts", "{}", "object 7.building.thoughts: not a list", false},
        {"thought text a number", "/building/thoughts/0/text", "12",
         "object 7.building.thoughts: not an object with a text", false},
        {"thought a number", "/building/thoughts/0", "12", "object 7.building.thoughts: not an object with a text",
         false},
        {"thought with a terminator", "/building/thoughts/1/text", R"("a\u0000b")",
         "object 7.building.thoughts: text with a terminator inside", false},
        {"thought object a float", "/building/thoughts/2/object", "1.5",
         "object 7.building.thoughts[].object: not an integer", false},
        {"events a list", "/building/events", "[]", "object 7.building.events: not an object", false},
        {"events of two slots", "/building/events", R"({"slots": [{}, {}]})",
         "object 7.building.events.slots: not a list of 3", false},
        {"events active 300", "/building/events", R"({"active": 300})", "object 7.building.events.active: not a byte",
         false},
        {"slot not an object", "/building/events", R"({"slots": [{}, 1, {}]})",
         "object 7.building.events.slots: not an object", false},
        {"unknown show", "/building/events", R"({"slots": [{}, {"event": "tightrope"}, {}]})",
         R"(object 7.building.events.slots[].event: no catalog events entry "tightrope")", false},
        {"a show in another case", "/building/events", R"({"slots": [{}, {}, {"event": "CABARET"}]})",
         R"(object 7.building.events.slots[].event: no catalog events entry "CABARET")", false},
        {"actors a number", "/building/events", R"({"slots": [{"actors": 4}, {}, {}]})",
         "object 7.building.events.slots[].actors: not a list", false},
        {"price a text", "/building/events", R"({"slots": [{}, {}, {"price": "free"}]})",
         "object 7.building.events.slots[].price: not a float", false},
    };
    Building& bar = Bar();
    const nlohmann::json good = Saved(bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json entry = good;
        entry[nlohmann::json::json_pointer(c.path)] = nlohmann::json::parse(c.value);
        Building& loaded = world_.Make("bar", 40, 40);
        loaded.SetServePoint(bar.serve_point);
        loaded.queue_direction = bar.queue_direction;
        // The target starts with a queue and a thought of its own, both for guest 700, so that a
        // refusal which still altered something would be seen.
        loaded.CreateQueue();
        loaded.queue->Enqueue(700, 2, false);
        loaded.AddThought(u"kept", 700);
        // The address shows whether the queue object itself was replaced, which equal contents
        // alone would not tell.
        BuildingQueue* queue = loaded.queue.get();
        EXPECT_EQ(Load(entry, loaded), c.error);
        EXPECT_EQ(calls_, c.thoughts_handed_on ? std::vector<std::string>{"thoughts"} : std::vector<std::string>{});
        EXPECT_EQ(loaded.queue.get(), queue);
        EXPECT_THAT(loaded.queue->guests(), ElementsAre(700));
        // Three and not four: restored thoughts replace the old one. One means the kept thought is
        // still there.
        EXPECT_EQ(loaded.thoughts.size(), c.thoughts_handed_on ? 3u : 1u);
        EXPECT_EQ(loaded.events, nullptr);
    }
    // An error earlier in the entry keeps every sub-record from the building.
    Building& loaded = world_.Make("bar", 40, 40);
    std::string error;
    calls_.clear();
    object::ObjectStateReader reader("object 7", good, read_context_, callbacks_, error);
    // The entry is undamaged, so the earlier error alone keeps the readers quiet. Load cannot be
    // used here, because the failure has to come between making the reader and the first read.
    reader.Fail("building.age", "not an integer");
    ReadBuildingEvents(reader, "building.events", loaded);
    ReadBuildingThoughts(reader, "building.thoughts", loaded);
    ReadBuildingQueue(reader, "building.queue", loaded);
    EXPECT_EQ(error, "object 7.building.age: not an integer");
    EXPECT_TRUE(calls_.empty());
}

// The queue's tail and standing points, which the loader puts on the
// rebuilt queue, refuse damaged values and change nothing then.
TEST_F(BuildingSavedRecordsTest, DamagedQueuePlacesAreRefused) {
    struct Case {
        const char* what;
        const char* path;
        const char* value;
        const char* error;
    };
    // Paths start at the queue record here, not at the entry. Five points are one more than a
    // limit of 3 allows, which is 3 + 1 = 4.
    const Case cases[] = {
        {"tail a text", "/tail/x", R"("here")", "building queue.tail.x: not a float"},
        {"points too many", "/points", R"([{}, {}, {}, {}, {}])", "building queue.points: not a list of at most 4"},
        {"point not an object", "/points/1", "7", "building queue.points: not an object"},
        {"point y a list", "/points/0/y", "[1]", "building queue.points[].y: not a float"},
    };
    Building& bar = Bar();
    const nlohmann::json good = Saved(bar)["building"]["queue"];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json record = good;
        record[nlohmann::json::json_pointer(c.path)] = nlohmann::json::parse(c.value);
        // Both are copied before the call, since a reference would follow a change and then
        // compare equal to itself.
        const QueuePoint tail = bar.queue->tail();
        const std::vector<QueuePoint> points = bar.queue->points();
        std::string error;
        EXPECT_FALSE(bar.queue->ApplySavedPlaces(record, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(bar.queue->tail(), tail);
        EXPECT_EQ(bar.queue->points(), points);
    }
}

}  // namespace
}  // namespace tdm::building
