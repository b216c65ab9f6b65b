// The game core's save slots: the load and save lists, the information box,
// writing, deleting and loading a slot, and what registers them with the GUI
// and the frame.
#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/DeterministicMath.h"
#include "foundation/Log.h"
#include "foundation/TextConversion.h"
#include "foundation/TextTemplate.h"
#include "game/Game.h"
#include "game/WorldTestState.h"
#include "render/Renderer.h"
#include "savegame/LoadQueue.h"
#include "savegame/QueuedLoad.h"
#include "savegame/SaveGame.h"
#include "ui/GuiSaveSlots.h"
#include "ui/manager/GUIManager.h"
#include "ui/variables/LoadSlotSource.h"
#include "ui/widgets/GuiListBox.h"
#include "world/World.h"

namespace tdm::game {

namespace {

using foundation::TemplateArgument;

// The style of every slot cell: height 15, text flags 2, font 0, colour 0.
constexpr std::int32_t kCellHeight = 15;
constexpr std::uint32_t kCellFlags = 2;
constexpr std::int32_t kCellFont = 0;
constexpr std::uint32_t kCellColour = 0;

// FillSlotRows passes true for the first cell of a slot and false for its two further cells, which
// share the row number.
void AddCell(ui::GuiListBox& list, std::int32_t row, std::int32_t x, std::int32_t width,
             std::u16string_view text, bool new_row) {
    list.AddWideTextRow(row, x, width, kCellHeight, kCellFlags, kCellFont, kCellColour, text, new_row);
}

std::u16string TitleText(const savegame::SaveSlot& slot) {
    const char16_t* text = content::LookupText(slot.title);
    // A missing title gives an empty string, because constructing one from a null pointer is
    // undefined.
    return text != nullptr ? std::u16string(text) : std::u16string();
}

// The day a slot shows, the one after the saved day; the saved day is
// outside data, so the count stops at the largest the text's number holds.
std::int64_t ShownDay(const savegame::SaveSlot& slot) {
    // The day is widened to 64 bits before 1 is added, so the sum cannot overflow. A saved day of
    // 0 shows as 1, and 2147483647 stays 2147483647.
    return std::min<std::int64_t>(std::int64_t{slot.day} + 1, INT32_MAX);
}

// Minutes shown for a time of day: the quarter hour at or below it.
std::int32_t QuarterMinute(float day_time) {
    // The fraction of the hour becomes minutes: 13.8 leaves about 0.8, which is 48 minutes and
    // shows as 45. A NaN or infinite time makes this NaN, fails the comparisons below and shows as
    // 0.
    const double minutes = (day_time - std::floor(day_time)) * 60.0;
    if (minutes >= 45.0) {
        return 45;
    }
    if (minutes >= 30.0) {
        return 30;
    }
    return minutes >= 15.0 ? 15 : 0;
}

// Gives the file test the plain function form that NextFreeSlotNumber takes as its second source
// of used numbers.
bool SlotFileTaken(std::int32_t number) {
    return save::SaveSlotExists(number);
}

// What the GUI actions reach: the free functions on the registered core.
class GameSaveSlots final : public ui::GuiSaveSlots {
public:
    // The game:: qualifier matters in these overrides: without it the name would find the member
    // itself and call it without end.
    void RescanSaveSlots() override { game::RescanSaveSlots(); }
    void ClearSaveSlots() override { game::ClearSaveSlots(); }
    void FillLoadList() override { game::FillLoadList(); }
    void FillSaveList() override { game::FillSaveList(); }
    bool RequestLoadSelectedSave() override { return game::RequestLoadSelectedSave(); }
    bool IsExistingSaveSlotSelected() override { return game::IsExistingSaveSlotSelected(); }
    bool WriteSelectedSaveSlot() override { return game::WriteSelectedSaveSlot(); }
    void DeleteSelectedSave() override { game::DeleteSelectedSave(); }
    void DeleteSelectedLoad() override { game::DeleteSelectedLoad(); }
};

// What the load menu's scenario picture reads: the scenario of the slot the
// information box shows.
class GameLoadSlotSource final : public gui::LoadSlotSource {
public:
    std::int32_t LoadSlotScenario() override {
        const Game* game = GetGame();
        return game != nullptr ? game->GetSelectedSaveImageId() : -1;
    }
};

// Links the frame's interface to the game core's own methods of the same names, and holds no
// state.
class GameSaveLoadFrame final : public SaveLoadFrame {
public:
    bool LoadPendingSave(Game& game) override { return game.LoadPendingSave(); }
    void UpdateLoadInfoBox(Game& game) override { game.UpdateLoadInfoBox(); }
};

// InstallSaveSlots registers these objects by address, so they have static storage and outlive the
// call.
GameSaveSlots g_guiSlots;
GameLoadSlotSource g_loadSlotSource;
GameSaveLoadFrame g_frame;

// Runs the operation on the registered game core and does nothing without one. The free functions
// that return bool test the pointer themselves, since they must answer false.
template <typename Operation>
void OnGame(Operation operation) {
    if (Game* game = GetGame()) {
        operation(*game);
    }
}

}  // namespace

ui::GuiListBox* Game::FindSlotList(const char* name) const {
    if (gui == nullptr) {
        return nullptr;
    }
    // The cast also turns a missing widget, or one that is not a GuiListBox, into null, so callers
    // have one case to test.
    return dynamic_cast<ui::GuiListBox*>(gui->FindListBox(name));
}

void Game::ScanSaveSlots() {
    // The old slots go first, together with loadInfoSlot, which points into them. The mark in
    // loadSlot survives a rescan, and LoadPendingSave checks it against the new list.
    ClearSaveSlots();
    saveSlots = savegame::ScanSaveSlotFiles();
    SortSlotsByTime();
}

// loadInfoSlot is a plain pointer to a slot that saveSlots owns, so it must be dropped whenever
// the slots are. Clearing loadInfoActive keeps UpdateLoadInfoBox from choosing a slot until the
// load list is filled again.
void Game::ClearSaveSlots() {
    saveSlots.clear();
    loadInfoActive = 0;
    loadInfoSlot = nullptr;
}

void Game::SortSlotsByTime() {
    // List rows are used as indices into this order, so a list filled before a sort no longer
    // matches and has to be filled again.
    savegame::SortSlotsByTime(saveSlots);
}

std::int32_t Game::NextFreeSlotNumber() const {
    return savegame::NextFreeSlotNumber(saveSlots, &SlotFileTaken);
}

std::int32_t Game::SlotNumberForRow(std::int32_t row) const {
    if (row == 0) {
        return NextFreeSlotNumber();
    }
    // The row must lie between 1 and the number of slots; row 2 is saveSlots[1]. Outside that
    // range at() throws, which is why WriteSaveSlot checks the row before calling.
    return saveSlots.at(static_cast<std::size_t>(row - 1))->number;
}

// Writes one row per slot in the order of saveSlots. The load list starts at row 0, so row and
// index agree; the save list starts at 1, after its empty-slot row, so the index is the row less
// 1.
void Game::FillSlotRows(ui::GuiListBox& list, std::int32_t first_row, bool clear_first) {
    if (clear_first) {
        list.Clear();
    }
    list.multiSelect = false;
    loadInfoSlot = nullptr;
    std::int32_t row = first_row;
    for (const std::unique_ptr<savegame::SaveSlot>& slot : saveSlots) {
        AddCell(list, row, 0, 300, TitleText(*slot), true);
        AddCell(list, row, 279, 106,
                savegame::FormatSlotText("LOADSAVE_INFO_CONTENTS", {TemplateArgument::Integer(ShownDay(*slot)),
                                                                    TemplateArgument::Real(slot->cash)}),
                false);
        AddCell(list, row, 390, 115, savegame::FormatSaveTime("LOADSAVE_TIME_CONTENTS", slot->saved_at),
                false);
        ++row;
    }
    if (!saveSlots.empty()) {
        // Selects row 0 of the list, not first_row: in the load list that is the newest slot, in
        // the save list the empty-slot row.
        list.SelectRow(0, true);
    }
}

void Game::FillLoadList() {
    if (ui::GuiListBox* list = FindSlotList("LoadListBox")) {
        FillSlotRows(*list, 0, true);
        // Set after the rows exist, and not at all when the list box is missing, so the
        // information box follows a filled list.
        loadInfoActive = 1;
    }
}

void Game::FillSaveList() {
    ui::GuiListBox* list = FindSlotList("SaveListBox");
    if (list == nullptr) {
        return;
    }
    list->Clear();
    // The row is added even when its text is missing, because the slot rows below count on row 0
    // being taken.
    const char16_t* empty = content::LookupText("LOADSAVE_SAVESLOT_EMPTY");
    list->AddWideTextRow(0, 0, 260, kCellHeight, kCellFlags, kCellFont, kCellColour,
                         empty != nullptr ? empty : u"", true);
    list->SelectRow(0, true);
    FillSlotRows(*list, 1, false);
}

void Game::UpdateLoadInfoBox() {
    // Cleared before the early returns, so that when nothing can be shown GetSelectedSaveImageId
    // answers -1 instead of naming the slot of an earlier frame.
    loadInfoSlot = nullptr;
    if (loadInfoActive == 0) {
        return;
    }
    ui::GuiListBox* box = FindSlotList("LoadInfoBox");
    ui::GuiListBox* list = FindSlotList("LoadListBox");
    if (box == nullptr) {
        return;
    }
    box->mouseSelect = false;
    box->Clear();
    // A missing load list counts as no selection. The box has been emptied by now, so it stays
    // blank instead of showing old lines.
    const std::int32_t row = list != nullptr ? list->FirstSelected() : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= saveSlots.size()) {
        return;
    }
    const savegame::SaveSlot& slot = *saveSlots[static_cast<std::size_t>(row)];
    // Keeps a pointer into saveSlots, valid until the slots are cleared; ClearSaveSlots resets it.
    loadInfoSlot = &slot;
    // A slot's header values are outside data: the hour of a NaN, infinite or
    // huge time reads as 0.
    const std::int64_t hour = foundation::DoubleToInt64OrZero(std::floor(static_cast<double>(slot.day_time)));
    // A slot saved on day 4 at 13.8 fills the second line with day 5, hour 13 and minute 45.
    const std::u16string lines[] = {
        TitleText(slot),
        savegame::FormatSlotText("LOADSAVE_DAYTIME_CONTENTS",
                                 {TemplateArgument::Integer(ShownDay(slot)), TemplateArgument::Integer(hour),
                                  TemplateArgument::Integer(QuarterMinute(slot.day_time))}),
        savegame::FormatSlotText("LOADSAVE_CASH_CONTENTS", {TemplateArgument::Real(slot.cash)}),
        savegame::FormatSaveTime("LOADSAVE_INFO_TIME_CONTENTS", slot.saved_at),
        savegame::FormatSlotText("LOADSAVE_GUESTS_CONTENTS", {TemplateArgument::Integer(slot.guests)}),
    };
    std::int32_t line_row = 0;
    for (const std::u16string& line : lines) {
        box->AddWideTextRow(line_row++, 0, 350, kCellHeight, kCellFlags, kCellFont, kCellColour, line, true);
    }
}

bool Game::IsExistingSaveSlotSelected() {
    ui::GuiListBox* list = FindSlotList("SaveListBox");
    if (list == nullptr) {
        return false;
    }
    // Row 0 is the empty-slot row and -1 means no selection, so an existing slot starts at row 1.
    return list->FirstSelected() > 0;
}

std::int32_t Game::GetSelectedSaveImageId() const {
    return loadInfoSlot != nullptr ? loadInfoSlot->scenario_index : -1;
}

bool Game::WriteSaveSlot(std::optional<std::uint32_t> saved_at) {
    ui::GuiListBox* list = FindSlotList("SaveListBox");
    if (list == nullptr) {
        foundation::LogPrint("save: no save list");
        return false;
    }
    // An empty selection counts as the empty-slot row, so saving without a choice makes a new slot
    // instead of failing.
    const std::int32_t row = list->selection.empty() ? 0 : list->FirstSelected();
    // The row may equal the number of slots, because the slots start at row 1: three slots fill
    // rows 1 to 3. This check also guards the index used for the scanned slot below.
    if (row < 0 || static_cast<std::size_t>(row) > saveSlots.size()) {
        foundation::LogPrint("save: row %d shows no slot", row);
        return false;
    }
    const std::int32_t number = SlotNumberForRow(row);
    // Over a scanned slot the file it was scanned from is written, so
    // save000.tdm.save is replaced as itself and no other file is touched;
    // any other slot gets the save document of its number.
    const savegame::SaveSlot* over = row == 0 ? nullptr : saveSlots[static_cast<std::size_t>(row - 1)].get();
    const std::string slot_path = over != nullptr && !over->file_name.empty()
                                      ? savegame::SaveSlotFilePath(*over)
                                      : savegame::SaveSlotPath(number);
    // The caller may fix the save time; otherwise the current time is used.
    const std::uint32_t when = saved_at ? *saved_at : static_cast<std::uint32_t>(std::time(nullptr));
    std::string error;
    const std::filesystem::path on_disk = save::SlotPathOnDisk(slot_path);
    if (!savegame::SaveGameToFile(on_disk, when, error)) {
        foundation::LogPrint("save slot %d: %s", number, error.c_str());
        return false;
    }
    // With an error code file_size does not throw. The save is already written by then, so an
    // unreadable size is logged as 0 bytes and the save still counts.
    std::error_code size_error;
    const std::uintmax_t bytes = std::filesystem::file_size(on_disk, size_error);
    foundation::LogPrint("save: slot %d written (%s, %llu bytes)", number,
                         on_disk.lexically_normal().generic_string().c_str(),
                         static_cast<unsigned long long>(size_error ? 0 : bytes));
    // The old binary save of the number is kept in "legacy", as the start-up
    // conversion keeps it, rather than deleted.
    if (!savegame::MoveOldSaveToLegacy(number, error)) {
        foundation::LogPrint("save slot %d: old save not moved: %s", number, error.c_str());
    }
    return true;
}

void Game::DeleteSelectedSlot(bool from_load_list) {
    ui::GuiListBox* list = FindSlotList(from_load_list ? "LoadListBox" : "SaveListBox");
    if (list == nullptr) {
        return;
    }
    // The row is read before the load list is cleared, as the selection is dropped along with the
    // rows.
    const std::int32_t row = list->FirstSelected();
    if (from_load_list) {
        list->Clear();
        list->ClearSelection();
    }
    // In the save list the index is one less than the row, so the empty-slot row becomes -1 and no
    // file is removed.
    const std::int32_t index = from_load_list ? row : row - 1;
    if (index >= 0 && static_cast<std::size_t>(index) < saveSlots.size()) {
        const savegame::SaveSlot& slot = *saveSlots[static_cast<std::size_t>(index)];
        std::error_code code;
        // remove() returns false without an error when the file was already gone; that case passes
        // silently, and a real error is logged.
        if (!std::filesystem::remove(save::SlotPathOnDisk(savegame::SaveSlotFilePath(slot)), code) && code) {
            foundation::LogPrint("delete slot %d: %s", slot.number, code.message().c_str());
        }
    }
    ClearSaveSlots();
    // The rescan makes the slots match the folder again, but neither list is refilled here. Rows
    // and slots agree again after FillLoadList or FillSaveList.
    ScanSaveSlots();
}

bool Game::RequestLoadSelectedSave() {
    ui::GuiListBox* list = FindSlotList("LoadListBox");
    const std::int32_t row = list != nullptr ? list->FirstSelected() : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= saveSlots.size()) {
        // Nothing to load: the running game (or the menu) stays as it is.
        foundation::LogPrint("load: no slot selected");
        return false;
    }
    // The mark is an index, not a slot number, so the slots must not be sorted or rescanned before
    // LoadPendingSave uses it.
    loadSlot = row;
    SetNextState(kStateMainMenu);
    return true;
}

bool Game::HasPendingLoad() const {
    return loadSlot != -1 || savegame::HasQueuedGameLoad();
}

// Works in up to two passes. A queued load is applied at once. Otherwise the marked slot's file is
// queued and the method calls itself to apply it; loadSlot is -1 by then, so the second pass
// cannot queue a file again and the recursion ends.
bool Game::LoadPendingSave() {
    if (std::optional<savegame::QueuedGameLoad> load = savegame::TakeQueuedGameLoad()) {
        ClearSaveSlots();
        loadSlot = -1;
        // Both callbacks are optional: prepare runs before the current state is left, finish once
        // the loaded game has been entered.
        if (load->prepare) {
            load->prepare();
        }
        EnterLoadedGame(load->scenario_index, load->sandbox);
        if (load->finish) {
            load->finish();
        }
        return true;
    }
    const std::int32_t index = loadSlot;
    if (index < 0 || static_cast<std::size_t>(index) >= saveSlots.size()) {
        // A mark left over from a list cleared or rescanned since, or a row
        // that shows no slot: nothing is read.
        ClearSaveSlots();
        loadSlot = -1;
        foundation::LogPrint("load: no slot selected");
        return false;
    }
    const savegame::SaveSlot& slot = *saveSlots[static_cast<std::size_t>(index)];
    // Path, number and day are copied out because ClearSaveSlots below destroys the slot, while
    // the log lines still need them.
    const std::string path = savegame::SaveSlotFilePath(slot);
    const std::int32_t number = slot.number;
    const std::int32_t day = slot.day + 1;
    std::string error;
    const bool ok = savegame::QueueTdmSave(save::SlotPathOnDisk(path), error);
    ClearSaveSlots();
    // The mark is cleared on success and failure alike, so a file that cannot be read is not tried
    // again on the next frame.
    loadSlot = -1;
    if (!ok) {
        foundation::LogPrint("load %s: %s", path.c_str(), error.c_str());
        return false;
    }
    if (!LoadPendingSave()) {
        return false;
    }
    auto* in_game = dynamic_cast<WorldTestState*>(State(kStateInGame));
    const std::string scenario = in_game != nullptr ? in_game->SelectedScenarioName() : std::string();
    foundation::LogPrint("load: slot %d (%s, day %d)", number, scenario.c_str(), day);
    return true;
}

void Game::EnterLoadedGame(std::int32_t scenario_index, bool sandbox) {
    // Leaves the current state directly, without waiting for a requested switch, so a current
    // state must exist.
    currentState->Exit();
    scenarios.SetSandbox(sandbox ? 1 : 0);
    ReloadProgress();
    auto* in_game = dynamic_cast<WorldTestState*>(State(kStateInGame));
    // Both pointers take the in-game state, which leaves no switch pending; an earlier request for
    // the main menu is overwritten.
    currentState = nextState = State(kStateInGame);
    scenarios.SetSelectedScenario(scenario_index);
    // An in-game state of another type has no load steps, so it is simply entered.
    if (in_game == nullptr) {
        currentState->Enter();
        return;
    }
    // The flag must be set before Enter. SetNextState would put it to 0, which stands for a new
    // game, so this path stores the state pointers itself.
    in_game->load_flag = 1;
    in_game->Enter();
    if (renderer != nullptr) {
        renderer->SetPanelHeight(0);
    }
    // The world is fetched after Enter, loaded if there is one, and FinishLoad follows. The GUI is
    // refreshed last, once the loaded world is in place.
    if (world::World* world = in_game->GetWorld()) {
        world->Load();
    }
    in_game->FinishLoad();
    if (gui != nullptr) {
        gui->ApplyPanelHeight();
        gui->RefreshFerryPanel();
    }
}

void RescanSaveSlots() {
    OnGame([](Game& game) { game.ScanSaveSlots(); });
}
void ClearSaveSlots() {
    OnGame([](Game& game) { game.ClearSaveSlots(); });
}
void FillLoadList() {
    OnGame([](Game& game) { game.FillLoadList(); });
}
void FillSaveList() {
    OnGame([](Game& game) { game.FillSaveList(); });
}
bool IsExistingSaveSlotSelected() {
    Game* game = GetGame();
    return game != nullptr && game->IsExistingSaveSlotSelected();
}
bool RequestLoadSelectedSave() {
    Game* game = GetGame();
    return game != nullptr && game->RequestLoadSelectedSave();
}
void DeleteSelectedLoad() {
    OnGame([](Game& game) { game.DeleteSelectedLoad(); });
}
void DeleteSelectedSave() {
    OnGame([](Game& game) { game.DeleteSelectedSave(); });
}
bool WriteSelectedSaveSlot() {
    Game* game = GetGame();
    // No time is given, so the slot is stamped with the current one. Without a game core the
    // answer is false, the same as for a failed save.
    return game != nullptr && game->WriteSaveSlot(std::nullopt);
}

// Hands over pointers to the three static objects. They look up the game core or receive it at
// each call, so they can be installed before its lists exist.
void InstallSaveSlots() {
    ui::SetGuiSaveSlots(&g_guiSlots);
    gui::SetLoadSlotSource(&g_loadSlotSource);
    SetSaveLoadFrame(&g_frame);
}

}  // namespace tdm::game
