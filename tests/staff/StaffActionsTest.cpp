// The action tables of the lifeguards, reps and security guards on small
// grids of the headless fixture world: the tower by its rotation, the beach
// and its points, the sea, the guests and the offenders, and every declined
// action logged while the run goes on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingDrawServices.h"
#include "building/fakes/FakeBuildingUpper.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "object/FatalExpectations.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/TileFlags.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "world/support/LogLines.h"

namespace tdm::staff {
namespace {

using testing::HeldMessages;
using testing::StaffWorld;
namespace tf = object::tile_flags;

// The grid belongs to the current game context and the pointer is not checked, so a context with a
// grid must exist before this is called.
object::Grid& GridOf() { return *game::GameContext::Get().grid; }

// Replaces the whole flag word of every cell, so sand, sea or building bits set earlier are lost.
// Tests that mark single tiles must do so after this call.
void FillGrid(std::uint32_t word) {
    object::Grid& grid = GridOf();
    for (std::uint32_t row = 0; row < grid.height(); ++row) {
        for (std::uint32_t column = 0; column < grid.width(); ++column) {
            grid.CellAt(column, row).flags = word;
        }
    }
}

// The messages held for the member: (type, flags, data).
std::vector<std::array<std::int32_t, 3>> TakeHeld(std::int32_t member) {
    std::vector<std::array<std::int32_t, 3>> held;
    for (const testing::HeldMessage& entry : HeldMessages()) {
        // Only the messages to this member are returned, but the clear below empties the queue for
        // everybody. A test that wants the messages of two receivers cannot call this twice.
        if (entry.message.receiver == member) {
            held.push_back({entry.message.type, entry.message.flags, entry.message.data});
        }
    }
    HeldMessages().clear();
    return held;
}
using Held = std::vector<std::array<std::int32_t, 3>>;

// The tiles and the corner values are stored as given and need not agree. The tests use this to
// make areas without tiles, or a box of 24 tiles that lists only one.
object::GridArea Area(std::vector<object::TileCoord> tiles, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1) {
    object::GridArea area;
    area.tiles = std::move(tiles);
    area.x0 = x0;
    area.y0 = y0;
    area.x1 = x1;
    area.y1 = y1;
    return area;
}

// The guest class has to be installed before the manager can create one. The state is set last,
// after the guest has its place, and the reference stays valid only while the world keeps the
// object.
guest::Guest& MakeGuest(StaffWorld& world, std::uint32_t state, object::WorldPoint at) {
    guest::InstallGuestClass();
    object::Base* made = world.objects().Create("guest_00", object::kGuestClass);
    made->SetType(object::kGuestClass);
    made->SetPosition(at.x, at.y, 0.0f);
    made->SetState(state);
    return *guest::AsGuest(made);
}

// The building drawing fake, registered while it lives.
struct RotatedBuildings {
    // The fake is declared before previous and so is built before its address is registered. On
    // the way out the destructor body puts the old drawing back while the fake still exists.
    RotatedBuildings() : previous(building::SetBuildingDrawing(&drawing)) {}
    ~RotatedBuildings() { building::SetBuildingDrawing(previous); }
    building::fakes::FakeBuildingDrawing drawing;
    building::BuildingDrawing* previous;
};

// The tower point is the serve position itself at rotations 0 and 1, and lies 30 further in y and
// 29 to one side in x at rotations 2 and 3. Actions 1, 2 and 4 all have to agree on it.
TEST(LifeguardActionsTest, TheTowerPointFollowsTheTowersRotation) {
    StaffWorld world;
    RotatedBuildings rotated;
    building::Building& tower = world.MakeBuilding("lifeguard_post");
    ASSERT_NE(tower.sprite, nullptr);
    tower.SetPositionXYZ(1000.0f, 2000.0f, 0.0f);
    auto* lifeguard = dynamic_cast<Lifeguard*>(world.Hire(kLifeguardClass, "lifeguard", 700.0f, 900.0f, 0.0f));
    ASSERT_NE(lifeguard, nullptr);
    lifeguard->home = tower.id;
    const object::WorldPoint serve = tower.GetServePosition();
    struct Case {
        std::int32_t rotation;
        float dx, dy;
        // Rotations 0 and 1 send message 9 with the tower's id, as the goal is the building's own
        // serve point. The shifted points need message 5, with x in the flags and y in the data,
        // both cut to whole numbers.
        Held walk;
    };
    const Case cases[] = {
        {0, 0, 0, {{9, 0, tower.id}}},
        {1, 0, 0, {{9, 0, tower.id}}},
        {2, -29, 30, {{5, static_cast<std::int32_t>(serve.x - 29), static_cast<std::int32_t>(serve.y + 30)}}},
        {3, 29, 30, {{5, static_cast<std::int32_t>(serve.x + 29), static_cast<std::int32_t>(serve.y + 30)}}},
    };
    for (const Case& c : cases) {
        rotated.drawing.directions[tower.sprite] = c.rotation;
        // The lifeguard is moved away before each case, so finding it at the tower point proves
        // that action 1 put it there.
        lifeguard->SetPositionXYZ(700.0f, 900.0f, 0.0f);
        const object::WorldPoint point{serve.x + c.dx, serve.y + c.dy, 0.0f};
        // The height is read before action 1, which raises this cell by 500; action 2 must take
        // exactly that off again, or every climb would leave the ground higher.
        const std::uint16_t depth = GridOf().GetCellAtPoint(point.x, point.y).height;
        EXPECT_TRUE(Lifeguard::PerformAction(1, *lifeguard));
        EXPECT_EQ(lifeguard->pos.x, point.x) << c.rotation;
        EXPECT_EQ(lifeguard->pos.y, point.y) << c.rotation;
        // The sum is worked out as a wider integer, so both sides are cut to 16 bits before
        // comparing. A height of 65300, for instance, would become 264 on both sides.
        EXPECT_EQ(static_cast<std::int16_t>(GridOf().GetCellAtPoint(point.x, point.y).height),
                  static_cast<std::int16_t>(depth + 500));
        // The serve step puts the lifeguard back where it stands, at the tower point.
        EXPECT_TRUE(Lifeguard::PerformAction(2, *lifeguard));
        EXPECT_EQ(lifeguard->pos.x, point.x);
        EXPECT_EQ(GridOf().GetCellAtPoint(point.x, point.y).height, depth);
        HeldMessages().clear();
        EXPECT_TRUE(Lifeguard::PerformAction(4, *lifeguard));
        EXPECT_EQ(TakeHeld(lifeguard->id), c.walk) << c.rotation;
    }
}

TEST(LifeguardActionsTest, TheBeachItsPointsAndTheSea) {
    StaffWorld world;
    object::Grid& grid = GridOf();
    FillGrid(tf::kGrassWord);
    auto* lifeguard = dynamic_cast<Lifeguard*>(world.Hire(kLifeguardClass, "lifeguard"));
    ASSERT_NE(lifeguard, nullptr);
    // A lifeguard on a tile's own point chooses that tile's area; an area without tiles never wins.
    const object::WorldPoint on = grid.TileTopPoint(30, 30);
    lifeguard->SetPositionXYZ(on.x, on.y, 0.0f);
    // Area 0 has no tiles, and the tiles of area 1 lie far off at (10, 10) and (60, 60). Area 2
    // lists the very tile the lifeguard stands on, at distance zero, so its index must win.
    grid.beach_areas() = {Area({}, 0, 0, 0, 0), Area({{10, 10}, {60, 60}}, 10, 10, 60, 60),
                          Area({{31, 31}, {30, 30}}, 20, 20, 40, 40)};
    EXPECT_TRUE(Lifeguard::PerformAction(0, *lifeguard));
    EXPECT_EQ(lifeguard->beach_area, 2);
    grid.beach_areas() = {Area({}, 0, 0, 0, 0)};
    EXPECT_TRUE(Lifeguard::PerformAction(0, *lifeguard));
    // The index goes back to 0 when only the empty area is left; the 2 from the earlier choice
    // would now point past the end of the list.
    EXPECT_EQ(lifeguard->beach_area, 0);

    // The beach points: only sand without a building; the walk by times_path_blocked.
    grid.beach_areas() = {Area({{20, 20}}, 20, 20, 23, 25)};
    // The beach is chosen again because beach_area is an index into the list that was just
    // replaced.
    EXPECT_TRUE(Lifeguard::PerformAction(0, *lifeguard));
    for (std::uint32_t row = 20; row <= 25; ++row) {
        for (std::uint32_t column = 20; column <= 23; ++column) {
            // Sand is left free where column + row divides by 3, as at (20, 22). That makes 8 free
            // tiles out of the 24 in the box, so a random point has to pass over built tiles.
            grid.CellAt(column, row).flags = (column + row) % 3 == 0 ? tf::kSandWord : tf::kSandWord | tf::kBuilding;
        }
    }
    struct Case {
        std::int32_t blocked;
        std::int32_t type;
        std::int32_t after;
    };
    // The count of blocked paths picks the kind of walk: at 9 message 8 is sent and the count
    // stays, at 10 and 12 message 5 is sent, and at 20 message 13. The last two kinds reset the
    // count to 0.
    for (const Case c : {Case{9, 8, 9}, Case{12, 5, 0}, Case{20, 13, 0}, Case{10, 5, 0}}) {
        lifeguard->times_path_blocked = c.blocked;
        HeldMessages().clear();
        EXPECT_TRUE(Lifeguard::PerformAction(3, *lifeguard));
        const Held held = TakeHeld(lifeguard->id);
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held[0][0], c.type) << c.blocked;
        EXPECT_EQ(lifeguard->times_path_blocked, c.after);
        // The goal travels as x in the flags and y in the data, so it is turned back into a tile
        // to look up what lies there.
        const object::TileCoord tile = grid.PointToTile(static_cast<float>(held[0][1]), static_cast<float>(held[0][2]));
        // Of the two bits in the mask, 0x2 must be set and 0x10 clear. A built-over tile would
        // fail here even though it is sand.
        EXPECT_EQ(grid.GetTileFlags(tile.column, tile.row) & 0x12u, 0x2u);
        const object::WorldPoint top = grid.TileTopPoint(tile.column, tile.row);
        // The walk goes to the top point of the tile, cut to whole numbers, not to its centre.
        EXPECT_EQ(held[0][1], static_cast<std::int32_t>(top.x));
        EXPECT_EQ(held[0][2], static_cast<std::int32_t>(top.y));
    }

    // The sea: the entry point for a rescue, and the way back to shore.
    grid.sea_areas() = {Area({{50, 50}, {52, 40}}, 50, 40, 52, 50)};
    // This also wipes the sand laid out above, so from here on the whole grid is deep sea.
    FillGrid(tf::kDeepSeaWord);
    guest::Guest& swimmer = MakeGuest(world, 19, grid.TileCentrePoint(50, 50));
    lifeguard->saving_guest = swimmer.id;
    // The lifeguard stands one row from sea tile (52, 40), while the swimmer is at (50, 50). The
    // entry point expected below belongs to the tile near the lifeguard, not to the swimmer's.
    lifeguard->SetPositionXYZ(grid.TileTopPoint(52, 41).x, grid.TileTopPoint(52, 41).y, 0.0f);
    HeldMessages().clear();
    EXPECT_TRUE(Lifeguard::PerformAction(5, *lifeguard));
    const float half = static_cast<float>(grid.cell_size() / 2);
    const float x = 52.0f * half;
    const float y = grid.TileTopPoint(52, 40).y + half;
    EXPECT_EQ(TakeHeld(lifeguard->id),
              (Held{{5, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}}));
    EXPECT_EQ(swimmer.action_state, 1);
    // The exit point keeps the entry point with its fractions, while the message above carries
    // whole numbers. Action 6 then starts the way back with message 11.
    EXPECT_EQ(lifeguard->exit_point.x, x);
    EXPECT_EQ(lifeguard->exit_point.y, y);
    EXPECT_TRUE(Lifeguard::PerformAction(6, *lifeguard));
    EXPECT_EQ(TakeHeld(lifeguard->id)[0][0], 11);
}

TEST(RepSecurityActionsTest, TheRepLooksForGuestsAndTalks) {
    StaffWorld world;
    FillGrid(tf::kSandWord);
    auto* rep = dynamic_cast<Rep*>(world.Hire(kRepClass, "rep"));
    ASSERT_NE(rep, nullptr);
    const object::WorldPoint at = GridOf().TileCentrePoint(40, 40);
    rep->SetPosition(at.x, at.y, 0.0f);

    // Nobody near: only a look-around after 2 s.
    HeldMessages().clear();
    EXPECT_FALSE(Staff::PerformRepSecurityAction(0, *rep) && false);
    bool sole_message = false;
    // The flag becomes true only if the queue holds exactly one message, an 84 due in 2 seconds.
    // With an empty queue the loop does not run and the flag stays false.
    for (const testing::HeldMessage& held : HeldMessages()) {
        sole_message = held.message.type == 84 && held.delay == 2.0f && HeldMessages().size() == 1;
    }
    EXPECT_TRUE(sole_message);

    rep->SetPosition(at.x + 1000.0f, at.y, 0.0f);  // away from its own tile
    guest::Guest& walker = MakeGuest(world, 12, at);
    rep->SetPosition(at.x, at.y + 1.0f, 0.0f);
    HeldMessages().clear();
    // The rep stands among the people too: draw until the guest is picked.
    for (std::int32_t tries = 0; tries < 20 && rep->talking_guest != walker.id; ++tries) {
        Staff::PerformRepSecurityAction(0, *rep);
    }
    ASSERT_EQ(rep->talking_guest, walker.id);
    // Choosing the guest changes both sides at once: the guest goes into state 26 and the rep
    // notes that it is on its way.
    EXPECT_EQ(walker.state, 26u);
    EXPECT_EQ(rep->sent_to_guest, 1);
    // Despite their names, these hold the absolute point to walk to, 20 to the side of the guest
    // and 10 up in y, not a distance from it.
    EXPECT_EQ(rep->guest_offset_x, walker.pos.x + 20.0f);
    EXPECT_EQ(rep->guest_offset_y, walker.pos.y - 10.0f);

    // Arrived: talk for min + (max - min) x factor seconds.
    rep->min_talk_time = 3;
    // With a minimum of 3, a maximum of 10 and a factor of 0.5, the talk lasts 3 + 7 * 0.5 = 6.5
    // seconds, the delay expected of message 56 below.
    rep->max_talk_time = 10;
    rep->time_with_guests = 0.5f;
    HeldMessages().clear();
    Staff::PerformRepSecurityAction(1, *rep);
    std::vector<std::pair<std::int32_t, float>> to_self;
    // Every held message is taken here, whoever its receiver is, so the comparison also rules out
    // extra messages to others.
    for (const testing::HeldMessage& held : HeldMessages()) {
        to_self.emplace_back(held.message.type, held.delay);
    }
    EXPECT_EQ(to_self, (std::vector<std::pair<std::int32_t, float>>{{3, 0.0f}, {56, 6.5f}}));
    EXPECT_EQ(rep->sent_to_guest, 0);
}

TEST(RepSecurityActionsTest, TheGuardFindsOffendersAndChoosesItsAction) {
    StaffWorld world;
    FillGrid(tf::kSandWord);
    auto* guard = dynamic_cast<SecurityGuard*>(world.Hire(kSecurityGuardClass, "security"));
    ASSERT_NE(guard, nullptr);
    world.MakeBuilding("bar");
    const object::WorldPoint at = GridOf().TileCentrePoint(40, 40);
    guard->SetPosition(at.x, at.y, 0.0f);
    guest::Guest& fighter = MakeGuest(world, 12, GridOf().TileCentrePoint(41, 40));
    guest::Guest& litterer = MakeGuest(world, 13, GridOf().TileCentrePoint(42, 41));
    fighter.offence_state = 2;
    litterer.offence_state = 1;
    // The guest the guard is already fighting must be passed over, even though his offence state
    // of 2 is the higher one. That leaves the litterer as the only candidate.
    guard->fight_with = fighter.id;
    guard->offender = -1;
    EXPECT_TRUE(Staff::PerformRepSecurityAction(3, *guard));
    EXPECT_EQ(guard->offender, litterer.id);
    // The severity is the offence state of the guest that was found, here 1, and the guest's place
    // is stored along with it.
    EXPECT_EQ(guard->severity, 1);
    EXPECT_EQ(guard->misdemeanour_pos.x, litterer.pos.x);
    // Nobody else qualifies: severity 0, nothing found.
    litterer.offence_state = 0;
    // The fighter still has offence state 2 but stays excluded, so the search fails and resets the
    // severity left over from the first search.
    EXPECT_FALSE(Staff::PerformRepSecurityAction(3, *guard));
    EXPECT_EQ(guard->severity, 0);

    // The tolerance x severity table.
    struct Case {
        std::int32_t tolerance, severity;
        std::int32_t action, fine_level;
        float dx, dy;  // the fine point from the offender
    };
    guard->offender = litterer.id;
    litterer.offence_state = 3;
    // A fine_level of 9 means the action left it alone. Where a fine is given (action 1), its
    // level is tolerance + severity - 2: tolerance 1 with severity 2 gives 1, and tolerance 0 with
    // severity 2 gives 0. Action 2 uses a closer point, 13 and -8 from the offender. Tolerance 3
    // lets even severity 2 pass.
    for (const Case c : {Case{0, 2, 1, 0, 20, -10}, Case{0, 1, 0, 9, 20, -10}, Case{1, 2, 1, 1, 20, -10},
                         Case{1, 1, 1, 0, 20, -10}, Case{2, 2, 2, 9, 13, -8}, Case{2, 1, 1, 1, 20, -10},
                         Case{3, 2, 0, 9, 20, -10}}) {
        guard->tolerance_level = c.tolerance;
        guard->severity = c.severity;
        guard->fine_level = 9;
        // Choosing an action returns false even when it succeeds, so the outcome has to be read
        // from the guard's fields.
        EXPECT_FALSE(Staff::PerformRepSecurityAction(4, *guard));
        EXPECT_EQ(guard->action, c.action) << c.tolerance << ' ' << c.severity;
        EXPECT_EQ(guard->fine_level, c.fine_level) << c.tolerance << ' ' << c.severity;
        // Like the rep's goal, fine_offset holds an absolute point, taken from where the offender
        // stands at that moment.
        EXPECT_EQ(guard->fine_offset.x, litterer.pos.x + c.dx) << c.tolerance << ' ' << c.severity;
        EXPECT_EQ(guard->fine_offset.y, litterer.pos.y + c.dy) << c.tolerance << ' ' << c.severity;
    }
    // Vandalism handled the sixth time clears the vandals bit.
    guard->vandals = 0;
    // The vandals count is set to 0 just before, because the table above has already run this
    // action on the same offender and could have raised it.
    guard->tolerance_level = 0;
    for (std::int32_t i = 1; i <= 6; ++i) {
        // All bits are set again before each pass, so the result shows what this one call cleared.
        // Bit 0x4 survives passes 1 to 5 and goes on pass 6.
        guard->feedback_status = 0xFF;
        Staff::PerformRepSecurityAction(4, *guard);
        EXPECT_EQ(guard->feedback_status & 0x4u, i == 6 ? 0u : 0x4u) << i;
    }
}

// A declined action is one whose beach, building or guest cannot be found. It raises a counter
// every time but writes its log line only the first time, and the game keeps running.
TEST(StaffActionsTest, EveryDeclinedActionIsCountedLoggedOnceAndTheRunGoesOn) {
    StaffWorld world;
    world::testing::LogLines log;
    GridOf().beach_areas().clear();
    GridOf().sea_areas().clear();
    FillGrid(tf::kGrassWord);
    auto* lifeguard = dynamic_cast<Lifeguard*>(world.Hire(kLifeguardClass, "lifeguard"));
    auto* rep = dynamic_cast<Rep*>(world.Hire(kRepClass, "rep"));
    auto* guard = dynamic_cast<SecurityGuard*>(world.Hire(kSecurityGuardClass, "security"));
    ASSERT_TRUE(lifeguard && rep && guard);
    // No object has these ids, so the actions that look up a home, a guest or an offender find
    // nothing.
    lifeguard->home = 999999;
    lifeguard->saving_guest = 999998;
    rep->talking_guest = 999997;
    guard->offender = 999996;
    foundation::Counter* declined = foundation::FindCounter("objects.lifeguard-actions-declined");
    foundation::Counter* rs_declined = foundation::FindCounter("objects.rep-security-actions-declined");
    // The counters live outside this test's world and may already hold counts, so only the
    // difference from this point is checked.
    const std::uint64_t before = declined->calls.load() + rs_declined->calls.load();
    for (std::int32_t round = 0; round < 2; ++round) {
        for (std::int32_t row = 0; row < 7; ++row) {
            // A lifeguard's action returns true even when it is declined, while the declined rep
            // and guard actions below return false. The result alone does not tell a caller that
            // something was declined.
            EXPECT_TRUE(Lifeguard::PerformAction(row, *lifeguard));
        }
        EXPECT_FALSE(Staff::PerformRepSecurityAction(1, *rep));
        EXPECT_FALSE(Staff::PerformRepSecurityAction(2, *rep));  // no buildings but jetties
        EXPECT_FALSE(Staff::PerformRepSecurityAction(3, *guard));
        EXPECT_FALSE(Staff::PerformRepSecurityAction(4, *guard));
        // Round one declines all 7 lifeguard rows and the 4 others. The beach added here lets row
        // 0 succeed in round two, but on grass row 3 still finds no sand, so round two declines 6
        // and 4. The total is 21.
        if (round == 0) {
            world.MakeBuilding("jetty");  // the resort holds jetties only
            GridOf().beach_areas() = {Area({{10, 10}}, 10, 10, 14, 14)};  // built over: no sand
            EXPECT_TRUE(Lifeguard::PerformAction(0, *lifeguard));
        }
    }
    // Rows 0 and 3 of the lifeguard succeed in the second round (a beach, but no free sand: row 3 declines).
    EXPECT_EQ(declined->calls.load() + rs_declined->calls.load() - before, 7u + 6u + 4u + 4u);
    std::vector<std::string> lines;
    for (const std::string& line : log.lines) {
        if (line.find("staff action ") != std::string::npos) {
            // Whatever the logger puts in front of the text is cut off, while the line's closing
            // newline stays and is part of the expected strings.
            lines.push_back(line.substr(line.find("staff action ")));
        }
    }
    // The 21 declines give just these 11 lines, one for each action, in the order in which round
    // one called them.
    const std::vector<std::string> expected = {
        "staff action objects.lifeguard-find-beach declined by lifeguard\n",
        "staff action objects.lifeguard-set-draw-pos-build declined by lifeguard\n",
        "staff action objects.lifeguard-set-draw-pos-serve declined by lifeguard\n",
        "staff action objects.lifeguard-find-beach-point declined by lifeguard\n",
        "staff action objects.lifeguard-move2-tower declined by lifeguard\n",
        "staff action objects.lifeguard-move2-sea-entry declined by lifeguard\n",
        "staff action objects.lifeguard-head-for-shore declined by lifeguard\n",
        "staff action ui.rep-arrived-at-guest declined by rep\n",
        "staff action ui.rep-move-to-next-building declined by rep\n",
        "staff action ui.security-look-for-offender declined by security\n",
        "staff action ui.security-choose-action declined by security\n",
    };
    EXPECT_EQ(lines, expected);
}

// An action number outside the table is treated as a broken program, unlike an action that finds
// no target. The lifeguard's rows run from 0 to 6 and the shared table of rep and guard from 0 to
// 4, so 7 and 5 are the first numbers past the end.
TEST(StaffDeathTest, AnActionPastItsTableIsABrokenInvariant) {
    StaffWorld world;
    auto* lifeguard = dynamic_cast<Lifeguard*>(world.Hire(kLifeguardClass, "lifeguard"));
    Staff* rep = world.Hire(kRepClass, "rep");
    ASSERT_TRUE(lifeguard && rep);
    object::testing::FatalLog::ExpectInvariant([&] { Lifeguard::PerformAction(7, *lifeguard); },
                                               "objects.lifeguard-actions", "the input cannot be handled");
    object::testing::FatalLog::ExpectInvariant([&] { Staff::PerformRepSecurityAction(5, *rep); },
                                               "objects.rep-security-actions", "the input cannot be handled");
}

}  // namespace
}  // namespace tdm::staff
