/*
 * Exercises the path from a text document on disk to a list of entries: finding the file in the
 * overlay or the pack, checking its structure, and folding its UTF-8 texts into the language's
 * code page. ReadTextTable treats a missing document as an empty success, but anything present and
 * unusable as an error. QueryTextTable and HasTextTable answer the narrower question of whether a
 * table exists. ReadPackLanguage is more lenient and gives an empty string for whatever it can't
 * use.
 */
#include "content/text/TextDocument.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/text/TextPackFixture.h"
#include "support/TestSupport.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;
using test::PackRootIn;
using test::TextDocumentText;
using test::WritePackFile;

class TextDocumentTest : public ::testing::Test {
protected:
    tdm::test::ScratchDirectory scratch_{"text-document"};
    const fs::path root_ = PackRootIn(scratch_.path());
    // The expected messages contain this path as the native string form of the full path, so it is
    // built from root_ the same way.
    const std::string en_path_ = (root_ / "text" / "en.json").string();
};

TEST_F(TextDocumentTest, TextsAreFoldedIntoTheCodePageOfTheirLanguage) {
    // a, U+0105, U+0142, U+20AC, U+4E2D: the two Polish letters exist only in
    // Windows-1250, the euro sign in both code pages, the last in neither.
    const std::string text = "a\xC4\x85\xC5\x82\xE2\x82\xAC\xE4\xB8\xAD";
    struct Case {
        const char* code;
        std::u16string expected;
    };
    // A character that the code page has becomes its one-byte unit, so U+0105 turns into 0xB9 for
    // pl. One that it lacks stays as its UTF-16 unit, so the same letter remains 0x0105 for fr and
    // en.
    const Case cases[] = {
        {"pl", {u'a', 0xB9, 0xB3, 0x80, 0x4E2D}},
        {"fr", {u'a', 0x0105, 0x0142, 0x80, 0x4E2D}},
        {"en", {u'a', 0x0105, 0x0142, 0x80, 0x4E2D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        WritePackFile(root_, std::string("text/") + c.code + ".json",
                      TextDocumentText(c.code, {{"Key", text}, {"key", "second"}}));
        std::vector<TextEntry> entries;
        std::string error;
        ASSERT_TRUE(ReadTextTable(root_, c.code, entries, error)) << error;
        EXPECT_EQ(error, "");
        // "Key" and "key" both survive in document order. Reading doesn't merge keys that differ
        // only in case.
        EXPECT_EQ(entries, (std::vector<TextEntry>{{"Key", c.expected}, {"key", u"second"}}));
    }
}

TEST_F(TextDocumentTest, MissingDocumentGivesNoEntriesAndOverlayCopyWins) {
    // The stale values show that the outputs are reset even when there is no document to read.
    std::vector<TextEntry> entries = {{"stale", u"stale"}};
    std::string error = "stale";
    ASSERT_TRUE(ReadTextTable(root_, "de", entries, error));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(error, "");

    WritePackFile(root_, "text/de.json", TextDocumentText("de", {{"K", "pack"}}));
    WritePackFile(test::OverlayIn(scratch_.path()), "text/de.json", TextDocumentText("de", {{"K", "mod"}}));
    ASSERT_TRUE(ReadTextTable(root_, "de", entries, error)) << error;
    // The overlay's document replaces the pack's as a whole, so a single entry is left instead of
    // one from each.
    EXPECT_EQ(entries, (std::vector<TextEntry>{{"K", u"mod"}}));
}

TEST_F(TextDocumentTest, BrokenDocumentsGiveOneLineNamingTheFile) {
    const std::string& p = en_path_;
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // The path appears twice where the JSON check fails, because that error already names the file
    // and the reader puts the path in front again. A key outside ASCII is reported with the path
    // once. Positions are JSON pointers counted from zero: /entries/1 is the second entry, and the
    // document itself is the empty pointer, hence ": : " for the missing member.
    const Case cases[] = {
        {"empty file", "", p + ": " + p + ": invalid JSON"},
        {"truncated", TextDocumentText("en", {{"A", "b"}}).substr(0, 40), p + ": " + p + ": invalid JSON"},
        {"key not ASCII", TextDocumentText("en", {{"OK", "x"}, {"K\xC3\xA9Y", "x"}}),
         p + ": key K\xC3\xA9Y is not ASCII"},
        {"newer version",
         R"({"format": "tdm.text", "version": 2, "language": "en", "entries": []})",
         p + ": " + p + ": /version: expected 1, got 2"},
        {"entry of one text",
         R"({"format": "tdm.text", "version": 1, "language": "en", "entries": [["A", "b"], ["ONLY"]]})",
         p + ": " + p + ": /entries/1: fewer than 2 items"},
        {"text not a string",
         R"({"format": "tdm.text", "version": 1, "language": "en", "entries": [["A", 5]]})",
         p + ": " + p + ": /entries/0/1: expected type string, got 5"},
        {"language not a tag",
         R"({"format": "tdm.text", "version": 1, "language": "EN", "entries": []})",
         p + ": " + p + ": /language: string \"EN\" does not match ^[a-z]{2,3}(-[A-Za-z0-9]{2,8})*$"},
        {"unknown member",
         R"({"format": "tdm.text", "version": 1, "language": "en", "entries": [], "extra": 1})",
         p + ": " + p + ": /extra: unrecognized property"},
        {"entries missing", R"({"format": "tdm.text", "version": 1, "language": "en"})",
         p + ": " + p + ": : missing property \"entries\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePackFile(root_, "text/en.json", c.bytes);
        std::vector<TextEntry> entries;
        std::string error;
        EXPECT_FALSE(ReadTextTable(root_, "en", entries, error));
        EXPECT_EQ(error, c.expected);
        // No partial result is left behind. In "key not ASCII" the first entry is fine, yet the
        // list is still empty.
        EXPECT_TRUE(entries.empty());
    }
}

// File-status failures and unreadable files become the reader's error, never
// an exception.
TEST_F(TextDocumentTest, UnreadableDocumentsAreReportedNotThrown) {
    // A directory at the document's path is not the same as a missing document: reading it has to
    // fail, since something exists there that can't be opened.
    fs::create_directories(root_ / "text" / "en.json");
    std::vector<TextEntry> entries;
    std::string error;
    EXPECT_FALSE(ReadTextTable(root_, "en", entries, error));
    EXPECT_EQ(error, en_path_ + ": cannot open " + en_path_);

    // The link points to itself, which makes the status query fail before any attempt to open the
    // file.
    fs::create_symlink("it.json", root_ / "text" / "it.json");
    const std::string it_path = (root_ / "text" / "it.json").string();
    EXPECT_FALSE(ReadTextTable(root_, "it", entries, error));
    EXPECT_EQ(error, it_path + ": cannot query the file status (Too many levels of symbolic links)");

    std::string status_error;
    // Index 2 is Italian. The query has to word the failure exactly as ReadTextTable did, which is
    // why it is compared with the error kept from that call.
    EXPECT_EQ(QueryTextTable(root_, 2, &status_error), TextTableStatus::Unreadable);
    EXPECT_EQ(status_error, error);
    // The yes-or-no form folds three situations into false: a failed query, a directory and a
    // missing file. Only a regular file gives true, even one without entries.
    EXPECT_FALSE(HasTextTable(root_, 2));
    EXPECT_FALSE(HasTextTable(root_, 0));  // a directory
    EXPECT_FALSE(HasTextTable(root_, 3));  // missing
    WritePackFile(root_, "text/de.json", TextDocumentText("de", {}));
    EXPECT_TRUE(HasTextTable(root_, 3));
}

TEST_F(TextDocumentTest, PackLanguageIsReadFromThePacksOwnDescription) {
    struct Case {
        const char* name;
        const char* content;  // null: no pack.json
        const char* expected;
    };
    const Case cases[] = {
        {"no file", nullptr, ""},
        {"language", R"({"id": "base", "language": "de"})", "de"},
        {"not JSON", R"({"language": "de")", ""},
        {"not an object", R"(["de"])", ""},
        {"not a string", R"({"language": 3})", ""},
        {"no language", R"({"id": "base"})", ""},
    };
    // The overlay never supplies pack.json.
    WritePackFile(test::OverlayIn(scratch_.path()), "pack.json", R"({"language": "fr"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a file that isn't there is no error, so this also works in the first case,
        // before pack.json has been written.
        fs::remove(root_ / "pack.json");
        if (c.content != nullptr) {
            WritePackFile(root_, "pack.json", c.content);
        }
        EXPECT_EQ(ReadPackLanguage(root_), c.expected);
    }
}

TEST(TextKeyTest, KeysMustBeAsciiStrings) {
    EXPECT_EQ(ReadAsciiTextKey(nlohmann::json("MENU_1.a b-c")), "MENU_1.a b-c");
    // EXPECT_THROW checks only the type, so the message is compared by hand. The byte 0x7F is
    // still ASCII and 0x80 is the first that isn't, which puts this key right at the border.
    try {
        (void)ReadAsciiTextKey(nlohmann::json("\x7F\x80"));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "key \x7F\x80 is not ASCII");
    }
    // A value that isn't a string fails in the JSON library's own conversion. Its type_error
    // doesn't derive from std::runtime_error, so the two failures need separate handlers.
    EXPECT_THROW((void)ReadAsciiTextKey(nlohmann::json(12)), nlohmann::json::type_error);
}

}  // namespace
}  // namespace tdm::content
