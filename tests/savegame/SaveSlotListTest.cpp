// The save slots as files: which files of the save folder become slots and
// with what numbers, their order, the number of a new save and the paths.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "savegame/SaveSlotList.h"
#include "support/TestSupport.h"

namespace tdm::savegame {
namespace {

namespace fs = std::filesystem;

// A slot document whose header carries `saved_at` and `day`; `cut` ends the
// text inside the header.
std::string Document(std::uint64_t saved_at, std::int32_t day, const char* format = "tdm.save",
                     bool cut = false) {
    // The time is 64 bits wide here so that a header can also carry 4294967296, one more than a
    // 32-bit saved_at holds.
    std::string text = std::string("{\"format\": \"") + format +
                       "\", \"version\": 2, \"header\": {\"saved_at\": " + std::to_string(saved_at) +
                       ", \"scenario\": \"s4\", \"title\": \"\", \"title_text\": \"Bay\", " +
                       "\"day\": " + std::to_string(day);
    // A cut document ends right after the day number, with the header and the outer object still
    // open, though format, saved_at and day are already in it.
    if (!cut) {
        // The cash digits are the bits of the float 2000, which the scan test reads back exactly.
        text += ", \"day_time\": 9.75, \"cash\": \"f32:44fa0000\", \"guests\": 12}, \"world\": {}}";
    }
    return text;
}

// Gives each test its own save root. The order of the members matters: scratch_ must exist before
// the constructor passes its path to SetSaveRoot and before folder_ is derived from it. The
// destructor puts the former root back while the scratch directory still exists.
class SaveSlotListTest : public ::testing::Test {
protected:
    SaveSlotListTest() : scratch_("save-slots"), previous_(save::SetSaveRoot(scratch_.path())) {}
    ~SaveSlotListTest() override { save::SetSaveRoot(previous_); }

    // The folder is made on the first write, so a test that never calls this runs without any save
    // folder.
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories(folder_);
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the test goes on. Binary mode keeps the bytes as given.
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    test::ScratchDirectory scratch_;
    fs::path previous_;
    // The folder in another case than the program spells it: found anyway.
    fs::path folder_ = scratch_.path() / "SaveGames";
};

TEST_F(SaveSlotListTest, ScanKeepsGoodDocumentsWithTheNumberOfTheirNameNewestFirst) {
    Write("SAVE3.TDM.SAVE", Document(30, 3));
    Write("save.tdm.save", Document(20, 0));
    Write("save-5.tdm.save", Document(10, -5));
    Write("save12abc.tdm.save", Document(4294967295u, 12));
    // Days of 100 and 200 beside a number of 0 show that the number comes from the file name and
    // not from the header.
    Write("save0.tdm.save", Document(1, 100));
    Write("save000.tdm.save", Document(2, 200));
    Write("save7.tdm.save", Document(70, 7, "tdm.save", true));  // cut inside its header
    Write("save8.tdm.save", Document(80, 8, "other.format"));    // another format
    Write("save9.tdm.save", Document(4294967296u, 9));           // saved_at out of range
    Write("save1.dat", "old binary save");                       // not a document name
    fs::create_directories(folder_ / "save6.tdm.save");          // a folder

    SaveSlotList slots = ScanSaveSlotFiles();
    SortSlotsByTime(slots);
    struct Expected {
        std::int32_t number;
        std::uint32_t saved_at;
        const char* file;
    };
    // Three files share the number 0 and each stays a slot of its own. All times differ, so newest
    // first leaves just one valid order.
    const std::vector<Expected> expected = {
        {12, 4294967295u, "save12abc.tdm.save"},
        {3, 30, "SAVE3.TDM.SAVE"},
        {0, 20, "save.tdm.save"},
        {-5, 10, "save-5.tdm.save"},
        {0, 2, "save000.tdm.save"},
        {0, 1, "save0.tdm.save"},
    };
    // Stops the test on a wrong count, since the loop and slots[1] below index the list without a
    // check.
    ASSERT_EQ(slots.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_EQ(slots[i]->number, expected[i].number);
        EXPECT_EQ(slots[i]->saved_at, expected[i].saved_at);
        EXPECT_EQ(slots[i]->is_document, 1);
        // The path has to keep the file's own spelling: save.tdm.save, save0.tdm.save and
        // save000.tdm.save all have number 0, so the number alone could not tell them apart.
        EXPECT_EQ(SaveSlotFilePath(*slots[i]), std::string("savegames\\") + expected[i].file);
    }
    const SaveSlot& three = *slots[1];
    // The scenario index counts from zero, so "s4" gives 3.
    EXPECT_EQ(three.scenario_index, 3);
    EXPECT_EQ(three.day, 3);
    EXPECT_EQ(three.day_time, 9.75f);
    EXPECT_EQ(three.cash, 2000.0f);
    EXPECT_EQ(three.guests, 12);
    // The header's title is empty, and the slot shows its title_text instead.
    EXPECT_STREQ(three.title, "Bay");
    // A slot path lands in the folder as it is spelt on disk.
    EXPECT_EQ(save::SlotPathOnDisk(SaveSlotFilePath(three)), folder_ / "SAVE3.TDM.SAVE");
    // No file has number 40, yet its path still resolves to the folder as spelt on disk, as a new
    // save needs.
    EXPECT_EQ(save::SlotPathOnDisk(SaveSlotPath(40)), folder_ / "save40.tdm.save");
}

TEST_F(SaveSlotListTest, AMissingFolderListsNothing) {
    EXPECT_TRUE(ScanSaveSlotFiles().empty());
}

TEST_F(SaveSlotListTest, ANewSaveTakesTheLowestFreeNumberAndSkipsUnlistedFiles) {
    const auto list = [](std::initializer_list<std::int32_t> numbers) {
        SaveSlotList slots;
        for (const std::int32_t number : numbers) {
            slots.push_back(std::make_unique<SaveSlot>());
            slots.back()->number = number;
        }
        return slots;
    };
    EXPECT_EQ(NextFreeSlotNumber(list({})), 0);
    EXPECT_EQ(NextFreeSlotNumber(list({3, 0, 1})), 2);
    // A negative number takes no place: with 0, 1 and 3 in use, 2 is the lowest free one.
    EXPECT_EQ(NextFreeSlotNumber(list({-5, 1, 0, 3})), 2);
    EXPECT_EQ(NextFreeSlotNumber(list({0, 0, 1})), 2);
    // An old save 2 and a damaged document 4 are not listed, but taken.
    Write("save2.dat", "old binary save");
    Write("save4.tdm.save", "{");
    const SaveSlotList listed = list({3, 0, 1});
    // The search passes 0 and 1 as listed, 2 for its old file, 3 as listed and 4 for its damaged
    // document, and so ends at 5.
    EXPECT_EQ(NextFreeSlotNumber(listed, &save::SaveSlotExists), 5);
    EXPECT_EQ(listed[0]->number, 3) << "the list keeps its order";
}

TEST_F(SaveSlotListTest, SlotsMadeUpInMemoryUseThePathOfTheirNumber) {
    SaveSlot slot;
    slot.number = -3;
    // This slot was not read from a file, so the path is built from the number, sign included, and
    // is_document picks the extension.
    EXPECT_EQ(SaveSlotFilePath(slot), "savegames\\save-3.dat");
    slot.is_document = 1;
    EXPECT_EQ(SaveSlotFilePath(slot), "savegames\\save-3.tdm.save");
}

TEST_F(SaveSlotListTest, AnOldSaveOverwrittenBySlotNIsKeptInLegacy) {
    Write("save3.dat", "first");
    std::string error;
    ASSERT_TRUE(MoveOldSaveToLegacy(3, error)) << error;
    // The second save 3 meets a save3.dat already in legacy. It must go in beside it as
    // save3.2.dat, so that neither text is lost.
    Write("save3.dat", "second");
    ASSERT_TRUE(MoveOldSaveToLegacy(3, error)) << error;
    EXPECT_FALSE(fs::exists(folder_ / "save3.dat"));
    EXPECT_EQ(test::ReadFileBytes(folder_ / "legacy" / "save3.dat"), "first");
    EXPECT_EQ(test::ReadFileBytes(folder_ / "legacy" / "save3.2.dat"), "second");
    EXPECT_TRUE(MoveOldSaveToLegacy(4, error)) << "no old save: nothing to move";
}

}  // namespace
}  // namespace tdm::savegame
