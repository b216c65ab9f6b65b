// The gameplay command and query commands.
#include "harness/world/GameplayQueries.h"

#include <array>
#include <cstdio>

#include "building/Building.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "context/commands/CommandText.h"
#include "foundation/AsciiCase.h"
#include "foundation/Log.h"
#include "harness/world/ArgumentReaders.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "staff/Staff.h"
#include "staff/StaffKinds.h"
#include "ui/placement/PlacementOperations.h"
#include "world/World.h"

namespace tdm::test {

namespace queries {

using Args = std::vector<std::string>;

// Answers a script's text commands about the running game through log lines.
// GameplayCommandCommands finds the name in kQueries and passes the arguments to that row's
// handler, which reads the world or object manager afresh, so no state is kept here between calls.
// Command is the one handler that asks for a change: it parses the joined arguments and pushes the
// result on the command queue, whose counters CommandReport prints. The ids ObjectFind logs are
// what ObjectReport takes, and PlaceFind puts the placement code's own tests to the tiles, so its
// answer follows the rules that code applies.
constexpr std::uint8_t kScenery = 1;
constexpr std::uint8_t kBuilding = 2;
// Both bounds are inclusive. ObjectReport adds staff fields for types in this range, so it has to
// keep covering the class ids listed in kFindStaff.
constexpr std::uint8_t kFirstStaff = 7;
constexpr std::uint8_t kLastStaff = 12;
// Both masks hold several bits, and TileReport wants the whole mask present, not just one bit of
// it.
constexpr std::uint32_t kGrassFlags = 0x7000u;
constexpr std::uint32_t kPathFlags = 0x10000080u;
// The room includes the terminating zero, so a report holds at most 511 characters.
constexpr std::size_t kReportRoom = 512;

constexpr std::array<FindStaffRow, 6> kFindStaff{{
    {"Lifeguard", 7},
    {"Mechanic", 8},
    {"Rep", 9},
    {"Builder", 10},
    {"Cleaner", 11},
    {"SecurityGuard", 12},
}};

// The object-report text: appended pieces, cut where the room ends.
class ReportText {
public:
    // Appends one formatted piece. The values go straight to snprintf, so their types must match
    // the format, which is why callers cast floats to double and flags to int.
    template <typename... Values>
    void Add(const char* format, Values... values) {
        // At 511 used characters only the terminator's place is left, so later pieces are dropped
        // whole.
        if (used_ >= kReportRoom - 1) {
            return;
        }
        const int wrote = std::snprintf(text_.data() + used_, kReportRoom - used_, format, values...);
        if (wrote > 0) {
            // snprintf returns the length the piece would have had, not what fitted, so the sum is
            // capped. With 500 used and a piece of 30, 11 characters are written, wrote is 30, and
            // used_ becomes 511 instead of 530, which would put the next write past the array.
            used_ = std::min(kReportRoom - 1, used_ + static_cast<std::size_t>(wrote));
        }
    }
    const char* c_str() const { return text_.data(); }

private:
    // Zeroed at the start, so c_str() gives a valid empty string even before the first Add.
    std::array<char, kReportRoom> text_{};
    std::size_t used_ = 0;
};

// ---- "command" and "command-report".

void Command(const Args& args) {
    std::string text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        text += (i == 0 ? "" : " ") + args[i];
    }
    std::string error;
    const std::optional<game::GameCommand> command = game::ParseCommandText(text, &error);
    if (!command) {
        foundation::LogPrint("autotest: FAILED command %s: %s", text.c_str(), error.c_str());
        return;
    }
    // This line tells that the text parsed, not that the command took effect. The applied and
    // rejected counts of command-report tell that later.
    foundation::LogPrint("autotest: command %s", text.c_str());
    game::CommandQueue::Get().Push(*command);
}

void CommandReport() {
    const game::CommandQueueReport report = game::CommandQueue::Get().GetReport();
    foundation::LogPrint(
        "autotest: command-report tick=%u applied=%u rejected=%u dropped=%u pending=%u last-applied=%d "
        "in-world=%d",
        report.tick, report.applied, report.rejected, report.dropped, report.pending_count,
        report.last_applied ? 1 : 0, report.in_world ? 1 : 0);
}

// ---- "object-find".

void LogFindUsage() {
    foundation::LogPrint(
        "autotest: FAILED object-find (needs a world and `building|scenery <KEY> [n]`, `staff <Class> [n]` "
        "or "
        "`guest * [n]`)");
}

// Gathers the candidates of one kind and logs the id at a zero-based position together with the
// full count. A position past the end is an answer, not a failure: `staff Mechanic 2` with two
// mechanics logs id=-1 count=2. At least two arguments are required for every kind, so guest needs
// a placeholder such as `*`, whose text is not looked at.
void ObjectFind(const Args& args) {
    const object::Manager* manager = game::GetObjectManager();
    if (manager == nullptr || args.size() < 2 || args.size() > 3) {
        LogFindUsage();
        return;
    }
    const std::uint32_t n = args.size() == 3 ? ReadUnsigned32(args[2]) : 0;
    const std::string& kind = args[0];
    std::vector<object::Base*> candidates;
    if (kind == "staff") {
        const FindStaffRow* row = nullptr;
        for (const FindStaffRow& entry : kFindStaff) {
            if (entry.name == args[1]) {
                row = &entry;
            }
        }
        if (row == nullptr) {
            foundation::LogPrint("autotest: FAILED object-find unrecognized staff class %s", args[1].c_str());
            return;
        }
        candidates = manager->GetObjectsOfType(row->class_id);
    } else if (kind == "guest") {
        candidates = manager->guests();
    } else if (kind == "building" || kind == "scenery") {
        const std::uint8_t wanted = kind == "building" ? kBuilding : kScenery;
        // The lookup goes by name alone, so the type test keeps scenery out of a building search
        // and the other way round. The position then counts just the objects that passed.
        for (object::Base* object : manager->GetObjectsNamed(args[1].c_str())) {
            if (object->type == wanted) {
                candidates.push_back(object);
            }
        }
    } else {
        foundation::LogPrint("autotest: FAILED object-find kind %s (building, scenery, staff or guest)",
                             kind.c_str());
        return;
    }
    const long long id = n < candidates.size() ? candidates[n]->id : -1;
    foundation::LogPrint("autotest: object-find id=%lld count=%u", id,
                         static_cast<std::uint32_t>(candidates.size()));
}

// ---- "place-find".

void LogPlaceUsage() {
    foundation::LogPrint(
        "autotest: FAILED place-find (needs a world and `building|scenery <KEY> [dir]`, `surface <KEY>` or "
        "`dozer`)");
}

// The first tile, row by row, that passes the test.
template <typename Test>
void FindPlace(const object::Grid& grid, Test passes) {
    for (std::uint32_t y = 0; y < grid.height(); ++y) {
        for (std::uint32_t x = 0; x < grid.width(); ++x) {
            if (passes(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))) {
                foundation::LogPrint("autotest: place-find found=1 x=%u y=%u", x, y);
                return;
            }
        }
    }
    foundation::LogPrint("autotest: place-find found=0 x=-1 y=-1");
}

// Chooses the search by the kind and the exact number of arguments. A known kind with the wrong
// count, such as `dozer` with a key, matches no branch and ends at the usage line.
void PlaceFind(const Args& args) {
    const world::World* world = game::GetWorld();
    const content::WorldParams* params = content::WorldParams::Get();
    const object::Grid* grid = world != nullptr ? world->grid() : nullptr;
    if (params == nullptr || grid == nullptr || args.empty()) {
        LogPlaceUsage();
        return;
    }
    const std::string& kind = args[0];
    if (kind == "dozer" && args.size() == 1) {
        FindPlace(*grid, [&](std::int32_t x, std::int32_t y) { return ui::DozerCanRemoveAt(*world, x, y); });
        return;
    }
    if (kind == "surface" && args.size() == 2) {
        const content::SceneryDefinition* surface = nullptr;
        for (const content::SceneryDefinition& entry : params->scenery) {
            // The category is tested along with the key, so the key of scenery outside the Paths
            // category ends in the failure line below. The first match is taken here, while the
            // building and scenery searches further down run on and keep the last.
            if (entry.category == static_cast<std::int32_t>(content::SceneryCategory::Paths) &&
                foundation::EqualsIgnoringAsciiCase(entry.key, args[1])) {
                surface = &entry;
                break;
            }
        }
        if (surface == nullptr) {
            foundation::LogPrint("autotest: FAILED place-find surface %s is not a path or grass",
                                 args[1].c_str());
            return;
        }
        FindPlace(*grid,
                  [&](std::int32_t x, std::int32_t y) { return ui::CanTakeSurface(*world, *surface, x, y); });
        return;
    }
    if ((kind == "building" || kind == "scenery") && (args.size() == 2 || args.size() == 3)) {
        // A direction that is absent or does not read becomes 0, with no failure line.
        const std::int32_t dir = args.size() == 3 ? ReadLenientInt(args[2]).value_or(0) : 0;
        if (kind == "building") {
            const content::BuildingDefinition* found = nullptr;
            for (const content::BuildingDefinition& entry : params->buildings) {
                if (foundation::EqualsIgnoringAsciiCase(entry.key, args[1])) {
                    found = &entry;
                }
            }
            // A definition without a positive width and height has no footprint to place, so it is
            // reported like an unknown key.
            if (found == nullptr || found->width <= 0 || found->height <= 0) {
                foundation::LogPrint("autotest: FAILED place-find unrecognized building %s", args[1].c_str());
                return;
            }
            // The same first tile as testing CanPlaceBuildingAt row by row.
            std::int32_t x = -1;
            std::int32_t y = -1;
            if (ui::FindBuildingPlaceFor(*world, *found, dir, x, y)) {
                foundation::LogPrint("autotest: place-find found=1 x=%u y=%u", static_cast<std::uint32_t>(x),
                                     static_cast<std::uint32_t>(y));
            } else {
                foundation::LogPrint("autotest: place-find found=0 x=-1 y=-1");
            }
            return;
        }
        const content::SceneryDefinition* found = nullptr;
        for (const content::SceneryDefinition& entry : params->scenery) {
            if (foundation::EqualsIgnoringAsciiCase(entry.key, args[1])) {
                found = &entry;
            }
        }
        if (found == nullptr) {
            foundation::LogPrint("autotest: FAILED place-find unrecognized scenery %s", args[1].c_str());
            return;
        }
        FindPlace(*grid, [&](std::int32_t x, std::int32_t y) {
            return ui::CanPlaceSceneryAt(*world, *found, x, y, dir);
        });
        return;
    }
    LogPlaceUsage();
}

// ---- "object-report".

void AddBuildingFields(ReportText& text, const building::Building& building) {
    text.Add(
        " open=%u user-close=%d build-job=%d demolish-job=%d repair-interval=%d called-repair=%d "
        "called-clean=%d "
        "staff=%d",
        static_cast<std::uint32_t>(building.open_status), building.user_closed ? 1 : 0,
        building.HasBuildJob() ? 1 : 0, building.HasDemolishJob() ? 1 : 0, building.user_repair_interval,
        building.urgent_repairing ? 1 : 0, building.urgent_cleaning ? 1 : 0,
        building.male_staff + building.female_staff);
    for (std::size_t i = 0; i < 5; ++i) {
        text.Add(" price%zu=%g", i, static_cast<double>(building.commodity_price[i]));
    }
    text.Add(" beer=%d", building.beer);
    if (building.events != nullptr) {
        const auto& slots = building.events->slots;
        text.Add(
            " events=1 event-price0=%g event-price1=%g event-price2=%g event-id0=%d event-id1=%d "
            "event-id2=%d",
            static_cast<double>(slots[0].price), static_cast<double>(slots[1].price),
            static_cast<double>(slots[2].price), slots[0].event_id, slots[1].event_id, slots[2].event_id);
    }
}

// Appends the fields common to staff, then those of the four classes that have extra ones. The
// labels are not always the member names: direct-object prints goto_object, goto prints
// found_directing, and harshness prints the guard's tolerance.
void AddStaffFields(ReportText& text, const staff::Staff& member) {
    text.Add(" wage=%d start=%d end=%d home=%d direct=%d direct-x=%g direct-y=%g direct-object=%d goto=%d",
             member.wage, member.start_time, member.end_time, member.home, member.directed,
             static_cast<double>(member.direct_pos.x), static_cast<double>(member.direct_pos.y),
             member.goto_object, member.found_directing);
    if (const auto* cleaner = dynamic_cast<const staff::Cleaner*>(&member)) {
        text.Add(" clean-litter=%d clean-toilets=%d clean-bins=%d", cleaner->clean_litter,
                 cleaner->clean_toilets, cleaner->clean_bins);
    } else if (const auto* mechanic = dynamic_cast<const staff::Mechanic*>(&member)) {
        // Keeps the low three bits, so a jobs value of 13 (binary 1101) prints as 5.
        text.Add(" job-mask=%u", mechanic->jobs & 7u);
    } else if (const auto* rep = dynamic_cast<const staff::Rep*>(&member)) {
        text.Add(" guest-time=%g", static_cast<double>(rep->time_with_guests));
    } else if (const auto* guard = dynamic_cast<const staff::SecurityGuard*>(&member)) {
        text.Add(" harshness=%g", static_cast<double>(guard->tolerance));
    }
}

// Logs the fields every object has, then adds more by type. An id that finds nothing, or a missing
// manager, gives exists=0 and not a FAILED line, so a script can use this to see that an object is
// gone.
void ObjectReport(const Args& args) {
    if (args.size() != 1) {
        foundation::LogPrint("autotest: FAILED object-report <id>");
        return;
    }
    const object::Manager* manager = game::GetObjectManager();
    const std::uint32_t id = ReadUnsigned32(args[0]);
    object::Base* object = manager != nullptr ? manager->FindById(static_cast<std::int32_t>(id)) : nullptr;
    if (object == nullptr) {
        foundation::LogPrint("autotest: object-report exists=0");
        return;
    }
    ReportText text;
    // Nine significant digits are enough to read a float back to exactly the same value, so
    // positions can be compared between reports.
    text.Add("exists=1 id=%u type=%d state=%d waiting=%d pos-x=%.9g pos-y=%.9g",
             static_cast<std::uint32_t>(object->id), object->type, static_cast<std::int32_t>(object->state),
             object->waiting_for_death ? 1 : 0, static_cast<double>(object->pos.x),
             static_cast<double>(object->pos.y));
    if (object->type == kBuilding) {
        if (const building::Building* building = building::AsBuilding(object)) {
            AddBuildingFields(text, *building);
        }
    } else if (object->type >= kFirstStaff && object->type <= kLastStaff) {
        if (const auto* member = dynamic_cast<const staff::Staff*>(object)) {
            AddStaffFields(text, *member);
        }
    }
    foundation::LogPrint("autotest: object-report %s", text.c_str());
}

// ---- "tile-report".

void TileReport(const Args& args) {
    const world::World* world = game::GetWorld();
    const object::Grid* grid = world != nullptr ? world->grid() : nullptr;
    if (grid == nullptr || args.size() != 2) {
        foundation::LogPrint("autotest: FAILED tile-report (needs a world and `<x> <y>`)");
        return;
    }
    const std::uint32_t x = ReadUnsigned32(args[0]);
    const std::uint32_t y = ReadUnsigned32(args[1]);
    // Valid tiles run from 0 to width - 1 and height - 1. The test has to come before the flags
    // are read.
    if (x >= grid->width() || y >= grid->height()) {
        foundation::LogPrint("autotest: FAILED tile-report %u %u off the map", x, y);
        return;
    }
    const std::uint32_t flags = grid->GetTileFlags(x, y);
    // A mask counts when each of its bits is set: flags 0x3000 give grass=0 because one bit of
    // 0x7000 is missing, and 0x10007080 gives both grass=1 and path=1.
    foundation::LogPrint("autotest: tile-report flags=%u grass=%d path=%d", flags,
                         (flags & kGrassFlags) == kGrassFlags ? 1 : 0,
                         (flags & kPathFlags) == kPathFlags ? 1 : 0);
}

struct QueryRow {
    std::string_view name;
    void (*run)(const Args& args);
};

// The array size must equal the number of rows. A size left too large would add a row with an
// empty name and a null function, which an empty command name would then call. CommandReport takes
// no arguments, so a lambda fits it to the common signature.
constexpr std::array<QueryRow, 6> kQueries{{
    {"command", &Command},
    {"command-report", [](const Args&) { CommandReport(); }},
    {"object-find", &ObjectFind},
    {"place-find", &PlaceFind},
    {"object-report", &ObjectReport},
    {"tile-report", &TileReport},
}};

}  // namespace queries

std::span<const FindStaffRow> FindStaffTable() {
    // The table has static storage, so the returned span stays valid for the whole run.
    return queries::kFindStaff;
}

bool GameplayCommandCommands(std::string_view name, const std::vector<std::string>& args) {
    for (const queries::QueryRow& row : queries::kQueries) {
        if (row.name == name) {
            row.run(args);
            // True means the name was recognised. A handler that logged FAILED still ends here.
            return true;
        }
    }
    return false;
}

}  // namespace tdm::test
