#include "save/ContentKey.h"

#include <string>

#include <gtest/gtest.h>

namespace tdm::save {
namespace {

TEST(ContentKeyTest, KeepsKeyBytesAndJoinsRunsOfOthersWithOneUnderscore) {
    const struct {
        std::string name;
        const char* key;
        bool clean;  // the flag after the call, starting from true
    } cases[] = {
        {"Sun Lounger (Blue)", "sun_lounger_blue", false},
        {"ABC-1", "abc_1", false},
        {"  Tree 2  ", "tree_2", false},       // no leading or trailing separator
        {"a__b", "a__b", true},                // the name's own underscores stay
        {"_a_", "_a_", true},
        {"Island_01", "island_01", true},      // only a case change: still clean
        {"", "", true},
        {" -. ", "", false},                   // nothing kept
        {"Caf\xE9 Bar", "caf_bar", false},     // code-page letters are separators
        {std::string("a\0b", 3), "a_b", false},
        {"x..y", "x_y", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool clean = true;
        EXPECT_EQ(MakeKey(c.name, &clean), c.key);
        EXPECT_EQ(clean, c.clean);
        EXPECT_EQ(MakeKey(c.name), c.key);  // without a flag: the same key
    }
}

TEST(ContentKeyTest, NeverSetsTheCleanFlagBackToTrue) {
    bool clean = false;
    EXPECT_EQ(MakeKey("plain", &clean), "plain");
    EXPECT_FALSE(clean);
}

}  // namespace
}  // namespace tdm::save
