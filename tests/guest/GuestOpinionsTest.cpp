// Purchase and spot opinions, and the bed-time and leaving checks: the
// price, queue and safety judgements at the fixture's bar, the visit's sum
// into the best and worst spot, every spot kind for both genders, and the
// two checks against the python transcription over four days.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingQueue.h"
#include "content/GuestDefinition.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestHooks.h"
#include "guest/fakes/ChoiceSupport.h"
#include "guest/fakes/GuestBuildings.h"
#include "guest/fakes/GuestFakes.h"
#include "guest/fakes/GuestModel.h"
#include "object/fakes/FakeSprites.h"
#include "support/TestSupport.h"

namespace tdm::guest {
namespace {

using fakes::Hex;
using fakes::KeyTexts;
using fakes::PostRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Texts the fixture loads into its KeyTexts, against which the tests compare a guest's newest
// thought. Thoughts about goods end in the name of the wanted commodity: the bar's slot 0 gives
// "burger" and its slot 1 "lager". Spellings such as EXSPENSIVE belong to the keys, and the
// expectations below repeat them, so both places have to change together.
const std::vector<std::string> kThoughtPrefixes = {
    "GUEST_THOUGHT_TOILET_STENCH", "GUEST_THOUGHT_VOMIT", "GUEST_THOUGHT_VANDALISM", "GUEST_THOUGHT_FIGHT",
    "GUEST_THOUGHT_TOPLESS", "GUEST_THOUGHT_WET_T_SHIRT", "GUEST_THOUGHT_QUEUE_CLOSED_lager",
    "GUEST_THOUGHT_QUEUE_BROKEN_lager", "GUEST_THOUGHT_EATEN", "GUEST_THOUGHT_RUN_FROM_SHARK",
    "GUEST_THOUGHT_DROWNED", "GUEST_THOUGHT_EXSPENSIVE_burger", "GUEST_THOUGHT_CHEAP_burger",
    "GUEST_THOUGHT_LONG_burger", "GUEST_THOUGHT_UNSAFE_burger", "GUEST_THOUGHT_THIS_IS_CRAP",
    "GUEST_THOUGHT_EXCELLENT_burger", "GUEST_THOUGHT_NICE_burger", "GUEST_THOUGHT_NO_SPACE",
    "GUEST_THOUGHT_HEAD_burger", "GUEST_THOUGHT_GO_HOME"};
// Sound lists the fixture offers to the guests. Topless and wet shirt have a male list alone,
// which matches the null entries for kinds 4 and 5 in the female table of the spot test.
const std::vector<std::string> kSoundLists = {
    "guest_male_stench", "guest_female_stench", "guest_male_vomit", "guest_female_vomit",
    "guest_male_vandalism", "guest_female_vandalism", "guest_male_fight", "guest_female_fight",
    "guest_male_topless", "guest_male_wet_shirt", "guest_male_queue_closed", "guest_female_queue_closed",
    "guest_male_purchase_bad", "guest_female_purchase_bad", "guest_male_purchase_good",
    "guest_female_purchase_good"};

// Shared setup for the opinion tests: a world of fakes, one building of type "bar" as the
// destination, and recorders for sounds, thoughts and posted messages. The recorders gather output
// until they are cleared, so loops over cases clear them at the start of each round.
class GuestOpinionsTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so world_, buildings_ and the
    // text and sound fakes exist before bar_ is added to the world's objects. The body then points
    // the world's sounds at the script in sounds_, which therefore has to live in the fixture and
    // not in a local.
    GuestOpinionsTest() : bar_(fakes::BuildingScope::Add(*world_.objects, "bar")) {
        world_.sounds.script = &sounds_.script;
    }

    // Gives a guest whose opinions all stand at 0.5, far enough from the clamps at 0 and 1 for a
    // rise or a fall to be seen in full. It heads for the bar and wants commodity slot 0, which is
    // what the price judgements look up.
    Guest& Make(const char* key = "m025") {
        Guest& guest = world_.Make(key);
        guest.opinion.fill(0.5f);
        guest.destination_object = bar_.id;
        guest.desired_commodity_slot = 0;
        guest.missed_purchase = false;
        return guest;
    }
    // Effect `index` of the guest's type, read from the type's ranges.
    static float Effect(const Guest& guest, int index) {
        // Two effects share one range, the even index being its low end and the odd one its high
        // end. Effect 6 is therefore the low of range 3 and effect 7 the high of the same range,
        // since 6 / 2 and 7 / 2 both give 3.
        const content::GuestRange& range = guest.Type().opinion_effects[static_cast<std::size_t>(index / 2)];
        return index % 2 == 0 ? range.low : range.high;
    }
    // Lists the queued samples in the order they were queued. Reading does not empty the queue, so
    // a test that runs several cases has to clear world_.sounds.queued itself or it sees the
    // sounds of earlier cases too.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& queued : world_.sounds.queued) names.push_back(queued.sample);
        return names;
    }
    // The building's newest thought text, narrowed.
    std::string BarThought() const {
        // The emptiness test has to come before front(), which must not be called on an empty
        // container.
        return bar_.thoughts.empty() ? std::string() : foundation::WideToUtf8(bar_.thoughts.front()->text);
    }
    // A message with the value as the one being received.
    void Receive(Guest& guest, std::int32_t data, float value = 0.0f) {
        // The guest gets a pointer to the fixture's single message_, so a second call overwrites
        // what the guest was receiving before. The price judgement reads its price from
        // float_data, while the spot judgement reads the spot kind from data.
        message_.data = data;
        message_.float_data = value;
        guest.current_message = &message_;
    }

    fakes::GuestTestWorld world_;
    fakes::BuildingScope buildings_;
    KeyTexts texts_{kThoughtPrefixes};
    fakes::NamedSoundLists sounds_{kSoundLists};
    PostRecorder posts_;
    // Declared after the world and the scopes because the constructor adds the building to
    // world_.objects. Moving it above them would use the world before it is built.
    building::Building& bar_;
    object::Message message_;
};

// Checks that the upper price bound is exclusive: a ratio equal to tolerance 7 is still paid.
// Above it the opinion of price and the running score both fall by effect 7, the purchase counts
// as missed, and a thought, a bad sound and the thumbs-down follow.
TEST_F(GuestOpinionsTest, APriceAtTheTopOfTheToleranceIsPaidAndOneStepAboveIsTooMuch) {
    Guest& guest = Make();
    guest.tolerance[7] = 1.5f;
    const double reference = bar_.GetSlotReferencePrice(0);
    ASSERT_GT(reference, 0.0);
    const float at = static_cast<float>(1.5 * reference);
    // The boundary case is worth something only if the ratio is exactly 1.5 after the price has
    // been rounded to float. If the fixture's reference price ever changes to one where the
    // rounding shows, this stops the test instead of letting it check a point beside the bound.
    ASSERT_EQ(at / reference, 1.5);
    const float e7 = Effect(guest, 7);
    struct Case {
        float price;
        bool expensive;
    };
    // nextafter gives the next float above the boundary price, the smallest step that can turn the
    // judgement. The fair case has to come first, because the guest's thoughts are not reset in
    // the loop: an earlier EXSPENSIVE thought would still be the newest one when the fair case
    // expects none.
    const Case cases[] = {{at, false}, {std::nextafter(at, 1e9f), true}};
    for (const Case& c : cases) {
        guest.opinion[kPrice] = 0.5f;
        guest.current_score = 0.0f;
        guest.missed_purchase = false;
        world_.sounds.queued.clear();
        Receive(guest, 0, c.price);
        guest.AlterPriceOpinion();
        EXPECT_EQ(guest.missed_purchase, c.expensive) << c.price;
        EXPECT_EQ(guest.opinion[kPrice], c.expensive ? 0.5f - e7 : 0.5f);
        EXPECT_EQ(guest.current_score, c.expensive ? -e7 : 0.0f);
        EXPECT_EQ(KeyTexts::Prefix(guest.thoughts[0]), c.expensive ? "GUEST_THOUGHT_EXSPENSIVE_burger" : "");
        EXPECT_EQ(Sounds(), c.expensive ? std::vector<std::string>{"guest_male_purchase_bad"}
                                        : std::vector<std::string>{});
    }
    EXPECT_THAT(BarThought(), ::testing::StartsWith("GUEST_THOUGHT_EXSPENSIVE_burger"));
    EXPECT_EQ(guest.mood_icon_frame, 1);

    // Without a reference price the ratio is the price + 1; the fall stops at 0.
    bar_.commodity_price_factor[0] = 0.0f;
    ASSERT_EQ(bar_.GetSlotReferencePrice(0), 0.0);
    guest.opinion[kPrice] = 0.0f;
    // With the tolerance still at 1.5, a price of 0.4 gives the ratio 1.4 and is paid, while 0.6
    // gives 1.6 and is too much. The opinion starts at 0, so the fall of effect 7 has nowhere to
    // go and the expected value is 0 in both rounds.
    for (const float price : {0.4f, 0.6f}) {
        guest.missed_purchase = false;
        Receive(guest, 0, price);
        guest.AlterPriceOpinion();
        EXPECT_EQ(guest.missed_purchase, price > 0.5f) << price;
        EXPECT_EQ(guest.opinion[kPrice], 0.0f);
    }
}

TEST_F(GuestOpinionsTest, ACheapPriceScoresTheRiseAndAFairOneNothing) {
    Guest& guest = Make("f026");
    guest.tolerance[6] = 0.8f;
    const double reference = bar_.GetSlotReferencePrice(0);
    const float e6 = Effect(guest, 6);
    for (const double share : {0.5, 0.8}) {
        // UpdatePriceScore judges the price the bar asks for the slot, so the test sets it on the
        // building and sends no message. The result goes into price_score, which waits there until
        // UpdatePurchaseOpinion sums up the visit, whereas AlterPriceOpinion changes
        // current_score.
        bar_.commodity_price[0] = static_cast<float>(share * reference);
        guest.price_score = 0.0f;
        // Starting at 0.9 brings the cap of 1 into play: whenever effect 6 is more than 0.1 the
        // opinion stops at 1, while price_score still takes the whole effect.
        guest.opinion[kPrice] = 0.9f;
        guest.thoughts = {-1, -1, -1};
        guest.UpdatePriceScore();
        const bool cheap = share < 0.8;
        EXPECT_EQ(guest.price_score, cheap ? e6 : 0.0f) << share;
        EXPECT_EQ(guest.opinion[kPrice], cheap ? std::min(1.0f, 0.9f + e6) : 0.9f);
        EXPECT_EQ(KeyTexts::Prefix(guest.thoughts[0]), cheap ? "GUEST_THOUGHT_CHEAP_burger" : "");
    }
    EXPECT_EQ(guest.mood_icon_frame, 0);  // the thumbs-up
}

TEST_F(GuestOpinionsTest, WithoutADestinationBuildingTheVisitJudgementsDoNothing) {
    Guest& guest = Make();
    guest.tolerance[6] = 100.0f;  // every price would be cheap
    guest.tolerance[7] = -1.0f;   // and too much
    guest.tolerance[2] = 100.0f;  // every queue short
    guest.tolerance[12] = 100.0f; // every building unsafe
    Receive(guest, 0, 5.0f);
    // Three ways of having no destination building: the value for none, an id that no object has,
    // and the id of an object that is a guest. The last shows that finding an object is not
    // enough, since it must also be a building.
    for (const std::int32_t destination : {-1, 987654, guest.id}) {
        guest.destination_object = destination;
        const std::array<float, kOpinionCount> before = guest.opinion;
        guest.AlterPriceOpinion();
        guest.UpdatePriceScore();
        guest.AlterQueueOpinion();
        guest.AlterSafetyOpinion();
        EXPECT_EQ(guest.opinion, before) << destination;
        EXPECT_EQ(guest.price_score + guest.queue_score + guest.safety_score + guest.current_score, 0.0f);
        EXPECT_FALSE(guest.missed_purchase);
        EXPECT_THAT(guest.thoughts, ElementsAre(-1, -1, -1));
        EXPECT_THAT(PostRecorder::Posts(), IsEmpty());
    }
}

// Both queue bounds are exclusive. With tolerances 2 and 4, a queue of 1 is short and earns effect
// 2, queues of 2 and 4 change no score, and a queue of 5 is too long. The long one costs crowding
// effect 3 and variety effect 9, and the guest is sent to state 12.
TEST_F(GuestOpinionsTest, QueuesAtTheToleranceBoundsChangeNoScore) {
    Guest& guest = Make();
    guest.tolerance[2] = 2.0f;
    guest.tolerance[3] = 4.0f;
    world_.params->buildings[static_cast<std::size_t>(bar_.definition->id)].max_queue = 8;
    const float e2 = Effect(guest, 2), e3 = Effect(guest, 3), e9 = Effect(guest, 9);
    struct Case {
        std::int32_t length;
        float queue_score;
        std::int32_t action_state;
        bool too_long;
    };
    const Case cases[] = {{1, e2, 1, false}, {2, 0.0f, 1, false}, {4, 0.0f, 1, false}, {5, 0.0f, 0, true}};
    for (const Case& c : cases) {
        // Each case needs a queue that starts empty, as its length is made by the Enqueue calls
        // that follow. The maximum of 8 set above leaves room for the longest case of 5, and the
        // asserts would stop the test if an entry were refused.
        bar_.CreateQueue();
        for (std::int32_t i = 0; i < c.length; ++i) ASSERT_TRUE(bar_.queue->Enqueue(1000 + i, 0, false));
        guest.queue_score = guest.current_score = 0.0f;
        guest.opinion.fill(0.5f);
        // A value that neither outcome writes, so both the 1 of a guest who stays and the 0 of one
        // who turns away show up as a change.
        guest.action_state = 7;
        guest.missed_purchase = false;
        PostRecorder::Posts().clear();
        guest.AlterQueueOpinion();
        EXPECT_EQ(guest.queue_score, c.queue_score) << c.length;
        EXPECT_EQ(guest.action_state, c.action_state) << c.length;
        EXPECT_EQ(guest.missed_purchase, c.too_long);
        EXPECT_EQ(guest.opinion[kCrowding], c.too_long ? 0.5f - e3 : 0.5f);
        EXPECT_EQ(guest.opinion[kVariety], c.too_long ? std::max(0.0f, 0.5f - e9) : 0.5f);
        EXPECT_EQ(guest.current_score, c.too_long ? -e3 - e9 : 0.0f);
        EXPECT_EQ(PostRecorder::States(), c.too_long ? std::vector<std::int32_t>{12} : std::vector<std::int32_t>{});
    }
    EXPECT_EQ(KeyTexts::Prefix(guest.thoughts[0]), "GUEST_THOUGHT_LONG_burger");
    EXPECT_THAT(BarThought(), ::testing::StartsWith("GUEST_THOUGHT_LONG_burger"));
    // A building without queue room counts the guest's crowding low as its length.
    world_.params->buildings[static_cast<std::size_t>(bar_.definition->id)].max_queue = 0;
    guest.queue_score = 0.0f;
    // The assumed length is tolerance 2, which is 2 here. That is neither below 2 nor above 4, so
    // no score changes and the guest stays with action state 1. The queue still holds the five
    // entries of the last case, which shows that they are not counted.
    guest.AlterQueueOpinion();
    EXPECT_EQ(guest.queue_score, 0.0f);
    EXPECT_EQ(guest.action_state, 1);
}

TEST_F(GuestOpinionsTest, AnUnsafeHotelSendsItsGuestHomeAndAnUnsafeBarBackToSearching) {
    Guest& guest = Make();
    guest.tolerance[12] = 0.5f;
    guest.tolerance[13] = 0.9f;
    const float e12 = Effect(guest, 12), e13 = Effect(guest, 13);
    struct Case {
        std::int32_t repair_state;
        bool hotel;
        float safety_score;
        std::int32_t action_state;
        std::vector<std::int32_t> states;
    };
    // Repair state 0 earns effect 12, state 1 changes nothing, and states 2 and 3 count as unsafe.
    // What an unsafe building leads to depends on the guest: a visitor goes to state 12 to look
    // elsewhere, while a guest who stays there goes to state 41 and leaves early.
    const Case cases[] = {{0, false, e12, 1, {}},
                          {1, false, 0.0f, 1, {}},
                          {2, false, 0.0f, 0, {12}},
                          {3, true, 0.0f, 0, {41}}};
    for (const Case& c : cases) {
        bar_.repair_state = c.repair_state;
        // The same bar plays the hotel. What counts is that staying_at holds the id of the
        // destination, not the type of the building.
        guest.staying_at = c.hotel ? bar_.id : -1;
        guest.safety_score = guest.current_score = 0.0f;
        guest.opinion[kSafety] = 0.5f;
        guest.leaving_early = guest.missed_purchase = false;
        PostRecorder::Posts().clear();
        guest.AlterSafetyOpinion();
        const bool unsafe = c.repair_state >= 2;
        EXPECT_EQ(guest.safety_score, c.safety_score) << c.repair_state;
        EXPECT_EQ(guest.action_state, c.action_state);
        EXPECT_EQ(guest.missed_purchase, unsafe);
        EXPECT_EQ(guest.opinion[kSafety], unsafe ? 0.5f - e13 : 0.5f);
        EXPECT_EQ(guest.current_score, unsafe ? -e13 : 0.0f);
        EXPECT_EQ(guest.leaving_early, c.hotel);
        EXPECT_EQ(PostRecorder::States(), c.states);
        if (unsafe) {
            EXPECT_EQ(KeyTexts::Prefix(guest.thoughts[0]),
                      c.hotel ? "GUEST_THOUGHT_THIS_IS_CRAP" : "GUEST_THOUGHT_UNSAFE_burger");
        }
    }
}

// Follows one visit through UpdatePurchaseOpinion, which adds the clean, queue, price and safety
// scores. A positive sum above best_score makes the building the best spot and a negative one
// below worst_score makes it the worst. The four scores and current_score are zero afterwards in
// every case, the missed purchase included.
TEST_F(GuestOpinionsTest, AVisitSumsItsScoresIntoTheBestOrWorstSpot) {
    Guest& guest = Make();
    guest.current = bar_.id;
    guest.current_type = bar_.definition->id;
    struct Case {
        bool missed;
        bool activity;
        float clean, queue, price, safety;
        const char* thought;  // the guest's newest thought after it
        std::vector<std::string> sounds;
        std::int32_t best, worst;
        std::int32_t icon;
    };
    const std::int32_t bar = bar_.id;
    const Case cases[] = {
        // A missed purchase only clears the flag and the scores.
        {true, false, 0.1f, 0.2f, 0.0f, 0.0f, "", {}, -2, -2, -1},
        // Excellent: a queue or safety score, the thumbs-up and the good sound.
        {false, false, 0.0f, 0.1f, 0.05f, 0.0f, "GUEST_THOUGHT_EXCELLENT_burger", {"guest_male_purchase_good"}, bar, -2, 0},
        {false, false, 0.0f, 0.0f, 0.05f, 0.0f, "GUEST_THOUGHT_NICE_burger", {}, bar, -2, -1},
        // A dirty one thinks of the stench and is the worst spot.
        {false, false, -0.3f, 0.0f, 0.0f, 0.0f, "GUEST_THOUGHT_TOILET_STENCH", {}, -2, bar, 1},
        // An activity keeps its thoughts and spots to itself.
        {false, true, -0.3f, 0.2f, 0.0f, 0.0f, "", {}, -2, -2, 1},
    };
    for (const Case& c : cases) {
        guest.missed_purchase = c.missed;
        guest.activity = c.activity;
        guest.clean_score = c.clean;
        guest.queue_score = c.queue;
        guest.price_score = c.price;
        guest.safety_score = c.safety;
        // The marker -2 is no building's id here and differs from the usual -1 for none, so a best
        // or worst spot that is left alone can be told from one that is written. The scores of 0
        // let any positive or negative sum win.
        guest.best = guest.worst = -2;
        guest.best_score = guest.worst_score = 0.0f;
        guest.best_spot_opinion = guest.worst_spot_opinion = true;
        guest.thoughts = {-1, -1, -1};
        guest.opinion.fill(0.5f);
        // A thumb is shown only once the previous icon has run out, and otherwise waits in
        // last_good or last_bad. Without these resets the icon of one case would hold back that of
        // the next, or a waiting one would appear in its place.
        guest.mood_icon_time = 0.0f;
        guest.mood_icon_frame = -1;
        guest.last_good = guest.last_bad = false;
        world_.sounds.queued.clear();
        guest.UpdatePurchaseOpinion();
        // Float addition depends on its order, and the comparisons below are exact. Adding the
        // terms in another order could differ in the last bit and fail the test.
        const float sum = c.clean + c.queue + c.price + c.safety;
        EXPECT_FALSE(guest.missed_purchase);
        EXPECT_EQ(KeyTexts::Prefix(guest.thoughts[0]), c.thought) << sum;
        EXPECT_EQ(Sounds(), c.sounds);
        EXPECT_EQ(guest.best, c.best);
        EXPECT_EQ(guest.worst, c.worst);
        EXPECT_EQ(guest.best_score, c.best == bar ? sum : 0.0f);
        EXPECT_EQ(guest.worst_score, c.worst == bar ? sum : 0.0f);
        // The flag says what kind of value best holds: false for a building's id, as after a
        // purchase, and true for a spot kind, as DoSpotOpinion leaves it. It starts as true here
        // so that the write can be seen, and the flag for the worst spot works the same way.
        EXPECT_EQ(guest.best_spot_opinion, c.best != bar);
        EXPECT_EQ(guest.worst_spot_opinion, c.worst != bar);
        if (c.best == bar) {
            EXPECT_EQ(guest.best_type, bar_.definition->id);
        }
        EXPECT_EQ(guest.mood_icon_frame, c.icon);
        // The scores go into crowding and safety only after a purchase made.
        EXPECT_EQ(guest.opinion[kCrowding], c.missed ? 0.5f : std::min(1.0f, 0.5f + c.queue));
        EXPECT_EQ(guest.price_score + guest.queue_score + guest.safety_score + guest.clean_score, 0.0f);
        EXPECT_EQ(guest.current_score, 0.0f);
    }
    EXPECT_THAT(BarThought(), ::testing::StartsWith("GUEST_THOUGHT_TOILET_STENCH"));
}

TEST_F(GuestOpinionsTest, APendingThumbsUpIsShownByABadJudgementWhichStaysPending) {
    Guest& guest = Make();
    // A tolerance of -1 makes the price of 1 too much whatever the reference price, so the
    // judgement is sure to raise a thumbs-down while the thumbs-up is still waiting. The waiting
    // good one is shown first, and the bad one takes its place in the line.
    guest.tolerance[7] = -1.0f;
    guest.last_good = true;
    guest.mood_icon_time = 0.0f;
    Receive(guest, 0, 1.0f);
    guest.AlterPriceOpinion();
    EXPECT_EQ(guest.mood_icon_frame, 0);
    EXPECT_FALSE(guest.last_good);
    EXPECT_TRUE(guest.last_bad);
    // The next overlay, once the icon has gone, shows the thumbs-down.
    guest.mood_icon_time = 0.0f;
    guest.ShowThumbsOverlay();
    EXPECT_EQ(guest.mood_icon_frame, 1);
    EXPECT_FALSE(guest.last_bad);
}

// Every spot kind 0-11 for a male and a female guest.
TEST_F(GuestOpinionsTest, EverySpotKindForBothGenders) {
    struct Kind {
        std::array<float, kOpinionCount> change;  // in effects of the type: filled below
        const char* thought;
        const char* male;
        const char* female;
    };
    for (const char* key : {"m025", "f026"}) {
        Guest& guest = Make(key);
        guest.activity_person = bar_.id;
        // Slot 1 is the reason why the two queue thoughts, kinds 6 and 7, end in "lager" here,
        // while the purchase tests with slot 0 see "burger".
        guest.desired_commodity_slot = 1;
        const bool female = guest.Type().gender != 0;
        const float e1 = Effect(guest, 1), e3 = Effect(guest, 3), e4 = Effect(guest, 4), e11 = Effect(guest, 11),
                    e13 = Effect(guest, 13);
        // beauty, crowding, attractiveness, price, variety, cleanliness, safety
        const std::vector<std::array<float, kOpinionCount>> changes = {
            {0, 0, 0, 0, 0, -e11, 0},        {0, 0, 0, 0, 0, -e11, 0}, {-e1, 0, 0, 0, 0, -e11, -e13},
            {0, 0, 0, 0, 0, 0, -e13},        {0, 0, e4, 0, 0, 0, 0},   {0, 0, e4, 0, 0, 0, 0},
            {0, -e3, 0, 0, 0, 0, 0},         {0, -e3, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, -2 * e13},
            {0, 0, 0, 0, 0, 0, -2 * e13},    {0, 0, 0, 0, 0, 0, -2 * e13}, {0, 0, 0, 0, 0, 0, 0}};
        // The score is the sum of the row's changes before any clamping, so it can be lower than
        // the opinions' real fall. The terms for kind 2 stand in the order that gives the exact
        // float the guest is expected to hold.
        const std::vector<float> scores = {-e11, -e11, -e11 - e1 - e13, -e13, e4, e4, -e3, -e3,
                                           -2 * e13, -2 * e13, -2 * e13, 0.0f};
        const char* thoughts[] = {"GUEST_THOUGHT_TOILET_STENCH", "GUEST_THOUGHT_VOMIT", "GUEST_THOUGHT_VANDALISM",
                                  "GUEST_THOUGHT_FIGHT", "GUEST_THOUGHT_TOPLESS", "GUEST_THOUGHT_WET_T_SHIRT",
                                  "GUEST_THOUGHT_QUEUE_CLOSED_lager", "GUEST_THOUGHT_QUEUE_BROKEN_lager",
                                  "GUEST_THOUGHT_EATEN", "GUEST_THOUGHT_RUN_FROM_SHARK", "GUEST_THOUGHT_DROWNED", ""};
        const char* male_sounds[] = {"guest_male_stench", "guest_male_vomit", "guest_male_vandalism",
                                     "guest_male_fight", "guest_male_topless", "guest_male_wet_shirt",
                                     "guest_male_queue_closed", nullptr, nullptr, nullptr, nullptr, nullptr};
        const char* female_sounds[] = {"guest_female_stench", "guest_female_vomit", "guest_female_vandalism",
                                       "guest_female_fight", nullptr, nullptr, "guest_female_queue_closed",
                                       nullptr, nullptr, nullptr, nullptr, nullptr};
        for (std::int32_t kind = 0; kind <= 11; ++kind) {
            SCOPED_TRACE(std::string(key) + " kind " + std::to_string(kind));
            guest.opinion.fill(0.5f);
            guest.best = guest.worst = -2;
            guest.best_score = guest.worst_score = 0.0f;
            guest.best_spot_opinion = guest.worst_spot_opinion = false;
            guest.mood_icon_time = 0.0f;
            guest.mood_icon_frame = -1;
            guest.thoughts = {-1, -1, -1};
            // Any state outside 22, 23, 54 and 55 would do; in those four the kinds below 8 are
            // not noticed, as the next test shows.
            guest.state = 12;
            world_.sounds.queued.clear();
            PostRecorder::Posts().clear();
            Receive(guest, kind);
            guest.DoSpotOpinion();
            // A female guest passes over kind 5 completely: no opinion, thought, icon or sound.
            // Kind 4 is different, as it raises her opinion and gives the thought and the icon but
            // has no sound.
            const bool ignored = female && kind == 5;
            const bool spot = kind <= 10 && !ignored;
            for (std::size_t k = 0; k < kOpinionCount; ++k) {
                const float expected = ignored ? 0.5f : std::clamp(0.5f + changes[kind][k], 0.0f, 1.0f);
                EXPECT_EQ(guest.opinion[k], expected) << k;
            }
            // For spots, best and worst take the kind number, not an object id. Both scores start
            // at 0 in each round, so any pleasing kind becomes the best and any kind with a
            // negative score the worst.
            const bool best = spot && (kind == 4 || kind == 5);
            EXPECT_EQ(guest.best, best ? kind : -2);
            EXPECT_EQ(guest.best_score, best ? e4 : 0.0f);
            EXPECT_EQ(guest.best_spot_opinion, best);
            const bool worst = spot && !best && scores[kind] < 0.0f;
            EXPECT_EQ(guest.worst, worst ? kind : -2);
            EXPECT_EQ(guest.worst_score, worst ? scores[kind] : 0.0f);
            EXPECT_EQ(guest.worst_spot_opinion, worst);
            EXPECT_EQ(guest.mood_icon_frame, spot ? (best ? 0 : 1) : -1);
            EXPECT_EQ(guest.mood_icon_time, spot ? 2.0f : 0.0f);
            EXPECT_EQ(KeyTexts::Prefix(guest.thoughts[0]), ignored ? "" : thoughts[kind]);
            const char* sound = ignored ? nullptr : female ? female_sounds[kind] : male_sounds[kind];
            EXPECT_EQ(Sounds(), sound != nullptr ? std::vector<std::string>{sound} : std::vector<std::string>{});
            // A closed or broken queue, kinds 6 and 7, is the only sight that also sends the guest
            // to state 12; the other kinds leave its state alone.
            EXPECT_EQ(PostRecorder::States(),
                      spot && (kind == 6 || kind == 7) ? std::vector<std::int32_t>{12} : std::vector<std::int32_t>{});
        }
    }
}

TEST_F(GuestOpinionsTest, ASecondFightIsNoWorseAndSwimmingAndQueuesIgnoreTheSmallerSights) {
    Guest& guest = Make();
    const float e13 = Effect(guest, 13);
    for (int i = 0; i < 2; ++i) {
        Receive(guest, 3);
        // The marker 77 stands in for an earlier worst spot. The second fight scores the same -e13
        // as the one kept from the first round, and a spot has to score strictly lower to replace
        // the worst, so the marker survives.
        guest.worst = i == 0 ? -2 : 77;
        guest.DoSpotOpinion();
        EXPECT_EQ(guest.worst_score, -e13);
        EXPECT_EQ(guest.worst, i == 0 ? 3 : 77);  // the second is not below the first
    }
    // In the sea (22, 23) and queueing states (54, 55) kinds below 8 go unseen; the drowned still count.
    for (const std::uint32_t state : {22u, 23u, 54u, 55u}) {
        guest.state = state;
        guest.opinion.fill(0.5f);
        // Kind 7 would normally take effect 3 from crowding, so the unchanged 0.5 shows that it
        // was passed over. The opinions are not refilled before kind 10, which is safe to compare
        // because kind 7 touched nothing.
        Receive(guest, 7);
        guest.DoSpotOpinion();
        EXPECT_EQ(guest.opinion[kCrowding], 0.5f) << state;
        Receive(guest, 10);
        guest.DoSpotOpinion();
        EXPECT_EQ(guest.opinion[kSafety], std::max(0.0f, 0.5f - 2 * e13)) << state;
    }
}

// The bed-time and leaving checks: the python transcription over every
// quarter hour of four days, for three bed and wake times, from the first
// game day or a later one, with and without a hotel.
TEST_F(GuestOpinionsTest, BedTimeAndLeavingAgreeWithTheTranscriptionOverFourDays) {
    Guest& guest = Make();
    fakes::ScriptedGuestWorld clock;
    std::ostringstream cases;
    std::vector<std::string> answers;
    const float pairs[][2] = {{22.0f, 7.0f}, {1.0f, 8.0f}, {8.0f, 22.0f}};
    // The seed is raised before use, so the twelve runs have seeds 12 to 23. Happiness is 0.25 for
    // 15 and 20. The nights go by pairs: 12 / 2 = 6 is even and gives seeds 12 and 13 two nights,
    // 14 / 2 = 7 is odd and gives 14 and 15 two hundred. Each pair holds one run with a hotel and
    // one without.
    std::uint32_t seed = 11;
    for (const auto& pair : pairs) {
        for (const std::int32_t first_day : {0, 3}) {
            for (const bool hotel : {true, false}) {
                ++seed;
                const float happiness = seed % 5 == 0 ? 0.25f : 0.5f;
                const std::int32_t nights = seed / 2 % 2 == 0 ? 2 : 200;  // out of nights soon, or never
                // One request line for the script, with the run's whole starting state in a fixed
                // order. The same seed goes into GameSrand below, so both sides draw the same
                // numbers. The floats go through Hex here and in the answers, so both are compared
                // in one text form.
                cases << "bed " << seed << ' ' << Hex(pair[0]) << ' ' << Hex(pair[1]) << ' ' << first_day << ' '
                      << (hotel ? 1 : 0) << ' ' << nights << ' ' << Hex(happiness) << '\n';
                foundation::GameSrand(seed);
                guest.bed_time = pair[0];
                guest.wake_time = pair[1];
                guest.staying_at = hotel ? bar_.id : -1;
                guest.nights_to_stay = nights;
                guest.happiness = happiness;
                // The same guest serves all twelve runs, so everything the two checks change has
                // to be put back; a leftover would make a run differ from the script's fresh
                // start.
                guest.time_to_leave = 0.0f;
                guest.said_go_home = guest.leaving_early = false;
                guest.desires[kSouvenir] = 0.0f;
                guest.array_pos = 0;
                // There are 96 quarter hours to a day. Step 100, for example, is the day after the
                // first, as 100 / 96 = 1, at 4 * 0.25 = 1.0 hours.
                for (std::int32_t q = 0; q < 4 * 96; ++q) {
                    clock.game_day = first_day + q / 96;
                    clock.clock.day_time = static_cast<float>(q % 96) * 0.25f;
                    PostRecorder::Posts().clear();
                    // Leaving is asked first, and the bed check is skipped when it says yes. The
                    // order is part of what is compared, since both checks change the guest and
                    // post messages that end up in the answer line.
                    const bool leave = Hooks().check_leave_resort(guest);
                    const bool bed = !leave && Hooks().check_bed_time(guest);
                    std::ostringstream line;
                    line << q << ' ' << leave << ' ' << bed << ' ' << guest.nights_to_stay << ' '
                         << Hex(guest.time_to_leave) << ' ' << guest.said_go_home << ' '
                         << Hex(guest.desires[kSouvenir]) << ' ' << guest.leaving_early << ' ' << guest.array_pos;
                    for (const object::Message& message : PostRecorder::Posts()) {
                        line << ' ' << (message.type == object::kChangeState ? "s" + std::to_string(message.data)
                                                                             : "m" + std::to_string(message.type));
                        // The script is told only whether there is a hotel, not its id, so the
                        // answer line holds just the message type and the id is checked here.
                        if (message.type == 9) {
                            EXPECT_EQ(message.data, bar_.id);
                        }
                    }
                    answers.push_back(line.str());
                }
            }
        }
    }
    // Three time pairs, two first days, with and without a hotel, and 384 steps each make 4608
    // answer lines, compared with what the script prints for the twelve requests.
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_CHOICE_MODEL_SCRIPT}, cases.str(), answers);
}

TEST_F(GuestOpinionsTest, GoingToBedInAHotelAndWithoutOne) {
    Guest& guest = Make();
    fakes::ScriptedGuestWorld clock;
    clock.game_day = 1;
    clock.clock.day_time = 23.0f;
    guest.bed_time = 22.0f;
    guest.wake_time = 7.0f;
    struct Case {
        const char* name;
        std::int32_t staying_at;  // 1: the bar
        std::vector<std::int32_t> states;
        const char* thought;
    };
    const Case cases[] = {{"hotel", 1, {13}, "GUEST_THOUGHT_HEAD_burger"},
                          {"none", -1, {41}, "GUEST_THOUGHT_NO_SPACE"},
                          {"vanished", 99999, {41}, "GUEST_THOUGHT_NO_SPACE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 1 in the table stands for the bar's id, which is not known until the fixture has
        // run. An id that belongs to no object has to lead to the same result as having no hotel
        // at all.
        guest.staying_at = c.staying_at == 1 ? bar_.id : c.staying_at;
        guest.nights_to_stay = 1;
        guest.leaving_early = false;
        guest.current = -1;
        guest.activity = true;
        guest.desired_commodity_slot = 3;
        PostRecorder::Posts().clear();
        foundation::GameSrand(99);
        std::uint32_t state = 99;
        // The test steps its own copy of the generator from the same seed, so r is the number
        // CheckBedTime draws first. The leaving time is the wake time plus one hour plus up to two
        // more: 8.0 for r = 0 and 10.0 for r = 32767.
        const std::int32_t r = foundation::NextLcgRand(state);
        EXPECT_TRUE(guest.CheckBedTime());
        EXPECT_EQ(guest.nights_to_stay, 0);
        EXPECT_EQ(guest.time_to_leave, static_cast<float>(7.0 + 1.0 + 2.0 * r / 32767.0));
        EXPECT_EQ(PostRecorder::States(), c.states);
        EXPECT_EQ(KeyTexts::Prefix(guest.thoughts[0]), c.thought);
        const bool hotel = c.staying_at == 1;
        EXPECT_EQ(guest.leaving_early, !hotel);
        if (hotel) {
            // Going to bed makes the hotel the guest's current place and the newest entry of its
            // history. The activity flag and slot 3 set before the call are cleared on the way, so
            // the entry counts as a visit and not as an activity.
            EXPECT_EQ(guest.current, bar_.id);
            EXPECT_EQ(guest.current_type, bar_.definition->id);
            EXPECT_EQ(guest.desired_commodity_slot, 0);
            EXPECT_FALSE(guest.activity);
            EXPECT_THAT(PostRecorder::Moves(), ElementsAre(PostRecorder::Move{9, 1, bar_.id}));
            EXPECT_EQ(guest.last_ids[0], bar_.id);
            EXPECT_FALSE(guest.last_activity[0]);
        } else {
            EXPECT_EQ(guest.current, -1);
            EXPECT_THAT(PostRecorder::Moves(), IsEmpty());
        }
        // On its last day the guest stays up.
        EXPECT_FALSE(guest.CheckBedTime());
    }
    // Happiness of exactly 0.25 sends the guest home early.
    guest.happiness = 0.25f;
    guest.leaving_early = false;
    PostRecorder::Posts().clear();
    // The bound is inclusive. The result is the same as for an unsafe hotel: state 41,
    // leaving_early and the same thought.
    EXPECT_TRUE(guest.CheckLeaveResort());
    EXPECT_TRUE(guest.leaving_early);
    EXPECT_EQ(PostRecorder::States(), std::vector<std::int32_t>{41});
    EXPECT_EQ(KeyTexts::Prefix(guest.thoughts[0]), "GUEST_THOUGHT_THIS_IS_CRAP");
}

}  // namespace
}  // namespace tdm::guest
