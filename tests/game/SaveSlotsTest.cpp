// The save slots through the game core on real list boxes: the load and save
// lists and the information box, writing, overwriting, deleting and loading a
// slot, the refused and the stale load, and the five self-test drivers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Counter.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/SaveSlotDrivers.h"
#include "game/WorldTestState.h"
#include "savegame/QueuedLoad.h"
#include "support/TestSupport.h"
#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiListBox.h"
#include "ui/widgets/GuiText.h"
#include "world/World.h"

namespace tdm::game {
namespace {

namespace fs = std::filesystem;

// The texts of the lists, as a pack's text table gives them.
const std::vector<std::pair<const char*, const char*>> kSlotTexts = {
    {"LOADSAVE_SAVESLOT_EMPTY", "- empty slot -"},
    {"LOADSAVE_INFO_CONTENTS", "Day %d  $%.2f"},
    {"LOADSAVE_TIME_CONTENTS", "%02d:%02d %d.%d.%d"},
    {"LOADSAVE_INFO_TIME_CONTENTS", "Saved %02d:%02d %d.%d.%d"},
    {"LOADSAVE_DAYTIME_CONTENTS", "Day %d, %d:%02d"},
    {"LOADSAVE_CASH_CONTENTS", "Cash %.2f"},
    {"LOADSAVE_GUESTS_CONTENTS", "%d guests"},
};

// WriteLayout creates the file under this name and SetUp switches to it.
constexpr char kLayoutFile[] = "game_won.gui";

// A cell without a widget, or with one that is not a text, gives a marker that matches no expected
// line instead of a crash. The widget's own string wins over the text it points to, and a null
// pointer counts as empty.
std::u16string CellText(const ui::GuiListCell& cell) {
    const auto* text = dynamic_cast<const ui::GuiText*>(cell.widget.get());
    if (text == nullptr) {
        return u"<not a text>";
    }
    return text->ownText ? *text->ownText : std::u16string(text->text != nullptr ? text->text : u"");
}

// Cells lie in one flat list, row after row. A slot row of the load list takes three of them, so
// cells[1] is the middle column of row 0, while the information box has one cell a row.
std::vector<std::u16string> Texts(const ui::GuiListBox& list) {
    std::vector<std::u16string> texts;
    for (const ui::GuiListCell& cell : list.cells) {
        texts.push_back(CellText(cell));
    }
    return texts;
}

class SaveSlotsTest : public test::RecordedGameTest {
protected:
    // The texts, the layout and the pictures have to be in the pack before the base SetUp brings
    // up the game; game_ is used only after it.
    void SetUp() override {
        const fs::path pack = directory_.path() / "packs" / "base";
        AddTexts(pack / "text");
        WriteLayout(pack / "gui");
        const fs::path screens = pack / "images" / "screens";
        for (const char* name : {"loading_1.png", "loading_2.png"}) {
            // Without overwrite_existing, copy_file would fail on a picture that the pack already
            // has.
            fs::copy_file(screens / "title.png", screens / name, fs::copy_options::overwrite_existing);
        }
        RecordedGameTest::SetUp();
        // The three list boxes belong to this screen, so they can only be looked up once it has
        // been switched to.
        game_->gui->SwitchScreen(kLayoutFile);
        load_ = game_->FindSlotList("LoadListBox");
        save_ = game_->FindSlotList("SaveListBox");
        info_ = game_->FindSlotList("LoadInfoBox");
        // A fatal failure in SetUp keeps the test body from running, so the tests use the three
        // pointers without checking them.
        ASSERT_TRUE(load_ != nullptr && save_ != nullptr && info_ != nullptr);
    }

    // Every .json file in the folder gets the entries, so the lists find their texts whichever of
    // these tables is in use.
    static void AddTexts(const fs::path& folder) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".json") {
                continue;
            }
            nlohmann::json document = nlohmann::json::parse(tdm::test::ReadFileBytes(entry.path()));
            for (const auto& [key, text] : kSlotTexts) {
                // For a JSON object a two-part push_back adds a member with this key; for an array
                // it appends the pair as an element.
                document["entries"].push_back({key, text});
            }
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before anything reads it again.
            std::ofstream(entry.path(), std::ios::binary) << document.dump();
        }
    }

    // The slot lists stand in for the game-won screen of the fixture pack
    // (a listed layout, so the GUI reads it).
    static void WriteLayout(const fs::path& folder) {
        // The box names have to match those that SetUp looks for, as a box that is not found fails
        // the whole fixture.
        std::ofstream(folder / kLayoutFile, std::ios::binary)
            << "#tdm-gui 1\nFont(arial)\nDialogItem slots(0,0,800,600,CLEAR,1,0)\n{\n"
               "ListBox(0,0,500,290,502,0,516,290,LoadListBox,15,19)\n"
               "ListBox(0,300,500,590,502,300,516,590,SaveListBox,15,19)\n"
               "ListBox(520,0,780,90,782,0,796,90,LoadInfoBox,15,6)\n}\n";
    }

    fs::path Saves() const { return directory_.path() / "savegames"; }

    // The order matters: the scan replaces the slots with what the folder holds, both lists are
    // built from the slots, and the information box comes last because it shows the row selected
    // in the load list.
    void ScanAndFill() {
        game_->ScanSaveSlots();
        game_->FillLoadList();
        game_->FillSaveList();
        game_->UpdateLoadInfoBox();
    }

    // A made-up slot at the end of the list.
    savegame::SaveSlot& AddSlot(std::int32_t number, float day_time) {
        // The vector holds pointers, so the returned reference stays good when further slots are
        // added. The slot exists only in memory, with no file behind it, and the caller sets
        // saved_at where the order counts.
        game_->saveSlots.push_back(std::make_unique<savegame::SaveSlot>());
        savegame::SaveSlot& slot = *game_->saveSlots.back();
        slot.number = number;
        slot.day = 4;
        slot.day_time = day_time;
        slot.cash = 1250.5f;
        slot.guests = 31;
        slot.scenario_index = 2;
        return slot;
    }

    ui::GuiListBox* load_ = nullptr;
    ui::GuiListBox* save_ = nullptr;
    ui::GuiListBox* info_ = nullptr;
};

TEST_F(SaveSlotsTest, AnEmptyFolderGivesEmptyListsAndTheFirstSaveIsSlotZero) {
    ScanAndFill();
    EXPECT_EQ(load_->rowCount, 0);
    EXPECT_TRUE(load_->selection.empty());
    EXPECT_TRUE(info_->cells.empty());
    // With no slot selected the image id is -1.
    EXPECT_EQ(game_->GetSelectedSaveImageId(), -1);
    // The save list has its empty-slot row even when there are no saves, and that row comes
    // selected, so a new save can be written at once.
    EXPECT_EQ(Texts(*save_), (std::vector<std::u16string>{u"- empty slot -"}));
    EXPECT_EQ(save_->selection, (std::vector<std::int32_t>{0}));
    EXPECT_FALSE(game_->IsExistingSaveSlotSelected());

    // Writing needs a game in play. The save list keeps the selection made before it, so the write
    // goes to a new slot, and with no numbers taken that is 0.
    test::PlayCampaignResort(*game_);
    game_->WriteSaveSlot(1790841600u);
    EXPECT_TRUE(fs::is_regular_file(Saves() / "save0.tdm.save"));
}

TEST_F(SaveSlotsTest, TheInformationBoxShowsTheSelectedSlotInQuarterHours) {
    struct Row {
        float day_time;
        const char16_t* line;
    };
    // Minutes are cut down to the quarter, not rounded: 12.99 is 12:59 and shows 12:45, 12.2 is
    // 12:12 and shows 12:00. The day counts from 0 inside the slot, so AddSlot's day 4 reads as
    // Day 5.
    for (const Row& row : {Row{12.5f, u"Day 5, 12:30"}, Row{12.99f, u"Day 5, 12:45"},
                           Row{12.2f, u"Day 5, 12:00"}, Row{0.25f, u"Day 5, 0:15"}}) {
        game_->ClearSaveSlots();
        AddSlot(6, 3.0f).saved_at = 10;
        AddSlot(7, row.day_time).saved_at = 20;
        // Sorting puts the newest save first, so slot 7 with time 20 comes before slot 6 with time
        // 10. Without it, row 0 would be slot 6 and the box would show 3:00.
        game_->SortSlotsByTime();
        game_->FillLoadList();
        load_->SelectRow(0, true);
        game_->UpdateLoadInfoBox();
        ASSERT_EQ(info_->rowCount, 5);
        const std::vector<std::u16string> lines = Texts(*info_);
        // Fatal, because the lines are read by index below.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[1], row.line);
        EXPECT_EQ(lines[2], u"Cash 1250.50");
        EXPECT_EQ(lines[3].rfind(u"Saved ", 0), 0u);
        EXPECT_EQ(lines[4], u"31 guests");
        // This is the scenario_index that AddSlot sets.
        EXPECT_EQ(game_->GetSelectedSaveImageId(), 2);
        EXPECT_FALSE(info_->mouseSelect);
    }
    // Each slot row is title, day and cash, and save time.
    ASSERT_EQ(load_->cells.size(), 6u);
    // The cells are those of the last round of the loop. The cash is the same in every made-up
    // slot, so the line does not depend on which one is in row 0.
    EXPECT_EQ(CellText(load_->cells[1]), u"Day 5  $1250.50");
    // Once the slots are gone the image id falls back to -1, although the list itself was not
    // filled again.
    game_->ClearSaveSlots();
    game_->UpdateLoadInfoBox();
    EXPECT_EQ(game_->GetSelectedSaveImageId(), -1);
}

// A slot's day and time come from outside data: the last day the header
// allows shows as itself (no day after it fits the text), and a time that is
// no number, infinite or beyond any hour shows as 0:00.
TEST_F(SaveSlotsTest, TheInformationBoxShowsExtremeHeaderValuesWithoutOverflow) {
    for (const float day_time : {std::nanf(""), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), 1e30f}) {
        SCOPED_TRACE(day_time);
        game_->ClearSaveSlots();
        // AddSlot's day is replaced through the returned reference. Adding the usual 1 to this
        // value would overflow a 32-bit integer.
        AddSlot(6, day_time).day = std::numeric_limits<std::int32_t>::max();
        game_->FillLoadList();
        load_->SelectRow(0, true);
        game_->UpdateLoadInfoBox();
        const std::vector<std::u16string> lines = Texts(*info_);
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[1], u"Day 2147483647, 0:00");
        ASSERT_EQ(load_->cells.size(), 3u);
        // The list's day and cash column (106 pixels) cuts the long day in
        // the pack's bold font.
        EXPECT_EQ(CellText(load_->cells[1]), u"Day 21474836...");
    }
    game_->ClearSaveSlots();
}

TEST_F(SaveSlotsTest, WriteOverwriteDeleteAndLoadEndInTheSavedGame) {
    test::PlayCampaignResort(*game_);
    // An unlisted old save holds number 1: a new save skips it.
    std::ofstream(Saves() / "save1.dat", std::ios::binary) << "old binary save";
    ScanAndFill();
    // The save times 100, 200 and 300 used in this test fix the order of the slots after each
    // scan.
    game_->WriteSaveSlot(100u);
    ScanAndFill();
    game_->WriteSaveSlot(200u);  // the empty-slot row again: slot 2
    ScanAndFill();
    ASSERT_EQ(game_->saveSlots.size(), 2u);
    // The newest comes first: slot 2 was saved at 200 and slot 0 at 100.
    EXPECT_EQ(game_->saveSlots[0]->number, 2);
    EXPECT_EQ(game_->saveSlots[1]->number, 0);
    EXPECT_EQ(load_->rowCount, 2);
    EXPECT_EQ(load_->cells.size(), 6u);
    EXPECT_EQ(save_->rowCount, 3);
    // The empty-slot row is a single cell and each slot row has three, so two slots give 1 + 2 * 3
    // = 7.
    EXPECT_EQ(save_->cells.size(), 7u);
    EXPECT_EQ(info_->rowCount, 5);

    // Over slot 0 (row 2 of the save list): the same file, written anew; its
    // old save moves into legacy/.
    std::ofstream(Saves() / "save0.dat", std::ios::binary) << "older binary save";
    // Row 0 is the empty slot, so slot i of the list is in row i + 1: row 1 is number 2 and row 2
    // is number 0.
    save_->SelectRow(2, true);
    EXPECT_TRUE(game_->IsExistingSaveSlotSelected());
    game_->WriteSaveSlot(300u);
    EXPECT_EQ(tdm::test::ReadFileBytes(Saves() / "legacy" / "save0.dat"), "older binary save");
    EXPECT_FALSE(fs::exists(Saves() / "save0.dat"));
    ScanAndFill();
    ASSERT_EQ(game_->saveSlots.size(), 2u);
    // The rewritten slot 0 is now the newest and moves to the front, which puts slot 2 in row 2
    // for the deletion below.
    EXPECT_EQ(game_->saveSlots[0]->number, 0);
    EXPECT_EQ(game_->saveSlots[0]->saved_at, 300u);

    // Deleting slot 2 from the save list keeps that list's rows.
    save_->SelectRow(2, true);
    game_->DeleteSelectedSave();
    EXPECT_FALSE(fs::exists(Saves() / "save2.tdm.save"));
    // The slot is gone from saveSlots at once, but the rows stay as they were until the save list
    // is filled again.
    EXPECT_EQ(save_->rowCount, 3);
    ASSERT_EQ(game_->saveSlots.size(), 1u);

    // Load slot 0 while another scenario is selected.
    const world::World& saved = *GetWorld();
    const std::int32_t day = saved.clock.game_day;
    const float cash = saved.player()->cash;
    const std::int32_t guests = saved.guests;
    // A selection other than the saved one, so that scenario 0 after the load can only come from
    // the save.
    game_->Scenarios().SetSelectedScenario(5);
    game_->FillLoadList();
    // The request only marks the slot and asks for the main menu; the load itself happens in the
    // next Update.
    game_->RequestLoadSelectedSave();
    EXPECT_EQ(game_->loadSlot, 0);
    EXPECT_EQ(game_->NextState(), game_->State(kStateMainMenu));
    game_->Update();
    WorldTestState* in_game = dynamic_cast<WorldTestState*>(game_->State(kStateInGame));
    EXPECT_EQ(game_->CurrentState(), in_game);
    EXPECT_EQ(game_->NextState(), in_game);
    EXPECT_EQ(game_->Scenarios().SelectedScenario(), 0);
    EXPECT_EQ(game_->Scenarios().Sandbox(), 0);
    EXPECT_FALSE(game_->HasPendingLoad());
    EXPECT_TRUE(game_->saveSlots.empty());
    // Fatal, because the checks below go through the pointer.
    ASSERT_NE(GetWorld(), nullptr);
    EXPECT_EQ(GetWorld()->clock.game_day, day);
    EXPECT_EQ(GetWorld()->player()->cash, cash);
    EXPECT_EQ(GetWorld()->guests, guests);

    // Deleting from the load list empties it until it is filled again.
    ScanAndFill();
    // Unlike a deletion from the save list, this one also clears the rows and the selection. The
    // scan before it is needed because the load had emptied the slots.
    game_->DeleteSelectedLoad();
    EXPECT_EQ(load_->rowCount, 0);
    EXPECT_TRUE(load_->selection.empty());
    EXPECT_TRUE(game_->saveSlots.empty());
    EXPECT_FALSE(fs::exists(Saves() / "save0.tdm.save"));
}

TEST_F(SaveSlotsTest, ARefusedOrStaleLoadStaysInTheMainMenuWithItsLine) {
    // A header the list accepts over a body the load refuses.
    std::ofstream(Saves() / "save3.tdm.save", std::ios::binary)
        << R"({"format": "tdm.save", "version": 2, "header": {"saved_at": 5, "scenario": "s1", "day": 1, )"
           R"("day_time": 8.0, "cash": 10.0, "guests": 0}, "world": 17})";
    // Capturing starts before the scan, so the log also holds what the scan and the load write.
    test::LogCapture log;
    ScanAndFill();
    // The scan reads the header and lists the slot, so the bad world member only comes to light in
    // the load.
    ASSERT_EQ(game_->saveSlots.size(), 1u);
    game_->RequestLoadSelectedSave();
    game_->Update();
    EXPECT_EQ(game_->CurrentState(), game_->State(kStateMainMenu));
    // A refused load also takes back the mark, so a later Update does not try the same slot again.
    EXPECT_EQ(game_->loadSlot, -1);
    EXPECT_TRUE(game_->saveSlots.empty());
    EXPECT_FALSE(savegame::HasQueuedGameLoad());
    // The path is logged with a backslash; the reason after the colon is left open.
    EXPECT_TRUE(log.Contains("load savegames\\save3.tdm.save: ")) << ::testing::PrintToString(log.lines());

    // A mark whose list was cleared since reads nothing.
    ScanAndFill();
    game_->RequestLoadSelectedSave();
    // Clearing between the request and the Update leaves a mark that points to no slot, and the
    // load has to notice that before it reads one.
    game_->ClearSaveSlots();
    game_->Update();
    EXPECT_TRUE(log.Contains("load: no slot selected"));
    EXPECT_EQ(game_->CurrentState(), game_->State(kStateMainMenu));
    EXPECT_FALSE(game_->HasPendingLoad());
}

TEST_F(SaveSlotsTest, TheFiveDriversPassEveryCheckAndLeaveRealSavesAlone) {
    test::PlayCampaignResort(*game_);
    // The drivers write and delete slots of their own, so the file is compared byte for byte at
    // the end to show that they kept off it.
    const std::string real = R"({"format": "tdm.save", "version": 2, "header": {}})";
    std::ofstream(Saves() / "save4.tdm.save", std::ios::binary) << real;
    std::ofstream(Saves() / "save5.dat", std::ios::binary) << "old";
    ASSERT_TRUE(SaveSlots::RegisterDrivers());
    // Reset after the game has been set up, so the calls and failures read below come from the
    // drivers alone.
    foundation::ResetAllCounters();
    const char* const drivers[] = {"ui.save-slots-drive-lists", "ui.save-slots-drive-deletes",
                                   "ui.save-game-scan-slots", "ui.save-game-write",
                                   "ui.save-slots-load-checks"};
    // The counters in which the drivers report their checks. One label is in both lists, as that
    // counter has a driver and counts checks too.
    const char* const checks[] = {"ui.save-slots-lists-checks",         "ui.save-slots-fixture",
                                  "ui.save-slots-load-checks",          "ui.save-slots-load-pending-save",
                                  "ui.save-slots-delete-selected-load", "ui.save-slots-delete-selected-save"};
    test::LogCapture log;
    for (const char* label : drivers) {
        foundation::Counter* counter = foundation::FindCounter(label);
        ASSERT_NE(counter, nullptr) << label;
        ASSERT_NE(counter->driver, nullptr) << label;
        // Every count from 0 (nothing) to 7; each load check is a full save
        // and load, so that driver runs 1 and 7 only.
        const bool loads = std::string_view(label) == "ui.save-slots-load-checks";
        // Four drivers run eight times each and the load driver twice, 34 runs in all.
        for (std::int32_t repetitions = 0; repetitions <= 7; ++repetitions) {
            if (!loads || repetitions == 1 || repetitions == 7) {
                counter->driver(repetitions);
            }
        }
    }
    for (const char* label : checks) {
        const foundation::Counter* counter = foundation::FindCounter(label);
        ASSERT_NE(counter, nullptr) << label;
        // A check that did not run would have no failures either, so the number of calls is tested
        // first.
        EXPECT_GT(counter->calls.load(), 0u) << label;
        EXPECT_EQ(counter->failures.load(), 0u) << label;
    }
    // The log is searched as well, for trouble that a driver writes as a line without counting it
    // as a failure.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
        EXPECT_EQ(line.find("save slot"), std::string::npos) << line;
    }
    std::vector<std::string> left;
    // Folders are listed along with files, so a leftover legacy folder would fail the comparison
    // as well.
    for (const fs::directory_entry& entry : fs::directory_iterator(Saves())) {
        left.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no fixed order, so they are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"save4.tdm.save", "save5.dat"}));
    EXPECT_EQ(tdm::test::ReadFileBytes(Saves() / "save4.tdm.save"), real);
    EXPECT_FALSE(fs::exists(directory_.path() / "tmp" / "save-slots-fixture"));
    // After all the loads made by the drivers the game has to be back in play, not left in the
    // main menu.
    EXPECT_EQ(game_->CurrentState(), game_->State(kStateInGame));
}

}  // namespace
}  // namespace tdm::game
