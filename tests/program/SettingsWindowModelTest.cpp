// The settings window's model against its independent transcription
// (tests/fixtures/settings_window.py), and the pieces of arithmetic the
// window uses.
#include "tidemoor/SettingsWindowModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace tdm::program {
namespace {

// Reads settings written as key=value items between blanks. A key that is absent keeps the default
// of LauncherSettings, and an unknown key is passed over.
foundation::LauncherSettings ParseSettings(const std::string& text) {
    foundation::LauncherSettings s;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const std::string key = item.substr(0, item.find('='));
        const std::string value = item.substr(item.find('=') + 1);
        if (key == "langs") {
            s.languages.clear();
            // A single dash stands for an empty list, since a missing value would be hard to see
            // in a case line; 0,1,3 becomes three entries.
            std::istringstream list(value == "-" ? "" : value);
            std::string number;
            while (std::getline(list, number, ',')) {
                s.languages.push_back(std::stoi(number));
            }
        } else if (key == "lang") {
            s.language = std::stoi(value);
        } else if (key == "win") {
            s.windowed = value == "1";
        } else if (key == "scale") {
            s.scale = std::stod(value);
        } else if (key == "conf") {
            s.confine_mouse = value == "1";
        } else if (key == "fps") {
            s.max_fps = std::stoi(value);
        } else if (key == "movie") {
            s.play_movie = value == "1";
        } else if (key == "show") {
            s.show_settings = value == "1";
        }
    }
    return s;
}

// A name outside the table becomes SettingsKey::Other, which is how the cases with K:Other get a
// key that the window does not know.
SettingsKey KeyNamed(const std::string& name) {
    static const std::pair<const char*, SettingsKey> kKeys[] = {
        {"Tab", SettingsKey::Tab},       {"Down", SettingsKey::Down},     {"Up", SettingsKey::Up},
        {"Return", SettingsKey::Return}, {"Escape", SettingsKey::Escape}, {"Space", SettingsKey::Space},
        {"Left", SettingsKey::Left},     {"Right", SettingsKey::Right}};
    for (const auto& [text, key] : kKeys) {
        if (name == text) {
            return key;
        }
    }
    return SettingsKey::Other;
}

// The %g form drops trailing zeros, so 1.5 stays 1.5 and 2.0 becomes 2. The transcription's output
// has to use the same form, because the answers are compared as text.
std::string G(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The window's answer to one case line, in the transcription's form.
std::string Answer(const std::string& line) {
    // The settings stand before the bar and the events after it.
    const std::size_t bar = line.find('|');
    SettingsWindowModel model = BuildSettingsWindowModel(ParseSettings(line.substr(0, bar)));
    std::istringstream events(line.substr(bar + 1));
    std::int32_t focus = kFocusPlay;
    SettingsOutcome outcome = SettingsOutcome::Continue;
    std::string event;
    // The outcome is tested before the next event is read, so whatever follows a Play or Quit has
    // no effect on the answer.
    while (outcome == SettingsOutcome::Continue && events >> event) {
        const char kind = event[0];
        // An event is one letter, a colon and its argument: C:240,180 splits into C and 240,180.
        const std::string arg = event.substr(2);
        float x = 0.0f;
        float y = 0.0f;
        // This runs for every kind of event. A key name matches nothing and leaves both numbers at
        // zero, and a wheel event such as W:-1 fills only x.
        std::sscanf(arg.c_str(), "%f,%f", &x, &y);
        if (kind == 'K') {
            outcome = HandleSettingsKey(model, focus, KeyNamed(arg));
        } else if (kind == 'C') {
            outcome = HandleSettingsClick(model, focus, x, y);
        } else if (kind == 'M') {
            HandleSettingsMotion(focus, x, y);
        } else if (kind == 'W') {
            HandleSettingsWheel(model, focus, x);
        }
    }
    const foundation::LauncherSettings& s = model.settings;
    std::string scales;
    for (double v : model.scaleChoices) {
        scales += (scales.empty() ? "" : ",") + G(v);
    }
    std::string caps;
    for (std::int32_t v : model.fpsChoices) {
        caps += (caps.empty() ? "" : ",") + std::to_string(v);
    }
    std::string rows;
    for (std::int32_t row = 0; row < kSettingsRowCount; ++row) {
        const SettingsRow info = SettingsRowInfo(model, row);
        // Each row is written as its value and a 0 or 1 for whether it can be adjusted, for
        // instance 60 fps/1.
        rows += (row == 0 ? "" : ";") + info.value + "/" + (info.adjustable ? "1" : "0");
    }
    // The names are picked by the numeric value of the outcome, so their order must follow the
    // enumeration.
    const char* outcomes[] = {"Continue", "Play", "Quit"};
    std::ostringstream out;
    // The flags print as 0 or 1, the same form in which the case line gives them.
    out << "out=" << outcomes[static_cast<int>(outcome)] << " focus=" << focus << " lang=" << s.language
        << " win=" << s.windowed << " scale=" << G(s.scale) << " conf=" << s.confine_mouse << " fps=" << s.max_fps
        << " movie=" << s.play_movie << " show=" << s.show_settings << " scales=" << scales << " caps=" << caps
        << " rows=" << rows;
    return out.str();
}

TEST(SettingsWindowModelTest, ChoicesFocusAndAdjustmentsEqualTheTranscription) {
    const std::string base = "langs=0,1,3 lang=1 win=1 scale=1.5 conf=1 fps=60 movie=1 show=1";
    // Each line is a case of its own, starting from a new model with the focus on the play button.
    // Cutting base at fps= lets a case keep the other leading settings and bring its own frame
    // cap.
    const std::vector<std::string> lines{
        base + " | ",
        // 1.75 falls between 1.5 and 2; 90 between 75 and 120.
        "langs=0,1,3 lang=1 win=1 scale=1.75 conf=1 fps=90 movie=1 show=1 | K:Tab K:Tab K:Tab K:Right K:Right",
        "langs=0 lang=0 win=1 scale=1.75 conf=1 fps=90 movie=1 show=1 | K:Down K:Right K:Down K:Down K:Left",
        // 240, then right: 0 ("Unlimited"), then 30.
        base.substr(0, base.find("fps=")) + "fps=240 movie=1 show=1 | K:Tab K:Tab K:Tab K:Tab K:Tab K:Right",
        base.substr(0, base.find("fps=")) + "fps=240 movie=1 show=1 | K:Tab K:Tab K:Tab K:Tab K:Tab K:Right K:Right",
        // A negative cap reads as no cap, last in the list.
        base.substr(0, base.find("fps=")) + "fps=-5 movie=1 show=1 | K:Up K:Up K:Up K:Up K:Left",
        // Languages step and wrap both ways; one language or none is fixed.
        base + " | K:Tab K:Right K:Right K:Right K:Left",
        base + " | K:Tab K:Left K:Left",
        "langs=- lang=2 win=1 scale=1 conf=0 fps=30 movie=0 show=0 | K:Tab K:Right K:Space",
        "langs=4 lang=4 win=0 scale=2 conf=0 fps=30 movie=0 show=0 | K:Tab K:Right",
        // Full screen: row 2 ignores keys, clicks and the wheel.
        "langs=0,1 lang=0 win=0 scale=2 conf=1 fps=60 movie=1 show=1 | K:Up K:Up K:Up K:Up K:Up K:Up K:Right "
        "C:300,125 W:1",
        // Clicks: left half of row 4's box down, right half and label up; row 1 toggles either way.
        base + " | C:240,180 C:400,180 C:30,175 C:240,92 C:400,92",
        base + " | W:1 M:30,70 W:1 W:-1 W:0 M:5,5 K:Space",
        // The buttons: Space, arrows between them, clicks, Up and Down wrap.
        base + " | K:Left K:Space",
        base + " | K:Right K:Right K:Space",
        base + " | K:Down K:Down K:Up K:Up K:Up K:Escape",
        base + " | K:Other K:Other C:250,280",
        base + " | C:350,280",
        base + " | C:421,60 C:422,60 C:9,87 K:Return",
        "langs=0,1,2,3,4,5 lang=5 win=1 scale=4 conf=1 fps=144 movie=1 show=1 | K:Tab K:Right K:Down K:Right "
        "K:Down K:Down K:Right K:Right",
    };
    std::string cases;
    std::vector<std::string> answers;
    for (const std::string& line : lines) {
        // Cases and answers grow together, one of each for a line, so that their positions agree
        // when the script's answers are compared.
        cases += line + "\n";
        answers.push_back(Answer(line));
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_SETTINGS_WINDOW_SCRIPT}, cases, answers, "case");
}

TEST(SettingsWindowModelTest, TheLanguageRowSwitchesEveryText) {
    foundation::LauncherSettings settings;
    settings.languages = {0, 3};
    settings.language = 0;
    SettingsWindowModel model = BuildSettingsWindowModel(settings);
    EXPECT_STREQ(ModelTexts(model).subtitle, "Settings before you play");
    EXPECT_EQ(SettingsRowInfo(model, 0).note, "imported from your copy");
    // The step goes through the list of available languages and not through the numbers: after 0
    // comes 3, the German entry, and the texts of all rows follow at once.
    AdjustSetting(model, 0, +1);
    EXPECT_STREQ(ModelTexts(model).subtitle, "Einstellungen vor dem Spiel");
    EXPECT_EQ(SettingsRowInfo(model, 3).label, "Maus im Fenster halten");
    EXPECT_EQ(SettingsRowInfo(model, 3).value, "Ein");
    EXPECT_EQ(SettingsRowInfo(model, 0).value, "Deutsch");
    EXPECT_EQ(SettingsRowInfo(model, 4).value, "60 fps");
    // No language in the pack: language 0's texts, whatever the index says.
    model.settings.languages.clear();
    EXPECT_STREQ(ModelTexts(model).play, "Play");
    // The note under the language row depends on how many languages there are; with fewer than two
    // there is nothing to choose.
    EXPECT_EQ(SettingsRowInfo(model, 0).note, "the only one in this copy");
    EXPECT_EQ(SettingsRowInfo(model, 0).value, "-");
    // The French hint has one blank between its halves.
    EXPECT_STREQ(SettingsTexts(1).keyHint, "Entree: jouer Echap: fin");
    // An index without texts of its own, such as 9 or -1, falls back to English.
    EXPECT_STREQ(SettingsTexts(9).quit, "Quit");
    EXPECT_STREQ(LanguageDisplayName(-1), "English");
}

TEST(SettingsWindowModelTest, ANegativeCapIsStoredOnlyWhenAnotherWasChosen) {
    foundation::LauncherSettings old;
    old.max_fps = -1;
    SettingsWindowModel model = BuildSettingsWindowModel(old);
    EXPECT_EQ(SettingsRowInfo(model, 4).value, "Unlimited");
    // The model shows the negative cap as Unlimited, yet storing without a change must give back
    // the old -1 and not rewrite it.
    EXPECT_EQ(SettingsToStore(old, model).max_fps, -1);
    // Unlimited is the last choice, so one step to the right wraps round to 30, the first. From
    // then on the chosen value is stored.
    AdjustSetting(model, 4, +1);
    EXPECT_EQ(SettingsToStore(old, model).max_fps, 30);
}

TEST(SettingsWindowModelTest, TheWindowScaleFollowsTheDisplayAndFitsItsUsableArea) {
    struct Case {
        float content;
        std::int32_t width;
        std::int32_t height;
        float scale;
    };
    // The expected scales fit one and a half times the display's content scale, rounded to halves:
    // 1.25 gives 1.875 and so 2, and 1.5 gives 2.25 and so 2.5. A content scale of zero or less
    // counts as 1, and the result never falls below 1. The usable area limits it as well: a width
    // of 720 still admits 1.5 but 719 only 1, which matches an unscaled window width of 480. A
    // size of zero sets no limit.
    const Case cases[] = {
        {1.0f, 1920, 1080, 1.5f}, {1.25f, 1920, 1080, 2.0f}, {1.5f, 2560, 1440, 2.5f}, {0.0f, 0, 0, 1.5f},
        {-2.0f, 1920, 1080, 1.5f}, {0.25f, 1920, 1080, 1.0f}, {3.0f, 1920, 1080, 3.0f}, {3.0f, 1280, 1024, 2.5f},
        {4.0f, 640, 480, 1.0f},   {2.0f, 0, 1080, 3.0f},     {1.0f, 720, 2000, 1.5f},  {1.0f, 719, 2000, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SettingsScaleFor(c.content, c.width, c.height), c.scale)
            << c.content << " " << c.width << "x" << c.height;
    }
    // Each character is eight units wide, so the four letters make 32.
    EXPECT_FLOAT_EQ(DebugTextWidth("Play"), 32.0f);
    EXPECT_FLOAT_EQ(DebugTextWidth(""), 0.0f);
}

}  // namespace
}  // namespace tdm::program
