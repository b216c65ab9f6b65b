// The game core's probe rows (state, GUI switch, sandbox, frame time), the
// settings, the sound system's volumes, the weather's manual lighting, the
// intro movie's result and the harness's own counters.
#include "audio/SoundSystem.h"
#include "context/GameContext.h"
#include "foundation/Settings.h"
#include "game/Game.h"
#include "harness/probes/LogWatch.h"
#include "harness/probes/ProbeRows.h"
#include "harness/runner/Determinism.h"
#include "harness/runner/HeadlessLinks.h"
#include "weather/Weather.h"

namespace tdm::test {

namespace {

// Makes a probe reader from a function that reads one number off the game core. ObjectProbe is
// given the accessor instead of an object, so the row is not tied to a game that exists while the
// list is built. The inner lambda copies the function, as the reader is used after this call has
// ended.
template <typename Read>
ProbeReader GameRow(Read read) {
    return ObjectProbe<game::Game>(&game::GetGame, [read](game::Game& game, double& value) {
        value = read(game);
        return true;
    });
}

// A row of the game core's settings object.
template <typename Read>
ProbeReader SettingsRow(Read read) {
    // Written out instead of going through ObjectProbe because two pointers have to be tested, the
    // game and its settings. If either is null the row gives no answer, and both are looked up
    // again at each reading.
    return [read](double& value) {
        const game::Game* game = game::GetGame();
        if (game == nullptr || game->settings == nullptr) {
            return false;
        }
        value = read(*game->settings);
        return true;
    };
}

// The cast to double sits here, so the sound rows can return the sound system's own number types
// as they are.
template <typename Read>
ProbeReader SoundRow(Read read) {
    return ObjectProbe<audio::SoundSystem>(&audio::SoundSystem::Get, [read](audio::SoundSystem& sound, double& value) {
        value = static_cast<double>(read(sound));
        return true;
    });
}

// There is no cast in this wrapper, which is why the colour row converts its number itself.
template <typename Read>
ProbeReader WeatherRow(Read read) {
    return ObjectProbe<weather::Weather>(&game::GetWeather, [read](weather::Weather& weather, double& value) {
        value = read(weather);
        return true;
    });
}

// A row that always has a value.
template <typename Read>
ProbeReader AlwaysRow(Read read) {
    return [read](double& value) {
        value = read();
        return true;
    };
}


// The function behind the link may not be set. The default record then stands in, so the
// world-hash rows are still answered instead of going missing.
HeadlessLinks::CheckpointStats CheckpointStats() {
    const auto stats = GetHeadlessLinks().worldHashCheckpointStats;
    return stats != nullptr ? stats() : HeadlessLinks::CheckpointStats{};
}

}  // namespace

// The one record of the process, made on the first call. It is handed out by non-const reference,
// so whoever fills it and the probe rows below work on the same object.
IntroMovieResult& IntroMovieRecord() {
    static IntroMovieResult record;
    return record;
}

// Pairs each name with its reader. Building the list takes no readings: the lambdas run later,
// when a probe is asked for, and show the values of that moment.
ProbeRowReaders CoreProbeRows() {
    using foundation::Settings;
    using game::Game;
    // The movie rows capture this by reference and run after this function has returned. That
    // works only because the record is static; with a local copy they would be left dangling.
    const IntroMovieResult& movie = IntroMovieRecord();
    return {
        {"state", AlwaysRow([] {
             // Goes through AlwaysRow and not GameRow, so a missing game is answered with -1,
             // whereas the other game rows depend on the object being there.
             const Game* game = game::GetGame();
             return static_cast<double>(game == nullptr ? -1 : game->StateIndex());
         })},
        {"gui-pending", GameRow([](Game& g) { return ProbeFlag(g.screenRebuildRequested != 0); })},
        {"sandbox", GameRow([](Game& g) { return ProbeFlag(g.Scenarios().Sandbox() != 0); })},
        {"frame-dt", GameRow([](Game& g) { return static_cast<double>(g.clock.delta); })},
        {"settings-language", SettingsRow([](const Settings& s) { return static_cast<double>(s.StoredLanguage); })},
        {"settings-shown-language",
         SettingsRow([](const Settings& s) { return static_cast<double>(s.LanguageInUse); })},
        {"settings-music-volume", SettingsRow([](const Settings& s) { return static_cast<double>(s.MusicVolume); })},
        {"settings-effects-volume",
         SettingsRow([](const Settings& s) { return static_cast<double>(s.EffectsVolume); })},
        {"settings-video-flags", SettingsRow([](const Settings& s) {
             // Packs four switches into one number: scroll nudge 1, sea effects 2, light effects
             // 4, keyline 8. With only the scroll nudge and the light effects on, the value is 1 |
             // 4 = 5; with all four on it is 15. Comparing with 0 first makes any non-zero setting
             // count as exactly its own bit.
             return static_cast<double>((s.NudgeScroll != 0 ? 1 : 0) | (s.SeaEffects != 0 ? 2 : 0) |
                                        (s.LightEffects != 0 ? 4 : 0) | (s.Keyline != 0 ? 8 : 0));
         })},
        {"sound-music-volume", SoundRow([](audio::SoundSystem& s) { return s.GetMusicVolume(); })},
        {"sound-effects-scale", SoundRow([](audio::SoundSystem& s) { return s.GetEffectsVolume(); })},
        {"sound-max-distance", SoundRow([](audio::SoundSystem& s) { return s.MaximumDistance(); })},
        {"weather-manual", WeatherRow([](weather::Weather& w) { return ProbeFlag(w.manual); })},
        {"weather-manual-col", WeatherRow([](weather::Weather& w) { return static_cast<double>(w.manual_colour); })},
        {"intro-movie-player", AlwaysRow([&movie] { return static_cast<double>(movie.player); })},
        {"intro-movie-complete", AlwaysRow([&movie] { return ProbeFlag(movie.complete); })},
        {"intro-movie-skipped", AlwaysRow([&movie] { return ProbeFlag(movie.skipped); })},
        {"intro-movie-frames", AlwaysRow([&movie] { return static_cast<double>(movie.frames); })},
        {"intro-movie-seconds", AlwaysRow([&movie] { return movie.seconds; })},
        {"intro-movie-duration", AlwaysRow([&movie] { return movie.duration; })},
        {"intro-movie-audio", AlwaysRow([&movie] { return ProbeFlag(movie.audio); })},
        {"intro-movie-audio-clock", AlwaysRow([&movie] { return ProbeFlag(movie.audioClock); })},
        {"intro-movie-audio-seconds", AlwaysRow([&movie] { return movie.audioSeconds; })},
        {"intro-movie-audio-open", AlwaysRow([&movie] { return ProbeFlag(movie.audioOpen); })},
        {"intro-movie-destructed", AlwaysRow([&movie] { return static_cast<double>(movie.destructed); })},
        {"frames", AlwaysRow([] { return static_cast<double>(AutotestFrameCount()); })},
        {"rand-calls", AlwaysRow([] { return static_cast<double>(ScriptRandState().draws); })},
        {"world-hash-checkpoints", AlwaysRow([] { return static_cast<double>(CheckpointStats().taken); })},
        {"world-hash-deferred", AlwaysRow([] { return static_cast<double>(CheckpointStats().deferred); })},
        {"world-hash-pending", AlwaysRow([] { return ProbeFlag(CheckpointStats().pending != 0); })},
    };
}

}  // namespace tdm::test
