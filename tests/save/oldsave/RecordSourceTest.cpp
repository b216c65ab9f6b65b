// The record source over the binary stream and the table-driven reads.
#include "save/oldsave/StreamSource_internal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "save/oldsave/RecordGroup.h"
#include "save/oldsave/RecordReading.h"
#include "save/oldsave/StreamBuilder.h"

namespace tdm::convert {
namespace {

using testing::StreamBuilder;

// A source over a stream the test keeps.
struct Source {
    explicit Source(const StreamBuilder& builder)
        : bytes(builder.Bytes()), reader(bytes), source(reader, error, bytes.size()) {}
    std::vector<std::uint8_t> bytes;
    std::string error;
    RecordReader reader;
    StreamSource source;
};

RecordGroup Named(std::string name) {
    RecordGroup group;
    group.name = std::move(name);
    return group;
}

constexpr RecordTag kBool = RecordTag::Bool;
constexpr RecordTag kInt = RecordTag::Int;
constexpr RecordTag kUint = RecordTag::Uint;

TEST(RecordSourceTest, LookAheadsMatchWholeTagRunsAndConsumeNothing) {
    Source s(StreamBuilder().Bool(true).Int(1).Uint(2).Int(3).Bool(false));
    RecordGroup group = Named("Furniture");
    const struct {
        const char* name;
        std::vector<RecordTag> tags;
        bool has;
    } cases[] = {
        {"a chair's five tags over the waiter block", {kBool, kInt, kUint, kUint, kBool}, false},
        {"the waiter block's own tags", {kBool, kInt, kUint, kInt, kBool}, true},
        {"its first three", {kBool, kInt, kUint}, true},
        {"nothing", {}, true},
        {"one record past the end", {kBool, kInt, kUint, kInt, kBool, kBool}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.source.HasRecord(group, "Chair[0].ChairSeated", c.tags), c.has);
        EXPECT_EQ(s.source.Offset(), 0u);
        EXPECT_EQ(s.error, "");
        EXPECT_TRUE(group.records.empty());
    }
    // A look-ahead over malformed bytes is false and reports nothing either.
    Source bad(StreamBuilder().Raw({14}));
    const RecordTag one[] = {kBool};
    EXPECT_FALSE(bad.source.HasRecord(group, "x", one));
    EXPECT_EQ(bad.error, "");
}

TEST(RecordSourceTest, RecordsAreAcceptedOnTagAndCountAloneAndNamedByGroupAndLabelWhenRefused) {
    StreamBuilder stream;
    stream.Int(7).Record(RecordTag::IntArray, {1, 0, 0, 0, 2, 0, 0, 0}).Record(RecordTag::String, {}).Int(-1);
    Source s(stream);
    RecordGroup group = Named("World");
    StreamRecord out;
    EXPECT_FALSE(ReadOneRecord(s.source, group, "sizeof", kUint, 1));
    EXPECT_EQ(s.error, "offset 0: World.sizeof: expected uint, found int");
    EXPECT_TRUE(group.records.empty());

    Source t(stream);
    ASSERT_TRUE(ReadOneRecord(t.source, group, "m_GameDay", kInt, 1, &out));
    EXPECT_EQ(out.Element(0), 7u);
    EXPECT_FALSE(ReadOneRecord(t.source, group, "m_BoatList", RecordTag::IntArray, 5));
    EXPECT_EQ(t.error, "offset 5: World.m_BoatList: expected 5 items, found 2");

    Source u(stream);
    const RecordSpec rows[] = {{"a", kInt, 1}, {"b", RecordTag::IntArray, 0}, {"c", RecordTag::String, 0}};
    ASSERT_TRUE(ReadRecordTable(u.source, group, "Job[2].", rows));
    EXPECT_TRUE(ReadRecordTable(u.source, group, "", {}));
    ASSERT_EQ(group.records.size(), 4u);
    EXPECT_EQ(group.records[2].label, "Job[2].b");
    EXPECT_EQ(group.records[3].record.count, 0u);  // a text of any length, none included
    EXPECT_EQ(group.Find("Job[2].c"), &group.records[3]);
    EXPECT_EQ(group.Find("m_GameDay"), &group.records[0]);
    EXPECT_EQ(group.Find("Job[2]"), nullptr);

    // The last record read leaves nothing; the next read is missing at the size.
    std::uint32_t count = 99;
    EXPECT_FALSE(ReadCount(u.source, group, "Job[0].m_NumHoardings", kInt, 4, count));
    EXPECT_EQ(u.error, "offset 23: World.Job[0].m_NumHoardings: negative count");
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(u.source.Remaining(), 0u);
    EXPECT_FALSE(ReadOneRecord(u.source, group, "m_bPaused", kBool, 1));
    EXPECT_EQ(u.error, "offset 28: World.m_bPaused: missing record");
    EXPECT_EQ(group.records.size(), 5u);
}

TEST(RecordSourceTest, ListSizesAreBoundedByTheRecordsTheRestCouldHold) {
    // A size record, then 100 bytes.
    const struct {
        std::uint32_t size;
        std::uint32_t per_item;
        bool ok;
    } cases[] = {
        {12, 4, true},  {13, 4, false}, {50, 1, true}, {51, 1, false},
        {4294967295u, 0, true},  // no bound asked for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        StreamBuilder stream;
        stream.Uint(c.size).Record(RecordTag::ByteArray, std::vector<std::uint8_t>(95));
        Source s(stream);
        RecordGroup group = Named("ConstructionManager");
        std::uint32_t count = 0;
        EXPECT_EQ(ReadCount(s.source, group, "List size", kUint, c.per_item, count), c.ok);
        EXPECT_EQ(s.source.Remaining(), 100u);
        EXPECT_EQ(count, c.ok ? c.size : 0u);
        EXPECT_EQ(s.error, c.ok ? "" : "offset 0: ConstructionManager.List size: count " + std::to_string(c.size) +
                                           " exceeds the remaining records");
    }
    StreamBuilder big;
    big.Uint(4294967295u);
    Source s(big);
    RecordGroup group = Named("FerryManager");
    std::uint32_t count = 0;
    EXPECT_FALSE(ReadCount(s.source, group, "List size", kUint, 27, count));
    EXPECT_EQ(s.error, "offset 0: FerryManager.List size: count 4294967295 exceeds the remaining records");
}

TEST(RecordSourceTest, EnteringAClassNamesTheGroupWhetherItSucceedsOrNot) {
    const struct {
        const char* name;
        StreamBuilder stream;
        bool ok;
        std::uint64_t offset;
        std::string error;
    } cases[] = {
        {"its class", StreamBuilder().Int(0).Class("Class name : MessageHandler"), true, 5, ""},
        {"another class", StreamBuilder().Int(0).Class("DUzodev"), false, 5,
         "offset 5: MessageHandler.class: expected class MessageHandler"},
        {"another tag", StreamBuilder().Int(0).Text(RecordTag::String, "MessageHandler"), false, 5,
         "offset 5: MessageHandler.class: expected class MessageHandler"},
        {"the end", StreamBuilder().Int(0), false, 0, "offset 5: MessageHandler.class: missing section"},
        {"malformed bytes", StreamBuilder().Int(0).Raw({0, 1}), false, 0, "offset 5: truncated record count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Source s(c.stream);
        RecordGroup skipped = Named("Path");
        ASSERT_TRUE(ReadOneRecord(s.source, skipped, "sizeof", kInt, 1));
        RecordGroup group;
        EXPECT_EQ(s.source.EnterClass(group, "MessageHandler"), c.ok);
        EXPECT_EQ(group.name, "MessageHandler");
        EXPECT_EQ(group.offset, c.offset);
        EXPECT_TRUE(group.records.empty());
        EXPECT_EQ(s.error, c.error);
    }
}

// Groups that grow their record lists one record at a time, as a reading of
// many objects does: the lists they outgrow serve the groups after them, so
// the store holds little more than the lists in use (and not twice as much).
TEST(RecordStoreTest, OutgrownRecordListsAreUsedAgainByTheNextGroups) {
    constexpr std::size_t kGroups = 300;
    constexpr std::size_t kRecords = 1500;
    const auto store = std::make_shared<RecordStore>();
    std::vector<RecordGroup> groups;
    groups.reserve(kGroups);
    const StreamRecord record{};
    std::size_t in_use = 0;
    for (std::size_t g = 0; g < kGroups; ++g) {
        RecordGroup& group = groups.emplace_back(store);
        for (std::size_t r = 0; r < kRecords; ++r) {
            group.AddRecord("", record);
        }
        in_use += group.records.capacity() * sizeof(LabelledRecord);
    }
    EXPECT_LE(store->BlockBytes(), in_use + in_use / 4);
    EXPECT_LE(store->FreedBytes(), in_use / 4);
    // Destroyed groups hand every list back.
    groups.clear();
    EXPECT_GE(store->FreedBytes(), in_use);
}

TEST(RecordSourceTest, ItemPrefixesAreDecimalIndexesInBrackets) {
    EXPECT_EQ(ItemPrefix("", "Boat", 3), "Boat[3].");
    EXPECT_EQ(ItemPrefix("events.", "Slot", 0), "events.Slot[0].");
    EXPECT_EQ(ItemPrefix("Job[0].", "Hoarding", 10), "Job[0].Hoarding[10].");
    EXPECT_EQ(IndexedLabel("Boat[2].", "GuestKeyword", 19), "Boat[2].GuestKeyword[19]");
}

}  // namespace
}  // namespace tdm::convert
