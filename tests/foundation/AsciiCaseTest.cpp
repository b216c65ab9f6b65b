#include "foundation/AsciiCase.h"

#include <gtest/gtest.h>

namespace tdm::foundation {
namespace {

TEST(AsciiCaseTest, FoldsOnlyAsciiCapitals) {
    EXPECT_TRUE(EqualsIgnoringAsciiCase("LDSprite.HDR", "ldsprite.hdr"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("ab", "abc"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{"));  // 0x5B and 0x7B are 0x20 apart but no letters
    EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC9", "\xE9"));  // code-page letters have no case here
    EXPECT_EQ(AsciiLower('Q'), 'q');
    EXPECT_EQ(AsciiLower('@'), '@');
    EXPECT_EQ(AsciiLowerText("Data/Maps/ISLAND_01.Png"), "data/maps/island_01.png");
}

}  // namespace
}  // namespace tdm::foundation
