/*
 * Checks in child processes, which EXPECT_EXIT starts, that registered functions run in reverse
 * order on std::exit and not at all on std::_Exit, judged by the exit code and the text on stderr.
 */
#include "platform/ExitList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace tdm::platform {
namespace {

void First() { std::fputs("first\n", stderr); }
void Second() { std::fputs("second\n", stderr); }
void Third() { std::fputs("third\n", stderr); }

TEST(ExitListTest, TheListRunsLastRegisteredFirstAtExit) {
    EXPECT_EXIT(
        {
            if (RegisterExitFunction(&First) != &First) {
                // Differs from the expected code 0, so a refused registration fails the test.
                std::_Exit(3);
            }
            RegisterExitFunction(&Second);
            RegisterExitFunction(&Third);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^third\nsecond\nfirst\n$");
}

TEST(ExitListTest, AnImmediateEndRunsNothing) {
    EXPECT_EXIT(
        {
            RegisterExitFunction(&First);
            std::_Exit(2);
        },
        ::testing::ExitedWithCode(2), "^$");
}

}  // namespace
}  // namespace tdm::platform
