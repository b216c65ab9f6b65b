// The in-game state's ambience over one game day at 30 frames a second (600
// seconds a day, 18,000 frames) against the python3 transcription
// (ambience_day.py): the waves loop's fades by the water in view, the crowd's
// and the crickets' fades when the guests drawn change the crowd level, and
// the bird calls over land by day with the game random numbers. A second
// day runs with a 3D range below half a unit, where no bird can be placed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/GameRandom.h"
#include "game/Game.h"
#include "game/GameTestSupport.h"
#include "game/TestClock.h"
#include "game/WorldTestState.h"
#include "game/fakes/RecordingFrontEnd.h"
#include "support/TestSupport.h"

namespace tdm::game {
namespace {

using test::RecordingFrontEnd;

constexpr std::int32_t kFramesPerDay = 600 * 30;

struct DayCase {
    std::string name;
    std::uint32_t seed = 0;
    SoundPoint listener;
    float range = 750.0f;
    CrowdSettings crowd;
};

std::string G(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// The frame's view: the water share sweeps a tide of its own, often below a
// tenth (land above nine tenths, where birds call); the guests drawn climb
// and fall past the crowd's maximum number; the hour runs through the day.
AmbienceView FrameView(std::int32_t frame) {
    AmbienceView view;
    const std::int32_t tide = (frame * 7) % 131;
    view.water_share = tide < 60 ? static_cast<float>(tide) / 1000.0f : static_cast<float>(tide) / 130.0f;
    view.hour = static_cast<float>(frame) / 750.0f;
    view.guests_drawn = (frame / 45) % 90;
    return view;
}

class WorldAmbienceTest : public test::RecordedGameTest {
protected:
    std::vector<std::string> Run(const DayCase& c, std::ostringstream& cases) {
        auto* state = dynamic_cast<WorldTestState*>(game_->State(kStateInGame));
        EXPECT_NE(state, nullptr);
        if (state == nullptr) {
            return {};
        }
        state->waves_channel = 3;
        state->crowd_channel = 4;
        state->cricket_channel = 5;
        state->crowd_level = 0.0f;
        front_->listener = c.listener;
        front_->listener_range = c.range;
        front_->crowd = c.crowd;
        foundation::GameSrand(c.seed);
        cases << "case " << c.name << " " << c.seed << " " << G(c.listener.x) << " " << G(c.listener.y) << " "
              << G(c.listener.z) << " " << G(c.range) << " " << G(c.crowd.max_volume) << " "
              << G(c.crowd.max_number) << " " << G(c.crowd.fade_time) << "\n";
        front_->calls.clear();
        std::vector<std::string> answers = {"case " + c.name};
        for (std::int32_t frame = 0; frame < kFramesPerDay; ++frame) {
            const AmbienceView view = FrameView(frame);
            cases << "frame " << G(view.water_share) << " " << G(view.hour) << " " << view.guests_drawn << "\n";
            state->UpdateAmbience(view);
        }
        cases << "end\n";
        answers.insert(answers.end(), front_->calls.begin(), front_->calls.end());
        return answers;
    }
};

TEST_F(WorldAmbienceTest, OneDayOfVolumesAndBirdCallsEqualsTheTranscription) {
    DayCase plain;
    plain.name = "plain";
    plain.seed = 1;
    plain.listener = {1200.0f, -340.5f, 12.25f};
    DayCase scripted;
    scripted.name = "scripted-crowd";
    scripted.seed = 77;
    scripted.listener = {0.0f, 0.0f, 0.0f};
    scripted.range = 300.0f;
    scripted.crowd = {0.5f, 20.0f, 1.5f};
    DayCase no_range;
    no_range.name = "range-below-half";
    no_range.seed = 5;
    no_range.range = 0.25f;

    std::ostringstream cases;
    std::vector<std::string> answers;
    for (const DayCase& c : {plain, scripted, no_range}) {
        std::vector<std::string> lines = Run(c, cases);
        std::size_t birds = 0;
        for (const std::string& line : lines) {
            birds += line.rfind("QueuePositional", 0) == 0 ? 1 : 0;
        }
        // Birds call on the days with a range, none without.
        if (c.range >= 0.5f) {
            EXPECT_GT(birds, 5u) << c.name;
        } else {
            EXPECT_EQ(birds, 0u) << c.name;
        }
        answers.insert(answers.end(), lines.begin(), lines.end());
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_AMBIENCE_SCRIPT}, cases.str(), answers, "call");
}

}  // namespace
}  // namespace tdm::game
