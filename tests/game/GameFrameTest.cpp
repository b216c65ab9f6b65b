// The game core's frame on a recording front end and recording states: the
// steps of the update and the draw in their order, the state switches, the
// GUI kept out after leaving a game for the load screen, the day-night
// present, the unlock keys and the resolution change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "game/Game.h"
#include "game/GameCommands.h"
#include "game/GameTestSupport.h"
#include "game/TestClock.h"
#include "game/fakes/RecordingFrontEnd.h"
#include "render/Renderer.h"
#include "support/TestSupport.h"
#include "world/World.h"

namespace tdm::game {
namespace {

using Lines = std::vector<std::string>;
using test::RecordingFrontEnd;

// A state that writes its operations into the front end's record; its
// Update also notes the commands still pending then.
class RecordingState : public GameState {
public:
    // The state keeps a reference to the front end and writes to it until it is freed, so the
    // front end must outlive the game's states.
    RecordingState(std::string name_in, RecordingFrontEnd& front) : GameState(std::move(name_in)), front_(front) {}
    void Update() override {
        // The pending count shows whether the command queue was emptied before the state ran;
        // "pending 0" is expected in every frame.
        front_.Record("Update " + name + " pending " + std::to_string(CommandQueue::Get().GetReport().pending_count));
    }
    void Draw() override { front_.Record("Draw " + name); }
    void PostDraw() override { front_.Record("PostDraw " + name); }
    // Enter sets the active flag itself instead of calling the base class, while Exit does run the
    // base version before it records its line.
    void Enter() override {
        active = true;
        front_.Record("Enter " + name);
    }
    void Exit() override {
        GameState::Exit();
        front_.Record("Exit " + name);
    }
    // The null id means that this state has no screen of its own; the rebuild test sees it as
    // "ShowScreen -".
    const char* ScreenId() override {
        front_.Record("ScreenId " + name);
        return nullptr;
    }
    void OnResolutionChanged(std::int32_t width, std::int32_t height) override {
        front_.Record("OnResolutionChanged " + name + " " + std::to_string(width) + " " + std::to_string(height));
    }

private:
    RecordingFrontEnd& front_;
};

// Frees what SetUp released from a unique_ptr: the state is put back into one, which deletes it at
// the end of the function.
void FreeState(GameState* state) { std::unique_ptr<GameState> owned(state); }

// The steps of an update without a switch in the intro, and of its draw.
Lines PlainFrame(const std::string& state, const std::string& delta, bool gui = true) {
    // Without the GUI exactly three lines are missing: UpdateGui, DrawGui and DrawGuiOverlay. The
    // cursor update and both presents stay.
    Lines lines = {"Clock", "UpdateInput", "Update " + state + " pending 0", "UpdateCursor"};
    if (gui) {
        lines.push_back("UpdateGui " + delta);
    }
    // Only one key is asked for, because the unlock keys are tested one after the other and the
    // first one not held ends the test.
    const Lines rest = {"UpdateSound " + delta, "UpdateLoopSounds " + delta, "IsKeyHeld 42 -> 0", "Draw " + state,
                        "ResetClip"};
    lines.insert(lines.end(), rest.begin(), rest.end());
    if (gui) {
        lines.push_back("DrawGui");
    }
    lines.push_back("PresentWorld 0");
    lines.push_back("PostDraw " + state);
    if (gui) {
        lines.push_back("DrawGuiOverlay");
    }
    lines.push_back("Present");
    lines.push_back("AfterPresent");
    return lines;
}

class GameFrameTest : public test::RecordedGameTest {
protected:
    // Every state a recording state; the clock steps are recorded too.
    void SetUp() override {
        // The base class builds the game and the recording front end, and both are needed by the
        // lines that follow.
        RecordedGameTest::SetUp();
        for (std::int32_t index = 0; index < kStateCount; ++index) {
            auto state = std::make_unique<RecordingState>(kStateKinds[static_cast<std::size_t>(index)].name, *front_);
            game_->ReplaceState(index, Own<GameState>(state.release(), &FreeState));
        }
        // The clock starts at 0 ms, so the first frame's delta is simply its time: Frame(250)
        // gives 0.25. The front end is handed over for the "Clock" lines.
        test::GetTestClock() = {0, front_};
    }

    // One frame at `now_ms`; its recorded lines.
    Lines Frame(std::uint32_t now_ms) {
        test::GetTestClock().now_ms = now_ms;
        // The record is emptied first, so the result holds this frame alone and not what the test
        // did since the last one.
        front_->calls.clear();
        game_->Update();
        game_->Draw();
        return front_->calls;
    }

    // The frame delta of the last frame, as the front end writes it.
    std::string Delta() const { return RecordingFrontEnd::Float(game_->clock.delta); }
};

TEST_F(GameFrameTest, PlainFrameRunsTheUpdateAndDrawStepsInOrder) {
    Lines frame = Frame(250);
    EXPECT_EQ(frame, PlainFrame("Intro", "0.25"));
    frame = Frame(500);
    // The delta is read back from the clock here, so this checks that all steps get the same
    // value, not what that value is.
    EXPECT_EQ(frame, PlainFrame("Intro", Delta()));
}

TEST_F(GameFrameTest, QueuedCommandsAreDroppedAfterTheInputAndBeforeTheState) {
    QueueSetGameSpeed(1);
    // The dropped count runs on from earlier tests, so only its rise by one is checked.
    const std::uint32_t dropped = CommandQueue::Get().GetReport().dropped;
    const Lines frame = Frame(100);
    // 0.100000001 is 0.1 as the nearest float, written with nine digits.
    EXPECT_EQ(frame, PlainFrame("Intro", "0.100000001"));
    EXPECT_EQ(CommandQueue::Get().GetReport().dropped, dropped + 1);
}

TEST_F(GameFrameTest, SwitchRunsExitEnterAndAClockTickBeforeTheFrame) {
    game_->SetNextState(kStateExitGame);
    const Lines frame = Frame(300);
    // The clock is read twice in this frame, once by the switch and once by the frame itself, both
    // at 300 ms. That is why "Clock" stands here and again at the head of the plain frame.
    Lines expected = {"Exit Intro", "Enter ExitGame", "Clock", "ClearMouseRecords"};
    const Lines plain = PlainFrame("ExitGame", Delta());
    expected.insert(expected.end(), plain.begin(), plain.end());
    EXPECT_EQ(frame, expected);
    EXPECT_EQ(game_->StateIndex(), kStateExitGame);
}

TEST_F(GameFrameTest, SwitchesIntoAndOutOfTheGameSuspendAudioForTheirFrame) {
    game_->SetNextState(kStateInGame);
    Lines frame = Frame(100);
    // A switch writes four lines: exit, enter, clock and mouse records. Entering or leaving the
    // game puts the suspend line before them and the resume line after them, which makes six.
    Lines head(frame.begin(), frame.begin() + 6);
    EXPECT_EQ(head, (Lines{"NoteAudioSuspended", "Exit Intro", "Enter WorldTest", "Clock", "ClearMouseRecords",
                           "NoteAudioResumed"}));
    frame = Frame(200);
    EXPECT_EQ(frame, PlainFrame("WorldTest", Delta()));
    game_->SetNextState(kStateMainMenu);
    frame = Frame(300);
    EXPECT_EQ(frame.front(), "NoteAudioSuspended");
    EXPECT_EQ(frame[5], "NoteAudioResumed");
}

TEST_F(GameFrameTest, LeavingTheGameForTheLoadScreenKeepsTheGuiOutUntilTheNextSwitch) {
    game_->SetNextState(kStateInGame);
    Frame(100);
    game_->SetNextState(kStateLoadGame);
    Lines frame = Frame(200);
    EXPECT_TRUE(GuiSuppressed());
    // Leaving the game costs six lines of switch, so the frame proper starts at the seventh. The
    // later switch to the main menu does not touch the game and takes only four.
    const Lines tail(frame.begin() + 6, frame.end());
    EXPECT_EQ(tail, PlainFrame("LoadGame", Delta(), false));
    // A second frame without a switch shows that the GUI stays out for as long as the load screen
    // is the state, not just for the frame of the switch.
    frame = Frame(300);
    EXPECT_EQ(frame, PlainFrame("LoadGame", Delta(), false));
    game_->SetNextState(kStateMainMenu);
    frame = Frame(400);
    EXPECT_FALSE(GuiSuppressed());
    const Lines after(frame.begin() + 4, frame.end());
    EXPECT_EQ(after, PlainFrame("MainMenu", Delta()));
}

TEST_F(GameFrameTest, RequestsOutsideTheTableAndForTheCurrentStateChangeNothing) {
    // The table has the indices 0 to 6, so 7 is the first one past its end and -1 lies before it.
    // The third value asks for the state that is already current.
    for (const std::int32_t index : {7, -1, kStateIntro}) {
        game_->SetNextState(index);
        EXPECT_EQ(game_->NextState(), game_->State(kStateIntro)) << index;
        const Lines frame = Frame(100);
        EXPECT_EQ(frame, PlainFrame("Intro", "0.100000001")) << index;
        // Setting the clock back to 0 gives each pass the same delta of 0.1 for its frame at 100
        // ms.
        game_->clock.Reset(0);
    }
    game_->SetNextState(kStateInGame);
    Frame(100);
    RequestGameState(kStateInGame);
    const Lines frame = Frame(200);
    EXPECT_EQ(frame, PlainFrame("WorldTest", Delta()));
}

TEST_F(GameFrameTest, DayNightPresentNeedsAWorld) {
    // The fixture's game parameters switch the day-night present on.
    Lines frame = Frame(100);
    EXPECT_NE(std::find(frame.begin(), frame.end(), "PresentWorld 0"), frame.end());
    std::unique_ptr<world::World> world = world::World::ProbeRecord();
    world::World* const previous = SetWorld(world.get());
    frame = Frame(200);
    // The old world is put back before the local one is freed, so the context never keeps a dead
    // pointer.
    SetWorld(previous);
    EXPECT_NE(std::find(frame.begin(), frame.end(), "PresentWorld 1"), frame.end());
}

TEST_F(GameFrameTest, UnlockKeysRewriteTheProgressOnlyWithoutAWorld) {
    // The keys stay set for both frames. The only difference between them is the world, which is
    // present in the first and gone in the second.
    front_->held_keys = {kKeyLeftShift, kKeyLeftAlt};
    front_->pressed_keys = {kKeyU};
    std::unique_ptr<world::World> world = world::World::ProbeRecord();
    world::World* const previous = SetWorld(world.get());
    const ProgressTable before = game_->Scenarios().Progress();
    Frame(100);
    SetWorld(previous);
    EXPECT_EQ(game_->Scenarios().Progress(), before);
    EXPECT_FALSE(std::filesystem::exists("progress.json"));

    const Lines frame = Frame(200);
    // Eight lines follow the key checks in a frame with the GUI, from "Draw" to "AfterPresent".
    // The three lines before them, at 11 to 8 from the end, are the key checks.
    const Lines keys(frame.end() - 11, frame.end() - 8);
    EXPECT_EQ(keys, (Lines{"IsKeyHeld 42 -> 1", "WasKeyPressed 22 -> 1", "IsKeyHeld 56 -> 1"}));
    EXPECT_EQ(game_->Scenarios().Progress()[0], kProgressAlwaysAvailable);
    EXPECT_EQ(game_->Scenarios().Progress()[1], kProgressAlwaysAvailable);
    EXPECT_EQ(game_->Scenarios().Progress()[2], kProgressAvailable);
    EXPECT_TRUE(std::filesystem::exists("progress.json"));
}

TEST_F(GameFrameTest, ResolutionChangeReachesRendererInputAndStateOnceAndOnlyForANewSize) {
    front_->calls.clear();
    // This is the size the game already has, so nothing may be passed on.
    game_->ChangeResolution(800, 600);
    EXPECT_TRUE(front_->calls.empty());
    game_->ChangeResolution(1024, 768);
    EXPECT_EQ(front_->calls, (Lines{"SetInputScreenSize 1024 768", "OnResolutionChanged Intro 1024 768"}));
    EXPECT_EQ(game_->renderer->width, 1024);
    EXPECT_EQ(game_->renderer->height, 768);
    front_->calls.clear();
    // The free function takes the same path and also finds the size unchanged.
    ChangeResolution(1024, 768);
    EXPECT_TRUE(front_->calls.empty());
}

TEST_F(GameFrameTest, ScreenRebuildShowsTheCurrentScreenWithTheOptionsOnce) {
    game_->RequestScreenRebuild();
    Lines frame = Frame(100);
    // The update part of a plain frame has eight lines, "Clock" to "IsKeyHeld", so the rebuild
    // shows up at the start of the draw, ahead of the state's own Draw. The next frame is plain
    // again because the request is used up.
    const Lines draw(frame.begin() + 8, frame.begin() + 12);
    EXPECT_EQ(draw, (Lines{"ScreenId Intro", "ShowScreen -", "OpenInGameOptions", "Draw Intro"}));
    frame = Frame(200);
    EXPECT_EQ(frame, PlainFrame("Intro", Delta()));
}

using GameFrameDeathTest = GameFrameTest;

TEST_F(GameFrameDeathTest, FailedDisplayShowsTheDirectXTextAndExitsWithFive) {
    const std::u16string wide = game_->texts->Lookup("ERROR_DIRECTX");
    // Each UTF-16 unit is cut down to one char, which keeps the text intact only while it is plain
    // ASCII.
    const std::string text(wide.begin(), wide.end());
    EXPECT_EXIT(
        {
            tdm::test::LogToStandardError();
            game_->ShowDirectXError();
        },
        ::testing::ExitedWithCode(5), tdm::test::LiteralPattern("ShowErrorAndExit: " + text));
}

}  // namespace
}  // namespace tdm::game
