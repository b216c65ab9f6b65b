// The GUI manager on the GUI pack's in-game screen (test_manager.gui): the
// routing of the mouse to dialogs, panel and mode through the input state,
// the dialogs' opening, closing, order and stored positions, the mode
// switch, the notice and the credits against python3 copies, the tooltip
// box, and the program's end on a file no layout lists.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/gui/GuiContent.h"
#include "audio/MusicPanelHost.h"
#include "content/gui/GuiLayouts.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/Settings.h"
#include "object/Base.h"
#include "render/Renderer.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/containers/GuiDialog.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/input/Cursor.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "ui/UiCounters.h"
#include "ui/text/TextLayout.h"
#include "ui/widgets/GuiText.h"

namespace tdm::ui {
namespace {

using Log = std::vector<std::string>;

// A child widget that logs the states that reach it and takes what it is told.
class Recorder final : public GuiWidget {
public:
    Recorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    bool MouseEvent(std::int32_t, std::int32_t, std::int32_t state) override {
        log_.push_back(name_ + " " + std::to_string(state));
        return take;
    }
    bool MouseWheel(std::int32_t, std::int32_t, std::int32_t wheel) override {
        log_.push_back(name_ + " wheel " + std::to_string(wheel));
        return take_wheel;
    }
    bool RightMouseEvent(std::int32_t, std::int32_t, std::int32_t state) override {
        log_.push_back(name_ + " right " + std::to_string(state));
        return false;
    }
    void Tick(float) override { ++ticks; }

    bool take = false;
    bool take_wheel = false;
    int ticks = 0;

private:
    std::string name_;
    Log& log_;
};

// The mode of every number the tests fill: it logs its calls.
Log* g_mode_log = nullptr;

class RecordingMode final : public GuiMode {
public:
    using GuiMode::GuiMode;
    void Enter() override { Write("mode enter"); }
    void Exit() override { Write("mode exit"); }
    void Update(float) override {}
    bool OnWheel(std::int32_t, std::int32_t, std::int32_t wheel) override {
        Write("mode wheel " + std::to_string(wheel));
        return true;
    }
    bool OnPointer(std::int32_t, std::int32_t, std::int32_t left, std::int32_t right) override {
        Write("mode " + std::to_string(left) + " " + std::to_string(right));
        return false;
    }

private:
    static void Write(std::string line) {
        if (g_mode_log != nullptr) {
            g_mode_log->push_back(std::move(line));
        }
    }
};

std::unique_ptr<GuiMode> MakeRecordingMode(GUIManager& manager) { return std::make_unique<RecordingMode>(manager); }

class Owner final : public object::Base {
public:
    Owner() : object::Base("owner") {}
    void ReduceSelectionToHover() override { ++told; }
    int told = 0;
};

constexpr std::int32_t kRecordedModes[] = {2, 4, 6};

class GuiManagerTest : public ::testing::Test {
protected:
    GuiManagerTest() : previous_backend_(SetInputBackend(&backend_)) {
        EXPECT_TRUE(content::GuiLayouts::Process().Load(test::GuiGame()));
        input_.Open(nullptr, nullptr);
        core_.settings = &settings_;
        g_mode_log = &log_;
        for (std::int32_t number : kRecordedModes) {
            previous_makers_.push_back(SetGuiModeMaker(number, &MakeRecordingMode));
        }
        gui_ = std::make_unique<GUIManager>(&core_, &sound_);
        gui_->SwitchScreen("test_manager.gui");
    }
    ~GuiManagerTest() override {
        gui_.reset();
        for (std::size_t i = 0; i < std::size(kRecordedModes); ++i) {
            SetGuiModeMaker(kRecordedModes[i], previous_makers_[i]);
        }
        g_mode_log = nullptr;
        SetInputBackend(previous_backend_);
    }

    GuiDialog& Template(std::string_view name) {
        for (GuiDialog* dialog : gui_->Templates()) {
            if (dialog->name == name) {
                return *dialog;
            }
        }
        ADD_FAILURE() << "no template " << name;
        return *gui_->Templates().front();
    }

    // One frame: the pointer at (x, y) with the records, the input state
    // updated, then the manager.
    void Frame(std::int32_t x, std::int32_t y, std::vector<MouseRecord> records = {}, float dt = 0.02f) {
        backend_.frames.push_back({{}, std::move(records), x, y});
        input_.Update();
        gui_->Update(dt);
    }
    // A press in one frame; the release follows in a frame whose calls are
    // not logged.
    void Click(std::int32_t x, std::int32_t y) {
        Frame(x, y, {{kMouseLeft, kMouseButtonDown}});
        const Log pressed = log_;
        Frame(x, y, {{kMouseLeft, 0}});
        log_ = pressed;
    }

    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (const DialogEntry& entry : gui_->OpenDialogs()) {
            names.push_back(entry.dialog->name + ":" + std::to_string(entry.state));
        }
        return names;
    }

    test::ScreenWorld world_{800, 600};
    fakes::ScriptedInputBackend backend_;
    InputBackend* previous_backend_;
    Input input_{800, 600, true};
    fakes::FakeGuiGameCore core_;
    fakes::FakeGuiSound sound_;
    foundation::Settings settings_;
    Log log_;
    std::vector<GuiModeMaker> previous_makers_;
    std::unique_ptr<GUIManager> gui_;
};

TEST_F(GuiManagerTest, TheFirstUpdateEntersTheMenusModeAndAScreenHoldsItsScript) {
    EXPECT_EQ(gui_->CurrentMode(), kModeDefault);
    EXPECT_EQ(gui_->Mode(), nullptr);
    EXPECT_EQ(gui_->Templates().size(), 6u);
    ASSERT_NE(gui_->Panel(), nullptr);
    EXPECT_TRUE(gui_->Panel()->dirty);
    EXPECT_EQ(gui_->NoticeRect(), (foundation::Rect{10, 512, 390, 530}));
    EXPECT_EQ(gui_->ScriptValue(12), -1);
    EXPECT_EQ(gui_->ScriptValue(2), 17);
    Frame(0, 0);
    EXPECT_EQ(gui_->CurrentMode(), kModeNone);
    EXPECT_NE(gui_->Mode(), nullptr);
    EXPECT_EQ(world_.renderer->panelHeight, 0);
    EXPECT_EQ(log_, (Log{"mode enter", "mode 0 0"}));

    // Two requests in one frame: the last wins; the same number again keeps the mode.
    gui_->RequestMode(2);
    gui_->RequestMode(4);
    Frame(0, 0);
    EXPECT_EQ(gui_->CurrentMode(), kModeDefault);
    EXPECT_EQ(gui_->PanelHeight(), 94);
    EXPECT_EQ(world_.renderer->panelHeight, 88);
    GuiMode* mode = gui_->Mode();
    gui_->RequestMode(4);
    Frame(0, 0);
    EXPECT_EQ(gui_->Mode(), mode);
    // Mode 3 makes none; asking for the same number again then makes none either,
    // and a filled number after it is made anew.
    gui_->RequestMode(3);
    Frame(0, 0);
    EXPECT_EQ(gui_->Mode(), nullptr);
    gui_->RequestMode(4);
    Frame(0, 0);
    EXPECT_NE(gui_->Mode(), nullptr);

    // An empty screen: no widgets, dialogs or panel.
    gui_->SwitchScreen(nullptr);
    EXPECT_EQ(gui_->WidgetCount(), 0u);
    EXPECT_TRUE(gui_->Templates().empty());
    EXPECT_FALSE(gui_->IsPointerOverPanel());
    EXPECT_FALSE(gui_->OpenDialog("info", nullptr, false));
}

TEST_F(GuiManagerTest, TheMouseReachesDialogsFrontToBackThenThePanelThenTheMode) {
    gui_->RequestMode(kModeDefault);
    Frame(0, 0);
    Recorder info("info", log_), stats("stats", log_), pause("pause", log_), panel("panel", log_);
    Template("info").AddChild(&info);
    Template("stats").AddChild(&stats);
    Template("PauseBox").AddChild(&pause);
    gui_->Panel()->AddChild(&panel);
    ASSERT_TRUE(gui_->OpenDialog("info", nullptr, false));
    ASSERT_TRUE(gui_->OpenDialog("stats", nullptr, false));
    Frame(700, 450);
    log_.clear();

    // Over no dialog: every dialog front to back, the panel, the mode.
    Click(700, 450);
    EXPECT_EQ(log_, (Log{"stats 1", "info 1", "panel 1", "panel right 0", "mode 1 0"}));

    // Over the back dialog (hovered, it takes the press): it comes to the
    // front, and the panel and the mode see 3.
    log_.clear();
    Click(100, 100);
    EXPECT_EQ(log_, (Log{"stats 1", "info 1", "panel right 3"}));
    EXPECT_EQ(Order(), (std::vector<std::string>{"info:1", "stats:1"}));

    // A dialog that the pointer is over but that does not take the event
    // still gives 3 to everything behind it.
    log_.clear();
    Frame(350, 100);
    EXPECT_EQ(log_, (Log{"info 0", "stats 0", "panel 3", "panel right 3", "mode 3 3"}));

    // A modal dialog in front: everything behind it gets 3, and a click on a
    // hovered dialog behind it changes no order.
    ASSERT_TRUE(gui_->OpenDialog("PauseBox", nullptr, true));
    Frame(700, 450);
    log_.clear();
    Click(700, 450);
    EXPECT_EQ(log_, (Log{"pause 1", "info 3", "stats 3", "panel 3", "panel right 3", "mode 3 3"}));
    stats.take = true;
    Click(350, 100);
    EXPECT_EQ(Order(), (std::vector<std::string>{"PauseBox:1", "info:1", "stats:1"}));
    EXPECT_TRUE(gui_->IsModalDialogOpen());
    stats.take = false;
    gui_->ClosePauseBox();
    Frame(700, 450);

    // The wheel: to the front dialog when it is open, else to the mode.
    log_.clear();
    info.take_wheel = true;
    Frame(700, 450, {{kMouseWheel, 120}});
    EXPECT_EQ(log_.front(), "info wheel 120");
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "mode wheel 120"), 0);
    ASSERT_TRUE(gui_->OpenDialog("clear", nullptr, false));
    log_.clear();
    input_.ClearFrameRecords();
    backend_.frames.push_back({{}, {{kMouseWheel, 120}}, 700, 450});
    input_.Update();
    gui_->Update(0.02f);  // the new front entry is pending while the wheel is routed
    EXPECT_EQ(log_.front(), "mode wheel 120");

    // Mode 2: no panel input.
    gui_->RequestMode(kModeCamera);
    Frame(700, 450);
    log_.clear();
    Click(700, 450);
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(), [](const std::string& l) { return l.starts_with("panel"); }),
              0);
    EXPECT_FALSE(gui_->IsPointerOverPanel());
    EXPECT_FALSE(gui_->IsPointerInMapView());
    gui_.reset();  // before the recorders its dialogs hold
}

TEST_F(GuiManagerTest, DialogsOpenForOwnersShareIdsAndCloseAtTheNextUpdate) {
    gui_->RequestMode(kModeDefault);
    Owner first, second;
    // Same owner twice: one entry.
    EXPECT_TRUE(gui_->OpenDialog("info", &first, false));
    EXPECT_TRUE(gui_->OpenDialog("info", &first, false));
    EXPECT_EQ(Order(), (std::vector<std::string>{"info:0"}));
    // Another owner: the first entry closes (its owner told) and a new one opens.
    EXPECT_TRUE(gui_->OpenDialog("info", &second, false));
    EXPECT_EQ(Order(), (std::vector<std::string>{"info:0", "info:2"}));
    EXPECT_EQ(first.told, 1);
    Frame(0, 0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"info:1"}));
    EXPECT_EQ(gui_->OpenDialogs().front().owner, &second);
    EXPECT_TRUE(gui_->CloseDialogsOfOwner(&second));
    EXPECT_FALSE(gui_->CloseDialogsOfOwner(&first));
    Frame(0, 0);

    // Two dialogs with one id replace each other.
    gui_->OpenDialog("twin_a", nullptr, false);
    Frame(0, 0);
    gui_->OpenDialog("twin_b", nullptr, false);
    EXPECT_EQ(Order(), (std::vector<std::string>{"twin_b:0", "twin_a:2"}));
    Frame(0, 0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"twin_b:1"}));
    EXPECT_FALSE(Template("twin_a").visible);

    // An unknown name changes nothing; an unknown index closes everything.
    EXPECT_FALSE(gui_->OpenDialog("nothing", nullptr, false));
    EXPECT_FALSE(gui_->CloseDialog("nothing"));
    gui_->OpenDialog("stats", nullptr, false);
    EXPECT_TRUE(gui_->CloseDialogByIndex(Template("stats").dialogNumber));
    gui_->OpenDialog("info", nullptr, false);
    EXPECT_FALSE(gui_->CloseDialogByIndex(99));
    for (const DialogEntry& entry : gui_->OpenDialogs()) {
        EXPECT_EQ(entry.state, kDialogClosing) << entry.dialog->name;
    }
    Frame(0, 0);
    EXPECT_EQ(gui_->CountOpenDialogs(), 0);

    // Opened and closed in one frame: removed without being shown.
    Log unused;
    Recorder child("child", unused);
    Template("clear").AddChild(&child);
    gui_->OpenDialog("clear", nullptr, false);
    gui_->CloseDialog("clear");
    Frame(0, 0);
    EXPECT_EQ(gui_->CountOpenDialogs(), 0);
    EXPECT_EQ(child.ticks, 0);
    EXPECT_FALSE(Template("clear").visible);
    Template("clear").children.pop_back();

    // The pause box stays shut while a scenario result is shown (none here):
    // it opens modal, and the toggles are then refused with their sound.
    gui_->OpenPauseBox();
    Frame(0, 0);
    EXPECT_TRUE(gui_->IsModalDialogOpen());
    gui_->ToggleBuildPanel();
    EXPECT_EQ(sound_.calls.back(), "sample click_bad_01 1.0");
}

TEST_F(GuiManagerTest, PositionsAreStoredOnCloseAndUsedOnOpenButNotOffScreenOrInTheMenus) {
    gui_->RequestMode(kModeDefault);
    Frame(0, 0);
    GuiDialog& info = Template("info");  // 240 x 180 at (20, 20), id 7, movable
    settings_.SetDialogPosition(300, 200, 7);
    gui_->OpenDialog("info", nullptr, false);
    EXPECT_EQ(info.rect, (foundation::Rect{300, 200, 540, 380}));
    Frame(0, 0);
    info.MoveBy(10, 5);
    gui_->CloseDialog("info");
    std::int32_t x = 0, y = 0;
    ASSERT_TRUE(settings_.GetDialogPosition(7, x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(310, 205));
    Frame(0, 0);

    // A position that would push the dialog past the right edge is ignored.
    settings_.SetDialogPosition(561, 10, 7);
    info.MoveBy(20 - info.rect.left, 20 - info.rect.top);
    gui_->OpenDialog("info", nullptr, false);
    EXPECT_EQ(info.rect.left, 20);
    gui_->CloseAllDialogs();
    Frame(0, 0);

    // In the menus' mode no position is used or stored.
    gui_->RequestMode(kModeNone);
    settings_.SetDialogPosition(100, 100, 7);
    info.MoveBy(20 - info.rect.left, 20 - info.rect.top);
    gui_->OpenDialog("info", nullptr, false);
    EXPECT_EQ(info.rect.left, 20);
    gui_->CloseDialog("info");
    ASSERT_TRUE(settings_.GetDialogPosition(7, x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(100, 100));

    // A resolution change forgets every position and returns to mode 4.
    gui_->RequestScreenSize(1024, 768);
    Frame(0, 0);
    EXPECT_FALSE(settings_.GetDialogPosition(7, x, y));
    EXPECT_EQ(core_.resolutions, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1024, 768}}));
    EXPECT_EQ(core_.rebuilds, 1);
    EXPECT_EQ(gui_->RequestedMode(), kModeDefault);
}

TEST_F(GuiManagerTest, AResolutionChangeScattersTheRainDropsOnce) {
    foundation::Counter& rain = *foundation::FindCounter("weather.randomize-rain-drops");
    const std::uint64_t before = rain.calls.load();
    gui_->RequestScreenSize(800, 600);  // the present size: nothing is pending
    Frame(0, 0);
    EXPECT_EQ(rain.calls.load(), before);
    gui_->RequestScreenSize(1024, 768);
    Frame(0, 0);
    EXPECT_EQ(rain.calls.load(), before + 1);
    Frame(0, 0);
    EXPECT_EQ(rain.calls.load(), before + 1);
}

// A position stored by one manager goes into the game directory's
// Lidoria.ini and places the dialog when a new manager over settings read
// from that file opens it.
TEST_F(GuiManagerTest, PositionsLiveInTheGameDirectorysSettingsFile) {
    tdm::test::ScratchDirectory game("gui-positions");
    tdm::test::ScopedEnv script("TDM_SCRIPT");
    tdm::test::ScopedEnv headless("TDM_HEADLESS");
    script.Unset();
    headless.Unset();
    tdm::test::WriteFileBytes(game.path() / "Lidoria.ini", "[Lidoria Options]\r\nVersion=1\r\n");
    std::unique_ptr<foundation::Settings> stored;
    foundation::Settings::Construct(stored, game.path());
    core_.settings = stored.get();
    gui_->RequestMode(kModeDefault);
    Frame(0, 0);
    ASSERT_TRUE(gui_->OpenDialog("info", nullptr, false));
    Frame(0, 0);
    GuiDialog& info = Template("info");
    info.MoveBy(250 - info.rect.left, 140 - info.rect.top);
    gui_->CloseDialog("info");
    ASSERT_TRUE(stored->Save());
    const std::string text = tdm::test::ReadFileBytes(game.path() / "Lidoria.ini");
    EXPECT_NE(text.find("DialogXPos7=250"), std::string::npos) << text;
    EXPECT_NE(text.find("DialogYPos7=140"), std::string::npos) << text;

    gui_.reset();
    std::unique_ptr<foundation::Settings> read;
    foundation::Settings::Construct(read, game.path());
    ASSERT_TRUE(read->Loaded);
    core_.settings = read.get();
    gui_ = std::make_unique<GUIManager>(&core_, &sound_);
    gui_->SwitchScreen("test_manager.gui");
    gui_->RequestMode(kModeDefault);
    Frame(0, 0);
    ASSERT_TRUE(gui_->OpenDialog("info", nullptr, false));
    EXPECT_EQ(Template("info").rect, (foundation::Rect{250, 140, 490, 320}));
    gui_.reset();
    core_.settings = &settings_;
}

// The manager is the music player's panel host from its construction to its
// teardown: the panel's list box (none on this screen), the buttons by
// action name and the panel's dialogs.
TEST_F(GuiManagerTest, TheSoundGetsThePanelHostForTheMusicPlayersLifetime) {
    ASSERT_NE(sound_.host, nullptr);
    EXPECT_EQ(sound_.calls.front(), "create");
    audio::MusicPanelHost& host = *sound_.host;
    EXPECT_EQ(host.FindListBox("PlayList"), nullptr);
    foundation::Counter& buttons = *foundation::FindCounter(kCounterGuiManagerButtons);
    const std::uint64_t before = buttons.calls.load();
    host.EnableButton("MP3_Sun");
    host.DisableButton("MP3_Moon");
    EXPECT_EQ(buttons.calls.load(), before + 2);
    ASSERT_TRUE(gui_->OpenDialog("info", nullptr, false));
    Frame(0, 0);
    EXPECT_TRUE(host.CloseDialog("info"));
    EXPECT_EQ(gui_->OpenDialogs().front().state, kDialogClosing);
    Frame(0, 0);
    EXPECT_FALSE(gui_->IsDialogOpen("info"));
    EXPECT_FALSE(host.CloseDialog("info"));
    EXPECT_FALSE(host.CloseDialog("MP3Refreshing"));
    // A screen switch tells the player its panel is closed; the teardown
    // destroys the player before the host goes.
    gui_->SwitchScreen("test_manager.gui");
    EXPECT_EQ(sound_.calls.back(), "panel 0");
    gui_.reset();
    EXPECT_EQ(sound_.calls.back(), "destroy");
    EXPECT_EQ(sound_.host, nullptr);
}

TEST_F(GuiManagerTest, TheNoticeScrollsAsThePythonCopy) {
    std::mt19937 random(72);
    std::string cases;
    std::vector<std::string> answers;
    const foundation::Rect rect{10, 512, 390, 530};
    for (int c = 0; c < 60; ++c) {
        const std::int32_t passes = 1 + static_cast<std::int32_t>(random() % 3);
        const std::u16string text(static_cast<std::size_t>(1 + random() % 40), u'x');
        gui_->ShowNewMessage(text, passes);
        ASSERT_EQ(sound_.calls.back(), "sample NewMessage 0.5");
        const GuiText& shown = *gui_->NoticeText();
        const std::int32_t width = shown.rect.right - rect.right;
        std::string line = std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
                           std::to_string(rect.right) + " " + std::to_string(rect.bottom) + " " +
                           std::to_string(width) + " " + std::to_string(passes) + "|";
        std::string answer;
        for (int step = 0; step < 80; ++step) {
            const float dt = c == 0 && step == 3 ? 2.0f : static_cast<float>(random() % 1000) / 4000.0f;
            core_.speed = c == 1 && step == 2 ? 4.0e8f : static_cast<float>(random() % 5) / 2.0f;
            core_.paused = random() % 10 == 0;
            char frame[64];
            std::snprintf(frame, sizeof frame, "%s%.9g %.9g %d", step == 0 ? "" : ";", dt, core_.speed,
                          core_.paused ? 1 : 0);
            line += frame;
            gui_->ScrollNewMessage(dt);
            answer += (step == 0 ? "" : ";") + std::to_string(shown.rect.left) + " " +
                      std::to_string(shown.rect.right) + " " + std::to_string(gui_->NoticePasses()) + " " +
                      (gui_->NoticeActive() ? "1" : "0");
        }
        cases += line + "\n";
        answers.push_back(answer);
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_GUI_MODELS, "notice"}, cases, answers, "notice");
    EXPECT_FALSE(gui_->CanShowNewMessage() && gui_->NoticeActive());
    gui_->ClearNewMessage();
    EXPECT_TRUE(gui_->CanShowNewMessage());
    EXPECT_EQ(gui_->NoticeText(), nullptr);
}

TEST_F(GuiManagerTest, TheCreditsRollAsThePythonCopyAndEndInTheExtrasScreen) {
    const std::vector<content::CreditRow> rows = {
        {0, 100, 255, false, 0}, {1, 101, 0, true, 0}, {0, 102, 0, false, 0}, {1, 103, 0, false, 1}};
    std::mt19937 random(7);
    std::string cases;
    std::vector<std::string> answers;
    for (int c = 0; c < 20; ++c) {
        CreditsRoll roll(rows);
        std::string line;
        for (const content::CreditRow& row : rows) {
            line += std::to_string(row.font) + "," + std::to_string(row.line) + "," + std::to_string(row.color) +
                    "," + (row.long_spacing ? "1" : "0") + "," + std::to_string(row.kind) + " ";
        }
        line.back() = '|';
        std::string answer;
        for (int step = 0; step < 120; ++step) {
            const float dt = c == 0 ? 0.25f : static_cast<float>(random() % 700) / 1000.0f;
            char text[32];
            std::snprintf(text, sizeof text, "%s%.9g", step == 0 ? "" : " ", dt);
            line += text;
            roll.Update(dt);
            std::string tops;
            for (const CreditsRoll::Entry& entry : roll.entries) {
                tops += (tops.empty() ? "" : ",") + std::to_string(entry.text->rect.top) + "/" +
                        std::to_string(entry.kind);
            }
            answer += (step == 0 ? "" : ";") + (tops.empty() ? "-" : tops) + " " + std::to_string(roll.countdown) +
                      " " + std::to_string(roll.nextRow) + " " + (roll.finished ? "1" : "0") + " " +
                      (roll.IsFinished() ? "1" : "0");
        }
        cases += line + "\n";
        answers.push_back(answer);
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_GUI_MODELS, "credits"}, cases, answers, "credits");

    // On the menu screen a finished roll closes the dialogs and opens the extras.
    ASSERT_TRUE(content::GuiContent::Process().Load(test::GuiGame()));
    gui_->SwitchScreen("test_menu.gui");
    Frame(0, 0);
    gui_->OpenDialog("CreditsScreen", nullptr, false);
    gui_->StartCredits();
    ASSERT_NE(gui_->Credits(), nullptr);
    for (int frame = 0; frame < 2000 && gui_->Credits() != nullptr; ++frame) {
        Frame(0, 0, {}, 0.1f);
    }
    EXPECT_EQ(gui_->Credits(), nullptr);
    EXPECT_EQ(Order(), (std::vector<std::string>{"ExtrasScreen:0", "CreditsScreen:2"}));
}

TEST_F(GuiManagerTest, TheTooltipBoxWrapsPastOneHundredSixtyPixelsAndStaysOnScreen) {
    const TextLayout& font = *gui_->Fonts().LayoutAt(0);
    TooltipBox box;
    box.SetText("TIP_LOGO", &font);
    const std::int32_t width = font.TextWidth(u"Our logo");
    EXPECT_EQ(box.textWidth, width);
    EXPECT_EQ(box.boxWidth, width + 10);
    EXPECT_EQ(box.boxHeight, 21);
    box.SetText("TIP_WIDE", &font);
    EXPECT_GT(font.TextWidth(u"A tooltip long enough to be wrapped over several lines of the box"), 160);
    EXPECT_LE(box.textWidth, 170);
    EXPECT_EQ(box.textHeight % 12, 0);
    EXPECT_GE(box.textHeight, 24);
    // The bottom right corner: above the pointer, pushed left to the edge.
    box.ShowAt(790, 590, 800, 600);
    EXPECT_EQ(box.boxTop, 590 - box.boxHeight - 2);
    EXPECT_EQ(box.boxLeft, 800 - box.boxWidth);
    box.ShowAt(10, 10, 800, 600);
    EXPECT_EQ(box.boxLeft, 800 - box.boxWidth);  // already shown: unchanged
    box.Hide();
    box.ShowAt(10, 10, 800, 600);
    EXPECT_EQ(std::pair(box.boxLeft, box.boxTop), std::pair(10, 35));

    // Through the host: a hide by its owner starts the 2.5 s grace time.
    Log unused;
    Recorder widget("w", unused);
    gui_->ShowTooltip(&widget, 100, 100, "TIP_LOGO");
    EXPECT_TRUE(gui_->Tooltip().shown);
    gui_->HideTooltip(nullptr);
    EXPECT_TRUE(gui_->Tooltip().shown);
    gui_->HideTooltip(&widget);
    EXPECT_FALSE(gui_->Tooltip().shown);
    EXPECT_EQ(gui_->TooltipDelay(), 0.05f);
    Frame(0, 0, {}, 2.0f);
    EXPECT_EQ(gui_->TooltipDelay(), 0.05f);
    Frame(0, 0, {}, 0.6f);
    EXPECT_EQ(gui_->TooltipDelay(), 1.5f);
}

TEST_F(GuiManagerTest, HundredScreenSwitchesKeepNoWidgetsOrSurfacesBehind) {
    const std::size_t surfaces = world_.renderer->surfaces.size();
    for (int i = 0; i < 100; ++i) {
        gui_->SwitchScreen(i % 2 == 0 ? "test_manager.gui" : "test_menu.gui");
        gui_->OpenDialog(i % 2 == 0 ? "info" : "ExtrasScreen", nullptr, false);
        Frame(0, 0);
        gui_->Draw();
    }
    gui_->SwitchScreen(nullptr);
    EXPECT_EQ(gui_->WidgetCount(), 0u);
    std::size_t in_use = 0;
    for (const auto& surface : world_.renderer->surfaces) {
        in_use += surface->inUse;
    }
    EXPECT_LE(world_.renderer->surfaces.size(), surfaces + 1);
    EXPECT_EQ(in_use, 1u + 4u);  // the back buffer and the manager's four
}

// The composed frames: the in-game screen (the panel, three dialogs, the
// notice, a tooltip at the bottom right corner and the game's cursor clipped
// at (790, 590)) and a menu of mode 6, drawn straight into the frame.
TEST_F(GuiManagerTest, ComposedScreensEqualTheirGoldenPictures) {
    settings_.SystemCursor = 0;
    Cursor cursor("data/cursor.tga", nullptr);
    gui_->RequestMode(kModeDefault);
    Frame(790, 590);
    for (const char* name : {"info", "stats", "clear"}) {
        ASSERT_TRUE(gui_->OpenDialog(name, nullptr, false));
    }
    gui_->ShowNewMessage(u"Welcome to the island", 2);
    for (int i = 0; i < 10; ++i) {
        gui_->ScrollNewMessage(0.5f);
    }
    Log unused;
    Recorder tip("tip", unused);
    gui_->ShowTooltip(&tip, 790, 590, "TIP_WIDE");
    Frame(790, 590);
    cursor.Update();
    cursor.SetShape(2);
    gui_->Draw();
    gui_->Compose();
    const std::filesystem::path drawn = std::filesystem::path(TDM_GUI_PICTURES) / "manager_in_game.png";
    std::filesystem::create_directories(drawn.parent_path());
    ASSERT_TRUE(test::WriteBackBufferPicture(*world_.renderer, drawn));
    test::ExpectGoldenPicture(drawn, "manager_in_game");

    // The menu: no world, mode 6; the dialogs go onto the frame every time.
    core_.world = false;
    gui_->SwitchScreen("test_menu.gui");
    gui_->RequestMode(kModeNone);
    gui_->OpenDialog("ExtrasScreen", nullptr, false);
    Frame(400, 300);
    cursor.Update();
    world_.renderer->worldBuffer.assign(world_.renderer->worldBuffer.size(), 0);
    gui_->Draw();
    world_.renderer->PresentWorld();
    gui_->Compose();
    const std::filesystem::path menu = std::filesystem::path(TDM_GUI_PICTURES) / "manager_menu.png";
    ASSERT_TRUE(test::WriteBackBufferPicture(*world_.renderer, menu));
    test::ExpectGoldenPicture(menu, "manager_menu");
}

// The in-game screen without a world, its three dialogs open, with the radar
// and the progress panel shown: every frame's draw into their surfaces and
// the composition onto the frame stay inside the pixels the renderer holds.
TEST_F(GuiManagerTest, TheRadarAndTheProgressPanelDrawAndComposeWithoutAWorld) {
    gui_->RequestMode(kModeDefault);
    Frame(0, 0);
    for (const char* name : {"info", "stats", "clear"}) {
        ASSERT_TRUE(gui_->OpenDialog(name, nullptr, false));
    }
    gui_->BuildRadar(8, 8, std::string("minimap"));
    gui_->ShowProgressPanel();
    Frame(0, 0);
    // The pack's panel pictures are smaller than the minimap and the buttons
    // that draw into the panels' surfaces.
    ASSERT_TRUE(gui_->RadarPanel().Built());
    ASSERT_TRUE(gui_->RadarShown());
    ASSERT_TRUE(gui_->Progress().shown);
    for (int frame = 0; frame < 3; ++frame) {
        gui_->InvalidateOpenDialogs(true);
        gui_->Draw();
        gui_->Compose();
    }
}

using GuiManagerDeathTest = GuiManagerTest;

TEST_F(GuiManagerDeathTest, ASwitchToAFileNoLayoutListsEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            gui_->SwitchScreen("nowhere.gui");
        },
        ::testing::ExitedWithCode(foundation::kFatalExitCode), "no layout for file nowhere.gui");
}

}  // namespace
}  // namespace tdm::ui
