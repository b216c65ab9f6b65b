// The save header from the running game's values, and the ways a save ends
// before anything is written: every one puts the hang limit back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/GameContext.h"
#include "foundation/fakes/RecordingHangLimit.h"
#include "save/SaveOrigin.h"
#include "savegame/SaveGame.h"
#include "savegame/fakes/FakeSaveGameCore.h"
#include "support/TestSupport.h"
#include "world/World.h"

namespace tdm::savegame {
namespace {

using nlohmann::ordered_json;
using testing::FakeSaveGameCore;

// A world record without parts but the player, as the game context's world.
class ContextWorld {
public:
    ContextWorld() : world_(world::World::ProbeRecord()) {
        // 1234.5 has an exact float value, so the header's cash can be compared as text without
        // rounding.
        world_->ReplacePart(world::kPartPlayer, new world::Player{u"Tester", 1234.5f});
        game::GameContext::Get().world = world_.get();
    }
    // The context holds a plain pointer, cleared here before world_ frees the record. It goes back
    // to null and not to an earlier world, so two of these must not overlap.
    ~ContextWorld() { game::GameContext::Get().world = nullptr; }
    world::World& operator*() { return *world_; }
    world::World* operator->() { return world_.get(); }

private:
    std::unique_ptr<world::World> world_;
};

save::SaveOrigin Origin(std::string language) {
    save::SaveOrigin origin;
    origin.id = "resort-pack";
    origin.content_version = "2.1.0";
    origin.pack_hash = std::string(64, 'a');
    origin.language = std::move(language);
    // These texts are already UTF-8, unlike the world's own title, which is in the engine's code
    // page. The table has a title for sandbox3 but none for sandbox5, which the fallback case
    // relies on.
    origin.texts = {{"MAINSS_SANDBOX3_TITLE", "Sandy Bay"}, {"S1_TITLE", "Palm Cove \xC4\x85"}};
    return origin;
}

struct HeaderCase {
    const char* name;
    // Counted from 0, while the names count from 1: index 2 in a sandbox is "sandbox3", index 6 in
    // the campaign is "s7".
    std::int32_t scenario_index;
    bool sandbox;
    std::string world_title;
    std::string language;
    float day_time;
    const char* scenario;
    std::optional<std::string> title;  // none: no "title" member
    std::string title_text;            // UTF-8
    // A JSON value and not a float, because a NaN has no JSON number and is expected as a text of
    // its bits.
    ordered_json day_time_value;
};

TEST(SaveGameHeaderTest, HeaderMembersFollowTheGame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A sandbox title comes from the scenario's name and ignores the world's. A campaign title
    // that reads as a key gives both "title" and its looked-up text; other titles give the text
    // alone. The zero-byte case passes its length, 8 + 1 + 4 = 13, since a plain literal would end
    // at the zero.
    const std::vector<HeaderCase> cases = {
        {"sandbox from the table", 2, true, "ignored", "en", 0.5f, "sandbox3", "MAINSS_SANDBOX3_TITLE", "Sandy Bay", 0.5},
        {"sandbox key not in the table", 4, true, "", "en", 0.5f, "sandbox5", "MAINSS_SANDBOX5_TITLE",
         "MAINSS_SANDBOX5_TITLE", 0.5},
        {"campaign key", 0, false, "S1_TITLE", "en", 0.5f, "s1", "S1_TITLE", "Palm Cove \xC4\x85", 0.5},
        {"key cut at its zero byte", 0, false, std::string("S1_TITLE\0junk", 13), "en", 0.5f, "s1", "S1_TITLE",
         "Palm Cove \xC4\x85", 0.5},
        {"a title with a space", 0, false, "Palm Cove", "en", 0.5f, "s1", std::nullopt, "Palm Cove", 0.5},
        {"empty key", 6, false, "", "en", 0.5f, "s7", std::nullopt, "", 0.5},
        // 0xB9 is U+0105 in Windows-1250 and U+00B9 in Windows-1252; 0x81 is
        // undefined in both and keeps its number.
        {"Polish code page", 0, false, "Pla\xB9\x81", "pl", 0.5f, "s1", std::nullopt, "Pla\xC4\x85\xC2\x81", 0.5},
        {"pl-PL is not Polish", 0, false, "Pla\xB9\x81", "pl-PL", 0.5f, "s1", std::nullopt, "Pla\xC2\xB9\xC2\x81", 0.5},
        {"NaN time of day", 0, false, "", "en", nan, "s1", std::nullopt, "", "f32:7fc00000"},
    };
    FakeSaveGameCore core;
    ContextWorld world;
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        core.scenario_index = c.scenario_index;
        core.sandbox = c.sandbox;
        world->texts.title = c.world_title;
        world->clock.game_day = 12;
        world->clock.day_time = c.day_time;
        world->guests = 40;
        const save::SaveOrigin origin = Origin(c.language);
        const nlohmann::json catalog;
        const world_save::WriteContext context = MakeWriteContext(origin, catalog);
        // Starts as a text, so the comparison also shows that WriteHeader replaces what the
        // caller's value held before.
        ordered_json header = "old";
        std::string error;
        ASSERT_TRUE(WriteHeader(origin, context, 1790841600u, header, error)) << error;

        ordered_json expected = ordered_json::object();
        expected["saved_at"] = 1790841600u;
        expected["scenario"] = c.scenario;
        expected["sandbox"] = c.sandbox;
        // Without a key the member is left out altogether; a null in its place would fail the
        // comparison.
        if (c.title) {
            expected["title"] = *c.title;
        }
        expected["title_text"] = c.title_text;
        expected["day"] = 12;
        expected["day_time"] = c.day_time_value;
        expected["cash"] = 1234.5;
        expected["guests"] = 40;
        expected["packs"] = ordered_json::parse(
            R"([{"id": "resort-pack", "content_version": "2.1.0", "pack_hash": ")" + std::string(64, 'a') + "\"}]");
        expected["converted_from"] = nullptr;
        // Comparing the dumped text also catches a changed member order, or 12 written as 12.0,
        // which JSON values would treat as equal.
        EXPECT_EQ(header.dump(), expected.dump());
    }
}

TEST(SaveGameHeaderTest, NegativeGuestCountFailsTheHeader) {
    FakeSaveGameCore core;
    ContextWorld world;
    // The world is otherwise complete, so the guest count is what the header fails on.
    world->guests = -1;
    const save::SaveOrigin origin = Origin("en");
    const nlohmann::json catalog;
    ordered_json header;
    std::string error;
    EXPECT_FALSE(WriteHeader(origin, MakeWriteContext(origin, catalog), 0, header, error));
    EXPECT_EQ(error, "header: negative guest count -1");
}

TEST(SaveGameHeaderTest, CatalogueKeysByPosition) {
    const save::SaveOrigin origin = Origin("en");
    // One list of two names, one value that is no list, and one list holding a number. Positions 2
    // and -1 lie just outside the first list and give an empty key.
    const nlohmann::json catalog = nlohmann::json::parse(R"({"buildings": ["hut", "bar"], "beers": "none", "events": [7]})");
    const world_save::WriteContext context = MakeWriteContext(origin, catalog);
    EXPECT_EQ(context.building_key(1), "bar");
    EXPECT_EQ(context.building_key(2), "");
    EXPECT_EQ(context.building_key(-1), "");
    EXPECT_EQ(context.beer_key(0), "");  // not a list
    // The wrong element type surfaces when the key is asked for; building the context from the
    // same catalogue did not throw.
    EXPECT_THROW(context.event_key(0), nlohmann::json::type_error);
    EXPECT_FALSE(context.is_under_construction(3));  // no world, no construction
}

// A scratch game directory with packs/base holding pack.json and its text
// table, made the working directory for the object's life.
class ScratchPack {
public:
    // previous_ is read before the body changes the working directory. The change is needed
    // because the pack is found by the relative path packs/base, as the expected errors show.
    ScratchPack() : directory_("tdm_savegame_pack"), previous_(std::filesystem::current_path()) {
        const std::filesystem::path pack = directory_.path() / "packs" / "base";
        std::filesystem::create_directories(pack / "text");
        tdm::test::WriteFileBytes(pack / "pack.json",
                                  R"({"id": "resort-pack", "content_version": "1.0", "language": "en"})");
        tdm::test::WriteFileBytes(pack / "text" / "en.json", R"({"entries": []})");
        std::filesystem::current_path(directory_.path());
    }
    // Leaves the scratch directory before directory_ is destroyed, since the body runs ahead of
    // the members' destructors.
    ~ScratchPack() { std::filesystem::current_path(previous_); }
    const std::filesystem::path& path() const { return directory_.path(); }

private:
    tdm::test::ScratchDirectory directory_;
    std::filesystem::path previous_;
};

TEST(SaveGameToFileTest, EveryEarlyEndRestoresTheHangLimitAndWritesNothing) {
    foundation::testing::RecordingHangLimit hook(20000);
    FakeSaveGameCore core;
    ScratchPack pack;
    // ScratchPack does not make the savegames directory, so its absence at the end shows that no
    // attempt got as far as creating it.
    const std::filesystem::path target = pack.path() / "savegames" / "save1.tdm.save";
    // A value no save here would give, to show that the count stays untouched on failure.
    std::size_t count = 99;
    std::string error;

    EXPECT_FALSE(SaveGameToFile(target, 1790841600u, error, &count));
    EXPECT_EQ(error, "save: no world");

    {
        ContextWorld world;
        // The pack has no catalogue index.
        EXPECT_FALSE(SaveGameToFile(target, 1790841600u, error, &count));
        EXPECT_EQ(error, "cannot open packs/base/catalog/index.json");

        // The catalogue index is still absent, yet the error now names pack.json: the pack's own
        // file is read first.
        std::filesystem::remove(pack.path() / "packs" / "base" / "pack.json");
        EXPECT_FALSE(SaveGameToFile(target, 1790841600u, error, &count));
        EXPECT_EQ(error.rfind("cannot read packs/base/pack.json", 0), 0u) << error;
    }
    EXPECT_EQ(count, 99u);  // no document was completed
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
    // Three failed saves, each a pair: the limit is raised to 120000, then put back to the 20000
    // the hook started with.
    EXPECT_EQ(hook.Calls(), (std::vector<std::uint32_t>{120000, 20000, 120000, 20000, 120000, 20000}));
}

}  // namespace
}  // namespace tdm::savegame
