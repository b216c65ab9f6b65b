// The start-up conversion of old saves against the fake converter of
// tests/fixtures/fake_converter.py (folders of tests/fixtures/legacy_saves.py)
// and against the real importer, which refuses an old save it cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <signal.h>

#include "savegame/LegacySaves.h"
#include "support/TestSupport.h"

namespace tdm::savegame {
namespace {

namespace fs = std::filesystem;

// The short limit is for the "timeout" case alone. The other runs get two minutes, so that a slow
// machine does not turn a conversion into a timeout.
constexpr std::int64_t kQuickTimeoutMs = 300;
constexpr std::int64_t kPatientTimeoutMs = 120000;

// Every path below `root`, "/" separated, folders with a trailing "/", sorted.
std::vector<std::string> Listing(const fs::path& root) {
    // Iterating a missing root throws, so this is called only for folders that exist.
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        // generic_string gives "/" as the separator on every platform, which keeps the result
        // comparable with the fixture's lists.
        std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            relative += "/";
        }
        paths.push_back(relative);
    }
    // Directory iteration has no set order, so comparing two listings needs the sort.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Every test builds its own tree of cases in a scratch directory, so a test may overwrite, remove
// or convert saves without affecting another.
class LegacySavesTest : public ::testing::Test {
protected:
    LegacySavesTest() : scratch_("legacy-saves") {
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_EQ(test::RunProgram({TDM_PYTHON, TDM_LEGACY_SAVES_SCRIPT, scratch_.path().string()}), 0);
        fs::create_directories(pack_);
    }

    fs::path Case(const std::string& name) const { return scratch_.path() / "cases" / name; }
    fs::path FakeConverter() const { return scratch_.path() / "tdm-convert"; }

    // Runs one conversion and returns the lines it reported, in the order they came. The
    // structured report is copied out only when the caller passes a place for it.
    std::vector<std::string> Run(const fs::path& saves, const fs::path& converter, std::int64_t timeout_ms,
                                 LegacySaveReport* report = nullptr) {
        std::vector<std::string> lines;
        // The callback gets a string_view, and emplace_back copies its text into a string that
        // outlives the call.
        LegacySaveReport result = ConvertLegacySaves(
            saves, pack_, converter, [&lines](std::string_view line) { lines.emplace_back(line); },
            timeout_ms);
        // The whole report is replaced, so a struct used for two runs holds only the second run's
        // names.
        if (report != nullptr) {
            *report = result;
        }
        return lines;
    }

    test::ScratchDirectory scratch_;
    // Must stay declared after scratch_: members are initialised in order of declaration, and this
    // one reads the scratch path.
    fs::path pack_ = scratch_.path() / "pack";
};

TEST_F(LegacySavesTest, EachFixtureCaseLeavesItsFilesAndReportLines) {
    struct Row {
        const char* name;
        std::int64_t timeout_ms;
    };
    for (const Row& row :
         {Row{"order", kPatientTimeoutMs}, Row{"skips", kPatientTimeoutMs}, Row{"legacy", kPatientTimeoutMs},
          Row{"failures", kPatientTimeoutMs}, Row{"timeout", kQuickTimeoutMs}}) {
        SCOPED_TRACE(row.name);
        // expected.json lies beside SaveGames and not in it, so it does not show up in the listing
        // of the saves.
        std::ifstream in(Case(row.name) / "expected.json");
        const nlohmann::json expected = nlohmann::json::parse(in);
        const fs::path saves = Case(row.name) / "SaveGames";
        LegacySaveReport report;
        EXPECT_EQ(Run(saves, FakeConverter(), row.timeout_ms, &report),
                  expected.at("lines").get<std::vector<std::string>>());
        EXPECT_EQ(Listing(saves), expected.at("files").get<std::vector<std::string>>());
        // Each reported line stands for one old save, either converted or left in place.
        EXPECT_EQ(report.converted.size() + report.left_in_place.size(), expected.at("lines").size());
    }
}

TEST_F(LegacySavesTest, AConvertedDocumentIsTheConvertersOutputAndAFailedOneIsTriedAgain) {
    const fs::path saves = Case("failures") / "SaveGames";
    LegacySaveReport report;
    Run(saves, FakeConverter(), kPatientTimeoutMs, &report);
    EXPECT_EQ(report.left_in_place, (std::vector<std::string>{"save8.dat", "save9.dat"}));
    // The next start tries them again; now they convert.
    for (const char* name : {"save8.dat", "save9.dat"}) {
        // The temporary stream replaces the old content and is closed at the end of the statement,
        // so the converter finds the complete file.
        std::ofstream(saves / name, std::ios::binary) << "fake:ok\n";
    }
    Run(saves, FakeConverter(), kPatientTimeoutMs, &report);
    EXPECT_EQ(report.converted, (std::vector<std::string>{"save8.dat", "save9.dat"}));
    const nlohmann::json document = nlohmann::json::parse(test::ReadFileBytes(saves / "save8.tdm.save"));
    // The field comes from the converter's output, which shows that the document was written from
    // this old save.
    EXPECT_EQ(document.at("converted_from"), "save8.dat");
}

TEST_F(LegacySavesTest, LegacyNamesCountUpWhileTaken) {
    const fs::path saves = Case("legacy") / "SaveGames";
    // The first run gets the number 2. That name is then taken in legacy/, so the second run below
    // moves on to 3.
    EXPECT_EQ(Run(saves, FakeConverter(), kPatientTimeoutMs),
              (std::vector<std::string>{"save5.dat -> save5.tdm.save, the old file in legacy/save5.2.dat"}));
    // With the converted document removed and a new save5.dat written, the folder is ready for
    // another conversion while legacy/ keeps save5.2.dat.
    fs::remove(saves / "save5.tdm.save");
    std::ofstream(saves / "save5.dat", std::ios::binary) << "fake:ok\n";
    EXPECT_EQ(Run(saves, FakeConverter(), kPatientTimeoutMs),
              (std::vector<std::string>{"save5.dat -> save5.tdm.save, the old file in legacy/save5.3.dat"}));
    EXPECT_TRUE(fs::is_regular_file(saves / "legacy" / "save5.3.dat"));
}

TEST_F(LegacySavesTest, AConverterThatCannotStartOrAMissingFolderChangesNothing) {
    const fs::path saves = Case("order") / "SaveGames";
    const std::vector<std::string> before = Listing(saves);
    const std::vector<std::string> lines =
        Run(saves, scratch_.path() / "no-such-converter", kPatientTimeoutMs);
    // Must stop the test on a wrong count, since lines[0] is read next. There is one line per old
    // save, so a converter that cannot start is reported for each of them.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "SAVE2.DAT: not converted, left in place: cannot start converter (error 2: No such file or "
              "directory)");
    // An equal listing also means that no legacy/ folder and no partial file were added.
    EXPECT_EQ(Listing(saves), before);

    LegacySaveReport report;
    // A missing save folder is not an error: it gives no lines and an empty report.
    EXPECT_TRUE(Run(scratch_.path() / "missing", FakeConverter(), kPatientTimeoutMs, &report).empty());
    EXPECT_TRUE(report.converted.empty() && report.left_in_place.empty());
}

// With SIGCHLD ignored the system reaps the converter itself, so the wait for
// it fails: that is reported as such, not as an exit code, and each old save
// stays where it was with no partial file.
TEST_F(LegacySavesTest, AFailedWaitIsReportedAndChangesNothing) {
    const fs::path saves = Case("order") / "SaveGames";
    const std::vector<std::string> before = Listing(saves);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    // The signal's disposition belongs to the whole process. It is put back right after the run,
    // before any check on the lines can leave the test, or later tests would fail to wait for
    // their programs.
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
    const std::vector<std::string> lines = Run(saves, FakeConverter(), kPatientTimeoutMs);
    ASSERT_EQ(::sigaction(SIGCHLD, &previous, nullptr), 0);
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) {
        // The case holds old saves with the extension in capitals and in small letters, and a line
        // keeps the name as it is on disk.
        EXPECT_TRUE(line.ends_with(".DAT: not converted, left in place: converter wait failed") ||
                    line.ends_with(".dat: not converted, left in place: converter wait failed"))
            << line;
    }
    EXPECT_EQ(Listing(saves), before);
}

TEST_F(LegacySavesTest, TheRealImporterRefusesAnUnreadableOldSaveAndKeepsIt) {
    const fs::path saves = Case("skips") / "SaveGames";
    std::ofstream(saves / "save12.dat", std::ios::binary) << "not an old save";
    // Exactly one line is expected, so the other files of the "skips" case are passed over without
    // a report.
    EXPECT_EQ(Run(saves, TDM_CONVERTER, kPatientTimeoutMs),
              (std::vector<std::string>{"save12.dat: not converted, left in place: converter exit code 1"}));
    EXPECT_TRUE(fs::is_regular_file(saves / "save12.dat"));
    // After a refusal neither the partial file nor a finished document may remain.
    EXPECT_FALSE(fs::exists(saves / "save12.tdm.save.partial"));
    EXPECT_FALSE(fs::exists(saves / "save12.tdm.save"));
}

// "2" comes before "10" because values are compared, not characters. For equal values the text
// decides: "007" comes before "7" since '0' sorts before '7', and "0" before "000" since it is a
// prefix of it.
TEST(LegacyNumberOrder, NumbersCompareByValueThenByTheirText) {
    struct Row {
        const char* a;
        const char* b;
        bool less;
    };
    // The pair of equal texts must give false both ways round, as a sort requires of its
    // comparison.
    for (const Row& row : {Row{"007", "7", true}, Row{"7", "007", false}, Row{"2", "10", true},
                           Row{"10", "2", false}, Row{"0", "000", true}, Row{"000", "0", false},
                           Row{"0010", "9", false}, Row{"99", "100", true}, Row{"5", "5", false}}) {
        EXPECT_EQ(LegacyNumberLess(row.a, row.b), row.less) << row.a << " < " << row.b;
    }
}

}  // namespace
}  // namespace tdm::savegame
