// Object entries of a save document: identity, the base and sprite records,
// attached sprites and class counters, and a round trip of every class
// through text that the save schema accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SavedObjectsHarness.h"
#include "object/ObjectEntries.h"
#include "support/TestSupport.h"

namespace tdm::object {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Gives each test a set of probe record rows, a sprite pool, a callback log and objects to write
// from or read into. Rows live outside the fixture, so they are installed before a test and
// cleared after it; a test may therefore replace a row without affecting the next one.
class ObjectEntriesTest : public ::testing::Test {
protected:
    void SetUp() override { test::InstallProbeRows(); }
    void TearDown() override {
        test::ClearRows();
        for (auto& thing : things_) {
            thing->sprite = nullptr;  // the pool owns the instances
        }
    }

    // The objects are held through unique_ptr, so a returned reference stays valid when the vector
    // grows. The class id is simply stored in type, which lets one helper type stand for every
    // class.
    test::SavedThing& Make(std::uint8_t class_id, std::int32_t id, const char* name = "thing") {
        things_.push_back(std::make_unique<test::SavedThing>(name));
        test::SavedThing& thing = *things_.back();
        thing.type = class_id;
        thing.id = id;
        return thing;
    }

    // Reads an entry into a fresh object of the class; returns the error text.
    std::string Read(const json& entry, std::uint8_t class_id, test::SavedThing** out = nullptr) {
        // The fixed id 7 is why the expected read errors begin with "object 7".
        test::SavedThing& thing = Make(class_id, 7);
        std::string error;
        (void)ReadObject(entry, read_context_, callbacks_, thing, error);
        // The object is handed out even when the read failed, so a test can check how far the
        // reader got.
        if (out != nullptr) {
            *out = &thing;
        }
        return error;
    }

    world_save::WriteContext write_context_ = test::MakeWriteContext();
    world_save::ReadContext read_context_ = test::MakeReadContext();
    test::SpritePool pool_;
    std::vector<std::string> log_;
    // Built from pool_ and log_, so it has to be declared after both. The log collects what the
    // callbacks did, which lets tests see whether and how often one ran.
    world_save::ObjectLoadCallbacks callbacks_ = test::MakeCallbacks(pool_, log_);
    // Declared last and so destroyed first, while the pool with the sprite instances still exists.
    std::vector<std::unique_ptr<test::SavedThing>> things_;
};

TEST_F(ObjectEntriesTest, IdentityMembersByClass) {
    struct Case {
        std::uint8_t class_id;
        const char* name;
        const char* created;
        const char* identity;  // the entry's members before the records, compact
    };
    // created_as is written when the created name makes another key than the type: "Palm Tree"
    // makes palm_tree beside palm and is kept, while "PALM" makes palm and is dropped. The classes
    // other than scenery have "x" as created name and write none. Some classes also need a "class"
    // member, because kind and type alone do not name them: staff Snooty is a waiter. The -0.0 in
    // the position checks that the sign of zero survives.
    const Case cases[] = {
        {1, "palm", "Palm Tree", R"({"id":5,"kind":"scenery","type":"palm","pos":[1.5,0.0,-0.0],"created_as":"palm_tree"})"},
        {1, "palm", "PALM", R"({"id":5,"kind":"scenery","type":"palm","pos":[1.5,0.0,-0.0]})"},
        // A name that is not its own key is kept beside it.
        {1, "Bench-6", "bench",
         R"({"id":5,"kind":"scenery","type":"bench_6","name":"Bench-6","pos":[1.5,0.0,-0.0],"created_as":"bench"})"},
        {19, "Snooty", "x",
         R"({"id":5,"kind":"staff","type":"snooty","name":"Snooty","class":"waiter","pos":[1.5,0.0,-0.0]})"},
        {13, "shark", "x", R"({"id":5,"kind":"animal","type":"shark","pos":[1.5,0.0,-0.0]})"},
        {16, "lifter", "x", R"({"id":5,"kind":"performer","type":"lifter","class":"weightlifter","pos":[1.5,0.0,-0.0]})"},
    };
    for (const Case& c : cases) {
        test::SavedThing& thing = Make(c.class_id, 5, c.name);
        std::strcpy(thing.created, c.created);
        thing.SetPositionXYZ(1.5f, 0.0f, -0.0f);
        thing.sprite = pool_.Make("s");
        ordered_json entry;
        std::string error;
        ASSERT_TRUE(WriteObject(thing, write_context_, entry, error)) << error;
        ordered_json identity = ordered_json::object();
        // ordered_json keeps the order of insertion, so stopping at the first record key leaves
        // exactly the members written before it.
        for (const auto& [key, value] : entry.items()) {
            if (key == "probe" || key == "base" || key == "sprite" || key.ends_with("class_count")) {
                break;
            }
            identity[key] = value;
        }
        // Comparing the dumped text checks the order of the members as well as their values.
        EXPECT_EQ(identity.dump(), c.identity) << c.name;
    }
}

TEST_F(ObjectEntriesTest, WriteFailures) {
    test::SavedThing& building = Make(2, 12);
    building.sprite = pool_.Make("hut");
    // The sixth value is the direction. A building has four, 0 to 3, so 4 is the first one out of
    // range.
    building.sprite->SetAnimationState({0.0f, 0, 18, 0, 0, 4, 0, 0, 0, 0});
    ordered_json entry;
    std::string error;
    EXPECT_FALSE(WriteObject(building, write_context_, entry, error));
    EXPECT_EQ(error, "building 12: building rotation out of range");
    EXPECT_EQ(entry["sprite"]["dir"], 4);  // the entry stays as written
    EXPECT_FALSE(entry.contains("dir"));

    // The same entry is passed in again, so the "dir" that the failed attempt left under "sprite"
    // must be gone too. Direction 3 is written as "w" on the building itself.
    building.sprite->SetAnimationState({0.0f, 0, 18, 0, 0, 3, 0, 0, 0, 0});
    ASSERT_TRUE(WriteObject(building, write_context_, entry, error)) << error;
    EXPECT_EQ(entry["dir"], "w");
    EXPECT_FALSE(entry["sprite"].contains("dir"));
    EXPECT_EQ(entry.back(), "w");

    // The id is printed as unsigned, so -1 appears as 4294967295. Class 21 lies one past the
    // highest class id.
    test::SavedThing& odd = Make(21, -1);
    EXPECT_FALSE(WriteObject(odd, write_context_, entry, error));
    EXPECT_EQ(error, "staff 4294967295: no writer for object type 21");
    // An empty row gives the same error as an unknown class, so a valid class id is not enough;
    // its row has to be filled.
    SetObjectRecordRow(3, {});
    test::SavedThing& guest = Make(3, 17);
    EXPECT_FALSE(WriteObject(guest, write_context_, entry, error));
    EXPECT_EQ(error, "guest 17: no writer for object type 3");

    // A sprite flag above 1 is written true under the sprite record's own label.
    test::SavedThing& lit = Make(13, 17);
    lit.sprite = pool_.Make("guest");
    // The ninth value is the keyline flag. Just 0 and 1 are valid, so 2 is reported as an error,
    // yet the entry still receives true.
    lit.sprite->SetAnimationState({0.0f, 0, 18, 0, 0, 1, 0, 0, 2, 0});
    EXPECT_FALSE(WriteObject(lit, write_context_, entry, error));
    EXPECT_EQ(error, "animal 17.sprite.keyline: bool value 2");
    EXPECT_EQ(entry["sprite"]["keyline"], true);

    // This object gets no sprite. The error names the base record because that is where the
    // sprite's name is written.
    test::SavedThing& bare = Make(6, 8);
    EXPECT_FALSE(WriteObject(bare, write_context_, entry, error));
    EXPECT_EQ(error, "staff 8.base.sprite: no sprite instance");

    ordered_json manager;
    EXPECT_TRUE(WriteObjectManagerSection(41, 1, manager, error));
    EXPECT_EQ(manager.dump(), R"({"next_id":41,"keyline":true})");
    // The manager section follows the same rule for its flag: 1 is written as true and 2 is
    // refused.
    EXPECT_FALSE(WriteObjectManagerSection(41, 2, manager, error));
    EXPECT_EQ(error, "ObjectManager.keyline: bool value 2");
}

TEST_F(ObjectEntriesTest, BaseRecordEdges) {
    const json sprite = {{"start_time", 2.5}, {"anim_type", 3}, {"fps", 12}, {"anim", 2}, {"frame", 5},
                         {"dir", 1},          {"palette", 4},   {"lit", true}, {"keyline", false},
                         {"triggered_sound", true}};
    // A complete, valid entry. The cases below each change one thing in it, so a reported error
    // can come just from that change.
    const json full = {{"id", 7},
                       {"kind", "guest"},
                       {"type", "bob"},
                       {"pos", {1, 2, 3}},
                       {"base",
                        {{"owner", 3},
                         {"state", "STATE_WALK"},
                         {"visible", true},
                         {"draw_offset_x", 4294967292u},
                         {"draw_offset_y", 9},
                         {"sprite", "guest_sprite"},
                         {"debug_break", true},
                         {"select_level", 2}}},
                       {"sprite", sprite}};
    // Besides the error text, a case states how far the reader got, because an object is filled
    // step by step and a failed read leaves it partly set.
    struct Case {
        const char* what;
        json patch;  // merged into the full entry (null members removed)
        const char* error;
        bool placed;          // the position callback ran
        bool reads_past_pos;  // the fields after "pos" were read
    };
    // The placed column shows the order of work. A bad type, name or owner is found before the
    // position callback, so the object is not placed; an unknown state or sprite is found after
    // it, so it is. A "pos" that is not a list of three stops the read at once, while one with a
    // bad element lets the later fields be read. A name must make the same key as the type, so
    // "Bo-b2" fails against "bob".
    const Case cases[] = {
        {"whole", json::object(), "", true, true},
        {"pos of two", {{"pos", {1, 2}}}, "object 7.pos: not an [x, y, z] list", false, false},
        {"pos null", {{"pos", nullptr}}, "object 7.pos: not an [x, y, z] list", false, false},
        {"pos text", {{"pos", {1, "x", 3}}}, "object 7.pos: not a float", false, true},
        {"unknown sprite", {{"base", {{"sprite", "missing"}}}}, "object 7.base.sprite: no sprite missing", true, true},
        {"sprite a number", {{"sprite", 5}}, "object 7.sprite: not an object", true, true},
        {"owner 300", {{"base", {{"owner", 300}}}}, "object 7.base.owner: not a byte", false, true},
        {"unknown state", {{"base", {{"state", "STATE_FLY"}}}}, "object 7.base.state: no state STATE_FLY", true,
         true},
        {"type outside the code page", {{"type", "\u2603"}}, "object 7.type: text outside the pack's code page",
         false, true},
        {"type of 32 bytes", {{"type", std::string(32, 'a')}}, "object 7.type: text of 32 bytes", false, true},
        {"fps a float", {{"sprite", {{"fps", 1.5}}}}, "object 7.fps: not an integer", true, true},
        {"name of another key", {{"name", "Bo-b2"}}, "object 7.name: \"Bo-b2\" does not make the key \"bob\"", false,
         true},
        {"name a number", {{"name", 5}}, "object 7.name: text outside the pack's code page", false, true},
        {"name of 32 bytes", {{"name", std::string(31, 'b') + "!"}}, "object 7.name: text of 32 bytes", false, true},
    };
    for (const Case& c : cases) {
        json entry = full;
        // merge_patch works member by member at every depth, so a patch with just base.owner
        // leaves the rest of the base record in place.
        entry.merge_patch(c.patch);
        // In a merge patch null means remove, and a missing "pos" is valid. The null is put back
        // by hand so that the case tests a null value and not an absent one.
        if (c.patch.contains("pos") && c.patch["pos"].is_null()) {
            entry["pos"] = nullptr;
        }
        test::SavedThing* thing = nullptr;
        log_.clear();
        EXPECT_EQ(Read(entry, 3, &thing), c.error) << c.what;
        EXPECT_EQ(std::find(log_.begin(), log_.end(), "position") != log_.end(), c.placed) << c.what;
        if (!c.reads_past_pos) {
            // The state would be 1 from STATE_WALK if the base record had been read, so 0 shows
            // that it was not.
            EXPECT_EQ(thing->state, 0u) << c.what;
            EXPECT_TRUE(thing->visible) << c.what;  // as constructed
            EXPECT_EQ(thing->sprite, nullptr) << c.what;
        }
    }
    test::SavedThing* thing = nullptr;
    ASSERT_EQ(Read(full, 3, &thing), "");
    EXPECT_STREQ(thing->name, "bob");
    json named = full;
    // "BOB" makes the key "bob", the same as the type, so it is accepted, and the object keeps the
    // name as spelled here and not the key.
    named["name"] = "BOB";
    ASSERT_EQ(Read(named, 3, &thing), "");
    EXPECT_STREQ(thing->name, "BOB");
    EXPECT_EQ(thing->owner, 3);
    EXPECT_EQ(thing->state, 1u);
    // Stored as the unsigned number 4294967292, which is 2^32 - 4, and read back into a signed
    // member as -4.
    EXPECT_EQ(thing->draw_offset_x, -4);
    EXPECT_TRUE(thing->debug_break);
    EXPECT_EQ(thing->select_level, 2);
    EXPECT_EQ(thing->GetPosition(), (WorldPoint{1, 2, 3}));
    ASSERT_NE(thing->sprite, nullptr);
    EXPECT_EQ(thing->sprite->SpriteName(), "guest_sprite");
    EXPECT_EQ(thing->sprite->AnimationState(), (SpriteAnimationState{2.5f, 3, 12, 2, 5, 1, 4, 1, 0, 1}));

    // No "pos": placed at 0, 0, 0. "pos" [1, null, "f32:7fc00000"]: 1, 0 and the quiet NaN bits.
    json entry = full;
    entry.erase("pos");
    ASSERT_EQ(Read(entry, 3, &thing), "");
    EXPECT_EQ(thing->GetPosition(), (WorldPoint{0, 0, 0}));
    entry["pos"] = json::parse(R"([1, null, "f32:7fc00000"])");
    ASSERT_EQ(Read(entry, 3, &thing), "");
    std::uint32_t z = 0;
    // NaN is unequal to itself, so the test compares the bits and not the float.
    std::memcpy(&z, &thing->pos.z, sizeof z);
    EXPECT_EQ(thing->pos.x, 1.0f);
    EXPECT_EQ(thing->pos.y, 0.0f);
    EXPECT_EQ(z, 0x7fc00000u);

    // No "sprite": the whole animation state becomes 0.
    entry.erase("sprite");
    ASSERT_EQ(Read(entry, 3, &thing), "");
    EXPECT_EQ(thing->sprite->AnimationState(), SpriteAnimationState{});

    // An object that already has an instance keeps it whatever the name.
    entry = full;
    entry["base"]["sprite"] = "missing";
    test::SavedThing& kept = Make(3, 7);
    fakes::FakeSpriteInstance* own = pool_.Make("own");
    kept.sprite = own;
    std::string error;
    EXPECT_TRUE(ReadObject(entry, read_context_, callbacks_, kept, error)) << error;
    EXPECT_EQ(kept.sprite, own);
    // The instance was kept, but the entry's animation state was still applied to it: frame 5
    // comes from the sprite record.
    EXPECT_EQ(own->frame, 5);
}

TEST_F(ObjectEntriesTest, ReadObjectFailuresAndBuildingDirection) {
    // Has no "pos", owner, state or other base members than the sprite, so it also shows that a
    // short entry is readable.
    const json hut = {{"id", 7},
                      {"kind", "building"},
                      {"type", "hut"},
                      {"base", {{"sprite", "hut"}}},
                      {"sprite", {{"frame", 1}}}};
    // "s" is direction 2. Null counts as no direction given and leaves 0 without an error. Letters
    // are case-sensitive, so "E" is refused, and so is the plain number 2, although it would be a
    // valid direction.
    const struct {
        json dir;
        const char* error;
        std::int32_t direction;
    } cases[] = {
        {"s", "", 2}, {nullptr, "", 0}, {"x", "object 7.dir: not n, e, s or w", 0},
        {2, "object 7.dir: not n, e, s or w", 0}, {"E", "object 7.dir: not n, e, s or w", 0},
    };
    for (const auto& c : cases) {
        json entry = hut;
        // Plain assignment stores a JSON null here; unlike a merge patch, it does not remove the
        // member.
        entry["dir"] = c.dir;
        test::SavedThing* thing = nullptr;
        EXPECT_EQ(Read(entry, 2, &thing), c.error) << c.dir;
        // Checked for the failing cases too: the sprite already exists when "dir" is read, and a
        // refused value leaves the direction at 0.
        EXPECT_EQ(thing->sprite->AnimationState().direction, c.direction) << c.dir;
    }
    EXPECT_EQ(Read(json(5), 3), "object 7: not an object");
    EXPECT_EQ(Read(json::array({1}), 3), "object 7: not an object");
    EXPECT_EQ(Read(hut, 0), "object 7: no reader for object type 0");
    // This row can write but has no reader, and is reported in the same way as class 0, which has
    // no row.
    SetObjectRecordRow(4, {&test::WriteProbe, nullptr, nullptr});
    EXPECT_EQ(Read(hut, 4), "object 7: no reader for object type 4");
}

TEST_F(ObjectEntriesTest, AttachedSpritesAndClassCounters) {
    // No attached instance: nothing written; an entry without it leaves the slot.
    test::SavedThing& rep = Make(9, 30, "rep");
    rep.sprite = pool_.Make("rep_sprite");
    game::GameContext& game = game::GameContext::Get();
    // Class counters belong to the shared game context and not to the object, so the value set
    // here outlives this test unless it is put back at the end.
    ClassCounter(game, "rep.class_count") = 4;
    ordered_json entry;
    std::string error;
    ASSERT_TRUE(WriteObject(rep, write_context_, entry, error)) << error;
    EXPECT_FALSE(entry["probe"].contains("attached"));
    EXPECT_EQ(entry["rep"]["class_count"], 4);

    test::SavedThing* read = nullptr;
    test::SavedThing& holder = Make(9, 7);
    fakes::FakeSpriteInstance* board = pool_.Make("board");
    holder.attached = board;
    // Going through text turns the ordered document into the plain json type that the reader
    // takes, and tests the form a file would have.
    ASSERT_TRUE(ReadObject(json::parse(entry.dump()), read_context_, callbacks_, holder, error)) << error;
    EXPECT_EQ(holder.attached, board);

    // Attached values of the wrong shape, and a sprite the bank lacks.
    const struct {
        json attached;
        const char* error;
    } cases[] = {
        {5, "object 7.probe.attached: not an object"},
        {{{"sprite", "missing"}}, "object 7.probe.attached: no sprite missing"},
        {{{"sprite", 3}}, "object 7.probe.attached: text outside the pack's code page"},
        {{{"sprite", "board"}, {"lit", 2.5}}, "object 7.lit: not an integer"},
    };
    for (const auto& c : cases) {
        json faulty = json::parse(entry.dump());
        // Replaces or adds the member in a fresh copy of the entry, so one case does not influence
        // the next.
        faulty["probe"]["attached"] = c.attached;
        EXPECT_EQ(Read(faulty, 9, &read), c.error) << c.attached;
    }

    // Two builders carry the same counters; reading each stores them again.
    ClassCounter(game, "builder.class_count") = 2;
    ClassCounter(game, "builder.whistling") = 1;
    // Compares addresses: the nurse and builder labels lead to one and the same counter, so a
    // change through one is seen through the other.
    EXPECT_EQ(&ClassCounter(game, "nurse.class_count"), &ClassCounter(game, "builder.class_count"));
    std::vector<json> builders;
    for (std::int32_t id : {40, 41}) {
        test::SavedThing& builder = Make(10, id, "builder");
        builder.sprite = pool_.Make("builder_sprite");
        ASSERT_TRUE(WriteObject(builder, write_context_, entry, error)) << error;
        EXPECT_EQ(entry["builder"].dump(), R"({"class_count":2,"whistling":1})");
        builders.push_back(json::parse(entry.dump()));
    }
    // Set to 0 so that the 2 found after reading must come from the entries.
    ClassCounter(game, "builder.class_count") = 0;
    log_.clear();
    for (const json& builder : builders) {
        EXPECT_EQ(Read(builder, 10), "");
    }
    // Both entries store the counter, and the second store replaces the first. Adding instead
    // would give 4 for two builders.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "builder.class_count 2"), 2);
    EXPECT_EQ(ClassCounter(game, "builder.class_count"), 2);
    // A failed entry stores no counter.
    json faulty = builders[0];
    // class_count stays valid and just the second counter is broken, so the entry fails partway
    // through its counters.
    faulty["builder"]["whistling"] = "x";
    log_.clear();
    EXPECT_EQ(Read(faulty, 10), "object 7.builder.whistling: not an integer");
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "builder.whistling 1"), 0);
    // Puts the shared counters back to 0, so tests that run later in the same process do not see
    // these values.
    ClassCounter(game, "builder.class_count") = 0;
    ClassCounter(game, "builder.whistling") = 0;
    ClassCounter(game, "rep.class_count") = 0;
}

// Every class id through its probe row: written, dumped, parsed, read into
// fresh objects and written again, byte for byte; the list is valid under
// the save schema and equals the golden file.
TEST_F(ObjectEntriesTest, EveryClassRoundTripsThroughText) {
    // Builds a NaN with its sign bit and some payload bits set. The bits are copied in with memcpy
    // because a float literal cannot express them; the text form has to bring back exactly these
    // bits.
    const float nan_payload = [] {
        const std::uint32_t bits = 0xffc00123u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }();
    // Values that are easily lost in text: negative zero, NaN, infinity and numbers below the
    // smallest normal float, such as 1e-40. The class id modulo 4 picks the row, so each row is
    // used by several classes.
    const float positions[][3] = {
        {0.1f, 2.0f, -0.0f}, {std::numeric_limits<float>::quiet_NaN(), 1e-40f, 3.5f},
        {nan_payload, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min()},
        {16383.75f, -2.5f, 0.0f},
    };
    game::GameContext& game = game::GameContext::Get();
    const char* labels[] = {"builder.class_count", "builder.whistling", "cleaner.class_count",
                            "mechanic.class_count", "rep.class_count", "security.class_count"};
    // The six counters get the distinct values 3 to 8, so a value stored under the wrong label
    // would show.
    for (std::size_t i = 0; i < 6; ++i) {
        ClassCounter(game, labels[i]) = static_cast<std::int32_t>(i) + 3;
    }
    ordered_json list = ordered_json::array();
    std::string error;
    // Members are derived from the class id, so the objects differ from one another and a mix-up
    // changes the text. Ids run from 101 upwards in step with the class.
    for (std::uint8_t class_id = 1; class_id <= kMaxClassId; ++class_id) {
        const std::string name = "thing_" + std::to_string(class_id);
        test::SavedThing& thing = Make(class_id, 100 + class_id, name.c_str());
        // Just the scenery class gets a created name; for the others it is empty.
        std::strcpy(thing.created, class_id == 1 ? "Palm Tree" : "");
        const float* p = positions[class_id % 4];
        thing.SetPositionXYZ(p[0], p[1], p[2]);
        thing.owner = class_id;
        thing.state = class_id % 2 == 0 ? 7u : 12u;
        thing.visible = class_id % 3 != 0;
        thing.draw_offset_x = -class_id;
        thing.draw_offset_y = class_id * 1000;
        thing.debug_break = class_id == 5;
        thing.select_level = class_id % 4;
        // Even classes get a negative number and odd ones the largest 32-bit signed value, so sign
        // and range are both covered.
        thing.probe = class_id % 2 == 0 ? -class_id : 2147483647;
        thing.sprite = pool_.Make("sprite_" + std::to_string(class_id));
        // For class 7 this gives start time 1.75, type 3, 25 frames per second, animation 7, frame
        // 14, direction 3, palette 1, lit and keyline on, and the sound flag off. Modulo 4 keeps
        // the direction within 0 to 3, which the building class needs to be written at all.
        thing.sprite->SetAnimationState({class_id * 0.25f, class_id % 4, 18u + class_id, class_id, 2 * class_id,
                                         class_id % 4, class_id % 3, std::uint8_t(class_id % 2),
                                         std::uint8_t(class_id % 3 == 1), std::uint8_t(class_id > 10)});
        // Every third class carries an attached sprite, so entries with and without one both make
        // the round trip.
        if (class_id % 3 == 0) {
            thing.attached = pool_.Make("board_" + std::to_string(class_id));
            thing.attached->SetAnimationState({-1.5f, 2, 10, 1, 1, 2, 0, 1, 1, 0});
        }
        ordered_json entry;
        ASSERT_TRUE(WriteObject(thing, write_context_, entry, error)) << error;
        list.push_back(std::move(entry));
    }
    // Buildings first, then guests, then the rest, as the document lists them.
    std::stable_sort(list.begin(), list.end(), [](const ordered_json& a, const ordered_json& b) {
        // Buildings rank 0, guests 1 and the rest 2. The sort is stable, so objects of equal rank
        // stay in class order and the text is the same in every run.
        const auto rank = [](const ordered_json& e) { return e["kind"] == "building" ? 0 : e["kind"] == "guest" ? 1 : 2; };
        return rank(a) < rank(b);
    });
    const std::string text = list.dump(1);

    // The plain json type sorts members by key, so the reader gets them in another order than they
    // were written and cannot depend on it.
    const json parsed = json::parse(text);
    SavedObjectList slots;
    // The manager section passed in is empty, so next_id follows from the list: the highest id is
    // 120, which makes 121.
    ASSERT_TRUE(ReadObjectList(json::object(), parsed, read_context_, slots, error)) << error;
    EXPECT_EQ(slots.total, 20u);
    EXPECT_EQ(slots.next_id, 121u);
    // Cleared between writing and reading, so the second text can match just if reading restored
    // the counters.
    for (std::size_t i = 0; i < 6; ++i) {
        ClassCounter(game, labels[i]) = 0;
    }
    ordered_json again = ordered_json::array();
    for (const json& entry : parsed) {
        std::uint8_t class_id = 0;
        std::string created;
        // Comes before the object is made, because its class id is needed to create it.
        ASSERT_TRUE(ReadObjectIdentity(entry, read_context_, class_id, created, error)) << error;
        test::SavedThing& fresh = Make(class_id, entry["id"].get<std::int32_t>(), created.c_str());
        std::strcpy(fresh.created, created.c_str());
        ASSERT_TRUE(ReadObject(entry, read_context_, callbacks_, fresh, error)) << error;
        ordered_json written;
        ASSERT_TRUE(WriteObject(fresh, write_context_, written, error)) << error;
        again.push_back(std::move(written));
    }
    // Compares whole texts, so member order, number format and NaN bits must all come back
    // unchanged.
    EXPECT_EQ(again.dump(1), text);

    test::ExpectGolden("objects_round_trip.json", text + "\n");

    // The schema takes the list and refuses entries of the wrong shape.
    const char* faulty[] = {
        R"([{"id": -1, "kind": "guest", "type": "g"}])",
        R"([{"id": 1, "kind": "monster", "type": "g"}])",
        R"([{"id": 1, "kind": "guest", "type": "G"}])",
        R"([{"id": 1, "kind": "guest", "type": "g", "pos": [1, 2]}])",
        R"([{"id": 1, "kind": "guest", "type": "g", "sprite": {"lit": 1}}])",
        R"([{"id": 1, "kind": "guest", "type": "g", "base": {"sprite": "s", "extra": 1}}])",
        R"([{"id": 1, "kind": "guest", "type": "g", "pos": [1, 2, "f32:xyz"]}])",
        R"([{"id": 1, "kind": "guest", "type": "g", "guest": 5}])",
    };
    tdm::test::ScratchDirectory scratch("save-objects");
    std::string cases;
    std::vector<std::string> answers;
    // Adds the path and its expected answer together, so that both lists stay in the same order
    // and of the same length.
    const auto add = [&](const std::string& name, std::string_view list, const char* answer) {
        const auto path = scratch.path() / name;
        tdm::test::WriteFileBytes(path, list);
        cases += path.string() + "\n";
        answers.push_back(answer);
    };
    // The good list goes through the same check, so a validator that refuses everything would fail
    // too.
    add("objects.json", text, "valid");
    for (std::size_t i = 0; i < std::size(faulty); ++i) {
        add("faulty" + std::to_string(i) + ".json", faulty[i], "invalid");
    }
    // One call covers all nine files, the valid one first, and the answers are expected in the
    // order the paths were added.
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_VALIDATE_OBJECTS_SCRIPT, TDM_SCHEMA_SOURCE_DIR}, cases, answers,
                                    "list");
}

}  // namespace
}  // namespace tdm::object
