// Failure injection: the armed list, the "fail-" commands and probes.
#include "harness/drives/FailureDrives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "building/Building.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "harness/drives/BuildingCommands.h"
#include "harness/runner/Dispatcher.h"
#include "harness/world/WorldCommand.h"
#include "object/Manager.h"
#include "world/World.h"

namespace tdm::test {

namespace {

// Keeps a list of building ids, each with the damage level it had when armed, and measures later
// wear against that level. Creating buildings fills the list, arming refreshes the levels, and the
// report turns the live entries into plain samples that ReportFailures judges without touching the
// world. Ids are resolved to buildings again for each command, so entries of vanished buildings
// drop out by themselves. The list outlives a command and is emptied only by ClearArmedBuildings.
constexpr std::int64_t kMostChance = 90;
constexpr std::int32_t kBrokenLevel = 3;

// The level is the baseline of the report: the building's repair_state at the last "fail-arm", or
// 0 after a completed "fail-create" or a "fail-hold".
struct ArmedEntry {
    std::int32_t id = 0;
    std::int32_t level = 0;
};

std::vector<ArmedEntry>& Armed() {
    static std::vector<ArmedEntry> armed;
    return armed;
}

building::Building* Live(std::int32_t id) {
    object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? building::AsBuilding(objects->FindById(id)) : nullptr;
}

// The armed entries whose building exists, with their buildings.
std::vector<std::pair<ArmedEntry*, building::Building*>> LiveEntries() {
    // The entry pointers lead into the armed vector so that callers can write the baseline. They
    // hold only until the vector grows or is cleared, so nothing may be armed while such a list is
    // in use.
    std::vector<std::pair<ArmedEntry*, building::Building*>> live;
    for (ArmedEntry& entry : Armed()) {
        if (building::Building* b = Live(entry.id); b != nullptr) {
            live.emplace_back(&entry, b);
        }
    }
    return live;
}

std::int64_t HourCount() {
    return building::Building::GameHours();
}

bool IsClosed(const building::Building& b) {
    return b.open_status == building::kClosed;
}

// Needs a building with a definition, which is read without a null check.
double ChanceOf(const building::Building& b) {
    return BuildingFailureChance(b.definition->failure_age, b.age, b.definition->failure_percent);
}

// The chance of the last armed building that exists; 0 for none.
double LastChance() {
    // One chance stands for the whole list in the report, so the expected number is meaningful
    // only when the armed buildings share definition and age.
    const auto live = LiveEntries();
    return live.empty() ? 0.0 : ChanceOf(*live.back().second);
}

std::int32_t OptionalInt(const std::vector<std::string>& args, std::int32_t fallback) {
    // std::stoi throws on a word that does not start with a number and ignores what follows one,
    // so "12x" reads as 12.
    return args.empty() ? fallback : std::stoi(args[0]);
}

// The pass count of the lightning commands (1 when absent); nothing, with
// the failure logged, above the most repeats one line may ask for.
std::optional<std::int32_t> LightningPasses(std::string_view name, const std::vector<std::string>& args) {
    const std::int32_t passes = OptionalInt(args, 1);
    // The fallback of 1 does not get here, so args[0] exists when the message is built. Zero and
    // negative counts pass through and make the callers' loops run no pass.
    if (passes > kMostRepeats) {
        LogHandlerFailure(std::string(name) + ": count '" + args[0] + "' is above 1000000");
        return std::nullopt;
    }
    return passes;
}

void Create(world::World& world, const std::vector<std::string>& args) {
    const std::int32_t count = std::stoi(args[3]);
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t age = std::stoi(args[4]);
        const std::int32_t x = std::stoi(args[1]);
        const std::int32_t y = std::stoi(args[2]);
        // Lays the buildings out in rows of ten, one tile step apart: with x 5 and y 7, the
        // building k = 23 goes to 8, 9.
        building::Building* b = building::AsBuilding(SpawnBuilding(args[0], x + k % 10, y + k / 10, age));
        // A failed spawn ends the command without its log line; the buildings made before it stay
        // armed.
        if (b == nullptr) {
            return;
        }
        (void)b->RunStartupExit();
        Armed().push_back({b->id, 0});
    }
    // Resets the baseline of the whole list, including entries from earlier "fail-create"
    // commands, not just the new ones.
    for (ArmedEntry& entry : Armed()) {
        entry.level = 0;
    }
    foundation::LogPrint("autotest: fail-create %s x%d age=%s chance=%.2f allowed=%d hours=%d",
                         args[0].c_str(), count, args[4].c_str(), LastChance(),
                         world.breakdowns_allowed ? 1 : 0, static_cast<int>(HourCount()));
}

void State(const std::vector<std::string>& args) {
    std::array<int, 4> levels{};
    int closed = 0;
    int bad = 0;
    const auto live = LiveEntries();
    for (const auto& [entry, b] : live) {
        // The range check guards the array index. A state outside 0 to 3 still counts in n, so s0
        // to s3 can add up to less than n.
        if (b->repair_state >= 0 && b->repair_state <= kBrokenLevel) {
            ++levels[static_cast<std::size_t>(b->repair_state)];
        }
        if (b->repair_state == kBrokenLevel) {
            // A broken building must have called for repair and carry at least one fault. Closure
            // is counted apart, so here closed below s3 shows broken buildings that are not closed
            // or lack was_broken.
            bad += (!b->called_for_repair || b->faults < 1) ? 1 : 0;
            closed += (b->was_broken && IsClosed(*b)) ? 1 : 0;
        }
    }
    const std::string label = args.empty() ? std::string() : args[0];
    foundation::LogPrint("autotest: fail-state %s n=%zu s0=%d s1=%d s2=%d s3=%d closed=%d bad=%d",
                         label.c_str(), live.size(), levels[0], levels[1], levels[2], levels[3], closed, bad);
}

void Report(const world::World& world, const std::vector<std::string>& args) {
    std::vector<ArmedSample> samples;
    for (const auto& [entry, b] : LiveEntries()) {
        // The values follow the field order of ArmedSample. Four of them are bools, so a swap
        // there would compile and quietly falsify the report.
        samples.push_back({b->repair_state, entry->level, b->last_fail_time, b->called_for_inspection,
                           b->was_broken, IsClosed(*b), b->called_for_repair, b->faults});
    }
    const FailureReport report =
        ReportFailures(samples, LastChance(), world.breakdowns_allowed, HourCount(),
                       args.empty() ? std::string_view() : std::string_view(args[0]));
    foundation::LogPrint("%s", report.line.c_str());
}

}  // namespace

double BuildingFailureChance(std::int32_t failage, std::int32_t age, std::int32_t failpercent) {
    // The product of two 32-bit values plus a third always fits in 64 bits. For example 3 x 10 + 5
    // gives 0.35, while 12 x 10 + 5 = 125 is capped to 0.90.
    const std::int64_t sum = static_cast<std::int64_t>(failage) * age + failpercent;
    return static_cast<double>(std::min(sum, kMostChance)) / 100.0;
}

// Works on its arguments alone, so it can be run on made-up samples. Three things can fail it: a
// broken invariant, a missing inspection call when asked for, and a number of advances outside the
// bound.
FailureReport ReportFailures(const std::vector<ArmedSample>& samples, double p, bool allowed,
                             std::int64_t hours, std::string_view argument) {
    std::array<int, 4> states{};
    int eligible = 0;
    int advanced = 0;
    int stamped = 0;
    int inspection = 0;
    int bad = 0;
    for (const ArmedSample& s : samples) {
        if (s.level >= 0 && s.level <= kBrokenLevel) {
            ++states[static_cast<std::size_t>(s.level)];
        }
        // A building armed at level 3 has no further level to wear, so it adds nothing to the
        // expected number.
        eligible += s.armed < kBrokenLevel ? 1 : 0;
        // Widened before adding, so that the largest 32-bit level does not overflow.
        const std::int64_t next = static_cast<std::int64_t>(s.armed) + 1;
        advanced += s.level == next ? 1 : 0;
        // The last check may lie one hour back: at hour 100 the stamps 99 and 100 count. The
        // figure is reported but does not decide the result.
        stamped += s.stamp >= hours - 1 ? 1 : 0;
        inspection += s.inspection ? 1 : 0;
        if (s.level != kBrokenLevel) {
            // Below the broken level a building may have stayed or moved up by one: armed at 0,
            // level 1 is fine and level 2 is bad.
            bad += (s.level != s.armed && s.level != next) ? 1 : 0;
        } else {
            // At the broken level the side effects of breaking are checked instead of the step
            // taken; one missing effect makes the sample bad, and several still count once.
            bad += (!s.broken || !s.closed || !s.urgent || s.faults < 1) ? 1 : 0;
        }
    }
    const double expected = eligible * p;
    // A negative chance has no deviation: NaN, which fails the bound.
    const double variance = eligible * p * (1.0 - p);
    const double sd = variance < 0.0 ? std::numeric_limits<double>::quiet_NaN() : std::sqrt(variance);
    bool passed = bad == 0;
    if (argument == "inspection" && static_cast<std::size_t>(inspection) != samples.size()) {
        passed = false;
    }
    // With 100 eligible at 0.35, 35 advances are expected and sd is about 4.77, so the bound is
    // about 20.1 and 15 to 55 pass. The negated comparison makes a NaN fail, which a plain
    // "greater than" would let through. With breakdowns off, a single advance fails.
    if (allowed ? !(std::fabs(advanced - expected) <= 4.0 * sd + 1.0) : advanced != 0) {
        passed = false;
    }
    // A string_view need not end in a null character, which %s relies on, hence the copy.
    const std::string arg(argument);
    std::array<char, 512> text{};
    // snprintf cuts the line at 511 characters, so a very long argument shortens the text without
    // overrunning the buffer.
    std::snprintf(text.data(), text.size(),
                  "autotest: %s fail-report %s n=%zu eligible=%d allowed=%d states=[%d %d %d %d] advanced=%d "
                  "expected=%.1f+-%.1f stamped=%d inspection=%d badInvariant=%d",
                  passed ? "PASS" : "FAILED", arg.c_str(), samples.size(), eligible, allowed ? 1 : 0,
                  states[0], states[1], states[2], states[3], advanced, expected, sd, stamped, inspection,
                  bad);
    return {passed, text.data()};
}

bool FailureInjectionCommand(std::string_view name, const std::vector<std::string>& args) {
    if (!name.starts_with("fail-")) {
        return false;
    }
    world::World* world = game::GetWorld();
    // Comes before the sub-commands are told apart, so without a world even an unknown "fail-"
    // name counts as handled.
    if (world == nullptr) {
        const std::string text(name);
        foundation::LogPrint("autotest: FAILED %s requires a world", text.c_str());
        return true;
    }
    if (name == "fail-allowed" && args.size() == 1) {
        world->SetBreakdownsAllowed(std::stoi(args[0]) != 0);
        foundation::LogPrint("autotest: fail-allowed %s", args[0].c_str());
    } else if (name == "fail-create" && args.size() == 5) {
        Create(*world, args);
    } else if (name == "fail-arm" && args.size() <= 1) {
        const std::int32_t interval = OptionalInt(args, 0);
        const auto hours = static_cast<std::int32_t>(HourCount());
        for (const auto& [entry, b] : LiveEntries()) {
            // The baseline must be read before ArmFailure, so that whatever arming changes is
            // measured against the earlier level.
            entry->level = b->repair_state;
            b->ArmFailure(hours, interval);
        }
        foundation::LogPrint("autotest: fail-arm hours=%d interval=%d", hours, interval);
    } else if (name == "fail-arm-all" && args.size() <= 1) {
        const std::int32_t interval = OptionalInt(args, 0);
        const auto hours = static_cast<std::int32_t>(HourCount());
        // Reaches buildings outside the armed list too and leaves the recorded baselines as they
        // were, so a later report still measures from the previous ones.
        const std::vector<building::Building*> all = CollectBuildings();
        for (building::Building* b : all) {
            b->ArmFailure(hours, interval);
        }
        foundation::LogPrint("autotest: fail-arm-all hours=%d interval=%d buildings=%d", hours, interval,
                             static_cast<int>(all.size()));
    } else if (name == "fail-hold") {
        for (const auto& [entry, b] : LiveEntries()) {
            b->ClearBreakdown();
            // Keeps the baseline in step with the cleared breakdown; an old level left here would
            // make the next report see a wrong step.
            entry->level = 0;
        }
    } else if (name == "fail-lightning" && args.size() <= 1) {
        const std::optional<std::int32_t> count = LightningPasses(name, args);
        if (!count) {
            // The failure is already logged, so the command counts as handled.
            return true;
        }
        const std::int32_t passes = *count;
        const auto live = LiveEntries();
        for (std::int32_t pass = 0; pass < passes; ++pass) {
            for (const auto& [entry, b] : live) {
                (void)b->ApplyLightningDamage();
            }
        }
        foundation::LogPrint("autotest: fail-lightning x%d on %zu buildings", passes, live.size());
    } else if (name == "fail-lightning-all" && args.size() <= 1) {
        const std::optional<std::int32_t> count = LightningPasses(name, args);
        if (!count) {
            return true;
        }
        const std::int32_t passes = *count;
        int strikes = 0;
        for (std::int32_t pass = 0; pass < passes; ++pass) {
            // Collected anew for each pass, unlike the armed variant, so strikes is counted one by
            // one rather than taken as passes times a fixed number.
            for (building::Building* b : CollectBuildings()) {
                (void)b->ApplyLightningDamage();
                ++strikes;
            }
        }
        foundation::LogPrint("autotest: fail-lightning-all x%d: %d strikes", passes, strikes);
    } else if (name == "fail-setbroken" && args.size() <= 1) {
        std::vector<building::Building*> targets;
        // Only the exact word "all" widens the target; another word, or none, means the armed
        // buildings.
        if (!args.empty() && args[0] == "all") {
            targets = CollectBuildings();
        } else {
            targets = ArmedBuildings();
        }
        for (building::Building* b : targets) {
            b->SetBroken();
        }
        foundation::LogPrint("autotest: fail-setbroken on %zu buildings", targets.size());
    } else if (name == "fail-state" && args.size() <= 1) {
        State(args);
    } else if (name == "fail-report" && args.size() <= 1) {
        Report(*world, args);
    } else {
        // Also reached by a known sub-command with the wrong number of words, which is then
        // reported as not handled.
        return false;
    }
    return true;
}

// Leaves value untouched when it returns false. With a world but no live armed building it gives 0
// and true.
bool ReadFailureProbe(std::string_view name, double& value) {
    if (game::GetWorld() == nullptr || (name != "fail-stamped" && name != "fail-inspected")) {
        return false;
    }
    const std::int64_t hours = HourCount();
    int count = 0;
    for (const building::Building* b : ArmedBuildings()) {
        // The same one-hour allowance as the stamped count in ReportFailures; the two must change
        // together to agree.
        count += name == "fail-stamped" ? (b->last_fail_time >= hours - 1 ? 1 : 0)
                                        : (b->called_for_inspection ? 1 : 0);
    }
    value = count;
    return true;
}

void ClearArmedBuildings() {
    // Drops the ids and baselines only; the buildings themselves are not touched.
    Armed().clear();
}

std::vector<building::Building*> ArmedBuildings() {
    // Holds building pointers only, so unlike LiveEntries the result stays usable when the armed
    // list changes, as long as the buildings exist.
    std::vector<building::Building*> out;
    for (const auto& [entry, b] : LiveEntries()) {
        out.push_back(b);
    }
    return out;
}

}  // namespace tdm::test
