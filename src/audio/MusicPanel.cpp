// The music panel's rows: one per track, with its text, the repeat and set
// icons and the time column.
#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/AudioCounters.h"
#include "audio/MusicPanelHost.h"
#include "audio/MusicPlayer.h"

namespace tdm::audio {

namespace {

// Used for rows that do not repeat while some other track does.
constexpr std::uint32_t kDimColour = 0x808080;
constexpr std::int32_t kRowHeight = 15;
constexpr std::int32_t kRowStyle = 2;
constexpr std::int32_t kTextWidth = 240;
constexpr std::int32_t kRepeatIconX = 240;
constexpr std::int32_t kSetIconX = 255;
constexpr std::int32_t kTimeX = 285;
constexpr std::int32_t kTimeWidth = 35;

}  // namespace

// An unknown length of 0 gives no text. 185000 ms is 3 minutes and 185 - 180 = 5 seconds, "3:05";
// there are no hours, so one hour reads "60:00".
std::string FormatTrackTime(std::int32_t length_ms) {
    if (length_ms == 0) {
        return {};
    }
    const std::int32_t minutes = length_ms / 60000;
    const std::int32_t seconds = length_ms / 1000 - minutes * 60;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
    return text;
}

// Empties the list box and fills it again from the playlist, using the track's index as the row
// number for each cell. Without a list box only the final playlist sync runs.
void MusicPanel::Rebuild(MusicPlayer& player, bool clear_selection) {
    counters::musicPanelRebuild.Bump();
    if (MusicListBox* box = player.listBox_) {
        Playlist& playlist = *player.playlist_;
        box->Clear();
        if (clear_selection) {
            box->ClearSelection();
        }
        const std::vector<PlaylistTrack>& tracks = playlist.Tracks();
        // One repeating track is enough to dim the text of the others; with none, every row has
        // colour 0.
        const bool any_repeat =
            std::any_of(tracks.begin(), tracks.end(), [](const PlaylistTrack& track) { return track.repeat; });
        const std::uint32_t dim = any_repeat ? kDimColour : 0;
        for (std::int32_t row = 0; row < static_cast<std::int32_t>(tracks.size()); ++row) {
            const PlaylistTrack& track = tracks[static_cast<std::size_t>(row)];
            const std::string name = playlist.TrackDisplayName(row);
            const std::string* artist = playlist.TrackArtist(row);
            const std::string text = artist != nullptr ? *artist + " - " + name : name;
            const bool current = row == playlist.Current();
            box->AddTextRow(row, 0, kTextWidth, kRowHeight, kRowStyle, current, track.repeat ? 0 : dim, text, true);
            if (track.repeat) {
                box->AddImageRow(row, kRepeatIconX, "UI3_mp3_icon_repeat");
            }
            // The set icon appears only while `allTracks_` is 0; any set other than the night one
            // gets the sun.
            if (player.allTracks_ == 0) {
                box->AddImageRow(row, kSetIconX, track.set == kNightSet ? "UI3_mp3_icon_moon" : "UI3_mp3_icon_sun");
            }
            // A track whose length is still 0 gets no time cell at all.
            if (track.lengthMs != 0) {
                box->AddTextRow(row, kTimeX, kTimeWidth, kRowHeight, kRowStyle, current, dim,
                                FormatTrackTime(track.lengthMs), false);
            }
        }
    }
    player.SyncPlaylist();
}

}  // namespace tdm::audio
