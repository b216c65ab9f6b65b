// A save document read back as old-save records: the fixture saves converted
// into the world tests' pack and read back, compared with their parse; the
// record view's answers on small inline documents.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/SchemaSet.h"
#include "save/SaveOrigin.h"
#include "save/oldsave/JsonSource.h"
#include "save/oldsave/LoadSaveAsRecords.h"
#include "save/oldsave/OldSaveConversion.h"
#include "save/oldsave/OldSaveFile.h"
#include "save/oldsave/OldSaveParse.h"

namespace tdm::convert {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

const std::filesystem::path kRoundTripSaves = std::filesystem::path(TDM_OLD_SAVES_DIR) / "saves";
const std::filesystem::path kRoundTripExpect = std::filesystem::path(TDM_OLD_SAVES_DIR) / "expect";
const std::filesystem::path kRoundTripPack = TDM_WORLD_PACK_DIR;

json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

const json_schema::Registry& Schemas() {
    const json_schema::Registry* schemas = nullptr;
    std::string error;
    if (!json_schema::EmbeddedSchemaRegistry(schemas, error)) {
        ADD_FAILURE() << error;
    }
    return *schemas;
}

struct RoundTrip {
    std::vector<std::uint8_t> bytes;
    OldSave parsed;
    save::SaveOrigin origin;
    json catalog;
    ordered_json document;
};

void Convert(const std::string& name, RoundTrip& trip) {
    std::string error;
    ASSERT_TRUE(
        ReadFileBytes((kRoundTripSaves / (name + ".dat")).string(), kOldSaveByteLimit, trip.bytes, error))
        << error;
    ASSERT_TRUE(ParseOldSave(trip.bytes, trip.parsed, error)) << error;
    trip.origin.source_file = name + ".dat";
    ASSERT_TRUE(ConvertOldSave(trip.bytes, kRoundTripPack, trip.origin, trip.document, error)) << error;
    trip.catalog = ReadJson(kRoundTripPack / "catalog" / "index.json");
    ASSERT_TRUE(trip.catalog.is_object());
}

// The records of `save` that differ from `other`'s at the same place, as
// [what, group index, record index, label]; every group and record count
// must agree.
json DifferingRecords(const OldSave& save, const OldSave& other) {
    json changes = json::array();
    const auto compare = [&changes](const char* what, const std::vector<RecordGroup>& mine,
                                    const std::vector<RecordGroup>& theirs) {
        EXPECT_EQ(mine.size(), theirs.size()) << what;
        for (std::size_t g = 0; g < mine.size() && g < theirs.size(); ++g) {
            const RecordGroup& a = mine[g];
            const RecordGroup& b = theirs[g];
            EXPECT_EQ(a.name, b.name) << what << " " << g;
            EXPECT_EQ(a.class_id, b.class_id) << a.name;
            EXPECT_EQ(a.base_index, b.base_index) << a.name;
            EXPECT_EQ(a.records.size(), b.records.size()) << a.name;
            for (std::size_t r = 0; r < a.records.size() && r < b.records.size(); ++r) {
                const LabelledRecord& x = a.records[r];
                const LabelledRecord& y = b.records[r];
                EXPECT_EQ(x.label, y.label) << a.name << " " << r;
                const bool same = x.record.tag == y.record.tag && x.record.count == y.record.count &&
                                  std::equal(x.record.payload.begin(), x.record.payload.end(),
                                             y.record.payload.begin(), y.record.payload.end());
                if (!same) {
                    changes.push_back({what, g, r, std::string(x.label)});
                }
            }
        }
    };
    compare("section", save.sections, other.sections);
    compare("object", save.objects, other.objects);
    return changes;
}

// A converted fixture resort read back through its document: equal to the
// parse but for the records the emitter lists, and converted again into the
// same document. The document is freed before any payload is compared.
TEST(LoadSaveAsRecordsTest, FixtureResortsSurviveTheRoundTrip) {
    for (const char* name : {"empty", "beach", "crowd", "variant"}) {
        SCOPED_TRACE(name);
        RoundTrip trip;
        Convert(name, trip);
        if (HasFatalFailure()) {
            return;
        }
        OldSave reread;
        std::vector<std::string> problems;
        std::string error;
        {
            const auto document = std::make_unique<json>(trip.document);
            ASSERT_TRUE(LoadSaveAsRecords(*document, trip.catalog, trip.origin, Schemas(), reread, problems,
                                          error, 128))
                << error;
        }
        EXPECT_EQ(reread.sections.size(), 14u);
        const json expect = ReadJson(kRoundTripExpect / (std::string(name) + ".json"));
        const json listed = expect.value("round_trip_changes", json::array());
        EXPECT_EQ(DifferingRecords(trip.parsed, reread), listed);
        if (std::string(name) == "variant") {
            EXPECT_GT(listed.size(), 10u);  // the variant differs, and the list says where
        }
        EXPECT_EQ(reread.header.scenario, trip.parsed.header.scenario);
        EXPECT_EQ(reread.header.guests, trip.parsed.header.guests);
        EXPECT_EQ(reread.header.day, trip.parsed.header.day);
        EXPECT_EQ(reread.header.sandbox, trip.parsed.header.sandbox);
        EXPECT_EQ(reread.header.saved_at, trip.parsed.header.saved_at);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reread.header.cash),
                  std::bit_cast<std::uint32_t>(trip.parsed.header.cash));
        ordered_json again;
        ASSERT_TRUE(RecordsToDocument(reread, trip.catalog, trip.origin, again, error)) << error;
        EXPECT_TRUE(again == trip.document);
        EXPECT_EQ(again.dump(), trip.document.dump());
    }
}

}  // namespace
}  // namespace tdm::convert
