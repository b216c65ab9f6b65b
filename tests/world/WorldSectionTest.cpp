// The world and player sections of save documents: the fixture's valid
// sections read back as written, each fault file gives the first error of the
// python3 transcription in save_sections.py, and the writer's and reader's
// edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TextConversion.h"
#include "save/SaveSectionFiles.h"
#include "save/SectionWriter.h"
#include "world/World.h"
#include "world/WorldSection.h"

namespace tdm::world {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The catalogue of the fixture's reasons file: a key's index is its position.
std::vector<std::string> Catalog() { return test::ReadSaveSectionFile("world_reasons.json")["catalog"]; }

// The callbacks capture the catalogue by value, so the context stays usable after the argument is
// gone.
world_save::ReadContext ReadContextOf(const std::vector<std::string>& catalog) {
    world_save::ReadContext context;
    // Documents hold UTF-8 and the engine Windows-1252, so text goes through the wide form. The
    // euro sign, for one, ends up as the single byte 0x80. The conversion's own result is passed
    // on to the reader.
    context.to_engine_text = [](std::string_view utf8, std::string& out) {
        return foundation::WideToCodePage(foundation::CodePage::Windows1252, foundation::Utf8ToWide(utf8), out);
    };
    context.building_index = [catalog](std::string_view key) {
        const auto it = std::find(catalog.begin(), catalog.end(), key);
        // An unknown key gives -1, because 0 is a real index, that of the first catalogue entry.
        return it == catalog.end() ? -1 : static_cast<std::int32_t>(it - catalog.begin());
    };
    return context;
}

// The counterpart of ReadContextOf, turning text and indices back. The two have to share a
// catalogue and a code page for a section to survive the round trip.
world_save::WriteContext WriteContextOf(const std::vector<std::string>& catalog) {
    world_save::WriteContext context;
    context.to_utf8 = [](std::string_view text) {
        return foundation::EngineTextToUtf8(text, foundation::CodePage::Windows1252);
    };
    context.building_key = [catalog](std::int32_t index) {
        // An index outside the catalogue gives an empty key, from which the writer reports that
        // there is no such building.
        return index >= 0 && static_cast<std::size_t>(index) < catalog.size() ? catalog[static_cast<std::size_t>(index)]
                                                                               : std::string();
    };
    return context;
}

class WorldSectionTest : public ::testing::Test {
protected:
    // The script state comes out through a parameter of its own, beside the world record. Reads go
    // into the current world_, so a test that needs a clean start replaces it first.
    bool Read(const json& section, std::string& error) {
        return ReadWorld(section, read_context_, *world_, script_state_, error);
    }
    // The target is returned even when writing fails, so that tests can look at what was written
    // despite the fault. It is an ordered_json because the order of the members is checked as
    // well.
    ordered_json Write(std::string& error, bool expect_ok = true) {
        ordered_json target;
        // The script state is fixed at 2, the value in the valid section, so the round trip can
        // compare equal.
        EXPECT_EQ(WriteWorld(*world_, 2, write_context_, target, error), expect_ok) << error;
        return target;
    }

    // The catalogue must stay declared ahead of the two contexts: members are initialised in
    // declaration order, and both are built from it.
    std::vector<std::string> catalog_ = Catalog();
    world_save::ReadContext read_context_ = ReadContextOf(catalog_);
    world_save::WriteContext write_context_ = WriteContextOf(catalog_);
    std::unique_ptr<World> world_ = World::ProbeRecord();
    std::uint32_t script_state_ = 0;
};

TEST_F(WorldSectionTest, TheValidSectionReadsBackAsWritten) {
    const json valid = test::ReadSaveSectionFile("world_valid.json");
    // The boats are given values first, so that the zeros expected further down prove a reset and
    // not merely an untouched record.
    world_->boat_count = 3;
    world_->boat_list = {1, 2, 3, 0, 0};
    std::string error;
    ASSERT_TRUE(Read(valid, error)) << error;
    EXPECT_EQ(script_state_, 2u);
    EXPECT_EQ(world_->map_id, "Isla Grande \x80");
    EXPECT_EQ(world_->available_building_count, 3);
    // Index 0 is a real building here and also the filler of the unused slots, so only the count
    // tells where the list ends.
    EXPECT_EQ(world_->available_buildings[0], 1);
    EXPECT_EQ(world_->available_buildings[1], 0);
    EXPECT_EQ(world_->available_buildings[2], 3);
    EXPECT_TRUE(std::all_of(world_->available_buildings.begin() + 3, world_->available_buildings.end(),
                            [](std::int32_t index) { return index == 0; }));
    EXPECT_EQ(world_->boat_count, 0);
    EXPECT_EQ(world_->boat_list, (std::array<std::int32_t, 5>{}));

    const ordered_json written = Write(error);
    // Parsing into plain json drops the member order, so this compares contents only. The first
    // and last keys are checked for order below.
    EXPECT_EQ(json::parse(written.dump()), valid);
    EXPECT_EQ(written.size(), 67u);
    EXPECT_EQ(written.begin().key(), "map_id");
    EXPECT_EQ(std::prev(written.end()).key(), "script_state");
    // These fields are not saved: the number of buildings follows from the length of the list, and
    // the boats are cleared on reading.
    for (const char* skipped : {"boat_list", "boat_count", "available_building_count"}) {
        EXPECT_FALSE(written.contains(skipped)) << skipped;
    }
    // The comparison above treats signed and unsigned numbers of equal value as equal, so the kind
    // of number needs a check of its own.
    EXPECT_TRUE(written["objective_status"][0].is_number_unsigned());
}

TEST_F(WorldSectionTest, EachFaultFileGivesTheTranscriptionsFirstError) {
    const json reasons = test::ReadSaveSectionFile("world_reasons.json")["faults"];
    // The loop would pass without testing anything if the list of faults were empty, hence the
    // lower bound.
    ASSERT_GE(reasons.size(), 15u);
    for (const auto& [reason, text] : reasons.items()) {
        // A failed read can leave part of a section behind, so each fault starts on a fresh
        // record.
        world_ = World::ProbeRecord();
        std::string error;
        EXPECT_FALSE(Read(test::ReadSaveSectionFile("world_" + reason + ".json"), error)) << reason;
        EXPECT_EQ(error, text.get<std::string>()) << reason;
    }
}

TEST_F(WorldSectionTest, ReaderEdgeCases) {
    const json valid = test::ReadSaveSectionFile("world_valid.json");
    struct Case {
        const char* what;
        json patch;  // merged into the valid section
        const char* error;
        std::function<void(const World&)> check;
    };
    // Flags come from the low byte: 256 is 0x100 and reads false, 257 is 0x101 and reads true.
    // Integers keep 32 bits, so 4294967295 becomes -1. An empty error text means that the read
    // must succeed.
    const Case cases[] = {
        {"paused 1", {{"paused", 1}, {"forced_paused", true}}, "",
         [](const World& w) { EXPECT_TRUE(w.clock.paused && w.clock.forced_paused); }},
        {"flags keep the low byte", {{"paused", 256}, {"startup", 257}}, "",
         [](const World& w) { EXPECT_TRUE(!w.clock.paused && w.startup); }},
        {"integers keep the low 32 bits", {{"game_day", 4294967295u}, {"script_state", -1}}, "",
         [](const World& w) { EXPECT_EQ(w.clock.game_day, -1); }},
        {"absent lists read as zeros", {{"script_variables", nullptr}, {"cost_history", nullptr}}, "",
         [](const World& w) {
             // The zeros replace the 7s put in before the read, so an absent list is reset and not
             // skipped.
             EXPECT_EQ(w.script_variables, (std::array<std::int32_t, 32>{}));
             EXPECT_EQ(w.finances.cost_history[7], 0.0f);
         }},
        {"a short list leaves the entries", {{"script_variables", json::array({1, 2})}},
         "World.script_variables: not a list of 32",
         [](const World& w) { EXPECT_EQ(w.script_variables[5], 7); }},
        {"three objective states", {{"objective_status", json::array({4, 5, 6})}},
         "World.objective_status: no element 3",
         [](const World& w) { EXPECT_EQ(w.objective_status, (std::array<std::int32_t, 4>{4, 5, 6, 0})); }},
        {"a number among the buildings", {{"available_buildings", json::array({"bar", 7})}},
         "World.available_buildings: building 7 not in the catalog",
         [](const World& w) {
             // The faulty entry still takes its slot, as -1, and is counted. The slots after it
             // are zero.
             EXPECT_EQ(w.available_building_count, 2);
             EXPECT_EQ(w.available_buildings[1], -1);
             EXPECT_EQ(w.available_buildings[2], 0);
         }},
        {"null buildings", {{"available_buildings", nullptr}}, "",
         [](const World& w) { EXPECT_EQ(w.available_building_count, 0); }},
        {"an absent map id", {{"map_id", nullptr}}, "", [](const World& w) { EXPECT_EQ(w.map_id, ""); }},
        {"a map id of 255 bytes", {{"map_id", std::string(255, 'm')}}, "",
         [](const World& w) { EXPECT_EQ(w.map_id.size(), 255u); }},
        {"a map id of 256 bytes keeps the old one", {{"map_id", std::string(256, 'm')}},
         "World.map_id: text of 256 bytes", [](const World& w) { EXPECT_EQ(w.map_id, "old"); }},
    };
    for (const Case& c : cases) {
        world_ = World::ProbeRecord();
        // These values are neither zero nor empty, so a field left alone can be told from one
        // reset: a list of the wrong length keeps its 7s, and a map id that is too long keeps
        // "old".
        world_->script_variables.fill(7);
        world_->finances.cost_history.fill(3.0f);
        world_->map_id = "old";
        json section = valid;
        for (const auto& [key, value] : c.patch.items()) {
            // In a patch, null stands for removing the key, so these cases test an absent member
            // and not one that holds null.
            if (value.is_null()) {
                section.erase(key);
            } else {
                section[key] = value;
            }
        }
        std::string error;
        EXPECT_EQ(Read(section, error), std::string(c.error).empty()) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // The check also runs after a failed read, because what the reader leaves behind then is
        // part of the expected behaviour.
        c.check(*world_);
    }
}

TEST_F(WorldSectionTest, WriterFaultsKeepTheFirstMessageAndWriteOn) {
    struct Case {
        const char* what;
        std::int32_t count;
        std::vector<std::int32_t> indices;
        const char* error;
        std::size_t keys;  // members of "available_buildings", -1: none
    };
    // A bad entry within a valid count is reported but still written, so the list keeps its
    // length. A count outside 0 to 128 drops the whole list. With 9 given twice, the message stays
    // with entry 0, the first fault.
    const Case cases[] = {
        {"three kinds", 3, {1, 0, 3}, "", 3},
        {"one listed twice", 3, {1, 2, 1}, "World.available_buildings: building hotel listed twice", 3},
        {"no catalogue building", 2, {9, 9}, "World.available_buildings[0]: no catalog building 9", 2},
        {"129 kinds", 129, {}, "World.available_building_count: 129 of 128", std::size_t(-1)},
        {"a negative count", -1, {}, "World.available_building_count: -1 of 128", std::size_t(-1)},
    };
    for (const Case& c : cases) {
        world_ = World::ProbeRecord();
        world_->available_building_count = c.count;
        std::copy(c.indices.begin(), c.indices.end(), world_->available_buildings.begin());
        std::string error;
        const ordered_json written = Write(error, std::string(c.error).empty());
        EXPECT_EQ(error, c.error) << c.what;
        if (c.keys == std::size_t(-1)) {
            EXPECT_FALSE(written.contains("available_buildings")) << c.what;
        } else {
            EXPECT_EQ(written["available_buildings"].size(), c.keys) << c.what;
        }
        // The last member is present in each case, so a fault does not cut the section short.
        EXPECT_EQ(std::prev(written.end()).key(), "script_state") << c.what;
    }
    // The world's flags are booleans; the byte check they share reports a raw byte.
    ordered_json target = ordered_json::object();
    std::string error;
    // The writer is driven directly because a bool in the world could not carry a 2. The section's
    // name becomes the prefix of the message.
    save::SectionWriter writer("World", nullptr, target, error);
    writer.WriteBool("paused", 2);
    EXPECT_EQ(error, "World.paused: bool value 2");
    // The byte is reported and yet written, with a nonzero value becoming true.
    EXPECT_EQ(target["paused"], true);
}

TEST_F(WorldSectionTest, ASectionThatIsNotAnObjectReadsNothing) {
    world_->clock.game_day = 9;
    std::string error;
    EXPECT_FALSE(Read(json::array({1}), error));
    EXPECT_EQ(error, "World: not an object");
    // The day is untouched: the wrong kind of document is refused before any field is reset,
    // unlike an object that merely lacks members.
    EXPECT_EQ(world_->clock.game_day, 9);
}

TEST(PlayerSectionTest, NameAndCash) {
    Player player{u"Player 1", 1500.5f};
    ordered_json target;
    WritePlayerSection(player, target);
    // The text comparison fixes the order of the members too. 1500.5 has an exact binary form, so
    // it prints without extra digits.
    EXPECT_EQ(target.dump(), R"({"name":"Player 1","cash":1500.5})");

    struct Case {
        const char* what;
        json section;
        std::u16string name;
        float cash;
        const char* error;
    };
    // A long name is cut to 64 units and one with a NUL ends there, both without an error. The
    // literal with the NUL needs its length of 5, or the string would stop at "ab" before the
    // reader saw it. Cash may also be given by its bits: 3f800000 is 1.0 as a 32-bit float. Absent
    // cash reads as 0.
    const Case cases[] = {
        {"as written", json::parse(target.dump()), u"Player 1", 1500.5f, ""},
        {"70 characters", {{"name", std::string(70, 'n')}}, std::u16string(64, u'n'), 0.0f, ""},
        {"a NUL unit", {{"name", std::string("ab\0cd", 5)}, {"cash", "f32:3f800000"}}, u"ab", 1.0f, ""},
        {"not an object", json::array({"name"}), u"", 0.0f, ""},
        {"cash as text", {{"name", "x"}, {"cash", "lots"}}, u"x", 0.0f, "Player.cash: not a float"},
    };
    for (const Case& c : cases) {
        // The starting values show that both fields are replaced on failure too. A section that is
        // not an object empties the name and zeroes the cash, whereas the world reader leaves its
        // record alone.
        Player read{u"before", 7.0f};
        std::string error;
        EXPECT_EQ(ReadPlayerSection(c.section, read, error), std::string(c.error).empty()) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(read.name, c.name) << c.what;
        EXPECT_EQ(read.cash, c.cash) << c.what;
    }
    const json reasons = test::ReadSaveSectionFile("player_reasons.json")["faults"];
    for (const auto& [reason, text] : reasons.items()) {
        Player read;
        std::string error;
        EXPECT_FALSE(ReadPlayerSection(test::ReadSaveSectionFile("player_" + reason + ".json"), read, error));
        EXPECT_EQ(error, text.get<std::string>()) << reason;
    }
    Player valid;
    std::string error;
    ASSERT_TRUE(ReadPlayerSection(test::ReadSaveSectionFile("player_valid.json"), valid, error)) << error;
    EXPECT_EQ(valid.name, u"Player 1");
}

}  // namespace
}  // namespace tdm::world
