// The save slots as the load and save lists show them: the slot file paths,
// whether a slot holds a save, and the summary of a slot's save document read
// from its header alone.
//
// ReadSaveSlotSummary reads the document in 4 KiB blocks, parses what it
// read as a stream of JSON events and stops as soon as the "header" object
// ends (a header cut off at a block's end is parsed again with more of the
// document), so a slot costs one block read and a few hundred bytes of
// parsing however large its world is. "format" "tdm.save" and
// "version" 2 must come before the header, and the header must end within
// the first 64 KiB of the document. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

namespace tdm::save {

// One entry of the slot lists.
struct SaveSlotSummary {
    std::int32_t slot = 0;
    std::uint32_t saved_at = 0;
    std::int32_t scenario = 0;  // the header scenario's number minus 1
    std::int32_t day = 0;
    float day_time = 0.0f;
    float cash = 0.0f;
    std::int32_t guests = 0;
    char name[64] = {};          // the title, or the title text when it is empty
    std::uint8_t converted = 0;  // 1 for a save document, 0 for an old save
};

// The save folder's name as the program creates it.
inline constexpr const char* kSaveFolderName = "savegames";

// The directory that holds the save folder "savegames": the game directory
// (".", the current directory) unless a fixture redirects it. SetSaveRoot
// returns the root it replaces; an empty path restores ".".
std::filesystem::path SaveRoot();
std::filesystem::path SetSaveRoot(std::filesystem::path root);
// Where a slot path ("savegames\save3.tdm.save") is on disk: below SaveRoot,
// each existing component found without regard to case, missing ones spelt
// as given (backslashes are separators).
std::filesystem::path SlotPathOnDisk(std::string_view slot_path);

// "savegames\save<slot>.tdm.save" and "savegames\save<slot>.dat".
std::string SaveSlotPath(std::int32_t slot);
std::string OldSaveSlotPath(std::int32_t slot);
// The document path of a converted slot, else its old path.
std::string SaveSlotFilePath(const SaveSlotSummary& summary);
// Whether something exists at the slot's old path or, failing that, at its
// document path, below SaveRoot (names found without regard to
// case). An entry whose status cannot be read counts as missing.
bool SaveSlotExists(std::int32_t slot);

// Fills the summary's header fields from the document at the stream's
// position (the stream is left past the blocks read); false, writing nothing, for another format or version, a header
// before them, a missing or out-of-range header member (saved_at and guests
// unsigned 32-bit, day signed 32-bit), a scenario without a number, text that
// is not JSON before the header ends, or a header that does not end within
// the first 64 KiB. The slot and the
// converted flag are the caller's.
[[nodiscard]] bool ReadSaveSlotSummary(std::istream& stream, SaveSlotSummary& summary);

}  // namespace tdm::save
