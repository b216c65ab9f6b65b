// The tricky probes fed scripted snapshot sequences and fit bitmaps: per
// call, the exact commands (text form) and findings.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/commands/CommandText.h"
#include "headless/bot/WorldSnapshot.h"
#include "headless/chaos/TrickyConstruction.h"
#include "headless/chaos/TrickyProbe.h"
#include "headless/fakes/FakeQueries.h"

namespace tdm::chaos {
namespace {

using bot::BuildingInfo;
using bot::BuildingTypeInfo;
using bot::WorldSnapshot;
using bot::testing::FakeQueries;
using Lines = std::vector<std::string>;

// One call of Act: the snapshot changed by `change` (it carries over to the
// next call), then the commands and findings that call gives.
struct Call {
    // May be null, which leaves the snapshot as the call before left it; Play tests for this
    // before calling.
    std::function<void(WorldSnapshot&)> change;
    Lines commands;
    Lines findings;
};

// The snapshot is taken by value, so changes pile up from call to call while the caller's world
// stays as it was. The checks are EXPECT, not ASSERT: after a mismatch the later calls still run,
// and one wrong step can show up as several failures.
void Play(TrickyProbe& probe, FakeQueries& queries, WorldSnapshot snapshot, const std::vector<Call>& calls) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Adds the index, counted from 0, to every failure below, since all calls share the same
        // two EXPECT lines.
        SCOPED_TRACE("call " + std::to_string(i));
        if (calls[i].change) {
            calls[i].change(snapshot);
        }
        // A new vector for each call, so a command from an earlier call cannot appear in this
        // one's list.
        std::vector<game::GameCommand> commands;
        probe.Act(snapshot, queries, commands);
        Lines texts;
        for (const game::GameCommand& command : commands) {
            // Comparing text instead of command objects keeps the expected lists short and makes a
            // mismatch readable.
            texts.push_back(game::FormatCommand(command));
        }
        EXPECT_EQ(texts, calls[i].commands);
        EXPECT_EQ(probe.Findings(), calls[i].findings);
        // Findings() gives access to the probe's own list. Emptying it here means the next call is
        // compared with just the findings it adds.
        probe.Findings().clear();
    }
}

// Leaves the job flags and the closed flag at the defaults of BuildingInfo; tests set them
// afterwards to move a building into another state.
BuildingInfo Building(std::int32_t id, std::string key, std::int32_t guests = 0) {
    BuildingInfo b;
    b.id = id;
    b.key = std::move(key);
    b.guests = guests;
    return b;
}

// Both accommodation names give the same class. Its two modes are chosen by the constructor's
// bool: the tests below pass false for asleep and true for away.
TEST(TrickyProbe, MakeTrickyBotKnowsExactlyTheFourKinds) {
    EXPECT_NE(dynamic_cast<TrickyBot*>(MakeTrickyBot("scenery-sale").get()), nullptr);
    EXPECT_NE(dynamic_cast<TrickyConstruction*>(MakeTrickyBot("construction").get()), nullptr);
    EXPECT_NE(dynamic_cast<TrickyAccommodation*>(MakeTrickyBot("accommodation-asleep").get()), nullptr);
    EXPECT_NE(dynamic_cast<TrickyAccommodation*>(MakeTrickyBot("accommodation-away").get()), nullptr);
    // Names must match in full: a shortened name, other capitals, a trailing space and the empty
    // string each give null.
    for (const char* kind : {"tricky", "accommodation", "", "Scenery-sale", "construction "}) {
        EXPECT_EQ(MakeTrickyBot(kind), nullptr) << kind;
    }
    // The construction tests mostly step their ticks by this same 10.
    EXPECT_EQ(MakeTrickyBot("construction")->Period(), 10u);
}

TEST(TrickyProbe, FormatHourAndKeys) {
    EXPECT_EQ(FormatHour(1.0f), "1.00");
    EXPECT_EQ(FormatHour(23.456f), "23.46");
    // Written out with two decimals, 1e30 would need 31 digits before the point, so this value
    // reaches the length limit.
    EXPECT_EQ(FormatHour(1e30f).size(), 15u) << "cut to 15 characters";
    EXPECT_TRUE(IsHotelOrBlock("hotel"));
    EXPECT_TRUE(IsHotelOrBlock("accomblk"));
    EXPECT_FALSE(IsHotelOrBlock("Hotel"));
    EXPECT_FALSE(IsHotelOrBlock("hotel2"));
}

// ---- Scenery sale.

WorldSnapshot SaleWorld() {
    // A 4 by 3 grid, so the fit bitmaps of the scenery tests have 12 characters, row after row.
    // Cash and income are the starting values for the deltas in the sale test.
    WorldSnapshot s;
    s.gridWidth = 4;
    s.gridHeight = 3;
    s.cash = 1000.0f;
    s.income = 50.0f;
    s.sceneryKeys = {"bench", "fountain04"};
    return s;
}

// The reason to skip is reported on the first call and the probe then stays silent, whether the
// fountain has no tile or does not exist.
TEST(TrickyProbe, SceneryWithoutARoomForTheFountainGivesOneFindingEver) {
    const std::vector<Call> never = {
        {nullptr, {}, {"tricky-scenery-sale skipped=no-fitting-fountain"}},
        {nullptr, {}, {}},
        {nullptr, {}, {}},
    };
    {
        SCOPED_TRACE("no tile fits");
        FakeQueries queries(4, 3);
        queries.SetSceneryFits("fountain04", "000000000000");
        TrickyBot probe;
        Play(probe, queries, SaleWorld(), never);
    }
    {
        SCOPED_TRACE("no such scenery");
        FakeQueries queries(4, 3);
        queries.SetSceneryFits("fountain04", "111111111111");
        WorldSnapshot world = SaleWorld();
        // The bitmap says that every tile fits, so the skip can come only from the key missing in
        // this list.
        world.sceneryKeys = {"bench"};
        TrickyBot probe;
        Play(probe, queries, world, never);
    }
}

TEST(TrickyProbe, SceneryIsSoldThreeTimesInOneTickAndTheChangesReported) {
    FakeQueries queries(4, 3);
    // Free at (3, 0) and (1, 1): row order picks the lowest row first.
    queries.SetSceneryFits("fountain04", "000101000000");
    TrickyBot probe;
    // One stage per call: place the fountain, sell its tile three times at once, report that burst
    // and sell once more, report the late sale and sell on the now empty tile, report that, then
    // nothing. A report describes the commands of the call before, because their effect first
    // shows in the next snapshot.
    Play(probe, queries, SaleWorld(),
         {
             {nullptr, {"place-scenery key=fountain04 x=3 y=0 dir=0"}, {}},
             {[](WorldSnapshot& s) { s.cash = 900.0f; },
              {"dozer x=3 y=0", "dozer x=3 y=0", "dozer x=3 y=0"},
              {}},
             {[](WorldSnapshot& s) {
                  // The burst is measured from the snapshot in which the fountain was placed, not
                  // from the 900 seen after paying for it: 1150.5 - 1000 = 150.5, and for income
                  // 45.25 - 50 = -4.75. Later stages are measured from the previous report, so the
                  // next one gives 1150 - 1150.5 = -0.5.
                  s.cash = 1150.5f;
                  s.income = 45.25f;
              },
              {"dozer x=3 y=0"},
              {"tricky-scenery-sale stage=burst cash-delta=150.500000 income-delta=-4.750000"}},
             {[](WorldSnapshot& s) { s.cash = 1150.0f; },
              {"dozer x=3 y=0"},
              {"tricky-scenery-sale stage=delayed cash-delta=-0.500000 income-delta=0.000000"}},
             {nullptr, {}, {"tricky-scenery-sale stage=empty-tile cash-delta=0.000000 income-delta=0.000000"}},
             {nullptr, {}, {}},
         });
}

// ---- Accommodation.

WorldSnapshot Resort(float hour) {
    WorldSnapshot s;
    s.day = 4;
    s.hour = hour;
    s.guests = 30;
    // The order matters, because tests change buildings by index: 0 is hotel 7, 2 is block 9, 3 is
    // block 11. The bar is there to show that other keys stay out of the logged sites. Block 11
    // has more guests than block 9 and is therefore the one demolished first.
    s.buildings = {Building(7, "hotel", 10), Building(8, "bar1", 2), Building(9, "accomblk", 5),
                   Building(11, "accomblk", 8), Building(12, "hotel", 1)};
    return s;
}

// Moves the clock and nothing else. Both values are captured by copy, as the lambda runs later,
// inside Play.
auto At(std::int32_t day, float hour) {
    return [day, hour](WorldSnapshot& s) {
        s.day = day;
        s.hour = hour;
    };
}

TEST(TrickyProbe, AccommodationNeedsAHotelAndABlock) {
    for (const char* missing : {"hotel", "accomblk"}) {
        SCOPED_TRACE(missing);
        WorldSnapshot world = Resort(8.0f);
        // Removes both buildings with that key, so one of the two required kinds is gone
        // completely while the other remains.
        std::erase_if(world.buildings, [missing](const BuildingInfo& b) { return b.key == missing; });
        FakeQueries queries(1, 1);
        TrickyAccommodation probe(false);
        Play(probe, queries, world,
             {{nullptr, {}, {"tricky-accommodation skipped=no-hotel-and-accommodation-block"}},
              {At(9, 9.0f), {}, {}}});
    }
}

// After the start line, eleven steps run at fixed hours counted from the start day, here day 4. A
// step runs in the first call at or after its hour, so 0.50 on day 5 gives nothing and 1.00 gives
// the first demolition. The log line shows the snapshot handed to that call, hence the state
// before the call's own commands take effect.
TEST(TrickyProbe, AccommodationAsleepRunsItsElevenSteps) {
    // Each entry reads key#id=state/guests, in the order of the building list.
    const std::string sites = " hotel#7=open/10 accomblk#9=open/5 accomblk#11=open/8 hotel#12=open/1";
    // The guests=30 comes from the snapshot's own total; the buildings together hold only 26.
    auto line = [](const std::string& label, int day, const char* hour, const std::string& rest) {
        return "tricky-accommodation stage=" + label + " day=" + std::to_string(day) + " hour=" + hour +
               " guests=30" + rest;
    };
    FakeQueries queries(1, 1);
    TrickyAccommodation probe(false);
    Play(probe, queries, Resort(8.0f),
         {
             {nullptr, {"set-game-speed level=2"}, {line("start", 4, "8.00", sites)}},
             {At(5, 0.5f), {}, {}},  // not yet due: b+1 01:00
             {At(5, 1.0f),
              {"demolish object=11", "demolish object=11"},
              {line("block-demolished-asleep", 5, "1.00", sites)}},
             {[](WorldSnapshot& s) {
                  s.hour = 2.0f;
                  // The job flag turns the logged state from open to demolishing, while the guest
                  // count is still printed.
                  s.buildings[3].hasDemolishJob = true;
              },
              {},
              {line("+1h", 5, "2.00", " hotel#7=open/10 accomblk#9=open/5 accomblk#11=demolishing/8 hotel#12=open/1")}},
             {[](WorldSnapshot& s) {
                  s.hour = 11.0f;
                  // Index 3 is block 11. Erasing it moves hotel 12 down to 3 but leaves block 9 at
                  // 2, which the next line and the later changes rely on. With block 9 under
                  // construction no idle block remains, so the step reports no-block-left, sends
                  // no demolition and still logs its line.
                  s.buildings.erase(s.buildings.begin() + 3);
                  s.buildings[2].hasBuildJob = true;  // the last block is under construction
              },
              {},
              {"tricky-accommodation no-block-left",
               line("block-demolished-away", 5, "11.00", " hotel#7=open/10 accomblk#9=building/5 hotel#12=open/1")}},
             {At(5, 12.0f), {}, {line("+1h", 5, "12.00", " hotel#7=open/10 accomblk#9=building/5 hotel#12=open/1")}},
             {[](WorldSnapshot& s) {
                  s.day = 6;
                  // Half an hour past the due time, to show that a late call still runs the step.
                  s.hour = 1.5f;
                  s.buildings[2].hasBuildJob = false;
              },
              {"set-building-open building=7 open=0"},
              {line("hotel-closed-asleep", 6, "1.50", " hotel#7=open/10 accomblk#9=open/5 hotel#12=open/1")}},
             {[](WorldSnapshot& s) {
                  // The "+1h" step comes only half an hour after the closing at 1.50: its time is
                  // set by the schedule, not counted from when the closing really ran.
                  s.hour = 2.0f;
                  s.buildings[0].closed = true;
              },
              {},
              {line("hotel-closed-asleep+1h", 6, "2.00", " hotel#7=closed/10 accomblk#9=open/5 hotel#12=open/1")}},
             {At(6, 6.0f), {"set-building-open building=7 open=1"},
              {line("hotel-reopened-morning", 6, "6.00", " hotel#7=closed/10 accomblk#9=open/5 hotel#12=open/1")}},
             {[](WorldSnapshot& s) {
                  s.hour = 10.0f;
                  // From here on the snapshot shows hotel 7 open, even after the next closing
                  // command. The reopening at 14.00 is sent all the same, so it follows the
                  // schedule and not the state seen.
                  s.buildings[0].closed = false;
              },
              {"set-building-open building=7 open=0"},
              {line("hotel-closed-away", 6, "10.00", " hotel#7=open/10 accomblk#9=open/5 hotel#12=open/1")}},
             {At(6, 11.0f), {}, {line("hotel-closed-away+1h", 6, "11.00", " hotel#7=open/10 accomblk#9=open/5 hotel#12=open/1")}},
             {At(6, 14.0f), {"set-building-open building=7 open=1"},
              {line("hotel-reopened", 6, "14.00", " hotel#7=open/10 accomblk#9=open/5 hotel#12=open/1")}},
             {At(7, 7.9f), {}, {}},
             {At(7, 8.0f), {}, {line("next-morning", 7, "8.00", " hotel#7=open/10 accomblk#9=open/5 hotel#12=open/1")}},
             {At(9, 0.0f), {}, {}},
         });
}

// At 12.00 the demolition and its "+1h" log are both already due, but a call runs one step at
// most. The start line takes the first call, and the two overdue steps take the next two with the
// clock standing still.
TEST(TrickyProbe, AccommodationAwayStartedAfterElevenTakesTwoCalls) {
    FakeQueries queries(1, 1);
    // With true the block is demolished during the day, so this run has its first demolition on
    // the start day instead of the following night.
    TrickyAccommodation probe(true);
    WorldSnapshot world = Resort(12.0f);
    // Equal guests: the first idle block in the list wins.
    world.buildings[3].guests = 5;
    const std::string sites = " hotel#7=open/10 accomblk#9=open/5 accomblk#11=open/5 hotel#12=open/1";
    Play(probe, queries, world,
         {
             {nullptr, {"set-game-speed level=2"},
              {"tricky-accommodation stage=start day=4 hour=12.00 guests=30" + sites}},
             {nullptr, {"demolish object=9", "demolish object=9"},
              {"tricky-accommodation stage=block-demolished-away day=4 hour=12.00 guests=30" + sites}},
             {nullptr, {}, {"tricky-accommodation stage=+1h day=4 hour=12.00 guests=30" + sites}},
             {nullptr, {}, {}},  // b+1 01:00 not yet
         });
}

// ---- Construction.

BuildingTypeInfo Type(std::string key, std::int32_t cost, std::int32_t max = 5, std::string prerequisite = "",
                      bool locked = false) {
    BuildingTypeInfo t;
    t.key = std::move(key);
    t.cost = cost;
    t.maxInstances = max;
    t.prerequisite = std::move(prerequisite);
    // Set for every type made here; the case that needs a forbidden type clears it afterwards.
    t.allowed = true;
    t.lockedByTree = locked;
    return t;
}

// The grid is 3 by 2, so fit bitmaps here have 6 characters: index 3 is x=0 y=1. Placements are
// made at tick 100, which the stuck test counts from.
WorldSnapshot Site(std::vector<BuildingTypeInfo> types) {
    WorldSnapshot s;
    s.tick = 100;
    s.cash = 1000.0f;
    s.gridWidth = 3;
    s.gridHeight = 2;
    s.buildingTypes = std::move(types);
    s.buildings = {Building(1, "bar1")};  // stood before the probe
    return s;
}

// Sets the tick and then applies a further change if one is given, so a call can advance time and
// alter buildings together.
auto Tick(std::uint32_t tick, std::function<void(WorldSnapshot&)> more = nullptr) {
    return [tick, more](WorldSnapshot& s) {
        s.tick = tick;
        if (more) {
            more(s);
        }
    };
}

TEST(TrickyConstructionProbe, NothingEligibleOrFittingIsSkipped) {
    // A case fails on a single condition, with the rest left valid, so the skip can be traced to
    // that condition.
    struct Case {
        const char* what;
        std::vector<BuildingTypeInfo> types;
        const char* fits;
    };
    BuildingTypeInfo forbidden = Type("bar1", 10);
    forbidden.allowed = false;
    // Site has 1000 in cash, so a cost of 1001 is just too much. A type limited to one instance is
    // no use to a probe that places the same type repeatedly.
    const std::vector<Case> cases = {
        {"too dear", {Type("bar1", 1001)}, "111111"},
        {"one instance only", {Type("bar1", 10, 1)}, "111111"},
        {"not allowed", {forbidden}, "111111"},
        {"locked", {Type("bar1", 10, 5, "x", true)}, "111111"},
        {"no tile fits", {Type("bar1", 10)}, "000000"},
        {"no types", {}, "111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeQueries queries(3, 2);
        queries.SetFits("bar1", c.fits);
        // A new probe per case is needed because the skip is reported once per probe.
        TrickyConstruction probe;
        Play(probe, queries, Site(c.types),
             {{nullptr, {}, {"tricky-construction skipped=no-fitting-building"}}, {Tick(110), {}, {}}});
    }
}

// The sequence is place, demolish the unfinished site, place again on the same tile while it is
// being sold, then wait for the remaining site. Logging runs one call behind the commands, since a
// placement counts as placed only when a new building with its key appears; without one it is
// rejected with id=0.
TEST(TrickyConstructionProbe, OneEligibleTypeIsPlacedThreeTimesOnOneTileAndFinishes) {
    FakeQueries queries(3, 2);
    // Tiles (2, 0) and (0, 1) fit, and row order takes the first.
    queries.SetFits("bar1", "001100");
    queries.SetFits("solo", "111111");
    TrickyConstruction probe;
    // A direction of 4 is the fitting rotation 0 plus 4. It is sent on purpose as an invalid
    // placement and is expected to stay without a building.
    const std::string bad = "place-building key=bar1 x=2 y=0 dir=4";
    const std::string good = "place-building key=bar1 x=2 y=0 dir=0";
    // "solo" allows one instance: never used.
    Play(probe, queries, Site({Type("solo", 5, 1), Type("bar1", 200)}),
         {
             {nullptr, {bad, good, good, "set-game-speed level=2"}, {}},
             {Tick(110,
                   [](WorldSnapshot& s) {
                       // One new building for two valid placements: the first takes id 20 and the
                       // second is rejected. Building 1, which was there from the start, is
                       // matched to neither.
                       s.buildings.push_back(Building(20, "bar1"));
                       s.buildings.back().hasBuildJob = true;
                   }),
              {"demolish object=20"},
              {"tricky-construction stage=rejected tick=110 " + bad + " id=0",
               "tricky-construction stage=placed tick=110 " + good + " id=20",
               "tricky-construction stage=rejected tick=110 " + good + " id=0",
               "tricky-construction stage=demolish-under-construction tick=110 " + good + " id=20"}},
             {Tick(120, [](WorldSnapshot& s) { s.buildings.back().hasDemolishJob = true; }), {good}, {}},
             {Tick(130,
                   [](WorldSnapshot& s) {
                       s.buildings.pop_back();  // the sold site is gone
                       // The new id 21 goes to the placement sent at tick 120. The first one keeps
                       // id 20 in the log although that building is gone, and only 21 is later
                       // reported as finished.
                       s.buildings.push_back(Building(21, "bar1"));
                       s.buildings.back().hasBuildJob = true;
                   }),
              {},
              {"tricky-construction stage=rejected tick=130 " + bad + " id=0",
               "tricky-construction stage=placed tick=130 " + good + " id=20",
               "tricky-construction stage=rejected tick=130 " + good + " id=0",
               "tricky-construction stage=placed tick=130 " + good + " id=21"}},
             {Tick(140), {}, {}},  // still building
             {Tick(150, [](WorldSnapshot& s) { s.buildings.back().hasBuildJob = false; }),
              {},
              {"tricky-construction stage=finished tick=150 " + good + " id=21",
               "tricky-construction stage=all-finished tick=150"}},
             {Tick(160), {}, {}},  // no locked type: done without "unlock"
             {Tick(170), {}, {}},
         });
}

// Each pass looks for a type that fits at its own rotation, 0 to 3, and sends an invalid and a
// valid placement. No building appears until the end, so this also covers the path where there is
// nothing to demolish and the probe moves on to wait for the locked type.
TEST(TrickyConstructionProbe, FourPassesAndTheLockedTypeUnlocked) {
    FakeQueries queries(3, 2);
    // The last argument is the rotation, so a fits in pass 0 alone, b in pass 1, d in pass 2 and e
    // in pass 3.
    queries.SetFits("a", "100000", 0);
    queries.SetFits("b", "010000", 1);
    queries.SetFits("c", "000000", 2);  // fits nowhere: the pass goes on to d
    queries.SetFits("d", "001000", 2);
    queries.SetFits("e", "000100", 3);
    queries.SetFits("f", "111111", 0);  // a fifth type: never reached
    queries.SetFits("pier", "000001", 2);
    // No command is expected for the type "dear", although its 901 is below the 1000 in cash. The
    // position of pier, index 5, is used further down to unlock it.
    WorldSnapshot site = Site({Type("a", 100), Type("b", 100), Type("dear", 901), Type("c", 10), Type("d", 100),
                               Type("pier", 50, 5, "d", true), Type("e", 100), Type("f", 1)});
    // Pairs of an invalid direction (rotation plus 4) and the valid one, for example 5 and 1 for
    // b. Entry 8 repeats the first valid placement on its tile, and entry 9 is the locked pier,
    // tried one call later.
    const Lines placed = {"a x=0 y=0 dir=4", "a x=0 y=0 dir=0", "b x=1 y=0 dir=5", "b x=1 y=0 dir=1",
                          "d x=2 y=0 dir=6", "d x=2 y=0 dir=2", "e x=0 y=1 dir=7", "e x=0 y=1 dir=3",
                          "a x=0 y=0 dir=0", "pier x=2 y=1 dir=2"};
    // A count of 9 leaves the pier out, for the call that is just sending it; 10 includes it once
    // its outcome can be judged.
    auto rejected = [&placed](std::size_t count, const std::string& tick) {
        Lines lines;
        for (std::size_t i = 0; i < count; ++i) {
            lines.push_back("tricky-construction stage=rejected tick=" + tick + " place-building key=" + placed[i] +
                            " id=0");
        }
        return lines;
    };
    Lines first;
    // Stops at 9 because the pier is not part of the first call.
    for (std::size_t i = 0; i < 9; ++i) {
        first.push_back("place-building key=" + placed[i]);
    }
    first.push_back("set-game-speed level=2");
    TrickyConstruction probe;
    Play(probe, queries, site,
         {
             {nullptr, first, {}},
             // Nothing built yet: the locked pier is tried at rotations 0 to 2.
             {Tick(110), {"place-building key=pier x=2 y=1 dir=2"}, rejected(9, "110")},
             // Nothing was demolished: stage 3 logs every placement again.
             {Tick(120), {}, rejected(10, "120")},
             {Tick(130), {}, {"tricky-construction stage=all-finished tick=130"}},
             {Tick(140,
                   [&queries](WorldSnapshot& s) {
                       // An uneven amount that differs from Site's, so the cash in the unlock
                       // finding must come from this snapshot.
                       s.cash = 555.5f;
                       s.buildingTypes[5].lockedByTree = false;
                       // Captured by reference, since the probe asks this same object. The pier
                       // now fits at rotation 0, which is tried before 2, so its new placement has
                       // dir=0 and can be told apart from the rejected one.
                       queries.SetFits("pier", "000001", 0);
                   }),
              {"place-building key=pier x=2 y=1 dir=0"},
              {"tricky-construction unlock pier tree=d allowed=1 locked=0 cost=50 cash=555.500000"}},
             // The new pier goes to the latest pier placement.
             {Tick(150, [](WorldSnapshot& s) { s.buildings.push_back(Building(30, "pier")); }),
              {},
              {"tricky-construction stage=unlocked-placed tick=150 place-building key=pier x=2 y=1 dir=0 id=30"}},
             {Tick(160), {}, {}},
         });
}

// Both sites were placed at tick 100. At 3099 they are 2999 ticks old and nothing is reported; at
// 3100 they reach 3000 and each gives one stuck line. The calls after that stay silent, and no
// all-finished line is given.
TEST(TrickyConstructionProbe, ASiteStillBuildingAfter3000TicksIsStuckOnce) {
    FakeQueries queries(3, 2);
    queries.SetFits("bar1", "100000");
    TrickyConstruction probe;
    const std::string good = "place-building key=bar1 x=0 y=0 dir=0";
    // Two buildings appear in one call, both unfinished. The flags are not touched again, so site
    // 41 still counts as building after its demolish command and is reported as stuck too.
    auto building = [](WorldSnapshot& s) {
        s.buildings.push_back(Building(40, "bar1"));
        s.buildings.back().hasBuildJob = true;
        s.buildings.push_back(Building(41, "bar1"));
        s.buildings.back().hasBuildJob = true;
    };
    Play(probe, queries, Site({Type("bar1", 10)}),
         {
             {nullptr, {"place-building key=bar1 x=0 y=0 dir=4", good, good, "set-game-speed level=2"}, {}},
             // Both new sites match by key (the first of equal ticks first); the
             // last placed one is demolished.
             {Tick(110, building),
              {"demolish object=41"},
              {"tricky-construction stage=rejected tick=110 place-building key=bar1 x=0 y=0 dir=4 id=0",
               "tricky-construction stage=placed tick=110 " + good + " id=40",
               "tricky-construction stage=placed tick=110 " + good + " id=41",
               "tricky-construction stage=demolish-under-construction tick=110 " + good + " id=41"}},
             {Tick(120), {good}, {}},
             {Tick(130), {},
              {"tricky-construction stage=rejected tick=130 place-building key=bar1 x=0 y=0 dir=4 id=0",
               "tricky-construction stage=placed tick=130 " + good + " id=40",
               "tricky-construction stage=placed tick=130 " + good + " id=41",
               "tricky-construction stage=rejected tick=130 " + good + " id=0"}},
             {Tick(3099), {}, {}},
             {Tick(3100),
              {},
              {"tricky-construction stage=stuck tick=3100 " + good + " id=40",
               "tricky-construction stage=stuck tick=3100 " + good + " id=41"}},
             {Tick(3110), {}, {}},
             {Tick(3120), {}, {}},
         });
}

}  // namespace
}  // namespace tdm::chaos
