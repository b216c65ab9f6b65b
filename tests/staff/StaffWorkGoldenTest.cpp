// Two game days of the headless s1 world from seed 1 with one member of each
// staff kind at work: a script stand-in sends the new day and new hour to
// every member, plays the serving and dancing messages, runs the action
// tables, directs the kinds to scripted fake guests and buildings and asks
// for the unhappiness report; each game hour prints every member's state,
// happiness, pay, hours, feedback words and newest thought, the messages
// held for the members and the player's cash, equal to
// tests/golden/staff_work_s1.txt (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "context/GameContext.h"
#include "foundation/GameRandom.h"
#include "foundation/TextConversion.h"
#include "guest/Guest.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/TileFlags.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"
#include "world/support/WorldDump.h"

namespace tdm::staff {
namespace {

using testing::StaffWorld;
using world::testing::Real;

// Gives the feedback words as hex in the order current/status/required, or "-" when the member has
// none, because the three pointers are read only after present() holds. The hex mode stays in this
// local stream, so the decimal numbers of the dump are unaffected.
std::string Words(Staff& staff) {
    const FeedbackWords words = staff.Feedback();
    if (!words.present()) {
        return "-";
    }
    std::ostringstream out;
    out << std::hex << *words.current << '/' << *words.status << '/' << *words.required;
    return out.str();
}

// The text is read up to its first NUL and turned into UTF-8 for the dump. With a message count of
// zero the slot is not read at all.
std::string Newest(const Staff& staff) {
    if (staff.feedback_messages == 0) {
        return "";
    }
    return foundation::WideToUtf8(std::u16string(staff.thoughts[0].data()));
}

// The result is passed straight to ReceiveMessage, so it skips the message handler and its holding
// hooks; the dump's held list therefore shows what was posted through the handler, not these
// inputs.
object::Message To(const Staff& member, std::int32_t type, std::int32_t data = 0) {
    object::Message message;
    message.sender = object::kWorldId;
    message.receiver = member.id;
    message.type = type;
    message.data = data;
    return message;
}

// Each hour runs in a fixed order: clock and opening hours, guest states, hour messages, one of
// six scripted cases, five ticks, then the dump. Reordering these steps or drawing extra random
// numbers can change the golden text.
TEST(StaffWorkGoldenTest, TwoGameDaysOfEachKindAtWork) {
    StaffWorld world("s1", 1);
    // Must come after the world: its constructor hooks into the sprite bank the world has
    // registered. Being destroyed first, it also puts the bank's set-up back while the bank still
    // exists.
    fakes::FakeStaffSprites sprites;
    world::World& w = world.world();
    object::Grid& grid = *game::GameContext::Get().grid;
    // Lays a repeating diagonal pattern: cell (30, 30) sums to 60 and is grass, (31, 30) to (34,
    // 30) are sand, (35, 30) is grass again. The patch covers the beach box and the tiles where
    // members, buildings and guests are placed.
    for (std::uint32_t row = 30; row < 60; ++row) {
        for (std::uint32_t column = 30; column < 60; ++column) {
            grid.CellAt(column, row).flags = (column + row) % 5 == 0 ? object::tile_flags::kGrassWord
                                                                     : object::tile_flags::kSandWord;
        }
    }
    object::GridArea beach;
    beach.tiles = {{40, 40}, {41, 41}};
    beach.x0 = 36;
    beach.y0 = 36;
    beach.x1 = 50;
    beach.y1 = 50;
    // Replaces whatever beach areas the scenario had, leaving this one.
    grid.beach_areas() = {beach};

    building::Building& bar = world.MakeBuilding("bar");
    building::Building& tower = world.MakeBuilding("lifeguard_post");
    building::Building& disco = world.MakeBuilding("disco_offset");
    building::Building& restaurant = world.MakeBuilding("restaurant");
    // All four buildings share one tile centre, one tile diagonally from where the members start.
    for (building::Building* building : {&bar, &tower, &disco, &restaurant}) {
        const object::WorldPoint at = grid.TileCentrePoint(45, 45);
        building->SetPositionXYZ(at.x, at.y, 0.0f);
    }
    const object::WorldPoint centre = grid.TileCentrePoint(44, 44);
    struct Hiring {
        std::uint8_t class_id;
        const char* key;
        std::int32_t home;
    };
    // The row order matters: members[] is indexed by it below (2 lifeguard, 4 rep, 5 guard, 6
    // barman, 7 dj, 8 chef, 9 snooty), and it is also the order of updates and of dump lines. The
    // three service staff rows share a class and differ by key and home.
    const Hiring hirings[] = {
        {kBuilderClass, "builder", bar.id},      {kCleanerClass, "cleaner", bar.id},
        {kLifeguardClass, "lifeguard", tower.id}, {kMechanicClass, "mechanic", bar.id},
        {kRepClass, "rep", bar.id},               {kSecurityGuardClass, "security", bar.id},
        {kServiceStaffClass, "barman", bar.id},   {kServiceStaffClass, "dj", disco.id},
        {kServiceStaffClass, "chef", restaurant.id}, {kSnootyStaffClass, "snooty", bar.id},
    };
    std::vector<Staff*> members;
    for (const Hiring& hiring : hirings) {
        Staff* member = world.Hire(hiring.class_id, hiring.key, centre.x, centre.y, 0.0f, hiring.home);
        // Hire gives null when the creation message is refused or does not add exactly one object;
        // stopping here keeps the later indexes valid.
        ASSERT_NE(member, nullptr) << hiring.key;
        members.push_back(member);
    }
    auto* lifeguard = dynamic_cast<Lifeguard*>(members[2]);
    auto* rep = dynamic_cast<Rep*>(members[4]);
    auto* guard = dynamic_cast<SecurityGuard*>(members[5]);
    // The fake guests: a walker, a swimmer and an offender near the rep and the guard.
    guest::InstallGuestClass();
    std::vector<guest::Guest*> guests;
    for (std::uint32_t i = 0; i < 3; ++i) {
        object::Base* made = world.objects().Create("guest_00", object::kGuestClass);
        made->SetType(object::kGuestClass);
        const object::WorldPoint at = grid.TileCentrePoint(43 + i, 44);
        made->SetPosition(at.x, at.y, 0.0f);
        guests.push_back(guest::AsGuest(made));
    }
    // Drops messages posted during the set-up, and the reseeding below makes the two days start
    // from the same random sequence however many numbers the set-up drew.
    testing::HeldMessages().clear();
    foundation::GameSrand(1);

    std::string dump;
    const std::int32_t ticks_per_hour = 5;
    for (std::int32_t day = 0; day < 2; ++day) {
        for (std::int32_t hour = 0; hour < 24; ++hour) {
            w.clock.day_time = static_cast<float>(hour);
            w.clock.game_day = day;
            // Open from 8 through 21, while the tower is open from 9 through 17, so some hours
            // have one open and the other closed.
            bar.open_status = hour >= 8 && hour < 22 ? building::kOpen : building::kClosed;
            tower.open_status = hour >= 9 && hour < 18 ? building::kOpen : building::kClosed;
            // The script stand-in: the fake guests' states for the hour.
            guests[0]->SetState(hour % 3 == 0 ? 12 : 30);
            guests[1]->SetState(hour % 4 == 1 ? 19 : 13);
            // Hours 5, 13 and 21 are also state 19 hours. The lifeguard is directed to this guest
            // at hours 1, 7, 13 and 19, and so meets state 19 without the action, state 13, state
            // 19 with it, and state 13 again.
            guests[1]->action_state = hour % 8 == 5 ? 1 : 0;
            guests[2]->SetState(13);
            // Cycles 0 to 3; at the guard's hours 1, 7, 13 and 19 it is 1, 3, 1 and 3.
            guests[2]->offence_state = static_cast<std::uint32_t>(hour % 4);
            for (Staff* member : members) {
                // Day 0 has no day before it, so this goes out once per member, at hour 0 of day 1
                // and ahead of that hour's message.
                if (day > 0 && hour == 0) {
                    member->ReceiveMessage(To(*member, 38));
                }
                member->ReceiveMessage(To(*member, 85));
            }
            // Each case comes up four times a day, and runs before the ticks so that its effects
            // show in the same hour's lines.
            switch (hour % 6) {
                case 0:
                    members[0]->DirectToObject(bar.id);
                    members[3]->DirectToObject(bar.id);
                    rep->DirectToObject(guests[0]->id);
                    break;
                case 1:
                    lifeguard->DirectToObject(guests[1]->id);
                    guard->DirectToObject(guests[2]->id);
                    members[1]->DirectToTarget(guests[0]->id);
                    break;
                case 2:
                    // The rows run in turn on the same lifeguard, so a later row sees the state
                    // left by the earlier ones.
                    for (std::int32_t row = 0; row < 5; ++row) {
                        Lifeguard::PerformAction(row, *lifeguard);
                    }
                    break;
                case 3:
                    Staff::PerformRepSecurityAction(0, *rep);
                    Staff::PerformRepSecurityAction(3, *guard);
                    Staff::PerformRepSecurityAction(4, *guard);
                    break;
                case 4:
                    members[6]->ReceiveMessage(To(*members[6], 84));
                    members[7]->ReceiveMessage(To(*members[7], 57));
                    // This case falls on hours 4, 10, 16 and 22, where hour % 3 is 1.
                    members[8]->ReceiveMessage(To(*members[8], 60, hour % 3));
                    break;
                default:
                    // Reached at hours 5, 11, 17 and 23, giving the data 1, 2, 3 and 4.
                    members[6]->ReceiveMessage(To(*members[6], 60, 1 + hour % 5));
                    members[9]->ReceiveMessage(To(*members[9], 22));
                    members[4]->DirectToPoint(centre.x + 5.0f, centre.y - 5.0f);
                    break;
            }
            for (std::int32_t tick = 0; tick < ticks_per_hour; ++tick) {
                // Splits one game hour evenly over the ticks: a day_length of 240 would give 240 /
                // 24 / 5 = 2 per tick. The cast keeps the division in floating point.
                w.clock.delta_time = static_cast<float>(w.day_length) / 24.0f / ticks_per_hour;
                for (Staff* member : members) {
                    member->Update();
                    member->ReportUnhappiness();
                }
            }
            // With no time step left over, the next hour's messages and directions run as if no
            // time passes.
            w.clock.delta_time = 0.0f;
            dump += "day " + std::to_string(day) + " hour " + std::to_string(hour) + " cash " + Real(w.player()->cash) +
                    " wages " + Real(w.finances.wages_cost_today) + " told " +
                    std::to_string(w.feedback()->history.size() + w.feedback()->pending.size()) + "\n";
            for (Staff* member : members) {
                std::ostringstream line;
                // The casts make hours_in_row and cant_do_job print as numbers; an 8-bit integer
                // streamed as it is would come out as a character.
                line << " " << member->name << " state " << member->state << " happy " << Real(member->happiness)
                     << " target " << Real(member->target_happiness) << " rate " << Real(member->happiness_rate)
                     << " hours " << static_cast<std::int32_t>(member->hours_in_row) << " idle "
                     << member->idle_time_per_hour << " expect " << Real(member->salary_expectation) << " words "
                     << Words(*member) << " cant " << int{member->cant_do_job} << " thoughts "
                     << member->feedback_messages << " \"" << Newest(*member) << "\" at " << Real(member->pos.x) << ' '
                     << Real(member->pos.y) << '\n';
                dump += line.str();
            }
            dump += " held";
            // Written as receiver:type/flags/data@delay in posting order, then cleared so that the
            // next hour lists its own messages.
            for (const testing::HeldMessage& held : testing::HeldMessages()) {
                dump += " " + std::to_string(held.message.receiver) + ":" + std::to_string(held.message.type) + "/" +
                        std::to_string(held.message.flags) + "/" + std::to_string(held.message.data) + "@" +
                        Real(held.delay);
            }
            dump += "\n";
            testing::HeldMessages().clear();
        }
    }
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/staff_work_s1.txt";
    // The rewrite comes before the comparison, which then reads back the text just written.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::staff
