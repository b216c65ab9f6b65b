/*
 * Checks IsSafeRelativePath against a table of path texts alone, with no file made or looked up.
 */
#include "foundation/SafeRelativePath.h"

#include <gtest/gtest.h>

namespace tdm::foundation {
namespace {

TEST(SafeRelativePathTest, AcceptsOnlyPathsThatStayBelowTheRoot) {
    // Only whole components of "." or ".." are refused, so "..name" passes; empty components, as
    // in "a//b", fail too. A string_view with an explicit length keeps the NUL in the last row.
    struct Case {
        std::string_view path;
        bool safe;
    };
    const Case cases[] = {
        {"catalog/index.json", true},
        {"a\\b.txt", true},
        {"..name/x..", true},
        {"...", true},
        {"..", false},
        {"a/..", false},
        {"c:", false},
        {"", false},
        {"/etc/passwd", false},
        {"\\share\\x", false},
        {"C:/Windows", false},
        {"c:name", false},
        {"a/../b", false},
        {"a\\..\\b", false},
        {"./a", false},
        {"a/.", false},
        {"a//b", false},
        {"a/", false},
        {std::string_view("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
    }
}

}  // namespace
}  // namespace tdm::foundation
