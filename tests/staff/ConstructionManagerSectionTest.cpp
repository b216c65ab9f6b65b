// The construction manager's roster in its save section: at most 50 builder
// records written and read, with the unsigned bound check on both sides.
#include <gtest/gtest.h>

#include <array>

#include "staff/ConstructionManagerSection.h"

namespace tdm::staff {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Checks the roster's records on their own, without a manager: WriteBuilderList and
// ReadBuilderList run inside the section writer and reader, and a failure in them comes back as a
// false result with its text. Roster supplies 50 entries whose fields depend on the index, so a
// swapped or shifted field breaks the comparison: entry 3 is {103, 1, -3, -1, false}.
std::array<BuilderEntry, kRosterSize> Roster() {
    std::array<BuilderEntry, kRosterSize> roster{};
    for (std::int32_t i = 0; i < kRosterSize; ++i) {
        roster[i] = {100 + i, i % 2, -i, i % 3 == 0 ? -1 : i, i % 4 == 0};
    }
    return roster;
}

TEST(ConstructionManagerSectionTest, FiftyBuildersRoundTrip) {
    const auto roster = Roster();
    ordered_json section;
    std::string error;
    ASSERT_TRUE(save::WriteSectionRecord("ConstructionManager", nullptr, section, error, [&](save::SectionWriter& w) {
        w.WriteInt("constructions", 1);
        WriteBuilderList(w, kRosterSize, roster.data());
    })) << error;
    ASSERT_EQ(section["builders"].size(), 50u);
    // Pins the order of the keys and the form of the values: status as a word, and location -1 as
    // 4294967295.
    EXPECT_EQ(section["builders"][1].dump(),
              R"({"staff":101,"status":"unavailable","location":4294967295,"building":1,"manual":false})");

    std::array<BuilderEntry, kRosterSize> read{};
    const json parsed = json::parse(section.dump());
    ASSERT_TRUE(save::ReadSectionRecord("ConstructionManager", nullptr, parsed, error, [&](save::SectionReader& r) {
        ReadBuilderList(r, r.ReadIntOrState("builders"), read.data());
    })) << error;
    EXPECT_EQ(read, roster);
}

TEST(ConstructionManagerSectionTest, CountsOverTheRosterFailOnBothSides) {
    const auto roster = Roster();
    // Both counts go past the array of 50, so they have to be refused before the entries are read;
    // -1 counts as 4294967295.
    for (const std::int32_t count : {51, -1}) {
        ordered_json section;
        std::string error;
        EXPECT_FALSE(save::WriteSectionRecord("ConstructionManager", nullptr, section, error,
                                              [&](save::SectionWriter& w) { WriteBuilderList(w, count, roster.data()); }));
        EXPECT_EQ(error, "ConstructionManager.builders: " + std::to_string(static_cast<std::uint32_t>(count)) +
                             " over 50");
        // The refusal leaves no partial list behind in the section.
        EXPECT_FALSE(section.contains("builders"));
    }
    json section = {{"builders", json::array()}};
    for (int i = 0; i < 51; ++i) {
        section["builders"].push_back({{"staff", i}});
    }
    std::array<BuilderEntry, kRosterSize> read{};
    std::string error;
    EXPECT_FALSE(save::ReadSectionRecord("ConstructionManager", nullptr, section, error, [&](save::SectionReader& r) {
        ReadBuilderList(r, r.ReadIntOrState("builders"), read.data());
    }));
    EXPECT_EQ(error, "ConstructionManager.builders: 51 over 50");
    EXPECT_EQ(read[0].staff, 0);  // nothing read
    // A bare number in place of the list meets the same bound check as a list's length.
    section = {{"builders", -1}};
    EXPECT_FALSE(save::ReadSectionRecord("ConstructionManager", nullptr, section, error, [&](save::SectionReader& r) {
        ReadBuilderList(r, r.ReadIntOrState("builders"), read.data());
    }));
    EXPECT_EQ(error, "ConstructionManager.builders: 4294967295 over 50");
}

}  // namespace
}  // namespace tdm::staff
