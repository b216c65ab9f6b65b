// Saving a played game of the imported fixture pack: one document valid for
// the engine's registry and for python3-jsonschema, its objects in the object
// manager's order, its file ending in one line feed, and the hang limit raised
// only while the save runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/WorldParams.h"
#include "foundation/CounterSnapshot.h"
#include "foundation/DataPack.h"
#include "foundation/SchemaSet.h"
#include "foundation/Sha256.h"
#include "foundation/fakes/RecordingHangLimit.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/WorldTestState.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/ObjectRecords.h"
#include "save/SaveForms.h"
#include "save/SaveOrigin.h"
#include "save/SaveReadContext.h"
#include "savegame/ObjectChecks.h"
#include "savegame/SaveGame.h"
#include "support/TestSupport.h"
#include "world/World.h"

namespace tdm::game {
namespace {

using nlohmann::ordered_json;

// The golden file holds this same value in its header, so the save time must stay fixed for the
// whole text to match; the refused saves pass it plus 1 and plus 2.
constexpr std::uint32_t kSavedAt = 1790841600u;

// SaveGameToFile gets a path, a time and places for its results but no world, so each test has to
// call PlayedWorld before it saves or checks anything.
class SaveGameTest : public test::RecordedGameTest {
protected:
    // Campaign scenario 1 from seed 1 with three buildings and ten arriving
    // guests, played for 600 ticks of 1/30 s.
    world::World& PlayedWorld() { return *test::PlayCampaignResort(*game_).GetWorld(); }
};

// python3-jsonschema's verdict on one document ("valid" or "invalid").
std::string PythonVerdict(const ordered_json& document, const std::filesystem::path& work) {
    // An unindented dump has no line breaks, so the added line feed closes exactly one JSONL
    // record.
    tdm::test::WriteFileBytes(work / "case.jsonl", document.dump() + "\n");
    // The script gets the schema folder, the input and the output path in that order. The verdict
    // comes back through the output file; the exit status is checked apart from it, and a non-zero
    // one is reported without ending the helper.
    const int status = tdm::test::RunProgram({TDM_PYTHON, TDM_SAVE_VERDICTS_SCRIPT, TDM_SCHEMA_DIR,
                                              (work / "case.jsonl").string(), (work / "verdict.txt").string()});
    EXPECT_EQ(status, 0);
    std::string verdict = tdm::test::ReadFileBytes(work / "verdict.txt");
    // Both kinds of line end are cut, so the result compares equal to the bare word. The empty
    // check comes first because back() on an empty string is undefined.
    while (!verdict.empty() && (verdict.back() == '\n' || verdict.back() == '\r')) {
        verdict.pop_back();
    }
    return verdict;
}

TEST_F(SaveGameTest, APlayedGameSavesAsOneValidDocumentInObjectOrder) {
    const world::World& world = PlayedWorld();
    const object::Manager& objects = *world.objects();
    // Without at least one building and one guest the order check further down would pass without
    // having compared those kinds.
    ASSERT_FALSE(objects.buildings().empty());
    ASSERT_FALSE(objects.guests().empty());
    const std::filesystem::path path = directory_.path() / "savegames" / "save1.tdm.save";

    // Created after the world has been played, so the recorded calls are those of the save alone.
    // 20000 is the limit in force beforehand, and the one the save has to put back.
    foundation::testing::RecordingHangLimit hook(20000);
    std::size_t count = 0;
    std::string error;
    ASSERT_TRUE(savegame::SaveGameToFile(path, kSavedAt, error, &count)) << error;
    // Exactly two calls: up to 120000 for the save, then back to the 20000 the recorder started
    // with.
    EXPECT_EQ(hook.Calls(), (std::vector<std::uint32_t>{120000, 20000}));

    const std::string text = tdm::test::ReadFileBytes(path);
    // Fatal, because the checks below read the last byte and the one before it.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text[text.size() - 2], '\n');
    // A carriage return would mean that line ends were translated on writing, and the bytes would
    // then differ between platforms.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The whole file as the golden run saved it, but for the pack hash: that
    // is the digest of the installed pack.json, which every change of the
    // fixture installation moves, so it is checked against that file here.
    // A differing save is kept beside the test's temporary files for a look.
    const std::filesystem::path golden = std::filesystem::path(TDM_GOLDEN_DIR) / "save" / "played_s1.tdm.save";
    const std::optional<std::string> pack_digest =
        foundation::Sha256File(directory_.path() / "packs" / "base" / "pack.json");
    ASSERT_TRUE(pack_digest.has_value());
    std::string expected = tdm::test::ReadFileBytes(golden);
    const std::string hash_key = "\"pack_hash\": \"";
    const std::size_t hash_at = expected.find(hash_key);
    ASSERT_NE(hash_at, std::string::npos) << golden;
    // A SHA-256 digest in hex is 64 digits, so the replacement covers the value after the opening
    // quote and leaves the closing quote in place. Only the first pack_hash in the text is
    // exchanged.
    expected.replace(hash_at + hash_key.size(), 64, *pack_digest);
    // Comparing by hand makes a failure print two paths instead of two whole saves. The failure is
    // not fatal, so the checks of single parts below still run and can narrow down what differs.
    if (text != expected) {
        const std::filesystem::path actual = std::filesystem::path(::testing::TempDir()) / "played_s1.tdm.save";
        tdm::test::WriteFileBytes(actual, text);
        ADD_FAILURE() << "the save differs from " << golden << "; this run's save is " << actual;
    }
    // ordered_json keeps members as they stand in the text. Plain nlohmann::json sorts them by
    // name, and the two order checks below would then say nothing about the file.
    const ordered_json document = ordered_json::parse(text);

    std::vector<std::string> members;
    for (const auto& [name, value] : document.items()) {
        members.push_back(name);
    }
    EXPECT_EQ(members, (std::vector<std::string>{"format", "version", "header", "world", "player", "map", "objects",
                                                 "managers", "view"}));
    std::vector<std::string> managers;
    for (const auto& [name, value] : document["managers"].items()) {
        managers.push_back(name);
    }
    EXPECT_EQ(managers, (std::vector<std::string>{"objects", "repair", "cleaning", "weather", "events", "ferry",
                                                  "feedback", "messages", "construction", "commodities", "beer"}));
    const ordered_json& header = document["header"];
    EXPECT_EQ(header["saved_at"], kSavedAt);
    EXPECT_EQ(header["scenario"], "s1");
    EXPECT_EQ(header["sandbox"], false);
    EXPECT_EQ(header["day"], world.clock.game_day);
    EXPECT_EQ(header["guests"], world.guests);
    EXPECT_TRUE(header["converted_from"].is_null());

    // Buildings, then guests, then the others, each in the manager's order.
    const std::size_t buildings = objects.buildings().size();
    const std::size_t guests = objects.guests().size();
    // Fatal along with the next line: the loop indexes three lists by ranges derived from these
    // sizes, and a larger count would run past the end of others().
    ASSERT_EQ(count, buildings + guests + objects.others().size());
    ASSERT_EQ(document["objects"].size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        const ordered_json& entry = document["objects"][i];
        // Maps the position in the save back to one of three lists. With 3 buildings and 10
        // guests, entries 0 to 2 are buildings, 3 to 12 are guests 0 to 9, and entry 13 is
        // others()[13 - 3 - 10], the first of the others.
        const object::Base* expected = i < buildings            ? objects.buildings()[i]
                                       : i < buildings + guests ? objects.guests()[i - buildings]
                                                                : objects.others()[i - buildings - guests];
        EXPECT_EQ(entry["id"], expected->id) << "entry " << i;
        if (i < buildings) {
            EXPECT_EQ(entry["kind"], "building") << "entry " << i;
        } else if (i < buildings + guests) {
            EXPECT_EQ(entry["kind"], "guest") << "entry " << i;
        } else {
            // The others are of several kinds, so the check only rules out the two that have their
            // own range.
            EXPECT_NE(entry["kind"], "building") << "entry " << i;
            EXPECT_NE(entry["kind"], "guest") << "entry " << i;
        }
    }
    // Python judges a compact dump of the parsed document, with the same content and member order
    // as the file but not its layout.
    EXPECT_EQ(PythonVerdict(document, directory_.path()), "valid");
}

TEST_F(SaveGameTest, RefusedSavesWriteNothingAndKeepTheOldSave) {
    world::World& world = PlayedWorld();
    const std::filesystem::path path = directory_.path() / "savegames" / "save2.tdm.save";
    std::string error;
    ASSERT_TRUE(savegame::SaveGameToFile(path, kSavedAt, error)) << error;
    // The bytes that both refused saves below must leave untouched.
    const std::string old_save = tdm::test::ReadFileBytes(path);

    // Set up after the good save, so that only the refused ones are recorded.
    foundation::testing::RecordingHangLimit hook(20000);
    // The true number is put back right after the refusal. If it stayed at -1, the second save
    // would stop at the header again and not reach the catalogue index.
    const std::int32_t guests = world.guests;
    world.guests = -1;
    // An arbitrary start value: a refused save must not write the count at all, and even a written
    // 0 would show.
    std::size_t count = 77;
    // The later time makes a wrongly written file differ from the old one, so an overwrite could
    // not pass as unchanged bytes.
    EXPECT_FALSE(savegame::SaveGameToFile(path, kSavedAt + 1, error, &count));
    world.guests = guests;
    EXPECT_EQ(error, "header: negative guest count -1");
    EXPECT_EQ(count, 77u);
    EXPECT_EQ(tdm::test::ReadFileBytes(path), old_save);
    // The limit goes back on the failing path as well as on the good one.
    EXPECT_EQ(hook.Calls(), (std::vector<std::uint32_t>{120000, 20000}));

    // A catalogue index whose building keys are not texts: the JSON library's
    // error becomes one line, and the old save stays.
    const std::filesystem::path index_path = directory_.path() / "packs" / "base" / "catalog" / "index.json";
    nlohmann::json index = nlohmann::json::parse(tdm::test::ReadFileBytes(index_path));
    for (nlohmann::json& key : index["buildings"]) {
        key = 7;
    }
    tdm::test::WriteFileBytes(index_path, index.dump());
    EXPECT_FALSE(savegame::SaveGameToFile(path, kSavedAt + 2, error));
    // rfind with position 0 tests for a prefix, so the rest of the library's wording is left open.
    EXPECT_EQ(error.rfind("save: [json.exception.type_error.302]", 0), 0u) << error;
    EXPECT_EQ(tdm::test::ReadFileBytes(path), old_save);
    // The recorder keeps adding up: one raise and restore for each refused save, also when the
    // JSON library throws in the middle.
    EXPECT_EQ(hook.Calls(), (std::vector<std::uint32_t>{120000, 20000, 120000, 20000}));
}

// Everything of the game that a test read of saved objects could touch.
struct GameTraces {
    std::vector<foundation::CounterCount> counters;
    std::uint32_t next_id = 0;
    std::vector<std::int32_t> buildings, guests, others;
    // One list of object ids for each grid cell, in the grid's order, so an object that changes
    // cell or its place within a cell shows up.
    std::vector<std::vector<std::int32_t>> cells;
    std::vector<std::int32_t> class_values;

    // Copies everything by value, so a snapshot stays as it was while the game goes on and two of
    // them can be compared later.
    static GameTraces Of(const object::Manager& objects, const object::Grid& grid) {
        GameTraces traces;
        traces.counters = foundation::SnapshotCounters();
        traces.next_id = objects.next_id();
        traces.buildings = objects.building_ids();
        traces.guests = objects.guest_ids();
        traces.others = objects.other_ids();
        for (const object::GridCell& cell : grid.cells()) {
            traces.cells.push_back(cell.objects);
        }
        // The values are compared by position, so the order of the labels only has to be the same
        // in both snapshots.
        for (const char* label : {"builder.class_count", "builder.whistling", "cleaner.class_count",
                                  "mechanic.class_count", "rep.class_count", "security.class_count"}) {
            traces.class_values.push_back(object::ClassCounter(GameContext::Get(), label));
        }
        return traces;
    }
    // Compares member by member, so a newly added field takes part without a change here, provided
    // its type has an equality operator.
    bool operator==(const GameTraces&) const = default;
};

TEST_F(SaveGameTest, CheckingEveryEntryOfTheGoldenSaveLeavesThePlayedGameAsItWas) {
    const world::World& world = PlayedWorld();
    // The golden file in the flat form the readers take, as a load completes it.
    nlohmann::json document = nlohmann::json::parse(
        tdm::test::ReadFileBytes(std::filesystem::path(TDM_GOLDEN_DIR) / "save" / "played_s1.tdm.save"));
    const json_schema::Registry* registry = nullptr;
    std::string error;
    ASSERT_TRUE(json_schema::EmbeddedSchemaRegistry(registry, error)) << error;
    save::ApplySchemaDefaults(document, *registry);
    save::UnpackMapCellState(document);
    save::SaveOrigin origin;
    ASSERT_TRUE(save::ReadPackIdentity(foundation::ActivePackRoot(), origin, error)) << error;
    nlohmann::json index;
    ASSERT_TRUE(save::ReadJsonFile(foundation::ResolvePackPath(foundation::ActivePackRoot(), "catalog/index.json"),
                                   index, error))
        << error;
    // The index moves into shared, constant ownership; the local variable must not be read after
    // this.
    const world_save::ReadContext context =
        save::MakeReadContext(origin, std::make_shared<const nlohmann::json>(std::move(index)));

    const object::Grid& grid = *GameContext::Get().grid;
    // Taken after the registry, pack and index have been read, so a difference can only come from
    // the checks of the entries.
    const GameTraces before = GameTraces::Of(*world.objects(), grid);
    // Pins the size of the golden save, so the loop cannot pass by running over an empty list.
    ASSERT_EQ(document["objects"].size(), 42u);
    for (const nlohmann::json& entry : document["objects"]) {
        EXPECT_TRUE(savegame::CheckObjectEntry(entry, context, error)) << error;
    }
    // A failure here only tells that something moved, not which field; compare the members one at
    // a time to find it.
    EXPECT_TRUE(GameTraces::Of(*world.objects(), grid) == before);

    // The same entries with a building type the pack lacks: refused, and still nothing moved.
    nlohmann::json building = document["objects"][0];
    // The entry is a copy, so the document itself stays as the golden save has it.
    building["type"] = "tent";
    building.erase("created_as");
    EXPECT_FALSE(savegame::CheckObjectEntry(building, context, error));
    EXPECT_EQ(error, "object 0: no building \"tent\" in the installed pack");
    EXPECT_TRUE(GameTraces::Of(*world.objects(), grid) == before);
}

}  // namespace
}  // namespace tdm::game
