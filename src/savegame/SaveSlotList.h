// The save slots behind the load and save screens, as files: every save
// document "save<N>.tdm.save" of the save folder becomes one SaveSlot, read
// from its header alone (ReadSaveSlotSummary stops where the header ends).
//
// The save folder is "savegames" below SaveRoot (save/SaveSlotSummary.h),
// found without regard to case; tests and the self-test drivers redirect the
// root, never the process's current directory (pack paths are relative to
// it). A slot is the file it was scanned from: save000.tdm.save is loaded,
// overwritten and deleted as itself, not as save0.tdm.save.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TextTemplate.h"
#include "save/SaveSlotSummary.h"

namespace tdm::savegame {

// One scanned slot. `number` is read from the file name; `file_name` is the
// name it was scanned from (empty for a slot made up in memory, whose file is
// the path its number gives).
struct SaveSlot {
    std::int32_t number = 0;
    std::uint32_t saved_at = 0;
    std::int32_t scenario_index = 0;
    std::int32_t day = 0;
    float day_time = 0.0f;
    float cash = 0.0f;
    std::int32_t guests = 0;
    char title[64] = {};
    std::uint8_t is_document = 0;  // 1: a save document, 0: an old binary save
    std::string file_name;
};

using SaveSlotList = std::vector<std::unique_ptr<SaveSlot>>;

using save::OldSaveSlotPath;
using save::SaveSlotPath;

// The slot's file as a slot path ("savegames\save000.tdm.save"): its scanned
// name when it has one, else SaveSlotPath of its number for a document and
// OldSaveSlotPath for an old save.
std::string SaveSlotFilePath(const SaveSlot& slot);

// The save folder on disk: "savegames" below SaveRoot, found without regard
// to case.
std::filesystem::path SaveFolder();

// The slots of the save folder in name order: every regular file named
// "save" ... ".tdm.save" (ASCII case ignored) whose header ReadSaveSlotSummary
// accepts; the rest is left out without a message. `number` is the C atoi of
// the name from its fifth character on. A missing folder gives none.
SaveSlotList ScanSaveSlotFiles();

// Newest first: `saved_at` descending, compared unsigned.
void SortSlotsByTime(SaveSlotList& slots);

// The lowest number from 0 upwards that no listed slot has and, for which
// `taken` (when given) is false: a number whose old save or damaged document
// exists is skipped, so a new save never replaces an unlisted file.
std::int32_t NextFreeSlotNumber(const SaveSlotList& slots, bool (*taken)(std::int32_t number) = nullptr);

// The local date and time of `saved_at` through the text of `key`, a wide
// template taking five integers: hour, minute, day of the month, month (1-12)
// and full year. At most 127 units. A time the local calendar rejects shows
// the template with zeros.
std::u16string FormatSaveTime(const char* key, std::uint32_t saved_at);

// The text of `key` (LookupText) formatted with the arguments through the
// checked formatter, cut to 127 units.
std::u16string FormatSlotText(const char* key, std::initializer_list<foundation::TemplateArgument> arguments);

// Moves the old binary save of `number`, if there, into the folder "legacy"
// of the save folder under its own name or "save<N>.<k>.dat" for the first
// free k from 2. False with the reason when it could not be moved.
bool MoveOldSaveToLegacy(std::int32_t number, std::string& error);

}  // namespace tdm::savegame
