// The search for the engine's state and message tables, on images built
// around the table shapes that must and must not be taken.
#include "convert/executable/EngineTables.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/executable/TestPeImage.h"

namespace tdm::convert {
namespace {

using test::TableImageBuilder;

// Finds the tables; the error, or "" on success.
std::string Find(const TableImageBuilder& builder, EngineTables& tables) {
    std::string error;
    const std::optional<PeImage> image = ParsePeImage(builder.Build(), error);
    if (!image) {
        // The prefix keeps a badly built test image apart from a failed search, whose text the
        // tests compare in full.
        return "image: " + error;
    }
    return FindEngineTables(*image, tables, error) ? "" : error;
}

// Keeps the order of the entries, so comparing the result checks order and numbering together.
std::vector<std::int32_t> Ids(const std::vector<VocabularyEntry>& entries) {
    std::vector<std::int32_t> ids;
    for (const VocabularyEntry& entry : entries) {
        ids.push_back(entry.id);
    }
    return ids;
}

// The end is excluded: Range(0, 3) gives 0, 1, 2.
std::vector<std::int32_t> Range(std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> ids;
    for (std::int32_t id = from; id < to; ++id) {
        ids.push_back(id);
    }
    return ids;
}

constexpr const char* kNotFound = "no state and message tables ({id, name} records, the messages numbered by index)";

TEST(FindEngineTablesTest, TakesThePairBehindZerosAndUnnamedEnds) {
    TableImageBuilder builder;
    builder.Zeros(8 * 1000 + 4);  // unnamed records in both phases, then the tables 4 bytes off
    // The message numbers start again at 0 right behind state 134, and that restart is the only
    // border between the two tables.
    builder.Table("STATE_", 135);
    builder.Table("MSG_", 108);
    builder.Record(0);  // an unnamed record at the end is left out
    // 70000 is above 65535, the largest number ReadEngineRecord accepts, so no valid record
    // follows the messages.
    builder.RawRecord(70000, 0);
    EngineTables tables;
    ASSERT_EQ(Find(builder, tables), "");
    EXPECT_EQ(Ids(tables.states), Range(0, 135));
    EXPECT_EQ(Ids(tables.messages), Range(0, 108));
    EXPECT_EQ(tables.states[134].name, "STATE_134");
    EXPECT_EQ(tables.messages[0], (VocabularyEntry{0, "MSG_0"}));
}

TEST(FindEngineTablesTest, UnnamedRecordsInsideCountForTheNumbering) {
    TableImageBuilder builder;
    // 136 records with one unnamed leave the 135 named states that are needed. The unnamed record
    // still uses up number 10, so the entry at position 10 has id 11.
    for (std::uint32_t number = 0; number < 136; ++number) {
        builder.Record(number, number == 10 ? "" : "S" + std::to_string(number));
    }
    // The same for the messages: 109 records less one unnamed are 108, and the entry at position
    // 50 has id 51.
    for (std::uint32_t number = 0; number < 109; ++number) {
        builder.Record(number, number == 50 ? "" : "M" + std::to_string(number));
    }
    EngineTables tables;
    ASSERT_EQ(Find(builder, tables), "");
    ASSERT_EQ(tables.states.size(), 135u);
    EXPECT_EQ(tables.states[10], (VocabularyEntry{11, "S11"}));
    ASSERT_EQ(tables.messages.size(), 108u);
    EXPECT_EQ(tables.messages[50], (VocabularyEntry{51, "M51"}));
}

TEST(FindEngineTablesTest, RenumbersTheBuildWithoutState64) {
    TableImageBuilder builder;
    builder.Table("STATE_", 134);
    builder.Table("MSG_", 108);
    EngineTables tables;
    ASSERT_EQ(Find(builder, tables), "");
    std::vector<std::int32_t> expected = Range(0, 64);
    // Records 64 to 133 move up by one to 65 to 134. That makes 64 + 70 = 134 ids with a gap at
    // 64.
    for (std::int32_t id : Range(65, 135)) {
        expected.push_back(id);
    }
    EXPECT_EQ(Ids(tables.states), expected);
    EXPECT_EQ(tables.states[64].name, "STATE_64");  // the 65th record, now number 65
}

TEST(FindEngineTablesTest, RefusesRunsThatAreNoTablePair) {
    // The builders are lambdas without captures, which convert to plain function pointers.
    struct Case {
        const char* what;
        void (*build)(TableImageBuilder&);
        const char* error;
    };
    // The expected errors show two stages. Runs without the shape of a pair, such as one with 63
    // states, give kNotFound, while a recognised pair of the wrong size, such as 136 states, gives
    // a message with the count found.
    const std::vector<Case> cases = {
        {"one run numbered 0 to 199: no split", [](TableImageBuilder& b) { b.Table("N", 200); }, kNotFound},
        {"63 states", [](TableImageBuilder& b) { b.Table("S", 63); b.Table("M", 108); }, kNotFound},
        {"a pointer table",
         [](TableImageBuilder& b) {
             for (std::uint32_t i = 0; i < 300; ++i) {
                 // The names are readable, but the first fields count up from kNameBase instead of
                 // from 0, as neighbouring pointers would.
                 b.RawRecord(TableImageBuilder::kNameBase + i, b.Name("P" + std::to_string(i)));
             }
         },
         kNotFound},
        {"first named record not 0",
         [](TableImageBuilder& b) {
             // The named record 5 stands directly before state 0, so the run does not begin with
             // number 0 although a full pair follows.
             b.Record(5, "FIRST");
             b.Table("S", 135);
             b.Table("M", 108);
         },
         kNotFound},
        {"107 messages", [](TableImageBuilder& b) { b.Table("S", 135); b.Table("M", 107); },
         "the scripts need 108 messages, found 107"},
        {"136 states", [](TableImageBuilder& b) { b.Table("S", 136); b.Table("M", 108); },
         "the engine numbers 135 states, found 136"},
        {"the pair twice",
         [](TableImageBuilder& b) {
             for (int copy = 0; copy < 2; ++copy) {
                 b.Table("S", 135);
                 b.Table("M", 108);
                 // An invalid record closes each copy, so that the two pairs are separate runs.
                 b.RawRecord(0xFFFFFFFF, 0);
             }
         },
         "the state and message tables are not unique"},
    };
    for (const Case& c : cases) {
        TableImageBuilder builder;
        c.build(builder);
        EngineTables tables;
        // A failing search must also empty tables that held something before.
        tables.states.push_back({1, "STALE"});
        EXPECT_EQ(Find(builder, tables), c.error) << c.what;
        EXPECT_TRUE(tables.states.empty() && tables.messages.empty()) << c.what;
    }
}

TEST(FindEngineTablesTest, ABadNameEndsTheRun) {
    // A bad name among the messages cuts the run there: the rest is too short
    // to hold 64 named messages, so nothing is found.
    for (const std::string& bad : {std::string(97, 'A'), std::string(), std::string("A B"), std::string("A-B")}) {
        TableImageBuilder builder;
        builder.Table("S", 135);
        builder.Table("M", 30);
        // RawRecord stores the address that Name returns, so here even the empty string is a name
        // that is pointed to, and not a missing one.
        builder.RawRecord(30, builder.Name(bad));
        // Numbers go on at 31, so what follows the bad record cannot pass as a message table that
        // starts at 0.
        for (std::uint32_t number = 31; number < 108; ++number) {
            builder.Record(number, "M" + std::to_string(number));
        }
        EngineTables tables;
        EXPECT_EQ(Find(builder, tables), kNotFound) << bad;
    }
    // 96 characters are still a name.
    TableImageBuilder builder;
    builder.Table("S", 135);
    builder.Table("M", 107);
    // This is the 108th message, so the table is complete only if the long name is accepted.
    builder.Record(107, std::string(96, 'Z'));
    EngineTables tables;
    EXPECT_EQ(Find(builder, tables), "");
}

TEST(FindEngineTablesTest, SectionsOverTheSameStoredBytesAreSearchedOnce) {
    // 4,000 sections over one 200 KB stretch that holds the tables once: at
    // one address, or each at its own address. Either way the stored bytes
    // are read once, so the pair is found once, at its lowest address.
    TableImageBuilder builder;
    // 204,800 zero bytes and 243 records of 8 bytes come to 206,744, less than the second stride
    // of 0x40000 (262,144), so with that stride the copies of these bytes do not overlap in
    // memory.
    builder.Zeros(200 * 1024);
    builder.Table("STATE_", 135);
    builder.Table("MSG_", 108);
    for (const std::uint32_t stride : {0u, 0x40000u}) {
        std::string error;
        const std::optional<PeImage> image = ParsePeImage(builder.BuildWithCopiesOfData(4000, stride), error);
        ASSERT_TRUE(image.has_value()) << error;
        ASSERT_EQ(image->sections().size(), 4000u);
        EngineTables tables;
        // Meeting the pair once for each section would count it 4,000 times, and a pair found more
        // than once is refused as not unique.
        ASSERT_TRUE(FindEngineTables(*image, tables, error)) << stride << ": " << error;
        EXPECT_EQ(Ids(tables.states), Range(0, 135));
        EXPECT_EQ(Ids(tables.messages), Range(0, 108));
    }
}

TEST(ReadEngineRecordTest, ChecksNumberAndName) {
    TableImageBuilder builder;
    // Records are 8 bytes long, so the four lie at offsets 0, 8, 16 and 24 from kRecordBase.
    builder.Record(65535, "MAX");
    builder.Record(65536, "OVER");
    builder.RawRecord(1, TableImageBuilder::kImageBase + 0x900000);  // a name address outside every section
    builder.Record(2);
    std::string error;
    const std::optional<PeImage> image = ParsePeImage(builder.Build(), error);
    ASSERT_TRUE(image.has_value()) << error;
    const std::uint32_t base = TableImageBuilder::kRecordBase;
    const std::optional<EngineRecord> max = ReadEngineRecord(*image, base);
    ASSERT_TRUE(max.has_value());
    EXPECT_EQ(max->number, 65535u);
    EXPECT_EQ(max->name, "MAX");
    EXPECT_FALSE(ReadEngineRecord(*image, base + 8).has_value());
    // A name address that cannot be read rejects the whole record, whereas the record without a
    // name below is valid and just has an empty optional.
    EXPECT_FALSE(ReadEngineRecord(*image, base + 16).has_value());
    const std::optional<EngineRecord> unnamed = ReadEngineRecord(*image, base + 24);
    ASSERT_TRUE(unnamed.has_value());
    EXPECT_FALSE(unnamed->name.has_value());
    EXPECT_FALSE(ReadEngineRecord(*image, base + 28).has_value());  // only 4 bytes stored
    // Adding 8 to this address passes the end of the 32-bit range and would wrap round to 4, so it
    // must be refused and not read from low memory.
    EXPECT_FALSE(ReadEngineRecord(*image, 0xFFFFFFFC).has_value());
}

}  // namespace
}  // namespace tdm::convert
