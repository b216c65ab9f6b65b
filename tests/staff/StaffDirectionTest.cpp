// The player's orders to staff members, the walkable point searches and the
// thoughts, in the headless fixture world.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "content/StaffDefinition.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "object/FatalExpectations.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Prop.h"
#include "object/TileFlags.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::staff {
namespace {

using testing::HeldMessages;
using testing::StaffWorld;
namespace tf = object::tile_flags;

// Gives the float's bits as eight hex digits, 1.0f as 3f800000, so points are compared with the
// script's to the last bit. memcpy reads the bits without breaking the aliasing rules; the ninth
// character is the end mark.
std::string Hex(float value) {
    char text[9];
    std::uint32_t word = 0;
    std::memcpy(&word, &value, 4);
    std::snprintf(text, sizeof text, "%08x", word);
    return text;
}

// The messages held for the member since the last call: (type, data, extra).
std::vector<std::array<std::int32_t, 3>> TakeHeld(std::int32_t member) {
    std::vector<std::array<std::int32_t, 3>> held;
    for (const testing::HeldMessage& entry : HeldMessages()) {
        if (entry.message.receiver == member) {
            held.push_back({entry.message.type, entry.message.data, entry.message.extra});
        }
    }
    // The whole list is cleared, messages for other receivers included. A test that wants the
    // messages of two members must therefore not take them one after the other: the first call
    // drops those of the second member.
    HeldMessages().clear();
    return held;
}

using Held = std::vector<std::array<std::int32_t, 3>>;
const Held kTaken = {{60, 1, 131}};
const Held kDeclined = {{60, 0, 131}};

object::Grid& GridOf() { return *game::GameContext::Get().grid; }

// Every tile of the grid gets the word.
void FillGrid(std::uint32_t word) {
    // The flag words are replaced, not added to, so whatever buildings or earlier calls left in
    // them is lost. Fill the grid before making buildings whose tiles matter.
    object::Grid& grid = GridOf();
    for (std::uint32_t row = 0; row < grid.height(); ++row) {
        for (std::uint32_t column = 0; column < grid.width(); ++column) {
            grid.CellAt(column, row).flags = word;
        }
    }
}

// A guest of the fixture's first type at a tile centre, in the state.
guest::Guest& MakeGuest(StaffWorld& world, std::uint32_t state, std::uint32_t column = 40, std::uint32_t row = 40) {
    // The guest class is installed before Create, which is asked for an object of that class.
    // Repeated calls install it again.
    guest::InstallGuestClass();
    object::Base* made = world.objects().Create("guest_00", object::kGuestClass);
    const object::WorldPoint at = GridOf().TileCentrePoint(column, row);
    made->SetPositionXYZ(at.x, at.y, 0.0f);
    made->SetState(state);
    return *guest::AsGuest(made);
}

TEST(StaffDirectionTest, ThePlainOrdersKeepTheTargetAndTellTheScript) {
    StaffWorld world;
    Staff* mechanic = world.Hire(kMechanicClass, "mechanic");
    ASSERT_NE(mechanic, nullptr);
    HeldMessages().clear();
    const std::uint64_t direct = foundation::FindCounter("objects.staff-direct")->calls.load();

    EXPECT_TRUE(mechanic->DirectToPoint(120.5f, 340.25f));
    EXPECT_EQ(mechanic->directed, 1);
    EXPECT_EQ(mechanic->direct_pos.x, 120.5f);
    EXPECT_EQ(mechanic->direct_pos.y, 340.25f);
    // An order to a point leaves no report pending, while the order to a target below sets the
    // flag that the updates further down use up.
    EXPECT_EQ(mechanic->directed_feedback_pending, 0);
    EXPECT_EQ(TakeHeld(mechanic->id), (Held{{86, 0, 0}}));

    EXPECT_TRUE(mechanic->DirectToTarget(77));
    EXPECT_EQ(mechanic->goto_object, 77);
    EXPECT_EQ(mechanic->directed_feedback_pending, 1);
    EXPECT_EQ(TakeHeld(mechanic->id), (Held{{86, 0, 0}}));
    EXPECT_EQ(foundation::FindCounter("objects.staff-direct")->calls.load(), direct + 2);

    // The next-job report is made once per order, by the next updates.
    world::FeedbackManager& feedback = *world.world().feedback();
    // Both lists are counted together, so a message that moves from pending to history between the
    // updates does not change the sum; just a new one does. Two updates must add exactly one.
    const std::size_t history = feedback.history.size() + feedback.pending.size();
    mechanic->Update();
    mechanic->Update();
    EXPECT_EQ(feedback.history.size() + feedback.pending.size(), history + 1);
    EXPECT_EQ(mechanic->directed_feedback_pending, 0);
    EXPECT_EQ(feedback.StaffMessages(6) & 0x200000u, 0x200000u);
}

// One row per kind's case: the order, its answer, the decline bit cleared
// and cant_do_job.
TEST(StaffDirectionTest, TheKindsTakeOrDeclineTheirOrders) {
    StaffWorld world;
    // Sand everywhere lets the rep find a place to stand at the first offset from the guest, 20 to
    // the right and 10 less in y. The fill comes before the bar is made, so it cannot wipe the
    // bar's tiles.
    FillGrid(tf::kSandWord);
    auto* builder = dynamic_cast<Builder*>(world.Hire(kBuilderClass, "builder"));
    auto* cleaner = dynamic_cast<Cleaner*>(world.Hire(kCleanerClass, "cleaner"));
    auto* lifeguard = dynamic_cast<Lifeguard*>(world.Hire(kLifeguardClass, "lifeguard"));
    auto* second = dynamic_cast<Lifeguard*>(world.Hire(kLifeguardClass, "lifeguard_f"));
    auto* mechanic = dynamic_cast<Mechanic*>(world.Hire(kMechanicClass, "mechanic"));
    auto* rep = dynamic_cast<Rep*>(world.Hire(kRepClass, "rep"));
    ASSERT_TRUE(builder && cleaner && lifeguard && second && mechanic && rep);
    building::Building& bar = world.MakeBuilding("bar");
    guest::Guest& swimmer = MakeGuest(world, 19);
    guest::Guest& walker = MakeGuest(world, 12, 44, 44);
    guest::Guest& busy = MakeGuest(world, 30, 48, 48);
    HeldMessages().clear();

    struct Case {
        const char* what;
        Staff* member;
        std::int32_t target;
        std::uint32_t bit;  // the decline bit (0: taken)
        Held held;
    };
    world.roll.assign_answer = -1;
    // The order of the rows matters: the mechanic's first order claims the bar, and the same order
    // is declined in the next row because of that claim. The lifeguard's taken order comes after
    // the declined ones, so the checks below the loop see the swimmer it kept.
    const Case cases[] = {
        {"builder refused", builder, bar.id, 0x4, kDeclined},
        {"cleaner at a bar", cleaner, bar.id, 0x400000, kDeclined},
        {"lifeguard to nobody", lifeguard, 999999, 0x8, kDeclined},
        {"lifeguard to a building", lifeguard, bar.id, 0x20, kDeclined},
        {"lifeguard to a swimmer", lifeguard, swimmer.id, 0, kTaken},
        {"mechanic to a bar", mechanic, bar.id, 0, kTaken},
        {"mechanic to the same bar", mechanic, bar.id, 0x400000, kDeclined},
        {"rep to a guest in state 30", rep, busy.id, 0x400000, kDeclined},
        {"rep to a walking guest", rep, walker.id, 0, kTaken},
    };
    for (const Case& c : cases) {
        // The pointers lead to the member's own words, which are filled with values that show each
        // change. From all ones, a declined order clears one bit, so 0x4 leaves 0xFFFFFFFB; a
        // taken one leaves the word whole. The 5 must become 0 on a decline and stay otherwise,
        // and the 7 in cant_do_job must become 1 or 0.
        const FeedbackWords words = c.member->Feedback();
        *words.status = 0xFFFFFFFFu;
        *words.required = 5;
        c.member->cant_do_job = 7;
        // The call answers true for a declined order too. Whether the order was taken is told by
        // the message, the words and cant_do_job.
        EXPECT_TRUE(c.member->DirectToObject(c.target)) << c.what;
        Held held;
        // The receiver is not looked at here, unlike in TakeHeld, so a stray message to another
        // member makes the row fail as well.
        for (const testing::HeldMessage& entry : HeldMessages()) {
            held.push_back({entry.message.type, entry.message.data, entry.message.extra});
        }
        HeldMessages().clear();
        EXPECT_EQ(held, c.held) << c.what;
        EXPECT_EQ(*words.status, ~c.bit) << c.what;
        EXPECT_EQ(*words.required, c.bit != 0 ? 0u : 5u) << c.what;
        EXPECT_EQ(c.member->cant_do_job, c.bit != 0 ? 1 : 0) << c.what;
    }
    EXPECT_EQ(lifeguard->saving_guest, swimmer.id);
    EXPECT_EQ(lifeguard->saving, 1);
    EXPECT_EQ(mechanic->destination_object, bar.id);
    EXPECT_EQ(mechanic->found_repair, 0);  // the second claim failed
    EXPECT_EQ(rep->talking_guest, walker.id);
    EXPECT_EQ(rep->sent_to_guest, 1);
    EXPECT_EQ(rep->guest_offset_x, walker.pos.x + 20.0f);
    EXPECT_EQ(rep->guest_offset_y, walker.pos.y - 10.0f);
    // The builder's refused request is recorded too, and it is the one entry: the orders of the
    // other kinds do not ask the roll.
    EXPECT_EQ(world.roll.assigned.size(), 1u);

    // The second lifeguard after the first set off: already saved.
    swimmer.action_state = 1;
    second->feedback_status = 0xFFFFFFFFu;
    EXPECT_TRUE(second->DirectToObject(swimmer.id));
    EXPECT_EQ(TakeHeld(second->id), kDeclined);
    EXPECT_EQ(second->saving_guest, -1);
    EXPECT_EQ(second->saving, 0);
    // The cleared bit tells the reason: 0x10 for a guest already being saved, against 0x8 for
    // nobody and 0x20 for a building in the table.
    EXPECT_EQ(second->feedback_status, ~0x10u);

    // A bin is a cleaner's job: taken, its kind the urgent type.
    const object::ObjectFactory previous = object::GetObjectFactory(1);
    // The factory of class 1 is swapped for a single Create call and put back right after it, so
    // later objects of that class are made as before.
    object::SetObjectFactory(1, [](const char* name) -> std::unique_ptr<object::Base> {
        return std::make_unique<object::Prop>(name);
    });
    object::Base* bin = world.objects().Create("Bin", 1);
    object::SetObjectFactory(1, previous);
    bin->SetType(1);
    cleaner->urgent_type = 9;
    cleaner->feedback_status = 0xFFFFFFFFu;
    EXPECT_TRUE(cleaner->DirectToObject(bin->id));
    EXPECT_EQ(TakeHeld(cleaner->id), kTaken);
    EXPECT_EQ(cleaner->destination_object, bin->id);
    EXPECT_NE(cleaner->urgent_type, 9);
    EXPECT_EQ(cleaner->feedback_status, 0xFFFFFFFFu);

    // A builder the manager takes keeps its destination and no fault.
    world.roll.assign_answer = 0;
    builder->cant_do_job = 1;
    EXPECT_TRUE(builder->DirectToObject(bar.id));
    EXPECT_EQ(builder->cant_do_job, 0);
    EXPECT_EQ(builder->destination_object, bar.id);
    EXPECT_EQ(world.roll.assigned.back(), std::make_pair(builder->id, bar.id));
}

TEST(StaffDirectionTest, TheGuardActsByItsToleranceLevel) {
    StaffWorld world;
    FillGrid(tf::kSandWord);
    guest::Guest& walker = MakeGuest(world, 13);
    struct Case {
        std::int32_t tolerance;
        std::int32_t offender;
        float dx, dy;  // where the fine point lies from the guest
    };
    // Levels 0 and 1 go for the guest and store the level as fine_level. Level 2 also goes for the
    // guest, but to the nearer point (13, -8), and leaves fine_level at 9. Level 3 takes no
    // offender, yet still works out the point (20, -10). A new guard for each level keeps one case
    // from leaking into the next.
    for (const Case c : {Case{0, walker.id, 20, -10}, Case{1, walker.id, 20, -10}, Case{2, walker.id, 13, -8},
                         Case{3, -1, 20, -10}}) {
        auto* guard = dynamic_cast<SecurityGuard*>(world.Hire(kSecurityGuardClass, "security"));
        ASSERT_NE(guard, nullptr);
        guard->tolerance_level = c.tolerance;
        guard->fine_level = 9;
        guard->cant_do_job = 1;
        HeldMessages().clear();
        EXPECT_TRUE(guard->DirectToObject(walker.id));
        EXPECT_EQ(guard->offender, c.offender) << c.tolerance;
        EXPECT_EQ(guard->fine_offset.x, walker.pos.x + c.dx) << c.tolerance;
        EXPECT_EQ(guard->fine_offset.y, walker.pos.y + c.dy) << c.tolerance;
        EXPECT_EQ(guard->fine_level, c.tolerance < 2 ? c.tolerance : 9) << c.tolerance;
        EXPECT_EQ(guard->cant_do_job, 0);
        // The guard's own messages go through its script, which it has not: nothing is posted.
        EXPECT_TRUE(TakeHeld(guard->id).empty()) << c.tolerance;
    }
    // Nowhere to stand beside the guest: declined.
    FillGrid(tf::kSandWord | tf::kBlocked);
    auto* guard = dynamic_cast<SecurityGuard*>(world.Hire(kSecurityGuardClass, "security"));
    HeldMessages().clear();
    EXPECT_TRUE(guard->DirectToObject(walker.id));
    // The decline is held for the guard although the taken orders above left no message behind, so
    // here an empty list would be a failure.
    EXPECT_EQ(TakeHeld(guard->id), kDeclined);
    EXPECT_EQ(guard->cant_do_job, 1);
}

TEST(StaffDeathTest, AnOrderOfAnotherKindIsABrokenInvariant) {
    StaffWorld world;
    Staff* rep = world.Hire(kRepClass, "rep");
    ASSERT_NE(rep, nullptr);
    // The invariant is reported under the name passed in, not under one derived from the member:
    // the second call blames the lifeguard's name although a rep runs it. Both checks run in this
    // process, so the first failure must not end it.
    object::testing::FatalLog::ExpectInvariant([&] { rep->RunDirection(8, "objects.rep-direct-to-object", 0, 0, 1); },
                                               "objects.rep-direct-to-object", "the input cannot be handled");
    object::testing::FatalLog::ExpectInvariant(
        [&] { rep->RunDirection(kDirectLifeguard, "objects.lifeguard-direct-to-object", 0, 0, 1); },
        "objects.lifeguard-direct-to-object", "the input cannot be handled");
}

// The point searches against the python3 reading over random grids.
TEST(StaffPointsTest, WanderAndWalkablePointsAgreeWithTheTranscription) {
    StaffWorld world;
    object::Grid& grid = GridOf();
    std::uint32_t lcg = 12345;
    const auto next = [&lcg] {
        lcg = lcg * 1664525u + 1013904223u;
        // The lowest bits are dropped because they repeat quickly: with an odd factor and an odd
        // addend, modulo 2^32, the last bit just alternates between 0 and 1.
        return lcg >> 8;
    };
    constexpr std::uint32_t kWords[] = {0,
                                        tf::kSandWord,
                                        tf::kGrassWord,
                                        tf::kPath | tf::kGrassWord,
                                        tf::kPath | tf::kBlocked,
                                        tf::kSandWord | tf::kBuilding,
                                        tf::kSandWord | tf::kBlocked,
                                        tf::kAroundBuilding | tf::kGrassWord,
                                        tf::kAroundBuilding | tf::kBlocked,
                                        tf::kDeepSeaWord};
    std::ostringstream cases;
    std::vector<std::string> answers;
    cases << "grid " << grid.width() << ' ' << grid.height() << ' ' << grid.cell_size() << '\n';
    for (std::int32_t round = 0; round < 6; ++round) {
        // Sparse walkable ground in later rounds, none at all in the last.
        const std::uint32_t spread = round < 5 ? 1u + static_cast<std::uint32_t>(round) * 40u : 0u;
        cases << "clear\n";
        for (std::uint32_t row = 0; row < grid.height(); ++row) {
            for (std::uint32_t column = 0; column < grid.width(); ++column) {
                std::uint32_t word = kWords[next() % std::size(kWords)];
                // Spread 0 has to be tested first, since next() % 0 is undefined. Spread 1
                // replaces nothing, as next() % 1 is 0; spread 41 keeps about one path or sand
                // word in 41; spread 0 turns each of them into grass. Words without a path or sand
                // bit stay as they were drawn.
                if (spread == 0 || next() % spread != 0) {
                    word = word & (tf::kPath | tf::kSand) ? tf::kGrassWord : word;
                }
                grid.CellAt(column, row).flags = word;
                // Zero words are left out to keep the input short. That works because each round
                // starts with "clear", after which an unlisted tile counts as zero.
                if (word != 0) {
                    cases << "flags " << column << ' ' << row << ' ' << std::hex << word << std::dec << '\n';
                }
            }
        }
        for (std::int32_t query = 0; query < 12; ++query) {
            // Near the edges too, where the offsets fall off the map.
            const float x = query % 4 == 0 ? static_cast<float>(next() % 200) : static_cast<float>(next() % 4096) + 0.5f;
            // Queries 0, 3, 6 and 9 start at the high end of y, between 8042 and 8191, and queries
            // 0, 4 and 8 start with x below 200, so query 0 tests a corner where both offsets can
            // leave the map.
            const float y = query % 3 == 0 ? 8191.0f - static_cast<float>(next() % 150)
                                           : static_cast<float>(next() % 8192) + 0.25f;
            const std::uint32_t seed = next();
            Staff* member = world.Hire(kCleanerClass, "cleaner", x, y, 0.0f);
            member->SetPositionXYZ(x, y, 0.0f);
            // Seeded after the member is hired, right before the search, so that draws made while
            // hiring can shift neither the sequence nor the count. The script gets the same seed
            // and must find the same point.
            foundation::GameSrand(seed);
            const std::uint64_t before = foundation::GameRandCalls();
            member->FindWanderPos();
            cases << "wander " << seed << ' ' << Hex(x) << ' ' << Hex(y) << '\n';
            // The number of draws is part of the answer: the right point found with one draw too
            // many would shift each later random choice in the game.
            answers.push_back("wander " + Hex(member->wander_pos.x) + ' ' + Hex(member->wander_pos.y) + ' ' +
                              std::to_string(foundation::GameRandCalls() - before));
            EXPECT_GE(member->wander_pos.x, 0.0f);
            EXPECT_LT(member->wander_pos.y, 8192.0f);
            // The height of 3 is a marker: a search that succeeds may change x and y, but not z.
            // When it fails, x must still be the old value.
            object::WorldPoint point{x, y, 3.0f};
            const std::int32_t dx = static_cast<std::int32_t>(next() % 40);
            const std::int32_t dy = static_cast<std::int32_t>(next() % 20);
            cases << "near " << Hex(x) << ' ' << Hex(y) << ' ' << dx << ' ' << dy << '\n';
            if (Staff::FindWalkablePointNear(point, dx, dy)) {
                EXPECT_EQ(point.z, 3.0f);
                answers.push_back("near 1 " + Hex(point.x) + ' ' + Hex(point.y));
            } else {
                EXPECT_EQ(point.x, x);
                answers.push_back("near 0");
            }
            world.objects().DestroyObject(member->id);
        }
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_STAFF_FRAME_SCRIPT}, cases.str(), answers);
}

// The feedback texts: common and kind tables, random variants, gender.
TEST(StaffThoughtsTest, FeedbackBitsChooseTheirKeys) {
    StaffWorld world;
    Staff* rep = world.Hire(kRepClass, "rep");
    Staff* rep_f = world.Hire(kRepClass, "rep_f");
    Staff* builder = world.Hire(kBuilderClass, "builder");
    Staff* barman = world.Hire(kServiceStaffClass, "barman");
    ASSERT_TRUE(rep && rep_f && builder && barman);
    struct Case {
        Staff* member;
        std::uint32_t bits;
        std::uint32_t seed;
        const char* key;  // null: none
        std::uint64_t draws;
    };
    // Seed 1's first draw is 41 (41 % 3 = 2); seed 2's is 45 (0).
    const Case cases[] = {
        {rep, 0x20000000 | 0x20000, 1, "FEEDBACK_REP_INNERTOUGHT_MALE_STANDIDLE_03", 1},
        {rep_f, 0x20000000, 2, "FEEDBACK_REP_INNERTOUGHT_FEMALE_STANDIDLE_01", 1},
        {rep_f, 0x20000, 1, "FEEDBACK_REP_INNERTOUGHT_FEMALE_PATROLLING_03", 1},
        {barman, 0x20000000, 1, nullptr, 0},
        {barman, 0x40000000, 2, "FEEDBACK_STAFF_DIRECTED_01", 1},
        {builder, 0x100000 | 0x400000, 1, "FEEDBACK_BUILDER_UNHAPPY", 0},
        {builder, 0x400000, 1, "FEEDBACK_STAFF_CANT_DO_JOB", 0},
        {builder, 0x80000000 | 0x20, 1, "FEEDBACK_BUILDER_INNERTOUGHT_WHISTLING_03", 2},
        {rep, 0x8000, 1, "FEEDBACK_REP_LOW_SALES", 0},
        {rep, 0x40000, 1, nullptr, 0},
    };
    // Rows with two bits show which one wins: for the rep 0x20000000 goes before 0x20000, for the
    // builder 0x100000 before 0x400000. One draw from seed 1 is 41, and 41 % 3 = 2 picks the
    // ending _03; seed 2 gives 45 % 3 = 0 and _01. Keys without variants take no draw, so the
    // count is checked as well.
    for (const Case& c : cases) {
        foundation::GameSrand(c.seed);
        const std::uint64_t before = foundation::GameRandCalls();
        const char* key = c.member->GetFeedbackText(c.bits);
        // A std::string must not be built from a null pointer, so a missing key is compared as the
        // word (none) on both sides.
        EXPECT_EQ(key != nullptr ? std::string(key) : std::string("(none)"),
                  c.key != nullptr ? std::string(c.key) : std::string("(none)"))
            << std::hex << c.bits;
        EXPECT_EQ(foundation::GameRandCalls() - before, c.draws) << std::hex << c.bits;
    }
}

// Random sets of feedback bits for every kind against the python3 tables.
TEST(StaffThoughtsTest, BitsToKeysAgreeWithTheTranscription) {
    StaffWorld world;
    const struct {
        std::uint8_t class_id;
        const char* key;
        std::int32_t kind;
    } members[] = {{kServiceStaffClass, "barman", 0}, {kBuilderClass, "builder", 1}, {kCleanerClass, "cleaner", 2},
                   {kLifeguardClass, "lifeguard", 3},  {kLifeguardClass, "lifeguard_f", 3}, {kMechanicClass, "mechanic", 4},
                   {kRepClass, "rep", 5},               {kRepClass, "rep_f", 5}, {kSecurityGuardClass, "security", 6}};
    std::uint32_t lcg = 99;
    const auto next = [&lcg] {
        lcg = lcg * 1664525u + 1013904223u;
        return lcg;
    };
    std::ostringstream cases;
    std::vector<std::string> answers;
    for (const auto& m : members) {
        Staff* member = world.Hire(m.class_id, m.key);
        ASSERT_NE(member, nullptr);
        const bool female = member->definition->female != 0;
        for (std::int32_t i = 0; i < 120; ++i) {
            // One bit, two bits or a random word.
            std::uint32_t bits = 1u << (next() >> 27);
            if (i % 3 == 1) {
                bits |= 1u << (next() >> 27);
            } else if (i % 3 == 2) {
                // A bit survives when it is set in both draws, about one in four, so some eight of
                // the 32 bits remain. The two calls may run in either order; & gives the same word
                // both ways.
                bits = next() & next();
            }
            const std::uint32_t seed = next() >> 8;
            foundation::GameSrand(seed);
            const std::uint64_t before = foundation::GameRandCalls();
            const char* key = member->GetFeedbackText(bits);
            char hex[9];
            // Eight hex digits and the end mark just fill the nine characters, so even a word with
            // its top bit set is not cut.
            std::snprintf(hex, sizeof hex, "%x", bits);
            cases << "keys " << m.kind << ' ' << (female ? 1 : 0) << ' ' << seed << ' ' << hex << '\n';
            answers.push_back(std::string("keys ") + (key != nullptr ? key : "-") + ' ' +
                              std::to_string(foundation::GameRandCalls() - before));
        }
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_STAFF_FRAME_SCRIPT}, cases.str(), answers);
}

TEST(StaffThoughtsTest, ThreeThoughtsAreKeptNewestFirst) {
    StaffWorld world;
    std::u16string long_text(300, u'x');
    // One character takes two units here, at 254 and 255. A plain cut after 255 units would keep 0
    // to 254 and end in the first half of the pair, so the kept text has to stop at 254 units, all
    // of them x.
    long_text[254] = u'\xD83D';
    long_text[255] = u'\xDE00';
    content::TextTableHolder texts = content::TextTable::Assemble(
        "en", {{"FEEDBACK_STAFFTHOUGHT_STARTWORK", u"start"},
               {"FEEDBACK_STAFFTHOUGHT_ENDWORK", u"end"},
               {"FEEDBACK_STAFFTHOUGHT_PAYRISE", u"rise"},
               {"FEEDBACK_STAFFTHOUGHT_PAYCUT", long_text}});
    Staff* cleaner = world.Hire(kCleanerClass, "cleaner");
    ASSERT_NE(cleaner, nullptr);
    const auto thought = [&](std::size_t i) { return std::u16string(cleaner->thoughts[i].data()); };
    cleaner->PushThought(0x01000000);
    cleaner->PushThought(0x01000000);
    // The same thought pushed twice in a row is kept once. The next three are different, so
    // "start" drops out and the count stops at 3.
    EXPECT_EQ(cleaner->feedback_messages, 1);
    EXPECT_EQ(thought(0), u"start");
    cleaner->PushThought(0x02000000);
    cleaner->PushThought(0x04000000);
    cleaner->PushThought(0x08000000);
    EXPECT_EQ(cleaner->feedback_messages, 3);
    // Cut before the surrogate pair that would straddle the 255th unit.
    EXPECT_EQ(thought(0), long_text.substr(0, 254));
    EXPECT_EQ(thought(1), u"rise");
    EXPECT_EQ(thought(2), u"end");
    // A bit without a key pushes the empty thought.
    cleaner->PushThought(0x00010000);
    // The empty thought takes a place like any other: the long text moves down to the second
    // place, still at its cut length.
    EXPECT_EQ(thought(0), u"");
    EXPECT_EQ(thought(1), long_text.substr(0, 254));

    cleaner->select_level = 2;
    cleaner->ReduceSelectionToHover();
    EXPECT_EQ(cleaner->select_level, 1);
    // Level 1 is the floor: a second call must leave it there and not go on to 0.
    cleaner->ReduceSelectionToHover();
    EXPECT_EQ(cleaner->select_level, 1);
}

}  // namespace
}  // namespace tdm::staff
