#include "platform/SdlMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "foundation/LaunchOptions.h"
#include "foundation/MessageBox.h"

namespace tdm::platform {
namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }
    void Set(const char* value) const {
        if (value != nullptr) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// SDL's video is never started here, so availability comes from the run mode
// and the environment.
class SdlMessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override {
        foundation::GetLaunchOptions().Headless = false;
        foundation::SetMessageBoxesHidden(false);
        foundation::SetMessageBoxBackend(nullptr);
    }
    ScopedVariable display_{"DISPLAY", nullptr};
    ScopedVariable wayland_{"WAYLAND_DISPLAY", nullptr};
};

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
        display_.Set(c.display);
        wayland_.Set(c.wayland);
        foundation::GetLaunchOptions().Headless = c.headless;
        EXPECT_EQ(MessageBoxDisplayAvailable(), c.available)
            << (c.display ? c.display : "-") << ' ' << (c.wayland ? c.wayland : "-") << ' ' << c.headless;
    }
}

TEST_F(SdlMessageBoxTest, WithoutADisplayTheTextGoesToStandardErrorAndHiddenModeShowsNothing) {
    InstallSdlMessageBoxes();
    ::testing::internal::CaptureStderr();
    foundation::ShowMessageBox(nullptr, "Unable to start the sprite renderer.", "Tidemoor", false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Tidemoor: Unable to start the sprite renderer.\n");

    // Even with a display named, a headless run never waits on a box.
    display_.Set(":0");
    foundation::GetLaunchOptions().Headless = true;
    ::testing::internal::CaptureStderr();
    foundation::ShowErrorMessageBox(nullptr, "no renderer", "Tidemoor error");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Tidemoor error: no renderer\n");

    foundation::SetMessageBoxesHidden(true);
    ::testing::internal::CaptureStderr();
    foundation::ShowMessageBox(nullptr, "hidden", "Tidemoor", true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace tdm::platform
