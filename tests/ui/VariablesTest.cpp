// The variable table over a recording environment, the picture painters over
// a recording canvas, the camera frame, and the variable widgets and keywords.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/Counter.h"
#include "render/canvas/RecordingCanvas.h"
#include "ui/UiCounters.h"
#include "ui/UiTestSupport.h"
#include "ui/script/GuiScriptState.h"
#include "ui/fakes/FakeGuiHost.h"
#include "ui/fakes/FakeImageEnv.h"
#include "ui/fakes/FakeVariableEnv.h"
#include "ui/fakes/RecordingImageCanvas.h"
#include "ui/variables/GuiImageEnv.h"
#include "ui/variables/GuiVariable.h"
#include "ui/variables/GuiVariableEnv.h"

namespace tdm::ui {
namespace {

using fakes::FakeImageEnv;
using fakes::FakeVariableEnv;
using fakes::RecordingImageCanvas;
using gui_variable::GuiVariableText;
using gui_variable::LookupGuiVariable;
using gui_variable_image::ImageRequest;

constexpr std::int32_t kDefault = 0x123456;
constexpr std::int32_t kRed = 0xFF0000;

std::uint64_t Count(const char* label) {
    const foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

struct Shown {
    bool found = false;
    GuiVariableText result;
};
Shown Lookup(const std::string& name, FakeVariableEnv& env) {
    Shown shown;
    shown.found = LookupGuiVariable(name, env, kDefault, shown.result);
    return shown;
}

// ---- the variable table

TEST(VariableTable, MoneyClockAndCounts) {
    struct Case {
        const char* name;
        float cash;
        float day_time;
        const char* text;
        std::int32_t colour;
    };
    const Case cases[] = {
        {"PlayerMoney$", -12.4f, 0.0f, "$-12", kRed},
        {"PlayerMoney", -12.4f, 0.0f, "-12", kRed},
        {"PlayerMoney$", 1234.6f, 0.0f, "$1235", kDefault},
        {"Time", 0.0f, 9.99f, "9:45", kDefault},
        {"Time", 0.0f, 0.0f, "0:00", kDefault},
        {"Time", 0.0f, 13.6f, "13:30", kDefault},
        {"GameDay", 0.0f, 0.0f, "1", kDefault},
    };
    for (const Case& c : cases) {
        FakeVariableEnv env;
        env.cash = c.cash;
        env.day_time = c.day_time;
        const Shown shown = Lookup(c.name, env);
        EXPECT_TRUE(shown.found) << c.name;
        EXPECT_EQ(Narrow(shown.result.text), c.text) << c.name;
        EXPECT_EQ(shown.result.colour, c.colour) << c.name;
        EXPECT_FALSE(shown.result.unresolved) << c.name;
    }
}

TEST(VariableTable, NegativeCostKeepsTheDefaultColourAndProfitTurnsRed) {
    FakeVariableEnv env;
    env.finance = {{0, 10.0f}, {6, -30.0f}};
    EXPECT_EQ(Lookup("WORLD_COST_$", env).result.colour, kDefault);
    EXPECT_EQ(Narrow(Lookup("WORLD_COST_$", env).result.text), "$-30");
    env.finance = {{0, 10.0f}, {6, 30.0f}};
    const Shown profit = Lookup("WORLD_PROFIT_$", env);
    EXPECT_EQ(Narrow(profit.result.text), "$-20");
    EXPECT_EQ(profit.result.colour, kRed);
}

TEST(VariableTable, ValuesWithoutAnIntegerFormReadZeroAndHugeCashStaysWithinTheResult) {
    FakeVariableEnv env;
    env.finance = {{14, std::numeric_limits<float>::quiet_NaN()}};
    env.power_output = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Narrow(Lookup("FINE_INCOME_$", env).result.text), "$0");
    EXPECT_EQ(Narrow(Lookup("WORLD_POWER_OUTPUT", env).result.text), "2147483647");
    env.cash = std::numeric_limits<float>::max();
    const Shown huge = Lookup("PlayerMoney$", env);
    EXPECT_EQ(huge.result.text.size(), 40u);  // "$" and 39 digits
    EXPECT_LE(huge.result.text.size(), gui_variable::kMaxVariableText);
    env.cash = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Lookup("PlayerMoney$", env).result.colour, kDefault);
}

TEST(VariableTable, ObjectivesByPrefixIndentAfterTheHeading) {
    FakeVariableEnv env;
    env.objective_count = 3;
    env.texts = {{"OBJ_SCENARIO_PROGRESS", u"Goal:"}, {"OBJECTIVE_2", u"Third"}, {"OBJECTIVE_0", u"First"}};
    const Shown third = Lookup("SCENARIO_OBJ_2", env);
    EXPECT_EQ(Narrow(third.result.text), "Third");
    EXPECT_EQ(third.result.indent, 5 * 7 + 35);
    for (const char* none : {"SCENARIO_OBJ_3", "SCENARIO_OBJ_-1", "SCENARIO_OBJ_99"}) {
        const Shown shown = Lookup(none, env);
        EXPECT_TRUE(shown.found) << none;
        EXPECT_TRUE(shown.result.text.empty()) << none;
    }
    EXPECT_EQ(Narrow(Lookup("SCENARIO_OBJ_x", env).result.text), "First");
    EXPECT_EQ(Narrow(Lookup("SCENARIO_OBJ_ 2", env).result.text), "Third");
}

TEST(VariableTable, GuestFlowsAndUnhappyShare) {
    FakeVariableEnv env;
    env.texts = {{"FP_GUEST_FORMAT", u"%d (%d/%d)"}, {"FP_UNHAPPY_FORMAT", u"%d %d %d %d%%"}};
    env.flows = {{2 * 2 + 0, 3}, {2 * 2 + 1, 4}};
    EXPECT_EQ(Narrow(Lookup("ARRIVALS_TODAY", env).result.text), "7 (3/4)");
    EXPECT_EQ(Narrow(Lookup("UN_DEPART_TODAY", env).result.text), "0 0 0 0%");
    env.flows = {{5 * 2 + 0, 1}, {5 * 2 + 1, 2}, {3 * 2 + 0, 4}, {3 * 2 + 1, 4}};
    EXPECT_EQ(Narrow(Lookup("UN_DEPART_TODAY", env).result.text), "3 1 2 37%");
}

TEST(VariableTable, StaffAmountsBySingularPluralAllAndNone) {
    struct Case {
        std::int32_t view;
        std::int32_t cleaners;
        const char* text;
        bool blank;
    };
    const Case cases[] = {
        {0, 1, "1 cleaner of 6", false},
        {0, 0, "0 cleaners of 6", false},
        {0, 2, "2 cleaners of 6", false},
        {6, 0, "all 9", false},
        {7, 1, "", true},
        {-1, 1, "", true},
    };
    for (const Case& c : cases) {
        FakeVariableEnv env;
        env.texts = {{"STAFFB_HIRED_MAXIMUM", u"%d %s of %d"},
                     {"STAFFB_TITLE_CLEANER", u"cleaner"},
                     {"STAFFB_FILTER_CLEANERS", u"cleaners"},
                     {"STAFFB_STAFF_ALL", u"all %d"}};
        env.staff_view = c.view;
        env.active_staff = {{11, c.cleaners}};
        env.finished = {{"CLEANERSHACK", 2}};
        env.building_keys = {{4, "CLEANERSHACK"}};
        env.staff_limit = 3;
        env.hired = 9;
        const Shown shown = Lookup("STAFF_AMOUNTS", env);
        EXPECT_EQ(Narrow(shown.result.text), c.text) << c.view << " " << c.cleaners;
        EXPECT_EQ(shown.result.blank, c.blank) << c.view;
    }
}

TEST(VariableTable, OpeningHoursMatchWithoutCaseAndOthersAreBlank) {
    FakeVariableEnv env;
    env.texts = {{"BI_HOURS_EVENING", u"Evenings"}};
    env.building_hours = "Evening";
    EXPECT_EQ(Narrow(Lookup("BUILD_BUILDING_HOURS", env).result.text), "Evenings");
    env.building_hours = "Lunch";
    const Shown other = Lookup("BUILD_BUILDING_HOURS", env);
    EXPECT_TRUE(other.result.blank);
    EXPECT_TRUE(other.result.text.empty());
}

TEST(VariableTable, FerryTimes) {
    FakeVariableEnv env;
    env.texts = {{"FP_ARRIVE_FORMAT", u"%d:%02d day %d"}};
    env.boats_today = {8.0f, 17.5f};
    EXPECT_EQ(Narrow(Lookup("FerrySchedule", env).result.text), "8:00, 17:30");
    EXPECT_EQ(Narrow(Lookup("NextFerryTool", env).result.text), "-");
    EXPECT_EQ(Narrow(Lookup("NextFerry", env).result.text), "");
    env.next_boat_any = 9.25f;
    env.boat_day = 3;
    EXPECT_EQ(Narrow(Lookup("NextFerry", env).result.text), "9:15 day 4");
    env.next_boat_today = 11.5f;
    EXPECT_EQ(Narrow(Lookup("NextFerryTool", env).result.text), "11:30");
    env.boats_today.clear();
    EXPECT_EQ(Narrow(Lookup("FerrySchedule", env).result.text), "");
}

TEST(VariableTable, BuildTreeRedUntilTheRequiredBuildingStands) {
    FakeVariableEnv env;
    env.building_keys = {{0, "BAR"}, {1, "HUT"}};
    env.building_requires = "HUT";
    env.texts = {{"BUILD_SNAME_HUT", u"Hut"}};
    const Shown unbuilt = Lookup("BUILD_BUILDING_TREE", env);
    EXPECT_EQ(Narrow(unbuilt.result.text), "Hut");
    EXPECT_EQ(unbuilt.result.colour, kRed);
    env.finished = {{"HUT", 1}};
    EXPECT_EQ(Lookup("BUILD_BUILDING_TREE", env).result.colour, kDefault);
}

TEST(VariableTable, SandboxTitlesAndStatus) {
    FakeVariableEnv env;
    env.scenario = 2;
    env.texts = {{"MAINSS_SCENARIO3_TITLE", u"Third"}, {"MAINSS_SANDBOX3_TITLE", u"Sand"}, {"TITLE_KEY", u"Own"},
                 {"MAINSS_SCENARIO_ALWAYS", u"always"}, {"MAINSS_SCENARIO_NOTCOMPLETED", u"open"}};
    EXPECT_EQ(Narrow(Lookup("SCENARIO_TITLE", env).result.text), "Own");
    EXPECT_EQ(Narrow(Lookup("SS_CUR_SCENARIO_TITLE", env).result.text), "Third");
    EXPECT_EQ(Narrow(Lookup("SS_CUR_SCENARIO_STATUS", env).result.text), "open");
    env.always = true;
    EXPECT_EQ(Narrow(Lookup("SS_CUR_SCENARIO_STATUS", env).result.text), "always");
    env.sandbox = true;
    EXPECT_EQ(Narrow(Lookup("SCENARIO_TITLE", env).result.text), "Sand");
    EXPECT_EQ(Narrow(Lookup("SS_CUR_SCENARIO_STATUS", env).result.text), "");
}

TEST(VariableTable, UnknownNamesGoToTheShownObject) {
    FakeVariableEnv env;
    const Shown nobody = Lookup("playermoney", env);
    EXPECT_FALSE(nobody.found);
    EXPECT_TRUE(nobody.result.unresolved);
    env.has_object = true;
    env.object_texts = {{"GAUGE", u"50"}};
    const Shown known = Lookup("GAUGE", env);
    EXPECT_TRUE(known.found);
    EXPECT_TRUE(known.result.unresolved);
    EXPECT_EQ(Narrow(known.result.text), "50");
    EXPECT_FALSE(env.fallback_missed);
    const Shown missing = Lookup("NOPE", env);
    EXPECT_TRUE(missing.found);
    EXPECT_TRUE(env.fallback_missed);
    EXPECT_TRUE(missing.result.text.empty());
}

TEST(VariableTable, HostileTemplatesShowUnchanged) {
    for (const char16_t* hostile : {u"%s%n", u"%d %d %d %d", u"%999999d", u"%p", u"%"}) {
        FakeVariableEnv env;
        env.texts = {{"CASH_TITLE", hostile}, {"IS_GUEST_COUNT", hostile}, {"DAY_TITLE", hostile}};
        for (const char* row : {"PlayerMoneyTitle", "GUEST_BREAKDOWN", "GameDayTitle"}) {
            EXPECT_EQ(Lookup(row, env).result.text, std::u16string(hostile)) << row;
        }
    }
    FakeVariableEnv env;
    env.texts = {{"IS_GUEST_COUNT", u"%d guests: %d men, %d women"}};
    env.guests = 5;
    env.male_guests = 2;
    env.female_guests = 3;
    EXPECT_EQ(Narrow(Lookup("GUEST_BREAKDOWN", env).result.text), "5 guests: 2 men, 3 women");
}

TEST(VariableTable, LongTextsAreCutAtTheResultSize) {
    FakeVariableEnv env;
    env.texts = {{"ISLAND_0", std::u16string(3000, u'a')}, {"SCRIPT_KEY", std::u16string(3000, u'b')}};
    EXPECT_EQ(Lookup("ISLAND_TITLE", env).result.text.size(), gui_variable::kMaxVariableText);
    EXPECT_EQ(Lookup("ScriptText", env).result.text.size(), gui_variable::kMaxVariableText);
    env.boats_today = std::vector<float>(2000, 8.0f);
    EXPECT_EQ(Lookup("FerrySchedule", env).result.text.size(), gui_variable::kMaxVariableText);
}

TEST(VariableTable, NameListing) {
    ASSERT_EQ(gui_variable::GuiVariableNameCount(), 100);
    EXPECT_EQ(gui_variable::GuiVariableName(0), "PlayerMoney");
    EXPECT_EQ(gui_variable::GuiVariableName(91), "NUM_APARTMENTS");
    EXPECT_EQ(gui_variable::GuiVariableName(98), "SCENARIO_OBJ_-1");
    EXPECT_EQ(gui_variable::GuiVariableName(99), "SCENARIO_OBJ_");
    EXPECT_EQ(gui_variable::GuiVariableName(100), "");
    for (std::int32_t i = 0; i < 92; ++i) {
        FakeVariableEnv env;
        EXPECT_FALSE(Lookup(std::string(gui_variable::GuiVariableName(i)), env).result.unresolved) << i;
    }
}

// ---- the painters

std::string PaintLive(const std::string& name, FakeImageEnv& env, RecordingImageCanvas& canvas,
                      std::int32_t* result = nullptr) {
    const ImageRequest request{name, 10, 20, 130, 60, nullptr};
    const std::int32_t r = gui_variable_image::PaintLiveImage(request, env, canvas);
    if (result != nullptr) {
        *result = r;
    }
    return canvas.Joined();
}

// The five directions a star painter chose.
std::string StarStates(const RecordingImageCanvas& canvas) {
    std::string states;
    for (const std::string& call : canvas.calls) {
        if (call.starts_with("direction ")) {
            states += call.substr(10);
        }
    }
    return states;
}

TEST(ImagePainters, CoarseAndFineStars) {
    struct Case {
        const char* name;
        std::int32_t rating;
        float intensity;
        const char* states;
    };
    const Case cases[] = {
        {"STAR_RATING_SMALL", 9, 0, "00000"},   {"STAR_RATING_SMALL", 10, 0, "10000"},
        {"STAR_RATING_SMALL", 20, 0, "20000"},  {"STAR_RATING_SMALL", 95, 0, "22221"},
        {"STAR_RATING_SMALL", 100, 0, "22222"}, {"STAR_RATING_SMALL", -5, 0, "22222"},
        {"BI_MALE_APPEAL_STARS", 0, 0.01f, "10000"}, {"BI_MALE_APPEAL_STARS", 0, 0.11f, "20000"},
        {"BI_MALE_APPEAL_STARS", 0, 1.0f, "22222"},  {"BI_MALE_APPEAL_STARS", 0, 0.0f, ""},
    };
    for (const Case& c : cases) {
        FakeImageEnv env;
        env.rating = c.rating;
        env.dialog_object = FakeImageEnv::Key(50);
        env.dialog_intensity = {c.intensity, 0.0f};
        RecordingImageCanvas canvas;
        canvas.metrics = {{"UI3_STARS", {3, 12, 11}}, {"UI3_bi_stars", {3, 12, 11}}};
        PaintLive(c.name, env, canvas);
        EXPECT_EQ(StarStates(canvas), c.states) << c.name << " " << c.rating << " " << c.intensity;
    }
    FakeImageEnv env;
    env.rating = 100;
    RecordingImageCanvas two;
    two.metrics = {{"UI3_BAR_STARS", {2, 12, 11}}};
    EXPECT_EQ(PaintLive("STAR_RATING_UI3", env, two),
              "select UI3_BAR_STARS 1 0; direction 1; at 10 20 0; direction 1; at 22 20 0; direction 1; at 34 20 0; "
              "direction 1; at 46 20 0; direction 1; at 58 20 0; release");
}

TEST(ImagePainters, OutputBarAndScreenWidth) {
    FakeImageEnv env;
    RecordingImageCanvas none;
    EXPECT_EQ(PaintLive("POWER_OUTPUT", env, none), "");
    env.max_power = 100.0f;
    env.current_power = 50.0f;
    RecordingImageCanvas wide;
    wide.metrics = {{"UI3_POWERBAR", {3, 120, 9}}};
    EXPECT_EQ(PaintLive("POWER_OUTPUT", env, wide),
              "select UI3_POWERBAR 1 1; direction 2; part 10 20 0 0 60 9 0; release");
    env.screen_width = 799;
    RecordingImageCanvas narrow;
    PaintLive("POWER_OUTPUT", env, narrow);
    EXPECT_EQ(narrow.calls.front(), "select UI2_POWERBAR 1 1");
}

TEST(ImagePainters, UseBarBlinksWhileUseExceedsOutput) {
    FakeImageEnv env;
    env.max_power = 100.0f;
    env.current_power = 50.0f;
    env.power_use = 80.0f;
    // Hidden first, then shown and hidden in turn every 0.75 of game time.
    const float times[] = {0.0f, 0.5f, 0.76f, 1.0f, 1.52f, 2.3f};
    const bool shown[] = {false, false, true, true, false, true};
    for (std::size_t i = 0; i < std::size(times); ++i) {
        env.game_time = times[i];
        RecordingImageCanvas canvas;
        canvas.metrics = {{"UI3_POWERBAR", {2, 120, 9}}};
        const std::string calls = PaintLive("POWER_USE", env, canvas);
        EXPECT_EQ(calls.find("part") != std::string::npos, shown[i]) << times[i] << ": " << calls;
        if (shown[i]) {
            EXPECT_NE(calls.find("direction 1; part 10 20 0 0 96 9 0"), std::string::npos) << calls;
        }
    }
    env.power_use = 10.0f;
    RecordingImageCanvas steady;
    steady.metrics = {{"UI3_POWERBAR", {2, 120, 9}}};
    EXPECT_NE(PaintLive("POWER_USE", env, steady).find("part 10 20 0 0 12 9 0"), std::string::npos);
    EXPECT_EQ(env.blink.blinking, 0);
    EXPECT_EQ(env.blink.shown, 1);
}

TEST(ImagePainters, SmileysPipsAndObjects) {
    struct Case {
        float happiness;
        const char* frame;
    };
    for (const Case c : {Case{1.0f, "frame 4"}, Case{0.39f, "frame 1"}, Case{0.0f, "frame 0"}}) {
        FakeImageEnv env;
        env.dialog_object = FakeImageEnv::Key(3);
        env.guest_happiness = c.happiness;
        RecordingImageCanvas canvas;
        EXPECT_EQ(PaintLive("GUEST_SMILEY", env, canvas),
                  std::string("select UI3_gp_smile 1 1; mode 3; ") + c.frame + "; at 10 20 0; release");
    }
    FakeImageEnv env;
    RecordingImageCanvas nobody;
    std::int32_t result = 0;
    EXPECT_EQ(PaintLive("STAFF_BROWSER_SMILEY", env, nobody, &result), "");
    EXPECT_EQ(result, gui_variable_image::kPainterNoObject);
    struct Pips {
        float volume;
        int lit;
    };
    for (const Pips p : {Pips{0.55f, 5}, Pips{0.01f, 0}, Pips{0.0f, 0}, Pips{1.0f, 10},
                         Pips{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        env.volume = p.volume;
        RecordingImageCanvas canvas;
        PaintLive("MP3_VOL_PIPS", env, canvas);
        int lit = 0;
        int pips = 0;
        for (const std::string& call : canvas.calls) {
            lit += call == "frame 1" ? 1 : 0;
            pips += call.starts_with("at 10 ") ? 1 : 0;
        }
        EXPECT_EQ(lit, p.lit) << p.volume;
        EXPECT_EQ(pips, 10);
        EXPECT_EQ(canvas.calls[3], "at 10 48 0");  // the lowest pip: bottom - 12
    }
}

TEST(ImagePainters, StillPictures) {
    FakeImageEnv env;
    const ImageRequest request{"SANDBOX_TITLE", 5, 6, 100, 30, nullptr};
    struct Case {
        bool sandbox;
        std::int32_t language;
        const char* calls;
    };
    for (const Case c : {Case{false, 1, ""}, Case{true, 0, "select ui3_fe_sandboxlabel 1 1; at 5 6 65535; release"},
                         Case{true, 3, "select ui3_fe_sandboxlabel_g 1 1; at 5 6 65535; release"},
                         Case{true, 6, "select ui3_fe_sandboxlabel 1 1; at 5 6 65535; release"}}) {
        env.sandbox = c.sandbox;
        env.language = c.language;
        RecordingImageCanvas canvas;
        EXPECT_EQ(gui_variable_image::PaintStillImage(request, env, canvas), gui_variable_image::kPainterHandled);
        EXPECT_EQ(canvas.Joined(), c.calls);
    }
    env.objective_count = 3;
    env.objective_status = 3;
    env.heading_width = 40;
    RecordingImageCanvas third;
    gui_variable_image::PaintStillImage({"OBJ_ICON_3", 5, 6, 100, 30, nullptr}, env, third);
    EXPECT_EQ(third.Joined(), "");
    RecordingImageCanvas second;
    gui_variable_image::PaintStillImage({"OBJ_ICON_2", 5, 6, 100, 30, nullptr}, env, second);
    EXPECT_EQ(second.Joined(), "select UI3_obj_checks 0 1; mode 3; at 55 6 65535; release");
    RecordingImageCanvas repeat;
    gui_variable_image::PaintStillImage({"UI3_PANEL_REPEAT", 0, 6, 100, 30, nullptr}, env, repeat);
    EXPECT_EQ(repeat.Joined(), "select UI3_Bar_Filler 1 1; at 0 6 65535; at 32 6 65535; at 64 6 65535; at 68 6 65535; "
                               "release");
    env.class_id = 9;
    env.female_staff = true;
    env.dialog_object = FakeImageEnv::Key(1);
    RecordingImageCanvas photo;
    gui_variable_image::PaintStillImage({"STAFF_PHOTO", 5, 6, 100, 30, nullptr}, env, photo);
    EXPECT_EQ(photo.Joined(), "select ui3_st_ph_rep_f 0 1; at 5 6 65535; release");
    EXPECT_EQ(gui_variable_image::PaintStillImage({"STAR_RATING_UI3", 0, 0, 0, 0, nullptr}, env, photo), 0);
    EXPECT_EQ(gui_variable_image::PaintLiveImage({"STAFF_PHOTO", 0, 0, 0, 0, nullptr}, env, photo), 0);
}

TEST(ImagePainters, NameListingsBelongToOnePainterEach) {
    ASSERT_EQ(gui_variable_image::LiveImageNameCount(), 27);
    ASSERT_EQ(gui_variable_image::StillImageNameCount(), 16);
    FakeImageEnv env;
    env.dialog_object = FakeImageEnv::Key(1);
    env.has_events = true;
    for (std::int32_t i = 0; i < 27; ++i) {
        RecordingImageCanvas canvas;
        const ImageRequest request{gui_variable_image::LiveImageName(i), 0, 0, 64, 64, nullptr};
        EXPECT_NE(gui_variable_image::PaintLiveImage(request, env, canvas), 0) << request.name;
        EXPECT_EQ(gui_variable_image::PaintStillImage(request, env, canvas), 0) << request.name;
    }
    for (std::int32_t i = 0; i < 16; ++i) {
        RecordingImageCanvas canvas;
        const ImageRequest request{gui_variable_image::StillImageName(i), 0, 0, 64, 64, nullptr};
        EXPECT_NE(gui_variable_image::PaintStillImage(request, env, canvas), 0) << request.name;
        EXPECT_EQ(gui_variable_image::PaintLiveImage(request, env, canvas), 0) << request.name;
    }
}

TEST(CameraFrame, CornersEdgesAndPieces) {
    const auto metrics = [](std::string_view name) -> gui_canvas::SpriteMetrics {
        if (name.find("upper") != std::string_view::npos || name.find("low") != std::string_view::npos) {
            return {1, 40, 30};
        }
        if (name.ends_with("_top") || name.ends_with("_bottom")) {
            return {1, 100, 10};
        }
        if (name.ends_with("_left") || name.ends_with("_right")) {
            return {1, 10, 100};
        }
        return {1, 200, 50};
    };
    gui_canvas::RecordingCanvas narrow(metrics);
    gui_variable_image::DrawCameraFrame(narrow, 640, 480, 2.5f);
    std::int32_t drawn = 0;
    for (const auto& call : narrow.Calls()) {
        drawn += call.kind != gui_canvas::RecordedCanvasKind::kCreate ? 1 : 0;
    }
    EXPECT_EQ(drawn, 4);
    gui_canvas::RecordingCanvas mid(metrics);
    gui_variable_image::DrawCameraFrame(mid, 1024, 768, 2.5f);
    bool b_edges = false;
    bool strip = false;
    std::int32_t top_pieces = 0;
    std::int32_t left_pieces = 0;
    for (const auto& call : mid.Calls()) {
        b_edges = b_edges || call.name == "ui3_cam_b_top";
        if (call.name == "ui3_cam_b_filmstrip" && call.kind == gui_canvas::RecordedCanvasKind::kClipped) {
            strip = call.x == 463 && call.y == 768 - 70;
        }
        if (call.kind == gui_canvas::RecordedCanvasKind::kDraw && call.name == "ui3_cam_b_top") {
            // Rightward pieces: the sprite's left columns, full height.
            EXPECT_EQ(call.rect[0], 0);
            EXPECT_EQ(call.rect[1], 0);
            EXPECT_EQ(call.rect[3], 10);
            ++top_pieces;
        }
        if (call.kind == gui_canvas::RecordedCanvasKind::kDraw && call.name == "ui3_cam_b_left") {
            // Downward pieces: rows 18 to 82 of a sprite 100 rows high.
            EXPECT_EQ(call.rect[1], 18);
            EXPECT_LE(call.rect[3], 64);
            ++left_pieces;
        }
    }
    EXPECT_TRUE(b_edges);
    EXPECT_TRUE(strip);
    EXPECT_EQ(top_pieces, 14);   // from 140 to 984 in steps of 64
    EXPECT_EQ(left_pieces, 10);  // from 130 to 738
}

TEST(CameraFrame, PhotoCapacityAndDrops) {
    EXPECT_EQ(gui_variable_image::PhotoCapacity(640), 6);
    EXPECT_EQ(gui_variable_image::PhotoCapacity(800), 8);
    EXPECT_EQ(gui_variable_image::PhotoCapacity(1024), 11);
    EXPECT_EQ(gui_variable_image::PhotoCapacity(1280), 15);
    EXPECT_EQ(gui_variable_image::PhotosToDrop(11, 11), 1);
    EXPECT_EQ(gui_variable_image::PhotosToDrop(10, 11), 0);
    EXPECT_EQ(gui_variable_image::PhotosToDrop(14, 11), 4);
    EXPECT_EQ(gui_variable_image::CameraCommentKey(36), "CAMERA_COMMENT_1");
}

// ---- the widgets

TEST(VariableWidgets, FontWithoutLayoutCountsUndefined) {
    fakes::FakeGuiHost host;
    GuiVariable variable({0, 0, 100, 20}, "PlayerMoney", 12, 0, 0);
    EXPECT_EQ(variable.kind, kKindVariable);
    const auto before = Count(kCounterGuiVariableUndefined);
    variable.Refresh();
    variable.Refresh();
    EXPECT_EQ(Count(kCounterGuiVariableUndefined), before + 2);
}

TEST(VariableWidgets, ImageInvalidatedWhenShownAndUndefinedWithoutObject) {
    fakes::FakeGuiHost host;
    GuiVariableImage image({0, 0, 50, 50}, "GUEST_PHOTO");
    EXPECT_EQ(image.kind, kKindVariableImage);
    const auto before = Count(kCounterGuiVariableImageUndefined);
    image.Draw();
    EXPECT_FALSE(image.dirty);
    image.Draw();
    EXPECT_EQ(Count(kCounterGuiVariableImageUndefined), before + 1);
    image.SetVisible(false);
    image.SetVisible(true);
    EXPECT_TRUE(image.dirty);
    image.Draw();
    EXPECT_EQ(Count(kCounterGuiVariableImageUndefined), before + 2);
}

TEST(VariableWidgets, KeywordsBuildTheWidgetsAndTheTextFollowsTheLookup) {
    test::ScreenWorld world;
    test::VariableObject gauge;
    world.host.owner = &gauge;
    GuiScriptState state;
    state.manager = &world.host;
    ParseScript(state,
                "Font(guisans)\r\nFont(guisans)\r\n"
                "Variable(10,20,110,40,GAUGE,1,255,3)\r\nVariable(30,20,130,40,GAUGE,1,65280,0,TIP_V)\r\n"
                "VariableImage(5,5,50,50,GUEST_SMILEY,TIP_X)\r\nTGA(1,1,2,2,after)\r\n");
    ASSERT_EQ(state.widgets.size(), 4u);
    auto* right = dynamic_cast<GuiVariable*>(state.widgets[0].get());
    auto* kept = dynamic_cast<GuiVariable*>(state.widgets[1].get());
    auto* smiley = dynamic_cast<GuiVariableImage*>(state.widgets[2].get());
    ASSERT_NE(right, nullptr);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(smiley, nullptr);
    EXPECT_EQ(right->name, "GAUGE");
    EXPECT_EQ(right->font, 1);
    EXPECT_EQ(right->colour, 255);
    EXPECT_EQ(right->alignFlags, 3);
    EXPECT_EQ(kept->tooltipKey.value_or(""), "TIP_V");
    EXPECT_EQ(smiley->name, "GUEST_SMILEY");
    EXPECT_EQ(smiley->tooltipKey.value_or(""), "TIP_X");
    EXPECT_EQ(smiley->boundObject, nullptr);

    TextLayout* layout = world.host.fonts.LayoutAt(1);
    ASSERT_NE(layout, nullptr);
    layout->SetAlign(2);
    right->Refresh();
    EXPECT_EQ(layout->alignment(), 1);  // flag 1 wins over flag 2
    EXPECT_EQ(layout->colour(), 255u);
    EXPECT_EQ(layout->box_left(), 10);
    EXPECT_EQ(layout->box_width(), 100);
    EXPECT_FALSE(layout->two_tone());
    ASSERT_FALSE(gauge.asked.empty());
    EXPECT_EQ(gauge.asked.back(), "GAUGE");
    layout->SetAlign(2);
    kept->Refresh();
    EXPECT_EQ(layout->alignment(), 2);  // no flag: the layout keeps its alignment
    EXPECT_EQ(layout->colour(), 65280u);
    EXPECT_EQ(layout->box_left(), 30);

    const auto undefined = Count(kCounterGuiVariableUndefined);
    world.host.owner = nullptr;
    kept->Refresh();
    EXPECT_EQ(Count(kCounterGuiVariableUndefined), undefined);  // nothing asked, nothing counted
}

}  // namespace
}  // namespace tdm::ui
