// The harness's world dumps: the compact JSON writer's rules, the world
// parameter dump and the scripts dump on in-memory tables and programs with
// their refusals, and both dumps of the fixture resort (harness_pack.py)
// against a python3 reading of its files and the golden dump.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/WorldParams.h"
#include "foundation/Log.h"
#include "harness/world/ScriptsDump.h"
#include "harness/world/WorldParamsDump.h"
#include "harness/world/WorldParamsJsonWriter.h"
#include "object/script/ObjectScript.h"
#include "support/TestScale.h"
#include "support/TestSupport.h"
#include "world/script/WorldScript.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::test {
namespace {

namespace fs = std::filesystem;

// The log messages written while it lives, without their prefixes.
class Messages {
public:
    // Installs a log hook that keeps a pointer to this object, so the object must stay where it is
    // while the hook is set. Trailing line breaks are cut, which lets tests compare whole lines
    // without them.
    Messages() {
        foundation::SetLogRawHook([this](const char* message) {
            std::string text(message);
            while (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            lines_.push_back(text);
        });
    }
    // Clears the hook instead of putting back an earlier one. Two of these must not overlap, as
    // the end of one would silence the other; the tests use inner blocks to keep them apart.
    ~Messages() { foundation::SetLogRawHook(nullptr); }
    // A copy would clear the hook in its destructor while the first object still relied on it.
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// ---- The writer.

struct WriterCase {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*write)(WorldParamsJsonWriter& w);
    std::string expected;
};

TEST(WorldParamsJsonWriter, CommasEscapesAndNumbersFollowTheRules) {
    const std::vector<WriterCase> cases = {
        {"0.1 as %.9g", [](WorldParamsJsonWriter& w) { w.WriteFloat(0.1f); }, "0.100000001"},
        {"2", [](WorldParamsJsonWriter& w) { w.WriteFloat(2.0f); }, "2"},
        {"1e-7 in exponent form", [](WorldParamsJsonWriter& w) { w.WriteFloat(1e-7f); }, "1.00000001e-07"},
        {"a large float", [](WorldParamsJsonWriter& w) { w.WriteFloat(3e10f); }, "3.0000001e+10"},
        {"a negative float", [](WorldParamsJsonWriter& w) { w.WriteFloat(-2.5f); }, "-2.5"},
        {"ints", [](WorldParamsJsonWriter& w) { w.WriteInt(-2147483648LL); }, "-2147483648"},
        {"quote and backslash", [](WorldParamsJsonWriter& w) { w.WriteString("a\"b\\c"); }, "\"a\\\"b\\\\c\""},
        {"control byte 0x1F", [](WorldParamsJsonWriter& w) { w.WriteString("\x1f"); }, "\"\\u001f\""},
        {"line break", [](WorldParamsJsonWriter& w) { w.WriteString("\n"); }, "\"\\u000a\""},
        {"0x7F unchanged", [](WorldParamsJsonWriter& w) { w.WriteString("\x7f"); }, "\"\x7f\""},
        {"0xE9 as \\u00e9", [](WorldParamsJsonWriter& w) { w.WriteString("caf\xe9"); }, "\"caf\\u00e9\""},
        {"0xFF", [](WorldParamsJsonWriter& w) { w.WriteString("\xff"); }, "\"\\u00ff\""},
        {"a string ends at its NUL", [](WorldParamsJsonWriter& w) { w.WriteString(std::string("ab\0cd", 5)); },
         "\"ab\""},
        {"a full text field stops at its size",
         [](WorldParamsJsonWriter& w) {
             // The array has no terminating NUL, so only the size passed along stops the writer.
             // Reading on to a NUL would run past the field.
             const char field[4] = {'w', 'x', 'y', 'z'};
             w.WriteText(field, sizeof field);
         },
         "\"wxyz\""},
        {"keys are escaped too", [](WorldParamsJsonWriter& w) {
             w.BeginObject();
             w.KeyInt("k\"\xe9", 1);
             w.EndObject();
         },
         "{\"k\\\"\\u00e9\":1}"},
        {"commas only between elements",
         [](WorldParamsJsonWriter& w) {
             w.BeginObject();
             w.KeyInt("a", 1);
             w.Key("b");
             // An empty array directly after a key: neither the bracket nor the key may bring a
             // stray comma, and the next key still needs one.
             w.BeginArray();
             w.EndArray();
             w.Key("c");
             w.BeginArray();
             w.WriteInt(1);
             // Mixes a number, an empty object and a nested array in one array, which checks that
             // the comma state is kept for each level and comes back when an inner level closes.
             w.BeginObject();
             w.EndObject();
             w.BeginArray();
             w.WriteInt(2);
             w.EndArray();
             w.EndArray();
             w.KeyString("d", "");
             w.EndObject();
         },
         "{\"a\":1,\"b\":[],\"c\":[1,{},[2]],\"d\":\"\"}"},
        {"arrays of ints, shorts and pairs",
         [](WorldParamsJsonWriter& w) {
             w.BeginObject();
             const std::array<std::int32_t, 2> ints = {3, -4};
             // -32768 is the smallest 16-bit value and shows that shorts are written with their
             // sign.
             const std::array<std::int16_t, 2> shorts = {-32768, 7};
             const std::array<std::array<float, 2>, 2> pairs = {{{0.5f, 1.0f}, {-1.0f, 0.25f}}};
             w.WriteIntArray("i", ints);
             w.WriteShortArray("s", shorts);
             w.WritePairs("p", pairs);
             // No pairs at all still give the key with an empty array, so the shape of the
             // document does not depend on the data.
             w.WritePairs("e", {});
             w.EndObject();
         },
         "{\"i\":[3,-4],\"s\":[-32768,7],\"p\":[[0.5,1],[-1,0.25]],\"e\":[]}"},
    };
    for (const WriterCase& c : cases) {
        // Each case gets a new writer, because text gathers in it from call to call.
        WorldParamsJsonWriter w;
        c.write(w);
        EXPECT_EQ(w.text(), c.expected) << c.what;
    }
}

// Any float, written as "%.9g" writes it, whatever the document held before:
// the text grows past its first buffer without losing a byte.
TEST(WorldParamsJsonWriter, FloatsAreNineDigitGeneralAndLongTextsGrowWhole) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(11);
    WorldParamsJsonWriter w;
    std::string expected = "[";
    const std::size_t count = ScaledCount(20000, 500);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits = static_cast<std::uint32_t>(random());
        float value = 0;
        // Any 32-bit pattern is taken as a float, which reaches tiny and huge magnitudes that a
        // uniform range would hardly touch.
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            value = static_cast<float>(i) * -0.001f;
        }
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
        // The expected text is built by hand beside the writer: the bracket first, then a comma
        // before each later element.
        if (i == 0) {
            w.BeginArray();
        } else {
            expected += ',';
        }
        w.WriteFloat(value);
        expected += buffer;
        // Now and then a string of escapes, longer than the buffer has room for.
        if (i % 997 == 0) {
            // An escaped byte takes six characters, so at i = 997 the string adds 5982 characters
            // in one call. At i = 0 it is empty and must still give a pair of quotes.
            const std::string text(i % 3000, '\x01');
            w.WriteString(text);
            expected += ",\"";
            for (std::size_t k = 0; k < text.size(); ++k) {
                expected += "\\u0001";
            }
            expected += '"';
        }
    }
    w.EndArray();
    expected += ']';
    EXPECT_EQ(w.text(), expected);
    // Take hands over the same text that text() showed and leaves the writer empty.
    EXPECT_EQ(w.Take(), expected);
    EXPECT_EQ(w.text(), "");
}

// ---- The world parameter dump on in-memory tables.

// Two records in each table, every key plain but the first building's.
std::unique_ptr<content::WorldParams> SmallTables() {
    auto p = std::make_unique<content::WorldParams>();
    // Generic, because the tables hold different record types that share an id and a key. The id
    // equals the index, which the dump demands; a record with another id is refused.
    auto name = [](auto& list, std::int32_t& count, const char* prefix) {
        list.resize(2);
        for (std::int32_t i = 0; i < 2; ++i) {
            list[static_cast<std::size_t>(i)].id = i;
            list[static_cast<std::size_t>(i)].key = std::string(prefix) + std::to_string(i);
        }
        count = 2;
    };
    name(p->commodity_families, p->commodity_family_count, "family_");
    name(p->commodities, p->commodity_count, "commodity_");
    name(p->opening_hours, p->opening_hours_count, "hours_");
    name(p->buildings, p->building_count, "building_");
    name(p->desires, p->desire_count, "desire_");
    name(p->staff, p->staff_count, "staff_");
    name(p->guests, p->guest_count, "guest_");
    name(p->vehicles, p->vehicle_count, "vehicle_");
    name(p->events, p->event_count, "event_");
    name(p->beers, p->beer_count, "beer_");
    name(p->fines, p->fine_count, "fine_");
    name(p->tables, p->table_count, "table_");
    name(p->scenery, p->scenery_count, "scenery_");
    // A quote, a backslash and a byte above 0x7F in one key, so the escapes are tested through the
    // dump and not just in the writer.
    p->buildings[0].key = "bar\"\\\xe9";
    // Seven commodities: five are listed.
    p->buildings[0].commodity_count = 7;
    for (std::size_t i = 0; i < content::kBuildingCommoditySlots; ++i) {
        // Ids and prices differ from slot to slot, so a dump that mixes up slots or fields shows.
        // Slot 4 gets id 14 and price 0.5 * 4 = 2, the values expected in the last listed row.
        p->buildings[0].commodity_ids[i] = static_cast<std::int32_t>(10 + i);
        p->buildings[0].prices[i] = 0.5f * static_cast<float>(i);
    }
    // Three staff entries: two are listed.
    p->vehicles[1].staff_count = 3;
    p->vehicles[1].staff = {4, 5, 6};
    for (const char* name_text : {"Anna", "Bea"}) {
        // The counter serves as offset and is raised in the same step, so Anna takes the first
        // female slot and Bea the next. The count ends at 2, matching the filled slots.
        std::snprintf(p->names[content::kFemaleNameFirstSlot + p->female_name_count++].data(), 64, "%s", name_text);
    }
    std::snprintf(p->names[content::kSurnameFirstSlot].data(), 64, "Smith");
    p->surname_count = 1;
    return p;
}

// The ordered JSON type keeps the keys as they stand in the text; the usual one sorts them and
// would hide a wrong order. EXPECT is used since gtest's ASSERT cannot stand in a function that
// returns a value.
nlohmann::ordered_json Dumped(const content::WorldParams& params) {
    std::string text;
    EXPECT_TRUE(WriteWorldParamsJson(params, text));
    return nlohmann::ordered_json::parse(text);
}

TEST(WorldParamsDump, WritesEveryTableInOrderWithItsFields) {
    const auto params = SmallTables();
    const nlohmann::ordered_json dump = Dumped(*params);
    std::vector<std::string> keys;
    for (const auto& item : dump.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"commodity_families", "commodities", "opening_hours", "buildings",
                                               "desires", "staff", "guests", "vehicles", "events", "beers", "fines",
                                               "tables", "scenery", "names"}));
    // A fine has nothing but id and key, so here the whole table can be compared.
    EXPECT_EQ(dump["fines"], nlohmann::ordered_json::parse(R"([{"id":0,"key":"fine_0"},{"id":1,"key":"fine_1"}])"));
    EXPECT_EQ(dump["buildings"][0]["key"], "bar\"\\\xc3\xa9");  // 0xE9 read back as U+00E9
    const auto& commodity = dump["buildings"][0]["COMMODITY"];
    ASSERT_EQ(commodity.size(), 5u);
    // Fifth of the seven commodities, and the last one listed: id 14, price 2, zeros in the fields
    // that SmallTables leaves alone.
    EXPECT_EQ(commodity[4], nlohmann::ordered_json::parse("[14,0,0,0,2,0,0]"));
    EXPECT_EQ(dump["vehicles"][1]["STAFF"], nlohmann::ordered_json::parse("[4,5]"));
    // The number keeps the stored count of 3 although the list beside it stops at two, so a reader
    // of the dump can see that entries were cut.
    EXPECT_EQ(dump["vehicles"][1]["NUM_STAFF"], 3);
    EXPECT_EQ(dump["buildings"][1]["VEHICLE_DIR"].size(), 5u);
    EXPECT_EQ(dump["guests"][0]["ALCOHOLPREF"], nlohmann::ordered_json::parse("[[0,0]]"));
    EXPECT_TRUE(dump["guests"][0].contains("SAFETYTOL"));
    EXPECT_EQ(dump["guests"][0]["MAX"].size(), 26u);
    EXPECT_EQ(dump["names"], nlohmann::ordered_json::parse(
                                 R"({"MALENAME":[],"FEMALENAME":["Anna","Bea"],"SURNAME":["Smith"]})"));

    std::string text;
    ASSERT_TRUE(WriteWorldParamsJson(*params, text));
    EXPECT_NE(text.find("\"key\":\"bar\\\"\\\\\\u00e9\""), std::string::npos);
    // No string in these tables holds a blank, so a space or line break could only come from the
    // layout.
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos);
}

TEST(WorldParamsDump, AnEmptyTableIsAnEmptyArray) {
    auto params = SmallTables();
    params->tables.clear();
    // The count has to follow the emptied list, as a count above the records held is refused.
    params->table_count = 0;
    EXPECT_EQ(Dumped(*params)["tables"], nlohmann::ordered_json::array());
}

struct Refusal {
    const char* what;
    void (*spoil)(content::WorldParams& p);
    std::string line;
};

TEST(WorldParamsDump, RefusalsLogTheirFailedLineAndWriteNothing) {
    // The tables may not count more records than their lists hold, here 0..2. The names have fixed
    // bounds instead, and 601 surnames and 881 male names are one past them.
    const std::vector<Refusal> refusals = {
        {"an id out of order", [](content::WorldParams& p) { p.scenery[1].id = 7; },
         "autotest: FAILED worldparams-dump scenery[1] id=7 key='scenery_1'"},
        {"an empty key", [](content::WorldParams& p) { p.beers[0].key.clear(); },
         "autotest: FAILED worldparams-dump beers[0] id=0 key=''"},
        {"a long key is cut at 64 bytes",
         [](content::WorldParams& p) {
             // The id is made wrong as well, as that alone is enough for a refusal; the long key
             // then shows how the message cuts it, 64 of its 70 characters.
             p.staff[1].key = std::string(70, 'k');
             p.staff[1].id = 3;
         },
         "autotest: FAILED worldparams-dump staff[1] id=3 key='" + std::string(64, 'k') + "'"},
        {"a count past the records held", [](content::WorldParams& p) { p.guest_count = 3; },
         "autotest: FAILED worldparams-dump guests count 3 outside 0..2"},
        {"a negative count", [](content::WorldParams& p) { p.commodity_family_count = -1; },
         "autotest: FAILED worldparams-dump commodity_families count -1 outside 0..2"},
        {"SURNAME 601", [](content::WorldParams& p) { p.surname_count = 601; },
         "autotest: FAILED worldparams-dump SURNAME count 601 outside 0..600"},
        {"MALENAME 881", [](content::WorldParams& p) { p.male_name_count = 881; },
         "autotest: FAILED worldparams-dump MALENAME count 881 outside 0..880"},
    };
    ScratchDirectory scratch("dumps");
    WorldParamsDumpPath(scratch.path());
    const fs::path file = scratch.path() / "worldparams-dump.json";
    const std::string older = "the older dump";
    // Puts a file in place beforehand, so the test can tell a refusal that leaves it alone from
    // one that empties or replaces it.
    WriteFileBytes(file, older);
    for (const Refusal& r : refusals) {
        // New tables for each case, so one spoiled record does not carry over into the next.
        auto params = SmallTables();
        r.spoil(*params);
        std::string text = "unchanged";
        {
            // The inner block ends this capture before the next one starts, since the destructor
            // clears the hook.
            Messages log;
            EXPECT_FALSE(WriteWorldParamsJson(*params, text)) << r.what;
            EXPECT_EQ(log.lines(), std::vector<std::string>{r.line}) << r.what;
        }
        EXPECT_EQ(text, "unchanged") << r.what;
        // The command reads the current tables, so the spoiled ones are made current for the call.
        // They must be swapped back before params is destroyed, or the global pointer would
        // outlive them.
        content::WorldParams* previous = content::WorldParams::SetCurrent(params.get());
        {
            Messages log;
            // True means that the command knew its name. The refusal is visible in the log and in
            // the file that stays as it was.
            EXPECT_TRUE(WorldParamsDumpCommand("worldparams-dump", {})) << r.what;
            EXPECT_EQ(log.lines(), std::vector<std::string>{r.line}) << r.what;
        }
        content::WorldParams::SetCurrent(previous);
        EXPECT_EQ(ReadFileBytes(file), older) << r.what;
    }
}

TEST(WorldParamsDump, TheCommandNeedsLoadedTablesAndNoArgumentsAndKnowsOnlyItsName) {
    ScratchDirectory scratch("dumps");
    WorldParamsDumpPath(scratch.path());
    auto params = SmallTables();
    // A name one letter longer and the name of the other dump are both turned down, so each dump
    // answers for its own name alone.
    EXPECT_FALSE(WorldParamsDumpCommand("worldparams-dumps", {}));
    EXPECT_FALSE(WorldParamsDumpCommand("scripts-dump", {}));
    content::WorldParams* previous = content::WorldParams::SetCurrent(nullptr);
    {
        Messages log;
        EXPECT_TRUE(WorldParamsDumpCommand("worldparams-dump", {}));
        // From here on tables are loaded, so the second refusal can only come from the argument.
        // The two grounds share one message.
        content::WorldParams::SetCurrent(params.get());
        EXPECT_TRUE(WorldParamsDumpCommand("worldparams-dump", {"now"}));
        const std::string needs = "autotest: FAILED worldparams-dump needs a loaded world and no arguments";
        EXPECT_EQ(log.lines(), (std::vector<std::string>{needs, needs}));
    }
    EXPECT_FALSE(fs::exists(scratch.path() / "worldparams-dump.json"));

    // A directory in the dump's place: the cannot-write line, the directory kept.
    fs::create_directory(scratch.path() / "worldparams-dump.json");
    {
        Messages log;
        EXPECT_TRUE(WorldParamsDumpCommand("worldparams-dump", {}));
        EXPECT_EQ(log.lines(), std::vector<std::string>{"autotest: FAILED worldparams-dump cannot write " +
                                                        (scratch.path() / "worldparams-dump.json").string()});
    }
    // The failed write must neither remove the directory nor put a file in its place.
    EXPECT_TRUE(fs::is_directory(scratch.path() / "worldparams-dump.json"));
    content::WorldParams::SetCurrent(previous);
}

// ---- The scripts dump on in-memory programs.

template <typename Node>
std::vector<Node> Chain(std::size_t n) {
    // The links are addresses inside the vector's own buffer. Returning the vector moves it or
    // builds it in place, and the links stay right; a copied vector would still point into the old
    // buffer.
    std::vector<Node> nodes(n);
    // Written as i + 1 < n, so that n = 0 does no work; n - 1 would wrap round for an unsigned
    // zero.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        nodes[i].next = &nodes[i + 1];
    }
    return nodes;
}

struct Programs {
    world::WorldScript script;
    // Being a unique_ptr it also makes Programs impossible to copy, which matters because the
    // scripts point into the vectors beside it.
    std::unique_ptr<script_program::ObjectScript> object = std::make_unique<script_program::ObjectScript>();
    std::vector<world::WorldScriptCommand> three = Chain<world::WorldScriptCommand>(3);
    std::vector<script_program::ObjectScriptCommand> two = Chain<script_program::ObjectScriptCommand>(2);

    Programs() {
        script.state_count = 2;
        script.current_state = 1;
        script.names[0] = "STATE_WORLD_STARTUP";
        script.names[1] = "RUN\"\\";
        script.states[0].state_id = 0;
        // The chains are entered at different nodes, so each length in the dump tells which
        // pointer was followed. Of the three world nodes, entry sees 3 and the handler's receipt,
        // starting at the second, sees 2.
        script.states[0].entry = &three[0];
        script.states[0].handler_count = 1;
        script.states[0].handlers[0] = {17, &three[1], nullptr};
        script.states[1].state_id = 1;
        object->state_count = 1;
        object->states[0].state = 2;
        object->states[0].handler_count = 1;
        object->states[0].handlers[0].message = 4;
        object->states[0].handlers[0].on_send = &two[0];
        // Starts at the last of the two nodes and counts 1, while on_send starts at the first and
        // counts 2.
        object->states[0].on_update = &two[1];
    }
    // Gives out bare pointers into this object, so the source must not be used after it is gone.
    // It also means that a later change to the programs is seen through a source made earlier.
    ScriptsDumpSource Source() const {
        ScriptsDumpSource source;
        source.map_name = "isle";
        source.world_script = &script;
        source.has_table = true;
        // The object table has to belong to the same world script as the dump; a table with
        // another one is refused.
        source.table_world_script = &script;
        source.objects.push_back({"Shark\xe9", object.get()});
        return source;
    }
};

std::string Built(const ScriptsDumpSource& source) {
    std::string text;
    EXPECT_TRUE(BuildScriptsDumpText(source, text));
    return text;
}

TEST(ScriptsDump, WritesTheShapeOfEveryProgramAsOneLine) {
    const Programs programs;
    // Programs are dumped by their shape: a command chain appears as its length, and 0 stands for
    // none. The text is one line with a line break at its end, which is compared too.
    EXPECT_EQ(Built(programs.Source()),
              "{\"mapName\":\"isle\",\"world\":{\"current\":1,\"states\":["
              "{\"name\":\"STATE_WORLD_STARTUP\",\"state\":{\"id\":0,\"numHandlers\":1,\"handlers\":["
              "{\"id\":17,\"receipt\":2,\"send\":0}],\"entry\":3,\"exit\":0,\"update\":0}},"
              "{\"name\":\"RUN\\\"\\\\\",\"state\":{\"id\":1,\"numHandlers\":0,\"handlers\":[],\"entry\":0,\"exit\":0,"
              "\"update\":0}}]},"
              "\"objects\":[{\"name\":\"Shark\\u00e9\",\"states\":[{\"id\":2,\"numHandlers\":1,\"handlers\":["
              "{\"id\":4,\"receipt\":0,\"send\":2}],\"entry\":0,\"exit\":0,\"update\":1}]}]}\n");
}

TEST(ScriptsDump, SevenHandlersListFiveAndALoopCountsToTheLimit) {
    Programs programs;
    // The dump lists no more than five handlers of a world state but still reports the stored
    // count of 7.
    programs.script.states[0].handler_count = 7;
    // Following next would now never reach an end. The count stops at 100000, both from the first
    // node and from the second, so a damaged program gives a large number and not a hang.
    programs.three[2].next = &programs.three[0];  // a loop
    const nlohmann::json dump = nlohmann::json::parse(Built(programs.Source()));
    const auto& state = dump["world"]["states"][0]["state"];
    EXPECT_EQ(state["numHandlers"], 7);
    EXPECT_EQ(state["handlers"].size(), 5u);
    EXPECT_EQ(state["entry"], 100000);
    EXPECT_EQ(state["handlers"][0]["receipt"], 100000);

    // Object states have a higher bound than world states: 30 handlers are listed, so 31 is the
    // first count that gets cut.
    programs.object->states[0].handler_count = 31;
    const nlohmann::json objects = nlohmann::json::parse(Built(programs.Source()));
    EXPECT_EQ(objects["objects"][0]["states"][0]["handlers"].size(), 30u);
    EXPECT_EQ(objects["objects"][0]["states"][0]["numHandlers"], 31);
}

struct ScriptsRefusal {
    const char* what;
    // Takes both arguments, because some cases spoil the scripts and others the source that refers
    // to them.
    void (*spoil)(Programs& p, ScriptsDumpSource& s);
};

TEST(ScriptsDump, InconsistentScriptsGiveNoText) {
    // A state count above the bound refuses the whole dump, unlike a handler count, which only
    // shortens the list. A negative handler count is refused as well.
    const std::vector<ScriptsRefusal> refusals = {
        {"11 world states", [](Programs& p, ScriptsDumpSource&) { p.script.state_count = 11; }},
        {"61 object states", [](Programs& p, ScriptsDumpSource&) { p.object->state_count = 61; }},
        {"no world script", [](Programs&, ScriptsDumpSource& s) { s.world_script = nullptr; }},
        {"no table", [](Programs&, ScriptsDumpSource& s) { s.has_table = false; }},
        {"another world's table", [](Programs&, ScriptsDumpSource& s) { s.table_world_script = nullptr; }},
        {"a negative handler count", [](Programs& p, ScriptsDumpSource&) { p.script.states[1].handler_count = -1; }},
    };
    for (const ScriptsRefusal& r : refusals) {
        Programs programs;
        ScriptsDumpSource source = programs.Source();
        // The source was made before the spoiling, which still works, as it points at these
        // programs and does not hold copies.
        r.spoil(programs, source);
        std::string text = "unchanged";
        EXPECT_FALSE(BuildScriptsDumpText(source, text)) << r.what;
        EXPECT_EQ(text, "unchanged") << r.what;
    }
    // Ten and sixty are still whole programs.
    Programs programs;
    // The largest accepted counts; the states beyond those that Programs fills are left at their
    // defaults and still have to be written.
    programs.script.state_count = 10;
    programs.object->state_count = 60;
    std::string text;
    EXPECT_TRUE(BuildScriptsDumpText(programs.Source(), text));
}

TEST(ScriptsDump, TheCommandNeedsSettledGameplayAndNoArguments) {
    ScratchDirectory scratch("dumps");
    ScriptsDumpPath(scratch.path());
    EXPECT_FALSE(ScriptsDumpCommand("worldparams-dump", {}));
    Messages log;
    EXPECT_TRUE(ScriptsDumpCommand("scripts-dump", {}));  // no world, no game
    // Arguments are refused with the same message as the lack of gameplay. The command returns
    // true for its own name in both cases and writes no file.
    EXPECT_TRUE(ScriptsDumpCommand("scripts-dump", {"x"}));
    const std::string needs = "autotest: FAILED scripts-dump needs settled gameplay and no arguments";
    EXPECT_EQ(log.lines(), (std::vector<std::string>{needs, needs}));
    EXPECT_FALSE(fs::exists(scratch.path() / "scripts-dump.json"));
}

// ---- The fixture resort.

fs::path Pack() { return fs::path(TDM_WORLD_GAME_DIR) / "packs" / "base"; }

// With TDM_UPDATE_GOLDEN set, the golden file is written first and then read back and compared, so
// an updating run passes through the same check.
void ExpectGolden(const std::string& text, const fs::path& golden) {
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        WriteFileBytes(golden, text);
    }
    const std::string expected = ReadFileBytes(golden);
    std::size_t at = 0;
    // Finds the first byte that differs. If one text is the beginning of the other, this ends at
    // the length of the shorter one.
    while (at < text.size() && at < expected.size() && text[at] == expected[at]) {
        ++at;
    }
    // Compared through a bool, so that a failure does not print two whole dumps. The message shows
    // 120 bytes from 40 before the difference, for example 60 to 179 when byte 100 differs. As at
    // never passes the end of text, substr stays in range.
    EXPECT_TRUE(text == expected) << golden << " differs from byte " << at << ": "
                                  << text.substr(at > 40 ? at - 40 : 0, 120) << " (TDM_UPDATE_GOLDEN=1 rewrites it)";
}

TEST(ResortDumps, TheWorldParameterDumpEqualsTheCatalogueAndTheGolden) {
    world::testing::HeadlessWorld headless;
    headless.Build("sandbox1");
    ScratchDirectory scratch("dumps");
    WorldParamsDumpPath(scratch.path());
    const fs::path file = scratch.path() / "worldparams-dump.json";
    // Created after the world is built, so the log starts with the command.
    Messages log;
    ASSERT_TRUE(WorldParamsDumpCommand("worldparams-dump", {}));
    const std::string text = ReadFileBytes(file);
    const content::WorldParams& p = *content::WorldParams::Get();
    char expected[512];
    // The summary line is worked out from the tables in memory and the size of the file just read,
    // so a cut file shows up as a wrong bytes value.
    std::snprintf(expected, sizeof expected,
                  "autotest: worldparams-dump buildings=%d guests=%d scenery=%d commodities=%d families=%d hours=%d "
                  "desires=%d staff=%d vehicles=%d events=%d beers=%d fines=%d tables=%d bytes=%zu",
                  p.building_count, p.guest_count, p.scenery_count, p.commodity_count, p.commodity_family_count,
                  p.opening_hours_count, p.desire_count, p.staff_count, p.vehicle_count, p.event_count, p.beer_count,
                  p.fine_count, p.table_count, text.size());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(log.lines().back(), expected);
    // The script reads the pack's files on its own and reports through its exit code. The golden
    // comparison below catches changes; this one checks the values against their source.
    EXPECT_EQ(RunProgram({TDM_PYTHON, TDM_DUMPS_CHECK, "worldparams", file.string(), Pack().string(), "sandbox_easy"}),
              0);
    ExpectGolden(text, fs::path(TDM_GOLDEN_DIR) / "worldparams-dump.json");
}

TEST(ResortDumps, TheScriptsDumpCountsEqualTheScriptFiles) {
    world::testing::HeadlessWorld headless;
    headless.Build("sandbox1");
    std::string text;
    // Calls the text builder directly and not the command, so the command's demand for settled
    // gameplay does not come into it.
    ASSERT_TRUE(BuildScriptsDumpText(text));
    ScratchDirectory scratch("dumps");
    const fs::path file = scratch.path() / "scripts-dump.json";
    WriteFileBytes(file, text);
    EXPECT_EQ(RunProgram({TDM_PYTHON, TDM_DUMPS_CHECK, "scripts", file.string(), Pack().string(), "sandbox1"}), 0);
    const nlohmann::json dump = nlohmann::json::parse(text);
    bool seven = false;
    for (const auto& entry : dump["objects"]) {
        if (entry["name"] == "HarnessLogic") {
            // Seven handlers are more than the five listed for a world state but within the 30 of
            // an object state, so the count and the list must both be 7. The flag stays false if
            // no object of that name is dumped.
            seven = entry["states"][0]["numHandlers"] == 7 && entry["states"][0]["handlers"].size() == 7;
        }
    }
    EXPECT_TRUE(seven) << "HarnessLogic's seven handlers";
    ExpectGolden(text, fs::path(TDM_GOLDEN_DIR) / "scripts-dump.json");
}

}  // namespace
}  // namespace tdm::test
