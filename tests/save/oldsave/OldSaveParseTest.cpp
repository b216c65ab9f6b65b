// Whole saves: the header, the section walk, the object checks and the
// reports, on inline streams and on the emitter's saves.
#include "save/oldsave/OldSaveParse.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "save/oldsave/OldSaveChecks.h"
#include "save/oldsave/OldSaveReports.h"
#include "save/oldsave/StreamBuilder.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using testing::StreamBuilder;

const std::filesystem::path kSaves = std::filesystem::path(TDM_OLD_SAVES_DIR);

// The twelve header records, with record `replaced` written as a word record
// instead (12: none), and the stream cut after `kept` records.
std::vector<std::uint8_t> Header(int replaced = 12, int kept = 12, std::string_view title = "A\\\xe9") {
    StreamBuilder stream;
    for (int i = 0; i < kept; ++i) {
        // A word record is none of the twelve expected types, so it is a mismatch at whichever
        // index it lands. The records before it are unchanged, and so is the offset at which it
        // starts.
        if (i == replaced) {
            stream.Value(RecordTag::Word, 7);
            continue;
        }
        switch (i) {
            case 0: stream.Class("Class name : Binary Serial Stream"); break;
            case 1: stream.Class("Lidoria Save"); break;
            // The version is given as raw float bits, which the quick report below prints as 1.6.
            case 2: stream.Value(RecordTag::Float, 0x3FCCCCCDu); break;
            // Negative on purpose: the header reads saved_at as unsigned, so -5 comes back as
            // 4294967296 - 5 = 4294967291.
            case 3: stream.Int(-5); break;
            case 4: stream.Int(3); break;
            case 5: stream.Int(17); break;
            case 6: stream.Float(0.5f); break;
            case 7: stream.Float(-2.25f); break;
            case 8: stream.Int(40); break;
            case 9: stream.Text(RecordTag::String, title); break;
            case 10: stream.Bool(false); break;
            case 11: stream.Class("World"); break;
        }
    }
    return stream.Bytes();
}

// Each of the twelve positions is tried twice, once with the stream ending just before the record
// and once with a record of the wrong type there. The two failures have different messages but
// share one offset, and the two label arrays must stay in the order in which Header writes its
// records.
TEST(OldSaveParseTest, EachHeaderRecordIsRefusedAtItsOffsetWithItsLabel) {
    const char* labels[] = {"Binary Serial Stream", "Lidoria Save", "version", "saved_at", "scenario", "day",
                            "day_time", "cash",                 "guests",       "title",   "sandbox",  "World"};
    const char* types[] = {"class", "class", "float", "int", "int", "int", "float", "float", "int", "string", "bool",
                           "class"};
    const std::vector<std::uint8_t> whole = Header();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(labels[i]);
        std::vector<std::uint8_t> bytes = Header(12, i);
        // A stream of the first i records ends where record i would begin, so its length is the
        // offset expected in both messages.
        const std::size_t at = bytes.size();
        RecordReader cut(bytes);
        OldSaveHeader header;
        std::string error;
        EXPECT_FALSE(ReadOldSaveHeader(cut, header, error));
        EXPECT_EQ(error, "offset " + std::to_string(at) + ": missing " + labels[i]);

        bytes = Header(i);
        RecordReader wrong(bytes);
        EXPECT_FALSE(ReadOldSaveHeader(wrong, header, error));
        EXPECT_EQ(error, "offset " + std::to_string(at) + ": " + labels[i] + ": expected " + types[i]);
        EXPECT_EQ(header.world_offset, 0u);  // nothing is filled before all twelve pass
    }
    RecordReader reader(whole);
    OldSaveHeader header;
    std::string error;
    ASSERT_TRUE(ReadOldSaveHeader(reader, header, error)) << error;
    // The reader stops right after the twelfth record, so the same reader can go on with the body.
    EXPECT_EQ(reader.offset, whole.size());
    EXPECT_EQ(header.saved_at, 4294967291u);
    EXPECT_EQ(header.scenario, 3);
    EXPECT_EQ(header.day, 17);
    EXPECT_EQ(header.day_time, 0.5f);
    EXPECT_EQ(header.cash, -2.25f);
    EXPECT_EQ(header.guests, 40);
    // The title counts bytes: 'A', a backslash and 0xE9 make three.
    EXPECT_EQ(header.title.count, 3u);
    EXPECT_FALSE(header.sandbox);
    // The World record is the last ten bytes of the header, and world_offset points at its start,
    // not past it.
    EXPECT_EQ(header.world_offset, whole.size() - 10);
}

// The World record counts as part of the body: with the three records added here it makes 4, one
// class, one float and two uints. It starts 25 bytes before the end, its own 10 plus 15 for those
// three. In the title the backslash and the byte 0xE9 are printed as hex escapes, while 'A' stays
// as it is.
TEST(OldSaveParseTest, TheQuickReportCountsTheBodyAndEscapesTheTitle) {
    std::vector<std::uint8_t> bytes = Header();
    const StreamBuilder body = StreamBuilder().Uint(1).Float(2.0f).Uint(3);
    bytes.insert(bytes.end(), body.Bytes().begin(), body.Bytes().end());
    std::string report;
    std::string error;
    ASSERT_TRUE(DescribeOldSave(bytes, report, error)) << error;
    EXPECT_EQ(report,
              "version   1.6\n"
              "saved_at  4294967291\n"
              "scenario  3\n"
              "day       17\n"
              "day_time  0.5 (0x3f000000)\n"
              "cash      -2.25 (0xc0100000)\n"
              "guests    40\n"
              "title     \"A\\x5c\\xe9\"\n"
              "sandbox   no\n"
              "world at  " + std::to_string(bytes.size() - 25) + ", 4 body records, " + std::to_string(bytes.size()) +
                  " bytes\n"
              "  class    1\n"
              "  float    1\n"
              "  uint     2\n");
    // A malformed body record fails the report although the header is fine.
    bytes.push_back(14);
    EXPECT_FALSE(DescribeOldSave(bytes, report, error));
    EXPECT_EQ(error, "offset " + std::to_string(bytes.size() - 1) + ": unrecognized record tag 14");
}

// A missing or malformed expectation makes parse throw, so it cannot pass for an empty one.
nlohmann::json ReadExpectation(const std::string& name) {
    std::ifstream in(kSaves / "expect" / (name + ".json"));
    return nlohmann::json::parse(in);
}

std::vector<std::uint8_t> ReadSave(const std::string& name) {
    const std::string text = test::ReadFileBytes(kSaves / "saves" / (name + ".dat"));
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Driven by the files: each expectation names, by its stem, the save to parse. It holds either an
// "error" text or the sections as name, offset and record count, the object total, a pair of
// totals per class, the problems and some header values. A new case needs a file in both
// directories and no code here.
TEST(OldSaveParseTest, WholeSavesGiveTheirSectionsObjectsAndChecks) {
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSaves / "expect")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const nlohmann::json expect = ReadExpectation(name);
        const std::vector<std::uint8_t> bytes = ReadSave(name);
        OldSave save;
        std::string error;
        const bool ok = ParseOldSave(bytes, save, error);
        ++seen;
        if (expect.contains("error")) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, expect["error"].get<std::string>());
            EXPECT_TRUE(save.sections.empty());
            EXPECT_TRUE(save.objects.empty());
            continue;
        }
        ASSERT_TRUE(ok) << error;
        // This has to stop the test on a mismatch, since the loop uses the same index for both
        // lists.
        ASSERT_EQ(save.sections.size(), expect["sections"].size());
        for (std::size_t i = 0; i < save.sections.size(); ++i) {
            const nlohmann::json& section = expect["sections"][i];
            EXPECT_EQ(save.sections[i].name, section[0].get<std::string>());
            EXPECT_EQ(save.sections[i].offset, section[1].get<std::uint64_t>());
            EXPECT_EQ(save.sections[i].records.size(), section[2].get<std::size_t>());
            // Compared by address: the result must be the element inside save.sections. Two
            // sections of one name would fail here, because a single lookup cannot return both.
            EXPECT_EQ(save.FindSection(save.sections[i].name), &save.sections[i]);
        }
        EXPECT_EQ(save.objects.size(), expect["objects"].get<std::size_t>());
        // Per class name, the number of objects and the sum of their records: two objects with 4
        // and 6 records give {2, 10}. Equal map sizes, with each name then found in the
        // expectation, mean that the sets of classes match.
        std::map<std::string, std::pair<std::size_t, std::size_t>> classes;
        for (const RecordGroup& object : save.objects) {
            ++classes[object.name].first;
            classes[object.name].second += object.records.size();
        }
        EXPECT_EQ(classes.size(), expect["classes"].size());
        for (const auto& [name, sizes] : classes) {
            EXPECT_EQ(sizes.first, expect["classes"].at(name)[0].get<std::size_t>()) << name;
            EXPECT_EQ(sizes.second, expect["classes"].at(name)[1].get<std::size_t>()) << name;
        }
        // Problems among the objects do not make the parse fail; they are listed separately, and
        // their order counts in this comparison.
        EXPECT_EQ(CheckOldSaveObjects(save), expect["problems"].get<std::vector<std::string>>());
        EXPECT_EQ(save.header.world_offset, expect["sections"][0][1].get<std::uint64_t>());
        EXPECT_EQ(save.header.guests, expect["header"]["guests"].get<int>());
        // Comparing bits asks for the exact stored float, and would tell -0.0 from 0.0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(save.header.cash), expect["header"]["cash_bits"].get<std::uint32_t>());
    }
    // Keeps the test from passing when the directory holds few expectations or none.
    EXPECT_GE(seen, 19u);
}

TEST(OldSaveParseTest, AReusedSaveIsEmptiedFirstAndStaysEmptyAfterAFailure) {
    const std::vector<std::uint8_t> good = ReadSave("consistent");
    const std::vector<std::uint8_t> bad = ReadSave("record_after_weather");
    OldSave save;
    std::string error;
    ASSERT_TRUE(ParseOldSave(good, save, error)) << error;
    EXPECT_EQ(save.sections.size(), kOldSaveSections);
    EXPECT_EQ(save.objects.size(), 7u);
    // A dummy owner, set so that the failing parse has something to release; the check for null
    // below would otherwise prove nothing.
    save.keep_alive = std::make_shared<int>(1);
    EXPECT_FALSE(ParseOldSave(bad, save, error));
    EXPECT_TRUE(save.sections.empty());
    EXPECT_TRUE(save.objects.empty());
    EXPECT_EQ(save.keep_alive, nullptr);
    EXPECT_EQ(save.FindSection("World"), nullptr);
}

TEST(OldSaveParseTest, ObjectChecksResolveReferencesToTheFirstOwnerOfAnId) {
    // Two guests with id 12, a table owned by the first, queues of -1 and 12.
    const auto record = [](std::string_view label, std::int32_t value) {
        // Static, so the bytes outlive the call and a record that points into them stays valid.
        // When the outer vector grows, the inner ones are moved and their buffers stay where they
        // are.
        static std::vector<std::vector<std::uint8_t>> store;
        store.push_back(StreamBuilder().Int(value).Bytes());
        RecordReader reader(store.back());
        StreamRecord r;
        std::string error;
        EXPECT_TRUE(reader.Next(r, error));
        return LabelledRecord{label, r};
    };
    OldSave save;
    RecordGroup& manager = save.sections.emplace_back();
    manager.name = "ObjectManager";
    // All eight records share one label, and their values add no line to the problems expected
    // below.
    for (const std::int32_t value : {0, 3, 0, 2, 1, 0, 13, 0}) {
        manager.records.push_back(record("field", value));
    }
    const auto object = [&](std::string name, std::uint8_t class_id, std::int32_t id) -> RecordGroup& {
        RecordGroup& group = save.objects.emplace_back();
        group.name = std::move(name);
        group.class_id = class_id;
        group.records.push_back(record("m_dwID", id));
        return group;
    };
    // Room for all three objects up front keeps the references returned by object() valid while
    // more are added. A fourth object would need a larger reserve if an earlier reference is still
    // in use.
    save.objects.reserve(3);
    object("GuestObject", 3, 12);
    object("GuestObject", 3, 12).records.push_back(record("m_dwOwner", 12));
    RecordGroup& table = object("Furniture", 5, 0);
    table.records.push_back(record("m_dwOwner", 12));
    table.records.push_back(record("queue.m_qlQueue[0]", -1));
    table.records.push_back(record("queue.m_qlQueue[1]", 12));
    table.records.push_back(record("queue.m_dwOwner", 0));
    // The second guest repeats id 12, which gives the first line. The table's owner 12 resolves to
    // the first guest, which is the wrong class and gives the second. The second guest's own
    // owner, the queue entries -1 and 12 and the queue's owner 0 add nothing.
    EXPECT_EQ(CheckOldSaveObjects(save), (std::vector<std::string>{
                                             "duplicate object id 12",
                                             "Furniture.m_dwOwner: object 12 is a GuestObject, not a BuildingObject",
                                         }));
    // Clearing the sections also ends the group that manager refers to, so it must not be used
    // from here on. The objects stay as they were, yet the missing section is now the one problem
    // reported.
    save.sections.clear();
    EXPECT_EQ(CheckOldSaveObjects(save), std::vector<std::string>{"no ObjectManager section"});
}

}  // namespace
}  // namespace tdm::convert
