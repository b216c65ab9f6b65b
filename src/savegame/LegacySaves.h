// Start-up conversion of the original game's old saves.
//
// The original game keeps its saves as binary files save<N>.dat in the save
// folder. Once per host start, before the log is opened, ConvertLegacySaves
// runs the importer's "save" command on each of them: the converter writes
// "save<N>.tdm.save.partial", and only a finished conversion (exit code 0 and
// the partial file there) is renamed to the save document "save<N>.tdm.save";
// the old file then moves into the folder "legacy" beside it. An old save
// that fails stays where it is and is tried again at the next start; one
// whose document already exists is left alone.
//
// The converter runs as a child process from an argument vector (never a
// shell), its standard handles on /dev/null, killed when it outlives the
// time-out. Main thread only; nothing is kept in memory between calls.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::savegame {

inline constexpr const char* kLegacyFolderName = "legacy";

// What one conversion run did: the names of the old files converted and
// moved, and of those whose conversion failed, in processing order.
struct LegacySaveReport {
    std::vector<std::string> converted;
    std::vector<std::string> left_in_place;
};

using LegacyReportLine = std::function<void(std::string_view line)>;

// Converts every old save of `save_directory` (see above); each outcome is
// one line through `report` (may be empty). File-system errors of the folder
// itself (its status, reading its entries) are raised as
// std::filesystem::filesystem_error; per-file failures are reported instead.
LegacySaveReport ConvertLegacySaves(const std::filesystem::path& save_directory,
                                    const std::filesystem::path& pack_root,
                                    const std::filesystem::path& converter, const LegacyReportLine& report,
                                    std::int64_t timeout_ms);

// Runs `converter save <old> <pack root> <partial>` once. Returns only when
// it exited with code 0 and the partial file is a regular file; otherwise
// raises std::runtime_error ("cannot start converter (error <errno>:
// <text>)", "converter timed out", "converter wait failed" (the wait for its
// end failed), "converter exit code <n>", "converter produced no partial
// file") or a file-system error. The time-out is clamped to 0 ... 4294967294
// ms.
void RunConverterSave(const std::filesystem::path& converter, const std::filesystem::path& old_save,
                      const std::filesystem::path& pack_root, const std::filesystem::path& partial,
                      std::int64_t timeout_ms);

// The name an old save gets in the legacy folder: its own name when free,
// else "save" + digits + "." + k + ".dat" for the smallest free k from 2.
std::filesystem::path FreeLegacyName(const std::filesystem::path& legacy_folder, const std::string& old_name,
                                     const std::string& digits);

// Orders slot numbers written as digit texts: by value (leading zeros
// dropped), equal values by the full text in byte order ("007" before "7").
bool LegacyNumberLess(const std::string& a, const std::string& b);

}  // namespace tdm::savegame
