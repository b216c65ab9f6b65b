// The generic section converter on inline records: one table of record runs
// with the output each gives or its exact error, every field kind at least
// once; the special-row handler; sections by name; and 300 seeded sequences
// of member-path writes against the python3 copy in member_paths.py.
#include "save/oldsave/SectionConverter.h"

#include <bit>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "save/oldsave/FieldLookup.h"
#include "save/oldsave/ObjectFieldTables.h"
#include "save/oldsave/SectionFieldTables.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using nlohmann::ordered_json;

// One inline record: its items as numbers (a text's bytes, a wide text's
// units, a float's bits), and its item count when it differs from the
// number of items.
struct InlineRecord {
    // Label as the field tables know it, with any prefix and index, such as "BuildingJob[0].Type".
    std::string label;
    RecordTag tag;
    std::vector<std::uint32_t> items;
    // A count above the number of items makes a record that claims more than its payload holds:
    // one item with count 3 has to convert to 5, 0, 0.
    std::int64_t count = -1;
};

// Items are plain integers, so a float travels as its bit pattern: 0.5 is 0x3F000000. This also
// lets a case write a NaN or an infinity bit for bit.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

InlineRecord Int(std::string label, std::int32_t value) {
    return {std::move(label), RecordTag::Int, {static_cast<std::uint32_t>(value)}};
}
InlineRecord Uint(std::string label, std::uint32_t value) {
    return {std::move(label), RecordTag::Uint, {value}};
}
InlineRecord Float(std::string label, float value) {
    return {std::move(label), RecordTag::Float, {Bits(value)}};
}
// Takes a number rather than a bool so that a case can store 2, which the converter must refuse.
InlineRecord Flag(std::string label, std::uint32_t value) {
    return {std::move(label), RecordTag::Bool, {value}};
}
// The bytes may include zeros when the caller passes a string of explicit length. The cast keeps
// 0xE9 as 233; where char is signed, a direct conversion would give 4294967273.
InlineRecord Text(std::string label, std::string_view bytes) {
    InlineRecord record{std::move(label), RecordTag::String, {}};
    for (const char c : bytes) {
        record.items.push_back(static_cast<std::uint8_t>(c));
    }
    return record;
}

// Owns the payloads and labels the records view.
class RecordRun {
public:
    // Encodes each item with the lowest byte first, cut to the width of its tag: 0xFFFF in a short
    // becomes FF FF. The spec's labels are copied, so the vector passed in may go away afterwards,
    // but the run itself has to outlive every use of its records.
    explicit RecordRun(const std::vector<InlineRecord>& records) {
        for (const InlineRecord& spec : records) {
            std::vector<std::uint8_t>& payload = payloads_.emplace_back();
            const std::uint32_t width = ElementWidth(spec.tag);
            for (const std::uint32_t item : spec.items) {
                for (std::uint32_t i = 0; i < width; ++i) {
                    payload.push_back(static_cast<std::uint8_t>(item >> (8 * i)));
                }
            }
            LabelledRecord& record = records_.emplace_back();
            record.label = labels_.emplace_back(spec.label);
            // Made-up offsets, 101 for the first record and one more for each after it. They are
            // no byte positions in a stream.
            record.record.offset = 100 + records_.size();
            record.record.tag = spec.tag;
            record.record.count = spec.count >= 0 ? static_cast<std::uint32_t>(spec.count)
                                                  : static_cast<std::uint32_t>(spec.items.size());
            // Taken after all bytes are pushed, since a payload that grows may move its memory and
            // leave an earlier view dangling.
            record.record.payload = payload;
        }
    }
    const std::vector<LabelledRecord>& Records() const { return records_; }

private:
    // Deques, because adding at the end leaves the existing elements where they are. In a vector,
    // growth would move the strings, and the text of a short label can lie inside the string
    // object, so the label views taken before would dangle.
    std::deque<std::vector<std::uint8_t>> payloads_;
    std::deque<std::string> labels_;
    std::vector<LabelledRecord> records_;
};

// A conversion's inputs: a three-building catalogue, a beer, an event, the
// state names of one state.
struct Conversion {
    OldSave save;
    // Records refer to these lists by position: building 0 is "hut" and 2 is "pier", while beers
    // and events have just position 0. The cases for positions past the catalogue depend on these
    // lengths.
    nlohmann::json catalog = nlohmann::json::parse(
        R"({"buildings": ["hut", "bar", "pier"], "beers": ["lager"], "events": ["regatta"], "staff": "x"})");
    save::SaveOrigin origin;
    std::string error;
    // Declared last because it is built from the members above. It works on these very members:
    // the constructor fills origin afterwards, and the tests read a failure's text from error, so
    // a Conversion should stay where it was made.
    ConversionContext context{save, catalog, origin, error};

    Conversion() {
        origin.language = "en";
        // State 2 has a name and converts to it; 3 has none here and stays a number.
        origin.object_states = {{2, "STATE_IDLE"}};
    }
};

FieldTable SectionTable(std::string_view name) {
    return FindNamedFieldTable(SectionFieldTables(), name);
}
FieldTable ObjectTable(std::string_view name) {
    return FindNamedFieldTable(ObjectFieldTables(), name);
}

struct ConvertCase {
    const char* what;
    // Used as the first part of error texts, so it may be an object's description such as "Guard
    // at 7" that no table is named after.
    const char* section;
    FieldTable table;
    std::vector<InlineRecord> records;
    // Compared after failures as well, so it also fixes what was already written before the
    // refused record.
    const char* output;  // the output's compact JSON afterwards
    const char* error;   // empty when the conversion succeeds
    const char* initial = "{}";
    // With 2, the second conversion meets the members the first one left, which must be refused
    // rather than overwritten.
    int times = 1;  // conversions of the same records into one output
};

// Each case converts one run of records with one table and checks the result, the exact error and
// the output. A label repeated within a run is refused as "written twice". A second label for the
// same member, or a second conversion into the same output, gets the longer text that also
// mentions list order.
TEST(SectionConverterTest, RecordRunsGiveTheirMembersOrTheirError) {
    // World's objective_status list is present even when no record fills it, but a run that fails
    // ends without the empty list. A row may also give no member, as "sizeof" and "m_BoatList" do.
    // Floats that JSON can't hold become text with their bits: 0x7f800000 gives "f32:7f800000".
    const FieldTable world = SectionTable("World");
    // A job index may name an element that exists or the next one to append. After jobs 0 and 1, a
    // late BuildingJob[0].Type still lands in element 0, but BuildingJob[1] as the first write
    // fails and leaves the list as null. The size record makes an empty list and doesn't reserve
    // elements, so its value isn't held against the items. Type 2 becomes "breakdown" and 9 stays
    // a number.
    const FieldTable repairs = SectionTable("RepairManager");
    // Here the list items are bare numbers: EventID[0] = 4 and EventID[1] = 9 give [4,9], under
    // the same rule that index 1 can't come first.
    const FieldTable events = SectionTable("EventManager");
    // The names cover some of the values: 3 gives "light_rain", while 6 is outside the list and is
    // kept as 6 rather than refused.
    const FieldTable weather = SectionTable("Weather");
    // Pending[0].pwText and Pending[0].pText are two rows for the one member "text". The first
    // record wins: "Hi" stays and "Ho" is refused.
    const FieldTable feedback = SectionTable("FeedbackManager");
    // Boat[0].GuestKeyword[1] carries two indexes, the first for the boat and the second for the
    // keyword within it. The five bytes "sun", zero, "x" give "sun", as the text ends at its zero.
    const FieldTable ferries = SectionTable("FerryManager");
    // Of the numbers outside the catalogue, -1 alone means no building and gives null; -2 and 5
    // are errors. A wide text ends at its zero unit, so the "!!" behind it in m_name is dropped.
    const FieldTable guest = ObjectTable("GuestFields");
    // Event slots nest lists in lists: events.Slot[0].ActorID[0] = 44 goes to
    // events.slots[0].actors[0]. The slot's Type is a catalogue position and is stored as the key
    // "regatta".
    const FieldTable building = ObjectTable("BuildingFields");
    // The tag matters for flags: a Bool record of 2 is refused, while a Byte of 7 and a Uint of 2
    // are kept as numbers. One label can also serve two members in turn: the first m_FineOffsetY
    // goes to "y", the second to "z", and a third is refused.
    const ConvertCase cases[] = {
        {"an empty World gives only its appended list", "World", world, {}, R"({"objective_status":[]})", ""},
        {"an empty view gives only its appended list",
         "DUzodev",
         SectionTable("DUzodev"),
         {},
         R"({"burn_queue":[]})",
         ""},
        {"floats, integers, flags, lists and appended values",
         "World",
         world,
         {Uint("sizeof", 7),
          Float("m_fGameTime", 0.5f),
          Int("m_GameDay", -3),
          Flag("m_bStartup", 1),
          Flag("m_bPaused", 0),
          {"m_fGameSpeed", RecordTag::Float, {0x7fc00000u}},
          {"m_ScriptVars", RecordTag::IntArray, {1, static_cast<std::uint32_t>(-2)}},
          {"m_fProfitRecord", RecordTag::FloatArray, {Bits(0.25f), 0x7f800000u}},
          {"m_BoatList", RecordTag::IntArray, {1, 2}},
          Uint("m_iObjectiveStatus[0]", 5),
          Uint("m_iObjectiveStatus[1]", 4294967295u),
          Int("Worldscript state", 2)},
         R"({"game_time":0.5,"game_day":-3,"startup":true,"paused":false,"speed":"f32:7fc00000",)"
         R"("script_variables":[1,-2],"profit_history":[0.25,"f32:7f800000"],"objective_status":[5,4294967295],)"
         R"("script_state":2})",
         ""},
        {"a 2-byte element stays positive; an int[] longer than its payload gives zeros",
         "World",
         world,
         {{"m_GameDay", RecordTag::Short, {0xFFFF}}, {"m_ScriptVars", RecordTag::IntArray, {5}, 3}},
         R"({"game_day":65535,"script_variables":[5,0,0],"objective_status":[]})",
         ""},
        {"an unsigned field takes the bits of a negative int; a special row without a handler is skipped",
         "ObjectManager",
         SectionTable("ObjectManager"),
         {{"m_dwObjectIDList", RecordTag::IntArray, {1, 2, 3}},
          Int("m_dwNextFreeObjectID", -1),
          Flag("m_bGlobalKeyline", 1)},
         R"({"next_id":4294967295,"keyline":true})",
         ""},
        {"a byte flag keeps its value",
         "Guard at 7",
         MovingFields(),
         {{"m_bBuildingTraversal", RecordTag::Byte, {7}}},
         R"({"moving":{"building_traversal":7}})",
         ""},
        {"a flag above 1", "World", world, {Flag("m_bStartup", 2)}, "{}", "World.m_bStartup: bool value 2"},
        {"a flag above 1 in a nested layer",
         "Scenery at 120",
         StaticFields(),
         {Uint("m_bGridW", 2), Flag("sprite.m_bLit", 2)},
         R"({"static":{"grid_w":2}})",
         "Scenery at 120.sprite.m_bLit: bool value 2"},
        {"list elements in index order, members added to an earlier element",
         "RepairManager",
         repairs,
         {Int("BuildingJob list size", 2), Int("BuildingJob[0].RepairID", 11),
          Uint("BuildingJob[0].iCalls", 3), Int("BuildingJob[1].RepairID", 12), Int("BuildingJob[1].Type", 9),
          Int("BuildingJob[0].Type", 2)},
         R"({"building_jobs":[{"object":11,"calls":3,"type":"breakdown"},{"object":12,"type":9}]})",
         ""},
        {"element 1 before element 0",
         "RepairManager",
         repairs,
         {Int("BuildingJob[1].RepairID", 12)},
         R"({"building_jobs":null})",
         "RepairManager.BuildingJob[1].RepairID: written twice or list element out of order"},
        {"a member of an element written twice",
         "RepairManager",
         repairs,
         {Int("BuildingJob[0].RepairID", 11), Int("BuildingJob[0].RepairID", 12)},
         R"({"building_jobs":[{"object":11}]})",
         "RepairManager.BuildingJob[0].RepairID: written twice"},
        {"a list size written twice",
         "RepairManager",
         repairs,
         {Int("BuildingJob list size", 1), Int("BuildingJob list size", 1)},
         R"({"building_jobs":[]})",
         "RepairManager.BuildingJob list size: written twice"},
        {"list items after the list's size",
         "EventManager",
         events,
         {Int("m_CurEvents.size()", 2), Int("EventID[0]", 4), Int("EventID[1]", 9)},
         R"({"current_events":[4,9]})",
         ""},
        {"list item 1 before item 0",
         "EventManager",
         events,
         {Int("EventID[1]", 9)},
         R"({"current_events":null})",
         "EventManager.EventID[1]: written twice or list element out of order"},
        {"a member the original writes twice, written a third time",
         "Guard at 5",
         ObjectTable("SecurityFields"),
         {Float("m_FineOffsetY", 1.0f), Float("m_FineOffsetY", 2.0f), Float("m_FineOffsetY", 3.0f)},
         R"({"security":{"fine_offset":{"y":1.0,"z":2.0}}})",
         "Guard at 5.m_FineOffsetY: written twice"},
        {"two labels of one member",
         "FeedbackManager",
         feedback,
         {Int("List size", 1),
          Int("Pending[0].ID", 3),
          {"Pending[0].pwText", RecordTag::WString, {'H', 'i', 0}},
          Text("Pending[0].pText", "Ho")},
         R"({"pending":[{"object":3,"text":"Hi"}]})",
         "FeedbackManager.Pending[0].pText: written twice or list element out of order"},
        {"a label no row knows",
         "World",
         world,
         {Int("m_GameDay", 1), Int("m_Nothing", 1)},
         R"({"game_day":1})",
         "World.m_Nothing: no tdm.save field and not dropped"},
        {"building keys: -1 is none",
         "Guest at 9",
         guest,
         {Int("m_BestType", -1), Int("m_WorstType", 2)},
         R"({"guest":{"best_type":null,"worst_type":"pier"}})",
         ""},
        {"a building position past the catalogue",
         "Guest at 9",
         guest,
         {Int("m_CurTypeID", 5)},
         "{}",
         "Guest at 9.m_CurTypeID: no catalog buildings entry 5"},
        {"a negative building position other than -1",
         "Guest at 9",
         guest,
         {Int("m_BestType", -2)},
         "{}",
         "Guest at 9.m_BestType: no catalog buildings entry -2"},
        {"beer and event keys",
         "Bar at 3",
         building,
         {Int("m_BeerType", 0), Int("events.Slot[0].Type", 0), Int("events.Slot[0].ActorSize", 1),
          Int("events.Slot[0].ActorID[0]", 44)},
         R"({"building":{"beer":"lager","events":{"slots":[{"event":"regatta","actors":[44]}]}}})",
         ""},
        {"a beer position past the catalogue",
         "Bar at 3",
         building,
         {Int("m_BeerType", 1)},
         "{}",
         "Bar at 3.m_BeerType: no catalog beers entry 1"},
        {"an event position past the catalogue",
         "Bar at 3",
         building,
         {Int("events.Slot[0].Type", 1)},
         "{}",
         "Bar at 3.events.Slot[0].Type: no catalog events entry 1"},
        {"enumerations: a name, or the number outside the list",
         "Weather",
         weather,
         {Int("PrevState", 3), Int("CurState", 6)},
         R"({"previous_state":"light_rain","state":6})",
         ""},
        {"object states by the origin's names",
         "Lamp at 1",
         StaticFields(),
         {Int("m_dwState", 2)},
         R"({"base":{"state":"STATE_IDLE"}})",
         ""},
        {"an object state the names lack",
         "Lamp at 1",
         StaticFields(),
         {Int("m_dwState", 3)},
         R"({"base":{"state":3}})",
         ""},
        {"wide text stops at its zero unit; 8-bit text without a zero keeps every byte",
         "Guest at 9",
         guest,
         {{"m_name", RecordTag::WString, {'H', 0x0105, 0, '!', '!'}}, Text("m_WalkAnimation", "walk\xe9")},
         R"({"guest":{"name":"Hą","walk_animation":"walké"}})",
         ""},
        {"names as list items of a list element",
         "FerryManager",
         ferries,
         {Int("List size", 1), Int("Boat[0].GuestInfo", 1),
          Text("Boat[0].GuestKeyword[0]", std::string("sun\0x", 5)), Text("Boat[0].GuestKeyword[1]", "sea")},
         R"({"boats":[{"guest_info":1,"guest_keywords":["sun","sea"]}]})",
         ""},
        {"appended values ignore their indexes",
         "DUzodev",
         SectionTable("DUzodev"),
         {Uint("burnqueue size", 2), Uint("burnqueue entry[1]", 3), Uint("burnqueue entry[0]", 4)},
         R"({"burn_queue":[3,4]})",
         ""},
        {"the same records twice into one output",
         "World",
         world,
         {Uint("sizeof", 1), Int("m_GameDay", 1)},
         R"({"kept":true,"game_day":1,"objective_status":[]})",
         "World.m_GameDay: written twice or list element out of order",
         R"({"kept":true})",
         2},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.what);
        Conversion conversion;
        const RecordRun run(c.records);
        ordered_json output = ordered_json::parse(c.initial);
        bool ok = true;
        // Stops at the first failure, so the error checked below belongs to the conversion that
        // failed.
        for (int i = 0; i < c.times && ok; ++i) {
            ok = ConvertSection(conversion.context, c.section, run.Records(), c.table, output);
        }
        EXPECT_EQ(ok, std::string_view(c.error).empty());
        EXPECT_EQ(conversion.error, c.error);
        // ordered_json keeps members in the order they were inserted, so comparing the text also
        // checks the order in which the converter wrote them.
        EXPECT_EQ(output.dump(), c.output);
    }
}

// Two of the three World records are special rows. Without a handler such rows are skipped; with
// one, the handler decides whether the section goes on.
TEST(SectionConverterTest, SpecialRowsGoToTheHandlerWhichMayStopTheSection) {
    const RecordRun run({Text("m_MapName", "island"), Int("m_NumValidBuildings", 3), Int("m_GameDay", 4)});
    const FieldTable world = SectionTable("World");
    {
        Conversion conversion;
        std::vector<std::string> seen;
        const auto handler = [&](const LabelledRecord& record, const FieldRow& row) {
            // Element(0) of the text "island" is its first byte, 'i', hence the 105 expected
            // below.
            seen.push_back(std::string(std::string_view(record.label)) + "/" + row.label + "/" +
                           std::to_string(record.record.Element(0)));
            return true;
        };
        ordered_json output = ordered_json::object();
        ASSERT_TRUE(ConvertSection(conversion.context, "World", run.Records(), world, output, handler));
        EXPECT_EQ(seen, (std::vector<std::string>{"m_MapName/m_MapName/105",
                                                  "m_NumValidBuildings/m_NumValidBuildings/3"}));
        EXPECT_EQ(output.dump(), R"({"game_day":4,"objective_status":[]})");
    }
    {
        Conversion conversion;
        // Accepts the map name, then fails at the second special row. FailConversion sets the
        // error and returns false, which makes the handler return false as well.
        const auto refuse = [&](const LabelledRecord& record, const FieldRow&) {
            return std::string_view(record.label) == "m_MapName" ||
                   FailConversion(conversion.context, "World.m_NumValidBuildings: refused");
        };
        ordered_json output = ordered_json::object();
        EXPECT_FALSE(ConvertSection(conversion.context, "World", run.Records(), world, output, refuse));
        EXPECT_EQ(conversion.error, "World.m_NumValidBuildings: refused");
        // m_GameDay comes after the refused record, so it is not converted, and the empty
        // objective_status list is missing too.
        EXPECT_EQ(output.dump(), "{}");
    }
}

TEST(SectionConverterTest, SectionsAreFoundByName) {
    Conversion conversion;
    const RecordRun run(
        {Uint("sizeof", 12), {"Name", RecordTag::WString, {'A', 'n', 'n'}}, Float("Cash", -2.5f)});
    RecordGroup& player = conversion.save.sections.emplace_back();
    player.name = "Player";
    // The copied records still view the payloads and labels in run, which therefore has to outlive
    // the conversion.
    player.records.assign(run.Records().begin(), run.Records().end());
    ordered_json output = ordered_json::object();
    ASSERT_TRUE(ConvertSectionByName(conversion.context, "Player", SectionTable("Player"), output));
    EXPECT_EQ(output.dump(), R"({"name":"Ann","cash":-2.5})");
    // The table exists but the save has no such section. The next call shows that names match by
    // case and that a new error replaces the old one.
    EXPECT_FALSE(ConvertSectionByName(conversion.context, "Weather", SectionTable("Weather"), output));
    EXPECT_EQ(conversion.error, "no Weather section");
    EXPECT_FALSE(ConvertSectionByName(conversion.context, "player", SectionTable("Player"), output));
    EXPECT_EQ(conversion.error, "no player section");
}

// An output of the wrong shape is no conversion error: the JSON library's exception passes through
// ConvertSection. Here burn_queue is already an object, so a value can't be appended to it.
TEST(SectionConverterTest, PathsThroughValuesThatAreNoObjectsRaiseTheLibrarysTypeError) {
    Conversion conversion;
    const RecordRun run({Uint("burnqueue entry[0]", 1)});
    ordered_json output = ordered_json::parse(R"({"burn_queue":{}})");
    EXPECT_THROW(
        (void)ConvertSection(conversion.context, "DUzodev", run.Records(), SectionTable("DUzodev"), output),
        nlohmann::json::type_error);

    ordered_json object = ordered_json::parse(R"({"a":[5]})");
    try {
        (void)WriteMemberPath(object, "a[].b", std::vector<std::uint32_t>{0}, 1);
        ADD_FAILURE() << "no type error";
    } catch (const nlohmann::json::type_error& error) {
        EXPECT_EQ(error.id, 305);
        // The text is checked in full because the random sequences below put what() into the
        // answers compared with the python copy.
        EXPECT_STREQ(
            error.what(),
            "[json.exception.type_error.305] cannot use operator[] with a string argument with number");
    }
}

// A random value of the kinds the converter writes, and the containers.
std::string RandomValue(std::mt19937& random) {
    switch (random() % 8) {
        case 0:
            return std::to_string(static_cast<int>(random() % 200) - 50);
        case 1:
            return "4294967295";
        case 2:
            return random() % 2 ? "true" : "false";
        case 3:
            return "null";
        case 4:
            return "\"t" + std::to_string(random() % 10) + "\"";
        case 5:
            return "[]";
        case 6:
            return "{}";
        default:
            // Runs from -20.25 to 19.25. A quarter is exact in binary, so rounding can't make the
            // two programs print different digits.
            return std::to_string(static_cast<int>(random() % 40) - 20) + ".25";
    }
}

// Builds one to three segments, such as "a[].b". With just three names, later writes in a sequence
// often meet members written by earlier ones, which brings out the refusals and type errors.
std::string RandomPath(std::mt19937& random) {
    const char* names[] = {"a", "b", "c"};
    std::string path;
    const int segments = 1 + static_cast<int>(random() % 3);
    for (int s = 0; s < segments; ++s) {
        path += (s > 0 ? "." : "") + std::string(names[random() % 3]) + (random() % 2 ? "[]" : "");
    }
    return path;
}

// Each sequence writes up to eight values into one object, and the final object and the result of
// each write are compared. The seed is fixed, so a failing sequence comes back on the next run of
// the same build.
TEST(SectionConverterTest, RandomWriteSequencesAgreeWithThePythonCopy) {
    std::mt19937 random(70309);
    std::string cases;
    std::vector<std::string> answers;
    for (int n = 0; n < 300; ++n) {
        ordered_json object = ordered_json::object();
        std::string line;
        std::string results;
        const int writes = 1 + static_cast<int>(random() % 8);
        for (int w = 0; w < writes; ++w) {
            const std::string path = RandomPath(random);
            // The number of indexes, 0 to 3, is drawn without regard to the "[]" in the path, so
            // paths with too few or too many indexes occur as well.
            std::vector<std::uint32_t> indexes(random() % 4);
            std::string index_text;
            for (std::uint32_t& index : indexes) {
                index = random() % 3;
                index_text += (index_text.empty() ? "" : ",") + std::to_string(index);
            }
            const std::string value = RandomValue(random);
            // One write is path, indexes and value, with "-" for no indexes so the field isn't
            // empty: a[].b 0,2 true|c - null holds two writes.
            line += (w > 0 ? "|" : "") + path + " " + (index_text.empty() ? "-" : index_text) + " " + value;
            std::string result;
            try {
                result = WriteMemberPath(object, path, indexes, ordered_json::parse(value)) ? "1" : "0";
            } catch (const nlohmann::json::type_error& error) {
                // A type error becomes part of the answer, marked with E, and the sequence goes on
                // with the object as the failed write left it.
                result = std::string("E") + error.what();
            }
            results += (w > 0 ? "|" : "") + result;
        }
        cases += line + "\n";
        // The order must match the case lines, as the answers are paired with them: the object's
        // JSON, a tab, then one result per write.
        answers.push_back(object.dump() + "\t" + results);
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_MEMBER_PATHS, "writes"}, cases, answers, "write sequence");
}

}  // namespace
}  // namespace tdm::convert
