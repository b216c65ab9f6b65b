// Identification of an installation: the executable table, the data stamps,
// the order of the header's sources, and the registered executables.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "convert/InstallationIdentity.h"
#include "convert/MemorySource.h"
#include "convert/SparseSource.h"
#include "foundation/Sha256.h"

namespace tdm::convert {
namespace {

using test::MemorySource;

// The executable is known by the SHA-256 of its bytes alone, so these tests need no real program,
// just bytes whose digest is in the table passed in.
const std::string kExe = "MZ stand-in";
// A stamp is 19 characters long and must match exactly. This one gives data revision 0 and the
// next one revision 1.
const std::string kStamp0 = "2002:08:20 14:19:21";
const std::string kStamp1 = "2002:08:06 16:16:02";

// The stamp counts only when a zero byte follows it at offset 19. That byte is added as a string
// of length one, because appending the literal "\0" would add nothing.
std::string Header(const std::string& stamp) {
    return stamp + std::string(1, '\0') + "rest of the header";
}

// A table with the test executable as its only entry, so the caller picks the build that a
// successful identification must report.
std::vector<KnownExecutable> Table(std::int32_t build) {
    return {{foundation::Sha256Hex(kExe), build}};
}

// Both files are stored in a spelling that differs from the usual one, so the lookup has to ignore
// letter case. The build comes from the table and the revision from the header's stamp,
// independently of each other.
TEST(IdentifyInstallationTest, NamesBuildRevisionAndBothHashes) {
    const MemorySource source({{"lidoria.EXE", kExe}, {"data/SPRITES/ldsprite.hdr", Header(kStamp1)}});
    InstallationIdentity identity;
    std::string error;
    ASSERT_TRUE(IdentifyInstallation(source, identity, error, Table(1))) << error;
    EXPECT_EQ(identity.exe_build, 1);
    EXPECT_EQ(identity.data_revision, 1);
    // The executable keeps the installation's spelling; the header's key is fixed.
    EXPECT_EQ(identity.file_hashes, (std::map<std::string, std::string>{
                                        {"Data/Sprites/LDSprite.hdr", foundation::Sha256Hex(Header(kStamp1))},
                                        {"lidoria.EXE", foundation::Sha256Hex(kExe)}}));
}

// One installation that must be refused. The error is the start of the expected message, not
// always the whole of it.
struct FailureCase {
    const char* what;
    std::vector<MemorySource::File> files;
    std::string error;
};

TEST(IdentifyInstallationTest, FailuresGiveOneMessageAndAResetIdentity) {
    const std::string hash = foundation::Sha256Hex(kExe);
    // The stamp cases close in on the exact match: one second off, the 19 characters with nothing
    // after them, an "X" in place of the zero byte, and a shorter stamp filled up with zeros. The
    // last one passes its length to the string constructor, which would otherwise stop at the
    // first zero.
    const std::vector<FailureCase> cases = {
        {"no executable", {{"Data/Sprites/LDSprite.hdr", Header(kStamp0)}}, "Lidoria.exe not found under mem:"},
        {"unknown executable",
         {{"Lidoria.exe", "other"}, {"Data/Sprites/LDSprite.hdr", Header(kStamp0)}},
         "mem:Lidoria.exe is not a supported Lidoria.exe (sha256 " +
             foundation::Sha256Hex(std::string_view("other")) + ")"},
        {"no header", {{"Lidoria.exe", kExe}},
         "Data/Sprites/LDSprite.hdr (or a CD's data1.hdr) not found under mem:"},
        {"unknown stamp",
         {{"Lidoria.exe", kExe}, {"Data/Sprites/LDSprite.hdr", Header("2002:08:20 14:19:22")}},
         "mem:Data/Sprites/LDSprite.hdr has an unrecognized build stamp"},
        {"19 bytes", {{"Lidoria.exe", kExe}, {"Data/Sprites/LDSprite.hdr", kStamp0}},
         "mem:Data/Sprites/LDSprite.hdr has an unrecognized build stamp"},
        {"byte 19 not 0", {{"Lidoria.exe", kExe}, {"Data/Sprites/LDSprite.hdr", kStamp0 + "X"}},
         "mem:Data/Sprites/LDSprite.hdr has an unrecognized build stamp"},
        {"short stamp",
         {{"Lidoria.exe", kExe}, {"Data/Sprites/LDSprite.hdr", std::string("2002:08\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 21)}},
         "mem:Data/Sprites/LDSprite.hdr has an unrecognized build stamp"},
        // A damaged cabinet header reports the cabinet's own message.
        {"bad cabinet", {{"Lidoria.exe", kExe}, {"data1.hdr", "not a cabinet"}}, "mem:data1.hdr"},
    };
    for (const FailureCase& c : cases) {
        const MemorySource source(c.files);
        InstallationIdentity identity;
        // The identity and the error start out dirty, so the checks below show that a failure
        // clears what an earlier call left behind. Build 0 is also a real build, so callers must
        // go by the returned bool and not by the number.
        identity.exe_build = 5;
        identity.file_hashes["stale"] = "x";
        std::string error = "stale";
        EXPECT_FALSE(IdentifyInstallation(source, identity, error, Table(0))) << c.what;
        // Compares only as many characters as the case gives, since for the cabinet just the path
        // in front of its message is known here.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
        EXPECT_EQ(identity.exe_build, 0) << c.what;
        EXPECT_TRUE(identity.file_hashes.empty()) << c.what;
    }
}

TEST(IdentifyInstallationTest, HashesInPiecesAndRefusesAHugeExecutableUnread) {
    // An executable of several hashing pieces gives the digest of its whole bytes.
    std::vector<std::uint8_t> exe(200001);
    // The term i / 251 breaks the 256-byte period that i * 7 alone would have: byte 0 is 0, byte
    // 256 is 1. Neighbouring blocks of 256 bytes thus differ, and a piece read from the wrong
    // place shows in the digest.
    for (std::size_t i = 0; i < exe.size(); ++i) {
        exe[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    const MemorySource source({{"Lidoria.exe", exe}, {"Data/Sprites/LDSprite.hdr", Header(kStamp0)}});
    const std::vector<KnownExecutable> table = {{foundation::Sha256Hex(exe), 0}};
    InstallationIdentity identity;
    std::string error;
    ASSERT_TRUE(IdentifyInstallation(source, identity, error, table)) << error;
    EXPECT_EQ(identity.file_hashes.at("Lidoria.exe"), foundation::Sha256Hex(exe));

    test::SparseSource huge;
    // The source claims 5 GiB but is given only two bytes. The shift needs the ull suffix, as 5 <<
    // 30 does not fit a 32-bit int.
    huge.Put("Lidoria.exe", 5ull << 30, {'M', 'Z'});
    EXPECT_FALSE(IdentifyInstallation(huge, identity, error, table));
    EXPECT_EQ(error, "sparse:Lidoria.exe: larger than 256 MiB");
    // The limit is applied to the stated size before any read. The source has no header either, so
    // the message also shows that the executable is examined first.
    EXPECT_EQ(huge.BytesRead(), 0u);
}

// The cabinet is only a fallback. The same kind of file makes the "bad cabinet" case above fail,
// where no installed header stands beside it.
TEST(IdentifyInstallationTest, AnInstalledHeaderWinsOverACabinet) {
    // The data1.hdr here is no cabinet: opening it would fail the identification.
    const MemorySource source(
        {{"Lidoria.exe", kExe}, {"data1.hdr", "garbage"}, {"Data/Sprites/LDSprite.hdr", Header(kStamp0)}});
    InstallationIdentity identity;
    std::string error;
    ASSERT_TRUE(IdentifyInstallation(source, identity, error, Table(0))) << error;
    EXPECT_EQ(identity.data_revision, 0);
}

TEST(KnownExecutablesTest, TheFirstEntryOfADigestWinsAndBuiltInDigestsMatchNothing) {
    const std::string hash(64, 'a');
    // The same digest appears with build 1 and then 0, so the answer 1 must come from the position
    // and not from the smaller number. Entries placed in front rely on this to take precedence.
    const std::vector<KnownExecutable> table = {{hash, 1}, {hash, 0}};
    EXPECT_EQ(FindKnownExecutable(hash, table), std::optional<std::int32_t>(1));
    EXPECT_FALSE(FindKnownExecutable(std::string(64, 'b'), table).has_value());
    ASSERT_EQ(KnownExecutables().size(), 4u);
    EXPECT_EQ(KnownExecutables()[0].build, 0);
    EXPECT_EQ(KnownExecutables()[3].build, 1);
    EXPECT_FALSE(FindKnownExecutable(foundation::Sha256Hex(std::string_view("")), KnownExecutables()));
}

// Builds and data revisions are numbered separately: 0 is the digital build in one scale and the
// eu data in the other, so the two must not be mixed.
TEST(KnownExecutablesTest, BuildAndRevisionNames) {
    EXPECT_EQ(ExeBuildName(0), "digital-2002-10");
    EXPECT_EQ(ExeBuildName(1), "cd-2002-08");
    EXPECT_EQ(DataRevisionName(0), "eu-2002-08");
    EXPECT_EQ(DataRevisionName(1), "uk-2002-08");
}

TEST(ParseKnownExecutableListTest, ReadsEntriesAndNamesTheFirstMalformedOne) {
    const std::string a(64, 'a');
    const std::string upper(64, 'B');
    std::vector<KnownExecutable> entries;
    std::string error;
    // Digits in upper case are accepted but stored in lower case, so that they compare equal to
    // computed digests.
    ASSERT_TRUE(ParseKnownExecutableList(a + "=1," + upper + "=0", entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].sha256, a);
    EXPECT_EQ(entries[0].build, 1);
    EXPECT_EQ(entries[1].sha256, std::string(64, 'b'));
    EXPECT_EQ(entries[1].build, 0);
    // An empty text is a valid list of no entries. The two entries from the call before must be
    // gone, so the output is replaced and not added to.
    ASSERT_TRUE(ParseKnownExecutableList("", entries, error));
    EXPECT_TRUE(entries.empty());

    // Entries are split at commas, counted from 1 and taken literally. A build is exactly "0" or
    // "1", so "01" and "2" fail, and a comma at the end opens an empty second entry. Each expected
    // text is only the start of the message.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {a, "entry 1 \"" + a + "\""},                              // no build
        {a.substr(1) + "=0", "entry 1"},                           // 63 digits
        {a + "=2", "entry 1"},                                     // no such build
        {a + "=01", "entry 1"},
        {std::string(63, 'a') + "g=0", "entry 1"},
        {a + "=0,", "entry 2 \"\""},                               // an empty entry
        {a + "=0, " + a + "=1", "entry 2"},                        // a space is part of the entry
    };
    for (const auto& [text, start] : bad) {
        EXPECT_FALSE(ParseKnownExecutableList(text, entries, error)) << text;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind(start, 0), 0u) << error;
    }
}

TEST(RegisteredKnownExecutablesTest, PutsTheEnvironmentsEntriesFirst) {
    test::ScopedEnv variable(kKnownExecutablesVariable);
    const std::string hash(64, 'c');
    variable.Set(hash + "=1");
    std::vector<KnownExecutable> table;
    std::string error;
    ASSERT_TRUE(RegisteredKnownExecutables(table, error)) << error;
    // The one entry from the environment and the four built-in ones. It stands first, and as the
    // first match wins, it also overrides a built-in entry of the same digest.
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[0].sha256, hash);
    EXPECT_EQ(table[0].build, 1);

    variable.Unset();
    ASSERT_TRUE(RegisteredKnownExecutables(table, error));
    // Without the variable the four built-in entries remain; the earlier entry is not carried over
    // in the reused table.
    EXPECT_EQ(table.size(), 4u);

    variable.Set("nonsense");
    EXPECT_FALSE(RegisteredKnownExecutables(table, error));
    // The message of the list parser gets the variable's name in front, so that the user can tell
    // where the malformed entry came from.
    EXPECT_EQ(error.rfind("TDM_KNOWN_EXECUTABLES: entry 1 \"nonsense\"", 0), 0u) << error;
}

}  // namespace
}  // namespace tdm::convert
