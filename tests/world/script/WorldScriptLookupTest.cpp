// A test's jump to a named state of the running world script, against the
// recording world.
#include <gtest/gtest.h>

#include <string>

#include "object/Message.h"
#include "world/fakes/FakeWorldScriptWorld.h"
#include "world/script/WorldScript.h"

namespace tdm::world {
namespace {

// The lookup answers -2 without a script and -3 without states before it compares any name, so a
// caller can tell these apart from an unknown name, which is -1. A hit returns the index and also
// posts it as the data of a change-state message.
TEST(WorldScriptLookup, FindsTheStateByItsExactNameAndPostsTheChange) {
    fakes::FakeWorldScriptWorld world;
    WorldScript program;
    ResetWorldScriptProgram(program);
    EXPECT_EQ(WorldScript::LookupName(world, "STATE_A"), -2) << "no script";
    world.program = &program;
    EXPECT_EQ(WorldScript::LookupName(world, "STATE_A"), -3) << "no states yet";
    program.state_count = 3;
    program.names[0] = "STATE_WORLD_STARTUP";
    program.names[1] = "STATE_A";
    program.names[2] = "STATE_B";
    // With a count of 3 the search covers indices 0 to 2, so this entry has to come back as -1
    // although its bytes match.
    program.names[3] = "STATE_HIDDEN";  // past the state count
    EXPECT_TRUE(world.posted.empty());
    const struct {
        const char* name;
        std::int32_t index;
    } cases[] = {
        {"STATE_B", 2}, {"STATE_A", 1}, {"STATE_WORLD_STARTUP", 0},
        {"state_a", -1}, {"STATE_A ", -1}, {"STATE_HIDDEN", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the size of 1 below counts this lookup's post alone.
        world.posted.clear();
        EXPECT_EQ(WorldScript::LookupName(world, c.name), c.index) << c.name;
        if (c.index < 0) {
            EXPECT_TRUE(world.posted.empty()) << "nothing posted for " << c.name;
            continue;
        }
        ASSERT_EQ(world.posted.size(), 1u) << c.name;
        const object::Message& message = world.posted[0].message;
        EXPECT_FALSE(world.posted[0].delayed);
        EXPECT_EQ(message.sender, object::kWorldId);
        EXPECT_EQ(message.receiver, object::kWorldId);
        EXPECT_EQ(message.type, object::kChangeState);
        EXPECT_EQ(message.data, c.index);
    }
}

}  // namespace
}  // namespace tdm::world
