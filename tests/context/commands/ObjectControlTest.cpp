/*
 * Checks how a keyword and a float become a control command, and how that command becomes a
 * GameCommand. The first test runs a table of inputs and compares either the text form of the
 * result or the error message. The second looks below the text, at the variant indices and the
 * exact bits of a NaN.
 */
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "context/commands/CommandText.h"
#include "context/commands/ObjectControl.h"

namespace tdm::game {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One expected text serves both outcomes; whether the call returned a value decides what it is
// compared with.
struct ControlCase {
    std::string_view keyword;
    float value;
    // The command's text form, or the error message.
    std::string_view expected;
};

TEST(ObjectControlTest, KeywordsAndValuesMakeTheirCommandOrTheirError) {
    // The rows also fix the order of the checks. NaN and infinity fail as not whole before the
    // int32 range is looked at, and 3e9 on MECHANIC_REPAIR fails as outside int32 before 0..255 is
    // tried. -2147483648 fits int32, so CLEANER_TOILETS refuses it only by its own range, while
    // 2147483648 is one too many. Keywords with a float value accept NaN and infinities.
    constexpr ControlCase kCases[] = {
        {"CLEANER_BINS", 300, "keyword takes 0..255"},
        {"CLEANER_BINS", -1, "keyword takes 0..255"},
        {"CLEANER_BINS", 255, "set-cleaner-bins object=7 value=255"},
        {"MECHANIC_WATER", 0, "set-mechanic-water object=7 value=0"},
        {"BUILDING_REPAIRINTERVAL", 300, "set-repair-interval object=7 value=300"},
        {"BUILDING_REPAIRINTERVAL", 2.5f, "keyword takes a whole number"},
        {"BI_BUILDING_OPEN", kNan, "keyword takes a whole number"},
        {"STAFF_BEACH_OPEN", kInfinity, "keyword takes a whole number"},
        {"BUILDING_REPAIRINTERVAL", 3e9f, "value outside int32"},
        {"BUILDING_REPAIRINTERVAL", 2147483648.0f, "value outside int32"},
        {"BI_BUILDING_OPEN", -2147483648.0f, "set-building-open-policy object=7 value=-2147483648"},
        {"CLEANER_TOILETS", -2147483648.0f, "keyword takes 0..255"},
        {"MECHANIC_REPAIR", 3e9f, "value outside int32"},
        {"cleaner_bins", 1, "no such object control"},
        {"CLEANER_BINS ", 1, "no such object control"},
        {"", 1, "no such object control"},
        {"REP_GUEST_TIME", 0.25f, "set-rep-guest-time object=7 value=0.25"},
        {"SECURITY_HARSHNESS", kNan, "set-security-harshness object=7 value=nan"},
        {"BEER_STRENGTH", -kInfinity, "set-beer-strength object=7 value=-inf"},
        {"BUILDING_BEERPRICE", 2.5f, "set-beer-price object=7 value=2.5"},
        {"STAFF_BEACH_OPEN", 1, "set-beach-open-policy object=7 value=1"},
        {"CLEANER_LITTER", 3, "set-cleaner-litter object=7 value=3"},
        {"CLEANER_TOILETS", 4, "set-cleaner-toilets object=7 value=4"},
        {"MECHANIC_REPAIR", 5, "set-mechanic-repair object=7 value=5"},
        {"MECHANIC_VANDALS", 6, "set-mechanic-vandals object=7 value=6"},
    };
    for (const ControlCase& c : kCases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + std::to_string(c.value));
        // A marker text: on success the error pointer has to be left as it was.
        const char* error = "untouched";
        const auto control = MakeControlCommand(7, c.keyword, c.value, &error);
        if (control.has_value()) {
            EXPECT_STREQ(error, "untouched");
            EXPECT_EQ(FormatCommand(ToGameCommand(*control)), c.expected);
        } else {
            EXPECT_EQ(std::string_view(error), c.expected);
            // The error argument may be omitted, and the failure has to be the same without it.
            EXPECT_FALSE(MakeControlCommand(7, c.keyword, c.value).has_value()) << "without an error sink";
        }
    }
}

// Index k among the control commands has to be index kFirstObjectControlKind + k in GameCommand;
// the test tries k = 0 and k = 11.
TEST(ObjectControlTest, AlternativesAreTheObjectControlKindsWithTheSameBits) {
    const auto repair = MakeControlCommand(-1, "BUILDING_REPAIRINTERVAL", 300);
    ASSERT_TRUE(repair.has_value());
    EXPECT_EQ(repair->index(), 0u);
    const GameCommand command = ToGameCommand(*repair);
    EXPECT_EQ(command.index(), kFirstObjectControlKind);
    // The object number -1 ends up as the "no object" id.
    EXPECT_EQ(std::get<commands::SetRepairInterval>(command).object, kNoCommandObject);
    EXPECT_EQ(std::get<commands::SetRepairInterval>(command).value, 300);

    // A NaN with a payload and its quiet bit clear. NaN never equals itself, so the bits are
    // compared, which also shows that no step changed them.
    const float payload = std::bit_cast<float>(0x7FA00001u);
    const auto guest_time = MakeControlCommand(12, "REP_GUEST_TIME", payload);
    ASSERT_TRUE(guest_time.has_value());
    EXPECT_EQ(guest_time->index(), 11u);
    const GameCommand time_command = ToGameCommand(*guest_time);
    EXPECT_EQ(time_command.index(), kFirstObjectControlKind + 11);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<commands::SetRepGuestTime>(time_command).value), 0x7FA00001u);
}

}  // namespace
}  // namespace tdm::game
