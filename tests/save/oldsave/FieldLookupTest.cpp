// Label normalisation and row lookup: the cases the tables are built for, as
// one table, and 500 seeded random labels against the python3 copy in
// member_paths.py.
#include "save/oldsave/FieldLookup.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "save/oldsave/ObjectFieldTables.h"
#include "save/oldsave/SectionFieldTables.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using K = FieldKind;

// Two small tables for the order rules: a Nested row ends the walk even when
// a later plain row carries the label, and a plain row before a Nested row
// wins over it.
constexpr FieldRow kInnerRows[] = {{"y", "inner_y", K::I32}};
// "p.x" finds nothing here: "p." claims the label, the remaining "x" is not in kInnerRows, and the
// walk does not come back for the plain row. "p.y" leaves "y", which matches, and the member is
// joined to "p.inner_y".
constexpr FieldRow kShadowedRows[] = {{"p.", "p", K::Nested, kInnerRows}, {"p.x", "plain_x", K::I32}};
// The same two rows the other way round: "p.x" now meets the plain row first and gives "plain_x".
constexpr FieldRow kPlainFirstRows[] = {{"p.x", "plain_x", K::I32}, {"p.", "p", K::Nested, kInnerRows}};

// Resolves a table name used in the cases, trying the local tables first, then the sections, then
// the object tables. A name that is found nowhere gives an empty table. The result has to view the
// original rows, because the test compares row addresses.
FieldTable LookupTable(std::string_view name) {
    if (name == "Shadowed") {
        return kShadowedRows;
    }
    if (name == "PlainFirst") {
        return kPlainFirstRows;
    }
    if (name == "Inner") {
        return kInnerRows;
    }
    // Entry 0 of the class tables has no rows and stands for looking up in an empty table.
    if (name == "Class0") {
        return ObjectClassFieldTables()[0];
    }
    const FieldTable section = FindNamedFieldTable(SectionFieldTables(), name);
    return section.empty() ? FindNamedFieldTable(ObjectFieldTables(), name) : section;
}

// Joins indexes with commas, so {1, 10} becomes "1,10". No indexes give "-", which keeps the field
// visible in the tab-separated answers.
std::string Joined(const std::vector<std::uint32_t>& indexes) {
    std::string text;
    for (const std::uint32_t index : indexes) {
        text += (text.empty() ? "" : ",") + std::to_string(index);
    }
    return text.empty() ? "-" : text;
}

struct LookupCase {
    const char* table;
    const char* label;
    // The number of earlier records with the same label, counted from 0. In StaticFields
    // "m_bCalledCleaning" is on rows 4 and 6, so occurrences 0 and 1 find those and occurrence 2
    // finds none.
    std::uint32_t occurrence;
    // Names the table that holds the row, which differs from `table` when the lookup passed
    // through a Nested row.
    const char* row_table;  // null: no row
    // The position within `row_table`, not within the table where the search began.
    std::size_t row;
    // The full path with the prefixes of the Nested rows passed on the way.
    const char* member;
    // The indexes taken from the label alone. They are there even without a match: "Job[007].x"
    // finds no row and still gives "7".
    const char* indexes;
};

TEST(FieldLookupTest, LabelsFindTheirRowsMembersAndIndexes) {
    const LookupCase cases[] = {
        {"RepairManager", "BuildingJob[3].iCalls", 0, "RepairManager", 3, "building_jobs[].calls", "3"},
        {"StaticFields", "m_bCalledCleaning", 0, "StaticFields", 4, "static.called_cleaning", "-"},
        {"StaticFields", "m_bCalledCleaning", 1, "StaticFields", 6, "static.urgent_cleaning", "-"},
        {"StaticFields", "m_bCalledCleaning", 2, nullptr, 0, "", "-"},
        // The count left over goes into the included table, where it finds none.
        {"StaticFields", "m_bVisible", 1, nullptr, 0, "", "-"},
        {"SecurityFields", "m_FineOffsetY", 0, "SecurityFields", 28, "security.fine_offset.y", "-"},
        {"SecurityFields", "m_FineOffsetY", 1, "SecurityFields", 29, "security.fine_offset.z", "-"},
        {"SecurityFields", "m_FineOffsetY", 2, nullptr, 0, "", "-"},
        // Past "path." (no prefix of it), through the include into BaseFields
        // and its "sprite." row.
        {"MovingFields", "sprite.m_iCurrDir", 0, "SpriteFields", 5, "sprite.dir", "-"},
        {"TableFields", "Chair[2].sprite.m_iFPS", 0, "SpriteFields", 2, "table.chairs[].sprite.fps", "2"},
        {"TableFields", "Plate[1].m_bDrawPlate", 0, "TableFields", 17, "table.plates[].draw", "1"},
        {"MovingFields", "path.m_pDirections[5].x", 0, "PathFields", 3, "moving.path.steps[].x", "5"},
        {"MovingFields", "path.m_iNumSteps", 0, "PathFields", 2, "moving.path.steps", "-"},
        {"LifeguardFields", "attached.m_iFPS", 0, "SpriteFields", 2, "lifeguard.attached.fps", "-"},
        {"LifeguardFields", "attached.Sprite name", 0, "AttachedSpriteFields", 0, "lifeguard.attached.sprite",
         "-"},
        {"LifeguardFields", "m_HomeID", 0, "StaffFields", 0, "staff.home", "-"},
        {"ServiceFields", "m_HomeID", 0, "StaffFields", 0, "staff.home", "-"},
        {"BuildingFields", "sprites[2].m_iCurrFrame", 0, "SpriteFields", 4, "building.sprites[].frame", "2"},
        {"VehicleFields", "sprites[2].m_iCurrFrame", 0, "SpriteFields", 4, "vehicle.sprites[].frame", "2"},
        {"BuildingFields", "events.Slot[1].ActorID[4]", 0, "BuildingFields", 100,
         "building.events.slots[].actors[]", "1,4"},
        {"GuestFields", "m_DayArrived", 0, "GuestFields", 42, "guest.day_arrived", "-"},
        {"GuestFields", "m_DayArrived", 1, "GuestFields", 50, "", "-"},
        {"BaseFields", "sprite.m_Unknown", 0, nullptr, 0, "", "-"},
        {"Shadowed", "p.x", 0, nullptr, 0, "", "-"},
        {"Shadowed", "p.y", 0, "Inner", 0, "p.inner_y", "-"},
        {"PlainFirst", "p.x", 0, "PlainFirst", 0, "plain_x", "-"},
        {"ConstructionManager", "Job[007].BuildID", 0, "ConstructionManager", 2, "jobs[].building", "7"},
        {"ConstructionManager", "Job[0].m_fConstDone", 1, "ConstructionManager", 13,
         "jobs[].construction_progress", "0"},
        {"ConstructionManager", "Job[1].Hoarding[10].x", 0, "ConstructionManager", 6, "jobs[].hoardings[].x",
         "1,10"},
        {"ConstructionManager", "m_NumberOfBuilders", 0, "ConstructionManager", 23, "builders", "-"},
        // A label already in row form matches as it stands; a bracket without
        // digits does not.
        {"EventManager", "EventID[]", 0, "EventManager", 4, "current_events[]", "-"},
        {"EventManager", "EventID[x]", 0, nullptr, 0, "", "-"},
        {"ConstructionManager", "Job[007].x", 0, nullptr, 0, "", "7"},
        {"World", "a[]", 0, nullptr, 0, "", "-"},
        {"World", "a[x]", 0, nullptr, 0, "", "-"},
        {"World", "m_iObjectiveStatus[3]", 0, "World", 32, "objective_status", "3"},
        {"World", "Worldscript state", 0, "World", 70, "script_state", "-"},
        {"World", "m_fgametime", 0, nullptr, 0, "", "-"},
        {"Class0", "m_bType", 0, nullptr, 0, "", "-"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.label + " #" + std::to_string(c.occurrence));
        const FieldTable table = LookupTable(c.table);
        // Catches a mistyped table name. It would give an empty table, and a case that expects no
        // row would then pass for the wrong reason. Class0 is exempt, as it is meant to be empty.
        ASSERT_TRUE(!table.empty() || std::string_view(c.table) == "Class0");
        const FieldMatch match = FindFieldRow(table, c.label, c.occurrence);
        if (c.row_table == nullptr) {
            EXPECT_EQ(match.row, nullptr);
        } else {
            const FieldTable want = LookupTable(c.row_table);
            // Has to stop the case before the next line indexes `want`.
            ASSERT_LT(c.row, want.size());
            // Compares addresses, not labels, since two rows of one table can carry the same label
            // and only the address tells them apart.
            EXPECT_EQ(match.row, &want[c.row]) << (match.row != nullptr ? match.row->label : "none");
        }
        // Also checked on a miss, where the member has to be empty. The reverse does not hold: the
        // second "m_DayArrived" of GuestFields matches row 50 and still has an empty member.
        EXPECT_EQ(match.member, c.member);
        std::vector<std::uint32_t> indexes;
        (void)NormaliseLabel(c.label, &indexes);
        EXPECT_EQ(Joined(indexes), c.indexes);
    }
}

TEST(FieldLookupTest, EverySizeRecordFindsItsDroppedRow) {
    for (const NamedFieldTable& section : SectionFieldTables()) {
        SCOPED_TRACE(section.name);
        const FieldMatch match = FindFieldRow(section.table, "sizeof", 0);
        // These two sections have no "sizeof" row, so the label must find nothing in them.
        if (section.name == "EventManager" || section.name == "Weather") {
            EXPECT_EQ(match.row, nullptr);
            continue;
        }
        // An ASSERT, because the following line dereferences the row.
        ASSERT_EQ(match.row, &section.table[0]);
        EXPECT_EQ(match.row->kind, FieldKind::Dropped);
        EXPECT_EQ(match.member, "");
        // The row answers for one record only; a second "sizeof" in the same section finds none.
        EXPECT_EQ(FindFieldRow(section.table, "sizeof", 1).row, nullptr);
    }
}

// Each expected text is the normalised label, a tab and the joined indexes. Only digits between a
// closed pair of brackets count, so "a[12" and "a[x]" stay as they are, and "[[3]]" loses just its
// inner digits. Values wrap at 32 bits: 4294967295 is kept, while 4294967296 becomes 0.
TEST(FieldLookupTest, NormalisingWritesEveryDigitIndexAsBrackets) {
    const std::pair<const char*, const char*> cases[] = {
        {"Job[2].Hoarding[10].x", "Job[].Hoarding[].x\t2,10"},
        {"a[]", "a[]\t-"},
        {"a[x]", "a[x]\t-"},
        {"a[12", "a[12\t-"},
        {"a[12]", "a[]\t12"},
        {"Job[007].x", "Job[].x\t7"},
        {"[4294967295]", "[]\t4294967295"},
        {"[4294967296]", "[]\t0"},
        {"[[3]]", "[[]]\t3"},
        {"x[1][2]x[", "x[][]x[\t1,2"},
        {"", "\t-"},
    };
    for (const auto& [label, want] : cases) {
        std::vector<std::uint32_t> indexes;
        const std::string normalised = NormaliseLabel(label, &indexes);
        EXPECT_EQ(normalised + "\t" + Joined(indexes), want) << label;
        // The index list is optional, and leaving it out must not change the text.
        EXPECT_EQ(NormaliseLabel(label), normalised);
    }
}

TEST(FieldLookupTest, RandomLabelsNormaliseAsThePythonCopyDoes) {
    std::mt19937 random(20261216);
    // Lone brackets and digits are separate pieces, so neighbours can join into an index: "[", "7"
    // and "]" in a row read as "[7]".
    const std::string pieces[] = {"a", "m_x", ".", "[", "]", "[]", "0", "7", "[3]", "[12]", "_", "x"};
    std::string cases;
    std::vector<std::string> answers;
    for (int n = 0; n < 500; ++n) {
        std::string label;
        // Between 0 and 8 pieces. Zero gives an empty label, which is sent as an empty line.
        const int parts = static_cast<int>(random() % 9);
        for (int p = 0; p < parts; ++p) {
            if (random() % 6 == 0) {
                // A digit run of up to 12 digits, past 2^32 at times.
                label += "[";
                const int digits = 1 + static_cast<int>(random() % 12);
                for (int d = 0; d < digits; ++d) {
                    label += static_cast<char>('0' + random() % 10);
                }
                // About one run in four stays open, which tests that unclosed digits are left
                // alone, although a following "]" piece may still close it.
                if (random() % 4 != 0) {
                    label += "]";
                }
            } else {
                label += pieces[random() % std::size(pieces)];
            }
        }
        std::vector<std::uint32_t> indexes;
        const std::string normalised = NormaliseLabel(label, &indexes);
        // One label per line works because no piece contains a line break. Labels and answers are
        // added in the same order, so they pair up by position.
        cases += label + "\n";
        answers.push_back(normalised + "\t" + Joined(indexes));
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_MEMBER_PATHS, "labels"}, cases, answers, "label");
}

}  // namespace
}  // namespace tdm::convert
