// Reading whole catalogues from generated packs (tests/fixtures/catalog_pack.py,
// whose docstring gives the values checked here).
#include "content/CatalogReader.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::StartsWith;

// These packs are shared by the tests and must stay unchanged. A test that edits files works on
// the result of CopyPack.
fs::path GeneratedPack(const char* name) {
    return fs::path(TDM_CATALOG_FIXTURES) / name / "packs" / "base";
}

// Throws when the file isn't valid JSON, so the edit helpers below work on intact files only.
json ReadJson(const fs::path& path) {
    return json::parse(test::ReadFileBytes(path));
}

// The parent folders are created because an overlay file goes into a tree that doesn't exist yet.
void WriteJson(const fs::path& path, const json& value) {
    fs::create_directories(path.parent_path());
    test::WriteFileBytes(path, value.dump(1));
}

// Each test works on its own copy of a generated pack, at
// <scratch>/packs/base, so that <scratch>/mod is its overlay.
class CatalogReaderTest : public ::testing::Test {
protected:
    // The copy doesn't overwrite, so files already at root_ make it throw. A test that needs a
    // second copy must empty the scratch folder first.
    fs::path CopyPack(const char* name) {
        fs::create_directories(root_.parent_path());
        fs::copy(GeneratedPack(name), root_, fs::copy_options::recursive);
        return root_;
    }

    fs::path Index() const { return root_ / "catalog" / "index.json"; }
    fs::path Entry(const std::string& kind, const std::string& key) const {
        return root_ / "catalog" / kind / (key + ".json");
    }

    // Reads the index, lets the callback change it and writes it back. Successive edits therefore
    // add up, which some tests use and others undo.
    void EditIndex(const std::function<void(json&)>& edit) const {
        json index = ReadJson(Index());
        edit(index);
        WriteJson(Index(), index);
    }

    void EditEntry(const std::string& kind, const std::string& key,
                   const std::function<void(json&)>& edit) const {
        json entry = ReadJson(Entry(kind, key));
        edit(entry);
        WriteJson(Entry(kind, key), entry);
    }

    // The error of a read that must fail.
    std::string ReadFails() const {
        // Reads into a block of its own, so the caller's WorldParams isn't involved. The stale
        // text would show up in the comparison if a failing read forgot to set its error.
        WorldParams params;
        std::string error = "stale";
        EXPECT_FALSE(ReadBuildingCatalog(root_, params, error));
        return error;
    }

    // Must stay above root_, which is built from its path: members are initialized in the order of
    // their declaration.
    test::ScratchDirectory scratch_{"catalog"};
    const fs::path root_ = scratch_.path() / "packs" / "base";
};

TEST_F(CatalogReaderTest, FixturePackReadsIntoTheRecordsOfEveryKind) {
    WorldParams params;
    // A successful read has to clear the error, and a string that starts out empty couldn't show
    // that.
    std::string error = "stale";
    // Reads the shared pack itself, without a copy, since nothing is modified here.
    ASSERT_TRUE(ReadBuildingCatalog(GeneratedPack("small"), params, error)) << error;
    EXPECT_EQ(error, "");

    EXPECT_EQ(params.commodity_family_count, 3);
    EXPECT_EQ(params.commodity_count, 4);
    EXPECT_EQ(params.opening_hours_count, 2);
    EXPECT_EQ(params.desire_count, 3);
    EXPECT_EQ(params.desire_slots.size(), kDesireSlotCount);
    EXPECT_EQ(params.staff_count, 3);
    EXPECT_EQ(params.event_count, 2);
    EXPECT_EQ(params.beer_count, 2);
    EXPECT_EQ(params.fine_count, 2);
    EXPECT_EQ(params.vehicle_count, 2);
    EXPECT_EQ(params.table_count, 2);
    EXPECT_EQ(params.scenery_count, 3);
    EXPECT_EQ(params.building_count, 3);
    // Guests come from guest sets, which ReadGuestSet loads separately, so a building catalogue
    // leaves none.
    EXPECT_EQ(params.guest_count, 0);
    EXPECT_EQ(params.buildings.size(), 3u);
    EXPECT_EQ(params.tables.size(), 2u);

    // Ids are positions in the index; keys are the index's keys.
    for (std::size_t i = 0; i < params.scenery.size(); ++i) {
        EXPECT_EQ(params.scenery[i].id, static_cast<std::int32_t>(i));
        // The numbers in the keys fall as the ids rise: scenery 0 is scenery_99 and scenery 2 is
        // scenery_97.
        EXPECT_EQ(params.scenery[i].key, "scenery_" + std::to_string(99 - i));
    }
    EXPECT_EQ(params.buildings[2].id, 2);
    EXPECT_EQ(params.buildings[2].key, "building_97");
    EXPECT_EQ(params.tables[1].key, "table_98");

    // Accented letters arrive as single bytes of the engine code page, here E9 twice.
    EXPECT_EQ(params.commodity_families[0].name, "Famille \xE9t\xE9");
    EXPECT_EQ(params.commodity_families[2].name, "Family 2");
    // There are four commodities and three families. Commodity 3 comes round to family 0 again,
    // while commodity 2 has family 2.
    EXPECT_EQ(params.commodities[3].family, 0);
    EXPECT_EQ(params.commodities[2].family, 2);
    EXPECT_EQ(params.opening_hours[1].open, 9.0f);
    EXPECT_EQ(params.opening_hours[1].close, 18.5f);
    EXPECT_EQ(params.desires[0].family_count, 0);
    // A family that is named twice stays twice in the list.
    EXPECT_EQ(params.desires[2].families, (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(params.desire_slots[4].script_name, "SlotWord4");
    EXPECT_EQ(params.desire_slots[25].script_name, "");
    EXPECT_EQ(params.staff[1].female, 1);
    EXPECT_EQ(params.staff[1].wage, 110);
    EXPECT_EQ(params.staff[2].scale, 1.5f);
    EXPECT_EQ(params.events[1].price, 5.5f);
    EXPECT_EQ(params.events[1].female_intensity, 0.25f);
    // Brand and cocktail are fixed character fields, so they are compared as zero-terminated
    // strings.
    EXPECT_STREQ(params.beers[1].brand.data(), "Brand 1");
    EXPECT_STREQ(params.beers[1].cocktail.data(), "");
    EXPECT_EQ(params.beers[1].effect, 1);
    EXPECT_EQ(params.beers[1].offered, 1);
    EXPECT_EQ(params.fines[1].cost, 100.0f);
    // Two references to the same staff entry give two zeros. The length of the list, not its
    // values, shows that they were read.
    EXPECT_EQ(params.vehicles[0].staff, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(params.vehicles[1].staff_count, 0);
    EXPECT_EQ(params.vehicles[1].move_type, 2);
    EXPECT_EQ(params.vehicles[1].towed, "towline");
    // Combines "land" (0x01) and "path" (0x80). Scenery 2 below has no terrain bit at all.
    EXPECT_EQ(params.scenery[0].build_on, 0x81u);
    EXPECT_EQ(params.scenery[1].build_on, 0x02u);
    EXPECT_EQ(params.scenery[2].build_on, 0u);
    EXPECT_EQ(params.scenery[2].category, 2);
}

TEST_F(CatalogReaderTest, EveryKindAtItsCapacityLoads) {
    WorldParams params;
    std::string error;
    ASSERT_TRUE(ReadBuildingCatalog(GeneratedPack("max"), params, error)) << error;
    EXPECT_EQ(params.commodity_family_count, 24);
    EXPECT_EQ(params.commodity_count, 41);
    EXPECT_EQ(params.opening_hours_count, 5);
    EXPECT_EQ(params.desire_count, 14);
    EXPECT_EQ(params.staff_count, 21);
    EXPECT_EQ(params.event_count, 20);
    EXPECT_EQ(params.beer_count, 5);
    EXPECT_EQ(params.fine_count, 2);
    EXPECT_EQ(params.vehicle_count, 6);
    EXPECT_EQ(params.table_count, 19);
    EXPECT_EQ(params.scenery_count, 94);
    EXPECT_EQ(params.building_count, 59);
    // Position 58 is the last of the 59 buildings, and 99 - 58 = 41.
    EXPECT_EQ(params.buildings.back().key, "building_41");
}

TEST_F(CatalogReaderTest, OneKeyBeyondAKindsCapacityFailsBeforeItsEntriesAreRead) {
    CopyPack("max");
    // Goes through the reader's own table of kinds, so a kind added to it is tested here as well,
    // provided that the "max" pack fills it.
    for (const CatalogKind& kind : kCatalogKinds) {
        SCOPED_TRACE(kind.name);
        const std::string name(kind.name);
        // No file exists for the extra key: the count is refused first.
        EditIndex([&](json& index) { index[name].push_back("extra"); });
        EXPECT_EQ(ReadFails(), Index().string() + ": " + name + ": engine capacity exceeded");
        // Takes the extra key out again. Otherwise the next round would still fail on this kind
        // and report the wrong name.
        EditIndex([&](json& index) { index[name].erase(index[name].size() - 1); });
    }
    // The pack loads again once the extra keys are gone, which shows that they alone caused the
    // failures above.
    WorldParams params;
    std::string error;
    EXPECT_TRUE(ReadBuildingCatalog(root_, params, error)) << error;
}

TEST_F(CatalogReaderTest, DesireSlotsMustAllBeListed) {
    CopyPack("small");
    // Removes the slot at position 25, so the list is one short while the slots before it stay in
    // place.
    EditIndex([](json& index) { index["desire_slots"].erase(25); });
    // The desires are loaded before the check, so the last one names the place.
    EXPECT_EQ(ReadFails(), Entry("desires", "desire_97").string() +
                               ": desire_slots: every guest desire slot must be listed");
    // An empty kind leaves the current file alone: with nothing parsed
    // before the check, the index names the place.
    EditIndex([](json& index) {
        for (const char* kind : {"commodity_families", "commodities", "opening_hours", "desires"}) {
            index[kind] = json::array();
        }
    });
    // The slot list is still short from the first edit. Only the file named in front of the
    // message has changed.
    EXPECT_EQ(ReadFails(), Index().string() + ": desire_slots: every guest desire slot must be listed");
}

TEST_F(CatalogReaderTest, IdsFollowTheIndexOrderNotTheFileNames) {
    CopyPack("small");
    // A new order that neither rises nor falls, so that sorting the keys in either direction would
    // give other ids.
    EditIndex([](json& index) { index["commodity_families"] = {"family_97", "family_99", "family_98"}; });
    WorldParams params;
    std::string error;
    ASSERT_TRUE(ReadBuildingCatalog(root_, params, error)) << error;
    EXPECT_EQ(params.commodity_families[0].key, "family_97");
    // The content moves together with the key: "Family 2" was at position 2 and is now at 0.
    EXPECT_EQ(params.commodity_families[0].name, "Family 2");
    // Commodity 0 names family_99, now at position 1.
    EXPECT_EQ(params.commodities[0].family, 1);
    // Commodity 2 names family_97, which moved from position 2 to 0. References are thus resolved
    // against the order of the index.
    EXPECT_EQ(params.commodities[2].family, 0);
}

TEST_F(CatalogReaderTest, OverlayEntryWinsAndIsNamedInErrors) {
    CopyPack("small");
    // The overlay lies beside "packs" and repeats the folder layout of the pack, which is how a
    // file is matched to the one it replaces.
    const fs::path overlay = scratch_.path() / "mod" / "catalog" / "beers" / "beer_98.json";
    // Starting from the pack's entry keeps the format and the key right, so the brand is the only
    // difference.
    json beer = ReadJson(Entry("beers", "beer_98"));
    beer["brand"] = "Overlay";
    WriteJson(overlay, beer);
    WorldParams params;
    std::string error;
    ASSERT_TRUE(ReadBuildingCatalog(root_, params, error)) << error;
    EXPECT_STREQ(params.beers[1].brand.data(), "Overlay");
    // Beer 0 has no overlay file and still comes from the pack.
    EXPECT_STREQ(params.beers[0].brand.data(), "Brand 0");

    // The pack's own beer_98 still has this member. The read fails all the same, because an
    // overlay file replaces the entry as a whole and isn't merged with it.
    beer.erase("strength_cost");
    WriteJson(overlay, beer);
    EXPECT_THAT(ReadFails(),
                AllOf(StartsWith(overlay.string() + ": "), EndsWith("key 'strength_cost' not found")));

    // The overlay also serves an entry the pack lacks, and the index itself.
    fs::remove(Entry("beers", "beer_98"));
    beer["strength_cost"] = 0.5;
    WriteJson(overlay, beer);
    // Takes the pack's index and empties one kind. The pack itself still lists two fines, so a
    // count of 0 can come from the overlay alone.
    json index = ReadJson(Index());
    index["fines"] = json::array();
    WriteJson(scratch_.path() / "mod" / "catalog" / "index.json", index);
    // The same params are used again, so the fines of the first read must also disappear.
    ASSERT_TRUE(ReadBuildingCatalog(root_, params, error)) << error;
    EXPECT_EQ(params.fine_count, 0);
    EXPECT_TRUE(params.fines.empty());
    EXPECT_EQ(params.beers[1].strength_cost, 0.5f);
}

TEST_F(CatalogReaderTest, BadDocumentsGiveTheFileAndOneLine) {
    CopyPack("small");
    // The start of an error shows how far the read got. A file that can't be opened, or that fails
    // on JSON, schema or key, is reported under the index, with its own path in the text. A fault
    // found while the fields are converted is reported under the entry.
    const std::string index = Index().string();
    const std::string beer = Entry("beers", "beer_99").string();
    const std::string commodity = Entry("commodities", "commodity_98").string();
    // The longest brand that fits. One more letter makes the 64 bytes that are refused.
    const std::string brand63(63, 'b');
    // The damage is stored as a function because it has to run later, on a fresh copy made for its
    // case.
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string error;
    };
    // Each case breaks one thing in the "small" pack. With two beers in the index, the repeated
    // key lands at position 2, hence "items 0 and 2 are equal".
    const std::vector<Case> cases = {
        {"missing index", [&] { fs::remove(Index()); }, index + ": cannot open " + index},
        {"truncated index",
         [&] { test::WriteFileBytes(Index(), "{\"format\": \"tdm.catalog_index\", \"ver"); },
         index + ": " + index + ": invalid JSON"},
        {"index with trailing text",
         [&] { test::WriteFileBytes(Index(), test::ReadFileBytes(Index()) + " {}"); },
         index + ": " + index + ": invalid JSON"},
        {"index with a comment",
         [&] { test::WriteFileBytes(Index(), "// order\n" + test::ReadFileBytes(Index())); },
         index + ": " + index + ": invalid JSON"},
        {"key listed twice", [&] { EditIndex([](json& i) { i["beers"].push_back("beer_99"); }); },
         index + ": " + index + ": /beers: items 0 and 2 are equal"},
        {"index of another version", [&] { EditIndex([](json& i) { i["version"] = 3; }); },
         index + ": " + index + ": /version: expected 2, got 3"},
        {"missing entry file", [&] { fs::remove(Entry("beers", "beer_99")); },
         index + ": cannot open " + beer},
        {"entry that is a folder",
         [&] {
             // The file has to go first, since a folder can't be created where a file of that name
             // exists.
             fs::remove(Entry("beers", "beer_99"));
             fs::create_directory(Entry("beers", "beer_99"));
         },
         index + ": cannot open " + beer},
        {"empty entry file", [&] { test::WriteFileBytes(Entry("beers", "beer_99"), ""); },
         index + ": " + beer + ": invalid JSON"},
        {"entry of the wrong kind",
         [&] { EditEntry("beers", "beer_99", [](json& e) { e["format"] = "tdm.fine"; }); },
         index + ": " + beer + ": /format: expected \"tdm.beer\", got \"tdm.fine\""},
        {"entry key differs", [&] { EditEntry("beers", "beer_99", [](json& e) { e["key"] = "beer_98"; }); },
         index + ": " + beer + ": key differs from index"},
        {"brand of 64 bytes",
         [&] { EditEntry("beers", "beer_99", [&](json& e) { e["brand"] = brand63 + "b"; }); },
         beer + ": /brand: engine string capacity exceeded"},
        {"family not listed",
         [&] { EditEntry("commodities", "commodity_98", [](json& e) { e["family"] = "family_00"; }); },
         commodity + ": missing commodity_families reference \"family_00\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left behind. The damage would otherwise pile up, and
        // CopyPack would throw on the files already there.
        fs::remove_all(scratch_.path());
        CopyPack("small");
        c.damage();
        EXPECT_EQ(ReadFails(), c.error);
    }

    // A brand of 63 bytes is the longest that fits.
    fs::remove_all(scratch_.path());
    CopyPack("small");
    EditEntry("beers", "beer_99", [&](json& e) { e["brand"] = brand63; });
    WorldParams params;
    std::string error;
    ASSERT_TRUE(ReadBuildingCatalog(root_, params, error)) << error;
    EXPECT_EQ(std::string(params.beers[0].brand.data()), brand63);
}

TEST_F(CatalogReaderTest, ParserErrorsKeepTheLibrarysText) {
    CopyPack("small");
    // The member is removed from the second scenery entry, so the error must name that file and
    // not the first of its kind.
    EditEntry("scenery", "scenery_98", [](json& e) { e.erase("path_flag"); });
    EXPECT_EQ(ReadFails(), Entry("scenery", "scenery_98").string() +
                               ": [json.exception.out_of_range.403] key 'path_flag' not found");
}

TEST_F(CatalogReaderTest, SuccessReplacesEverythingAndFailureLeavesTheDestinationAlone) {
    CopyPack("small");
    WorldParams params;
    // Guests and names aren't part of a building catalogue. They are set here to show that a
    // successful read replaces the whole block and doesn't merge into it.
    params.guest_count = 1;
    params.guests.resize(1);
    params.male_name_count = 1;
    params.names[0] = {'a', 'b', '\0'};
    std::string error;
    ASSERT_TRUE(ReadBuildingCatalog(root_, params, error)) << error;
    EXPECT_EQ(params.guest_count, 0);
    EXPECT_TRUE(params.guests.empty());
    EXPECT_EQ(params.male_name_count, 0);
    // The texts are cleared along with the counts, so no old name remains in a slot.
    EXPECT_EQ(params.names[0][0], '\0');

    // The addresses are kept because equal contents wouldn't prove enough: a vector that was
    // rebuilt with the same values would normally have other storage.
    const BuildingDefinition* buildings = params.buildings.data();
    const BeerDefinition* beers = params.beers.data();
    // Set after the successful read, which has just brought it to 0. If the failing read replaced
    // the block, the 3 would be lost.
    params.male_name_count = 3;
    // The last document read is the last building, so a fault there comes
    // after every other kind was loaded into the fresh block.
    EditEntry("buildings", "building_97", [](json& e) { e["operation"].erase("power"); });
    // Checks the message with a separate block. The read that follows repeats the failure on
    // params itself.
    EXPECT_THAT(ReadFails(), AllOf(StartsWith(Entry("buildings", "building_97").string() + ": "),
                                   EndsWith("key 'power' not found")));
    error.clear();
    EXPECT_FALSE(ReadBuildingCatalog(root_, params, error));
    // Unchanged storage, counts and name count together show that the new block is handed over
    // only once everything has loaded.
    EXPECT_EQ(params.buildings.data(), buildings);
    EXPECT_EQ(params.beers.data(), beers);
    EXPECT_EQ(params.building_count, 3);
    EXPECT_EQ(params.beer_count, 2);
    EXPECT_EQ(params.male_name_count, 3);
    EXPECT_STREQ(params.beers[0].brand.data(), "Brand 0");
}

}  // namespace
}  // namespace tdm::content
