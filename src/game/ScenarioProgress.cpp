/*
 * Keeps the campaign progress table: loads it, changes it on a win or an unlock, writes it back
 * and builds the sorted widget names. Loading goes in layers: the campaign's initial table, then
 * the JSON file or, if that cannot be read, the legacy binary, and last the selection, which is
 * worked out from the won flags. Both readers fill a local table and hand it over only when every
 * value has passed, so bad input never leaves a mixture. Wins and unlocks change the table in
 * memory first and then save it whole.
 */
#include "game/ScenarioProgress.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/FileRead.h"
#include "foundation/FileReplace.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"

namespace tdm::game {

namespace {

constexpr std::string_view kProgressFile = "progress.json";
constexpr std::string_view kLegacyProgressFile = "sp.bin";
constexpr const char* kProgressFormat = "tdm.progress";
constexpr std::size_t kLegacyProgressBytes = kProgressPositions * 4;
// All four flag bits together: 1 + 2 + 4 + 8.
constexpr std::int32_t kLargestProgressValue = 15;

// Guards table access by index, since SetSelectedScenario stores any number unchecked. The sign
// test runs before the cast to an unsigned type.
bool IsProgressIndex(std::int32_t index) { return index >= 0 && static_cast<std::size_t>(index) < kProgressPositions; }

// A value of the "scenarios" array: an integer as written (no fraction or
// exponent, which the parser reads as floats) within 0..15.
bool ReadProgressValue(const nlohmann::json& element, std::int32_t& value) {
    // The parser stores 7 as unsigned and -3 as signed, and is_number_integer is true for both, so
    // the signed branch below sees only literals with a minus sign. There -3 fails and -0 passes
    // as 0. Integers too large for 64 bits become floats and fail both tests.
    if (element.is_number_unsigned()) {
        const std::uint64_t number = element.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kLargestProgressValue)) {
            return false;
        }
        value = static_cast<std::int32_t>(number);
        return true;
    }
    if (element.is_number_integer()) {
        const std::int64_t number = element.get<std::int64_t>();
        if (number < 0 || number > kLargestProgressValue) {
            return false;
        }
        value = static_cast<std::int32_t>(number);
        return true;
    }
    return false;
}

// Copies each char to one UTF-16 unit without decoding, which is right for ASCII only; the widget
// names are ASCII letters and digits.
std::u16string Widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

std::uint32_t ReadLittleEndian32(const std::uint8_t* bytes) {
    // Shifting makes the result independent of the machine's byte order: bytes 0A 00 00 00 give
    // 10. Each byte is widened to unsigned before the shift, so a high top byte cannot reach a
    // sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

content::CampaignData LoadCampaign(const std::filesystem::path& pack_root) {
    content::CampaignData campaign;
    std::string error;
    if (!content::ReadCampaign(pack_root, campaign, error)) {
        const std::string message = "Campaign: " + error + ". Import the game data again";
        foundation::FatalError("%s", message.c_str());
    }
    return campaign;
}

std::int32_t CampaignScenarioCount(const std::filesystem::path& pack_root) {
    return static_cast<std::int32_t>(LoadCampaign(pack_root).campaign_order.size());
}

bool ParseProgressJson(std::string_view text, ProgressTable& table) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return false;
    }
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() || format->get_ref<const std::string&>() != kProgressFormat) {
        return false;
    }
    const auto version = document.find("version");
    // The comparison is numeric, so a version written as 1.0 passes too.
    if (version == document.end() || !version->is_number() || *version != 1) {
        return false;
    }
    const auto scenarios = document.find("scenarios");
    if (scenarios == document.end() || !scenarios->is_array() || scenarios->size() != kProgressPositions) {
        return false;
    }
    ProgressTable values{};
    for (std::size_t i = 0; i < kProgressPositions; ++i) {
        if (!ReadProgressValue((*scenarios)[i], values[i])) {
            return false;
        }
    }
    table = values;
    return true;
}

std::string ProgressToJsonText(const ProgressTable& table) {
    nlohmann::ordered_json document;
    document["format"] = kProgressFormat;
    document["scenarios"] = table;
    document["version"] = 1;
    return document.dump(2) + "\n";
}

std::vector<std::u16string> ScenarioWidgetNames(std::size_t campaign_count, std::size_t sandbox_count) {
    std::vector<std::string> names;
    names.reserve(campaign_count + sandbox_count);
    for (std::size_t i = 1; i <= campaign_count; ++i) {
        names.push_back("Scenario" + std::to_string(i));
    }
    for (std::size_t i = 1; i <= sandbox_count; ++i) {
        names.push_back("SandScenario" + std::to_string(i));
    }
    // Byte order is not numeric order, and "Sand" sorts before "Scen". With twelve of each, index
    // 0 is SandScenario1, index 1 is SandScenario10 and index 12 is Scenario1, so an index into
    // this list is not a progress position.
    std::sort(names.begin(), names.end());
    std::vector<std::u16string> wide;
    wide.reserve(names.size());
    for (const std::string& name : names) {
        wide.push_back(Widen(name));
    }
    return wide;
}

ScenarioProgress::ScenarioProgress(std::filesystem::path game_directory)
    : game_directory_(std::move(game_directory)) {
    progress_.fill(kProgressLocked);
}

void ScenarioProgress::LoadScenarioList(std::size_t campaign_count, std::size_t sandbox_count) {
    scenarios_ = ScenarioWidgetNames(campaign_count, sandbox_count);
}

void ScenarioProgress::BuildScenarioList() {
    const content::CampaignData campaign = LoadCampaign(PackRoot());
    LoadScenarioList(campaign.campaign_order.size(), campaign.sandbox_order.size());
}

std::u16string_view ScenarioProgress::ScenarioAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= scenarios_.size()) {
        return {};
    }
    // The view points into scenarios_, so it must not be kept across a call that replaces the
    // names.
    return scenarios_[static_cast<std::size_t>(index)];
}

void ScenarioProgress::ResetProgress() {
    const content::CampaignData campaign = LoadCampaign(PackRoot());
    progress_.fill(kProgressLocked);
    for (const std::int32_t index : campaign.initially_available) {
        // Campaign entries outside the table are skipped silently.
        if (IsProgressIndex(index)) {
            progress_[static_cast<std::size_t>(index)] = kProgressAvailable;
        }
    }
    for (const std::int32_t index : campaign.always_available) {
        if (IsProgressIndex(index)) {
            progress_[static_cast<std::size_t>(index)] = kProgressAlwaysAvailable;
        }
    }
    selected_scenario_ = 0;
}

void ScenarioProgress::LoadProgress() {
    // Also drops unsaved changes, because the table may already be in use when SetSandbox comes
    // here.
    ResetProgress();
    if (const std::optional<std::string> text = foundation::ReadTextFile(FilePath(kProgressFile))) {
        if (!ParseProgressJson(*text, progress_)) {
            ResetProgress();
        }
    } else {
        ReadLegacyProgress();  // without it too, the reset table stands
    }
    SelectAfterLoading();
}

bool ScenarioProgress::SaveProgress() {
    std::string error;
    if (!foundation::ReplaceFileContents(FilePath(kProgressFile), ProgressToJsonText(progress_), error)) {
        foundation::LogPrint("progress: cannot write progress.json: %s", error.c_str());
        return false;
    }
    return true;
}

void ScenarioProgress::SetSandbox(std::int32_t flag) {
    // The flag must be set before loading, since SelectAfterLoading reads it. Only the value 1
    // counts as sandbox mode there.
    sandbox_ = static_cast<std::uint8_t>(flag);
    LoadProgress();
}

bool ScenarioProgress::CompleteScenario() {
    const std::int32_t count = CampaignScenarioCount(PackRoot());
    const std::int32_t index = selected_scenario_;
    if (!IsProgressIndex(index)) {
        return false;
    }
    // OR keeps the earlier state: 2 becomes 10 and 4 becomes 12.
    progress_[static_cast<std::size_t>(index)] |= kProgressWon;
    const std::int32_t next = index + 1;
    // A next position holding 1 or 2 ends as 2, which clears the locked bit; one with bit 2 or 3
    // set keeps its value. After the last campaign position nothing opens.
    if (next < count && IsProgressIndex(next) &&
        (progress_[static_cast<std::size_t>(next)] & (kProgressAlwaysAvailable | kProgressWon)) == 0) {
        progress_[static_cast<std::size_t>(next)] = kProgressAvailable;
    }
    // A failed write does not change the result: the win stays in memory. The selection does not
    // move on until the next load.
    SaveProgress();
    return true;
}

bool ScenarioProgress::ScenarioHasFlag4(std::int32_t index) const { return HasFlag(index, kProgressAlwaysAvailable); }

bool ScenarioProgress::ScenarioHasFlag8(std::int32_t index) const { return HasFlag(index, kProgressWon); }

void ScenarioProgress::UnlockAllScenarios() {
    // The cap keeps the fill inside the table.
    const std::size_t count =
        std::min(static_cast<std::size_t>(CampaignScenarioCount(PackRoot())), kProgressPositions);
    progress_.fill(kProgressLocked);
    std::fill_n(progress_.begin(), count, sandbox_ == 1 ? kProgressWon : kProgressAvailable);
    if (sandbox_ != 1) {
        // A campaign of three ends as 4, 4, 2 with the rest 1; with a single scenario both
        // assignments hit position 0.
        progress_[count < 2 ? 0 : 1] = kProgressAlwaysAvailable;
        progress_[0] = kProgressAlwaysAvailable;
    }
    SaveProgress();
}

std::filesystem::path ScenarioProgress::PackRoot() const { return game_directory_ / foundation::ActivePackRoot(); }

std::filesystem::path ScenarioProgress::FilePath(std::string_view name) const { return game_directory_ / name; }

// sp.bin, written by the original game under any case of its name; a file of
// another size or with a value above 15 resets the table.
void ScenarioProgress::ReadLegacyProgress() {
    // An empty path cannot be searched as a directory, so it becomes the current one.
    const std::filesystem::path directory = game_directory_.empty() ? std::filesystem::path(".") : game_directory_;
    const std::optional<std::filesystem::path> path = foundation::FindPathNoCase(directory, kLegacyProgressFile);
    const std::optional<std::vector<std::uint8_t>> bytes =
        path ? foundation::ReadBinaryFile(*path) : std::nullopt;
    if (!bytes) {
        return;
    }
    ProgressTable values{};
    // The size test also guards the loop, which reads nothing from a file of another length.
    bool valid = bytes->size() == kLegacyProgressBytes;
    for (std::size_t i = 0; valid && i < kProgressPositions; ++i) {
        const std::uint32_t value = ReadLittleEndian32(bytes->data() + i * 4);
        // Compared unsigned, so FF FF FF FF is a huge number and is rejected, not taken as -1.
        valid = value <= static_cast<std::uint32_t>(kLargestProgressValue);
        values[i] = static_cast<std::int32_t>(value);
    }
    if (valid) {
        progress_ = values;
    } else {
        ResetProgress();
    }
}

void ScenarioProgress::SelectAfterLoading() {
    const std::int32_t count = CampaignScenarioCount(PackRoot());
    if (sandbox_ == 1) {
        selected_scenario_ = 0;
        return;
    }
    // Starting at -1 makes an empty record select position 0. Gaps are ignored: with 0 and 3 won
    // out of six, 4 is selected; with all six won, the minimum holds it at 5.
    std::int32_t last_won = -1;
    for (std::int32_t i = 0; i < count && IsProgressIndex(i); ++i) {
        if ((progress_[static_cast<std::size_t>(i)] & kProgressWon) != 0) {
            last_won = i;
        }
    }
    selected_scenario_ = std::min(count - 1, last_won + 1);
}

bool ScenarioProgress::HasFlag(std::int32_t index, std::int32_t flag) const {
    return IsProgressIndex(index) && (progress_[static_cast<std::size_t>(index)] & flag) != 0;
}

}  // namespace tdm::game
