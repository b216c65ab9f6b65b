// The front-end states inside the real game core's frame on a recording
// front end, against the python3 transcription of the rules
// (front_end_states.py): the intro's pictures at steps of 0.1 s and 1/30 s,
// a stall, clicks, the main menu after the intro, and the credits pages of
// 0, 37 and 325 rows with the ways in and out of the other states.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/gui/GuiContent.h"
#include "game/FrontEndStates.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/TestClock.h"
#include "game/fakes/RecordingFrontEnd.h"
#include "support/TestSupport.h"

namespace tdm::game {
namespace {

using test::RecordingFrontEnd;

// One frame of a case: the clock's milliseconds, a click, a state request.
struct CaseFrame {
    std::uint32_t ms = 0;
    bool click = false;
    std::int32_t request = -1;
};

struct Case {
    std::string name;
    std::vector<content::CreditRow> rows;
    std::vector<CaseFrame> frames;
};

// `count` frames at steps of `step_ms` after `now` (which moves on), with
// clicks and state requests at frames counted from the first of these.
void AddFrames(Case& c, std::int32_t count, double step_ms, std::uint32_t& now, std::set<std::int32_t> clicks = {},
               std::vector<std::pair<std::int32_t, std::int32_t>> requests = {}) {
    const double start = now;
    for (std::int32_t i = 0; i < count; ++i) {
        CaseFrame frame;
        frame.ms = static_cast<std::uint32_t>(start + step_ms * (i + 1));
        frame.click = clicks.count(i) != 0;
        for (const auto& [at, state] : requests) {
            if (at == i) {
                frame.request = state;
            }
        }
        c.frames.push_back(frame);
        now = frame.ms;
    }
}

std::vector<content::CreditRow> FakeRows(std::int32_t count) {
    std::vector<content::CreditRow> rows;
    for (std::int32_t i = 0; i < count; ++i) {
        rows.push_back({i % 4, 100 + i, 1000 * i, false, 0});
    }
    return rows;
}

void FreePlainState(GameState* state) { std::unique_ptr<GameState> owned(state); }

class FrontEndStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::InstallTestClock();
        game_ = CreateGame(nullptr, nullptr);
    }
    void TearDown() override {
        test::GetTestClock() = {};
        DestroyGame();
    }

    // Runs the cases on a fresh recording front end each and compares the
    // calls with the transcription's.
    void Expect(const std::vector<Case>& cases) {
        std::ostringstream text;
        std::vector<std::string> answers;
        for (const Case& c : cases) {
            text << "case " << c.name << " " << c.rows.size() << "\n";
            for (const content::CreditRow& row : c.rows) {
                text << "row " << row.font << " " << row.line << " " << row.color << "\n";
            }
            for (const CaseFrame& frame : c.frames) {
                text << "frame " << frame.ms << " " << (frame.click ? 1 : 0) << " " << frame.request << "\n";
            }
            text << "end\n";
            answers.push_back("case " + c.name);
            const std::vector<std::string> calls = Run(c);
            answers.insert(answers.end(), calls.begin(), calls.end());
        }
        tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_FRONT_END_SCRIPT}, text.str(), answers, "call");
    }

    std::vector<std::string> Run(const Case& c) {
        auto front = std::make_unique<RecordingFrontEnd>();
        RecordingFrontEnd& recorder = *front;
        recorder.game = game_;
        recorder.credit_rows = c.rows;
        recorder.recording = false;
        game_->ClearGameWonFlag();
        game_->currentState = game_->nextState = game_->State(kStateIntro);
        game_->SetFrontEnd(std::move(front));
        // The in-game state plays a world of its own (PlayedWorldTest); here
        // a plain state of its name stands in for it, as the transcription has it.
        game_->ReplaceState(kStateInGame, Own(new GameState(kStateKinds[kStateInGame].name), &FreePlainState));
        game_->clock.Reset(0);
        recorder.recording = true;
        game_->CurrentState()->Enter();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const CaseFrame& frame = c.frames[i];
            recorder.frame = static_cast<std::int32_t>(i);
            if (frame.click) {
                recorder.clicks.insert(recorder.frame);
            }
            test::GetTestClock().now_ms = frame.ms;
            if (frame.request != -1) {
                game_->SetNextState(frame.request);
            }
            game_->Update();
            game_->Draw();
        }
        EXPECT_FALSE(GuiSuppressed()) << c.name << " must not end with the GUI kept out";
        return recorder.calls;
    }

    Game* game_ = nullptr;
};

class FrontEndStatesPlainTest : public FrontEndStatesTest {
protected:
    test::GameDirectory directory_;
};

TEST_F(FrontEndStatesPlainTest, IntroMenuAndTheOtherStatesFollowTheirTimers) {
    std::vector<Case> cases;
    Case tenths{"tenths", {}, {}};
    std::uint32_t now = 0;
    AddFrames(tenths, 130, 100.0, now);
    cases.push_back(tenths);

    Case thirtieths{"thirtieths-stall", {}, {}};
    now = 0;
    AddFrames(thirtieths, 40, 1000.0 / 30.0, now);
    AddFrames(thirtieths, 1, 2000.0, now);
    AddFrames(thirtieths, 380, 1000.0 / 30.0, now);
    cases.push_back(thirtieths);

    Case clicks{"clicks", {}, {}};
    now = 0;
    AddFrames(clicks, 60, 100.0, now, {0, 1, 50});
    AddFrames(clicks, 100, 100.0, now, {40}, {{0, kStateExitGame}, {60, kStateResetGame}, {80, kStateMainMenu}});
    // After the credits the main menu dialog again, then the scenario screen.
    AddFrames(clicks, 30, 100.0, now, {5}, {{0, kStateGameWon}, {10, kStateExitGame}, {15, kStateMainMenu}});
    cases.push_back(clicks);

    Case credits{"credits-0", {}, {}};
    now = 0;
    AddFrames(credits, 30, 100.0, now, {5}, {{0, kStateGameWon}, {20, kStateLoadGame}});
    AddFrames(credits, 10, 100.0, now, {}, {{5, kStateLoadGame}, {8, kStateMainMenu}});
    cases.push_back(credits);
    Expect(cases);
}

TEST_F(FrontEndStatesPlainTest, CreditPagesTurnOnTheirTimerAndOnClicks) {
    std::vector<Case> cases;
    Case pages{"credits-fake-325", FakeRows(325), {}};
    std::uint32_t now = 0;
    std::set<std::int32_t> clicks;
    for (std::int32_t frame = 3; frame < 60; frame += 5) {
        clicks.insert(frame);
    }
    AddFrames(pages, 70, 1000.0 / 30.0, now, clicks, {{0, kStateGameWon}, {65, kStateResetGame}});
    cases.push_back(pages);

    Case timed{"credits-fake-37", FakeRows(37), {}};
    now = 0;
    AddFrames(timed, 430, 100.0, now, {425}, {{0, kStateGameWon}});
    cases.push_back(timed);
    Expect(cases);
}

// The credit rows of the pack (with the game's own six) on the live reader.
class FrontEndStatesPackTest : public FrontEndStatesTest, public ::testing::WithParamInterface<const char*> {
protected:
    test::GameDirectory directory_{GetParam()};
};

TEST_P(FrontEndStatesPackTest, CreditsOfThePackTurnTheirPages) {
    const std::span<const content::CreditRow> live = content::GetCreditRowsWithFallback();
    EXPECT_EQ(std::to_string(live.size()), std::string(GetParam()).substr(std::string("credits-").size()));
    Case pages{GetParam(), std::vector<content::CreditRow>(live.begin(), live.end()), {}};
    std::uint32_t now = 0;
    AddFrames(pages, 500, 100.0, now, {430, 440, 450, 460, 470, 480, 490}, {{0, kStateGameWon}});
    Expect({pages});
}

INSTANTIATE_TEST_SUITE_P(Packs, FrontEndStatesPackTest, ::testing::Values("credits-37", "credits-325"));

}  // namespace
}  // namespace tdm::game
