// The 32-bit FNV-1a hash against its published test values.
#include "foundation/Fnv1a.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tdm::foundation {
namespace {

TEST(Fnv1aTest, GivesThePublishedValues) {
    const struct {
        std::string_view text;
        std::uint32_t hash;
    } cases[] = {
        {"", 0x811C9DC5u},
        {"a", 0xE40C292Cu},
        {"foobar", 0xBF9CF968u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fnv1a32(kFnv1a32Seed, c.text), c.hash) << '"' << c.text << '"';
    }
}

TEST(Fnv1aTest, ContinuesFromTheSeedItIsGiven) {
    // Hashing in two pieces equals hashing the whole; bytes above 0x7F count
    // as unsigned values ("\xff" differs from "\x7f").
    const std::vector<std::uint8_t> bytes = {0x00, 0x7F, 0x80, 0xFF, 0x41};
    const std::uint32_t first = Fnv1a32(kFnv1a32Seed, std::span(bytes).first(2));
    EXPECT_EQ(Fnv1a32(first, std::span(bytes).subspan(2)), Fnv1a32(kFnv1a32Seed, bytes));
    EXPECT_NE(Fnv1a32(kFnv1a32Seed, std::string_view("\xff")), Fnv1a32(kFnv1a32Seed, std::string_view("\x7f")));
}

}  // namespace
}  // namespace tdm::foundation
