/*
 * Checks how script text is cut into words and whether the four name lists hold the expected ids.
 * The word tests compare both the word and the number of characters consumed, because a caller
 * moves through a script by dropping that many characters before the next call.
 */
#include "object/ScriptNameLists.h"
#include "object/ScriptWords.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace tdm::object {
namespace {

TEST(ScriptWordsTest, WordsCommentsAndSemicolons) {
    const struct {
        std::string text;
        std::string word;
        // Counts skipped blanks and comments plus the word, but not what ends the word: "  End;"
        // uses 2 + 3 = 5, which leaves ";" as the next word. In "a/b" the slash is inside a word
        // and starts no comment.
        std::size_t consumed;
    } cases[] = {
        {"  End;", "End", 5},
        {"/ a comment line\n   State Idle", "State", 25},
        {"a/b ", "a/b", 3},
        {";rest", ";", 1},
        {"\r\n\tx", "x", 4},
        {"/ one\n/ two\nword", "word", 16},
        // The scans stop at the end of the text.
        {"", "", 0},
        {"   ", "", 3},
        {"word", "word", 4},
        {"/ comment without end", "", 21},
    };
    for (const auto& c : cases) {
        // The old content must be gone even when no word is found.
        std::string word = "old";
        EXPECT_EQ(NextScriptWord(c.text, word), c.consumed) << c.text;
        EXPECT_EQ(word, c.word) << c.text;
    }
    std::string word;
    const std::string text = "  End;";
    const std::size_t used = NextScriptWord(text, word);
    NextScriptWord(std::string_view(text).substr(used), word);
    EXPECT_EQ(word, ";");
}

TEST(ScriptWordsTest, BlanksAreTabLineFeedReturnAndSpaceOnly) {
    // Covers every byte value, so vertical tab and form feed, which isspace accepts, are shown not
    // to be blanks.
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(IsScriptBlank(static_cast<char>(c)), c == 9 || c == 10 || c == 13 || c == 32) << c;
    }
    EXPECT_EQ(SkipScriptComments("x / y"), 0u);
}

TEST(ScriptNameListsTest, ListsHaveTheirSizesIdsAndGaps) {
    const struct {
        const std::vector<ScriptNameEntry>& list;
        std::size_t size;
        std::int32_t min_id, max_id;
        // Ids that must not occur, not always every gap. For the object functions the sum is
        // complete: 181 ids from 0 to 180, less 3 absent, plus the second name of 139, make 179
        // entries.
        std::set<std::int32_t> absent;
    } lists[] = {
        {ObjectScriptFunctionNames(), 179, 0, 180, {13, 132, 156}},
        {ObjectScriptValueNames(), 223, 0, 271, {42, 54, 134, 185, 197, 223, 227, 228, 232, 236, 238}},
        {WorldScriptFunctionNames(), 9, 0, 8, {}},
        {WorldScriptValueNames(), 35, 185, 238, {188, 194, 198, 210, 211, 212, 213, 227, 228, 232}},
    };
    for (const auto& l : lists) {
        // Stops the test on a wrong size, since front() and back() are undefined on an empty list.
        ASSERT_EQ(l.list.size(), l.size);
        EXPECT_EQ(l.list.front().id, l.min_id);
        EXPECT_EQ(l.list.back().id, l.max_id);
        for (const auto& entry : l.list) {
            EXPECT_FALSE(l.absent.contains(entry.id)) << entry.name;
            EXPECT_FALSE(entry.name.empty());
        }
    }
    // 139 has two names; every other function id one.
    int names_of_139 = 0;
    for (const auto& entry : ObjectScriptFunctionNames()) {
        names_of_139 += entry.id == 139 ? 1 : 0;
    }
    EXPECT_EQ(names_of_139, 2);
    const auto find = [](const std::vector<ScriptNameEntry>& list, const std::string& name) {
        for (const auto& entry : list) {
            if (entry.name == name) {
                return entry.id;
            }
        }
        // The lists start at id 0 or higher, so -1 cannot be mistaken for an entry.
        return -1;
    };
    EXPECT_EQ(find(ObjectScriptFunctionNames(), "Debug"), 180);
    EXPECT_EQ(find(ObjectScriptValueNames(), "Happiness"), 44);
    EXPECT_EQ(find(ObjectScriptValueNames(), "Owner"), 271);
    EXPECT_EQ(find(WorldScriptFunctionNames(), "NoLitter"), 8);
    EXPECT_EQ(find(WorldScriptValueNames(), "PlayerCash"), 238);
    EXPECT_EQ(find(WorldScriptValueNames(), "Me"), 226);
}

}  // namespace
}  // namespace tdm::object
