// Creation messages to the world: every class's shared steps, the replies,
// the pause suspension, the litter cap and scenic value, the deletion
// bookkeeping, the posts to many objects, the world's own messages and the
// world-script functions.
#include "world/WorldCreation.h"

#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/fakes/FakeWorldParts.h"
#include "world/support/HeadlessWorld.h"
#include "world/support/LogLines.h"

namespace tdm::world {
namespace {

using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using testing::HeadlessWorld;
using testing::ReceivedMessages;

// The label must name a registered counter, since the result is dereferenced directly. Callers
// compare a reading from before an action with one from after it, because the totals also hold
// calls made earlier.
std::uint64_t Calls(const char* label) { return foundation::FindCounter(label)->calls.load(); }

// The payload of a class with the key (or the scenery's two texts) filled.
struct AnyPayload {
    SceneryCreation scenery;
    BuildingCreation building;
    GuestCreation guest;
    VehicleCreation vehicle;
    TableCreation table;
    StaffCreation staff;
    BuilderCreation builder;
    SharkCreation shark;
    PerformerCreation performer;

    // Fills every payload on each call and returns the one the class reads. The pointer leads into
    // this object, so it must outlive the message that carries it. Calling it again overwrites the
    // texts and positions set here, so a test that wants its own value calls this first and
    // changes the field afterwards.
    const void* For(std::int32_t class_id) {
        CopyCreationText(scenery.type_key, sizeof scenery.type_key, "scenery_97");
        CopyCreationText(scenery.name, sizeof scenery.name, "Bench");
        scenery.column = 60;
        scenery.row = 61;
        CopyCreationText(building.key, sizeof building.key, "building_98");
        building.column = 62;
        building.row = 63;
        CopyCreationText(guest.key, sizeof guest.key, "guest_01");
        CopyCreationText(vehicle.key, sizeof vehicle.key, "vehicle_99");
        CopyCreationText(table.key, sizeof table.key, "table_98");
        table.x = 100.0f;
        table.y = 200.0f;
        table.z = 3.0f;
        CopyCreationText(staff.key, sizeof staff.key, "staff_97");
        CopyCreationText(builder.key, sizeof builder.key, "staff_99");
        CopyCreationText(shark.key, sizeof shark.key, "Shark");
        // The result is an untyped pointer, so the class id is all that ties it to the right
        // structure. A wrong pairing would compile and then be read as something else.
        switch (class_id) {
        case 1: return &scenery;
        case 2: return &building;
        case 3: return &guest;
        case 4: return &vehicle;
        case 5: return &table;
        case 10: return &builder;
        case 13: return &shark;
        // Performers have no key to fill. Their objects are named after their class, as the table
        // of the first test shows with Cabaret and Singer.
        case 14: case 15: case 16: case 17: case 18: case 20: return &performer;
        // Covers the staff classes 6 to 9, 11, 12 and 19, and also ids that name no class, so the
        // tests for refused ids still pass a filled payload.
        default: return &staff;
        }
    }
};

object::Message Creation(std::int32_t class_id, std::int32_t sender) {
    object::Message message;
    message.sender = sender;
    // The world's own address; messages that the world sends carry the same number as their
    // sender.
    message.receiver = -2;
    message.data = class_id;
    return message;
}

// The messages received by one object, in order, as (type, data).
std::vector<std::pair<std::int32_t, std::int32_t>> MessagesOf(std::int32_t id) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const testing::Received& received : ReceivedMessages()) {
        if (received.receiver == id) {
            out.emplace_back(received.type, received.data);
        }
    }
    return out;
}

// Gives each test a fresh s2 world and one sender, whose received messages show how the world
// answered. The sender is a real object of class 6, so it also counts wherever staff or other
// objects are addressed or listed.
class WorldCreationTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = &headless_.Build("s2");
        sender_ = world_->objects()->Create("Sender", 6);
        sender_->SetType(6);
        // Drops whatever was delivered during the build and the sender's setup, so that a test
        // sees only what it caused itself.
        ReceivedMessages().clear();
    }

    // Goes the whole way through a creation message and finds the new object by the id in the
    // sender's latest reply. It returns null when the world refuses, and also when the reply has
    // not been delivered yet. While the game is paused the reply waits in the queue, so this
    // helper cannot be used there.
    object::Base* Place(std::int32_t class_id) {
        AnyPayload payload;
        const object::Message message = Creation(class_id, sender_->id);
        if (!world_->ReceiveMessage(message, payload.For(class_id))) {
            return nullptr;
        }
        const auto replies = MessagesOf(sender_->id);
        return replies.empty() ? nullptr : world_->objects()->FindById(replies.back().second);
    }

    // Calls the creation step directly, without a message, so the sender hears nothing and null
    // can only mean a refusal. The name is set after For, which would otherwise put "Bench" back.
    object::Base* PlaceScenery(const char* name) {
        AnyPayload payload;
        payload.For(1);
        CopyCreationText(payload.scenery.name, sizeof payload.scenery.name, name);
        return world_->CreateObjectOfType(1, &payload.scenery);
    }

    HeadlessWorld headless_;
    World* world_ = nullptr;
    object::Base* sender_ = nullptr;
};

TEST_F(WorldCreationTest, EveryClassIsCreatedTypedStartedAndAnswered) {
    struct Case {
        std::int32_t class_id;
        const char* name;
        std::uint32_t state_at_creation;
        std::optional<std::int32_t> first_state;  // the change-state message, if any
        const char* counter;
    };
    const Case cases[] = {
        {1, "scenery_97", 0, 1, "world.create-scenery"},
        {2, "building_98", 0, 1, "world.create-building"},
        {3, "guest_01", 0, 0, "world.create-guest"},
        {4, "vehicle_99", 1, 1, "world.create-vehicle"},
        {5, "table_98", 0, 1, "world.create-table"},
        {6, "staff_97", 0, 1, "world.create-service-staff"},
        {7, "staff_97", 1, 1, "world.create-lifeguard"},
        {8, "staff_97", 0, 1, "world.create-mechanic"},
        {9, "staff_97", 0, 1, "world.create-rep"},
        {10, "staff_99", 0, 1, "world.create-builder"},
        {11, "staff_97", 0, 1, "world.create-cleaner"},
        {12, "staff_97", 0, 1, "world.create-security-guard"},
        {13, "Shark", 0, 1, "world.create-shark"},
        {14, "Cabaret", 0, 1, "world.create-cabaret"},
        {15, "Singer", 0, 1, "world.create-singer"},
        {16, "WeightLifter", 0, 1, "world.create-weight-lifter"},
        {17, "Catwalk", 0, 1, "world.create-catwalk"},
        {18, "WetTShirt", 0, 1, "world.create-wet-t-shirt"},
        {19, "staff_97", 0, std::nullopt, nullptr},
        {20, "Aerobic", 0, 1, "world.create-aerobic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.class_id);
        const std::uint64_t before = c.counter != nullptr ? Calls(c.counter) : 0;
        // The state at creation is what the object holds before its first message.
        const ClassCreator previous = SetClassCreator(
            static_cast<std::uint8_t>(c.class_id),
            {[](World&, object::Base& object, const void*) { testing::Record("state " + std::to_string(object.state)); }});
        testing::CallLog().clear();
        object::Base* object = Place(c.class_id);
        // Restored before the assertion, which may leave the test early and would otherwise keep
        // the logging creator in place for later tests.
        SetClassCreator(static_cast<std::uint8_t>(c.class_id), previous);
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->name, c.name);
        EXPECT_EQ(object->type, c.class_id);
        EXPECT_THAT(testing::CallLog(), ElementsAre("state " + std::to_string(c.state_at_creation)));
        if (c.counter != nullptr) {
            EXPECT_EQ(Calls(c.counter), before + 1);
        }
        const auto received = MessagesOf(object->id);
        // Class 19 is the exception: it gets no first message and has no counter in the table, yet
        // it is created and answered like the rest.
        if (c.first_state.has_value()) {
            ASSERT_FALSE(received.empty());
            EXPECT_EQ(received.front(), std::make_pair(object::kChangeState, *c.first_state));
        } else {
            EXPECT_TRUE(received.empty());
        }
        // The sender heard the new id.
        EXPECT_EQ(MessagesOf(sender_->id).back(), std::make_pair(1, object->id));
    }
    // The replaced creators did nothing but log, so these counts come from the shared steps and
    // not from a class's own creator.
    EXPECT_EQ(world_->buildings, 1);
    EXPECT_EQ(world_->guests, 1);
}

TEST_F(WorldCreationTest, ClassIdsOutsideTheTableCreateNothingAndAnswerNothing) {
    AnyPayload payload;
    for (const std::int32_t class_id : {0, 21, -2}) {
        // The payload is a valid one for staff, so the class id is the only reason left for
        // refusal. 0 and 21 lie just outside the range of 1 to 20.
        EXPECT_FALSE(world_->ReceiveMessage(Creation(class_id, sender_->id), payload.For(6))) << class_id;
    }
    // Snooty staff only through a creation message.
    EXPECT_EQ(world_->CreateObjectOfType(19, payload.For(19)), nullptr);
    EXPECT_TRUE(MessagesOf(sender_->id).empty());
    // Checks that a refused creation leaves no half-made object behind in the manager.
    EXPECT_EQ(world_->objects()->others().size(), 1u);  // the sender
}

TEST_F(WorldCreationTest, CreationWhilePausedDeliversAtOnceAndStaysPaused) {
    world_->clock.paused = true;
    AnyPayload payload;
    EXPECT_TRUE(world_->ReceiveMessage(Creation(2, sender_->id), payload.For(2)));
    EXPECT_TRUE(world_->clock.paused);
    // The building is taken from the manager's list because the sender has not yet heard its id.
    ASSERT_EQ(world_->objects()->buildings().size(), 1u);
    const object::Base* building = world_->objects()->buildings().front();
    // The building entered state 1 at once; the reply, posted after the
    // pause came back, waits for the next update.
    EXPECT_EQ(building->state, 1u);
    // Exactly one waiting message shows that the building's change of state did not end up in the
    // queue. Had the pause stayed on during creation, that message would be waiting here too.
    ASSERT_EQ(world_->messages()->delayed().size(), 1u);
    EXPECT_EQ(world_->messages()->delayed().front().type, 1);
    EXPECT_EQ(world_->messages()->delayed().front().receiver, sender_->id);
}

TEST_F(WorldCreationTest, BuildingsStandAtTheBottomCornerOfTheirTile) {
    object::Base* building = Place(2);
    ASSERT_NE(building, nullptr);
    // Tile 62, 63 is the one AnyPayload gives to buildings. Scenery is placed by another rule,
    // checked in the next test, so the two must not share an expectation.
    const object::WorldPoint corner = world_->grid()->TileToWorld(62, 63, 1);
    EXPECT_EQ(building->pos.x, corner.x);
    EXPECT_EQ(building->pos.y, corner.y);
}

TEST_F(WorldCreationTest, SceneryStandsAtItsTilesOriginAndAddsItsRating) {
    // scenery_97 is the third scenery kind: rating 1.0.
    object::Base* scenery = PlaceScenery("Bench");
    ASSERT_NE(scenery, nullptr);
    const object::WorldPoint top = world_->grid()->TileTopPoint(60, 61);
    // The coordinates are cut to whole numbers towards zero before they are stored, so 10.7 would
    // become 10. Comparing with the raw point would fail for a tile whose origin has a fraction.
    EXPECT_EQ(scenery->pos.x, static_cast<float>(static_cast<std::int32_t>(top.x)));
    EXPECT_EQ(scenery->pos.y, static_cast<float>(static_cast<std::int32_t>(top.y)));
    EXPECT_EQ(world_->scenic_value, 1.0f);
    // An unknown key reads kind 0 (rating 0) and is no error.
    AnyPayload payload;
    payload.For(1);
    CopyCreationText(payload.scenery.type_key, sizeof payload.scenery.type_key, "no_such_scenery");
    // The object is still created, so an unknown key can't be noticed from the result. It shows
    // only in the scenic value, which stays at 1.0 because kind 0 adds nothing.
    EXPECT_NE(world_->CreateObjectOfType(1, &payload.scenery), nullptr);
    EXPECT_EQ(world_->scenic_value, 1.0f);
    EXPECT_EQ(world_->litter, 0);
}

// The headless world's scenery stand-in names the object after the payload.
TEST_F(WorldCreationTest, LitterIsCappedAtFiveHundredAndCountsByItsName) {
    const struct {
        const char* name;
        // The names cover the matching rule: "litter" counts anywhere in the name and in upper or
        // lower case, so Glitter counts too, while a space inside the word breaks the match. The
        // type key is the same for all six, so it plays no part.
        bool litter;
    } names[] = {{"Litter", true}, {"BIG LITTER 7", true}, {"litter42", true}, {"Glitter", true},
                 {"Bench", false},  {"Litt er", false}};
    for (const auto& n : names) {
        const std::int32_t before = world_->litter;
        ASSERT_NE(PlaceScenery(n.name), nullptr);
        EXPECT_EQ(world_->litter, before + (n.litter ? 1 : 0)) << n.name;
    }
    // Sets the count directly, which reaches the edge without creating hundreds of objects. The
    // next piece is the five hundredth and is still allowed; the one after it is refused and
    // leaves the count at 500.
    world_->litter = 499;
    object::Base* last = PlaceScenery("Litter");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(world_->litter, 500);
    EXPECT_EQ(PlaceScenery("Litter"), nullptr);
    EXPECT_EQ(world_->litter, 500);
    // A refused creation answers nothing.
    AnyPayload payload;
    payload.For(1);
    CopyCreationText(payload.scenery.name, sizeof payload.scenery.name, "Litter");
    EXPECT_FALSE(world_->ReceiveMessage(Creation(1, sender_->id), &payload.scenery));
    EXPECT_TRUE(MessagesOf(sender_->id).empty());
    // Runs only the bookkeeping of a deletion. The count falls to 499, which makes room for one
    // more piece, so the cap follows the current count and not the number ever created.
    world_->OnObjectDeleting(*last);
    EXPECT_EQ(world_->litter, 499);
    EXPECT_NE(PlaceScenery("Litter"), nullptr);
}

TEST_F(WorldCreationTest, AGuestsFirstMessageWaitsUpToTwoGameSeconds) {
    foundation::GameSrand(7);
    // Learns the first number that seed 7 produces. The generator is then seeded again, so that
    // creating the guest draws the same number. Another random draw placed ahead of the delay
    // during creation would break the expectation below.
    const std::int32_t draw = [] {
        foundation::GameSrand(7);
        return foundation::GameRand();
    }();
    foundation::GameSrand(7);
    object::Base* guest = Place(3);
    ASSERT_NE(guest, nullptr);
    // Only the guest's delayed message is waiting. The reply has already arrived, or Place would
    // have returned null.
    ASSERT_EQ(world_->messages()->delayed().size(), 1u);
    const object::Message& first = world_->messages()->delayed().front();
    EXPECT_EQ(first.type, 63);
    EXPECT_EQ(first.receiver, guest->id);
    EXPECT_EQ(first.sender, -2);
    // The delay runs from 0 to 2 seconds: a draw of 0 gives none, 32767 gives the full 2, and
    // 16383 gives about 1. It is worked out in double and narrowed before the clock is added, and
    // the comparison is exact, so the order of the steps matters.
    EXPECT_EQ(first.time, world_->clock.game_time + static_cast<float>(draw / 32767.0 * 2.0));
}

// Guest hooks of the deletion test: gender by name, leaving early by the flag.
std::int32_t GenderOf(const object::Base& guest) { return std::strcmp(guest.name, "guest_01") == 0 ? 1 : 0; }
bool LeavingEarly(const object::Base& guest) { return guest.requires_attention; }

TEST_F(WorldCreationTest, DeletingAGuestCountsItsDepartureByGender) {
    // Only the two deletion hooks are set here. The guests are still created and named, because
    // the shared steps do that without the class's creator.
    const ClassCreator previous = SetClassCreator(3, {.guest_gender = &GenderOf, .leaving_early = &LeavingEarly});
    object::Base* unhappy = Place(3);  // guest_01: female
    object::Base* content = Place(3);
    ASSERT_NE(content, nullptr);
    // The two guests now differ in this flag and in their state, and in nothing else the test
    // sets. Both are called guest_01, so both count under index 1.
    unhappy->requires_attention = true;
    unhappy->SetState(41);
    const std::uint64_t ferry_records = Calls("ferry.manager-record-guest-leaving");
    world_->OnObjectDeleting(*unhappy);
    world_->OnObjectDeleting(*content);
    SetClassCreator(3, previous);
    // Two guests are deleted but the ferry's record moves by one, so the deletion step does not
    // report every guest to it.
    EXPECT_EQ(Calls("ferry.manager-record-guest-leaving"), ferry_records + 1);
    EXPECT_EQ(world_->guests, 0);
    // Index 0 stays at 0 throughout. The early leaver is counted twice over, once as unhappy and
    // once among all departures, which gives 1 here and 2 in the general figures, for the day as
    // well as in total.
    EXPECT_THAT(world_->statistics.total_unhappy_departures, ElementsAre(0, 1));
    EXPECT_THAT(world_->statistics.today_unhappy_departures, ElementsAre(0, 1));
    EXPECT_THAT(world_->statistics.total_guest_departures, ElementsAre(0, 2));
    EXPECT_THAT(world_->statistics.today_guest_departures, ElementsAre(0, 2));
    // Dialogs are closed by the id of the deleted guest, so none stays open on an object that is
    // about to go.
    EXPECT_THAT(testing::CallLog(), ::testing::Contains("gui close-dialogs " + std::to_string(unhappy->id)));
}

float RatingOne(const object::Base&) { return 1.0f; }

TEST_F(WorldCreationTest, DeletingSceneryAndBuildingsUndoesTheirCounts) {
    // The hook supplies the rating to take off at deletion. It has to equal the 1.0 that
    // scenery_97 added at creation, or the scenic value would not return to exactly 0.
    const ClassCreator previous = SetClassCreator(1, {.scenic_rating = &RatingOne});
    object::Base* bench = PlaceScenery("Bench");
    object::Base* building = Place(2);
    world_->OnObjectDeleting(*bench);
    world_->OnObjectDeleting(*building);
    SetClassCreator(1, previous);
    EXPECT_EQ(world_->scenic_value, 0.0f);
    EXPECT_EQ(world_->buildings, 0);
}

TEST_F(WorldCreationTest, TheWorldsOwnMessages) {
    object::Base* target = Place(4);
    ASSERT_NE(target, nullptr);
    object::Message message;
    message.receiver = -2;
    message.type = 0;
    message.data = target->id;
    EXPECT_TRUE(world_->ReceiveMessage(message, nullptr));
    // The object is only marked at this point and can still be read. A caller that holds the
    // pointer should not take the message as an immediate deletion.
    EXPECT_TRUE(target->waiting_for_death);
    // An id that matches nothing still returns true, so the return value says that the message was
    // handled and not that an object was found.
    message.data = 987654;  // gone already: ignored
    EXPECT_TRUE(world_->ReceiveMessage(message, nullptr));
    message.type = 1;
    EXPECT_TRUE(world_->ReceiveMessage(message, nullptr));
    message.type = object::kChangeState;
    message.data = 2;
    EXPECT_TRUE(world_->ReceiveMessage(message, nullptr));
    EXPECT_EQ(world_->state, 2);
}

TEST_F(WorldCreationTest, PostsReachEveryAddresseeInOrderAndKeepTheLastReceiver) {
    std::vector<std::int32_t> people;
    // The classes are mixed on purpose, so that an order by creation would differ from the order
    // by class. The objects are made through the manager, which bypasses the world's creation
    // steps.
    for (const std::uint8_t class_id : {3, 12, 6, 3, 10}) {
        object::Base* person = world_->objects()->Create("p", class_id);
        person->SetType(class_id);
        people.push_back(person->id);
    }
    ReceivedMessages().clear();
    object::Message message;
    message.sender = -2;
    message.type = 103;
    // The message is passed by reference and its receiver is rewritten for each addressee.
    // Afterwards it holds the last one, here the second guest, so a caller that reuses the message
    // must not expect its old receiver.
    world_->PostMessageToHumans(message);
    std::vector<std::int32_t> order;
    for (const testing::Received& received : ReceivedMessages()) {
        order.push_back(received.receiver);
    }
    // Class by class: 6 (the sender, then the new one), 10, 12, then the guests.
    EXPECT_THAT(order, ElementsAre(sender_->id, people[2], people[4], people[1], people[0], people[3]));
    EXPECT_EQ(message.receiver, people[3]);

    ReceivedMessages().clear();
    // Only the two guests belong to class 3, hence two deliveries.
    world_->PostMessageToClassAlt(message, 3);
    EXPECT_EQ(ReceivedMessages().size(), 2u);
    ReceivedMessages().clear();
    World::PostMessageToClass(*world_->messages(), 12, message);
    EXPECT_EQ(message.receiver, people[1]);
    ReceivedMessages().clear();
    world_->PostMessageToBuildings(message);
    EXPECT_TRUE(ReceivedMessages().empty());
    // There are no buildings, so nothing is sent and the receiver keeps the value from the
    // previous post. An unchanged receiver is the caller's only sign of an empty group.
    EXPECT_EQ(message.receiver, people[1]);
}

TEST_F(WorldCreationTest, ScriptFunctionsSwitchThePauseCameraAndRules) {
    world_->CallScriptFunction(0);
    EXPECT_TRUE(world_->clock.paused);
    EXPECT_TRUE(world_->clock.forced_paused);
    world_->CallScriptFunction(1);
    EXPECT_FALSE(world_->clock.paused);
    // Function 1 lifts the pause but leaves the forced flag up, so the two are not a matching pair
    // and need checking separately.
    EXPECT_TRUE(world_->clock.forced_paused);
    world_->CallScriptFunction(2);
    EXPECT_TRUE(world_->map_view()->CameraLocked());
    world_->CallScriptFunction(3);
    EXPECT_FALSE(world_->map_view()->CameraLocked());
    world_->CallScriptFunction(4);
    EXPECT_FALSE(world_->breakdowns_allowed);
    world_->CallScriptFunction(5);
    EXPECT_TRUE(world_->breakdowns_allowed);
    world_->CallScriptFunction(8);
    EXPECT_FALSE(world_->litter_allowed);
    // Cleared so that the list below holds only what function 6 does.
    testing::CallLog().clear();
    world_->CallScriptFunction(6);
    EXPECT_THAT(testing::CallLog(), ElementsAre("game complete-scenario"));
}

TEST_F(WorldCreationTest, UnknownScriptFunctionsAreFatal) {
    // 7 is a gap between the known functions 6 and 8, 9 is the first number past them, and the
    // last value is the largest the parameter can hold. Each call runs in a child process, so this
    // world survives for the next round.
    for (const std::uint32_t function : {7u, 9u, 0xFFFFFFFFu}) {
        EXPECT_EXIT(
            {
                test::LogToStandardError();
                world_->CallScriptFunction(function);
            },
            ExitedWithCode(5), test::LiteralPattern("FatalError: The world script called an unrecognized function"))
            << function;
    }
}

TEST_F(WorldCreationTest, PlaceCommandsAreStampedAndDeliveredAtOnce) {
    world_->clock.game_time = 777.0f;
    AnyPayload payload;
    world_->PostPlaceCommand(Creation(8, sender_->id), payload.For(8));
    // The reply is already here without an update having run, so the command was delivered during
    // the call and not queued.
    ASSERT_EQ(MessagesOf(sender_->id).size(), 1u);
    // The last message delivered carries the clock's time, 777, which shows that the time comes
    // from the game clock and not from the message the test built.
    EXPECT_EQ(ReceivedMessages().back().time, 777.0f);
}

TEST_F(WorldCreationTest, TheDriversPostToEveryoneAndPutTheSwitchesBack) {
    ASSERT_TRUE(World::InstallTestDrivers());
    for (const char* drive : {"world.post-message-to-buildings.drive", "world.post-message-to-class-alt.drive",
                              "world.post-message-to-humans.drive", "world.call-script-function.drive"}) {
        const foundation::Counter* counter = foundation::FindCounter(drive);
        ASSERT_NE(counter, nullptr) << drive;
        ASSERT_NE(counter->driver, nullptr) << drive;
    }
    // The switches are set away from their usual values first. A driver that merely reset them to
    // defaults would pass on a fresh world, but here only restoring what it found gives the
    // expected result.
    world_->clock.paused = true;
    world_->breakdowns_allowed = false;
    world_->map_view()->LockCamera();
    foundation::FindCounter("world.call-script-function.drive")->driver(2);
    EXPECT_TRUE(world_->clock.paused);
    EXPECT_FALSE(world_->clock.forced_paused);
    EXPECT_FALSE(world_->breakdowns_allowed);
    EXPECT_TRUE(world_->litter_allowed);
    EXPECT_TRUE(world_->map_view()->CameraLocked());

    // With the pause still on, the posts would wait in the queue and none would be recorded as
    // received.
    world_->clock.paused = false;
    ReceivedMessages().clear();
    foundation::FindCounter("world.post-message-to-humans.drive")->driver(3);
    // The argument is the number of rounds, and the sender is the only person in this world, so
    // three rounds give three messages.
    ASSERT_EQ(ReceivedMessages().size(), 3u);  // the sender, three times
    EXPECT_EQ(ReceivedMessages().front().type, 103);
    ReceivedMessages().clear();
    foundation::FindCounter("world.post-message-to-class-alt.drive")->driver(1);
    EXPECT_EQ(ReceivedMessages().size(), 1u);

    // From here on world_ and sender_ point to freed memory and must not be used. The drivers look
    // up the world for themselves, and without one they log a failure and return.
    headless_.Destroy();
    testing::LogLines log;
    foundation::FindCounter("world.call-script-function.drive")->driver(1);
    foundation::FindCounter("world.post-message-to-buildings.drive")->driver(1);
    EXPECT_THAT(log.lines, ElementsAre(HasSubstr("autotest: FAILED call-drive world.call-script-function: no world\n"),
                                       HasSubstr("autotest: FAILED call-drive world.post-message-to-buildings: no world\n")));
}

// The daily roll's drive rolls generated values of every kind (NaN too) and
// then puts the whole world record back as it was.
TEST_F(WorldCreationTest, TheDailyStatisticsDriveLeavesTheWorldRecordAsItWas) {
    ASSERT_TRUE(World::InstallDailyStatsTestDriver());
    // Distinct values other than zero go into several parts of the record, so that a driver that
    // cleared or skipped one of them would be caught.
    world_->finances.income_today = 500.0f;
    world_->finances.profit_history[5] = -2.5f;
    world_->clock.game_day = 9;
    world_->statistics.today_guest_arrivals = {3, 4};
    world_->power.current_power = 12.0f;
    world_->script_variables[3] = 77;
    // A copy by value, which the driver can't reach. A reference would follow the changes and
    // compare equal to anything.
    const WorldRecord before = *world_;
    foundation::Counter* roll = foundation::FindCounter("world.roll-daily-stats");
    ASSERT_NE(roll, nullptr);
    ASSERT_NE(roll->driver, nullptr);
    roll->driver(1);
    // Compares the raw bytes, which covers the whole finance block without listing its fields. It
    // also avoids float comparison, where a NaN never equals itself.
    EXPECT_EQ(std::memcmp(&world_->finances, &before.finances, sizeof before.finances), 0);
    EXPECT_EQ(world_->clock.game_day, 9);
    EXPECT_EQ(world_->clock.game_time, before.clock.game_time);
    EXPECT_EQ(world_->statistics.today_guest_arrivals, before.statistics.today_guest_arrivals);
    EXPECT_EQ(world_->power.current_power, 12.0f);
    EXPECT_EQ(world_->script_variables, before.script_variables);
    EXPECT_EQ(world_->map_id, before.map_id);

    headless_.Destroy();
    testing::LogLines log;
    roll->driver(1);
    EXPECT_THAT(log.lines, ElementsAre(HasSubstr("autotest: FAILED call-drive world.roll-daily-stats: no world\n")));
}

// Uses no fixture, since the fixture would build a world and the second probe is meant to find
// none. Registration comes first because it is what the driver lookups below depend on.
TEST(WorldProbeTest, TheHourProbeNeedsNoWorldTheWalkPointProbeDoes) {
    ASSERT_TRUE(World::RegisterProbeTests());
    testing::LogLines log;
    foundation::FindCounter("world.hour")->driver(1);
    foundation::FindCounter("world.random-walk-point")->driver(1);
    // A single line proves both halves: the hour probe ran without complaint, and the walk point
    // probe reported that it needs a world.
    EXPECT_THAT(log.lines, ElementsAre(HasSubstr("autotest: FAILED call-drive world.random-walk-point: no world\n")));
}

}  // namespace
}  // namespace tdm::world
