// Every blob of the independent old-save emitter, read through the stream
// source: each gives exactly the groups and records of its log, or exactly
// its damage's error, keeping no partial object.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "save/oldsave/BlobLogs.h"
#include "save/oldsave/ObjectLayouts.h"
#include "save/oldsave/SectionLayouts.h"
#include "save/oldsave/StreamSource_internal.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using testing::BlobLog;
using testing::BlobNames;
using testing::LoggedGroup;
using testing::LoggedRecord;
using testing::ReadBlobLog;

// Blobs come in pairs: <name>.dat holds the bytes to read and <name>.log what reading them must
// give.
const std::filesystem::path kBlobs = std::filesystem::path(TDM_OLD_SAVES_DIR) / "blobs";

// Two lower-case digits per byte, high half first, so 0x0E gives "0e". An empty payload gives "-",
// and since ExpectGroup compares the result as text, the logs have to spell payloads the same way.
std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text.empty() ? "-" : text;
}

// What a blob of each kind holds, read as the section walk reads it.
struct BlobRead {
    // One group, or two for the kinds whose reader fills a pair of managers.
    std::vector<RecordGroup> sections;
    // Filled by the ObjectManager kind alone.
    std::vector<RecordGroup> objects;
};

// Picks the reader by the log's kind and returns its verdict. What was read before a failure stays
// in read, because ExpectBlob compares that part too.
bool ReadBlob(const std::string& kind, RecordSource& source, BlobRead& read) {
    using SectionRead = bool (*)(RecordSource&, RecordGroup&);
    // Holds the readers that need nothing but the source and one group. The kinds handled by name
    // below set a group name first, read objects as well, or fill two groups.
    static const std::map<std::string, SectionRead> kSingles = {
        {"WorldMap", ReadWorldMapSection},
        {"Path", ReadPathSection},
        {"Player", ReadPlayerSection},
        {"RepairManager", ReadRepairManagerSection},
        {"FeedbackManager", ReadFeedbackManagerSection},
        {"MessageHandler", ReadMessageHandlerSection},
        {"DUzodev", ReadDUzodevSection},
        {"CleaningManager", ReadCleaningManagerSection},
    };
    // Room for both groups is taken up front: the paired readers add a second group while first
    // still refers to the first one, and a reallocation would leave that reference dangling.
    read.sections.reserve(2);
    RecordGroup& first = read.sections.emplace_back();
    if (kind == "World") {
        first.name = "World";  // its class record ends the header
        return ReadWorldSection(source, first);
    }
    if (kind == "ObjectManager") {
        // The object reader takes the finished manager section as input, so it runs only when that
        // section was read; otherwise objects stays empty.
        return ReadObjectManagerSection(source, first) && ReadOldSaveObjects(source, first, read.objects);
    }
    if (kind == "FerryManager") {
        // The second group is made before the call, so it exists even when the first manager
        // fails. ExpectBlob then expects it to hold no records.
        return ReadFerryAndEventManagers(source, first, read.sections.emplace_back());
    }
    if (kind == "ConstructionManager") {
        return ReadConstructionAndWeather(source, first, read.sections.emplace_back());
    }
    const auto single = kSingles.find(kind);
    if (single == kSingles.end()) {
        ADD_FAILURE() << "unknown blob kind " << kind;
        return false;
    }
    return single->second(source, first);
}

// The size check has to be fatal, because the loop indexes both lists by the log's length. A fatal
// check ends this helper only; the caller goes on with its next group.
void ExpectGroup(const LoggedGroup& logged, const RecordGroup& group) {
    SCOPED_TRACE(logged.name);
    EXPECT_EQ(group.name, logged.name);
    EXPECT_EQ(group.offset, logged.offset);
    EXPECT_EQ(group.class_id, logged.class_id);
    EXPECT_EQ(group.base_index, logged.base_index);
    ASSERT_EQ(group.records.size(), logged.records.size());
    for (std::size_t i = 0; i < logged.records.size(); ++i) {
        const LoggedRecord& want = logged.records[i];
        const LabelledRecord& got = group.records[i];
        SCOPED_TRACE(want.label);
        // The first record that differs ends the comparison, so one shifted record does not report
        // every record after it.
        ASSERT_EQ(got.label, want.label) << "record " << i;
        ASSERT_EQ(got.record.offset, want.offset);
        ASSERT_EQ(static_cast<int>(got.record.tag), want.tag);
        ASSERT_EQ(got.record.count, want.count);
        ASSERT_EQ(Hex(got.record.Bytes()), want.payload);
    }
}

void ExpectBlob(const std::string& name) {
    SCOPED_TRACE(name);
    const BlobLog log = ReadBlobLog(kBlobs / (name + ".log"));
    const std::string text = test::ReadFileBytes(kBlobs / (name + ".dat"));
    // Declared before the reader and the groups, so the bytes outlive both.
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    ASSERT_FALSE(log.kind.empty());

    RecordReader reader(bytes);
    std::string error;
    StreamSource source(reader, error, bytes.size());
    BlobRead read;
    const bool ok = ReadBlob(log.kind, source, read);
    // Text and result are checked as a pair: a logged error demands exactly that text and false,
    // an empty one demands no text and true. A reader that fails without a message is caught here.
    EXPECT_EQ(error, log.error);
    EXPECT_EQ(ok, log.error.empty());
    if (ok) {
        EXPECT_EQ(source.Remaining(), 0u);  // every byte of the blob belongs to a record
    }

    // A section keeps what was read before a fault; one that never began is empty.
    ASSERT_LE(log.sections.size(), read.sections.size());
    // The log may list fewer sections than were made. If FerryManager fails in its first manager,
    // the log can have one section where read has two, and index 1 takes the else branch.
    for (std::size_t i = 0; i < read.sections.size(); ++i) {
        if (i < log.sections.size()) {
            ExpectGroup(log.sections[i], read.sections[i]);
        } else {
            EXPECT_TRUE(read.sections[i].records.empty());
        }
    }
    // Objects are whole or absent.
    ASSERT_EQ(read.objects.size(), log.objects.size());
    for (std::size_t i = 0; i < log.objects.size(); ++i) {
        ExpectGroup(log.objects[i], read.objects[i]);
    }
}

TEST(OldSaveBlobsTest, EveryBlobGivesItsLogRecordByRecord) {
    const std::vector<std::string> names = BlobNames(kBlobs);
    // The emitter writes every section, every class and every damage the
    // layouts name; a missing directory must not pass as an empty one.
    ASSERT_GE(names.size(), 80u);
    for (const std::string& name : names) {
        ExpectBlob(name);
    }
}

// Reads the logs alone. It guards the test above, which would still pass if the blobs for some
// class or damage were no longer there.
TEST(OldSaveBlobsTest, TheBlobsCoverEveryClassAndEveryDamage) {
    std::set<int> classes;
    std::set<std::string> errors;
    for (const std::string& name : BlobNames(kBlobs)) {
        const BlobLog log = ReadBlobLog(kBlobs / (name + ".log"));
        for (const LoggedGroup& object : log.objects) {
            classes.insert(object.class_id);
        }
        if (!log.error.empty()) {
            // Cuts the error after its first ": " only, so a message keeps its own colons:
            // "<prefix>: World.sizeof: expected uint, found int" is stored from "World.sizeof" on.
            errors.insert(log.error.substr(log.error.find(": ") + 2));
        }
    }
    // Class ids start at 1 and kLastObjectClass is included.
    for (int id = 1; id <= kLastObjectClass; ++id) {
        EXPECT_TRUE(classes.count(id)) << "class " << id;
    }
    // Whole messages are looked up, so rewording an error means changing the logs and this list
    // together.
    for (const char* error : {
             "unrecognized record tag 14",
             "truncated record count",
             "negative record count",
             "truncated record payload",
             "World.sizeof: expected uint, found int",
             "FerryManager.Boat[1].GuestType: expected 20 items, found 19",
             "FerryManager.Current It: cursor past the schedule",
             "WorldMap.m_usZOffset: expected word, found dword",
             "ConstructionManager.Job[1].m_NumHoardings: negative count",
             "FerryManager.List size: count 4294967295 exceeds the remaining records",
             "MessageHandler.class: expected class MessageHandler",
             "Object.Object type: unsupported type 0",
             "Object.Object type: unsupported type 3",
             "Object.Object type: unsupported type 21",
             "ObjectManager.counts: object counts exceed the input",
             "Furniture.Plate: plate count differs from the chair count",
             "Vehicle.m_eVehicleType: expected uint, found float",
             "GuestObject.m_EventID: missing record",
         }) {
        EXPECT_TRUE(errors.count(error)) << error;
    }
}

}  // namespace
}  // namespace tdm::convert
