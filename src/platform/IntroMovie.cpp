/*
 * Plays a movie in the game window, with FFmpeg decoding, an SDL texture for the picture and an
 * SDL audio stream for the sound. Open builds the player and stores it in g_movie; each Step then
 * calls Poll, which handles input, advances the movie clock, decodes and draws. Decoding feeds the
 * texture and the audio stream through callbacks, and the amount of sound already played in turn
 * drives the clock. When Poll gives a reason to stop, Finish records the outcome in g_result and
 * destroys the player. A caller that uses Poll directly has to call Finish itself.
 */
#include "platform/IntroMovie.h"

#include <SDL3/SDL.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "platform/MovieDecoder.h"
#include "platform/SdlWindow.h"
#include "platform/WindowEventPump.h"

namespace tdm::platform {

namespace {

// How much of the file the decoder may read to find its streams.
constexpr std::int64_t kProbeBytes = 5'120'000;
// Handed to the decoder as its audio lead time, only when a playback device was opened.
constexpr double kAudioLeadSeconds = 0.1;
// Longest wall-clock step for one poll, so that a stall does not make the movie leap ahead.
constexpr double kMaxStepSeconds = 0.1;
// The audio position may stand still this long before the wall clock takes over.
constexpr std::uint64_t kAudioStuckNs = 500'000'000;
// After the decoder's end, queued sound gets this long to play out.
constexpr std::uint64_t kDrainNs = 1'000'000'000;
// Pause between steps, so that a loop around Step does not keep a processor core busy.
constexpr std::uint64_t kStepDelayNs = 2'000'000;
constexpr int kBytesPerSample = 2 * 4;  // stereo float

// Everything one playback needs. The decoder's callbacks hold a plain pointer to this object, so
// it has to stay at one address while they can run; it lives on the heap and only its owning
// pointer is moved. The window and renderer are borrowed.
struct MoviePlayer {
    SDL_Window* window = nullptr;
    std::unique_ptr<MovieDecoder> decoder;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t windowWidth = 0;
    std::int32_t windowHeight = 0;
    bool newFrame = false;
    std::uint32_t frames = 0;
    std::uint32_t droppedPictures = 0;  // of another size than the movie's
    SDL_AudioStream* audio = nullptr;
    std::int32_t sampleRate = 0;
    std::int64_t bytesPut = 0;
    // True while the audio position drives the movie; once ClockStep clears it, the movie stays on
    // the wall clock.
    bool audioClock = false;
    double duration = 0.0;
    // Negative means no automatic skip.
    std::int32_t skipAfterMs = -1;
    std::uint64_t start = 0;
    std::uint64_t lastPoll = 0;
    std::uint64_t lastAudioAdvance = 0;
    // Time at which the decoder was first seen to have ended; 0 until then.
    std::uint64_t end = 0;
    double lastAudioPosition = 0.0;

    // A non-null stream implies that OpenMovieAudio started the audio subsystem, so both are
    // released together. The stream goes first, while its subsystem is still up.
    ~MoviePlayer() {
        if (audio != nullptr) {
            SDL_DestroyAudioStream(audio);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
};

// Null when no movie is playing.
std::unique_ptr<MoviePlayer> g_movie;
// Outlives the player, so the outcome can be read after playback has ended.
IntroMovieResult g_result;

const char* AudioDriverName() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver != nullptr ? driver : "none";
}

// Sound played so far is what was put into the stream less what still waits there. At 48000 Hz a
// second takes 384000 bytes, so 384000 put and 192000 queued give 0.5 s. A failed query returns a
// negative number and counts as nothing queued.
double AudioSeconds(const MoviePlayer& movie) {
    if (movie.audio == nullptr || movie.sampleRate <= 0) {
        return 0.0;
    }
    const int queued = SDL_GetAudioStreamQueued(movie.audio);
    std::int64_t played = movie.bytesPut - (queued > 0 ? queued : 0);
    if (played < 0) {
        played = 0;
    }
    return static_cast<double>(played) / (static_cast<double>(movie.sampleRate) * kBytesPerSample);
}

// Opens the default playback device for the movie's sound; false (logged,
// the audio subsystem released) when there is none.
bool OpenMovieAudio(MoviePlayer& movie) {
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) {
        foundation::LogPrint("intro movie: SDL audio unavailable: %s - silent, wall clock", SDL_GetError());
        return false;
    }
    // The stream takes the movie's own sample rate; SDL converts to what the device needs.
    const SDL_AudioSpec format{SDL_AUDIO_F32LE, 2, movie.sampleRate};
    movie.audio = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &format, nullptr, nullptr);
    if (movie.audio == nullptr) {
        foundation::LogPrint("intro movie: SDL_OpenAudioDeviceStream failed: %s (audio driver %s) - silent, wall clock",
                             SDL_GetError(), AudioDriverName());
        // Balances the SDL_InitSubSystem above; the player's destructor will not, because the
        // stream is null.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void InstallCallbacks(MoviePlayer& movie) {
    MoviePlayer* player = &movie;
    movie.decoder->SetVideoCallback([player](const MoviePicture& picture) {
        // The texture has the movie's first size: a picture of another size
        // would be read past its planes (smaller) or in part (larger).
        if (picture.width != player->width || picture.height != player->height) {
            // Only the first odd-sized picture is logged. Dropped ones neither count as frames nor
            // trigger a redraw.
            if (player->droppedPictures++ == 0) {
                foundation::LogPrint("intro movie: a picture of %dx%d in a %dx%d movie, dropped with any others",
                                     picture.width, picture.height, player->width, player->height);
            }
            return;
        }
        SDL_UpdateYUVTexture(player->texture, nullptr, picture.y, picture.yPitch, picture.cb, picture.cbPitch,
                             picture.cr, picture.crPitch);
        ++player->frames;
        player->newFrame = true;
    });
    if (movie.audio != nullptr) {
        movie.decoder->SetAudioCallback([player](const float* samples, std::int32_t count) {
            // The count is in stereo pairs: 1024 of them make 8192 bytes.
            const int bytes = count * kBytesPerSample;
            // Only bytes the stream accepted are counted; counting refused ones would push the
            // audio position ahead of the sound.
            if (SDL_PutAudioStreamData(player->audio, samples, bytes)) {
                player->bytesPut += bytes;
            }
        });
    }
}

// Takes the input events out of SDL's queue; the first skip event gives the
// reason "skipped by user", the rest are dropped.
void TakeInputEvents(std::string& reason) {
    // Reads batches of 64 until the queue holds no more of the range: 100 events come out as 64,
    // then 36, and the next read ends the loop. A reason already set, such as a quit request, is
    // kept.
    const auto take = [&reason](SDL_EventType first, SDL_EventType last) {
        SDL_Event events[64];
        int count = 0;
        while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, first, last)) > 0) {
            for (int index = 0; index < count; ++index) {
                if (reason.empty() && IsMovieSkipEvent(events[index])) {
                    foundation::LogPrint("intro movie: skip event %04X", static_cast<unsigned>(events[index].type));
                    reason = "skipped by user";
                }
            }
        }
    };
    take(SDL_EVENT_KEY_DOWN, SDL_EVENT_MOUSE_WHEEL);
    take(SDL_EVENT_FINGER_DOWN, SDL_EVENT_FINGER_CANCELED);
}

// The movie time step: the audio position's advance while it moves, else the
// wall clock (dt) once the position has stood still for too long.
double ClockStep(MoviePlayer& movie, std::uint64_t now, double dt) {
    if (!movie.audioClock) {
        return dt;
    }
    const double position = AudioSeconds(movie);
    // The step is the advance since the last poll that saw one, so steps add up to the sound
    // played. It is not capped, unlike the wall-clock step.
    if (position > movie.lastAudioPosition) {
        const double step = position - movie.lastAudioPosition;
        movie.lastAudioPosition = position;
        movie.lastAudioAdvance = now;
        return step;
    }
    // A short standstill holds the picture until the sound moves again. After the decoder's end
    // the position stops for good, which must not count as a stuck device.
    if (now - movie.lastAudioAdvance <= kAudioStuckNs || movie.decoder->HasEnded()) {
        return 0.0;
    }
    foundation::LogPrint("intro movie: audio position stuck at %.2f s, switching to the wall clock", position);
    movie.audioClock = false;
    return dt;
}

void ShowPicture(MoviePlayer& movie) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    SDL_GetWindowSizeInPixels(movie.window, &width, &height);
    // The stored size starts at 0 by 0 and is updated even when nothing is drawn.
    const bool resized = width != movie.windowWidth || height != movie.windowHeight;
    movie.windowWidth = width;
    movie.windowHeight = height;
    // Redraws only for a new picture or a changed window size, and not before the first picture,
    // when the texture has no content yet.
    if ((!movie.newFrame && !resized) || movie.frames == 0) {
        return;
    }
    std::int32_t output_width = width;
    std::int32_t output_height = height;
    SDL_GetCurrentRenderOutputSize(movie.renderer, &output_width, &output_height);
    SDL_SetRenderDrawColor(movie.renderer, 0, 0, 0, 255);
    // Blackens whatever the movie's rectangle leaves uncovered.
    SDL_RenderClear(movie.renderer);
    const SDL_FRect target = FitPresentRect(movie.width, movie.height, output_width, output_height);
    SDL_RenderTexture(movie.renderer, movie.texture, nullptr, &target);
    SDL_RenderPresent(movie.renderer);
}

}  // namespace

void IntroMovie::Start(SDL_Window* window, const std::string& path) {
    const foundation::LaunchOptions& options = foundation::GetLaunchOptions();
    if (!options.PlayMovie) {
        foundation::LogPrint("intro movie: skipped (PlayMovie=0)");
        return;
    }
    // Outside windowed mode the window is placed before the file is opened, so this happens even
    // if the movie then cannot be played.
    if (!options.Windowed) {
        PlaceGameWindow(window, 640, 480);
    }
    Open(window, path);
}

// Each failure is logged and returns without a new player, so a missing renderer or unreadable
// file just means no movie. A failure to open sound is milder: the movie plays silently on the
// wall clock.
void IntroMovie::Open(SDL_Window* window, const std::string& path) {
    SDL_Renderer* renderer = IfGameWindow(window) != nullptr ? GetPresenterRenderer(window) : nullptr;
    if (renderer == nullptr) {
        foundation::LogPrint("intro movie: no SDL renderer on the game window, skipped");
        return;
    }
    std::string error;
    std::unique_ptr<MovieDecoder> decoder = MovieDecoder::Open(path, error);
    // The order matters: the decoder must exist before it is probed, and its streams are asked
    // about only after the probe has succeeded.
    if (decoder == nullptr || !decoder->Probe(kProbeBytes, error) || !decoder->HasVideo()) {
        foundation::LogPrint("intro movie: FFmpeg: %s", error.c_str());
        foundation::LogPrint("intro movie: cannot open %s with FFmpeg, skipped", path.c_str());
        return;
    }
    // Sound stays off unless a device opens below; otherwise decoded samples would have nowhere to
    // go.
    decoder->SetAudioEnabled(false);

    auto movie = std::make_unique<MoviePlayer>();
    movie->window = window;
    movie->renderer = renderer;
    movie->width = decoder->Width();
    movie->height = decoder->Height();
    movie->decoder = std::move(decoder);
    // Planar to match the decoder's separate y, cb and cr planes, and streaming because its
    // content changes with each picture.
    movie->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, movie->width,
                                       movie->height);
    if (movie->texture == nullptr) {
        foundation::LogPrint("intro movie: SDL_CreateTexture failed: %s", SDL_GetError());
        return;  // the player, its stream and the decoder go with it
    }
    if (!movie->decoder->HasAudio()) {
        foundation::LogPrint("intro movie: no audio stream");
    } else {
        movie->sampleRate = movie->decoder->SampleRate();
        if (OpenMovieAudio(*movie)) {
            movie->decoder->SetAudioEnabled(true);
            movie->decoder->SetAudioLeadTime(kAudioLeadSeconds);
            SDL_ResumeAudioStreamDevice(movie->audio);
            foundation::LogPrint("intro movie: audio %d Hz stereo via SDL stream (driver %s)", movie->sampleRate,
                                 AudioDriverName());
        }
    }
    // Installed after the audio attempt, because the audio callback is set only when a stream
    // exists.
    InstallCallbacks(*movie);
    movie->duration = movie->decoder->Duration();
    movie->audioClock = movie->audio != nullptr;
    foundation::LogPrint("intro movie: %s %dx%d %.2f fps %.2f s via FFmpeg, %s, skip from SDL events", path.c_str(),
                         movie->width, movie->height, movie->decoder->FrameRate(), movie->duration, "SDL texture");
    movie->skipAfterMs = MovieSkipAfterMs();
    // Taken last, so that the time spent opening the file and device counts neither as movie time
    // nor as an audio standstill.
    movie->start = movie->lastPoll = movie->lastAudioAdvance = SDL_GetTicksNS();
    g_movie = std::move(movie);
}

// True while the movie goes on; false once it has finished or when none is playing.
bool IntroMovie::Step() {
    if (!g_movie) {
        return false;
    }
    const std::string reason = Poll();
    if (reason.empty()) {
        SDL_DelayNS(kStepDelayNs);
        return true;
    }
    Finish(reason);
    return false;
}

// An empty string means either still playing or no movie at all; Running tells them apart. Finish
// compares the texts "complete" and "skipped by user", so they must stay the same in both places.
std::string IntroMovie::Poll() {
    if (!g_movie) {
        return {};
    }
    MoviePlayer& movie = *g_movie;
    std::string reason;
    if (PumpWindowEvents(true).quit) {
        reason = "quit requested";
    }
    TakeInputEvents(reason);
    if (!reason.empty()) {
        return reason;
    }
    // Checked after the event pump and before anything is drawn, since the window may have gone in
    // between.
    if (IfGameWindow(movie.window) == nullptr) {
        return "game window destroyed";
    }
    const std::uint64_t now = SDL_GetTicksNS();
    // Widened before multiplying: 3000 ms is 3,000,000,000 ns, too large for 32 bits.
    if (movie.skipAfterMs >= 0 && now - movie.start >= static_cast<std::uint64_t>(movie.skipAfterMs) * 1'000'000) {
        foundation::LogPrint("intro movie: injecting Escape after %d ms (TDM_MOVIE_SKIP_MS)", movie.skipAfterMs);
        // Input was already taken above, so the key can count as a skip on the next poll at the
        // earliest. Clearing the delay makes this happen once.
        InjectEscape();
        movie.skipAfterMs = -1;
    }
    double dt = static_cast<double>(now - movie.lastPoll) / 1e9;
    // A stall of 0.25 s moves a wall-clock movie on by 0.1 s; the rest is dropped, because
    // lastPoll is set to now.
    if (dt > kMaxStepSeconds) {
        dt = kMaxStepSeconds;
    }
    movie.lastPoll = now;
    dt = ClockStep(movie, now, dt);

    // Cleared before decoding so that it tells ShowPicture whether this very step brought a
    // picture.
    movie.newFrame = false;
    movie.decoder->Decode(dt);
    ShowPicture(movie);
    if (!movie.decoder->HasEnded()) {
        return {};
    }
    if (movie.end == 0) {
        movie.end = now;
        // Tells SDL that no more sound follows, so it also plays the last samples held back for
        // conversion. Done once, at the first poll that sees the end.
        if (movie.audio != nullptr && !SDL_FlushAudioStream(movie.audio)) {
            foundation::LogPrint("intro movie: SDL_FlushAudioStream failed: %s", SDL_GetError());
        }
    }
    // Waits for the queued sound, but at most one second, so a device that has stopped cannot hold
    // the movie open.
    if (movie.audio != nullptr && SDL_GetAudioStreamQueued(movie.audio) > 0 && now - movie.end <= kDrainNs) {
        return {};
    }
    return "complete";
}

void IntroMovie::Finish(const std::string& reason) {
    // Keeps leftover presses from reaching whatever reads the input next; this happens even when
    // no movie is playing.
    SDL_FlushEvents(SDL_EVENT_KEY_DOWN, SDL_EVENT_MOUSE_WHEEL);
    SDL_FlushEvents(SDL_EVENT_FINGER_DOWN, SDL_EVENT_FINGER_CANCELED);
    if (!g_movie) {
        return;
    }
    const MoviePlayer& movie = *g_movie;
    // The result is reset for each movie, but the number of closes runs on.
    const std::int32_t closes = g_result.closes;
    g_result = IntroMovieResult{};
    g_result.closes = closes;
    g_result.played = 1;
    g_result.frames = movie.frames;
    g_result.elapsedSeconds = static_cast<double>(SDL_GetTicksNS() - movie.start) / 1e9;
    g_result.movieSeconds = movie.duration;
    g_result.audioStream = movie.audio != nullptr ? 1 : 0;
    g_result.audioClock = movie.audioClock ? 1 : 0;
    g_result.audioSeconds = AudioSeconds(movie);
    g_result.complete = reason == "complete" ? 1 : 0;
    g_result.skipped = reason == "skipped by user" ? 1 : 0;
    foundation::LogPrint("intro movie: finished (%s), %u frames in %.2f s, audio %.2f s (%s clock)", reason.c_str(),
                         g_result.frames, g_result.elapsedSeconds, g_result.audioSeconds,
                         movie.audioClock ? "audio" : "wall");
    // The figures above read the player and its stream, so it may be destroyed only now. The audio
    // check below has to follow, as the destructor releases the subsystem.
    g_movie.reset();
    g_result.audioStillRunning = SDL_WasInit(SDL_INIT_AUDIO) != 0 ? 1 : 0;
}

// Counts the call even when nothing was playing. A movie stopped here is marked neither complete
// nor skipped.
void IntroMovie::Close() {
    if (g_movie) {
        Finish("closed");
    }
    ++g_result.closes;
}

bool IntroMovie::Running() { return g_movie != nullptr; }

const IntroMovieResult& IntroMovie::GetResult() { return g_result; }

bool IsMovieSkipEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_EVENT_KEY_DOWN:
            // Ignoring repeats keeps a key held down since before the movie from skipping it.
            if (event.key.repeat) {
                return false;
            }
            // Scancodes name key positions, so the keyboard layout does not matter.
            switch (event.key.scancode) {
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_ESCAPE:
                case SDL_SCANCODE_SPACE:
                case SDL_SCANCODE_KP_ENTER:
                    return true;
                default:
                    return false;
            }
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
            return event.button.button == SDL_BUTTON_LEFT;
        case SDL_EVENT_FINGER_DOWN:
            return true;
        default:
            return false;
    }
}

// Goes through SDL's queue, so it takes the same path as a real key press. Zeroing the event
// leaves repeat false, without which IsMovieSkipEvent would reject it.
void InjectEscape() {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.timestamp = SDL_GetTicksNS();
    event.key.windowID = GameWindowId();
    event.key.scancode = SDL_SCANCODE_ESCAPE;
    event.key.key = SDLK_ESCAPE;
    event.key.down = true;
    SDL_PushEvent(&event);
}

// The whole text must be a decimal number that fits: "1500" gives 1500, while "1500ms", an empty
// text and "99999999999" give -1. "0" skips at the start, and a negative number such as "-5" is
// returned as it is, which Poll treats as no skip.
std::int32_t MovieSkipAfterMs() {
    const char* text = std::getenv("TDM_MOVIE_SKIP_MS");
    if (text == nullptr) {
        return -1;
    }
    std::int32_t value = -1;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, value);
    if (error != std::errc() || at != end) {
        return -1;
    }
    return value;
}

}  // namespace tdm::platform
