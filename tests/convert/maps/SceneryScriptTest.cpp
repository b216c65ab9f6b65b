/*
 * Feeds short script texts to NextScriptToken and ParseSceneryScript and compares the tokens,
 * entries and error messages that come back. Both take the text as raw bytes, so Bytes wraps each
 * literal first. The tokenizer keeps its place in a position held by the caller, which Tokens uses
 * to run it to the end of the text. The parser tests are tables: one holds texts that must parse,
 * the other texts that must fail, each with its exact message.
 */
#include "convert/maps/SceneryScript.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::convert::maps {
namespace {

// The span points into the text's own storage, so the text must outlive it. The length comes from
// the view, so no terminating NUL is passed on.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// An empty token is the end signal, so the loop needs no other test. The closing check on the
// position proves that blanks and comments after the last token were consumed too.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> out;
    std::size_t position = 0;
    for (std::string token = NextScriptToken(Bytes(text), position); !token.empty();
         token = NextScriptToken(Bytes(text), position)) {
        out.push_back(token);
    }
    EXPECT_EQ(position, text.size());
    return out;
}

TEST(SceneryScriptTest, TokensSplitAtBlanksAndSemicolonsAndSkipComments) {
    EXPECT_EQ(Tokens(" a\tb\r\nc;d;;"), (std::vector<std::string>{"a", "b", "c", ";", "d", ";", ";"}));
    // A word that begins with even a single slash gives no token here, as /x shows, while the
    // slash inside b/c stays part of its word.
    EXPECT_EQ(Tokens("a // note ; x\nb/c /x\n"), (std::vector<std::string>{"a", "b/c"}));
    EXPECT_EQ(Tokens("// only a comment"), std::vector<std::string>());
    EXPECT_EQ(Tokens(""), std::vector<std::string>());
}

struct ParseCase {
    const char* name;
    std::string_view text;
    std::vector<SceneryScriptEntry> entries;
};

TEST(SceneryScriptTest, StatementsGiveTheirNameAndScenery) {
    // In the Rock case each Number takes the count after it, which leaves the words first and
    // second, and the later one wins. In "Create Create Scenery Palm random x;" the second Create
    // is used up as the word after the first, so no statement starts there and only Hut is listed.
    const ParseCase cases[] = {
        {"random with a count", "Create Scenery Palm random Number 20 palms ;", {{"palms", "Palm"}}},
        {"RANDOM in capitals", "Create Scenery Palm RANDOM Number 20 palms;", {{"palms", "Palm"}}},
        {"coordinates and direction", "Create Scenery Tree 10 20 3 tree1 ;", {{"tree1", "Tree"}}},
        {"negative first coordinate reads no direction", "Create Scenery Tree -1 20 tree1;", {{"tree1", "Tree"}}},
        {"-0 reads as 0, so a direction follows", "Create Scenery Tree -0 20 3 tree1;", {{"tree1", "Tree"}}},
        {"the last plain word is the name", "Create Scenery Rock random first Number 5 second Number 7;",
         {{"second", "Rock"}}},
        {"spread over lines with comments",
         "Create Scenery\r\n  Rock // the rock\n  4 5\r\n  // direction next\n  1\r\n  big_rock\r\n;",
         {{"big_rock", "Rock"}}},
        {"other words and a Create without Scenery are skipped",
         "OnStart\r\nSetCash 5\r\nCreate Create Scenery Palm random x;\r\nCreate Scenery Hut random h;",
         {{"h", "Hut"}}},
        {"several statements in order", "Create Scenery A random a; Create Scenery B 1 2 3 b;",
         {{"a", "A"}, {"b", "B"}}},
        {"no statement", "; a script\r\nOnStart\r\n", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The parser must empty the list itself: a leftover stale entry would fail the size check
        // below.
        std::vector<SceneryScriptEntry> entries = {{"stale", "stale"}};
        std::string error;
        ASSERT_TRUE(ParseSceneryScript(Bytes(c.text), entries, error)) << error;
        // Fatal on purpose, since the loop below indexes both lists with the same i.
        ASSERT_EQ(entries.size(), c.entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].name, c.entries[i].name);
            EXPECT_EQ(entries[i].scenery, c.entries[i].scenery);
        }
    }
}

TEST(SceneryScriptTest, MalformedStatementsFailWithTheirMessage) {
    // The messages follow the point where the text gives out: "Palm 10" lacks its second
    // coordinate, "Palm 10 20" its direction. In "random Number 5 ;" the 5 is taken as the count,
    // so nothing is left to be the name.
    const struct {
        std::string_view text;
        const char* message;
    } cases[] = {
        {"Create Scenery", "missing scenery definition"},
        {"Create Scenery ;", "missing scenery definition"},
        {"Create Scenery Palm 10", "missing scenery coordinate"},
        {"Create Scenery Palm", "missing scenery coordinate"},
        {"Create Scenery Palm 10 20", "missing scenery direction"},
        {"Create Scenery Palm random Number", "missing scenery count"},
        {"Create Scenery Palm random palms", "unterminated Create Scenery"},
        {"Create Scenery Palm -1 20 // ; is in a comment\n", "unterminated Create Scenery"},
        {"Create Scenery Palm random Number 5 ;", "empty scenery name"},
        {"Create Scenery Palm 1 2 3;", "empty scenery name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        std::vector<SceneryScriptEntry> entries;
        std::string error;
        EXPECT_FALSE(ParseSceneryScript(Bytes(c.text), entries, error));
        EXPECT_EQ(error, c.message);
    }

    // The statements before the failing one stay listed.
    std::vector<SceneryScriptEntry> entries;
    std::string error;
    // B reaches the end of the text without a semicolon. The single entry shows that a statement
    // is listed only once it is complete.
    EXPECT_FALSE(ParseSceneryScript(Bytes("Create Scenery A random a; Create Scenery B random"), entries, error));
    EXPECT_EQ(error, "unterminated Create Scenery");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a");
}

}  // namespace
}  // namespace tdm::convert::maps
