/*
 * Writes guest set documents into a scratch pack, reads them into a WorldParams block and checks
 * the stored fields, the limits and the error texts. GuestSet builds a document with chosen
 * counts, tests alter single members, and the fixture's Read writes it as set "s" and returns the
 * error. Guest types go into a list, while names go into one table of fixed slots divided into
 * male, female and surname ranges. A failed read must leave the block as it was. The last test
 * calls ParseGuestType on a single entry, without any file.
 */
#include "content/GuestSet.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/WorldParams.h"
#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A guest type with every member; ranges keep their order even where low
// exceeds high.
constexpr const char* kFullType = R"({
  "key": "student", "name": "guest.student", "gender": "f", "sprite": "student_f", "default_sprite": 3,
  "colour": 200, "drunk_type": "fight", "money": 150.5, "litter": 0.25, "attractive": 0.5,
  "attractive_pref": 0.75, "swim_energy": 40, "swim_dist": 12.5, "sunburn_time": 3600, "nights": [2, 5],
  "sleep_time": [23, 22.5], "wake_time": [7, 8],
  "preferences": {"alcohol": [0.1, 0.2], "meals": [0.3, 0.4], "sleep": [0.9, 1]},
  "tolerances": {"beauty": [1, 2], "safety": [3, 4]},
  "opinion_effects": {"crowding": [-1, 1]},
  "opinion_start": {"price": [5, 6]},
  "start": {"bladder": 1, "fight": 2, "flirt": 3, "ill": 4, "drunk": 5, "sunburn": 6, "vandalise": 7},
  "decay": {"drunk": 0.5, "flirt": 1.5, "fight": 2.5, "vandalise": 3.5, "ill": 4.5},
  "max": {"accommodation": 11, "toilet": 12, "scared": 13}
})";

// Holds just key, name, gender and sprite, so it also serves as the sparse type whose other fields
// must stay zero. The index in the key keeps the types of one set distinct, because a repeated key
// is refused.
Json GuestType(int index) {
    return {{"key", "type_" + std::to_string(index)}, {"name", ""}, {"gender", "m"}, {"sprite", "man"}};
}

// The number in each key tells which list position ended up in which slot.
std::vector<std::string> NameKeys(const std::string& stem, std::size_t count) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(stem + "." + std::to_string(i));
    }
    return keys;
}

// The counts are free so that a test can build a set exactly at a limit or one beyond it.
Json GuestSet(std::size_t types, std::size_t male, std::size_t female, std::size_t surnames) {
    Json document = {{"format", "tdm.guest_set"}, {"version", 2}, {"types", Json::array()}};
    for (std::size_t i = 0; i < types; ++i) {
        document["types"].push_back(GuestType(static_cast<int>(i)));
    }
    document["names"] = {{"male", NameKeys("male", male)},
                         {"female", NameKeys("female", female)},
                         {"surnames", NameKeys("surname", surnames)}};
    return document;
}

// A slot is a fixed run of bytes, so the search for the terminating zero is bounded by the slot
// size and cannot run into the next slot. An unused slot gives an empty string.
std::string Slot(const WorldParams& block, std::size_t slot) {
    return std::string(block.names[slot].data(), strnlen(block.names[slot].data(), kNameSlotBytes));
}

// Each test gets its own scratch folder with a pack in packs/base and an overlay folder "mod" two
// levels above the pack root. The reader is given just the pack root and finds the overlay from
// there.
class GuestSetTest : public ::testing::Test {
protected:
    GuestSetTest() : scratch_("guestset"), pack_root_(scratch_.path() / "packs" / "base") {
        fs::create_directories(pack_root_ / "guests");
        fs::create_directories(scratch_.path() / "mod" / "guests");
    }

    // With overlay set the file goes to the folder whose version takes precedence over the pack's.
    // Tests write the same key repeatedly and rely on the latest bytes being read.
    fs::path Write(const std::string& key, const std::string& bytes, bool overlay = false) {
        const fs::path path = (overlay ? scratch_.path() / "mod" : pack_root_) / "guests" / (key + ".json");
        test::WriteFileBytes(path, bytes);
        return path;
    }

    // The error text of reading `document` as the set "s", or "" on success.
    std::string Read(const Json& document, WorldParams& block) {
        Write("s", document.dump());
        // The text starts out non-empty so that a successful read must clear it; the check below
        // would otherwise fail.
        std::string error = "stale";
        const bool ok = ReadGuestSet(pack_root_, "s", block, error);
        EXPECT_EQ(ok, error.empty()) << error;
        return error;
    }

    // Error messages begin with the path inside the pack, so the expected text is built from the
    // same parts as the file that Write creates.
    std::string PathOf(const std::string& key) const { return (pack_root_ / "guests" / (key + ".json")).string(); }

    // Must be declared before pack_root_, because members are initialised in declaration order and
    // the pack path is derived from this folder.
    test::ScratchDirectory scratch_;
    fs::path pack_root_;
};

TEST_F(GuestSetTest, TypesAndNamesAreStoredWhereTheirFieldsSay) {
    // The three name counts differ, so counts stored in each other's fields would be noticed. Type
    // 0 is replaced by the full one and type 1 stays sparse.
    Json document = GuestSet(2, 2, 1, 3);
    document["types"][0] = Json::parse(kFullType);
    WorldParams block;
    ASSERT_EQ(Read(document, block), "");

    EXPECT_EQ(block.guest_count, 2);
    ASSERT_EQ(block.guests.size(), 2u);
    const GuestDefinition& g = block.guests[0];
    // The id is the position in the list, not something the document states.
    EXPECT_EQ(g.id, 0);
    EXPECT_EQ(g.key, "student");
    EXPECT_EQ(g.name, "guest.student");
    EXPECT_EQ(g.sprite, "student_f");
    // Words become numbers here: gender "f" is 1 and "m" is 0, and the drunk type "fight" is 3,
    // with 0 when the member is absent.
    EXPECT_EQ(g.gender, 1);
    EXPECT_EQ(g.default_sprite, 3);
    EXPECT_EQ(g.colour, 200);
    EXPECT_EQ(g.drunk_type, 3);
    EXPECT_EQ(g.money, 150.5f);
    EXPECT_EQ(g.litter, 0.25f);
    EXPECT_EQ(g.attractiveness, 0.5f);
    EXPECT_EQ(g.attractiveness_preference, 0.75f);
    EXPECT_EQ(g.swim_energy, 40.0f);
    EXPECT_EQ(g.swim_distance, 12.5f);
    EXPECT_EQ(g.sunburn_time, 3600.0f);
    EXPECT_EQ(g.nights_minimum, 2);
    EXPECT_EQ(g.nights_maximum, 5);
    EXPECT_EQ(g.sleep_time, (GuestRange{23.0f, 22.5f}));
    EXPECT_EQ(g.wake_time, (GuestRange{7.0f, 8.0f}));
    // Group members go to fixed positions chosen by name, not by their order in the document:
    // "alcohol" is 0, "meals" 2 and "sleep" 12. Position 1 was not given and keeps its zero range.
    EXPECT_EQ(g.preferences[0], (GuestRange{0.1f, 0.2f}));
    EXPECT_EQ(g.preferences[1], GuestRange{});
    EXPECT_EQ(g.preferences[2], (GuestRange{0.3f, 0.4f}));
    EXPECT_EQ(g.preferences[12], (GuestRange{0.9f, 1.0f}));
    EXPECT_EQ(g.tolerances[0], (GuestRange{1.0f, 2.0f}));
    EXPECT_EQ(g.tolerances[6], (GuestRange{3.0f, 4.0f}));
    EXPECT_EQ(g.opinion_effects[1], (GuestRange{-1.0f, 1.0f}));
    EXPECT_EQ(g.opinion_start[3], (GuestRange{5.0f, 6.0f}));
    EXPECT_EQ(g.opinion_start[0], GuestRange{});
    // Distinct values 1 to 7 reveal any two start fields that are swapped, and comparing whole
    // lists shows all of them in one failure.
    const float starts[] = {g.bladder_start, g.fight_start, g.flirt_start, g.ill_start,
                            g.drunk_start,   g.sunburn_start, g.vandalise_start};
    EXPECT_EQ(std::vector<float>(std::begin(starts), std::end(starts)),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
    const float decays[] = {g.drunk_decay, g.flirt_decay, g.fight_decay, g.vandalise_decay, g.ill_decay};
    EXPECT_EQ(std::vector<float>(std::begin(decays), std::end(decays)),
              (std::vector<float>{0.5f, 1.5f, 2.5f, 3.5f, 4.5f}));
    // The maxima follow the same scheme with their own positions, so "toilet" lands at 14 and
    // "scared" at 25, while the unnamed position 1 stays 0.
    EXPECT_EQ(g.maxima[0], 11);
    EXPECT_EQ(g.maxima[14], 12);
    EXPECT_EQ(g.maxima[25], 13);
    EXPECT_EQ(g.maxima[1], 0);

    // The sparse type: an empty name, male, everything else zero.
    const GuestDefinition& plain = block.guests[1];
    EXPECT_EQ(plain.id, 1);
    EXPECT_EQ(plain.name, "");
    EXPECT_EQ(plain.gender, 0);
    EXPECT_EQ(plain.drunk_type, 0);
    EXPECT_EQ(plain.money, 0.0f);
    EXPECT_EQ(plain.preferences, (std::array<GuestRange, 13>{}));

    EXPECT_EQ(block.male_name_count, 2);
    EXPECT_EQ(block.female_name_count, 1);
    EXPECT_EQ(block.surname_count, 3);
    // Male names start at slot 0, female names at 140 and surnames at 280, so the third surname is
    // in slot 282. The slot after each used run must be empty.
    EXPECT_EQ(Slot(block, 0), "male.0");
    EXPECT_EQ(Slot(block, 1), "male.1");
    EXPECT_EQ(Slot(block, 2), "");
    EXPECT_EQ(Slot(block, 140), "female.0");
    EXPECT_EQ(Slot(block, 141), "");
    EXPECT_EQ(Slot(block, 282), "surname.2");
    EXPECT_EQ(Slot(block, 283), "");
}

// Each case gives a set and the message after "<path>: "; every failure must
// leave the block exactly as the previous good read left it.
TEST_F(GuestSetTest, CapacitiesGiveTheirMessagesAndFailuresChangeNothing) {
    // The document is taken by value, so each case alters its own copy. Assigning through a JSON
    // pointer creates missing members, which lets "/types/0/max/sleep" work on a type without a
    // "max" group.
    const auto with = [](Json document, const char* pointer, Json value) {
        document[Json::json_pointer(pointer)] = std::move(value);
        return document;
    };
    // The repeated key is at positions 0 and 2, so comparing just neighbouring types would miss
    // it.
    Json duplicate = GuestSet(3, 1, 1, 1);
    duplicate["types"][2]["key"] = "type_0";
    struct Case {
        const char* what;
        Json document;
        std::string message;
    };
    // Limits come in pairs, the largest accepted value and the next one: a name key of 63 bytes
    // passes and one of 64 fails. Accepted cases in between change the block, so later failures
    // are compared with a new state. The number cases fail inside a type entry, where the range
    // message of the number readers must come through unchanged.
    const Case cases[] = {
        {"20 types", GuestSet(20, 1, 1, 1), ""},
        {"21 types", GuestSet(21, 1, 1, 1), "more than 20 guest types"},
        {"140 male names", GuestSet(1, 140, 1, 1), ""},
        {"141 male names", GuestSet(1, 141, 1, 1), "male names: engine name pool capacity exceeded"},
        {"140 female names", GuestSet(1, 1, 140, 1), ""},
        {"141 female names", GuestSet(1, 1, 141, 1), "female names: engine name pool capacity exceeded"},
        {"600 surnames", GuestSet(1, 1, 1, 600), ""},
        {"601 surnames", GuestSet(1, 1, 1, 601), "surnames: engine name pool capacity exceeded"},
        {"name key of 63 bytes", with(GuestSet(1, 1, 1, 1), "/names/surnames/0", std::string(63, 'n')), ""},
        {"name key of 64 bytes", with(GuestSet(1, 1, 1, 1), "/names/surnames/0", std::string(64, 'n')),
         "surnames: engine string capacity exceeded"},
        {"female key of 64 bytes", with(GuestSet(1, 1, 1, 1), "/names/female/0", std::string(64, 'n')),
         "female names: engine string capacity exceeded"},
        {"guest key of 63 bytes", with(GuestSet(1, 1, 1, 1), "/types/0/key", std::string(63, 'k')), ""},
        {"guest key of 64 bytes", with(GuestSet(1, 1, 1, 1), "/types/0/key", std::string(64, 'k')),
         "guest key: engine string capacity exceeded"},
        {"guest name of 127 bytes", with(GuestSet(1, 1, 1, 1), "/types/0/name", std::string(127, 'n')), ""},
        {"guest name of 128 bytes", with(GuestSet(1, 1, 1, 1), "/types/0/name", std::string(128, 'n')),
         "guest name: engine string capacity exceeded"},
        {"guest sprite of 255 bytes", with(GuestSet(1, 1, 1, 1), "/types/0/sprite", std::string(255, 's')), ""},
        {"guest sprite of 256 bytes", with(GuestSet(1, 1, 1, 1), "/types/0/sprite", std::string(256, 's')),
         "guest sprite: engine string capacity exceeded"},
        {"a key twice", duplicate, "guest key appears twice"},
        {"a maximum beyond 32 bits", with(GuestSet(1, 1, 1, 1), "/types/0/max/sleep", 3000000000u),
         "number outside engine range: 3000000000"},
        {"a money beyond float", with(GuestSet(1, 1, 1, 1), "/types/0/money", 1e39),
         "number outside engine range: 1e+39"},
    };
    WorldParams block;
    ASSERT_EQ(Read(GuestSet(2, 3, 4, 5), block), "");
    block.building_count = 9;  // not the guest set's to change
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These are copies, since the read may replace the list. Taking the first and last guest
        // needs a non-empty list, which the good read before the loop provides and the accepted
        // cases keep up.
        const std::vector<std::string> keys_before = {block.guests.front().key, block.guests.back().key};
        const auto names_before = block.names;
        const std::array<std::int32_t, 4> counts_before = {block.guest_count, block.male_name_count,
                                                           block.female_name_count, block.surname_count};
        const std::string error = Read(c.document, block);
        if (!c.message.empty()) {
            // Errors about the content carry the path once, unlike those for documents that cannot
            // be parsed or do not fit the format.
            EXPECT_EQ(error, PathOf("s") + ": " + c.message);
            EXPECT_EQ((std::vector<std::string>{block.guests.front().key, block.guests.back().key}), keys_before);
            EXPECT_EQ(block.names, names_before);
            EXPECT_EQ((std::array<std::int32_t, 4>{block.guest_count, block.male_name_count,
                                                   block.female_name_count, block.surname_count}),
                      counts_before);
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(block.guest_count, static_cast<std::int32_t>(c.document["types"].size()));
            EXPECT_EQ(block.male_name_count, static_cast<std::int32_t>(c.document["names"]["male"].size()));
        }
        EXPECT_EQ(block.building_count, 9);
    }
    // A good read replaces the whole name table: slots beyond the new counts are zero again.
    ASSERT_EQ(Read(GuestSet(1, 1, 1, 1), block), "");
    // Slot 1 would hold a second male name and slot 281 a second surname. The cases with 140 male
    // names and 600 surnames had filled them, so leftovers would show here.
    EXPECT_EQ(Slot(block, 1), "");
    EXPECT_EQ(Slot(block, 281), "");
}

TEST_F(GuestSetTest, UnreadableDocumentsNameTheirPathTwice) {
    const std::string path = PathOf("s");
    const auto with_format = [](const char* format) {
        Json document = GuestSet(1, 1, 1, 1);
        document["format"] = format;
        return document.dump();
    };
    Json no_names = GuestSet(1, 1, 1, 1);
    no_names.erase("names");
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    // The messages already start with the path because the step that loads the document puts it
    // there. Parsing is strict: comments, trailing content and invalid UTF-8 are all invalid JSON.
    // In the "no names" case the gap between the two colons is the empty JSON pointer of the
    // document root.
    const Case cases[] = {
        {"truncated", GuestSet(1, 1, 1, 1).dump().substr(0, 40), path + ": invalid JSON"},
        {"trailing content", GuestSet(1, 1, 1, 1).dump() + " {}", path + ": invalid JSON"},
        {"a comment", "// guests\n" + GuestSet(1, 1, 1, 1).dump(), path + ": invalid JSON"},
        {"empty", "", path + ": invalid JSON"},
        {"not UTF-8", "{\"format\": \"\xFF\"}", path + ": invalid JSON"},
        {"no names", no_names.dump(), path + ": : missing property \"names\""},
        {"no types", R"({"format": "tdm.guest_set", "version": 2, "types": [], "names": {"male": [], "female": [],
         "surnames": []}})", path + ": /types: fewer than 1 items"},
        {"another kind", with_format("tdm.map"), path + ": /format: expected \"tdm.guest_set\", got \"tdm.map\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("s", c.bytes);
        WorldParams block;
        std::string error;
        EXPECT_FALSE(ReadGuestSet(pack_root_, "s", block, error));
        // The guest set reader puts the path in front once more, so the full text holds it twice.
        EXPECT_EQ(error, path + ": " + c.message);
        EXPECT_TRUE(block.guests.empty());
    }
    WorldParams block;
    std::string error;
    EXPECT_FALSE(ReadGuestSet(pack_root_, "absent", block, error));
    // For a file that does not exist the second path comes at the end of the message, after
    // "cannot open".
    EXPECT_EQ(error, PathOf("absent") + ": cannot open " + PathOf("absent"));
}

TEST_F(GuestSetTest, OverlayFileWinsAndUnsafeKeysAreRefused) {
    Write("s", GuestSet(1, 1, 1, 1).dump());
    // The overlay version has three types and the pack version one, so the guest count tells which
    // file was read.
    Write("s", GuestSet(3, 1, 1, 1).dump(), true);
    WorldParams block;
    std::string error;
    ASSERT_TRUE(ReadGuestSet(pack_root_, "s", block, error)) << error;
    EXPECT_EQ(block.guest_count, 3);

    // The key comes from a scenario document: it must not lead out of the pack.
    Write("outside", GuestSet(1, 1, 1, 1).dump());
    fs::copy_file(pack_root_ / "guests" / "outside.json", scratch_.path() / "packs" / "outside.json");
    // The first key leads from packs/base/guests to packs/outside.json, where a readable set now
    // lies, so the refusal cannot come from a missing file. The second key ends up inside the pack
    // again and is still refused, so where the path finally leads does not matter.
    for (const char* key : {"../../outside", "../guests/s"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(ReadGuestSet(pack_root_, key, block, error));
        EXPECT_EQ(error, "guests/" + std::string(key) + ".json: not a relative path inside the pack");
        // The count stays at 3 from the overlay read, as a refused key must not touch the block.
        EXPECT_EQ(block.guest_count, 3);
    }
}

TEST(GuestTypeTest, FractionalMaximaAreCutAndMissingGroupsStayZero) {
    GuestDefinition record;
    Json entry = GuestType(4);
    entry["max"] = {{"sleep", 3.9}, {"fight", -3.9}};
    entry["drunk_type"] = "sleepy";  // not a drunk type: stays 0
    entry["nights"] = {2, 5};
    // The id comes from the argument while the key comes from the entry, so 7 and "type_4" differ
    // on purpose. Maxima are cut toward zero: 3.9 gives 3 and -3.9 gives -3.
    ParseGuestType(record, 7, entry);
    EXPECT_EQ(record.id, 7);
    EXPECT_EQ(record.key, "type_4");
    EXPECT_EQ(record.maxima[24], 3);
    EXPECT_EQ(record.maxima[19], -3);
    EXPECT_EQ(record.drunk_type, 0);
    EXPECT_EQ(record.nights_minimum, 2);
    EXPECT_EQ(record.nights_maximum, 5);
    EXPECT_EQ(record.tolerances, (std::array<GuestRange, 7>{}));

    // Called on its own, the parser lets the library's exception through with its text unchanged;
    // the path that ReadGuestSet puts in front is absent here.
    entry["money"] = "rich";
    try {
        ParseGuestType(record, 7, entry);
        ADD_FAILURE() << "no error";
    } catch (const nlohmann::json::exception& error) {
        EXPECT_STREQ(error.what(), "[json.exception.type_error.302] type must be number, but is string");
    }
}

}  // namespace
}  // namespace tdm::content
