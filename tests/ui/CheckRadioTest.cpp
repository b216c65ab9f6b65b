// Check boxes and radio groups on the GUI pack's sprites: hits on opaque
// pixels only, the values they show and write (game variables without an
// owner, gameplay commands with one), and the layout keywords that build them.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteScene.h"
#include "ui/UiTestSupport.h"
#include "ui/controls/GuiCheckBox.h"
#include "ui/controls/GuiRadioGroup.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/script/GuiScriptState.h"

namespace tdm::ui {
namespace {

// ui_icons (24 x 24, 4 frames) has a diagonal pattern of clear pixels that
// moves with the frame: (1, 2) from the corner is opaque in frames 0 and 1,
// (2, 4) clear in frame 0.
constexpr std::int32_t kLeft = 100;
constexpr std::int32_t kTop = 50;
constexpr std::int32_t kOpaqueX = kLeft + 1;
constexpr std::int32_t kOpaqueY = kTop + 2;

// Installs a sprite scene for the duration of one test and links the fake core and sound to the
// world's host. The previous scene is read in the initialiser list, before the constructor body
// replaces it. The destructor body puts it back while scene_ still exists, since members are
// destroyed after the body.
class CheckRadioTest : public ::testing::Test {
protected:
    CheckRadioTest() : previous_scene_(render::GetSpriteScene()) {
        render::SetSpriteScene(&scene_);
        world_.host.core = &core_;
        world_.host.sound = &sound_;
    }
    ~CheckRadioTest() override { render::SetSpriteScene(previous_scene_); }

    std::size_t Clicks() const {
        std::size_t n = 0;
        for (const std::string& call : sound_.calls) {
            // Matches the full call text and counts from the start of the test, so a later check
            // for the same total proves that no further click sounded.
            n += call == "sample ButtonClick 1.0" ? 1 : 0;
        }
        return n;
    }

    test::ScreenWorld world_;
    render::MapSpriteScene scene_;
    render::SpriteScene* previous_scene_;
    fakes::FakeGuiGameCore core_;
    fakes::FakeGuiSound sound_;
};

TEST_F(CheckRadioTest, ACheckBoxClickWritesTheOppositeOfWhatItShows) {
    GuiCheckBox box({kLeft, kTop, kLeft + 30, kTop + 30}, "ui_icons", "SEA_EFFECTS");
    box.SetVisible(true);
    struct Case {
        const char16_t* variable;
        std::int32_t shown;
        std::int32_t written;
    };
    // The text counts as on when it starts with a number other than 0: "7" and "-3" show 1, while
    // "" and "x1" read as 0. The click writes 1 minus what is shown, so 7 becomes 0.
    const Case cases[] = {{u"0", 0, 1}, {u"1", 1, 0}, {u"7", 1, 0}, {u"-3", 1, 0}, {u"", 0, 1}, {u"x1", 0, 1}};
    for (const Case& c : cases) {
        core_.variables["SEA_EFFECTS"] = c.variable;
        core_.written.clear();
        // The tick copies the variable into the box; without it the click would start from the
        // value the previous case left.
        box.Tick(0.02f);
        EXPECT_EQ(box.value, c.shown);
        EXPECT_TRUE(box.MouseEvent(kOpaqueX, kOpaqueY, kPointerPressed));
        // The box flips its own value with the click and does not wait for the variable to change.
        EXPECT_EQ(box.value, c.written);
        EXPECT_TRUE(box.dirty);
        EXPECT_EQ(core_.written, (std::vector<std::pair<std::string, std::int32_t>>{{"SEA_EFFECTS", c.written}}));
        box.Draw();
        EXPECT_FALSE(box.dirty);
    }
    core_.written.clear();
    // The loop leaves `box` at 1, written for "x1". A new box starts without that value, and (2,
    // 4) is a clear pixel of frame 0.
    GuiCheckBox clear({kLeft, kTop, kLeft + 30, kTop + 30}, "ui_icons", "SEA_EFFECTS");
    EXPECT_FALSE(clear.MouseEvent(kLeft + 2, kTop + 4, kPointerPressed)) << "a transparent pixel misses";
    EXPECT_FALSE(clear.MouseEvent(kOpaqueX, kOpaqueY, kPointerHeld)) << "only a press clicks";
    EXPECT_TRUE(core_.written.empty());
}

TEST_F(CheckRadioTest, ACheckBoxOfADialogObjectQueuesItsControlCommand) {
    test::VariableObject owner;
    owner.id = 42;
    owner.value = u"1";
    // With an owner the box reads the owner's value instead of a game variable. It shows 1 here,
    // so the click asks for 0, and the command carries the owner's id.
    world_.host.owner = &owner;
    GuiCheckBox box({kLeft, kTop, kLeft + 30, kTop + 30}, "ui_icons", "CLEANER_LITTER");
    GuiCheckBox unknown({kLeft, kTop, kLeft + 30, kTop + 30}, "ui_icons", "NOT_A_CONTROL");
    box.Tick(0.02f);
    unknown.Tick(0.02f);
    EXPECT_TRUE(box.MouseEvent(kOpaqueX, kOpaqueY, kPointerPressed));
    // The click still counts as handled; only the command is left out.
    EXPECT_TRUE(unknown.MouseEvent(kOpaqueX, kOpaqueY, kPointerPressed));
    ASSERT_EQ(core_.commands.size(), 1u) << "a name that is no object control queues nothing";
    EXPECT_EQ(core_.commands[0], "set-cleaner-litter object=42 value=0");
    EXPECT_TRUE(core_.written.empty());
}

// A group on the variable MODE with three buttons of the option values 1 to 3. They are 30 wide
// and start 40 apart, so button i lies at kLeft + 40 * i. The group gets plain pointers, and
// `buttons` owns the objects; unique_ptr keeps their addresses fixed while the vector grows.
class RadioRig {
public:
    RadioRig() : group({kLeft, kTop, kLeft + 200, kTop + 40}, "MODE", "none") {
        for (std::int32_t i = 0; i < 3; ++i) {
            const std::int32_t left = kLeft + 40 * i;
            buttons.push_back(std::make_unique<GuiRadioButton>(foundation::Rect{left, kTop, left + 30, kTop + 30},
                                                               "ui_icons", i == 0 ? "MM_TITLE" : "None", 0, i + 1));
            group.AddChild(buttons.back().get());
        }
    }
    std::vector<std::int32_t> Flags() const {
        std::vector<std::int32_t> flags;
        for (const auto& button : buttons) {
            flags.push_back(button->flags);
        }
        return flags;
    }
    std::vector<std::int32_t> Frames() const {
        std::vector<std::int32_t> frames;
        for (const auto& button : buttons) {
            frames.push_back(button->FrameToDraw());
        }
        return frames;
    }

    GuiRadioGroup group;
    std::vector<std::unique_ptr<GuiRadioButton>> buttons;
};

TEST_F(CheckRadioTest, TheGroupSelectsTheButtonOfTheValueAndDisablesUnavailableOnes) {
    struct Case {
        const char* what;
        const char16_t* value;
        const char16_t* status[3];
        std::vector<std::int32_t> flags;
        std::vector<std::int32_t> frames;
    };
    // Flag 4 marks the selected button and 2 the others; an unavailable one gets 16 on top, giving
    // 20 or 18. The frames are 0 and 2 for available buttons, unselected and selected, and 3 and 4
    // for unavailable ones. Any status other than 0 means available, as "5" shows, and an
    // unavailable button can still be the selected one.
    const Case cases[] = {
        {"value 2", u"2", {u"1", u"1", u"1"}, {2, 4, 2}, {0, 2, 0}},
        {"no button of the value", u"9", {u"1", u"1", u"1"}, {2, 2, 2}, {0, 0, 0}},
        {"unavailable ones", u"2", {u"0", u"0", u"5"}, {18, 20, 2}, {3, 4, 0}},
        {"an unwritten status reads 0", u"3", {u"1", u"1", nullptr}, {2, 2, 20}, {0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RadioRig rig;
        // Without this the last case, which leaves MODE_STATUS_3 out, would still find the "5" of
        // the case before it.
        core_.variables.clear();
        core_.variables["MODE"] = c.value;
        for (int i = 0; i < 3; ++i) {
            if (c.status[i] != nullptr) {
                core_.variables["MODE_STATUS_" + std::to_string(i + 1)] = c.status[i];
            }
        }
        rig.group.Tick(0.02f);
        EXPECT_EQ(rig.Flags(), c.flags);
        EXPECT_EQ(rig.Frames(), c.frames);
    }
}

TEST_F(CheckRadioTest, AClickNeedsATickOverTheButtonAndTheGroupWritesItsValue) {
    RadioRig rig;
    core_.variables = {{"MODE", u"1"}, {"MODE_STATUS_1", u"1"}, {"MODE_STATUS_2", u"1"}, {"MODE_STATUS_3", u"1"}};
    rig.group.Tick(0.02f);
    const std::int32_t x = kOpaqueX + 40;  // the second button
    // The refused press still tells the button that the pointer is over it. The next tick turns
    // that into the highlight, and only then does a press count.
    EXPECT_FALSE(rig.group.MouseEvent(x, kOpaqueY, kPointerPressed)) << "not highlighted by a tick yet";
    rig.group.Tick(0.02f);
    EXPECT_EQ(rig.buttons[1]->flags & kRadioHighlighted, kRadioHighlighted);
    EXPECT_TRUE(rig.group.MouseEvent(x, kOpaqueY, kPointerPressed));
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_TRUE(core_.written.empty()) << "the click only marks the button";
    // The write happens in the group's tick, which finds the marked button and stores its option
    // value, 2.
    rig.group.Tick(0.02f);
    EXPECT_EQ(core_.written, (std::vector<std::pair<std::string, std::int32_t>>{{"MODE", 2}}));
    EXPECT_EQ(rig.Flags()[0], kRadioSelected) << "the old button stays selected until the value comes back";
    // Set by hand in place of the game. The selection follows the variable and not the click, so
    // it moves at the next tick.
    core_.variables["MODE"] = u"2";
    rig.group.Tick(0.02f);
    EXPECT_EQ(rig.Flags(), (std::vector<std::int32_t>{2, 4, 2}));
    core_.written.clear();
    EXPECT_FALSE(rig.group.MouseEvent(x, kOpaqueY, kPointerPressed)) << "the selected button ignores the mouse";
    // kLeft + 80 is the third button, which is unselected and shows frame 0, where (2, 4) is
    // clear.
    EXPECT_FALSE(rig.group.MouseEvent(kLeft + 2 + 80, kTop + 4, kPointerPressed)) << "a transparent pixel";
    rig.group.Tick(0.02f);
    EXPECT_TRUE(core_.written.empty());
    EXPECT_EQ(Clicks(), 1u);
}

TEST_F(CheckRadioTest, HidingAGroupLeavesItsButtonsAndMovesCarryThem) {
    RadioRig rig;
    for (auto& button : rig.buttons) {
        button->SetVisible(true);
    }
    rig.group.SetVisible(true);
    rig.group.SetVisible(false);
    // Visibility is not passed on to the buttons, whereas the move and the invalidation below are.
    EXPECT_TRUE(rig.buttons[0]->visible);
    rig.group.MoveBy(5, 7);
    EXPECT_EQ(rig.group.rect.left, kLeft + 5);
    EXPECT_EQ(rig.buttons[2]->rect.left, kLeft + 80 + 5);
    EXPECT_EQ(rig.buttons[2]->rect.top, kTop + 7);
    // Cleared first, as a button that was already dirty would prove nothing about Invalidate.
    rig.buttons[1]->dirty = false;
    rig.group.Invalidate();
    EXPECT_TRUE(rig.buttons[1]->dirty);
}

TEST_F(CheckRadioTest, LayoutKeywordsBuildCheckBoxesAndGroupsWithTheirButtons) {
    GuiScriptState state;
    state.manager = &world_.host;
    ParseScript(state,
                "DialogItem d(0,0,400,300,NONE,1,0)\r\n{\r\n"
                "CheckBox(10,10,34,34,ui_icons,SEA_EFFECTS,TIP_LOGO)\r\n"
                "RadioGroup(10,50,300,90,PLAYLIST,none)\r\n{\r\n"
                "RadioButton(0,0,24,24,ui_icons,0,0,MM_TITLE)\r\n"
                "RadioButton(40,0,64,24,ui_icons,1,1,None,TIP_LOGO)\r\n"
                "}\r\n}\r\n");
    std::vector<std::string> classes;
    for (const auto& widget : state.widgets) {
        classes.emplace_back(widget->ClassName());
    }
    // The widgets are listed in script order, with each container ahead of its contents. This
    // check has to be fatal: the static_casts and fixed indexes below rely on these classes at
    // these places.
    ASSERT_EQ(classes, (std::vector<std::string>{"GuiDialog", "GuiCheckBox", "GuiRadioGroup", "GuiRadioButton",
                                                 "GuiRadioButton"}));
    const auto& box = static_cast<const GuiCheckBox&>(*state.widgets[1]);
    EXPECT_EQ(box.variableName, "SEA_EFFECTS");
    EXPECT_EQ(box.tooltipKey.value_or(""), "TIP_LOGO");
    EXPECT_EQ(box.dialogNumber, 1);
    const auto& group = static_cast<const GuiRadioGroup&>(*state.widgets[2]);
    EXPECT_EQ(group.variableName, "PLAYLIST");
    // The image name "none" leaves the group without a sprite; its buttons bring their own.
    EXPECT_EQ(group.sprite, nullptr);
    ASSERT_EQ(group.buttons.size(), 2u);
    EXPECT_EQ(group.buttons[1]->optionValue, 1);
    EXPECT_EQ(group.buttons[1]->font, 1);
    // "None" as a label gives no key at all, not a key of that name.
    EXPECT_FALSE(group.buttons[1]->labelKey.has_value());
    EXPECT_EQ(group.buttons[0]->labelKey.value_or(""), "MM_TITLE");
    EXPECT_EQ(group.buttons[1]->dialogNumber, 0) << "radio buttons keep dialog number 0";
    EXPECT_EQ(group.buttons[1]->tooltipKey.value_or(""), "TIP_LOGO");
}

}  // namespace
}  // namespace tdm::ui
