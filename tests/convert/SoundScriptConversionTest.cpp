// The second half of the sounds step: the documents that scripts give, every
// parse error with the byte it stops at, the document schema's cases, and the
// step on an installation held in memory, read back by the game's loader.
#include "convert/SoundScriptConversion.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/tuning/SoundScript.h"
#include "content/tuning/fakes/SoundScriptFakes.h"
#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "foundation/SchemaSet.h"

namespace tdm::convert {
namespace {

using Json = nlohmann::ordered_json;
using test::MemorySink;
using test::MemorySource;
using Bytes = std::vector<std::uint8_t>;

// The 31 sprites "s0" to "s30" have no animations. They let a script name more sprites than the
// parser takes without failing on an unknown name first.
SoundScriptLookup Lookup() {
    SoundScriptLookup lookup;
    lookup.sample_keys = {"splash", "ding", "surf"};
    lookup.sprites = {{"guest", {"walk", "swim"}}, {"gull", {"fly"}}};
    for (int n = 0; n < 31; ++n) {
        lookup.sprites["s" + std::to_string(n)] = {};
    }
    return lookup;
}

// The document of a script whose members hold `members` (the four always
// written ones default to empty).
Json Document(const Json& members) {
    Json document = {{"format", "tdm.sound_script"}, {"version", 2}};
    // A script without crowd numbers gives no "crowd" member at all, not an empty one: "CrowdSound
    // End" yields the same document as an empty script.
    if (members.contains("crowd")) {
        document["crowd"] = members["crowd"];
    }
    // The loop sets the order of the members in the text, since ordered_json keeps insertion order
    // and the comparison goes by text. A case may list its members in any order.
    for (const char* name : {"groups", "sprite_sounds", "building_sounds", "events"}) {
        document[name] = members.contains(name) ? members[name] : Json::object();
    }
    return document;
}

// The volume is a double so that 1 is dumped as "1.0", the form the parser writes.
Json Sound(const char* sample, double volume) { return Json{{"sample", sample}, {"volume", volume}}; }

// In "Walk Group 3 2 ding 1 SURF 0.25" the 3 is the group and the 2 the number of sounds, each a
// sample and a volume. Opinions have the same shape, but a count of 0 or -3 is allowed there and
// gives an empty list. A group that is used but not declared gets limit 0; its declaration may
// also follow the use, as in "Groups 3 2" behind "Group 3".
TEST(SoundScriptParse, Documents) {
    struct Case {
        std::string script;
        Json members;
    };
    // A number is read from the front of its token: ".5x" gives 0.5 and "abc" gives 0. A
    // building's last number turns into "loop" when it is not 0, so 7 and 99999999999 both give
    // true. A crowd member that is set twice keeps its first place and takes the later value, here
    // .5e1 = 5.0.
    const std::vector<Case> cases = {
        {"", Json::object()},
        {" // a comment\r\n/ also one\n//\t\n", Json::object()},
        {"CrowdSound End", Json::object()},
        {"CrowdSound MAXVOLUME 0.8 End", {{"crowd", {{"max_volume", 0.8}}}}},
        {"CrowdSound maxvolume 0.8 FadeTime 2 MaxVolume .5e1 maxnumber x End",
         {{"crowd", {{"max_volume", 5.0}, {"fade_time", 2.0}, {"max_number", 0.0}}}}},
        {"SpriteSounds gull End", {{"sprite_sounds", {{"gull", Json::object()}}}}},
        {"SpriteSounds GUEST Walk Group 3 2 ding 1 SURF 0.25 End",
         {{"groups", {{"group_3", {{"limit", 0}}}}},
          {"sprite_sounds",
           {{"guest", {{"walk", {{"group", "group_3"}, {"sounds", {Sound("ding", 1.0), Sound("surf", 0.25)}}}}}}}}}},
        {"SpriteSounds guest walk Group 3 1 ding 1 End Groups 3 2 End",
         {{"groups", {{"group_3", {{"limit", 2}}}}},
          {"sprite_sounds", {{"guest", {{"walk", {{"group", "group_3"}, {"sounds", {Sound("ding", 1.0)}}}}}}}}}},
        // Undeclared groups follow the declared ones in ascending order.
        {"Groups 5 1 End OpinionSounds Male_Vomit Group 7 0 female_goodsale Group 2 -3 End",
         {{"groups", {{"group_5", {{"limit", 1}}}, {"group_2", {{"limit", 0}}}, {"group_7", {{"limit", 0}}}}},
          {"events",
           {{"guest_male_vomit", {{"group", "group_7"}, {"sounds", Json::array()}}},
            {"guest_female_purchase_good", {{"group", "group_2"}, {"sounds", Json::array()}}}}}}},
        // A ";" counts as 0 where a number is read.
        {"OpinionSounds Male_Fight ; End Groups 3;End",
         {{"groups", {{"group_3", {{"limit", 0}}}}}, {"events", {{"guest_male_fight", {{"sounds", Json::array()}}}}}}},
        {"BuildingSounds Hut ding .5x 7 bar SPLASH abc 0 kiosk surf 1 99999999999 End",
         {{"building_sounds",
           {{"hut", {{"sample", "ding"}, {"volume", 0.5}, {"loop", true}}},
            {"bar", {{"sample", "splash"}, {"volume", 0.0}, {"loop", false}}},
            {"kiosk", {{"sample", "surf"}, {"volume", 1.0}, {"loop", true}}}}}}},
        {"SpriteSounds s1 End SpriteSounds guest swim 1 surf 0.5 End SpriteSounds s2 End",
         {{"sprite_sounds",
           {{"s1", Json::object()}, {"guest", {{"swim", {{"sounds", {Sound("surf", 0.5)}}}}}}, {"s2", Json::object()}}}}},
    };
    for (const Case& c : cases) {
        Json document;
        std::string error;
        ASSERT_TRUE(ParseSoundScript(c.script, Lookup(), document, error)) << c.script << ": " << error;
        // Comparing the text is stricter than comparing the Json values, for which 1 and 1.0 are
        // equal.
        EXPECT_EQ(document.dump(), Document(c.members).dump()) << c.script;
    }
}

TEST(SoundScriptParse, ErrorsNameTheByteTheyStopAt) {
    std::string thirty_one_sprites;
    for (int n = 0; n < 31; ++n) {
        thirty_one_sprites += "SpriteSounds s" + std::to_string(n) + " End\n";
    }
    // The offset lies right behind the 31st "SpriteSounds", so the refusal comes before that
    // sprite's name is read. The 30 sections in front of it pass.
    const std::size_t last_sprites = thirty_one_sprites.rfind("SpriteSounds") + std::strlen("SpriteSounds");
    std::string buildings = "BuildingSounds\n";
    for (int n = 0; n < 21; ++n) {
        buildings += " b" + std::to_string(n) + " ding 1 0\n";
        // Closing the section after ten buildings spreads the 21 over two sections, which shows
        // that the limit counts across the whole script.
        if (n == 9) {
            buildings += "End BuildingSounds\n";
        }
    }
    buildings += "End\n";
    // This offset lies behind the name "b20", so unlike the sprite limit, this one is applied
    // after the name is read. Twenty buildings pass and the 21st is refused.
    const std::size_t last_building = buildings.find("b20") + 3;

    struct Case {
        std::string script;
        std::string error;
    };
    // Most offsets lie just behind the last token read: "SpriteSounds guest run" is 12 + 1 + 5 + 1
    // + 3 = 22. Section commands must match in letter case, hence the refused "spritesounds",
    // while sprites, buildings and opinions are matched without it. "03" repeats group 3 because
    // ids compare as numbers. A token may have 51 characters, not 52. A script that ends inside a
    // section fails at its length, 10 and 21 here, and a NUL stops the reading at its own offset,
    // 11.
    const std::vector<Case> cases = {
        {"Sprites", "invalid Sounds.lde command Sprites at byte 7"},
        {"spritesounds gull End", "invalid Sounds.lde command spritesounds at byte 12"},
        {"SpriteSounds Whale End", "sprite not found at byte 18"},
        {"SpriteSounds guest End SpriteSounds GUEST End", "sprite listed twice at byte 41"},
        {"SpriteSounds guest run 1 ding 1 End", "animation not found at byte 22"},
        {"SpriteSounds guest walk 1 ding 1 Walk 1 ding 1 End", "animation listed twice at byte 37"},
        {"SpriteSounds guest walk 0 End", "zero sound count at byte 25"},
        {"SpriteSounds guest walk -2 End", "zero sound count at byte 26"},
        {"SpriteSounds guest walk Group 20 1 ding 1 End", "invalid sound group at byte 32"},
        {"SpriteSounds guest walk Group -1 1 ding 1 End", "invalid sound group at byte 32"},
        {"SpriteSounds guest walk 1 ding.wav 1 End", "sample not found at byte 34"},
        // A "/" inside a token starts no comment.
        {"SpriteSounds guest walk 1 a/b 1 End", "sample not found at byte 29"},
        {"SpriteSounds ;", "sprite not found at byte 14"},
        {"SpriteSounds guest walk 1 ding -1e400 End", "number out of range at byte 37"},
        {thirty_one_sprites, "too many sprites at byte " + std::to_string(last_sprites)},
        {buildings, "too many buildings at byte " + std::to_string(last_building)},
        {"BuildingSounds hut ding 1 0 HUT ding 1 0 End", "building listed twice at byte 31"},
        {"BuildingSounds hut bell 1 0 End", "building sound not found at byte 23"},
        {"BuildingSounds hut ding 1e999 0 End", "number out of range at byte 29"},
        {"CrowdSound Volume 1 End", "unrecognized CrowdSound command at byte 17"},
        {"CrowdSound MaxVolume 1e999 End", "number out of range at byte 26"},
        {"OpinionSounds Male_Cheer 0 End", "unrecognized opinion at byte 24"},
        {"OpinionSounds Female_Topless 0 End", "unrecognized opinion at byte 28"},
        {"OpinionSounds male_vomit 0 MALE_VOMIT 0 End", "opinion listed twice at byte 37"},
        {"OpinionSounds Male_Vomit Group 20 0 End", "invalid sound group at byte 33"},
        {"Groups 20 1 End", "invalid group id at byte 9"},
        {"Groups 3 1 03 2 End", "group listed twice at byte 13"},
        {"SpriteSounds " + std::string(52, 'a'), "missing or oversized token at byte 65"},
        {"SpriteSounds " + std::string(51, 'a'), "sprite not found at byte 64"},
        {"Groups 3 1", "missing or oversized token at byte 10"},
        {"Groups 3 1 // no End\n", "missing or oversized token at byte 21"},
        {std::string("Groups End \0 ", 13), "missing or oversized token at byte 11"},
    };
    for (const Case& c : cases) {
        Json document;
        std::string error;
        EXPECT_FALSE(ParseSoundScript(c.script, Lookup(), document, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

class SoundScriptSchema : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here keeps the test body from running, so no test works with a registry
        // that failed to load.
        ASSERT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
    }

    json_schema::Registry registry_;
};

TEST_F(SoundScriptSchema, Cases) {
    const Json minimal = {{"format", "tdm.sound_script"}, {"version", 2}};
    // Copies the valid minimal document and sets one member, so a refused case is refused because
    // of that member.
    const auto with = [&](const char* member, Json value) {
        Json document = minimal;
        document[member] = std::move(value);
        return document;
    };
    const Json sound = Sound("ding", 1.0);
    struct Case {
        std::string name;
        Json document;
        bool valid;
    };
    // An empty sound list is valid for an event but not for an animation. The parser draws the
    // same line: it refuses a count of 0 behind an animation and takes it behind an opinion.
    // Building keys allow neither capitals nor hyphens. The parser lets a hyphen through, so it is
    // the schema that stops "bar-1" in the last test.
    const std::vector<Case> cases = {
        {"only format and version", minimal, true},
        {"version 1", {{"format", "tdm.sound_script"}, {"version", 1}}, false},
        {"version 3", {{"format", "tdm.sound_script"}, {"version", 3}}, false},
        {"another format", {{"format", "tdm.text"}, {"version", 2}}, false},
        {"no version", {{"format", "tdm.sound_script"}}, false},
        {"an unknown member", with("music", Json::object()), false},
        {"an animation with sounds", with("sprite_sounds", {{"guest", {{"walk", {{"sounds", {sound}}}}}}}), true},
        {"an animation without sounds", with("sprite_sounds", {{"guest", {{"walk", {{"sounds", Json::array()}}}}}}),
         false},
        {"an animation key with a capital", with("sprite_sounds", {{"guest", {{"Walk", {{"sounds", {sound}}}}}}}),
         false},
        {"an event without sounds", with("events", {{"cheer", {{"sounds", Json::array()}}}}), true},
        {"an event with a group", with("events", {{"cheer", {{"group", "group_1"}, {"sounds", {sound}}}}}), true},
        {"a sound with a member more", with("events", {{"cheer", {{"sounds", {{{"sample", "a"}, {"volume", 1}, {"pan", 0}}}}}}}),
         false},
        {"a sound without a volume", with("events", {{"cheer", {{"sounds", {{{"sample", "a"}}}}}}}), false},
        {"a building", with("building_sounds", {{"bar", {{"sample", "a"}, {"volume", 1.0}, {"loop", true}}}}), true},
        {"a building key with a capital",
         with("building_sounds", {{"Bar", {{"sample", "a"}, {"volume", 1.0}, {"loop", true}}}}), false},
        {"a building key with a hyphen",
         with("building_sounds", {{"bar-1", {{"sample", "a"}, {"volume", 1.0}, {"loop", true}}}}), false},
        {"a building without loop", with("building_sounds", {{"bar", {{"sample", "a"}, {"volume", 1.0}}}}), false},
        {"a building whose loop is a number",
         with("building_sounds", {{"bar", {{"sample", "a"}, {"volume", 1.0}, {"loop", 1}}}}), false},
        {"a group", with("groups", {{"group_0", {{"limit", 0}}}}), true},
        {"a group without limit", with("groups", {{"group_0", Json::object()}}), false},
        {"a negative limit", with("groups", {{"group_0", {{"limit", -1}}}}), false},
        {"a fractional limit", with("groups", {{"group_0", {{"limit", 1.5}}}}), false},
        {"the three crowd numbers", with("crowd", {{"max_number", 5.0}, {"max_volume", 0.5}, {"fade_time", 1}}), true},
        {"a crowd member more", with("crowd", {{"max_volume", 0.5}, {"pitch", 1.0}}), false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(json_schema::ValidateAgainstSchema(registry_, "tdm.sound_script", c.document, error), c.valid)
            << c.name << ": " << error;
    }
}

// Sprite header bytes: a 20-byte stamp, version, count, then each sprite as
// a type-1 record without palettes whose animations have only their names.
Bytes SpriteHeaderBytes(const std::vector<std::pair<std::string, std::vector<std::string>>>& sprites) {
    Bytes out(20, 0);
    const auto u8 = [&](std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); };
    // u16 and u32 send their low half first, so the version 1 becomes 01 00 00 00.
    const auto u16 = [&](std::uint32_t v) { u8(v); u8(v >> 8); };
    const auto u32 = [&](std::uint32_t v) { u16(v); u16(v >> 16); };
    const auto name = [&](const std::string& text) {
        // One length byte goes before the characters, so a name may have at most 255 of them.
        u8(static_cast<std::uint32_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    };
    u32(1);
    u32(static_cast<std::uint32_t>(sprites.size()));
    for (const auto& [sprite, animations] : sprites) {
        name(sprite);
        u32(1);
        u32(0);
        u32(static_cast<std::uint32_t>(animations.size()));
        for (const std::string& animation : animations) {
            name(animation);
            out.insert(out.end(), 22 - 1, 1);
        }
    }
    return out;
}

// The script file holds its text with every bit flipped: 'G' (0x47) is stored as 0xB8. Flipping
// twice gives the text back, and each character stays one byte, so the offsets in error messages
// are the same for both forms.
Bytes Inverted(std::string_view text) {
    Bytes out;
    for (const char c : text) {
        out.push_back(static_cast<std::uint8_t>(~static_cast<std::uint8_t>(c)));
    }
    return out;
}

// The offset is at byte 0, the size at byte 4, both low byte first, and the name starts at byte 8.
// The name may have at most 32 bytes, which is what remains of the fixed buffer.
Bytes IndexRecord(std::uint32_t offset, std::uint32_t size, std::string_view name) {
    Bytes out(40, 0);
    for (int n = 0; n < 4; ++n) {
        out[n] = static_cast<std::uint8_t>(offset >> (8 * n));
        out[4 + n] = static_cast<std::uint8_t>(size >> (8 * n));
    }
    std::memcpy(out.data() + 8, name.data(), name.size());
    return out;
}

// The literals join into one text, and the view's length leaves out the closing NUL; the failure
// cases take their offsets from that length and from a search. Group 5 is used without being
// declared, so the document gives it limit 0. The crowd section stands near the end here, although
// "crowd" comes before the groups in the document.
constexpr std::string_view kScript =
    "// The beach's sounds\r\n"
    "Groups\r\n 3 2\r\nEnd\r\n"
    "SpriteSounds Guest\r\n Walk Group 3 2 Splash 0.5 ding 1\r\n Swim 1 surf 0.75\r\nEnd\r\n"
    "BuildingSounds\r\n Bar surf 0.6 1\r\nEnd\r\n"
    "CrowdSound\r\n MaxNumber 40\r\nEnd\r\n"
    "OpinionSounds\r\n Male_Vomit Group 5 1 splash 1\r\nEnd\r\n";

std::vector<MemorySource::File> Installation() {
    // All three records point at the same 12 bytes, a RIFF/WAVE file with nothing behind its head:
    // the size field is 12 - 8 = 4.
    Bytes index = IndexRecord(0, 12, "Splash.WAV");
    for (const Bytes& record : {IndexRecord(0, 12, "ding"), IndexRecord(0, 12, "SURF")}) {
        index.insert(index.end(), record.begin(), record.end());
    }
    // The explicit length of 12 keeps the zeros of the RIFF size field; without it the string
    // would end after five characters.
    return {
        {"Data/Sounds/Sounds.lde", Inverted(kScript)},
        {"Data/Sounds/ldsnd.hdr", index},
        {"Data/Sounds/ldsnd.spf", std::string("RIFF\x04\x00\x00\x00WAVE", 12)},
        // Two sprites whose keys coincide share their animations.
        {"Data/Sprites/LDSprite.hdr", SpriteHeaderBytes({{"Guest", {"Walk"}}, {"GUEST", {"SWIM"}}})},
    };
}

// Adds only a suite name of its own. The step takes the registry that SetUp fills and checks its
// document against it before writing.
class SoundScriptStep : public SoundScriptSchema {};

TEST_F(SoundScriptStep, WritesTheDocumentTheGameLoads) {
    const MemorySource source(Installation());
    MemorySink sink;
    std::int32_t count = -1;
    std::string error;
    ASSERT_TRUE(ConvertSoundScript(source, sink, registry_, count, error)) << error;
    EXPECT_EQ(count, 1);
    ASSERT_EQ(sink.files.size(), 1u);
    const std::string& text = sink.files.at("sounds/sound_script.json");
    // Walk belongs to the header's "Guest" and Swim to its "GUEST", so this result needs the
    // animations of both under the one key "guest". Names come out lowered, Male_Vomit becomes
    // "guest_male_vomit", and the bar's last number, 1, becomes a loop of true.
    const Json expected = {
        {"format", "tdm.sound_script"},
        {"version", 2},
        {"crowd", {{"max_number", 40.0}}},
        {"groups", {{"group_3", {{"limit", 2}}}, {"group_5", {{"limit", 0}}}}},
        {"sprite_sounds",
         {{"guest",
           {{"walk", {{"group", "group_3"}, {"sounds", {Sound("splash", 0.5), Sound("ding", 1.0)}}}},
            {"swim", {{"sounds", {Sound("surf", 0.75)}}}}}}}},
        {"building_sounds", {{"bar", {{"sample", "surf"}, {"volume", 0.6}, {"loop", true}}}}},
        {"events", {{"guest_male_vomit", {{"group", "group_5"}, {"sounds", {Sound("splash", 1.0)}}}}}},
    };
    // The file is indented by two spaces and ends in a newline. The comparison covers the order of
    // the members as well as their values.
    EXPECT_EQ(text, expected.dump(2) + "\n");
    EXPECT_NE(text.find("\"max_number\": 40.0\n"), std::string::npos) << text;

    content::test::FakeHeap heap;
    content::test::FakeHost host(heap);
    content::test::FakeRuntime runtime(heap);
    // The step took its names from the sprite header and the sample index. The loader is given the
    // host in their place, so the same names are listed here again.
    host.sprites = {{"guest", {"walk", "swim"}}};
    host.samples = {"splash", "ding", "surf"};
    content::SoundScript tables;
    ASSERT_TRUE(content::ReadSoundScriptDocument(tables, text, host, error)) << error;
    EXPECT_EQ(tables.sprite_count, 1);
    EXPECT_EQ(tables.building_count, 1);
    EXPECT_EQ(tables.group_count, 2);
    EXPECT_EQ(tables.crowd_max_number, 40.0f);
    ASSERT_EQ(tables.event_count, 1);
    // The index is the group's place in the document, not its number: group_5 comes second, behind
    // group_3.
    EXPECT_EQ(tables.events[0].group_index, 1);
    // Free has to come before the count, as the memory of the tables is live until then.
    tables.Free(runtime);
    EXPECT_EQ(heap.Live(), 0u);
}

TEST_F(SoundScriptStep, Failures) {
    struct Case {
        std::string name;
        std::vector<MemorySource::File> changes;
        std::vector<std::string> removed;
        std::string error;
    };
    constexpr const char* kMissing =
        "missing installation Data/Sounds/Sounds.lde, ldsnd.hdr or ldsnd.spf, or Data/Sprites/LDSprite.hdr";
    // Errors from the script, the index and the sprite header carry the file's name in front,
    // while the source's own message, with its "mem:" path, stands as it is. The unknown sprite is
    // reported just behind "Guest", hence the 5 added to the search. The extra NUL sits at
    // kScript.size(), the first offset past the text, and is reported there.
    const std::vector<Case> cases = {
        {"no script", {}, {"Data/Sounds/Sounds.lde"}, kMissing},
        {"no index", {}, {"Data/Sounds/ldsnd.hdr"}, kMissing},
        {"no data", {}, {"Data/Sounds/ldsnd.spf"}, kMissing},
        {"no sprite header", {}, {"Data/Sprites/LDSprite.hdr"}, kMissing},
        {"script too large", {{"Data/Sounds/Sounds.lde", Bytes(1024 * 1024 + 1, 0xDF)}}, {},
         "mem:Data/Sounds/Sounds.lde: larger than 1048576 bytes"},
        {"index of 41 bytes", {{"Data/Sounds/ldsnd.hdr", Bytes(41, 0)}}, {},
         "ldsnd.hdr: sample index is empty or not whole records"},
        {"sprite header cut short", {{"Data/Sprites/LDSprite.hdr", Bytes(10, 0)}}, {},
         "LDSprite.hdr: sprite header: truncated file header"},
        {"a sprite the header lacks", {{"Data/Sprites/LDSprite.hdr", SpriteHeaderBytes({{"Gull", {}}})}}, {},
         "Sounds.lde: sprite not found at byte " + std::to_string(kScript.find("Guest") + 5)},
        {"a NUL behind the last End", {{"Data/Sounds/Sounds.lde", Inverted(std::string(kScript) + '\0')}}, {},
         "Sounds.lde: missing or oversized token at byte " + std::to_string(kScript.size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource source(Installation());
        for (const MemorySource::File& file : c.changes) {
            source.Put(file.path, file.bytes);
        }
        for (const std::string& path : c.removed) {
            source.Erase(path);
        }
        MemorySink sink;
        std::int32_t count = -1;
        std::string error;
        EXPECT_FALSE(ConvertSoundScript(source, sink, registry_, count, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(count, 0);
        // Unlike the samples step, this one has a single file, written after all checks, so a
        // failure leaves nothing behind.
        EXPECT_TRUE(sink.files.empty());
    }
}

TEST_F(SoundScriptStep, TheSchemaAndTheSinkHaveTheLastWord) {
    MemorySource source(Installation());
    // The sample "ding" is known, so the parser accepts this building; its hyphen then breaks the
    // schema's rule for keys.
    source.Put("Data/Sounds/Sounds.lde", Inverted("BuildingSounds bar-1 ding 1 0 End"));
    MemorySink sink;
    std::int32_t count = -1;
    std::string error;
    EXPECT_FALSE(ConvertSoundScript(source, sink, registry_, count, error));
    EXPECT_NE(error.find("bar-1"), std::string::npos) << error;
    // Parser errors begin with "Sounds.lde", so the absence of that name shows that the message
    // comes from the schema check.
    EXPECT_EQ(error.find("Sounds.lde"), std::string::npos) << error;
    EXPECT_TRUE(sink.files.empty());

    MemorySink failing;
    // The document is valid this time and the write itself fails. The count must be 0, since it
    // stands for documents written.
    failing.failing_write = "sounds/sound_script.json";
    EXPECT_FALSE(ConvertSoundScript(MemorySource(Installation()), failing, registry_, count, error));
    EXPECT_EQ(error, "mem:sounds/sound_script.json: cannot write");
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace tdm::convert
