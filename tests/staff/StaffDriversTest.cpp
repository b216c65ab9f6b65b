// The staff's automatic-test driver of long thoughts and attached sprites,
// reached by its counter as the test harness reaches it.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "staff/StaffClasses.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"

namespace tdm::staff {
namespace {

using testing::StaffWorld;

// The label under which the driver is looked up; the lookup has to follow InstallStaffTestDrivers,
// whose result is asserted first.
constexpr const char* kDriver = "objects.staff-attached-fixture";

// Reads the buffer up to its first zero character, so leftovers behind the terminator don't show
// in a comparison.
std::u16string Text(const Thought& thought) { return std::u16string(thought.data()); }

// Builds length distinct characters from 0x0100 upward, none of them zero, so the text can't end
// early and a shifted or cut copy compares unequal. Counting(17) runs from 0x0100 to 0x0110.
std::u16string Counting(std::size_t length) {
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) {
        text.push_back(static_cast<char16_t>(0x0100 + i));
    }
    return text;
}

TEST(StaffDriversTest, AttachedFixtureFillsThoughtsAndSwapsAttachedSprites) {
    StaffWorld staff_world;
    ASSERT_TRUE(InstallStaffTestDrivers());
    foundation::Counter* counter = foundation::FindCounter(kDriver);
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->driver, &Staff::AttachedFixtureDriver);

    auto* first_guard = dynamic_cast<Lifeguard*>(staff_world.Hire(kLifeguardClass, "lifeguard"));
    auto* second_guard = dynamic_cast<Lifeguard*>(staff_world.Hire(kLifeguardClass, "lifeguard_f"));
    auto* rep = dynamic_cast<Rep*>(staff_world.Hire(kRepClass, "rep_f"));
    Staff* cleaner = staff_world.Hire(kCleanerClass, "cleaner");
    Staff* snooty = staff_world.Hire(kSnootyStaffClass, "snooty");
    ASSERT_TRUE(first_guard && second_guard && rep && cleaner && snooty);
    // The first thought and the message count are dirtied so that the empty text expected below
    // has to come from the driver.
    cleaner->thoughts[0][0] = u'x';
    cleaner->feedback_messages = 1;

    // An odd argument attaches an instance of the member's own sprite.
    const std::uint64_t before = counter->calls.load();
    // One run does both jobs: it attaches the sprites and rewrites the thoughts of the first
    // member of each class.
    counter->driver(3);
    ASSERT_NE(first_guard->attached, nullptr);
    ASSERT_NE(rep->attached, nullptr);
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(first_guard->attached)->name, "lifeguard");
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(rep->attached)->name, "rep_f");
    EXPECT_EQ(second_guard->attached, nullptr);  // only the first of each class
    // A single run adds two to the counter, whether it attaches or releases, which gives before +
    // 4 after the second run.
    EXPECT_EQ(counter->calls.load(), before + 2);
    for (const Staff* staff : {static_cast<Staff*>(first_guard), static_cast<Staff*>(rep), cleaner, snooty}) {
        EXPECT_EQ(Text(staff->thoughts[0]), u"");
        EXPECT_EQ(Text(staff->thoughts[1]), Counting(255));
        EXPECT_EQ(Text(staff->thoughts[2]), Counting(17));
    }
    // The second lifeguard's texts stay empty, as its attached sprite stays null.
    EXPECT_EQ(Text(second_guard->thoughts[1]), u"");

    // An even one releases them without a replacement.
    const int released = staff_world.sprites.released;
    counter->driver(2);
    EXPECT_EQ(first_guard->attached, nullptr);
    EXPECT_EQ(rep->attached, nullptr);
    EXPECT_EQ(staff_world.sprites.released, released + 2);
    EXPECT_EQ(counter->calls.load(), before + 4);
}

}  // namespace
}  // namespace tdm::staff
