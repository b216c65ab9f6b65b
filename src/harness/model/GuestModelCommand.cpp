// The command family and its reports.
#include "harness/model/GuestModelCommand.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <stdexcept>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "guest/Guest.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/MessageCapture.h"
#include "harness/model/ModelChecks.h"
#include "harness/model/ModelStats.h"
#include "harness/model/QueueProbe.h"
#include "harness/model/ForcedScenarios.h"
#include "object/Manager.h"
#include "weather/Weather.h"
#include "world/World.h"

namespace tdm::test::model {

namespace {

using Args = std::vector<std::string>;

// A number argument no conversion reads.
struct InvalidArguments {};

// Missing arguments give the fallback, so only text that is present can fail. std::stoi reports
// unreadable text as invalid_argument and a number too large for int as out_of_range; both derive
// from logic_error, so one handler turns either into InvalidArguments, which GuestModelCommand
// catches. stoi stops at the first character it can't use, so "12x" reads as 12.
int IntArg(const Args& args, std::size_t index, int fallback) {
    if (index >= args.size()) {
        return fallback;
    }
    try {
        return std::stoi(args[index]);
    } catch (const std::logic_error&) {
        throw InvalidArguments{};
    }
}

// The float counterpart of IntArg, with the same fallback and the same exception. Callers read
// their numbers before they change anything, so a throw from here leaves the game as it was.
float FloatArg(const Args& args, std::size_t index, float fallback) {
    if (index >= args.size()) {
        return fallback;
    }
    try {
        return std::stof(args[index]);
    } catch (const std::logic_error&) {
        throw InvalidArguments{};
    }
}

// Streams with the default six significant digits, which hides the noise of a float widened to
// double: 0.1f prints as "0.1", where std::to_string would give "0.100000".
std::string NumberText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Prints the figures first and the verdict second, then clears the record, so each report covers
// the calls since the previous one. A run without calls counts as FAILED, because no mismatches
// would then prove nothing.
void DesireReport() {
    DesireModelStats& stats = DesireStats();
    foundation::LogPrint("autotest: desire-model calls=%u mismatches=%u atCap=%u maxError=%g %s", stats.calls,
                         stats.mismatches, stats.at_cap, static_cast<double>(stats.max_error),
                         stats.first_mismatch.c_str());
    foundation::LogPrint("autotest: %s desire-model",
                         stats.calls != 0 && stats.mismatches == 0 ? "PASS" : "FAILED");
    stats = DesireModelStats{};
}

void OpinionReport() {
    OpinionModelStats& s = OpinionStats();
    foundation::LogPrint(
        "autotest: opinion-model calls=%u skipped=%u happinessBad=%u (maxError %g) beauty %u/%u bad, "
        "cleanliness "
        "%u/%u bad",
        s.calls, s.skipped, s.happiness_bad, static_cast<double>(s.max_error), s.beauty_bad, s.beauty_checked,
        s.cleanliness_bad, s.cleanliness_checked);
    // Skipped calls compared nothing, so at least one call must have gone beyond them: calls=5
    // skipped=5 is FAILED even with no bad result. At least one beauty check is needed as well,
    // while the number of cleanliness checks is only printed.
    const bool pass = s.calls > s.skipped && s.happiness_bad == 0 && s.beauty_bad == 0 &&
                      s.cleanliness_bad == 0 && s.beauty_checked != 0;
    foundation::LogPrint("autotest: %s opinion-model", pass ? "PASS" : "FAILED");
    // The name is a reference to the shared record, so this assignment clears what the wrappers
    // add to and not a local copy.
    s = OpinionModelStats{};
}

// One line of the helper report. The name is the key FindHelperStats looks up, and branches labels
// the three branch counters in order, with "-" for a counter that has no label.
struct ReportRow {
    std::string_view name;
    std::string_view branches;
    bool require_calls;
};

constexpr std::array<ReportRow, 4> kFirstReports{{
    {"queue-opinion", "short/ok/long", true},
    {"safety-opinion", "good/ok/bad", true},
    {"price-score", "normal/cheap/-", true},
    {"purchase-opinion", "missed/normal/stench", true},
}};

constexpr std::array<ReportRow, 14> kLaterReports{{
    {"spot-opinion", "-/-/-", false},
    {"bed-time", "idle/night/last-night", false},
    {"leave-resort", "unhappy/souvenirs/other", false},
    {"drowning", "no-lifeguard/alive/dead", false},
    {"swim-action", "near/far/-", false},
    {"bad-guts", "healthy/ill/-", false},
    {"fight-point", "no-desire/building/fallback", false},
    {"fight-person", "none/found/-", false},
    {"fight-msgs", "alone/crowd/-", false},
    {"vandal-look", "bin/bench-or-lamp/none", false},
    {"vandalise-bin", "no-object/animation/unrecognized-state", false},
    {"repeat-action", "keeps/MAX*value/-", false},
    {"sunbathe-point", "tile/fallback/-", false},
    {"swim-point", "found/-/no-area", false},
}};

// The looked-up record is dereferenced without a test, so a name added to the tables must be one
// that FindHelperStats knows.
void PrintRow(const ReportRow& row) {
    PrintHelperStats(row.name, *FindHelperStats(row.name), row.branches, row.require_calls);
}

void OpinionHelpersReport(const Args& args) {
    // With the single argument "queue" only the coverage line is logged, without a verdict, and
    // the return comes before the spot-opinion events are cleared. Any other arguments give the
    // full report.
    if (args.size() == 1 && args[0] == "queue") {
        const HelperStats& q = Stats().queue_opinion;
        foundation::LogPrint("autotest: queue-opinion-coverage calls=%u short=%u normal=%u long=%u bad=%u",
                             q.calls, q.branches[0], q.branches[1], q.branches[2], q.bad);
        return;
    }
    for (const ReportRow& row : kFirstReports) {
        PrintRow(row);
    }
    SpotOpinionEvents& events = SpotEvents();
    std::string counts;
    for (const std::uint32_t count : events) {
        counts += std::to_string(count) + " ";
    }
    foundation::LogPrint("autotest: spot-opinion events by kind 0..10,other: %s", counts.c_str());
    for (const ReportRow& row : kLaterReports) {
        PrintRow(row);
    }
    // Cleared only after the counts have been put into text, so the next full report starts its
    // event counts from zero.
    events.fill(0);
    PrintRow({"price-opinion", "normal/dear/-", true});
}

// The growth-rate index of each growing desire.
constexpr std::array<std::pair<int, int>, 12> kGrowthRates{
    {{1, 0}, {2, 1}, {5, 2}, {6, 3}, {8, 4}, {9, 5}, {10, 6}, {11, 7}, {12, 8}, {13, 9}, {15, 10}, {16, 11}}};

// Logs one guest's desires beside the rates and the time step they grow by, so that a mismatch can
// be worked out by hand. The index defaults to the first guest; a negative index or one past the
// end makes GuestAt return null and ends in the FAILED line.
void DesireDump(const Args& args) {
    guest::Guest* guest = GuestAt(IntArg(args, 0, 0));
    const world::World* world = game::GetWorld();
    if (guest == nullptr || world == nullptr) {
        foundation::LogPrint("autotest: FAILED desire-dump needs a guest");
        return;
    }
    std::string desires;
    for (const float value : guest->desires) {
        desires += " " + NumberText(value);
    }
    foundation::LogPrint("autotest: desires id=%d dt=%g state=0x%x drunk=%g foodill=%g:%s", guest->id,
                         static_cast<double>(world->clock.delta_time), guest->state,
                         static_cast<double>(guest->drunk), static_cast<double>(guest->food_ill),
                         desires.c_str());
    std::string rates;
    // Each pair prints as desire:rate, so {5, 2} gives " 5:" followed by person[2]. Desires
    // without a pair, such as 0 and 3, are left out, and person[12] follows separately as the
    // sleep figure.
    for (const auto& [desire, rate] : kGrowthRates) {
        rates +=
            " " + std::to_string(desire) + ":" + NumberText(guest->person[static_cast<std::size_t>(rate)]);
    }
    foundation::LogPrint("autotest: growth rates%s sleep=%g", rates.c_str(),
                         static_cast<double>(guest->person[12]));
}

// Adds a schedule entry at the current hour plus an offset in hours. Without a third argument the
// offset is -0.1, which places the entry six minutes before now. It returns without a line when
// there is no weather or world.
void WeatherInsert(const Args& args) {
    weather::Weather* weather = game::GetWeather();
    const world::World* world = game::GetWorld();
    if (weather == nullptr || world == nullptr) {
        return;
    }
    const int kind = IntArg(args, 0, 0);
    const float softdrinks = FloatArg(args, 1, 0.0f);
    const float offset = FloatArg(args, 2, -0.1f);
    weather::WeatherEntry entry;
    entry.state = static_cast<std::uint32_t>(kind);
    // A negative offset never reaches back into the previous day: at hour 0.05 with offset -0.1
    // the sum is below zero and the entry lands on hour 0 of today.
    entry.hour = std::max(0.0f, world->clock.day_time + offset);
    entry.day = world->clock.game_day;
    // An hour past midnight is carried into the next day: 23.5 with an offset of 1 gives 24.5,
    // stored as hour 0.5 of the following day.
    if (entry.hour >= 24.0f) {
        entry.hour -= 24.0f;
        ++entry.day;
    }
    entry.modifiers[guest::kSoftDrinks] = softdrinks;
    if (!weather->InsertEntry(entry)) {
        foundation::LogPrint("autotest: FAILED weather-insert kind=%d refused", kind);
        return;
    }
    foundation::LogPrint("autotest: weather-insert kind=%d softdrinks=%g", kind,
                         static_cast<double>(softdrinks));
}

void WeatherState() {
    weather::Weather* weather = game::GetWeather();
    const world::World* world = game::GetWorld();
    if (weather == nullptr || world == nullptr) {
        return;
    }
    std::string text;
    for (const auto& entry : weather->schedule) {
        text += " (kind=" + std::to_string(entry->state) + " day=" + std::to_string(entry->day) +
                " hour=" + NumberText(entry->hour) + " mods";
        for (std::size_t i = 0; i < entry->modifiers.size(); ++i) {
            // Only modifiers other than zero are listed, each with its index, which keeps the line
            // readable when the schedule is long.
            if (entry->modifiers[i] != 0.0f) {
                text += " [" + std::to_string(i) + "]=" + NumberText(entry->modifiers[i]);
            }
        }
        text += ")";
    }
    const int count = static_cast<int>(weather->schedule.size());
    foundation::LogPrint("autotest: weather now kind=%u next=%d/%d day=%d hour=%g cur=%u events=%d%s",
                         weather->state, static_cast<int>(weather->next_event), count, world->clock.game_day,
                         static_cast<double>(world->clock.day_time), weather->state, count, text.c_str());
}

// Adds up the power balance from the buildings and logs it beside the world's own totals, so that
// the two can be compared. It gives no verdict. Buildings without a definition have no power
// figure and are passed over.
void PowerState() {
    const world::World* world = game::GetWorld();
    const object::Manager* objects = game::GetObjectManager();
    if (world == nullptr || objects == nullptr) {
        return;
    }
    double demand_all = 0.0;
    double capacity = 0.0;
    double output = 0.0;
    double demand = 0.0;
    std::string list;
    for (object::Base* object : objects->buildings()) {
        const building::Building* building = building::AsBuilding(object);
        if (building == nullptr || building->definition == nullptr) {
            continue;
        }
        const float p = static_cast<float>(building->definition->power);
        const bool shed = building->closed_for_power;
        const bool closed = building->open_status != 0;
        // The sign of the power tells the two sides apart: zero or more is demand, below zero is
        // supply. Shedding takes a consumer out of demand, closing takes a generator out of
        // output. With consumers of 30 and 20, the second shed, and a closed generator of -100,
        // the result is demandAll 50, demand 30, capacity 100 and output 0.
        if (p >= 0.0f) {
            demand_all += p;
            demand += shed ? 0.0 : p;
        } else {
            capacity += -p;
            output += closed ? 0.0 : -p;
        }
        // The list names the buildings that explain a difference between the totals: every
        // generator, and those consumers that are shed or closed. Buildings with zero power are
        // left out.
        if (p != 0.0f && (shed || closed || p < 0.0f)) {
            list += " " + building->definition->key + "(power=" + NumberText(p) +
                    " shed=" + (shed ? "1" : "0") + " closed=" + (closed ? "1" : "0") + ")";
        }
    }
    foundation::LogPrint(
        "autotest: power world demandAll=%g capacity=%g output=%g demand=%g | recomputed recDemandAll=%g "
        "recCapacity=%g recOutput=%g recDemand=%g | buildings=%d%s",
        static_cast<double>(world->power.power_use), static_cast<double>(world->power.max_power),
        static_cast<double>(world->power.current_power), static_cast<double>(world->power.power_demand),
        demand_all, capacity, output, demand, static_cast<int>(objects->buildings().size()), list.c_str());
}

// Picks out generators by the same rule as PowerState, a negative power. The word "close" closes
// them and any other word opens them; the count is of generators handled, whether or not their
// state changed.
void PowerGenerators(const std::string& word) {
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return;
    }
    int count = 0;
    for (object::Base* object : objects->buildings()) {
        building::Building* building = building::AsBuilding(object);
        if (building == nullptr || building->definition == nullptr || building->definition->power >= 0) {
            continue;
        }
        if (word == "close") {
            building->Close();
        } else {
            building->Open();
        }
        ++count;
    }
    foundation::LogPrint("autotest: power-generators %s (%d)", word.c_str(), count);
}

// Returns false for a name outside the family and for arguments of the wrong number or form, in
// which case nothing has been run. Number arguments are checked later, by the exception that
// passes through here to GuestModelCommand.
bool Handle(std::string_view name, const Args& args) {
    if (name == "desire-report") {
        DesireReport();
    } else if (name == "opinion-report") {
        OpinionReport();
    } else if (name == "opinion-helpers-report") {
        OpinionHelpersReport(args);
    } else if (name == "opinion-helpers") {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
            return false;
        }
        SetModelChecksEnabled(args[0] == "on");
    } else if (name == "desire-dump") {
        DesireDump(args);
    } else if (name == "weather-insert") {
        if (args.size() < 2) {
            return false;
        }
        WeatherInsert(args);
    } else if (name == "power-state") {
        PowerState();
    } else if (name == "power-generators") {
        if (args.size() != 1) {
            return false;
        }
        PowerGenerators(args[0]);
    } else if (name == "weather-state") {
        WeatherState();
    } else if (name == "opinion-helpers-force") {
        // Without arguments this runs the scenario on the first guest alone: first 0, count 1.
        ForceGuests(IntArg(args, 0, 0), IntArg(args, 1, 1));
    } else if (name == "guest-queue-probe") {
        RunGuestQueueProbe();
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool GuestModelCommand(std::string_view name, const std::vector<std::string>& args) {
    try {
        return Handle(name, args);
    } catch (const InvalidArguments&) {
        // Still returns true, since the command was recognised and has logged its failure. The
        // name is copied into a std::string because a string_view need not end in the null that %s
        // relies on.
        foundation::LogPrint("autotest: FAILED %s invalid arguments", std::string(name).c_str());
        return true;
    }
}

}  // namespace tdm::test::model
