// The playlist: the MP3 tracks that the music player plays one after the
// other through the music stream.
//
// Every track belongs to the day set (0) or the night set (1); the filter
// plays only one set (0 or 1) or every track (2). At most one track carries
// the repeat mark, which makes it play again and again. The list is edited
// from the music panel, mirrored into the settings' play list by the player,
// and filled from that play list and from the MP3 files of the user's music
// folder.
//
// Track folders are path texts as the settings store them: the built-in
// folder "packs/base/music/" resolves inside the active pack (the mod overlay
// first), any other relative folder is found under the game directory without
// regard to case ("music\" of the user's tracks), an absolute one is used as
// it is. Every read through the current index clamps it to the last track
// first; an empty list never reads a track. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::audio {

class SoundSystem;

inline constexpr std::int32_t kDaySet = 0;
inline constexpr std::int32_t kNightSet = 1;
inline constexpr std::int32_t kAllSets = 2;
// The folder text of the user's own tracks.
inline constexpr std::string_view kUserMusicFolder = "music\\";

// What the playlist asks of the music stream. The game's is the sound
// system's (SoundSystemMusic); tests record the calls.
class MusicOutput {
public:
    virtual ~MusicOutput() = default;
    // Starts the file in place of the present music; false when it cannot.
    virtual bool PlayMusic(const std::string& path) = 0;
    virtual void StopMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    [[nodiscard]] virtual bool IsMusicPlaying() = 0;
    [[nodiscard]] virtual bool IsMusicPaused() = 0;
};

// The music of a sound system (null: nothing plays, nothing is playing).
std::unique_ptr<MusicOutput> SoundSystemMusic(SoundSystem* sound);

struct PlaylistTrack {
    std::string fileName;
    std::string folder;
    std::optional<std::string> artist;  // from the ID3v1 tag; absent without one
    std::optional<std::string> title;
    std::int32_t set = kDaySet;
    bool repeat = false;
    bool remove = false;       // only between MarkForRemoval and RemoveMarked
    std::int32_t lengthMs = 0;
};

class Playlist {
public:
    // Filter 2, end mode 1 (go on to the next track), current 0, not playing.
    // `output` null: the music of SoundSystem::Get().
    explicit Playlist(std::filesystem::path game_directory, std::unique_ptr<MusicOutput> output = nullptr);
    ~Playlist();
    Playlist(const Playlist&) = delete;
    Playlist& operator=(const Playlist&) = delete;

    // ---- Playback ("ui.playlist-playback"; Start "ui.music-player-actions").
    // Appends the track when its file opens (length -1: only a usable MP3
    // scan, whose length it takes) and reads its tag. A built-in track whose
    // file does not open ends the program outside headless runs
    // (RequireGameFile).
    bool AddTrack(std::string_view folder, std::string_view file_name, std::int32_t set, std::int32_t length_ms);
    // The track's artist and title from the ID3v1 tag of its file, found by
    // the folder rule ("ui.playlist-id3"); both stay as they were without a tag.
    void ReadId3(PlaylistTrack& track);
    // Resume: a paused music resumes. Otherwise the current track starts;
    // playing becomes the result. False for an empty list.
    bool Play(bool resume);
    void Stop();
    void TogglePause();
    // One step forward or back within the filter's set: a repeat-marked
    // current track plays again; a step made while nothing plays only moves
    // the index (unless the filter is 2); no track of the set stops the music.
    void Next();
    void Previous();
    [[nodiscard]] bool IsPlaying();
    // Once per frame: when the playlist's music has ended, end mode 1 steps
    // on (true), end mode 0 clears playing.
    bool CheckTrackEnd();
    // From the first track of the filter's set (the first track for filter 2).
    void Start();

    // ---- State and editing ("ui.playlist-state").
    [[nodiscard]] std::int32_t Count();
    void SetCurrent(std::int32_t index);
    void MoveUp(std::int32_t index);
    void MoveDown(std::int32_t index);
    void MarkForRemoval(std::int32_t index);
    void RemoveMarked();
    void Clear();
    // Fisher-Yates with GameRand; the current index keeps its number.
    void ShuffleAll();
    void SetTrackSet(std::int32_t index, std::int32_t set);
    // On clears every other mark first.
    void SetRepeat(std::int32_t index, bool on);
    [[nodiscard]] bool IsRepeat(std::int32_t index);
    [[nodiscard]] std::int32_t TrackSet(std::int32_t index);
    [[nodiscard]] std::int32_t TrackLength(std::int32_t index);
    // Null when the track has no tag.
    [[nodiscard]] const std::string* TrackArtist(std::int32_t index);
    // The title, else the file name.
    [[nodiscard]] std::string TrackDisplayName(std::int32_t index);
    [[nodiscard]] bool Contains(std::string_view folder, std::string_view file_name);
    [[nodiscard]] bool AnyTrackInFilter();
    [[nodiscard]] bool AnyTrackOutsideFilter();

    // The Fisher-Yates rule over the tracks at the rows (ascending, each
    // inside the list); the other tracks and the current index stay.
    void ShuffleRows(std::span<const std::int32_t> rows);

    // The tracks as they are given, no file opened or read (the harness's
    // fixture lists); the current index stays.
    void SetTracks(std::vector<PlaylistTrack> tracks);
    // The current index as it is given, unclamped (-1: before the first
    // track); every read through it clamps it.
    void SetCurrentUnchecked(std::int32_t index) { current_ = index; }

    // The directory (ending in a separator) and the full path of a track's file.
    [[nodiscard]] std::string TrackDirectory(std::string_view folder, std::string_view file_name) const;
    [[nodiscard]] std::string TrackPath(const PlaylistTrack& track) const;

    [[nodiscard]] const std::filesystem::path& GameDirectory() const { return gameDirectory_; }
    [[nodiscard]] const std::vector<PlaylistTrack>& Tracks() const { return tracks_; }
    [[nodiscard]] std::int32_t Current() const { return current_; }
    // The current index clamped to the list (0 for an empty list).
    [[nodiscard]] std::int32_t ClampedCurrent() const;
    [[nodiscard]] bool Playing() const { return playing_; }
    [[nodiscard]] std::int32_t Filter() const { return filter_; }
    void SetFilter(std::int32_t filter) { filter_ = filter; }
    [[nodiscard]] std::int32_t EndMode() const { return endMode_; }
    void SetEndMode(std::int32_t mode) { endMode_ = mode; }

private:
    void Step(std::int32_t step);
    [[nodiscard]] PlaylistTrack* At(std::int32_t index);

    std::filesystem::path gameDirectory_;
    std::filesystem::path packRoot_;
    std::unique_ptr<MusicOutput> output_;
    std::vector<PlaylistTrack> tracks_;
    std::int32_t current_ = 0;
    std::int32_t endMode_ = 1;
    bool playing_ = false;
    std::int32_t filter_ = kAllSets;
};

}  // namespace tdm::audio
