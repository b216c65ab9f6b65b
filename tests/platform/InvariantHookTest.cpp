#include "platform/InvariantHook.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "foundation/FatalInvariant.h"
#include "foundation/Log.h"
#include "platform/LogSink.h"
#include "support/TestSupport.h"

namespace tdm::platform {

// A function of this binary with an exported name, for the symbolizer check.
void InvariantHookTestMarker() {}

namespace {

namespace fs = std::filesystem;
using ::testing::ExitedWithCode;

constexpr const char* kDirVariable = "TDM_INVARIANT_HOOK_TEST_DIR";

// The stop writes through the log's direct output, which a process opens only
// once. So the children are fresh executions of this binary ("threadsafe"
// death tests) that find the parent's directory in the environment.
class InvariantHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* inherited = std::getenv(kDirVariable)) {
            dir_ = inherited;
            return;
        }
        dir_ = fs::path(::testing::TempDir()) / ("tdm-invariant-hook-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::setenv(kDirVariable, dir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv(kDirVariable);
        fs::remove_all(dir_);
    }

    // Start-up as far as the stop needs it: the sink, the log, its exit-list entry, the hooks.
    void StartChild() const {
        InstallLogSink();
        foundation::OpenLogFile(dir_ / "tidemoor.log");
        std::atexit(foundation::LogProcessExit);
        InstallInvariantHooks();
    }

    fs::path dir_;
};

TEST_F(InvariantHookTest, BrokenInvariantStopsWithItsCodeAndLineWithoutTheExitList) {
    constexpr int kSeenByParent = static_cast<int>(foundation::kInvariantExitCode & 0xFF);
    static_assert(kSeenByParent == 222);
    for (const bool from_other_thread : {false, true}) {
        fs::remove(dir_ / "tidemoor.log");
        EXPECT_EXIT(
            {
                StartChild();
                const auto fail = [] {
                    foundation::FatalInvariant("world.script-find-state", "the script has no states");
                };
                if (from_other_thread) {
                    std::thread(fail).join();
                } else {
                    fail();
                }
            },
            ExitedWithCode(kSeenByParent), "");
        const std::string log = test::ReadFileBytes(dir_ / "tidemoor.log");
        EXPECT_NE(log.find("] autotest: FAILED unsupported input reached: world.script-find-state "
                           "(the script has no states)\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("process exit"), std::string::npos) << log;
    }
}

TEST_F(InvariantHookTest, InstalledHooksNameCodeAddressesThroughTheSymbolizer) {
    InstallInvariantHooks();
    const std::string text = foundation::DescribeCodeAddress(reinterpret_cast<const void*>(&InvariantHookTestMarker));
    foundation::SetAddressSymbolizer({});
    EXPECT_NE(text.find("InvariantHookTestMarker"), std::string::npos) << text;
}

}  // namespace
}  // namespace tdm::platform
