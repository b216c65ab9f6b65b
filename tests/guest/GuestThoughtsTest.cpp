// Thoughts, ticker messages and sounds: the three remembered thoughts, the
// thought script functions, the blocked-path ticker, the thumbs icon, the
// random sounds and their contract driver.
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/text/TextTable.h"
#include "content/tuning/SoundScript.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestCounters.h"
#include "guest/GuestDrivers.h"
#include "guest/GuestServices.h"
#include "guest/GuestSoundCapture.h"
#include "guest/fakes/GuestBuildings.h"
#include "guest/fakes/GuestFakes.h"
#include "object/FatalExpectations.h"
#include "platform/InvariantHook.h"

namespace tdm::guest {
namespace {

using ::testing::ElementsAre;

// The r of the next game random number.
// Seeds the game generator and answers the first number it will give.
std::int32_t SeedAndPeek(std::uint32_t seed) {
    foundation::GameSrand(seed);
    return foundation::NextLcgRand(seed);
}

class GuestThoughtsTest : public ::testing::Test {
protected:
    fakes::GuestTestWorld world_;
    fakes::BuildingScope buildings_;
};

TEST_F(GuestThoughtsTest, TheLastThreeThoughtsAreKeptNewestFirst) {
    Guest& guest = world_.Make("m025");
    std::vector<std::int32_t> added;
    for (int i = 0; i < 4; ++i) {
        added.push_back(guest.AddThought("GUEST_THOUGHT_TRIPLE"));
        ASSERT_NE(added.back(), -1);
    }
    EXPECT_THAT(guest.thoughts, ElementsAre(added[3], added[2], added[1]));
    // The variant is r mod 3 + 1.
    const std::int32_t r = SeedAndPeek(4242);
    const std::int32_t index = guest.AddThought("GUEST_THOUGHT_TRIPLE");
    EXPECT_EQ(index, content::FindTextKey(("GUEST_THOUGHT_TRIPLE" + std::to_string(r % 3 + 1)).c_str()));
}

TEST_F(GuestThoughtsTest, AMissingVariantAddsNothingButStillDraws) {
    Guest& guest = world_.Make("m025");
    guest.thoughts = {5, 6, 7};
    const std::uint64_t before = foundation::GameRandCalls();
    EXPECT_EQ(guest.AddThought("GUEST_THOUGHT_ABSENT"), -1);
    EXPECT_EQ(foundation::GameRandCalls() - before, 1u);
    EXPECT_THAT(guest.thoughts, ElementsAre(5, 6, 7));
    // A prefix with one variant of three: found exactly when the draw picks it.
    int found = 0;
    for (int i = 0; i < 30; ++i) {
        const bool picks_one = SeedAndPeek(static_cast<std::uint32_t>(1000 + i)) % 3 == 0;
        const std::int32_t index = guest.AddThought("GUEST_THOUGHT_ONE");
        EXPECT_EQ(index != -1, picks_one) << i;
        found += index != -1;
    }
    EXPECT_GT(found, 0);
}

TEST_F(GuestThoughtsTest, NoPathHomeReportsToTheTickerOnlyAfterTwentyQuietSeconds) {
    Guest& guest = world_.Make("m025");
    game::GameContext::Get().noPathTickerTime = 100.0f;
    struct Call {
        float now;
        bool reports;
    };
    for (const Call c : {Call{130.0f, true}, Call{145.0f, false}, Call{160.0f, false}, Call{180.5f, true}}) {
        world_.world.ticker.clear();
        world_.world.clock.game_time = c.now;
        guest.mood_icon_time = 0.0f;
        EXPECT_TRUE(guest.NoPathToAccomadation());
        EXPECT_EQ(!world_.world.ticker.empty(), c.reports) << c.now;
        if (c.reports) {
            EXPECT_EQ(world_.world.ticker[0], (fakes::FakeGuestWorld::Ticker{u"no path home", guest.id, 5}));
        }
        EXPECT_EQ(game::GameContext::Get().noPathTickerTime, c.now);
        EXPECT_EQ(guest.mood_icon_frame, 1);
        EXPECT_EQ(guest.mood_icon_time, 2.0f);
    }
    EXPECT_NE(guest.thoughts[0], -1);
}

TEST_F(GuestThoughtsTest, BlockedPathsNameTheSeaTheBeachOrTheBuilding) {
    Guest& guest = world_.Make("m025");
    struct Case {
        bool activity;
        std::int32_t slot;
        const char* family;
    };
    for (const Case c : {Case{true, 2, "sea "}, Case{true, 1, "beach "}, Case{false, 2, "bar "}}) {
        world_.world.ticker.clear();
        guest.activity = c.activity;
        guest.desired_commodity_slot = c.slot;
        guest.current_type = building::fakes::kBar;
        const std::int32_t r = SeedAndPeek(4242);
        EXPECT_TRUE(guest.GenerateBlockedMessage());
        ASSERT_EQ(world_.world.ticker.size(), 1u);
        std::u16string expected;
        for (const char* p = c.family; *p != '\0'; ++p) expected += static_cast<char16_t>(*p);
        expected += static_cast<char16_t>(u'0' + r % 3 + 1);
        EXPECT_EQ(world_.world.ticker[0].text, expected);
        EXPECT_EQ(world_.world.ticker[0].subject, guest.id);
        EXPECT_EQ(world_.world.ticker[0].value, 5);
    }
}

TEST_F(GuestThoughtsTest, AFullBuildingIsAMissedPurchaseThatSendsTheGuestBackToChoose) {
    Guest& guest = world_.Make("m025");
    building::Building& bar = fakes::BuildingScope::Add(*world_.objects, "bar");
    const content::GuestDefinition& type = world_.params->guests[fakes::kMale025];
    guest.current = bar.id;
    guest.destination_object = -1;
    guest.state = 13;
    guest.missed_purchase = false;
    guest.action_state = 4;
    guest.current_score = 1.0f;
    guest.opinion[kCrowding] = 0.01f;  // falls below 0: floored
    guest.opinion[kVariety] = 0.5f;
    guest.mood_icon_time = 0.0f;
    EXPECT_TRUE(guest.AddBuildingFullThought());
    ASSERT_NE(guest.thoughts[0], -1);
    ASSERT_EQ(bar.thoughts.size(), 1u);
    EXPECT_EQ(bar.thoughts[0]->text, content::GetTextString(guest.thoughts[0]));
    EXPECT_EQ(bar.thoughts[0]->guest, guest.id);
    EXPECT_TRUE(guest.missed_purchase);
    EXPECT_EQ(guest.mood_icon_frame, 1);
    EXPECT_FALSE(guest.last_bad);
    const float crowding = type.opinion_effects[kCrowding].high;
    const float variety = type.opinion_effects[kVariety].high;
    EXPECT_FLOAT_EQ(guest.current_score, 1.0f - crowding - variety);
    EXPECT_EQ(guest.opinion[kCrowding], 0.0f);
    EXPECT_FLOAT_EQ(guest.opinion[kVariety], 0.5f - variety);
    EXPECT_EQ(guest.action_state, 0);
    EXPECT_EQ(guest.state, states::kSearchDesire);
}

TEST_F(GuestThoughtsTest, ThoughtsThatNeedABuildingStopWithoutOne) {
    Guest& guest = world_.Make("m025");
    guest.current = 4321;
    guest.destination_object = 4321;
    const std::string message = "the input cannot be handled";
    object::testing::FatalLog::ExpectInvariant([&] { guest.AddBuildingFullThought(); },
                                               counters::kAddBuildingFullThought, message);
    object::testing::FatalLog::ExpectInvariant([&] { guest.AddCommodBeachClosed(); }, counters::kAddCommodBeachClosed,
                                               message);
    object::testing::FatalLog::ExpectInvariant([&] { guest.AddIllPurchaseThought(); },
                                               counters::kAddIllPurchaseThought, message);
}

// Under the start-up's invariant hook the broken cases end the process with
// the hook's code (222 as the parent sees it).
TEST_F(GuestThoughtsTest, TheStartUpHookEndsTheBrokenCasesWithItsCode) {
    Guest& guest = world_.Make("m025");
    Guest& bare = world_.Make("f026", false);
    guest.current = 4321;
    const std::function<void()> cases[] = {
        [&] { bare.PlayAnimation("Wave", object::AnimationOptions{}); },
        [&] { guest.AddBuildingFullThought(); },
    };
    for (const auto& body : cases) {
        EXPECT_EXIT(
            {
                platform::InstallInvariantHooks();
                body();
            },
            ::testing::ExitedWithCode(static_cast<int>(foundation::kInvariantExitCode & 0xFF)), "");
    }
}

TEST_F(GuestThoughtsTest, OpinionFallsOfTheThoughtsStopAtZero) {
    Guest& guest = world_.Make("f026");
    building::Building& bar = fakes::BuildingScope::Add(*world_.objects, "bar");
    guest.opinion = {0.5f, 0.3f, 0.9f, 0.1f, 0.45f, 1.0f, 0.0f};
    EXPECT_TRUE(guest.AddThoughtIDidnt());
    EXPECT_THAT(guest.opinion,
                ElementsAre(0.5f - 0.4f, 0.0f, 0.9f - 0.4f, 0.0f, 0.45f - 0.4f, 1.0f - 0.4f, 0.0f));
    EXPECT_EQ(guest.mood_icon_frame, 1);
    guest.opinion.fill(0.1f);
    guest.current_score = 0.0f;
    EXPECT_TRUE(guest.DemolishedAsleep());
    EXPECT_THAT(guest.opinion, ElementsAre(0, 0, 0, 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(guest.current_score, -1.4f);
    // A closed beach costs variety, floored at 0 like every other fall.
    guest.destination_object = bar.id;
    guest.desired_commodity_slot = 1;
    guest.opinion[kVariety] = 0.001f;
    EXPECT_TRUE(guest.AddCommodBeachClosed());
    EXPECT_EQ(guest.opinion[kVariety], 0.0f);
}

TEST_F(GuestThoughtsTest, APendingThumbsUpIsShownBeforeABadMark) {
    Guest& guest = world_.Make("m025");
    guest.last_good = true;
    guest.mood_icon_time = 0.0f;
    guest.MarkBad();
    EXPECT_EQ(guest.mood_icon_frame, 0);
    EXPECT_FALSE(guest.last_good);
    EXPECT_TRUE(guest.last_bad);
    // With an icon up nothing is shown and the pending flag is taken anyway.
    guest.ShowThumbsOverlay();
    EXPECT_EQ(guest.mood_icon_frame, 0);
    EXPECT_FALSE(guest.last_bad);
    guest.mood_icon_time = 0.0f;
    guest.MarkBad();
    EXPECT_EQ(guest.mood_icon_frame, 1);
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(guest.mood_icon)->frame, 1);
}

TEST(GuestThoughtKeysTest, WeatherKinds) {
    EXPECT_STREQ(WeatherThoughtKey(0), "GUEST_THOUGHT_WEATHER_HEAT_WAVE");
    EXPECT_STREQ(WeatherThoughtKey(1), "");
    EXPECT_STREQ(WeatherThoughtKey(2), "GUEST_THOUGHT_WEATHER_OVERCAST");
    EXPECT_STREQ(WeatherThoughtKey(3), "GUEST_THOUGHT_WEATHER_LIGHTRAIN");
    EXPECT_STREQ(WeatherThoughtKey(4), "GUEST_THOUGHT_WEATHER_HEAVYRAIN");
    EXPECT_STREQ(WeatherThoughtKey(5), "GUEST_THOUGHT_WEATHER_THUNDERSTORM");
    EXPECT_STREQ(WeatherThoughtKey(6), "");
}

// A sound script of lists with 0, 1 and 8 sounds (the eight in group 1) and
// a female guest's bad purchase list of one.
class SoundLists {
public:
    SoundLists() {
        for (int i = 0; i < 8; ++i) {
            names_.push_back("s" + std::to_string(i));
            volumes_.push_back(0.1f * static_cast<float>(i + 1));
        }
        for (std::string& name : names_) samples_.push_back(name.data());
        lists_.resize(4);
        const char* list_names[] = {"none", "one", "eight", "guest_female_purchase_bad"};
        const std::int32_t counts[] = {0, 1, 8, 1};
        list_names_.assign(list_names, list_names + 4);
        for (int i = 0; i < 4; ++i) {
            lists_[i].name = list_names_[i].data();
            lists_[i].sound_count = counts[i];
            lists_[i].samples = samples_.data();
            lists_[i].volumes = volumes_.data();
            lists_[i].group_index = i == 2 ? 1 : -1;
        }
        limits_ = {4, 6};
        script.events = lists_.data();
        script.event_count = 4;
        script.group_limits = limits_.data();
        script.group_count = 2;
    }
    ~SoundLists() {
        script.events = nullptr;
        script.group_limits = nullptr;
        script.event_count = script.group_count = 0;
    }

    content::SoundScript script;

private:
    std::vector<std::string> names_;
    std::vector<std::string> list_names_;
    std::vector<char*> samples_;
    std::vector<float> volumes_;
    std::vector<content::SoundList> lists_;
    std::vector<std::int32_t> limits_;
};

TEST_F(GuestThoughtsTest, RandomSoundsPlayOneOfTheirListAtThePosition) {
    SoundLists lists;
    const object::WorldPoint at{10.0f, 20.0f, 3.0f};
    struct Case {
        const char* list;
        std::uint64_t draws;
        std::size_t queued;
    };
    for (const Case c : {Case{"none", 0, 0}, Case{"missing", 0, 0}, Case{"One", 0, 0}, Case{"one", 1, 1}}) {
        world_.sounds.queued.clear();
        const std::uint64_t before = foundation::GameRandCalls();
        Guest::PlayRandomSound(&lists.script, c.list, &at);
        EXPECT_EQ(foundation::GameRandCalls() - before, c.draws) << c.list;
        EXPECT_EQ(world_.sounds.queued.size(), c.queued) << c.list;
    }
    EXPECT_EQ(world_.sounds.queued[0], (fakes::FakeGuestSounds::Queued{"s0", 10.0f, 20.0f, 3.0f, 0.1f, -1, -1}));
    for (int i = 0; i < 20; ++i) {
        world_.sounds.queued.clear();
        const std::int32_t pick = SeedAndPeek(static_cast<std::uint32_t>(50 + i)) % 8;
        Guest::PlayRandomSound(&lists.script, "eight", &at);
        ASSERT_EQ(world_.sounds.queued.size(), 1u);
        EXPECT_EQ(world_.sounds.queued[0].sample, "s" + std::to_string(pick));
        EXPECT_EQ(world_.sounds.queued[0].group, 1);
        EXPECT_EQ(world_.sounds.queued[0].group_limit, 6);
    }
    // A guest's purchase sound picks the list of its gender.
    Guest& guest = world_.Make("f026");
    world_.sounds.script = &lists.script;
    world_.sounds.queued.clear();
    guest.PlayPurchaseSound(true);  // "guest_female_purchase_good" is not in this script
    EXPECT_TRUE(world_.sounds.queued.empty());
    guest.PlayPurchaseSound(false);
    ASSERT_EQ(world_.sounds.queued.size(), 1u);
    EXPECT_EQ(world_.sounds.queued[0].sample, "s0");
    EXPECT_EQ(world_.sounds.queued[0].x, guest.pos.x);
}

TEST_F(GuestThoughtsTest, TheContractDriverPassesOverEveryListCountAndGroup) {
    ASSERT_TRUE(InstallGuestDrivers());
    foundation::Counter* counter = foundation::FindCounter(counters::kPlayRandomSoundContract);
    ASSERT_NE(counter, nullptr);
    const std::uint64_t calls = counter->calls;
    const std::uint64_t failures = counter->failures;
    counter->driver(2688);
    EXPECT_EQ(counter->calls - calls, 2688u);
    EXPECT_EQ(counter->failures - failures, 0u);
    EXPECT_FALSE(GetSoundCapture().on);
}

TEST_F(GuestThoughtsTest, TheLifecycleFixtureAttachesAndReleases) {
    ASSERT_TRUE(InstallGuestDrivers());
    Guest& first = world_.Make("m025");
    Guest& second = world_.Make("f026");
    world_.Make("m074", false);  // no sprite: left alone
    foundation::Counter* counter = foundation::FindCounter(counters::kLifecycleAttachedFixture);
    ASSERT_NE(counter, nullptr);
    const std::uint64_t calls = counter->calls;
    counter->driver(1);
    EXPECT_EQ(counter->calls - calls, 2u);
    ASSERT_NE(first.attached, nullptr);
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(first.attached)->name, "m025_sprite");
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(second.attached)->name, "f026_sprite");
    const int released = world_.bank.released;
    counter->driver(2);
    EXPECT_EQ(first.attached, nullptr);
    EXPECT_EQ(second.attached, nullptr);
    EXPECT_EQ(world_.bank.released - released, 2);
}

TEST_F(GuestThoughtsTest, TheMoodSelfTestPutsTheGuestBack) {
    ASSERT_TRUE(InstallGuestDrivers());
    Guest& guest = world_.Make("m025");
    guest.sunburn = 12.0f;
    guest.state = 13;
    guest.food_ill = 0.25f;
    foundation::Counter* approachable = foundation::FindCounter(counters::kIsApproachable);
    const std::uint64_t calls = approachable->calls;
    foundation::FindCounter(counters::kGetSunburnSeverity)->driver(1);
    EXPECT_EQ(approachable->calls - calls, 5u);
    EXPECT_EQ(guest.sunburn, 12.0f);
    EXPECT_EQ(guest.state, 13u);
    EXPECT_EQ(guest.food_ill, 0.25f);
}

}  // namespace
}  // namespace tdm::guest
