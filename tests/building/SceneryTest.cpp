// Scenery: creation and placement through the world's path, seats, bins,
// repairs, removal with its refund and cell flags, the lounger's facing,
// the nuisance reminder, litter under new scenery, the dialog's texts and
// the drawing with its lights.
#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/Scenery.h"
#include "building/fakes/SceneryTestWorld.h"
#include "content/text/TextTable.h"
#include "foundation/GameRandom.h"
#include "object/FatalExpectations.h"
#include "object/TileFlags.h"
#include "object/fakes/FakeSprites.h"
#include "world/WorldServices.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::building {
namespace {

namespace flags = object::tile_flags;
using fakes::SceneryTestWorld;

// The values stand in an object's type field: the removal test finds the receivers of its messages
// by id and compares their type with kMechanic and kCleaner.
constexpr std::uint8_t kGuest = 3;
constexpr std::uint8_t kMechanic = 8;
constexpr std::uint8_t kCleaner = 11;

// The cast is unchecked and the pointer is dereferenced at once, so the scenery must already have
// a sprite, and one made by the fake sprite bank. The reference is to the live instance: tests
// write its current frame through it as well as read what was recorded.
object::fakes::FakeSpriteInstance& Sprite(const Scenery& scenery) {
    return *static_cast<object::fakes::FakeSpriteInstance*>(scenery.sprite);
}

// Tests hand the result straight to ReceiveMessage, so the effect is there when the call returns.
// The sender is an id, which is how a seat knows its guest; the reminder test passes the scenery's
// own id instead.
object::Message To(const Scenery& scenery, std::int32_t sender, std::int32_t type, std::int32_t data) {
    object::Message message;
    message.sender = sender;
    message.receiver = scenery.id;
    message.type = type;
    message.data = data;
    return message;
}

// Calling back() on an empty vector is undefined, so a sprite that has played nothing gives an
// empty string and the comparison in the test fails cleanly.
std::string LastPlayed(const Scenery& scenery) {
    const auto& played = Sprite(scenery).played;
    return played.empty() ? std::string() : played.back().name;
}

// Objects of many classes under the scenery class id, each cast more than
// once and more kinds than the cast remembers: AsScenery answers as
// dynamic_cast does, for the Scenery part of a subclass that sits behind
// another base too.
struct Extra {
    virtual ~Extra() = default;
    // Gives this base some storage of its own, so that the Scenery part of TwoBaseScenery starts
    // at another address than the whole object.
    std::int64_t padding = 7;
};
struct PlainScenery final : Scenery {
    PlainScenery() : Scenery(object::kBare) {}
};
// Extra is named first so that a cast from Base to Scenery that reused the object's own address
// would give a wrong pointer here, while it would pass for PlainScenery.
struct TwoBaseScenery final : Extra, Scenery {
    TwoBaseScenery() : Scenery(object::kBare) {}
};
struct NotScenery final : object::Base {
    NotScenery() : Base(object::kBare) {}
};
// Each N makes a distinct class with its own type information. With the eight used below, the test
// casts objects of twelve different classes.
template <int N>
struct Numbered final : Scenery {
    Numbered() : Scenery(object::kBare) {}
};

TEST(SceneryTest, AsSceneryAnswersAsTheCastForEveryClass) {
    Scenery scenery(object::kBare);
    PlainScenery plain;
    TwoBaseScenery two;
    NotScenery other;
    Numbered<1> n1;
    Numbered<2> n2;
    Numbered<3> n3;
    Numbered<4> n4;
    Numbered<5> n5;
    Numbered<6> n6;
    Numbered<7> n7;
    Numbered<8> n8;
    object::Base* const objects[] = {&scenery, &plain, &two, &other, &n1, &n2, &n3, &n4, &n5, &n6, &n7, &n8};
    // The first pass meets each class new. The later ones come back to it after eleven others have
    // been cast, so an answer that was remembered and one that was pushed out must both still be
    // right.
    for (int pass = 0; pass < 3; ++pass) {
        for (object::Base* object : objects) {
            // Set again on each pass, because the end of the loop body leaves the object with the
            // building class id.
            object->type = object::kSceneryClass;
            EXPECT_EQ(AsScenery(object), dynamic_cast<Scenery*>(object)) << typeid(*object).name();
            // The const overload is checked apart from the other one, on the same object and
            // against its own dynamic_cast.
            const object::Base* constant = object;
            EXPECT_EQ(AsScenery(constant), dynamic_cast<const Scenery*>(constant)) << typeid(*object).name();
            object->type = object::kBuildingClass;
            EXPECT_EQ(AsScenery(object), nullptr) << "another class id is never scenery";
        }
    }
    // The loop left this object as a building, for which AsScenery answers null.
    two.type = object::kSceneryClass;
    EXPECT_NE(AsScenery(static_cast<object::Base*>(&two)), nullptr);
    // Both sides become void pointers so that bare addresses are compared. Comparing a Scenery
    // pointer with &two directly would convert &two to its Scenery part first and hide the offset.
    EXPECT_NE(static_cast<const void*>(AsScenery(static_cast<object::Base*>(&two))), static_cast<const void*>(&two));
    EXPECT_EQ(AsScenery(static_cast<object::Base*>(nullptr)), nullptr);
}

// Covers what placement settles before any update or draw: names, owner, facing, position,
// footprint and whether the object can be selected.
TEST(SceneryTest, TheWorldCreatesAndPlacesScenery) {
    SceneryTestWorld world;
    // The arguments are the catalog key, column, row, the object's own name, the direction and the
    // owning building. Key and name differ in case here so that GetName, which gives the key, can
    // be told from the name field.
    Scenery& bench = world.Place("BENCH", 20, 21, "Bench", 3, 7);
    EXPECT_STREQ(bench.name, "Bench");
    EXPECT_STREQ(bench.GetName(), "BENCH");
    EXPECT_EQ(bench.owner_building, 7);
    EXPECT_EQ(bench.state, 0u);
    EXPECT_EQ(bench.max_attached, 2);
    EXPECT_TRUE(bench.has_dialog);
    EXPECT_TRUE(bench.IsSelectable());
    EXPECT_EQ(Sprite(bench).facing, 3);
    // Any other scenery stands at its tile's centre, a hoarding at its bottom corner.
    const object::WorldPoint centre = world.objects.grid->TileToWorld(20, 21, object::kTileCentre);
    EXPECT_FLOAT_EQ(bench.pos.x, centre.x);
    EXPECT_FLOAT_EQ(bench.pos.y, centre.y);
    Scenery& hoarding = world.Place("HOARDING_A", 30, 30, "HOARDING_A");
    const object::WorldPoint bottom = world.objects.grid->TileToWorld(30, 30, object::kTileBottom);
    EXPECT_FLOAT_EQ(hoarding.pos.x, bottom.x);
    EXPECT_FLOAT_EQ(hoarding.pos.y, bottom.y);
    // An odd direction turns the footprint.
    Scenery& turned = world.Place("PAVING", 40, 40, "Paving", 1);
    EXPECT_EQ(turned.grid_w, 3);
    EXPECT_EQ(turned.grid_h, 2);
    Scenery& straight = world.Place("PAVING", 50, 40, "Paving", 2);
    EXPECT_EQ(straight.grid_w, 2);
    EXPECT_EQ(straight.grid_h, 3);
    EXPECT_FALSE(straight.IsSelectable());  // burnt into the cache
    EXPECT_FALSE(world.Place("plant").IsSelectable());
}

TEST(SceneryTest, BinLitterFillsTheBinPastSevenTenths) {
    SceneryTestWorld world;
    Scenery& bin = world.Place("BIN", 20, 20, "Bin");
    EXPECT_EQ(LastPlayed(bin), "bin_emptybin_static");
    struct Case {
        std::int32_t count;
        std::int32_t items;
        const char* sprite;
    };
    // One bin goes through the cases in order. 7 of 10 is not past the limit and stays 7; 8 is
    // past it, so the count jumps to 10 and the full look is played; the last case shows that 0
    // brings the empty look back.
    for (const Case& c : {Case{7, 7, "bin_emptybin_static"}, Case{8, 10, "bin_fullbin_static"},
                          Case{10, 10, "bin_fullbin_static"}, Case{0, 0, "bin_emptybin_static"}}) {
        bin.SetBinLitter(c.count);
        EXPECT_EQ(bin.items, c.items) << c.count;
        EXPECT_EQ(LastPlayed(bin), c.sprite) << c.count;
    }
    // A full, sound bin asks for a cleaner once.
    bin.SetBinLitter(10);
    // The first update files the cleaning job and sets called_cleaning. The second must not file
    // another, which is why the job list is expected to hold one entry.
    bin.Update();
    bin.Update();
    EXPECT_TRUE(bin.called_cleaning);
    EXPECT_EQ(world.record->cleaning()->jobs.size(), 1u);
}

// Follows the seat protocol by messages: kChangeState with data 4 takes a seat, with data 0 gives
// it up. The bench stays in state 4 until its last guest has left.
TEST(SceneryTest, ABenchSeatsTwoGuestsAndEmptiesInTurn) {
    SceneryTestWorld world;
    Scenery& bench = world.Place("BENCH", 20, 20, "BENCH");
    // The last argument is the guest's state. 24 is one of the states in which an update lets a
    // guest keep its seat, as the next test shows.
    object::Base& first = world.Person(kGuest, 20, 20, 24);
    object::Base& second = world.Person(kGuest, 20, 20, 24);
    object::Base& third = world.Person(kGuest, 20, 20, 24);
    EXPECT_EQ(bench.GetFreePlaces(), 2);
    // free_seat holds 2, one past the last seat index, before anybody has sat down. After the
    // first guest it holds 0, the slot that guest was given.
    EXPECT_EQ(bench.free_seat, 2);
    bench.ReceiveMessage(To(bench, first.id, object::kChangeState, 4));
    EXPECT_EQ(bench.state, 4u);
    EXPECT_EQ(bench.free_seat, 0);
    bench.ReceiveMessage(To(bench, second.id, object::kChangeState, 4));
    EXPECT_EQ(bench.attached_guests, (std::array<std::int32_t, 2>{first.id, second.id}));
    EXPECT_EQ(bench.GetFreePlaces(), 0);
    // No free seat, and a guest without a seat standing up: nothing changes.
    bench.ReceiveMessage(To(bench, third.id, object::kChangeState, 4));
    bench.ReceiveMessage(To(bench, third.id, object::kChangeState, 0));
    EXPECT_EQ(bench.attached_count, 2);
    EXPECT_EQ(bench.state, 4u);
    bench.ReceiveMessage(To(bench, first.id, object::kChangeState, 0));
    EXPECT_EQ(bench.state, 4u);
    // A seat given up is marked with -1 in place. The second guest keeps slot 1 and is not moved
    // down.
    EXPECT_EQ(bench.attached_guests[0], -1);
    bench.ReceiveMessage(To(bench, second.id, object::kChangeState, 0));
    EXPECT_EQ(bench.state, 0u);
    EXPECT_EQ(bench.attached_count, 0);
}

// Taking a seat and keeping it are checked at different times: the message is accepted whatever
// state the guest is in, and the next Update drops a guest whose state is not one of the four for
// seats.
TEST(SceneryTest, OnlyGuestsUsingASeatStayAttached) {
    SceneryTestWorld world;
    // 22 and 25 lie close to the accepted 24, so a test for a range of states instead of the exact
    // values would fail here.
    for (const std::uint32_t guest_state : {24u, 29u, 51u, 53u, 0u, 22u, 25u}) {
        Scenery& lounger = world.Place("LOUNGER", 20, 20, "LOUNGER");
        object::Base& guest = world.Person(kGuest, 20, 20, guest_state);
        lounger.ReceiveMessage(To(lounger, guest.id, object::kChangeState, 4));
        ASSERT_EQ(lounger.state, 4u);
        lounger.Update();
        const bool stays = guest_state == 24 || guest_state == 29 || guest_state == 51 || guest_state == 53;
        EXPECT_EQ(lounger.attached_guests[0], stays ? guest.id : -1) << guest_state;
        EXPECT_EQ(lounger.state, stays ? 4u : 0u) << guest_state;
    }
    // A guest that is gone leaves its seat free.
    Scenery& bench = world.Place("BENCH", 24, 24, "BENCH");
    object::Base& leaving = world.Person(kGuest, 24, 24, 24);
    object::Base& staying = world.Person(kGuest, 24, 24, 24);
    bench.ReceiveMessage(To(bench, leaving.id, object::kChangeState, 4));
    bench.ReceiveMessage(To(bench, staying.id, object::kChangeState, 4));
    // The bench holds ids, so a destroyed guest leaves behind a number that belongs to nobody.
    // Update has to notice this and free the slot without touching the guest who is still there.
    world.objects.manager->DestroyObject(leaving.id);
    bench.Update();
    EXPECT_EQ(bench.attached_guests, (std::array<std::int32_t, 2>{-1, staying.id}));
    EXPECT_EQ(bench.state, 4u);
    world.objects.manager->DestroyObject(staying.id);
    bench.Update();
    EXPECT_EQ(bench.attached_count, 0);
    EXPECT_EQ(bench.state, 0u);
}

// One visit of a mechanic lowers the damage by one level, but leaves no more than 2. It also ends
// vandalism at once, at any level in the table, and answers 92 when nothing is left to repair or
// 91 when more visits are needed.
TEST(SceneryTest, RepairVisitsStepTheDamageDown) {
    // The feedback is built from two entries: the description of the scenery goes into the %s,
    // which gives "A bench mended".
    const content::TextTableHolder text = content::TextTable::Assemble(
        "en", {{"FEEDBACK_BUILDING_REPAIRED", u"%s mended"}, {"SP_DESC_BENCH", u"A bench"}});
    struct Case {
        std::int32_t level;
        bool vandalised;
        std::int32_t after;
        std::int32_t reply;
    };
    // Level 3 goes to 2 and so does 5, not to 4. Level 0 stays at 0 and still gets the finished
    // reply, so a mechanic who comes for nothing is not left waiting.
    for (const Case& c : {Case{1, true, 0, 92}, Case{0, false, 0, 92}, Case{2, false, 1, 91},
                          Case{3, true, 2, 91}, Case{5, false, 2, 91}}) {
        SceneryTestWorld world;
        Scenery& bench = world.Place("BENCH", 20, 20, "BENCH");
        object::Base& mechanic = world.Person(kMechanic, 21, 21);
        // This frame is set before SetVandalised so that it is the one to be remembered. The
        // repair must bring back 2 for a vandalised bench, and leave the 5 set below alone for one
        // that was not.
        Sprite(bench).current = 2;
        bench.SetVandalised(c.vandalised);
        bench.repair_state = c.level;
        bench.called_repairing = true;
        Sprite(bench).current = 5;  // the vandalised look
        // Placing and vandalising may post messages of their own. Taking them out here leaves only
        // what the visit itself posts.
        SceneryTestWorld::TakePosted();
        bench.ReceiveMessage(To(bench, mechanic.id, 39, 0));
        const auto replies = SceneryTestWorld::Of(SceneryTestWorld::TakePosted(), c.reply);
        ASSERT_EQ(replies.size(), 1u) << c.level;
        EXPECT_EQ(replies[0].message.receiver, mechanic.id);
        EXPECT_EQ(bench.repair_state, c.after) << c.level;
        EXPECT_FALSE(bench.vandalised);
        // The call for a repair stays open while damage remains, so a bench going from 2 to 1 is
        // still called for and one going from 1 to 0 is not.
        EXPECT_EQ(bench.called_repairing, c.after != 0) << c.level;
        EXPECT_EQ(Sprite(bench).current, c.vandalised ? 2 : 5) << c.level;
        // Feedback may already be in the history or still be waiting, so both lists are joined and
        // the test does not depend on which one holds the entry.
        std::vector<std::pair<std::u16string, std::int32_t>> feedback;
        for (const world::FeedbackHistoryEntry& entry : world.record->feedback()->history) {
            feedback.emplace_back(entry.message.text, entry.object);
        }
        for (const world::FeedbackPendingEntry& entry : world.record->feedback()->pending) {
            feedback.emplace_back(entry.message.text, entry.object);
        }
        // Must be an ASSERT, as the next check reads the first entry. A repair of damage without
        // vandalism gives no feedback.
        ASSERT_EQ(feedback.size(), c.vandalised ? 1u : 0u) << c.level;
        if (c.vandalised) {
            EXPECT_EQ(feedback[0], std::make_pair(std::u16string(u"A bench mended"), bench.id));
        }
    }
}

TEST(SceneryTest, VandalismCallsForARepairAndLampsFlashWhileCalled) {
    SceneryTestWorld world;
    Scenery& lamp = world.Place("STREETLAMP", 20, 20, "STREETLAMP");
    ASSERT_NE(lamp.light, nullptr);
    lamp.Vandalise();
    EXPECT_TRUE(lamp.vandalised);
    EXPECT_EQ(lamp.repair_state, 1);
    EXPECT_EQ(LastPlayed(lamp), "StreetLamp_Van_2Static");
    // Vandalise only marks the damage and changes the look; the repair job is filed by this
    // update.
    lamp.Update();
    EXPECT_TRUE(lamp.called_repairing);
    ASSERT_EQ(world.record->repair()->scenery_jobs.size(), 1u);
    EXPECT_EQ(world.record->repair()->scenery_jobs.front().type, world::repair_type::kScenery);
    // A fixed seed makes the flashes the same on every run. The bounds below are loose on purpose:
    // at least one in 400 updates, but fewer than 60, which is under 15 percent.
    foundation::GameSrand(3);
    int flashes = 0;
    for (int i = 0; i < 400; ++i) {
        lamp.Update();
        flashes += lamp.flash_light ? 1 : 0;
    }
    EXPECT_GT(flashes, 0);
    EXPECT_LT(flashes, 60);
    // 401 updates have run by now and still only one job is listed, so called_repairing keeps the
    // lamp from asking again.
    EXPECT_EQ(world.record->repair()->scenery_jobs.size(), 1u);
    // Lightning on bins and benches picks their own broken look.
    Scenery& bin = world.Place("BIN", 22, 22, "Bin");
    bin.Vandalise();
    EXPECT_EQ(LastPlayed(bin), "emptybin_vandalise_static");
    Scenery& full = world.Place("BIN", 23, 23, "Bin");
    full.SetBinLitter(10);
    full.Vandalise();
    EXPECT_EQ(LastPlayed(full), "fullbin_vandalise_static");
    Scenery& bench = world.Place("BENCH", 24, 24, "BENCH");
    bench.Vandalise();
    EXPECT_EQ(LastPlayed(bench), "bench_vandalise_static");
}

TEST(SceneryTest, RemovalRefundsAFifthAndClearsItsOwnCellFlags) {
    SceneryTestWorld world;
    // Both must exist before the removal, as each of them is to receive one message 44 about the
    // scenery that is gone.
    world.Person(kMechanic, 60, 60);
    world.Person(kCleaner, 61, 61);
    // Sand and path are there to show that placement and removal leave flags alone that are not
    // theirs. Only free land, blocked and border blocked change.
    const std::uint32_t untouched = flags::kFreeLand | flags::kSand | flags::kPath;
    for (std::uint32_t c = 10; c < 20; ++c) {
        for (std::uint32_t r = 10; r < 20; ++r) {
            world.SetFlags(c, r, untouched);
        }
    }
    // Set before the placement, and the sum expected at the end contains nothing but the refund,
    // so placing through this world takes no money.
    world.record->player()->cash = 1000.0f;
    Scenery& paving = world.Place("PAVING", 14, 14, "Paving", 0);
    std::vector<object::TileCoord> footprint;
    for (std::uint32_t c = 10; c < 20; ++c) {
        for (std::uint32_t r = 10; r < 20; ++r) {
            // The footprint is found by looking for changed cells rather than worked out from the
            // size. That way cells flagged outside the 2 by 3 area would raise the count above 6.
            if (world.objects.grid->CellAt(c, r).flags != untouched) {
                footprint.push_back({c, r});
                EXPECT_EQ(world.objects.grid->CellAt(c, r).flags,
                          (untouched | flags::kBlocked | flags::kBorderBlocked) & ~flags::kFreeLand);
                const auto& ids = world.objects.grid->CellAt(c, r).objects;
                EXPECT_EQ(std::count(ids.begin(), ids.end(), paving.id), 1);
            }
        }
    }
    EXPECT_EQ(footprint.size(), 6u);
    // Filed by hand so that the removal has a job to drop; otherwise the check for an empty list
    // would prove nothing.
    world.record->repair()->AddJob(paving.id, world::repair_type::kScenery);
    SceneryTestWorld::TakePosted();
    paving.Remove();
    EXPECT_EQ(paving.state, 3u);
    EXPECT_TRUE(paving.waiting_for_death);
    // A fifth of 100 is 20, so about 1020. The factor is widened from float, as 0.2f is not
    // exactly 0.2.
    EXPECT_FLOAT_EQ(world.record->player()->cash,
                    static_cast<float>(1000.0 + static_cast<double>(0.2f) * 100.0));
    for (const object::TileCoord& tile : footprint) {
        EXPECT_EQ(world.objects.grid->CellAt(tile).flags, untouched);
        const auto& ids = world.objects.grid->CellAt(tile).objects;
        // The removed object waits for its death and still stands somewhere, so its id stays in
        // the list of the one tile it is on and goes from the other cells of the footprint.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), paving.id), tile == paving.GetTile() ? 1 : 0);
    }
    EXPECT_TRUE(world.record->repair()->scenery_jobs.empty());
    const auto gone = SceneryTestWorld::Of(SceneryTestWorld::TakePosted(), 44);
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_EQ(world.objects.manager->FindById(gone[0].message.receiver)->type, kMechanic);
    EXPECT_EQ(world.objects.manager->FindById(gone[1].message.receiver)->type, kCleaner);
}

TEST(SceneryTest, NewSceneryTakesLitterAwayUnlessItIsBeingCleaned) {
    SceneryTestWorld world;
    world.Person(kCleaner, 70, 70);
    Scenery& litter = world.Place("littervomit", 20, 20, "Litter");
    Scenery& cleaned = world.Place("littervomit", 22, 22, "Litter");
    // The job is claimed first and then marked as started. This is what protects this piece of
    // litter when the plant is put on its tile below.
    world.record->cleaning()->ClaimJob(cleaned.id, false);
    world.record->cleaning()->StartedCleaning(cleaned.id);
    // Litter lies off its tile's centre: the new scenery goes where it lies.
    const object::TileCoord lying = litter.GetTile();
    const object::TileCoord lying_cleaned = cleaned.GetTile();
    SceneryTestWorld::TakePosted();
    world.Place("plant", lying.column, lying.row, "plant");
    world.Place("plant", lying_cleaned.column, lying_cleaned.row, "plant");
    EXPECT_TRUE(litter.waiting_for_death);
    EXPECT_EQ(litter.state, 3u);
    EXPECT_FALSE(cleaned.waiting_for_death);
    EXPECT_EQ(SceneryTestWorld::Of(SceneryTestWorld::TakePosted(), 44).size(), 2u);  // the cleaner hears twice of it
}

// The facing is the winning direction plus one, so direction 0 gives 1. Distance counts before
// direction, and the lower direction wins at equal distance. With no water at all the facing is a
// plain 0.
TEST(SceneryTest, ALoungerFacesOnePastTheFirstProbeThatReachesWater) {
    struct Case {
        std::vector<object::TileCoord> water;
        std::int32_t facing;
    };
    // From tile (20, 20), an even column: direction 0 steps to (21, 19),
    // 2 to (21, 20), 3 to (20, 21), 7 to (20, 19).
    const std::vector<Case> cases = {
        {{{21, 19}}, 1},              // direction 0 at distance 1
        {{{20, 21}}, 4},              // direction 3
        {{{20, 17}, {22, 21}}, 3},    // direction 7 at distance 3, 2 at distance 2: the nearer
        {{{20, 19}, {21, 20}}, 3},    // both at distance 1: direction 2 before 7
        {{}, 0},                      // no water anywhere: direction 0
    };
    for (const Case& c : cases) {
        SceneryTestWorld world;
        for (const object::TileCoord& tile : c.water) {
            // The water has to be there before the lounger is placed, as the facing is read right
            // after Place with no update between.
            world.SetFlags(tile.column, tile.row, flags::kShallowWaterWord);
        }
        // Seeded directly before Place so that the palette comes from the first draw: 41 % 4 is 1.
        foundation::GameSrand(1);
        Scenery& lounger = world.Place("LOUNGER", 20, 20, "Lounger", -1, 12);
        EXPECT_EQ(Sprite(lounger).facing, c.facing) << c.water.size();
        EXPECT_EQ(Sprite(lounger).palette, 41 % 4);  // the first draw from seed 1 is 41
        const object::WorldPoint centre = world.objects.grid->TileCentrePoint(20, 20);
        EXPECT_FLOAT_EQ(lounger.GetUsePoint().x, centre.x);
        EXPECT_EQ(LastPlayed(lounger), "static");
    }
}

// Message 84 is the scenery's reminder to itself and 73 is what the guests nearby hear. Its data
// tells the cause: 1 for vomit, 2 for vandalism.
TEST(SceneryTest, VomitAndVandalisedSceneryRemindTheGuestsNearby) {
    SceneryTestWorld world;
    object::Base& near_guest = world.Person(kGuest, 21, 20);
    object::Base& far_guest = world.Person(kGuest, 25, 25);
    // Stands as close as the near guest, so the single message 73 also shows that staff are left
    // out.
    world.Person(kCleaner, 20, 21);
    SceneryTestWorld::TakePosted();
    Scenery& puke = world.Place("LitterPuke", 20, 20, "Litter");
    const auto placed = SceneryTestWorld::TakePosted();
    const auto reminders = SceneryTestWorld::Of(placed, 84);
    ASSERT_EQ(reminders.size(), 2u);  // the placement's and the next one, 2 s later
    EXPECT_EQ(reminders[1].delay, 2.0f);
    const auto spots = SceneryTestWorld::Of(placed, 73);
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0].message.receiver, near_guest.id);
    EXPECT_EQ(spots[0].message.data, 1);
    EXPECT_NE(spots[0].message.receiver, far_guest.id);
    (void)puke;
    // A vandalised bench says so; a sound one ends the loop.
    Scenery& bench = world.Place("BENCH", 21, 21, "BENCH");
    bench.SetVandalised(true);
    auto after = SceneryTestWorld::TakePosted();
    ASSERT_EQ(SceneryTestWorld::Of(after, 73).size(), 1u);
    EXPECT_EQ(SceneryTestWorld::Of(after, 73)[0].message.data, 2);
    // Written to the field directly, so the change itself posts nothing. The reminder then finds a
    // sound bench and posts neither a message 73 nor a next 84.
    bench.vandalised = false;
    bench.ReceiveMessage(To(bench, bench.id, 84, 0));
    EXPECT_TRUE(SceneryTestWorld::TakePosted().empty());
    // The other vomit keeps reminding once it is reminded.
    Scenery& vomit = world.Place("littervomit", 20, 20, "Litter");
    EXPECT_TRUE(SceneryTestWorld::Of(SceneryTestWorld::TakePosted(), 84).empty());
    // Litter lies off its tile's centre, so the guest is put on the tile the vomit really ended up
    // on.
    world.Person(kGuest, vomit.GetTile().column, vomit.GetTile().row);
    vomit.ReceiveMessage(To(vomit, vomit.id, 84, 0));
    after = SceneryTestWorld::TakePosted();
    EXPECT_EQ(SceneryTestWorld::Of(after, 84).size(), 1u);
    EXPECT_FALSE(SceneryTestWorld::Of(after, 73).empty());
}

TEST(SceneryTest, DialogTextsAndTheFatalUnknownOne) {
    SceneryTestWorld world;
    Scenery& bin = world.Place("BIN", 20, 20, "Bin");
    char16_t text[64] = {};
    bin.SetBinLitter(6);
    bin.GetVariableText("BIN_LITTER", text);
    EXPECT_EQ(std::u16string(text), u"6");
    // The value is 1 only while a cleaner exists and no urgent cleaning has been ordered; the
    // steps below change one of these at a time.
    bin.GetVariableText("BI_CALL_CLEANER_STATE", text);
    EXPECT_EQ(std::u16string(text), u"0");  // no cleaner
    world.Person(kCleaner, 30, 30);
    bin.GetVariableText("BI_CALL_CLEANER_STATE", text);
    EXPECT_EQ(std::u16string(text), u"1");
    bin.urgent_cleaning = true;
    bin.GetVariableText("BI_CALL_CLEANER_STATE", text);
    EXPECT_EQ(std::u16string(text), u"0");  // already ordered
    bin.GetVariableText("BI_CALL_MECHANIC_STATE", text);
    EXPECT_EQ(std::u16string(text), u"0");
    object::testing::FatalLog log;
    // An unknown name is fatal rather than giving an empty text, and the message must quote the
    // name as the script wrote it.
    log.ExpectFatal([&] { bin.GetVariableText("BIN_CAPACITY", text); },
                    "A script read unrecognized scenery variable \"BIN_CAPACITY\"");
}

TEST(SceneryTest, SelectionOpensTheDialog) {
    SceneryTestWorld world;
    Scenery& bench = world.Place("BENCH", 20, 20, "BENCH");
    bench.OnSelect();
    ASSERT_EQ(world.view.dialogs.size(), 1u);
    EXPECT_EQ(world.view.dialogs[0], "BenchMenu " + std::to_string(bench.id));
}

TEST(SceneryDrawingTest, ALampShowsItsLightBetweenItsHours) {
    SceneryTestWorld world;
    struct Core : world::WorldGameCore {
        float GameClockSeconds() const override { return 0.0f; }
        float FrameDelta() const override { return 0.0f; }
        void PushCommand(std::int32_t, std::int32_t) override {}
        // Only the switch for the lights reads as on; any other variable is 0.
        std::int32_t GameVariable(std::string_view name) const override { return name == "GAME_LIGHTS" ? 1 : 0; }
        void CompleteScenario() override {}
        bool Sandbox() const override { return false; }
    } core;
    world::WorldGameCore* previous = world::SetWorldGameCore(&core);
    Scenery& lamp = world.Place("STREETLAMP", 20, 20, "STREETLAMP");
    // A lamp gets its own hours when it is made, so they are fixed here. On is later than off,
    // which means the lit span runs over midnight: 22.0 and 3.0 are inside it, 12.0 is outside.
    lamp.lights_on = 19.7f;
    lamp.lights_off = 5.9f;
    struct Case {
        float last;
        float now;
        bool light;
        bool redraw;
    };
    // Going from 19.6 to 19.7 reaches the hour for lights on, so light and redraw both come. 23.9
    // to 0.1 passes midnight and also asks for a redraw. 5.8 to 5.95 passes the hour for lights
    // off: the light goes without a redraw.
    for (const Case& c : {Case{19.6f, 19.7f, true, true}, Case{2.9f, 3.0f, true, false},
                          Case{11.9f, 12.0f, false, false}, Case{23.9f, 0.1f, true, true},
                          Case{5.8f, 5.95f, false, false}, Case{6.1f, 6.2f, false, false}}) {
        world.record->clock.last_day_time = c.last;
        world.record->clock.day_time = c.now;
        world.view.light_frames.clear();
        world.view.redraws = 0;
        lamp.Draw();
        EXPECT_EQ(world.view.light_frames.size(), c.light ? 1u : 0u) << c.now;
        EXPECT_EQ(world.view.redraws, c.redraw ? 1 : 0) << c.now;
    }
    // Vandalised, it shows only a flash, once.
    world.record->clock.day_time = 22.0f;
    lamp.vandalised = true;
    world.view.light_frames.clear();
    lamp.Draw();
    lamp.flash_light = true;
    lamp.Draw();
    lamp.Draw();
    EXPECT_EQ(world.view.light_frames.size(), 1u);
    EXPECT_FALSE(lamp.flash_light);
    // Zoomed out beyond half size, none; at half size, halved.
    lamp.vandalised = false;
    world.view.light_frames.clear();
    world.view.zoom = 3;
    lamp.Draw();
    world.view.zoom = 2;
    lamp.Draw();
    ASSERT_EQ(world.view.light_frames.size(), 1u);
    EXPECT_TRUE(world.view.light_frames[0].second);
    world::SetWorldGameCore(previous);
    // A beach fire burns from 19:00 to 6:30; lamps draw their hours.
    Scenery& fire = world.Place("BEACHFIRE", 22, 22, "BEACHFIRE");
    EXPECT_EQ(fire.lights_on, 19.0f);
    EXPECT_EQ(fire.lights_off, 6.5f);
    EXPECT_EQ(world.Place("plant").light, nullptr);
}

// A sprite of kind 5 is drawn as a preview whatever the key says, so BENCH appears twice: as a
// preview with kind 5 and as a bench with kind 0.
TEST(SceneryDrawingTest, TheDrawRoutineFollowsTheSpritesKindThenTheName) {
    struct Case {
        const char* key;
        std::int32_t kind;
        Scenery::DrawRoutine routine;
    };
    for (const Case c : {Case{"plant", 5, Scenery::DrawRoutine::kPreview}, Case{"BENCH", 5, Scenery::DrawRoutine::kPreview},
                         Case{"BENCH", 0, Scenery::DrawRoutine::kBench}, Case{"LOUNGER", 0, Scenery::DrawRoutine::kLounger},
                         Case{"PAVING", 0, Scenery::DrawRoutine::kBurnIn}, Case{"plant", 0, Scenery::DrawRoutine::kPlain}}) {
        SCOPED_TRACE(std::string(c.key) + " of kind " + std::to_string(c.kind));
        SceneryTestWorld world;
        // Has to be set before Place, because the sprite's kind is already used there: the routine
        // is checked before the first Draw.
        world.objects.sprite_bank.prepare = [&](object::fakes::FakeSpriteInstance& instance) {
            instance.directions = 8;
            instance.kind = c.kind;
        };
        Scenery& scenery = world.Place(c.key, 20, 20, c.key);
        EXPECT_EQ(scenery.draw_routine, c.routine);
        scenery.Draw();
        scenery.Draw();
        EXPECT_EQ(Sprite(scenery).previews, c.routine == Scenery::DrawRoutine::kPreview ? 2 : 0);
        // Of the two draws a preview uses the preview call both times, a burnt-in object draws its
        // sprite only the first time, and the others draw it each time.
        EXPECT_EQ(Sprite(scenery).draws, c.routine == Scenery::DrawRoutine::kPreview ? 0 : c.routine == Scenery::DrawRoutine::kBurnIn ? 1 : 2);
    }
}

TEST(SceneryDrawingTest, BurntInSceneryIsDrawnOnceAndRemovedFromTheCache) {
    // This catalog also holds buildings, which the second half of the test needs to see redrawn
    // over the removed paving.
    SceneryTestWorld world(fakes::MakeSceneryAndBuildingCatalog());
    Scenery& paving = world.Place("PAVING", 20, 20, "Paving");
    ASSERT_EQ(paving.draw_routine, Scenery::DrawRoutine::kBurnIn);
    EXPECT_TRUE(paving.needs_burn);
    paving.Draw();
    paving.Draw();
    paving.Draw();
    EXPECT_EQ(world.objects.sprite_bank.burns.size(), 1u);
    EXPECT_EQ(Sprite(paving).draws, 1);
    EXPECT_FALSE(paving.needs_burn);
    const object::ScreenPoint at = world.objects.map_view.WorldToScreen(paving.pos);
    // The frame's box: 62 x 33 drawn at (-31, -32) from the point's place.
    EXPECT_EQ(paving.screen_rect, (object::ScreenRect{at.x - 31, at.y - 32, at.x + 31, at.y + 1}));
    // Two buildings: one whose frame (62 x 33 at its point's place, drawn at
    // -31, -32) reaches into the paving's rectangle, one far off.
    std::vector<Building*> buildings;
    for (const float x : {60.0f, 900.0f}) {
        Building& building = world.objects.Create<Building>(object::kBuildingClass, "bar");
        building.SetPositionXYZ(x, 8100.0f, 0.0f);
        buildings.push_back(&building);
    }
    // The rectangle is set by hand to stick out of the cache on the left and at the bottom.
    // Clipping turns -10 into 0 and 4200 into 4096.
    paving.screen_rect = {-10, 4000, 50, 4200};
    paving.Remove();
    ASSERT_EQ(world.view.restored.size(), 1u);
    EXPECT_EQ(world.view.restored[0], (object::ScreenRect{0, 4000, 50, 4096}));
    const auto& cache_draws = world.objects.sprite_bank.cache_draws;
    ASSERT_EQ(cache_draws.size(), 1u);
    EXPECT_EQ(cache_draws[0].instance, buildings[0]->sprite);
    // The first building's frame starts at 60 - 31 = 29 and 4050 - 32 = 4018, and would reach 91
    // and 4051. The right edge is cut to the paving's 50. The building at 900 starts at 869 and is
    // left out.
    EXPECT_EQ(cache_draws[0].clip, (object::ScreenRect{29, 4018, 50, 4051}));
    EXPECT_EQ(paving.screen_rect, object::ScreenRect{});
    EXPECT_EQ(paving.state, 3u);
}

// A seat takes over the drawing of an attached guest only while that guest is not visible;
// otherwise the guest would be drawn twice.
TEST(SceneryDrawingTest, SeatsDrawTheirHiddenPeople) {
    SceneryTestWorld world;
    Scenery& bench = world.Place("BENCH", 20, 20, "BENCH", 2);
    object::Base& guest = world.Person(kGuest, 20, 20, 24);
    guest.sprite = world.objects.sprite_bank.NewInstance("guest");
    const auto& sitter = *static_cast<object::fakes::FakeSpriteInstance*>(guest.sprite);
    bench.ReceiveMessage(To(bench, guest.id, object::kChangeState, 4));
    bench.Draw();
    EXPECT_TRUE(sitter.ex_draws.empty());  // a visible guest draws itself
    guest.visible = false;
    bench.Draw();
    ASSERT_EQ(sitter.ex_draws.size(), 1u);
    // The bench turns the guest's sprite and places it relative to its own position. For direction
    // 2 and the first seat that is facing 6 and an offset of (-19, -20).
    EXPECT_EQ(sitter.facing, 6);
    EXPECT_FLOAT_EQ(sitter.ex_draws[0].point.x, bench.pos.x - 19.0f);
    EXPECT_FLOAT_EQ(sitter.ex_draws[0].point.y, bench.pos.y - 20.0f);
    EXPECT_EQ(sitter.ex_draws[0].s, 0.25f);
    EXPECT_EQ(sitter.ex_draws[0].t, 0.5f);
    // A lounger in use can be selected while its guest lies hidden; in state 0 it cannot.
    Scenery& lounger = world.Place("LOUNGER", 30, 30, "LOUNGER");
    object::Base& sunbather = world.Person(kGuest, 30, 30, 29);
    sunbather.visible = false;
    sunbather.sprite = world.objects.sprite_bank.NewInstance("guest");
    lounger.ReceiveMessage(To(lounger, sunbather.id, object::kChangeState, 4));
    lounger.Draw();
    EXPECT_TRUE(lounger.can_select);
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(sunbather.sprite)->ex_draws.size(), 1u);
    // The sunbather stays hidden, so it is the lounger's return to state 0 that takes the
    // selection away, when it is next drawn.
    lounger.ReceiveMessage(To(lounger, sunbather.id, object::kChangeState, 0));
    lounger.Draw();
    EXPECT_FALSE(lounger.can_select);
}

TEST(SceneryTest, LitterIsTheWholeNameInAnyCase) {
    // Litter1 and OldLitter contain the word at the start and at the end, so a search for a prefix
    // or a part of the name would be caught.
    for (const auto& [name, litter] : std::vector<std::pair<const char*, bool>>{
             {"Litter", true}, {"LITTER", true}, {"litter", true}, {"Litter1", false}, {"OldLitter", false},
             {"", false}}) {
        EXPECT_EQ(IsLitterName(name), litter) << name;
    }
}

}  // namespace
}  // namespace tdm::building
