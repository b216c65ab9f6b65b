// Guests in the water and misbehaving, as message traces on ASCII grids:
// swimming on to open sea, drowning with two lifeguards (recording fakes of
// class 7) and the death's counts, ticker and sights, food illness, picking
// a fight partner and a fight place near a bar, the fight and topless
// sights, choosing and damaging bins, benches and street lamps, the kissing
// pair, and the self-test of kissing and surfacing.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/Scenery.h"
#include "content/GuestDefinition.h"
#include "content/scenario/MapDocuments.h"
#include "content/text/TextTable.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "guest/Guest.h"
#include "guest/GuestDrivers.h"
#include "guest/GuestHooks.h"
#include "guest/GuestPlaces.h"
#include "guest/GuestSwimming.h"
#include "guest/fakes/GuestPlacesWorld.h"
#include "object/FatalExpectations.h"
#include "object/Person.h"
#include "object/ScriptStrings.h"
#include "platform/InvariantHook.h"

namespace tdm::guest {
namespace {

using fakes::Sent;
using fakes::ToSelf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// The guest under test stands here in nearly every case, so distances are read from it: a target
// on {43, 40} is three tiles away.
constexpr object::TileCoord kHome{40, 40};

// The cast cuts the fraction off, which gives the whole-number form in which messages carry
// coordinates.
std::int32_t X(const object::WorldPoint& p) { return static_cast<std::int32_t>(p.x); }
std::int32_t Y(const object::WorldPoint& p) { return static_cast<std::int32_t>(p.y); }

// Builds an expected message between two objects. The parameters take data before flags, while the
// record holds flags before data, and the receiver comes before the sender. A call such as To(a,
// b, code, 1) therefore sets data to 1 and leaves flags at 0.
Sent To(const object::Base& from, const object::Base& to, std::int32_t code, std::int32_t data = 0,
        std::int32_t flags = 0) {
    return {code, to.id, from.id, flags, data, 0, -1.0f};
}

// Expects the body to end in a fatal invariant. The body is handed on twice: first to a death
// test, where a child process installs the hooks and must leave with the invariant exit code, then
// to the fatal log helper together with the check name and message. A body must therefore be fit
// to run more than once from the same state.
void ExpectStop(const std::function<void()>& body, const char* check, const char* message) {
    // The expected code is masked to its low eight bits because an exit status may keep no more
    // than that.
    EXPECT_EXIT(
        {
            platform::InstallInvariantHooks();
            body();
        },
        ::testing::ExitedWithCode(static_cast<int>(foundation::kInvariantExitCode & 0xFF)), "");
    object::testing::FatalLog::ExpectInvariant(body, check, message);
}

// Counts carry over between tests in one process, so callers take a reading first and compare
// differences. The label must belong to a registered counter, since the result is dereferenced
// directly.
std::uint64_t Calls(const char* label) { return foundation::FindCounter(label)->calls; }

// A plain Person is enough for a lifeguard here: the tests look at the messages sent to it, not at
// how it behaves.
std::unique_ptr<object::Base> MakeLifeguard(const char* name) { return std::make_unique<object::Person>(name); }

// Holds the world, the scripted random numbers and the replaced lifeguard factory for one test.
// The fill character chooses the terrain of the whole grid: 'p' is walkable path, '~' open sea,
// and 'g' is used for ground that can be neither walked nor swum.
class GuestSwimmingTest : public ::testing::Test {
protected:
    // The old factory is fetched in the initialiser list, before the body installs the fake one;
    // the other way round, the destructor would put the fake back.
    explicit GuestSwimmingTest(char fill = 'p') : world_(fill), lifeguard_factory_(object::GetObjectFactory(7)) {
        object::SetObjectFactory(kLifeguardClass, &MakeLifeguard);
        // Guest sprites show all eight directions.
        world_.guests.bank.prepare = [](object::fakes::FakeSpriteInstance& instance) { instance.directions = 8; };
        // The lamp definition is copied by value, because push_back may move the vector's storage.
        // The id is the size before the append, which is the index the new entry gets, and the
        // separate count has to be brought into step afterwards.
        content::SceneryDefinition lamp = world_.guests.params->scenery[building::fakes::scenery_kinds::kLamp];
        lamp.key = "STREET_LAMP";
        lamp.id = static_cast<std::int32_t>(world_.guests.params->scenery.size());
        world_.guests.params->scenery.push_back(lamp);
        world_.guests.params->scenery_count = static_cast<std::int32_t>(world_.guests.params->scenery.size());
    }
    // The factory table outlives the fixture, so the earlier entry is put back for the tests that
    // follow.
    ~GuestSwimmingTest() override { object::SetObjectFactory(kLifeguardClass, lifeguard_factory_); }

    // A guest of the type on the tile, registered in the grid's cell.
    Guest& Place(const char* key, object::TileCoord tile) {
        Guest& guest = world_.Make(key, tile);
        const object::WorldPoint at = guest.pos;
        // The spot chosen by Make is saved, the position cleared and the guest then moved there
        // through MoveInGrid, so that searches over neighbouring cells can find it. Tests in which
        // nobody has to find the guest use Make alone.
        guest.pos = {};
        guest.MoveInGrid(at.x, at.y, 0.0f);
        return guest;
    }
    object::Base& Lifeguard(object::WorldPoint at) {
        object::Base* lifeguard = world_.guests.objects->Create("lifeguard", kLifeguardClass);
        lifeguard->SetType(kLifeguardClass);
        lifeguard->MoveInGrid(at.x, at.y, at.z);
        // The height is written once more after the move so that it is certain to hold; the test
        // with the raised lifeguard depends on it.
        lifeguard->pos.z = at.z;
        return *lifeguard;
    }
    // The direction is written straight into the fake sprite, and only if the scenery has one.
    // Direction 0 puts a vandal 20 units further along y than the target.
    building::Scenery& Scenery(const char* key, object::TileCoord tile, std::int32_t direction = 0) {
        building::Scenery& scenery = world_.AddScenery(key, tile);
        if (scenery.sprite != nullptr) {
            static_cast<object::fakes::FakeSpriteInstance*>(scenery.sprite)->facing = direction;
        }
        return scenery;
    }
    // The cast is unchecked, so the object must have a sprite and it must come from the fake
    // sprite bank.
    static object::fakes::FakeSpriteInstance& Sprite(const object::Base& object) {
        return *static_cast<object::fakes::FakeSpriteInstance*>(object.sprite);
    }

    fakes::GuestPlacesWorld world_;
    // Pushed numbers are handed out first, in order, and Left tells how many remain. A count of 0
    // at the end proves that the code drew as many numbers as the script foresaw.
    fakes::ScriptedRand rand_;
    object::ObjectFactory lifeguard_factory_;
};

// The same fixture with open sea on every tile, so that a test only has to draw the land it needs.
class GuestInTheSeaTest : public GuestSwimmingTest {
protected:
    GuestInTheSeaTest() : GuestSwimmingTest('~') {}
};

TEST_F(GuestInTheSeaTest, ASwimGoesOnToOpenSeaWithinTheSwimDistance) {
    // Land to the west of column 40 and a building in the water: the draws
    // that fall there are drawn again.
    for (std::uint32_t row = 0; row < 128; ++row) {
        for (std::uint32_t column = 0; column < 40; ++column) {
            world_.map.Set({column, row}, 'g');
        }
    }
    world_.map.Set({41, 40}, 'w');
    // The distance is set on the shared definition, which the guest reads through Type().
    world_.guests.params->guests[fakes::kMale025].swim_distance = 200.0f;
    Guest& guest = Place("m025", kHome);
    const double s = guest.Type().swim_distance;
    // r = 0 goes s to the west (land), r = 32767 s to the east.
    rand_.Push({0, 16383, 32767, 32767});
    // The first pair (0, 16383) gives x - 200 and nearly no change in y, since 16383 is the middle
    // of the range. That is land, so both coordinates are drawn again, and the pair (32767, 32767)
    // gives x + 200 and y + 200.
    EXPECT_TRUE(guest.DecideSwimAction());
    // The sum is formed in double, narrowed to float and then cut to a whole number. Keeping these
    // steps avoids a difference of one in the expected coordinates.
    const auto x = static_cast<float>(guest.pos.x + s);
    const auto y = static_cast<float>(guest.pos.y + s);
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kSwimToPoint, static_cast<std::int32_t>(x),
                                                  static_cast<std::int32_t>(y))));
    EXPECT_EQ(rand_.Left(), 0u);

    // Unscripted draws: always one swim, within s, on open sea.
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(guest.DecideSwimAction());
        const std::vector<Sent> sent = world_.Take();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, moves::kSwimToPoint);
        EXPECT_EQ(sent[0].sender, guest.id);
        EXPECT_EQ(sent[0].receiver, guest.id);
        // The message carries x in flags and y in data. The extra 1.0 allows for the fraction lost
        // when the point is cut to whole numbers.
        EXPECT_LE(std::abs(sent[0].flags - guest.pos.x), s + 1.0);
        EXPECT_LE(std::abs(sent[0].data - guest.pos.y), s + 1.0);
        // Looking up the tile under the target covers both obstacles, the land in the west and the
        // building tile at {41, 40}.
        EXPECT_EQ(world_.map.At(world_.map.grid->PointToTile(static_cast<float>(sent[0].flags),
                                                             static_cast<float>(sent[0].data))),
                  '~');
    }

    // Near the corner the draw is clamped to 10.
    guest.MoveInGrid(12.0f, 12.0f, 0.0f);
    // The loop at the top turned this corner into land, so it has to become sea again, or the
    // clamped point would be refused.
    for (std::uint32_t row = 0; row < 4; ++row) {
        for (std::uint32_t column = 0; column < 4; ++column) {
            world_.map.Set({column, row}, '~');
        }
    }
    // Two draws of 0 ask for 12 - 200 = -188 on each axis, which lies off the map and is raised to
    // 10.
    rand_.Push({0, 0});
    EXPECT_TRUE(guest.DecideSwimAction());
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kSwimToPoint, 10, 10)));
}

// The whole grid is path, so no draw can succeed. The limit on tries turns an endless search into
// a false result, one log line and no message.
TEST_F(GuestSwimmingTest, ASwimWithoutOpenSeaGivesUpAfterTenThousandDrawsAndPostsNothing) {
    fakes::LogCapture log;
    Guest& guest = Place("m025", kHome);
    EXPECT_FALSE(guest.DecideSwimAction());
    EXPECT_THAT(world_.Take(), IsEmpty());
    EXPECT_THAT(log.lines, ElementsAre("guest " + std::to_string(guest.id) + ": the open sea draw gave up after 10000 tries"));
}

TEST_F(GuestSwimmingTest, TheFixtureLagoonOffersOpenSeaAndTheDryIslandNone) {
    // The guest starts on dry sand, so the distance is made large enough for draws to get past the
    // bar into the water.
    world_.guests.params->guests[fakes::kMale025].swim_distance = 800.0f;
    Guest& guest = Place("m025", {64, 64});  // the lagoon's sand bar
    // Copies the terrain words of a fixture map into the grid's cell flags. The ASSERT macros
    // leave only this lambda when they fail, not the test around it.
    const auto load = [&](const char* grid_path) {
        std::vector<std::uint32_t> words;
        std::string error;
        ASSERT_TRUE(content::ReadMapTerrain(fakes::FixturePack(), grid_path, words, error)) << error;
        ASSERT_EQ(words.size(), 128u * 128u);
        for (std::uint32_t column = 0; column < 128; ++column) {
            for (std::uint32_t row = 0; row < 128; ++row) {
                // The words lie column by column: column 2, row 5 is word 2 * 128 + 5 = 261.
                // Swapping the two would mirror the map.
                world_.map.grid->CellAt(column, row).flags = words[column * 128 + row];
            }
        }
    };
    load("data/Scenario/lagoon/lagoongrid.dat");
    // The guest's own tile is not open sea, so a target that is must come from a draw and not from
    // the guest's position.
    EXPECT_FALSE(cells::OpenSea(world_.map.grid->GetTileFlags(64, 64)));
    EXPECT_TRUE(guest.DecideSwimAction());
    const std::vector<Sent> sent = world_.Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(cells::OpenSea(world_.map.grid->GetCellAtPoint(static_cast<float>(sent[0].flags),
                                                               static_cast<float>(sent[0].data)).flags));

    // The second load overwrites the flags of all 16384 cells, so no water of the lagoon remains.
    load("data/Scenario/dryland/drylandgrid.dat");
    fakes::LogCapture log;
    EXPECT_FALSE(guest.DecideSwimAction());
    EXPECT_THAT(world_.Take(), IsEmpty());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(GuestInTheSeaTest, DrowningAlarmsTheNearerLifeguardThenTellsBothAndCountsTheDeath) {
    struct Case {
        const char* what;
        std::uint32_t state;
        std::int32_t kind;
        const char16_t* ticker;
    };
    // State 54 at the moment of death makes it an eaten guest; state 0 stands for the ordinary
    // drowning. The state decides the sight's kind, the ticker text and which statistic goes up.
    const Case cases[] = {{"drowned", 0, 10, u"A guest drowned"}, {"eaten", 54, 8, u"A guest was eaten"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own world, so ticker lines, statistics and guests of the first cannot
        // enter the counts of the second. The helpers are repeated as lambdas because those of the
        // fixture act on world_.
        fakes::GuestPlacesWorld world('~');
        world.guests.bank.prepare = [](object::fakes::FakeSpriteInstance& instance) { instance.directions = 8; };
        world.map.grid->AddSeaArea(world.map.Area("~", 0, 0, 20, 127));
        // Everybody in the case is placed in this second area. The alarm below carries 1 in its
        // data, while the next test, with a single area, expects 0.
        world.map.grid->AddSeaArea(world.map.Area("~", 21, 0, 127, 127));
        const auto place = [&](const char* key, object::TileCoord tile) -> Guest& {
            Guest& guest = world.Make(key, tile);
            const object::WorldPoint at = guest.pos;
            guest.pos = {};
            guest.MoveInGrid(at.x, at.y, 0.0f);
            return guest;
        };
        const auto lifeguard = [&](object::TileCoord tile) -> object::Base& {
            object::Base* object = world.guests.objects->Create("lifeguard", kLifeguardClass);
            object->SetType(kLifeguardClass);
            const object::WorldPoint at = world.map.Centre(tile);
            object->MoveInGrid(at.x, at.y, 0.0f);
            return *object;
        };
        Guest& guest = place("m025", kHome);
        guest.state = c.state;
        // Two units of oxygen make the first update the alarm (2 to 1) and the second the death (1
        // to 0).
        guest.oxygen = 2;
        // The far lifeguard is created first, 12 tiles away against 2 for the near one. An alarm
        // that simply took the first lifeguard found would go to the wrong one.
        object::Base& far = lifeguard({40, 52});
        object::Base& near = lifeguard({42, 40});
        // Five columns and four rows away, this guest still sees the death; the next one, six
        // columns away, must get nothing.
        Guest& close = place("f026", {45, 44});
        place("f026", {46, 40});  // six columns away
        building::Building& hotel = world.AddBuilding("hotel", {60, 60});
        // The hotel counts this guest as its only one, so the death has to bring the number to 0.
        hotel.guests = 1;
        guest.staying_at = hotel.id;
        const std::uint64_t deaths = Calls(counters::kSendOutDeathMessage);

        EXPECT_TRUE(guest.UpdateDrowning());
        EXPECT_EQ(guest.oxygen, 1);
        EXPECT_THAT(world.Take(), ElementsAre(To(guest, near, swim_codes::kDrowningAlarm, 1)));
        EXPECT_FALSE(guest.waiting_for_death);

        EXPECT_TRUE(guest.UpdateDrowning());
        EXPECT_EQ(guest.oxygen, 0);
        const std::vector<Sent> sent = world.Take();
        ASSERT_EQ(sent.size(), 4u);
        // The death notices go to both lifeguards in order of creation, whatever their distance.
        // The sights after them may come in any order, so they are compared separately; the dying
        // guest receives one as well.
        EXPECT_THAT(std::vector<Sent>(sent.begin(), sent.begin() + 2),
                    ElementsAre(To(guest, far, swim_codes::kDeathNotice), To(guest, near, swim_codes::kDeathNotice)));
        EXPECT_THAT(std::vector<Sent>(sent.begin() + 2, sent.end()),
                    UnorderedElementsAreArray({To(guest, guest, codes::kSpotOpinion, c.kind),
                                               To(guest, close, codes::kSpotOpinion, c.kind)}));
        EXPECT_TRUE(guest.waiting_for_death);
        EXPECT_EQ(world.World().statistics.guests_drowned, c.state == 54 ? 0 : 1);
        EXPECT_EQ(world.World().statistics.guests_eaten, c.state == 54 ? 1 : 0);
        EXPECT_EQ(Calls(counters::kSendOutDeathMessage) - deaths, 1u);
        ASSERT_EQ(world.guests.world.ticker.size(), 1u);
        EXPECT_EQ(world.guests.world.ticker[0], (fakes::FakeGuestWorld::Ticker{c.ticker, guest.id, 5}));
        EXPECT_EQ(hotel.guests, 0);

        // Past 0 nothing more is sent.
        EXPECT_TRUE(guest.UpdateDrowning());
        EXPECT_THAT(world.Take(), IsEmpty());
        // A second death would take the hotel's count to -1.
        EXPECT_EQ(hotel.guests, 0);
    }
}

TEST_F(GuestInTheSeaTest, DrowningWithoutLifeguardsAlarmsNobodyAndTheFirstOfTwoEqualOnesIsCalled) {
    world_.map.grid->AddSeaArea(world_.map.Area("~"));
    Guest& guest = Place("m025", kHome);
    // Enough oxygen to keep the guest alive through both updates, so only alarms can appear.
    guest.oxygen = 50;
    EXPECT_TRUE(guest.UpdateDrowning());
    EXPECT_THAT(world_.Take(), IsEmpty());
    const object::WorldPoint at = guest.pos;
    // The first two lifeguards are both exactly 100 away, and the earlier one wins the tie. The
    // third shares the guest's x and y but is 101 higher; measured on the ground alone it would be
    // at distance 0 and would be called instead.
    object::Base& first = Lifeguard({at.x + 100.0f, at.y, 0.0f});
    Lifeguard({at.x - 100.0f, at.y, 0.0f});
    Lifeguard({at.x, at.y, 101.0f});  // the height counts
    EXPECT_TRUE(guest.UpdateDrowning());
    EXPECT_THAT(world_.Take(), ElementsAre(To(guest, first, swim_codes::kDrowningAlarm, 0)));
}

TEST_F(GuestSwimmingTest, FoodIllnessBreaksOutOnlyInAnIllGuest) {
    world_.map.Draw(0, 0, {"gggg"});
    Guest& guest = Place("m025", kHome);
    EXPECT_FALSE(guest.StartBadGuts());
    EXPECT_THAT(world_.Take(), IsEmpty());
    // A thought slot holding -1 is empty.
    EXPECT_EQ(guest.thoughts[0], -1);

    guest.ill = true;
    EXPECT_TRUE(guest.StartBadGuts());
    EXPECT_THAT(world_.Take(), ElementsAre(To(guest, guest, object::kChangeState, 56)));
    // The outbreak also fills the guest's first walk point, which has to lie on ground that can be
    // walked on.
    EXPECT_TRUE(IsWalkablePoint(guest.walk_points_of_guest[0].x, guest.walk_points_of_guest[0].y));
    ASSERT_NE(guest.thoughts[0], -1);
    // Only the first eight characters are compared, so the rest of the sentence is left open.
    EXPECT_EQ(std::u16string(content::GetTextString(guest.thoughts[0])).substr(0, 8), u"Not well");
    // The desire choice asks it first.
    EXPECT_NE(Hooks().start_bad_guts, nullptr);
}

TEST_F(GuestSwimmingTest, AFightPartnerIsAGuestOfTheSameSexOnItsWayWithRoomToItsLeft) {
    struct Candidate {
        const char* key;
        object::TileCoord tile;
        std::uint32_t state;
    };
    struct Case {
        const char* what;
        std::vector<Candidate> others;
        int partner;  // index, -1 none
        bool blocked_left = false;
    };
    // States 13 and 31 count as being on the way, 12 does not. In the last case the woman at index
    // 0 is passed over; both men fit, and the one on {40, 41} is taken.
    const Case cases[] = {
        {"a woman", {{"f026", {41, 40}, 13}}, -1},
        {"standing about", {{"m074", {41, 40}, 12}}, -1},
        {"three tiles off", {{"m074", {43, 40}, 13}}, -1},
        {"no room to its left", {{"m074", {41, 40}, 31}}, -1, true},
        {"the first that fits", {{"f026", {41, 40}, 13}, {"m074", {40, 41}, 31}, {"m074", {42, 42}, 13}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::GuestPlacesWorld world('p');
        world.guests.bank.prepare = [](object::fakes::FakeSpriteInstance& instance) { instance.directions = 8; };
        const auto place = [&](const char* key, object::TileCoord tile) -> Guest& {
            Guest& guest = world.Make(key, tile);
            const object::WorldPoint at = guest.pos;
            guest.pos = {};
            guest.MoveInGrid(at.x, at.y, 0.0f);
            return guest;
        };
        Guest& guest = place("m025", kHome);
        guest.state = 13;  // itself on its way: never its own partner
        std::vector<Guest*> others;
        for (const Candidate& candidate : c.others) {
            others.push_back(&place(candidate.key, candidate.tile));
            others.back()->state = candidate.state;
        }
        if (c.blocked_left) {
            // Blocks the tile under the spot 20 units to the partner's left, which is where the
            // guest would have to stand.
            world.map.Set(world.map.grid->PointToTile(others[0]->pos.x - 20.0f, others[0]->pos.y), 'g');
        }
        // The result is true whether or not a partner was found. The outcome shows in
        // action_state, which becomes 1, and in fight_person, which stays -1 without a partner.
        EXPECT_TRUE(guest.FindFightPerson());
        if (c.partner < 0) {
            EXPECT_THAT(world.Take(), IsEmpty());
            EXPECT_EQ(guest.action_state, 0);
            EXPECT_EQ(guest.fight_person, -1);
            continue;
        }
        const Guest& partner = *others[static_cast<std::size_t>(c.partner)];
        // The partner gets both of its messages before the guest sends itself to the place beside
        // it, and the order is part of the check.
        EXPECT_THAT(world.Take(),
                    ElementsAre(To(guest, partner, 21), To(guest, partner, object::kChangeState, 32),
                                ToSelf(guest, moves::kToPoint, X(partner.pos) - 20, Y(partner.pos))));
        EXPECT_EQ(guest.action_state, 1);
        EXPECT_EQ(guest.fight_person, partner.id);
        ASSERT_EQ(Sprite(partner).faced.size(), 1u);
        EXPECT_EQ(Sprite(partner).faced[0].first, partner.pos);
        EXPECT_EQ(Sprite(partner).faced[0].second, guest.pos);
    }
}

TEST_F(GuestSwimmingTest, AFightPlaceIsTheTopOfAWalkableTileNearTheNearestOpenBar) {
    Guest& guest = Place("m025", kHome);
    // No urge: only back to searching.
    EXPECT_TRUE(guest.FindFightPoint());
    EXPECT_THAT(world_.Take(), ElementsAre(To(guest, guest, object::kChangeState, 12)));
    // No building at all: the same.
    guest.desires[kFight] = 0.5f;
    EXPECT_TRUE(guest.FindFightPoint());
    EXPECT_THAT(world_.Take(), ElementsAre(To(guest, guest, object::kChangeState, 12)));

    // The closed bar is only two columns away, so distance alone would choose it; the open status
    // has to be checked too.
    building::Building& closed = world_.AddBuilding("bar", {42, 40});
    closed.open_status = building::kClosed;
    building::Building& open = world_.AddBuilding("wine_bar", {60, 60});
    open.open_status = building::kOpen;
    // The nearest open bar is the wine bar; a rock 7 columns and rows up-left of it, then a path tile.
    world_.map.Set({53, 53}, 'g');
    // The draws count up from seven tiles before the bar on each axis. The pair (0, 0) gives {53,
    // 53}, which is blocked, and (1, 2) gives {60 - 7 + 1, 60 - 7 + 2} = {54, 55}.
    rand_.Push({0, 0, 1, 2});
    EXPECT_TRUE(guest.FindFightPoint());
    const object::WorldPoint top = world_.map.Top({54, 55});
    EXPECT_THAT(world_.Take(), ElementsAre(ToSelf(guest, moves::kOverGround, X(top), Y(top))));
    EXPECT_EQ(rand_.Left(), 0u);
}

TEST_F(GuestSwimmingTest, AFightPlaceThatCannotBeDrawnSendsTheGuestBackToSearching) {
    // Nothing can be walked on here, so an open bar is found but no tile near it ever fits.
    fakes::GuestPlacesWorld dry('g');
    fakes::LogCapture log;
    Guest& guest = dry.Make("m025", kHome);
    guest.desires[kFight] = 1.0f;
    dry.AddBuilding("bar", {70, 20}).open_status = building::kOpen;
    EXPECT_TRUE(guest.FindFightPoint());
    EXPECT_THAT(dry.Take(), ElementsAre(To(guest, guest, object::kChangeState, 12)));
    EXPECT_THAT(log.lines, ElementsAre("guest " + std::to_string(guest.id) + ": the bar tile draw gave up after 10000 tries"));
}

TEST_F(GuestSwimmingTest, TheSightsOfAFightAndOfAToplessGuestReachTheGuestsOfTheNextTiles) {
    Guest& fighter = Place("f026", kHome);
    Guest& man = Place("m025", {41, 41});
    Guest& woman = Place("f075", {39, 39});
    Place("m074", {42, 40});  // two tiles off
    // This lifeguard stands on a neighbouring tile yet gets no message, because sights go to
    // guests only.
    Lifeguard(world_.map.Centre({40, 41}));
    EXPECT_TRUE(fighter.SendOutFightingMsgs());
    std::vector<Sent> sent = world_.Take();
    ASSERT_EQ(sent.size(), 4u);
    // The message to itself comes last and carries 2.0 in the field that To fills with -1.0. It is
    // checked and removed first, so that the sights can be compared in any order.
    EXPECT_EQ(sent.back(), ToSelf(fighter, swim_codes::kLookAround, 0, 0, 0, 2.0f));
    sent.pop_back();
    EXPECT_THAT(sent, UnorderedElementsAreArray({To(fighter, fighter, codes::kSpotOpinion, 3),
                                                  To(fighter, man, codes::kSpotOpinion, 3),
                                                  To(fighter, woman, codes::kSpotOpinion, 3)}));

    EXPECT_TRUE(fighter.SendOutToplessMessages());
    // Of the two neighbours only the man is told; neither the woman nor the guest herself gets
    // this sight, unlike that of the fight.
    EXPECT_THAT(world_.Take(), ElementsAre(To(fighter, man, codes::kSpotOpinion, 4)));
}

TEST_F(GuestSwimmingTest, AVandalTakesTheNearestTargetWithinTenTilesTheLaterKindOnATie) {
    struct Target {
        const char* name;
        object::TileCoord tile;
        char how = ' ';  // 'f' full bin, 'v' vandalised, '4' in state 4, 'c' cleaning taken, 'r' repair taken
    };
    struct Case {
        const char* what;
        std::vector<Target> targets;
        int taken;  // index, -1 none
        std::int32_t action_state;
    };
    // Distances are cut to whole tiles before they are compared. {50, 44} lies 10 columns and 4
    // rows away, about 10.8, which scores 10 and is still in reach. The lamp in the last case,
    // about 5.7 tiles off, wins because the four nearer targets are each ruled out for a reason of
    // their own.
    const Case cases[] = {
        {"nothing", {}, -1, 1},
        {"eleven tiles off", {{"BIN", {51, 40}}}, -1, 1},
        {"10.8 tiles off scores 10", {{"BIN", {50, 44}}}, 0, 3},
        {"a full bin", {{"BIN", {45, 40}, 'f'}}, 0, 2},
        {"bench over bin", {{"BIN", {43, 40}}, {"BENCH", {40, 43}}}, 1, 4},
        {"the nearer bin over a bench", {{"BIN", {42, 40}}, {"BENCH", {40, 43}}}, 0, 3},
        {"a lamp last", {{"BENCH", {43, 40}}, {"STREET_LAMP", {37, 40}}}, 1, 5},
        {"vandalised, in use, jobs taken",
         {{"BIN", {41, 40}, 'v'}, {"BIN", {41, 41}, '4'}, {"BENCH", {41, 42}, 'c'}, {"BENCH", {42, 41}, 'r'},
          {"STREET_LAMP", {44, 44}}},
         4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes::GuestPlacesWorld world('p');
        auto& kinds = world.guests.params->scenery;
        content::SceneryDefinition lamp = kinds[building::fakes::scenery_kinds::kLamp];
        lamp.key = "STREET_LAMP";
        lamp.id = static_cast<std::int32_t>(kinds.size());
        kinds.push_back(lamp);
        world.guests.params->scenery_count = static_cast<std::int32_t>(kinds.size());
        Guest& guest = world.Make("m025", kHome);
        guest.desires[kFight] = 0.75f;
        guest.desires[kVandal] = 0.5f;
        std::vector<building::Scenery*> targets;
        for (const Target& target : c.targets) {
            building::Scenery& scenery = world.AddScenery(target.name, target.tile);
            scenery.vandalised = target.how == 'v';
            if (target.how == 'f') scenery.items = scenery.definition->capacity;
            if (target.how == '4') scenery.state = 4;
            if (target.how == 'c') scenery.SetCleaningAssigned(true);
            if (target.how == 'r') scenery.SetRepairAssigned(true);
            // Five items leave a bin short of its capacity, so it leads to action state 3 rather
            // than 2.
            if (target.how == ' ' && std::string(target.name) == "BIN") scenery.items = 5;
            targets.push_back(&scenery);
        }
        // Empties the trace, so messages from the set-up cannot mix with those of the search.
        world.Take();
        EXPECT_TRUE(guest.LookForVandalItem());
        EXPECT_EQ(guest.action_state, c.action_state);
        if (c.taken < 0) {
            EXPECT_THAT(world.Take(), IsEmpty());
            // Without a target the vandal urge falls to 0 and the fight urge rises. The sum 0.75 +
            // 0.5 would be 1.25, so the expected 1.0 shows that it is not simply added.
            EXPECT_FLOAT_EQ(guest.desires[kFight], 1.0f);
            EXPECT_EQ(guest.desires[kVandal], 0.0f);
            EXPECT_EQ(guest.activity_person, -1);
            continue;
        }
        const building::Scenery& taken = *targets[static_cast<std::size_t>(c.taken)];
        const std::int32_t y_offset = 20;  // direction 0
        // The target is sent to state 4 before the guest sets out. As the case marked '4' shows, a
        // target in that state is passed over by a search.
        EXPECT_THAT(world.Take(), ElementsAre(To(guest, taken, object::kChangeState, 4),
                                              ToSelf(guest, moves::kToPoint, X(taken.pos), Y(taken.pos) + y_offset)));
        EXPECT_EQ(guest.activity_person, taken.id);
        EXPECT_EQ(guest.desires[kVandal], 0.5f);
    }
}

TEST_F(GuestSwimmingTest, TheVandalStandsByTheTargetAsItFaces) {
    struct Row {
        std::int32_t direction;
        std::int32_t bin_dx;
        std::int32_t other_dx;
        std::int32_t dy;
    };
    // Bins and other targets differ only in directions 2 and 6, where the guest stands 30 units
    // from a bin but 20 from a bench.
    const Row rows[] = {{0, 0, 0, 20},      {1, -15, -15, 15}, {2, -30, -20, 0}, {3, -15, -15, -15},
                        {4, 0, 0, -20},     {5, 15, 15, -15},  {6, 30, 20, 0},   {7, 15, 15, 15}};
    Guest& guest = Place("m025", kHome);
    building::Scenery& bin = Scenery("BIN", {44, 40});
    building::Scenery& bench = Scenery("BENCH", {42, 40});
    world_.Take();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.direction);
        for (building::Scenery* target : {&bin, &bench}) {
            Sprite(*target).facing = row.direction;
            (target == &bin ? bench : bin).state = 4;  // out of the search
            target->state = 0;
            EXPECT_TRUE(guest.LookForVandalItem());
            const std::int32_t dx = target == &bin ? row.bin_dx : row.other_dx;
            EXPECT_THAT(world_.Take(),
                        ElementsAre(To(guest, *target, object::kChangeState, 4),
                                    ToSelf(guest, moves::kToPoint, X(target->pos) + dx, Y(target->pos) + row.dy)));
        }
    }
    bin.state = 4;
    bench.state = 0;
    // Directions run from 0 to 7, so 8 is the first value beyond the tables; the search must stop
    // there instead of reading on.
    Sprite(bench).facing = 8;
    ExpectStop([&] { guest.LookForVandalItem(); }, counters::kLookForVandalItem,
               "the sprite direction is past the offset tables");
}

TEST_F(GuestSwimmingTest, VandalisingPlaysTheTargetsAnimationAndRecordsTheOffence) {
    struct Case {
        const char* what;
        const char* target;
        std::int32_t action_state;
        const char* animation;  // null: nothing played
    };
    // The action state set by the search picks the animation. The two lamp rows show that the same
    // target has one animation for state 5 and another for state 6.
    const Case cases[] = {
        {"a full bin", "BIN", 2, "FULLBIN_VANDALISE"},
        {"a half-full bin", "BIN", 3, "EMPTYBIN_VANDALISE"},
        {"a bench", "BENCH", 4, "BENCH_VANDALISE"},
        {"a lamp", "STREET_LAMP", 5, "STREETLAMP_VANDALISE_1"},
        {"a lamp again", "STREET_LAMP", 6, "STREETLAMP_VANDALISE_2"},
        {"outside the vandal states", "BIN", 7, nullptr},
    };
    // All cases share one world, and each adds a guest and a target to it. They do not disturb one
    // another because the guest finds its target by the id in activity_person, not by distance.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_.guests.world.clock.game_time = 321.5f;
        Guest& guest = Place("m025", kHome);
        building::Scenery& target = Scenery(c.target, {41, 40});
        world_.Take();
        guest.activity_person = target.id;
        guest.action_state = c.action_state;
        EXPECT_TRUE(guest.VandaliseBin());
        const std::vector<Sent> sent = world_.Take();
        ASSERT_EQ(sent.size(), c.animation != nullptr ? 2u : 1u);
        EXPECT_EQ(sent[0], To(target, target, swim_codes::kLookAround));  // the target's own note of the damage
        if (c.animation != nullptr) {
            // The animation travels as a script text handle.
            const char* text = object::ResolveScriptText(static_cast<std::uint32_t>(sent[1].data));
            // The handle is known only at run time, so it is taken from the message itself here;
            // the text it stands for is compared below.
            EXPECT_EQ(sent[1], To(guest, target, swim_codes::kPlayAnimation, sent[1].data));
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.animation);
        }
        // The damage and the offence are recorded in the last case too, although no animation is
        // played for action state 7.
        EXPECT_TRUE(target.vandalised);
        EXPECT_EQ(guest.offence_state, 3u);
        EXPECT_EQ(guest.time_of_offence, 321.5f);
        ASSERT_EQ(Sprite(guest).faced.size(), 1u);
        EXPECT_EQ(Sprite(guest).faced[0].first, target.pos);
    }
    // The target gone: nothing at all.
    Guest& guest = Place("m025", kHome);
    // No object has this id, so the lookup fails. The call still returns true, but it sends
    // nothing and records no offence.
    guest.activity_person = 9999;
    guest.action_state = 2;
    EXPECT_TRUE(guest.VandaliseBin());
    EXPECT_THAT(world_.Take(), IsEmpty());
    EXPECT_EQ(guest.offence_state, 0u);
}

TEST_F(GuestSwimmingTest, TheKissingPartnerStandsBesideTheGuestByItsDirection) {
    // The offsets are not mirror images: direction 0 gives 14 units up and direction 4 gives 16
    // down, and the diagonals use 11 and 12 on one side but 10 on the other. They must be kept as
    // a table and not computed.
    const std::int32_t dx[] = {0, 11, 15, 11, 0, -10, -15, -10};
    const std::int32_t dy[] = {-14, -12, 0, 10, 16, 10, 0, -10};
    Guest& guest = Place("m025", kHome);
    Guest& partner = Place("f026", {41, 40});
    guest.activity_person = partner.id;
    const std::uint64_t calls = Calls(counters::kSetupSnogOffset);
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        SCOPED_TRACE(direction);
        Sprite(guest).facing = direction;
        EXPECT_TRUE(guest.SetupSnogOffset());
        // The partner's position is set directly, with its height copied from the guest, and no
        // message is posted for it.
        EXPECT_EQ(partner.pos, (object::WorldPoint{guest.pos.x + static_cast<float>(dx[direction]),
                                                   guest.pos.y + static_cast<float>(dy[direction]), guest.pos.z}));
    }
    EXPECT_EQ(Calls(counters::kSetupSnogOffset) - calls, 8u);
    EXPECT_TRUE(guest.FaceEachOther());
    EXPECT_EQ(Sprite(partner).faced.back(), std::make_pair(guest.pos, partner.pos));
    EXPECT_EQ(Sprite(guest).faced.back(), std::make_pair(partner.pos, guest.pos));
    EXPECT_THAT(world_.Take(), IsEmpty());

    // One message covers several causes. This stop comes from a direction without an offset; the
    // next comes from a partner id that finds nobody.
    Sprite(guest).facing = 8;
    ExpectStop([&] { guest.SetupSnogOffset(); }, counters::kSetupSnogOffset, "no sprite, step or partner");
    Sprite(guest).facing = 0;
    guest.activity_person = 9999;
    ExpectStop([&] { guest.SetupSnogOffset(); }, counters::kSetupSnogOffset, "no sprite, step or partner");
    ExpectStop([&] { guest.FaceEachOther(); }, counters::kFaceEachOther, "no partner or sprite");
    guest.activity_person = partner.id;
    // The sprite is given back to the bank before the pointer is cleared, as the pointer is needed
    // for the return.
    world_.guests.bank.ReleaseInstance(partner.sprite);
    partner.sprite = nullptr;
    ExpectStop([&] { guest.FaceEachOther(); }, counters::kFaceEachOther, "no partner or sprite");
}

TEST_F(GuestSwimmingTest, TheKissingAndSurfacingSelfTestRunsThroughAndPutsEverythingBack) {
    // Sea in the east: the scan's first sea tile is there.
    for (std::uint32_t row = 0; row < 128; ++row) {
        for (std::uint32_t column = 90; column < 128; ++column) {
            world_.map.Set({column, row}, '~');
        }
    }
    // Installing attaches the self-test to the counter; the driver called further down depends on
    // it.
    ASSERT_TRUE(InstallGuestDrivers());
    // Created before the other two, so a self-test that took the first guests it met would pick
    // this one and fail for want of a sprite.
    world_.guests.Make("m074", false);  // no sprite: not one of the two
    Guest& first = Place("m025", kHome);
    Guest& second = Place("f026", {41, 40});
    // These values differ from the defaults, so a self-test that merely reset the fields would be
    // caught by the checks at the end.
    first.activity_person = 77;
    first.walk_points_of_guest[0] = {1.0f, 2.0f, 3.0f};
    Sprite(first).facing = 3;
    Sprite(second).facing = 6;
    const object::WorldPoint first_at = first.pos;
    const object::WorldPoint second_at = second.pos;
    const std::uint64_t snogs = Calls(counters::kSetupSnogOffset);
    const std::uint64_t faces = Calls(counters::kFaceEachOther);
    const std::uint64_t surfacings = Calls("objects.guest-set-surface-point");
    fakes::LogCapture log;
    // The driver hangs on the counter of the kissing offset but exercises three functions: the
    // offset and the turning once in each of 8 directions, and the surfacing once.
    foundation::FindCounter(counters::kSetupSnogOffset)->driver(1);
    EXPECT_EQ(Calls(counters::kSetupSnogOffset) - snogs, 8u);
    EXPECT_EQ(Calls(counters::kFaceEachOther) - faces, 8u);
    EXPECT_EQ(Calls("objects.guest-set-surface-point") - surfacings, 1u);
    EXPECT_EQ(first.pos, first_at);
    EXPECT_EQ(second.pos, second_at);
    EXPECT_EQ(first.activity_person, 77);
    EXPECT_EQ(first.walk_points_of_guest[0], (object::WorldPoint{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(Sprite(first).facing, 3);
    EXPECT_EQ(Sprite(second).facing, 6);
    EXPECT_THAT(log.lines, ElementsAre("autotest: guest kissing self-test ran 8 directions and the surfacing"));
    // The self-test must leave no messages behind, or guests in a running game would act on them.
    EXPECT_THAT(world_.Take(), IsEmpty());
}

}  // namespace
}  // namespace tdm::guest
