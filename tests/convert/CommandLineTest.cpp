// The importer's command line: job counts, option pairs, the spool directory,
// and which command lines the dispatcher accepts.
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/CommandLine.h"
#include "convert/CommandTable.h"

namespace tdm::convert {
namespace {

TEST(ParseJobCountTest, AcceptsOneToFourDigitsOfAtLeastOne) {
    // The limit is on the digits written, not on the value: "0004" has four and gives 4, while
    // "00001" has five and is refused although it also names a positive number. An expected {} is
    // an empty optional, so zero, signs, blanks, trailing letters and non-ASCII bytes give no
    // value instead of a partial one.
    const std::vector<std::pair<const char*, std::optional<int>>> cases = {
        {"1", 1},     {"0004", 4}, {"9999", 9999}, {"12", 12},
        {"0", {}},    {"0000", {}}, {"", {}},      {"10000", {}}, {"00001", {}},
        {"+4", {}},   {"-1", {}},   {" 4", {}},    {"4 ", {}},    {"4x", {}}, {"\xD9\xA4", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseJobCount(text), expected) << '"' << text << '"';
    }
}

TEST(DefaultJobCountTest, IsAtLeastOne) {
    // The count depends on the machine running the test, so only the lower bound can be pinned.
    EXPECT_GE(DefaultJobCount(), 1);
}

TEST(ReadOptionPairsTest, ReadsPairsAfterTwoPositionalWords) {
    constexpr std::array<std::string_view, 2> accepted = {"--jobs", "--schemas"};
    // Pairs start at index 3, after the command and its two positional words: --jobs 3, --schemas
    // s, then --jobs 0007. The accepted list comes from the caller, which lets each command allow
    // its own options.
    const std::vector<std::string> words = {"maps", "in", "out", "--jobs", "3", "--schemas", "s", "--jobs", "0007"};
    OptionValues values;
    ASSERT_TRUE(ReadOptionPairs(words, accepted, values));
    // Values stay text, so the stored entry is "0007" and not 7.
    EXPECT_EQ(values, (OptionValues{{"--jobs", "0007"}, {"--schemas", "s"}}));  // the last value wins

    const std::vector<std::vector<std::string>> malformed = {
        {"maps", "in", "out", "--jobs"},           // no value
        {"maps", "in", "out", "--Jobs", "2"},      // option words are case-sensitive
        {"maps", "in", "out", "--filter", "x"},    // not accepted here
        {"maps", "in", "out", "--jobs", "0"},
        {"maps", "in", "out", "--schemas", "s", "extra"},
    };
    // The same map goes into each call and is not compared afterwards, so the test promises
    // nothing about its contents after a false return.
    for (const std::vector<std::string>& line : malformed) {
        EXPECT_FALSE(ReadOptionPairs(line, accepted, values)) << line.back();
    }

    // A language must be named; an empty value is no language at all.
    constexpr std::array<std::string_view, 2> languages = {"--language", "--prefer-language"};
    const std::vector<std::string> named = {"import", "in", "out", "--language", "en"};
    EXPECT_TRUE(ReadOptionPairs(named, languages, values));
    // Both options are tried on their own, because the refusal of an empty value must hold for
    // each of them.
    for (const char* option : {"--language", "--prefer-language"}) {
        const std::vector<std::string> empty = {"import", "in", "out", option, ""};
        EXPECT_FALSE(ReadOptionPairs(empty, languages, values)) << option;
    }
}

TEST(SpoolDirectoryForTest, IsASiblingNamedAfterTheOutput) {
    const std::filesystem::path current = std::filesystem::current_path();
    EXPECT_EQ(SpoolDirectoryFor("out"), current / "out.spool");
    EXPECT_EQ(SpoolDirectoryFor("/w/pack"), std::filesystem::path("/w/pack.spool"));
    // A path ending in a slash has an empty filename(), so adding the suffix to it unchanged would
    // give /w/pack/.spool, inside the output instead of beside it.
    EXPECT_EQ(SpoolDirectoryFor("/w/pack/"), std::filesystem::path("/w/pack.spool"));
    // The root and the empty path have no last name to extend; the answer is an empty optional.
    EXPECT_FALSE(SpoolDirectoryFor("/").has_value());
    EXPECT_FALSE(SpoolDirectoryFor("").has_value());
}

TEST(ImporterUsageTest, IsFiftySevenLinesEndedByLineFeeds) {
    const std::string_view usage = ImporterUsageText();
    EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 57);
    EXPECT_EQ(usage.back(), '\n');
    EXPECT_EQ(usage.find('%'), std::string_view::npos);  // written verbatim, never as a format
    std::ostringstream err;
    // 2 is the code the dispatcher also gives for a refused command line.
    EXPECT_EQ(PrintImporterUsage(err), 2);
    EXPECT_EQ(err.str(), usage);
}

struct DispatchCase {
    std::vector<std::string> words;
    int exit_code;
    std::string error;  // the whole standard error; "usage" stands for the usage text
};

TEST(DispatchCommandTest, PicksCommandsByWordsAndCount) {
    // Exit code 2 with the usage means the words themselves were refused; exit code 1 with an
    // error line proves that the command was picked and got as far as its input. Names such as in,
    // h and s are relative, so the rows count on the working directory holding no such entries.
    // Accepted options differ by command: --jobs passes for import but is refused for images and
    // pack.
    const std::vector<DispatchCase> cases = {
        {{}, 2, "usage"},
        {{"import"}, 2, "usage"},
        {{"sprites"}, 2, "usage"},
        {{"sprites", "in"}, 2, "usage"},
        {{"Identify", "in"}, 2, "usage"},
        {{"identify", "a", "b"}, 2, "usage"},
        {{"footprints", "a", "b"}, 2, "usage"},
        {{"gui-tables", "a", "b", "c"}, 2, "usage"},
        {{"cabinet", "list", "h", "x"}, 2, "usage"},
        {{"cabinet", "extract", "h", "group"}, 2, "usage"},
        {{"cabinet", "show", "h"}, 2, "usage"},
        {{"save-info", "s", "--object"}, 2, "usage"},
        {{"save", "s", "p"}, 2, "usage"},
        {{"save", "s", "p", "o", "--schema", "d"}, 2, "usage"},
        {{"save", "s", "p", "o", "--schemas"}, 2, "usage"},
        {{"maps", "in", "out", "--jobs"}, 2, "usage"},
        {{"maps", "in", "out", "--filter", "x"}, 2, "usage"},
        {{"images", "in", "out", "--jobs", "4"}, 2, "usage"},
        {{"import", "in", "out", "--jobs", "0"}, 2, "usage"},
        {{"import", "in", "out", "--Jobs", "4"}, 2, "usage"},
        {{"import", "in", "out", "--schemas", "d"}, 2, "usage"},
        {{"pack", "in", "out", "--jobs", "4"}, 2, "usage"},
        {{"pack", "in", "out", "--language", ""}, 2, "usage"},
        // Help only alone: with anything else it is a refused command line.
        {{"--help", "import"}, 2, "usage"},
        {{"import", "--help"}, 2, "usage"},
        {{"help"}, 2, "usage"},
        {{"--HELP"}, 2, "usage"},
        // import runs: a folder without Lidoria.ini names no language.
        {{"import", "in", "out", "--jobs", "0004"}, 1,
         "error: Lidoria.ini has no valid Language.Language; choose the language\n"},
        {{"sprites", "in", "out", "--filter", "x", "--jobs", "2"}, 1,
         "error: no Data/Sprites/LDSprite.hdr and LDSprite.dat under in\n"},
        {{"guests", "in", "out", "--schemas", "d"}, 1, "error: no schemas in d\n"},
        {{"footprints", "in"}, 1, "error: Data/Script/BuildingList.lde not found in in\n"},
        {{"gui-tables", "exe", "out"}, 1, "error: cannot read exe\n"},
        // The cabinet commands run: a missing header is their own error line.
        {{"cabinet", "verify", "h"}, 1, "error: cannot read ./h\n"},
        {{"cabinet", "extract", "h", "g", "o"}, 1, "error: cannot read ./h\n"},
        // save runs: the schemas come first, then the old save is read; the
        // error line names the save, then the read's own message.
        {{"save", "s", "p", "o"}, 1, "error: s: cannot read s\n"},
        {{"save", "s", "p", "o", "--schemas", "d"}, 1, "error: no schemas in d\n"},
        // save-info runs: its error line names the save, then the read's own message.
        {{"save-info", "s"}, 1, "error: s: cannot read s\n"},
        {{"save-info", "s", "--objects"}, 1, "error: s: cannot read s\n"},
    };
    for (const DispatchCase& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = DispatchCommand(c.words, out, err);
        // words[0] does not exist for the empty command line, so that row needs its own label.
        const std::string label = c.words.empty() ? "(none)" : c.words[0] + " ... (" + std::to_string(c.words.size()) + ")";
        EXPECT_EQ(code, c.exit_code) << label;
        // The word usage in a row is swapped for the full text here, which keeps the comparison
        // exact for both kinds of row.
        EXPECT_EQ(err.str(), c.error == "usage" ? std::string(ImporterUsageText()) : c.error) << label;
        EXPECT_EQ(out.str(), "") << label;
    }
}

TEST(DispatchCommandTest, HelpAlonePrintsTheUsageOnStandardOutputAndSucceeds) {
    for (const std::vector<std::string>& words : {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"}}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(DispatchCommand(words, out, err), 0) << words[0];
        EXPECT_EQ(out.str(), ImporterUsageText()) << words[0];
        EXPECT_EQ(err.str(), "") << words[0];
    }
    // The text names every command word the dispatcher accepts.
    const std::string_view usage = ImporterUsageText();
    for (const char* word : {"footprints", "gui-tables", "identify", "cabinet list", "cabinet verify",
                             "cabinet extract", "fonts", "images", "texts", "sounds", "guests", "gui-layouts",
                             "scenarios", "maps", "scripts", "catalog", "sprites", "game-parameters", "media",
                             "resources", "pack", "import", "save-info", "save", "--help"}) {
        // The character after the word keeps one command from matching another: "save " is not
        // found in "tdm-convert save-info", so save needs a mention of its own. --help takes no
        // arguments and must end its line.
        EXPECT_NE(usage.find(std::string("tdm-convert ") + word + (std::string_view(word) == "--help" ? "\n" : " ")),
                  std::string_view::npos)
            << word;
    }
}

}  // namespace
}  // namespace tdm::convert
