// The manager reports and fixtures, and the start-up power check.
#include "harness/world/ManagerReports.h"

#include <optional>
#include <vector>

#include "building/Building.h"
#include "building/Scenery.h"
#include "content/BuildingDefinition.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "harness/world/ArgumentReaders.h"
#include "harness/world/WorldCommand.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/ManagerGui.h"
#include "world/managers/RepairManager.h"

namespace tdm::test {

namespace reports {

using Args = std::vector<std::string>;

// Logs the state of the world's cleaning, feedback and repair managers, fills them with repeatable
// patterns of work, and checks whether a new building shuts down for lack of power. The three pair
// handlers go through ReportPair, which runs either the report or the fixture of one manager.
// Reports count objects through one tally marked by ServiceMarks, while fixtures pick their
// objects through ObjectsOfCleaningKind, SceneryObjects or the manager's building list. The power
// check stands apart: StartupPower spawns a building, runs its start-up step and compares the
// result with ExpectStartupShed.
constexpr std::uint8_t kSceneryClass = 1;
constexpr std::uint8_t kMechanicClass = 8;
constexpr std::uint8_t kCleanerClass = 11;
// Job kinds given to RepairManager::AddJob by RepairFixture: inspection and breakdown for
// buildings, scenery repair for scenery.
constexpr std::int32_t kInspection = 0;
constexpr std::int32_t kSceneryRepair = 1;
constexpr std::int32_t kBreakdown = 2;
constexpr std::int32_t kFeedbackValue = 5;

void LogInvalid(std::string_view name) {
    // A string_view need not end in a zero, which %s requires, so the name is copied into a string
    // first.
    const std::string text(name);
    foundation::LogPrint("autotest: FAILED %s invalid arguments", text.c_str());
}

void LogNoWorld(std::string_view name) {
    const std::string text(name);
    foundation::LogPrint("autotest: FAILED %s: no world", text.c_str());
}

// The count argument at `index`, `fallback` when absent; nothing (logged)
// when it does not read.
std::optional<std::int32_t> CountArg(std::string_view name, const Args& args, std::size_t index,
                                     std::int32_t fallback) {
    if (index >= args.size()) {
        return fallback;
    }
    const std::optional<std::int32_t> value = ReadLenientInt(args[index]);
    if (!value) {
        LogInvalid(name);
    }
    return value;
}

// The text a script gives to tell one report line from another. The pointer reaches into args, so
// it is valid only as long as they are.
const char* Label(const Args& args) {
    return args.empty() ? "-" : args[0].c_str();
}

// A manager of the world (null without a world or without the manager).
template <typename Part>
Part* ManagerOf(Part* (world::World::*part)() const) {
    const world::World* world = game::GetWorld();
    return world != nullptr ? (world->*part)() : nullptr;
}

// The marks the reports read from the object manager's kept tally: the
// cleaning kind of each building and scenery object (litter, bin, toilet:
// mark numbers as the kinds), and waterable scenery.
constexpr std::size_t kWaterableMark = 3;

bool IsSceneryOfOthers(const object::Base& object, object::ObjectList list) {
    return list == object::ObjectList::kOthers && object.type == kSceneryClass;
}

// Builds the bit set for one object, with bit n standing for mark n. A waterable scenery object of
// cleaning kind 1 gets 2 | 8 = 10 and is counted under both marks. Objects that are neither in the
// building list nor scenery among the others get 0.
object::TallyMarks ServiceMarks(const object::Base& object, object::ObjectList list) {
    object::TallyMarks marks = 0;
    if (list == object::ObjectList::kBuildings || IsSceneryOfOthers(object, list)) {
        const std::int32_t kind = world::CleaningJobKindOfObject(object);
        // A kind outside 0 to 2 must not reach the shift: a negative one would be undefined, and 3
        // would set the waterable mark.
        if (kind >= 0 && kind < static_cast<std::int32_t>(kWaterableMark)) {
            marks |= static_cast<object::TallyMarks>(1u << static_cast<unsigned>(kind));
        }
    }
    if (IsSceneryOfOthers(object, list)) {
        const building::Scenery* item = building::AsScenery(&object);
        if (item != nullptr && item->definition != nullptr && item->definition->water != 0) {
            marks |= static_cast<object::TallyMarks>(1u << kWaterableMark);
        }
    }
    return marks;
}

std::int32_t Counted(std::uint32_t count) {
    return static_cast<std::int32_t>(count);
}

std::int32_t OfCleaningKind(const object::ObjectTally& tally, std::int32_t kind) {
    return Counted(tally.Marked(static_cast<std::size_t>(kind)));
}

std::int32_t OthersOfClass(const object::ObjectTally& tally, std::uint8_t class_id) {
    return Counted(tally.OfClass(object::ObjectList::kOthers, class_id));
}

// ---- "startup-power".

void StartupPower(const Args& args) {
    world::World* world = game::GetWorld();
    if (world == nullptr) {
        foundation::LogPrint("autotest: FAILED startup-power requires a world");
        return;
    }
    std::optional<float> totals[3];
    if (args.size() >= 6) {
        for (std::size_t i = 0; i < 3; ++i) {
            totals[i] = ReadLenientFloat(args[3 + i]);
        }
    }
    const std::optional<std::int32_t> y = ReadLenientInt(args[2]);
    const std::optional<std::int32_t> x = ReadLenientInt(args[1]);
    // Everything is read and checked before the world is touched, so a bad argument leaves the
    // power totals as they were and spawns nothing.
    if (!x || !y || (args.size() >= 6 && (!totals[0] || !totals[1] || !totals[2]))) {
        LogInvalid("startup-power");
        return;
    }
    if (args.size() >= 6) {
        world->SetPowerTotals(*totals[0], *totals[1], *totals[2]);
    }
    // The totals are taken before the building is spawned, so the expectation rests on the power
    // state without it, whatever spawning does to them.
    const float use = world->power.power_use;
    const float max = world->power.max_power;
    const float output = world->power.current_power;
    object::Base* object = SpawnBuilding(args[0], *x, *y, 0);
    building::Building* building = object != nullptr ? building::AsBuilding(object) : nullptr;
    if (building == nullptr) {
        return;
    }
    const std::int32_t power = building->definition->power;
    building->RunStartupExit();
    const bool expected = ExpectStartupShed(args[0], power, use, max, output);
    const bool shed = building->closed_for_power;
    const bool closed = building->open_status != building::kOpen;
    // The shed flag must match the expectation, and a shed building must also not be open. With
    // shed=1 expected, shed=1 and closed=0 is FAILED; with shed=0 expected, closed makes no
    // difference.
    const bool pass = shed == expected && (!shed || closed);
    foundation::LogPrint(
        "autotest: %s startup-power %s id=%d power=%d demandAll=%g installed=%g output=%g -> shed=%d "
        "closed=%d "
        "expected-shed=%d",
        pass ? "PASS" : "FAILED", args[0].c_str(), building->id, power, static_cast<double>(use),
        static_cast<double>(max), static_cast<double>(output), shed ? 1 : 0, closed ? 1 : 0,
        expected ? 1 : 0);
}

// ---- Cleaning.

void CleaningReport(const Args& args) {
    object::Manager* manager = game::GetObjectManager();
    const world::CleaningManager* cleaning = ManagerOf(&world::World::cleaning);
    if (game::GetWorld() == nullptr || manager == nullptr || cleaning == nullptr) {
        LogNoWorld("cleaning-report");
        return;
    }
    // One tally supplies the cleaner count by class and the litter, bin and toilet counts by mark.
    // The job counts come from the cleaning manager itself, so the two can differ.
    const object::ObjectTally& tally = manager->Tally(&ServiceMarks);
    foundation::LogPrint(
        "autotest: cleaning-report %s cleaners=%d litter=%d bins=%d toilets=%d pending=%d active=%d "
        "active_count=%d",
        Label(args), OthersOfClass(tally, kCleanerClass),
        OfCleaningKind(tally, world::cleaning_kind::kLitter),
        OfCleaningKind(tally, world::cleaning_kind::kBin),
        OfCleaningKind(tally, world::cleaning_kind::kToilet),
        static_cast<std::int32_t>(cleaning->jobs.size()),
        static_cast<std::int32_t>(cleaning->active_jobs.size()), cleaning->active_count);
}

// Queues up to n objects of each cleaning kind, six by default, so at most 18 in that case. A kind
// with fewer objects gives what it has, and a count of zero or less queues nothing.
void CleaningFixture(const Args& args) {
    world::CleaningManager* cleaning = ManagerOf(&world::World::cleaning);
    if (game::GetWorld() == nullptr || game::GetObjectManager() == nullptr || cleaning == nullptr) {
        LogNoWorld("cleaning-fixture");
        return;
    }
    const std::optional<std::int32_t> n = CountArg("cleaning-fixture", args, 0, 6);
    if (!n) {
        return;
    }
    std::int32_t queued = 0;
    for (const std::int32_t kind :
         {world::cleaning_kind::kBin, world::cleaning_kind::kLitter, world::cleaning_kind::kToilet}) {
        const std::vector<object::Base*> objects = ObjectsOfCleaningKind(kind);
        for (std::int32_t p = 0; p < *n && p < static_cast<std::int32_t>(objects.size()); ++p) {
            const std::int32_t id = objects[static_cast<std::size_t>(p)]->id;
            // Cycles through a normal job, normal then urgent, and urgent then normal, so the
            // manager meets the same id twice in both orders. With six objects of a kind, each
            // pattern comes up twice.
            switch (p % 3) {
                case 0:
                    cleaning->AddJob(id);
                    break;
                case 1:
                    cleaning->AddJob(id);
                    cleaning->AddUrgentJob(id);
                    break;
                default:
                    cleaning->AddUrgentJob(id);
                    cleaning->AddJob(id);
                    break;
            }
            // Counts objects, not calls: an object given both a normal and an urgent job adds one.
            // It therefore need not equal the pending number logged beside it.
            ++queued;
        }
    }
    foundation::LogPrint("autotest: cleaning-fixture queued=%d pending=%d", queued,
                         static_cast<std::int32_t>(cleaning->jobs.size()));
}

// ---- Feedback.

void FeedbackReport(const Args& args) {
    const world::FeedbackManager* feedback = ManagerOf(&world::World::feedback);
    if (game::GetWorld() == nullptr || feedback == nullptr) {
        LogNoWorld("feedback-report");
        return;
    }
    foundation::LogPrint("autotest: feedback-report %s pending=%d history=%d suppressed=%d last_review=%.3f",
                         Label(args), static_cast<std::int32_t>(feedback->pending.size()),
                         static_cast<std::int32_t>(feedback->history.size()),
                         static_cast<std::int32_t>(feedback->suppressed_count),
                         static_cast<double>(feedback->last_missed_desires_check));
}

// Adds n messages, 20 by default, alternating between keys and plain text. The log line gives the
// number of calls made next to the list sizes, which shows how many the manager kept in each list.
void FeedbackFixture(const Args& args) {
    world::FeedbackManager* feedback = ManagerOf(&world::World::feedback);
    if (game::GetWorld() == nullptr || feedback == nullptr) {
        LogNoWorld("feedback-fixture");
        return;
    }
    const std::optional<std::int32_t> n = CountArg("feedback-fixture", args, 0, 20);
    if (!n) {
        return;
    }
    world::ManagerGui* gui = world::GetManagerGui();
    for (std::int32_t i = 0; i < *n; ++i) {
        // Dismisses the new message once, halfway through: before message 10 of 20, counted from
        // 0. With n = 1 the half is 0, so it happens before the only message.
        if (gui != nullptr && i == *n / 2) {
            gui->DismissNewMessage();
        }
        if (i % 2 != 0) {
            feedback->AddText(u"The pump is broken", i, kFeedbackValue);
        } else {
            const char* key = i % 4 == 0 ? "FEEDBACK_NO_CLEANERS" : "FEEDBACK_SHOWER";
            // Even steps switch between the two keys, and every step divisible by three passes -2
            // in place of its number. Step 4 adds FEEDBACK_NO_CLEANERS with 4, step 6 adds
            // FEEDBACK_SHOWER with -2.
            feedback->AddKey(key, i % 3 == 0 ? -2 : i, kFeedbackValue);
        }
    }
    foundation::LogPrint("autotest: feedback-fixture added=%d pending=%d history=%d", *n,
                         static_cast<std::int32_t>(feedback->pending.size()),
                         static_cast<std::int32_t>(feedback->history.size()));
}

// ---- Repair.

void RepairReport(const Args& args) {
    object::Manager* manager = game::GetObjectManager();
    const world::RepairManager* repair = ManagerOf(&world::World::repair);
    if (game::GetWorld() == nullptr || manager == nullptr || repair == nullptr) {
        LogNoWorld("repair-report");
        return;
    }
    const object::ObjectTally& tally = manager->Tally(&ServiceMarks);
    foundation::LogPrint(
        "autotest: repair-report %s mechanics=%d cleaners=%d scenery=%d waterable=%d pending_building=%d "
        "pending_scenery=%d active=%d",
        Label(args), OthersOfClass(tally, kMechanicClass), OthersOfClass(tally, kCleanerClass),
        OthersOfClass(tally, kSceneryClass), Counted(tally.Marked(kWaterableMark)),
        static_cast<std::int32_t>(repair->building_jobs.size()),
        static_cast<std::int32_t>(repair->scenery_jobs.size()),
        static_cast<std::int32_t>(repair->active_jobs.size()));
}

// Takes a building count and a scenery count, six each by default, and stops at the end of
// whichever list is shorter than its count.
void RepairFixture(const Args& args) {
    const object::Manager* manager = game::GetObjectManager();
    world::RepairManager* repair = ManagerOf(&world::World::repair);
    if (game::GetWorld() == nullptr || manager == nullptr || repair == nullptr) {
        LogNoWorld("repair-fixture");
        return;
    }
    const std::optional<std::int32_t> b = CountArg("repair-fixture", args, 0, 6);
    // The second count is read only if the first did, so two bad arguments still give one failure
    // line.
    const std::optional<std::int32_t> s = b ? CountArg("repair-fixture", args, 1, 6) : std::nullopt;
    if (!b || !s) {
        return;
    }
    std::int32_t queued = 0;
    const std::vector<object::Base*> buildings = manager->buildings();
    for (std::int32_t i = 0; i < *b && i < static_cast<std::int32_t>(buildings.size()); ++i) {
        const std::int32_t id = buildings[static_cast<std::size_t>(i)]->id;
        // The remainders mix the cases. For the first six buildings: 0 and 3 get an inspection, 1
        // and 4 the same breakdown twice, 2 a breakdown followed by an urgent job, and 5 a single
        // breakdown.
        repair->AddJob(id, i % 3 == 0 ? kInspection : kBreakdown);
        if (i % 3 == 1) {
            repair->AddJob(id, kBreakdown);
        }
        if (i % 4 == 2) {
            repair->AddUrgentJob(id);
        }
        ++queued;
    }
    const std::vector<object::Base*> scenery = SceneryObjects();
    for (std::int32_t j = 0; j < *s && j < static_cast<std::int32_t>(scenery.size()); ++j) {
        const std::int32_t id = scenery[static_cast<std::size_t>(j)]->id;
        // Scenery alternates: even positions get a normal repair job and odd ones an urgent job,
        // never both.
        if (j % 2 != 0) {
            repair->AddUrgentJob(id);
        } else {
            repair->AddJob(id, kSceneryRepair);
        }
        ++queued;
    }
    foundation::LogPrint("autotest: repair-fixture queued=%d pending_building=%d pending_scenery=%d", queued,
                         static_cast<std::int32_t>(repair->building_jobs.size()),
                         static_cast<std::int32_t>(repair->scenery_jobs.size()));
}

// A handler of a report and its fixture.
bool ReportPair(std::string_view name, const Args& args, std::string_view report_name,
                void (*report)(const Args&), std::string_view fixture_name, void (*fixture)(const Args&)) {
    if (name == report_name) {
        report(args);
        return true;
    }
    if (name == fixture_name) {
        fixture(args);
        return true;
    }
    return false;
}

}  // namespace reports

bool ExpectStartupShed(std::string_view name, std::int32_t power, float use, float max, float output) {
    // A building sheds when it needs at least 1 power and use is above output. With use 120 and
    // output 100, a building of power 5 sheds, and one of power 0 does not. HANDYMAN is the
    // exception: it stays on if the maximum exceeds the output, say 150 against 100. Equal use and
    // output does not shed.
    return use > output && !(name == "HANDYMAN" && max > output) && power >= 1;
}

// Lists buildings first, then scenery, in the manager's order, so taking the first n favours
// buildings. Null entries are skipped, and without a manager the list is empty.
std::vector<object::Base*> ObjectsOfCleaningKind(std::int32_t kind) {
    std::vector<object::Base*> out;
    const object::Manager* manager = game::GetObjectManager();
    if (manager == nullptr) {
        return out;
    }
    for (object::Base* building : manager->buildings()) {
        if (building != nullptr && world::CleaningJobKindOfObject(*building) == kind) {
            out.push_back(building);
        }
    }
    for (object::Base* object : manager->others()) {
        if (object != nullptr && object->type == reports::kSceneryClass &&
            world::CleaningJobKindOfObject(*object) == kind) {
            out.push_back(object);
        }
    }
    return out;
}

// Scenery shares the others list with further classes, such as the staff counted there by the
// reports, so it is picked out by type.
std::vector<object::Base*> SceneryObjects() {
    std::vector<object::Base*> out;
    if (const object::Manager* manager = game::GetObjectManager()) {
        for (object::Base* object : manager->others()) {
            if (object != nullptr && object->type == reports::kSceneryClass) {
                out.push_back(object);
            }
        }
    }
    return out;
}

bool StartupPowerCommand(std::string_view name, const std::vector<std::string>& args) {
    // Unlike the three handlers below, this one also returns false for its own name when fewer
    // than three arguments come with it. StartupPower relies on that, as it reads args[0] to
    // args[2] without a check.
    if (name != "startup-power" || args.size() < 3) {
        return false;
    }
    reports::StartupPower(args);
    return true;
}

bool CleaningReportCommand(std::string_view name, const std::vector<std::string>& args) {
    return reports::ReportPair(name, args, "cleaning-report", &reports::CleaningReport, "cleaning-fixture",
                               &reports::CleaningFixture);
}

bool FeedbackReportCommand(std::string_view name, const std::vector<std::string>& args) {
    return reports::ReportPair(name, args, "feedback-report", &reports::FeedbackReport, "feedback-fixture",
                               &reports::FeedbackFixture);
}

bool RepairReportCommand(std::string_view name, const std::vector<std::string>& args) {
    return reports::ReportPair(name, args, "repair-report", &reports::RepairReport, "repair-fixture",
                               &reports::RepairFixture);
}

}  // namespace tdm::test
