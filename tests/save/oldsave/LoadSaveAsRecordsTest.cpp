// A save document read back as old-save records: the fixture saves converted
// into the world tests' pack and read back, compared with their parse; the
// record view's answers on small inline documents.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/EnumeratedFields.h"
#include "foundation/SchemaSet.h"
#include "save/SaveOrigin.h"
#include "save/oldsave/JsonSource.h"
#include "save/oldsave/LoadSaveAsRecords.h"
#include "save/oldsave/OldSaveConversion.h"
#include "save/oldsave/OldSaveFile.h"
#include "save/oldsave/OldSaveParse.h"

namespace tdm::convert {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The fixture folder holds two parallel sets matched by name: `saves/beach.dat` is the old save
// and `expect/beach.json` is what the tests compare it with.
const std::filesystem::path kRoundTripSaves = std::filesystem::path(TDM_OLD_SAVES_DIR) / "saves";
const std::filesystem::path kRoundTripExpect = std::filesystem::path(TDM_OLD_SAVES_DIR) / "expect";
const std::filesystem::path kRoundTripPack = TDM_WORLD_PACK_DIR;

// Parsing runs with exceptions off, so a file that is absent or malformed gives a discarded value
// instead of a throw. `Convert` catches that with `is_object`; the tests that read an expect file
// call `value` or `at` on it, and those throw on a discarded value, so the test still fails.
json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// The registry is borrowed: the lookup fills in a pointer, and nothing here frees it. Both
// `LoadSaveAsRecords` callers below pass it on as the schemas the document is checked against.
const json_schema::Registry& Schemas() {
    const json_schema::Registry* schemas = nullptr;
    std::string error;
    if (!json_schema::EmbeddedSchemaRegistry(schemas, error)) {
        ADD_FAILURE() << error;
    }
    return *schemas;
}

// Everything one fixture needs for both directions. The bytes stay beside the parse made from
// them, so a payload that views them keeps valid storage for as long as the trip lives. The origin
// and catalogue used for the way out are the ones handed to the way back.
struct RoundTrip {
    std::vector<std::uint8_t> bytes;
    OldSave parsed;
    save::SaveOrigin origin;
    json catalog;
    ordered_json document;
};

// Fills `trip` for one fixture, for example `beach` from `beach.dat`. A failed `ASSERT_` returns
// from this function only, not from the test that called it, so each caller has to check
// `HasFatalFailure` before it uses the trip, which may be half filled.
void Convert(const std::string& name, RoundTrip& trip) {
    std::string error;
    ASSERT_TRUE(
        ReadFileBytes((kRoundTripSaves / (name + ".dat")).string(), kOldSaveByteLimit, trip.bytes, error))
        << error;
    ASSERT_TRUE(ParseOldSave(trip.bytes, trip.parsed, error)) << error;
    // Set before the conversion, because the origin is an argument of it and the same object is
    // used again when the document is read back and converted a second time.
    trip.origin.source_file = name + ".dat";
    ASSERT_TRUE(ConvertOldSave(trip.bytes, kRoundTripPack, trip.origin, trip.document, error)) << error;
    // The pack's own index, so that names in the document resolve against the same pack that
    // `ConvertOldSave` was given. An unreadable index comes back as a discarded value and stops
    // here.
    trip.catalog = ReadJson(kRoundTripPack / "catalog" / "index.json");
    ASSERT_TRUE(trip.catalog.is_object());
}

// The records of `save` that differ from `other`'s at the same place, as
// [what, group index, record index, label]; every group and record count
// must agree.
json DifferingRecords(const OldSave& save, const OldSave& other) {
    // Sections are compared first and objects after them, each in index order. The result is
    // matched against a stored array, and JSON arrays compare by position, so this order is part
    // of what the expect files record.
    json changes = json::array();
    const auto compare = [&changes](const char* what, const std::vector<RecordGroup>& mine,
                                    const std::vector<RecordGroup>& theirs) {
        // Count mismatches are reported without stopping, and the loops below run to the shorter
        // of the two lists. One extra group therefore fails the test but still lets the remaining
        // groups be compared without an index past the end.
        EXPECT_EQ(mine.size(), theirs.size()) << what;
        for (std::size_t g = 0; g < mine.size() && g < theirs.size(); ++g) {
            const RecordGroup& a = mine[g];
            const RecordGroup& b = theirs[g];
            EXPECT_EQ(a.name, b.name) << what << " " << g;
            EXPECT_EQ(a.class_id, b.class_id) << a.name;
            EXPECT_EQ(a.base_index, b.base_index) << a.name;
            EXPECT_EQ(a.records.size(), b.records.size()) << a.name;
            for (std::size_t r = 0; r < a.records.size() && r < b.records.size(); ++r) {
                const LabelledRecord& x = a.records[r];
                const LabelledRecord& y = b.records[r];
                // Labels must agree at every place. A different label is a test failure in its own
                // right and is not a reason to list the record as changed.
                EXPECT_EQ(x.label, y.label) << a.name << " " << r;
                // Equality is tag, count and raw payload, so floats are compared by their bits:
                // 0.0 and -0.0 would count as a change. The four-iterator form of `std::equal`
                // also gives false when the lengths differ, so neither payload is read past its
                // end.
                const bool same = x.record.tag == y.record.tag && x.record.count == y.record.count &&
                                  std::equal(x.record.payload.begin(), x.record.payload.end(),
                                             y.record.payload.begin(), y.record.payload.end());
                if (!same) {
                    // One entry has the form `["section", 2, 5, "m_GameDay"]`. The label is copied
                    // into a string, so the list does not depend on the saves it was made from.
                    changes.push_back({what, g, r, std::string(x.label)});
                }
            }
        }
    };
    compare("section", save.sections, other.sections);
    compare("object", save.objects, other.objects);
    return changes;
}

// A converted fixture resort read back through its document: equal to the
// parse but for the records the emitter lists, and converted again into the
// same document. The document is freed before any payload is compared.
TEST(LoadSaveAsRecordsTest, FixtureResortsSurviveTheRoundTrip) {
    for (const char* name : {"empty", "beach", "crowd", "variant"}) {
        SCOPED_TRACE(name);
        RoundTrip trip;
        Convert(name, trip);
        // Returning ends the whole test, so the fixtures later in the list are not tried once one
        // cannot be converted.
        if (HasFatalFailure()) {
            return;
        }
        OldSave reread;
        std::vector<std::string> problems;
        std::string error;
        {
            // Copying the ordered document into a plain `json` sorts its members by key, so the
            // read back cannot lean on the order in which the conversion wrote them. The copy
            // lives on the heap and dies at the closing brace, so `reread` has to own or keep
            // alive whatever its payloads point to.
            const auto document = std::make_unique<json>(trip.document);
            ASSERT_TRUE(LoadSaveAsRecords(*document, trip.catalog, trip.origin, Schemas(), reread, problems,
                                          error, 128))
                << error;
        }
        EXPECT_EQ(reread.sections.size(), 14u);
        const json expect = ReadJson(kRoundTripExpect / (std::string(name) + ".json"));
        // An expect file without this member means an empty list, and then every record has to
        // match the parse exactly.
        const json listed = expect.value("round_trip_changes", json::array());
        EXPECT_EQ(DifferingRecords(trip.parsed, reread), listed);
        if (std::string(name) == "variant") {
            // A lower bound on the stored list itself: it proves that this fixture exercises
            // records that do change, so the equality above is not just one empty list against
            // another.
            EXPECT_GT(listed.size(), 10u);  // the variant differs, and the list says where
        }
        EXPECT_EQ(reread.header.scenario, trip.parsed.header.scenario);
        EXPECT_EQ(reread.header.guests, trip.parsed.header.guests);
        EXPECT_EQ(reread.header.day, trip.parsed.header.day);
        EXPECT_EQ(reread.header.sandbox, trip.parsed.header.sandbox);
        EXPECT_EQ(reread.header.saved_at, trip.parsed.header.saved_at);
        // Cash is compared as bits because a float comparison would reject a NaN that was carried
        // over unchanged and would accept -0.0 in place of 0.0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reread.header.cash),
                  std::bit_cast<std::uint32_t>(trip.parsed.header.cash));
        ordered_json again;
        // Closes the loop from records to document. It starts from `reread`, not from the first
        // parse, so records listed as changed must still convert to the same document.
        ASSERT_TRUE(RecordsToDocument(reread, trip.catalog, trip.origin, again, error)) << error;
        EXPECT_TRUE(again == trip.document);
        // The text check is stricter than the equality before it: the JSON library treats the
        // integer 1 and the float 1.0 as equal, but they are written as `1` and `1.0`.
        EXPECT_EQ(again.dump(), trip.document.dump());
    }
}

// The world state the emitter wrote for a resort, as the converted document
// (and so a world loaded from it) holds it: clock, cash, guest count, each
// object's kind, id, type, position, state and direction, the guests' names
// and the camera.
TEST(LoadSaveAsRecordsTest, ConvertedResortsHoldTheEmittedWorldState) {
    for (const char* name : {"empty", "beach", "variant"}) {
        SCOPED_TRACE(name);
        RoundTrip trip;
        Convert(name, trip);
        if (HasFatalFailure()) {
            return;
        }
        // `at` throws when the member is absent, so an expect file without a world state fails the
        // test rather than comparing against nulls.
        const json state = ReadJson(kRoundTripExpect / (std::string(name) + ".json")).at("world_state");
        // Converted to plain `json` so that both sides have the same type and nested objects
        // compare without regard to member order.
        const json document = trip.document;
        EXPECT_EQ(document["world"]["game_day"], state["clock"]["day"]);
        EXPECT_EQ(document["world"]["game_time"], state["clock"]["game_time"]);
        EXPECT_EQ(document["world"]["day_time"], state["clock"]["day_time"]);
        EXPECT_EQ(document["player"]["cash"], state["cash"]);
        EXPECT_EQ(document["view"]["camera"], state["camera"]);
        const json& objects = document["objects"];
        // Has to be fatal: the loop uses one index for both arrays, and objects are matched purely
        // by their place in the list.
        ASSERT_EQ(objects.size(), state["objects"].size());
        json guests = json::array();
        json names = json::array();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            SCOPED_TRACE(i);
            const json& object = objects[i];
            const json& want = state["objects"][i];
            EXPECT_EQ(object["kind"], want["kind"]);
            EXPECT_EQ(object["id"], want["id"]);
            EXPECT_EQ(object["type"], want["type"]);
            EXPECT_EQ(object["pos"], want["pos"]);
            // The document's state is turned into its number through the origin's `object_states`,
            // the same origin the conversion was given. The expect file holds plain numbers, so
            // the comparison is on the value and not on how the document spells it.
            const content::EnumFieldValue number = content::EnumFieldFromJson(
                content::kEnumObjectState, object["base"]["state"], &trip.origin.object_states);
            EXPECT_TRUE(number.present);
            EXPECT_EQ(number.value, want["state"].get<std::int32_t>());
            if (object.contains("dir")) {
                // The place of the letter in this string is the direction number: `n` is 0, `e` 1,
                // `s` 2 and `w` 3. A letter outside the four gives `npos`, which matches no
                // expected direction.
                const std::string dirs = "nesw";
                EXPECT_EQ(dirs.find(object["dir"].get<std::string>()), want["dir"].get<std::size_t>());
            } else {
                // Objects without a compass letter keep the number in their sprite, and it is
                // compared as it stands.
                EXPECT_EQ(object["sprite"]["dir"], want["dir"]);
            }
            // Guests are gathered in document order, so the name check below covers their order as
            // well as the names.
            if (object["kind"] == "guest") {
                guests.push_back(object["id"]);
                names.push_back(object["guest"]["name"]);
            }
        }
        EXPECT_EQ(guests.size(), state["guest_count"].get<std::size_t>());
        EXPECT_EQ(names, state["guest_names"]);
    }
}

// --- The record view on inline documents ----------------------------------

const json kCatalog =
    json::parse(R"({"buildings": ["hut", "bar", "shop"], "beers": ["lager"], "events": ["party"]})");

// Two lower-case digits per byte, high half first, so the byte 0x0a becomes `0a`. Payloads are
// compared in this form so that a failure prints readable bytes.
std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// Little-endian 32-bit words as hex.
std::string Words(std::initializer_list<std::uint32_t> words, std::size_t zeros = 0) {
    // Builds the expected payload text of an integer or float record. The word 0x3f800000, the
    // bits of 1.0f, comes out as `0000803f`.
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            // Shifts of 0, 8, 16 and 24 put the low byte first whatever the byte order of the
            // machine running the test.
            bytes.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
        }
    }
    // `zeros` counts words, not bytes: `Words({2, 0, 1}, 125)` is 3 + 125 = 128 words, the full
    // length of the building list it is compared with.
    bytes.insert(bytes.end(), zeros * 4, 0);
    return Hex(bytes);
}

// The arguments of one `ReadRecord` call. The label and tag say what the reader expects next, and
// the count is the number of items it asks for.
struct Read {
    const char* label;
    RecordTag tag;
    std::uint32_t count;
};

// A source over one document, reading into groups of its own.
struct View {
    // The source is built over the members above it, so it is declared last and destroyed first.
    // Payloads it answers with go through `store`, and a failed read leaves its message in
    // `error`, which is why the tests look at `view.error`.
    json document;
    save::SaveOrigin origin;
    PayloadStore store;
    std::string error;
    std::unique_ptr<JsonSource> source;

    explicit View(const char* text, const char* language = "en") : document(json::parse(text)) {
        origin.language = language;
        source = std::make_unique<JsonSource>(document, kCatalog, origin, store, error);
    }
    // `out` may be left out when a read only serves to move the source forward, as the reads
    // before a case do.
    bool Run(RecordGroup& group, const Read& read, StreamRecord* out = nullptr) {
        return source->ReadRecord(group, read.label, read.tag, read.count, out);
    }
};

// The group starts without records. Its name matters, because the source looks a label up within
// the group's class and puts the name at the front of its errors.
RecordGroup Group(const char* name) {
    RecordGroup group;
    group.name = name;
    return group;
}

constexpr RecordTag kUint = RecordTag::Uint;
constexpr RecordTag kInt = RecordTag::Int;
constexpr RecordTag kFloat = RecordTag::Float;
constexpr RecordTag kString = RecordTag::String;
constexpr RecordTag kByte = RecordTag::Byte;

// Three objects, each reached by one more read of `Object type`. The building is complete enough
// for ordinary answers. The guest has a two-item position, a number as `created_as`, one type that
// the catalogue lacks (`castle`) and one it has (`shop`, index 2). The staff object's class
// matches no object type.
const char* const kBuilding = R"({"objects": [{"id": 7, "kind": "building", "type": "bar", "pos": [1.5, 2, 3],
    "dir": "s", "building": {"beer": null, "queue": {}, "thoughts": [{"object": 1, "text": "abc"}]}},
    {"id": 8, "kind": "guest", "type": "guest_anna", "pos": [1, 2], "created_as": 5,
     "guest": {"best_type": "castle", "worst_type": "shop"}},
    {"id": 9, "kind": "staff", "class": "juggler", "type": "x"}]})";

// One read after the reads before it: the payload and item count it answers,
// or the one error line it fails with (and then nothing is appended).
TEST(JsonSourceTest, AnswersByLabel) {
    // A row is a document, the reads that bring the source to a given place, and the one read
    // under test. The earlier reads matter because the source keeps its place: a repeated label
    // can answer with the next value.
    struct Case {
        const char* what;
        const char* document;
        const char* language;
        const char* group;
        std::vector<Read> before;
        Read read;
        std::string hex;  // empty with an error
        std::uint32_t count;
        // Null means the read has to succeed. Otherwise this is the exact message, and the row's
        // `hex` and `count` are not looked at.
        const char* error;
        bool tail = false;  // read in the layers every prop or mover shares
    };
    // Some rows traced. The first read of `Job[0].m_fConstDone` gives `construction_done`, 1, and
    // the second gives `construction_progress`, 2. With ids 4, 11 and 2 and no stored next id, the
    // answer is one past the highest, 12. The thought `abc` has a text length of 4, one more than
    // its letters. A null beer and an absent current boat both read as 0xFFFFFFFF. Available
    // buildings become catalogue indices, so `shop`, `hut`, `bar` give 2, 0, 1 and then zeros.
    const Case cases[] = {
        {"sizeof of Path", "{}", "en", "Path", {}, {"sizeof", kUint, 1}, Words({4}), 1, nullptr},
        {"sizeof of World", "{}", "en", "World", {}, {"sizeof", kUint, 1}, Words({3556}), 1, nullptr},
        {"sizeof of FerryManager",
         "{}",
         "en",
         "FerryManager",
         {},
         {"sizeof", kUint, 1},
         Words({3556}),
         1,
         nullptr},
        {"sizeof of EventManager",
         "{}",
         "en",
         "EventManager",
         {},
         {"sizeof", kUint, 1},
         "",
         0,
         "EventManager.sizeof: no section size"},
        {"first m_fConstDone",
         R"({"managers": {"construction": {"jobs": [{"construction_done": 1,
            "construction_progress": 2}]}}})",
         "en",
         "ConstructionManager",
         {},
         {"Job[0].m_fConstDone", kFloat, 1},
         Words({0x3f800000}),
         1,
         nullptr},
        {"second m_fConstDone",
         R"({"managers": {"construction": {"jobs": [{"construction_done": 1,
            "construction_progress": 2}]}}})",
         "en",
         "ConstructionManager",
         {{"Job[0].m_fConstDone", kFloat, 1}},
         {"Job[0].m_fConstDone", kFloat, 1},
         Words({0x40000000}),
         1,
         nullptr},
        {"objective status 3",
         R"({"world": {"objective_status": [1, 2, 3, 4]}})",
         "en",
         "World",
         {},
         {"m_iObjectiveStatus[3]", kUint, 1},
         Words({4}),
         1,
         nullptr},
        {"objective status 3 of three",
         R"({"world": {"objective_status": [1, 2, 3]}})",
         "en",
         "World",
         {},
         {"m_iObjectiveStatus[3]", kUint, 1},
         "",
         0,
         "World.m_iObjectiveStatus[3]: no element 3"},
        {"f32 text",
         R"({"world": {"game_time": "f32:3f800000"}})",
         "en",
         "World",
         {},
         {"m_fGameTime", kFloat, 1},
         "0000803f",
         1,
         nullptr},
        {"f32 number",
         R"({"world": {"game_time": 1}})",
         "en",
         "World",
         {},
         {"m_fGameTime", kFloat, 1},
         "0000803f",
         1,
         nullptr},
        {"a float for an int",
         R"({"world": {"game_day": 1.5}})",
         "en",
         "World",
         {},
         {"m_GameDay", kInt, 1},
         "",
         0,
         "World.m_GameDay: not a value of game_day"},
        {"an int past 32 bits as a float",
         R"({"world": {"objective_status": [1e12]}})",
         "en",
         "World",
         {},
         {"m_iObjectiveStatus[0]", kUint, 1},
         "",
         0,
         "World.m_iObjectiveStatus[0]: not a value of objective_status"},
        {"a text in 1250",
         R"({"managers": {"feedback": {"pending": [{"text": "\u0142a"}]}}})",
         "pl",
         "FeedbackManager",
         {},
         {"Pending[0].pText", kString, 0},
         "b361",
         2,
         nullptr},
        {"a text outside 1252",
         R"({"managers": {"feedback": {"pending": [{"text": "\u0142a"}]}}})",
         "en",
         "FeedbackManager",
         {},
         {"Pending[0].pText", kString, 0},
         "",
         0,
         "FeedbackManager.Pending[0].pText: text outside the pack's code page"},
        {"map m7",
         R"({"world": {"map_id": "m7"}})",
         "en",
         "World",
         {},
         {"m_MapName", kString, 0},
         "646174612f5363656e6172696f2f6d372f6d372e62697a",
         23,
         nullptr},
        {"no map", R"({"world": {}})", "en", "World", {}, {"m_MapName", kString, 0}, "", 0, nullptr},
        {"125 padding zeros",
         R"({"world": {"available_buildings": ["shop", "hut", "bar"]}})",
         "en",
         "World",
         {},
         {"m_ValidBuildingIDs", RecordTag::IntArray, 128},
         Words({2, 0, 1}, 125),
         128,
         nullptr},
        {"a building not in the catalogue",
         R"({"world": {"available_buildings": ["castle"]}})",
         "en",
         "World",
         {},
         {"m_ValidBuildingIDs", RecordTag::IntArray, 128},
         "",
         0,
         "World.m_ValidBuildingIDs: building not in the catalog"},
        {"no next id",
         R"({"objects": [{"id": 4}, {"id": 11}, {"id": 2}]})",
         "en",
         "ObjectManager",
         {},
         {"m_dwNextFreeObjectID", kUint, 1},
         Words({12}),
         1,
         nullptr},
        {"no next boat",
         "{}",
         "en",
         "FerryManager",
         {},
         {"Current It", kUint, 1},
         Words({0xFFFFFFFFu}),
         1,
         nullptr},
        {"no view position",
         R"({"view": {}})",
         "en",
         "DUzodev",
         {},
         {"m_MapPosition.y", kFloat, 1},
         Words({0}),
         1,
         nullptr},
        {"a view pair",
         R"({"view": {"camera": [5, 6]}})",
         "en",
         "DUzodev",
         {},
         {"m_MapY", kUint, 1},
         Words({6}),
         1,
         nullptr},
        {"a view pair of one",
         R"({"view": {"camera": [5]}})",
         "en",
         "DUzodev",
         {},
         {"m_MapY", kUint, 1},
         "",
         0,
         "DUzodev.m_MapY: no element 1 at view.camera"},
        {"a view pair as an object",
         R"({"view": {"position": {"x": 1, "y": 2}}})",
         "en",
         "DUzodev",
         {},
         {"m_MapPosition.x", kFloat, 1},
         "",
         0,
         "DUzodev.m_MapPosition.x: bad pair"},
        {"before any object",
         kBuilding,
         "en",
         "BuildingObject",
         {},
         {"m_Name", kString, 0},
         "",
         0,
         "BuildingObject.m_Name: no tdm.save field for this label"},
        {"object type", kBuilding, "en", "BuildingObject", {}, {"Object type", kByte, 1}, "02", 1, nullptr},
        {"object name from type",
         kBuilding,
         "en",
         "BuildingObject",
         {{"Object type", kByte, 1}},
         {"Object Name", kString, 0},
         "626172",
         3,
         nullptr},
        {"object position",
         kBuilding,
         "en",
         "BuildingObject",
         {{"Object type", kByte, 1}},
         {"m_WorldXYZ.x", kFloat, 1},
         "0000c03f",
         1,
         nullptr,
         true},
        {"object id",
         kBuilding,
         "en",
         "BuildingObject",
         {{"Object type", kByte, 1}},
         {"m_dwID", kUint, 1},
         Words({7}),
         1,
         nullptr,
         true},
        {"beer null",
         kBuilding,
         "en",
         "BuildingObject",
         {{"Object type", kByte, 1}},
         {"m_BeerType", kInt, 1},
         Words({0xFFFFFFFFu}),
         1,
         nullptr},
        {"a queue",
         kBuilding,
         "en",
         "BuildingObject",
         {{"Object type", kByte, 1}},
         {"m_QueueValue", RecordTag::Bool, 1},
         "01",
         1,
         nullptr},
        {"no events",
         kBuilding,
         "en",
         "BuildingObject",
         {{"Object type", kByte, 1}},
         {"Events", kUint, 1},
         Words({0}),
         1,
         nullptr},
        {"a thought's text length",
         kBuilding,
         "en",
         "BuildingObject",
         {{"Object type", kByte, 1}},
         {"m_ThoughtList[0].TextLength", kUint, 1},
         Words({4}),
         1,
         nullptr},
        {"direction from dir",
         kBuilding,
         "en",
         "BuildingObject",
         {{"Object type", kByte, 1}},
         {"sprite.m_iCurrDir", kUint, 1},
         "",
         0,
         nullptr,
         true},
        {"a key not in the catalogue",
         kBuilding,
         "en",
         "GuestObject",
         {{"Object type", kByte, 1}, {"Object type", kByte, 1}},
         {"m_BestType", kInt, 1},
         "",
         0,
         "GuestObject.m_BestType: not in catalog buildings"},
        {"a key",
         kBuilding,
         "en",
         "GuestObject",
         {{"Object type", kByte, 1}, {"Object type", kByte, 1}},
         {"m_WorstType", kInt, 1},
         Words({2}),
         1,
         nullptr},
        {"a key missing",
         kBuilding,
         "en",
         "GuestObject",
         {{"Object type", kByte, 1}, {"Object type", kByte, 1}},
         {"m_CurTypeID", kInt, 1},
         "",
         0,
         "GuestObject.m_CurTypeID: no value at guest.current_type"},
        {"a number where a name is read",
         kBuilding,
         "en",
         "GuestObject",
         {{"Object type", kByte, 1}, {"Object type", kByte, 1}},
         {"Object Name", kString, 0},
         "",
         0,
         "GuestObject.Object Name: not a text at created_as"},
        {"a two-item pos",
         kBuilding,
         "en",
         "GuestObject",
         {{"Object type", kByte, 1}, {"Object type", kByte, 1}},
         {"m_WorldXYZ.z", kFloat, 1},
         "",
         0,
         "GuestObject.m_WorldXYZ.z: no element 2 at pos",
         true},
        {"staff of no class",
         kBuilding,
         "en",
         "Object",
         {{"Object type", kByte, 1}, {"Object type", kByte, 1}},
         {"Object type", kByte, 1},
         "",
         0,
         "Object.Object type: no object type for kind staff"},
        {"flags one short",
         R"({"map": {"flags": [7], "heights": [1, 2]}})",
         "en",
         "WorldMap",
         {{"m_uiFlags", RecordTag::Dword, 1}},
         {"m_uiFlags", RecordTag::Dword, 1},
         "",
         0,
         "WorldMap.m_uiFlags: no element 1 at map.flags"},
        {"the second height",
         R"({"map": {"flags": [7], "heights": [1, 2]}})",
         "en",
         "WorldMap",
         {{"m_usZOffset", RecordTag::Word, 1}},
         {"m_usZOffset", RecordTag::Word, 1},
         "0200",
         1,
         nullptr},
        {"an area",
         R"({"map": {"areas_open": [false, true]}})",
         "en",
         "WorldMap",
         {},
         {"m_Points->Closed[1]", kUint, 1},
         Words({1}),
         1,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new source for every row, since its place in the objects, map cells and repeated
        // labels would otherwise carry over from the row before.
        View view(c.document, c.language);
        RecordGroup group = Group(c.group);
        for (const Read& read : c.before) {
            // The `GuestObject` rows read this label twice: the first read enters the building,
            // the second the guest. Records of the first object must not stay in the second one's
            // group.
            if (std::string_view(read.label) == "Object type") {
                group = Group(c.group);  // each object opens a group of its own
            }
            ASSERT_TRUE(view.Run(group, read)) << view.error;
        }
        // Marks the records read so far as the object's own part, so the next read falls at or
        // after `base_index`, where the shared layers begin. Labels such as `m_dwID` and
        // `m_WorldXYZ.x` are asked for there.
        if (c.tail) {
            group.base_index = group.records.size();
        }
        // The read under test can open an object too, and then it needs an empty group just as the
        // earlier reads do.
        if (std::string_view(c.read.label) == "Object type") {
            group = Group(c.group);
        }
        // Counted after the group may have been replaced, so that it is the right base both for
        // "nothing appended" on failure and "exactly one appended" on success.
        const std::size_t records = group.records.size();
        StreamRecord out;
        const bool read = view.Run(group, c.read, &out);
        if (c.error != nullptr) {
            EXPECT_FALSE(read);
            EXPECT_EQ(view.error, c.error);
            EXPECT_EQ(group.records.size(), records);
            continue;
        }
        ASSERT_TRUE(read) << view.error;
        // This row leaves its table fields empty and is checked here: the building's `dir` of `s`
        // has to come back as the sprite's direction number 2. Its count is not compared.
        if (std::string_view(c.what) == "direction from dir") {
            EXPECT_EQ(Hex(out.payload), Words({2}));  // "s"
        } else {
            EXPECT_EQ(Hex(out.payload), c.hex);
        }
        if (std::string_view(c.what) != "direction from dir") {
            EXPECT_EQ(out.count, c.count);
        }
        // An answer taken from a document has no position in a save file, so its offset is 0.
        EXPECT_EQ(out.offset, 0u);
        ASSERT_EQ(group.records.size(), records + 1);
        EXPECT_EQ(group.records.back().label, c.read.label);
        // Compares the addresses, not the bytes: the record handed out and the one appended to the
        // group share a single payload, so that storage has to outlive both.
        EXPECT_EQ(group.records.back().record.payload.data(), out.payload.data());
    }
}

// The object id list by slot and the object counts, with 2 buildings, 3
// guests and 4 others mixed in document order.
TEST(JsonSourceTest, ObjectIdListTakesEachClassInItsSlots) {
    // The kinds are interleaved on purpose, so that a list filled simply in document order would
    // fail. Scenery, vehicle, table and animal all count as others.
    View view(R"({"objects": [{"id": 10, "kind": "guest"}, {"id": 11, "kind": "building"},
        {"id": 12, "kind": "scenery"}, {"id": 13, "kind": "guest"}, {"id": 14, "kind": "vehicle"},
        {"id": 15, "kind": "building"}, {"id": 16, "kind": "table"}, {"id": 17, "kind": "guest"},
        {"id": 18, "kind": "animal"}]})");
    RecordGroup group = Group("ObjectManager");
    StreamRecord out;
    // The total is the sum of the three classes: 2 + 3 + 4 = 9.
    const std::pair<const char*, std::uint32_t> counts[] = {{"m_dwNumActiveObjects", 9},
                                                            {"m_dwNumActiveBuildingObjects", 2},
                                                            {"m_dwNumActiveGuestObjects", 3},
                                                            {"m_dwNumActiveOtherObjects", 4}};
    for (const auto& [label, value] : counts) {
        ASSERT_TRUE(view.Run(group, {label, kInt, 1}, &out)) << view.error;
        EXPECT_EQ(out.Element(0), value) << label;
    }
    ASSERT_TRUE(view.Run(group, {"m_dwObjectIDList", RecordTag::IntArray, 18500}, &out)) << view.error;
    ASSERT_EQ(out.count, 18500u);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> filled;
    // Keeps only the slots in use, as pairs of slot and id. An unused slot holds 0xFFFFFFFF rather
    // than 0.
    for (std::uint32_t slot = 0; slot < out.count; ++slot) {
        if (out.Element(slot) != 0xFFFFFFFFu) {
            filled.emplace_back(slot, out.Element(slot));
        }
    }
    // Buildings fill slots from 0, guests from 500 and others from 2000, each in document order.
    // Guest 17 is the third guest, so it sits in slot 502 although it is the eighth object.
    EXPECT_EQ(filled, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 11},
                                                                            {1, 15},
                                                                            {500, 10},
                                                                            {501, 13},
                                                                            {502, 17},
                                                                            {2000, 12},
                                                                            {2001, 14},
                                                                            {2002, 16},
                                                                            {2003, 18}}));
    // Asking for the list with a count of 0 is refused with a message; it does not answer with an
    // empty list.
    RecordGroup again = Group("ObjectManager");
    EXPECT_FALSE(view.Run(again, {"m_dwObjectIDList", RecordTag::IntArray, 0}));
    EXPECT_EQ(view.error, "ObjectManager.m_dwObjectIDList: not rebuilt");
}

// HasRecord counts the cells by the reads of m_uiFlags and finds the areas;
// the rest of the source's contract.
TEST(JsonSourceTest, LooksAheadWithoutReading) {
    View view(R"({"map": {"flags": [1, 2, 3], "heights": [0, 0, 0], "areas_open": [true]},
                  "world": {"game_day": 3}})");
    RecordGroup map = Group("WorldMap");
    int cells = 0;
    // `HasRecord` leaves the source where it is, and only the read inside the loop moves it to the
    // next cell. After the third flag there is nothing left and the loop ends. The `ASSERT_TRUE`
    // leaves the test when a read fails, which also keeps the loop from spinning on the same cell.
    while (view.source->HasRecord(map, "m_uiFlags", {})) {
        ASSERT_TRUE(view.Run(map, {"m_uiFlags", RecordTag::Dword, 1}));
        ++cells;
    }
    EXPECT_EQ(cells, 3);
    // The document lists one area, so index 0 is found and index 1 is not. This is how a reader
    // can learn the number of areas without a stored count.
    EXPECT_TRUE(view.source->HasRecord(map, "m_Points->Closed[0]", {}));
    EXPECT_FALSE(view.source->HasRecord(map, "m_Points->Closed[1]", {}));
    RecordGroup world = Group("World");
    EXPECT_TRUE(view.source->HasRecord(world, "m_GameDay", {}));
    // The `world` member exists but has no `game_time`, so the answer depends on the value itself
    // and not only on its parent.
    EXPECT_FALSE(view.source->HasRecord(world, "m_fGameTime", {}));
    EXPECT_FALSE(view.source->HasRecord(world, "m_MapName", {}));  // a row without a member
    // Looking ahead appends nothing, whether the answer was yes or no.
    EXPECT_EQ(world.records.size(), 0u);
    RecordGroup entered;
    EXPECT_TRUE(view.source->EnterClass(entered, "Path"));
    EXPECT_EQ(entered.name, "Path");
    EXPECT_EQ(view.source->Offset(), 0u);
    // The value is 2^62 - 1. After the reads above the offset is still 0 and this is still huge,
    // so neither can be used to tell how much of the document is left.
    EXPECT_EQ(view.source->Remaining(), 4611686018427387903ull);
    // Returns false after storing the message as group, label and text, so a caller can report and
    // fail in one step. The number passed first does not appear in the message.
    EXPECT_FALSE(view.source->Describe(99, world, "m_GameDay", "odd"));
    EXPECT_EQ(view.error, "World.m_GameDay: odd");
}

// A minimal document, its header and its form; the errors of the open name
// one member or record, and nothing escapes.
std::string MinimalDocument(const std::string& header_members, const std::string& rest = "") {
    // `header_members` has to begin with a comma and lands after the default members. The parser
    // keeps the last of two equal keys, so `, "scenario": "s12"` replaces `s4`. `rest` follows the
    // same form but adds members at the top level, beside `map`.
    return R"({"format": "tdm.save", "version": 2, "header": {"scenario": "s4", "sandbox": false,
        "saved_at": 5, "day": 2, "day_time": 0.5, "cash": "f32:3f800000", "guests": 3, "title_text": "Caf\u00e9"
        )" +
           header_members + R"(}, "objects": [], "map": {"flags": [0], "heights": [1]})" + rest + "}";
}

TEST(OpenJsonSourceTest, ReadsTheHeaderAndWalksEverySection) {
    struct Case {
        const char* what;
        std::string document;
        const char* language;
        std::int32_t scenario;
        std::string title_hex;
        const char* error;
    };
    const Case cases[] = {
        {"plain", MinimalDocument(""), "en", 3, "436166e9", nullptr},
        {"s12", MinimalDocument(R"(, "scenario": "s12")"), "en", 11, "436166e9", nullptr},
        {"sandbox3", MinimalDocument(R"(, "scenario": "sandbox3")"), "en", 2, "436166e9", nullptr},
        {"title bytes", MinimalDocument(R"(, "title": "A\u00e9")"), "en", 3, "41c3a9", nullptr},
        {"outside the code page", MinimalDocument(R"(, "title_text": "a\u4e00b")"), "en", 3, "613f62",
         nullptr},
        {"no digits", MinimalDocument(R"(, "scenario": "s")"), "en", 0, "",
         "header.scenario: not a scenario number"},
        {"past 32 bits", MinimalDocument(R"(, "scenario": "s99999999999")"), "en", 0, "",
         "header.scenario: not a scenario number"},
        {"empty", MinimalDocument(R"(, "scenario": "")"), "en", 0, "",
         "header.scenario: not a scenario number"},
        {"s0", MinimalDocument(R"(, "scenario": "s0")"), "en", 0, "",
         "header.scenario: not a scenario number"},
        {"negative guests", MinimalDocument(R"(, "guests": -1)"), "en", 0, "",
         "header.guests: negative guest count"},
        {"a day as a text", MinimalDocument(R"(, "day": "2")"), "en", 0, "", "header.day: not a number"},
        {"cash as another text", MinimalDocument(R"(, "cash": "lots")"), "en", 3, "436166e9", nullptr},
        {"format tdm.pack", R"({"format": "tdm.pack", "header": {}, "objects": [], "map": {}})", "en", 0, "",
         "not an tdm.save document"},
        {"no map", R"({"format": "tdm.save", "header": {}, "objects": []})", "en", 0, "",
         "not an tdm.save document"},
        {"a name that is a number", MinimalDocument("", R"(, "world": {"map_id": 7})"), "en", 0, "",
         "World.m_MapName: not a text at map_id"},
        {"a type that is a number",
         R"({"format": "tdm.save", "header": {"scenario": "s1", "sandbox": false, "saved_at": 0, "day": 0,
             "day_time": 0, "cash": 0, "guests": 0, "title_text": ""}, "map": {"flags": [], "heights": []},
             "objects": [{"id": 1, "kind": "building", "type": 5, "pos": [0, 0, 0]}]})",
         "en", 0, "", "BuildingObject.Object Name: not a text at type"},
        {"a bad f32 text in the walk", MinimalDocument("", R"(, "world": {"game_time": "f32:zzzzzzzz"})"),
         "en", 0, "", "World.m_fGameTime: invalid stoul argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save::SaveOrigin origin;
        origin.language = c.language;
        OldSave out;
        std::string error;
        const json document = json::parse(c.document);
        // Opening walks the header, sections and objects at once, so a bad value deep in `world`
        // or in an object fails here and not at a later read. An exception thrown on the way, such
        // as the one from `stoul`, arrives as a message under the record's name.
        const bool opened = OpenJsonSource(document, kCatalog, origin, out, error);
        if (c.error != nullptr) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(error, c.error);
            // A failed open leaves no sections and nothing held alive, even when the fault was met
            // in the middle of the walk.
            EXPECT_TRUE(out.sections.empty());
            EXPECT_EQ(out.keep_alive, nullptr);
            continue;
        }
        ASSERT_TRUE(opened) << error;
        EXPECT_EQ(out.header.scenario, c.scenario);
        EXPECT_EQ(Hex(out.header.title.payload), c.title_hex);
        // The count is in bytes, and two hex digits make one byte: `436166e9` is 4.
        EXPECT_EQ(out.header.title.count, c.title_hex.size() / 2);
        EXPECT_EQ(out.sections.size(), 14u);
        EXPECT_TRUE(out.objects.empty());
        EXPECT_EQ(out.header.saved_at, 5u);
        EXPECT_EQ(out.header.guests, 3);
        EXPECT_EQ(out.header.day_time, 0.5f);
        // The default `f32:3f800000` is 1.0. A cash text that cannot be read as a number does not
        // stop the open and gives 0, unlike `day`, where a text is an error.
        EXPECT_EQ(out.header.cash, std::string_view(c.what) == "cash as another text" ? 0.0f : 1.0f);
        const RecordGroup* world = out.FindSection("World");
        ASSERT_NE(world, nullptr);
        // These documents have no `world` member, yet the section and its map name record are
        // there, the name with a count of 0. Readers can rely on the record being present.
        const LabelledRecord* map_name = world->Find("m_MapName");
        ASSERT_NE(map_name, nullptr);
        EXPECT_EQ(map_name->record.count, 0u);
        const RecordGroup* cells = out.FindSection("WorldMap");
        ASSERT_NE(cells, nullptr);
        ASSERT_NE(cells->Find("m_usZOffset"), nullptr);
        // The one height in the minimal map, read back through the finished groups and not through
        // the source.
        EXPECT_EQ(cells->Find("m_usZOffset")->record.Element(0), 1u);
    }
}

// The check before the open: a document the schema refuses leaves the
// OldSave untouched.
TEST(LoadSaveAsRecordsTest, RefusesWhatTheLoadRefuses) {
    save::SaveOrigin origin;
    OldSave out;
    // A marker that differs from the document's own day, 2, so that finding 42 afterwards shows
    // the header was not written.
    out.header.day = 42;
    std::vector<std::string> problems;
    std::string error;
    // The minimal document opens without error in the `plain` row of the test above, so the
    // refusal here comes from the schema check and not from reading the records.
    EXPECT_FALSE(LoadSaveAsRecords(json::parse(MinimalDocument("")), kCatalog, origin, Schemas(), out,
                                   problems, error, 128));
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the schema's own wording after it free to change.
    EXPECT_EQ(error.rfind("tdm.save schema: ", 0), 0u) << error;
    EXPECT_EQ(out.header.day, 42);
}

}  // namespace
}  // namespace tdm::convert
