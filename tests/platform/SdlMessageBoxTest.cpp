/*
 * Checks when a message box can be shown and where its text goes when it cannot. Launch options,
 * the hidden flag and the installed backend are global to the process, so the fixture resets them
 * after each test and clears both display variables before it.
 */
#include "platform/SdlMessageBox.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/LaunchOptions.h"
#include "foundation/MessageBox.h"
#include "support/TestSupport.h"

namespace tdm::platform {
namespace {

// Sets `variable` to `value`, or unsets it when `value` is null.
void SetOrUnset(test::ScopedEnv& variable, const char* value) {
    // Null and "" are different cases: "" leaves the variable present but empty.
    if (value != nullptr) {
        variable.Set(value);
    } else {
        variable.Unset();
    }
}

// SDL's video is never started here, so availability comes from the run mode
// and the environment.
class SdlMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_.Unset();
        wayland_.Unset();
    }
    void TearDown() override {
        foundation::GetLaunchOptions().Headless = false;
        foundation::SetMessageBoxesHidden(false);
        foundation::SetMessageBoxBackend(nullptr);
    }
    test::ScopedEnv display_{"DISPLAY"};
    test::ScopedEnv wayland_{"WAYLAND_DISPLAY"};
};

// One named display of either kind is enough, an empty name counts as none, and a headless run
// overrides both.
TEST_F(SdlMessageBoxTest, DisplayIsAvailableOnlyWhenNamedAndNotHeadless) {
    const struct {
        const char* display;
        const char* wayland;
        bool headless;
        bool available;
    } cases[] = {
        {nullptr, nullptr, false, false}, {"", "", false, false},     {":0", nullptr, false, true},
        {nullptr, "wayland-0", false, true}, {":0", "wayland-0", true, false},
    };
    for (const auto& c : cases) {
        SetOrUnset(display_, c.display);
        SetOrUnset(wayland_, c.wayland);
        foundation::GetLaunchOptions().Headless = c.headless;
        EXPECT_EQ(MessageBoxDisplayAvailable(), c.available)
            << (c.display ? c.display : "-") << ' ' << (c.wayland ? c.wayland : "-") << ' ' << c.headless;
    }
}

TEST_F(SdlMessageBoxTest, WithoutADisplayTheTextGoesToStandardErrorAndHiddenModeShowsNothing) {
    InstallSdlMessageBoxes();
    ::testing::internal::CaptureStderr();
    // The fallback is a single line of title, colon, text and newline.
    foundation::ShowMessageBox(nullptr, "Unable to start the sprite renderer.", "Tidemoor", false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Tidemoor: Unable to start the sprite renderer.\n");

    // Even with a display named, a headless run never waits on a box.
    display_.Set(":0");
    foundation::GetLaunchOptions().Headless = true;
    ::testing::internal::CaptureStderr();
    // The error variant takes the same path to standard error.
    foundation::ShowErrorMessageBox(nullptr, "no renderer", "Tidemoor error");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Tidemoor error: no renderer\n");

    // Hiding goes further than a headless run: even the line on standard error is dropped. The
    // flag is set last because it would silence the checks above.
    foundation::SetMessageBoxesHidden(true);
    ::testing::internal::CaptureStderr();
    foundation::ShowMessageBox(nullptr, "hidden", "Tidemoor", true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace tdm::platform
