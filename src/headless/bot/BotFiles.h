// Bot run files (".bot") and their plans (".plan"), their readers, and the
// registry of the bots a run file may name.
//
// A run file ("\n" lines, each trimmed of blanks and tabs, and of "\r" at
// its end; empty lines and lines starting "#" are skipped):
//   TDM-bot 1
//   bot <registered name>                 required
//   start scenario s<n>|sandbox<n>|<n>    required
//   seed <u32>                            default 1
//   fixed-dt <float above 0>              default 0.02
//   max-ticks <u32 above 0>               required
//   expect won|lost                       default won
// Each key at most once. A plan beside it (same stem, ".plan") holds lines
// "<name>: <words>", "#" starting a comment anywhere; it may be absent.
// Errors of a line read "line <n>: <message>". Pure parsers; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::bot {

class Bot;

// The largest run or plan file read, in bytes.
inline constexpr std::uintmax_t kBotFileMax = 64u * 1024u * 1024u;

struct BotRunFile {
    std::string botName;
    std::string start;  // the designator after "scenario"
    std::uint32_t seed = 1;
    float fixedDt = 0.02f;
    std::uint32_t maxTicks = 0;
    std::uint8_t expect = 1;  // 1 won, 2 lost
};

struct PlanEntry {
    std::string name;
    std::vector<std::string> words;
};

struct PlanStep {
    std::string key;  // empty for "-"
    std::int32_t count = 0;
    bool save = false;
};

struct BotPlan {
    std::vector<PlanEntry> entries;  // file order, duplicates kept

    // The words of the first entry named exactly `name`; empty when none.
    [[nodiscard]] std::vector<std::string> Find(std::string_view name) const;
    // Each word's leading decimal integer ("-" allowed); 0 without digits
    // or outside the signed 32-bit range.
    [[nodiscard]] std::vector<std::int32_t> Integers(std::string_view name) const;
    // Each word cut at every ":" (empty parts kept).
    [[nodiscard]] std::vector<std::vector<std::string>> Split(std::string_view name) const;
    // Each word as key:count:save ("-" for no key).
    [[nodiscard]] std::vector<PlanStep> Steps(std::string_view name) const;
};

// One row of the bot registry.
struct BotEntry {
    std::string_view name;
    std::string_view start;  // the start the bot is written for; empty for any
    std::string_view description;
    std::unique_ptr<Bot> (*factory)(const BotPlan& plan);
};

// The row named exactly `name`, or null.
[[nodiscard]] const BotEntry* FindBot(std::string_view name);
[[nodiscard]] std::span<const BotEntry> ListBots();

// The record, or nothing with one message in `error` (when given).
[[nodiscard]] std::optional<BotRunFile> ParseBotRunFile(std::string_view text, std::string* error);
[[nodiscard]] std::optional<BotPlan> ParseBotPlan(std::string_view text, std::string* error);

// Whether the headless file names a bot run: ".bot" at its end, ASCII
// letters folded.
[[nodiscard]] bool IsBotRunFile(std::u16string_view path);

// The plan path of a run file: its extension replaced by ".plan".
[[nodiscard]] std::filesystem::path BotPlanPath(const std::filesystem::path& run_file);

// The run file of the launch options' headless file; nothing after its one
// "FAILED" line ("cannot read the bot run file %s", "bot run %s: %s").
[[nodiscard]] std::optional<BotRunFile> ReadBotRunFile();
// The plan beside the headless file: empty when there is no such file;
// nothing after "FAILED bot plan %s: %s".
[[nodiscard]] std::optional<BotPlan> ReadBotPlan();

// Why a run or plan file gave no text.
enum class BotFileError { kNone, kUnreadable, kTooLarge };
// The file's bytes when it is a regular file of at most kBotFileMax bytes
// (never waiting on a FIFO); otherwise nothing and the reason in `error`.
[[nodiscard]] std::optional<std::string> ReadBotFileText(const std::filesystem::path& path,
                                                         BotFileError& error);

}  // namespace tdm::bot
