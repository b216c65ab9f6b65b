// Every script of the GUI pack's bad/ folder ends the program: the
// formatted errors with exit code 5 and their message (the read position as
// the file offset), the broken invariants with 222 and their check name.
#include <cstdio>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/script/GuiScriptState.h"

namespace tdm::ui {
namespace {

// The platform's stop, with the check on standard error where the death test reads it.
void StopOnStandardError(const char* check, const char* message) {
    std::fprintf(stderr, "invariant %s: %s\n", check, message);
    std::fflush(stderr);
    ::_exit(static_cast<int>(foundation::kInvariantExitCode));
}

void ReadBadScript(const std::string& text) {
    tdm::test::LogToStandardError();
    foundation::SetAddressSymbolizer({nullptr, StopOnStandardError});
    test::ScreenWorld world;
    GuiScriptState state;
    state.manager = &world.host;
    ParseScript(state, text);
    std::fprintf(stderr, "the script was read\n");
    std::exit(0);
}

TEST(ScriptErrorsDeathTest, EveryBadScriptEndsTheProgramWithItsMessageOrCheck) {
    const std::vector<std::string> names = test::BadScriptNames();
    ASSERT_EQ(names.size(), 27u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto [kind, expected] = test::BadScriptExpectation(name);
        const std::string text = test::BadScript(name);
        if (kind == "fatal") {
            EXPECT_EXIT(ReadBadScript(text), ::testing::ExitedWithCode(foundation::kFatalExitCode),
                        tdm::test::LiteralPattern("FatalError: " + expected));
        } else {
            EXPECT_EXIT(ReadBadScript(text),
                        ::testing::ExitedWithCode(static_cast<int>(foundation::kInvariantExitCode & 0xFF)),
                        tdm::test::LiteralPattern("invariant " + expected + ": "));
        }
    }
}

}  // namespace
}  // namespace tdm::ui
