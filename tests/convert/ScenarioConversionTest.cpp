// The scenarios step on parameter files written here: the document one file
// gives, every message a file can cause, the checks against the rest of the
// installation, the campaign document and what the game's readers make of
// the written files.
#include "convert/ScenarioConversion.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/scenario/CampaignDocument.h"
#include "content/scenario/ScenarioDocument.h"
#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using test::MemorySink;
using test::MemorySource;

// One line of a parameter file: the key and its value as written, a quoted
// text ("\"x\"") or a number ("12.7").
struct Line {
    // Set and Drop compare the key exactly, so "world_name" and "WORLD_NAME" are two different
    // lines here, although the conversion takes them for the same key.
    std::string key;
    // Goes into the file unchanged, so a text must bring its own quotes: Quoted("5") makes a text
    // and a bare 5 makes a number, a difference several cases rest on.
    std::string value;
};

// Adds the two quotes and escapes nothing; the doubled backslashes of the C++ literals reach the
// file as single ones.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A complete parameter file of scenario `folder` on map `map`.
std::vector<Line> Parameters(const std::string& folder, const std::string& map, const std::string& guests) {
    // These lines convert without an error, so a test that changes one of them knows what caused a
    // refusal. Folder and map are separate because several scenarios share a map, such as
    // SandScenario12 on Scenario2. The buildings fill slots 0 and 1, so BUILDING_2 is the next
    // slot that extends the run.
    return {
        {"WORLD_NAME", Quoted(folder)},
        {"WORLD_MAPFILENAME", Quoted("Data\\Scenario\\" + map + "\\" + map + ".biz")},
        {"WORLD_MAPHEIGHTMAP", Quoted("Data\\Scenario\\" + map + "\\" + map + "height.tga")},
        {"WORLD_MAPGRID", Quoted("Data\\Scenario\\" + map + "\\" + map + "grid.dat")},
        {"WORLD_HEIGHTMAPSCALE", "1.5"},
        {"WORLD_WATERANIM", Quoted("Data\\WaterAnims\\WaterAnim3.bin")},
        {"WORLD_SCRIPT", Quoted("Data\\Scenario\\" + folder + "\\" + folder + ".lgc")},
        {"WORLD_BUILDINGLIST", Quoted("Data\\Script\\BuildingList.pis")},
        {"WORLD_PATHTILEINFO", Quoted("Data\\PathTiles.dat")},
        {"WORLD_GUESTLIST", Quoted("Data\\Script\\" + guests + ".pis")},
        {"STARTMAPX", "64"},
        {"STARTMAPY", "32"},
        {"SCENARIO_OBJ_TITLE", Quoted(folder + "_TITLE")},
        {"SCENARIO_OBJ_DESCRIPTION", Quoted(folder + "_DESC")},
        {"SCENARIO_OBJ_OBJECTIVES", Quoted("OBJECTIVES")},
        {"WORLD_STATUS_TITLE", Quoted("STATUS_TITLE")},
        {"WORLD_STATUS_AREA", Quoted("STATUS_AREA")},
        {"WORLD_STATUS_TEMP", Quoted("STATUS_TEMP")},
        {"WORLD_STATUS_WEATHER", Quoted("STATUS_WEATHER")},
        {"WORLD_STATUS_HAZARDS", Quoted("STATUS_HAZARDS")},
        {"BUILDING_0", Quoted("Hotel")},
        {"BUILDING_1", Quoted("BAR1")},
    };
}

// ConvertScenarioFile gets the scenario number as an argument of its own. One test passes 1 with
// these lines of Scenario3 and still converts, so the number need not agree with the folder named
// in the file.
std::vector<Line> Parameters() {
    return Parameters("Scenario3", "Scenario3", "Guests03");
}

// The value of `key` replaced (the first line of it), or the line appended.
void Set(std::vector<Line>& lines, const std::string& key, const std::string& value) {
    // A replaced line keeps its place and a new one goes to the end. The order matters to the
    // tests, because unused keys are expected in file order.
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.key == key; });
    if (it == lines.end()) {
        lines.push_back({key, value});
    } else {
        it->value = value;
    }
}

// Removes all lines of the key, unlike Set, which changes the first; an absent key leaves the
// lines as they were.
void Drop(std::vector<Line>& lines, const std::string& key) {
    std::erase_if(lines, [&](const Line& l) { return l.key == key; });
}

std::vector<std::uint8_t> FileBytes(const std::vector<Line>& lines) {
    // Each entry becomes a line such as 'STARTMAPX' 64, ended by CRLF. The comment line in front
    // makes every converted file check that comments are skipped too.
    std::string text = "// scenario parameters\r\n";
    for (const Line& line : lines) {
        text += "'" + line.key + "' " + line.value + "\r\n";
    }
    return {text.begin(), text.end()};
}

// Converts number 12 as a sandbox. The number gives the id, the menu texts and the picture frame
// (12 - 1 = 11), whereas map and guests come from file names: Scenario2.biz gives scenario2 and
// SandboxH_Guests.pis gives sandbox_hard.
TEST(ScenarioFile, GivesTheDocumentAndTheUnusedKeys) {
    std::vector<Line> lines = Parameters("SandScenario12", "Scenario2", "SandboxH_Guests");
    // Inserted at the front by hand, since Set would append it, and as the last line of its key it
    // would win.
    lines.insert(lines.begin(), {"world_name", "\"Earlier\""});  // the later line of the key wins
    // Both fractions are cut toward zero: 12.7 gives 12 and -3.9 gives -3, where rounding down
    // would give -4.
    Set(lines, "STARTMAPX", "12.7");
    Set(lines, "STARTMAPY", "-3.9");
    Set(lines, "BUILDING_3", Quoted("Pier"));  // after a gap: not read
    Set(lines, "BUILDING_130", Quoted("Pier"));
    // The count decides which objective slots are read: with 2 these are SCENARIO_OBJ_0 and
    // SCENARIO_OBJ_1, so SCENARIO_OBJ_3 is left over. Buildings and messages have no count; their
    // runs start at slot 0 and end at the first gap.
    Set(lines, "SCENARIO_OBJ_NUMBER", "2");
    Set(lines, "SCENARIO_OBJ_0", Quoted("OBJ_A"));
    Set(lines, "SCENARIO_OBJ_1", Quoted("OBJ_B"));
    Set(lines, "SCENARIO_OBJ_3", Quoted("OBJ_D"));
    Set(lines, "MESSAGE_0", Quoted("Feedback_Litter"));
    Set(lines, "MESSAGE_1", Quoted("Feedback_Noise"));
    Set(lines, "MESSAGE_2", "7");  // a number ends the run
    Set(lines, "MESSAGE_3", Quoted("Feedback_Late"));
    Set(lines, "WORLD_BEACH_EDGE_TILESET", Quoted("Edge_Sand"));
    Set(lines, "RADAR_IMAGE", Quoted("Radar_Island2"));
    Set(lines, "RADAR_POSX", Quoted("5"));  // not a number: 0
    Set(lines, "RADAR_POSY", "17");
    Set(lines, "PROGRESS_DIALOG", Quoted("ProgressDlg"));
    Set(lines, "WORLD_SEASON", Quoted("summer"));
    // Expected neither in the document nor among the unused keys: the conversion can know a key
    // without writing a member for it, as it does for WORLD_HEIGHTMAPSCALE.
    Set(lines, "WORLD_DEPTH_PLANE_OFFSET", "2.5");

    nlohmann::ordered_json document;
    // Filled beforehand to show that the conversion replaces the list instead of adding to it.
    std::vector<std::string> unused = {"left from before"};
    std::string error;
    ASSERT_TRUE(ConvertScenarioFile(FileBytes(lines), 12, true, document, unused, error)) << error;
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"({
        "format": "tdm.scenario", "version": 1, "id": "sandbox12", "kind": "sandbox",
        "title": "SandScenario12_TITLE", "description": "SandScenario12_DESC", "objectives_title": "OBJECTIVES",
        "status_texts": {"title": "STATUS_TITLE", "area": "STATUS_AREA", "temperature": "STATUS_TEMP",
                         "weather": "STATUS_WEATHER", "hazards": "STATUS_HAZARDS"},
        "menu_texts": {"title": "MAINSS_SANDBOX12_TITLE", "description": "MAINSS_SANDBOX12_DESC"},
        "map": "scenario2", "start_view": [12, -3], "catalog": "catalog/index.json", "guests": "sandbox_hard",
        "available_buildings": ["hotel", "bar1"],
        "objectives": [{"text": "OBJ_A"}, {"text": "OBJ_B"}],
        "messages": ["Feedback_Litter", "Feedback_Noise"],
        "tilesets": {"beach_edge": "edge_sand"},
        "radar": {"image": "radar_island2", "pos": [0, 17]},
        "pictures": {"large": {"sprite": "ui3_fe_is_pics_large", "frame": 11},
                     "load": {"sprite": "ui3_fe_is_pics_small", "frame": 11},
                     "save": {"sprite": "ui3_fe_is_pics_small", "frame": 11}},
        "progress_dialog": "ProgressDlg",
        "script": "world.wsc"})");
    // Comparing the dumps also tells 12 from 12.0, which the library's operator== treats as equal.
    EXPECT_EQ(document.dump(), expected.dump());  // members in this order
    // The keys appear as spelled in the file. MESSAGE_2 is not among them: the number that ended
    // the run was looked up and counts as used, while MESSAGE_3 behind it was not reached.
    EXPECT_EQ(unused, (std::vector<std::string>{"world_name", "BUILDING_3", "BUILDING_130", "SCENARIO_OBJ_3",
                                                "MESSAGE_3", "WORLD_SEASON"}));
}

TEST(ScenarioFile, WritesEmptyListsAndNoOptionalMembersForAMinimalFile) {
    std::vector<Line> lines = Parameters();
    // Without slot 0 the building run is empty, which is allowed, unlike a slot that is present
    // with an empty text.
    Drop(lines, "BUILDING_0");
    Drop(lines, "BUILDING_1");
    Drop(lines, "WORLD_WATERANIM");  // optional
    Set(lines, "RADAR_POSX", "4");   // looked up even without a radar image
    nlohmann::ordered_json document;
    std::vector<std::string> unused;
    std::string error;
    ASSERT_TRUE(ConvertScenarioFile(FileBytes(lines), 3, false, document, unused, error)) << error;
    // A campaign scenario has the id prefix s and SCENARIO in its menu texts, where a sandbox has
    // sandbox and SANDBOX. The frame is again the number less one: 3 - 1 = 2.
    EXPECT_EQ(document["id"], "s3");
    EXPECT_EQ(document["menu_texts"]["title"], "MAINSS_SCENARIO3_TITLE");
    EXPECT_EQ(document["pictures"]["large"]["frame"], 2);
    // A missing member would read as null through operator[] and differ from an empty array, so
    // these lines prove that the empty lists are really written.
    EXPECT_EQ(document["available_buildings"], nlohmann::ordered_json::array());
    EXPECT_EQ(document["objectives"], nlohmann::ordered_json::array());
    EXPECT_EQ(document["messages"], nlohmann::ordered_json::array());
    EXPECT_EQ(document["tilesets"], nlohmann::ordered_json::object());
    EXPECT_FALSE(document.contains("radar"));
    EXPECT_FALSE(document.contains("progress_dialog"));
    EXPECT_TRUE(unused.empty());
}

TEST(ScenarioFile, TakesAtMost128Buildings) {
    std::vector<Line> lines = Parameters();
    // Writes 129 keys, 0 to 128. Set replaces the two buildings already there, so no slot occurs
    // twice. The last key lies beyond the limit and is reported as unused without an error. The
    // 128 equal entries also show that duplicates stay in the list.
    for (int i = 0; i <= 128; ++i) {
        Set(lines, "BUILDING_" + std::to_string(i), Quoted("Hotel"));
    }
    nlohmann::ordered_json document;
    std::vector<std::string> unused;
    std::string error;
    ASSERT_TRUE(ConvertScenarioFile(FileBytes(lines), 1, false, document, unused, error)) << error;
    EXPECT_EQ(document["available_buildings"].size(), 128u);
    EXPECT_EQ(unused, std::vector<std::string>{"BUILDING_128"});
}

TEST(ScenarioFile, NamesTheFirstProblem) {
    // Both helpers return an edit that runs after the call has ended. It holds the key as a copied
    // pointer, so pass a string literal; the value is copied as a string.
    const auto set = [](const char* key, std::string value) {
        return [=](std::vector<Line>& l) { Set(l, key, value); };
    };
    const auto drop = [](const char* key) { return [=](std::vector<Line>& l) { Drop(l, key); }; };
    const struct {
        const char* name;
        // Applied to fresh valid lines, so the edit is the whole difference from a file that
        // converts.
        std::function<void(std::vector<Line>&)> edit;
        const char* error;
    } cases[] = {
        {"a required text as a number", set("WORLD_NAME", "5"), "missing scenario string: WORLD_NAME"},
        {"an empty text", set("WORLD_NAME", "\"\""), "empty scenario string: WORLD_NAME"},
        {"no grid", drop("WORLD_MAPGRID"), "missing scenario string: WORLD_MAPGRID"},
        {"no script", drop("WORLD_SCRIPT"), "missing scenario string: WORLD_SCRIPT"},
        {"another building list", set("WORLD_BUILDINGLIST", Quoted("Data\\Script\\Other.pis")),
         "unsupported scenario catalog or path tile source"},
        {"another path tile file", set("WORLD_PATHTILEINFO", Quoted("data/pathtiles2.dat")),
         "unsupported scenario catalog or path tile source"},
        {"no path tile file", drop("WORLD_PATHTILEINFO"), "missing scenario string: WORLD_PATHTILEINFO"},
        {"a start given as text", set("STARTMAPX", Quoted("12")), "missing scenario number: STARTMAPX"},
        {"no height scale", drop("WORLD_HEIGHTMAPSCALE"), "missing scenario number: WORLD_HEIGHTMAPSCALE"},
        {"a blank in the map name", set("WORLD_MAPFILENAME", Quoted("Data\\Maps\\Island 1.map")),
         "invalid scenario map key"},
        {"a map name of its extension only", set("WORLD_MAPFILENAME", Quoted("Data\\Maps\\.map")),
         "invalid scenario map key"},
        {"a map name ending in a slash", set("WORLD_MAPFILENAME", Quoted("Data\\Maps\\")), "invalid scenario map key"},
        {"no title", drop("SCENARIO_OBJ_TITLE"), "missing scenario string: SCENARIO_OBJ_TITLE"},
        {"no hazards line", drop("WORLD_STATUS_HAZARDS"), "missing scenario string: WORLD_STATUS_HAZARDS"},
        {"a start beyond 32 bits", set("STARTMAPX", "3000000000"), "out-of-range scenario number: STARTMAPX"},
        {"an unknown guest list", set("WORLD_GUESTLIST", Quoted("Data\\Script\\Guests13.PIS")),
         "unrecognized WORLD_GUESTLIST: data/script/guests13.pis"},
        {"an empty building", set("BUILDING_1", "\"\""), "empty scenario string: BUILDING_1"},
        {"five objectives", set("SCENARIO_OBJ_NUMBER", "5"), "scenario objective count outside engine slots"},
        {"minus one objective", set("SCENARIO_OBJ_NUMBER", "-1"), "scenario objective count outside engine slots"},
        {"an objective missing", set("SCENARIO_OBJ_NUMBER", "1"), "missing scenario string: SCENARIO_OBJ_0"},
        {"an empty radar image", set("RADAR_IMAGE", "\"\""), "empty scenario string: RADAR_IMAGE"},
        {"a radar position beyond 32 bits", set("RADAR_POSY", "-3000000000"), "out-of-range scenario number: RADAR_POSY"},
        {"an empty message", set("MESSAGE_0", "\"\""), "empty scenario string: MESSAGE_0"},
        {"the earlier of two problems",
         [](std::vector<Line>& l) {
             // In the file the guest list stands before the status area, yet the status area is
             // the one named. The first problem is therefore the first in the order of the
             // conversion's checks, not in the order of the lines.
             Drop(l, "WORLD_STATUS_AREA");
             Set(l, "WORLD_GUESTLIST", Quoted("x.pis"));
         },
         "missing scenario string: WORLD_STATUS_AREA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Line> lines = Parameters();
        c.edit(lines);
        nlohmann::ordered_json document;
        std::vector<std::string> unused;
        std::string error;
        // Number 3 is in range and the input is small, so the refusal comes from the edited lines.
        EXPECT_FALSE(ConvertScenarioFile(FileBytes(lines), 3, false, document, unused, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScenarioFile, RefusesNumbersOutsideTheTwelveAndOversizedInput) {
    const std::vector<std::uint8_t> bytes = FileBytes(Parameters());
    std::vector<std::uint8_t> huge = bytes;
    // One byte over the limit. The padding is blanks, so the content gives no other reason for a
    // refusal.
    huge.resize(kScenarioFileLimit + 1, ' ');
    const struct {
        int number;
        // A pointer, so that the table does not copy the oversized input.
        const std::vector<std::uint8_t>* bytes;
        bool converts;
    } cases[] = {{0, &bytes, false}, {13, &bytes, false}, {12, &huge, false}, {1, &bytes, true}};
    // The refusals share one message. The oversized case uses 12, a valid number, so its size
    // alone is to blame, and the last case shows that the unpadded bytes convert.
    for (const auto& c : cases) {
        nlohmann::ordered_json document;
        std::vector<std::string> unused;
        std::string error;
        EXPECT_EQ(ConvertScenarioFile(*c.bytes, c.number, false, document, unused, error), c.converts) << c.number;
        EXPECT_EQ(error, c.converts ? "" : "invalid scenario input");
    }
}

// The name is taken from the last part of the path, whatever the folder and the case of the
// letters. It needs the extension .pis or .lde, and a campaign number needs two digits: guests03
// matches, guests3 does not.
TEST(GuestSets, MapsTheFifteenListsAndNothingElse) {
    const struct {
        const char* path;
        std::optional<std::string> key;
    } cases[] = {
        {"Data\\Script\\Guests03.PIS", "campaign_03"},
        {"data/script/guests12.lde", "campaign_12"},
        {"SandboxE_Guests.pis", "sandbox_easy"},
        {"x/SANDBOXM_GUESTS.LDE", "sandbox_medium"},
        {"sandboxh_guests.pis", "sandbox_hard"},
        {"Data\\Script\\Guests03", std::nullopt},  // no extension
        {"Guests03.txt", std::nullopt},
        {".pis", std::nullopt},
        {"guests13.pis", std::nullopt},
        {"guests3.pis", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuestSetName(c.path), c.key) << c.path;
    }
}

// An installation with all 24 scenarios on three maps, their references and a
// building list of two buildings.
class ScenarioInstallation : public ::testing::Test {
public:  // the cases' edits reach the installation through the fixture
    // The schemas are loaded once per test and Reset leaves them alone. If loading fails, the
    // fatal assertion ends SetUp before source_ exists, and GoogleTest then skips the test body.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
        Reset();
    }

    // A fresh installation and an empty sink.
    void Reset() {
        source_ = std::make_unique<MemorySource>();
        sink_ = MemorySink();
        // The parameter files name BuildingList.pis, but what is stored and read is the .lde with
        // inverted bytes; the same holds for scripts and guest lists. The two entries match
        // "Hotel" and "BAR1" of the parameters, so another building is unknown.
        PutInverted("Data/Script/BuildingList.lde", R"("BUILD_HOTEL" "BUILD_BAR1")");
        for (const bool sandbox : {false, true}) {
            for (int n = 1; n <= 12; ++n) {
                const std::string folder = ScenarioFolder(n, sandbox);
                // Spreads twelve numbers over three maps: 1, 4, 7 and 10 use Scenario1, and 12
                // gives 11 % 3 + 1 = 3. The sandbox guest letter follows the same cycle, so
                // sandbox 12 gets H.
                const std::string map = "Scenario" + std::to_string((n - 1) % 3 + 1);
                const std::string guests =
                    sandbox ? std::string("Sandbox") + "EMH"[(n - 1) % 3] + "_Guests"
                            : (n < 10 ? "Guests0" : "Guests") + std::to_string(n);
                std::vector<Line> lines = Parameters(folder, map, guests);
                // Gives one campaign scenario and one sandbox an unused key, so that the report
                // has a line of each kind.
                if (n == 2) {
                    Set(lines, "WORLD_SEASON", Quoted("summer"));
                }
                // Parameter files are stored as plain text, in contrast to the inverted files
                // below.
                source_->Put("Data/Scenario/" + folder + "/" + folder + ".pis", FileBytes(lines));
                PutInverted("Data/Scenario/" + folder + "/" + folder + ".lde", "; world script\r\n");
                PutInverted("Data/Script/" + guests + ".lde", "; guests\r\n");
            }
        }
        // The bytes are not a real map; the conversion succeeds with them, so what counts here is
        // that the file exists.
        for (const char* map : {"Scenario1", "Scenario2", "Scenario3"}) {
            source_->Put(std::string("Data/Scenario/") + map + "/" + map + ".biz", {1, 2, 3});
        }
    }

    // Stores the complement of each byte, so 'A' (0x41) becomes 0xBE. The cast drops the upper
    // bits that ~ sets after promotion to int.
    void PutInverted(const std::string& path, std::string_view text) {
        std::vector<std::uint8_t> bytes;
        for (const char c : text) {
            bytes.push_back(static_cast<std::uint8_t>(~c));
        }
        source_->Put(path, bytes);
    }

    // Builds the lines anew instead of reading the stored ones, so a second edit of the same
    // scenario discards the first, and number 2 loses its unused key.
    void EditParameters(const std::string& folder, const std::function<void(std::vector<Line>&)>& edit) {
        // Reads the number from the first digit on, 12 for SandScenario12. The folder must contain
        // a digit, or substr throws.
        const int n = std::stoi(folder.substr(folder.find_first_of("0123456789")));
        const bool sandbox = folder.starts_with("Sand");
        const std::string map = "Scenario" + std::to_string((n - 1) % 3 + 1);
        std::vector<Line> lines = Parameters(folder, map, n < 10 ? "Guests0" + std::to_string(n) : "Guests12");
        if (sandbox) {
            Set(lines, "WORLD_GUESTLIST", Quoted(std::string("Sandbox") + "EMH"[(n - 1) % 3] + "_Guests.pis"));
        }
        edit(lines);
        source_->Put("Data/Scenario/" + folder + "/" + folder + ".pis", FileBytes(lines));
    }

    json_schema::Registry registry_;
    std::unique_ptr<MemorySource> source_;
    MemorySink sink_;
};

TEST_F(ScenarioInstallation, WritesTwentyFiveFilesTheGameReads) {
    int count = -1;
    std::string error;
    std::vector<std::string> report = {"left from before"};
    ASSERT_TRUE(ConvertScenarios(*source_, sink_, registry_, count, error, &report)) << error;
    // Twelve campaign scenarios, twelve sandboxes and the campaign document.
    EXPECT_EQ(count, 25);
    ASSERT_EQ(sink_.order.size(), 25u);
    EXPECT_EQ(sink_.order.front(), "scenarios/s1/scenario.json");
    // Indexes 0 to 11 hold the campaign, so the sandboxes begin at 12. The campaign document comes
    // last, and therefore exists only once the scenarios it lists have been written.
    EXPECT_EQ(sink_.order[12], "scenarios/sandbox1/scenario.json");
    EXPECT_EQ(sink_.order.back(), "scenarios/campaign.json");
    // The old entry is gone, and a line begins with the id from the document, not with the folder
    // name.
    EXPECT_EQ(report, (std::vector<std::string>{"s2: ignored WORLD_SEASON", "sandbox2: ignored WORLD_SEASON"}));
    EXPECT_EQ(sink_.files["scenarios/campaign.json"], test::ReadFileBytes(std::string(TDM_GOLDEN_DIR) + "/campaign.json"));
    const std::string& text = sink_.files["scenarios/s1/scenario.json"];
    EXPECT_EQ(text.substr(0, 30), "{\n  \"format\": \"tdm.scenario\",\n");
    EXPECT_EQ(text.back(), '\n');

    // The game's readers take every document, each scenario with its map.
    const test::ScratchDirectory pack("scenarios-pack");
    // The sink holds files in memory while the readers want a folder on disk, so the output is
    // copied there first.
    for (const auto& [path, bytes] : sink_.files) {
        std::filesystem::create_directories((pack.path() / path).parent_path());
        test::WriteFileBytes(pack.path() / path, bytes);
    }
    // A minimal map document that agrees with itself: 128 cells of 32 pixels make 4096. The images
    // it names are not written, and the readers accept that.
    const nlohmann::json map = {{"format", "tdm.map"}, {"version", 2}, {"size_px", {4096, 4096}}, {"cell_px", 32},
                                {"cells", {128, 128}}, {"event_area", {0, 0, 10, 10}}, {"terrain", "terrain.png"},
                                {"terrain_types", {{{"index", 0}, {"type", "grass"}}}}, {"color", "color.png"},
                                {"depth", "depth.png"}, {"height_scale", 1.5}, {"height", "height.png"},
                                {"depth_plane_offset", 2.5}, {"depth_slant_offset", -2.5}, {"water_anim", "water/3"}};
    // The folder names must equal the lower-case map keys in the scenario documents, or
    // ReadScenario would not find the map.
    for (const char* key : {"scenario1", "scenario2", "scenario3"}) {
        std::filesystem::create_directories(pack.path() / "maps" / key);
        test::WriteFileBytes(pack.path() / "maps" / key / "map.json", map.dump());
    }
    content::CampaignData campaign;
    ASSERT_TRUE(content::ReadCampaign(pack.path(), campaign, error)) << error;
    EXPECT_EQ(campaign.campaign_order.size(), 12u);
    EXPECT_EQ(campaign.sandbox_order.back(), "sandbox12");
    for (const std::string& id : campaign.campaign_order) {
        content::ScenarioData scenario;
        ASSERT_TRUE(content::ReadScenario(pack.path(), id, scenario, error)) << error;
        EXPECT_EQ(scenario.available_buildings, (std::vector<std::string>{"hotel", "bar1"}));
    }
    content::ScenarioData sandbox;
    // Number 12 falls on the third map and the third guest letter, hence scenario3 and
    // sandbox_hard.
    ASSERT_TRUE(content::ReadScenario(pack.path(), "sandbox12", sandbox, error)) << error;
    EXPECT_EQ(sandbox.map, "scenario3");
    EXPECT_EQ(sandbox.guests, "sandbox_hard");
}

TEST_F(ScenarioInstallation, StopsAtTheFirstBadScenario) {
    const struct {
        const char* name;
        std::function<void(ScenarioInstallation&)> edit;
        const char* error;
        // Follows from the order of conversion, campaign first: a missing sandbox 12 leaves 12 +
        // 11 = 23 documents, and SandboxM_Guests is first needed by sandbox 2, after 12 + 1 = 13.
        int written;  // scenario documents before the failure
    } cases[] = {
        {"a missing sandbox", [](auto& t) { t.source_->Erase("Data/Scenario/SandScenario12/SandScenario12.pis"); },
         "missing scenario SandScenario12", 23},
        {"a file the conversion refuses",
         [](auto& t) { t.EditParameters("Scenario4", [](auto& l) { Drop(l, "WORLD_NAME"); }); },
         "Scenario4: missing scenario string: WORLD_NAME", 3},
        {"another scenario's script",
         [](auto& t) {
             // The script named here exists in the installation, so the failure comes from its
             // belonging to another scenario, not from a missing file.
             t.EditParameters("Scenario2", [](auto& l) {
                 Set(l, "WORLD_SCRIPT", Quoted("Data\\Scenario\\Scenario1\\Scenario1.lgc"));
             });
         },
         "scenario script does not match the scripts converter: data/scenario/scenario1/scenario1.lgc", 1},
        {"no stored script", [](auto& t) { t.source_->Erase("Data/Scenario/Scenario3/Scenario3.lde"); },
         "missing scenario reference data/scenario/scenario3/scenario3.lde", 2},
        {"no stored guest list", [](auto& t) { t.source_->Erase("Data/Script/SandboxM_Guests.lde"); },
         "missing scenario reference data/script/sandboxm_guests.lde", 13},
        {"a guest list climbing out",
         [](auto& t) {
             // GuestSetName accepts this path because it looks at the file name alone; the lookup
             // in the installation is what stops it, with the .. still in the message.
             t.EditParameters("Scenario1", [](auto& l) { Set(l, "WORLD_GUESTLIST", Quoted("..\\Script\\Guests01.pis")); });
         },
         "missing scenario reference ../script/guests01.lde", 0},
        {"no map file", [](auto& t) { t.source_->Erase("Data/Scenario/Scenario2/Scenario2.biz"); },
         "missing scenario map", 1},
        {"a map path through ..",
         [](auto& t) {
             t.EditParameters("Scenario1", [](auto& l) {
                 // With .. resolved, this would be the map that exists. It is reported as missing
                 // because the path is looked up as written.
                 Set(l, "WORLD_MAPFILENAME", Quoted("Data\\Scenario\\Scenario2\\..\\Scenario1\\Scenario1.biz"));
             });
         },
         "missing scenario map", 0},
        {"an unknown building",
         [](auto& t) { t.EditParameters("Scenario5", [](auto& l) { Set(l, "BUILDING_2", Quoted("Casino")); }); },
         "unrecognized available building: casino", 4},
        {"a key the schema refuses",
         [](auto& t) { t.EditParameters("Scenario6", [](auto& l) { Set(l, "RADAR_IMAGE", Quoted("radar-6")); }); },
         nullptr, 5},
        {"no building list", [](auto& t) { t.source_->Erase("Data/Script/BuildingList.lde"); },
         "Data/Script/BuildingList.lde not found in mem:", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Edits change the shared source and documents stay in the sink, so without this a case
        // would inherit both from the one before.
        Reset();
        c.edit(*this);
        int count = -1;
        std::string error;
        EXPECT_FALSE(ConvertScenarios(*source_, sink_, registry_, count, error, nullptr));
        // A null error marks the case refused by the schema; its wording is not pinned down, and
        // the test just asks that it mentions the radar member.
        if (c.error != nullptr) {
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_NE(error.find("radar"), std::string::npos) << error;
        }
        // The count is set on failure too, and documents written before it stay in the sink;
        // nothing is rolled back.
        EXPECT_EQ(count, c.written);
        EXPECT_EQ(sink_.files.size(), static_cast<std::size_t>(c.written));
        EXPECT_FALSE(sink_.files.contains("scenarios/campaign.json"));
    }
}

TEST_F(ScenarioInstallation, ReportsTheReaderAndTheSink) {
    // The size is refused while reading, so the message names the file and the limit instead of
    // the "invalid scenario input" that ConvertScenarioFile gives.
    source_->Put("Data/Scenario/Scenario7/Scenario7.pis", std::vector<std::uint8_t>(kScenarioFileLimit + 1, ' '));
    int count = -1;
    std::string error;
    EXPECT_FALSE(ConvertScenarios(*source_, sink_, registry_, count, error, nullptr));
    EXPECT_EQ(error, "mem:Data/Scenario/Scenario7/Scenario7.pis: larger than 1048576 bytes");
    EXPECT_EQ(count, 6);

    Reset();
    // Must follow Reset, which replaces the sink and would clear the setting.
    sink_.failing_write = "scenarios/campaign.json";
    EXPECT_FALSE(ConvertScenarios(*source_, sink_, registry_, count, error, nullptr));
    EXPECT_EQ(error, "mem:scenarios/campaign.json: cannot write");
    // The 24 scenarios were written; the campaign document that failed is not counted.
    EXPECT_EQ(count, 24);
}

}  // namespace
}  // namespace tdm::convert
