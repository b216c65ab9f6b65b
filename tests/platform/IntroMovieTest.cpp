// The intro movie player in the game window on SDL's offscreen video driver,
// its sound through SDL's disk audio driver (a raw file that sox reads).
#include "platform/IntroMovie.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "platform/MovieFixtures.h"
#include "platform/SdlWindow.h"
#include "platform/SystemServices.h"
#include "support/TestSupport.h"

namespace tdm::platform {
namespace {

using test::MovieFixtureDirectory;

// The other fields stay zero. The repeat flag marks a key that is being held down, which must not
// skip a movie.
SDL_Event KeyDown(SDL_Scancode code, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = code;
    event.key.down = true;
    event.key.repeat = repeat;
    return event;
}

SDL_Event Button(Uint8 button) {
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    event.button.button = button;
    event.button.down = true;
    return event;
}

// For events where the type alone decides, such as a touch or a mouse motion.
SDL_Event OfType(SDL_EventType type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// The player is reached through static functions and keeps its state between tests, so TearDown
// closes whatever a test left open. Each test gets a fresh window and a sound file of its own in a
// scratch directory.
class IntroMovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(MovieFixtureDirectory().empty()) << "tests/fixtures/movies.py failed";
        // SDL reads these hints when a subsystem or a device is opened, so they are set before
        // EnsureVideo and before a movie starts its sound.
        SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIO_DRIVER, "disk");
        SDL_SetHint(SDL_HINT_AUDIO_DISK_OUTPUT_FILE, soundFile_.c_str());
        // The disk driver writes bare samples with no header, so format, rate and channel count
        // must agree with the arguments SoxReadsTone gives to sox.
        SDL_SetHint(SDL_HINT_AUDIO_FORMAT, "F32");
        SDL_SetHint(SDL_HINT_AUDIO_FREQUENCY, "44100");
        SDL_SetHint(SDL_HINT_AUDIO_CHANNELS, "2");
        ASSERT_TRUE(EnsureVideo()) << SDL_GetError();
        window_ = CreateGameWindow(800, 600, kGameWindowTitle);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_PumpEvents();
        // Creating the window queues events of its own; they are removed so that the first Step
        // sees only what the test pushes.
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        foundation::SetLogRawHook([this](const char* message) { messages_.emplace_back(message); });
        // A value left in the environment would inject an Escape into every movie.
        skip_.Unset();
        // A copy of the process-wide options, written back in TearDown. PlayMovie must be true,
        // because Start refuses to play without it.
        options_ = foundation::GetLaunchOptions();
        foundation::GetLaunchOptions().PlayMovie = true;
        foundation::GetLaunchOptions().Windowed = true;
    }
    void TearDown() override {
        // Closed first, while the window the movie draws into still exists. The hook goes next
        // because it captures this.
        IntroMovie::Close();
        foundation::SetLogRawHook({});
        foundation::GetLaunchOptions() = options_;
        DestroyGameWindow();
    }

    std::string Movie(const char* name) const { return (MovieFixtureDirectory() / name).string(); }

    // Steps the movie until it ends; the number of steps.
    int PlayOut() {
        int steps = 0;
        // The limit keeps a movie that never ends from hanging the run; the checks on the result
        // then fail instead.
        while (IntroMovie::Step() && steps < 5000) {
            ++steps;
        }
        return steps;
    }

    // Looks for a part of a line, so messages that contain timings can be matched by their fixed
    // text.
    bool Logged(const std::string& text) const {
        for (const std::string& message : messages_) {
            if (message.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Must stay above soundFile_: members are initialised in order of declaration, and that path
    // is built from this directory.
    tdm::test::ScratchDirectory scratch_{"intro-movie"};
    std::string soundFile_ = (scratch_.path() / "sound.raw").string();
    tdm::test::ScopedEnv skip_{"TDM_MOVIE_SKIP_MS"};
    foundation::LaunchOptions options_;
    SDL_Window* window_ = nullptr;
    std::vector<std::string> messages_;
};

// sox's reading of the disk driver's left channel with its silent ends trimmed:
// the rough frequency and the length in seconds.
bool SoxReadsTone(const std::string& raw, double& frequency, double& seconds) {
    // "remix 1" keeps the left channel. The silence effect trims only the start, so the sound is
    // reversed, trimmed again and turned back. "stat" prints to stderr, and 2>&1 brings that into
    // the pipe.
    const std::string command = "sox -t f32 -r 44100 -c 2 '" + raw +
                                "' -n remix 1 silence 1 0.01 1% reverse silence 1 0.01 1% reverse stat 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    char line[256];
    bool got_frequency = false;
    bool got_length = false;
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        // A space in the format matches any run of blanks, so sox's padding does not matter. Once
        // a figure is found, later lines are not scanned for it.
        got_frequency = got_frequency || std::sscanf(line, "Rough frequency: %lf", &frequency) == 1;
        got_length = got_length || std::sscanf(line, "Length (seconds): %lf", &seconds) == 1;
    }
    // pclose comes first in the condition, so the pipe is closed even when a figure is missing; a
    // non-zero exit of sox counts as failure.
    return ::pclose(pipe) == 0 && got_frequency && got_length;
}

TEST_F(IntroMovieTest, PlaysCompleteOnTheSoundClockAndTheDeviceHoldsTheTone) {
    IntroMovie::Start(window_, Movie("sound.mpg"));
    ASSERT_TRUE(IntroMovie::Running());
    EXPECT_TRUE(Logged("intro movie: audio 44100 Hz stereo via SDL stream (driver disk)"));
    EXPECT_TRUE(Logged("160x120 25.00 fps 2.01 s via FFmpeg, SDL texture, skip from SDL events"));
    PlayOut();
    const IntroMovieResult& result = IntroMovie::GetResult();
    EXPECT_EQ(result.played, 1);
    EXPECT_EQ(result.complete, 1);
    EXPECT_EQ(result.skipped, 0);
    // Checked against a separate probe of the file, so a dropped or doubled picture shows.
    EXPECT_EQ(result.frames, static_cast<std::uint32_t>(test::ProbeFigures("sound.mpg").frames));
    EXPECT_EQ(result.audioStream, 1);
    EXPECT_EQ(result.audioClock, 1);
    EXPECT_NEAR(result.audioSeconds, 2.0, 0.1);
    // Shows that the movie ran in real time and was not decoded as fast as Step could be called.
    EXPECT_GE(result.elapsedSeconds, 1.9);
    EXPECT_EQ(result.audioStillRunning, 0);
    EXPECT_FALSE(IntroMovie::Running());
    EXPECT_TRUE(Logged("intro movie: finished (complete), 50 frames in "));
    EXPECT_TRUE(Logged("(audio clock)"));

    double frequency = 0.0;
    double seconds = 0.0;
    // Read only after the movie has ended and its sound is no longer running. This checks what
    // reached the device, not just what the player reports.
    ASSERT_TRUE(SoxReadsTone(soundFile_, frequency, seconds));
    EXPECT_NEAR(frequency, 440.0, 10.0);
    EXPECT_NEAR(seconds, 2.0, 0.1);
}

TEST_F(IntroMovieTest, WithoutSoundItRunsOnTheWallClock) {
    IntroMovie::Start(window_, Movie("silent.mpg"));
    ASSERT_TRUE(IntroMovie::Running());
    EXPECT_TRUE(Logged("intro movie: no audio stream"));
    const std::uint64_t start = SDL_GetTicksNS();
    PlayOut();
    const double wall = static_cast<double>(SDL_GetTicksNS() - start) / 1e9;
    const IntroMovieResult& result = IntroMovie::GetResult();
    EXPECT_EQ(result.complete, 1);
    // Fifty pictures at 25 a second: the last has index 49 and is due at 49 / 25 = 1.96 s, which
    // gives the lower bound below.
    EXPECT_EQ(result.frames, 50u);
    EXPECT_EQ(result.audioStream, 0);
    EXPECT_EQ(result.audioClock, 0);
    EXPECT_EQ(result.audioSeconds, 0.0);
    // The last picture is at 1.96 s; the clock never runs ahead of the wall.
    EXPECT_GE(wall, 1.96);
    // Leaves about 0.6 s for a slow machine.
    EXPECT_LT(wall, 2.6);
    EXPECT_TRUE(Logged("(wall clock)"));
}

// The first half of sound.mpg's bytes: its sound (0.65 s) stops before its
// pictures (1.25 s), so the sound clock stands still, the movie moves to the
// wall clock after half a second and ends complete when its data runs out:
// its own length, the half second and at most the drain's second, never the
// whole movie's two seconds of pictures and a wait on sound that never comes.
TEST_F(IntroMovieTest, ACutMovieEndsEarlyAndComplete) {
    IntroMovie::Start(window_, Movie("cut.mpg"));
    ASSERT_TRUE(IntroMovie::Running());
    PlayOut();
    const IntroMovieResult& result = IntroMovie::GetResult();
    const test::ProbedMovie probed = test::ProbeFigures("cut.mpg");
    SCOPED_TRACE(messages_.empty() ? std::string() : messages_.back());
    EXPECT_EQ(result.complete, 1);
    EXPECT_EQ(result.frames, static_cast<std::uint32_t>(probed.frames));
    EXPECT_TRUE(Logged("intro movie: audio position stuck at "));
    // Tells which clock the movie ended on: it began on the sound and left it when the position
    // stood still.
    EXPECT_EQ(result.audioClock, 0);
    // Samples per channel divided by the rate: 0.65 s of sound is about 28,665 samples.
    EXPECT_NEAR(result.audioSeconds, static_cast<double>(probed.audioSamples) / 44100.0, 0.05);
    EXPECT_GE(result.elapsedSeconds, probed.duration);
    // With pictures lasting 1.25 s the limit is 1.25 + 0.5 + 1.0 = 2.75 s.
    EXPECT_LT(result.elapsedSeconds, probed.duration + 0.5 + 1.0);
}

// The second second's pictures are 80 x 64 in a 160 x 120 movie: they are
// dropped (said once), never uploaded into the larger texture, and the movie
// still plays to its end.
TEST_F(IntroMovieTest, PicturesOfAnotherSizeAreDropped) {
    IntroMovie::Start(window_, Movie("shrinking.mpg"));
    ASSERT_TRUE(IntroMovie::Running());
    EXPECT_TRUE(Logged("160x120 25.00 fps"));
    PlayOut();
    const IntroMovieResult& result = IntroMovie::GetResult();
    EXPECT_EQ(result.complete, 1);
    // The first second's pictures only (the joint may cost the decoder one).
    EXPECT_GE(result.frames, 24u);
    EXPECT_LE(result.frames, 25u);
    int dropped_lines = 0;
    for (const std::string& message : messages_) {
        // Compares the whole line, and each match adds 1. A second's worth of dropped pictures
        // must still give a single message.
        dropped_lines += message == "intro movie: a picture of 80x64 in a 160x120 movie, dropped with any others";
    }
    EXPECT_EQ(dropped_lines, 1);
}

TEST_F(IntroMovieTest, WhatCannotPlayLeavesNoMovie) {
    struct Case {
        std::string path;
        bool playMovie;
        std::string logged;
    };
    const std::vector<Case> cases{
        {Movie("playlist/intro.mpg"), true,
         "intro movie: cannot open " + Movie("playlist/intro.mpg") + " with FFmpeg, skipped"},
        {Movie("missing.mpg"), true, "with FFmpeg, skipped"},
        {Movie("sound.mpg"), false, "intro movie: skipped (PlayMovie=0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        messages_.clear();
        foundation::GetLaunchOptions().PlayMovie = c.playMovie;
        IntroMovie::Start(window_, c.path);
        EXPECT_FALSE(IntroMovie::Running());
        EXPECT_FALSE(IntroMovie::Step());
        EXPECT_TRUE(Logged(c.logged)) << c.logged;
        // A movie that is refused must not leave SDL's audio subsystem running.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    messages_.clear();
    // Calls Open directly to pass a null renderer, which Start, taking a window, gives no way to
    // do here.
    IntroMovie::Open(nullptr, Movie("sound.mpg"));
    EXPECT_FALSE(IntroMovie::Running());
    EXPECT_TRUE(Logged("intro movie: no SDL renderer on the game window, skipped"));
}

TEST_F(IntroMovieTest, OnlyFreshConfirmingKeysALeftClickAndATouchSkip) {
    struct Case {
        SDL_Event event;
        bool skips;
        const char* what;
    };
    const std::vector<Case> cases{
        {KeyDown(SDL_SCANCODE_RETURN), true, "Return"},
        {KeyDown(SDL_SCANCODE_ESCAPE), true, "Escape"},
        {KeyDown(SDL_SCANCODE_SPACE), true, "Space"},
        {KeyDown(SDL_SCANCODE_KP_ENTER), true, "keypad Enter"},
        {Button(SDL_BUTTON_LEFT), true, "left click"},
        {OfType(SDL_EVENT_FINGER_DOWN), true, "touch"},
        {KeyDown(SDL_SCANCODE_RETURN, true), false, "repeated Return"},
        {KeyDown(SDL_SCANCODE_A), false, "key A"},
        {Button(SDL_BUTTON_RIGHT), false, "right click"},
        {OfType(SDL_EVENT_MOUSE_MOTION), false, "motion"},
        {OfType(SDL_EVENT_KEY_UP), false, "key up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The predicate is checked alone first, then the same event goes through SDL's queue into
        // a running movie.
        EXPECT_EQ(IsMovieSkipEvent(c.event), c.skips);
        IntroMovie::Start(window_, Movie("silent.mpg"));
        ASSERT_TRUE(IntroMovie::Running());
        // SDL_PushEvent takes a pointer to a mutable event, and the case is const.
        SDL_Event event = c.event;
        ASSERT_TRUE(SDL_PushEvent(&event));
        // A single Step must be enough to notice the event.
        const bool running = IntroMovie::Step();
        EXPECT_EQ(running, !c.skips);
        IntroMovie::Close();
        // Read after Close on purpose: closing a movie that was already skipped must keep the 1,
        // and closing one still running must leave 0.
        EXPECT_EQ(IntroMovie::GetResult().skipped, c.skips ? 1 : 0);
    }
}

TEST_F(IntroMovieTest, KeysPressedDuringTheMovieNeverReachTheGame) {
    IntroMovie::Start(window_, Movie("silent.mpg"));
    ASSERT_TRUE(IntroMovie::Running());
    // Neither key skips, so the movie goes on while Step takes both out of the queue.
    for (SDL_Scancode code : {SDL_SCANCODE_A, SDL_SCANCODE_F1}) {
        SDL_Event event = KeyDown(code);
        ASSERT_TRUE(SDL_PushEvent(&event));
    }
    EXPECT_TRUE(IntroMovie::Step());
    // Pushed after the last Step, so only Close can remove this key and the release below it.
    SDL_Event late = KeyDown(SDL_SCANCODE_B);
    SDL_PushEvent(&late);
    SDL_Event up = OfType(SDL_EVENT_KEY_UP);
    SDL_PushEvent(&up);
    IntroMovie::Close();
    EXPECT_EQ(IntroMovie::GetResult().skipped, 0);
    SDL_PumpEvents();
    // With a null array SDL only counts the queued events. The range runs from the first key event
    // to the mouse wheel, so the key release is covered too.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_EVENT_KEY_DOWN, SDL_EVENT_MOUSE_WHEEL), 0);
    EXPECT_TRUE(Logged("intro movie: finished (closed)"));
}

TEST_F(IntroMovieTest, SkipAfterZeroMillisecondsEndsAtTheSecondPoll) {
    skip_.Set("0");
    IntroMovie::Start(window_, Movie("sound.mpg"));
    ASSERT_TRUE(IntroMovie::Running());
    // An empty answer means carry on. The first Poll only queues the Escape, which the second one
    // then finds like a real key press.
    EXPECT_EQ(IntroMovie::Poll(), "");
    EXPECT_TRUE(Logged("intro movie: injecting Escape after 0 ms (TDM_MOVIE_SKIP_MS)"));
    EXPECT_EQ(IntroMovie::Poll(), "skipped by user");
    // Poll names the reason but does not end the movie; without Step in between, the test has to
    // do that itself.
    IntroMovie::Finish("skipped by user");
    EXPECT_EQ(IntroMovie::GetResult().skipped, 1);
    EXPECT_EQ(IntroMovie::GetResult().audioStillRunning, 0);
}

TEST_F(IntroMovieTest, CloseCountsEveryCall) {
    // The count runs for the whole process, and each TearDown adds to it, so only the difference
    // can be checked. The first Close counts although no movie is running, and Start does not
    // reset the count.
    const std::int32_t before = IntroMovie::GetResult().closes;
    IntroMovie::Close();
    IntroMovie::Start(window_, Movie("silent.mpg"));
    IntroMovie::Close();
    EXPECT_EQ(IntroMovie::GetResult().closes, before + 2);
    EXPECT_FALSE(IntroMovie::Running());
}

TEST(MovieSkipAfterMsTest, ReadsADecimalOrGivesMinusOne) {
    tdm::test::ScopedEnv skip("TDM_MOVIE_SKIP_MS");
    // The whole text has to be a number: "12ms" gives -1 like an empty or unset variable. A
    // negative number is returned as it is, so "-3" gives -3.
    const std::vector<std::pair<const char*, std::int32_t>> cases{
        {"0", 0}, {"1500", 1500}, {"", -1}, {"12ms", -1}, {"-3", -3}};
    skip.Unset();
    EXPECT_EQ(MovieSkipAfterMs(), -1);
    for (const auto& [text, expected] : cases) {
        skip.Set(text);
        EXPECT_EQ(MovieSkipAfterMs(), expected) << text;
    }
}

}  // namespace
}  // namespace tdm::platform
