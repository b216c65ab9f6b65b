// Buttons: the press, fire, repeat and latch machine against the python3
// copy in control_models.py, the variable bindings, the operations by action
// name and the action table's lookups.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteScene.h"
#include "support/TestScale.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/actions/GuiActionTable.h"
#include "ui/controls/GuiButton.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiHost.h"
#include "ui/fakes/FakeGuiSound.h"

namespace tdm::ui {
namespace {

constexpr foundation::Rect kRect{10, 10, 50, 30};
constexpr std::int32_t kInX = 20;
constexpr std::int32_t kInY = 20;
// Past the right edge (50) of kRect. Moving out changes x alone; y stays at kInY.
constexpr std::int32_t kOutX = 200;

// Joins a fake host, core and sound for one test. The host holds pointers to this object's own
// members, so a Rig has to stay where it was built: the host of a copy would still point at the
// first one's core.
struct Rig {
    Rig() {
        host.core = &core;
        host.sound = &sound;
    }
    // One frame of the GUI manager: the clock, the left and right pass, the
    // tick and the draw.
    void Frame(GuiButton& button, float dt, bool inside, std::int32_t left, std::int32_t right) {
        // The clock moves before the input, and the input comes before the tick. A button that
        // this tick enables has therefore already missed this frame's mouse.
        core.seconds += dt;
        host.Frame(dt);
        const std::int32_t x = inside ? kInX : kOutX;
        button.MouseEvent(x, kInY, left);
        button.RightMouseEvent(x, kInY, right);
        button.Tick(dt);
        button.Draw();
    }
    std::size_t Clicks() const {
        std::size_t n = 0;
        for (const std::string& call : sound.calls) {
            // Compares the whole call text, so another sample or another volume does not count.
            // The total runs from the Rig's start; a caller that wants one frame's clicks takes a
            // difference.
            n += call == "sample ButtonClick 1.0" ? 1 : 0;
        }
        return n;
    }

    fakes::FakeGuiHost host;
    fakes::FakeGuiGameCore core;
    fakes::FakeGuiSound sound;
};

// value() throws for a name the action table lacks, so a misspelt name fails the test instead of
// comparing with a wrong code.
std::uint8_t Code(std::string_view name) { return FindGuiAction(name).value(); }

TEST(ButtonTest, TheMachineAgreesWithItsPythonCopyOnRandomPressesHoldsAndReleases) {
    Rig rig;
    // A fixed seed and plain modulo give the same cases with every standard library, which the
    // distribution classes would not promise. The draws run in sequence, so a run scaled down to
    // 20 cases plays the first 20 of the full 500.
    std::mt19937 random(115);
    const int count = static_cast<int>(tdm::test::ScaledCount(500, 20));
    std::string cases;
    std::vector<std::string> answers;
    const std::uint8_t left_code = Code("ZoomIn");
    const std::uint8_t right_code = Code("ZoomOut");
    for (int c = 0; c < count; ++c) {
        const bool repeat = random() % 2 == 0;
        const bool state_bound = random() % 4 == 0;
        GuiButton button(kRect, "NONE", state_bound ? "BUTSTATENTVAR_GATE" : "None", "ZoomIn", "ZoomOut");
        button.autoRepeat = repeat;
        button.SetVisible(true);
        // The rig serves all cases, so the clock and the gate variable go back to a known start
        // here. Recorded actions and clicks are not cleared and are therefore counted as
        // differences per frame.
        rig.core.seconds = 0.0f;
        rig.core.variables["GATE_STATE"] = u"1";
        // The case's header: the repeat flag, then 2 for a button bound to a state variable or 0
        // for an unbound one, then `|`. The frames follow, separated by `;`.
        std::string line = std::string(repeat ? "1 " : "0 ") + (state_bound ? "2" : "0") + "|";
        std::string answer;
        const int frames = 20 + static_cast<int>(random() % 60);
        std::int32_t left = 0;
        for (int f = 0; f < frames; ++f) {
            char dt_text[32];
            const float dt = static_cast<float>(random() % 120 + 1) / 1000.0f;
            // Nine significant digits bring back the same float when the text is parsed and
            // rounded to single precision: 0.05f is written as 0.0500000007. A shorter text could
            // put the copy on the other side of a time limit.
            std::snprintf(dt_text, sizeof dt_text, "%.9g", static_cast<double>(dt));
            const bool inside = random() % 6 != 0;
            // Mostly the natural order: up, press, held for a while, up.
            switch (random() % 10) {
                case 0: left = 3; break;
                case 1: case 2: left = 0; break;
                // A press (1) comes only from 0 or 3; during a press or hold this draw just holds
                // on. The default branch, 6 draws in 10, keeps a hold at 2 and brings 3 back to 0,
                // so holds last several frames and 1 does not appear twice in a row.
                case 3: left = left == 0 || left == 3 ? 1 : 2; break;
                default: left = left == 1 || left == 2 ? 2 : 0; break;
            }
            const std::int32_t right = random() % 12 == 0 ? 1 : 0;
            std::string op = "-";
            // About 6 frames in 40 carry an operation. It is applied before the frame's mouse and
            // tick, an order the python copy has to follow to agree. S0 and S1 change the variable
            // in unbound cases too, where the header's 0 tells the copy that no state is bound.
            switch (random() % 40) {
                case 0: op = "L1"; button.LatchForAction("ZoomIn", true); break;
                case 1: op = "L0"; button.LatchForAction("ZoomIn", false); break;
                case 2: op = "F1"; button.FlashForAction("ZoomIn", true); break;
                case 3: op = "F0"; button.FlashForAction("ZoomIn", false); break;
                case 4: op = "S0"; rig.core.variables["GATE_STATE"] = u"0"; break;
                case 5: op = "S1"; rig.core.variables["GATE_STATE"] = u"1"; break;
                default: break;
            }
            // One frame as text: seconds, inside, left, right, operation. A 0.05 s press on the
            // button without an operation reads `0.0500000007 1 1 0 -`.
            line += std::string(f == 0 ? "" : ";") + dt_text + " " + (inside ? "1 " : "0 ") +
                    std::to_string(left) + " " + std::to_string(right) + " " + op;
            const std::size_t actions_before = rig.host.actions.size();
            const std::size_t clicks_before = rig.Clicks();
            // The draw's frame is the one of the state after the tick.
            rig.core.seconds += dt;
            // The steps of Rig::Frame are spelled out because the answer needs a look at the
            // button between Tick and Draw.
            rig.host.Frame(dt);
            const std::int32_t x = inside ? kInX : kOutX;
            button.MouseEvent(x, kInY, left);
            button.RightMouseEvent(x, kInY, right);
            button.Tick(dt);
            // Taken before Draw, which brings drawnState and dirty up to date; afterwards the
            // condition would no longer tell whether this frame was painted.
            const bool draws = button.state != button.drawnState || button.dirty;
            const std::int32_t frame = button.FrameToDraw();
            button.Draw();
            std::string fired;
            for (std::size_t a = actions_before; a < rig.host.actions.size(); ++a) {
                const std::int32_t code = rig.host.actions[a].code;
                // Letters stand in firing order, so two actions in one frame give two letters. A
                // code that belongs to neither action becomes `?` and stays visible in the answer.
                fired += code == left_code ? "L" : code == right_code ? "R" : "?";
            }
            // State, painted frame or `-`, fired letters or `-`, and clicks in this frame. `3 2 L
            // 1` would be state 3, frame 2 painted, the left action run and one click.
            answer += std::string(f == 0 ? "" : ";") + std::to_string(button.state) + " " +
                      (draws ? std::to_string(frame) : std::string("-")) + " " + (fired.empty() ? "-" : fired) +
                      " " + std::to_string(rig.Clicks() - clicks_before);
        }
        cases += line + "\n";
        answers.push_back(answer);
    }
    // The helper appends the two file paths after "button". Each case is one line in both files,
    // so the number in a failure message is the index `c` of the case.
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_CONTROL_MODELS, "button"}, cases, answers, "button");
}

TEST(ButtonTest, AClickFiresOnceAfterTheDelayWithTheSoundFirstAndTheDialogNumber) {
    struct Case {
        const char* what;
        bool hover_first;
        std::int32_t press_state;  // left state of the press frame
        bool right;
        std::size_t actions;
        std::int32_t code;
    };
    // The last two fields are the expected count and code. The 0 in the second row is a filler
    // that is not compared, since the code is checked only when an action is expected.
    const Case cases[] = {
        {"press and release in one frame", true, 1, false, 1, Code("ZoomIn")},
        {"a press before the pointer was seen on it", false, 1, false, 0, 0},
        {"a right click runs the right action", true, 0, true, 1, Code("ZoomOut")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        GuiButton button(kRect, "NONE", "None", "ZoomIn", "ZoomOut");
        button.dialogNumber = 7;
        button.SetVisible(true);
        if (c.hover_first) {
            rig.Frame(button, 0.01f, true, 0, 0);
            ASSERT_EQ(button.state, kButtonHovered);
        }
        // The press frame ends at age 0 of the delay. The next frame brings it to 0.02 s, short of
        // 0.05, and the one after to 0.06 s, where the action runs. The pointer is outside by
        // then, so leaving the button does not cancel a click.
        rig.Frame(button, 0.01f, true, c.press_state, c.right ? 1 : 0);
        rig.Frame(button, 0.02f, false, 0, 0);  // let go at once
        EXPECT_TRUE(rig.host.actions.empty()) << "the action waits 0.05 s";
        rig.Frame(button, 0.04f, false, 0, 0);
        ASSERT_EQ(rig.host.actions.size(), c.actions);
        EXPECT_EQ(rig.Clicks(), c.actions);
        if (c.actions > 0) {
            // The second member is the button's dialogNumber, handed to the host together with the
            // action code.
            EXPECT_EQ(rig.host.actions[0], (fakes::FakeGuiHost::Action{c.code, 7}));
            EXPECT_EQ(button.state, kButtonFired);
            EXPECT_TRUE(button.pressed);
            rig.Frame(button, 0.06f, false, 0, 0);
            EXPECT_EQ(button.state, kButtonNormal);
        }
    }
}

TEST(ButtonTest, AnActionThatDisablesItsButtonLeavesItDisabled) {
    Rig rig;
    GuiButton button(kRect, "NONE", "None", "ZoomIn", "NONE");
    button.SetVisible(true);
    // The action disables the button from inside the firing itself. A machine that stored its
    // fired state after calling the host would overwrite the disabled one, which the state check
    // below would show.
    rig.host.on_action = [&button](std::int32_t, std::int32_t) { button.DisableForAction("ZoomIn"); };
    rig.Frame(button, 0.01f, true, 0, 0);
    rig.Frame(button, 0.01f, true, 1, 0);
    // 0.06 s after the press is past the 0.05 s delay, so the action runs in this frame.
    rig.Frame(button, 0.06f, true, 2, 0);
    EXPECT_EQ(rig.host.actions.size(), 1u);
    EXPECT_EQ(button.state, kButtonDisabled);
    EXPECT_FALSE(button.HitTest(kInX, kInY));
    rig.Frame(button, 0.5f, true, 1, 0);
    EXPECT_EQ(rig.host.actions.size(), 1u) << "a disabled button ignores the mouse";
}

TEST(ButtonTest, AHeldArrowRepeatsAfterThreeQuartersOfASecondThenEveryTwentiethAndStopsOnRelease) {
    Rig rig;
    GuiButton button(kRect, "NONE", "None", "ZoomIn", "NONE");
    button.autoRepeat = true;
    button.SetVisible(true);
    rig.Frame(button, 0.01f, true, 0, 0);
    rig.Frame(button, 0.01f, true, 1, 0);
    rig.Frame(button, 0.05f, true, 2, 0);  // fires: 1 action
    ASSERT_EQ(rig.host.actions.size(), 1u);
    rig.Frame(button, 0.70f, true, 2, 0);  // 0.70 s after the fire: no repeat yet
    EXPECT_EQ(rig.host.actions.size(), 1u);
    rig.Frame(button, 0.051f, true, 2, 0);  // past 0.75 s: the first repeat
    EXPECT_EQ(rig.host.actions.size(), 2u);
    // Each step is longer than the 0.05 s interval and yields one repeat: 2 actions so far and 4
    // more make 6.
    for (int i = 0; i < 4; ++i) {
        rig.Frame(button, 0.051f, true, 2, 0);  // a little over 0.05 s (the clock is single precision)
    }
    EXPECT_EQ(rig.host.actions.size(), 6u);
    EXPECT_EQ(rig.Clicks(), 1u) << "repeats are silent";
    // This frame is as long as a repeat interval, yet adds nothing: the release reaches the button
    // before the tick does.
    rig.Frame(button, 0.05f, true, 0, 0);
    rig.Frame(button, 0.5f, true, 0, 0);
    EXPECT_EQ(rig.host.actions.size(), 6u);
    EXPECT_EQ(button.state, kButtonHovered);
}

TEST(ButtonTest, VariablePrefixesChooseLabelAndStateBindings) {
    struct Case {
        const char* variable;
        std::int32_t binding;
        bool from_variable;
        const char* name;  // "" for none
    };
    // The prefix is cut from the name and picks the binding: BUTVAR_ takes the label from a
    // variable, BUTSTATEVAR_ binds label and state, BUTSTATENTVAR_ the state alone. Text without a
    // prefix stays whole as the label, and "None" in either spelling leaves no name.
    const Case cases[] = {
        {"None", kBindLabel, false, ""},          {"NONE", kBindLabel, false, ""},
        {"BUTVAR_CASH", kBindLabel, true, "CASH"}, {"BUTSTATEVAR_HIRE", kBindLabelAndState, false, "HIRE"},
        {"BUTSTATENTVAR_GO", kBindState, false, "GO"}, {"MENU_OK", kBindLabel, false, "MENU_OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        const GuiButton button(kRect, "none", c.variable, "NONE", "NONE");
        EXPECT_EQ(button.binding, c.binding);
        EXPECT_EQ(button.labelFromVariable, c.from_variable);
        EXPECT_EQ(button.variableName.value_or(""), c.name);
        EXPECT_FALSE(button.imageName.has_value());
        EXPECT_EQ(button.rect, kRect) << "a button without an image keeps its rectangle";
        // A new button counts as drawn disabled. Once shown it is in the normal state, so the two
        // differ and the first Draw has something to paint.
        EXPECT_EQ(button.drawnState, kButtonDisabled);
    }
}

TEST(ButtonTest, AZeroStateVariableDisablesAndANonZeroOneEnablesAgain) {
    Rig rig;
    GuiButton button(kRect, "NONE", "BUTSTATEVAR_HIRE", "ZoomIn", "NONE");
    button.SetVisible(true);
    // The button reads the name left after the prefix with `_STATE` added: BUTSTATEVAR_HIRE looks
    // at HIRE_STATE.
    rig.core.variables["HIRE_STATE"] = u"0";
    rig.Frame(button, 0.01f, true, 0, 0);
    EXPECT_EQ(button.state, kButtonDisabled);
    EXPECT_EQ(button.drawnState, kButtonDisabled);
    // Both frames are longer than the 0.05 s delay, so a press that had been accepted would have
    // fired by now.
    rig.Frame(button, 0.1f, true, 1, 0);
    rig.Frame(button, 0.1f, true, 0, 0);
    EXPECT_TRUE(rig.host.actions.empty());
    // Leading blanks are skipped, and any number other than 0 enables: this text reads as 12.
    rig.core.variables["HIRE_STATE"] = u"  12";
    rig.Frame(button, 0.01f, true, 0, 0);
    // Normal and not hovered although the pointer is inside, because the mouse pass ran while the
    // button was still disabled and the tick enabled it afterwards.
    EXPECT_EQ(button.state, kButtonNormal);
    rig.core.variables.erase("HIRE_STATE");  // an unwritten text reads 0
    rig.Frame(button, 0.01f, true, 0, 0);
    EXPECT_EQ(button.state, kButtonDisabled);
}

TEST(ButtonTest, AFlashingButtonAlternatesFramesZeroAndTwoEveryThreeQuartersOfASecond) {
    Rig rig;
    GuiButton button(kRect, "NONE", "None", "ZoomIn", "NONE");
    button.SetVisible(true);
    ASSERT_TRUE(button.FlashForAction("ZoomIn", true));
    std::vector<std::int32_t> frames;
    for (int i = 0; i < 8; ++i) {
        rig.Frame(button, 0.4f, i % 2 == 0, 0, 0);
        frames.push_back(button.FrameToDraw());
    }
    // The clock reads 0.4, 0.8, 1.2, 1.6 s and so on, which lies in the 0.75 s periods 0, 1, 1, 2,
    // 2, 3, 3, 4. Even periods show frame 2 and odd ones frame 0, whether the pointer is inside or
    // not.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{2, 0, 0, 2, 2, 0, 0, 2}));
}

TEST(ButtonTest, OperationsByActionNameWantTheExactName) {
    GuiButton button(kRect, "NONE", "None", "ZoomIn", "NONE");
    button.SetVisible(true);
    // FindGuiAction would accept this spelling; the operations on a button compare case as well
    // and answer false without touching it.
    EXPECT_FALSE(button.DisableForAction("zoomin"));
    EXPECT_EQ(button.state, kButtonNormal);
    EXPECT_FALSE(button.DisableForAction("ZoomOut"));
    EXPECT_TRUE(button.DisableForAction("ZoomIn"));
    EXPECT_EQ(button.state, kButtonDisabled);
    EXPECT_TRUE(button.EnableForAction("ZoomIn"));
    EXPECT_EQ(button.state, kButtonNormal);
    // Latching puts the button in the fired state directly, with no press, delay or frame in
    // between.
    EXPECT_TRUE(button.LatchForAction("ZoomIn", true));
    EXPECT_EQ(button.state, kButtonFired);
    EXPECT_TRUE(button.ShowForAction("ZoomIn", false));
    EXPECT_FALSE(button.visible);
    EXPECT_EQ(button.state, kButtonNormal) << "hiding returns to normal";
    EXPECT_FALSE(button.SetImageForAction("ZoomIn", "ui_logo")) << "only a button with an image";
}

TEST(ButtonTest, AnUnknownActionNameSoundsAndCyclesButCallsNothing) {
    Rig rig;
    GuiButton button(kRect, "NONE", "None", "NoSuchAction", "NONE");
    // The name resolves to no code, but the button keeps its full press cycle: after the delay it
    // reaches the fired state and clicks, and the host receives nothing.
    EXPECT_FALSE(button.leftAction.has_value());
    button.SetVisible(true);
    rig.Frame(button, 0.01f, true, 0, 0);
    rig.Frame(button, 0.01f, true, 1, 0);
    rig.Frame(button, 0.06f, true, 0, 0);
    EXPECT_EQ(button.state, kButtonFired);
    EXPECT_EQ(rig.Clicks(), 1u);
    EXPECT_TRUE(rig.host.actions.empty());
}

TEST(ButtonTest, AnImageButtonTakesItsSpritesFrameSizeAndKeepsTheInstanceOnlyWhileShown) {
    test::ScreenWorld world;
    GuiButton button({5, 6, 500, 500}, "ui_logo", "None", "NONE", "NONE");
    // Left and top are kept, while right and bottom come from the 32 x 32 frame: 5 + 32 = 37 and 6
    // + 32 = 38. The 500s passed in have no effect.
    EXPECT_EQ(button.rect, (foundation::Rect{5, 6, 37, 38}));
    EXPECT_EQ(button.relativeRect, (foundation::Rect{5, 6, 37, 38}));
    EXPECT_EQ(button.sprite, nullptr);
    button.SetVisible(true);
    EXPECT_NE(button.sprite, nullptr);
    EXPECT_TRUE(button.SetImageForAction("NONE", "ui_icons"));
    EXPECT_EQ(button.imageName.value_or(""), "ui_icons");
    EXPECT_EQ(button.rect.right, 37) << "a new image does not resize";
    button.SetVisible(false);
    EXPECT_EQ(button.sprite, nullptr);
    // (20, 20) lies inside the rectangle, so the rectangle is not what makes this miss.
    EXPECT_FALSE(button.HitTest(20, 20)) << "no instance never hits";
}

TEST(ButtonTest, APressOnATransparentPixelOfAnImageButtonMissesWhereAPlainButtonHits) {
    test::ScreenWorld world;
    render::MapSpriteScene scene;
    // The scene is shared through a global pointer and this one is a local, so the old pointer has
    // to be put back before the test ends. The checks in between are EXPECTs; an ASSERT would
    // return early and leave the global pointing at a dead object.
    render::SpriteScene* previous = render::GetSpriteScene();
    render::SetSpriteScene(&scene);
    // ui_logo is a disc of radius 15 in 32 x 32: its corners are clear.
    GuiButton image({100, 100, 0, 0}, "ui_logo", "None", "ZoomIn", "NONE");
    GuiButton plain({100, 100, 132, 132}, "NONE", "None", "ZoomIn", "NONE");
    image.SetVisible(true);
    plain.SetVisible(true);
    struct Case {
        std::int32_t x, y;
        bool image_hits, plain_hits;
    };
    // With the corner at 100 the disc's centre is at 116. x = 131 is 15 away and hits, x = 100 is
    // 16 away and misses, and (102, 102) is about 19.8 away. x = 132 is past the image's last
    // column but still hits the plain button, whose right edge belongs to it; 133 misses both.
    const Case cases[] = {{116, 116, true, true}, {102, 102, false, true}, {100, 116, false, true},
                          {131, 116, true, true}, {132, 116, false, true}, {133, 116, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(image.HitTest(c.x, c.y), c.image_hits);
        EXPECT_EQ(plain.HitTest(c.x, c.y), c.plain_hits);
    }
    render::SetSpriteScene(previous);
}

TEST(ActionTableTest, LookupsIgnoreCaseTakeTheLastMatchAndSharedNamesShareACode) {
    EXPECT_EQ(kGuiActionTable.size(), 120u);
    EXPECT_EQ(kGuiActionTable.back().name, "NONE");
    struct Case {
        const char* name;
        std::optional<std::uint8_t> code;
    };
    // 0 is a real code (IncMinDist) and "NONE" is a real entry (100), so an unknown name has to
    // come back as an empty optional. Names are not trimmed: a trailing blank makes "ClosePause "
    // unknown.
    const Case cases[] = {
        {"ClosePause", 32}, {"closepause", 32}, {"EXITWINDOWS", 102}, {"MP3_AmpPlay", 23}, {"MP3Play", 23},
        {"StopPaint", 54},  {"ExitBuildMode", 54}, {"IncMinDist", 0}, {"NONE", 100}, {"none", 100},
        {"Nothing", std::nullopt}, {"", std::nullopt}, {"ClosePause ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindGuiAction(c.name), c.code);
    }
    EXPECT_TRUE(MatchesAction("ExitGame", 110));
    // MatchesAction minds the case, unlike the lookup above.
    EXPECT_FALSE(MatchesAction("exitgame", 110));
    EXPECT_FALSE(MatchesAction("ExitGame", 111));
    for (const GuiActionRow& row : kGuiActionTable) {
        EXPECT_LE(row.code, kLastGuiActionCode) << row.name;
    }
}

}  // namespace
}  // namespace tdm::ui
