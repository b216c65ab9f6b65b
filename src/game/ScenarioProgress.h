// The scenario list and the player's progress through the campaign.
//
// The pack's campaign (scenarios/campaign.json) names 1 to 12 campaign
// scenarios in order, as many sandbox scenarios, and the campaign positions
// open from the start ("initially available") and always open ("always
// available"). The progress table holds one value per position, shared by the
// campaign scenario and the sandbox scenario of that position:
//   1 locked, 2 available, 4 always available (assigned, never combined),
//   plus 8 OR-ed in once the position is won; every value is 0 to 15.
// A campaign position is selectable while bit 0 is clear; a sandbox position
// while bit 2 or bit 3 is set.
//
// The table is kept in progress.json in the game directory ("tdm.progress",
// version 1), replaced whole through a temporary file and a rename. When that
// file cannot be read, the original game's 48-byte sp.bin (twelve
// little-endian 32-bit values, found without regard to case) is taken if it is
// valid; anything unusable falls back to the campaign's initial table.
//
// ScenarioProgress is the game core's part that holds the table, the selected
// scenario, the sandbox flag and the scenario widget names; the game core
// owns one and calls it on the main thread. The campaign is read anew at every
// use; a campaign that cannot be read ends the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenario/CampaignDocument.h"

namespace tdm::game {

// Campaign positions, and so progress values.
inline constexpr std::size_t kProgressPositions = 12;

using ProgressTable = std::array<std::int32_t, kProgressPositions>;

// The progress values and flags.
inline constexpr std::int32_t kProgressLocked = 1;
inline constexpr std::int32_t kProgressAvailable = 2;
inline constexpr std::int32_t kProgressAlwaysAvailable = 4;
inline constexpr std::int32_t kProgressWon = 8;

// The campaign of the pack at `pack_root`; a campaign that cannot be read ends
// the program through FatalError with "Campaign: <reason>. Import the game
// data again".
content::CampaignData LoadCampaign(const std::filesystem::path& pack_root);

// The number of campaign scenarios (LoadCampaign, so 1 to 12).
std::int32_t CampaignScenarioCount(const std::filesystem::path& pack_root);

// True with `table` filled when `text` is a progress document: a JSON object
// whose "format" is "tdm.progress", whose "version" is the number 1 and whose
// "scenarios" is an array of exactly twelve integers (no fraction, no
// exponent), each 0 to 15. False otherwise, `table` untouched.
[[nodiscard]] bool ParseProgressJson(std::string_view text, ProgressTable& table);

// The text of progress.json: "format", "scenarios" and "version" in that
// order, two-space indentation, each value on its own line, one final line
// feed.
std::string ProgressToJsonText(const ProgressTable& table);

// The scenario widget names: "Scenario1" .. "Scenario<campaign_count>" and
// "SandScenario1" .. "SandScenario<sandbox_count>", sorted by byte order.
std::vector<std::u16string> ScenarioWidgetNames(std::size_t campaign_count, std::size_t sandbox_count);

class ScenarioProgress {
public:
    // Everything in and under `game_directory` (empty: the current
    // directory): progress.json, sp.bin and the active pack. The table starts
    // all locked, the selection 0, campaign mode, no names; nothing is read.
    explicit ScenarioProgress(std::filesystem::path game_directory = {});

    // Stores ScenarioWidgetNames of the counts, replacing the names held.
    void LoadScenarioList(std::size_t campaign_count, std::size_t sandbox_count);
    // LoadScenarioList with the campaign's two counts.
    void BuildScenarioList();
    std::size_t ScenarioCount() const { return scenarios_.size(); }
    // The name at `index`; empty outside the list.
    std::u16string_view ScenarioAt(std::int32_t index) const;

    const ProgressTable& Progress() const { return progress_; }
    std::int32_t SelectedScenario() const { return selected_scenario_; }
    void SetSelectedScenario(std::int32_t index) { selected_scenario_ = index; }
    // 1 while the sandbox scenarios are listed, 0 for the campaign.
    std::uint8_t Sandbox() const { return sandbox_; }

    // The campaign's initial table: every position 1, the initially available
    // ones 2, then the always available ones 4 (a position in both ends as 4);
    // the selection 0.
    void ResetProgress();
    // ResetProgress, then progress.json when it can be read (an invalid one
    // resets again and sp.bin is not consulted), else sp.bin when it can be
    // read (taken only when it is 48 bytes of values 0 to 15), then the
    // selection: 0 in sandbox mode, else one past the highest won campaign
    // position, at most the last position.
    void LoadProgress();
    // Replaces progress.json with ProgressToJsonText of the table. A failed
    // write leaves the old file whole, logs "progress: cannot write
    // progress.json: <reason>" and returns false.
    bool SaveProgress();
    // Sets the sandbox flag to the low byte of `flag` and runs LoadProgress.
    void SetSandbox(std::int32_t flag);

    // Records a win of the selected position: it is marked won, the next
    // campaign position opens unless it is always available or won already,
    // and the table is saved. The sandbox flag is not consulted. A selection
    // outside 0..11 records and saves nothing. True when a win was recorded.
    bool CompleteScenario();
    // Bit 2 (always available) and bit 3 (won) of a position's value; false
    // for an index outside 0..11.
    bool ScenarioHasFlag4(std::int32_t index) const;
    bool ScenarioHasFlag8(std::int32_t index) const;
    // The unlock keys' rewrite, then SaveProgress: every position 1, the
    // campaign's positions 8 in sandbox mode and 2 in campaign mode, where
    // positions 1 (0 for a one-scenario campaign) and 0 then become 4. The
    // selection stays.
    void UnlockAllScenarios();

private:
    std::filesystem::path PackRoot() const;
    std::filesystem::path FilePath(std::string_view name) const;
    void ReadLegacyProgress();
    void SelectAfterLoading();
    bool HasFlag(std::int32_t index, std::int32_t flag) const;

    std::filesystem::path game_directory_;
    ProgressTable progress_;
    std::int32_t selected_scenario_ = 0;
    std::uint8_t sandbox_ = 0;
    std::vector<std::u16string> scenarios_;
};

}  // namespace tdm::game
