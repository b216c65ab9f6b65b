// The music commands and probes.
#include "harness/media/MusicCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "audio/MusicPlayer.h"
#include "audio/MusicStream.h"
#include "audio/Playlist.h"
#include "audio/SoundSystem.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "harness/media/MediaGameDirectory.h"
#include "harness/media/MusicPanelChecks.h"
#include "ui/manager/GUIManager.h"
#include "world/WorldServices.h"

namespace tdm::test {

namespace {

using Args = std::vector<std::string>;

// Dispatches a script's "music-" words through a table of rows, each a name, an argument range and
// a function on the sound system. Plain commands act on the sound system's music directly, while
// the playlist commands go through a harness player kept in a function-local static together with
// its settings. That player is made on first use, and its playlist stays hidden from the other
// functions until StartTestList has marked it as listed. The pause command stores a position that
// MusicReport later measures against, and the probes read the same state without logging.
constexpr std::string_view kTestFolder = "packs/base/music/";

struct TestTrack {
    std::string_view file;
    std::int32_t set;
};

constexpr TestTrack kDayList[] = {{"day1.mp3", audio::kDaySet}, {"day2.mp3", audio::kDaySet}};
// One track of each set, so a switch between day and night has a single track to find on either
// side. The list starts with the day filter.
constexpr TestTrack kNightList[] = {{"day1.mp3", audio::kDaySet}, {"night1.mp3", audio::kNightSet}};

// The harness's own player: settings of its own that hold no play list (so
// that it starts with an empty playlist), no panel, and the world's music
// slot left with whoever held it.
struct HarnessPlayerSlot {
    HarnessPlayerSlot() { settings.PlayListInUse = 0; }
    // Declared before the player and so destroyed after it, because the player is built on these
    // settings.
    foundation::Settings settings;
    std::unique_ptr<audio::MusicPlayer> player;
    bool listed = false;  // a playlist command gave it its tracks
};

HarnessPlayerSlot& PlayerSlot() {
    static HarnessPlayerSlot slot;
    return slot;
}

// A fresh player: day, sets mode, no other set left yet.
void RenewPlayer() {
    HarnessPlayerSlot& slot = PlayerSlot();
    // Read before the old player goes and the new one is built, and set again afterwards, so
    // whatever either step does to the slot is undone.
    world::WorldMusic* const world_music = world::GetWorldMusic();
    // Without this reset the assignment below would build the new player while the old one still
    // lives on the same settings.
    slot.player.reset();
    slot.player = std::make_unique<audio::MusicPlayer>(slot.settings, nullptr, MediaGameDirectory());
    (void)world::SetWorldMusic(world_music);
    // The new player counts as having no test list, so HarnessPlaylist returns null until
    // StartTestList runs.
    slot.listed = false;
}

// Where the stream stood at the last music-pause. It is 0.0 before the first pause, so until then
// pause-delta in the report equals the current position.
double& PausePosition() {
    static double position = 0.0;
    return position;
}

audio::MusicStatus Status(audio::SoundSystem* sound) {
    return sound != nullptr ? sound->GetMusicStatus() : audio::MusicStatus{};
}

// Stops the music and gives the harness player a playlist over the sound
// system with one of the test lists, playing set, from the first entry.
bool StartTestList(audio::SoundSystem& sound, std::span<const TestTrack> list, std::int32_t filter) {
    sound.StopMusic();
    // Filled, filtered and set to its first entry before the swap, so the player never holds a
    // half-built list. The list it replaces is freed when the swap's result is dropped.
    auto playlist = std::make_unique<audio::Playlist>(MediaGameDirectory(), audio::SoundSystemMusic(&sound));
    for (const TestTrack& track : list) {
        (void)playlist->AddTrack(kTestFolder, track.file, track.set, -1);
    }
    playlist->SetFilter(filter);
    playlist->SetCurrent(0);
    (void)HarnessMusicPlayer().SwapPlaylist(std::move(playlist));
    // Must come before the next line: HarnessPlaylist returns null while this flag is false, and
    // its result is dereferenced without a test.
    PlayerSlot().listed = true;
    return HarnessPlaylist()->Play(false);
}

// Keeps the present harness player, so the mode and day or night state set by an earlier
// music-night are not reset here. A failed start is reported as success=0 and the command still
// counts as handled.
bool PlaylistCommand(audio::SoundSystem& sound) {
    const bool ok = StartTestList(sound, kDayList, audio::kAllSets);
    foundation::LogPrint("autotest: music-playlist success=%d", ok ? 1 : 0);
    return true;
}

bool NightPlaylistCommand(audio::SoundSystem& sound) {
    sound.StopMusic();
    // Unlike music-playlist this starts from a new player, so earlier night switches cannot
    // influence the result.
    RenewPlayer();
    const bool ok = StartTestList(sound, kNightList, audio::kDaySet);
    foundation::LogPrint("autotest: music-night-playlist success=%d", ok ? 1 : 0);
    return true;
}

// The game's day/night switch on the harness player; with three words or
// more the second is the player's all-tracks mode (the third, automatic
// switching, is always on in the game's switch).
bool NightCommand(const Args& args) {
    // Makes the player when there is none. In that case no list exists yet and the log shows
    // index=0 with the all-sets filter.
    audio::MusicPlayer& player = HarnessMusicPlayer();
    if (args.size() >= 3) {
        // Set before the night switch, because the mode decides whether the current track stays.
        // Text that is not a number reads as 0.
        player.SetAllTracks(std::atoi(args[1].c_str()) != 0);
    }
    player.SetNight(std::atoi(args[0].c_str()) != 0);
    const audio::Playlist* playlist = HarnessPlaylist();
    foundation::LogPrint("autotest: music-night filter=%d index=%d last=%d",
                         playlist != nullptr ? playlist->Filter() : audio::kAllSets,
                         playlist != nullptr ? playlist->Current() : 0, player.OtherSetIndex());
    return true;
}

bool SeekEnd(audio::SoundSystem& sound) {
    const audio::MusicStatus status = sound.GetMusicStatus();
    // Aims 0.2 seconds before the end: a duration of 180.0 seeks to 179.8. A track shorter than
    // 0.2, or a duration of 0, seeks to the start instead of a negative position.
    const bool ok = sound.SeekMusic(std::max(0.0, status.duration - 0.2));
    foundation::LogPrint("autotest: %s music-seek-end", ok ? "PASS" : "FAILED");
    return true;
}

// One row of the command table: the name, the argument rule, the action.
struct MusicRow {
    std::string_view name;
    std::size_t minArgs;
    std::size_t maxArgs;
    // A plain function pointer, which is enough because the lambdas in the table capture nothing.
    bool (*run)(audio::SoundSystem& sound, const Args& args);
};

// The largest std::size_t, so the upper bound in MusicCommand holds for any argument count.
constexpr std::size_t kAny = static_cast<std::size_t>(-1);

constexpr MusicRow kRows[] = {
    {"music-report", 0, 0,
     [](audio::SoundSystem&, const Args&) {
         MusicReport();
         return true;
     }},
    {"music-play", 1, 1,
     [](audio::SoundSystem& sound, const Args& args) {
         if (!RequireSafeMediaPath("music-play", args[0])) {
             // Still true, as the command was recognised and its failure is already logged; false
             // would tell the caller that the name is not of this family.
             return true;
         }
         const bool ok = sound.PlayMusic(MediaPath(args[0]).string().c_str());
         foundation::LogPrint("autotest: music-play success=%d", ok ? 1 : 0);
         return true;
     }},
    {"music-volume", 1, 1,
     [](audio::SoundSystem& sound, const Args& args) {
         // Text that strtod cannot read gives 0.0, which is passed on as the volume.
         sound.SetMusicVolume(static_cast<float>(std::strtod(args[0].c_str(), nullptr)));
         return true;
     }},
    {"music-pause", 0, kAny,
     [](audio::SoundSystem& sound, const Args&) {
         sound.PauseMusic();
         // Read after the pause, because the audio thread moves the position while music plays. A
         // value taken earlier would make pause-delta show that movement.
         PausePosition() = sound.GetMusicStatus().seconds;
         return true;
     }},
    {"music-resume", 0, kAny,
     [](audio::SoundSystem& sound, const Args&) {
         sound.ResumeMusic();
         return true;
     }},
    {"music-close", 0, kAny,
     [](audio::SoundSystem& sound, const Args&) {
         sound.StopMusic();
         return true;
     }},
    {"music-mute", 0, kAny,
     [](audio::SoundSystem& sound, const Args&) {
         sound.MuteAll();
         return true;
     }},
    {"music-unmute", 0, kAny,
     [](audio::SoundSystem& sound, const Args&) {
         sound.UnmuteAll();
         return true;
     }},
    {"music-seek-end", 0, kAny, [](audio::SoundSystem& sound, const Args&) { return SeekEnd(sound); }},
    {"music-playlist", 0, kAny,
     [](audio::SoundSystem& sound, const Args&) { return PlaylistCommand(sound); }},
    {"music-night-playlist", 0, kAny,
     [](audio::SoundSystem& sound, const Args&) { return NightPlaylistCommand(sound); }},
    {"music-night", 1, kAny,
     [](audio::SoundSystem&, const Args& args) {
         // Two arguments fit neither form (the flag alone, or with manual and auto switch).
         return args.size() != 2 && NightCommand(args);
     }},
    {"music-playlist-tick", 0, kAny,
     [](audio::SoundSystem&, const Args&) {
         // Before the first playlist command there is nothing to tick, and the command quietly
         // succeeds.
         if (audio::Playlist* playlist = HarnessPlaylist()) {
             (void)playlist->CheckTrackEnd();
         }
         return true;
     }},
    {"music-disabled", 1, 1,
     [](audio::SoundSystem& sound, const Args& args) {
         // The word is inverted: "1" disables the sound system, while "0" or text that is not a
         // number enables it.
         sound.SetEnabled(std::atoi(args[0].c_str()) == 0);
         return true;
     }},
};

bool PanelOpen() {
    const ui::GUIManager* gui = game::GetGuiManager();
    return gui != nullptr && gui->IsDialogOpen("MP3Panel");
}

}  // namespace

audio::Playlist* HarnessPlaylist() {
    HarnessPlayerSlot& slot = PlayerSlot();
    // The pointer leads into the player's own list, so do not keep it across a playlist command,
    // which replaces that list.
    return slot.listed && slot.player != nullptr && slot.player->HasPlaylist() ? &slot.player->GetPlaylist() : nullptr;
}

// The reference ends with the next RenewPlayer, which music-night-playlist calls, so fetch it anew
// for each command.
audio::MusicPlayer& HarnessMusicPlayer() {
    if (PlayerSlot().player == nullptr) {
        RenewPlayer();
    }
    return *PlayerSlot().player;
}

bool MusicCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name.size() <= 5 || !name.starts_with("music-")) {
        return false;
    }
    // Answered before the sound system is asked for, since this check needs none. With another
    // argument count it falls through to the table, which has no row for it.
    if (name == "music-actions" && args.size() == 1) {
        MusicActionsCheck(args[0] == "compare");
        return true;
    }
    audio::SoundSystem* sound = game::GetSoundSystem();
    if (sound == nullptr) {
        foundation::LogPrint("autotest: FAILED music: Sound not constructed");
        return true;
    }
    for (const MusicRow& row : kRows) {
        // A known name with a wrong argument count matches no row: "music-volume" without a word
        // ends in the false below, just like an unknown name.
        if (name == row.name && args.size() >= row.minArgs && args.size() <= row.maxArgs) {
            return row.run(*sound, args);
        }
    }
    return false;
}

void MusicReport() {
    audio::SoundSystem* sound = game::GetSoundSystem();
    // One snapshot supplies most of the line. The active, paused and stored values are asked for
    // separately and may belong to a slightly later moment.
    const audio::MusicStatus status = Status(sound);
    const audio::Playlist* playlist = HarnessPlaylist();
    foundation::LogPrint(
        "autotest: music open=%d active=%d paused=%d seconds=%.6f duration=%.6f queued=%d volume=%d "
        "stored=%.6f "
        "gain=%.6f eof=%d failed=%d decoded=%llu energy=%.9f pause-delta=%.6f index=%d",
        status.open ? 1 : 0, sound != nullptr && sound->IsMusicPlaying() ? 1 : 0,
        sound != nullptr && sound->IsMusicPaused() ? 1 : 0, status.seconds, status.duration, status.queued,
        status.volume, sound != nullptr ? static_cast<double>(sound->GetMusicVolume()) : 0.0,
        static_cast<double>(status.gain), status.eof ? 1 : 0, status.failed ? 1 : 0,
        static_cast<unsigned long long>(status.decoded), status.energy,
        std::fabs(status.seconds - PausePosition()), playlist != nullptr ? playlist->Current() : 0);
}

bool ReadMusicProbe(std::string_view name, double& out) {
    if (name == "music-index") {
        const audio::Playlist* playlist = HarnessPlaylist();
        out = playlist != nullptr ? playlist->Current() : 0;
        return true;
    }
    if (name == "music-panel-open") {
        out = PanelOpen() ? 1.0 : 0.0;
        return true;
    }
    struct StatusProbe {
        std::string_view name;
        double (*read)(const audio::MusicStatus& status);
    };
    static constexpr StatusProbe kProbes[] = {
        {"music-active", [](const audio::MusicStatus& s) { return s.active ? 1.0 : 0.0; }},
        {"music-paused", [](const audio::MusicStatus& s) { return s.paused ? 1.0 : 0.0; }},
        {"music-seconds", [](const audio::MusicStatus& s) { return s.seconds; }},
        {"music-energy", [](const audio::MusicStatus& s) { return s.energy; }},
        {"music-eof", [](const audio::MusicStatus& s) { return s.eof ? 1.0 : 0.0; }},
    };
    for (const StatusProbe& probe : kProbes) {
        if (name == probe.name) {
            // Without a sound system the probe reads a default MusicStatus and still succeeds.
            // When the function returns false, out is left untouched.
            out = probe.read(Status(game::GetSoundSystem()));
            return true;
        }
    }
    return false;
}

}  // namespace tdm::test
