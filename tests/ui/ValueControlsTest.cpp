// Number adjusters, sliders and scroll bars: the adjuster's steps and the
// slider's hundredths against the float32 copies in control_models.py, the
// scroll bar's geometry, paging and wheel on random totals, and what the
// controls write (gameplay commands, volumes, game settings).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Settings.h"
#include "support/TestScale.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/controls/ControlValues.h"
#include "ui/controls/GuiButton.h"
#include "ui/controls/GuiNumberAdjust.h"
#include "ui/controls/GuiScrollBar.h"
#include "ui/controls/GuiSlider.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/script/GuiScriptState.h"
#include "ui/widgets/GuiImage.h"

namespace tdm::ui {
namespace {

// Passes a float as its exact bit pattern in eight hex digits, 1.0f as 3f800000, so that no
// decimal rounding can hide or invent a difference between the two sides.
std::string Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

class ValueControlsTest : public ::testing::Test {
protected:
    // Wired in the body, when both members exist. core_ is declared second and so is destroyed
    // first: nothing run by world_'s destruction may reach through host.core.
    ValueControlsTest() { world_.host.core = &core_; }

    test::ScreenWorld world_;
    fakes::FakeGuiGameCore core_;
};

TEST_F(ValueControlsTest, AdjusterStepsAgreeWithTheirFloat32Copy) {
    // The fixed seed makes mt19937 give the same cases on each run. Adding, removing or reordering
    // a draw below changes the cases that follow it.
    std::mt19937 random(117);
    const std::size_t count = tdm::test::ScaledCount(10000, 500);
    std::string cases;
    std::vector<std::string> answers;
    // One adjuster serves all the cases; its public fields are overwritten in each round instead
    // of going through Tick or an owner.
    GuiNumberAdjust adjust({10, 10, 60, 24}, 1, 0, "BUILDING_BEERPRICE", false, false);
    for (std::size_t i = 0; i < count; ++i) {
        // Modes 0 and 1 are the usual draw, and 2 comes up about one time in ten. selectedField
        // below is weighted the same way, with 2 about one time in eight.
        adjust.mode = static_cast<std::int32_t>(random() % 10 == 0 ? 2 : random() % 2);
        adjust.wrap = random() % 2 == 0;
        adjust.selectedField = static_cast<std::int32_t>(random() % 8 == 0 ? 2 : random() % 2);
        // The four ranges are whole numbers 0 to 999, hundredths 0.00 to 999.99, and two narrow
        // bands, 999.00 to 999.99 and 0.00 to 0.99, that crowd cases around the ends where
        // wrapping or stopping matters.
        switch (random() % 4) {
            case 0: adjust.value = static_cast<float>(random() % 1000); break;
            case 1: adjust.value = static_cast<float>(random() % 100000) / 100.0f; break;
            case 2: adjust.value = 999.0f + static_cast<float>(random() % 100) / 100.0f; break;
            default: adjust.value = static_cast<float>(random() % 100) / 100.0f; break;
        }
        // One case a line: mode, wrap, field, value bits. Mode 1 without wrap, field 1 and 12.5
        // reads "1 0 1 41480000".
        cases += std::to_string(adjust.mode) + (adjust.wrap ? " 1 " : " 0 ") + std::to_string(adjust.selectedField) +
                 " " + Bits(adjust.value) + "\n";
        // Both directions start from the value in the one case line, so SteppedValue must return
        // the result and leave adjust.value alone.
        const std::optional<float> up = adjust.SteppedValue(+1);
        const std::optional<float> down = adjust.SteppedValue(-1);
        // A step that yields no value is sent as "-", which keeps it apart from a step that yields
        // 0.
        answers.push_back((up ? Bits(*up) : "-") + " " + (down ? Bits(*down) : "-"));
    }
    // Answers are matched to cases by position, so each line added to cases needs exactly one
    // entry in answers.
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_CONTROL_MODELS, "adjust"}, cases, answers, "adjuster step");
}

TEST_F(ValueControlsTest, SliderPositionsAgreeWithTheirFloat32Copy) {
    std::mt19937 random(375);
    const std::size_t count = tdm::test::ScaledCount(10000, 500);
    std::string cases;
    std::vector<std::string> answers;
    std::uniform_real_distribution<float> fraction(0.0f, 1.0f);
    for (std::size_t i = 0; i < count; ++i) {
        // The first two cases are pinned: 0.375 falls between two hundredths, and 1.0 is the upper
        // end, which the half-open distribution is not meant to produce.
        const float f = i == 0 ? 0.375f : i == 1 ? 1.0f : fraction(random);
        cases += Bits(f) + "\n";
        answers.push_back(Bits(GuiSlider::QuantizedPosition(f)));
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_CONTROL_MODELS, "slider"}, cases, answers, "slider position");
    // The position is cut down to a hundredth, not rounded: 37.5 hundredths become 37, so 0.37 and
    // not 0.38.
    EXPECT_EQ(GuiSlider::QuantizedPosition(0.375f), 0.37f);
}

TEST_F(ValueControlsTest, ScrollBarGeometryPagingAndWheelAgreeWithTheirCopyOnRandomTotals) {
    std::mt19937 random(5);
    const std::size_t count = tdm::test::ScaledCount(500, 50);
    std::string cases;
    std::vector<std::string> answers;
    // The state compared after each step: the position plus the thumb's place and size, so a bar
    // that scrolls rightly but draws its thumb wrongly still fails.
    const auto state = [](const GuiScrollBar& bar) {
        return std::to_string(bar.position) + " " + std::to_string(bar.thumb->rect.top) + " " +
               std::to_string(bar.thumbLength) + " " + std::to_string(bar.thumbExtra);
    };
    for (std::size_t c = 0; c < count; ++c) {
        const std::int32_t height = 40 + static_cast<std::int32_t>(random() % 300);
        const std::int32_t total = static_cast<std::int32_t>(random() % 60);
        const std::int32_t visible = 1 + static_cast<std::int32_t>(random() % 12);
        // Positions run to 69 while totals stop at 59, so many bars start beyond their last row
        // and the constructor's clamping is tested too.
        const std::int32_t position = static_cast<std::int32_t>(random() % 70);
        GuiScrollBar bar({20, 100, 34, 100 + height}, position, total, visible, 3);
        // The start of a case line, ended by "|" before the operations. arrowHeight is read from
        // the bar, so the model works with the same track as the control.
        std::string line = std::to_string(height) + " " + std::to_string(bar.arrowHeight) + " " +
                           std::to_string(total) + " " + std::to_string(visible) + " " + std::to_string(position) + "|";
        // The state right after construction comes first, so a case with n operations has n + 1
        // states in its answer.
        std::string answer = state(bar);
        std::string ops;
        for (int i = 0; i < 12; ++i) {
            std::string op;
            switch (random() % 4) {
                case 0: {
                    const std::int32_t wheel = random() % 2 == 0 ? 1 : -1;
                    bar.MouseWheel(0, 0, wheel);
                    op = "W " + std::to_string(wheel);
                    break;
                }
                case 1: {
                    const std::int32_t rows = static_cast<std::int32_t>(random() % 60);
                    bar.SetTotal(rows);
                    op = "T " + std::to_string(rows);
                    break;
                }
                case 2: {
                    const std::int32_t index = static_cast<std::int32_t>(random() % 70);
                    bar.SetPosition(index);
                    op = "S " + std::to_string(index);
                    break;
                }
                default: {
                    // A press on the track just above or below the thumb.
                    const bool below = random() % 2 == 0;
                    // Taken from the thumb as it stands after the earlier operations, so the
                    // chosen y has to be sent in the operation for the model to repeat the press.
                    const std::int32_t y = below ? bar.thumb->rect.bottom + 1 : bar.thumb->rect.top - 1;
                    // A press this close to an arrow button could test the button and not paging.
                    // The continue belongs to the for loop, so the try leaves no operation and no
                    // state, and a case may hold fewer than twelve.
                    if (y <= bar.upButton->rect.bottom + 1 || y >= bar.downButton->rect.top - 1) {
                        continue;
                    }
                    bar.MouseEvent(25, y, kPointerPressed);
                    op = "P " + std::to_string(y);
                    break;
                }
            }
            // The operation and the state after it are added together, which keeps the two lists
            // in step; a case line ends like "|W -1;T 12;P 140".
            ops += (ops.empty() ? "" : ";") + op;
            answer += ";" + state(bar);
        }
        cases += line + ops + "\n";
        answers.push_back(answer);
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_CONTROL_MODELS, "scroll"}, cases, answers, "scroll bar");
}

// Fixed numbers beside the random run: the last position is 10 - 4 = 6, and nine notches down try
// to go past it.
TEST_F(ValueControlsTest, ABarWithTenRowsAndFourShownRunsToSixAndAFittingOneNeverMoves) {
    GuiScrollBar bar({20, 100, 34, 300}, 0, 10, 4, 3);
    EXPECT_EQ(bar.LastPosition(), 6);
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(bar.MouseWheel(500, 500, -1)) << "the wheel is taken wherever the pointer is";
    }
    EXPECT_EQ(bar.position, 6);
    bar.SetPosition(0);
    // The thumb's bottom is read after SetPosition(0) has moved it back; a press below it pages
    // from 0 to 4 - 1 = 3.
    bar.MouseEvent(25, bar.thumb->rect.bottom + 2, kPointerPressed);
    EXPECT_EQ(bar.position, 3) << "a page is the rows shown less one";
    // Three rows fit in the four shown, so the starting position 5 is clamped to 0, and wheel,
    // SetPosition and track press all leave it there.
    GuiScrollBar fits({20, 100, 34, 300}, 5, 3, 4, 3);
    EXPECT_EQ(fits.position, 0);
    fits.MouseWheel(0, 0, -1);
    fits.SetPosition(2);
    fits.MouseEvent(25, 250, kPointerPressed);
    EXPECT_EQ(fits.position, 0);
    GuiScrollBar empty({20, 100, 34, 300}, 0, 0, 4, 3);
    // The total goes to 5 and back so that the empty length is also computed on a change, not just
    // at construction.
    empty.SetTotal(5);
    empty.SetTotal(0);
    EXPECT_EQ(empty.thumbLength, kMinThumbLength) << "no finite length: the minimum";
}

// Each case needs two ticks: the first reads the owner's text into the adjuster, the second turns
// the pressed arrow into a command. Setting the arrow before the first tick would step from a
// value not yet read.
TEST_F(ValueControlsTest, AdjusterArrowsWriteCommandsAndReadTheObjectBack) {
    test::VariableObject owner;
    owner.id = 9;
    world_.host.owner = &owner;
    struct Case {
        const char* what;
        std::int32_t mode;
        bool wrap;
        const char* variable;
        const char16_t* value;
        bool up;
        const char* command;
    };
    // The first and third cases show that a step stopped at 0 or 999 still writes a command, with
    // the value unchanged. The wage case shows that the variable's name picks the command: 39 up
    // gives "set-staff-wage" with 40.
    const Case cases[] = {
        {"0 without wrap writes 0", 0, false, "BUILDING_REPAIRINTERVAL", u"0", false,
         "set-repair-interval object=9 value=0"},
        {"0 with wrap writes 999", 0, true, "BUILDING_REPAIRINTERVAL", u"0", false,
         "set-repair-interval object=9 value=999"},
        {"999 up stays", 0, false, "BUILDING_REPAIRINTERVAL", u"999", true, "set-repair-interval object=9 value=999"},
        {"a wage", 0, false, "STAFF_WAGES", u"39", true, "set-staff-wage staff=9 wage=40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case so that the size check below counts this case's commands alone.
        core_.commands.clear();
        owner.value = c.value;
        GuiNumberAdjust adjust({10, 10, 60, 24}, c.mode, 0, c.variable, c.wrap, true);
        adjust.SetVisible(true);
        adjust.Tick(0.0f);
        GuiButton& arrow = c.up ? *adjust.incButton : *adjust.decButton;
        // Set directly in place of a pointer event; the tick that handles the press must also
        // clear it, or one click would go on stepping.
        arrow.pressed = true;
        adjust.Tick(0.0f);
        ASSERT_EQ(core_.commands.size(), 1u);
        EXPECT_EQ(core_.commands[0], c.command);
        EXPECT_FALSE(arrow.pressed);
    }
    owner.value = u"12.30";
    GuiNumberAdjust decimal({10, 10, 60, 24}, 1, 0, "BUILDING_BEERPRICE", false, true);
    EXPECT_EQ(decimal.incButton->rect.left, 10 + 57 + 10);
    EXPECT_EQ(decimal.incButton->tooltipKey.value_or(""), "NUMWIDGET_TIPTEXT_INC");
    decimal.Tick(0.0f);
    EXPECT_FLOAT_EQ(decimal.value, 12.3f);
    // With field 1 selected the step is a tenth, 12.3 to 12.4. The comparison has a tolerance
    // because neither number is exact in float32.
    decimal.selectedField = 1;
    EXPECT_NEAR(decimal.SteppedValue(+1).value_or(0.0f), 12.4f, 1e-5f);
}

TEST_F(ValueControlsTest, ASliderDragAppliesItsEndsAndStopsWhenItLeaves) {
    test::VariableObject owner;
    owner.id = 4;
    owner.value = u"0.5";
    world_.host.owner = &owner;
    GuiSlider slider({100, 50, 200, 63}, "BEER_STRENGTH", 0, 1, 0);
    EXPECT_EQ(slider.knob->rect.right - slider.knob->rect.left, 7);
    // The travel is the width less the knob: 200 - 100 - 7 = 93. At 0.5 the knob moves 46.5, cut
    // to 46, which gives the left edge expected after the tick.
    EXPECT_EQ(slider.travel, 93);
    slider.Tick(0.0f);
    EXPECT_EQ(slider.knob->rect.left, 100 + 46);
    EXPECT_TRUE(slider.MouseEvent(150, 55, kPointerPressed));
    // The two ends of the rectangle, x 100 and x 200, both still count as inside and apply exactly
    // 0 and 1.
    EXPECT_TRUE(slider.MouseEvent(99 + 1, 55, kPointerHeld));
    EXPECT_TRUE(slider.MouseEvent(200, 55, kPointerHeld));
    EXPECT_FALSE(slider.MouseEvent(260, 55, kPointerHeld)) << "leaving the rectangle ends the drag";
    // The pointer is back inside but the drag is over, so holding does nothing until there is a
    // new press.
    EXPECT_FALSE(slider.MouseEvent(150, 55, kPointerHeld));
    // One command for the press and one for each held move inside; the two refused events add
    // none.
    ASSERT_EQ(core_.commands.size(), 3u);
    EXPECT_EQ(core_.commands[1], "set-beer-strength object=4 value=0");
    EXPECT_EQ(core_.commands[2], "set-beer-strength object=4 value=1");
    slider.ApplyPosition(0.375f);
    EXPECT_EQ(core_.commands.back(), "set-beer-strength object=4 value=0.37");
    // A slider as wide as its knob: 107 - 100 - 7 = 0. FractionAt must handle this itself, since a
    // division by the travel has no finite result.
    GuiSlider flat({100, 50, 107, 63}, "COMMOD_PRICE_2", 0, 1, 0);
    EXPECT_EQ(flat.travel, 0);
    EXPECT_EQ(flat.FractionAt(150), 0.0f) << "no travel applies 0";
}

TEST_F(ValueControlsTest, VolumeSlidersStoreTheQuantizedVolumeInTheSettings) {
    foundation::Settings settings;
    // The sliders reach the settings through the host's core, so this has to be set before a
    // position is applied. No owner is set here: volumes belong to no world object.
    core_.settings = &settings;
    ASSERT_EQ(ControlSettings(), &settings) << "the game core's options";
    GuiSlider music({100, 50, 200, 63}, "MUSIC_VOLUME", 0, 1, 0);
    GuiSlider effects({100, 50, 200, 63}, "EFFECTS_VOLUME", 0, 1, 0);
    // 0.519 is cut to 51 hundredths and stored as 0.51. The effects volume is compared with
    // QuantizedPosition's own result, so that line checks where the value is stored and not how it
    // is cut.
    music.ApplyPosition(0.519f);
    effects.ApplyPosition(0.2f);
    EXPECT_EQ(settings.MusicVolume, 0.51f);
    EXPECT_EQ(settings.EffectsVolume, GuiSlider::QuantizedPosition(0.2f));
    EXPECT_TRUE(core_.commands.empty()) << "volumes are set directly, not queued";
}

TEST_F(ValueControlsTest, LayoutKeywordsBuildAdjustersAndSliders) {
    GuiScriptState state;
    // Set before parsing, so that the widgets are built with a manager in place.
    state.manager = &world_.host;
    // The music slider's line closes with two brackets and must still give one widget, without
    // upsetting the line after it.
    ParseScript(state,
                "DialogItem d(0,0,400,300,NONE,1,0)\r\n{\r\n"
                "NumberAdjust(10,10,60,24,1,2,STAFF_WAGES,1,TIP_LOGO)\r\n"
                "Slider(10,40,110,53,MUSIC_VOLUME,0,100,1))\r\n"
                "Slider(10,60,110,73,WEATHER_RED,0,1,0,TIP_LOGO)\r\n"
                "}\r\n");
    // The dialog itself is widget 0; the three controls follow in script order.
    ASSERT_EQ(state.widgets.size(), 4u);
    // A cast to a reference throws when the keyword built another type, so a wrong widget fails
    // the test here.
    const auto& adjust = dynamic_cast<const GuiNumberAdjust&>(*state.widgets[1]);
    EXPECT_EQ(adjust.mode, 1);
    EXPECT_EQ(adjust.font, 2);
    EXPECT_TRUE(adjust.wrap);
    EXPECT_EQ(adjust.variableName, "STAFF_WAGES");
    EXPECT_EQ(adjust.leftField->tooltipKey.value_or(""), "TIP_LOGO");
    const auto& music = dynamic_cast<const GuiSlider&>(*state.widgets[2]);
    EXPECT_EQ(music.number2, 100);
    // Its script line names no tooltip, and that has to stay an empty optional and not become an
    // empty key.
    EXPECT_FALSE(music.tooltipKey.has_value());
    const auto& red = dynamic_cast<const GuiSlider&>(*state.widgets[3]);
    EXPECT_EQ(red.tooltipKey.value_or(""), "TIP_LOGO");
}

}  // namespace
}  // namespace tdm::ui
