// The converters of an old save that follow no field table, on saves built
// by hand: the header's title and scenario, the map's grid, the view's
// coordinate pairs, the object id list by slot, the building list and the
// class of a document object.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "save/oldsave/ConversionContext.h"
#include "save/oldsave/HeaderWorldMap.h"
#include "save/oldsave/ObjectConversion.h"
#include "save/oldsave/SectionConverter.h"
#include "save/oldsave/SectionFieldTables.h"
#include "save/oldsave/SectionHandlers.h"
#include "save/oldsave/FieldLookup.h"
#include "save/oldsave/OldSaveConversion.h"
#include "save/oldsave/OldSaveFile.h"
#include "foundation/SchemaSet.h"
#include "save/SaveFile.h"

namespace tdm::convert {
namespace {

using nlohmann::ordered_json;

// Records whose payloads live as long as the builder.
class RecordMaker {
public:
    // Stores each value low byte first in as many bytes as the tag's element width: 0x80000001 at
    // width 4 becomes 01 00 00 80. A narrower tag drops the high bytes. The width must not exceed
    // 4, as a 32-bit value cannot be shifted by 32 or more.
    StreamRecord Values(RecordTag tag, const std::vector<std::uint32_t>& values) {
        std::vector<std::uint8_t>& bytes = store_.emplace_back();
        const std::uint32_t width = ElementWidth(tag);
        for (const std::uint32_t value : values) {
            for (std::uint32_t i = 0; i < width; ++i) {
                bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
            }
        }
        StreamRecord record;
        record.tag = tag;
        // Counts elements, not bytes; an empty list gives count 0 and an empty payload.
        record.count = static_cast<std::uint32_t>(values.size());
        record.payload = bytes;
        return record;
    }
    StreamRecord Value(RecordTag tag, std::uint32_t value) { return Values(tag, {value}); }
    // Here the count is in bytes. No closing zero is added, so a test that wants one puts it in
    // the text itself.
    StreamRecord Text(std::string_view text) {
        std::vector<std::uint8_t>& bytes = store_.emplace_back(text.begin(), text.end());
        StreamRecord record;
        record.tag = RecordTag::String;
        record.count = static_cast<std::uint32_t>(bytes.size());
        record.payload = bytes;
        return record;
    }

private:
    // Owns the bytes that the records' payloads refer to, so a record must not be used after its
    // maker is gone. Adding to the end of a deque leaves references to its earlier elements valid.
    std::deque<std::vector<std::uint8_t>> store_;
};

// One case's whole world: the save under construction, the catalog, the origin and the error text.
// Each case makes a new one, so no section or message carries over to the next.
struct Conversion {
    RecordMaker records;
    OldSave save;
    // Building numbers in a save are positions in this list: 0 is hut, 1 is bar, 2 is shop.
    nlohmann::json catalog = nlohmann::json::parse(R"({"buildings": ["hut", "bar", "shop"]})");
    save::SaveOrigin origin;
    std::string error;
    // Bound to the four members above, which is why a test can read conversion.error after a call.
    // Members are initialised in declaration order, so this one has to stay below them.
    ConversionContext context{save, catalog, origin, error};

    // Adds a new group on each call, even for a name already present; AvailableBuildings relies on
    // that to make two World groups.
    RecordGroup& Section(std::string name) {
        RecordGroup& group = save.sections.emplace_back();
        group.name = std::move(name);
        return group;
    }
};

struct HeaderCase {
    const char* name;
    // A std::string and not a char pointer, because one case has a zero byte inside the title.
    std::string title;  // the stored bytes
    bool sandbox;
    std::int32_t scenario;
    std::int32_t guests;
    // The header's members, or the error text.
    const char* scenario_text;
    const char* title_member;  // null: no "title"
    const char* title_text;
    // Null when the conversion must pass; otherwise the three texts above are null and unused.
    const char* error;
};

// The stored scenario counts from 0 and the text from 1: 4 gives "s5", sandbox 2 gives "sandbox3".
// The largest value, 2147483647, must give 2147483648, so the step up cannot be done in a signed
// 32-bit number. A title shaped like a key is kept as "title" and also looked up for "title_text";
// any other title gives the text alone.
TEST(OldSaveConversionTest, HeaderTitleScenarioAndGuests) {
    // In the case with bytes after the zero, length 16 is the 13 characters of the key, the zero,
    // a blank and the x. Without the explicit length the string would end at the zero and the case
    // would test nothing. The code-page byte E9 has to come out as the two UTF-8 bytes C3 A9.
    const HeaderCase cases[] = {
        {"key in the text table", "SCEN_S1_TITLE", false, 0, 3, "s1", "SCEN_S1_TITLE", "Sunny Isle", nullptr},
        {"key the table lacks", "abc-1.2_Z", false, 4, 0, "s5", "abc-1.2_Z", "abc-1.2_Z", nullptr},
        {"title with a blank", "A beach", false, 1, 0, "s2", nullptr, "A beach", nullptr},
        {"title with a code-page letter", "Caf\xE9", false, 1, 0, "s2", nullptr, "Caf\xC3\xA9", nullptr},
        {"empty title", "", false, 1, 0, "s2", nullptr, "", nullptr},
        {"bytes after the zero", std::string("SCEN_S1_TITLE\0 x", 16), false, 1, 0, "s2", "SCEN_S1_TITLE",
         "Sunny Isle", nullptr},
        {"sandbox 0", "", true, 0, 0, "sandbox1", nullptr, "", nullptr},
        {"sandbox 2", "", true, 2, 0, "sandbox3", nullptr, "", nullptr},
        {"largest scenario", "", false, 2147483647, 0, "s2147483648", nullptr, "", nullptr},
        {"negative guests", "", false, 0, -1, nullptr, nullptr, nullptr, "header: negative guest count -1"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Conversion conversion;
        // The title's text is looked up in origin.texts, filled by hand here as no pack is read.
        // With this single entry, "abc-1.2_Z" still counts as a key but its text falls back to the
        // key itself.
        conversion.origin.texts.emplace("SCEN_S1_TITLE", "Sunny Isle");
        conversion.origin.pack_hash = std::string(64, 'a');
        conversion.origin.source_file = "save3.dat";
        OldSaveHeader& header = conversion.save.header;
        header.title = conversion.records.Text(c.title);
        header.sandbox = c.sandbox;
        header.scenario = c.scenario;
        header.guests = c.guests;
        // Exact in binary, so the float can be compared with the double -2.5 below without a
        // tolerance. It also shows that negative cash is accepted, unlike a negative guest count.
        header.cash = -2.5f;
        ordered_json value;
        const bool ok = ConvertHeader(conversion.context, value);
        if (c.error != nullptr) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(conversion.error, c.error);
            // A refused header must not have reached these two members. Others may already be in
            // value, so a caller has to go by the result and not by what the object holds.
            EXPECT_FALSE(value.contains("packs"));
            EXPECT_FALSE(value.contains("converted_from"));
            continue;
        }
        ASSERT_TRUE(ok) << conversion.error;
        EXPECT_EQ(value["scenario"], c.scenario_text);
        EXPECT_EQ(value["sandbox"], c.sandbox);
        // Asked before the value is read, because operator[] on a non-const JSON object would
        // insert the missing member as null.
        EXPECT_EQ(value.contains("title"), c.title_member != nullptr);
        if (c.title_member != nullptr) {
            EXPECT_EQ(value["title"], c.title_member);
        }
        EXPECT_EQ(value["title_text"], c.title_text);
        EXPECT_EQ(value["cash"], -2.5);
        EXPECT_EQ(value["packs"][0]["id"], "lidoria-2002");
        EXPECT_EQ(value["converted_from"], ordered_json::parse(R"({"format": "lidoria-1.6", "file": "save3.dat"})"));
    }
}

struct GridCase {
    const char* name;
    std::uint32_t flags;
    std::uint32_t heights;
    const char* result;  // the cells, or the error
};

// The grid's side comes from the number of flag records: 16384 is 128 x 128, while 16383 has no
// whole root. There must be as many heights as flags, and the message names the flag count even
// when the heights are at fault: 4 flags with 5 heights reports 4 cells. Zero is refused although
// it is a square.
TEST(OldSaveConversionTest, WorldMapGrid) {
    const GridCase cases[] = {
        {"128 x 128", 16384, 16384, "[128,128]"},
        {"one cell short of a square", 16383, 16383, "WorldMap: 16383 cells are not a square grid"},
        {"no cells", 0, 0, "WorldMap: 0 cells are not a square grid"},
        {"heights one over", 4, 5, "WorldMap: 4 cells are not a square grid"},
        {"heights one short", 9, 8, "WorldMap: 9 cells are not a square grid"},
        {"one cell", 1, 1, "[1,1]"},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        Conversion conversion;
        RecordGroup& map = conversion.Section("WorldMap");
        // All bits set in a signed record: island_size has to come out as -1 and not as
        // 4294967295.
        map.AddRecord("m_IslandSize", conversion.records.Value(RecordTag::Int, 0xFFFFFFFFu));
        // A value of 2 gives true and 0 gives false in areas_open. The indexes 0 and 9 give an
        // array of just two items, so the array follows the records present and leaves no gaps for
        // the indexes between.
        map.AddRecord("m_Points->Closed[0]", conversion.records.Value(RecordTag::Uint, 2));
        map.AddRecord("m_Points->Closed[9]", conversion.records.Value(RecordTag::Uint, 0));
        // One record of each sort is added again for every cell, so 16384 cells share a single
        // stored payload.
        const StreamRecord flag = conversion.records.Value(RecordTag::Dword, 7);
        const StreamRecord height = conversion.records.Value(RecordTag::Word, 3);
        // Flags and heights alternate cell by cell; where the counts differ, the longer sort goes
        // on alone at the end.
        for (std::uint32_t i = 0; i < std::max(c.flags, c.heights); ++i) {
            if (i < c.flags) {
                map.AddRecord("m_uiFlags", flag);
            }
            if (i < c.heights) {
                map.AddRecord("m_usZOffset", height);
            }
        }
        ordered_json value;
        // Both branches compare with the same result string, so a wrong verdict fails as well: an
        // unexpected pass compares cells with an error text, an unexpected failure compares an
        // error text with cells.
        if (ConvertWorldMap(conversion.context, value)) {
            EXPECT_EQ(value["cells"].dump(), c.result);
            EXPECT_EQ(value["island_size"], -1);
            EXPECT_EQ(value["areas_open"].dump(), "[true,false]");
            EXPECT_EQ(value["flags"].size(), c.flags);
            EXPECT_EQ(value["heights"][0], 3);
        } else {
            EXPECT_EQ(conversion.error, c.result);
        }
    }
    // A save without the section gets its own message, distinct from a section with no cells.
    Conversion without;
    ordered_json value;
    EXPECT_FALSE(ConvertWorldMap(without.context, value));
    EXPECT_EQ(without.error, "no WorldMap section");
}

struct ViewRecord {
    const char* label;
    // The raw 32 bits; for a float field these are the bits of the float.
    std::uint32_t value;
};

struct ViewCase {
    const char* name;
    std::vector<ViewRecord> records;
    const char* view;
};

// X and Y arrive as separate records, and a pair is written when its Y comes, with the last X
// seen. In the last case X is 1, then 9 from m_MapPosition.x, and m_MapY 2 writes camera [9,2]; no
// position appears, as its Y never came. The 9 stays an integer, so the held X is plain bits until
// the Y decides how to read them. burn_queue is present in each result, even with nothing queued.
TEST(OldSaveConversionTest, ViewPairs) {
    const std::uint32_t one = 0x3F800000;  // 1.0f
    const std::uint32_t half = 0xBF000000;  // -0.5f
    const ViewCase cases[] = {
        {"camera", {{"m_MapX", 300}, {"m_MapY", 200}}, R"({"camera":[300,200],"burn_queue":[]})"},
        {"m_MapY without X", {{"m_MapY", 200}}, R"({"camera":[0,200],"burn_queue":[]})"},
        {"Y with the top bit",
         {{"m_MapX", 5}, {"m_MapY", 0x80000000u}, {"m_iMoveMapStartX", 0xFFFFFFFFu}, {"m_iMoveMapStartY", 0x80000001u},
          {"m_iMoveMapDestX", 1}, {"m_iMoveMapDestY", 0xFFFFFFFEu}},
         R"({"camera":[5,-2147483648],"move_start":[-1,-2147483647],"move_destination":[1,-2],"burn_queue":[]})"},
        {"floats", {{"m_MapPosition.x", one}, {"m_MapPosition.y", half}, {"m_MapVelocity.x", half},
                    {"m_MapVelocity.y", one}},
         R"({"position":[1.0,-0.5],"velocity":[-0.5,1.0],"burn_queue":[]})"},
        {"X taken from the last X seen", {{"m_MapX", 1}, {"m_MapPosition.x", 9}, {"m_MapY", 2}},
         R"({"camera":[9,2],"burn_queue":[]})"},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        Conversion conversion;
        RecordGroup& view = conversion.Section("DUzodev");
        for (const ViewRecord& record : c.records) {
            // Every value gets the Uint tag, floats included, so it is the field and not the
            // record's tag that makes position and velocity come out as floats.
            view.AddRecord(record.label, conversion.records.Value(RecordTag::Uint, record.value));
        }
        ordered_json value;
        const FieldTable table = FindNamedFieldTable(SectionFieldTables(), "DUzodev");
        // One handler serves all records of the section, since an X has to be remembered until its
        // Y. It starts from 0, which is where the 0 in [0,200] comes from when m_MapY has no X
        // before it.
        ViewHandlerContext handler{0, value};
        const auto special = [&handler](const LabelledRecord& record, const FieldRow& row) {
            return ViewSpecialField(handler, record, row);
        };
        ASSERT_TRUE(ConvertSectionByName(conversion.context, "DUzodev", table, value, special)) << conversion.error;
        // The dumped text also fixes the order of the members, which ordered_json keeps as
        // inserted.
        EXPECT_EQ(value.dump(), c.view);
    }
}

struct SlotCase {
    const char* name;
    std::uint32_t buildings, guests, others;
    std::uint32_t list_items;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> slots;  // slot, id
    const char* error;  // null: passes
};

// The list has a fixed range for each sort of object: buildings from slot 0, guests from 500,
// others from 2000. The object groups follow one another in that same order, so with 2 buildings
// and 3 guests, object 2 belongs in slot 500 and object 5 in slot 2000. The error names the slot
// and the object's position, both counted from 0.
TEST(OldSaveConversionTest, ObjectIdListBySlot) {
    // Object groups with the ids 11, 12, 21, 22, 23, 31 in that order.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> all = {{0, 11},   {1, 12},   {500, 21},
                                                                      {501, 22}, {502, 23}, {2000, 31}};
    // A list of 2,000 items ends at slot 1999, so the one object of the third sort has no slot to
    // match. With 7 buildings counted and 6 groups, slot 6 does hold an id but there is no object
    // 6 to compare it with. Both must end in the ordinary mismatch message and not in a read past
    // the end. With no buildings, only the first 3 of the 6 groups are counted, and the rest are
    // no error for this handler.
    const SlotCase cases[] = {
        {"2, 3 and 1 in their slots", 2, 3, 1, 18500, all, nullptr},
        {"2,000 items", 2, 3, 1, 2000, all, "ObjectManager.m_dwObjectIDList[2000]: not the id of object 5"},
        {"a guest in the wrong slot", 2, 3, 1, 18500, {{0, 11}, {1, 12}, {500, 21}, {502, 22}},
         "ObjectManager.m_dwObjectIDList[501]: not the id of object 3"},
        {"no buildings: the guests are the first groups", 0, 3, 0, 18500, {{500, 11}, {501, 12}, {502, 21}},
         nullptr},
        {"more counted than groups", 7, 0, 0, 18500, {{0, 11}, {1, 12}, {2, 21}, {3, 22}, {4, 23}, {5, 31}, {6, 9}},
         "ObjectManager.m_dwObjectIDList[6]: not the id of object 6"},
    };
    const std::uint32_t ids[] = {11, 12, 21, 22, 23, 31};
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        Conversion conversion;
        RecordGroup& manager = conversion.Section("ObjectManager");
        manager.AddRecord("m_dwNumActiveBuildingObjects", conversion.records.Value(RecordTag::Int, c.buildings));
        manager.AddRecord("m_dwNumActiveGuestObjects", conversion.records.Value(RecordTag::Int, c.guests));
        manager.AddRecord("m_dwNumActiveOtherObjects", conversion.records.Value(RecordTag::Int, c.others));
        // Slots left unset hold all bits set, which equals none of the ids below, so a missing id
        // shows up as a mismatch.
        std::vector<std::uint32_t> list(c.list_items, 0xFFFFFFFFu);
        for (const auto& [slot, id] : c.slots) {
            // Leaves out the slots that a shortened list does not have, such as slot 2000 in the
            // 2,000-item case.
            if (slot < list.size()) {
                list[slot] = id;
            }
        }
        manager.AddRecord("m_dwObjectIDList", conversion.records.Values(RecordTag::IntArray, list));
        // Adds the object groups in the order of ids; the position in this array is the object
        // number that the errors name.
        for (const std::uint32_t id : ids) {
            RecordGroup& object = conversion.save.objects.emplace_back();
            object.AddRecord("m_dwID", conversion.records.Value(RecordTag::Int, id));
        }
        // Called directly with the list as the last record. The handler finds the counts in the
        // save's ObjectManager section, so they have to be there before the call.
        const bool ok = ObjectManagerSpecialField(conversion.context, manager.records.back(),
                                                  FieldRow("m_dwObjectIDList", nullptr, FieldKind::Special));
        EXPECT_EQ(ok, c.error == nullptr) << conversion.error;
        if (c.error != nullptr) {
            EXPECT_EQ(conversion.error, c.error);
        }
    }
    // One of the three counts alone is not enough: with guests and others missing, the list is
    // refused before any id is compared.
    Conversion uncounted;
    RecordGroup& manager = uncounted.Section("ObjectManager");
    manager.AddRecord("m_dwNumActiveBuildingObjects", uncounted.records.Value(RecordTag::Int, 0));
    manager.AddRecord("m_dwObjectIDList", uncounted.records.Values(RecordTag::IntArray, {1}));
    EXPECT_FALSE(ObjectManagerSpecialField(uncounted.context, manager.records.back(),
                                           FieldRow("m_dwObjectIDList", nullptr, FieldKind::Special)));
    EXPECT_EQ(uncounted.error, "ObjectManager: no object counts");
}

struct BuildingListCase {
    const char* name;
    // False leaves the count record out altogether; count is then not used.
    bool counted;
    std::int32_t count;
    std::vector<std::uint32_t> numbers;
    const char* result;  // available_buildings, or the error
};

// Only the first count entries of the list are read: count 2 over {2, 0, 99} gives shop and hut,
// and 99 is never looked up. The count has to lie between 0 and the list's length, and each entry
// read must name a catalog building that has not come before. A count that has not been seen is
// reported as -1.
TEST(OldSaveConversionTest, AvailableBuildings) {
    const BuildingListCase cases[] = {
        {"first count entries", true, 2, {2, 0, 99}, R"(["shop","hut"])"},
        {"count 0", true, 0, {5}, "[]"},
        {"list before its count", false, 0, {1}, "World.m_NumValidBuildings: -1 of 1"},
        {"count above the list", true, 3, {1, 2}, "World.m_NumValidBuildings: 3 of 2"},
        {"negative count", true, -2, {1, 2}, "World.m_NumValidBuildings: -2 of 2"},
        {"no such building", true, 2, {1, 0xFFFFFFFFu}, "World.m_ValidBuildingIDs[1]: no catalog building -1"},
        {"listed twice", true, 3, {1, 2, 1}, "World.m_ValidBuildingIDs: building bar listed twice"},
    };
    for (const BuildingListCase& c : cases) {
        SCOPED_TRACE(c.name);
        Conversion conversion;
        ordered_json world;
        // The same handler takes both records, because the count must be remembered until the list
        // arrives. That makes the order of the two calls matter, as the case without a count
        // shows.
        WorldHandlerContext handler{conversion.context, world};
        // Also passed along with the count record, so the handler tells the two fields apart by
        // the record's label and not by this row.
        const FieldRow row("m_ValidBuildingIDs", nullptr, FieldKind::Special);
        if (c.counted) {
            RecordGroup& group = conversion.Section("World");
            group.AddRecord("m_NumValidBuildings",
                            conversion.records.Value(RecordTag::Int, static_cast<std::uint32_t>(c.count)));
            ASSERT_TRUE(WorldSpecialField(handler, group.records.back(), row));
        }
        RecordGroup& list = conversion.Section("World");
        list.AddRecord("m_ValidBuildingIDs", conversion.records.Values(RecordTag::IntArray, c.numbers));
        // A refusal and a success are both checked against result, so an outcome of the wrong sort
        // cannot match it.
        if (WorldSpecialField(handler, list.records.back(), row)) {
            EXPECT_EQ(world["available_buildings"].dump(), c.result);
        } else {
            EXPECT_EQ(conversion.error, c.result);
        }
    }
}

// The id is the file name without folder and extension, in lower case. An empty path is accepted
// and simply gives no map_id. The last path has the right folder and extension and is refused for
// its control bytes, which the message must show as the visible text \x01 and \x7F.
TEST(OldSaveConversionTest, MapNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Maps\\Beach.biz", R"({"map_id":"beach"})"},
        {"", "{}"},
        {"x.bmp", "World.m_MapName: not a map path: x.bmp"},
        {"Maps\\Bad\x01Name\x7F.biz", "World.m_MapName: not a map path: Maps\\Bad\\x01Name\\x7F.biz"},
    };
    for (const auto& [path, result] : cases) {
        SCOPED_TRACE(path);
        Conversion conversion;
        // Made an object explicitly: a default value is null and would dump as "null" where the
        // empty path expects "{}".
        ordered_json world = ordered_json::object();
        WorldHandlerContext handler{conversion.context, world};
        RecordGroup& group = conversion.Section("World");
        // Adds the closing zero that Text leaves out. It is built as a one-character string,
        // because appending the literal "\0" would add nothing. The expected messages end with the
        // path, so the zero must be cut off before it is reported.
        group.AddRecord("m_MapName", conversion.records.Text(std::string(path) + std::string(1, '\0')));
        if (WorldSpecialField(handler, group.records.back(), FieldRow("m_MapName", nullptr, FieldKind::Special))) {
            EXPECT_EQ(world.dump(), result);
        } else {
            EXPECT_EQ(conversion.error, result);
        }
    }
}

// A kind with a single class decides alone and the class member is ignored: an animal called
// "waiter" is still 13. For staff and performers the class name decides. It also decides when kind
// is missing or no string, so {"kind": 7, "class": "builder"} gives 10. The answer 0 means no
// class was found, as for an unknown name, a class that is no string, or a value that is no
// object.
TEST(OldSaveConversionTest, ClassIdOfObject) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {R"({"kind": "staff", "class": "waiter"})", 19},
        {R"({"kind": "staff", "class": "service"})", 6},
        {R"({"kind": "performer", "class": "aerobic"})", 20},
        {R"({"kind": "staff", "class": "juggler"})", 0},
        {R"({"kind": "staff"})", 0},
        {R"({"kind": "animal", "class": "waiter"})", 13},
        {R"({"kind": "building", "class": "rep"})", 2},
        {R"({"kind": "scenery"})", 1},
        {R"({"kind": "guest"})", 3},
        {R"({"kind": "vehicle"})", 4},
        {R"({"kind": "table"})", 5},
        {R"({"class": "security"})", 12},
        {R"({"kind": 7, "class": "builder"})", 10},
        {R"({"kind": "staff", "class": 9})", 0},
        {R"([1, 2])", 0},
    };
    for (const auto& [text, id] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ClassIdOfObject(nlohmann::json::parse(text)), id);
        // Run on both JSON types, as plain json sorts its members by name and ordered_json keeps
        // them as written; the answer must not depend on that.
        EXPECT_EQ(ClassIdOfObject(ordered_json::parse(text)), id);
    }
    // Every class name maps back to its id.
    for (const ObjectClassName& entry : ObjectClassNames) {
        EXPECT_EQ(ClassNameOf(entry.class_id), entry.name);
    }
    // Ids 2 and 13 are the building and the animal, which are known by their kind and have no
    // class name, so they give an empty string.
    EXPECT_EQ(ClassNameOf(2), "");
    EXPECT_EQ(ClassNameOf(13), "");
}

// A reference whose id is not in the set becomes -1: 6 is reset and 5 stays. Booleans count as 1
// and 0, so true stays because id 1 exists, while false is reset. The string "5", a member of
// another name and a value that is no object come out as they went in.
TEST(OldSaveConversionTest, DanglingReferences) {
    const ObjectIdSet ids = {1, 5, 4294967295u};
    const std::pair<const char*, const char*> cases[] = {
        {R"({"building": 5})", R"({"building":5})"},
        {R"({"building": 6})", R"({"building":-1})"},
        {R"({"building": -1})", R"({"building":-1})"},
        {R"({"building": true})", R"({"building":true})"},
        {R"({"building": false})", R"({"building":-1})"},
        {R"({"building": 5.0})", R"({"building":5.0})"},
        {R"({"building": "5"})", R"({"building":"5"})"},
        {R"({"other": 6})", R"({"other":6})"},
        {R"([6])", R"([6])"},
    };
    for (const auto& [text, result] : cases) {
        SCOPED_TRACE(text);
        ordered_json value = ordered_json::parse(text);
        ResetDanglingReference(value, "building", ids);
        EXPECT_EQ(value.dump(), result);
    }
}

// The fixture saves converted into the world tests' pack.
const std::filesystem::path kSaveFiles = std::filesystem::path(TDM_OLD_SAVES_DIR) / "saves";
const std::filesystem::path kWorldPack = TDM_WORLD_PACK_DIR;

// Uses EXPECT because the fatal ASSERT macros only work in functions that return void. After a
// failed read the test therefore goes on with whatever bytes came back.
std::vector<std::uint8_t> SaveBytes(const std::string& name) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ReadFileBytes((kSaveFiles / (name + ".dat")).string(), kOldSaveByteLimit, bytes, error)) << error;
    return bytes;
}

// Gives the names in the order they were inserted, so comparing the result with a vector checks
// order and completeness at once.
std::vector<std::string> MemberNames(const ordered_json& value) {
    std::vector<std::string> names;
    for (const auto& member : value.items()) {
        names.push_back(member.key());
    }
    return names;
}

TEST(ConvertOldSaveTest, AssemblesTheDocumentInItsOrder) {
    // Goes in with the file name only; ConvertOldSave fills in the rest, which the checks on
    // language and pack_hash below read back.
    save::SaveOrigin origin;
    origin.source_file = "beach.dat";
    ordered_json document;
    std::string error;
    ASSERT_TRUE(ConvertOldSave(SaveBytes("beach"), kWorldPack, origin, document, error)) << error;
    EXPECT_EQ(MemberNames(document), (std::vector<std::string>{"format", "version", "header", "world", "player",
                                                               "map", "objects", "managers", "view"}));
    EXPECT_EQ(MemberNames(document["managers"]),
              (std::vector<std::string>{"objects", "repair", "cleaning", "weather", "events", "ferry", "feedback",
                                        "messages", "construction"}));
    // ConvertWorldMap writes a "flags" member, as WorldMapGrid shows; in the finished document
    // cell_state has to be there and flags gone.
    EXPECT_TRUE(document["map"].contains("cell_state"));
    EXPECT_FALSE(document["map"].contains("flags"));
    EXPECT_EQ(document["header"]["converted_from"]["file"], "beach.dat");
    EXPECT_EQ(origin.language, "en");  // completed from the pack
    EXPECT_EQ(origin.pack_hash.size(), 64u);
    // One object per group; the first members identify it.
    ASSERT_EQ(document["objects"].size(), 20u);
    // Index 4 is the fifth member, so exactly four come before "pos". at() throws on a shorter
    // object where operator[] would read past the end.
    EXPECT_EQ(MemberNames(document["objects"][5]).at(4), "pos");
    EXPECT_EQ(document["objects"][5]["class"], "service");
}

// The fault lies in ConstructionManager, the last of the managers in the document, yet not even
// world or map may appear. The header does stay, so a caller must go by the result and not by
// whether document is empty.
TEST(ConvertOldSaveTest, LateFailureAddsNothingAfterTheHeader) {
    save::SaveOrigin origin;
    ordered_json document;
    std::string error;
    EXPECT_FALSE(ConvertOldSave(SaveBytes("builders_51"), kWorldPack, origin, document, error));
    EXPECT_EQ(error, "ConstructionManager.m_NumberOfBuilders: 51 over 50");
    EXPECT_EQ(MemberNames(document), (std::vector<std::string>{"format", "version", "header"}));
}

// Fixes the order of the checks: first parsing, then the duplicate ids, and only then the pack.
TEST(ConvertOldSaveTest, ParserAndCheckMessagesComeFirst) {
    struct Case {
        const char* save;
        const char* starts;  // the beginning of the error
    };
    const Case cases[] = {
        {"version_1_5", "offset "},
        {"duplicate_id", "duplicate object id 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        save::SaveOrigin origin;
        ordered_json document;
        std::string error;
        // The pack does not exist: neither message is about it.
        EXPECT_FALSE(ConvertOldSave(SaveBytes(c.save), "/nonexistent/pack", origin, document, error));
        // Searching backwards from position 0 can match at position 0 only, so this is a test for
        // the beginning of the string.
        EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
    }
}

// A catalogue that is no readable regular file of a sane size is refused at
// once with one line: never waited on, never read without end.
TEST(ConvertOldSaveTest, HostileCataloguesAreRefusedWithoutWaiting) {
    const std::filesystem::path pack = std::filesystem::temp_directory_path() / "tdm_old_save_hostile_catalog";
    std::filesystem::remove_all(pack);
    std::filesystem::create_directories(pack / "catalog");
    // Copies the rest of a working pack, so the index file is the only thing that can make the
    // conversion fail.
    std::filesystem::copy_file(kWorldPack / "pack.json", pack / "pack.json");
    for (const char* folder : {"text", "scripts"}) {
        std::filesystem::copy(kWorldPack / folder, pack / folder, std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path index = pack / "catalog" / "index.json";
    const std::string shown = index.generic_string();
    struct Case {
        const char* what;
        // Puts the bad index in place. The lambdas hold index by reference, which is sound because
        // it outlives the loop that calls them.
        std::function<void()> make;
        std::string error;
    };
    // Opening a fifo for reading normally blocks until someone opens it for writing, and /dev/zero
    // never reaches an end. If either were opened and read like a plain file, the test would hang
    // or run on instead of failing.
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(index.c_str(), 0600), 0); },
         "cannot read " + shown + " (convert the catalog first)"},
        {"link to a device", [&] { std::filesystem::create_symlink("/dev/zero", index); },
         "cannot read " + shown + " (convert the catalog first)"},
        {"past 256 MiB", [&] {
             // The temporary stream closes at the end of this statement, so the file exists and is
             // no longer open when it is resized. The new size is 268435457 bytes, one past the
             // limit.
             std::ofstream(index).put('{');
             std::filesystem::resize_file(index, (std::uintmax_t{256} << 20) + 1);  // sparse
         },
         shown + ": larger than 256 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the entry of the case before, as neither mkfifo nor create_symlink replaces an
        // existing one. For the link this removes the link and not the device, and on the first
        // pass there is simply nothing to remove.
        std::filesystem::remove(index);
        c.make();
        save::SaveOrigin origin;
        ordered_json document;
        std::string error;
        EXPECT_FALSE(ConvertOldSave(SaveBytes("beach"), pack, origin, document, error));
        EXPECT_EQ(error, c.error);
    }
    std::filesystem::remove_all(pack);
}

// Binary mode keeps line ends as they are, so the checks for the final line feed see the real
// bytes. A file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The steps share one target and build on each other: first a refusal with nothing there, then a
// success, then refusals that must leave that success byte for byte the same. Their order cannot
// be changed.
TEST(ConvertOldSaveFileTest, WritesWholeOrNothing) {
    const json_schema::Registry* schemas = nullptr;
    std::string error;
    // Sets schemas, which is null until then; the check is fatal because the pointer is
    // dereferenced below.
    ASSERT_TRUE(json_schema::EmbeddedSchemaRegistry(schemas, error)) << error;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "tdm_convert_old_save_file";
    // Clears what an interrupted run may have left, since the next check demands that the folder
    // does not exist.
    std::filesystem::remove_all(work);
    const std::filesystem::path target = work / "slots" / "save3.tdm.save";
    // A refused save leaves no file and no folder behind.
    EXPECT_FALSE(ConvertOldSaveFile(kSaveFiles / "lit_2.dat", kWorldPack, target, *schemas, error));
    EXPECT_EQ(error.rfind((kSaveFiles / "lit_2.dat").string() + ": BuildingObject at ", 0), 0u) << error;
    EXPECT_FALSE(std::filesystem::exists(work));
    // A converted one makes the folder and ends its text with a line feed.
    ASSERT_TRUE(ConvertOldSaveFile(kSaveFiles / "beach.dat", kWorldPack, target, *schemas, error)) << error;
    const std::string written = FileText(target);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), '\n');
    EXPECT_EQ(nlohmann::json::parse(written)["header"]["converted_from"]["file"], "beach.dat");
    // A later failure leaves the earlier document as it was.
    EXPECT_FALSE(ConvertOldSaveFile(kSaveFiles / "map_bmp.dat", kWorldPack, target, *schemas, error));
    EXPECT_EQ(error, (kSaveFiles / "map_bmp.dat").string() + ": World.m_MapName: not a map path: x.bmp");
    EXPECT_EQ(FileText(target), written);
    // A map the game cannot load (8 x 8 cells; the game's grid is 128 x 128)
    // is refused, although every section converts.
    EXPECT_FALSE(ConvertOldSaveFile(kSaveFiles / "consistent.dat", kWorldPack, target, *schemas, error));
    EXPECT_EQ(error, (kSaveFiles / "consistent.dat").string() + ": map.cells: 8 x 8, the game's grid is 128 x 128");
    EXPECT_EQ(FileText(target), written);
    EXPECT_FALSE(ConvertOldSaveFile(work / "missing.dat", kWorldPack, target, *schemas, error));
    // The path appears twice: once as the prefix put before each error of this function, once
    // inside the message of the failed read.
    EXPECT_EQ(error, (work / "missing.dat").string() + ": cannot read " + (work / "missing.dat").string());
    EXPECT_EQ(FileText(target), written);
    std::filesystem::remove_all(work);
}

// Uses one good document and a copy that differs in a single value, so a refusal can only come
// from that value.
TEST(WriteSaveFileTest, ValidatesBeforeItReplacesTheFile) {
    const json_schema::Registry* schemas = nullptr;
    std::string error;
    ASSERT_TRUE(json_schema::EmbeddedSchemaRegistry(schemas, error)) << error;
    save::SaveOrigin origin;
    origin.source_file = "empty.dat";
    ordered_json document;
    ASSERT_TRUE(ConvertOldSave(SaveBytes("empty"), kWorldPack, origin, document, error)) << error;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "tdm_write_save_file";
    std::filesystem::remove_all(work);
    const std::filesystem::path target = work / "a" / "b.tdm.save";

    ordered_json broken = document;
    // Conversion already refuses a negative guest count, so it is set afterwards to reach the
    // schema check inside WriteSaveFile.
    broken["header"]["guests"] = -5;
    EXPECT_FALSE(save::WriteSaveFile(broken, target, *schemas, error));
    EXPECT_EQ(error.rfind("tdm.save schema:\n  ", 0), 0u) << error;
    EXPECT_FALSE(std::filesystem::exists(work));  // no folder made for a refused document

    ASSERT_TRUE(save::WriteSaveFile(document, target, *schemas, error)) << error;
    const std::string written = FileText(target);
    EXPECT_EQ(written, save::SaveFileText(document));
    // 23 is the length of the expected opening: the brace, the line feed, one blank and the first
    // member.
    EXPECT_EQ(written.substr(0, 23), "{\n \"format\": \"tdm.save\"");  // one space per level
    EXPECT_EQ(written.back(), '\n');
    // The same refusal as above, now with a file in place: the earlier call shows that nothing is
    // created, this one that nothing is overwritten.
    EXPECT_FALSE(save::WriteSaveFile(broken, target, *schemas, error));
    EXPECT_EQ(FileText(target), written);
    // A folder where the file should be: refused with a reason, nothing lost.
    std::filesystem::create_directories(work / "dir.tdm.save" / "keep");
    // The folder holds another folder, so it is not empty, and the check on "keep" would show if
    // it had been cleared to make room for the file.
    EXPECT_FALSE(save::WriteSaveFile(document, work / "dir.tdm.save", *schemas, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::exists(work / "dir.tdm.save" / "keep"));
    std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace tdm::convert
