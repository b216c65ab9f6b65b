#include "foundation/AsciiCase.h"
#include "foundation/ContentKey.h"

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

TEST(AsciiCaseTest, ContentKeysAreLowerCaseLettersDigitsAndUnderscores) {
    for (const char* key : {"a", "pathtile_grass", "guest_01", "_", "9"}) {
        EXPECT_TRUE(IsContentKey(key)) << key;
    }
    // Bytes just outside each admitted range, the empty text and a NUL.
    for (std::string_view text : {std::string_view(""), std::string_view("Walk"), std::string_view("tree-1"),
                                  std::string_view("a/b"), std::string_view("a b"), std::string_view("`"),
                                  std::string_view("{"), std::string_view(":"), std::string_view("/"),
                                  std::string_view("\xE9"), std::string_view("a\0b", 3)}) {
        EXPECT_FALSE(IsContentKey(text)) << text;
    }
}

}  // namespace
}  // namespace tdm::foundation
