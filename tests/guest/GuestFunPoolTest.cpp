// A guest at the fun slide and pool: the four slide runs by building
// direction (start, landing, direction, delay), the costumes by body sprite
// and their palettes, the pool's fixed points, the swim along shallow water
// and the three checks.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "content/sprites/SpriteDocument.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "guest/Guest.h"
#include "guest/GuestSwimming.h"
#include "guest/fakes/GuestPlacesWorld.h"
#include "object/FatalExpectations.h"
#include "object/Grid.h"
#include "platform/InvariantHook.h"

namespace tdm::guest {
namespace {

using fakes::Sent;
using fakes::ToSelf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr object::TileCoord kPoolTile{60, 60};

// An offset in world units from a building's pos. The tables below store where things lie relative
// to the pool, so the expected places hold wherever the pool stands.
struct Point {
    float x;
    float y;
};

// Hands the body to two checks. EXPECT_EXIT runs it in a child process, so nothing the body
// changes there reaches this process, and the empty pattern accepts whatever the child prints. An
// exit status keeps eight bits, so the expected code is masked with 0xFF.
void ExpectStop(const std::function<void()>& body, const char* check, const char* message) {
    EXPECT_EXIT(
        {
            platform::InstallInvariantHooks();
            body();
        },
        ::testing::ExitedWithCode(static_cast<int>(foundation::kInvariantExitCode & 0xFF)), "");
    // The exit status alone does not tell which invariant fired. This second pass compares the
    // check's name and its message, so the body must be fit to run more than once.
    object::testing::FatalLog::ExpectInvariant(body, check, message);
}

class GuestFunPoolTest : public ::testing::Test {
protected:
    // The whole map is shallow water here. The two swim tests build their own worlds of 'g'
    // instead, so that they can decide which cells are water.
    GuestFunPoolTest() : world_('~') {
        // Guest sprites show eight directions; the costumes have 3 or 8 palettes.
        world_.guests.bank.prepare = [](object::fakes::FakeSpriteInstance& instance) {
            instance.directions = 8;
            // The palette counts drive the costume test: with 3 palettes the highest index is 2,
            // so a guest with palette 5 cannot keep it, while with 8 palettes it can.
            instance.palettes = instance.name == "Shaz_funpool" || instance.name == "Gail_funpool" ? 3 : 8;
        };
    }

    building::Building& Pool(std::int32_t direction) {
        building::Building& pool = world_.AddBuilding("pool", kPoolTile, direction);
        return pool;
    }
    // A guest whose body sprite has the name, at the pool.
    Guest& Visitor(const building::Building& pool, const char* body = "Shaz", std::int32_t palette = 0) {
        // The made guest's own sprite goes back to the bank before the named one replaces it,
        // which adds one to the bank's released count. The pool methods find their building
        // through destination_object, so it is set here.
        Guest& guest = world_.Make("f026", {40, 40});
        world_.guests.bank.ReleaseInstance(guest.sprite);
        guest.sprite = world_.guests.bank.NewInstance(body);
        Sprite(guest).palette = palette;
        guest.destination_object = pool.id;
        return guest;
    }
    // The downcast holds because the sprites in this fixture are fake instances. It dereferences
    // the pointer, so the object must still have its sprite.
    static object::fakes::FakeSpriteInstance& Sprite(const object::Base& object) {
        return *static_cast<object::fakes::FakeSpriteInstance*>(object.sprite);
    }
    // The expected message carries whole numbers. The offset is added first and the sum then cut
    // toward zero, so rounding the parts separately could give another target. Code 5 is the
    // default; the walks to the entry point expect 11.
    static Sent Walk(const Guest& guest, const building::Building& pool, Point offset, std::int32_t code = 5) {
        return ToSelf(guest, code, static_cast<std::int32_t>(pool.pos.x + offset.x),
                      static_cast<std::int32_t>(pool.pos.y + offset.y));
    }
    static object::WorldPoint At(const building::Building& pool, Point offset, float z = 0.0f) {
        return {pool.pos.x + offset.x, pool.pos.y + offset.y, z};
    }

    fakes::GuestPlacesWorld world_;
    fakes::ScriptedRand rand_;
};

// The runs' start and landing offsets by building direction 0-3, and the pool's points.
const Point kStart[4][4] = {{{-43, -526}, {-104, -368}, {173, -434}, {-26, -584}},
                            {{-25, -506}, {-89, -388}, {157, -452}, {-36, -564}},
                            {{-49, -484}, {-53, -466}, {35, -464}, {-59, -518}},
                            {{108, -414}, {18, -528}, {9, -564}, {-141, -444}}};
// Rows are runs 1-4 and columns are building directions 0-3, as in kStart, so a lookup is [run -
// 1][direction].
const Point kLanding[4][4] = {{{-63, -532}, {-106, -360}, {190, -444}, {-20, -626}},
                              {{-55, -516}, {-90, -382}, {174, -464}, {-38, -594}},
                              {{8, -446}, {-21, -428}, {73, -504}, {-100, -560}},
                              {{52, -412}, {17, -474}, {63, -568}, {-141, -502}}};
// A facing drops by 2 of the 8 directions for each step of the building: runs 1-3 give (5 - 2b)
// mod 8, so b = 3 wraps to 7, and run 4 gives 6 - 2b.
const std::int32_t kRunDirection[4][4] = {{5, 3, 1, 7}, {5, 3, 1, 7}, {5, 3, 1, 7}, {6, 4, 2, 0}};
const Point kExit[4] = {{-132, -476}, {-73, -278}, {251, -458}, {-52, -654}};
const Point kSide[4] = {{-171, -532}, {-119, -258}, {300, -424}, {-2, -728}};
const Point kEntry[4] = {{-33, -440}, {25, -420}, {-96, -354}, {102, -362}};
const Point kSteps[4] = {{15, -502}, {-18, -486}, {-144, -328}, {147, -332}};

TEST_F(GuestFunPoolTest, EachRunStartsAtItsOffsetFacingItsWayAndEndsAtItsLanding) {
    for (std::int32_t b = 0; b < 4; ++b) {
        building::Building& pool = Pool(b);
        for (std::int32_t run = 1; run <= 4; ++run) {
            SCOPED_TRACE("direction " + std::to_string(b) + " run " + std::to_string(run));
            Guest& guest = Visitor(pool);
            // With b = 1 and run 3 the value is 2 + 8 = 10, whose low two bits are 2, and adding
            // one gives run 3. The multiple of 4 changes with the building to show that the higher
            // bits are ignored.
            rand_.Push({(run - 1) + 4 * (b + 1)});  // only the low two bits count
            EXPECT_EQ(guest.ChooseFunSlideAction(), run);
            EXPECT_EQ(guest.action_state, run);
            EXPECT_FALSE(guest.visible);
            EXPECT_EQ(guest.pos, At(pool, kStart[run - 1][b]));
            EXPECT_EQ(Sprite(guest).name, "Shaz_funpool");
            EXPECT_EQ(Sprite(guest).facing, kRunDirection[run - 1][b]);
            // Runs 1 and 2 wait 2, runs 3 and 4 wait 4. Take also empties the list of sent
            // messages, so the next check sees just what the landing sends.
            EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, 57, 0, 0, 59, run <= 2 ? 2.0f : 4.0f)));

            // The landing is looked up from the run that ChooseFunSlideAction left in
            // action_state, so the two calls must come in this order on the same guest.
            EXPECT_TRUE(guest.SetupFunPoolSwim());
            EXPECT_EQ(guest.pos, At(pool, kLanding[run - 1][b]));
            EXPECT_EQ(Sprite(guest).name, "Shaz");
            EXPECT_EQ(Sprite(guest).facing, kRunDirection[run - 1][b]);
            EXPECT_THAT(world_.Take(), ElementsAre(Walk(guest, pool, kExit[b])));
        }
    }
    // Sixteen slide choices were scripted with one value each. None may be left over, so each
    // choice has drawn its value.
    EXPECT_EQ(rand_.Left(), 0u);
}

TEST_F(GuestFunPoolTest, TheCostumeFollowsTheBodySpriteInAnyCaseAndKeepsThePaletteItCan) {
    struct Case {
        const char* body;
        std::int32_t palette;
        const char* costume;
        std::int32_t costume_palette;
        const char* restored;
    };
    // The costume palette is the body's, limited to the last one the costume has: 5 becomes 2 of 3
    // for Gail, but stays 5 of 8 for the bloke. A name outside the known ones, such as
    // m025_sprite, gets the Chip costume.
    const Case cases[] = {
        {"Gail", 5, "Gail_funpool", 2, "Gail"},       {"SHAZ", 1, "Shaz_funpool", 1, "Shaz"},
        {"fat_bloke", 5, "Bob_funpool", 5, "Fat_bloke"}, {"Fit_Bloke", 7, "Chip_funpool", 7, "Fit_Bloke"},
        {"m025_sprite", 0, "Chip_funpool", 0, "Fit_Bloke"},
    };
    building::Building& pool = Pool(0);
    world_.guests.objects->SetKeylines(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Guest& guest = Visitor(pool, c.body, c.palette);
        // Read after Visitor, which releases a sprite itself. The difference then counts just the
        // body sprite given up for the costume.
        const int released = world_.guests.bank.released;
        rand_.Push({0});
        guest.ChooseFunSlideAction();
        EXPECT_EQ(world_.guests.bank.released - released, 1);
        EXPECT_EQ(Sprite(guest).name, c.costume);
        EXPECT_EQ(Sprite(guest).palette, c.costume_palette);
        // The new sprite must take over the keyline setting made on the object manager above.
        EXPECT_EQ(Sprite(guest).keyline, 1);
        guest.SetupFunPoolSwim();
        // The body name is derived from the costume, not remembered. SHAZ therefore comes back as
        // Shaz, and m025_sprite comes back as Fit_Bloke.
        EXPECT_EQ(Sprite(guest).name, c.restored);
    }
    // The way back goes by the costume's name in any case.
    Guest& guest = Visitor(pool, "BOB_FUNPOOL");
    // No slide was chosen for this guest, so the run is set by hand to reach the landing step that
    // changes the sprite back.
    guest.action_state = 2;
    guest.SetupFunPoolSwim();
    EXPECT_EQ(Sprite(guest).name, "Fat_bloke");
}

TEST_F(GuestFunPoolTest, ThePoolExitSideEntryAndStepsAreFixedPointsOfTheBuildingsDirection) {
    for (std::int32_t b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        building::Building& pool = Pool(b);
        Guest& guest = Visitor(pool);
        // Gives 1, 7, 5, 3 for directions 0-3. The 9 keeps the left side positive, since % in C++
        // would give a negative result for a negative number.
        const std::int32_t e = (9 - 2 * b) % 8;

        guest.action_state = 5;
        EXPECT_TRUE(guest.SetupFunPoolSwim());
        EXPECT_EQ(guest.pos, At(pool, kExit[b]));
        EXPECT_EQ(Sprite(guest).facing, (15 - 2 * b) % 8);
        // Step 5 places and turns the guest but sends no walk.
        EXPECT_THAT(world_.Take(), IsEmpty());

        guest.action_state = 6;
        EXPECT_TRUE(guest.SetupFunPoolSwim());
        EXPECT_EQ(guest.pos, At(pool, kSide[b]));
        const object::TileCoord tile = pool.GetTile();
        // The walk's target has no table: one offset pair is turned by the grid for the
        // footprint's size and the building's direction.
        const object::WorldPoint leave = object::Grid::GetFootprintOffsetPoint(
            tile.column, tile.row, static_cast<std::uint32_t>(pool.definition->width),
            static_cast<std::uint32_t>(pool.definition->height), -222.0f, -576.0f, static_cast<std::uint32_t>(b));
        EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, 5, static_cast<std::int32_t>(leave.x),
                                                      static_cast<std::int32_t>(leave.y))));

        // The expected facings are all odd, so starting from 0 proves that the call itself turned
        // the guest.
        Sprite(guest).facing = 0;
        guest.action_state = 0;
        EXPECT_TRUE(guest.GetNextPoolPoint());
        EXPECT_EQ(guest.pos, At(pool, kEntry[b]));
        EXPECT_EQ(Sprite(guest).facing, e);
        guest.action_state = 40;
        EXPECT_TRUE(guest.GetNextPoolPoint());
        // One message for two calls: step 0 only places and turns the guest, and step 40 sends the
        // walk.
        EXPECT_THAT(world_.Take(), ElementsAre(Walk(guest, pool, kEntry[b], 11)));
        Sprite(guest).facing = 0;
        guest.action_state = 41;
        EXPECT_TRUE(guest.GetNextPoolPoint());
        EXPECT_EQ(Sprite(guest).facing, e);
        guest.action_state = 42;
        EXPECT_TRUE(guest.GetNextPoolPoint());
        EXPECT_EQ(guest.pos, At(pool, kSteps[b]));
        guest.action_state = 100;
        EXPECT_TRUE(guest.GetNextPoolPoint());
        // Again a single message, now covering steps 41, 42 and 100. Turning and placing send
        // nothing; only step 100 walks, with code 5 instead of 11.
        EXPECT_THAT(world_.Take(), ElementsAre(Walk(guest, pool, kSteps[b])));
    }
    // In direction 2 the guest in the pool turns to 5.
    Guest& guest = Visitor(Pool(2));
    guest.action_state = 41;
    guest.GetNextPoolPoint();
    EXPECT_EQ(Sprite(guest).facing, 5);
    // A direction past 3: no placing, the building's own point as target.
    building::Building& odd = Pool(4);
    Guest& other = Visitor(odd);
    const object::WorldPoint before = other.pos;
    // GetNextPoolPoint tolerates a direction outside 0-3, where ChooseFunSlideAction stops on its
    // invariant. Step 42 leaves the guest where it is, and step 40 uses a zero offset.
    other.action_state = 42;
    other.GetNextPoolPoint();
    EXPECT_EQ(other.pos, before);
    other.action_state = 40;
    other.GetNextPoolPoint();
    EXPECT_THAT(world_.Take(), ElementsAre(Walk(other, odd, {0, 0}, 11)));
    // Any other step of the pool swim does nothing.
    Guest& idle = Visitor(Pool(1));
    idle.action_state = 7;
    EXPECT_TRUE(idle.SetupFunPoolSwim());
    EXPECT_THAT(world_.Take(), IsEmpty());
}

TEST_F(GuestFunPoolTest, TheShallowWaterSwimGoesStraightOnToTheLastFreeCell) {
    fakes::GuestPlacesWorld world('g');
    Guest& guest = world.Make("f026", {40, 40});
    guest.destination_object = world.AddBuilding("pool", kPoolTile, 0).id;
    guest.action_state = 3;
    // No free shallow water round the guest: nothing.
    EXPECT_TRUE(guest.GetNextPoolPoint());
    EXPECT_THAT(world.Take(), IsEmpty());

    // Only direction 3 is free, with three more free cells beyond in that line.
    object::TileCoord cell{40, 40};
    // The first cell is the guest's neighbour and the other three lie beyond it, so the target
    // should be the fourth cell from the guest.
    for (int i = 0; i < 4; ++i) {
        cell = world.map.Step(cell, 3);
        world.map.Set(cell, '~');
    }
    // Two steps past the last cell leaves one dry cell between. The swim must end before it
    // although there is water further on.
    world.map.Set(world.map.Step(cell, 3, 2), '~');  // past a gap: not reached
    EXPECT_TRUE(guest.GetNextPoolPoint());
    const object::WorldPoint centre = world.map.Centre(cell);
    EXPECT_THAT(world.Take(), ElementsAre(ToSelf(guest, 11, static_cast<std::int32_t>(centre.x),
                                                 static_cast<std::int32_t>(centre.y))));
    // The guest keeps the exact centre as its first walk point, while the message carries it cut
    // to whole numbers.
    EXPECT_EQ(guest.walk_points_of_guest[0], (object::WorldPoint{centre.x, centre.y, 0.0f}));

    // Two free neighbours: r mod 2 + 1 picks the second in direction order.
    world.map.Set(world.map.Step({40, 40}, 6), '~');
    // The free directions are 3 and 6. 3 mod 2 + 1 = 2 picks the second, direction 6, and as no
    // water lies beyond that neighbour the swim ends there.
    rand_.Push({3});
    EXPECT_TRUE(guest.GetNextPoolPoint());
    const object::WorldPoint west = world.map.Centre(world.map.Step({40, 40}, 6));
    EXPECT_THAT(world.Take(), ElementsAre(ToSelf(guest, 11, static_cast<std::int32_t>(west.x),
                                                 static_cast<std::int32_t>(west.y))));
}

TEST_F(GuestFunPoolTest, ALineOfWaterRoundTheWrappedGridEndsAfter128Cells) {
    fakes::LogCapture log;
    fakes::GuestPlacesWorld world('g');
    Guest& guest = world.Make("f026", {40, 40});
    guest.destination_object = world.AddBuilding("pool", kPoolTile, 0).id;
    guest.action_state = 3;
    // Direction 2 walks along the row; the whole row but the guest's tile is water.
    object::TileCoord cell{40, 40};
    std::vector<object::TileCoord> line;
    // 200 steps exceed the limit of 128, so the water cannot run out before the limit is met.
    for (int i = 0; i < 200; ++i) {
        cell = world.map.Step(cell, 2);
        line.push_back(cell);
    }
    for (const object::TileCoord& tile : line) {
        world.map.Set(tile, '~');
    }
    // The guest's own tile is water too, so a line that comes round the grid does not end there.
    world.map.Set({40, 40}, '~');
    rand_.Push({0});  // the first free neighbour in direction order: direction 2
    EXPECT_TRUE(guest.GetNextPoolPoint());
    // Index 127 is the 128th cell. Meeting the limit is no failure: the call returns true and the
    // guest still swims to the last cell reached, with one log line to tell of it.
    const object::WorldPoint last = world.map.Centre(line[127]);
    EXPECT_THAT(world.Take(), ElementsAre(ToSelf(guest, 11, static_cast<std::int32_t>(last.x),
                                                 static_cast<std::int32_t>(last.y))));
    EXPECT_THAT(log.lines,
                ElementsAre("guest " + std::to_string(guest.id) + ": the shallow water swim gave up after 128 tries"));
}

TEST_F(GuestFunPoolTest, TheThreeChecksStopWithTheirMessages) {
    building::Building& pool = Pool(0);
    Guest& guest = Visitor(pool);
    const char* slide = "no building, sprite or animation chain";
    const char* swim = "no building, sprite, direction or animation chain";
    guest.destination_object = 9999;
    ExpectStop([&] { guest.ChooseFunSlideAction(); }, counters::kChooseFunSlideAction, slide);
    // The step matters: a step with nothing to do, such as 7, returns before the building is
    // needed, so the check is tried with one that uses it.
    guest.action_state = 5;
    ExpectStop([&] { guest.SetupFunPoolSwim(); }, counters::kSetupFunPoolSwim, swim);
    ExpectStop([&] { guest.GetNextPoolPoint(); }, counters::kGetNextPoolPoint, slide);
    // The building is valid again, so the stop below comes from step 0 alone. Each case restores
    // what the one before it broke.
    guest.destination_object = pool.id;
    guest.action_state = 0;
    ExpectStop([&] { guest.SetupFunPoolSwim(); }, counters::kSetupFunPoolSwim, swim);
    // The building turned past its four directions.
    Sprite(pool).facing = 4;
    ExpectStop([&] { guest.ChooseFunSlideAction(); }, counters::kChooseFunSlideAction, slide);
    guest.action_state = 2;
    ExpectStop([&] { guest.SetupFunPoolSwim(); }, counters::kSetupFunPoolSwim, swim);
    Sprite(pool).facing = 0;
    // The guest without a current animation.
    Sprite(guest).current = -1;
    // Steps 5 and 41 both turn the guest, which needs a current animation.
    guest.action_state = 5;
    ExpectStop([&] { guest.SetupFunPoolSwim(); }, counters::kSetupFunPoolSwim, swim);
    guest.action_state = 41;
    ExpectStop([&] { guest.GetNextPoolPoint(); }, counters::kGetNextPoolPoint, slide);
    // Without a sprite.
    world_.guests.bank.ReleaseInstance(guest.sprite);
    guest.sprite = nullptr;
    ExpectStop([&] { guest.ChooseFunSlideAction(); }, counters::kChooseFunSlideAction, slide);
    // The counter already holds the calls made earlier in this process, so only the difference is
    // compared. It shows that a call with nothing to do is counted as well, even for a guest
    // without a sprite.
    const std::uint64_t calls = foundation::FindCounter(counters::kSetupFunPoolSwim)->calls;
    guest.action_state = 7;  // passes: nothing to do
    EXPECT_TRUE(guest.SetupFunPoolSwim());
    EXPECT_EQ(foundation::FindCounter(counters::kSetupFunPoolSwim)->calls - calls, 1u);
}

TEST(GuestFunPoolFixtureTest, TheFixturePacksSlideCostumesReadWithThreeOrEightPalettes) {
    // These are the palette counts the fake bank gives the costumes in the fixture above, so this
    // test ties the fake to the pack's real documents.
    const std::pair<const char*, std::int32_t> costumes[] = {
        {"Shaz_funpool", 3}, {"Gail_funpool", 3}, {"Bob_funpool", 8}, {"Chip_funpool", 8}};
    for (const auto& [name, palettes] : costumes) {
        SCOPED_TRACE(name);
        content::SpriteDocument document;
        std::string error;
        ASSERT_TRUE(content::ReadSpriteDocument(fakes::FixturePack() / "sprites", name, false, document, error, true))
            << error;
        EXPECT_EQ(document.palette_count, palettes);
        EXPECT_EQ(document.palettes.size(), static_cast<std::size_t>(palettes));
        // ASSERT ends the test here if the count is wrong, so the index below cannot run past an
        // empty list.
        ASSERT_EQ(document.animations.size(), 1u);
        EXPECT_EQ(document.animations[0].directions, 8);
    }
}

}  // namespace
}  // namespace tdm::guest
