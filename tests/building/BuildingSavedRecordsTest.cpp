// A building's show slots, thoughts and queue written into its saved record
// and rebuilt from it, and the damaged records that are refused with one
// line while the building keeps what it had.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "building/fakes/BuildingCatalog.h"
#include "building/fakes/BuildingTestWorld.h"
#include "object/Grid.h"
#include "object/TileFlags.h"

namespace tdm::building {
namespace {

using ::testing::ElementsAre;

class BuildingSavedRecordsTest : public ::testing::Test {
protected:
    BuildingSavedRecordsTest() {
        world_.params->buildings[fakes::kBar].max_queue = 3;
        world_.params->events[fakes::kCabaretEvent].available = 1;
    }

    // A working bar with a queue of two along a path, tail moved, and three thoughts.
    Building& Bar() {
        Building& bar = world_.Make("bar", 20, 20);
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
        bar.AddThought(u"", 503);
        return bar;
    }

    static nlohmann::json Saved(const Building& building) {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        building.WriteSavedRecords(record);
        return nlohmann::json::parse(record.dump());  // as a document would carry it
    }

    fakes::BuildingTestWorld world_;
};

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
    EXPECT_FALSE(saved_bar.contains("events"));
    EXPECT_EQ(saved_stage.at("thoughts"), nlohmann::json::array());
    EXPECT_EQ(saved_stage.at("events").at("slots").at(1).at("event"), "cabaret");
    EXPECT_TRUE(saved_stage.at("events").at("slots").at(0).at("event").is_null());

    Building& loaded = world_.Make("bar", 40, 40);
    loaded.SetServePoint(bar.serve_point);
    loaded.queue_direction = bar.queue_direction;
    std::string error;
    ASSERT_TRUE(loaded.RestoreSavedRecords(saved_bar, error)) << error;
    ASSERT_NE(loaded.queue, nullptr);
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

    Building& other_stage = world_.Make("stage", 50, 50);
    ASSERT_TRUE(other_stage.RestoreSavedRecords(saved_stage, error)) << error;
    ASSERT_NE(other_stage.events, nullptr);
    EXPECT_TRUE(other_stage.events->running);
    EXPECT_EQ(other_stage.events->slots[1].event_id, fakes::kCabaretEvent);
    EXPECT_EQ(other_stage.events->slots[1].price, 6.5f);
    EXPECT_THAT(other_stage.events->slots[1].performers, ElementsAre(900, 901));
    EXPECT_THAT(other_stage.events->slots[2].audience, ElementsAre(502));
    EXPECT_EQ(Saved(other_stage), saved_stage);

    // Missing members keep what the building has.
    ASSERT_TRUE(loaded.RestoreSavedRecords(nlohmann::json::object(), error)) << error;
    EXPECT_THAT(loaded.queue->guests(), ElementsAre(501, 502));
    EXPECT_EQ(loaded.thoughts.size(), 3u);
}

// Each damaged member is refused with its own line; the building keeps its
// queue, thoughts and show slots, also those read before the bad member.
TEST_F(BuildingSavedRecordsTest, DamagedRecordsAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        const char* path;   // the member replaced, as a JSON pointer
        const char* value;  // its new JSON text
        const char* error;
    };
    const Case cases[] = {
        {"record a list", "", "[]", "building: not an object"},
        {"queue a number", "/queue", "3", "building queue.section is not an object"},
        {"queue lists differ", "/queue/commodities", "[1]", "building queue: 2 guests, 1 commodities for max_length 3"},
        {"tail a text", "/queue/tail/x", R"("here")", "building queue.tail.x: not a float"},
        {"points too many", "/queue/points", R"([{}, {}, {}, {}, {}])", "building queue.points: not a list of at most 4"},
        {"point not an object", "/queue/points/1", "7", "building queue.points: not an object"},
        {"point y a list", "/queue/points/0/y", "[1]", "building queue.points[].y: not a float"},
        {"thoughts an object", "/thoughts", "{}", "building.thoughts: not a list"},
        {"thought text a number", "/thoughts/0/text", "12", "building.thoughts: not an object with a text"},
        {"thought with a terminator", "/thoughts/1/text", R"("a\u0000b")", "building.thoughts: text with a terminator inside"},
        {"thought object a float", "/thoughts/2/object", "1.5", "building.thoughts[].object: not an integer"},
        {"events a list", "/events", "[]", "building.events: not an object"},
        {"events of two slots", "/events", R"({"slots": [{}, {}]})", "building.events.slots: not a list of 3"},
        {"events active 300", "/events", R"({"active": 300})", "building.events.active: not a byte"},
        {"slot not an object", "/events", R"({"slots": [{}, 1, {}]})", "building.events.slots: not an object"},
        {"unknown show", "/events", R"({"slots": [{}, {"event": "tightrope"}, {}]})",
         R"(building.events.slots[].event: no catalog events entry "tightrope")"},
        {"actors a number", "/events", R"({"slots": [{"actors": 4}, {}, {}]})", "building.events.slots[].actors: not a list"},
        {"price a text", "/events", R"({"slots": [{}, {}, {"price": "free"}]})",
         "building.events.slots[].price: not a float"},
    };
    Building& bar = Bar();
    const nlohmann::json good = Saved(bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json record = good;
        if (*c.path == '\0') {
            record = nlohmann::json::parse(c.value);
        } else {
            record[nlohmann::json::json_pointer(c.path)] = nlohmann::json::parse(c.value);
        }
        Building& loaded = world_.Make("bar", 40, 40);
        loaded.SetServePoint(bar.serve_point);
        loaded.queue_direction = bar.queue_direction;
        loaded.CreateQueue();
        loaded.queue->Enqueue(700, 2, false);
        loaded.AddThought(u"kept", 700);
        BuildingQueue* queue = loaded.queue.get();
        std::string error;
        EXPECT_FALSE(loaded.RestoreSavedRecords(record, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(loaded.queue.get(), queue);
        EXPECT_THAT(loaded.queue->guests(), ElementsAre(700));
        ASSERT_EQ(loaded.thoughts.size(), 1u);
        EXPECT_EQ(loaded.thoughts[0]->text, u"kept");
        EXPECT_EQ(loaded.events, nullptr);
    }
}

}  // namespace
}  // namespace tdm::building
