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
    // Destroyed groups hand every list back: a small one for the next list
    // of its size, a large one's own block freed.
    const std::size_t blocks = store->BlockBytes();
    groups.clear();
    EXPECT_GE(store->FreedBytes() + (blocks - store->BlockBytes()), in_use);
}

// One group whose list grows long, as a section with a long list of items
// does: the store holds the list once, not every size it grew through, and
// gives the list's memory back when the group goes.
TEST(RecordStoreTest, AListAGroupOutgrowsIsFreedOnceItIsLarge) {
    constexpr std::size_t kRecords = 200000;
    const auto store = std::make_shared<RecordStore>();
    std::size_t capacity = 0;
    {
        RecordGroup group(store);
        const StreamRecord record{};
        for (std::size_t r = 0; r < kRecords; ++r) {
            group.AddRecord("", record);
        }
        capacity = group.records.capacity() * sizeof(LabelledRecord);
        // The list itself and the small lists it grew through (under one
        // own-block size each, a few shared blocks at most).
        EXPECT_LE(store->BlockBytes(), capacity + 2 * RecordStore::kOwnBlockBytes + 4194304) << capacity;
    }
    EXPECT_LE(store->BlockBytes(), 4194304u + 2 * RecordStore::kOwnBlockBytes) << "the long list is given back";
}

// A long list of items, each read under a prefix of its own (as the
// old save's lists are): the labels are kept in the store, the table of
// prefixed labels does not grow with the list, and the memory of the whole
// reading stays within the records, their labels and the file.
TEST(RecordSourceTest, ALongListOfPrefixedItemsKeepsABoundedLabelTable) {
    constexpr std::uint32_t kItems = 20000;
    static constexpr RecordSpec kJob[] = {{"CleaningID", kInt, 1}, {"bCleaning", kBool, 1}, {"bUrgent", kBool, 1}};
    StreamBuilder stream;
    for (std::uint32_t i = 0; i < kItems; ++i) {
        stream.Int(static_cast<std::int32_t>(i)).Bool(true).Bool(false);
    }
    Source s(stream);
    RecordGroup group(std::make_shared<RecordStore>());
    group.name = "CleaningManager";
    std::size_t label_bytes = 0;
    for (std::uint32_t i = 0; i < kItems; ++i) {
        const std::string prefix = ItemPrefix("", "ActiveJob", i);
        ASSERT_TRUE(ReadRecordTable(s.source, group, prefix, kJob)) << s.error;
        EXPECT_LE(s.source.CachedPrefixCount(), 256u);
        for (const RecordSpec& row : kJob) label_bytes += prefix.size() + row.label.size();
    }
    ASSERT_EQ(group.records.size(), 3u * kItems);
    EXPECT_EQ(group.records[3 * 1234 + 2].label, "ActiveJob[1234].bUrgent");
    EXPECT_EQ(group.records[3 * 19999].label, "ActiveJob[19999].CleaningID");
    const std::size_t lists = group.records.capacity() * sizeof(LabelledRecord);
    EXPECT_LE(group.store->BlockBytes(), lists + label_bytes + 2 * RecordStore::kOwnBlockBytes + 4194304);
}

// A stream of the smallest records (two bytes each) would take some thirty
// times its size in memory: the reading stops at the bound, naming the
// record, and the store holds little more than the bound.
TEST(RecordSourceTest, RecordsThatOutgrowTheStreamsMemoryBoundAreRefused) {
    constexpr std::uint32_t kRecords = 1000000;
    static constexpr RecordSpec kFlag[] = {{"bFlag", kBool, 1}};
    StreamBuilder stream;
    for (std::uint32_t i = 0; i < kRecords; ++i) {
        stream.Bool(i % 2 == 0);
    }
    Source s(stream);
    RecordGroup group(std::make_shared<RecordStore>());
    group.name = "Flags";
    const std::uint64_t bound =
        StreamSource::kStoreBytesPerStreamByte * s.bytes.size() + StreamSource::kStoreBytesBeyond;
    std::uint32_t read = 0;
    while (read < kRecords && ReadRecordTable(s.source, group, "", kFlag)) {
        ++read;
    }
    ASSERT_LT(read, kRecords) << "refused before the end";
    const std::uint64_t at = 2ull * read;
    EXPECT_EQ(s.error, "offset " + std::to_string(at) + ": Flags.bFlag: the records need more than 16 times the "
                       "save's size in memory");
    EXPECT_LE(group.store->BlockBytes(), 2 * bound) << "at most one list growth past the bound";
    // Numbers (five bytes a record, as most of a save the game wrote) read
    // whole within the bound.
    StreamBuilder numbers;
    for (std::uint32_t i = 0; i < kRecords / 2; ++i) {
        numbers.Int(static_cast<std::int32_t>(i));
    }
    Source t(numbers);
    RecordGroup section(std::make_shared<RecordStore>());
    static constexpr RecordSpec kId[] = {{"m_dwID", kInt, 1}};
    for (std::uint32_t i = 0; i < kRecords / 2; ++i) {
        ASSERT_TRUE(ReadRecordTable(t.source, section, "", kId)) << t.error;
    }
}

TEST(RecordSourceTest, ItemPrefixesAreDecimalIndexesInBrackets) {
    EXPECT_EQ(ItemPrefix("", "Boat", 3), "Boat[3].");
    EXPECT_EQ(ItemPrefix("events.", "Slot", 0), "events.Slot[0].");
    EXPECT_EQ(ItemPrefix("Job[0].", "Hoarding", 10), "Job[0].Hoarding[10].");
    EXPECT_EQ(IndexedLabel("Boat[2].", "GuestKeyword", 19), "Boat[2].GuestKeyword[19]");
}

}  // namespace
}  // namespace tdm::convert
