// Saving and loading from scripts: the slot load, the save document's load
// and write, the conversion of an old binary save, the save panel's two
// steps; and the calls the headless runner makes to start a run from a save
// file.
//
// Every save this file writes carries the fixed "saved_at" 1790841600, so two
// saves of one world are the same bytes. Outcomes are "autotest: " lines;
// failures begin "autotest: FAILED ". Paths the headless runner passes are
// its own; the script commands check their words (SafeScriptPath) before
// anything is read or written. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tdm::test {

inline constexpr std::uint32_t kHarnessSavedAt = 1790841600;

// The file a script's path word names: the word, when it is a safe relative
// path (IsSafeRelativePath), below the run's game directory. Otherwise logs
// "autotest: FAILED <command>: unsafe path '<word>'" (located) and nothing.
[[nodiscard]] std::optional<std::filesystem::path> SafeScriptPath(std::string_view command, const std::string& word);

// Marks slot `text` (a decimal number wholly, or "last": the slot the last
// "save-panel" found) for loading from the main menu. Unless `keep` or
// "last", the recorded event states are forgotten first. True when marked.
bool LoadSlotCommand(const std::string& text, bool keep);
// Converts an old save into a document at `target` with a fresh registry of
// the embedded schemas. True when written. The texts are the paths as
// logged (the script's words); without them the paths' own text.
bool ConvertSaveCommand(const std::string& old_text, const std::filesystem::path& old_save,
                        const std::string& target_text, const std::filesystem::path& target);
bool ConvertSaveCommand(const std::filesystem::path& old_save, const std::filesystem::path& target);
// Queues the document (the recorded event states forgotten in every case)
// and asks for the main menu, where the game core applies it. `text` is the
// path as logged.
bool LoadTdmSave(const std::string& text, const std::filesystem::path& path);
bool LoadTdmSave(const std::string& path);
// Writes the running world to the document; logs its object count.
bool SaveTdmCommand(const std::string& text, const std::filesystem::path& path);
bool SaveTdmCommand(const std::string& path);
// The first byte that is not a blank, tab, line feed or carriage return is
// "{". Opened without waiting: a FIFO, a device or a folder gives false.
[[nodiscard]] bool LooksLikeJsonFile(const std::filesystem::path& path);
// "testlogs/old_saves/<stem>.tdm.save" (below the current directory) for an
// old save: the path's stem as std::filesystem gives it.
[[nodiscard]] std::filesystem::path OldSaveTarget(const std::filesystem::path& old_save);
// Converts into OldSaveTarget and, only when that worked, loads it.
bool ConvertAndLoadOldSave(const std::filesystem::path& old_save);

// "save-panel": the first free slot from 0 remembered and logged, then the
// GUI's save menu toggled. "save-confirm": the event states recorded, then
// the save menu's selected slot written.
void SavePanelCommand();
void SaveConfirmCommand();
// The slot the last "save-panel" found; -1 before one and after a reset.
[[nodiscard]] std::int32_t NewSaveSlot();
// The remembered slot to -1 and the recorded event states forgotten.
void ResetSaveCommandState();

}  // namespace tdm::test
