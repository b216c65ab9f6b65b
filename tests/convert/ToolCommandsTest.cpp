// identify and pack run through the dispatcher on a small installation, and
// the language an installation names.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TestSupport.h"
#include "convert/CommandTable.h"
#include "convert/InstalledLanguage.h"
#include "convert/InstallationIdentity.h"
#include "convert/MemorySource.h"
#include "foundation/Sha256.h"

namespace tdm::convert {
namespace {

// An empty code means no usable language. Zero padding and "-0" are accepted, while a plus sign, a
// space or trailing text is refused. The first Language line inside [Language] decides, even when
// its value is empty or bad: "Language=" followed by "Language=1" gives "", not "fr". Section and
// key names must match in case. 4294967298 is 2^32 + 2, so a parser that cut the number to 32 bits
// would wrongly answer "it".
TEST(ReadInstalledLanguageTest, MapsTheIndexToItsCode) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[Language]\r\nLanguage=2\r\n", "it"},
        {"[Language]\nLanguage=5", "pl"},
        {"[Language]\nLanguage=0\n", "en"},
        {"[Language]\nLanguage=-0\n", "en"},
        {"[Language]\nLanguage=0003\n", "de"},
        {"; settings\n[Video]\nLanguage=4\n[Language]\nMouse=1\nLanguage=1\nLanguage=2\n", "fr"},
        {"[Language]\nLanguage=6\n", ""},
        {"[Language]\nLanguage=-1\n", ""},
        {"[Language]\nLanguage=+1\n", ""},
        {"[Language]\nLanguage=2x\n", ""},
        {"[Language]\nLanguage= 2\n", ""},
        {"[Language]\nLanguage=4294967298\n", ""},
        {"[Language]\nLanguage=\nLanguage=1\n", ""},
        {"[Language]\nLanguage=x\nLanguage=1\n", ""},
        {"[Language]\r\nLanguage=1\r\r\n", ""},
        {"[language]\nLanguage=1\n", ""},
        {"[Language] \nLanguage=1\n", ""},
        {"[Language]\nLANGUAGE=1\nlanguage = 1\n", ""},
        {"[Language]\n[Other]\nLanguage=1\n", ""},
        {"[Options]\nLanguage=1\n", ""},
        {"Language=1\n", ""},
    };
    for (const auto& [text, code] : cases) {
        const test::MemorySource source({{"Lidoria.ini", text}});
        EXPECT_EQ(ReadInstalledLanguage(source), code) << text;
    }
    // The file is read by its exact name only.
    EXPECT_EQ(ReadInstalledLanguage(test::MemorySource(std::vector<test::MemorySource::File>{{"LIDORIA.INI", "[Language]\nLanguage=1\n"}})), "");
    EXPECT_EQ(ReadInstalledLanguage(test::MemorySource(std::vector<test::MemorySource::File>{{"other.ini", "[Language]\nLanguage=1\n"}})), "");
}

// GoogleTest builds a new fixture object for each test, so a test may overwrite the ini file or
// the environment variable without affecting the next one.
class ToolCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        install_ = scratch_.path() / "install";
        pack_ = scratch_.path() / "pack";
        std::filesystem::create_directories(install_ / "Data" / "Sprites");
        std::filesystem::create_directories(pack_ / "text");
        test::WriteFileBytes(install_ / "Lidoria.exe", "MZ stand-in");
        test::WriteFileBytes(install_ / "Lidoria.ini", "[Language]\r\nLanguage=1\r\n");
        // The explicit length of 24 covers 19 characters of date and time, the NUL and "tail".
        // Built from the literal alone, the string would end at the NUL and the hash expected by
        // the identify test would not match.
        test::WriteFileBytes(install_ / "Data/Sprites/LDSprite.hdr", std::string("2002:08:20 14:19:21\0tail", 24));
        test::WriteFileBytes(pack_ / "text/fr.json", "{}");
        // The variable maps the digest of the bytes written to Lidoria.exe to index 0, which
        // identify is expected to print as digital-2002-10. Change those bytes and this digest
        // together.
        known_.Set(foundation::Sha256Hex(std::string_view("MZ stand-in")) + "=0");
    }

    // Both streams are emptied first, so expectations after a call see the text of that call
    // alone, even when a test runs several commands.
    int Run(std::vector<std::string> words) {
        out_.str("");
        err_.str("");
        return DispatchCommand(words, out_, err_);
    }

    test::ScratchDirectory scratch_{"convert-tools"};
    test::ScopedEnv known_{kKnownExecutablesVariable};
    std::filesystem::path install_;
    std::filesystem::path pack_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ToolCommandsTest, IdentifyPrintsBuildRevisionAndHashes) {
    ASSERT_EQ(Run({"identify", install_.string()}), 0) << err_.str();
    // The hash lines come in path order, with the header file hashed over all 24 bytes, and
    // Lidoria.ini is not among them.
    EXPECT_EQ(out_.str(), "exe  digital-2002-10\ndata eu-2002-08\nsha256 " +
                              foundation::Sha256Hex(std::string_view(std::string("2002:08:20 14:19:21\0tail", 24))) +
                              " Data/Sprites/LDSprite.hdr\nsha256 " +
                              foundation::Sha256Hex(std::string_view("MZ stand-in")) + " Lidoria.exe\n");
}

TEST_F(ToolCommandsTest, PackTakesTheInstalledLanguage) {
    ASSERT_EQ(Run({"pack", install_.string(), pack_.string()}), 0) << err_.str();
    // The count covers text/fr.json; the manifest does not count itself.
    EXPECT_EQ(out_.str(), "pack.json written, 1 files\n");
    const nlohmann::json manifest = nlohmann::json::parse(test::ReadFileBytes(pack_ / "pack.json"));
    EXPECT_EQ(manifest["language"], "fr");
}

TEST_F(ToolCommandsTest, PackFailuresSayWhatIsWrong) {
    // Index 9 has no code, so pack without --language must stop. The bad ini stays in place for
    // the later calls, which pass --language fr and so reach the failure each one is after.
    test::WriteFileBytes(install_ / "Lidoria.ini", "[Language]\r\nLanguage=9\r\n");
    EXPECT_EQ(Run({"pack", install_.string(), pack_.string()}), 1);
    EXPECT_EQ(err_.str(), "error: Lidoria.ini has no valid Language.Language; set it or pass --language <lang>\n");

    const std::string missing = (scratch_.path() / "none").string();
    EXPECT_EQ(Run({"pack", install_.string(), missing, "--language", "fr"}), 1);
    EXPECT_EQ(err_.str(), "error: " + missing + ": not a directory\n");
    // A refused pack must not create the directory it was pointed at.
    EXPECT_FALSE(std::filesystem::exists(missing));

    EXPECT_EQ(Run({"pack", install_.string(), pack_.string(), "--language", "fr", "--schemas",
                   (scratch_.path() / "no-schemas").string()}),
              1);
    EXPECT_EQ(err_.str(), "error: no schemas in " + (scratch_.path() / "no-schemas").string() + "\n");

    known_.Set("abc=1");
    // Known content is put in place first, so that the last check can tell an untouched manifest
    // from a rewritten one.
    test::WriteFileBytes(pack_ / "pack.json", "old\n");
    EXPECT_EQ(Run({"pack", install_.string(), pack_.string(), "--language", "fr"}), 1);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Entries in the variable are numbered from 1.
    EXPECT_EQ(err_.str().rfind("error: TDM_KNOWN_EXECUTABLES: entry 1 \"abc=1\"", 0), 0u) << err_.str();
    EXPECT_NE(err_.str().find("(the existing pack.json was left unchanged)\n"), std::string::npos) << err_.str();
    EXPECT_EQ(test::ReadFileBytes(pack_ / "pack.json"), "old\n");
}

}  // namespace
}  // namespace tdm::convert
