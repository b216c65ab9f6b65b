// The building list reader on inline texts, stored inverted as the game
// stores them: the tokenizer, the keyword split and dispatch, every record
// kind's fields and bounds, the final checks, and the exact error lines.
#include "convert/BuildingList.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "convert/MemorySource.h"

namespace tdm::convert {
namespace {

using test::MemorySource;

// The complement is its own inverse, so the reader gets the text back by flipping the bits again;
// a quote, 0x22, is stored as 0xDD. The outer cast cuts the int that ~ yields back to one byte.
std::vector<std::uint8_t> Inverted(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (const char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(~static_cast<std::uint8_t>(c)));
    }
    return bytes;
}

// Each call builds a new source with this one file, so nothing carries over between reads except
// the list and the error text that the caller passes in.
bool Read(std::string_view text, BuildingList& list, std::string& error) {
    MemorySource source;
    source.Put("Data/Script/BuildingList.lde", Inverted(text));
    return ReadBuildingList(source, list, error);
}

// Repeats one line n times.
std::string Lines(std::string_view line, int n) {
    // The line breaks fall outside the quotes, where the tokenizer ignores them, so they only
    // separate the copies.
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += line;
        text += '\n';
    }
    return text;
}

// A keyword and its twelve values. Rows that refer to GUARD put this line first, because a staff
// name has to be declared before the line that uses it.
const std::string kStaffLine =
    R"("STAFF_GUARD" "Guard" "M" "120" "spr" "scr" "menu" "130" "1.5" "0.25" "0.75" "8" "18")";

struct Case {
    std::string_view name;
    // An owning string, because some rows join their text from pieces at run time.
    std::string text;
    std::string error;  // empty: the read succeeds
    // Called only for rows with an empty error, so those rows need a function here and failing
    // rows can pass nullptr.
    std::function<void(const BuildingList&)> check;
};

TEST(BuildingListTest, ReadsEveryKindAndWordsEveryError) {
    // Position within a text matters: a name is looked up when its line is read. That is why the
    // rows with a family or an event declared later fail, although the declaration does follow.
    // Errors quote the keyword, the record's key or the bad value, depending on the check that
    // failed.
    const std::vector<Case> cases = {
        // Tokens and keywords.
        {"text outside quotes is ignored", R"("BUILD_X" BUILD_BAR "X_NAME" junk "Bar")", "",
         [](const BuildingList& l) {
             // The unquoted BUILD_BAR and junk aren't tokens, so X_NAME takes "Bar" as its value
             // and only one building exists. The ASSERT leaves the function before an empty list
             // could be indexed.
             ASSERT_EQ(l.buildings.size(), 1u);
             EXPECT_EQ(l.buildings[0].name, "Bar");
         }},
        {"an empty file", "", "", [](const BuildingList& l) { EXPECT_TRUE(l.buildings.empty()); }},
        {"no quotes at all", "BUILD_X X_NAME", "", [](const BuildingList& l) { EXPECT_TRUE(l.buildings.empty()); }},
        {"an empty keyword", R"("")", "BuildingList.lde: keyword without '_' - ", nullptr},
        {"an unmatched quote", R"(")", "BuildingList.lde: odd number of quotes", nullptr},
        {"a quoted string spans lines", "\"BUILD_X\" \"X_NAME\" \"Big\nBar\"", "",
         [](const BuildingList& l) { EXPECT_EQ(l.buildings[0].name, "Big\nBar"); }},
        {"JETTY_ keeps its underscore", R"("BUILD_JETTY_A" "JETTY_A_NAME" "Jetty")", "",
         [](const BuildingList& l) {
             ASSERT_EQ(l.buildings.size(), 1u);
             // A keyword is normally split at its first underscore, which would make JETTY the key
             // of "JETTY_A_NAME". The JETTY_ and SECURITY_ beginnings are skipped first, so the
             // split gives JETTY_A and NAME. For the same reason "JETTY_NAME" has no underscore
             // left to split at.
             EXPECT_EQ(l.buildings[0].key, "JETTY_A");
             EXPECT_EQ(l.buildings[0].name, "Jetty");
         }},
        {"SECURITY_ keeps its underscore", R"("BUILD_SECURITY_HUT" "SECURITY_HUT_ICON" "4")", "",
         [](const BuildingList& l) { EXPECT_EQ(l.buildings[0].icon, 4); }},
        {"JETTYX splits at its underscore", R"("JETTYX_NAME" "x")",
         "BuildingList.lde: unrecognized keyword prefix - JETTYX_NAME", nullptr},
        {"JETTY alone has no split", R"("JETTY_NAME" "x")", "BuildingList.lde: keyword without '_' - JETTY_NAME",
         nullptr},
        {"a duplicate building", R"("BUILD_BAR" "BUILD_BAR")", "BuildingList.lde: duplicate key - BUILD_BAR", nullptr},
        {"keys are compared exactly", R"("BUILD_BAR" "bar_NAME" "x")",
         "BuildingList.lde: unrecognized keyword prefix - bar_NAME", nullptr},
        {"guest data", R"("MALENAME_1" "Bob")", "BuildingList.lde: guest data is not part of the catalog - MALENAME_1",
         nullptr},
        {"a declaring keyword at the end", R"("BEER_LAGER")", "",
         [](const BuildingList& l) { EXPECT_EQ(l.beers.size(), 1u); }},
        {"a value missing at the end", R"("COMFAM_X")", "BuildingList.lde: line ends early - COMFAM_X", nullptr},
        {"a family declared later", R"("COM_COLA" "Cola" "DRINK" "COMFAM_DRINK" "Drinks")",
         "BuildingList.lde: commodity family not found - DRINK", nullptr},
        {"single-line kinds and lenient numbers",
         R"("COMFAM_DRINK" "Drinks" "COM_COLA" "Cola" "DRINK" "HOURS_DAY" "9" " 17.5" "HOURS_ODD" "abc" "x")", "",
         [](const BuildingList& l) {
             ASSERT_EQ(l.commodities.size(), 1u);
             EXPECT_EQ(l.commodities[0].name, "Cola");
             // References are stored as indices into the list of the named kind: DRINK is the
             // first family, so 0.
             EXPECT_EQ(l.commodities[0].family, 0);
             EXPECT_EQ(l.opening_hours[0].open, 9.0f);
             // Numbers are read leniently: the leading space in " 17.5" is skipped, and "abc"
             // gives 0 instead of an error.
             EXPECT_EQ(l.opening_hours[0].close, 17.5f);
             EXPECT_EQ(l.opening_hours[1].open, 0.0f);
         }},
        // Buildings.
        {"building fields",
         R"("COMFAM_F" "F" "HOURS_A" "1" "2" "HOURS_B" "3" "4" "BUILD_X" "X_ICON" "12abc" "X_COST2BUILD" "-3"
            "X_CATEGORY" "Leisure" "X_OPENINGHOURS" "B" "X_CONSTRUCT" "scaffold" "X_XSERVEOFFSET" "70000"
            "X_YSERVEOFFSET" "-1" "X_BUILDON" "LAND" "X_BUILDON" "BEACH" "X_AVFAILTIME" "2.5" "X_ATTRACTOR" "F"
            "X_TREE" "Y" "X_NAME" "a" "X_NAME" "b")",
         "",
         [](const BuildingList& l) {
             const BuildingEntry& b = l.buildings[0];
             // Digits count up to the first other character, so "12abc" is 12.
             EXPECT_EQ(b.icon, 12);
             EXPECT_EQ(b.cost, -3);
             EXPECT_EQ(b.category, 2);
             // HOURS_B is the second opening hours record, so its index is 1. A building that
             // names none gets index 0, the first record.
             EXPECT_EQ(b.opening_hours, 1);
             EXPECT_TRUE(b.has_construction);
             EXPECT_EQ(b.construction, "scaffold");
             // The offset keeps only the low 16 bits: 70000 - 65536 = 4464. The -1 of the other
             // offset fits and stays as it is.
             EXPECT_EQ(b.serve_offset_x, 4464);
             EXPECT_EQ(b.serve_offset_y, -1);
             // Repeated BUILDON lines add up instead of replacing one another: 3 stands for LAND
             // and BEACH together.
             EXPECT_EQ(b.build_on, 3);
             EXPECT_EQ(b.average_failure_time, 2.5f);
             // Kept as text and not looked up: no building Y exists in this text, and the read
             // still succeeds.
             EXPECT_EQ(b.requires_building, "Y");
             // For a plain field such as NAME the last line wins.
             EXPECT_EQ(b.name, "b");
         }},
        {"a building without OPENINGHOURS names the first", R"("HOURS_A" "1" "2" "BUILD_X")", "",
         [](const BuildingList& l) { EXPECT_EQ(l.buildings[0].opening_hours, 0); }},
        {"BUILDON WATER", R"("BUILD_X" "X_BUILDON" "WATER")", "",
         [](const BuildingList& l) { EXPECT_EQ(l.buildings[0].build_on, 12); }},
        {"BUILDON PATH on a building", R"("BUILD_X" "X_BUILDON" "PATH")",
         "BuildingList.lde: invalid BUILDON type - PATH", nullptr},
        {"a building category", R"("BUILD_X" "X_CATEGORY" "hotel")",
         "BuildingList.lde: unrecognized building category - hotel", nullptr},
        {"an unknown building field", R"("BUILD_X" "X_COLOUR" "red")",
         "BuildingList.lde: unrecognized building field - X_COLOUR", nullptr},
        {"an unknown building field without its value", R"("BUILD_X" "X_COLOUR")",
         "BuildingList.lde: line ends early - X_COLOUR", nullptr},
        {"missing opening hours", R"("BUILD_X" "X_OPENINGHOURS" "NIGHT")",
         "BuildingList.lde: opening hours not found - NIGHT", nullptr},
        {"anim lines", R"("BUILD_X" "X_ANIMSPRITE" "spr" "1" "2" "3" "4" "5" "6" "7" "8" "1")", "",
         [](const BuildingList& l) {
             // One line carries a sprite name, eight numbers and a flag, ten values in all, and
             // leaving out the flag is an error. A building takes eight such lines; the row after
             // this one shows the ninth refused.
             ASSERT_EQ(l.buildings[0].anims.size(), 1u);
             const AnimSpriteLine& a = l.buildings[0].anims[0];
             EXPECT_EQ(a.sprite, "spr");
             EXPECT_EQ(a.values[0], 1);
             EXPECT_EQ(a.values[7], 8);
             EXPECT_TRUE(a.flag);
         }},
        {"a ninth anim line", "\"BUILD_X\"" + Lines(R"("X_ANIMSPRITE" "s" "1" "2" "3" "4" "5" "6" "7" "8" "0")", 9),
         "BuildingList.lde: too many ANIMSPRITE lines - X", nullptr},
        {"an anim line cut short", R"("BUILD_X" "X_ANIMSPRITE" "s" "1" "2" "3" "4" "5" "6" "7" "8")",
         "BuildingList.lde: line ends early - X_ANIMSPRITE", nullptr},
        {"commodity lines",
         R"("COMFAM_F" "F" "COM_ICE" "Ice" "F" "BUILD_X" "X_COMMODITY" "ICE" "1" "2" "3" "4" "5" "6")", "",
         [](const BuildingList& l) {
             // The lookup goes by the key ICE and not by the display name "Ice". After the name
             // come six numbers, the second of which is intensity[1] and the sixth the cost. Five
             // lines fit in a building, and a sixth is an error.
             const CommodityLine& c = l.buildings[0].commodities.at(0);
             EXPECT_EQ(c.commodity, 0);
             EXPECT_EQ(c.intensity[1], 2.0f);
             EXPECT_EQ(c.cost, 6.0f);
         }},
        {"a sixth commodity line",
         "\"COMFAM_F\" \"F\" \"COM_ICE\" \"Ice\" \"F\" \"BUILD_X\"" +
             Lines(R"("X_COMMODITY" "ICE" "1" "2" "3" "4" "5" "6")", 6),
         "BuildingList.lde: too many COMMODITY lines - X", nullptr},
        {"a missing commodity", R"("BUILD_X" "X_COMMODITY" "ICE" "1" "2" "3" "4" "5" "6")",
         "BuildingList.lde: commodity not found - ICE", nullptr},
        {"an eleventh staff line is refused before the lookup", kStaffLine + "\"BUILD_X\"" +
                                                                   Lines(R"("X_STAFF" "GUARD")", 10) +
                                                                   R"("X_STAFF" "NOBODY")",
         "BuildingList.lde: list past its capacity - X_STAFF", nullptr},
        {"a missing vehicle", R"("BUILD_X" "X_VEHICLE" "BOAT")", "BuildingList.lde: vehicle not found - BOAT",
         nullptr},
        {"vehicle places append the place in progress",
         R"("BUILD_X" "X_VEHICLE_DIR" "2" "X_VEHICLE_GRID_XOFFSET" "3" "X_VEHICLE_GRID_YOFFSET" "4"
            "X_VEHICLE_GRID_YOFFSET" "4")",
         "",
         [](const BuildingList& l) {
             const auto& places = l.buildings[0].vehicle_places;
             // The YOFFSET line is the one that appends a place, and the place in progress isn't
             // cleared afterwards. The second YOFFSET therefore adds another place with the same
             // direction 2 and x offset 3.
             ASSERT_EQ(places.size(), 2u);
             for (const VehiclePlace& p : places) {
                 EXPECT_EQ(p.direction, 2);
                 EXPECT_EQ(p.grid_x_offset, 3);
                 EXPECT_EQ(p.grid_y_offset, 4);
             }
         }},
        {"table places", R"("TABLE_T" "BUILD_X" "X_TABLE" "T" "X_TABLE_POSX" "1.5" "X_TABLE_POSY" "2")", "",
         [](const BuildingList& l) {
             // Here and below, at(0) throws on an empty list, so a record that wasn't read fails
             // the test instead of being read out of bounds.
             const TablePlace& p = l.buildings[0].table_places.at(0);
             EXPECT_EQ(p.table, 0);
             EXPECT_EQ(p.x, 1.5f);
             EXPECT_EQ(p.y, 2.0f);
         }},
        {"a missing table", R"("BUILD_X" "X_TABLE" "T")", "BuildingList.lde: table not found - T", nullptr},
        {"a walk point before its count", R"("BUILD_X" "X_WALKPOINTX" "1")",
         "BuildingList.lde: WALKPOINT without NUM_WALKPOINTS - X", nullptr},
        {"a third walk point past a count of 2",
         "\"BUILD_X\" \"X_NUM_WALKPOINTS\" \"2\"" + Lines(R"("X_WALKPOINTX" "1" "X_WALKPOINTY" "2")", 3),
         "BuildingList.lde: list past its capacity - X_WALKPOINTX", nullptr},
        {"a second walk point count empties the points",
         R"("BUILD_X" "X_NUM_WALKPOINTS" "2" "X_WALKPOINTX" "1" "X_WALKPOINTY" "2" "X_NUM_WALKPOINTS" "1"
            "X_WALKPOINTX" "5" "X_WALKPOINTY" "6")",
         "",
         [](const BuildingList& l) {
             // The second count drops the point (1, 2) read under the first one and sets a new
             // limit of 1, so only (5, 6) remains. A point beyond the count is an error, as the
             // row before shows.
             ASSERT_EQ(l.buildings[0].walk_points.size(), 1u);
             EXPECT_EQ(l.buildings[0].walk_points[0].x, 5.0f);
         }},
        {"baseplates", R"("BUILD_X" "X_NUM_BASEPLATES" "3" "X_BASEPLATETYPE" "7" "X_BASEPLATETYPE" "9")", "",
         [](const BuildingList& l) { EXPECT_EQ(l.buildings[0].baseplates, (std::vector<std::int32_t>{7, 9})); }},
        {"a baseplate before its count", R"("BUILD_X" "X_BASEPLATETYPE" "7")",
         "BuildingList.lde: BASEPLATETYPE without NUM_BASEPLATES - X", nullptr},
        {"five events in line order", "\"EVENT_A\" \"EVENT_B\" \"BUILD_X\"" + Lines(R"("X_EVENT" "B" "X_EVENT" "A")", 2) +
                                          R"("X_EVENT" "B")",
         "", [](const BuildingList& l) { EXPECT_EQ(l.buildings[0].events, (std::vector<std::int32_t>{1, 0, 1, 0, 1})); }},
        {"six events", "\"EVENT_A\" \"BUILD_X\"" + Lines(R"("X_EVENT" "A")", 6),
         "BuildingList.lde: building event count past its slots - X", nullptr},
        {"an event declared later", R"("BUILD_X" "X_EVENT" "A" "EVENT_A")", "BuildingList.lde: event not found - A",
         nullptr},
        // Scenery.
        {"scenery fields",
         R"("SCENERY_PALM" "PALM_NAME" "Palm" "PALM_CATEGORY" "TREES" "PALM_BUILDON" "PATH" "PALM_BUILDON" "LAND"
            "PALM_RATING" "0.5" "PALM_WATER" "1" "PALM_COLLIDE" "0" "PALM_COST2BUILD" "40")",
         "",
         [](const BuildingList& l) {
             const SceneryEntry& s = l.scenery.at(0);
             EXPECT_EQ(s.name, "Palm");
             // Category words are matched with their case: TREES gives 4, while "Trees" is refused
             // in a later row.
             EXPECT_EQ(s.category, 4);
             // PATH and LAND combined. The accepted words depend on the record kind: PATH is valid
             // for scenery but not for a building, and WATER the other way round.
             EXPECT_EQ(s.build_on, 129);
             EXPECT_EQ(s.rating, 0.5f);
             // "1" and "0" become true and false.
             EXPECT_TRUE(s.water);
             EXPECT_FALSE(s.collide);
             EXPECT_EQ(s.cost, 40);
         }},
        {"scenery BUILDON WATER", R"("SCENERY_P" "P_BUILDON" "WATER")",
         "BuildingList.lde: invalid scenery BUILDON - WATER", nullptr},
        {"a scenery category", R"("SCENERY_P" "P_CATEGORY" "Trees")",
         "BuildingList.lde: unrecognized scenery category - Trees", nullptr},
        {"an unknown scenery field", R"("SCENERY_P" "P_SIZE" "1")",
         "BuildingList.lde: unrecognized scenery field - P_SIZE", nullptr},
        // Staff.
        {"a staff line", kStaffLine, "",
         [](const BuildingList& l) {
             const StaffEntry& s = l.staff.at(0);
             // The key is the keyword without its STAFF_ prefix; the display name "Guard" is a
             // value of its own.
             EXPECT_EQ(s.key, "GUARD");
             // The sex value may be longer than one letter, as "Female" is accepted further down,
             // but lower case and empty text are errors.
             EXPECT_FALSE(s.female);
             EXPECT_EQ(s.wage, 120);
             EXPECT_EQ(s.menu, "menu");
             // The values are taken by position: the wage is the third and the recommended wage
             // the seventh, so a value left out would shift all that follow.
             EXPECT_EQ(s.recommended_wage, 130);
             EXPECT_EQ(s.scale, 1.5f);
             // This is the tenth value; the 0.25 before it belongs to another field.
             EXPECT_EQ(s.initial_happiness, 0.75f);
             EXPECT_EQ(s.hours_first, 8);
             EXPECT_EQ(s.hours_second, 18);
         }},
        {"Female counts as female", R"("STAFF_A" "A" "Female" "1" "" "" "" "1" "1" "1" "1" "1" "1")", "",
         [](const BuildingList& l) { EXPECT_TRUE(l.staff.at(0).female); }},
        {"lower-case female", R"("STAFF_A" "A" "female" "1" "" "" "" "1" "1" "1" "1" "1" "1")",
         "BuildingList.lde: sex isn't M or F - A", nullptr},
        {"an empty sex", R"("STAFF_A" "A" "" "1" "" "" "" "1" "1" "1" "1" "1" "1")",
         "BuildingList.lde: sex isn't M or F - A", nullptr},
        {"eleven staff values", R"("STAFF_A" "A" "M" "1" "" "" "" "1" "1" "1" "1" "1")",
         "BuildingList.lde: line ends early - STAFF_A", nullptr},
        // Vehicles.
        {"vehicle fields",
         kStaffLine + R"("VEHICLE_BOAT" "BOAT_MOVETYPE" "BOUNDARY" "BOAT_TERRAIN" "anything" "BOAT_STAFF" "GUARD"
            "BOAT_MAX_SPEED" "2.5" "BOAT_CREATION_PNTY" "-4" "VEHICLE_CART")",
         "",
         [](const BuildingList& l) {
             // The text holds two vehicles: BOAT with its fields and CART with none, which shows
             // the defaults. The terrain word isn't checked, so "anything" passes.
             const VehicleEntry& v = l.vehicles.at(0);
             EXPECT_EQ(v.move_type, kMoveBoundary);
             // GUARD is stored as index 0 of the staff list. A vehicle takes two staff lines; a
             // third is refused for its number before its name is looked up, so the unknown NOBODY
             // isn't what the error reports.
             EXPECT_EQ(v.staff, (std::vector<std::int32_t>{0}));
             EXPECT_EQ(v.max_speed, 2.5f);
             EXPECT_EQ(v.creation_point.y, -4.0f);
             // A vehicle without a MOVETYPE line keeps movement type 0.
             EXPECT_EQ(l.vehicles.at(1).move_type, 0);
         }},
        {"a move type", R"("VEHICLE_B" "B_MOVETYPE" "points")", "BuildingList.lde: invalid movement type - points",
         nullptr},
        {"a third vehicle staff line is refused before the lookup",
         kStaffLine + R"("VEHICLE_B" "B_STAFF" "GUARD" "B_STAFF" "GUARD" "B_STAFF" "NOBODY")",
         "BuildingList.lde: too many staff - B", nullptr},
        {"a missing vehicle staff type", R"("VEHICLE_B" "B_STAFF" "NOBODY")",
         "BuildingList.lde: staff not found - NOBODY", nullptr},
        {"an unknown vehicle field", R"("VEHICLE_B" "B_COLOUR" "red")",
         "BuildingList.lde: unrecognized vehicle field - B_COLOUR", nullptr},
        // Tables.
        {"a table without capacity or chairs", R"("TABLE_T" "T_NAME" "Table")", "",
         [](const BuildingList& l) { EXPECT_TRUE(l.tables.at(0).chairs.empty()); }},
        {"two chairs, one serve point",
         R"("TABLE_T" "T_CAPACITY" "2" "T_NUM_CHAIRPOS_PTS" "2" "T_CHAIRPOS_X" "1" "T_CHAIRPOS_Y" "2"
            "T_CHAIRPOS_X" "3" "T_CHAIRPOS_Y" "4" "T_CHAIR_DIRECTION" "NE" "T_CHAIR_DIRECTION" "W"
            "T_CHAIR_NUM_WALKPNT" "1" "T_CHAIR_WALKPNT" "7" "T_CHAIR_NUM_WALKPNT" "0"
            "T_WAITER_SERVE_POINT_X" "5" "T_WAITER_SERVE_POINT_Y" "6" "T_HAS_WAITER" "1"
            "T_NUM_WALK_PTS" "1" "T_WALK_PNT_X" "8" "T_WALK_PNT_Y" "9")",
         "",
         [](const BuildingList& l) {
             const TableEntry& t = l.tables.at(0);
             // The chairs are put together from separate lists of positions, directions and walk
             // lists. Each of these has to have as many entries as the capacity, here 2; the row
             // where the chair counts disagree has just one direction and fails.
             ASSERT_EQ(t.chairs.size(), 2u);
             // The lists are matched by order: the first X and Y pair belongs to the first chair,
             // the second pair to the second.
             EXPECT_EQ(t.chairs[0].position.y, 2.0f);
             // Direction words are stored as numbers, here 1 for NE and 6 for W below. An unknown
             // word such as "north" is an error.
             EXPECT_EQ(t.chairs[0].direction, 1);
             // A CHAIR_NUM_WALKPNT line opens the walk list of the next chair, and the
             // CHAIR_WALKPNT lines after it fill that list up to its count. The second chair's
             // list has a count of 0 and so is complete at once.
             EXPECT_EQ(t.chairs[0].walk_list, (std::vector<std::int32_t>{7}));
             // Serve points may be fewer than chairs: the only one goes to the first chair, and
             // the second is marked as having none.
             EXPECT_TRUE(t.chairs[0].has_serve_point);
             EXPECT_EQ(t.chairs[0].waiter_serve_point.x, 5.0f);
             EXPECT_EQ(t.chairs[1].position.x, 3.0f);
             EXPECT_EQ(t.chairs[1].direction, 6);
             EXPECT_FALSE(t.chairs[1].has_serve_point);
             EXPECT_TRUE(t.has_waiter);
             // The table's own walk points are separate from the chairs' walk lists and have their
             // own count, which has to come before them.
             ASSERT_EQ(t.walk_points.size(), 1u);
             EXPECT_EQ(t.walk_points[0].y, 9.0f);
         }},
        {"a walk point before its count", R"("TABLE_T" "T_WALK_PNT_X" "1")",
         "BuildingList.lde: list past its count - T_WALK_PNT_X", nullptr},
        {"a second capacity", R"("TABLE_T" "T_CAPACITY" "1" "T_CAPACITY" "2")",
         "BuildingList.lde: second CAPACITY - T", nullptr},
        {"chair counts disagree",
         R"("TABLE_T" "T_CAPACITY" "2" "T_NUM_CHAIRPOS_PTS" "2" "T_CHAIRPOS_X" "1" "T_CHAIRPOS_Y" "2"
            "T_CHAIRPOS_X" "3" "T_CHAIRPOS_Y" "4" "T_CHAIR_DIRECTION" "N" "T_CHAIR_NUM_WALKPNT" "0"
            "T_CHAIR_NUM_WALKPNT" "0")",
         "BuildingList.lde: chair counts disagree - T", nullptr},
        {"a chair walk list short of its count",
         R"("TABLE_T" "T_CAPACITY" "1" "T_NUM_CHAIRPOS_PTS" "1" "T_CHAIRPOS_X" "1" "T_CHAIRPOS_Y" "2"
            "T_CHAIR_DIRECTION" "N" "T_CHAIR_NUM_WALKPNT" "3" "T_CHAIR_WALKPNT" "1" "T_CHAIR_WALKPNT" "2")",
         "BuildingList.lde: chair walk list incomplete - T", nullptr},
        {"a fourth chair walk point past its count",
         R"("TABLE_T" "T_CAPACITY" "1" "T_CHAIR_NUM_WALKPNT" "3" "T_CHAIR_WALKPNT" "1" "T_CHAIR_WALKPNT" "2"
            "T_CHAIR_WALKPNT" "3" "T_CHAIR_WALKPNT" "4")",
         "BuildingList.lde: list past its count - T_CHAIR_WALKPNT", nullptr},
        {"a chair walk point before its list", R"("TABLE_T" "T_CHAIR_WALKPNT" "1")",
         "BuildingList.lde: CHAIR_WALKPNT before CHAIR_NUM_WALKPNT - T", nullptr},
        {"a chair direction", R"("TABLE_T" "T_CAPACITY" "1" "T_CHAIR_DIRECTION" "north")",
         "BuildingList.lde: invalid direction in table - north", nullptr},
        {"an unknown table field", R"("TABLE_T" "T_LEGS" "4")", "BuildingList.lde: unrecognized table field - T_LEGS",
         nullptr},
        // Desires, beers, events, fines.
        {"desire families, twice the same",
         R"("COMFAM_F" "F" "COMFAM_G" "G" "DESIRE_EAT" "Meals" "EAT_COMFAM" "G" "EAT_COMFAM" "G")", "",
         [](const BuildingList& l) {
             EXPECT_EQ(l.desires.at(0).name, "Meals");
             // The same family may appear twice. Repeats aren't merged, so they also use up the
             // limit of 24, which the next two rows reach and pass with a single family.
             EXPECT_EQ(l.desires.at(0).families, (std::vector<std::int32_t>{1, 1}));
         }},
        {"24 desire families", "\"COMFAM_F\" \"F\" \"DESIRE_EAT\" \"Meals\"" + Lines(R"("EAT_COMFAM" "F")", 24), "",
         [](const BuildingList& l) { EXPECT_EQ(l.desires.at(0).families.size(), 24u); }},
        {"a 25th desire family", "\"COMFAM_F\" \"F\" \"DESIRE_EAT\" \"Meals\"" + Lines(R"("EAT_COMFAM" "F")", 25),
         "BuildingList.lde: too many families - EAT", nullptr},
        {"a desire name line", R"("DESIRE_EAT" "Meals" "EAT_NAME" "x")",
         "BuildingList.lde: desire field is not COMFAM - EAT_NAME", nullptr},
        {"beer fields",
         R"("BEER_LAGER" "LAGER_BRAND" "Sol" "LAGER_EFFECT" "HAPPY" "LAGER_PRICE" "2.5" "LAGER_ALCSTR" "5")", "",
         [](const BuildingList& l) {
             const BeerEntry& b = l.beers.at(0);
             EXPECT_EQ(b.brand, "Sol");
             // Effect words are stored as numbers too: HAPPY is 3, and a word outside the known
             // ones is an error.
             EXPECT_EQ(b.effect, 3);
             EXPECT_EQ(b.price, 2.5f);
             EXPECT_EQ(b.alcohol_strength, 5.0f);
         }},
        {"a beer effect", R"("BEER_L" "L_EFFECT" "fight")", "BuildingList.lde: invalid beer effect - fight", nullptr},
        {"an unknown beer field", R"("BEER_L" "L_COLOUR" "x")", "BuildingList.lde: unrecognized beer field - L_COLOUR",
         nullptr},
        {"event fields", R"("EVENT_DISCO" "DISCO_COST" "100" "DISCO_FEMALE_INTENSITY" "0.5")", "",
         [](const BuildingList& l) {
             // The cost of an event is a float, unlike the whole-number cost of a building.
             EXPECT_EQ(l.events.at(0).cost, 100.0f);
             EXPECT_EQ(l.events.at(0).female_intensity, 0.5f);
         }},
        {"an unknown event field", R"("EVENT_D" "D_PRICE" "1")", "BuildingList.lde: unrecognized event field - D_PRICE",
         nullptr},
        {"a fine", R"("FINE_LITTER" "LITTER_COST" "25")", "",
         [](const BuildingList& l) { EXPECT_EQ(l.fines.at(0).cost, 25.0f); }},
        {"an unknown fine field", R"("FINE_L" "L_PRICE" "1")", "BuildingList.lde: unrecognized fine field - L_PRICE",
         nullptr},
        {"an unknown prefix", R"("WIDGET_X" "1")", "BuildingList.lde: unrecognized keyword prefix - WIDGET_X",
         nullptr},
    };
    for (const Case& c : cases) {
        // Puts the row's name into every failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        BuildingList list;
        std::string error;
        const bool ok = Read(c.text, list, error);
        if (c.error.empty()) {
            // A failed ASSERT ends the whole test, so later rows don't run. It is needed because
            // the check would go on to index lists that may be empty.
            ASSERT_TRUE(ok) << error;
            c.check(list);
        } else {
            EXPECT_FALSE(ok);
            // The whole line is compared, so a change in wording or in the quoted keyword shows up
            // here.
            EXPECT_EQ(error, c.error);
        }
    }
}

// The records before the bad B_COLOUR line stay in the list. The table has a capacity of 1 but no
// chairs yet, because chairs are built only after the whole text has been read.
TEST(BuildingListTest, KeepsWhatWasReadBeforeAnError) {
    BuildingList list;
    std::string error;
    ASSERT_FALSE(Read(R"("BUILD_A" "BUILD_B" "TABLE_T" "T_CAPACITY" "1" "B_COLOUR" "red")", list, error));
    EXPECT_EQ(list.buildings.size(), 2u);
    EXPECT_TRUE(list.tables.at(0).chairs.empty());

    // Three quotes are an odd number, which fails before any record is read, so even the complete
    // BUILD_A is absent. The two buildings of the read above are gone as well: the list is emptied
    // first.
    ASSERT_FALSE(Read(R"("BUILD_A" ")", list, error));
    EXPECT_TRUE(list.buildings.empty());
}

TEST(BuildingListTest, FindsTheFileWithoutRegardToCaseAndWordsAMissingOne) {
    MemorySource source;
    // The stored path differs in case from the one the reader asks for and has to be found all the
    // same.
    source.Put("data/SCRIPT/buildinglist.LDE", Inverted(R"("BUILD_BAR")"));
    BuildingList list;
    std::string error;
    ASSERT_TRUE(ReadBuildingList(source, list, error)) << error;
    EXPECT_EQ(list.buildings.at(0).key, "BAR");

    MemorySource empty;
    // The source isn't empty; it just lacks the file that is asked for.
    empty.Put("Data/readme.txt", Inverted(""));
    // Adds a second entry by hand, next to BAR, as a mark for the check below.
    list.buildings.emplace_back();
    EXPECT_FALSE(ReadBuildingList(empty, list, error));
    // The message gives the reader's own spelling of the path, followed by the name of the source.
    EXPECT_EQ(error, "Data/Script/BuildingList.lde not found in mem:");
    // A missing file leaves the list as it was, unlike a file that is found but fails at its
    // quotes.
    EXPECT_EQ(list.buildings.size(), 2u);
}

}  // namespace
}  // namespace tdm::convert
