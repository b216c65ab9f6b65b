// The manager sections of a save document: every manager of the test world
// filled by its own operations, written, packed into the stored form and
// checked by the "tdm.save" schema (ours and python3-jsonschema), unpacked,
// read into fresh managers and written again; then the faults of the edge
// lists, each leaving the manager as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/SchemaSet.h"
#include "object/MessageHandler.h"
#include "save/CommoditiesAndBeer.h"
#include "save/SaveForms.h"
#include "save/SectionReader.h"
#include "save/SaveSectionFiles.h"
#include "support/TestSupport.h"
#include "weather/Weather.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/EventManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/FerryManager.h"
#include "world/managers/RepairManager.h"
#include "world/support/CodePageContexts.h"
#include "world/support/ManagerTestWorld.h"

namespace tdm::world {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Fills the managers of a test world through their own operations, turns them into JSON sections
// and checks that reading those sections gives back the same state, or, for bad input, an exact
// error with nothing changed. Managers bundles one instance of each manager with a Write and a
// Read; Fill brings such a bundle into the fixed state that the round trip, the golden file and
// the fault tests start from. ReadFixtureSection picks the reader by section name for the fixture
// and fault tests. The message tests steer delivery through the fake world's clock, so the game
// time has to be set before a message is posted or Update runs.
const world_save::ReadContext kRead = testing::CodePageReadContext();
// The ferry and feedback sections are the ones that take a context: they hold engine text in a
// single-byte code page, where é is the byte E9 and € is 80, while JSON text is Unicode.
const world_save::WriteContext kWrite = testing::CodePageWriteContext();

// Every manager of one world, filled or fresh.
struct Managers {
    std::unique_ptr<CleaningManager> cleaning = CleaningManager::Create();
    std::unique_ptr<RepairManager> repair = RepairManager::Create();
    std::unique_ptr<EventManager> events = EventManager::Construct();
    std::unique_ptr<FerryManager> ferry = FerryManager::Construct();
    std::unique_ptr<FeedbackManager> feedback = FeedbackManager::Construct();
    std::unique_ptr<object::MessageHandler> messages = object::MessageHandler::Construct();

    // Hands each manager to the release function of its own class, the counterpart of the factory
    // that made it, before the member pointers go. Declaring a destructor also removes the
    // implicit move, and the unique_ptr members rule out copying, so a bundle stays where it was
    // built.
    ~Managers() {
        CleaningManager::Destroy(std::move(cleaning));
        RepairManager::Destroy(std::move(repair));
        EventManager::Destruct(std::move(events));
        FerryManager::Destruct(std::move(ferry));
        FeedbackManager::Destruct(std::move(feedback));
        object::MessageHandler::Destruct(std::move(messages));
    }

    // The members of "managers" in the document writer's order.
    ordered_json Write() const {
        // ordered_json keeps members in the order they are first touched, so the order of the
        // calls below is the order in the dumped text, which the round trip compares as a string.
        ordered_json out = ordered_json::object();
        std::string error;
        // These checks are EXPECT because the ASSERT macros return without a value and do not
        // compile in a function that returns one. A failing section is reported and the remaining
        // ones are still written.
        EXPECT_TRUE(WriteRepairManagerSection(*repair, out["repair"], error)) << error;
        EXPECT_TRUE(WriteCleaningManagerSection(*cleaning, out["cleaning"], error)) << error;
        EXPECT_TRUE(WriteEventManagerSection(*events, out["events"], error)) << error;
        EXPECT_TRUE(WriteFerryManagerSection(*ferry, &kWrite, out["ferry"], error)) << error;
        EXPECT_TRUE(WriteFeedbackManagerSection(*feedback, &kWrite, out["feedback"], error)) << error;
        EXPECT_TRUE(object::WriteMessageHandlerSection(*messages, out["messages"], error)) << error;
        // No manager of the bundle owns the complaint and beer counts, so fixed numbers are
        // written here. Read ignores both members; the schema and the golden file are what check
        // them. Families 0 and 3 are set and the others stay zero, so a shifted index would show.
        std::array<std::uint32_t, save::kCommodityFamilyCount> complaints{};
        complaints[0] = 4;
        complaints[3] = 1;
        save::WriteCommoditiesSection(complaints, out["commodities"]);
        save::WriteBeerSection(19, out["beer"]);
        return out;
    }

    // Reads every section; the events into this manager's record directly
    // (its world load also moves the schedule, which a fresh manager lacks).
    void Read(const json& in) {
        // at() throws on a missing member, so a caller has to supply all six sections, with an
        // empty object for one that has no content.
        std::string error;
        EXPECT_TRUE(ReadRepairManagerSection(in.at("repair"), *repair, error)) << error;
        EXPECT_TRUE(ReadCleaningManagerSection(in.at("cleaning"), *cleaning, error)) << error;
        // This reader is not given a manager and keeps nothing for the bundle; it checks the
        // section, and the call after it fills the record.
        EXPECT_TRUE(ReadEventManagerSection(in.at("events"), error)) << error;
        EXPECT_TRUE(save::ReadSectionRecord("EventManager", nullptr, in.at("events"), error,
                                            [&](save::SectionReader& reader) { events->ReadSection(reader); }))
            << error;
        EXPECT_TRUE(ReadFerryManagerSection(in.at("ferry"), &kRead, *ferry, error)) << error;
        EXPECT_TRUE(ReadFeedbackManagerSection(in.at("feedback"), &kRead, *feedback, error)) << error;
        EXPECT_TRUE(object::ReadMessageHandlerSection(in.at("messages"), *messages, error)) << error;
    }
};

// Members not named here keep the defaults of BoatEvent. That includes the keyword slots, which a
// boat with a guest list gets after this call.
BoatEvent Boat(std::int32_t flags, std::int32_t info, float time, std::int32_t guests, std::uint32_t day) {
    BoatEvent boat;
    boat.time_flags = flags;
    boat.guest_info = info;
    boat.time = time;
    boat.guests = guests;
    boat.day = day;
    return boat;
}

// The managers of a populated test world after a short stretch of play.
void Fill(testing::ManagerTestWorld& world, Managers& m) {
    const auto& props = world.props;  // litter, bin pairs first; toilets and ice stalls last
    // The two managers are installed as the current ones just for the length of this function.
    // Both slots go back to null at the end, so they do not point at a bundle that its test has
    // since destroyed.
    SetCleaningManager(m.cleaning.get());
    SetRepairManager(m.repair.get());
    world.fakes.world.game_time = 42.5f;
    m.cleaning->AddJob(props[0]);
    m.cleaning->AddJob(props[0]);  // asked again while waiting
    m.cleaning->AddUrgentJob(props[1]);
    // One job goes through queueing, claiming and starting, in that order, so that the section has
    // an entry in its active list besides the waiting ones.
    m.cleaning->AddJob(props[2]);
    m.cleaning->ClaimJob(props[2], false);
    m.cleaning->StartedCleaning(props[2]);
    // props[3] was not queued before, so this is a cancel for an object without a job.
    m.cleaning->CancelJob(props[3]);

    const std::int32_t toilet = props[29];
    // The inspection has to come first: the second call for the same toilet must turn the waiting
    // job into a breakdown, and the round trip expects building_jobs[0] to be written with that
    // type.
    m.repair->AddJob(toilet, repair_type::kInspection);
    m.repair->AddJob(toilet, repair_type::kBreakdown);  // a breakdown over the inspection
    m.repair->AddJob(props[31], repair_type::kInspection);
    m.repair->AddJob(props[16], repair_type::kScenery);
    m.repair->AddJob(props[17], repair_type::kWatering);
    m.repair->AddUrgentJob(props[18]);
    // Both claims are for objects without a waiting job. Of the two, only props[30] is also
    // started, so the active list gets a job in each stage.
    m.repair->ClaimJob(props[19], true, repair_type::kScenery);
    m.repair->ClaimJob(props[30], false, repair_type::kBreakdown);
    m.repair->StartedJob(props[30]);
    // The counters get different values, so swapping them in both the writer and the reader, which
    // a plain round trip would not notice, still differs from the golden file.
    m.repair->breakdowns = 3;
    m.repair->vandalisms = 2;

    DisasterEvent shark;
    shark.hour = 9.0f;
    shark.day = 1;
    shark.duration = 2.0f;
    m.events->AddEvent(shark);
    // The copy keeps hour 9 and duration 2 of the first event; the kind and the day are what tell
    // the two apart.
    DisasterEvent storm = shark;
    storm.kind = kDisasterLightning;
    storm.day = 3;
    m.events->AddEvent(storm);
    // No game day passes in this function, so the progress fields are set by hand to agree with
    // the two events added above: a count of 2, one event current, the other next. The offsets 7
    // and -7 cover both signs.
    m.events->next_event = 1;
    m.events->event_count = 2;
    m.events->current_events = {0};
    m.events->current_event_count = 1;
    m.events->day_offset = 7;
    m.events->current_day_offset = -7;

    world.fakes.world.game_day = 2;
    world.fakes.world.day_time = 11.0f;
    // The four boats added below use four different time flags and four different kinds of guest
    // information, so a mixed-up state name in the section cannot go unnoticed.
    BoatEvent listed = Boat(kBoatOnDay, kBoatGuestList, 8.0f, 0, 2);
    // The hex escape ends at the l because that is not a hex digit; before a letter from a to f it
    // would swallow that letter too. A lone E9 byte is not valid UTF-8, and the JSON library
    // refuses to dump such a string, so the writer has to convert it.
    std::strcpy(listed.guest_keywords[0].data(), "Fam\xe9lies");  // engine text: é
    listed.guest_counts[0] = 6;
    // Slot 1 stays empty between two used slots. The gap must survive storage: the packed boat is
    // expected to have three entries in guests_by_type, not two, or the Teens would move to
    // another slot.
    std::strcpy(listed.guest_keywords[2].data(), "Teens");
    listed.guest_counts[2] = 4;
    listed.guest_random[2] = 1;
    m.ferry->AddBoatEvent(listed);
    m.ferry->AddBoatEvent(Boat(kBoatDaily, kBoatFixedGuests, 10.0f, 12, 0));
    m.ferry->AddBoatEvent(Boat(kBoatFromDay, kBoatRandomGuests, 14.0f, 20, 3));
    m.ferry->AddBoatEvent(Boat(kBoatNow, kBoatPerformance, 0.0f, 30, 0));
    // Set after the boats are added, as it refers to a position in their list.
    m.ferry->SetCursorIndex(1);
    m.ferry->RecordDeparture(0, 0.75f, false);
    m.ferry->RecordDeparture(2, -0.25f, true);

    // With the notice taken, the messages added next have to wait, which gives the section pending
    // entries to save.
    world.fakes.gui.notice_free = false;
    m.feedback->AddText(u"Caf\u00e9 \u20ac 3", 5, 3);
    // The same characters as in the message before, but as engine bytes instead of UTF-16. The
    // history below repeats this pairing, so both kinds of text pass through both lists.
    m.feedback->AddKey("Caf\xe9 \x80", -2, 3);  // engine text: é and €
    m.feedback->AppendHistoryText(u"Wide \u00e9\u20ac", 7);
    m.feedback->AppendHistoryKey("FEEDBACK_TOILET", -1);
    m.feedback->MarkStaffMessage(5, 11);
    m.feedback->MarkStaffMessage(2, 10);
    // The count and the leading slots of the array belong together: two entries, in slots 0 and 1,
    // with zero in the slots after them.
    m.feedback->suppressed_count = 2;
    m.feedback->suppressed[0] = 6;
    m.feedback->suppressed[1] = 9;
    m.feedback->suppress_objects = true;
    // 10.5, like the other fractions used in this function, is exact in binary, so it cannot
    // change by rounding on its way through decimal text.
    m.feedback->last_missed_desires_check = 10.5f;

    // The message handler follows the clock of world.objects, which is separate from the one in
    // world.fakes that was set to 42.5 above. A delay of 30 from here makes the message due at
    // 130.
    world.objects.world.game_time = 100.0f;
    // In order: sender 1, receiver 2, type 40, flags 0, data 7, extra 0, float_data 0.5 and time
    // 0, which posting replaces by the due time.
    object::Message delayed{1, 2, 40, 0, 7, 0, 0.5f, 0.0f};
    m.messages->PostDelayed(delayed, 30.0f);
    world.objects.world.paused = true;
    object::Message paused{3, -2, 83, 1, 9, 11, -1.5f, 0.0f};
    m.messages->Post(paused);  // held back by the pause
    // Due at 130 like the first message and told apart by its type. The queue then holds type 40
    // for 130, type 83 for just after 100 and type 41 for 130, so its order comes from the posting
    // and not from the times.
    object::Message same_time = delayed;
    same_time.type = 41;
    m.messages->PostDelayed(same_time, 30.0f);
    // The pause has to end here, because tests go on to call Update in this same world.
    world.objects.world.paused = false;
    SetCleaningManager(nullptr);
    SetRepairManager(nullptr);
}

std::filesystem::path Golden() { return std::filesystem::path(TDM_GOLDEN_DIR) / "save" / "managers.json"; }

TEST(ManagerSectionsTest, EveryManagerGoesThroughTheStoredDocumentAndBackUnchanged) {
    testing::ManagerTestWorld world;
    world.Populate();
    // Declared after the world, so the managers are released while the world they worked in still
    // exists. The other tests keep this order too.
    Managers filled;
    Fill(world, filled);
    const ordered_json first = filled.Write();
    ASSERT_EQ(first["messages"]["delayed"].size(), 3u);
    EXPECT_EQ(first["repair"]["building_jobs"][0]["type"], "breakdown");

    // The stored document: packed, checked by both validators, unpacked.
    ordered_json document = {{"format", "tdm.save"}, {"version", 2}};
    // The brace depth matters to the JSON library: a list made up of name and value pairs becomes
    // an object, so the additional braces around the single pack make packs an array that holds
    // one object.
    document["header"] = {{"saved_at", 1790841600u}, {"scenario", "s1"}, {"sandbox", false},
                          {"title_text", "s1"}, {"day", 2}, {"day_time", 11.0},
                          {"cash", 25000.0}, {"guests", 0},
                          {"packs", {{{"id", "base"}, {"content_version", "1"}, {"pack_hash", std::string(64, 'a')}}}},
                          {"converted_from", nullptr}};
    document["world"] = ordered_json::parse(test::ReadFileBytes(test::SaveSectionFile("world_valid.json")));
    document["map"] = ordered_json::parse(test::ReadFileBytes(test::SaveSectionFile("map_valid.json")));
    document["objects"] = ordered_json::array();
    document["managers"] = first;
    // Packing changes the document in place; for a boat, guest_keywords gives way to
    // guests_by_type. The managers were copied into the document, so first keeps the unpacked form
    // that the second write is compared with.
    save::PackMapCellState(document);
    EXPECT_EQ(document["managers"]["ferry"]["boats"][0]["guests_by_type"].size(), 3u);
    EXPECT_FALSE(document["managers"]["ferry"]["boats"][0].contains("guest_keywords"));
    const json_schema::Registry* registry = nullptr;
    std::string error;
    ASSERT_TRUE(json_schema::EmbeddedSchemaRegistry(registry, error)) << error;
    EXPECT_TRUE(json_schema::ValidateAgainstSchema(*registry, "tdm.save", document, error)) << error;
    // dump() without an indent puts the document on one line, and the script is expected to answer
    // that one line with a single verdict.
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_SAVE_VERDICTS_SCRIPT, TDM_SCHEMA_DIR}, document.dump() + "\n",
                                    {"valid"}, "python3-jsonschema");
    // Going through text makes the numbers and strings take the same way as in a stored save.
    // Plain json also sorts its members by name, so the readers cannot depend on the order in
    // which they were written.
    json stored = json::parse(document.dump());
    // The defaults go in while the document still has the packed shape that was checked against
    // the schema above; unpacking follows.
    save::ApplySchemaDefaults(stored, *registry);
    save::UnpackMapCellState(stored);

    Managers fresh;
    fresh.Read(stored.at("managers"));
    const ordered_json second = fresh.Write();
    // An indent of 1 puts each value on its own line, so a mismatch is reported as a short line
    // difference. Comparing text pins the member order as well.
    EXPECT_EQ(second.dump(1), first.dump(1));
    json golden = json::parse(test::ReadFileBytes(Golden()));
    golden.erase("construction");  // the staff's and the weather's own tests compare these two
    golden.erase("weather");
    // Compared as parsed values, so the order of members in the golden file does not matter.
    EXPECT_EQ(json::parse(second.dump()), golden)
        << "golden " << Golden() << "; written:\n"
        << second.dump(1);

    // After the load the first update delivers the saved messages in saved
    // order at their times: the paused one now, the two delayed at 130.
    world.objects.world.game_time = 100.001f;
    fresh.messages->Update();
    // Type 83, held back by the pause, was the one message due; types 40 and 41 remain.
    ASSERT_EQ(fresh.messages->delayed().size(), 2u);
    EXPECT_EQ(fresh.messages->delayed().front().type, 40);
    EXPECT_EQ(fresh.messages->delayed().back().type, 41);
    world.objects.world.game_time = 129.99f;
    fresh.messages->Update();
    EXPECT_EQ(fresh.messages->delayed().size(), 2u) << "not before their time";
    world.objects.world.game_time = 130.0f;
    fresh.messages->Update();
    EXPECT_TRUE(fresh.messages->delayed().empty());
}

// The saved queue in delivery: messages to the world (whose fake records
// what it receives) posted delayed, while paused and delayed again, written,
// read into a fresh handler; each Update delivers the due ones in saved
// order (the queue is not sorted by time), none before its time.
TEST(ManagerSectionsTest, TheFirstUpdateAfterALoadDeliversTheSavedMessagesInSavedOrderAtTheirTimes) {
    testing::ManagerTestWorld world;
    world.Populate();
    auto& clock = world.objects.world;
    Managers saved;
    clock.game_time = 100.0f;
    // The calls below keep data equal to type minus 39, as in type 42 with data 3, so the loop can
    // check that a message arrives with its own data.
    const auto to_world = [](std::int32_t type, std::int32_t data) {
        return object::Message{1, object::kWorldId, type, 0, data, 0, 0.0f, 0.0f};
    };
    object::Message late = to_world(40, 1);
    saved.messages->PostDelayed(late, 30.0f);  // at 130
    clock.paused = true;
    object::Message held = to_world(41, 2);
    saved.messages->Post(held);  // held back by the pause: due just after 100
    clock.paused = false;
    object::Message soon = to_world(42, 3);
    saved.messages->PostDelayed(soon, 10.0f);  // at 110
    object::Message also_late = to_world(43, 4);
    saved.messages->PostDelayed(also_late, 30.0f);  // at 130
    // Nothing may go out before the section is written, or the queue would be shorter than the
    // four messages the cases count on.
    ASSERT_TRUE(clock.received.empty());
    const json section = json::parse(saved.Write()["messages"].dump());

    // Loads of the same section, each updated first at its own time.
    const struct {
        float first_update;
        std::vector<std::int32_t> delivered;  // message types, in delivery order
    } cases[] = {
        {130.0f, {40, 41, 42, 43}},
        {110.0f, {41, 42}},
        {100.001f, {41}},
        {100.0f, {}},  // the paused one waits until the game time moves on
    };
    for (const auto& c : cases) {
        // Update empties the queue as it delivers, so each case starts from a fresh load.
        Managers loaded;
        std::string error;
        ASSERT_TRUE(object::ReadMessageHandlerSection(section, *loaded.messages, error)) << error;
        // The recorder belongs to the world, which the cases share, so the deliveries of the case
        // before have to go.
        clock.received.clear();
        clock.game_time = c.first_update;
        loaded.messages->Update();
        std::vector<std::int32_t> types;
        for (const object::Message& m : clock.received) {
            types.push_back(m.type);
            EXPECT_EQ(m.data, m.type - 39) << "delivered whole";
        }
        EXPECT_EQ(types, c.delivered) << "first update at " << c.first_update;
        EXPECT_EQ(loaded.messages->delayed().size(), 4u - c.delivered.size()) << c.first_update;
        // The rest arrive, in saved order, once their time has come.
        clock.game_time = 130.0f;
        loaded.messages->Update();
        types.clear();
        for (const object::Message& m : clock.received) types.push_back(m.type);
        // The recorder keeps what the first update delivered, so the expected list starts with
        // that and goes on with the others in saved order. For a first update at 110 this is 41,
        // 42 and then 40, 43. For one at 130 it stays at four messages, so a second delivery would
        // show.
        std::vector<std::int32_t> rest = c.delivered;
        for (const std::int32_t type : {40, 41, 42, 43}) {
            if (std::find(c.delivered.begin(), c.delivered.end(), type) == c.delivered.end()) rest.push_back(type);
        }
        EXPECT_EQ(types, rest) << "after " << c.first_update;
        EXPECT_TRUE(loaded.messages->delayed().empty());
    }
}

TEST(ManagerSectionsTest, EmptyManagersWriteEmptyListsAndZeroCounters) {
    testing::ManagerTestWorld world;
    Managers empty;
    const ordered_json out = empty.Write();
    // Comparing the text pins the member names, their order and the fact that an empty list is
    // written rather than left out.
    EXPECT_EQ(out["cleaning"].dump(), R"({"jobs":[],"active_jobs":[],"cleanings":0,"active_count":0})");
    EXPECT_EQ(out["messages"].dump(), R"({"delayed":[]})");
    // -1 is the written form of a cursor past the last boat, which is where it stands when there
    // are no boats.
    EXPECT_EQ(out["ferry"]["next_boat"], -1);
    EXPECT_EQ(out["events"]["current_events"], ordered_json::array());
    // A missing section is handed over as an empty object: everything empties.
    testing::ManagerTestWorld filled_world;
    // This second world is built while the first still holds the game context. It is declared
    // later and so destroyed earlier, which lets it put back the slots of the first one.
    filled_world.Populate();
    Managers filled;
    Fill(filled_world, filled);
    // Reading has to replace the old content, not add to it: the bundle is full at this point, and
    // the checks below expect empty lists and cleared slots.
    filled.Read(json::parse(ordered_json({{"repair", json::object()}, {"cleaning", json::object()},
                                          {"events", json::object()}, {"ferry", json::object()},
                                          {"feedback", json::object()}, {"messages", json::object()}})
                                .dump()));
    EXPECT_TRUE(filled.cleaning->jobs.empty());
    EXPECT_TRUE(filled.repair->building_jobs.empty());
    EXPECT_TRUE(filled.messages->delayed().empty());
    EXPECT_EQ(filled.ferry->CursorIndex(), 0u) << "past the end of no boats";
    EXPECT_EQ(filled.feedback->suppressed[0], 0u);
}

// The manager sections of tests/fixtures/save_sections.py: each valid one
// reads; each faulty one gives the python3 transcription's first error and
// leaves the manager equal to a copy written before. The events and the
// weather go through their probe readers here (their live loads have their
// own tests).
bool ReadFixtureSection(Managers& m, const std::string& name, const json& section, std::string& error) {
    if (name == "repair") return ReadRepairManagerSection(section, *m.repair, error);
    if (name == "cleaning") return ReadCleaningManagerSection(section, *m.cleaning, error);
    // Neither this reader nor the weather one is given the bundle, so their cases check the
    // verdict and the error text.
    if (name == "events") return ReadEventManagerSection(section, error);
    if (name == "ferry") return ReadFerryManagerSection(section, &kRead, *m.ferry, error);
    if (name == "feedback") return ReadFeedbackManagerSection(section, &kRead, *m.feedback, error);
    if (name == "messages") return object::ReadMessageHandlerSection(section, *m.messages, error);
    if (name == "weather") return weather::ReadWeatherSection(section, error);
    // Returning false alone would look like a rejected section to the fault tests; the added
    // failure makes an unknown name stand out.
    ADD_FAILURE() << "no reader for " << name;
    return false;
}

TEST(ManagerSectionsTest, FixtureFaultsGiveTheTranscriptionsFirstErrorAndChangeNothing) {
    testing::ManagerTestWorld world;
    world.Populate();
    Managers m;
    Fill(world, m);
    // One snapshot serves the whole loop, because a rejected section must leave the bundle as it
    // was for the next one.
    const std::string before = m.Write().dump();
    std::size_t faults = 0;
    for (const std::string name : {"repair", "cleaning", "events", "ferry", "feedback", "messages", "weather"}) {
        const json reasons = test::ReadSaveSectionFile(name + "_reasons.json");
        ASSERT_FALSE(reasons.at("faults").empty()) << name;
        for (const auto& [reason, text] : reasons.at("faults").items()) {
            const json section = test::ReadSaveSectionFile(name + "_" + reason + ".json");
            // Starting with old text shows that the reader replaces the message instead of adding
            // to it.
            std::string error = "stale";
            EXPECT_FALSE(ReadFixtureSection(m, name, section, error)) << name << " " << reason;
            EXPECT_EQ(error, text.get<std::string>()) << name << " " << reason;
            EXPECT_EQ(m.Write().dump(), before) << name << " " << reason;
            ++faults;
        }
    }
    // A lower bound on the cases run, so that fixtures which lost most of their faults do not
    // pass.
    EXPECT_GE(faults, 40u);
}

TEST(ManagerSectionsTest, FixtureValidSectionsReadAndWriteTheirListsAndCounts) {
    testing::ManagerTestWorld world;
    world.Populate();
    Managers m;
    Fill(world, m);
    for (const std::string name : {"repair", "cleaning", "events", "ferry", "feedback", "messages", "weather"}) {
        const json valid = test::ReadSaveSectionFile(name + "_valid.json");
        std::string error = "stale";
        EXPECT_TRUE(ReadFixtureSection(m, name, valid, error)) << name << ": " << error;
        // A successful read has to clear the old text as well.
        EXPECT_EQ(error, "") << name;
    }
    // What was read comes out again: every list at its length, every plain
    // count as it was (the probes' events and weather are not kept).
    const json written = json::parse(m.Write().dump());
    for (const std::string name : {"repair", "cleaning", "ferry", "feedback", "messages"}) {
        const json valid = test::ReadSaveSectionFile(name + "_valid.json");
        for (const auto& [key, value] : valid.items()) {
            // Lists are compared by length because their elements may be written differently from
            // how they came in: a type given as the number 0 comes out as inspection. Other values
            // that are not integers, such as fractions and booleans, are passed over.
            if (value.is_array()) {
                EXPECT_EQ(written.at(name).at(key).size(), value.size()) << name << "." << key;
            } else if (value.is_number_integer()) {
                EXPECT_EQ(written.at(name).at(key), value) << name << "." << key;
            }
        }
    }
    EXPECT_EQ(written["repair"]["building_jobs"][0]["type"], "breakdown");
    EXPECT_EQ(written["repair"]["building_jobs"][1]["type"], "inspection") << "0 by number";
    EXPECT_EQ(written["ferry"]["boats"][0]["guest_keywords"][0], "Fam\u00e9lies");
    EXPECT_EQ(written["feedback"]["pending"][1]["text"], "Caf\u00e9 \u20ac");
    EXPECT_EQ(written["messages"]["delayed"][2]["type"], 41);
}

// The faults of the edge lists that the fixture does not hold: each names
// itself and leaves the manager equal to a copy written before.
TEST(ManagerSectionsTest, EachFaultNamesItselfAndLeavesTheManagerAsItWas) {
    testing::ManagerTestWorld world;
    world.Populate();
    Managers m;
    Fill(world, m);
    const ordered_json before = m.Write();
    struct Case {
        const char* section;
        json value;
        const char* error;
    };
    // The lists hold several elements to show which fault is reported. In the ferry case the
    // 63-character keyword is accepted, the second boat has an unknown state, and the fractional
    // day of the third goes unmentioned because the first error wins. The repair case works the
    // same way: type 2 is accepted, calls x is reported, asleep is not reached.
    const Case cases[] = {
        {"ferry", {{"boats", {{{"guest_keywords", {std::string(63, 'k')}}}, {{"guest_info", "many"}}, {{"day", 1.5}}}}},
         "FerryManager.guest_info: no state many"},
        {"feedback", {{"pending", {{{"wide", 256}, {"text", std::string(128, 'n')}}}}},
         "FeedbackManager.text: text of 128 bytes"},
        {"repair", {{"building_jobs", {{{"type", 2}}, {{"calls", "x"}}, {{"type", "asleep"}}}}},
         "RepairManager.calls: no state x"},
    };
    for (const Case& c : cases) {
        // Parsed anew for each case, so a section replaced in one case does not carry over into
        // the next.
        json sections = json::parse(before.dump());
        sections[c.section] = c.value;
        std::string error;
        EXPECT_FALSE(ReadFixtureSection(m, c.section, sections[c.section], error)) << c.value.dump();
        EXPECT_EQ(error, c.error) << c.value.dump();
        EXPECT_EQ(m.Write().dump(), before.dump()) << c.value.dump();
    }
}

TEST(ManagerSectionsTest, TheListRecordsReadTheirEdgeValues) {
    testing::ManagerTestWorld world;
    Managers m;
    std::string error;
    // Type 2 and the name breakdown give equal jobs, a missing type becomes an inspection, and
    // true read into a counter becomes 1. Object 4 appears twice and both entries stay: the reader
    // keeps the list as it is, unlike the calls in Fill, where a second request for the toilet
    // changes the waiting job.
    ASSERT_TRUE(ReadRepairManagerSection(json::parse(R"({"building_jobs": [{"object": 4, "type": 2}, {"object": 4,
        "type": "breakdown"}, {"object": 5}], "scenery_jobs": [{"type": "inspection"}], "breakdowns": true})"),
                                         *m.repair, error))
        << error;
    ASSERT_EQ(m.repair->building_jobs.size(), 3u);
    EXPECT_EQ(m.repair->building_jobs.front().type, repair_type::kBreakdown);
    EXPECT_EQ(m.repair->building_jobs.front().type, std::next(m.repair->building_jobs.begin())->type);
    EXPECT_EQ(m.repair->building_jobs.back().type, repair_type::kInspection);
    EXPECT_FALSE(m.repair->building_jobs.back().urgent);
    EXPECT_EQ(m.repair->scenery_jobs.front().type, repair_type::kInspection) << "kept in the list it came in";
    EXPECT_EQ(m.repair->breakdowns, 1);

    // JSON has no number for NaN, so such a float is stored as text that gives its 32 bits in hex;
    // 7fc00000 is a quiet NaN. The missing extra member reads as 0.
    ASSERT_TRUE(object::ReadMessageHandlerSection(
        json::parse(R"({"delayed": [{"sender": 4, "receiver": 5, "type": 6, "flags": 7, "data": 8,
                         "float_data": 0.5, "time": "f32:7fc00000"}]})"),
        *m.messages, error))
        << error;
    ASSERT_EQ(m.messages->delayed().size(), 1u);
    const object::Message& message = m.messages->delayed().front();
    EXPECT_EQ(message.extra, 0);
    EXPECT_EQ(message.data, 8);
    EXPECT_TRUE(std::isnan(message.time));

    // Both entries carry the same JSON text, and wide decides where it goes: into UTF-16 text for
    // the first, into engine bytes for the second, where é becomes E9 and € becomes 80.
    ASSERT_TRUE(ReadFeedbackManagerSection(
        json::parse(R"({"pending": [{"object": 1, "wide": true, "text": "A\u00e9\u20ac"},
                                   {"object": 2, "wide": false, "text": "A\u00e9\u20ac"}]})"),
        &kRead, *m.feedback, error))
        << error;
    EXPECT_EQ(m.feedback->pending[0].message.text, u"A\u00e9\u20ac");
    EXPECT_EQ(m.feedback->pending[1].message.key, "A\xe9\x80");
    EXPECT_EQ(m.feedback->suppressed[99], 0u);
    EXPECT_EQ(m.feedback->last_missed_desires_check, 0.0f);
}

// next_boat: the python3 transcription's seeded cases (tests/fixtures/next_boat_cases.py).
TEST(ManagerSectionsTest, NextBoatFollowsTheTranscription) {
    testing::ManagerTestWorld world;
    Managers m;
    // A result equal to the count means past the last boat, so three boats have four possible
    // positions: -1 gives 3. With no boats, 0 is the position past the end.
    EXPECT_EQ(NextBoatPosition(5, 3), 1u);
    EXPECT_EQ(NextBoatPosition(-7, 3), 0u);
    EXPECT_EQ(NextBoatPosition(-1, 3), 3u);
    EXPECT_EQ(NextBoatPosition(-7, 0), 0u);
    std::ifstream cases(TDM_NEXT_BOAT_CASES);
    ASSERT_TRUE(cases) << "next_boat.txt";
    std::int64_t n = 0;
    std::size_t count = 0;
    std::size_t expected = 0;
    std::size_t seen = 0;
    while (cases >> n >> count >> expected) {
        ++seen;
        EXPECT_EQ(NextBoatPosition(static_cast<std::int32_t>(n), count), expected) << n << " of " << count;
    }
    // The loop stops at the first thing it cannot read, so the total shows that the file was read
    // to its end.
    EXPECT_EQ(seen, 1000u);
    // Through the reader: 5 among 3 boats lands on the second.
    std::string error;
    ASSERT_TRUE(ReadFerryManagerSection(json::parse(R"({"boats": [{}, {}, {}], "next_boat": 5})"), &kRead, *m.ferry,
                                        error))
        << error;
    EXPECT_EQ(m.ferry->CursorIndex(), 1u);
    ASSERT_TRUE(ReadFerryManagerSection(json::parse(R"({"boats": [{}, {}]})"), &kRead, *m.ferry, error)) << error;
    EXPECT_EQ(m.ferry->CursorIndex(), 2u) << "no next_boat: past the end";
}

}  // namespace
}  // namespace tdm::world
