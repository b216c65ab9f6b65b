/*
 * Playback and editing share one vector of tracks, one current index and one playing flag.
 * AddTrack resolves a folder text to a real directory, checks and measures the file there, reads
 * its tag and only then appends the track. Play, Start and the stepping methods all settle the
 * index first, then hand that track's path to the output. CheckTrackEnd has to be polled, as the
 * output does not report an end by itself; it compares the playing flag, which says what the
 * playlist has started, with what the output is doing now. Editing moves tracks between positions,
 * so an index held by a caller is good only until the next edit.
 */
#include "audio/Playlist.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "audio/AudioCounters.h"
#include "audio/Mp3Scan.h"
#include "audio/SoundSystem.h"
#include "foundation/DataPack.h"
#include "foundation/GameDataPaths.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"

namespace tdm::audio {

namespace {

// Passes each request on to a sound system and answers false to every question when there is none,
// so the playlist itself never tests for a null sound system.
class SoundSystemOutput final : public MusicOutput {
public:
    explicit SoundSystemOutput(SoundSystem* sound) : sound_(sound) {}
    bool PlayMusic(const std::string& path) override { return sound_ != nullptr && sound_->PlayMusic(path.c_str()); }
    void StopMusic() override {
        if (sound_ != nullptr) {
            sound_->StopMusic();
        }
    }
    void PauseMusic() override {
        if (sound_ != nullptr) {
            sound_->PauseMusic();
        }
    }
    void ResumeMusic() override {
        if (sound_ != nullptr) {
            sound_->ResumeMusic();
        }
    }
    bool IsMusicPlaying() override { return sound_ != nullptr && sound_->IsMusicPlaying(); }
    bool IsMusicPaused() override { return sound_ != nullptr && sound_->IsMusicPaused(); }

private:
    // Not owned: the sound system has to outlive this adapter.
    SoundSystem* sound_;
};

// The folder text without its trailing separators, for the case-blind search.
std::string_view TrimSeparators(std::string_view folder) {
    // Both kinds of separator go, however many there are: "music\" becomes "music". The result
    // still points into the caller's text.
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) {
        folder.remove_suffix(1);
    }
    return folder;
}

}  // namespace

std::unique_ptr<MusicOutput> SoundSystemMusic(SoundSystem* sound) { return std::make_unique<SoundSystemOutput>(sound); }

// The path parameter has been moved from by the time packRoot_ is built, so that line reads the
// member instead. This works because gameDirectory_ is declared before packRoot_ in the class;
// keep that order. The pack root is fixed here for the life of the playlist.
Playlist::Playlist(std::filesystem::path game_directory, std::unique_ptr<MusicOutput> output)
    : gameDirectory_(std::move(game_directory)),
      packRoot_(gameDirectory_ / foundation::ActivePackRoot()),
      output_(output ? std::move(output) : SoundSystemMusic(SoundSystem::Get())) {}

Playlist::~Playlist() = default;

std::string Playlist::TrackDirectory(std::string_view folder, std::string_view file_name) const {
    // The built-in folder is recognised by its exact text. The file name goes along because the
    // overlay and the pack can each hold a file, so the directory can differ from track to track.
    if (folder == foundation::kBuiltInMusicDirectory) {
        return foundation::MusicFilePath(packRoot_, folder, file_name);
    }
    // For "music\" the search gets "music" and may find a folder spelled "Music"; the path found
    // has no trailing separator, so one is added for the callers, which simply append the file
    // name.
    if (const std::optional<std::filesystem::path> found =
            foundation::FindPathNoCase(gameDirectory_, TrimSeparators(folder))) {
        return found->string() + "/";
    }
    // Nothing was found, so the text is used as it stands and has to bring its own trailing
    // separator.
    return std::string(folder);
}

std::string Playlist::TrackPath(const PlaylistTrack& track) const {
    return TrackDirectory(track.folder, track.fileName) + track.fileName;
}

std::int32_t Playlist::ClampedCurrent() const {
    const auto n = static_cast<std::int32_t>(tracks_.size());
    return n == 0 ? 0 : std::clamp(current_, 0, n - 1);
}

// Gives null for an index outside the list; the negative test comes before the cast, which would
// turn -1 into a huge number. The pointer is good only until the list is next changed.
PlaylistTrack* Playlist::At(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tracks_.size()) {
        return nullptr;
    }
    return &tracks_[static_cast<std::size_t>(index)];
}

bool Playlist::AddTrack(std::string_view folder, std::string_view file_name, std::int32_t set,
                        std::int32_t length_ms) {
    counters::playlistPlayback.Bump();
    const std::string directory = TrackDirectory(folder, file_name);
    const std::string path = directory + std::string(file_name);
    // The open never waits: a FIFO or a device in a track's place is refused.
    if (std::FILE* file = foundation::OpenFile(path, "rb")) {
        // The open is only a test that the file can be read; the scan and the tag reader get the
        // directory and name, not this handle.
        std::fclose(file);
    } else {
        std::error_code error;
        // A missing file among the user's tracks is left out without a word, while something that
        // exists but does not open is logged. symlink_status looks at the link itself, so a link
        // to nowhere counts as existing.
        if (folder == foundation::kBuiltInMusicDirectory) {
            foundation::RequireGameFile(path);
        } else if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            foundation::LogPrint("music: %s: not a readable regular file, left out", path.c_str());
        }
        return false;
    }
    // Only -1 asks for a scan. Any other length is stored as given, and the file is then not
    // checked to be an MP3.
    if (length_ms == -1) {
        Mp3Scan scan;
        ScanMp3File(scan, directory, file_name);
        if (!scan.IsUsable()) {
            return false;
        }
        length_ms = scan.lengthMs;
    }
    PlaylistTrack track;
    track.fileName = std::string(file_name);
    track.folder = std::string(folder);
    track.set = set;
    track.lengthMs = length_ms;
    // The tag is read into the local track, so the list gets a finished entry or none.
    ReadId3(track);
    tracks_.push_back(std::move(track));
    return true;
}

void Playlist::ReadId3(PlaylistTrack& track) {
    counters::playlistId3.Bump();
    Id3v1Tag tag;
    if (ReadId3v1Tag(TrackDirectory(track.folder, track.fileName), track.fileName, tag)) {
        // Built from the bare pointer, so the text ends at the first zero byte.
        track.artist = std::string(tag.artist.data());
        track.title = std::string(tag.title.data());
    }
}

bool Playlist::Play(bool resume) {
    counters::playlistPlayback.Bump();
    if (tracks_.empty()) {
        return false;
    }
    // Resuming changes neither the index nor the playing flag. With resume set but no paused
    // music, the current track starts from its beginning.
    if (resume && output_->IsMusicPaused()) {
        output_->ResumeMusic();
        return true;
    }
    current_ = ClampedCurrent();
    // A failed start leaves the flag false, so CheckTrackEnd does not go on to another track by
    // itself.
    playing_ = output_->PlayMusic(TrackPath(tracks_[static_cast<std::size_t>(current_)]));
    return playing_;
}

void Playlist::Stop() {
    counters::playlistPlayback.Bump();
    output_->StopMusic();
    playing_ = false;
}

void Playlist::TogglePause() {
    counters::playlistPlayback.Bump();
    if (output_->IsMusicPaused()) {
        output_->ResumeMusic();
    } else {
        output_->PauseMusic();
    }
}

void Playlist::Next() {
    counters::playlistPlayback.Bump();
    Step(1);
}

void Playlist::Previous() {
    counters::playlistPlayback.Bump();
    Step(-1);
}

// Moves the index by step, which is 1 or -1, wrapping at both ends, and starts the track it lands
// on. With three tracks, a step forward from 2 gives 3, which wraps to 0, and a step back from 0
// gives -1, which wraps to 2. A repeat mark on the current track skips the whole move, filter
// included, so the same track starts again.
void Playlist::Step(std::int32_t step) {
    const auto n = static_cast<std::int32_t>(tracks_.size());
    if (n == 0) {
        return;
    }
    // Clamped first, so that the walk below meets the start again.
    const std::int32_t start = ClampedCurrent();
    current_ = start;
    if (!tracks_[static_cast<std::size_t>(start)].repeat) {
        const auto wrap = [n](std::int32_t j) { return j >= n ? 0 : (j < 0 ? n - 1 : j); };
        std::int32_t j = wrap(start + step);
        current_ = j;
        if (filter_ != kAllSets) {
            // The start is tested last, after a full round. With sets 0, 1, 1, filter 0 and start
            // 0, a step forward passes 1 and 2, returns to 0, finds that it matches and plays it
            // again. Only when the start does not match either does the walk stop the music, with
            // the index back at the start.
            while (tracks_[static_cast<std::size_t>(j)].set != filter_) {
                if (j == start) {
                    output_->StopMusic();
                    playing_ = false;
                    return;
                }
                j = wrap(j + step);
                current_ = j;
            }
            // Under a one-set filter, stepping while stopped only selects: the new index is kept
            // and nothing starts.
            if (!playing_) {
                return;
            }
        }
    }
    current_ = ClampedCurrent();
    Play(false);
}

bool Playlist::IsPlaying() {
    counters::playlistPlayback.Bump();
    return output_->IsMusicPlaying();
}

bool Playlist::CheckTrackEnd() {
    counters::playlistPlayback.Bump();
    // The playing flag tells a track that ran out from music that was stopped or never started;
    // without it, a stopped playlist would step on at the next poll.
    if (!playing_ || output_->IsMusicPlaying()) {
        return false;
    }
    if (endMode_ == 0) {
        playing_ = false;
        return false;
    }
    // The step uses the same rules as Next, so a repeat-marked track starts over here. True means
    // that a step was made, not that a new track is playing.
    if (endMode_ == 1) {
        Step(1);
        return true;
    }
    // Any other end mode leaves the flag set and starts nothing.
    return false;
}

void Playlist::Start() {
    counters::musicPlayerActions.Bump();
    current_ = 0;
    if (tracks_.empty()) {
        return;
    }
    if (filter_ != kAllSets) {
        // With sets 0, 0, 1 and filter 1 the search gives index 2. When no track matches, the
        // index stays 0 and the output is not touched.
        const auto found = std::find_if(tracks_.begin(), tracks_.end(),
                                        [this](const PlaylistTrack& track) { return track.set == filter_; });
        if (found == tracks_.end()) {
            return;
        }
        current_ = static_cast<std::int32_t>(found - tracks_.begin());
    }
    Play(false);
}

std::int32_t Playlist::Count() {
    counters::playlistState.Bump();
    return static_cast<std::int32_t>(tracks_.size());
}

void Playlist::SetCurrent(std::int32_t index) {
    counters::playlistState.Bump();
    const auto n = static_cast<std::int32_t>(tracks_.size());
    current_ = n == 0 ? 0 : std::clamp(index, 0, n - 1);
}

void Playlist::MoveDown(std::int32_t index) {
    counters::playlistState.Bump();
    const auto n = static_cast<std::int32_t>(tracks_.size());
    // The last track has nowhere to go. For an empty list n - 1 is -1, which refuses every index.
    if (index < 0 || index >= n - 1) {
        return;
    }
    // The current index follows its track through the swap. With current 2, moving track 1 down
    // puts the current track at 1, so the index becomes 1.
    if (current_ == index) {
        current_ = index + 1;
    } else if (current_ == index + 1) {
        current_ = index;
    }
    std::swap(tracks_[static_cast<std::size_t>(index)], tracks_[static_cast<std::size_t>(index) + 1]);
}

void Playlist::MoveUp(std::int32_t index) {
    counters::playlistState.Bump();
    const auto n = static_cast<std::int32_t>(tracks_.size());
    if (index <= 0 || index >= n) {
        return;
    }
    if (current_ == index) {
        current_ = index - 1;
    } else if (current_ == index - 1) {
        // The track that was above moves down into this place, and the index goes with it if it
        // was current.
        current_ = index;
    }
    std::swap(tracks_[static_cast<std::size_t>(index)], tracks_[static_cast<std::size_t>(index) - 1]);
}

void Playlist::MarkForRemoval(std::int32_t index) {
    counters::playlistState.Bump();
    if (PlaylistTrack* track = At(index)) {
        track->remove = true;
    }
}

void Playlist::RemoveMarked() {
    counters::playlistState.Bump();
    // Marking first and erasing once lets a caller pick several rows by index before any index
    // shifts. The remaining tracks keep their order.
    std::erase_if(tracks_, [](const PlaylistTrack& track) { return track.remove; });
}

void Playlist::SetTracks(std::vector<PlaylistTrack> tracks) {
    counters::playlistState.Bump();
    tracks_ = std::move(tracks);
}

void Playlist::Clear() {
    counters::playlistState.Bump();
    tracks_.clear();
}

void Playlist::ShuffleAll() {
    counters::playlistState.Bump();
    for (std::size_t i = 1; i < tracks_.size(); ++i) {
        // r lies in 0..i, so a track may also stay where it is.
        const auto r = static_cast<std::size_t>(foundation::GameRand()) % (i + 1);
        std::swap(tracks_[i], tracks_[r]);
    }
}

void Playlist::ShuffleRows(std::span<const std::int32_t> rows) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto r = static_cast<std::size_t>(foundation::GameRand()) % (i + 1);
        PlaylistTrack* a = At(rows[i]);
        PlaylistTrack* b = At(rows[r]);
        // Rows name positions in the list: with rows 1, 4, 6, a draw of 0 at i = 2 swaps tracks 6
        // and 1. A row outside the list is passed over, but its random number has been drawn by
        // then, so the number of draws depends only on the number of rows.
        if (a != nullptr && b != nullptr && a != b) {
            std::swap(*a, *b);
        }
    }
}

void Playlist::SetTrackSet(std::int32_t index, std::int32_t set) {
    counters::playlistState.Bump();
    if (PlaylistTrack* track = At(index)) {
        track->set = set;
    }
}

void Playlist::SetRepeat(std::int32_t index, bool on) {
    counters::playlistState.Bump();
    PlaylistTrack* marked = At(index);
    // Checked before the other marks are cleared, so a bad index leaves the present mark in place.
    if (marked == nullptr) {
        return;
    }
    if (on) {
        for (PlaylistTrack& track : tracks_) {
            track.repeat = false;
        }
    }
    marked->repeat = on;
}

bool Playlist::IsRepeat(std::int32_t index) {
    counters::playlistState.Bump();
    const PlaylistTrack* track = At(index);
    return track != nullptr && track->repeat;
}

std::int32_t Playlist::TrackSet(std::int32_t index) {
    counters::playlistState.Bump();
    const PlaylistTrack* track = At(index);
    // 0 is also the day set, so a caller cannot tell a bad index from a day track by this value.
    return track != nullptr ? track->set : 0;
}

std::int32_t Playlist::TrackLength(std::int32_t index) {
    counters::playlistState.Bump();
    const PlaylistTrack* track = At(index);
    return track != nullptr ? track->lengthMs : 0;
}

const std::string* Playlist::TrackArtist(std::int32_t index) {
    counters::playlistState.Bump();
    const PlaylistTrack* track = At(index);
    // The pointer leads into the list entry, so it must not be kept across an edit of the list.
    return track != nullptr && track->artist ? &*track->artist : nullptr;
}

std::string Playlist::TrackDisplayName(std::int32_t index) {
    counters::playlistState.Bump();
    const PlaylistTrack* track = At(index);
    if (track == nullptr) {
        return {};
    }
    return track->title ? *track->title : track->fileName;
}

bool Playlist::Contains(std::string_view folder, std::string_view file_name) {
    counters::playlistState.Bump();
    return std::any_of(tracks_.begin(), tracks_.end(), [&](const PlaylistTrack& track) {
        // Compares the texts exactly, not the files they lead to: "music\" and "Music/" count as
        // different folders.
        return track.folder == folder && track.fileName == file_name;
    });
}

bool Playlist::AnyTrackInFilter() {
    counters::playlistState.Bump();
    return std::any_of(tracks_.begin(), tracks_.end(),
                       [this](const PlaylistTrack& track) { return track.set == filter_; });
}

bool Playlist::AnyTrackOutsideFilter() {
    counters::playlistState.Bump();
    return std::any_of(tracks_.begin(), tracks_.end(),
                       [this](const PlaylistTrack& track) { return track.set != filter_; });
}

}  // namespace tdm::audio
