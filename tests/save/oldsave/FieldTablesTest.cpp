// The field tables against the records the layouts give: every label of the
// emitter's beach save and of every blob finds a row, and every row of every
// table is met by some record of the beach save (rows inside nested tables
// through their Nested rows).
#include "save/oldsave/ObjectFieldTables.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "save/oldsave/BlobLogs.h"
#include "save/oldsave/FieldLookup.h"
#include "save/oldsave/ObjectLayouts.h"
#include "save/oldsave/OldSaveParse.h"
#include "save/oldsave/SectionFieldTables.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

const std::filesystem::path kFieldTableFixtures = std::filesystem::path(TDM_OLD_SAVES_DIR);

// All 34 tables by their own names.
std::vector<NamedFieldTable> AllTables() {
    std::vector<NamedFieldTable> tables;
    for (const NamedFieldTable& section : SectionFieldTables()) {
        tables.push_back(section);
    }
    for (const NamedFieldTable& object : ObjectFieldTables()) {
        tables.push_back(object);
    }
    return tables;
}

// "WorldFields", "BaseFields", ... for a row; the tables' own names except
// that the section tables are named by their sections.
std::string TableOf(const FieldRow* row) {
    for (const NamedFieldTable& entry : AllTables()) {
        if (row >= entry.table.data() && row < entry.table.data() + entry.table.size()) {
            const bool section = !FindNamedFieldTable(SectionFieldTables(), entry.name).empty();
            return std::string(entry.name) + (section ? "Fields" : "");
        }
    }
    return "?";
}

std::string RowName(const FieldRow* row) {
    return TableOf(row) + " \"" + row->label + "\"";
}

bool Holds(FieldTable table, const FieldRow* row) {
    return row >= table.data() && row < table.data() + table.size();
}

// Marks `found` (looked up with `label` in `table`) and every Nested row the
// lookup went through: when the row is not in the table itself it came
// through the first Nested row whose prefix begins the normalised label.
void MarkPath(FieldTable table, std::string_view normalised, const FieldRow* found,
              std::set<const FieldRow*>& met) {
    if (Holds(table, found)) {
        met.insert(found);
        return;
    }
    for (const FieldRow& row : table) {
        if (row.kind == FieldKind::Nested && normalised.starts_with(row.label)) {
            met.insert(&row);
            MarkPath(row.nested, normalised.substr(std::string_view(row.label).size()), found, met);
            return;
        }
    }
    ADD_FAILURE() << RowName(found) << " was found outside " << normalised;
}

// Looks every label of a run up as the section converter does (occurrences
// counted from 0 for the run) and marks what it meets. Returns the labels
// that found no row.
std::vector<std::string> LookUpRun(const std::vector<std::string>& labels, FieldTable table,
                                   std::set<const FieldRow*>& met) {
    std::vector<std::string> missing;
    std::unordered_map<std::string, std::uint32_t> seen;
    for (const std::string& label : labels) {
        const FieldMatch match = FindFieldRow(table, label, seen[label]++);
        if (match.row == nullptr) {
            missing.push_back(label);
            continue;
        }
        MarkPath(table, NormaliseLabel(label), match.row, met);
    }
    return missing;
}

// The three runs of an object group: its opening records, its class records
// and the shared tail, each with its table (the props' tail opens with
// "m_bGridW", the movers' does not).
std::vector<std::string> LookUpObject(int class_id, std::size_t base_index,
                                      const std::vector<std::string>& labels,
                                      std::set<const FieldRow*>& met) {
    const auto run = [&](std::size_t from, std::size_t to) {
        return std::vector<std::string>(labels.begin() + static_cast<std::ptrdiff_t>(from),
                                        labels.begin() + static_cast<std::ptrdiff_t>(to));
    };
    EXPECT_GE(base_index, 2u);
    EXPECT_LT(base_index, labels.size());
    std::vector<std::string> missing = LookUpRun(run(0, 2), ObjectHeaderFields(), met);
    for (const std::string& label :
         LookUpRun(run(2, base_index), ObjectClassFieldTables()[static_cast<std::size_t>(class_id)], met)) {
        missing.push_back(label);
    }
    for (const std::string& label :
         LookUpRun(run(base_index, labels.size()),
                   labels[base_index] == "m_bGridW" ? StaticFields() : MovingFields(), met)) {
        missing.push_back(label);
    }
    return missing;
}

std::vector<std::string> LabelsOf(const RecordGroup& group) {
    std::vector<std::string> labels;
    for (const LabelledRecord& record : group.records) {
        labels.emplace_back(std::string_view(record.label));
    }
    return labels;
}

TEST(FieldTablesTest, EachTableHasTheRowsOfItsLayout) {
    const std::map<std::string, std::size_t> rows = {
        {"World", 71},
        {"ObjectManager", 8},
        {"Player", 3},
        {"DUzodev", 19},
        {"RepairManager", 23},
        {"CleaningManager", 12},
        {"EventManager", 7},
        {"Weather", 29},
        {"FerryManager", 23},
        {"FeedbackManager", 25},
        {"MessageHandler", 10},
        {"ConstructionManager", 29},
        {"SceneryFields", 22},
        {"BuildingFields", 126},
        {"GuestFields", 77},
        {"VehicleFields", 50},
        {"TableFields", 18},
        {"ServiceFields", 2},
        {"LifeguardFields", 31},
        {"MechanicFields", 20},
        {"RepFields", 24},
        {"BuilderFields", 22},
        {"CleanerFields", 23},
        {"SecurityFields", 33},
        {"SharkFields", 7},
        {"PerformerFields", 11},
        {"ObjectHeaderFields", 2},
        {"StaticFields", 9},
        {"MovingFields", 44},
        {"BaseFields", 17},
        {"SpriteFields", 10},
        {"PathFields", 13},
        {"StaffFields", 27},
        {"AttachedSpriteFields", 2},
    };
    ASSERT_EQ(rows.size(), 34u);
    const std::vector<NamedFieldTable> tables = AllTables();
    ASSERT_EQ(tables.size(), 34u);
    for (const NamedFieldTable& table : tables) {
        const auto want = rows.find(std::string(table.name));
        ASSERT_NE(want, rows.end()) << table.name;
        EXPECT_EQ(table.table.size(), want->second) << table.name;
    }
}

TEST(FieldTablesTest, TheDirectoriesListTheirTablesInOrder) {
    const char* sections[] = {"World",         "ObjectManager",   "Player",         "DUzodev",
                              "RepairManager", "CleaningManager", "EventManager",   "Weather",
                              "FerryManager",  "FeedbackManager", "MessageHandler", "ConstructionManager"};
    const char* places[] = {"world",
                            "managers.objects",
                            "player",
                            "view",
                            "managers.repair",
                            "managers.cleaning",
                            "managers.events",
                            "managers.weather",
                            "managers.ferry",
                            "managers.feedback",
                            "managers.messages",
                            "managers.construction"};
    ASSERT_EQ(SectionFieldTables().size(), 12u);
    ASSERT_EQ(SectionPlaces().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(SectionFieldTables()[i].name, sections[i]);
        EXPECT_EQ(SectionPlaces()[i].section, sections[i]);
        EXPECT_EQ(SectionPlaces()[i].place, places[i]);
    }
    EXPECT_TRUE(FindNamedFieldTable(SectionFieldTables(), "WorldMap").empty());
    EXPECT_TRUE(FindNamedFieldTable(SectionFieldTables(), "Path").empty());
    EXPECT_TRUE(FindNamedFieldTable(SectionFieldTables(), "world").empty());

    const char* classes[] = {nullptr,           "SceneryFields",   "BuildingFields",  "GuestFields",
                             "VehicleFields",   "TableFields",     "ServiceFields",   "LifeguardFields",
                             "MechanicFields",  "RepFields",       "BuilderFields",   "CleanerFields",
                             "SecurityFields",  "SharkFields",     "PerformerFields", "PerformerFields",
                             "PerformerFields", "PerformerFields", "PerformerFields", "ServiceFields",
                             "PerformerFields"};
    ASSERT_EQ(ObjectClassFieldTables().size(), 21u);
    EXPECT_TRUE(ObjectClassFieldTables()[0].empty());
    for (std::size_t id = 1; id < 21; ++id) {
        const FieldTable want = FindNamedFieldTable(ObjectFieldTables(), classes[id]);
        ASSERT_FALSE(want.empty()) << classes[id];
        EXPECT_EQ(ObjectClassFieldTables()[id].data(), want.data()) << "class " << id;
        EXPECT_EQ(ObjectClassFieldTables()[id].size(), want.size()) << "class " << id;
    }
    EXPECT_EQ(ObjectHeaderFields().data(),
              FindNamedFieldTable(ObjectFieldTables(), "ObjectHeaderFields").data());
    EXPECT_EQ(StaticFields().data(), FindNamedFieldTable(ObjectFieldTables(), "StaticFields").data());
    EXPECT_EQ(MovingFields().data(), FindNamedFieldTable(ObjectFieldTables(), "MovingFields").data());
}

// The form every row must have, whatever its table: a member exactly where a
// value is written, a nested table exactly for Nested rows, an enumeration
// exactly for Enum rows, include rows last.
TEST(FieldTablesTest, EveryRowHasTheFormOfItsKind) {
    for (const NamedFieldTable& table : AllTables()) {
        for (std::size_t i = 0; i < table.table.size(); ++i) {
            const FieldRow& row = table.table[i];
            SCOPED_TRACE(std::string(table.name) + " row " + std::to_string(i) + " " + row.label);
            ASSERT_NE(row.label, nullptr);
            const bool memberless = row.kind == FieldKind::Dropped || row.kind == FieldKind::Special;
            // ConstructionManager's builder count is a Special row that names
            // the list its handler starts.
            if (!(table.name == "ConstructionManager" &&
                  std::string_view(row.label) == "m_NumberOfBuilders")) {
                EXPECT_EQ(row.member == nullptr, memberless);
            }
            EXPECT_LE(static_cast<int>(row.kind), static_cast<int>(FieldKind::Special));
            EXPECT_EQ(row.kind == FieldKind::Nested, !row.nested.empty());
            EXPECT_EQ(row.kind == FieldKind::Enum, row.enumeration != 0);
            EXPECT_LE(row.enumeration, 8);
            if (row.kind == FieldKind::Nested) {
                const std::string_view label = row.label;
                if (label.empty()) {
                    EXPECT_EQ(std::string_view(row.member), "");
                    EXPECT_EQ(i + 1, table.table.size());
                } else {
                    EXPECT_TRUE(label.ends_with("."));
                }
            }
        }
    }
}

TEST(FieldTablesTest, EveryLabelOfTheBeachSaveFindsARowAndMeetsEveryRow) {
    const std::string text = test::ReadFileBytes(kFieldTableFixtures / "saves" / "beach.dat");
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    OldSave save;
    std::string error;
    ASSERT_TRUE(ParseOldSave(bytes, save, error)) << error;

    std::set<const FieldRow*> met;
    std::vector<std::string> missing;
    std::size_t sections = 0;
    for (const RecordGroup& section : save.sections) {
        const FieldTable table = FindNamedFieldTable(SectionFieldTables(), section.name);
        if (table.empty()) {
            EXPECT_TRUE(section.name == "WorldMap" || section.name == "Path") << section.name;
            continue;
        }
        ++sections;
        for (const std::string& label : LookUpRun(LabelsOf(section), table, met)) {
            missing.push_back(section.name + "." + label);
        }
    }
    EXPECT_EQ(sections, 12u);
    std::set<int> classes;
    for (const RecordGroup& object : save.objects) {
        classes.insert(object.class_id);
        for (const std::string& label :
             LookUpObject(object.class_id, object.base_index, LabelsOf(object), met)) {
            missing.push_back(object.name + "." + label);
        }
    }
    EXPECT_EQ(classes.size(), 20u);
    EXPECT_EQ(missing, std::vector<std::string>{});

    // The beach save carries both spellings the layouts know (a feedback
    // entry's two texts, the performers' two names of their flag), so no row
    // is left over.
    std::set<std::string> unmet;
    for (const NamedFieldTable& table : AllTables()) {
        for (const FieldRow& row : table.table) {
            if (!met.count(&row)) {
                unmet.insert(RowName(&row));
            }
        }
    }
    EXPECT_EQ(unmet, std::set<std::string>{});
}

TEST(FieldTablesTest, EveryLabelOfEveryBlobFindsARow) {
    const std::filesystem::path blobs = kFieldTableFixtures / "blobs";
    const std::vector<std::string> names = testing::BlobNames(blobs);
    ASSERT_GE(names.size(), 80u);
    std::set<const FieldRow*> met;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const testing::BlobLog log = testing::ReadBlobLog(blobs / (name + ".log"));
        const auto labels = [](const testing::LoggedGroup& group) {
            std::vector<std::string> out;
            for (const testing::LoggedRecord& record : group.records) {
                out.push_back(record.label);
            }
            return out;
        };
        for (const testing::LoggedGroup& section : log.sections) {
            const FieldTable table = FindNamedFieldTable(SectionFieldTables(), section.name);
            if (section.name != "WorldMap" && section.name != "Path") {
                ASSERT_FALSE(table.empty()) << section.name;
                EXPECT_EQ(LookUpRun(labels(section), table, met), std::vector<std::string>{}) << section.name;
            }
        }
        for (const testing::LoggedGroup& object : log.objects) {
            // A type byte that contradicts its group is the object checks'
            // concern; the conversion never sees it.
            if (ObjectClassName(static_cast<std::uint8_t>(object.class_id)) != object.name) {
                EXPECT_EQ(name, "building_type_5");
                continue;
            }
            EXPECT_EQ(LookUpObject(object.class_id, object.base_index, labels(object), met),
                      std::vector<std::string>{})
                << object.name << " at " << object.offset;
        }
    }
}

}  // namespace
}  // namespace tdm::convert
