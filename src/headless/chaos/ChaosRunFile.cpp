// The chaos run file reader.
#include "headless/chaos/ChaosRunFile.h"

#include <array>
#include <cmath>
#include <set>

#include "context/commands/CommandValues.h"
#include "headless/replay/Replay.h"
#include "headless/run/RunFileLines.h"

namespace tdm::chaos {

namespace {

using headless::WholeRunFileInteger;

// Turns the text of a chaos run file into a ChaosRunSpec, or into one error message. Parse hands
// Entry to the inherited line walker; Entry vets the key and Apply checks the value and stores it
// in spec_. Rules that involve two keys wait until the walk is complete, because the keys may come
// in any order. The parser collects state as it goes, so ReadChaosRunFile builds a new one per
// call.
constexpr std::array<std::string_view, 4> kTrickyKinds{"scenery-sale", "accommodation-asleep",
                                                       "accommodation-away", "construction"};

// Good for one Parse only: spec_ and seen_ are not cleared, so keys read by a first call would
// count as duplicates in a second.
class ChaosFileParser : headless::RunFileParserFrame {
public:
    ChaosFileParser() : RunFileParserFrame("TDM-chaos", "chaos") {}

    std::optional<ChaosRunSpec> Parse(std::string_view text, std::string* error) {
        const bool complete =
            Walk(text, [this](std::string_view key, std::string_view value) { return Entry(key, value); });
        if (complete) {
            if (!header_) {
                message_ = "empty chaos run file";
            } else if (spec_.start.empty() || spec_.max_ticks == 0) {
                // The defaults stand for a missing key here. Apply refuses "max-ticks 0", so a 0
                // at this point means that the key was absent.
                message_ = "start and max-ticks are required";
            } else if (spec_.save_at && *spec_.save_at >= spec_.max_ticks) {
                // The bound is exclusive: with max-ticks 500, save-at 499 passes and 500 is
                // refused.
                message_ = "save-at must be below max-ticks";
            } else if (!spec_.tricky.empty() && !spec_.commands.empty()) {
                Fail("tricky mode cannot use commands");
            } else {
                return spec_;
            }
        }
        Refuse(error);
        return std::nullopt;
    }

private:
    static std::optional<std::uint32_t> Unsigned(std::string_view value) {
        return WholeRunFileInteger<std::uint32_t>(value, false);
    }

    bool Mode(std::string_view value) {
        const auto [word, rest] = headless::SplitRunFileKey(value);
        if (word == "random" && rest.empty()) {
            spec_.tricky.clear();
            return true;
        }
        if (word == "tricky" && (rest.empty() || IsTrickyKind(rest))) {
            // A bare "tricky" takes the first entry of kTrickyKinds, "scenery-sale", so reordering
            // that array changes the default kind.
            spec_.tricky = rest.empty() ? std::string(kTrickyKinds[0]) : std::string(rest);
            return true;
        }
        return Fail("mode needs random or tricky [scenery-sale|accommodation-asleep|accommodation-away|construction]");
    }

    bool Apply(std::string_view key, std::string_view value) {
        if (key == "seed") {
            const auto seed = Unsigned(value);
            if (!seed) return Fail("bad seed '" + std::string(value) + "'");
            spec_.seed = *seed;
        } else if (key == "start") {
            const auto [word, designator] = headless::SplitRunFileKey(value);
            // The parsed scenario is used only as a check; the spec keeps the designator text, so
            // "scenario s3" is stored as "s3".
            if (word != "scenario" || !headless::ParseScenarioStart(designator)) {
                return Fail("expected 'start scenario s<n>|sandbox<n>'");
            }
            spec_.start = std::string(designator);
        } else if (key == "fixed-dt") {
            // Non-finite steps are refused like 0, as replays refuse them.
            const auto step = game::ParseCommandFloat(value);
            // The finite test is needed beside the comparison, since positive infinity is greater
            // than 0 and would pass it.
            if (!step || !std::isfinite(*step) || !(*step > 0.0f)) return Fail("fixed-dt needs a positive number");
            spec_.fixed_dt = *step;
        } else if (key == "max-ticks") {
            const auto ticks = Unsigned(value);
            if (!ticks || *ticks == 0) return Fail("max-ticks needs a positive count");
            spec_.max_ticks = *ticks;
        } else if (key == "save-at") {
            const auto tick = Unsigned(value);
            // Tick 0 is accepted, and the upper limit is left to Parse because max-ticks may stand
            // on a later line.
            if (!tick) return Fail("save-at needs a tick");
            spec_.save_at = *tick;
        } else if (key == "checkpoint-every") {
            const auto every = Unsigned(value);
            if (!every || *every == 0) return Fail("checkpoint-every needs a positive count");
            spec_.checkpoint_every = *every;
        } else if (key == "check-rejected") {
            const auto count = Unsigned(value);
            if (!count) return Fail("check-rejected needs a count");
            spec_.check_rejected = *count;
        } else if (key == "mode") {
            return Mode(value);
        } else if (key == "commands") {
            if (value.empty()) return Fail("commands needs a replay file");
            spec_.commands = std::string(value);
        } else {
            return Fail("unrecognized key '" + std::string(key) + "'");
        }
        return true;
    }

    bool Entry(std::string_view key, std::string_view value) {
        // A new key needs an entry here as well as a branch in Apply; with the branch alone it is
        // refused before Apply is reached.
        static constexpr std::array<std::string_view, 9> kKeys{
            "seed", "start", "fixed-dt", "max-ticks", "save-at", "checkpoint-every", "check-rejected", "mode",
            "commands"};
        bool known = false;
        for (std::string_view k : kKeys) known = known || k == key;
        if (!known) {
            return Fail("unrecognized key '" + std::string(key) + "'");
        }
        // The key is recorded before its value is checked, and insert reports false in `second`
        // when it was already there. A second "seed" line is therefore refused even if it repeats
        // the same number.
        if (!seen_.insert(std::string(key)).second) {
            return Fail("duplicate '" + std::string(key) + "'");
        }
        return Apply(key, value);
    }

    ChaosRunSpec spec_;
    std::set<std::string, std::less<>> seen_;
};

}  // namespace

std::optional<ChaosRunSpec> ReadChaosRunFile(std::string_view text, std::string* error) {
    return ChaosFileParser().Parse(text, error);
}

bool IsTrickyKind(std::string_view text) {
    for (std::string_view kind : kTrickyKinds) {
        if (kind == text) {
            return true;
        }
    }
    return false;
}

}  // namespace tdm::chaos
