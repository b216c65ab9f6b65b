// The save and load commands without a game core: the file test that tells
// a save document from an old binary save, the old save's conversion target
// (against python3's pathlib stems, tests/fixtures/harness_models.py), a
// damaged old save, the refusals of unsafe path words and of bad slot
// words, and the lines of the commands that need a game or a world.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "HarnessLog.h"
#include "harness/drives/EventCommand.h"
#include "harness/drives/EventState.h"
#include "harness/drives/SaveCommands.h"
#include "harness/drives/SerialDrives.h"
#include "harness/runner/RunState.h"
#include "support/TestSupport.h"

namespace tdm::test {
namespace {

using Lines = std::vector<std::string>;

// Every path below `root`, relative, with the size of each file.
std::set<std::string> Listing(const std::filesystem::path& root) {
    // A sorted set makes two listings comparable, since the order of directory iteration is
    // unspecified. A rewrite that keeps a file's size goes unnoticed.
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string line = std::filesystem::relative(entry.path(), root).generic_string();
        if (entry.is_regular_file()) {
            // Directories get no size, so new empty folders show up too. The fixture's save,
            // listed from the scratch root, reads "game/savegames/save0.tdm.save 2".
            line += " " + std::to_string(entry.file_size());
        }
        entries.insert(line);
    }
    return entries;
}

// The current directory for the scope.
class InDirectory {
public:
    // The old directory is stored in the initializer, before the body changes it. If the change
    // throws, the object was never built, so its destructor does not run, and the directory is
    // still the old one.
    explicit InDirectory(const std::filesystem::path& path) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~InDirectory() { std::filesystem::current_path(previous_); }
    // A copy would restore the directory a second time, possibly after other code had moved on.
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

class SaveCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The run state is shared by the whole program, so SetUp points it at this test's scratch
        // folder and TearDown puts a fresh one in its place.
        test::Run().gameDirectory = scratch_.path() / "game";
        std::filesystem::create_directories(test::Run().gameDirectory / "savegames");
        // A real file for the load commands to name, so that a refusal can't be put down to a
        // missing file.
        WriteFileBytes(test::Run().gameDirectory / "savegames" / "save0.tdm.save", "{}");
        // State kept by the save commands and the serial drives outlives a test, so both are reset
        // first. The log is emptied last to drop anything the resets wrote.
        ResetSaveCommandState();
        SerialCleanup();
        (void)log_.Take();
    }
    void TearDown() override { test::Run() = RunState{}; }

    ScratchDirectory scratch_{"drives"};
    CapturedLog log_;
};

TEST_F(SaveCommands, JsonFileTestReadsPastBlanksOnly) {
    // The first character that isn't blank decides, and it must be an opening brace. "binary"
    // passes its length, 2, because a plain C string would end at the zero byte. "far" puts the
    // brace behind 9,000 blanks, so looking at only the first few kilobytes would fail.
    const struct {
        const char* name;
        std::string bytes;
        bool json;
    } cases[] = {
        {"blank-line", "\n{\"format\": 1}", true},
        {"empty", "", false},
        {"blanks", " \t\r\n \n", false},
        {"binary", std::string("\0{", 2), false},
        {"array", "  [1]", false},
        {"far", std::string(9000, ' ') + "{", true},
        {"plain", "{", true},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = scratch_.path() / c.name;
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(LooksLikeJsonFile(path), c.json) << c.name;
    }
    // A missing path and a directory both have to answer false rather than throw.
    EXPECT_FALSE(LooksLikeJsonFile(scratch_.path() / "missing"));
    EXPECT_FALSE(LooksLikeJsonFile(scratch_.path()));
    // A FIFO without a writer: false at once instead of waiting for one.
    const std::filesystem::path fifo = scratch_.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(LooksLikeJsonFile(fifo));
}

TEST_F(SaveCommands, OldSaveTargetTakesPathlibStem) {
    std::ifstream file(std::string(TDM_HARNESS_MODEL_DIR) + "/stem_cases.txt");
    ASSERT_TRUE(file) << "model cases missing";
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        // Each line holds an input path, a tab and the expected stem.
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(OldSaveTarget(line.substr(0, tab)).generic_string(),
                  "testlogs/old_saves/" + line.substr(tab + 1) + ".tdm.save")
            << line;
        ++cases;
    }
    // The fixed count keeps a truncated or empty case file from passing without testing anything.
    EXPECT_EQ(cases, 10);
}

TEST_F(SaveCommands, DamagedOldSaveIsNotLoadedAndLeavesSavesAlone) {
    const std::string whole = ReadFileBytes(std::filesystem::path(TDM_OLD_SAVES_DIR) / "saves" / "beach.dat");
    // The size check ensures that the half written below is still more than a hundred bytes, a
    // cut-off save rather than a nearly empty file.
    ASSERT_GT(whole.size(), 200u);
    const std::filesystem::path old_save = scratch_.path() / "elsewhere" / "save3.dat";
    std::filesystem::create_directories(old_save.parent_path());
    WriteFileBytes(old_save, whole.substr(0, whole.size() / 2));
    // The paths "savegames" and "testlogs" below are relative, so they are resolved in the game
    // directory until this object leaves scope.
    const InDirectory in(test::Run().gameDirectory);
    const std::set<std::string> before = Listing("savegames");

    EXPECT_FALSE(ConvertAndLoadOldSave(old_save));
    const Lines lines = log_.Take();
    ASSERT_EQ(lines.size(), 1u);
    // The path is expected twice, once from the command and once at the start of the converter's
    // own message. The size check then demands some text after it.
    const std::string head = "autotest: FAILED convert-save " + old_save.string() + ": " + old_save.string() + ": ";
    EXPECT_EQ(lines[0].rfind(head, 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), head.size()) << "the converter's text";
    EXPECT_EQ(Listing("savegames"), before);
    EXPECT_FALSE(std::filesystem::exists("testlogs/old_saves/save3.tdm.save"));
}

TEST_F(SaveCommands, UnsafePathWordsAreRefusedBeforeAnythingIsTouched) {
    // The words cover absolute paths, "..", ".", doubled slashes and the empty word. `word` is the
    // one the message must quote; for convert-save either the source or the target can be refused.
    const struct {
        const char* name;
        Lines args;
        const char* word;
    } cases[] = {
        {"save-tdm", {"/tmp/x.tdm.save"}, "/tmp/x.tdm.save"},
        {"save-tdm", {"../x.tdm.save"}, "../x.tdm.save"},
        {"load-tdm-save", {"savegames//save0.tdm.save"}, "savegames//save0.tdm.save"},
        {"load-tdm-save", {""}, ""},
        {"convert-save", {"../old.dat", "new.tdm.save"}, "../old.dat"},
        {"convert-save", {"old.dat", "savegames/../../new.tdm.save"}, "savegames/../../new.tdm.save"},
        {"serial-save", {"/tmp/copy.tdm.save"}, "/tmp/copy.tdm.save"},
        {"serial-load", {"savegames/./save0.tdm.save"}, "savegames/./save0.tdm.save"},
        {"serial-load", {".."}, ".."},
    };
    const std::set<std::string> before = Listing(scratch_.path());
    for (const auto& c : cases) {
        // The serial commands have a handler of their own, so the name's prefix selects which one
        // is called.
        const bool handled = std::string(c.name).rfind("serial-", 0) == 0 ? SerialCommand(c.name, c.args)
                                                                            : EventCommand(c.name, c.args);
        EXPECT_TRUE(handled) << c.name;
        EXPECT_EQ(log_.Take(), Lines{std::string("autotest: FAILED ") + c.name + ": unsafe path '" + c.word + "'"})
            << c.name << " " << c.word;
    }
    // Taken from the scratch root, above the game directory, so a file escaping through ".." would
    // be seen as well.
    EXPECT_EQ(Listing(scratch_.path()), before);
    EXPECT_EQ(SerialSlot(), -1);
}

TEST_F(SaveCommands, CommandsWithoutGameOrWorldSayWhatIsMissing) {
    // For load-slot, "last", "-1" and "2" are valid words that find no saved slot, while the whole
    // word must otherwise be a number: "2x", " 2" and "+-2" are bad. 4294967298 is 2^32 + 2, which
    // cut to 32 bits would turn into slot 2, so it must be refused.
    const struct {
        const char* name;
        Lines args;
        Lines lines;
    } cases[] = {
        {"load-tdm-save", {"savegames/save0.tdm.save"}, {"autotest: FAILED load-tdm-save savegames/save0.tdm.save: no game"}},
        {"save-tdm", {"out/a.tdm.save"}, {"autotest: FAILED save-tdm out/a.tdm.save: no world"}},
        {"load-slot", {"last"}, {"autotest: FAILED no saved slot"}},
        {"load-slot", {"-1"}, {"autotest: FAILED no saved slot"}},
        {"load-slot", {"2"}, {"autotest: FAILED no saved slot"}},
        {"load-slot", {"2x"}, {"autotest: FAILED load-slot: bad slot '2x'"}},
        {"load-slot", {" 2"}, {"autotest: FAILED load-slot: bad slot ' 2'"}},
        {"load-slot", {""}, {"autotest: FAILED load-slot: bad slot ''"}},
        {"load-slot", {"4294967298"}, {"autotest: FAILED load-slot: bad slot '4294967298'"}},
        {"load-slot", {"+-2"}, {"autotest: FAILED load-slot: bad slot '+-2'"}},
        {"load-slot", {}, {"autotest: FAILED load-slot requires a world"}},
        {"save-panel", {}, {"autotest: FAILED save-panel requires a world"}},
        {"save-confirm", {"x"}, {"autotest: FAILED save-confirm requires a world"}},
        {"event-load-index", {"1"}, {"autotest: FAILED event-load-index requires a world"}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(EventCommand(c.name, c.args)) << c.name;
        EXPECT_EQ(log_.Take(), c.lines) << c.name;
    }
    EXPECT_EQ(NewSaveSlot(), -1);
    // False means that the name is unknown, in contrast to the known commands above, which return
    // true even when they fail.
    EXPECT_FALSE(EventCommand("event-unknown", {}));
    // save-tdm is refused before it creates the folder for its target.
    EXPECT_FALSE(std::filesystem::exists(test::Run().gameDirectory / "out"));
}

TEST_F(SaveCommands, SerialDrivesRefuseWithoutASettledWorld) {
    const std::filesystem::path folder = test::Run().gameDirectory / "folder";
    // An existing directory, to show that serial-load wants a file and reports a folder as
    // missing.
    std::filesystem::create_directories(folder);
    const struct {
        const char* name;
        Lines args;
        Lines lines;
    } cases[] = {
        {"serial-save", {}, {"autotest: FAILED serial save-needs-settled-world"}},
        {"serial-save", {"copy/a.tdm.save"}, {"autotest: FAILED serial save-needs-settled-world"}},
        {"serial-load", {}, {"autotest: FAILED serial load-needs-save"}},
        {"serial-load", {"missing.tdm.save"}, {"autotest: FAILED serial load-file-missing"}},
        {"serial-load", {"folder"}, {"autotest: FAILED serial load-file-missing"}},
        {"serial-cleanup", {}, {}},
    };
    // Taken after the folder is made, so that the folder itself doesn't count as a change.
    const std::set<std::string> before = Listing(scratch_.path());
    for (const auto& c : cases) {
        EXPECT_TRUE(SerialCommand(c.name, c.args)) << c.name;
        EXPECT_EQ(log_.Take(), c.lines) << c.name;
    }
    EXPECT_EQ(Listing(scratch_.path()), before);
    // Too many words make the handler return false and log nothing, unlike a refused command,
    // which returns true and logs its failure.
    EXPECT_FALSE(SerialCommand("serial-save", {"a", "b"}));
    EXPECT_FALSE(SerialCommand("serial-cleanup", {"a"}));
    EXPECT_FALSE(SerialCommand("serial-load", {"a", "b"}));
    EXPECT_EQ(log_.Take(), Lines{});
}

}  // namespace
}  // namespace tdm::test
