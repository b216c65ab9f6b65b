// The test screens of the GUI pack drawn offscreen (the renderer at 800 x
// 600, 640 x 480 for the panel screen's small form) with the pack's sprite
// bank, texts and fonts: each must equal its picture in tests/golden/gui/
// (ImageMagick's compare -metric AE gives 0). The frame types 1-7 of the
// main items, which controls build in code, make one more picture. Then the
// bars' colours and redraws and the screen pictures' loading.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "render/ImageMagick.h"
#include "ui/UiTestSupport.h"
#include "ui/containers/GuiDialog.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/script/GuiScriptState.h"
#include "ui/widgets/GuiBar.h"
#include "ui/widgets/GuiTga.h"

namespace tdm::ui {
namespace {

namespace fs = std::filesystem;

// Opens every dialog of the script in order as the GUI manager does (its
// corner to its defines, shown, drawn), then the main panel.
void DrawScript(test::ScreenWorld& world, const std::string& file) {
    GuiScriptState state;
    state.manager = &world.host;
    ParseScript(state, test::ScreenWorld::LayoutText(file));
    for (GuiDialog* dialog : state.dialogs) {
        dialog->SetParentOrigin(dialog->rect.left, dialog->rect.top);
        dialog->SetVisible(true);
        dialog->Draw();
    }
    if (world.host.main_panel) {
        world.host.main_panel->SetVisible(true);
        world.host.main_panel->Invalidate();
        world.host.main_panel->Draw();
    }
}

void DrawFrames() {
    std::vector<std::unique_ptr<GuiMainItem>> items;
    const auto item = [&](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::int32_t type,
                          std::int32_t param = 0) {
        items.push_back(std::make_unique<GuiMainItem>(l, t, r, b, type));
        items.back()->frameParam = param;
        items.back()->Draw();
    };
    item(20, 20, 200, 36, 1, 0);
    item(220, 20, 400, 36, 1, 1);
    item(420, 20, 600, 36, 1, 2);
    item(20, 60, 200, 140, 2);
    item(220, 60, 400, 140, 3);
    item(420, 60, 600, 140, 7);
    item(20, 160, 34, 400, 4);
    item(60, 160, 72, 300, 5);
    item(80, 160, 92, 170, 5);
    item(120, 160, 400, 163, 6);
    item(120, 200, 400, 260, 0);
    item(120, 280, 400, 340, 9);
}

void ExpectGolden(const test::ScreenWorld& world, const std::string& name) {
    const fs::path drawn = fs::path(TDM_GUI_PICTURES) / (name + ".png");
    fs::create_directories(drawn.parent_path());
    ASSERT_TRUE(world.WritePicture(drawn));
    test::ExpectGoldenPicture(drawn, name);
}

struct Screen {
    const char* name;
    const char* file;  // null: the main-item frames
    std::int32_t width, height;
};

class ScreensTest : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreensTest, DrawnScreenEqualsItsGoldenPicture) {
    const Screen& screen = GetParam();
    test::ScreenWorld world(screen.width, screen.height);
    test::VariableObject owner;
    world.host.owner = &owner;
    if (screen.file != nullptr) {
        DrawScript(world, screen.file);
    } else {
        DrawFrames();
    }
    ExpectGolden(world, screen.name);
}

INSTANTIATE_TEST_SUITE_P(GuiScreens, ScreensTest,
                         ::testing::Values(Screen{"leaves", "test_leaves.gui", 800, 600},
                                           Screen{"dialogs", "test_dialogs.gui", 800, 600},
                                           Screen{"define", "test_define.gui", 800, 600},
                                           Screen{"panels", "test_panels.gui", 800, 600},
                                           Screen{"panels_640", "test_panels.gui", 640, 480},
                                           Screen{"frames", nullptr, 800, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

class LeafDrawTest : public ::testing::Test {
protected:
    std::uint16_t At(std::int32_t x, std::int32_t y) const {
        return static_cast<std::uint16_t>(world_.renderer->worldBuffer[static_cast<std::size_t>(y) * 800 + x]);
    }

    test::ScreenWorld world_{800, 600};
    test::VariableObject owner_;
};

TEST_F(LeafDrawTest, BarsFillTheirShareInTheModesColourAndRedrawOnlyOnChange) {
    world_.host.owner = &owner_;
    GuiBar bar({10, 10, 110, 20}, 0.0f, 100.0f, "MONEY", 1);
    const std::uint16_t empty = world_.renderer->PackRgb(220, 232, 255);
    struct Case {
        const char16_t* value;
        std::int32_t filled;
        std::uint16_t colour;
    };
    for (const Case& c : {Case{u"50", 50, world_.renderer->PackRgb(255, 200, 0)},
                          Case{u"0", 2, world_.renderer->PackRgb(255, 0, 0)},
                          Case{u"150", 100, world_.renderer->PackRgb(0, 200, 0)},
                          Case{u"not a number", 2, world_.renderer->PackRgb(255, 0, 0)}}) {
        owner_.value = c.value;
        bar.Invalidate();
        bar.Draw();
        EXPECT_EQ(At(10, 15), c.colour);
        EXPECT_EQ(At(10 + c.filled - 1, 19), c.colour);
        if (c.filled < 100) {
            EXPECT_EQ(At(10 + c.filled, 10), empty);
        }
    }
    EXPECT_EQ(owner_.asked.back(), "MONEY");
    // Unchanged and not invalidated: nothing is drawn.
    world_.renderer->worldBuffer[15 * 800 + 10] = 0;
    bar.Draw();
    EXPECT_EQ(At(10, 15), 0);
    world_.host.owner = nullptr;
    bar.Invalidate();
    bar.Draw();
    EXPECT_FALSE(bar.dirty);
    EXPECT_EQ(At(10, 15), 0);
}

// A share that is not a number (the text "nan", or a bar whose ends are
// equal) fills the least a bar fills, two pixels, and the rest is empty.
TEST_F(LeafDrawTest, BarsWithoutANumberShareFillTwoPixels) {
    world_.host.owner = &owner_;
    const std::uint16_t empty = world_.renderer->PackRgb(220, 232, 255);
    const std::uint16_t fill = world_.renderer->PackRgb(0, 200, 0);  // mode 1 past its middle
    struct Case {
        const char16_t* value;
        float low;
        float high;
    };
    for (const Case& c : {Case{u"nan", 0.0f, 100.0f}, Case{u"-nan", 0.0f, 100.0f}, Case{u"50", 50.0f, 50.0f},
                          Case{u"7", 5.0f, 5.0f}}) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.value)) + " " + std::to_string(c.low));
        GuiBar bar({10, 10, 110, 20}, c.low, c.high, "MONEY", 1);
        owner_.value = c.value;
        bar.Draw();
        EXPECT_EQ(At(10, 15), fill);
        EXPECT_EQ(At(11, 19), fill);
        EXPECT_EQ(At(12, 10), empty);
        EXPECT_EQ(At(109, 19), empty);
    }
    world_.host.owner = nullptr;
}

TEST_F(LeafDrawTest, AScreenPictureIsLoadedOnceWhileShownAndFreedWhenHidden) {
    GuiTga tga({0, 0, 10, 10}, "title.tga");
    tga.Draw();
    EXPECT_EQ(At(5, 5), 0);
    tga.SetVisible(true);
    const render::Image* first = tga.image.get();
    ASSERT_NE(first, nullptr);
    tga.SetVisible(true);
    EXPECT_EQ(tga.image.get(), first);
    tga.Draw();
    EXPECT_NE(At(799, 599), 0);
    tga.SetVisible(false);
    EXPECT_EQ(tga.image, nullptr);
}

}  // namespace
}  // namespace tdm::ui
