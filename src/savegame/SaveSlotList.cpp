/*
 * Turns the documents of the save folder into in-memory slots, and slots back into paths, free
 * numbers and screen texts. ScanSaveSlotFiles reads the summary of each matching file and returns
 * slots owned by the list, which a caller can then order with SortSlotsByTime or pass to
 * NextFreeSlotNumber. No list is kept here between calls, so one goes stale when files change and
 * has to be scanned again.
 */
#include "savegame/SaveSlotList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "content/text/TextTable.h"
#include "foundation/PlatformServices.h"
#include "savegame/LegacySaves.h"

namespace tdm::savegame {

namespace {

constexpr std::size_t kSlotTextUnits = 127;

// Fills everything but number, is_document and file_name, which the scan sets itself.
void CopySummary(const save::SaveSlotSummary& summary, SaveSlot& slot) {
    slot.saved_at = summary.saved_at;
    slot.scenario_index = summary.scenario;
    slot.day = summary.day;
    slot.day_time = summary.day_time;
    slot.cash = summary.cash;
    slot.guests = summary.guests;
    static_assert(sizeof slot.title == sizeof summary.name);
    // Copies the whole fixed buffer, which the assert above keeps equal in size. The forced last
    // byte ends a name that fills it, leaving at most 63 bytes of text.
    std::memcpy(slot.title, summary.name, sizeof slot.title);
    slot.title[sizeof slot.title - 1] = '\0';
}

bool IsRegular(const std::filesystem::path& path) {
    // With the error_code overload, a file that cannot be examined counts as not regular instead
    // of throwing out of the scan.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && !error;
}

}  // namespace

std::string SaveSlotFilePath(const SaveSlot& slot) {
    if (!slot.file_name.empty()) {
        return std::string(save::kSaveFolderName) + "\\" + slot.file_name;
    }
    return slot.is_document != 0 ? SaveSlotPath(slot.number) : OldSaveSlotPath(slot.number);
}

std::filesystem::path SaveFolder() {
    return save::SlotPathOnDisk(save::kSaveFolderName);
}

SaveSlotList ScanSaveSlotFiles() {
    SaveSlotList slots;
    const std::filesystem::path folder = SaveFolder();
    for (const foundation::DirEntry& entry : foundation::ListDirectorySorted(folder.string())) {
        if (entry.is_directory || !foundation::MatchesPrefixSuffixNoCase(entry.name, "save", ".tdm.save")) {
            continue;
        }
        const std::filesystem::path path = folder / entry.name;
        if (!IsRegular(path)) {
            continue;
        }
        std::ifstream file(path, std::ios::binary);
        save::SaveSlotSummary summary;
        if (!file || !save::ReadSaveSlotSummary(file, summary)) {
            continue;
        }
        auto slot = std::make_unique<SaveSlot>();
        CopySummary(summary, *slot);
        // The matched prefix guarantees the four characters skipped here. "save007.tdm.save" gives
        // 7, and a name without digits gives 0, so two files can share a number and only file_name
        // tells them apart.
        slot->number = std::atoi(entry.name.c_str() + 4);
        slot->is_document = 1;
        slot->file_name = entry.name;
        slots.push_back(std::move(slot));
    }
    return slots;
}

void SortSlotsByTime(SaveSlotList& slots) {
    std::sort(slots.begin(), slots.end(),
              [](const std::unique_ptr<SaveSlot>& a, const std::unique_ptr<SaveSlot>& b) {
                  return a->saved_at > b->saved_at;
              });
}

std::int32_t NextFreeSlotNumber(const SaveSlotList& slots, bool (*taken)(std::int32_t number)) {
    std::vector<std::uint32_t> numbers;
    numbers.reserve(slots.size());
    for (const std::unique_ptr<SaveSlot>& slot : slots) {
        // As unsigned values, negative numbers sort to the far end, out of the way of the search
        // from 0. Duplicates do no harm: slots 0, 0, 1 and 3 still give 2, or 4 when `taken`
        // claims 2.
        numbers.push_back(static_cast<std::uint32_t>(slot->number));
    }
    std::sort(numbers.begin(), numbers.end());
    std::uint32_t next = 0;
    for (;;) {
        const bool listed = std::binary_search(numbers.begin(), numbers.end(), next);
        if (!listed && (taken == nullptr || !taken(static_cast<std::int32_t>(next)))) {
            return static_cast<std::int32_t>(next);
        }
        ++next;
    }
}

std::u16string FormatSlotText(const char* key,
                              std::initializer_list<foundation::TemplateArgument> arguments) {
    const char16_t* text = content::LookupText(key);
    // A key without a text becomes an empty template, because a string view must not be built from
    // a null pointer.
    std::u16string result =
        foundation::FormatTextTemplate(std::u16string_view(text != nullptr ? text : u""), arguments);
    if (result.size() > kSlotTextUnits) {
        result.resize(kSlotTextUnits);
    }
    return result;
}

std::u16string FormatSaveTime(const char* key, std::uint32_t saved_at) {
    const std::time_t seconds = static_cast<std::time_t>(saved_at);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        // These values cancel the + 1 and + 1900 below, so month and year come out as 0 like the
        // other fields.
        local = std::tm{};
        local.tm_mon = -1;
        local.tm_year = -1900;
    }
    using foundation::TemplateArgument;
    return FormatSlotText(
        key, {TemplateArgument::Integer(local.tm_hour), TemplateArgument::Integer(local.tm_min),
              TemplateArgument::Integer(local.tm_mday), TemplateArgument::Integer(local.tm_mon + 1),
              TemplateArgument::Integer(local.tm_year + 1900)});
}

bool MoveOldSaveToLegacy(std::int32_t number, std::string& error) {
    const std::filesystem::path old_path = save::SlotPathOnDisk(OldSaveSlotPath(number));
    std::error_code code;
    // Nothing to move counts as success, so callers need not check first whether an old save
    // exists.
    if (!std::filesystem::is_regular_file(old_path, code)) {
        return true;
    }
    try {
        const std::filesystem::path legacy = SaveFolder() / kLegacyFolderName;
        // The free name is chosen before the folder is made. The calls below are the throwing
        // overloads, so a failure of either lands in the catch and its text in `error`.
        const std::filesystem::path target =
            FreeLegacyName(legacy, old_path.filename().string(), std::to_string(number));
        std::filesystem::create_directories(legacy);
        std::filesystem::rename(old_path, target);
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
    return true;
}

}  // namespace tdm::savegame
