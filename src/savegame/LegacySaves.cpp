/*
 * Turns numbered binary saves into save documents through a child process, one slot after another
 * in number order. A first pass over the folder clears leftover partial files and gathers the
 * matching names; conversions start only after it, so the files they create and move cannot
 * disturb the directory iteration. Each step signals failure by an exception, which the loop in
 * ConvertLegacySaves turns into a report entry before going on to the next slot. The digits are
 * carried as text, so save007.dat and save7.dat keep separate targets.
 */
#include "savegame/LegacySaves.h"

#include <algorithm>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <system_error>

#include "os/ChildProcess.h"

namespace tdm::savegame {

namespace {

namespace fs = std::filesystem;

// Upper end of the clamp in RunConverterSave: a time-out of 5000000000 ms is cut to this value.
constexpr std::int64_t kLongestWaitMs = 4294967294LL;

// `name` keeps the spelling found in the folder; `digits` is the captured number with its leading
// zeros.
struct OldSave {
    fs::path path;
    std::string name;
    std::string digits;
};

// The result is a view into the argument, which must outlive it. "0070" gives "70", while "000"
// and an empty text both give "0".
std::string_view WithoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

// The length test asks for at least 14 characters: "save1.tdm.save.partial" has 22 and is stale,
// "save1.partial" has 13 and is kept. A failed status query counts as not stale.
bool IsStalePartial(const fs::directory_entry& entry, const std::string& name) {
    std::error_code error;
    return entry.is_regular_file(error) && !error && entry.path().extension() == ".partial" &&
           name.size() > 13 && name.compare(0, 4, "save") == 0;
}

// Used on clean-up paths, where a second error must not replace the one being handled.
void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The per-file steps; raises on any failure.
void ConvertOne(const OldSave& old, const fs::path& directory, const fs::path& pack_root,
                const fs::path& converter, const LegacyReportLine& report, std::int64_t timeout_ms,
                LegacySaveReport& result, const fs::path& partial) {
    const std::string target_name = "save" + old.digits + ".tdm.save";
    const fs::path target = directory / target_name;
    // With any leftover gone, the file RunConverterSave looks for afterwards can only come from
    // this run. A missing file is no error here.
    fs::remove(partial);
    RunConverterSave(fs::absolute(converter), fs::absolute(old.path), fs::absolute(pack_root),
                     fs::absolute(partial), timeout_ms);
    const fs::path legacy = directory / kLegacyFolderName;
    const fs::path legacy_path = FreeLegacyName(legacy, old.name, old.digits);
    fs::create_directories(legacy);
    // The document takes its final name before the old save moves. If that move fails, the
    // document is removed again; otherwise the next start would find it and skip the slot with the
    // old file still in place.
    fs::rename(partial, target);
    try {
        fs::rename(old.path, legacy_path);
    } catch (...) {
        RemoveQuietly(target);
        throw;
    }
    result.converted.push_back(old.name);
    if (report) {
        report(old.name + " -> " + target_name + ", the old file in legacy/" +
               legacy_path.filename().string());
    }
}

}  // namespace

// Comparing lengths first orders by value without parsing, so no number of digits can overflow:
// "9" comes before "10" because it is shorter.
bool LegacyNumberLess(const std::string& a, const std::string& b) {
    const std::string_view va = WithoutLeadingZeros(a);
    const std::string_view vb = WithoutLeadingZeros(b);
    if (va.size() != vb.size()) {
        return va.size() < vb.size();
    }
    if (va != vb) {
        return va < vb;
    }
    return a < b;
}

fs::path FreeLegacyName(const fs::path& legacy_folder, const std::string& old_name,
                        const std::string& digits) {
    fs::path candidate = legacy_folder / old_name;
    // symlink_status does not follow links, so even a dangling link counts as a taken name. With
    // save3.dat taken, the next try is save3.2.dat.
    for (std::uint64_t k = 2; fs::exists(fs::symlink_status(candidate)); ++k) {
        candidate = legacy_folder / ("save" + digits + "." + std::to_string(k) + ".dat");
    }
    return candidate;
}

void RunConverterSave(const fs::path& converter, const fs::path& old_save, const fs::path& pack_root,
                      const fs::path& partial, std::int64_t timeout_ms) {
    os::ChildCommand command;
    command.program = converter;
    command.arguments = {converter.string(), "save", old_save.string(), pack_root.string(), partial.string()};
    command.null_standard_handles = true;
    const std::int64_t wait_ms = std::clamp<std::int64_t>(timeout_ms, 0, kLongestWaitMs);
    // The result is examined in a fixed order: start, time-out, wait, then exit code, which means
    // something only once the first three are ruled out.
    const os::ChildRun run = os::RunChild(command, std::chrono::milliseconds(wait_ms));
    if (!run.started) {
        throw std::runtime_error("cannot start converter (error " + std::to_string(run.start_error) + ": " +
                                 std::strerror(run.start_error) + ")");
    }
    if (run.timed_out) {
        throw std::runtime_error("converter timed out");
    }
    if (run.exit.wait_failed) {
        throw std::runtime_error("converter wait failed");
    }
    const int code = run.exit.ExitCode();
    if (code != 0) {
        throw std::runtime_error("converter exit code " + std::to_string(static_cast<unsigned>(code)));
    }
    if (!fs::is_regular_file(fs::status(partial))) {
        throw std::runtime_error("converter produced no partial file");
    }
}

LegacySaveReport ConvertLegacySaves(const fs::path& save_directory, const fs::path& pack_root,
                                    const fs::path& converter, const LegacyReportLine& report,
                                    std::int64_t timeout_ms) {
    LegacySaveReport result;
    // A folder that does not exist gives an empty report, not an error.
    if (!fs::is_directory(fs::status(save_directory))) {
        return result;
    }
    // The whole name must match, in any letter case: "SAVE12.DAT" yields the digits "12",
    // "save12.dat.bak" is passed over.
    const std::regex pattern("save([0-9]+)\\.dat", std::regex::ECMAScript | std::regex::icase);
    std::vector<OldSave> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(save_directory)) {
        const std::string name = entry.path().filename().string();
        (void)entry.status();
        if (IsStalePartial(entry, name)) {
            RemoveQuietly(entry.path());
            continue;
        }
        std::smatch match;
        if (entry.is_regular_file() && std::regex_match(name, match, pattern)) {
            found.push_back({entry.path(), name, match[1].str()});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const OldSave& a, const OldSave& b) { return LegacyNumberLess(a.digits, b.digits); });
    for (const OldSave& old : found) {
        const fs::path partial = save_directory / ("save" + old.digits + ".tdm.save.partial");
        try {
            // A slot skipped here appears in neither list of the report.
            if (fs::exists(fs::symlink_status(save_directory / ("save" + old.digits + ".tdm.save")))) {
                continue;
            }
            ConvertOne(old, save_directory, pack_root, converter, report, timeout_ms, result, partial);
        } catch (const std::exception& failure) {
            RemoveQuietly(partial);
            result.left_in_place.push_back(old.name);
            if (report) {
                report(old.name + ": not converted, left in place: " + failure.what());
            }
        }
    }
    return result;
}

}  // namespace tdm::savegame
