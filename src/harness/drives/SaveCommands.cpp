// The save and load commands.
#include "harness/drives/SaveCommands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <span>
#include <system_error>

#include "context/GameContext.h"
#include "foundation/DataPack.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/Log.h"
#include "foundation/SafeRelativePath.h"
#include "game/Game.h"
#include "harness/drives/EventState.h"
#include "harness/runner/Dispatcher.h"
#include "harness/runner/RunState.h"
#include "harness/runner/ScriptParser.h"
#include "harness/runner/Stepping.h"
#include "os/ReadOnlyFile.h"
#include "save/SaveSlotSummary.h"
#include "save/oldsave/OldSaveConversion.h"
#include "savegame/LoadQueue.h"
#include "savegame/SaveGame.h"
#include "ui/actions/GuiActions.h"

namespace tdm::test {

namespace {

constexpr std::uint8_t kSaveGamePanelAction = 40;
constexpr std::uint8_t kSaveGameConfirmAction = 44;

// Written by SavePanelCommand and read by LoadSlotCommand for the word "last". The -1 makes such a
// load fail until a panel command has found a slot.
std::int32_t new_save_slot = -1;

// Going through char8_t makes the path read the bytes as UTF-8. A plain char string would be taken
// in the platform's own narrow encoding, which on Windows need not be UTF-8.
std::filesystem::path Utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// A slot word wholly in decimal: an optional sign and digits, in 32 bits.
std::optional<std::int32_t> SlotNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus but no plus, so the plus is stepped over by hand. A lone "+" is
    // refused, and so is "+-5", which would otherwise read as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first == '-') {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The error covers empty text and numbers beyond 32 bits, such as 2147483648. The end test
    // refuses trailing characters, as in "12x". Negative numbers pass here and are turned down by
    // the caller.
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::filesystem::path> SafeScriptPath(std::string_view command, const std::string& word) {
    if (!foundation::IsSafeRelativePath(word)) {
        LogHandlerFailure(std::string(command) + ": unsafe path '" + word + "'");
        return std::nullopt;
    }
    const std::filesystem::path& root = Run().gameDirectory;
    // With no game directory set, the word stays relative to the current directory.
    return root.empty() ? Utf8Path(word) : root / Utf8Path(word);
}

bool LoadSlotCommand(const std::string& text, bool keep) {
    const bool last = text == "last";
    std::int32_t slot = new_save_slot;
    if (!last) {
        const std::optional<std::int32_t> number = SlotNumber(text);
        if (!number) {
            LogHandlerFailure("load-slot: bad slot '" + text + "'");
            return false;
        }
        slot = *number;
        // Happens before the slot is looked up, so a load that then fails has still dropped the
        // snapshots. "last" skips this because SaveConfirmCommand recorded them for that very
        // save.
        if (!keep) {
            ClearEventSnapshots();
        }
    }
    game::Game* game = game::GetGame();
    // The negative test catches both "last" without a remembered slot and a typed number such as
    // "-3".
    if (game == nullptr || slot < 0) {
        foundation::LogPrint("autotest: FAILED no saved slot");
        return false;
    }
    foundation::LogPrint("autotest: load-slot %d", slot);
    // The list is read afresh, so a slot file written a moment ago can be found in it.
    game->ScanSaveSlots();
    for (std::size_t i = 0; i < game->saveSlots.size(); ++i) {
        if (game->saveSlots[i] != nullptr && game->saveSlots[i]->number == slot) {
            // loadSlot takes the position in saveSlots, not the slot's number: slot 9000 found as
            // the third entry sets 2. Entries may be null, hence the test before the number is
            // read.
            game->loadSlot = static_cast<std::int32_t>(i);
            game->SetNextState(game::kStateMainMenu);
            ResetSettledFrames();
            return true;
        }
    }
    foundation::LogPrint("autotest: FAILED save slot %d not found", slot);
    return false;
}

bool ConvertSaveCommand(const std::string& old_text, const std::filesystem::path& old_save,
                        const std::string& target_text, const std::filesystem::path& target) {
    std::string error;
    bool converted = false;
    {
        json_schema::Registry registry;
        // Conversion is tried only when the schemas load. Either step can leave its reason in
        // error, and the failure line below prints whichever it was.
        if (registry.AddEmbeddedSchemas(error)) {
            converted = convert::ConvertOldSaveFile(old_save, foundation::ActivePackRoot(), target, registry, error);
        }
    }
    if (converted) {
        foundation::LogPrint("autotest: convert-save %s -> %s", old_text.c_str(), target_text.c_str());
    } else {
        foundation::LogPrint("autotest: FAILED convert-save %s: %s", old_text.c_str(), error.c_str());
    }
    return converted;
}

bool ConvertSaveCommand(const std::filesystem::path& old_save, const std::filesystem::path& target) {
    return ConvertSaveCommand(PathToUtf8(old_save), old_save, PathToUtf8(target), target);
}

bool LoadTdmSave(const std::string& text, const std::filesystem::path& path) {
    ClearEventSnapshots();
    game::Game* game = game::GetGame();
    // Stands as the reason when there is no game, because the || then skips QueueTdmSave, which
    // would otherwise fill in its own.
    std::string error = "no game";
    if (game == nullptr || !savegame::QueueTdmSave(path, error)) {
        foundation::LogPrint("autotest: FAILED load-tdm-save %s: %s", text.c_str(), error.c_str());
        return false;
    }
    foundation::LogPrint("autotest: load-tdm-save %s", text.c_str());
    // Asked for only once the document is queued, so a failed load leaves the game in its present
    // state.
    game->SetNextState(game::kStateMainMenu);
    ResetSettledFrames();
    return true;
}

bool LoadTdmSave(const std::string& path) { return LoadTdmSave(path, Utf8Path(path)); }

bool SaveTdmCommand(const std::string& text, const std::filesystem::path& path) {
    // Kept as the reason when there is no world, since the write is then never tried.
    std::string error = "no world";
    std::size_t objects = 0;
    if (game::GetWorld() == nullptr || !savegame::SaveGameToFile(path, kHarnessSavedAt, error, &objects)) {
        foundation::LogPrint("autotest: FAILED save-tdm %s: %s", text.c_str(), error.c_str());
        return false;
    }
    foundation::LogPrint("autotest: save-tdm %s objects=%zu", text.c_str(), objects);
    return true;
}

bool SaveTdmCommand(const std::string& path) { return SaveTdmCommand(path, Utf8Path(path)); }

bool LooksLikeJsonFile(const std::filesystem::path& path) {
    std::string reason;
    const std::optional<os::ReadOnlyFile> file = os::ReadOnlyFile::Open(path, reason);
    if (!file) {
        return false;
    }
    std::array<std::uint8_t, 4096> block{};
    // Reads in blocks, the last one shortened to what is left: 10000 blank bytes are read as 4096,
    // 4096 and 1808.
    for (std::uint64_t offset = 0; offset < file->Size(); offset += block.size()) {
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), file->Size() - offset));
        const std::span<std::uint8_t> bytes(block.data(), length);
        if (!file->ReadAt(offset, bytes)) {
            return false;
        }
        for (const std::uint8_t byte : bytes) {
            if (byte != ' ' && byte != '\t' && byte != '\n' && byte != '\r') {
                // The first byte that is not blank decides, so nothing after its block is read. A
                // file that begins with a byte order mark gives false.
                return byte == '{';
            }
        }
    }
    // Reached by an empty file and by one that holds nothing but blanks.
    return false;
}

std::filesystem::path OldSaveTarget(const std::filesystem::path& old_save) {
    // stem() drops the last extension only, so "park.old.sav" becomes "park.old.tdm.save".
    std::u8string name = old_save.stem().u8string();
    name += u8".tdm.save";
    return std::filesystem::path(u8"testlogs/old_saves") / name;
}

bool ConvertAndLoadOldSave(const std::filesystem::path& old_save) {
    const std::filesystem::path target = OldSaveTarget(old_save);
    std::error_code ignored;
    // A folder that already exists is no error, and any other failure is not reported at this
    // step.
    std::filesystem::create_directories(target.parent_path(), ignored);
    return ConvertSaveCommand(old_save, target) && LoadTdmSave(PathToUtf8(target), target);
}

void SavePanelCommand() {
    std::int32_t slot = 0;
    // Takes the lowest gap, not the number after the highest: with slots 0 and 2 in use the result
    // is 1. Nothing reserves the slot, it is merely remembered.
    while (save::SaveSlotExists(slot)) {
        ++slot;
    }
    new_save_slot = slot;
    foundation::LogPrint("autotest: new save slot %d", slot);
    ui::GuiActions::Perform(kSaveGamePanelAction, 0);
}

void SaveConfirmCommand() {
    // Recorded before the save action runs, so the snapshots describe the world as it goes into
    // the save and can be compared after a "last" load.
    SnapshotEventStates();
    ui::GuiActions::Perform(kSaveGameConfirmAction, 0);
}

std::int32_t NewSaveSlot() { return new_save_slot; }

void ResetSaveCommandState() {
    new_save_slot = -1;
    ClearEventSnapshots();
}

}  // namespace tdm::test
