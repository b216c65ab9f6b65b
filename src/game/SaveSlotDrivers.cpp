/*
 * Exercises the save-slot code inside the running game with made-up records and real files, and
 * reports the results to named counters. RegisterDrivers attaches a driver function to five of
 * them; a driver runs numbered repetitions and picks its case from the number, so a longer run
 * cycles through the same cases. Two scope guards lend it the live core's slot state and a
 * separate save folder, and put both back at the end. List boxes are outside those guards, so the
 * drivers tidy them themselves. DriveLoadChecks differs from the rest: it saves to the real folder
 * and loads the running world back.
 */
#include "game/SaveSlotDrivers.h"

#include <array>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "game/Game.h"
#include "savegame/SaveSlotList.h"
#include "ui/widgets/GuiListBox.h"
#include "world/World.h"

namespace tdm::game {

namespace {

namespace fs = std::filesystem;
using foundation::Counter;
using savegame::SaveSlot;

Counter g_loadChecks{"ui.save-slots-load-checks"};
Counter g_scanSlots{"ui.save-game-scan-slots"};
Counter g_write{"ui.save-game-write"};
// These two start without a name and get one in RegisterDrivers; the others here are constructed
// with theirs.
constinit Counter g_driveLists;
constinit Counter g_driveDeletes;

Counter g_listsChecks{"ui.save-slots-lists-checks"};
Counter g_fillSlotRows{"ui.game-fill-save-slot-list"};
Counter g_fillLoadList{"ui.save-slots-fill-load-list"};
Counter g_fillSaveList{"ui.save-slots-fill-save-list"};
Counter g_existingRow{"ui.game-is-existing-save-slot-selected"};
Counter g_infoBox{"ui.save-slots-update-load-info-box"};
Counter g_imageId{"ui.game-get-selected-save-image-id"};
Counter g_requestLoad{"ui.save-slots-request-load-selected-save"};
Counter g_clearSlots{"ui.save-slots-clear-save-slots"};
Counter g_deleteLoad{"ui.save-slots-delete-selected-load"};
Counter g_deleteSave{"ui.save-slots-delete-selected-save"};
Counter g_loadPending{"ui.save-slots-load-pending-save"};
Counter g_fixture{"ui.save-slots-fixture"};

// The repetition number modulo the array's size picks the entry, so five, three and seven
// repetitions cover these arrays. The divisors are literals where the arrays are used and must
// change together with the sizes. kDeleteCounts has no 0, because a delete needs a last slot to
// remove.
constexpr std::array<std::int32_t, 5> kListCounts = {0, 1, 17, 33, 279};
constexpr std::array<std::int32_t, 3> kDeleteCounts = {1, 17, 279};
constexpr std::array<std::int32_t, 7> kScanCounts = {0, 1, 6, 16, 17, 33, 279};

// Counts one result twice, under the function being tested and in the total of the list checks, so
// a failure shows in both with the same label.
void CheckLists(Counter& counter, bool ok, const char* label) {
    counter.Check(ok, label);
    g_listsChecks.Check(ok, label);
}

// The running game core with its slot state set aside: the fixture's slot
// list starts empty and is its own; the GUI, the states, the scenario and
// the world stay the running game's. Destroying it frees the fixture's
// slots and puts the running core's slot state and states back.
class FixtureGameCore {
public:
    // Each exchange saves the old value and leaves the neutral one in the core: no slots, no
    // pending load (-1), no slot shown. The two states are only copied, so the core goes on with
    // its present ones.
    explicit FixtureGameCore(Game& game)
        : game_(game),
          slots_(std::exchange(game.saveSlots, {})),
          loadSlot_(std::exchange(game.loadSlot, -1)),
          loadInfoActive_(std::exchange(game.loadInfoActive, 0)),
          loadInfoSlot_(std::exchange(game.loadInfoSlot, nullptr)),
          current_(game.currentState),
          next_(game.nextState) {}
    // Assigning the saved list frees the fixture's slots, and loadInfoSlot, which may still point
    // at one of them, is replaced before anyone can read it. The states are assigned directly,
    // which also takes back the switch to the main menu that the load requests in ListsRepetition
    // leave pending.
    ~FixtureGameCore() {
        game_.saveSlots = std::move(slots_);
        game_.loadSlot = loadSlot_;
        game_.loadInfoActive = loadInfoActive_;
        game_.loadInfoSlot = loadInfoSlot_;
        game_.currentState = current_;
        game_.nextState = next_;
    }
    // A copy would put the saved state back a second time, so copying is ruled out.
    FixtureGameCore(const FixtureGameCore&) = delete;
    FixtureGameCore& operator=(const FixtureGameCore&) = delete;

    Game& Core() { return game_; }

private:
    Game& game_;
    savegame::SaveSlotList slots_;
    std::int32_t loadSlot_;
    std::uint8_t loadInfoActive_;
    // Not owned. It may point at a record in slots_; the records are held by unique_ptr, so moving
    // the list out and back leaves their addresses unchanged.
    const SaveSlot* loadInfoSlot_;
    GameState* current_;
    GameState* next_;
};

// A save folder of its own: the save root is redirected to
// "tmp/save-slots-fixture" below it (emptied first, "savegames" created) and
// put back, with the fixture removed, at the end.
class SaveSlotFixtureDir {
public:
    // The member order matters: previous_ is initialized first and root_ is built from it. The
    // redirect comes last, so if preparing the folder throws, the save root is still the old one,
    // which is needed because the destructor does not run then.
    SaveSlotFixtureDir() : previous_(save::SaveRoot()), root_(previous_ / "tmp" / "save-slots-fixture") {
        fs::remove_all(root_);
        fs::create_directories(root_ / save::kSaveFolderName);
        save::SetSaveRoot(root_);
    }
    // The old root is back before the removal starts. Removal errors are dropped, since an
    // exception leaving a destructor would end the program.
    ~SaveSlotFixtureDir() {
        save::SetSaveRoot(previous_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    SaveSlotFixtureDir(const SaveSlotFixtureDir&) = delete;
    SaveSlotFixtureDir& operator=(const SaveSlotFixtureDir&) = delete;

    // Removes every entry of the fixture's save folder.
    void Empty() const {
        // The folder itself stays, because the fixture writers create files but no directories.
        for (const fs::directory_entry& entry : fs::directory_iterator(root_ / save::kSaveFolderName)) {
            fs::remove_all(entry.path());
        }
    }

private:
    fs::path previous_;
    fs::path root_;
};

// The list box values that the checks compare, copied so that one check reads them all from the
// same moment.
struct ListBoxSnapshot {
    std::int32_t rows = 0;
    std::size_t cells = 0;
    bool multi_select = false;
    bool mouse_select = false;
};

ListBoxSnapshot Snapshot(const ui::GuiListBox& list) {
    return {list.rowCount, list.cells.size(), list.multiSelect, list.mouseSelect};
}

// Clears the list and sets the flags that a fill must clear.
void ResetListForCheck(ui::GuiListBox& list) {
    list.Clear();
    list.ClearSelection();
    list.multiSelect = true;
    list.mouseSelect = true;
    list.selectionCursor = 0;
    list.firstVisible = 0;
}

// The multi-select flag counts as well: a fill with the right rows fails if it leaves the flag
// that ResetListForCheck set. The mouse flag is not part of this test; the info box check looks at
// it separately.
bool ListHolds(const ui::GuiListBox& list, std::int32_t rows, std::size_t cells) {
    const ListBoxSnapshot snapshot = Snapshot(list);
    return snapshot.rows == rows && snapshot.cells == cells && !snapshot.multi_select;
}

// Derives each field from k, so a list of a given length is the same in each run. For k = 13 the
// slot has number 26, scenario 1, day time 13.25, cash 5845.25 and the title
// MAINSS_SANDBOX2_TITLE. From k = 25 on the cash is negative, and the even numbers keep a slot's
// number apart from its index except at 0.
std::unique_ptr<SaveSlot> MadeUpSlot(std::int32_t k) {
    auto slot = std::make_unique<SaveSlot>();
    slot->number = 2 * k;
    slot->saved_at = 1700000000u + 61u * static_cast<std::uint32_t>(k);
    slot->scenario_index = k % 12;
    slot->day = k;
    slot->day_time = static_cast<float>(k % 24) + 0.25f * static_cast<float>(k % 4);
    slot->cash = 12345.25f - 500.0f * static_cast<float>(k);
    slot->guests = 7 * k;
    std::snprintf(slot->title, sizeof slot->title, "MAINSS_SANDBOX%d_TITLE", k % 12 + 1);
    return slot;
}

// Logs a missing list as a failure, so that a driver which then returns early does not go
// unnoticed. The caller must test for null.
ui::GuiListBox* RequireList(Game& game, const char* name) {
    ui::GuiListBox* list = game.FindSlotList(name);
    if (list == nullptr) {
        foundation::LogPrint("autotest: FAILED SaveSlots requires %s", name);
    }
    return list;
}

// Runs a driver's body; a file-system failure of its fixture ends the run
// as a logged failure instead of leaving the program.
template <typename Body>
void Guarded(const char* driver, Body body) {
    // Fixtures created inside the body are destroyed while the exception unwinds, so the save root
    // and the slot state are back before the failure is logged.
    try {
        body();
    } catch (const std::exception& failure) {
        foundation::LogPrint("autotest: FAILED SaveSlots::%s: %s", driver, failure.what());
    }
}

// Takes one list size through filling, selecting, showing, requesting a load and clearing. The
// passed boxes must be the ones the core finds under their names, because apart from FillSlotRows
// the tested calls receive no list and are judged by what appears in these boxes.
void ListsRepetition(Game& game, ui::GuiListBox& load, ui::GuiListBox& save, ui::GuiListBox& info,
                     std::int32_t i) {
    game.ClearSaveSlots();
    const std::int32_t count = kListCounts[static_cast<std::size_t>(i % 5)];
    for (std::int32_t k = 0; k < count; ++k) {
        game.saveSlots.push_back(MadeUpSlot(k));
    }
    // Three cells for each slot, so 17 slots make 51.
    const auto cells = static_cast<std::size_t>(3 * count);

    ResetListForCheck(load);
    game.FillSlotRows(load, 0, true);
    CheckLists(g_fillSlotRows, ListHolds(load, count, cells), "slot rows");

    ResetListForCheck(load);
    game.FillLoadList();
    CheckLists(g_fillLoadList, ListHolds(load, count, cells), "load rows");
    // A freshly filled load list must switch the load info on with no slot chosen yet.
    CheckLists(g_fillLoadList, game.loadInfoActive != 0 && game.loadInfoSlot == nullptr, "load flag");

    ResetListForCheck(save);
    game.FillSaveList();
    // The save list has one more row, of a single cell, ahead of the slots: 17 slots give 18 rows
    // and 52 cells.
    CheckLists(g_fillSaveList, ListHolds(save, count + 1, cells + 1), "save rows");

    // Row 0 is that extra row and must not count as an existing slot, while the last row must.
    // With no slots both passes test row 0. The cursor is moved to 17 first, so that the reset to
    // 0 can be seen.
    for (const std::int32_t row : {0, count}) {
        save.SelectRow(row, true);
        save.selectionCursor = 17;
        const bool existing = game.IsExistingSaveSlotSelected();
        CheckLists(g_existingRow, existing == (row != 0) && save.selectionCursor == 0, "existing row");
    }

    // Tries no selection, the first slot and the last one. With no slots, 0 is skipped and count -
    // 1 is -1, so the empty selection runs twice; with one slot, row 0 does.
    for (const std::int32_t m : {-1, 0, count - 1}) {
        if (m >= count) {
            continue;
        }
        // Refilled for each case, because that sets loadInfoSlot to null; otherwise the slot of
        // the previous case could satisfy the checks below.
        ResetListForCheck(load);
        game.FillLoadList();
        load.ClearSelection();
        if (m >= 0) {
            load.SelectRow(m, true);
        }
        ResetListForCheck(info);
        game.UpdateLoadInfoBox();
        const ListBoxSnapshot shown = Snapshot(info);
        const bool rows_ok = game.loadInfoSlot != nullptr
                                 ? shown.rows == 5 && shown.cells == 5 && !shown.mouse_select
                                 : shown.rows == 0 && shown.cells == 0;
        // The row count is judged by the slot the update chose, and this comparison ties that
        // choice to the selection: a slot must be set exactly when a row was selected.
        CheckLists(g_infoBox, rows_ok && (game.loadInfoSlot != nullptr) == (m >= 0), "info rows");
        // MadeUpSlot gave slot m the scenario m % 12, so the last of 17 slots, m = 16, must answer
        // 4.
        CheckLists(g_imageId, game.GetSelectedSaveImageId() == (m < 0 ? -1 : m % 12), "image scenario");
        if (m >= 0) {
            // Cleared first, so that an index left by the previous case cannot pass. The request
            // is expected to store the row and ask for the main menu, where the load is still to
            // come.
            game.loadSlot = -1;
            game.RequestLoadSelectedSave();
            CheckLists(g_requestLoad, game.loadSlot == m && game.NextState() == game.State(kStateMainMenu),
                       "pending index and state");
        }
    }

    // With the load info switched off, an update must drop a slot pointer that is still set. The
    // local slot gives an empty list something to point at, so the pointer is not null beforehand
    // for any count.
    SaveSlot stand_in;
    game.loadInfoActive = 0;
    game.loadInfoSlot = game.saveSlots.empty() ? &stand_in : game.saveSlots.front().get();
    game.UpdateLoadInfoBox();
    CheckLists(g_infoBox, game.loadInfoSlot == nullptr, "unfilled info reset");

    // Clears twice, the second time with an empty list and the flag raised again. A version that
    // returned early on an empty list without lowering the flag would fail here.
    game.ClearSaveSlots();
    bool cleared = game.saveSlots.empty() && game.loadInfoActive == 0;
    game.loadInfoActive = 1;
    game.ClearSaveSlots();
    cleared = cleared && game.saveSlots.empty() && game.loadInfoActive == 0;
    CheckLists(g_clearSlots, cleared, "clear records");
}

// Only a missing path counts as gone. Any other lookup error throws, so that an unreadable folder
// is not taken for a successful delete; Guarded logs it.
bool FileGone(const std::string& slot_path) {
    std::error_code error;
    const bool there = fs::exists(save::SlotPathOnDisk(slot_path), error);
    if (error && error != std::errc::no_such_file_or_directory) {
        throw fs::filesystem_error("exists", save::SlotPathOnDisk(slot_path), error);
    }
    return !there;
}

// Writes count files, scans them, deletes the last slot through one of the two boxes and expects
// its file and record to be gone. Odd repetitions use the load list and even ones the save list;
// since the count goes by i % 3, six repetitions cover each pairing.
void DeletesRepetition(Game& game, const SaveSlotFixtureDir& fixture, std::int32_t i) {
    const bool from_load = i % 2 != 0;
    ui::GuiListBox* list = game.FindSlotList(from_load ? "LoadListBox" : "SaveListBox");
    if (list == nullptr) {
        foundation::LogPrint("autotest: FAILED SaveSlots requires %s",
                             from_load ? "LoadListBox" : "SaveListBox");
        return;
    }
    const std::int32_t count = kDeleteCounts[static_cast<std::size_t>(i % 3)];
    const std::vector<std::int32_t> kept_selection = list->selection;

    fixture.Empty();
    for (std::int32_t k = 0; k < count; ++k) {
        WriteJsonSaveFixture(save::SlotPathOnDisk(savegame::SaveSlotPath(2 * k)), k, "tdm.save", false);
    }
    game.ScanSaveSlots();
    const std::size_t listed = game.saveSlots.size();
    if (listed != static_cast<std::size_t>(count)) {
        // Without the full list the row chosen below would mean another slot, so a wrong scan
        // counts as a failed delete and the repetition ends with the selection put back.
        CheckLists(from_load ? g_deleteLoad : g_deleteSave, false, "delete file and rescan");
        list->selection = kept_selection;
        return;
    }
    // The last slot's row depends on the box, as the save list has its extra row first: for 17
    // slots it is row 16 in the load list and row 17 in the save list.
    list->selection = {from_load ? count - 1 : count};
    list->selectionCursor = 99;
    // The delete frees this record, so its number and path are copied out beforehand and the
    // reference is not used afterwards.
    const SaveSlot& doomed = *game.saveSlots.back();
    const std::int32_t number = doomed.number;
    const std::string path = savegame::SaveSlotFilePath(doomed);

    game.DeleteSelectedSlot(from_load);

    bool ok = FileGone(path) && game.saveSlots.size() == static_cast<std::size_t>(count - 1);
    for (const std::unique_ptr<SaveSlot>& slot : game.saveSlots) {
        ok = ok && slot->number != number;
    }
    // After a delete the load list must have nothing selected, while the save list must still have
    // a selection. The cursor, set to 99 above, must be 0 in both.
    ok = ok && game.loadInfoActive == 0 && list->selection.empty() == from_load && list->selectionCursor == 0;
    CheckLists(from_load ? g_deleteLoad : g_deleteSave, ok, "delete file and rescan");
    list->selection = kept_selection;
}

// The values of the running world that a save stores in its slot and a load must bring back.
struct WorldFacts {
    std::int32_t day = 0;
    float day_time = 0.0f;
    std::int32_t guests = 0;
    float cash = 0.0f;
};

// Gives nothing without a player too, because the cash is read from there.
std::optional<WorldFacts> NoteWorld() {
    const world::World* world = GetWorld();
    if (world == nullptr || world->player() == nullptr) {
        return std::nullopt;
    }
    return WorldFacts{world->clock.game_day, world->clock.day_time, world->guests, world->player()->cash};
}

// The floats are compared exactly, so day time and cash must survive a save without rounding, and
// the world must not advance between the two notes.
bool SameFacts(const WorldFacts& a, const WorldFacts& b) {
    return a.day == b.day && a.day_time == b.day_time && a.guests == b.guests && a.cash == b.cash;
}

// Saves the running world into the reserved slot. The list holds a single record with that number,
// so selecting row 1, the first after the extra row, directs the write to it instead of a free
// number. The save folder is not redirected, so the file lands in the real one and the caller has
// to remove it. The inner block gives the core its own slot state back.
void LoadCheckRepetition(Game& game) {
    {
        FixtureGameCore fixture(game);
        auto slot = std::make_unique<SaveSlot>();
        slot->number = kReservedFixtureSlot;
        slot->saved_at = 1700000000u;
        std::snprintf(slot->title, sizeof slot->title, "%s", "MAINSS_SANDBOX1_TITLE");
        game.saveSlots.push_back(std::move(slot));
        game.FillSaveList();
        if (ui::GuiListBox* save = game.FindSlotList("SaveListBox")) {
            save->SelectRow(1, true);
        }
        game.WriteSaveSlot(std::nullopt);
    }
}

}  // namespace

void WriteJsonSaveFixture(const fs::path& path, std::int32_t a, std::string_view format, bool cut) {
    // The save time cycles through 1, 2 and the largest 32-bit value, so it does not rise with the
    // file number and several files share one. For a = 4 it is 1 and the day is 14.
    const std::int32_t rest = a % 3;
    const std::string saved_at = rest != 0 ? std::to_string(rest) : std::string("4294967295");
    std::string text = "{\"format\": \"" + std::string(format) +
                       "\", \"version\": 2, \"header\": {\"saved_at\": " + saved_at +
                       ", \"scenario\": \"sandbox3\", \"sandbox\": true, \"title\": \"TEST_TITLE\", "
                       "\"title_text\": \"Test\", \"day\": " +
                       std::to_string(a + 10);
    // A cut file ends right after the day, with its braces still open, and so is not valid JSON.
    if (!cut) {
        text +=
            ", \"day_time\": 12.5, \"cash\": 4321.25, \"guests\": 7, \"packs\": [{\"id\": \"p\"}], "
            "\"converted_from\": null}, \"world\": {}}";
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Tested after the write, so it also catches a file that could not be opened: output to such a
    // stream leaves it in a failed state.
    if (!file) {
        throw fs::filesystem_error("write", path, std::make_error_code(std::errc::io_error));
    }
}

// Builds the whole file in memory as a series of values, each a tag byte followed by its data,
// with a length ahead of a text's characters. The first integer follows the same rule as the JSON
// fixture's save time: -1 has the same 32 bits as 4294967295.
void WriteBinarySaveFixture(const fs::path& path, std::int32_t a) {
    std::string bytes;
    const auto word = [&bytes](std::uint32_t value) {
        // Writes the lowest byte first whatever the machine's own byte order: 10 becomes 0A 00 00
        // 00.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
    };
    const auto text = [&](std::uint8_t tag, std::string_view value) {
        bytes.push_back(static_cast<char>(tag));
        word(static_cast<std::uint32_t>(value.size()));
        bytes.append(value);
    };
    const auto real = [&](float value) {
        bytes.push_back(3);
        std::uint32_t bits = 0;
        // Copies the float's bits unchanged; reading them through a cast pointer would break the
        // aliasing rules.
        std::memcpy(&bits, &value, sizeof bits);
        word(bits);
    };
    const auto integer = [&](std::int32_t value) {
        bytes.push_back(4);
        word(static_cast<std::uint32_t>(value));
    };
    text(0, "Binary Serial Stream");
    text(0, "Lidoria Save");
    real(1.6f);
    integer(a % 3 != 0 ? a % 3 : -1);
    integer(2);
    integer(a + 10);
    real(12.5f);
    real(4321.25f);
    integer(7);
    text(1, "TEST_TITLE");
    bytes.push_back(2);
    bytes.push_back(1);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        throw fs::filesystem_error("write", path, std::make_error_code(std::errc::io_error));
    }
}

// Compares a scanned slot with the constants of WriteJsonSaveFixture. The drivers write file
// number 2k with a = k, so the day follows from the number: slot 8 was written with a = 4 and must
// show day 14. The scenario "sandbox3" has index 2, as indexes count from 0. The save time is not
// compared.
bool SaveSlotFixtureCheck(const SaveSlot& slot) {
    return slot.is_document != 0 && slot.scenario_index == 2 && slot.day == slot.number / 2 + 10 &&
           slot.day_time == 12.5f && slot.cash == 4321.25f && slot.guests == 7 &&
           std::strcmp(slot.title, "TEST_TITLE") == 0;
}

namespace SaveSlots {

void DriveLists(std::int32_t repetitions) {
    Game* game = GetGame();
    if (repetitions < 1 || game == nullptr) {
        return;
    }
    ui::GuiListBox* load = RequireList(*game, "LoadListBox");
    ui::GuiListBox* save = RequireList(*game, "SaveListBox");
    ui::GuiListBox* info = RequireList(*game, "LoadInfoBox");
    // Tested only after all three lookups, so that the log names each box that is missing.
    if (load == nullptr || save == nullptr || info == nullptr) {
        return;
    }
    FixtureGameCore fixture(*game);
    for (std::int32_t i = 0; i < repetitions; ++i) {
        ListsRepetition(fixture.Core(), *load, *save, *info, i);
    }
    // The boxes belong to the running GUI and are not covered by the fixture, so the rows of the
    // made-up slots are cleared here.
    ResetListForCheck(*save);
    ResetListForCheck(*load);
    ResetListForCheck(*info);
}

void DriveDeletes(std::int32_t repetitions) {
    Game* game = GetGame();
    if (repetitions < 1 || game == nullptr) {
        return;
    }
    Guarded("DriveDeletes", [&] {
        // Created before the core's fixture, so if the folder cannot be prepared the slot state
        // has not been touched.
        SaveSlotFixtureDir directory;
        FixtureGameCore fixture(*game);
        for (std::int32_t i = 0; i < repetitions; ++i) {
            DeletesRepetition(fixture.Core(), directory, i);
        }
        // Both boxes end with nothing selected, even if they held a selection before the run.
        for (const char* name : {"SaveListBox", "LoadListBox"}) {
            if (ui::GuiListBox* list = game->FindSlotList(name)) {
                list->ClearSelection();
            }
        }
    });
}

// Saves the running world to the reserved slot, loads it back and expects the same day, time,
// guests, cash, scenario and game state. The scan and the load work on the core's own slot state,
// not on a fixture's, and that state must end up empty.
void DriveLoadChecks(std::int32_t repetitions) {
    Game* game = GetGame();
    if (repetitions < 1 || game == nullptr) {
        return;
    }
    if (RequireList(*game, "SaveListBox") == nullptr) {
        return;
    }
    Guarded("DriveLoadChecks", [&] {
        for (std::int32_t i = 0; i < repetitions; ++i) {
            // A file that is already there is not this driver's to overwrite or remove, so the run
            // stops. It also stops here if the removal at the end of the previous repetition
            // failed.
            if (save::SaveSlotExists(kReservedFixtureSlot)) {
                g_loadChecks.Check(false, "reserved fixture path exists");
                return;
            }
            // Holds copies of the values, so the comparison after the load does not need the old
            // world to exist still.
            const std::optional<WorldFacts> before = NoteWorld();
            const std::int32_t scenario = game->Scenarios().SelectedScenario();
            const std::uint8_t sandbox = game->Scenarios().Sandbox();
            if (!before) {
                g_loadChecks.Check(false, "no world to save");
                return;
            }
            LoadCheckRepetition(*game);
            const std::string path = savegame::SaveSlotPath(kReservedFixtureSlot);
            game->ScanSaveSlots();
            game->loadSlot = -1;
            // A pending load is an index into the scanned list and not a slot number, so the
            // reserved number is looked up to find its position.
            for (std::size_t index = 0; index < game->saveSlots.size(); ++index) {
                if (game->saveSlots[index]->number == kReservedFixtureSlot) {
                    game->loadSlot = static_cast<std::int32_t>(index);
                    break;
                }
            }
            if (game->loadSlot == -1) {
                // The save failed (its line is in the log): nothing to load.
                game->ClearSaveSlots();
                g_loadChecks.Check(false, "reserved slot not written");
                g_loadPending.Check(false, "reserved slot not written");
                continue;
            }
            game->LoadPendingSave();
            const std::optional<WorldFacts> after = NoteWorld();
            GameState* in_game = game->State(kStateInGame);
            // Current and next state must both be the in-game one, which means that the load is
            // finished and no switch is still pending.
            const bool ok = game->loadSlot == -1 && game->saveSlots.empty() && game->loadInfoActive == 0 &&
                            game->CurrentState() == in_game && game->NextState() == in_game &&
                            game->Scenarios().SelectedScenario() == scenario &&
                            game->Scenarios().Sandbox() == sandbox && after && SameFacts(*before, *after);
            g_loadChecks.Check(ok, "world and state after full save load");
            g_loadPending.Check(ok, "world and state after full save load");
            std::error_code ignored;
            // Removed whether or not the check passed, so that the next repetition finds the
            // reserved slot free.
            fs::remove(save::SlotPathOnDisk(path), ignored);
        }
    });
}

void DriveScanFixture(std::int32_t repetitions) {
    Game* game = GetGame();
    if (repetitions < 1 || game == nullptr) {
        return;
    }
    Guarded("DriveScanFixture", [&] {
        SaveSlotFixtureDir directory;
        FixtureGameCore fixture(*game);
        Game& core = fixture.Core();
        for (std::int32_t i = 0; i < repetitions; ++i) {
            directory.Empty();
            const std::int32_t count = kScanCounts[static_cast<std::size_t>(i % 7)];
            for (std::int32_t k = 0; k < count; ++k) {
                WriteJsonSaveFixture(save::SlotPathOnDisk(savegame::SaveSlotPath(2 * k)), k, "tdm.save",
                                     false);
            }
            // The next three files must not be listed: one has another format name, one is cut
            // short and one is a binary save.
            const fs::path folder = savegame::SaveFolder();
            WriteJsonSaveFixture(folder / "save-other.tdm.save", 1, "other", false);
            WriteJsonSaveFixture(folder / "save-cut.tdm.save", 1, "tdm.save", true);
            WriteBinarySaveFixture(folder / "save1.dat", 1);
            // This extra file is valid and must be listed as a slot of its own, so 17 numbered
            // files give 18 slots. With a count of 0 it is left out, which tests a folder holding
            // nothing but rejected files.
            if (count != 0) {
                WriteJsonSaveFixture(folder / "save000.tdm.save", 0, "tdm.save", false);
            }
            // Raised first, so that the scan's reset to 0 can be seen.
            core.loadInfoActive = 1;
            core.ScanSaveSlots();
            bool ok = core.saveSlots.size() == static_cast<std::size_t>(count != 0 ? count + 1 : 0) &&
                      core.loadInfoActive == 0;
            for (const std::unique_ptr<SaveSlot>& slot : core.saveSlots) {
                ok = ok && SaveSlotFixtureCheck(*slot);
            }
            const std::string label = "fixture size=" + std::to_string(count);
            g_fixture.Check(ok, label.c_str());
        }
    });
}

// Saves the running world in four ways, by i % 4: as a new slot through row 0, over the first
// listed slot, over the last one, and with nothing selected. The folder is not emptied in between,
// so later repetitions find slots to write over. The sandbox flag follows i % 2 and is therefore
// set in modes 1 and 3.
void DriveWriteFixture(std::int32_t repetitions) {
    Game* game = GetGame();
    if (repetitions < 1 || game == nullptr) {
        return;
    }
    ui::GuiListBox* list = RequireList(*game, "SaveListBox");
    if (list == nullptr) {
        return;
    }
    const std::vector<std::int32_t> kept_selection = list->selection;
    const std::int32_t kept_cursor = list->selectionCursor;
    Guarded("DriveWriteFixture", [&] {
        SaveSlotFixtureDir directory;
        FixtureGameCore fixture(*game);
        Game& core = fixture.Core();
        for (std::int32_t i = 0; i < repetitions; ++i) {
            const std::uint8_t sandbox = static_cast<std::uint8_t>(i % 2);
            const std::int32_t mode = i % 4;
            core.ScanSaveSlots();
            const auto listed = static_cast<std::int32_t>(core.saveSlots.size());
            // Over the newest slot in mode 1; a new one while none is listed.
            std::int32_t row = mode == 1 ? (listed > 0 ? 1 : 0) : mode == 2 ? listed : 0;
            // Worked out before the save, because a new file changes which number is free. An
            // empty selection must behave like a new slot and take the next free number.
            const std::int32_t expected = mode == 3 ? core.NextFreeSlotNumber() : core.SlotNumberForRow(row);
            list->selection.clear();
            if (mode != 3) {
                list->selection.push_back(row);
            }
            // The sandbox flag reloads the progress, which selects a scenario
            // of its own: the running one is put back each time.
            const std::uint8_t kept_sandbox = core.Scenarios().Sandbox();
            const std::int32_t kept_scenario = core.Scenarios().SelectedScenario();
            // The flag has to be set before the scenario, both here and when they are put back; in
            // the other order the reload would replace the scenario just chosen.
            core.Scenarios().SetSandbox(sandbox);
            core.Scenarios().SetSelectedScenario(kept_scenario);
            core.WriteSaveSlot(std::nullopt);
            core.Scenarios().SetSandbox(kept_sandbox);
            core.Scenarios().SetSelectedScenario(kept_scenario);

            // Scans again, so that the comparison is with what was stored on disk and not with a
            // record left in memory.
            core.ScanSaveSlots();
            const SaveSlot* found = nullptr;
            for (const std::unique_ptr<SaveSlot>& slot : core.saveSlots) {
                if (slot->number == expected) {
                    found = slot.get();
                }
            }
            const std::optional<WorldFacts> facts = NoteWorld();
            const std::int32_t scenario = core.Scenarios().SelectedScenario();
            std::string title;
            if (sandbox != 0) {
                // Sandbox titles are text keys that count from 1, so scenario 2 gives
                // MAINSS_SANDBOX3_TITLE.
                title = "MAINSS_SANDBOX" + std::to_string(scenario + 1) + "_TITLE";
            } else if (const world::World* world = GetWorld()) {
                // Brings the world's title to the form a slot keeps: up to the first zero
                // character and at most 63 characters. Without a zero, find returns npos and the
                // whole title is taken before the limit applies.
                title = world->texts.title.substr(0, world->texts.title.find('\0')).substr(0, 63);
            }
            const bool ok = found != nullptr && facts && found->scenario_index == scenario &&
                            found->day == facts->day && found->day_time == facts->day_time &&
                            found->cash == facts->cash && found->guests == facts->guests &&
                            title == found->title;
            std::string label =
                "written slot=" + std::to_string(expected) + (mode == 3 ? " empty selection" : " selected") +
                (found != nullptr ? std::string(" title=") + found->title : std::string(" missing"));
            g_fixture.Check(ok, label.c_str());
        }
    });
    // Stands outside the guarded body, so selection and cursor come back also when the fixture
    // failed with an exception.
    list->selection = kept_selection;
    list->selectionCursor = kept_cursor;
}

// The two unnamed counters are registered once, however often this is called. The driver pointers
// are assigned on each call, which gives the same result every time.
bool RegisterDrivers() {
    static std::once_flag once;
    std::call_once(once, [] {
        foundation::RegisterCounter(g_driveLists, "ui.save-slots-drive-lists");
        foundation::RegisterCounter(g_driveDeletes, "ui.save-slots-drive-deletes");
    });
    g_driveLists.driver = &DriveLists;
    g_driveDeletes.driver = &DriveDeletes;
    g_loadChecks.driver = &DriveLoadChecks;
    g_scanSlots.driver = &DriveScanFixture;
    g_write.driver = &DriveWriteFixture;
    return true;
}

}  // namespace SaveSlots

}  // namespace tdm::game
