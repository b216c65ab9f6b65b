// The save serialisation drives.
#include "harness/drives/SerialDrives.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "context/GameContext.h"
#include "foundation/FileReplace.h"
#include "foundation/Log.h"
#include "game/Game.h"
#include "harness/drives/EventState.h"
#include "harness/drives/SaveCommands.h"
#include "harness/world/WorldCommand.h"
#include "save/SaveSlotSummary.h"
#include "savegame/SaveGame.h"

namespace tdm::test {

namespace {

// The one slot these drives hold, or -1. SerialSave and SerialLoadFile take it and refuse to start
// while it is held; SerialCleanup gives it back.
std::int32_t serial_slot = -1;

void LogSerialResult(bool pass, const char* label) {
    foundation::LogPrint("autotest: %s serial %s", pass ? "PASS" : "FAILED", label);
}

std::filesystem::path SlotFile(std::int32_t slot) { return save::SlotPathOnDisk(save::SaveSlotPath(slot)); }

// Settled gameplay (no GUI screen switch waiting for its draw either), no
// state change asked for, and no serial slot taken yet.
bool SerialSaveReady() {
    const game::Game* game = game::GetGame();
    // The order matters: the game is dereferenced only after the settled test has passed.
    return IsSettledGameplay() && game->nextState == game->currentState && serial_slot < 0;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are, so the copy has the same bytes as the source.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty string, which counts as read; only a failure gives nullopt.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

void SerialSaveCopy(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::error_code ignored;
    // A bare file name has no folder part, so there is nothing to create for it.
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ignored);
    }
    std::string error;
    const std::optional<std::string> bytes = ReadWhole(source);
    // The contents are dereferenced only when the read worked, and either failure logs the same
    // FAILED label.
    const bool copied = bytes && foundation::ReplaceFileContents(target, *bytes, error);
    LogSerialResult(copied, "save-copy");
}

void SerialSave(const std::optional<std::filesystem::path>& copy) {
    if (!SerialSaveReady()) {
        LogSerialResult(false, "save-needs-settled-world");
        return;
    }
    // Taken before the write, so a failed write holds the slot as well, and a new serial-save is
    // refused until serial-cleanup has run.
    serial_slot = FirstFreeSerialSlot();
    // Recorded ahead of the write. A plain serial-load passes keep as true, so these states are
    // still there after the load.
    SnapshotEventStates();
    std::string error;
    const std::filesystem::path file = SlotFile(serial_slot);
    const bool written = savegame::SaveGameToFile(file, kHarnessSavedAt, error);
    if (!written) {
        foundation::LogPrint("autotest: tdm.save write: %s", error.c_str());
    }
    LogSerialResult(written, "world-save-nonempty");
    // The copy is a check of its own with its own line. It is left out when the save failed or no
    // target was given.
    if (written && copy) {
        SerialSaveCopy(file, *copy);
    }
}

void SerialLoadFile(const std::string& word, const std::filesystem::path& path) {
    if (serial_slot >= 0) {
        LogSerialResult(false, "load-file-needs-cleanup");
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || error) {
        LogSerialResult(false, "load-file-missing");
        return;
    }
    // Held in a local until the file is in place, so a failed placement leaves serial_slot at -1
    // and another load can be tried at once.
    const std::int32_t slot = FirstFreeSerialSlot();
    const std::filesystem::path file = SlotFile(slot);
    bool placed = false;
    // A document is copied byte for byte. Anything else is taken for an old save and converted
    // straight into the slot's file.
    if (LooksLikeJsonFile(path)) {
        std::filesystem::create_directories(file.parent_path(), error);
        // Without an overwrite option, copy_file treats an existing target as an error, so a file
        // already there is not replaced.
        placed = std::filesystem::copy_file(path, file, std::filesystem::copy_options::none, error) && !error;
    } else {
        placed = ConvertSaveCommand(word, path, save::SaveSlotPath(slot), file);
    }
    if (!placed) {
        LogSerialResult(false, "load-file-copy");
        return;
    }
    // Set before the load is asked for, so serial-cleanup can delete the placed file even when the
    // load fails. LoadSlotCommand logs its own failure, which is why its result is dropped.
    serial_slot = slot;
    (void)LoadSlotCommand(std::to_string(slot), false);
}

}  // namespace

bool SerialCommand(std::string_view name, const std::vector<std::string>& args) {
    // The argument count is part of the match: "serial-save" with two words falls through every
    // branch and returns false.
    if (name == "serial-save" && args.size() <= 1) {
        std::optional<std::filesystem::path> copy;
        if (args.size() == 1) {
            copy = SafeScriptPath(name, args[0]);
            // SafeScriptPath has already logged the refusal. The command counts as handled, and
            // nothing is saved, not even to the slot.
            if (!copy) {
                return true;
            }
        }
        SerialSave(copy);
        return true;
    }
    if (name == "serial-load" && args.empty()) {
        if (serial_slot < 0) {
            LogSerialResult(false, "load-needs-save");
        } else {
            (void)LoadSlotCommand(std::to_string(serial_slot), true);
        }
        return true;
    }
    if (name == "serial-load" && args.size() == 1) {
        if (const std::optional<std::filesystem::path> path = SafeScriptPath(name, args[0])) {
            SerialLoadFile(args[0], *path);
        }
        return true;
    }
    if (name == "serial-cleanup" && args.empty()) {
        SerialCleanup();
        return true;
    }
    return false;
}

void SerialCleanup() {
    // With no slot held there is no file to remove, so repeated calls do no harm.
    if (serial_slot >= 0) {
        std::error_code ignored;
        std::filesystem::remove(SlotFile(serial_slot), ignored);
    }
    serial_slot = -1;
}

std::int32_t FirstFreeSerialSlot() {
    std::int32_t slot = kFirstSerialSlot;
    // Starts from 9000 on every call, so with 9000 and 9001 taken the answer is 9002, and a slot
    // freed by cleanup is used again.
    while (save::SaveSlotExists(slot)) {
        ++slot;
    }
    return slot;
}

std::int32_t SerialSlot() { return serial_slot; }

}  // namespace tdm::test
