// The intro movie player: the pack's MPEG-1 movie played in the game window
// before the main menu.
//
// Pictures go to an IYUV streaming texture on the game window's presenter
// renderer, letterboxed on black; the sound goes to an SDL audio stream on
// the default playback device and is the movie's clock while its position
// moves (else the wall clock, in steps of at most 0.1 s). The game core's
// first construction phase starts the movie, the start-up loop steps it every
// 2 ms until it ends ("complete"), the user skips it ("skipped by user": Return,
// Escape, Space, keypad Enter, a left click or a touch), the program is asked
// to quit ("quit requested") or the window goes away ("game window
// destroyed"); the second construction phase closes what is left ("closed").
// Keyboard, mouse and touch events that arrive during the movie never reach
// the game.
//
// One movie at a time, main thread only. SDL's audio subsystem is started
// for the movie and stopped with it.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace tdm::platform {

// What the last movie did, for the test harness.
struct IntroMovieResult {
    std::uint8_t played = 0;
    std::uint8_t complete = 0;
    std::uint8_t skipped = 0;
    std::uint32_t frames = 0;
    double elapsedSeconds = 0.0;
    double movieSeconds = 0.0;
    std::uint8_t audioStream = 0;
    std::uint8_t audioClock = 0;
    double audioSeconds = 0.0;
    std::uint8_t audioStillRunning = 0;  // SDL's audio subsystem after the movie
    std::int32_t closes = 0;             // calls of IntroMovie::Close
};

struct IntroMovie {
    // Logs "intro movie: skipped (PlayMovie=0)" when the launch options turn
    // the movie off; places a full-screen game window at 640 x 480 first;
    // then Open.
    static void Start(SDL_Window* window, const std::string& path);
    // Opens the movie for the game window; every failure is logged and
    // leaves no movie (or a silent one on the wall clock).
    static void Open(SDL_Window* window, const std::string& path);
    // Polls; true while the movie runs (after waiting 2 ms); false, the movie
    // finished, when it ended or no movie is current.
    static bool Step();
    // One poll of events, clock, decoder and picture; the end reason or empty.
    static std::string Poll();
    static void Finish(const std::string& reason);
    // Finishes a current movie with "closed"; counts the call in any case.
    static void Close();
    [[nodiscard]] static bool Running();
    [[nodiscard]] static const IntroMovieResult& GetResult();
};

// A key-down of Return, Escape, Space or keypad Enter that is not a repeat,
// a press of the left mouse button or a finger touching, in any window.
[[nodiscard]] bool IsMovieSkipEvent(const SDL_Event& event);
// Pushes an Escape key-down for the game window.
void InjectEscape();
// TDM_MOVIE_SKIP_MS as a decimal integer; -1 when unset or not a number.
[[nodiscard]] std::int32_t MovieSkipAfterMs();

}  // namespace tdm::platform
