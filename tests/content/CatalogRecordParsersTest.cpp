// The record parsers of the small catalogue kinds and of staff types,
// vehicles and scenery, given entry documents directly.
#include <stdexcept>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/CatalogReader.h"
#include "content/CatalogRecords.h"
#include "content/SceneryDefinition.h"
#include "content/StaffDefinition.h"
#include "content/VehicleDefinition.h"

namespace tdm::content {
namespace {

using nlohmann::json;
using ::testing::EndsWith;

// These base documents hold values their parsers accept, so a test can break one through Patched
// and know that the failure comes from the patched member. Several tests share them, and changing
// a value here also changes the numbers expected further down.
const json kCommodity = {{"key", "ice"}, {"name", "Ice"}, {"family", "snack"}};
const json kOpeningHours = {{"key", "day"}, {"open", 9}, {"close", 17.5}};
// Snack appears twice, which lets the fill test show that repeats are kept: the list resolves to
// 0, 1, 0 with a count of 3 instead of shrinking to two families.
const json kDesire = {{"key", "hunger"}, {"name", "Hunger"}, {"families", {"snack", "drink", "snack"}}};
const json kDesireSlot = {{"key", "meals"}, {"script_name", "Meals"}};
// The first intensity becomes the male value 0.5 and the second the female value 0.25. The extra 9
// shows that a third element does not make the parser fail.
const json kEvent = {{"key", "band"}, {"cost", 100}, {"price", 5}, {"intensity", {0.5, 0.25, 9}}};
const json kFine = {{"key", "litter"}, {"cost", 50}};
const json kBeer = {{"key", "lager"},   {"brand", "Sol"},        {"cocktail", "Sunrise"},
                    {"base_cost", 1.5}, {"strength_cost", 0.25}, {"alcohol_strength", 4},
                    {"price", 3},       {"effect", "sad"}};
const json kStaff = {{"key", "guard"},
                     {"name", "Guard"},
                     {"gender", "f"},
                     {"sprite", "guard_sprite"},
                     {"script", "guard"},
                     {"menu", "guard_menu"},
                     {"wage", 200},
                     {"recommended_wage", 250},
                     {"scale", 1.25},
                     {"expectation_growth", 0.5},
                     {"initial_happiness", 60},
                     {"hours", {8, 18}}};
// The members towed and anim_set are left out, so the fill test can check that they come back as
// empty text. Guard is listed twice, and both mentions must survive as separate entries.
const json kVehicle = {{"key", "ferry"},
                       {"name", "Ferry"},
                       {"sprite", "ferry_sprite"},
                       {"size", {3, 2}},
                       {"capacity", 12},
                       {"max_speed", 4.5},
                       {"force", 2},
                       {"mass", 900},
                       {"move_type", "boundary"},
                       {"staff", {"guard", "guard"}},
                       {"creation_point", {1.5, -2}}};
// The cost is the largest signed 32-bit value, which must still be accepted. Collide, clean,
// repair, burn and user_remove alternate between true and false, so a parser that swapped two
// neighbours among them would fail the fill test.
const json kScenery = {{"key", "palm"},
                       {"name", "Palm"},
                       {"category", "trees"},
                       {"sprite", "palm_sprite"},
                       {"size", {1, 2}},
                       {"cost", 2147483647},
                       {"icon", 4},
                       {"capacity", 0},
                       {"rating", 0.75},
                       {"path_flag", 1},
                       {"build_on", {"land", "path"}},
                       {"collide", true},
                       {"clean", false},
                       {"repair", true},
                       {"burn", false},
                       {"user_remove", true},
                       {"vegetation", true},
                       {"water", false}};

// Gives the tests a reader that already holds the keys which references are looked up in.
// GoogleTest builds a new fixture for each test, so changes to the reader in one test could not
// reach another.
class CatalogRecordParsersTest : public ::testing::Test {
protected:
    // A reference resolves to the position of its key in the matching list, so the order of these
    // insertions matters: snack is 0 and drink 1, cleaner 0 and guard 1. With cleaner first, guard
    // has a non-zero index, which a field merely left at zero could not match.
    CatalogRecordParsersTest() {
        for (const char* key : {"snack", "drink"})
            reader_.documents["commodity_families"].push_back({{"key", key}});
        reader_.documents["staff"].push_back({{"key", "cleaner"}});
        reader_.documents["staff"].push_back({{"key", "guard"}});
    }

    // Runs the parser of `kind` on a fresh record; returns the thrown text,
    // or the empty text when the document was accepted.
    std::string ParseFails(std::string_view kind, const json& entry) const {
        // Only the commodity, desire and vehicle parsers take the reader, because their entries
        // name other entries by key. The remaining kinds are parsed from their own document alone.
        try {
            if (kind == "commodity") {
                CommodityDefinition record;
                ParseCommodityRecord(reader_, record, entry);
            } else if (kind == "opening_hours") {
                OpeningHours record;
                ParseOpeningHoursRecord(record, entry);
            } else if (kind == "desire") {
                DesireDefinition record;
                ParseDesireRecord(reader_, record, entry);
            } else if (kind == "desire_slot") {
                DesireSlot record;
                ParseDesireSlotRecord(record, entry);
            } else if (kind == "event") {
                EventDefinition record;
                ParseEventRecord(record, entry);
            } else if (kind == "fine") {
                FineRecord record;
                ParseFineRecord(record, entry);
            } else if (kind == "beer") {
                BeerDefinition record;
                ParseBeerRecord(record, entry);
            } else if (kind == "staff") {
                StaffDefinition record;
                ParseStaffRecord(record, entry);
            } else if (kind == "vehicle") {
                VehicleDefinition record;
                ParseVehicleRecord(reader_, record, entry);
            } else if (kind == "scenery") {
                SceneryDefinition record;
                ParseSceneryRecord(record, entry);
            } else {
                // A misspelt kind must not look like an accepted document, so it yields a text
                // that matches none of the expected endings.
                return "unknown kind";
            }
        } catch (const std::exception& failure) {
            // JSON library exceptions and std::runtime_error share std::exception as their base,
            // so one handler covers wrong types, missing keys and failed references. The text is
            // copied into the returned string because what() points to storage that need not
            // outlive the exception.
            return failure.what();
        }
        return "";
    }

    CatalogReader reader_;
};

// `base` with the members of `patch` replaced (null removes one).
json Patched(const json& base, const json& patch) {
    // The copy keeps the shared base documents unchanged for the cases and tests that follow.
    json result = base;
    // Merge patch replaces an array whole instead of merging it by element, so patching intensity
    // with {0.5} leaves exactly one element. Since null removes a member, this helper can produce
    // a missing member but not one that holds null.
    result.merge_patch(patch);
    return result;
}

TEST_F(CatalogRecordParsersTest, SmallKindsFillTheirRecords) {
    CommodityFamily family;
    // The document text is Unicode while the record holds single-byte engine text, so U+00E9 must
    // arrive as the one byte E9.
    ParseCommodityFamilyRecord(family, {{"key", "snack"}, {"name", "Caf\u00e9"}});
    EXPECT_EQ(family.name, "Caf\xE9");

    CommodityDefinition commodity;
    ParseCommodityRecord(reader_, commodity, kCommodity);
    EXPECT_EQ(commodity.name, "Ice");
    // Snack is the first family in the fixture's reader, hence index 0.
    EXPECT_EQ(commodity.family, 0);

    OpeningHours hours;
    ParseOpeningHoursRecord(hours, kOpeningHours);
    EXPECT_EQ(hours.open, 9.0f);
    EXPECT_EQ(hours.close, 17.5f);

    DesireDefinition desire;
    ParseDesireRecord(reader_, desire, kDesire);
    EXPECT_EQ(desire.family_count, 3);
    EXPECT_EQ(desire.families, (std::vector<std::int32_t>{0, 1, 0}));
    DesireDefinition empty_desire;
    // An empty families list is valid and gives a count of 0, and a missing name becomes empty
    // text. Leaving out families altogether is an error, as the table of failures further down
    // checks.
    ParseDesireRecord(reader_, empty_desire,
                      Patched(kDesire, {{"families", json::array()}, {"name", nullptr}}));
    EXPECT_EQ(empty_desire.family_count, 0);
    EXPECT_TRUE(empty_desire.families.empty());
    EXPECT_EQ(empty_desire.name, "");

    DesireSlot slot;
    ParseDesireSlotRecord(slot, kDesireSlot);
    EXPECT_EQ(slot.script_name, "Meals");

    EventDefinition event;
    ParseEventRecord(event, kEvent);
    EXPECT_EQ(event.cost, 100.0f);
    EXPECT_EQ(event.price, 5.0f);
    EXPECT_EQ(event.male_intensity, 0.5f);
    EXPECT_EQ(event.female_intensity, 0.25f);
    // The event document has no such member, so a parsed event is expected to be unavailable.
    EXPECT_EQ(event.available, 0);

    FineRecord fine;
    ParseFineRecord(fine, kFine);
    EXPECT_EQ(fine.cost, 50.0f);
}

TEST_F(CatalogRecordParsersTest, BeerFillsFixedTextsAndIsOffered) {
    BeerDefinition beer;
    ParseBeerRecord(beer, kBeer);
    EXPECT_STREQ(beer.brand.data(), "Sol");
    EXPECT_STREQ(beer.cocktail.data(), "Sunrise");
    EXPECT_EQ(beer.base_cost, 1.5f);
    EXPECT_EQ(beer.strength_cost, 0.25f);
    EXPECT_EQ(beer.alcohol_strength, 4.0f);
    EXPECT_EQ(beer.price, 3.0f);
    // The record stores the effect as a plain 32-bit number, so the enum value has to be cast
    // before it is compared.
    EXPECT_EQ(beer.effect, static_cast<std::int32_t>(BeerEffect::Sad));
    // Nothing in the document asks for this: a beer counts as offered once it has been parsed.
    EXPECT_EQ(beer.offered, 1);

    // 62 bytes and U+00E9, one byte in the engine: 63 bytes fit.
    BeerDefinition bounded;
    // The same brand takes 64 bytes in UTF-8, so it fits only because the length is measured after
    // conversion to the engine's code page. One more engine byte is refused: the failure table
    // tries 64 plain letters, and 63 letters followed by U+00E9.
    ParseBeerRecord(bounded,
                    Patched(kBeer, {{"brand", std::string(62, 'b') + "\u00e9"}, {"cocktail", nullptr}}));
    EXPECT_EQ(std::string(bounded.brand.data()), std::string(62, 'b') + "\xE9");
    // The last element has to remain the terminator even at full length, since the text is read as
    // a C string.
    EXPECT_EQ(bounded.brand.back(), '\0');
    EXPECT_STREQ(bounded.cocktail.data(), "");
}

TEST_F(CatalogRecordParsersTest, StaffVehicleAndSceneryFillTheirRecords) {
    StaffDefinition staff;
    ParseStaffRecord(staff, kStaff);
    EXPECT_EQ(staff.name, "Guard");
    EXPECT_EQ(staff.female, 1);
    EXPECT_EQ(staff.sprite, "guard_sprite");
    EXPECT_EQ(staff.script, "guard");
    EXPECT_EQ(staff.menu, "guard_menu");
    EXPECT_EQ(staff.wage, 200);
    EXPECT_EQ(staff.recommended_wage, 250);
    EXPECT_EQ(staff.scale, 1.25f);
    EXPECT_EQ(staff.expectation_growth, 0.5f);
    EXPECT_EQ(staff.initial_happiness, 60.0f);
    EXPECT_EQ(staff.start_hour, 8);
    EXPECT_EQ(staff.end_hour, 18);
    // Only a lower-case "f" was seen to set the flag. Other values, even an upper-case "F" or a
    // number, give 0 without an error, so the parser does not check the gender itself; a missing
    // gender still throws.
    for (const json& gender : {json("m"), json("F"), json(1)}) {
        StaffDefinition male;
        ParseStaffRecord(male, Patched(kStaff, {{"gender", gender}}));
        EXPECT_EQ(male.female, 0) << gender.dump();
    }

    VehicleDefinition vehicle;
    ParseVehicleRecord(reader_, vehicle, kVehicle);
    EXPECT_EQ(vehicle.width, 3);
    EXPECT_EQ(vehicle.height, 2);
    EXPECT_EQ(vehicle.capacity, 12);
    EXPECT_EQ(vehicle.max_speed, 4.5f);
    EXPECT_EQ(vehicle.force, 2.0f);
    EXPECT_EQ(vehicle.mass, 900.0f);
    EXPECT_EQ(vehicle.move_type, static_cast<std::uint8_t>(VehicleMoveType::Boundary));
    EXPECT_EQ(vehicle.staff_count, 2);
    // Both mentions of guard resolve to index 1, its position after cleaner, and the repeat is
    // kept.
    EXPECT_EQ(vehicle.staff, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(vehicle.towed, "");
    EXPECT_EQ(vehicle.anim_set, "");
    EXPECT_EQ(vehicle.creation_x, 1.5f);
    EXPECT_EQ(vehicle.creation_y, -2.0f);
    VehicleDefinition crewless;
    // Staff may be missing, which means a count of 0 and an empty list rather than an error. The
    // same patch switches the move type and adds towed, covering the values that the base document
    // does not use.
    ParseVehicleRecord(reader_, crewless,
                       Patched(kVehicle, {{"staff", nullptr}, {"move_type", "points"}, {"towed", "raft"}}));
    EXPECT_EQ(crewless.staff_count, 0);
    EXPECT_TRUE(crewless.staff.empty());
    EXPECT_EQ(crewless.move_type, static_cast<std::uint8_t>(VehicleMoveType::Points));
    EXPECT_EQ(crewless.towed, "raft");

    SceneryDefinition scenery;
    ParseSceneryRecord(scenery, kScenery);
    EXPECT_EQ(scenery.name, "Palm");
    EXPECT_EQ(scenery.anim, "");
    EXPECT_EQ(scenery.category, static_cast<std::int32_t>(SceneryCategory::Trees));
    EXPECT_EQ(scenery.width, 1);
    EXPECT_EQ(scenery.height, 2);
    EXPECT_EQ(scenery.cost, 2147483647);
    EXPECT_EQ(scenery.icon, 4);
    EXPECT_EQ(scenery.rating, 0.75f);
    EXPECT_EQ(scenery.path_flag, 1);
    // The build_on names are combined into one bit mask: land and path together must set exactly
    // the two bits 0x80 and 0x01.
    EXPECT_EQ(scenery.build_on, 0x81u);
    // JSON booleans are stored as the numbers 1 and 0.
    EXPECT_EQ(scenery.collide, 1);
    EXPECT_EQ(scenery.clean, 0);
    EXPECT_EQ(scenery.repair, 1);
    EXPECT_EQ(scenery.burn, 0);
    EXPECT_EQ(scenery.user_remove, 1);
    EXPECT_EQ(scenery.vegetation, 1);
    EXPECT_EQ(scenery.water, 0);
}

TEST_F(CatalogRecordParsersTest, FirstBadMemberInReadingOrderDecidesTheError) {
    // Where a patch damages two members, the message shows which one is read first. With open set
    // to true and close removed, the type error for open must win. Removing strength_cost and
    // alcohol_strength reports the former, and removing alcohol_strength and price reports
    // alcohol_strength, so those three are read in that order. Reordering reads in a parser can
    // therefore fail a row even if the parsed values stay the same.
    const struct {
        const char* kind;
        // A reference is enough here because the base documents live at namespace scope and
        // outlast the table.
        const json& base;
        json patch;
        // Comparing the ending only leaves room for whatever precedes it, such as the exception
        // identifier that the JSON library puts in front of its messages. Numeric limits show up
        // here too: 1e39 is too large for a float, and 2147483648.0 is one above the largest
        // signed 32-bit value.
        const char* message;  // ending of the thrown text
    } cases[] = {
        {"commodity", kCommodity, {{"family", "soup"}}, "missing commodity_families reference \"soup\""},
        {"commodity", kCommodity, {{"family", nullptr}}, "key 'family' not found"},
        {"commodity", kCommodity, {{"name", 7}}, "type must be string, but is number"},
        {"opening_hours",
         kOpeningHours,
         {{"open", true}, {"close", nullptr}},
         "type must be number, but is boolean"},
        {"opening_hours", kOpeningHours, {{"close", nullptr}}, "key 'close' not found"},
        {"desire",
         kDesire,
         {{"families", {"snack", "soup"}}},
         "missing commodity_families reference \"soup\""},
        {"desire", kDesire, {{"families", nullptr}}, "key 'families' not found"},
        {"desire_slot",
         kDesireSlot,
         {{"script_name", "\u03a9"}},
         "/script_name: text is not representable in the engine code page"},
        {"event", kEvent, {{"intensity", {0.5}}}, "array index 1 is out of range"},
        {"event", kEvent, {{"cost", 1e39}, {"price", nullptr}}, "number outside engine range: 1e+39"},
        {"event", kEvent, {{"price", nullptr}}, "key 'price' not found"},
        {"fine", kFine, {{"cost", "50"}}, "type must be number, but is string"},
        {"beer", kBeer, {{"brand", std::string(64, 'b')}}, "/brand: engine string capacity exceeded"},
        {"beer",
         kBeer,
         {{"cocktail", std::string(63, 'c') + "\u00e9"}},
         "/cocktail: engine string capacity exceeded"},
        {"beer",
         kBeer,
         {{"strength_cost", nullptr}, {"alcohol_strength", nullptr}},
         "key 'strength_cost' not found"},
        {"beer",
         kBeer,
         {{"alcohol_strength", nullptr}, {"price", nullptr}},
         "key 'alcohol_strength' not found"},
        {"beer", kBeer, {{"effect", "Fight"}}, "unrecognized enum value \"Fight\""},
        {"staff", kStaff, {{"scale", 1e39}}, "number outside engine range: 1e+39"},
        {"staff", kStaff, {{"wage", 2147483648.0}}, "number outside engine range: 2147483648.0"},
        {"staff", kStaff, {{"hours", {8}}}, "array index 1 is out of range"},
        {"staff", kStaff, {{"gender", nullptr}}, "key 'gender' not found"},
        {"vehicle", kVehicle, {{"staff", {"guard", "cook"}}}, "missing staff reference \"cook\""},
        {"vehicle", kVehicle, {{"move_type", "wheels"}}, "unrecognized enum value \"wheels\""},
        {"vehicle", kVehicle, {{"creation_point", nullptr}}, "key 'creation_point' not found"},
        {"vehicle", kVehicle, {{"max_speed", nullptr}}, "key 'max_speed' not found"},
        {"scenery", kScenery, {{"cost", 3000000000}}, "number outside engine range: 3000000000"},
        {"scenery", kScenery, {{"build_on", {"land", "lava"}}}, "unrecognized enum value \"lava\""},
        {"scenery", kScenery, {{"category", "rocks"}}, "unrecognized enum value \"rocks\""},
        {"scenery", kScenery, {{"collide", 1}}, "type must be boolean, but is number"},
    };
    for (const auto& c : cases) {
        // The trace names the kind and patch, since many rows run through the same expectation. A
        // failing row does not stop the ones after it.
        SCOPED_TRACE(std::string(c.kind) + " " + c.patch.dump());
        EXPECT_THAT(ParseFails(c.kind, Patched(c.base, c.patch)), EndsWith(c.message));
    }
}

TEST_F(CatalogRecordParsersTest, SceneryMembersTheSchemaLeavesOptionalAreRequiredInReadingOrder) {
    // This list mirrors the order in which the scenery parser reads these members, so the two must
    // change together.
    const char* const order[] = {"icon",   "capacity", "rating",      "path_flag",  "collide", "clean",
                                 "repair", "burn",     "user_remove", "vegetation", "water"};
    for (std::size_t first = 0; first < std::size(order); ++first) {
        json entry = kScenery;
        // Removing the whole tail, not just one member, is what proves the order. With first at 2,
        // icon and capacity stay while rating through water are gone, and the error must name
        // rating. At 0 all eleven are missing and icon is reported.
        for (std::size_t i = first; i < std::size(order); ++i) entry.erase(order[i]);
        EXPECT_THAT(ParseFails("scenery", entry),
                    EndsWith("key '" + std::string(order[first]) + "' not found"));
    }
}

TEST_F(CatalogRecordParsersTest, DesireKeepsItsCountWhenAReferenceFails) {
    DesireDefinition desire;
    // Drink resolves and soup does not, so parsing stops halfway through the list. The expected
    // type also separates a failed reference from the JSON library's own exceptions, which do not
    // derive from std::runtime_error.
    EXPECT_THROW(ParseDesireRecord(reader_, desire, Patched(kDesire, {{"families", {"drink", "soup"}}})),
                 std::runtime_error);
    // The count is taken from the document before the references are resolved, so it is 2 although
    // the list holds only drink's index 1. After a throw, the count therefore must not be used as
    // the length of the list.
    EXPECT_EQ(desire.family_count, 2);
    EXPECT_EQ(desire.families, (std::vector<std::int32_t>{1}));
}

}  // namespace
}  // namespace tdm::content
