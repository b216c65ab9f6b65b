/*
 * Checks the three transforms that turn a save document between its flat and stored forms, plus
 * the kind-to-records lookup that goes with them. Small helpers parse a text, run one transform
 * and dump the result, so most expectations compare text, where 0 and 0.0 differ. One group of
 * tests sends seeded documents through packing, unpacking and schema completion and compares the
 * outcome with a python program; the rest are tables of hand-worked cases. When both are applied,
 * completion runs before unpacking, because the schema's defaults are written in the stored form.
 * The registry built from the fixture schema is shared by the model run and the completion tests.
 */
#include "save/SaveForms.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/EmbeddedSchemas.h"
#include "foundation/SchemaSet.h"
#include "support/TestSupport.h"

namespace tdm::save {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

const fs::path kDocumentsDir = TDM_SAVE_DOCUMENTS_DIR;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error here; the callers notice it later, json::parse by throwing on empty input
// and the model comparison by counting too few documents.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A registry holding tdm.common and the fixture's "tdm.save" schema with
// defaults in its "$defs".
json_schema::Registry DefaultsRegistry() {
    json_schema::Registry registry;
    std::string error;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a registry cannot do. After a failure the registry is still returned, so later mismatches
    // may follow from this first one.
    EXPECT_TRUE(json_schema::AddSchemaTextById(registry, json_schema::EmbeddedSchemaTexts, "tdm.common", error))
        << error;
    EXPECT_TRUE(registry.Add(json::parse(FileText(kDocumentsDir / "defaults_schema.json")), error)) << error;
    return registry;
}

// Works on ordered_json, which keeps members in insertion order, so the returned text also shows
// where packing puts a new member.
std::string Packed(const char* flat) {
    ordered_json document = ordered_json::parse(flat);
    PackMapCellState(document);
    return document.dump();
}

// Works on plain json, which sorts object keys. Expected texts therefore have to be sorted too,
// which the callers get by parsing and dumping them again.
std::string Unpacked(const char* stored) {
    json document = json::parse(stored);
    UnpackMapCellState(document);
    return document.dump();
}

// The registry decides what is filled in: the same stored text gives different results under the
// fixture schema and an empty registry. Keys come out sorted, as in Unpacked.
std::string Completed(const char* stored, const json_schema::Registry& registry) {
    json document = json::parse(stored);
    ApplySchemaDefaults(document, registry);
    return document.dump();
}

// The transforms against an independent python model, on the first
// `count` of the fixture's 200 seeded random flat documents: the packed
// document (member order included), the packed one unpacked, and the packed
// one completed from a schema and unpacked; and unpacking what was packed
// gives the input back.
void ExpectModelAgreement(const json_schema::Registry& registry, const fs::path& schema_path, std::size_t count) {
    std::istringstream lines(FileText(kDocumentsDir / "flat_documents.jsonl"));
    std::string cases;
    std::vector<std::string> answers;
    std::string line;
    std::size_t documents = 0;
    // The count is tested before getline, so no line past the requested share is consumed, and a
    // fixture that is too short ends the loop early with a smaller total.
    while (documents < count && std::getline(lines, line)) {
        ++documents;
        cases += line + "\n";
        ordered_json packed = ordered_json::parse(line);
        PackMapCellState(packed);
        answers.push_back(packed.dump());

        // Reparsed from the packed text, so unpacking starts from what a stored document would
        // hold and not from the in-memory ordered value.
        json unpacked = json::parse(answers.back());
        UnpackMapCellState(unpacked);
        answers.push_back(unpacked.dump());
        // Dumps are compared because json equality treats 0 and 0.0 as the same number, while the
        // round trip has to keep the integer or float spelling. Parsing the input line into plain
        // json sorts its keys to match.
        EXPECT_EQ(answers.back(), json::parse(line).dump()) << "document " << documents;

        // Two answers have been added for this document by now, so size() - 2 is its packed text;
        // for the first document that is index 0 of 2. Adding another answer above this line would
        // shift the index.
        json completed = json::parse(answers[answers.size() - 2]);
        ApplySchemaDefaults(completed, registry);
        UnpackMapCellState(completed);
        answers.push_back(completed.dump());
    }
    // Stops before the program is started when the fixture held fewer lines than asked for;
    // otherwise a short or missing file could pass with few or no cases.
    ASSERT_EQ(documents, count);
    // The answers form one flat list with three per document, in the order packed, unpacked,
    // completed, so 200 documents make 600 entries. The program has to answer in that same order.
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_SAVE_FORMS_SCRIPT, "--schema", schema_path.string()}, cases, answers,
                               "document answer");
}

TEST(SaveFormsTest, AgreesWithThePythonModelOnRandomFlatDocuments) {
    ExpectModelAgreement(DefaultsRegistry(), kDocumentsDir / "defaults_schema.json", 200);
}

TEST(SaveFormsTest, AgreesWithThePythonModelUnderTheEmbeddedSchema) {
    const json_schema::Registry* registry = nullptr;
    std::string error;
    // Fatal because the registry pointer starts as null and is dereferenced below.
    ASSERT_TRUE(json_schema::EmbeddedSchemaRegistry(registry, error)) << error;
    // The embedded schema's own defaults, on a share of the documents.
    ExpectModelAgreement(*registry, fs::path(TDM_SCHEMA_DIR) / "tdm.save.schema.json", 40);
}

// Cell layers are stored as runs of [count, value]. The words 5, 5, 21 share the terrain value 5,
// giving [[3,5]]; 21 is 16 + 5, and the extra 16 is the building bit, set in the last cell alone,
// giving [[2,0],[1,1]]. Fixed-length arrays lose their trailing fill instead: staff 5, 0, 7 and
// seven free slots keep three entries, and the 0 in the middle stays so that 7 remains in the
// third slot.
TEST(SaveFormsTest, PackAndUnpackEdgeTable) {
    const struct {
        const char* what;
        // Trimming goes by the exact fill value. In the 20 happiness numbers, the fifteen 0.0
        // after -0.0 are dropped and -0.0 stops the trimming, so the 0.0 and the integer 0 before
        // it stay as well. Thoughts are filled with -1, so [4,-1,-1] becomes [4].
        const char* flat;
        const char* stored;  // the packed flat document
        // Differs from the flat document where packing loses something or unpacking adds
        // something: a group of 30 numbers has 26 names, so the last four are gone, and a guest
        // also gains the fixed arrays it never had.
        const char* back;    // the stored document unpacked; null: the flat one
        const char* pointer = "";  // where `back` is compared; empty: the whole document
    } cases[] = {
        {"cell words [5, 5, 21]", R"({"map":{"heights":[0,0,0],"flags":[5,5,21]}})",
         R"({"map":{"heights":[0,0,0],"cell_state":{"terrain":[[3,5]],"building":[[2,0],[1,1]],)"
         R"("border":[[3,0]],"border_blocked":[[3,0]],"around_building":[[3,0]],"beach":[[3,0]],"margin":[[3,0]],)"
         R"("unnamed":[[3,0]],"built":[[3,0]],"grass":[[3,0]],"blocked":[[3,0]],"neighbours":[[3,0]],)"
         R"("surface":[[3,0]],"path":[[3,0]],"free_deep":[[3,0]],"free_shallow":[[3,0]],"free_land":[[3,0]]}}})",
         nullptr},
        {"staff 5, 0, 7 then free slots",
         R"({"objects":[{"kind":"building","building":{"staff":[5,0,7,0,0,0,0,0,0,0],)"
         R"("staff_busy":[0,0,0,0,0,0,0,0,0,0],"open":true}}]})",
         R"({"objects":[{"kind":"building","building":{"open":true,)"
         R"("staff":[{"id":5,"busy":0},{"id":0,"busy":0},{"id":7,"busy":0}]}}]})",
         "[5,0,7,0,0,0,0,0,0,0]", "/objects/0/building/staff"},
        {"staff 5, 0, 7: the busy column",
         R"({"objects":[{"kind":"building","building":{"staff":[5,0,7,0,0,0,0,0,0,0],)"
         R"("staff_busy":[0,0,0,0,0,0,0,0,0,0],"open":true}}]})",
         R"({"objects":[{"kind":"building","building":{"open":true,)"
         R"("staff":[{"id":5,"busy":0},{"id":0,"busy":0},{"id":7,"busy":0}]}}]})",
         "[0,0,0,0,0,0,0,0,0,0]", "/objects/0/building/staff_busy"},
        {"all staff slots free",
         R"({"objects":[{"kind":"building","building":{"staff":[0,0,0,0,0,0,0,0,0,0],)"
         R"("staff_busy":[0,0,0,0,0,0,0,0,0,0]}}]})",
         R"({"objects":[{"kind":"building","building":{"staff":[]}}]})", "[0,0,0,0,0,0,0,0,0,0]",
         "/objects/0/building/staff"},
        {"the integer 0 and -0.0 are no float fill",
         R"({"managers":{"ferry":{"departures":{"average_happiness":[0.5,0.0,0,0.0,-0.0,0.0,0.0,0.0,0.0,0.0,)"
         R"(0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0]}}}})",
         R"({"managers":{"ferry":{"departures":{"average_happiness":[0.5,0.0,0,0.0,-0.0]}}}})", nullptr},
        {"an unsigned 0 is the integer fill and -1 the thought fill",
         R"({"objects":[{"guest":{"inventory":[0,0,0,0,0],"thoughts":[4,-1,-1]}}]})",
         R"({"objects":[{"guest":{"inventory":[],"thoughts":[4]}}]})",
         R"({"objects":[{"guest":{"desires":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,)"
         R"(0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0],"inventory":[0,0,0,0,0],"opinion":[0.0,0.0,0.0,0.0,0.0,0.0,)"
         R"(0.0],"person":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0],"thoughts":[4,-1,-1],)"
         R"("tolerance":[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0]}}]})"},
        {"a group of 30 numbers keeps 26 names",
         R"({"managers":{"weather":{"state":1,"desire_modifiers":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,)"
         R"(19,20,21,22,23,24,25,26,27,28,29,30],"rain":0}}})",
         R"({"managers":{"weather":{"state":1,"desire_modifiers":{"accommodation":1,"alcohol":2,"amusement":3,)"
         R"("first_aid":4,"headache":5,"meals":6,"party_fun":7,"shower":8,"snacks":9,"soft_drinks":10,)"
         R"("souvenirs":11,"sports_fun":12,"sunbathe":13,"swim_fun":14,"toilet":15,"water_sports_fun":16,)"
         R"("stroll":17,"leave":18,"vandalise":19,"fight":20,"flirt":21,"umbrellas":22,"suntan":23,)"
         R"("intimacy":24,"sleep":25,"scared":26},"rain":0}}})",
         R"({"managers":{"weather":{"desire_modifiers":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,)"
         R"(22,23,24,25,26],"rain":0,"state":1}}})"},
        {"a short group keeps the names it has; the rest come back as 0.0",
         R"({"view":{"position":[4.5],"velocity":[1,2]}})", R"({"view":{"position":{"x":4.5},"velocity":{"x":1,"y":2}}})",
         R"({"view":{"position":[4.5,0.0],"velocity":[1,2]}})"},
        {"rows whose columns are all missing or no array write nothing",
         R"({"objects":[{"scenery":{"attached_guests":7,"open":true},"vehicle":{}}]})",
         R"({"objects":[{"scenery":{"open":true},"vehicle":{}}]})",
         R"({"objects":[{"scenery":{"attached_guests":[-1,-1],"open":true},"vehicle":{"guests":)"
         "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
         "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
         "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
         "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
         "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
         "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"
         "}}]}"},
        {"ferry guest types: text fill, keyed entries, a gap kept",
         R"({"managers":{"ferry":{"boats":[{"guest_keywords":["family","","student","","","","","","","","","","",)"
         R"("","","","","","",""],"guest_counts":[3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
         R"("guest_random":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}]}}})",
         R"({"managers":{"ferry":{"boats":[{"guests_by_type":[{"keyword":"family","count":3,"random":0},)"
         R"({"keyword":"","count":0,"random":0},{"keyword":"student","count":0,"random":0}]}]}}})",
         nullptr},
        {"a document without a map, and a map without flags",
         R"({"map":{"cells":[1,1]},"other":{"flags":[1]}})", R"({"map":{"cells":[1,1]},"other":{"flags":[1]}})",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares raw text, so member order counts. The parallel staff columns are removed and
        // their joined list comes after "open", while a named group such as desire_modifiers keeps
        // its place between "state" and "rain".
        EXPECT_EQ(Packed(c.flat), c.stored);
        // Starts from the table's stored text, not from the result above, so a fault in packing
        // does not hide or cause one in unpacking.
        const json unpacked = json::parse(Unpacked(c.stored));
        // An empty pointer selects the root. A pointer to a member that unpacking did not produce
        // makes at() throw, which also fails the test.
        EXPECT_EQ(unpacked.at(json::json_pointer(c.pointer)).dump(),
                  json::parse(c.back != nullptr ? c.back : c.flat).dump());
    }
}

// A layer that is missing or shorter than the longest one counts as 0 for the remaining cells.
// Terrain [[4,2]] makes four cells of 2; beach adds 256 to the first three and free_land adds
// 2147483648 to the first, giving 2147483906, 258, 258, 2.
TEST(SaveFormsTest, UnpackFillsLayersAndEntriesTheStoredFormLeftOut) {
    const struct {
        const char* what;
        // An entry's position in a list is its slot, even when the entry is unusable. Of the seven
        // vehicle entries, the first has no id and the second is the number 7, so both give id 0;
        // the third gives 3, and the seventh lies beyond the six slots. The same entries give 1,
        // 0, 0, 0, 0, 0 for in_use.
        const char* stored;
        const char* pointer;  // the member looked at after unpacking
        // Null stands for 300 integer zeros, the full length of a vehicle's guest list.
        const char* flat;
    } cases[] = {
        {"a terrain list longer than the other layers",
         R"({"map":{"cell_state":{"terrain":[[4,2]],"beach":[[3,1]],"free_land":[[1,1],[2,0]]}}})", "/map",
         R"({"flags":[2147483906,258,258,2]})"},
        {"an extra key of a named group is dropped, a missing name is 0.0",
         R"({"view":{"position":{"x":1.5,"z":9},"velocity":{"y":"f32:7fc00000"}}})", "/view",
         R"({"position":[1.5,0.0],"velocity":[0.0,"f32:7fc00000"]})"},
        {"an entry without the key, and keys and entries beyond the length, are dropped",
         R"({"objects":[{"building":{"vehicles":[{"in_use":1},7,{"id":3,"colour":2},{},{},{},{"id":9}]}}]})",
         "/objects/0/building/vehicles", "[0,0,3,0,0,0]"},
        {"the second column of the same entries",
         R"({"objects":[{"building":{"vehicles":[{"in_use":1},7,{"id":3,"colour":2},{},{},{},{"id":9}]}}]})",
         "/objects/0/building/vehicle_in_use", "[1,0,0,0,0,0]"},
        {"a plain row keeps its entries whatever they hold",
         R"({"objects":[{"scenery":{"attached_guests":[null]}}]})", "/objects/0/scenery",
         R"({"attached_guests":[null,-1]})"},
        {"the construction jobs of the managers",
         R"({"managers":{"construction":{"jobs":[{"building":4,"work_point_owners":[12]},{"building":5}]}}})",
         "/managers/construction",
         R"({"jobs":[{"building":4,"work_point_owners":[12,-1,-1,-1,-1,-1,-1,-1,-1,-1]},)"
         R"({"building":5,"work_point_owners":[-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]}]})"},
        {"a missing vehicle guest list is 300 free slots", R"({"objects":[{"vehicle":{}}]})",
         "/objects/0/vehicle/guests", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json document = json::parse(c.stored);
        UnpackMapCellState(document);
        // The zeros are ints because the dumps are compared: doubles would print as 0.0 and never
        // match the integer fill.
        const json expected = c.flat != nullptr ? json::parse(c.flat) : json(std::vector<int>(300, 0));
        EXPECT_EQ(document.at(json::json_pointer(c.pointer)).dump(), expected.dump());
    }
}

// Input of a shape the schema excludes is left as it is, never a throw.
TEST(SaveFormsTest, TransformsLeaveNodesOfTheWrongShapeAlone) {
    // The bad shapes include a run with no value, a run count that is text, a count of 4294967296,
    // which is one more than 32 bits hold, and containers replaced by numbers or lists.
    const char* documents[] = {
        R"({"map":{"cell_state":{"terrain":[[1]]}}})",
        R"({"map":{"cell_state":{"terrain":[["x",1]]}}})",
        R"({"map":{"cell_state":{"terrain":[[4294967296,1]]}}})",
        R"({"map":{"cell_state":[1,2]}})",
        R"({"map":{"flags":["a"]}})",
        R"({"map":{"flags":{"a":1}}})",
        R"({"map":7,"objects":7,"view":[1,2]})",
        (R"({"objects":[3,{"kind":4},{"kind":"staff","class":7},{"kind":"guest","guest":{"person":[1,2]}},)"
         R"({"kind":"guest","sprite":5}]})"),
        R"([1,2,3])",
    };
    const json_schema::Registry registry = DefaultsRegistry();
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        json stored = json::parse(text);
        // Copied before the transform because unpacking changes its argument in place.
        const json before_unpack = stored;
        ordered_json flat = ordered_json::parse(text);
        EXPECT_NO_THROW(PackMapCellState(flat));
        EXPECT_NO_THROW(UnpackMapCellState(stored));
        // Documents with "objects" are left out because one of them holds a proper guest, which
        // the transforms may fill in. For the top-level array, contains() is false, so it is
        // checked here as unchanged.
        if (!before_unpack.contains("objects")) {
            EXPECT_EQ(stored, before_unpack);
            EXPECT_EQ(flat.dump(), ordered_json::parse(text).dump());
        }
        json completed = json::parse(text);
        EXPECT_NO_THROW(ApplySchemaDefaults(completed, registry));
        if (json::parse(text).contains("objects")) {
            // Only the well-formed guest without a sprite member changes.
            const json& objects = completed.at("objects");
            // One document has the number 7 as its "objects"; indexing that would throw, so for it
            // the check ends with the call not throwing.
            if (objects.is_array()) {
                EXPECT_EQ(objects[0], 3);
                EXPECT_EQ(objects[1], json::parse(R"({"kind":4})"));
                // A class that is not text gives no records, as in the RecordsOfKind table, so
                // nothing is added to this entry.
                EXPECT_EQ(objects[2], json::parse(R"({"kind":"staff","class":7})"));
                // A sprite that is a number is neither replaced by an object nor given a
                // direction. The rest of this guest is not compared.
                EXPECT_EQ(objects[4].at("sprite"), 5);
            }
        }
    }
}

// Building, scenery and table are static; other text kinds are moving. Two names are mapped: an
// animal's record is "shark" and a waiter's is "service". A guest ignores its class, whereas staff
// adds its class as a third record unless it is missing or empty. An unknown kind such as "robot"
// is treated as staff.
TEST(SaveFormsTest, RecordsOfKindTable) {
    const struct {
        const char* object;
        // Compared as a vector, so the order counts: the general record comes first and the most
        // specific last. Empty means that the kind, or the class of a staff object, is not text.
        std::vector<std::string> records;
    } cases[] = {
        {R"({"kind":"building"})", {"static", "building"}},
        {R"({"kind":"scenery"})", {"static", "scenery"}},
        {R"({"kind":"table"})", {"static", "table"}},
        {R"({"kind":"animal"})", {"moving", "shark"}},
        {R"({"kind":"guest","class":"waiter"})", {"moving", "guest"}},
        {R"({"kind":"vehicle"})", {"moving", "vehicle"}},
        {R"({"kind":"performer"})", {"moving", "performer"}},
        {R"({"kind":"staff","class":"waiter"})", {"moving", "staff", "service"}},
        {R"({"kind":"staff","class":"lifeguard"})", {"moving", "staff", "lifeguard"}},
        {R"({"kind":"staff"})", {"moving", "staff"}},
        {R"({"kind":"staff","class":""})", {"moving", "staff"}},
        {R"({"kind":"staff","class":"singer"})", {"moving", "staff", "singer"}},
        {R"({"kind":"robot","class":"builder"})", {"moving", "staff", "builder"}},
        {R"({"kind":"staff","class":3})", {}},
        {R"({"kind":7})", {}},
        {R"({})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_EQ(RecordsOfKind(json::parse(c.object)), c.records);
    }
}

TEST(SaveFormsTest, ApplySchemaDefaultsTable) {
    const json_schema::Registry registry = DefaultsRegistry();
    // Leaves out "visible", the one base member the rows vary, so each row appends its own value
    // and the closing brace.
    const std::string base_defaults =
        R"("alpha":255,"created":0.0,"flags":0,"health":100,"layer":0,"marked":false,"owner":-1,)"
        R"("scale":1.0,"script_state":"")";
    // Left without its closing brace so that a row can add "dir". The guest, staff and animal rows
    // end with a direction inside the sprite, 0 unless one was stored; the building rows have
    // their own "dir" and close the sprite without one.
    const std::string sprite = R"("sprite":{"animation":"","fps":0.0,"frame":0,"keyline":false,"lit":false,)"
                               R"("palette":0)";
    const std::string moving = R"("moving":{"route":[],"speed":0.0,"target":{"x":0,"y":0}})";
    const struct {
        const char* what;
        const char* stored;
        // A std::string because the rows are joined at run time from the fragments above; a const
        // char* would point into a temporary that is already gone.
        std::string completed;
    } cases[] = {
        {"a bare guest gets its records, every default and a sprite direction",
         R"({"objects":[{"id":3,"kind":"guest","type":"tourist"}]})",
         R"({"objects":[{"base":{)" + base_defaults + R"(,"visible":false},)"
         R"("guest":{"inventory":[],"money":100.0,"mood":{},"opinion":{},"person":{"alcohol":0.25,"sleep":0.5},)"
         R"("thoughts":[]},"id":3,"kind":"guest",)" + moving + R"(,"pos":[0.0,0.0,0.0],)" + sprite +
             R"(,"dir":0},"type":"tourist"}]})"},
        {"a building keeps its direction and owns its queue; events with an owner of 12 keep it",
         R"({"objects":[{"id":9,"kind":"building","dir":2,"base":{"visible":true},"pos":[1.5,2.0,0.0],)"
         R"("sprite":{"frame":4},"building":{"queue":{},"events":{"owner":12,"slots":[{"actors":[5]}]}}}]})",
         R"({"objects":[{"base":{)" + base_defaults + R"(,"visible":true},"building":{"events":{"owner":12,)"
         R"("slots":[{"actors":[5],"guests":[]}]},"open":true,"queue":{"guests":[],"owner":9}},"dir":2,"id":9,)"
         R"("kind":"building","pos":[1.5,2.0,0.0],"sprite":{"animation":"","fps":0.0,"frame":4,"keyline":false,)"
         R"("lit":false,"palette":0},"static":{"footprint":[]}}]})"},
        {"a building without queue or events gets neither; an owner of -1.0 is replaced",
         R"({"objects":[{"id":4,"kind":"building","dir":0,"base":{},"sprite":{},"building":{}},)"
         R"({"id":5,"kind":"building","dir":0,"base":{},"sprite":{},"building":{"queue":{"owner":-1.0}}}]})",
         R"({"objects":[{"base":{)" + base_defaults + R"(,"visible":false},"building":{"open":true},"dir":0,)"
         R"("id":4,"kind":"building","pos":[0.0,0.0,0.0],)" + sprite + R"(},"static":{"footprint":[]}},)"
         R"({"base":{)" + base_defaults + R"(,"visible":false},"building":{"open":true,"queue":{"guests":[],)"
         R"("owner":5}},"dir":0,"id":5,"kind":"building","pos":[0.0,0.0,0.0],)" + sprite +
             R"(},"static":{"footprint":[]}}]})"},
        {"staff records by class: a waiter serves, a singer's record has no definition",
         R"({"objects":[{"id":1,"kind":"staff","class":"waiter","base":{},"sprite":{"dir":3}},)"
         R"({"id":2,"kind":"staff","base":{},"sprite":{"dir":1},"pos":[1.0,1.0,1.0]},)"
         R"({"id":3,"kind":"staff","class":"singer","base":{},"sprite":{"dir":1},"pos":[1.0,1.0,1.0]}]})",
         R"({"objects":[{"base":{)" + base_defaults + R"(,"visible":false},"class":"waiter","id":1,"kind":"staff",)" +
             moving + R"(,"pos":[0.0,0.0,0.0],"service":{"tray":[]},)" + sprite +
             R"(,"dir":3},"staff":{"tired":false,"wage":0.0}},{"base":{)" + base_defaults +
             R"(,"visible":false},"id":2,"kind":"staff",)" + moving + R"(,"pos":[1.0,1.0,1.0],)" + sprite +
             R"(,"dir":1},"staff":{"tired":false,"wage":0.0}},{"base":{)" + base_defaults +
             R"(,"visible":false},"class":"singer","id":3,"kind":"staff",)" + moving + R"(,"pos":[1.0,1.0,1.0],)"
             R"("singer":{},)" + sprite + R"(,"dir":1},"staff":{"tired":false,"wage":0.0}}]})"},
        {"members the schema does not define stay, and only objects are visited",
         R"({"map":{"cells":[1,1]},"objects":[{"id":1,"kind":"animal","base":{},"sprite":{},"note":[1],)"
         R"("shark":{"hunger":2.5}}]})",
         R"({"map":{"cells":[1,1]},"objects":[{"base":{)" + base_defaults + R"(,"visible":false},"id":1,)"
         R"("kind":"animal",)" + moving + R"(,"note":[1],"pos":[0.0,0.0,0.0],"shark":{"hunger":2.5},)" + sprite +
             R"(,"dir":0}}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The joined fragments are not in key order, with "dir" after "palette" for example, so
        // the expected text is parsed and dumped to sort it. In the building rows a queue owner
        // that is missing or -1.0 becomes the object's id, 9 or 5, while an events owner of 12
        // stays.
        EXPECT_EQ(Completed(c.stored, registry), json::parse(c.completed).dump());
    }
}

// Defaults through a definition that refers to itself, lists of it, members
// the schema does not name between those it does, and a default whose own
// members get their defaults.
TEST(SaveFormsTest, ApplySchemaDefaultsFollowsSelfReferringDefinitions) {
    json_schema::Registry registry;
    std::string error;
    ASSERT_TRUE(registry.Add(json::parse(R"({"$id":"tdm.save","$defs":{
        "object":{"properties":{"a":{"default":1},"tree":{"$ref":"#/$defs/node"},
                                "z":{"default":{},"properties":{"inner":{"default":{},
                                     "properties":{"k":{"default":"v"}}}}}}},
        "node":{"properties":{"kids":{"type":"array","items":{"$ref":"#/$defs/node"}},"leaf":{"default":0}}}}})"),
                             error))
        << error;
    const std::string completed =
        Completed(R"({"objects":[{"id":1,"kind":"animal","b":[2],"m":5,"tree":{"kids":[{"kids":[{}]},{"leaf":7}]}}]})",
                  registry);
    const json object = json::parse(completed)["objects"][0];
    EXPECT_EQ(object["a"], 1);
    EXPECT_EQ(object["b"], json::parse("[2]"));
    EXPECT_EQ(object["m"], 5);
    // The root, the first kid and that kid's empty child each gain leaf 0, while the second kid
    // keeps its 7 and gets no "kids".
    EXPECT_EQ(object["tree"], json::parse(R"({"kids":[{"kids":[{"leaf":0}],"leaf":0},{"leaf":7}],"leaf":0})"));
    // The object had no "z". Its default {} is inserted first, then "inner" inside it, then "k"
    // inside that, so an inserted default is itself completed.
    EXPECT_EQ(object["z"], json::parse(R"({"inner":{"k":"v"}})"));
}

// The owner of -1 stays although the object has id 3, so giving a queue its owner also depends on
// the save schema being registered.
TEST(SaveFormsTest, ApplySchemaDefaultsWithoutASaveSchemaChangesNothing) {
    const json_schema::Registry empty;
    const char* stored = R"({"objects":[{"id":3,"kind":"building","building":{"queue":{"owner":-1}}}]})";
    EXPECT_EQ(Completed(stored, empty), json::parse(stored).dump());
}

// A bare guest after completion and unpacking: the named groups and the
// fixed arrays the stored form left out come back at full length.
TEST(SaveFormsTest, ABareGuestLoadsWithFullLengthArrays) {
    json document = json::parse(R"({"objects":[{"id":3,"kind":"guest","type":"tourist"}]})");
    // Has to come before unpacking: it creates the guest record with "person" as a named group,
    // which the next call turns into an array. In the reverse order the group would stay an
    // object.
    ApplySchemaDefaults(document, DefaultsRegistry());
    UnpackMapCellState(document);
    const json& guest = document.at("objects").at(0).at("guest");
    EXPECT_EQ(guest.at("person").size(), 13u);
    EXPECT_EQ(guest.at("person").at(0), 0.25);  // "alcohol", the schema's default
    // The schema gives two of the 13 person values; unpacking places them by name, in the first
    // and last slots.
    EXPECT_EQ(guest.at("person").at(12), 0.5);  // "sleep"
    EXPECT_EQ(guest.at("opinion").dump(), "[0.0,0.0,0.0,0.0,0.0,0.0,0.0]");
    // Completion adds no "tolerance" or "desires" to a guest, so these arrays come from unpacking
    // alone.
    EXPECT_EQ(guest.at("tolerance").size(), 14u);
    EXPECT_EQ(guest.at("desires").dump(), json(std::vector<double>(26, 0.0)).dump());
    EXPECT_EQ(guest.at("inventory").dump(), "[0,0,0,0,0]");
    // The schema's default for both thoughts and inventory is an empty list; the fill, -1 here and
    // 0 above, comes from unpacking.
    EXPECT_EQ(guest.at("thoughts").dump(), "[-1,-1,-1]");
}

}  // namespace
}  // namespace tdm::save
