// The builder's own rules in the staff frame, as traces over the fake
// builder roll: the share-out after a change of shift, the full-quota report
// after a declined order, the sack and the home letting go in working and
// resting states, and the sites it is sent to.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "object/Message.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "world/World.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::staff {
namespace {

using testing::StaffWorld;

// One hired builder with a bar as its home, in a fresh world for each use. The world is declared
// first and is complete before the constructor body makes the building and hires from it.
struct BuilderScene {
    BuilderScene() {
        home = &world.MakeBuilding("bar");
        // The cast leaves builder null if the hired object is of another class, so the tests
        // assert on it before they use it.
        builder = dynamic_cast<Builder*>(world.Hire(kBuilderClass, "builder", 0.0f, 0.0f, 0.0f, home->id));
    }
    // Makes a message addressed to the builder. The sender is free to choose, because some orders
    // depend on who sent them.
    object::Message From(std::int32_t sender, std::int32_t type, std::int32_t data = 0) const {
        object::Message message;
        message.sender = sender;
        message.receiver = builder->id;
        message.type = type;
        message.data = data;
        return message;
    }
    // Collects the keys from both lists, history before pending, so a report counts whichever of
    // the two it is in.
    std::vector<std::string> FeedbackKeys() {
        std::vector<std::string> keys;
        const world::FeedbackManager& feedback = *world.world().feedback();
        for (const auto& entry : feedback.history) {
            keys.push_back(entry.message.key);
        }
        for (const auto& entry : feedback.pending) {
            keys.push_back(entry.message.key);
        }
        return keys;
    }

    StaffWorld world{"s1", 1};
    building::Building* home = nullptr;
    Builder* builder = nullptr;
};

TEST(BuilderTest, AChangedShiftRunsOneShareOut) {
    BuilderScene scene;
    ASSERT_NE(scene.builder, nullptr);
    Builder& builder = *scene.builder;
    builder.Update();
    // The first update after hiring must not count as a change of shift.
    EXPECT_EQ(scene.world.roll.assignment_runs, 0);
    builder.SetShift(builder.start_time + 3, builder.end_time);
    builder.Update();
    builder.Update();
    // The first update sees the new start time, runs the share-out and stores that time in
    // last_start_time. The second finds them equal, so the count stays at 1.
    EXPECT_EQ(scene.world.roll.assignment_runs, 1);
    EXPECT_EQ(builder.last_start_time, builder.start_time);
}

TEST(BuilderTest, ADeclinedOrderReportsTheFullQuotaOnce) {
    BuilderScene scene;
    ASSERT_NE(scene.builder, nullptr);
    Builder& builder = *scene.builder;
    // A happy builder: nothing is reported while a report is required, nor
    // before a bit clears.
    builder.happiness = 1.0f;
    builder.Update();
    // Bits 0x2 and 0x4 are both set, which means that neither report is due; a cleared bit is what
    // asks for one.
    EXPECT_EQ(builder.feedback_status, 6u);
    builder.required_feedback = 0;
    builder.Update();
    EXPECT_TRUE(scene.FeedbackKeys().empty());
    // From here the fake roll turns down every assignment. DirectToObject still returns true, and
    // the refusal shows only in the cleared bit 0x4.
    scene.world.roll.assign_answer = -1;
    ASSERT_TRUE(builder.DirectToObject(scene.home->id));
    EXPECT_EQ(builder.feedback_status & 0x4u, 0u);
    builder.Update();
    builder.Update();
    // Two updates give a single report, because the first one sets the bit again.
    EXPECT_EQ(scene.FeedbackKeys(), std::vector<std::string>{"FEEDBACK_BUILDER_FULL_QUOTA"});
    EXPECT_EQ(builder.feedback_status & 0x6u, 0x6u);
    EXPECT_EQ(builder.current_feedback, 0x4u);
    ASSERT_EQ(scene.world.gui.buttons.size(), 1u);
    EXPECT_EQ(scene.world.gui.buttons[0], (std::pair<std::string, std::int32_t>{"BuilderIcon", 0}));
    // Both bits clear at once: two reports in one update, full quota first.
    builder.feedback_status &= ~0x6u;
    builder.Update();
    const std::vector<std::string> keys = scene.FeedbackKeys();
    // The list still holds the report from before, so the two new ones are at 1 and 2.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1], "FEEDBACK_BUILDER_FULL_QUOTA");
    EXPECT_EQ(keys[2], "FEEDBACK_BUILDER_WOKEN_UP");
}

// The place on the roll is given back from states 97, 100 and 103, but not from 95 and 96, where
// the builder is resting or on its way home. It goes to the leaving state either way, unless
// message 44 comes from a building that is not its home.
TEST(BuilderTest, SackAndLostHomeFreeThePlaceOnlyWhileWorking) {
    struct Case {
        const char* what;
        std::uint32_t state;
        bool sack;               // else message 44
        bool from_home;          // the sender of 44
        bool freed;              // the roll frees the builder's place
        std::uint32_t after;     // the state afterwards
    };
    const Case cases[] = {
        {"sacked while demolishing", 100, true, true, true, kLeavingState},
        {"sacked while resting", 95, true, true, false, kLeavingState},
        {"sacked while idle at a site", 103, true, true, true, kLeavingState},
        {"home gone while idle at a site", 103, false, true, true, kLeavingState},
        {"home gone while going to build", 97, false, true, true, kLeavingState},
        {"home gone while heading home", 96, false, true, false, kLeavingState},
        {"another building lets go", 99, false, false, false, 99},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the list of freed builders from carrying over to the
        // next.
        BuilderScene scene;
        ASSERT_NE(scene.builder, nullptr);
        Builder& builder = *scene.builder;
        builder.SetState(c.state);
        if (c.sack) {
            builder.Sack();
            EXPECT_EQ(builder.sacked, 1) << c.what;
        } else {
            // An id 1000 above the home's stands for some other building; message 44 from it must
            // change nothing.
            builder.ReceiveMessage(scene.From(c.from_home ? scene.home->id : scene.home->id + 1000, 44));
        }
        // Comparing the whole list also catches a place that is freed twice.
        EXPECT_EQ(scene.world.roll.freed, c.freed ? std::vector<std::int32_t>{builder.id} : std::vector<std::int32_t>{})
            << c.what;
        EXPECT_EQ(builder.state, c.after) << c.what;
    }
}

TEST(BuilderTest, TheSiteOrdersSetTheDestination) {
    BuilderScene scene;
    ASSERT_NE(scene.builder, nullptr);
    Builder& builder = *scene.builder;
    // Messages 40 and 46 both carry the site's id in data, and the later order replaces the
    // earlier destination.
    builder.ReceiveMessage(scene.From(builder.id, 40, 77));
    EXPECT_EQ(builder.destination_object, 77);
    builder.ReceiveMessage(scene.From(builder.id, 46, 78));
    EXPECT_EQ(builder.destination_object, 78);
    builder.SetState(95);
    // The entry step for state 96 is called directly and replaces site 78 with the builder's home.
    builder.OnEnterState(96);
    EXPECT_EQ(builder.destination_object, scene.home->id);
    builder.OnEnterState(1);
    // Entering state 1 puts the builder on the roll. The exact match also shows that nothing
    // before this step had added it.
    EXPECT_EQ(scene.world.roll.added, std::vector<std::int32_t>{builder.id});
}

}  // namespace
}  // namespace tdm::staff
