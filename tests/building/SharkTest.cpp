// Sharks: creation through the world, the patrol's quadrants (against a
// python3 transcription over random rectangles in both corner orders), the
// victim's pick, the alarm, the script variables, the animations and the
// fatal function and state; and the lamps' random hours against the same
// transcription.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "building/Shark.h"
#include "building/fakes/SceneryTestWorld.h"
#include "content/scenario/MapDocuments.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/FatalExpectations.h"
#include "object/WorldServices.h"
#include "object/fakes/FakeSprites.h"
#include "support/TestScale.h"
#include "object/fakes/FakeWorld.h"
#include "support/TestSupport.h"
#include "world/support/LogLines.h"

namespace tdm::building {
namespace {

using fakes::SceneryTestWorld;

constexpr std::uint8_t kGuest = 3;
constexpr std::uint8_t kCleaner = 11;
constexpr std::int32_t kSwim = 11;

// A shark created through the world's creation path at the centre of a tile.
Shark& MakeShark(SceneryTestWorld& world, std::array<std::int32_t, 4> bounds = {1000, 2000, 1400, 2600},
                 std::uint32_t column = 30, std::uint32_t row = 30) {
    world::SharkCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, "Shark");
    payload.owner = 3;
    payload.bounds = bounds;
    const object::WorldPoint centre = world.objects.grid->TileCentrePoint(column, row);
    payload.x = centre.x;
    payload.y = centre.y;
    Shark& shark = *AsShark(world.record->CreateObjectOfType(13, &payload));
    static_cast<object::fakes::FakeSpriteInstance*>(shark.sprite)->directions = 8;
    return shark;
}

// The swims posted since the last call, as "x y".
std::vector<std::string> Swims() {
    std::vector<std::string> swims;
    for (const auto& posted : SceneryTestWorld::Of(SceneryTestWorld::TakePosted(), kSwim)) {
        swims.push_back(std::to_string(posted.message.flags) + " " + std::to_string(posted.message.data));
    }
    return swims;
}

TEST(SharkTest, TheWorldCreatesASharkThatEntersStateOne) {
    SceneryTestWorld world;
    Shark& shark = MakeShark(world);
    EXPECT_EQ(shark.state, 1u);
    ASSERT_NE(shark.sprite, nullptr);
    EXPECT_EQ(static_cast<object::fakes::FakeSpriteInstance*>(shark.sprite)->name, "Shark");
    EXPECT_EQ(shark.swim_rect, (std::array<std::int32_t, 4>{1000, 2000, 1400, 2600}));
    EXPECT_EQ(shark.owner_number, 3);
    EXPECT_EQ(shark.max_velocity, 100.0f);
    EXPECT_EQ(shark.max_force, 50.0f);
    EXPECT_EQ(shark.victim, -1);
    EXPECT_EQ(shark.script, nullptr);  // no "SharkLogic" in this world
    EXPECT_FALSE(shark.IsSelectable());
    for (const std::uint32_t state : {0u, 1u, 133u, 134u, 135u, 136u}) {
        EXPECT_TRUE(shark.HasState(state)) << state;
    }
    for (const std::uint32_t state : {2u, 132u, 137u}) {
        EXPECT_FALSE(shark.HasState(state)) << state;
    }
    char16_t text[16] = u"unchanged";
    shark.GetVariableText("SHARK_OWNER", text);
    EXPECT_EQ(std::u16string(text), u"unchanged");
    shark.GetVariableText("SHARK_GUESTS_EATEN", text);
    EXPECT_EQ(std::u16string(text), u"0");
}

TEST(SharkTest, ThePatrolVisitsTheFourQuartersInTurn) {
    SceneryTestWorld world;
    SceneryTestWorld::Swallow() = true;
    Shark& shark = MakeShark(world);
    SceneryTestWorld::TakePosted();
    for (int call = 0; call < 5; ++call) {
        shark.HuntOrPatrol();
    }
    const std::vector<std::string> swims = Swims();
    ASSERT_EQ(swims.size(), 5u);
    const std::int32_t x_low[] = {1000, 1200, 1200, 1000, 1000};
    const std::int32_t y_low[] = {2000, 2000, 2300, 2300, 2000};
    for (std::size_t i = 0; i < swims.size(); ++i) {
        std::istringstream in(swims[i]);
        std::int32_t x = 0;
        std::int32_t y = 0;
        in >> x >> y;
        EXPECT_GE(x, x_low[i]) << i;
        EXPECT_LT(x, x_low[i] + 200) << i;
        EXPECT_GE(y, y_low[i]) << i;
        EXPECT_LT(y, y_low[i] + 300) << i;
    }
    EXPECT_EQ(shark.action_state, 1);
}

TEST(SharkTest, NarrowAndFlatRectanglesSendNothing) {
    SceneryTestWorld world;
    SceneryTestWorld::Swallow() = true;
    struct Case {
        std::array<std::int32_t, 4> rect;
        std::uint64_t draws;
    };
    for (const Case& c : {Case{{1000, 2000, 1001, 2600}, 0}, Case{{1000, 2000, 1400, 2001}, 1},
                          Case{{1000, 2000, 999, 1999}, 0}}) {
        Shark& shark = MakeShark(world, c.rect);
        shark.action_state = 2;
        SceneryTestWorld::TakePosted();
        const std::uint64_t before = foundation::GameRandCalls();
        shark.HuntOrPatrol();
        EXPECT_EQ(foundation::GameRandCalls() - before, c.draws) << c.rect[2];
        EXPECT_TRUE(Swims().empty());
        EXPECT_EQ(shark.action_state, 2);
    }
}

TEST(SharkTest, PatrolPointsMatchTheTranscriptionInBothCornerOrders) {
    SceneryTestWorld world;
    SceneryTestWorld::Swallow() = true;
    Shark& shark = MakeShark(world);
    std::mt19937 random(34);
    std::uniform_int_distribution<std::int32_t> coordinate(-200, 8200);
    std::uniform_int_distribution<std::int32_t> narrow(-3, 3);
    std::ostringstream cases;
    std::vector<std::string> answers;
    // TDM_TEST_SCALE takes a share of the thousand; a hundred still holds ten
    // of each narrow kind and both corner orders of every rectangle.
    const std::size_t rectangles = test::ScaledCount(1000, 100);
    for (std::size_t i = 0; i < rectangles; ++i) {
        const std::uint32_t seed = static_cast<std::uint32_t>(random());
        std::array<std::int32_t, 4> rect{coordinate(random), coordinate(random), 0, 0};
        // Every tenth rectangle is at most three units across in x or y.
        rect[2] = i % 10 == 3 ? rect[0] + narrow(random) : coordinate(random);
        rect[3] = i % 10 == 7 ? rect[1] + narrow(random) : coordinate(random);
        for (const bool swapped : {false, true}) {
            const std::array<std::int32_t, 4> corners =
                swapped ? std::array<std::int32_t, 4>{rect[2], rect[3], rect[0], rect[1]} : rect;
            cases << "patrol " << seed << " " << corners[0] << " " << corners[1] << " " << corners[2] << " "
                  << corners[3] << "\n";
            shark.SetBounds(corners[0], corners[1], corners[2], corners[3]);
            shark.action_state = 0;
            shark.victim = -1;
            SceneryTestWorld::TakePosted();
            foundation::GameSrand(seed);
            std::string line;
            for (int step = 0; step < 5; ++step) {
                const std::int32_t quadrant = shark.action_state;
                shark.HuntOrPatrol();
                const std::vector<std::string> swim = Swims();
                line += (step > 0 ? ";" : "") + (swim.empty() ? std::string("-") : swim[0] + " " + std::to_string(quadrant));
            }
            answers.push_back(line);
        }
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_SCENERY_MODELS}, cases.str(), answers, "rectangle");
}

TEST(SceneryModelTest, LampHoursMatchTheTranscription) {
    std::ostringstream cases;
    std::vector<std::string> answers;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const std::uint32_t mixed = seed * 2654435761u;
        cases << "lamp " << mixed << "\n";
        foundation::GameSrand(mixed);
        const LampHours hours = DrawLampHours();
        char line[32];
        std::snprintf(line, sizeof line, "%08x %08x", std::bit_cast<std::uint32_t>(hours.on),
                      std::bit_cast<std::uint32_t>(hours.off));
        answers.emplace_back(line);
        EXPECT_GE(hours.on, 19.5f);
        EXPECT_LE(hours.off, 6.5f);
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_SCENERY_MODELS}, cases.str(), answers, "lamp");
}

TEST(SharkTest, TheHuntPicksOnePersonAtRandomAndTakesOnlySwimmers) {
    struct Case {
        std::uint8_t class_id;
        std::uint32_t state;
        bool victim;
    };
    for (const Case& c : {Case{kGuest, 22, true}, Case{kGuest, 0, false}, Case{kCleaner, 22, false}}) {
        SceneryTestWorld world;
        SceneryTestWorld::Swallow() = true;
        Shark& shark = MakeShark(world);
        object::Base& person = world.Person(c.class_id, 33, 31, c.state);
        SceneryTestWorld::TakePosted();
        shark.HuntOrPatrol();
        const auto posted = SceneryTestWorld::TakePosted();
        EXPECT_EQ(shark.victim, c.victim ? person.id : -1);
        const auto changes = SceneryTestWorld::Of(posted, object::kChangeState);
        ASSERT_EQ(changes.size(), c.victim ? 2u : 0u);
        EXPECT_EQ(SceneryTestWorld::Of(posted, kSwim).size(), c.victim ? 0u : 1u);
        if (c.victim) {
            EXPECT_EQ(changes[0].message.receiver, person.id);
            EXPECT_EQ(changes[0].message.data, 54);
            EXPECT_EQ(changes[1].message.receiver, shark.id);
            EXPECT_EQ(changes[1].message.data, 135);
            EXPECT_EQ(changes[1].message.sender, shark.id);
            // With a victim, the next call forgets it and patrols.
            shark.HuntOrPatrol();
            EXPECT_EQ(shark.victim, -1);
            EXPECT_EQ(Swims().size(), 1u);
        }
    }
}

TEST(SharkTest, TheAlarmWarnsTheSwimmersInRange) {
    SceneryTestWorld world;
    SceneryTestWorld::Swallow() = true;
    Shark& shark = MakeShark(world);
    object::Base& near_swimmer = world.Person(kGuest, 33, 33, 22);
    object::Base& far_swimmer = world.Person(kGuest, 37, 30, 22);
    world.Person(kGuest, 31, 31, 0);
    world.Person(kCleaner, 30, 31, 22);
    object::Base& edge_swimmer = world.Person(kGuest, 25, 25, 22);
    SceneryTestWorld::TakePosted();
    shark.CallFunction(shark::kAlertGuests);
    const auto alarms = SceneryTestWorld::Of(SceneryTestWorld::TakePosted(), 84);
    std::vector<std::int32_t> warned;
    for (const auto& alarm : alarms) {
        warned.push_back(alarm.message.receiver);
        EXPECT_EQ(alarm.message.data, 0);
        EXPECT_EQ(alarm.message.sender, shark.id);
    }
    std::sort(warned.begin(), warned.end());
    std::vector<std::int32_t> expected{near_swimmer.id, edge_swimmer.id};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(warned, expected);
    (void)far_swimmer;
}

TEST(SharkTest, ScriptVariables) {
    SceneryTestWorld world;
    SceneryTestWorld::Swallow() = true;
    Shark& shark = MakeShark(world);
    const auto value = [&](std::uint32_t variable) {
        const object::ScriptValue v = shark.GetValue(variable, {});
        EXPECT_EQ(v.Tag(), object::kTagInteger) << variable;
        return static_cast<std::int32_t>(v.Payload());
    };
    // Outside a message and without a victim these read 0.
    for (const std::uint32_t variable : {shark::kSender, shark::kMessData, shark::kVictimX, shark::kVictimY,
                                         shark::kVictimDir}) {
        EXPECT_EQ(value(variable), 0) << variable;
    }
    EXPECT_EQ(value(shark::kMyVictim), -1);
    EXPECT_EQ(value(shark::kOwner), 3);
    struct Case {
        std::uint32_t tag;
        std::uint32_t payload;
        std::int32_t direction;
    };
    for (const Case& c : {Case{object::kTagInteger, 5, 5}, Case{object::kTagInteger, 12, 7},
                          Case{object::kTagByte, 0x103, 3}, Case{object::kTagFloat, std::bit_cast<std::uint32_t>(6.9f), 6},
                          Case{object::kTagText, 4, 0}}) {
        shark.SetValue(shark::kMyDir, {}, c.tag, c.payload);
        EXPECT_EQ(value(shark::kMyDir), c.direction) << c.payload;
    }
    shark.SetValue(shark::kActionState, {}, object::kTagFloat, std::bit_cast<std::uint32_t>(2.5f));
    EXPECT_EQ(shark.action_state, 2);
    EXPECT_EQ(value(shark::kActionState), 2);
    object::Base& swimmer = world.Person(kGuest, 31, 31, 22);
    swimmer.SetPosition(1234.75f, 2345.5f, 0.0f);
    shark.victim = swimmer.id;
    EXPECT_EQ(value(shark::kVictimX), 1234);
    EXPECT_EQ(value(shark::kVictimY), 2345);
}

TEST(SharkTest, AnimationsPlayByModeAndMessDataNeedsAMessage) {
    SceneryTestWorld world;
    Shark& shark = MakeShark(world);
    auto& sprite = *static_cast<object::fakes::FakeSpriteInstance*>(shark.sprite);
    // "bite" lasts 45 frames at 18 a second, "swim" none.
    sprite.animations = {{"bite", 62, 33, std::vector<std::pair<std::int16_t, std::int16_t>>(45)}, {"swim", 62, 33, {}}};
    object::AnimationOptions options;
    options.not_looped = true;
    EXPECT_EQ(shark.PlayAnimation("bite", options), 2.5f);
    EXPECT_EQ(sprite.play_mode, 2);
    options.reverse = true;
    EXPECT_EQ(shark.PlayAnimation("swim", options), 1.0f);  // a length of 0 counts as 1
    EXPECT_EQ(sprite.play_mode, 1);
    options = {};
    sprite.play_mode = 7;
    EXPECT_EQ(shark.PlayAnimation("MessData", options), 1.0f);
    EXPECT_EQ(sprite.play_mode, 7);  // no message: the animation stays
    std::vector<std::string> played;
    for (const auto& play : sprite.played) {
        played.push_back(play.name);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"bite", "swim"}));
}

TEST(SharkTest, UnknownFunctionsAndStatesAreFatal) {
    SceneryTestWorld world;
    Shark& shark = MakeShark(world);
    object::testing::FatalLog log;
    log.ExpectFatal([&] { shark.CallFunction(7); }, "A script called a function sharks do not have");
    object::Message message;
    message.sender = -2;
    message.receiver = shark.id;
    message.type = object::kChangeState;
    message.data = 2;
    log.ExpectFatal([&] { shark.ReceiveMessage(message); }, "State 2 is not supported (object type 13, sender -2)");
}

// The drives on "objects.shark-spawn" and "objects.shark-values": sharks
// asked of the world inside the map's event area, and a shark's view of a
// live guest as its victim; each says what it lacks without gameplay.
TEST(SharkTest, TheSpawnAndValuesDrivesWorkThroughTheWorld) {
    InstallSharkClass();
    foundation::Counter* spawn = foundation::FindCounter("objects.shark-spawn");
    foundation::Counter* values = foundation::FindCounter("objects.shark-values");
    ASSERT_NE(spawn, nullptr);
    ASSERT_NE(values, nullptr);
    ASSERT_NE(spawn->driver, nullptr);
    ASSERT_NE(values->driver, nullptr);
    {
        world::testing::LogLines log;
        spawn->driver(1);
        values->driver(1);
        EXPECT_THAT(log.lines, ::testing::ElementsAre(
                                   ::testing::HasSubstr("autotest: FAILED call-drive objects.shark-spawn: needs gameplay\n"),
                                   ::testing::HasSubstr("autotest: FAILED shark values driver needs shark and guest\n")));
    }

    test::ScratchDirectory game("shark-drive");
    std::filesystem::create_directories(game.path() / "packs" / "base" / "maps" / "test");
    test::WriteFileBytes(game.path() / "packs" / "base" / "maps" / "test" / "map.json",
                         R"({"event_area": [640, 320, 2560, 1920]})");
    content::SetPackRootDirectory(game.path());
    SceneryTestWorld world;
    world.record->grid_path = "data/Scenario/test/testgrid.dat";
    // Messages to the world reach the world record's own handling.
    struct ForwardingWorld : object::fakes::FakeWorld {
        bool ReceiveMessage(const object::Message& message, const void* payload) override {
            return record->ReceiveMessage(message, payload);
        }
        world::World* record = nullptr;
    } forwarding;
    forwarding.record = world.record.get();
    object::WorldServices* const previous = object::GetWorldServices();
    object::SetWorldServices(&forwarding);
    const std::uint64_t spawn_failures = spawn->failures.load();
    spawn->driver(3);
    object::SetWorldServices(previous);
    EXPECT_EQ(spawn->failures.load(), spawn_failures);
    const std::vector<object::Base*> sharks = world.objects.manager->GetObjectsOfType(13);
    ASSERT_EQ(sharks.size(), 3u);
    for (object::Base* object : sharks) {
        const Shark& shark = *AsShark(object);
        EXPECT_EQ(shark.swim_rect, (std::array<std::int32_t, 4>{640, 320, 2560, 1920}));
        EXPECT_GE(shark.pos.x, 640.0f);
        EXPECT_LT(shark.pos.x, 2560.0f);
        EXPECT_GE(shark.pos.y, 320.0f);
        EXPECT_LT(shark.pos.y, 1920.0f);
        EXPECT_EQ(shark.state, 1u);
    }

    object::Base& guest = world.Person(kGuest, 31, 31, 22);
    guest.SetPosition(1234.75f, 2345.5f, 0.0f);
    const std::uint64_t value_checks = values->calls.load();
    const std::uint64_t value_failures = values->failures.load();
    values->driver(2);
    EXPECT_EQ(values->calls.load() - value_checks, 4u);
    EXPECT_EQ(values->failures.load(), value_failures);
    EXPECT_EQ(AsShark(sharks.front())->victim, -1);
}

}  // namespace
}  // namespace tdm::building
