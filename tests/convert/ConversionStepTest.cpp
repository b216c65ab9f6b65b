// The single-step commands through the dispatcher: options, the order of
// their failures, and the scripts step on an installation in a directory.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/CommandLine.h"
#include "convert/CommandTable.h"
#include "convert/executable/TestPeImage.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

// GoogleTest builds a new fixture object for each test, so a test starts with its own small
// installation of one executable and two scripts. pack_ is only named, not created here, which
// lets the tests read its absence as proof that nothing was written.
class ConversionStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        install_ = scratch_.path() / "install";
        pack_ = scratch_.path() / "pack";
        std::filesystem::create_directories(install_ / "Data" / "Script" / "Object");
        std::filesystem::create_directories(install_ / "Data" / "Scenario" / "Scenario4");
        test::TableImageBuilder builder;
        builder.Table("STATE_", 135);
        builder.Table("MSG_", 108);
        const std::vector<std::uint8_t> exe = builder.Build();
        // The image is copied through iterators because it may hold zero bytes, where a string
        // built from a plain char pointer would stop.
        test::WriteFileBytes(install_ / "Lidoria.exe", std::string(exe.begin(), exe.end()));
        // Scripts are stored with every bit inverted: 'A' is 0x41 and is written as 0xBE.
        test::WriteFileBytes(install_ / "Data/Script/Object/Guard.lde", "\xBE\xF2\xF5");             // "A\r\n"
        test::WriteFileBytes(install_ / "Data/Scenario/Scenario4/Scenario4.lde", "\xBD\xF2\xF5");  // "B\r\n"
    }

    int Run(std::vector<std::string> words) {
        // Both streams are emptied first, so a check sees the output of the latest command only.
        out_.str("");
        err_.str("");
        return DispatchCommand(words, out_, err_);
    }

    test::ScratchDirectory scratch_{"convert-step"};
    std::filesystem::path install_;
    std::filesystem::path pack_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ConversionStepTest, ScriptsWritesTheScriptsAndSaysHowMany) {
    ASSERT_EQ(Run({"scripts", install_.string(), pack_.string()}), 0) << err_.str();
    // The count covers the two scripts; feedback_vocabulary.json is written as well but not
    // counted.
    EXPECT_EQ(out_.str(), "2 script files written\n");
    EXPECT_EQ(err_.str(), "");
    // The output name is in lower case, and a heading line naming the kind of script precedes the
    // decoded text.
    EXPECT_EQ(test::ReadFileBytes(pack_ / "scripts/object/guard.obs"), "#tdm-script 1 object\nA\r\n");
    EXPECT_EQ(test::ReadFileBytes(pack_ / "scenarios/s4/world.wsc"), "#tdm-script 1 world\nB\r\n");
    EXPECT_TRUE(std::filesystem::exists(pack_ / "scripts/feedback_vocabulary.json"));
    EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "pack.spool"));

    // A schema directory is read, though the step validates nothing.
    EXPECT_EQ(Run({"scripts", install_.string(), pack_.string(), "--schemas", TDM_SCHEMA_DIR}), 0) << err_.str();
    // The pack from the first run is still there, so this also shows that a second run into it
    // succeeds with the same count.
    EXPECT_EQ(out_.str(), "2 script files written\n");
}

TEST_F(ConversionStepTest, TextsWritesOneDocumentPerInstalledTable) {
    // ' "k" "v"' as inverted UTF-16LE units.
    std::string table;
    for (const char unit : std::string(" \"k\" \"v\"")) {
        // Each character becomes two bytes, low byte first: 'k' is 0x6B, giving 0x94, and its zero
        // high byte gives 0xFF.
        table.push_back(static_cast<char>(~unit));
        table.push_back('\xFF');
    }
    // Both files hold the same bytes, so the language can come only from the file name: text_uk
    // gives en.json and text_german gives de.json.
    test::WriteFileBytes(install_ / "Data/text_uk.lde", table);
    test::WriteFileBytes(install_ / "Data/text_german.lde", table);
    ASSERT_EQ(Run({"texts", install_.string(), pack_.string()}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "2 text asset files written\n");
    EXPECT_NE(test::ReadFileBytes(pack_ / "text/de.json").find("\"language\": \"de\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(pack_ / "text/en.json"));

    // Three bytes cannot be split into 16-bit units. One bad table fails the whole step, although
    // text_uk.lde is still valid.
    test::WriteFileBytes(install_ / "Data/text_german.lde", "odd");
    EXPECT_EQ(Run({"texts", install_.string(), pack_.string()}), 1);
    EXPECT_EQ(err_.str(), "error: text_german.lde: text table is empty or has an odd size\n");
}

TEST_F(ConversionStepTest, FailuresComeInTheirOrder) {
    const std::string usage(ImporterUsageText());
    const std::string no_schemas = (scratch_.path() / "no-schemas").string();
    // The directory exists but is empty, so the failure is about missing schemas and not a missing
    // directory.
    std::filesystem::create_directories(no_schemas);
    const std::filesystem::path cd = scratch_.path() / "cd";
    std::filesystem::create_directories(cd);
    test::WriteFileBytes(cd / "data1.hdr", "not a cabinet");
    struct Case {
        std::vector<std::string> words;
        int code;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"scripts", install_.string(), pack_.string(), "--jobs", "2"}, 2, usage},
        {{"scripts", install_.string(), pack_.string(), "--filter", "x"}, 2, usage},
        {{"scripts", install_.string(), pack_.string(), "--schemas"}, 2, usage},
        {{"scripts", install_.string(), pack_.string(), "--schemas", no_schemas}, 1,
         "error: no schemas in " + no_schemas + "\n"},
        {{"scripts", (scratch_.path() / "none").string(), pack_.string()}, 1,
         "error: no Data/Script/Object or Data/Scenario in the installation\n"},
        {{"maps", install_.string(), pack_.string(), "--filter", "x"}, 2, usage},
        {{"images", install_.string(), pack_.string(), "--jobs", "4"}, 2, usage},
        {{"maps", (scratch_.path() / "none").string(), pack_.string(), "--jobs", "4"}, 1,
         "error: Data/Script/BuildingList.lde not found in " + (scratch_.path() / "none").string() + "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.words), c.code) << c.words[0] << " " << c.words.back();
        EXPECT_EQ(err_.str(), c.err) << c.words[0] << " " << c.words.back();
        EXPECT_EQ(out_.str(), "");
    }
    // Checked once after all rows: a single failing command that created the pack would show here.
    EXPECT_FALSE(std::filesystem::exists(pack_));

    // A CD root whose cabinet cannot be read fails before anything is written.
    EXPECT_EQ(Run({"scripts", cd.string(), pack_.string()}), 1);
    // rfind with position 0 tests for a prefix. The rest of the message is left open except for
    // the name of the header.
    EXPECT_EQ(err_.str().rfind("error: ", 0), 0u);
    EXPECT_NE(err_.str().find("data1.hdr"), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(pack_));
    EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "pack.spool"));
}

}  // namespace
}  // namespace tdm::convert
