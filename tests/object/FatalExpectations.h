// Death-test helpers of the object core's tests: run a body in a child
// process whose log goes to a scratch file, and check that it ended through
// FatalError with the exit code 5 and the exact message, or through
// FatalInvariant with a check name and message.
#pragma once

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/FatalInvariant.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "support/TestSupport.h"

namespace tdm::object::testing {

class FatalLog {
public:
    // Expects `body` to end the process through FatalError("%s", message).
    void ExpectFatal(const std::function<void()>& body, const std::string& message) {
        const std::filesystem::path log = scratch_.path() / "tidemoor.log";
        std::filesystem::remove(log);
        EXPECT_EXIT(
            {
                foundation::CloseLogFile();
                foundation::OpenLogFile(log);
                foundation::GetLaunchOptions().Headless = false;
                body();
            },
            ::testing::ExitedWithCode(5), "");
        EXPECT_THAT(test::ReadFileBytes(log), ::testing::HasSubstr("FatalError: " + message + "\n")) << message;
    }

    // Expects `body` to stop at FatalInvariant(check, message).
    static void ExpectInvariant(const std::function<void()>& body, const std::string& check, const std::string& message) {
        EXPECT_EXIT(
            {
                foundation::SetAddressSymbolizer({nullptr, &Report});
                body();
            },
            ::testing::KilledBySignal(SIGABRT), "invariant " + check + ": " + message);
    }

private:
    static void Report(const char* check, const char* message) {
        std::fprintf(stderr, "invariant %s: %s\n", check, message);
    }

    test::ScratchDirectory scratch_{"object-fatal"};
};

}  // namespace tdm::object::testing
