// The save records of staff and guests: one round trip of every staff class
// and of guests through the stored form of a save document (both schema
// validators, the defaults, the late members applied as a load does), the
// faulty and edge entries of tests/fixtures/person_records.py with their
// exact errors, the class counters and areas handed to the load callbacks,
// the errors of writing, and where a replaced attached sprite goes.
//
// The objects live in the staff's headless world; fresh objects for reading
// come from the classes' own factories, outside the object manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/GameContext.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/TextConversion.h"
#include "guest/Guest.h"
#include "guest/GuestRecords.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/ObjectEntries.h"
#include "object/ObjectRecords.h"
#include "object/SavedObjectsHarness.h"
#include "object/SavedRecordChecks.h"
#include "save/SaveForms.h"
#include "staff/StaffKinds.h"
#include "staff/StaffRecords.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"

namespace tdm::staff {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

const json_schema::Registry& Schemas() { return object::test::ObjectListSchemas(); }

// Clears the whole array before copying, so that a shorter text ends in nul characters and nothing
// of a longer earlier thought stays behind it. The copy has no length check, so the text must fit
// the array.
void SetThought(Thought& thought, std::u16string_view text) {
    thought.fill(u'\0');
    std::copy(text.begin(), text.end(), thought.begin());
}

// Works like SetThought, for the narrow characters of an animation name, and has the same
// condition on the length.
void SetName(AnimationName& name, std::string_view text) {
    name.fill('\0');
    std::copy(text.begin(), text.end(), name.begin());
}

// The member at "record.member" of an entry, or null when it is absent.
const json* Member(const json& entry, const std::string& dotted) {
    // Only the first dot splits the path, so the part after it is looked up as one member name
    // even if it holds further dots. The returned pointer points into the entry, which must
    // outlive it.
    const std::size_t dot = dotted.find('.');
    const auto record = entry.find(dotted.substr(0, dot));
    if (record == entry.end() || !record->is_object()) {
        return nullptr;
    }
    const auto member = record->find(dotted.substr(dot + 1));
    return member != record->end() ? &*member : nullptr;
}

// Shared ground of the tests. The world owns the live objects and the sprite bank, fresh_ owns the
// objects made for reading, and log_ records what the load callbacks were asked for. A test writes
// an object with Write, may change the entry, and reads it into an object from Fresh or FreshFor
// with Read.
class PersonRecordsTest : public ::testing::Test {
protected:
    PersonRecordsTest() {
        guest::InstallGuestClass();
        world_.sprites.missing = {"missing"};
        // Replaces the callback that MakeCallbacks supplied, so that sprites made during a read
        // come from the same bank as those of the live objects and their releases are counted
        // there. The name is logged before the sprite is made, so a request shows in the log
        // whatever comes of it.
        callbacks_.new_sprite = [this](std::string_view name) -> object::SpriteInstance* {
            log_.push_back("sprite " + std::string(name));
            return world_.sprites.NewInstance(name);
        };
        // Only number 1 has an area. Any other number gives null, which lets a test tell a
        // resolved area from an unresolved one, and the number is logged in both cases.
        callbacks_.area = [this](std::int32_t index) -> const object::GridArea* {
            log_.push_back("area " + std::to_string(index));
            return index == 1 ? &area_ : nullptr;
        };
    }

    // A guest of the world's manager with a body sprite.
    guest::Guest& LiveGuest() {
        object::Base* made = world_.objects().Create("guest_00", object::kGuestClass);
        made->SetType(object::kGuestClass);
        made->sprite = world_.sprites.NewInstance("guest_body");
        return *guest::AsGuest(made);
    }

    // An object of the class made by its factory, outside the manager; a
    // guest gets a body sprite when `body` is set.
    object::Base& Fresh(std::uint8_t class_id, const std::string& key, std::int32_t id, bool body = true) {
        // The vector holds pointers, so a reference returned by an earlier call stays valid when
        // the vector grows.
        fresh_.push_back(object::GetObjectFactory(class_id)(key.c_str()));
        object::Base& object = *fresh_.back();
        object.type = class_id;
        object.id = id;
        // The test is for a missing sprite and not for the guest class: an object whose factory
        // already gave it a sprite keeps that one, and any other gets the guest body unless the
        // caller passes false.
        if (body && object.sprite == nullptr) {
            object.sprite = world_.sprites.NewInstance("guest_body");
        }
        return object;
    }

    // Takes class and name from the entry itself, so the object fits what was stored and not what
    // the test assumes. The helper returns a reference, so it can only use EXPECT: a failed
    // identity is reported, and the call still goes on to Fresh with whatever was read.
    object::Base& FreshFor(const json& entry, bool body) {
        std::uint8_t class_id = 0;
        std::string name;
        std::string error;
        EXPECT_TRUE(object::ReadObjectIdentity(entry, read_context_, class_id, name, error)) << error;
        return Fresh(class_id, name, entry["id"].get<std::int32_t>(), body);
    }

    // A failed write is reported with its text but the entry is returned all the same. A test that
    // expects a write error calls WriteObject directly.
    ordered_json Write(const object::Base& object) {
        ordered_json entry;
        std::string error;
        EXPECT_TRUE(object::WriteObject(object, write_context_, entry, error)) << error;
        return entry;
    }

    // Returns the error text alone, where an empty string stands for success, so a test can
    // compare one value for both outcomes.
    std::string Read(const json& entry, object::Base& object) {
        std::string error;
        (void)object::ReadObject(entry, read_context_, callbacks_, object, error);
        return error;
    }

    // The stored form of the flat entries, completed and unpacked as a load does.
    static json StoreAndLoad(const ordered_json& list, bool validate) {
        // The order matters. Packing gives the stored form, which is what the schema describes, so
        // validation and defaults both work on it, and unpacking comes last to give the flat form
        // that ReadObject takes. Going through text in between makes the values pass the same
        // printing and parsing as a saved document. With validate off, an entry that the schema
        // refuses can still reach the reader.
        ordered_json document = {{"objects", list}};
        save::PackMapCellState(document);
        if (validate) {
            EXPECT_EQ(object::test::ValidateObjectList(json::parse(document["objects"].dump())),
                      std::vector<std::string>{});
        }
        json loaded = json::parse(document.dump());
        save::ApplySchemaDefaults(loaded, Schemas());
        save::UnpackMapCellState(loaded);
        return loaded;
    }

    // The order of these members counts. The world is built first and destroyed last, after the
    // objects in fresh_, which may still point at its sprites.
    testing::StaffWorld world_;
    object::GridArea area_;
    world_save::WriteContext write_context_ = object::test::MakeWriteContext();
    world_save::ReadContext read_context_ = object::test::MakeReadContext();
    object::test::SpritePool pool_;
    std::vector<std::string> log_;
    // Must stay below pool_ and log_, which its initializer takes; members are initialized in the
    // order of declaration.
    world_save::ObjectLoadCallbacks callbacks_ = object::test::MakeCallbacks(pool_, log_);
    std::vector<std::unique_ptr<object::Base>> fresh_;
};

// Distinct values in every member of the staff record.
void FillStaff(Staff& s, std::int32_t k) {
    // The value k is the position in the list of hires, so members of the staff differ from each
    // other and a value read into the wrong object shows up. Some members alternate instead: an
    // even k gives a shift that ends at 2, before its start at 8, and goto_object -1, an odd one
    // gives 18 and 77.
    const float f = static_cast<float>(k);
    s.home = 50 + k;
    s.wage = 100 + k;
    s.walk_point = k;
    s.happiness = 0.5f + 0.01f * f;
    s.salary_expectation = 120.5f;
    s.start_time = 8;
    s.end_time = k % 2 == 0 ? 2 : 18;
    // The first member of staff carries the largest 32-bit unsigned value, which would come back
    // as -1 if it went through a signed type on the way.
    s.hours_in_row = k == 0 ? 4294967295u : 3;
    s.overwork_reduction = static_cast<std::uint32_t>(k);
    s.idle_time_per_hour = 5;
    s.hired_on = 3 + k;
    s.directed = 1;
    s.goto_object = k % 2 == 0 ? -1 : 77;
    s.last_action = 4;
    s.direct_pos = {1.5f, 2.5f + f};
    s.found_directing = static_cast<std::uint8_t>(k % 2);
    s.feedback_messages = 2;
    s.cant_do_job = static_cast<std::uint8_t>(k % 3 == 0);
    s.wander_pos = {3.0f, 4.0f, 0.5f};
    s.debug_info = -k;
    SetThought(s.thoughts[0], u"Pay me more " + std::u16string(1, static_cast<char16_t>(u'a' + k)));
    // One letter outside ASCII and one character that takes two UTF-16 units, so the conversion to
    // JSON text and back has to handle a surrogate pair.
    SetThought(s.thoughts[1], u"Zw\u00f6lf \U0001F600");
    // The empty thought stands last on purpose: the flat entry keeps all three thoughts, the
    // stored form drops this one and keeps two.
    SetThought(s.thoughts[2], u"");
    s.sacked = 0;
    s.ended_shift = static_cast<std::uint8_t>(k % 2);
    s.gone_past_shift = static_cast<std::uint8_t>(k % 4 == 1);
    s.target_happiness = 0.25f + 0.01f * f;
    s.happiness_rate = -0.125f;
    s.happiness_changing = 1;
}

// Fills a guest in one of two shapes. A busy one has a vehicle, an item, thoughts and a very long
// name; the other has empty lists and a short name. The value k is added to a few members to tell
// the two guests apart.
void FillGuest(guest::Guest& g, std::int32_t k, bool busy) {
    const float f = static_cast<float>(k);
    for (std::size_t i = 0; i < g.tolerance.size(); ++i) g.tolerance[i] = 0.05f * static_cast<float>(i) + f;
    for (std::size_t i = 0; i < g.person.size(); ++i) g.person[i] = 0.07f * static_cast<float>(i);
    for (std::size_t i = 0; i < g.desires.size(); ++i) g.desires[i] = 0.03f * static_cast<float>(i) - 0.2f;
    for (std::size_t i = 0; i < g.opinion.size(); ++i) g.opinion[i] = 0.11f * static_cast<float>(i);
    g.rides.last = {201, 202, 203, 0, 0};
    g.rides.start = 2;
    g.rides.end = 0;
    g.inventory = busy ? std::array<std::int32_t, 5>{3, 0, 0, 0, 0} : std::array<std::int32_t, 5>{};
    g.desired_commodity_slot = 1;
    g.vehicle = busy ? 301 : 0;
    g.activity = busy;
    g.stop_action = !busy;
    g.walk_points_of_guest = {{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {7.0f, 8.0f + f, 9.0f}}};
    g.walk_point = 2;
    g.drunk = 0.25f;
    g.oxygen = 40;
    g.cash = 99.5f;
    // The long name is 6 characters, the last of them a space, plus 121 times x, which makes 127.
    // The round trip test checks that length at its end, so the two numbers must change together.
    g.display_name = busy ? u"\u00c9mile " + std::u16string(121, u'x') : u"Bo";
    g.happiness = 0.6f;
    g.walk_animation = "walk_happy";
    g.stand_animation = "stand";
    g.fidget = true;
    g.current_animation = "surf";
    g.return_animation = "walk_happy";
    g.leave_state = 12;
    g.event = 3;
    g.action_state = 4;
    g.repeat_action = 2;
    g.attached_offset_x = -3;
    g.attached_offset_y = 5;
    g.fight_person = -1;
    g.activity_person = 77;
    g.just_littered = true;
    g.time_littered = 33.5f;
    g.staying_at = 55;
    g.wake_time = 7.5f;
    g.bed_time = 22.25f;
    g.nights_to_stay = 3;
    g.day_arrived = 2;
    g.time_arrived = 11.0f;
    g.time_to_leave = 200.0f;
    g.last_ids = {8, 9};
    g.last_activity = {1, 0};
    g.array_pos = 1;
    g.sunburn = 0.3f;
    g.lotion = 2;
    g.applied_lotion = true;
    g.best_spot_opinion = true;
    g.best = 55;
    g.best_type = 1;
    g.best_score = 0.75f;
    g.worst_spot_opinion = false;
    g.worst_type = -1;
    g.worst_score = 0.0f;
    g.current = 56;
    g.current_type = 0;
    g.current_score = 0.5f;
    g.price_score = 0.1f;
    g.queue_score = 0.2f;
    g.safety_score = 0.3f;
    g.clean_score = 0.4f;
    g.missed_purchase = false;
    g.food_ill = 0.05f;
    g.ill = false;
    g.last_good = true;
    g.last_bad = false;
    g.has_sat_down = true;
    g.leaving_early = false;
    // The value -1 marks a free place. In the stored form the first list becomes [12,40] and the
    // second [], and unpacking fills both up to three places again.
    g.thoughts = busy ? std::array<std::int32_t, 3>{12, 40, -1} : std::array<std::int32_t, 3>{-1, -1, -1};
    g.offence_state = 4294967295u;
    g.time_of_offence = 12.5f;
    g.last_update = 300.25f;
    g.topless = static_cast<std::uint8_t>(busy ? 1 : 0);
    g.times_blocked = 4 + k;
    g.mood_icon_time = 1.5f;
    g.worst = 88;
}

// Builds two guests and nine staff, writes them, packs and validates the list, loads it back,
// reads each entry into a fresh object and writes that object again. The two flat texts must be
// equal, so a member lost or altered in any step fails the test.
TEST_F(PersonRecordsTest, EveryClassAndGuestsRoundTripThroughTheStoredForm) {
    // This count belongs to the class and not to a builder, so it is set once, before anything is
    // written, and both builders' records must then show 1.
    object::ClassCounter(game::GameContext::Get(), "builder.whistling") = 1;
    struct Hire {
        std::uint8_t class_id;
        const char* key;
    };
    // The entry keeps the key in lower case, of which a waiter makes its sprite name.
    const Hire hires[] = {{kServiceStaffClass, "barman"}, {kSnootyStaffClass, "waiter"},
                          {kLifeguardClass, "lifeguard"}, {kMechanicClass, "mechanic"},
                          {kRepClass, "rep"},            {kBuilderClass, "builder"},
                          {kBuilderClass, "builder"},    {kCleanerClass, "cleaner"},
                          {kSecurityGuardClass, "security"}};
    // Later lines address this list and the entries made from it by fixed numbers: 0 is the busy
    // guest, 1 the idle one, 2 to 10 are the hires in the order of their table. A new hire in the
    // middle would shift them; the casts to references then throw where the class no longer fits.
    std::vector<object::Base*> objects;
    guest::Guest& busy = LiveGuest();
    FillGuest(busy, 0, true);
    busy.attached = world_.sprites.NewInstance("board");
    busy.attached->SetAnimationState({2.5f, 1, 12u, 3, 4, 5, 6, 1, 0, 0});
    guest::Guest& idle = LiveGuest();
    FillGuest(idle, 1, false);
    objects.push_back(&busy);
    objects.push_back(&idle);
    for (std::size_t i = 0; i < std::size(hires); ++i) {
        Staff* member = world_.Hire(hires[i].class_id, hires[i].key, 64.0f * static_cast<float>(i), 32.0f, 0.0f);
        ASSERT_NE(member, nullptr) << hires[i].key;
        FillStaff(*member, static_cast<std::int32_t>(i));
        objects.push_back(member);
    }
    dynamic_cast<ServiceStaff&>(*objects[2]).action_state = 3;
    dynamic_cast<SnootyStaff&>(*objects[3]).action_state = 4;
    auto& lifeguard = dynamic_cast<Lifeguard&>(*objects[4]);
    lifeguard.beach_area = 1;
    lifeguard.attached = world_.sprites.NewInstance("lg_float");
    lifeguard.attached_offset_x = 7;
    SetName(lifeguard.return_animation, "stand");
    SetName(lifeguard.current_animation, std::string(39, 'r'));
    lifeguard.influence_area = 3;
    lifeguard.saves = 2;
    lifeguard.at_hotel = 1;
    auto& mechanic = dynamic_cast<Mechanic&>(*objects[5]);
    // Two of the three job bits are set and vandalism is left out, so the entry must show false,
    // true, true and a mix-up of the bits is visible.
    mechanic.jobs = kMechanicBreakdowns | kMechanicWatering;
    mechanic.watering_pos = {1.0f, 2.0f, 3.0f};
    mechanic.repairs_today = 6;
    auto& rep = dynamic_cast<Rep&>(*objects[6]);
    for (std::size_t r = 0; r < rep.counters.size(); ++r) {
        for (std::size_t c = 0; c < rep.counters[r].size(); ++c) {
            // The row gives the tens and the column the units, so each number tells its place: the
            // last row reads 60 to 64, and swapped rows and columns would be noticed.
            rep.counters[r][c] = static_cast<std::int32_t>(10 * r + c);
        }
    }
    rep.time_with_guests = 0.5f;
    rep.guest_offset_y = 1.25f;
    rep.guest_offset_x = -2.0f;
    auto& first_builder = dynamic_cast<Builder&>(*objects[7]);
    first_builder.number = 0;
    first_builder.check_for_jobs = 1;
    auto& second_builder = dynamic_cast<Builder&>(*objects[8]);
    second_builder.number = 1;
    second_builder.home_point = {5.0f, 6.0f, 0.0f};
    auto& cleaner = dynamic_cast<Cleaner&>(*objects[9]);
    cleaner.clean_bins = 1;
    cleaner.bin_pos = {9.0f, 8.0f, 7.0f};
    auto& guard = dynamic_cast<SecurityGuard&>(*objects[10]);
    // The offender and the cautioned person both get -1 here, but the entry shows them
    // differently: the first as -1, the second as the unsigned 4294967295. Both forms must read
    // back to the same members.
    guard.offender = -1;
    guard.fight_with = 44;
    guard.tolerance = 0.4f;
    guard.tolerance_level = 2;
    guard.cautioned = -1;
    guard.should_detain = 1;

    ordered_json list = ordered_json::array();
    for (const object::Base* object : objects) {
        list.push_back(Write(*object));
    }
    // Kept as text at this point, so that the final comparison does not depend on what is done
    // with the list afterwards.
    const std::string flat = list.dump();

    // The written forms at their edges.
    const ordered_json& staff_entry = list[2]["staff"];
    EXPECT_EQ(staff_entry["thoughts"].size(), 3u);
    EXPECT_EQ(staff_entry["thoughts"][2], "");
    EXPECT_EQ(staff_entry.back(), true);  // happiness_changing comes last
    EXPECT_EQ(list[0]["guest"]["topless"], 1u);
    EXPECT_EQ(list[0]["guest"].back(), 88);  // worst comes last
    EXPECT_EQ(list[0]["guest"]["best_type"], "cafe");
    EXPECT_TRUE(list[0]["guest"]["worst_type"].is_null());
    EXPECT_EQ(list[0]["guest"]["attached"]["sprite"], "board");
    EXPECT_FALSE(list[1]["guest"].contains("attached"));
    // Collects the first four members with their order, which a lookup by name would not check.
    std::vector<std::string> mechanic_members;
    for (const auto& [member, value] : list[5]["mechanic"].items()) {
        mechanic_members.push_back(member + "=" + value.dump());
        if (mechanic_members.size() == 4) {
            break;
        }
    }
    EXPECT_EQ(mechanic_members, (std::vector<std::string>{"class_count=1", "vandalism=false", "breakdown=true",
                                                          "watering=true"}));
    EXPECT_EQ(list[6]["rep"]["counters"].size(), 7u);
    EXPECT_EQ(list[6]["rep"]["counters"][6].dump(), "[60,61,62,63,64]");
    // The count is read from the game context instead of being assumed, since only a lower bound
    // of two is certain here. Both builders must carry the same number, and the log is later
    // checked for it too.
    const std::int32_t builders = object::ClassCounter(game::GameContext::Get(), "builder.class_count");
    EXPECT_GE(builders, 2);
    for (const std::size_t i : {7u, 8u}) {
        EXPECT_EQ(list[i]["builder"]["class_count"], builders);
        EXPECT_EQ(list[i]["builder"]["whistling"], 1);
    }
    EXPECT_EQ(list[10]["security"]["offender"], -1);
    EXPECT_EQ(list[10]["security"]["cautioned"], 4294967295u);
    EXPECT_EQ(list[2]["service"].dump(), R"({"action_state":3})");
    EXPECT_EQ(list[3]["service"].dump(), R"({"action_state":4})");
    for (const ordered_json& entry : list) {
        EXPECT_EQ(entry.contains("guest"), entry["kind"] == "guest") << entry["id"];
        EXPECT_EQ(entry.contains("staff"), entry["kind"] == "staff") << entry["id"];
    }

    // The stored form: named groups, trimmed lists; both validators take it.
    ordered_json document = {{"objects", list}};
    // Packing changes the document in place. The document holds a copy of the list, so the flat
    // entries stay as they were for the comparison at the end.
    save::PackMapCellState(document);
    const ordered_json& stored = document["objects"];
    // The names are spelled out because the round trip alone cannot prove them: if packing and
    // unpacking shared a wrong name, the values would still come back.
    std::vector<std::string> tolerance_names;
    for (const auto& [name, value] : stored[0]["guest"]["tolerance"].items()) {
        tolerance_names.push_back(name);
    }
    EXPECT_EQ(tolerance_names,
              (std::vector<std::string>{"beauty_low", "beauty_high", "crowding_low", "crowding_high",
                                        "attractiveness_low", "attractiveness_high", "price_low", "price_high",
                                        "variety_low", "variety_high", "cleanliness_low", "cleanliness_high",
                                        "safety_low", "safety_high"}));
    EXPECT_EQ(stored[0]["guest"]["inventory"].dump(), "[3]");
    EXPECT_EQ(stored[0]["guest"]["thoughts"].dump(), "[12,40]");
    EXPECT_EQ(stored[1]["guest"]["thoughts"].dump(), "[]");
    EXPECT_EQ(stored[2]["staff"]["thoughts"].size(), 2u);
    EXPECT_EQ(object::test::ValidateObjectList(json::parse(stored.dump())), std::vector<std::string>{});
    object::test::ExpectPythonVerdicts({stored.dump(1)}, {"valid"});

    json loaded = json::parse(document.dump());
    save::ApplySchemaDefaults(loaded, Schemas());
    save::UnpackMapCellState(loaded);
    EXPECT_EQ(loaded["objects"][0]["guest"]["inventory"].dump(), "[3,0,0,0,0]");
    EXPECT_EQ(loaded["objects"][1]["guest"]["thoughts"].dump(), "[-1,-1,-1]");

    // Drops what was logged before, so that the checks at the end see only the requests made while
    // reading.
    log_.clear();
    std::vector<object::Base*> read;
    for (const json& entry : loaded["objects"]) {
        // No body sprite is added here, so a guest starts with what its factory gave it and the
        // entry has to supply the rest.
        object::Base& object = FreshFor(entry, false);
        if (auto* fresh_mechanic = dynamic_cast<Mechanic*>(&object); fresh_mechanic != nullptr) {
            // Reading must set and clear only the three recorded bits. The breakdown and watering
            // jobs make 5, so with the bit 0x40 kept the result is 0x45; a read that assigned the
            // whole value would give 5.
            fresh_mechanic->jobs = 0x40;  // a bit outside the record
        }
        ASSERT_EQ(Read(entry, object), "") << entry["id"];
        std::string error;
        // The late members have a step of their own after ReadObject, one for staff and one for
        // guests. Without it the second writing could not be expected to match the first.
        if (Staff* member = AsStaff(&object); member != nullptr) {
            EXPECT_TRUE(ApplyStaffHappiness(*member, entry["staff"], error)) << error;
        } else {
            EXPECT_TRUE(guest::ApplyGuestExtras(*guest::AsGuest(&object), entry["guest"], error)) << error;
        }
        read.push_back(&object);
    }
    EXPECT_EQ(dynamic_cast<Mechanic&>(*read[5]).jobs, 0x45u);
    // Takes the extra bit away again, so that the mechanic holds only recorded jobs when it is
    // written for the comparison.
    dynamic_cast<Mechanic&>(*read[5]).jobs &= 7u;
    ordered_json again = ordered_json::array();
    for (const object::Base* object : read) {
        again.push_back(Write(*object));
    }
    ASSERT_EQ(again.size(), list.size());
    // Compares record by record first, so that a failure names the entry and the record. A record
    // that is missing the second time counts as null. The loop walks only the records of the first
    // list, so the comparison of the whole text below it is still needed for additional records
    // and for their order.
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (const auto& [record, value] : list[i].items()) {
            EXPECT_EQ(again[i].value(record, ordered_json()).dump(), value.dump()) << i << " " << record;
        }
    }
    EXPECT_EQ(again.dump(), flat);

    // The sprites and the area came through the callbacks.
    const auto logged = [this](const std::string& line) {
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    };
    EXPECT_TRUE(logged("sprite board"));
    EXPECT_TRUE(logged("sprite lg_float"));
    EXPECT_TRUE(logged("builder.class_count " + std::to_string(builders)));
    EXPECT_EQ(dynamic_cast<Lifeguard&>(*read[4]).beach_area_record, &area_);
    EXPECT_EQ(guest::AsGuest(read[0])->display_name.size(), 127u);
    EXPECT_EQ(guest::AsGuest(read[1])->thoughts, (std::array<std::int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(AsStaff(read[2])->thoughts[2][0], u'\0');
}

// Entries whose records are {} read as the schema's defaults: each fresh
// object is written again at once and python3 compares every member that
// has a default with the schema text.
TEST_F(PersonRecordsTest, EmptyRecordsReadAsTheSchemaDefaults) {
    struct Kind {
        std::uint8_t class_id;
        const char* key;
    };
    const Kind kinds[] = {{object::kGuestClass, "guest_00"}, {kServiceStaffClass, "barman"},
                          {kSnootyStaffClass, "waiter"},     {kLifeguardClass, "lifeguard"},
                          {kMechanicClass, "mechanic"},      {kRepClass, "rep"},
                          {kBuilderClass, "builder"},        {kCleanerClass, "cleaner"},
                          {kSecurityGuardClass, "security"}};
    json document = {{"objects", json::array()}};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        json entry = {{"id", 60 + i},
                      {"kind", object::KindName(kinds[i].class_id)},
                      {"type", kinds[i].key},
                      {"base", {{"sprite", "body"}}}};
        // Not every kind has a class name; for one without, the member is left out of the entry
        // instead of being written empty.
        if (!object::ClassName(kinds[i].class_id).empty()) {
            entry["class"] = object::ClassName(kinds[i].class_id);
        }
        document["objects"].push_back(entry);
    }
    // Defaults before unpacking, as in StoreAndLoad, since they are given for the stored form.
    save::ApplySchemaDefaults(document, Schemas());
    save::UnpackMapCellState(document);
    ordered_json written = {{"objects", ordered_json::array()}};
    for (const json& entry : document["objects"]) {
        object::Base& object = FreshFor(entry, true);
        ASSERT_EQ(Read(entry, object), "") << entry.dump();
        written["objects"].push_back(Write(object));
    }
    save::PackMapCellState(written);
    std::string cases;
    std::vector<std::string> answers;
    for (ordered_json& entry : written["objects"]) {
        if (entry.contains("rep")) {
            // No rows read as seven rows of zeros, which the record writes out.
            EXPECT_EQ(entry["rep"]["counters"], ordered_json(std::vector<std::vector<int>>(7, std::vector<int>(5, 0))));
            // The schema's default is the empty list, while the record writes seven rows of five
            // zeros. The rows are checked above and then replaced, so that the script compares
            // like with like.
            entry["rep"]["counters"] = ordered_json::array();
        }
        for (const char* record : {"guest", "staff", "service", "lifeguard", "mechanic", "rep", "builder", "cleaner",
                                   "security"}) {
            if (entry.contains(record)) {
                // One line of input for each record an entry has, and one expected answer with it;
                // the two must stay in step. An entry for a barman gives two lines, one for staff
                // and one for service.
                cases += std::string(record) + "_state " + entry[record].dump() + "\n";
                answers.push_back("ok");
            }
        }
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_RECORD_DEFAULTS_SCRIPT, TDM_SCHEMA_SOURCE_DIR}, cases, answers,
                                    "record");
}

// The faulty and edge entries of person_records.py: each is written from a
// member of its class, changed, stored, loaded and read into a fresh object,
// which is then written again for the members the case names.
TEST_F(PersonRecordsTest, EdgeEntriesGiveTheirErrorsAndValues) {
    const json cases = json::parse(tdm::test::ReadFileBytes(TDM_PERSON_RECORD_CASES));
    // An empty or shortened case file would let the loop below pass without testing much, so a
    // minimum is demanded.
    ASSERT_GT(cases.size(), 25u);
    for (const json& c : cases) {
        // Each case must have name, class, set, drop, error and expect, and a staff case also key,
        // because these are looked up in a constant value without a check. The members stage,
        // jobs, area and untouched are optional.
        const std::string name = c["name"];
        const auto class_id = c["class"].get<std::uint8_t>();
        object::Base* source = nullptr;
        if (class_id == object::kGuestClass) {
            source = &LiveGuest();
        } else {
            source = world_.Hire(class_id, c["key"].get<std::string>().c_str());
        }
        ASSERT_NE(source, nullptr) << name;
        // Gives the lifeguard an attached sprite if it has none, so that its entry has that part
        // for a case to change or drop.
        if (auto* lifeguard = dynamic_cast<Lifeguard*>(source); lifeguard != nullptr && lifeguard->attached == nullptr) {
            lifeguard->attached = world_.sprites.NewInstance("lg_float");
        }
        ordered_json entry = Write(*source);
        // The error texts quote the number of the object, so it is fixed here; the number given by
        // the manager would depend on how many objects were made before.
        entry["id"] = 7;
        // Changes are made before drops, so a member named in both ends up absent. Setting a
        // member of a record that the entry lacks creates the record.
        for (const auto& [member, value] : c["set"].items()) {
            const std::size_t dot = member.find('.');
            entry[member.substr(0, dot)][member.substr(dot + 1)] = ordered_json::parse(value.dump());
        }
        for (const json& member : c["drop"]) {
            const std::string dotted = member;
            const std::size_t dot = dotted.find('.');
            entry[dotted.substr(0, dot)].erase(dotted.substr(dot + 1));
        }
        // A case marked for the read stage skips the validators, so that its fault is met by the
        // reader itself.
        const json loaded = StoreAndLoad(ordered_json::array({entry}), c.value("stage", "") != "read");

        object::Base& fresh = FreshFor(loaded["objects"][0], class_id == object::kGuestClass);
        // The pair holds the job bits before and after the read, which lets a case check the bits
        // outside the record as well.
        if (c.contains("jobs")) {
            dynamic_cast<Mechanic&>(fresh).jobs = c["jobs"][0].get<std::uint32_t>();
        }
        // Taken after the job bits are set and before the read, as the state with which the
        // untouched records are compared.
        const ordered_json before = Write(fresh);
        EXPECT_EQ(Read(loaded["objects"][0], fresh), c["error"].get<std::string>()) << name;
        if (c.contains("jobs")) {
            EXPECT_EQ(dynamic_cast<Mechanic&>(fresh).jobs, c["jobs"][1].get<std::uint32_t>()) << name;
        }
        if (c.contains("area")) {
            EXPECT_EQ(dynamic_cast<Lifeguard&>(fresh).beach_area_record != nullptr, c["area"].get<bool>()) << name;
        }
        const json after = json::parse(Write(fresh).dump());
        for (const auto& [member, value] : c["expect"].items()) {
            const json* got = Member(after, member);
            // An absent member counts as null, so a case that expects null accepts both a null and
            // a missing member.
            EXPECT_EQ(got != nullptr ? *got : json(nullptr), value) << name << ": " << member;
        }
        for (const json& record : c.value("untouched", json::array())) {
            EXPECT_EQ(after[record.get<std::string>()], json::parse(before[record.get<std::string>()].dump()))
                << name << ": " << record;
        }
    }
}

// The class counters reach the callbacks entry by entry, the last read
// deciding, and none after an entry's error; an area number without an area
// is no error.
TEST_F(PersonRecordsTest, CountersAndAreasThroughTheCallbacks) {
    Staff* first = world_.Hire(kBuilderClass, "builder");
    Staff* second = world_.Hire(kBuilderClass, "builder");
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // Turns the entry into plain JSON, the type that Read takes, and leaves the written one alone.
    // The counts are then given values that differ between the two entries, so the order of the
    // calls can be read from the log.
    json one = json::parse(Write(*first).dump());
    json two = json::parse(Write(*second).dump());
    one["builder"]["class_count"] = 4;
    one["builder"]["whistling"] = 1;
    two["builder"]["class_count"] = 7;
    two["builder"]["whistling"] = 2;
    log_.clear();
    ASSERT_EQ(Read(one, Fresh(kBuilderClass, "builder", one["id"].get<std::int32_t>())), "");
    ASSERT_EQ(Read(two, Fresh(kBuilderClass, "builder", two["id"].get<std::int32_t>())), "");
    std::vector<std::string> counters;
    // Keeps only the builder counters, since the log also holds the requests for sprites.
    std::copy_if(log_.begin(), log_.end(), std::back_inserter(counters),
                 [](const std::string& line) { return line.starts_with("builder."); });
    EXPECT_EQ(counters, (std::vector<std::string>{"builder.class_count 4", "builder.whistling 1",
                                                  "builder.class_count 7", "builder.whistling 2"}));
    // The log shows the calls, and these two checks show that the values also arrived in the game
    // context, where the second entry has replaced the first.
    EXPECT_EQ(object::ClassCounter(game::GameContext::Get(), "builder.class_count"), 7);
    EXPECT_EQ(object::ClassCounter(game::GameContext::Get(), "builder.whistling"), 2);

    // The tile before the whistling count is not an integer: the count after it stays home.
    json faulty = one;
    faulty["id"] = 7;
    faulty["builder"]["class_count"] = 9;
    faulty["builder"]["nearest_valid_tile_x"] = 1.5;
    log_.clear();
    EXPECT_EQ(Read(faulty, Fresh(kBuilderClass, "builder", 7)), "object 7.builder.nearest_valid_tile_x: not an integer");
    counters.clear();
    std::copy_if(log_.begin(), log_.end(), std::back_inserter(counters),
                 [](const std::string& line) { return line.starts_with("builder."); });
    EXPECT_EQ(counters, std::vector<std::string>{"builder.class_count 9"});

    Staff* guard = world_.Hire(kLifeguardClass, "lifeguard");
    ASSERT_NE(guard, nullptr);
    json far = json::parse(Write(*guard).dump());
    far["lifeguard"]["beach_area"] = 99;
    auto& fresh = dynamic_cast<Lifeguard&>(Fresh(kLifeguardClass, "lifeguard", far["id"].get<std::int32_t>()));
    // Set beforehand so that the null expected below proves that the read cleared the old area. A
    // fresh object that started with null could not show this.
    fresh.beach_area_record = &area_;
    log_.clear();
    EXPECT_EQ(Read(far, fresh), "");
    EXPECT_EQ(fresh.beach_area, 99);
    EXPECT_EQ(fresh.beach_area_record, nullptr);
    EXPECT_NE(std::find(log_.begin(), log_.end(), "area 99"), log_.end());
}

// A flag byte of 2 or 3 is no bool, so the write fails. It still fills the entry: both flags
// appear as true, the later records follow, and the error keeps the first fault only.
TEST_F(PersonRecordsTest, WritingReportsFlagBytesAboveOne) {
    auto* cleaner = dynamic_cast<Cleaner*>(world_.Hire(kCleanerClass, "cleaner"));
    ASSERT_NE(cleaner, nullptr);
    cleaner->id = 6;
    cleaner->clean_bins = 2;
    cleaner->urgent_clean = 3;  // a later fault: only the first is reported
    ordered_json entry;
    std::string error;
    EXPECT_FALSE(object::WriteObject(*cleaner, write_context_, entry, error));
    EXPECT_EQ(error, "staff 6.cleaner.clean_bins: bool value 2");
    EXPECT_EQ(entry["cleaner"]["clean_bins"], true);
    EXPECT_EQ(entry["cleaner"]["urgent_clean"], true);
    // The record goes on after the fault: the staff record is complete.
    EXPECT_EQ(entry["staff"]["happiness_changing"].is_boolean(), true);
}

// A board read into a guest that has one sends the old one back to the
// bank, unless the guest is not the live manager's (its sprites are then
// not the bank's to take).
TEST_F(PersonRecordsTest, AReplacedBoardGoesBackToTheBank) {
    guest::Guest& source = LiveGuest();
    source.attached = world_.sprites.NewInstance("board");
    const json entry = json::parse(Write(source).dump());

    guest::Guest& live = LiveGuest();
    object::SpriteInstance* old_board = world_.sprites.NewInstance("old_board");
    live.attached = old_board;
    // The entry comes from another guest, so its number is changed to that of the guest it is read
    // into.
    json for_live = entry;
    for_live["id"] = live.id;
    // Taken just before the read, because the check is on the increase and not on the total.
    const int released = world_.sprites.released;
    ASSERT_EQ(Read(for_live, live), "");
    ASSERT_NE(live.attached, nullptr);
    EXPECT_EQ(live.attached->SpriteName(), "board");
    EXPECT_EQ(world_.sprites.released, released + 1);
    const auto& made = world_.sprites.Live();
    // Compares pointers only, so it does not matter whether the old sprite still exists.
    EXPECT_EQ(std::find(made.begin(), made.end(), old_board), made.end());

    auto& bare = *guest::AsGuest(&Fresh(object::kGuestClass, "guest_00", 900));
    // This sprite lives on the stack and did not come from the bank, so handing it over on
    // replacement would be wrong. The unchanged count of releases shows that it was only detached.
    object::fakes::FakeSpriteInstance scratch;
    bare.attached = &scratch;
    json for_bare = entry;
    for_bare["id"] = 900;
    ASSERT_EQ(Read(for_bare, bare), "");
    EXPECT_EQ(world_.sprites.released, released + 1);
    EXPECT_NE(bare.attached, &scratch);
    // The test returns the new board itself and clears the pointer, so that the guest no longer
    // refers to it when the fixture destroys it.
    world_.sprites.ReleaseInstance(bare.attached);
    bare.attached = nullptr;
}

// The late members: present ones replace the created values, absent ones
// keep them, a value of another type is the JSON library's error.
TEST_F(PersonRecordsTest, LateMembersApplyOnlyWhenPresent) {
    Staff* member = world_.Hire(kRepClass, "rep");
    ASSERT_NE(member, nullptr);
    member->target_happiness = 0.3f;
    member->happiness_rate = 0.1f;
    member->happiness_changing = 0;
    std::string error;
    // JSON has no number for NaN, so such a float is given as text with its bits in hexadecimal;
    // 7fc00000 is a quiet NaN. The two absent members must keep the values set above.
    EXPECT_TRUE(ApplyStaffHappiness(*member, json{{"happiness_rate", "f32:7fc00000"}}, error)) << error;
    EXPECT_FLOAT_EQ(member->target_happiness, 0.3f);
    EXPECT_TRUE(std::isnan(member->happiness_rate));
    EXPECT_EQ(member->happiness_changing, 0);
    // Ordinary text in place of a number is refused, unlike the text form of a float used above.
    EXPECT_FALSE(ApplyStaffHappiness(*member, json{{"target_happiness", "high"}}, error));
    EXPECT_NE(error.find("type must be number"), std::string::npos) << error;

    // The variable has the name of the namespace. The calls below still work, because a name
    // before a double colon is looked up only among namespaces and types.
    guest::Guest& guest = LiveGuest();
    guest.worst = -2;
    guest.times_blocked = 9;
    error.clear();
    // Values of a related type are converted and not refused: 257 ends as 1 in the byte, which is
    // 257 less 256, and true becomes 1.0. Text for worst, in the last call, is an error.
    EXPECT_TRUE(guest::ApplyGuestExtras(guest, json{{"topless", 257}, {"mood_icon_time", true}}, error)) << error;
    EXPECT_EQ(guest.topless, 1);
    EXPECT_FLOAT_EQ(guest.mood_icon_time, 1.0f);
    EXPECT_EQ(guest.worst, -2);
    EXPECT_EQ(guest.times_blocked, 9);
    EXPECT_FALSE(guest::ApplyGuestExtras(guest, json{{"worst", "far"}}, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tdm::staff
