// The input state over the scripted backend: 1,000 random streams of polls
// (presses and releases in one frame, the pointer off the picture, bounds
// both ways), resets and drags against the python3 copy in gui_models.py;
// then keys, the focus, the no-input backend and the backend's calls.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "support/TestSupport.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/input/Input.h"

namespace tdm::ui {
namespace {

// Drives Input through a scripted backend whose queued frames stand in for real devices, then
// compares what the getters report. The fixture installs the backend process-wide before a test
// body runs, so each test builds its own Input, calls Open on it, and then queues frames and
// polls. One test replays random step streams against a Python model, sending the steps as text
// and comparing the state after each one. The others pin down exact values for clicks, keys, drags
// and the cursor. Backend and drag record are shared by the whole process, so the destructor puts
// both back.
class InputTest : public ::testing::Test {
protected:
    InputTest() : previous_(SetInputBackend(&backend_)) {}
    ~InputTest() override {
        SetInputBackend(previous_);
        ProcessRelativeDrag() = {};
    }

    // Flattens the state into one line in the order left, right, dx, dy, wheel, x, y, dragging.
    // The Python answers are compared as text, so order and spacing must match the model's.
    std::string State(const Input& input) const {
        return std::to_string(input.left()) + " " + std::to_string(input.right()) + " " +
               std::to_string(input.dx()) + " " + std::to_string(input.dy()) + " " + std::to_string(input.wheel()) +
               " " + std::to_string(input.x()) + " " + std::to_string(input.y()) + " " +
               (input.dragging() ? "1" : "0");
    }

    // Declared before previous_, whose initializer hands out this object's address.
    fakes::ScriptedInputBackend backend_;
    InputBackend* previous_;
};

TEST_F(InputTest, RandomStreamsAgreeWithThePythonCopy) {
    // The fixed seed repeats the streams on a given standard library. Another library may draw
    // different numbers, which does no harm because the model receives the drawn steps, not the
    // seed.
    std::mt19937 random(72);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::string cases;
    std::vector<std::string> answers;
    for (int n = 0; n < 1000; ++n) {
        const std::int32_t width = pick(0, 3) == 0 ? 640 : 800;
        const std::int32_t height = width * 3 / 4;
        const bool strict = pick(0, 3) != 0;
        Input input(width, height, strict);
        input.Open(nullptr, nullptr);
        std::string steps;
        std::string answer;
        for (int s = pick(1, 12); s > 0; --s) {
            // Of twenty outcomes, one resets, two start a drag, one ends it and sixteen poll.
            const int what = pick(0, 19);
            std::string step;
            if (what == 0) {
                step = "r";
                input.Reset(true);
            } else if (what <= 2) {
                const bool ok = pick(0, 2) != 0;
                // Set before the call, and written into the step as well, since the model cannot
                // see whether the backend let the drag start.
                backend_.drag_starts = ok;
                step = std::string("d1 ") + (ok ? "ok" : "fail");
                input.SetRelativeDrag(true);
            } else if (what == 3) {
                step = "d0";
                input.SetRelativeDrag(false);
            } else {
                fakes::ScriptedInputBackend::Frame frame;
                frame.valid = pick(0, 9) != 0;
                // One time in ten the pointer is far outside; otherwise it strays up to 20 past
                // either edge, so both sides of each bound are hit.
                frame.x = pick(0, 9) == 0 ? -300 : pick(-20, width + 20);
                frame.y = pick(0, 9) == 0 ? -300 : pick(-20, height + 20);
                step = std::string("p ") + (frame.valid ? "1 " : "0 ") + std::to_string(frame.x) + " " +
                       std::to_string(frame.y);
                std::string records;
                for (int r = pick(0, 6); r > 0; --r) {
                    // Offsets 12 and 13 appear twice, so half of the records are button changes
                    // and a press often meets its release within one poll.
                    static constexpr std::uint32_t kOffsets[] = {0, 4, 8, 12, 13, 12, 13, 20};
                    MouseRecord record;
                    record.offset = kOffsets[pick(0, 7)];
                    record.data = record.offset >= 12 && record.offset <= 13 ? (pick(0, 1) ? 0x80 : 0)
                                                                           : pick(-40, 40);
                    frame.records.push_back(record);
                    records += " " + std::to_string(record.offset) + ":" + std::to_string(record.data);
                }
                step += " " + std::to_string(frame.records.size()) + records;
                backend_.frames.push_back(frame);
                input.PollMouse();
            }
            steps += (steps.empty() ? "" : ";") + step;
            answer += (answer.empty() ? "" : ";") + State(input);
        }
        // A stream may stop in the middle of a drag, and the drag record outlives this Input. The
        // reset comes after the last State call, so it is not part of the answer.
        input.Reset(true);
        // A strict case with one press and a reset reads "800 600 1|p 1 10 20 1 12:128;r", and its
        // answer holds two states joined by ";".
        cases += std::to_string(width) + " " + std::to_string(height) + " " + (strict ? "1" : "0") + "|" + steps + "\n";
        answers.push_back(answer);
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_GUI_MODELS, "input"}, cases, answers, "input stream");
}

TEST_F(InputTest, AClickInOneFrameReadsOnceAndTheEdgeIsOnTheScreen) {
    Input input(800, 600, true);
    input.Open(nullptr, nullptr);
    const MouseRecord down{kMouseLeft, kMouseButtonDown, 0, 0, 0};
    const MouseRecord up{kMouseLeft, 0, 0, 0, 0};
    backend_.frames = {{{}, {down, up}, 800, 600}, {{}, {}, 800, 600}, {{}, {down}, 801, 10}};
    ASSERT_TRUE(input.Update());
    // The press survives its release in the same frame. The first deltas equal the position, 800
    // and 600, and a pointer exactly at the width and height still counts as inside.
    EXPECT_EQ(State(input), "1 0 800 600 0 800 600 0");
    input.Update();
    EXPECT_EQ(input.left(), 0);
    input.Update();  // off the picture: the press is ignored
    // Deltas still follow the raw pointer, 801 - 800 = 1 and 10 - 600 = -590, while the position
    // itself becomes -300.
    EXPECT_EQ(State(input), "0 0 1 -590 0 -300 -300 0");
    // More records than the buffer holds are cut to it.
    backend_.frames = {{{}, {}, 5, 5, true, 1000}};
    EXPECT_TRUE(input.PollMouse());
    EXPECT_EQ(input.frame().count, kMouseRecordCapacity);
}

TEST_F(InputTest, KeysReadOnceAsPressedThenAsHeld) {
    Input input(800, 600, true);
    input.Open(nullptr, nullptr);
    // Key 28 arrives with state 1 and then with state 2: the first reads as pressed but not held,
    // the second as held but not pressed.
    backend_.frames = {{{{28, 1}}, {}, 10, 10}, {{{28, 2}}, {}, 10, 10}};
    input.Update();
    EXPECT_TRUE(input.WasKeyPressed(28));
    EXPECT_FALSE(input.IsKeyHeld(28));
    input.Update();
    EXPECT_FALSE(input.WasKeyPressed(28));
    EXPECT_TRUE(input.IsKeyHeld(28));
    // 284 would wrap to 28 in a single byte, so this shows that codes past the key table do not
    // alias a held key.
    EXPECT_FALSE(input.IsKeyHeld(256 + 28));
    backend_.focus = false;  // losing the focus forgets everything
    EXPECT_TRUE(input.Update());
    EXPECT_FALSE(input.IsKeyHeld(28));
    EXPECT_EQ(input.x(), kNoPosition);
}

TEST_F(InputTest, DragsNeedAnActiveBackendAndAFailedStartResetsTheInput) {
    Input input(800, 600, true);
    input.Open(nullptr, nullptr);
    backend_.active = false;
    EXPECT_FALSE(input.SetRelativeDrag(true));
    EXPECT_TRUE(backend_.calls.size() == 1u);  // only Open's ReleaseKeys
    backend_.active = true;
    backend_.frames = {{{}, {}, 100, 200}};
    input.PollMouse();
    EXPECT_TRUE(input.SetRelativeDrag(true));
    // The drag keeps the pointer position from the moment it began.
    EXPECT_EQ(Input::IsRelativeDragActive().x, 100);
    EXPECT_EQ(Input::IsRelativeDragActive().y, 200);
    // Ending a drag also returns false, so the result alone does not signal a failure.
    EXPECT_FALSE(input.SetRelativeDrag(false));
    backend_.drag_starts = false;
    EXPECT_FALSE(input.SetRelativeDrag(true));
    EXPECT_FALSE(Input::IsRelativeDragActive().active);
    EXPECT_EQ(input.x(), kNoPosition);
}

TEST_F(InputTest, TheCursorCallsAndTheNoInputBackend) {
    {
        Input input(800, 600, true);
        EXPECT_EQ(game::GetInput(), &input);
        input.Open(nullptr, nullptr);
        input.SetSystemCursor(3);
        input.SetSystemCursor(3);
        input.SetSystemCursorSwitch(false);
        // Asking for shape 3 twice reaches the backend once.
        EXPECT_EQ(backend_.calls, (std::vector<std::string>{"ReleaseKeys", "CursorShape 3", "GameCursor 0"}));
    }
    EXPECT_EQ(game::GetInput(), nullptr);
    SetInputBackend(nullptr);
    Input input(800, 600, true);
    input.Open(nullptr, nullptr);
    // Without a backend Update still succeeds, while PollMouse and a drag start report false.
    EXPECT_TRUE(input.Update());
    EXPECT_EQ(input.x(), kNoPosition);
    EXPECT_FALSE(input.PollMouse());  // no mouse source
    EXPECT_FALSE(input.SetRelativeDrag(true));
}

}  // namespace
}  // namespace tdm::ui
