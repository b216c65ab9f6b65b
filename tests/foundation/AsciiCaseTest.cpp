#include "foundation/AsciiCase.h"
#include "foundation/AsciiWord.h"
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

// Every byte value at every position of a word, beside neighbours that are
// capitals, other letters and high bytes (a carry or a borrow between bytes
// would show there), and random words: the word fold is the byte fold.
TEST(AsciiCaseTest, TheWordFoldIsTheByteFoldOfEachByte) {
    const auto fold_each = [](std::uint64_t word) {
        std::uint64_t out = 0;
        for (int i = 0; i < 8; ++i) {
            const auto byte = static_cast<char>((word >> (8 * i)) & 0xFF);
            out |= static_cast<std::uint64_t>(static_cast<unsigned char>(AsciiLower(byte))) << (8 * i);
        }
        return out;
    };
    for (const std::uint64_t around : {0x0ull, 0x5A5A5A5A5A5A5A5Aull, 0x4141414141414141ull, 0xFFFFFFFFFFFFFFFFull,
                                       0xC0C0C0C0C0C0C0C0ull, 0x7F7F7F7F7F7F7F7Full, 0x6060606060606060ull}) {
        for (int position = 0; position < 8; ++position) {
            for (std::uint64_t byte = 0; byte < 256; ++byte) {
                const std::uint64_t word =
                    (around & ~(0xFFull << (8 * position))) | (byte << (8 * position));
                ASSERT_EQ(AsciiLowerWord(word), fold_each(word)) << std::hex << word;
            }
        }
    }
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 100000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        ASSERT_EQ(AsciiLowerWord(state), fold_each(state)) << std::hex << state;
    }
    static_assert(AsciiLowerWord(0x004E49424E49425Aull) == 0x006E69626E69627Aull);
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
