// Bot run files, plans and the bot registry.
#include "headless/bot/BotFiles.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "context/commands/CommandValues.h"
#include "foundation/FileRead.h"
#include "foundation/LaunchOptions.h"
#include "foundation/SimPrint.h"
#include "foundation/TextConversion.h"
#include "headless/bot/BuildTreeBot.h"
#include "headless/bot/WaitBot.h"
#include "headless/replay/Replay.h"
#include "headless/run/HeadlessRunner.h"
#include "headless/run/RunFileLines.h"

namespace tdm::bot {

namespace {

// The array size is part of the type, so a new bot needs the 2 raised along with its row. FindBot
// matches the name column exactly, both while a run file is parsed and again when the run starts.
constexpr std::array<BotEntry, 2> kBotRegistry{{
    {"wait", "", "sets the fastest speed and waits (any start)", &MakeWaitBot},
    {"build-tree-s1", "s1", "scenario 1: one finished building of every type before day 2, 17:00",
     &MakeBuildTreeBot},
}};

using headless::ForEachRunFileLine;
using headless::IsRunFileBlank;
using headless::SplitRunFileKey;
using headless::TrimRunFileLine;
using headless::WholeRunFileInteger;

// The leading integer of a word: "-" and digits; 0 without digits or out of
// the signed 32-bit range.
std::int32_t LeadingInteger(std::string_view word) {
    // A leading minus counts as already read, so the digit scan starts behind it. For "-12x",
    // first is 1 and digits ends at 3, which hands "-12" to the conversion.
    std::size_t digits = word.empty() || word.front() != '-' ? 0 : 1;
    const std::size_t first = digits;
    while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') {
        ++digits;
    }
    // No digit followed the optional sign, as in "-", "abc" or an empty word.
    if (digits == first) {
        return 0;
    }
    std::int32_t value = 0;
    // The range holds nothing but the sign and digits, so the only error left is overflow:
    // "3000000000" does not fit in 32 bits and gives 0.
    const auto [end, error] = std::from_chars(word.data(), word.data() + digits, value);
    return error == std::errc() ? value : 0;
}

// A word with n colons gives n + 1 parts: "a::b" becomes "a", "", "b", and an empty word gives one
// empty part. The result is therefore never empty, which Steps relies on when it reads parts[0].
std::vector<std::string> SplitColons(std::string_view word) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = word.find(':', start);
        parts.emplace_back(
            word.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) {
            return parts;
        }
        start = colon + 1;
    }
}

// Serves one text only: the seen flags and the record are not reset between calls, so
// ParseBotRunFile builds a new parser each time.
class RunFileParser : headless::RunFileParserFrame {
public:
    RunFileParser() : RunFileParserFrame("TDM-bot", "bot") {}

    // Walk feeds each key and value to Entry, which fills the record. Required keys can be checked
    // only once the whole text has been walked, because the keys may come in any order.
    std::optional<BotRunFile> Parse(std::string_view text, std::string* error) {
        const bool complete =
            Walk(text, [this](std::string_view key, std::string_view value) { return Entry(key, value); });
        if (complete) {
            // Tested before the required keys, so that a text without a header is reported as
            // empty and not as lacking three keys.
            if (!header_) {
                message_ = "empty bot run file";
            } else if (!bot_ || !start_ || !maxTicks_) {
                message_ = "bot, start and max-ticks are required";
            } else {
                return file_;
            }
        }
        Refuse(error);
        return std::nullopt;
    }

private:
    // False when the key was seen before (the duplicate message set).
    bool Once(bool& seen, std::string_view key) {
        // Entry calls this before it looks at the value, so a repeated key is refused as a
        // duplicate even when it repeats the same value.
        if (seen) {
            return Fail("duplicate '" + std::string(key) + "'");
        }
        seen = true;
        return true;
    }

    bool Entry(std::string_view key, std::string_view value) {
        if (key == "bot") {
            if (!Once(bot_, key)) return false;
            // Refusing an unknown bot here ends the run before anything is seeded or booted.
            if (FindBot(value) == nullptr) return Fail("no bot named '" + std::string(value) + "'");
            file_.botName = std::string(value);
        } else if (key == "start") {
            if (!Once(start_, key)) return false;
            // The value is itself split like a line: "scenario s1" gives the word "scenario" and
            // the designator "s1". Only the designator is kept, and RunBot parses it again to get
            // the sandbox flag and the number.
            const auto [word, designator] = SplitRunFileKey(value);
            if (word != "scenario" || !headless::ParseScenarioStart(designator)) {
                return Fail("expected 'start scenario s<n>|sandbox<n>'");
            }
            file_.start = std::string(designator);
        } else if (key == "seed") {
            if (!Once(seed_, key)) return false;
            const auto seed = WholeRunFileInteger<std::uint32_t>(value, false);
            if (!seed) return Fail("bad seed '" + std::string(value) + "'");
            file_.seed = *seed;
        } else if (key == "fixed-dt") {
            if (!Once(fixedDt_, key)) return false;
            // Non-finite steps are refused like 0, as replays refuse them.
            const auto step = game::ParseCommandFloat(value);
            // Infinity would pass the comparison with 0, so it needs the finite test. The
            // comparison then turns away 0 and negative steps.
            if (!step || !std::isfinite(*step) || !(*step > 0.0f))
                return Fail("fixed-dt needs a positive number");
            file_.fixedDt = *step;
        } else if (key == "max-ticks") {
            if (!Once(maxTicks_, key)) return false;
            const auto ticks = WholeRunFileInteger<std::uint32_t>(value, false);
            // With 0 the tick loop would never be entered and the scenario could not reach an
            // outcome.
            if (!ticks || *ticks == 0) return Fail("max-ticks needs a positive count");
            file_.maxTicks = *ticks;
        } else if (key == "expect") {
            if (!Once(expect_, key)) return false;
            // These are the codes RunBot compares with the scenario's outcome. Code 0, still
            // running, cannot be asked for, so a run that uses up its ticks undecided never
            // passes.
            if (value == "won") {
                file_.expect = 1;
            } else if (value == "lost") {
                file_.expect = 2;
            } else {
                return Fail("expect needs won or lost");
            }
        } else {
            // Unknown keys stop the parse, so a misspelt optional key cannot silently leave its
            // default in force.
            return Fail("unrecognized key '" + std::string(key) + "'");
        }
        return true;
    }

    BotRunFile file_;
    // The flags record that a key was given, which the values cannot show: "seed 1" leaves the
    // same record as no seed line.
    bool bot_ = false;
    bool start_ = false;
    bool seed_ = false;
    bool fixedDt_ = false;
    bool maxTicks_ = false;
    bool expect_ = false;
};

// Goes through UTF-16 so that the text is UTF-8 whatever the platform's native path encoding is.
std::string PathText(const std::filesystem::path& path) {
    return foundation::WideToUtf8(path.u16string());
}

}  // namespace

// The first match wins, so a later line with the same name has no effect. An absent name and a
// name without words both give an empty list.
std::vector<std::string> BotPlan::Find(std::string_view name) const {
    for (const PlanEntry& entry : entries) {
        if (entry.name == name) {
            return entry.words;
        }
    }
    return {};
}

// Words that are not numbers become 0 and are not dropped, so each value keeps the position of its
// word.
std::vector<std::int32_t> BotPlan::Integers(std::string_view name) const {
    std::vector<std::int32_t> values;
    for (const std::string& word : Find(name)) {
        values.push_back(LeadingInteger(word));
    }
    return values;
}

std::vector<std::vector<std::string>> BotPlan::Split(std::string_view name) const {
    std::vector<std::vector<std::string>> split;
    for (const std::string& word : Find(name)) {
        split.push_back(SplitColons(word));
    }
    return split;
}

// "hut:3:save" gives key "hut", count 3 and save set; "-:2" gives an empty key and count 2; "hut"
// alone gives count 0. Parts after the third are ignored.
std::vector<PlanStep> BotPlan::Steps(std::string_view name) const {
    std::vector<PlanStep> steps;
    for (const std::vector<std::string>& parts : Split(name)) {
        PlanStep step;
        step.key = parts[0] == "-" ? std::string() : parts[0];
        step.count = parts.size() > 1 ? LeadingInteger(parts[1]) : 0;
        // Only the exact word "save" counts; other text in this place leaves the flag false.
        step.save = parts.size() > 2 && parts[2] == "save";
        steps.push_back(std::move(step));
    }
    return steps;
}

// The pointer leads into the static registry, so it stays valid for the whole process and must not
// be freed.
const BotEntry* FindBot(std::string_view name) {
    for (const BotEntry& entry : kBotRegistry) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

std::span<const BotEntry> ListBots() {
    return kBotRegistry;
}

std::optional<BotRunFile> ParseBotRunFile(std::string_view text, std::string* error) {
    return RunFileParser().Parse(text, error);
}

std::optional<BotPlan> ParseBotPlan(std::string_view text, std::string* error) {
    BotPlan plan;
    std::string message;
    const bool complete = ForEachRunFileLine(text, [&](std::size_t number, std::string_view line) {
        // The comment is cut before the trim, so blanks in front of "#" go too. Without a "#",
        // find gives npos and substr keeps the whole line. A "#" inside a word also cuts: "a: b#c"
        // leaves "a: b".
        line = TrimRunFileLine(line.substr(0, line.find('#')));
        if (line.empty()) {
            return true;
        }
        // Only the first colon separates the name, so "build: hut:3:save" keeps "hut:3:save" as
        // one word for Split and Steps.
        const std::size_t colon = line.find(':');
        const std::string_view name =
            colon == std::string_view::npos ? std::string_view() : TrimRunFileLine(line.substr(0, colon));
        // A line without a colon was given an empty name above, so it fails here together with ":
        // x" and with names that contain a blank.
        if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) {
            message = "line " + std::to_string(number) + ": expected '<name>: <words>'";
            return false;
        }
        PlanEntry entry{std::string(name), {}};
        std::string_view rest = line.substr(colon + 1);
        while (true) {
            // Trimming on each round puts a word's first character in front, so the cut below
            // takes at least one character and the loop comes to an end.
            rest = TrimRunFileLine(rest);
            if (rest.empty()) {
                break;
            }
            std::size_t cut = 0;
            while (cut < rest.size() && !IsRunFileBlank(rest[cut])) {
                ++cut;
            }
            entry.words.emplace_back(rest.substr(0, cut));
            rest.remove_prefix(cut);
        }
        plan.entries.push_back(std::move(entry));
        return true;
    });
    if (!complete) {
        if (error != nullptr) {
            *error = message;
        }
        return std::nullopt;
    }
    // A text with nothing but comments, or no text at all, is a valid plan without entries.
    return plan;
}

bool IsBotRunFile(std::u16string_view path) {
    return headless::HeadlessRunKindOf(false, path) == headless::HeadlessRunKind::kBot;
}

std::filesystem::path BotPlanPath(const std::filesystem::path& run_file) {
    // replace_extension changes the path in place, hence the copy. Only the last extension goes:
    // "a.b.bot" becomes "a.b.plan".
    std::filesystem::path plan = run_file;
    plan.replace_extension(".plan");
    return plan;
}

std::optional<std::string> ReadBotFileText(const std::filesystem::path& path, BotFileError& error) {
    foundation::FileReadFailure failure = foundation::FileReadFailure::kNone;
    std::optional<std::string> text = foundation::ReadTextFile(path, kBotFileMax, failure);
    // Every failure other than an oversized file is folded into kUnreadable, so callers cannot
    // tell a missing file from one that could not be opened.
    error = failure == foundation::FileReadFailure::kNone       ? BotFileError::kNone
            : failure == foundation::FileReadFailure::kTooLarge ? BotFileError::kTooLarge
                                                                : BotFileError::kUnreadable;
    return text;
}

std::optional<BotRunFile> ReadBotRunFile() {
    const std::filesystem::path path(foundation::GetLaunchOptions().HeadlessFile);
    const std::string name = PathText(path);
    BotFileError read_error = BotFileError::kNone;
    const auto text = ReadBotFileText(path, read_error);
    if (!text) {
        if (read_error == BotFileError::kTooLarge) {
            foundation::SimPrint("FAILED bot run %s: larger than 64 MiB", name.c_str());
        } else {
            foundation::SimPrint("FAILED cannot read the bot run file %s", name.c_str());
        }
        return std::nullopt;
    }
    std::string error;
    auto file = ParseBotRunFile(*text, &error);
    if (!file) {
        foundation::SimPrint("FAILED bot run %s: %s", name.c_str(), error.c_str());
    }
    return file;
}

std::optional<BotPlan> ReadBotPlan() {
    const std::filesystem::path path =
        BotPlanPath(std::filesystem::path(foundation::GetLaunchOptions().HeadlessFile));
    const std::string name = PathText(path);
    std::error_code code;
    // The overload with an error code does not throw for a failed lookup; it returns false, and
    // the plan then counts as absent.
    if (!std::filesystem::exists(path, code)) {
        return BotPlan{};
    }
    BotFileError read_error = BotFileError::kNone;
    const auto text = ReadBotFileText(path, read_error);
    if (!text) {
        // An oversized plan ends the run, because RunBot aborts on nullopt but carries on with an
        // empty plan.
        if (read_error == BotFileError::kTooLarge) {
            foundation::SimPrint("FAILED bot plan %s: larger than 64 MiB", name.c_str());
            return std::nullopt;
        }
        // A plan that cannot be opened is no error: the bot plays without one.
        return BotPlan{};
    }
    std::string error;
    auto plan = ParseBotPlan(*text, &error);
    if (!plan) {
        foundation::SimPrint("FAILED bot plan %s: %s", name.c_str(), error.c_str());
    }
    return plan;
}

}  // namespace tdm::bot
