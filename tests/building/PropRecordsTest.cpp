// The save records of props: the static record, scenery and tables. A
// round trip through the stored form of a save document, the records'
// defaults taken from the save schema, the faulty entries of
// tests/fixtures/prop_records.py with their exact errors and the scenery
// load callbacks they reach, and the edges of each record's form.
//
// The objects live in the scenery's test world with the buildings' and the
// tables' test catalogues; fresh objects for reading come from the classes'
// own factories, outside the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/BuildingQueue.h"
#include "building/BuildingTransferRecords.h"
#include "building/Scenery.h"
#include "building/Table.h"
#include "building/fakes/SceneryTestWorld.h"
#include "building/fakes/TableFakes.h"
#include "foundation/GameRandom.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/Log.h"
#include "object/Manager.h"
#include "object/TileFlags.h"
#include "object/ObjectEntries.h"
#include "object/SavedObjectsHarness.h"
#include "object/SavedRecordChecks.h"
#include "save/SaveForms.h"
#include "support/TestSupport.h"

namespace tdm::building {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

using object::test::ExpectPythonVerdicts;

// The tests that read stored documents fill them from this one registry before unpacking, so the
// defaults they load with are the harness's own schemas.
const json_schema::Registry& Schemas() { return object::test::ObjectListSchemas(); }

// Spreads k over the fields so that nearly each one differs and a swapped or dropped member shows
// in the written text. With k = 5 the state is 1.25, 1, 15, 2, 5, 5, 1, 1, 0, 0; with k = 4 it is
// 1.0, 0, 14, 1, 4, 4, 0, 0, 0, 1. The ninth member stays 0 for any k.
void SetSpriteState(object::SpriteInstance* instance, std::int32_t k) {
    instance->SetAnimationState({0.25f * static_cast<float>(k), k % 4, 10u + static_cast<std::uint32_t>(k), k % 3,
                                 k, k % 8, k % 4, std::uint8_t(k % 2), std::uint8_t(0), std::uint8_t(k % 3 == 1)});
}

// Fixture for one cycle: Fresh makes an object, Write turns it into an entry, FreshFor makes an
// empty twin from that entry and Read fills it. Callbacks that reach outside the record append a
// name and an id to calls_, so a test can compare both which ones ran and in what order.
class PropRecordsTest : public ::testing::Test {
protected:
    PropRecordsTest() : world_(fakes::MakeSceneryAndBuildingCatalog()) {
        fakes::AddTableDefinitions(*world_.params);
        InstallTableClass();
        // Replaces the sprite callback that MakeCallbacks supplied, so loaded objects draw their
        // sprites from the same bank the tests use when they give an object a sprite by hand.
        callbacks_.new_sprite = [this](std::string_view name) -> object::SpriteInstance* {
            return world_.objects.sprite_bank.NewInstance(name);
        };
        callbacks_.select_scenery_behaviour = [this](Scenery& s) { calls_.push_back("behaviour " + std::to_string(s.id)); };
        callbacks_.register_footprint = [this](Scenery& s) { calls_.push_back("footprint " + std::to_string(s.id)); };
        // A building's sub-records rebuild it as the live load does.
        callbacks_.restore_building_events = [this](Building& b, const world_save::BuildingEventsJson& events) {
            calls_.push_back("events " + std::to_string(b.id));
            std::string error;
            // The callback returns nothing to the reader, so a refused restore is reported here,
            // with its text, instead of through the error that Read returns.
            EXPECT_TRUE(b.RestoreEvents(events, &error)) << error;
        };
        callbacks_.restore_building_thoughts = [this](Building& b,
                                                      const std::vector<world_save::BuildingThoughtJson>& thoughts) {
            calls_.push_back("thoughts " + std::to_string(b.id));
            b.RestoreThoughts(thoughts);
        };
        // Restores the queue without its final places; the buildings' round trip adds those
        // through ApplySavedPlaces once all its objects have been read.
        callbacks_.restore_building_queue = [this](Building& b, const world_save::BuildingQueueJson& queue) {
            calls_.push_back("queue " + std::to_string(b.id));
            std::string error;
            EXPECT_TRUE(b.RestoreQueue(queue, error)) << error;
        };
        // The events catalogue's keys, compared exactly.
        const content::WorldParams* params = world_.params.get();
        // An index outside the catalogue gives an empty key instead of reading past the vector.
        // The lambda keeps a plain pointer into world_.params, so the catalogue must not be
        // replaced after construction.
        write_context_.event_key = [params](std::int32_t index) {
            return index >= 0 && static_cast<std::size_t>(index) < params->events.size()
                       ? params->events[static_cast<std::size_t>(index)].key
                       : std::string();
        };
        // The inverse of event_key: the position of the first equal key, or -1 when there is none.
        // The building faults rely on that -1 to get the "no catalog events entry" error.
        read_context_.event_index = [params](std::string_view key) {
            for (std::size_t i = 0; i < params->events.size(); ++i) {
                if (params->events[i].key == key) {
                    return static_cast<std::int32_t>(i);
                }
            }
            return -1;
        };
    }

    // An object of the class made by its factory, outside the manager.
    template <typename T = object::Base>
    T& Fresh(std::uint8_t class_id, const std::string& name, std::int32_t id) {
        // The vector owns the object through a unique_ptr, so references returned earlier stay
        // valid when it grows. Ids need not be unique here: the tests make several objects with id
        // 7 or 30, as nothing enters them in the manager.
        objects_.push_back(object::GetObjectFactory(class_id)(name.c_str()));
        object::Base& object = *objects_.back();
        object.type = class_id;
        object.id = id;
        // Casting to a reference throws std::bad_cast if the factory made another class, so a
        // wrong pair of class number and T ends the test at once.
        return dynamic_cast<T&>(object);
    }

    // ReadObject fills an object that already exists, so class and name have to be taken from the
    // entry first. The id is passed separately, which lets a test choose the number that appears
    // in the error texts.
    object::Base& FreshFor(const json& entry, std::int32_t id) {
        std::uint8_t class_id = 0;
        std::string name;
        std::string error;
        EXPECT_TRUE(object::ReadObjectIdentity(entry, read_context_, class_id, name, error)) << error;
        return Fresh(class_id, name, id);
    }

    // Uses the write context as it stands at the call, so a test that changes write_context_ must
    // do so before its first Write if both passes are to agree.
    ordered_json Write(const object::Base& object) {
        ordered_json entry;
        std::string error;
        EXPECT_TRUE(object::WriteObject(object, write_context_, entry, error)) << error;
        return entry;
    }

    // Drops the reader's return value and hands back the error text alone; tests take an empty
    // string as success and otherwise compare the exact message.
    std::string Read(const json& entry, object::Base& object) {
        std::string error;
        (void)object::ReadObject(entry, read_context_, callbacks_, object, error);
        return error;
    }

    // Declared before objects_, so it is built first and destroyed last: the objects hold sprites
    // from this world's bank.
    fakes::SceneryTestWorld world_;
    std::vector<std::unique_ptr<object::Base>> objects_;
    world_save::WriteContext write_context_ = object::test::MakeWriteContext();
    world_save::ReadContext read_context_ = object::test::MakeReadContext();
    object::test::SpritePool pool_;
    std::vector<std::string> log_;
    std::vector<std::string> calls_;
    // Initialised from pool_ and log_, so both must stay declared above it; the constructor body
    // then overrides single callbacks.
    world_save::ObjectLoadCallbacks callbacks_ = object::test::MakeCallbacks(pool_, log_);
};

// Gives neighbouring props different flag patterns, so a record that mixes up two flags can't pass
// for all of them. For k = 0 both claims and urgent_repairing are set; k = 2 sets cleaner_claimed
// and called_repairing; k = 3 sets mechanic_claimed, called_cleaning and urgent_cleaning. The x
// position is 64 times k, so 192 for k = 3.
void FillProp(object::Prop& p, std::uint32_t k) {
    p.cleaner_claimed = k % 2 == 0;
    p.mechanic_claimed = k % 3 == 0;
    p.called_cleaning = k % 2 == 1;
    p.called_repairing = k == 2;
    p.urgent_cleaning = k == 3;
    p.urgent_repairing = k % 4 == 0;
    p.SetPositionXYZ(64.0f * static_cast<float>(k), 100.0f, 0.0f);
    p.visible = true;
}

// Writes seven props, packs them as a save does, loads them into fresh objects and writes those
// again. The second text must equal the first, which proves that packing loses nothing the load
// can't put back.
TEST_F(PropRecordsTest, SceneryAndTablesRoundTripThroughTheStoredForm) {
    std::vector<object::Prop*> props;
    // A bench with one guest, a lamp, a bin, a plant made under another name.
    auto& bench = Fresh<Scenery>(1, "BENCH", 201);
    // One taken seat and one empty one, marked -1. The pair checks that the written record keeps
    // the -1 while the stored form drops it.
    bench.attached_guests = {77, -1};
    bench.attached_count = 1;
    bench.free_seat = 1;
    bench.screen_rect = {-1, -20, 40, 60};
    bench.reburn_rect = {1, 2, 3, 4};
    bench.owner_building = -1;
    bench.can_select = true;
    auto& lamp = Fresh<Scenery>(1, "STREETLAMP", 202);
    lamp.lights_on = 19.5f;
    lamp.lights_off = 6.25f;
    lamp.flash_light = true;
    lamp.repair_state = 2;
    auto& bin = Fresh<Scenery>(1, "BIN", 203);
    bin.items = 7;
    bin.vandalised = true;
    bin.pre_vandalism_anim = 3;
    bin.sound_playing = true;
    // The name is overwritten after the factory has run, so the object's name and the name it was
    // made under differ; the record must keep the latter as created_as.
    auto& plant = Fresh<Scenery>(1, "plant", 204);
    std::strcpy(plant.name, "Palm Tree");
    for (Scenery* s : {&bench, &lamp, &bin, &plant}) {
        props.push_back(s);
    }
    // A restaurant table (chair sprites and plates), the fishing seats (neither), a bench seat (chair sprites).
    auto& dinner = Fresh<Furniture>(5, "dinner_table", 205);
    // The lines below index two chairs and two plates directly, so a change in the test catalogue
    // has to stop the test here.
    ASSERT_EQ(dinner.chairs.size(), 2u);
    ASSERT_EQ(dinner.plate_sprites.size(), 2u);
    dinner.chairs[0] = {2, 81, true, true, 1};
    dinner.chairs[1] = {6, -1, false, false, 0};
    dinner.plate_draw = {true, false};
    dinner.draw_waiter = true;
    dinner.waiter_serving = 0;
    dinner.waiter_pos = 2;
    dinner.waiter = 99;
    dinner.waiter_ready = false;
    dinner.rotation = 3;
    dinner.owner_building = 50;
    dinner.guests_added = 4;
    dinner.guests_removed = 2;
    for (std::size_t i = 0; i < 2; ++i) {
        // Chairs get states 1 and 2 and plates 5 and 6, so a chair's sprite state written in a
        // plate's place would change the text.
        SetSpriteState(dinner.chair_sprites[i], static_cast<std::int32_t>(i) + 1);
        SetSpriteState(dinner.plate_sprites[i], static_cast<std::int32_t>(i) + 5);
    }
    auto& fishing = Fresh<Furniture>(5, "FISHBOAT1", 206);
    fishing.serve_table = true;
    fishing.chairs[1].occupier = 82;
    auto& seat = Fresh<Furniture>(5, "bench_seat", 207);
    seat.chairs[0].waiting_for_waiter = true;
    for (Furniture* t : {&dinner, &fishing, &seat}) {
        props.push_back(t);
    }
    // The position in props is also the k of each pattern and the index in the written list: 0 to
    // 3 are the scenery, 4 the dinner table, 5 the fishing seats and 6 the bench seat. Adding a
    // prop in the middle shifts the index checks below and the golden text.
    for (std::size_t i = 0; i < props.size(); ++i) {
        FillProp(*props[i], static_cast<std::uint32_t>(i));
        // SetSpriteState calls through the pointer, so a prop that has no sprite yet must get one
        // first. Sprites that the factory supplied are kept.
        if (props[i]->sprite == nullptr) {
            props[i]->sprite = world_.objects.sprite_bank.NewInstance("body_" + std::to_string(i));
        }
        SetSpriteState(props[i]->sprite, static_cast<std::int32_t>(i));
    }

    ordered_json list = ordered_json::array();
    for (const object::Prop* prop : props) {
        list.push_back(Write(*prop));
    }
    // Taken before packing and compared with the second write at the end. An ordered_json keeps
    // its members in insertion order, so the comparison covers the order of members as well as
    // their values.
    const std::string flat = list.dump();
    tdm::object::test::ExpectGolden("props.json", list.dump(1) + "\n");
    // The record forms at their edges.
    EXPECT_EQ(list[0]["scenery"]["attached_guests"].dump(), "[77,-1]");
    // The left edge of -1 is written as an unsigned 32-bit number: 2^32 - 1 = 4294967295.
    EXPECT_EQ(list[0]["scenery"]["screen_rect"]["left"], 4294967295u);
    EXPECT_EQ(list[3]["created_as"], "plant");
    // The optional parts follow the kind of table: dinner table chairs carry sprites and it has
    // plates, the fishing seats have neither, and the bench seat has no plates. Absent parts are
    // left out of the record, not written as null or empty.
    EXPECT_TRUE(list[4]["table"]["chairs"][0].contains("sprite"));
    EXPECT_EQ(list[4]["table"]["plates"].size(), 2u);
    EXPECT_FALSE(list[5]["table"]["chairs"][0].contains("sprite"));
    EXPECT_FALSE(list[5]["table"].contains("plates"));
    EXPECT_FALSE(list[6]["table"].contains("plates"));

    ordered_json document = {{"objects", list}};
    // Changes the document in place. The document holds a copy of list, so list itself stays in
    // the unpacked form.
    save::PackMapCellState(document);
    const ordered_json& stored = document["objects"];
    // The packed list drops the trailing -1, so the equality with flat below holds only if
    // unpacking restores it.
    EXPECT_EQ(stored[0]["scenery"]["attached_guests"].dump(), "[77]");
    EXPECT_EQ(object::test::ValidateObjectList(json::parse(stored.dump())), std::vector<std::string>{});
    ExpectPythonVerdicts({stored.dump(1)}, {"valid"});
    json loaded = json::parse(document.dump());
    // Defaults go in while the document is still in the stored form that the schemas describe;
    // unpacking comes after and gives the reader the form that Write produces.
    save::ApplySchemaDefaults(loaded, Schemas());
    save::UnpackMapCellState(loaded);

    ordered_json again = ordered_json::array();
    calls_.clear();
    for (const json& entry : loaded["objects"]) {
        object::Base& fresh = FreshFor(entry, entry["id"].get<std::int32_t>());
        ASSERT_EQ(Read(entry, fresh), "") << entry["type"];
        again.push_back(Write(fresh));
    }
    EXPECT_EQ(again.dump(), flat);
    // Scenery alone reaches these two callbacks, behaviour before footprint for each object; the
    // three tables in the same list add no call.
    EXPECT_EQ(calls_, (std::vector<std::string>{"behaviour 201", "footprint 201", "behaviour 202", "footprint 202",
                                                "behaviour 203", "footprint 203", "behaviour 204", "footprint 204"}));
}

// Empty records read as the schema's defaults; python3 compares every
// member with a default with the schema text.
TEST_F(PropRecordsTest, EmptyRecordsReadAsTheSchemaDefaults) {
    // Each entry states just id, kind, type and a sprite name, so the remaining members have to be
    // filled in before the read. The ids run 60, 61, 62.
    json document = {{"objects", json::array()}};
    const std::pair<std::uint8_t, const char*> kinds[] = {{1, "bench"}, {5, "dinner_table"}, {5, "fishboat1"}};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        document["objects"].push_back({{"id", 60 + i},
                                       {"kind", object::KindName(kinds[i].first)},
                                       {"type", kinds[i].second},
                                       {"base", {{"sprite", "body"}}}});
    }
    save::ApplySchemaDefaults(document, Schemas());
    save::UnpackMapCellState(document);
    ordered_json written = {{"objects", ordered_json::array()}};
    for (const json& entry : document["objects"]) {
        object::Base& object = FreshFor(entry, entry["id"].get<std::int32_t>());
        ASSERT_EQ(Read(entry, object), "") << entry.dump();
        written["objects"].push_back(Write(object));
    }
    // The script is given the stored form, so the written entries are packed before their records
    // are taken out.
    save::PackMapCellState(written);
    std::string cases;
    std::vector<std::string> answers;
    for (const ordered_json& entry : written["objects"]) {
        // Each record present becomes one input line, such as "scenery_state {...}", and one
        // expected "ok". Records that a kind doesn't have are skipped, which keeps the two lists
        // the same length.
        for (const char* record : {"static", "scenery", "table"}) {
            if (entry.contains(record)) {
                cases += std::string(record) + "_state " + entry[record].dump() + "\n";
                answers.push_back("ok");
            }
        }
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_RECORD_DEFAULTS_SCRIPT, TDM_SCHEMA_SOURCE_DIR}, cases, answers,
                                    "record");
}

// Runs each fixture case at the stage it names. Schema cases are only validated, here and in
// python3, and never reach an object; the others skip validation and go straight to the reader.
TEST_F(PropRecordsTest, FaultyEntriesGiveTheirErrors) {
    const json cases = json::parse(tdm::test::ReadFileBytes(TDM_PROP_RECORD_CASES));
    // A fixture that is empty or cut short would pass the loop without testing much, so a minimum
    // number of cases is required.
    ASSERT_GT(cases.size(), 15u);
    std::vector<std::string> lists;
    for (const json& c : cases) {
        const std::string name = c["name"];
        if (c["stage"] == "schema") {
            const json list = json::array({c["entry"]});
            const std::vector<std::string> messages = object::test::ValidateObjectList(list);
            ASSERT_FALSE(messages.empty()) << name;
            // Only the first message is checked, and only its start, because the rest of the text
            // is the validator's wording and not part of the case.
            EXPECT_TRUE(messages[0].starts_with(c["pointer"].get<std::string>())) << name << ": " << messages[0];
            lists.push_back(list.dump());
            continue;
        }
        // Id 7 is fixed because the expected error texts and the call names built below contain
        // it.
        object::Base& object = FreshFor(c["entry"], 7);
        // Cleared before the read so that the flag shows afterwards how far it got: the case's
        // base_read says whether it must have become true, even where the read ended in an error.
        object.visible = false;
        calls_.clear();
        EXPECT_EQ(Read(c["entry"], object), c["error"].get<std::string>()) << name;
        EXPECT_EQ(object.visible, c["base_read"].get<bool>()) << name;
        // Cases without this member make no claim about callbacks; an empty list, by contrast,
        // demands that none ran.
        if (c.contains("calls")) {
            std::vector<std::string> expected;
            for (const json& call : c["calls"]) {
                expected.push_back(call.get<std::string>() + " 7");
            }
            EXPECT_EQ(calls_, expected) << name;
        }
    }
    ExpectPythonVerdicts(lists, std::vector<std::string>(lists.size(), "invalid"));
}

// Covers values and lengths that the round trip of well-formed objects doesn't reach.
TEST_F(PropRecordsTest, RecordFormEdges) {
    // A negative screen coordinate survives as its 32-bit pattern.
    auto& bench = Fresh<Scenery>(1, "BENCH", 30);
    bench.screen_rect = {-1, -2, 3, 4};
    const ordered_json entry = Write(bench);
    EXPECT_EQ(entry["scenery"]["screen_rect"].dump(), R"({"left":4294967295,"top":4294967294,"right":3,"bottom":4})");
    auto& back = Fresh<Scenery>(1, "BENCH", 30);
    ASSERT_EQ(Read(json::parse(entry.dump()), back), "");
    EXPECT_EQ(back.screen_rect, (object::ScreenRect{-1, -2, 3, 4}));
    // Fewer chairs than the table has load empty; a missing plate draws nothing.
    auto& table = Fresh<Furniture>(5, "dinner_table", 31);
    // The second chair and plate get non-default values before their entries are removed, so the
    // defaults seen after loading can't be leftovers of a written record.
    table.chairs[1] = {6, 55, true, true, 3};
    table.plate_draw = {true, true};
    json saved = json::parse(Write(table).dump());
    // Erasing index 1 leaves one entry for a table of two. The read must still succeed and treat
    // the missing tail as empty instead of refusing the length.
    saved["table"]["chairs"].erase(1);
    saved["table"]["plates"].erase(1);
    auto& loaded = Fresh<Furniture>(5, "dinner_table", 31);
    ASSERT_EQ(Read(saved, loaded), "");
    EXPECT_EQ(loaded.chairs[1].occupier, 0);
    EXPECT_FALSE(loaded.chairs[1].seated);
    EXPECT_EQ(loaded.chairs[1].dir, 0);
    EXPECT_EQ(loaded.plate_draw, (std::vector<bool>{true, false}));
    EXPECT_EQ(loaded.chair_sprites[1]->AnimationState(), object::SpriteAnimationState{});
}

// A bar with a beer, queued guests and thoughts, a stage with a running
// show and a building under construction: written, packed, validated,
// unpacked, read into fresh buildings and written again.
TEST_F(PropRecordsTest, BuildingsRoundTripThroughTheStoredForm) {
    foundation::GameSrand(1);  // a new building draws its light hours
    // Exactly the three guests queued below, so the queue is saved at its limit.
    world_.params->buildings[fakes::kBar].max_queue = 3;
    auto& bar = Fresh<Building>(2, "bar", 301);
    bar.SetPositionXYZ(1024.0f, 2048.0f, 0.0f);
    bar.SetServePoint({1024.0f, 2048.0f, 0.0f});
    bar.queue_direction = {16.0f, 16.0f, 0.0f};
    // Marks the cells along the queue's direction as path before the queue is created: the points
    // run from (1040, 2064) to (1152, 2176), each 16 further on both axes.
    for (int i = 1; i <= 8; ++i) {
        world_.objects.grid->GetCellAtPoint(1024.0f + 16.0f * i, 2048.0f + 16.0f * i).flags = object::tile_flags::kPath;
    }
    bar.CreateQueue();
    bar.queue->Enqueue(501, 1, true);
    bar.queue->Enqueue(502, 0, true);
    bar.queue->Enqueue(503, 2, true);
    bar.AddThought(u"cold beer", 501);
    // A letter outside ASCII checks the way from UTF-16 in the game to UTF-8 in JSON and back.
    bar.AddThought(u"caf\u00e9", 502);
    bar.beer = 0;
    // The empty middle slot must survive: packing may cut the unused tail of the ten slots but not
    // the 0 between 5 and 7, or the third worker would move to another slot.
    bar.staff = {5, 0, 7};
    bar.staff_busy = {true, false, true};
    bar.male_staff = 2;
    bar.female_staff = 1;
    // These fractions are exact in binary, so the equality checks after loading need no tolerance.
    bar.commodity_intensity = {{{0.5f, 0.25f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.75f, 0.125f}}};
    bar.commodity_price[0] = 3.5f;
    bar.open_status = kOpen;
    bar.repair_state = 2;
    bar.screen_rect = {-4, -8, 100, 120};
    bar.profit_history[0] = 12.5f;
    auto& stage = Fresh<Building>(2, "stage", 302);
    stage.CreateEvents();
    stage.events->SetSlotEvent(1, fakes::kCabaretEvent);
    stage.events->slots[1].performers = {900, 901};
    stage.events->slots[1].performer_count = 2;
    stage.events->running = true;
    stage.open_status = kClosed;
    auto& site = Fresh<Building>(2, "bar", 303);
    site.burn = false;
    site.lounger_count = 2;
    site.loungers[0] = 401;
    site.loungers[1] = 402;
    // Set before the first Write and left in place, so the second pass asks the same question and
    // both texts agree that only building 303 is under construction.
    write_context_.is_under_construction = [](std::int32_t id) { return id == 303; };
    std::vector<Building*> buildings = {&bar, &stage, &site};
    for (Building* b : buildings) {
        b->visible = true;
        if (b->sprite == nullptr) {
            b->sprite = world_.objects.sprite_bank.NewInstance("body");
        }
    }

    ordered_json list = ordered_json::array();
    for (const Building* b : buildings) {
        list.push_back(Write(*b));
    }
    const std::string flat = list.dump();
    tdm::object::test::ExpectGolden("buildings.json", list.dump(1) + "\n");
    EXPECT_EQ(list[0]["building"]["beer"], "lager");
    EXPECT_EQ(list[1]["building"]["open_status"], "closed");
    EXPECT_EQ(list[0]["building"]["repair_state"], "very_worn");
    EXPECT_TRUE(list[2]["building"]["under_construction"].get<bool>());
    EXPECT_FALSE(list[0]["building"].contains("events"));
    EXPECT_TRUE(list[1]["building"].contains("events"));
    EXPECT_EQ(list[1]["building"]["thoughts"], ordered_json::array());

    ordered_json document = {{"objects", list}};
    save::PackMapCellState(document);
    const ordered_json& stored = document["objects"];
    // Packing joins the two parallel staff lists into one list of id and busy pairs and stops
    // after the last used slot: 3 entries out of 10. Unpacking must bring it back to 10, as
    // checked below.
    EXPECT_EQ(stored[0]["building"]["staff"].dump(), R"([{"id":5,"busy":1},{"id":0,"busy":0},{"id":7,"busy":1}])");
    EXPECT_EQ(stored[0]["building"]["commodities"].size(), 5u);
    EXPECT_EQ(object::test::ValidateObjectList(json::parse(stored.dump())), std::vector<std::string>{});
    ExpectPythonVerdicts({stored.dump(1)}, {"valid"});
    json loaded = json::parse(document.dump());
    save::ApplySchemaDefaults(loaded, Schemas());
    save::UnpackMapCellState(loaded);
    EXPECT_EQ(loaded["objects"][0]["building"]["staff"].size(), 10u);

    // Loaded at 14:00, inside the running show's slot, where a fresh set-up
    // of the slots would be too: the current slot stays and no line is logged.
    std::vector<std::string> lines;
    foundation::SetLogRawHook([&lines](const char* message) { lines.emplace_back(message); });
    world_.objects.world.day_time = 14.0f;
    ordered_json again = ordered_json::array();
    std::vector<Building*> fresh;
    calls_.clear();
    for (const json& entry : loaded["objects"]) {
        auto& b = dynamic_cast<Building&>(FreshFor(entry, entry["id"].get<std::int32_t>()));
        // Cleared so that a true value after the read has to come from the load and not from the
        // constructor.
        b.burn = false;
        ASSERT_EQ(Read(entry, b), "") << entry["type"];
        fresh.push_back(&b);
    }
    // After every object, the loader puts the queues' tails and points on.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const json& entry = loaded["objects"][i];
        if (entry["building"].contains("queue")) {
            std::string error;
            // Applied in a second loop, after all objects exist, and before the building is
            // written again, since the first text was taken from a queue with its places complete.
            ASSERT_TRUE(fresh[i]->queue->ApplySavedPlaces(entry["building"]["queue"], error)) << error;
        }
        again.push_back(Write(*fresh[i]));
    }
    EXPECT_EQ(again.dump(), flat);
    // The order is part of the check: thoughts before queue, events before thoughts. A building
    // without an events or queue record makes no such call, while an empty list of thoughts still
    // does.
    EXPECT_EQ(calls_, (std::vector<std::string>{"thoughts 301", "queue 301", "events 302", "thoughts 302",
                                                "thoughts 303"}));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("building events: restored slot"); }),
              0);
    // Loaded earlier in the day, before the first show: the set-up slot
    // moves to the running show's, and the line says so.
    world_.objects.world.day_time = 7.5f;
    auto& early = dynamic_cast<Building&>(FreshFor(loaded["objects"][1], 302));
    ASSERT_EQ(Read(loaded["objects"][1], early), "");
    EXPECT_EQ(early.events->current_slot, 1);
    // The whole list is compared, so this also shows that no other line was logged since the hook
    // was set, including during the reads at 14:00.
    EXPECT_EQ(lines, std::vector<std::string>{"building events: restored slot index 0 -> 1"});
    foundation::SetLogRawHook(nullptr);
    EXPECT_EQ(fresh[0]->staff[2], 7);
    EXPECT_EQ(fresh[0]->staff[9], 0);
    EXPECT_EQ(fresh[0]->commodity_intensity[4], (content::FloatPair{0.75f, 0.125f}));
    ASSERT_NE(fresh[0]->queue, nullptr);
    EXPECT_EQ(fresh[0]->queue->guests().size(), 3u);
    ASSERT_NE(fresh[1]->events, nullptr);
    EXPECT_TRUE(fresh[1]->events->running);
    // The burn flag: neither construction flag and no limbo burns the building in.
    EXPECT_TRUE(fresh[0]->burn);
    EXPECT_FALSE(fresh[2]->burn);
}

// The burn rule of the construction flags, and the building record's faults.
TEST_F(PropRecordsTest, BuildingBurnAndFaults) {
    auto& bar = Fresh<Building>(2, "bar", 7);
    // The thought gives the pointer /building/thoughts/0/text something to overwrite, and gives
    // the last part of the test a thought that could wrongly be restored.
    bar.AddThought(u"cold", 501);
    const json good = json::parse(Write(bar).dump());
    struct Burn {
        bool construction;
        bool demolition;
        bool limbo;
        bool stored;
        bool expected;
    };
    // The stored burn value counts only when at least one of the three flags is set. With all
    // three false a stored false still loads as true, as in the first row; construction with a
    // stored false stays false, and with a stored true stays true.
    for (const Burn c : {Burn{false, false, false, false, true}, Burn{true, false, false, false, false},
                         Burn{false, true, false, true, true}, Burn{false, false, true, false, false},
                         Burn{true, false, false, true, true}}) {
        json entry = good;
        entry["building"]["under_construction"] = c.construction;
        entry["building"]["under_demolition"] = c.demolition;
        entry["building"]["burn_limbo"] = c.limbo;
        entry["building"]["burn"] = c.stored;
        auto& b = Fresh<Building>(2, "bar", 7);
        ASSERT_EQ(Read(entry, b), "");
        EXPECT_EQ(b.burn, c.expected) << c.construction << c.demolition << c.limbo << c.stored;
    }
    // The value is JSON text put in at the pointer, and the error is the complete message the read
    // must give.
    struct Fault {
        const char* pointer;
        const char* value;
        const char* error;
    };
    // Each row breaks one rule of the record: an unknown key, a wrong list length, a wrong type or
    // a number out of range, such as 300 where a byte ends at 255. The queue row has 2 guests but
    // 3 commodities, so the lists disagree although both fit in max_length 3.
    const Fault faults[] = {
        {"/building/beer", R"("stout")", R"(object 7.building.beer: no catalog beers entry "stout")"},
        {"/building/open_status", R"("ajar")", "object 7.building.open_status: no state ajar"},
        {"/building/staff", "[1, 2]", "object 7.building.staff: not a list of 10"},
        {"/building/commodity_price", "[1, 2, 3, 4, 5, 6]", "object 7.building.commodity_price: not a list of 5"},
        {"/building/screen_rect", "7", "object 7.building.screen_rect: not a rectangle"},
        {"/building/events", R"({"slots": [{}, {}]})", "object 7.building.events.slots: not a list of 3"},
        {"/building/events", R"({"active": 300})", "object 7.building.events.active: not a byte"},
        {"/building/thoughts/0/text", R"("a\u0000b")", "object 7.building.thoughts: text with a terminator inside"},
        {"/building/events", R"({"slots": [{}, {"event": "CABARET"}, {}]})",
         R"(object 7.building.events.slots[].event: no catalog events entry "CABARET")"},
        {"/building/queue", R"({"max_length": 3, "guests": [1, 2], "commodities": [0, 0, 1]})",
         "object 7.building.queue: 2 guests, 3 commodities for max_length 3"},
        {"/static/grid_w", "300", "object 7.static.grid_w: not a byte"},
    };
    for (const Fault& f : faults) {
        json entry = good;
        // Indexing with a pointer creates a missing member, so a row can also add a record, such
        // as events, that the plain bar doesn't have. Each row starts from a new copy of the good
        // entry.
        entry[json::json_pointer(f.pointer)] = json::parse(f.value);
        auto& b = Fresh<Building>(2, "bar", 7);
        EXPECT_EQ(Read(entry, b), f.error) << f.pointer << " " << f.value;
    }
    // An earlier fault keeps the thoughts from the building.
    json entry = good;
    // The entry still holds its valid thought, so the empty list and the empty calls_ below show
    // that the sub-records are held back once a plain member has failed.
    entry["building"]["age"] = "old";
    auto& b = Fresh<Building>(2, "bar", 7);
    calls_.clear();
    EXPECT_EQ(Read(entry, b), "object 7.building.age: not an integer");
    EXPECT_TRUE(b.thoughts.empty());
    EXPECT_TRUE(calls_.empty());
}

}  // namespace
}  // namespace tdm::building
