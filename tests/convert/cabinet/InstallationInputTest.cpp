/*
 * Opens an installed game folder and CD roots through InstallationInput, then checks which files
 * its source yields, which error text a failed open leaves and what remains of the spool
 * directory. Each test has a scratch directory of its own, while the working CD root comes from a
 * fixture. The input has to be destroyed before the spool directory is checked, because the
 * directory is cleaned up by then and not while the input is in use.
 */
#include "convert/cabinet/InstallationInput.h"

#include <gtest/gtest.h>

#include "CabinetTestSupport.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

namespace fs = std::filesystem;

TEST(InstallationInput, AnInstalledGameIsReadAsItIs) {
    const tdm::test::ScratchDirectory scratch("input");
    fs::create_directories(scratch.path() / "game" / "Data" / "Sprites");
    tdm::test::WriteFileBytes(scratch.path() / "game" / "Data" / "Sprites" / "LDSprite.hdr", "installed");
    tdm::test::WriteFileBytes(scratch.path() / "game" / "data1.hdr", "a stray copy of the cabinet");
    std::string error;
    const auto input = InstallationInput::Open(scratch.path() / "game", scratch.path() / "pack.spool", error);
    ASSERT_TRUE(input) << error;
    EXPECT_FALSE(input->IsCd());
    // 27 is the length of the stray text, so the header comes back as a plain file. A failed read
    // becomes size 0 and fails the comparison.
    EXPECT_EQ(ReadSourceFile(input->Source(), "data1.hdr").value_or(test::Bytes()).size(), 27u);
}

TEST(InstallationInput, ACdRootIsReadThroughItsCabinetAndLeavesNoSpoolDirectory) {
    const tdm::test::ScratchDirectory scratch("input");
    const fs::path spool = scratch.path() / "pack.spool";
    std::string error;
    {
        const auto input = InstallationInput::Open(test::CdRootFixture() / "cd", spool, error);
        ASSERT_TRUE(input) << error;
        EXPECT_TRUE(input->IsCd());
        EXPECT_TRUE(ReadSourceFile(input->Source(), "Data/Sprites/LDSprite.hdr"));
        EXPECT_TRUE(ReadSourceFile(input->Source(), "Lidoria.exe"));
        EXPECT_FALSE(input->Source().Stat("Help/readme.txt"));
        fs::create_directories(spool);  // as the spool makes it for its first entry
    }
    EXPECT_FALSE(fs::exists(spool));

    // A spool directory holding someone else's files stays.
    fs::create_directories(spool);
    tdm::test::WriteFileBytes(spool / "spool-7-cabinet-1", "from an earlier run");
    // reset() destroys the opened input at once, so its cleanup meets a directory that is not
    // empty.
    InstallationInput::Open(test::CdRootFixture() / "cd", spool, error).reset();
    EXPECT_TRUE(fs::exists(spool / "spool-7-cabinet-1"));
}

TEST(InstallationInput, ACdRootWhoseCabinetCannotBeOpenedFails) {
    const tdm::test::ScratchDirectory scratch("input");
    fs::create_directories(scratch.path() / "cd");
    tdm::test::WriteFileBytes(scratch.path() / "cd" / "DATA1.HDR", "nonsense");
    std::string error;
    EXPECT_FALSE(InstallationInput::Open(scratch.path() / "cd", scratch.path() / "cd.spool", error));
    // The header was written in upper case, and the message has to carry that spelling.
    EXPECT_EQ(error, (scratch.path() / "cd" / "DATA1.HDR").string() + ": not an InstallShield cabinet header");
    EXPECT_FALSE(fs::exists(scratch.path() / "cd.spool"));

    EXPECT_FALSE(InstallationInput::Open(test::CdRootFixture() / "cd", fs::path(), error));
    EXPECT_EQ(error, "a CD import needs a spool");
}

}  // namespace
}  // namespace tdm::convert
