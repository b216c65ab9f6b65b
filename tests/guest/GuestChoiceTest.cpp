// The desire choice: a decision table of desires, weather, hour and the
// providers' answers against the states, walks, variety and thoughts that
// follow; the pass order against the python transcription over 10,000 random
// desire vectors; the guest without any desire; and SearchDesire's check.
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "content/GuestDefinition.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestHooks.h"
#include "guest/GuestPlaces.h"
#include "guest/fakes/ChoiceSupport.h"
#include "guest/fakes/GuestBuildings.h"
#include "guest/fakes/GuestFakes.h"
#include "guest/fakes/GuestModel.h"
#include "guest/fakes/GuestPlacesWorld.h"
#include "object/FatalExpectations.h"
#include "object/fakes/FakeSprites.h"
#include "platform/InvariantHook.h"
#include "support/TestSupport.h"

namespace tdm::guest {
namespace {

using fakes::Hex;
using fakes::KeyTexts;
using fakes::PostRecorder;
using Answer = fakes::ScriptedGuestWorld::Answer;
using Move = PostRecorder::Move;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every non-empty thought that the tests below expect is listed here, because they compare
// thoughts by the prefix KeyTexts::Prefix gives back. A row that expects a new thought needs its
// key added.
const std::vector<std::string> kThoughtPrefixes = {
    "GUEST_THOUGHT_WEATHER_HEAVYRAIN", "GUEST_THOUGHT_WEATHER_LIGHTRAIN", "GUEST_THOUGHT_HEAD_burger",
    "GUEST_THOUGHT_HEAD_lager", "GUEST_THOUGHT_HEAD_ACT_STROLL", "GUEST_THOUGHT_HEAD_ACT_SUNBATHE",
    "GUEST_THOUGHT_HEAD_ACT_SWIMMING", "GUEST_THOUGHT_HEAD_ACT_FIGHTING", "GUEST_THOUGHT_HEAD_ACT_FLIRTING",
    "GUEST_THOUGHT_HEAD_ACT_PEEING", "GUEST_THOUGHT_HEAD_ACT_VANDALISING", "GUEST_THOUGHT_GO_HOME",
    "GUEST_THOUGHT_CLOSED_bar", "GUEST_THOUGHT_MISSED_MEALS", "GUEST_THOUGHT_MISSED_SWIMFUN",
    "GUEST_THOUGHT_BEACH_CLOSED_lager", "GUEST_THOUGHT_HEADACHE_LATER", "GUEST_THOUGHT_NO_PATH_ATALL"};

// The last walk posted; none (-1s) without one.
Move LastMove() {
    const std::vector<Move> moves = PostRecorder::Moves();
    return moves.empty() ? Move{-1, -1, -1} : moves.back();
}

// The place the scripted beach and sea searches give.
PlaceRecord g_place{{100.0f, 200.0f, 0.0f}, {300.5f, 400.5f, 0.0f}};
// False stands for a coast without open sea. The fixture sets it to true for each test, but the
// loop of the decision table does not set it again between rows.
bool g_sea = true;
// The two points of g_place differ so that a row can tell which one was used. Sunbathing makes the
// second point (300.5, 400.5) its first walk point, while swimming walks to (100, 200) first and
// keeps 300.5 for its second walk point.
const PlaceRecord* ScriptedSunbathePoint(Guest&) { return &g_place; }
// Null is the answer for no open sea, which turns a swim into a missed desire.
const PlaceRecord* ScriptedSwimPoint(Guest&, float, float) { return g_sea ? &g_place : nullptr; }

// Runs the choice on a guest whose surroundings are all scripted: provider answers, clock and
// weather come from scripted_, beach and sea from the two functions above, and what the guest asks
// for is read back from posts_. The bar is a real building, so closed-bar thoughts and retried
// purchases have a definition to work from. Members are built in the order they are declared, and
// both bar_ and previous_grid_ depend on members declared before them.
class GuestChoiceTest : public ::testing::Test {
protected:
    GuestChoiceTest()
        : bar_(fakes::BuildingScope::Add(*world_.objects, "bar")),
          previous_grid_(std::exchange(game::GameContext::Get().grid, grid_.grid.get())) {
        // These two replace the beach and sea searches, so where an activity walk leads does not
        // depend on any map.
        Hooks().find_sunbathe_point = &ScriptedSunbathePoint;
        Hooks().find_swim_point = &ScriptedSwimPoint;
        g_sea = true;
        // The time step must not be zero, since a choice with a zero step counts as paused and
        // returns false.
        scripted_.clock.delta_time = 0.1f;
        // Noon lies inside the sunbathing hours, so only rows that set another hour see sunbathing
        // refused.
        scripted_.clock.day_time = 12.0f;
        // Under this kind strolling is not held back; the rows use 3 for light rain and 4 for
        // heavy rain.
        scripted_.weather_kind = 1;
    }

    // Gives a guest that wants nothing and has no building chosen, so a test sets only the desires
    // it is about.
    Guest& Make() {
        Guest& guest = world_.Make("m025");
        guest.desires.fill(0.0f);
        // The middle of the range leaves room for an opinion to rise or fall before it meets the
        // limits of 0 and 1.
        guest.opinion.fill(0.5f);
        guest.person[kPrefStroll] = 0.3f;
        // The row about relief on the spot expects exactly this position as its walk target.
        guest.pos = {640.0f, 960.0f, 0.0f};
        guest.current = -1;
        return guest;
    }
    // Flattens the pairs of opinion effects into one index: even gives the low value, odd the high
    // value of pair index / 2. Index 8 is the low value of pair 4 and index 9 its high value. A
    // fall of opinion k uses index 2k + 1.
    static float Effect(const Guest& guest, int index) {
        const content::GuestRange& range = guest.Type().opinion_effects[static_cast<std::size_t>(index / 2)];
        return index % 2 == 0 ? range.low : range.high;
    }
    // The families stay in the order they were asked, so comparing this list checks the order of
    // the search as well as its content.
    std::vector<std::int32_t> Asked() const {
        std::vector<std::int32_t> asked;
        for (const building::ProviderSearch& search : scripted_.searches) asked.push_back(search.family);
        return asked;
    }

    fakes::GuestTestWorld world_;
    fakes::BuildingScope buildings_;
    ScopedGuestHooks hooks_;
    KeyTexts texts_{kThoughtPrefixes};
    PostRecorder posts_;
    fakes::ScriptedGuestWorld scripted_;
    building::Building& bar_;
    // Grass all round: a missed purchase's walk along the path finds no way.
    fakes::AsciiGrid grid_{'g'};
    // Must stay below grid_, because its initialiser swaps the pointer of the finished grid_ into
    // the game context and keeps the former one here.
    object::Grid* previous_grid_;

public:
    // The body runs before the members are destroyed, so the context stops pointing at grid_ while
    // that grid still exists.
    ~GuestChoiceTest() override { game::GameContext::Get().grid = previous_grid_; }
};

struct Row {
    const char* name;
    // Runs after the loop has reset the script, and gets the id of the bar so that an answer can
    // name a building that exists.
    std::function<void(Guest&, fakes::ScriptedGuestWorld&, std::int32_t bar)> setup;
    // Compared as an exact sequence: an empty list means the choice was settled without asking a
    // provider.
    std::vector<std::int32_t> asked;   // the families asked of the providers
    // Empty when the desire was missed, as the guest then asks for no new state.
    std::vector<std::int32_t> states;  // the states asked for
    // In these rows 9 is the walk to a building and 8 the walk to a point on the ground.
    std::vector<std::int32_t> codes;   // the codes of the other posts (walks)
    float variety;                     // in effects: + rises x e8 - falls x e9 (below)
    std::int32_t rises, falls;
    const char* thought;  // the newest thought
    // May be nullptr, which makes an empty function that the loop skips.
    std::function<void(const Guest&, std::int32_t bar)> check;
};

// Each row gets a new guest and a reset script, runs ChooseDesire once and compares the providers
// asked, the posts, the variety opinion and the thought. The order of the rows matters only for
// g_sea, which the loop does not reset.
TEST_F(GuestChoiceTest, TheDecisionTable) {
    // The fields of an answer, as the rows use them, are: found, busy, building, slot, number of
    // closed places, number of closed beaches.
    const auto found = [](std::int32_t bar, std::int32_t slot) { return Answer{true, false, bar, slot, 0, 0}; };
    const Row rows[] = {
        {"relief at 0.6 gives way to the next desire",
         [&](Guest& g, auto& w, std::int32_t bar) {
             // The threshold is strict: at exactly 0.6 relief is not even asked for, although it
             // is above the 0.5 for meals. The next row crosses it with 0.61.
             g.desires[kRelief] = 0.6f;
             g.desires[kMeals] = 0.5f;
             w.answers[kMeals] = found(bar, 0);
         },
         {kMeals}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_burger",
         [](const Guest& g, std::int32_t bar) {
             EXPECT_EQ(g.current, bar);
             EXPECT_EQ(g.desired_commodity_slot, 0);
             EXPECT_FALSE(g.activity);
             // The history keeps the building id with last_activity false. For an activity it
             // keeps the activity number with the flag true, as the beach row shows, so an entry
             // can only be read together with its flag.
             EXPECT_EQ(g.last_ids[0], bar);
             EXPECT_FALSE(g.last_activity[0]);
             EXPECT_EQ(g.array_pos, 1);
         }},
        {"relief at 0.61 is chosen",
         [&](Guest& g, auto& w, std::int32_t bar) {
             g.desires[kRelief] = 0.61f;
             g.desires[kMeals] = 0.5f;
             w.answers[kRelief] = found(bar, 1);
         },
         {kRelief}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_lager",
         [](const Guest& g, std::int32_t) {
             EXPECT_EQ(g.walk_animation, "D_WALK_NORMAL");
             EXPECT_EQ(g.desired_commodity_slot, 1);
         }},
        {"equal desires: the lower index",
         [&](Guest& g, auto& w, std::int32_t bar) {
             // Both families have an answer ready, so only the tie rule decides which one is
             // asked.
             g.desires[kAlcohol] = 0.7f;
             g.desires[kMeals] = 0.7f;
             w.answers[kAlcohol] = found(bar, 1);
             w.answers[kMeals] = found(bar, 0);
         },
         {kAlcohol}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_lager", nullptr},
        {"sunbathing at 18:00 is passed over",
         [&](Guest& g, auto& w, std::int32_t bar) {
             // The hours end before 18:00. A desire passed over for the hour is neither asked for
             // nor lowered, so it can win again later.
             w.clock.day_time = 18.0f;
             g.desires[kSunbathe] = 0.9f;
             g.desires[kMeals] = 0.5f;
             w.answers[kMeals] = found(bar, 0);
         },
         {kMeals}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_burger",
         [](const Guest& g, std::int32_t) { EXPECT_EQ(g.desires[kSunbathe], 0.9f); }},
        {"sunbathing at 9:00 is passed over",
         [&](Guest& g, auto& w, std::int32_t bar) {
             w.clock.day_time = 9.0f;
             g.desires[kSunbathe] = 0.9f;
             g.desires[kMeals] = 0.5f;
             w.answers[kMeals] = found(bar, 0);
         },
         {kMeals}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_burger", nullptr},
        {"sunbathing at 9:30 without a provider goes to the beach",
         [&](Guest& g, auto& w, std::int32_t) {
             // No answer is scripted for sunbathing, so the provider is asked first and the beach
             // is taken only after that search fails.
             w.clock.day_time = 9.5f;
             g.desires[kSunbathe] = 0.9f;
         },
         {kSunbathe}, {13}, {8}, 0.5f, 0, 0, "GUEST_THOUGHT_HEAD_ACT_SUNBATHE",
         [](const Guest& g, std::int32_t) {
             EXPECT_TRUE(g.activity);
             EXPECT_EQ(g.desired_commodity_slot, 1);
             EXPECT_EQ(g.walk_points_of_guest[0].x, 300.5f);
             EXPECT_EQ(g.walk_points_of_guest[0].y, 400.5f);
             // The number of repeats grows with the desire, is cut to a whole number and is at
             // least one. With a maximum of 5 and a desire of 0.9 it is 4; with a maximum of 1 the
             // product is cut to 0 and raised to 1.
             EXPECT_EQ(g.repeat_action, std::max(1, static_cast<int>(g.Type().maxima[kSunbathe] * 0.9f)));
             EXPECT_EQ(g.destination_object, -1);
             EXPECT_EQ(g.last_ids[0], 1);
             EXPECT_TRUE(g.last_activity[0]);
         }},
        {"heavy rain passes strolling, swimming and party fun",
         [&](Guest& g, auto& w, std::int32_t bar) {
             // The three outdoor desires are all above meals, so meals can win only if the rain
             // rules out each of them. None of the three reaches a provider.
             w.weather_kind = 4;
             g.desires[kStroll] = 0.9f;
             g.desires[kSwimFun] = 0.8f;
             g.desires[kPartyFun] = 0.7f;
             g.desires[kMeals] = 0.5f;
             w.answers[kMeals] = found(bar, 0);
         },
         {kMeals}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_burger",
         [](const Guest& g, std::int32_t) {
             EXPECT_EQ(g.desires[kStroll], 0.9f);
             EXPECT_EQ(g.desires[kSwimFun], 0.8f);
             EXPECT_EQ(g.desires[kPartyFun], 0.0f);  // counted as busy: given up
             // The newest thought is at index 0, so the rain thought, which came before the
             // burger, has moved to index 1.
             EXPECT_EQ(KeyTexts::Prefix(g.thoughts[1]), "GUEST_THOUGHT_WEATHER_HEAVYRAIN");
         }},
        {"light rain passes water fun but not party fun",
         [&](Guest& g, auto& w, std::int32_t bar) {
             w.weather_kind = 3;
             g.desires[kWaterFun] = 0.9f;
             g.desires[kPartyFun] = 0.7f;
             // The provider would have said yes, so the empty place of water fun in the asked list
             // shows that the rain is checked before the search.
             w.answers[kWaterFun] = found(bar, 0);
             w.answers[kPartyFun] = found(bar, 1);
         },
         {kPartyFun}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_lager",
         [](const Guest& g, std::int32_t) { EXPECT_EQ(g.desires[kWaterFun], 0.0f); }},
        {"a strolling guest walks to a random point",
         [&](Guest& g, auto&, std::int32_t) { g.desires[kStroll] = 0.5f; },
         {}, {13}, {8}, 0.5f, 0, 0, "GUEST_THOUGHT_HEAD_ACT_STROLL",
         [](const Guest& g, std::int32_t) {
             EXPECT_EQ(g.walk_points_of_guest[0].x, 1234.5f);
             EXPECT_EQ(g.repeat_action, std::max(1, static_cast<int>(g.Type().maxima[kStroll] * 0.5f)));
         }},
        {"a desperate guest with a toilet",
         [&](Guest& g, auto& w, std::int32_t bar) {
             // At 0.9 the guest walks desperately, while the row with 0.61 keeps the normal walk.
             g.desires[kRelief] = 0.9f;
             w.answers[kRelief] = found(bar, 1);
         },
         {kRelief}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_lager",
         [](const Guest& g, std::int32_t) {
             EXPECT_EQ(g.walk_animation, "D_WALK_DESPERATE");
             // Either of two standing animations may be picked, so the row accepts both.
             EXPECT_THAT(g.stand_animation, ::testing::AnyOf("D_STAND_DESPERATE1", "D_STAND_DESPERATE2"));
             EXPECT_EQ(g.current_animation, "D_WALK_DESPERATE");
             const auto& sprite = *static_cast<const object::fakes::FakeSpriteInstance*>(g.sprite);
             // The call to back() below needs at least one played animation. A failed ASSERT
             // leaves only this lambda, and the row's loop goes on.
             ASSERT_FALSE(sprite.played.empty());
             EXPECT_EQ(sprite.played.back().name, "D_WALK_DESPERATE");
         }},
        {"a desperate guest without a toilet relieves itself on the spot",
         [&](Guest& g, auto&, std::int32_t) { g.desires[kRelief] = 0.9f; },
         {kRelief}, {13}, {8}, 0.5f, 0, 0, "GUEST_THOUGHT_HEAD_ACT_PEEING",
         [](const Guest& g, std::int32_t) {
             EXPECT_EQ(g.desired_commodity_slot, 6);
             // Both walk points are the guest's own position, so the walk that is posted ends
             // where it already stands.
             EXPECT_EQ(g.walk_points_of_guest[0].x, 640.0f);
             EXPECT_EQ(g.walk_points_of_guest[1].y, 960.0f);
             EXPECT_EQ(LastMove(), (Move{8, 640, 960}));
         }},
        {"a desperate walk ends with the next choice",
         [&](Guest& g, auto& w, std::int32_t bar) {
             // Stands for a guest still walking desperately from an earlier choice; the new choice
             // has to put both animations back to normal.
             g.walk_animation = "D_WALK_DESPERATE";
             g.desires[kMeals] = 0.5f;
             w.answers[kMeals] = found(bar, 0);
         },
         {kMeals}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_burger",
         [](const Guest& g, std::int32_t) {
             EXPECT_EQ(g.walk_animation, "D_WALK_NORMAL");
             EXPECT_EQ(g.stand_animation, "D_STAND_NORMAL");
         }},
        {"a souvenir where no souvenir shop is allowed sends the guest home",
         [&](Guest& g, auto& w, std::int32_t) {
             g.desires[kSouvenir] = 0.9f;
             // With no shop allowed the failed search is not treated as a miss: variety stays at
             // 0.5 and the guest asks for state 41.
             w.souvenir_shop = false;
         },
         {kSouvenir}, {41}, {}, 0.5f, 0, 0, "GUEST_THOUGHT_GO_HOME", nullptr},
        {"a missed meal with two closed bars",
         [&](Guest& g, auto& w, std::int32_t bar) {
             g.desires[kMeals] = 0.9f;
             // Variety falls once for the miss and once for each closed place: 1 + 2 gives the 3
             // falls of this row. With nothing closed, the next row has 1 fall.
             w.answers[kMeals] = Answer{false, false, bar, 0, 2, 0};
         },
         {kMeals}, {}, {}, 0.5f, 0, 3, "GUEST_THOUGHT_CLOSED_bar",
         [](const Guest& g, std::int32_t) {
             EXPECT_EQ(g.desires[kMeals], 0.0f);
             EXPECT_TRUE(g.missed_purchase);
             EXPECT_EQ(g.mood_icon_frame, 1);
         }},
        {"a missed meal with nothing in the way",
         [&](Guest& g, auto&, std::int32_t) { g.desires[kMeals] = 0.9f; },
         {kMeals}, {}, {}, 0.5f, 0, 1, "GUEST_THOUGHT_MISSED_MEALS", nullptr},
        {"a drink at a hire on a closed beach",
         [&](Guest& g, auto& w, std::int32_t bar) {
             g.desires[kAlcohol] = 0.9f;
             // A closed beach counts like a closed place, so one miss and one beach make 2 falls.
             w.answers[kAlcohol] = Answer{false, false, bar, 1, 0, 1};
         },
         {kAlcohol}, {}, {}, 0.5f, 0, 2, "GUEST_THOUGHT_BEACH_CLOSED_lager", nullptr},
        {"a busy provider: the next desire, the first given up",
         [&](Guest& g, auto& w, std::int32_t bar) {
             g.desires[kAlcohol] = 0.9f;
             g.desires[kMeals] = 0.5f;
             // Busy is not a miss: the desire drops to zero without any fall in variety, and the
             // search goes on with the next strongest.
             w.answers[kAlcohol] = Answer{false, true, 0, 0, 0, 0};
             w.answers[kMeals] = found(bar, 0);
         },
         {kAlcohol, kMeals}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_burger",
         [](const Guest& g, std::int32_t) { EXPECT_EQ(g.desires[kAlcohol], 0.0f); }},
        {"busy pills: a headache for later, the desire kept",
         [&](Guest& g, auto& w, std::int32_t bar) {
             // Pills are the exception among busy desires: the value is kept, so the guest can ask
             // again at a later choice.
             g.desires[kPills] = 0.9f;
             g.desires[kMeals] = 0.5f;
             w.answers[kPills] = Answer{false, true, 0, 0, 0, 0};
             w.answers[kMeals] = found(bar, 0);
         },
         {kPills, kMeals}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_burger",
         [](const Guest& g, std::int32_t) {
             EXPECT_EQ(g.desires[kPills], 0.9f);
             EXPECT_EQ(KeyTexts::Prefix(g.thoughts[1]), "GUEST_THOUGHT_HEADACHE_LATER");
         }},
        {"a fight: state 31, no walk",
         [&](Guest& g, auto&, std::int32_t) { g.desires[kFight] = 0.9f; },
         {}, {31}, {}, 0.5f, 0, 0, "GUEST_THOUGHT_HEAD_ACT_FIGHTING",
         [](const Guest& g, std::int32_t) {
             EXPECT_TRUE(g.activity);
             EXPECT_EQ(g.desired_commodity_slot, 3);
         }},
        {"vandalism", [&](Guest& g, auto&, std::int32_t) { g.desires[kVandal] = 0.9f; },
         {}, {51}, {}, 0.5f, 0, 0, "GUEST_THOUGHT_HEAD_ACT_VANDALISING", nullptr},
        {"flirting", [&](Guest& g, auto&, std::int32_t) { g.desires[kFlirt] = 0.9f; },
         {}, {34}, {}, 0.5f, 0, 0, "GUEST_THOUGHT_HEAD_ACT_FLIRTING", nullptr},
        {"no desire: nothing to desire", [&](Guest&, auto&, std::int32_t) {}, {}, {57}, {}, 0.5f, 0, 0, "", nullptr},
        {"a guest of a strolling type that drew no strolling: nothing to desire",
         [&](Guest& g, auto&, std::int32_t) { g.person[kPrefStroll] = 0.0f; },
         {}, {57}, {}, 0.5f, 0, 0, "", nullptr},
        {"a retried purchase whose family names no desire",
         [&](Guest& g, auto&, std::int32_t bar) {
             g.retry_missed_desire = true;
             g.current = bar;
             g.current_type = bar_.definition->id;
             g.desired_commodity_slot = 4;  // no such slot: no family
             // Meals at 0.9 would win a normal choice. The empty asked list shows that a retry
             // without a family ends in state 57 and does not fall back on the other desires.
             g.desires[kMeals] = 0.9f;
         },
         {}, {57}, {}, 0.5f, 0, 0, "",
         [](const Guest& g, std::int32_t) {
             // The choice moves the request from one flag to the other, so a retry is tried once
             // and not again at the next choice.
             EXPECT_FALSE(g.retry_missed_desire);
             EXPECT_TRUE(g.retrying_desire);
         }},
        {"a retried purchase asks for its family's desire first",
         [&](Guest& g, auto& w, std::int32_t bar) {
             g.retry_missed_desire = true;
             g.current = bar;
             g.current_type = bar_.definition->id;
             g.desired_commodity_slot = 1;  // lager: the alcohol family
             g.desires[kMeals] = 0.9f;
             // Alcohol at 0.1 is asked before meals at 0.9, so a retry goes ahead of the order by
             // strength.
             g.desires[kAlcohol] = 0.1f;
             w.answers[kAlcohol] = found(bar, 1);
         },
         {kAlcohol}, {13}, {9}, 0.5f, 1, 0, "GUEST_THOUGHT_HEAD_lager", nullptr},
        {"swimming without a pool, busy, in the day: the sea",
         [&](Guest& g, auto& w, std::int32_t) {
             g.desires[kSwimFun] = 0.9f;
             // A busy pool leads to the sea instead of giving the desire up, unlike the busy bar
             // above.
             w.answers[kSwimFun] = Answer{false, true, 0, 0, 0, 0};
         },
         {kSwimFun}, {13}, {8}, 0.5f, 0, 0, "GUEST_THOUGHT_HEAD_ACT_SWIMMING",
         [](const Guest& g, std::int32_t) {
             EXPECT_EQ(g.desired_commodity_slot, 2);
             EXPECT_EQ(g.walk_points_of_guest[0].x, 100.0f);
             EXPECT_EQ(g.walk_points_of_guest[1].x, 300.5f);
             EXPECT_EQ(LastMove(), (Move{8, 100, 200}));
         }},
        {"swimming without a pool or any open sea",
         [&](Guest& g, auto& w, std::int32_t) {
             // Stays false for the row after this one as well. A later row that needs the sea has
             // to set it to true.
             g_sea = false;
             g.desires[kSwimFun] = 0.9f;
             w.answers[kSwimFun] = Answer{false, true, 0, 0, 0, 0};
         },
         {kSwimFun}, {}, {}, 0.5f, 0, 1, "GUEST_THOUGHT_MISSED_SWIMFUN",
         [](const Guest& g, std::int32_t) {
             EXPECT_EQ(g.desires[kSwimFun], 0.0f);
             for (std::size_t k = 0; k < kOpinionCount; ++k) {
                 // A miss lowers every opinion, each by the high value of its own pair, and none
                 // goes below zero.
                 EXPECT_EQ(g.opinion[k], std::max(0.0f, 0.5f - Effect(g, static_cast<int>(2 * k + 1)))) << k;
             }
         }},
        {"swimming missed without anyone busy",
         [&](Guest& g, auto&, std::int32_t) { g.desires[kSwimFun] = 0.9f; },
         {kSwimFun}, {}, {}, 0.5f, 0, 1, "GUEST_THOUGHT_MISSED_SWIMFUN", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Guest& guest = Make();
        // The script is shared by all rows, so whatever a setup may change is put back here first.
        // A new scripted field that a row changes needs a reset in this place too.
        scripted_.answers.clear();
        scripted_.searches.clear();
        scripted_.weather_kind = 1;
        scripted_.clock.day_time = 12.0f;
        scripted_.souvenir_shop = true;
        row.setup(guest, scripted_, bar_.id);
        // Cleared after the setup, so that only posts made by the choice itself are compared.
        PostRecorder::Posts().clear();
        // True means that a choice took place, not that something was found: the rows with a
        // missed desire return true too.
        EXPECT_TRUE(guest.ChooseDesire());
        EXPECT_EQ(Asked(), row.asked);
        EXPECT_EQ(PostRecorder::States(), row.states);
        std::vector<std::int32_t> codes;
        for (const Move& move : PostRecorder::Moves()) codes.push_back(move.code);
        // The missed reaction's walk along the path may post its own walk.
        if (row.falls > 0 && row.states.empty() && !codes.empty()) codes.clear();
        EXPECT_EQ(codes, row.codes);
        if (!row.codes.empty() && row.codes.back() == 9) {
            // A walk to a building carries the building's id in its last field rather than a
            // position.
            EXPECT_EQ(LastMove(), (Move{9, 1, bar_.id}));
        }
        const float e8 = Effect(guest, 8), e9 = Effect(guest, 9);
        float variety = row.variety;
        // Limiting the sum once at the end equals limiting each step, because no row has both
        // rises and falls. With an effect of 0.2, three falls go 0.3, 0.1, 0, and 0.5 - 0.6 is
        // limited to 0 as well.
        for (int i = 0; i < row.falls; ++i) variety -= e9;
        for (int i = 0; i < row.rises; ++i) variety += e8;
        EXPECT_FLOAT_EQ(guest.opinion[kVariety], std::clamp(variety, 0.0f, 1.0f));
        // A missed purchase's reaction finds no path: its thought comes last.
        const bool reacted = row.states.empty() && row.falls > 0;
        // The reaction to a miss adds its own thought afterwards, which pushes the row's thought
        // to index 1.
        EXPECT_EQ(KeyTexts::Prefix(guest.thoughts[reacted ? 1 : 0]), row.thought);
        if (reacted) {
            EXPECT_EQ(KeyTexts::Prefix(guest.thoughts[0]), "GUEST_THOUGHT_NO_PATH_ATALL");
        }
        if (row.check) row.check(guest, bar_.id);
        // Removes the guest so that none is left over in the world when the next row begins.
        world_.objects->DestroyObject(guest.id);
    }
}

// A pause does not leave the guest untouched: the sitting flag is cleared and retrying_desire is
// set before the choice stops. Desires, random numbers, posts and searches must stay as they were.
TEST_F(GuestChoiceTest, APausedWorldChoosesNothing) {
    Guest& guest = Make();
    guest.desires[kMeals] = 0.9f;
    guest.has_sat_down = true;
    guest.retry_missed_desire = true;
    scripted_.clock.delta_time = 0.0f;
    // An equal count afterwards proves that no random number was drawn, so a pause cannot shift
    // the random sequence of the game.
    const std::uint64_t draws = foundation::GameRandCalls();
    EXPECT_FALSE(guest.ChooseDesire());
    EXPECT_FALSE(guest.has_sat_down);
    EXPECT_TRUE(guest.retrying_desire);
    // The request survives the pause, so the first choice after it still retries the purchase.
    EXPECT_TRUE(guest.retry_missed_desire);
    EXPECT_EQ(guest.desires[kMeals], 0.9f);
    EXPECT_EQ(foundation::GameRandCalls(), draws);
    EXPECT_THAT(PostRecorder::Posts(), IsEmpty());
    EXPECT_THAT(scripted_.searches, IsEmpty());
}

// The passes of the choice in heavy rain at night with every provider busy,
// against the python transcription, over 10,000 random desire vectors that
// favour ties, the relief threshold and zeros.
TEST_F(GuestChoiceTest, ThePassOrderAgreesWithTheTranscription) {
    // Both hooks are taken out so that the comparison covers the passes alone.
    Hooks().check_bed_time = nullptr;
    Hooks().check_leave_resort = nullptr;
    // The case lines carry only desires. Weather, hour and busy providers are therefore fixed
    // conditions that the script has to share, and changing them here means changing the script
    // too.
    scripted_.weather_kind = 4;
    scripted_.clock.day_time = 3.0f;
    std::uint32_t lcg = 20261216u;
    const auto next = [&lcg] {
        // Unsigned arithmetic wraps at 32 bits by definition, so the fixed seed gives the same
        // vectors on every platform.
        lcg = lcg * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainders below are taken.
        return lcg >> 8;
    };
    // Zero stands three times to make absent desires common, and nextafter gives the smallest
    // float above 0.6 to test the strict threshold for relief.
    const float specials[] = {0.0f, 0.0f, 0.0f, -0.25f, 0.3f, 0.6f, std::nextafter(0.6f, 1.0f), 0.61f, 0.8f, 1.0f};
    Guest& guest = Make();
    std::ostringstream cases;
    std::vector<std::string> answers;
    for (int v = 0; v < 10000; ++v) {
        std::array<float, kDesireCount> desires{};
        for (float& value : desires) {
            const std::uint32_t r = next();
            // About a third of the values are spread over 0 to 1, both ends included: 999 gives
            // 1.0. The rest come from the list: 16 is not divisible by 3, and 16 / 3 = 5 picks
            // 0.6. The short list makes ties frequent.
            value = r % 3 == 0 ? static_cast<float>(r % 1000) / 999.0f : specials[(r / 3) % 10];
        }
        guest.desires = desires;
        // The same guest serves all the vectors, so a retry left from the vector before would
        // change the order of the passes.
        guest.retry_missed_desire = false;
        scripted_.searches.clear();
        PostRecorder::Posts().clear();
        for (std::int32_t family = 0; family < static_cast<std::int32_t>(kDesireCount); ++family) {
            // A busy answer sends the choice on to another desire or an activity, so one vector
            // can show a long part of the order.
            scripted_.answers[family] = Answer{false, true, 0, 0, 0, 0};
        }
        EXPECT_TRUE(guest.ChooseDesire());
        cases << "choose";
        // Written from the local copy, since the choice has already changed the guest's own
        // desires.
        for (const float value : desires) cases << ' ' << Hex(value);
        cases << '\n';
        std::ostringstream line;
        line << "asked";
        for (const std::int32_t family : Asked()) line << ' ' << family;
        line << " | states";
        for (const std::int32_t state : PostRecorder::States()) line << ' ' << state;
        line << " |";
        // The desires left over show which ones were given up and which were only passed over.
        for (const float value : guest.desires) line << ' ' << Hex(value);
        answers.push_back(line.str());
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_CHOICE_MODEL_SCRIPT}, cases.str(), answers);
}

TEST_F(GuestChoiceTest, AGuestOfATypeThatNeverStrollsAndDesiresNothingIsAContentError) {
    Guest& guest = Make();
    guest.person[kPrefStroll] = 0.0f;
    auto& type = const_cast<content::GuestDefinition&>(guest.Type());
    // The drawn preference alone is not enough for this error: a guest whose type does stroll ends
    // in state 57, as a row of the table shows. The range of the type has to be zero too, hence
    // the write through the const reference.
    type.preferences[kPrefStroll] = {0.0f, 0.0f};
    const std::string name = foundation::WideToUtf8(guest.display_name);
    object::testing::FatalLog log;
    log.ExpectFatal([&] { guest.ChooseDesire(); }, "Guest \"" + name + "\" has no desire to walk to");
}

// SearchDesire runs the choice only for a guest with its type, sprite and
// mood icon; the start-up's invariant hook ends the others with its code
// (222 as the parent sees it).
TEST_F(GuestChoiceTest, SearchDesireNeedsTheGuestsTypeSpriteAndMoodIcon) {
    Guest& guest = Make();
    guest.desires[kStroll] = 0.5f;
    // The complete guest goes first, to show that the check lets a normal search through to state
    // 13.
    EXPECT_TRUE(guest.SearchDesire());
    EXPECT_EQ(PostRecorder::States(), std::vector<std::int32_t>{13});
    Guest& bare = world_.Make("f026", false);
    Guest& iconless = Make();
    // The instance goes back to the bank before the pointer is cleared, as the guest no longer
    // refers to it afterwards.
    world_.bank.ReleaseInstance(iconless.mood_icon);
    iconless.mood_icon = nullptr;
    for (Guest* broken : {&bare, &iconless}) {
        // The statement runs in a child process, so neither the installed hooks nor the exit reach
        // the other tests. Only the low eight bits of the exit code come back to the parent, hence
        // the mask.
        EXPECT_EXIT(
            {
                platform::InstallInvariantHooks();
                broken->SearchDesire();
            },
            ::testing::ExitedWithCode(static_cast<int>(foundation::kInvariantExitCode & 0xFF)), "");
    }
    // Checks the name and text of the invariant, which the exit code above cannot tell apart from
    // another broken invariant.
    object::testing::FatalLog::ExpectInvariant([&] { bare.SearchDesire(); }, "objects.guest-search-desire",
                                               "the guest has no definition, sprite or mood icon");
}

}  // namespace
}  // namespace tdm::guest
