/*
 * Steps a ScreenFlash one call at a time and checks the mode number that comes back, from idle
 * through a whole flash and back to idle.
 */
#include "foundation/ScreenFlash.h"

#include <gtest/gtest.h>

#include <vector>

namespace tdm::foundation {
namespace {

TEST(ScreenFlashTest, InactiveFlashStaysInactive) {
    ScreenFlash flash;
    EXPECT_EQ(flash.Step(), -1);
    EXPECT_EQ(flash.Step(), -1);
}

TEST(ScreenFlashTest, ActivatedFlashFadesUpHoldsAndFadesBack) {
    std::vector<int> expected;
    const auto repeat = [&expected](int mode, int times) { expected.insert(expected.end(), times, mode); };
    repeat(0, 3);
    repeat(1, 3);
    repeat(2, 3);
    repeat(3, 3);
    // The top mode spans two phases: 21 steps of hold plus the first 3 of the way down make 24 in
    // a row.
    repeat(4, 21);
    repeat(4, 3);
    repeat(3, 3);
    repeat(2, 3);
    repeat(1, 3);
    repeat(0, 1);
    repeat(-1, 3);

    ScreenFlash flash;
    flash.active = true;
    std::vector<int> modes;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        modes.push_back(flash.Step());
    }
    EXPECT_EQ(modes, expected);
    EXPECT_FALSE(flash.active);
    EXPECT_FALSE(flash.fading);
}

}  // namespace
}  // namespace tdm::foundation
