/*
 * Exercises the platform helpers against the real file system, environment and clock. The fixture
 * gives each test a scratch directory in which the test builds a small tree, calls a helper on it,
 * and compares the answer with the tree. Tests that move the working directory change state shared
 * by the whole process, so they save it first and restore it before they compare anything. Some
 * tests make names that differ only in case, symbolic links or a FIFO, so they need a
 * case-sensitive POSIX file system.
 */
#include "foundation/PlatformServices.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/TestSupport.h"

namespace tdm::foundation {
namespace {

namespace fs = std::filesystem;

class PlatformServicesTest : public ::testing::Test {
protected:
    // Creates the parents first, so one call is enough for a nested file such as music/one.mp3.
    // The default content is a single byte, for tests in which only the name counts.
    void Touch(const fs::path& relative, const std::string& content = "x") {
        fs::create_directories((root_ / relative).parent_path());
        test::WriteFileBytes(root_ / relative, content);
    }

    // Keeps the order of the listing, so a comparison with its result checks the sorting as well
    // as the set of names.
    static std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
        std::vector<std::string> names;
        for (const DirEntry& entry : entries) {
            names.push_back(entry.name);
        }
        return names;
    }

    // Must stay declared before root_: members are initialized in declaration order, and root_
    // takes its value from scratch_.path().
    test::ScratchDirectory scratch_{"platform"};
    const fs::path root_ = scratch_.path();
};

TEST_F(PlatformServicesTest, GetEnvUtf8TellsEmptyFromUnset) {
    const char* name = "TDM_PLATFORM_SERVICES_TEST_VAR";
    test::ScopedEnv variable(name);
    // Starts from a known state, so the first expectation does not depend on the environment the
    // tests run in.
    variable.Unset();
    EXPECT_FALSE(GetEnvUtf8(name).has_value());

    // An empty value still counts as set. The ASSERT below must come before the dereference, which
    // is undefined for an optional without a value.
    variable.Set("");
    const std::optional<std::string> empty = GetEnvUtf8(name);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");

    variable.Set("Pl\xC3\xA4ge");
    EXPECT_EQ(GetEnvUtf8(name), std::optional<std::string>("Pl\xC3\xA4ge"));
    variable.Unset();
    EXPECT_FALSE(GetEnvUtf8(nullptr).has_value());
}

TEST_F(PlatformServicesTest, SteadyMillisCountsMillisecondsOfTheSteadyClock) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // The clock is read on both sides of the call and cut to whole milliseconds, so the value must
    // lie between the two readings, ends included. With readings of 1000.9 and 1001.2 ms the
    // bounds are 1000 and 1001. Another unit or another epoch would fall outside.
    const auto before = duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const std::int64_t value = SteadyMillis();
    const auto after = duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    EXPECT_GE(value, before);
    EXPECT_LE(value, after);
}

TEST_F(PlatformServicesTest, CompareNamesNoCaseOrdersByFoldedBytes) {
    // The comparison is a strict order, as sorting needs: names that differ only in case give
    // false both ways round. Folding goes to upper case, which decides the '_' rows: 'b' becomes
    // 0x42 and sorts before '_' at 0x5F, while a lower-case 'b' at 0x62 would sort after it. The
    // byte 0xC3 must count as 195, above 'Z' at 90; as a signed char it would be negative and sort
    // first.
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"A.txt", "a2", true},     // '.' < '2'
        {"a2", "B.TXT", true},     // case does not matter
        {"b.txt", "_x", true},     // '_' sorts after every letter once folded
        {"_x", "b.txt", false},
        {"save", "SAVE1", true},   // a prefix comes first
        {"SAVE1", "save", false},
        {"abc", "ABC", false},     // equal either way
        {"ABC", "abc", false},
        {"z", "\xC3\xA9", true},   // bytes compare unsigned
        {"", "a", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareNamesNoCase(c.a, c.b), c.less) << c.a << " < " << c.b;
    }
}

TEST_F(PlatformServicesTest, MatchesPrefixSuffixNoCase) {
    // Prefix and suffix may not overlap: "save.dat" has 8 bytes, but "save." and ".dat" need 5 + 4
    // = 9, so its one dot cannot serve both. In the last row the capital and the small letter
    // differ in their second byte, 0x89 against 0xA9, and that byte is not folded.
    struct Case {
        const char* name;
        const char* prefix;
        const char* suffix;
        bool match;
    };
    const Case cases[] = {
        {"SAVE3.DAT", "save", ".dat", true},
        {"save.dat", "save.", ".dat", false},  // shorter than prefix and suffix together
        {"track.Mp3", "", ".mp3", true},
        {"track.mp4", "", ".mp3", false},
        {"xsave1.dat", "save", ".dat", false},
        {"save", "save", "", true},
        {"\xC3\x89t\xC3\xA9.dat", "\xC3\xA9", ".dat", false},  // only ASCII letters fold
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesPrefixSuffixNoCase(c.name, c.prefix, c.suffix), c.match) << c.name;
    }
}

TEST_F(PlatformServicesTest, ListDirectorySortedSortsNamesAndMarksDirectories) {
    Touch("b.txt");
    Touch("A.txt");
    Touch("a2");
    fs::create_directory(root_ / "_x");
    fs::create_directory_symlink(root_ / "_x", root_ / "link");

    const std::vector<DirEntry> entries = ListDirectorySorted(root_.string());
    // "link" comes before "_x" because its first letter folds to 0x4C, below '_' at 0x5F.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"A.txt", "a2", "b.txt", "link", "_x"}));
    for (const DirEntry& entry : entries) {
        // A link to a directory counts as one, as its status says when followed.
        EXPECT_EQ(entry.is_directory, entry.name == "_x" || entry.name == "link") << entry.name;
    }
}

TEST_F(PlatformServicesTest, ListDirectorySortedGivesNamesEqualWithoutCaseAFixedOrder) {
    Touch("data");
    Touch("DATA");
    Touch("Data");
    // The three names are equal without case, so their plain bytes decide: 'D' is below 'd', and
    // among the first two 'A' is below 'a'. FindPathNoCase relies on this fixed order when it has
    // to choose among such names.
    EXPECT_EQ(Names(ListDirectorySorted(root_.string())), (std::vector<std::string>{"DATA", "Data", "data"}));
}

TEST_F(PlatformServicesTest, ListDirectorySortedOfMissingDirectoryOrFileIsEmpty) {
    Touch("file");
    // Failure looks the same as an empty directory; a caller that must tell them apart has to
    // check the path itself.
    EXPECT_TRUE(ListDirectorySorted((root_ / "missing").string()).empty());
    EXPECT_TRUE(ListDirectorySorted((root_ / "file").string()).empty());
}

TEST_F(PlatformServicesTest, ListDirectorySortedReadsBackslashPathsAndEmptyMeansCurrent) {
    Touch("music/one.mp3");
    EXPECT_EQ(Names(ListDirectorySorted(root_.string() + "\\music\\")), (std::vector<std::string>{"one.mp3"}));

    // The relative listing below has to run between the two changes of directory, and the old
    // directory is restored before the expectation.
    const fs::path previous = fs::current_path();
    fs::current_path(root_ / "music");
    const std::vector<DirEntry> entries = ListDirectorySorted("");
    fs::current_path(previous);
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"one.mp3"}));
}

TEST_F(PlatformServicesTest, PathTextsTreatBackslashesAsSeparators) {
    EXPECT_EQ(PathFromString("data\\text\\en.json"), fs::path("data/text/en.json"));
    EXPECT_EQ(PathFromNarrow("a\\b"), fs::path("a/b"));
    EXPECT_EQ(PathFromNarrow(nullptr), fs::path());
    EXPECT_EQ(CopyPathString("music\\x.mp3"), "music/x.mp3");
}

TEST_F(PlatformServicesTest, OpenFileOpensBackslashPathsAndFailsCleanly) {
    Touch("sub/f.bin", "abc");
    std::FILE* file = OpenFile(root_.string() + "\\sub\\f.bin", "rb");
    ASSERT_NE(file, nullptr);
    // Four zeroed bytes with at most three read leave a terminating NUL for EXPECT_STREQ.
    char buffer[4] = {};
    EXPECT_EQ(std::fread(buffer, 1, 3, file), 3u);
    std::fclose(file);
    EXPECT_STREQ(buffer, "abc");

    EXPECT_EQ(OpenFile((root_ / "missing").string(), "rb"), nullptr);
    // A NUL inside the text must not open the shorter path before it.
    const std::string with_nul = (root_ / "sub/f.bin").string() + std::string("\0.x", 3);
    EXPECT_EQ(OpenFile(with_nul, "rb"), nullptr);
}

TEST_F(PlatformServicesTest, OpenFileForReadingRefusesWhatIsNoRegularFileAtOnce) {
    // Opening a FIFO for reading normally blocks until a writer appears, so a helper that opened
    // first and checked later could hang this test. A read of /dev/zero never reaches an end, and
    // a directory has no bytes to read.
    ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", root_ / "zero");
    fs::create_directory(root_ / "folder");
    for (const char* name : {"fifo", "zero", "folder"}) {
        for (const char* mode : {"r", "rb"}) {
            EXPECT_EQ(OpenFile((root_ / name).string(), mode), nullptr) << name << " " << mode;
        }
    }
    // Writes are not read opens: a new file is made as before.
    std::FILE* file = OpenFile((root_ / "new.bin").string(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(fs::is_regular_file(root_ / "new.bin"));
}

TEST_F(PlatformServicesTest, CurrentDirectoryStringIsTheWorkingDirectory) {
    const fs::path previous = fs::current_path();
    fs::current_path(root_);
    const std::string current = CurrentDirectoryString();
    fs::current_path(previous);
    // The expected side is canonical because the system reports the working directory with
    // symbolic links resolved, and the scratch path may contain some.
    EXPECT_EQ(fs::path(current), fs::canonical(root_));
}

TEST_F(PlatformServicesTest, EnsureDirectoryCreatesOnlyWhereNothingExists) {
    EnsureDirectory((root_ / "photos").string());
    EXPECT_TRUE(fs::is_directory(root_ / "photos"));

    // A plain file already holds the name. It must stay a file with its content, so the call does
    // not guarantee a directory afterwards.
    Touch("SaveGames", "keep");
    EnsureDirectory((root_ / "SaveGames").string());
    EXPECT_TRUE(fs::is_regular_file(root_ / "SaveGames"));
    EXPECT_EQ(test::ReadFileBytes(root_ / "SaveGames"), "keep");

    // One level only: a missing parent is not created.
    EnsureDirectory((root_ / "a" / "b").string());
    EXPECT_FALSE(fs::exists(root_ / "a"));

    EnsureDirectory(root_.string() + "\\shots");
    EXPECT_TRUE(fs::is_directory(root_ / "shots"));
}

TEST_F(PlatformServicesTest, FindPathNoCaseMatchesEachComponentWithoutCase) {
    Touch("Data/Text/EN.json");
    Touch("Lidoria.ini");
    // The expected path has the spelling found on disk, not the one asked for; doubled and
    // trailing separators are dropped.
    struct Case {
        const char* relative;
        const char* expected;
    };
    const Case cases[] = {
        {"data/text/en.json", "Data/Text/EN.json"},
        {"DATA\\TEXT\\en.JSON", "Data/Text/EN.json"},
        {"Data\\Text\\", "Data/Text"},
        {"lidoria.INI", "Lidoria.ini"},
        {"data//text/en.json", "Data/Text/EN.json"},
    };
    for (const Case& c : cases) {
        const std::optional<fs::path> found = FindPathNoCase(root_, c.relative);
        ASSERT_TRUE(found.has_value()) << c.relative;
        EXPECT_EQ(*found, root_ / c.expected) << c.relative;
    }
}

TEST_F(PlatformServicesTest, FindPathNoCasePrefersTheExactNameThenTheFirstListed) {
    // Each directory holds a different file, so the result shows which of the three was entered.
    Touch("data/exact");
    Touch("DATA/upper");
    Touch("Data/mixed");
    EXPECT_EQ(FindPathNoCase(root_, "data/exact"), root_ / "data/exact");
    EXPECT_EQ(FindPathNoCase(root_, "Data/mixed"), root_ / "Data/mixed");
    // No exact "dAtA": the first of the three in listing order, "DATA".
    EXPECT_EQ(FindPathNoCase(root_, "dAtA/upper"), root_ / "DATA/upper");
    // The choice of "DATA" is final: the search does not go back to try "data", which does hold
    // "exact".
    EXPECT_FALSE(FindPathNoCase(root_, "dAtA/exact").has_value());
}

TEST_F(PlatformServicesTest, FindPathNoCaseRejectsPathsThatLeaveTheRoot) {
    Touch("Data/a.txt");
    Touch("outside.txt");
    // Dot components are refused even where they would stay inside the root, as in "Data/./a.txt".
    const char* rejected[] = {
        "",          "/etc/passwd", "\\Data\\a.txt", "C:\\Data\\a.txt", "c:Data",  "..",
        "Data/../outside.txt",      "Data\\..\\outside.txt",            "./Data/a.txt",
        "Data/./a.txt",             "/",           "\\\\",
    };
    for (const char* relative : rejected) {
        EXPECT_FALSE(FindPathNoCase(root_ / "Data", relative).has_value()) << relative;
    }
    // The length of 12 covers the 10 characters of the path, the NUL and the 'x'. Cut at the NUL,
    // the text would name a file that exists.
    EXPECT_FALSE(FindPathNoCase(root_, std::string("Data/a.txt\0x", 12)).has_value());
}

TEST_F(PlatformServicesTest, FindPathNoCaseFailsForMissingParts) {
    Touch("Data/a.txt");
    EXPECT_FALSE(FindPathNoCase(root_, "data/b.txt").has_value());
    // a.txt is found but is a file, so nothing can lie below it.
    EXPECT_FALSE(FindPathNoCase(root_, "data/a.txt/more").has_value());
    EXPECT_FALSE(FindPathNoCase(root_ / "missing", "a.txt").has_value());
}

}  // namespace
}  // namespace tdm::foundation
