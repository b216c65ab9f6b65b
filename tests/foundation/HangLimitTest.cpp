// The hang-limit scope over the process-wide hook.
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/HangLimit.h"
#include "foundation/fakes/RecordingHangLimit.h"

namespace tdm::foundation {
namespace {

using testing::RecordingHangLimit;
using Calls = std::vector<std::uint32_t>;

TEST(HangLimitScopeTest, RaisesForItsLifeAndRestoresInReverseOrder) {
    RecordingHangLimit hook(20000);
    {
        HangLimitScope outer;
        EXPECT_EQ(outer.previous(), 20000u);
        EXPECT_EQ(hook.Current(), kLongOperationHangLimitMs);
        {
            HangLimitScope inner(true, 500);
            EXPECT_EQ(inner.previous(), kLongOperationHangLimitMs);
            EXPECT_EQ(hook.Current(), 500u);
        }
        EXPECT_EQ(hook.Current(), kLongOperationHangLimitMs);
    }
    EXPECT_EQ(hook.Current(), 20000u);
    // Each scope calls the hook twice, on entry with its own limit and on exit with the one it
    // found. Nested, that gives 120000 and 500 going in, then 120000 and 20000 coming out.
    EXPECT_EQ(hook.Calls(), (Calls{120000, 500, 120000, 20000}));
}

TEST(HangLimitScopeTest, RestoresWhenAnErrorLeavesTheScope) {
    RecordingHangLimit hook(7);
    EXPECT_THROW(
        {
            HangLimitScope scope;
            throw std::runtime_error("out");
        },
        std::runtime_error);
    // Unwinding destroys the scope before the exception is caught, so the 7 is already recorded
    // here.
    EXPECT_EQ(hook.Calls(), (Calls{120000, 7}));
    EXPECT_EQ(hook.Current(), 7u);
}

TEST(HangLimitScopeTest, DoesNothingWithoutAHookOrWhenNotRaising) {
    // The hook is shared by the whole process, so its value is kept and put back by hand.
    const HangLimitFunction saved = HangLimitHook;
    HangLimitHook = nullptr;
    {
        HangLimitScope scope;
        EXPECT_EQ(scope.previous(), 0u);
    }
    HangLimitHook = saved;

    RecordingHangLimit hook(9);
    {
        HangLimitScope scope(false);
        // previous() gives 0 although the hook holds 9, and leaving the scope makes no call
        // either.
        EXPECT_EQ(scope.previous(), 0u);
    }
    EXPECT_TRUE(hook.Calls().empty());
    EXPECT_EQ(hook.Current(), 9u);
}

}  // namespace
}  // namespace tdm::foundation
