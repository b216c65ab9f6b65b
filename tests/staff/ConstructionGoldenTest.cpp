// Two game days of the headless s1 world from seed 1 with the construction
// manager at work: three builders of a builders' yard, a stand-in for their
// object script (it takes the manager's orders, walks each builder to its
// work point at once and works there every frame, and when its site is done
// leaves it and asks for a new share-out), three sites placed one
// after the other and the first one pulled down once it stands. Prints the
// messages to the builders as they come, each game second the sites' states,
// progress and builder counts, each game hour the roster, and at the end of
// each day the grid tiles that differ from the start; equal to
// tests/golden/construction_s1.txt (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "context/GameContext.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/WorldDump.h"

namespace tdm::staff {
namespace {

using testing::HeldMessages;
using testing::StaffWorld;
using world::testing::Real;

// Runs a small world frame by frame, plays the builders' part in it and gathers one text log that
// is compared as a whole. A frame has a fixed order: place the sites that are due, ask once for
// the pull-down, update the world, answer the messages held for the builders, move or work the
// builders, then log. The builder states carry the control: an order sets 97 or 98, arrival makes
// that 99 or 100, and a finished site gives 103. Changing the order of the steps can change the
// log.
constexpr std::int32_t kPlayer = -1;

std::string Hex(std::uint32_t value) {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

// Returns the id the site is expected to get: next_id is read before the command is posted, so the
// result names the building only if it is the next object to be numbered.
std::int32_t PlaceSite(world::World& world, const char* key, std::int32_t column, std::int32_t row) {
    world::BuildingCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, key);
    payload.column = column;
    payload.row = row;
    object::Message message;
    message.sender = kPlayer;
    message.receiver = object::kWorldId;
    message.data = object::kBuildingClass;
    const auto id = static_cast<std::int32_t>(world.objects()->next_id());
    world.PostPlaceCommand(message, &payload);
    return id;
}

// start must hold the flags row by row, because i runs on across the rows: on a grid 100 wide,
// column 3 of row 2 is start[203]. Just the flags are compared, so a tile whose height alone
// changed is not listed. With no difference the result is " grid" and a line break.
std::string GridDiff(const object::Grid& grid, const std::vector<std::uint32_t>& start) {
    std::string out = " grid";
    std::size_t i = 0;
    for (std::uint32_t row = 0; row < grid.height(); ++row) {
        for (std::uint32_t column = 0; column < grid.width(); ++column, ++i) {
            const object::GridCell& cell = grid.CellAt(column, row);
            if (cell.flags != start[i]) {
                out += ' ' + std::to_string(column) + ',' + std::to_string(row) + ':' + Hex(cell.flags) + '/' +
                       std::to_string(cell.height);
            }
        }
    }
    return out + '\n';
}

TEST(ConstructionGoldenTest, TwoGameDaysOfThreeBuildersAtThreeSites) {
    StaffWorld staff_world("s1", 1);
    building::InstallBuildingClass();
    world::World& w = staff_world.world();
    w.ReplacePart(world::kPartConstruction, static_cast<world::WorldConstructionManager*>(new ConstructionManager()));
    ASSERT_TRUE(ConstructionManager::Install());
    ConstructionManager& manager = *ConstructionManager::Get();
    object::Grid& grid = *game::GameContext::Get().grid;
    // The snapshot is taken before the yard and the sites exist, in the row order in which
    // GridDiff reads it back.
    std::vector<std::uint32_t> start;
    for (std::uint32_t row = 0; row < grid.height(); ++row) {
        for (std::uint32_t column = 0; column < grid.width(); ++column) {
            start.push_back(grid.CellAt(column, row).flags);
        }
    }

    building::Building& yard = staff_world.MakeBuilding("builders_yard");
    const object::WorldPoint yard_at = grid.TileCentrePoint(62, 70);
    yard.SetPosition(yard_at.x, yard_at.y, 0.0f);
    // A closed home takes its builders out of the available ones, so the yard has to be open.
    yard.open_status = building::kOpen;
    std::vector<Builder*> builders;
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        auto* builder = dynamic_cast<Builder*>(
            staff_world.Hire(kBuilderClass, "builder", yard_at.x, yard_at.y, 0.0f, yard.id, slot));
        ASSERT_NE(builder, nullptr);
        builders.push_back(builder);
    }
    const auto builder_of = [&](std::int32_t id) -> Builder* {
        for (Builder* builder : builders) {
            if (builder->id == id) {
                return builder;
            }
        }
        return nullptr;
    };

    struct Site {
        const char* key;
        std::int32_t column;
        std::int32_t row;
        float placed_at;
        // Stays -1 until the site is placed, which also keeps it from being placed twice.
        std::int32_t id = -1;
    };
    Site sites[] = {{"site_works", 60, 60, 5.0f}, {"site_plain", 56, 66, 60.0f}, {"site_works", 67, 63, 120.0f}};
    bool demolition_asked = false;

    const float origin = w.clock.game_time;
    const float day = static_cast<float>(w.day_length);
    std::string dump;
    std::int64_t last_second = -1;
    std::int64_t last_hour = -1;
    std::int32_t last_day = w.clock.game_day;
    while (w.clock.game_time - origin < 2.0f * day) {
        const float now = w.clock.game_time - origin;
        for (Site& site : sites) {
            if (site.id < 0 && now >= site.placed_at) {
                site.id = PlaceSite(w, site.key, site.column, site.row);
                dump += Real(now) + " placed " + site.key + " " + std::to_string(site.id) + "\n";
            }
        }
        object::Manager& objects = staff_world.objects();
        // Looked up by id in each frame, since the building may not exist yet or may be gone after
        // the demolition.
        const building::Building* works =
            sites[0].id >= 0 ? building::AsBuilding(objects.FindById(sites[0].id)) : nullptr;
        // State 0 alone is not enough: the site stands when its job is gone too, as finishing a
        // construction removes the job. The flag keeps the order from being posted again in later
        // frames.
        if (!demolition_asked && works != nullptr && works->state == 0 && manager.FindJob(works->id) == nullptr) {
            object::Message pull_down;
            pull_down.sender = kPlayer;
            pull_down.receiver = works->id;
            pull_down.type = object::kChangeState;
            pull_down.data = 2;
            w.messages()->Post(pull_down);
            demolition_asked = true;
            dump += Real(now) + " pull down " + std::to_string(works->id) + "\n";
        }

        w.Update();

        // The stand-in of the builders' script.
        std::vector<testing::HeldMessage> held;
        // The swap empties the shared list before the loop, so each message is answered once, and
        // one held while the answers run waits for the next frame instead of changing the list
        // being walked.
        held.swap(HeldMessages());
        bool share_out = false;
        for (const testing::HeldMessage& message : held) {
            Builder* builder = builder_of(message.message.receiver);
            if (builder == nullptr) {
                continue;
            }
            const object::Message& m = message.message;
            switch (m.type) {
                case object::kChangeState:
                    builder->SetState(static_cast<std::uint32_t>(m.data));
                    builder->OnEnterState(static_cast<std::uint32_t>(m.data));
                    if (m.data == 1) {
                        builder->SetState(103);
                    }
                    break;
                case 40:
                case 46:
                    builder->ReceiveMessage(m);
                    // 97 and 98 mean that an order was taken but the builder is not at its work
                    // point yet; two states keep the orders 40 and 46 apart until the loop below
                    // adds 2.
                    builder->SetState(m.type == 40 ? 97 : 98);
                    break;
                case 95:
                    // The site is done: the builder leaves its job and asks
                    // for a new share-out (script functions 102 and 103).
                    manager.ReleaseBuilder(builder->id);
                    builder->SetState(103);
                    // The share-out waits until the loop is through, so one run sees all builders
                    // released in this frame rather than some still tied to the finished job.
                    share_out = true;
                    break;
                default:
                    // Skips the log line as well, so message types not handled here leave no trace
                    // in the golden text.
                    continue;
            }
            dump += Real(w.clock.game_time - origin) + " to " + std::to_string(m.receiver) + " " +
                    std::to_string(m.type) + "/" + std::to_string(m.data) + " state " +
                    std::to_string(builder->state) + "\n";
        }
        if (share_out) {
            manager.AssignBuilders();
        }
        for (Builder* builder : builders) {
            const std::int32_t site = builder->destination_object;
            if (builder->state == 97 || builder->state == 98) {
                // The point is asked for with the builder's old position, so before SetPosition.
                // The builder arrives in the same frame, 97 becoming 99 or 98 becoming 100, and
                // the else-if makes its work start one frame later.
                const object::WorldPoint at = manager.GetWorkPoint(site, builder->number, builder->pos);
                builder->SetPosition(at.x, at.y, at.z);
                builder->SetState(builder->state + 2);
                dump += Real(w.clock.game_time - origin) + " " + std::to_string(builder->id) + " at " + Real(at.x) +
                        " " + Real(at.y) + " facing " +
                        std::to_string(manager.GetWorkPointDirection(site, builder->number)) + "\n";
            } else if (builder->state == 99 || builder->state == 100) {
                // One call is one builder's time step: three builders on a site advance it three
                // times in a frame.
                manager.AdvanceWork(site);
            }
        }

        const float elapsed = w.clock.game_time - origin;
        const auto second = static_cast<std::int64_t>(std::floor(elapsed));
        // Starting from -1, the first frame logs a line too. If a frame spans several seconds,
        // just the latest is logged.
        if (second != last_second) {
            last_second = second;
            std::string line = std::to_string(second);
            for (const Site& site : sites) {
                const building::Building* building =
                    site.id >= 0 ? building::AsBuilding(objects.FindById(site.id)) : nullptr;
                if (building == nullptr) {
                    line += " -";
                    continue;
                }
                // An entry reads state, colon, then "none" or c (construction) or d (demolition)
                // with the progress, x and the builder count. So 0:none is a standing building
                // without a job.
                const ConstructionJob* job = manager.FindJob(site.id);
                line += " " + std::to_string(building->state) + ":" +
                        (job == nullptr ? std::string("none")
                                        : (job->under_construction ? "c" : "d") +
                                              Real(job->under_construction ? manager.GetConstructionProgress(site.id)
                                                                           : manager.GetDemolitionProgress(site.id)) +
                                              "x" + std::to_string(job->builders));
            }
            dump += line + " constructions " + std::to_string(manager.constructions) + "\n";
        }
        // Scales the day to 24 hours: with a day of 240 seconds, 25 seconds elapsed give 2.5, so
        // hour 2.
        const auto hour = static_cast<std::int64_t>(std::floor(elapsed * 24.0f / day));
        if (hour != last_hour) {
            last_hour = hour;
            dump += "hour " + std::to_string(hour) + " roster";
            // An entry reads staff:status/building, with m for a manual assignment: 12:0/30m is
            // builder 12 with status 0, sent by hand to building 30.
            for (std::int32_t i = 0; i < manager.builder_count; ++i) {
                const BuilderEntry& entry = manager.builders[static_cast<std::size_t>(i)];
                dump += " " + std::to_string(entry.staff) + ":" + std::to_string(entry.status) + "/" +
                        std::to_string(entry.building) + (entry.manual ? "m" : "");
            }
            dump += "\n";
        }
        // Follows the world's own day number and not the elapsed time, so the line comes when the
        // clock turns the day.
        if (w.clock.game_day != last_day) {
            last_day = w.clock.game_day;
            dump += "day " + std::to_string(last_day) + "\n" + GridDiff(grid, start);
        }
    }
    dump += "end\n" + GridDiff(grid, start);
    ConstructionManager::Uninstall();

    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/construction_s1.txt";
    // The rewrite comes before the comparison, so a run with the variable set compares the text
    // with itself and cannot show a change.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::staff
