// The controller of the in-game music panel "MP3Panel": it owns the playlist,
// binds the panel's list box "PlayList" while the panel is open, turns the
// panel's sixteen action codes into playlist operations, keeps the panel's
// buttons enabled to match the selection, switches between the day and the
// night set when the world's clock passes dusk and dawn, and checks once per
// frame whether the current track has ended.
//
// The GUI manager has one player made at its construction, with its panel
// host, and destroyed at its teardown (the game core's sound owns it);
// while the player exists it is the world's music slot (world::WorldMusic).
// The play list is mirrored into the settings after every rebuild of the
// panel and written to the settings file when the panel closes. The game
// core reaches the GUI manager's player through game::GetMusicPlayer. Main
// thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/Playlist.h"

namespace tdm::foundation {
class Settings;
}

namespace tdm::audio {

class MusicListBox;
class MusicPanelHost;

// The action codes of DoAction.
enum MusicAction : std::int32_t {
    kMusicSunSet = 0,
    kMusicMoonSet = 1,
    kMusicRepeat = 2,
    kMusicShuffle = 3,
    kMusicDelete = 4,
    kMusicMoveUp = 5,
    kMusicMoveDown = 6,
    kMusicPlay = 7,
    kMusicSetsOn = 8,
    kMusicSetsOff = 9,
    kMusicNext = 10,
    kMusicPrevious = 11,
    kMusicStop = 12,
    kMusicPause = 13,
    kMusicRefresh = 14,
    kMusicDefault = 15,
};

class MusicPlayer {
public:
    // Builds the playlist (filter 2, end mode 1) and loads the settings' play
    // list into it (ScanMusicFolder(false)); takes the world's music slot.
    // `host` may be null (no panel can open); `output` null: the sound system's music.
    MusicPlayer(foundation::Settings& settings, MusicPanelHost* host, std::filesystem::path game_directory = ".",
                std::unique_ptr<MusicOutput> output = nullptr);
    // Gives the world's music slot back; the music is not stopped.
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Performs an action code (MusicAction); codes outside 0..15 do nothing.
    void DoAction(std::int32_t code);
    // Opening binds the list box and fills it; closing writes the settings
    // file (a failed write is logged; the settings keep the play list).
    void SetPanelOpen(bool open);
    // The day/night switch: in sets mode the filter follows, and playing
    // music moves to the other set, going back to where that set was left.
    void SetNight(bool night);
    [[nodiscard]] bool Night() const { return night_ != 0; }
    // Once per frame: a pending refresh, the end of the track, the button
    // states, a double click.
    void Update();

    // Loads the settings' play list (when it is in use) and, with `scan`, the
    // MP3 files of "music\" not yet in the list (day set, scanned length);
    // then mirrors the playlist into the settings.
    void ScanMusicFolder(bool scan);
    // Replaces the settings' play list with the playlist's tracks.
    void SyncPlaylist();

    void RemoveSelectedTracks();
    void ShuffleSelected();
    void ToggleSelectedTrack();
    void EnableButtons();
    // Deletes every track and the playlist (the music is not stopped). The
    // owner calls it just before destroying the player; from then on every
    // operation above does nothing and GetPlaylist must not be called.
    void DestroyPlaylist();
    [[nodiscard]] bool HasPlaylist() const { return playlist_ != nullptr; }

    // The game core's view: the mode value (1 in all-tracks mode), and the
    // play-all switch it applies on entering a world.
    [[nodiscard]] std::int32_t AllTracks() const { return allTracks_; }
    void SetAllTracks(bool all) { allTracks_ = all ? 1 : 0; }
    // Only while HasPlaylist.
    [[nodiscard]] Playlist& GetPlaylist() { return *playlist_; }
    [[nodiscard]] bool PanelOpen() const { return panelOpen_ != 0; }
    [[nodiscard]] std::int32_t OtherSetIndex() const { return otherSetIndex_; }
    [[nodiscard]] bool RefreshPending() const { return refreshPending_ != 0; }

    // ---- For the harness's music checks, between two frames.
    // Puts `playlist` (not null) in place of the player's own and hands that
    // one back; the checks swap a stand-in in and the real one back. Without
    // a playlist (after DestroyPlaylist) nothing is swapped: null comes back
    // and `playlist` is dropped.
    std::unique_ptr<Playlist> SwapPlaylist(std::unique_ptr<Playlist> playlist);
    // The bound "PlayList" box; null while the panel is closed or has none.
    [[nodiscard]] MusicListBox* ListBox() const { return listBox_; }
    // The number of selected rows the last update saw.
    [[nodiscard]] std::int32_t SelectionCount() const { return selectionCount_; }
    void SetSelectionCount(std::int32_t count) { selectionCount_ = count; }
    // The day/night flag alone, without the switch of SetNight.
    void SetNightFlag(bool night) { night_ = night ? 1 : 0; }
    void SetRefreshPending(bool pending) { refreshPending_ = pending ? 1 : 0; }
    [[nodiscard]] foundation::Settings& GetSettings() { return settings_; }

private:
    friend struct MusicPanel;
    class WorldSlot;

    void Act(std::int32_t code);
    void SetSelectedSet(std::int32_t set);
    void PlaySelected();
    void MoveSelected(bool up);
    void SetSetsMode(bool on);
    void ResetToDefault();
    void Refresh();
    void RefreshRows();
    void EnableList(std::span<const std::string_view> actions, bool enable);
    void SyncPlaylistEntries();
    [[nodiscard]] std::vector<std::int32_t> Selection() const;
    // The first selected row; 0 when nothing is selected.
    [[nodiscard]] std::int32_t FirstSelected() const;
    [[nodiscard]] std::int32_t FirstVisible() const;
    void SelectAlone(std::int32_t row);

    foundation::Settings& settings_;
    MusicPanelHost* host_;
    std::unique_ptr<Playlist> playlist_;
    MusicListBox* listBox_ = nullptr;
    std::int32_t selectionCount_ = 0;
    std::uint8_t panelOpen_ = 0;
    std::int32_t allTracks_ = 0;
    std::int32_t night_ = 0;
    std::int32_t refreshPending_ = 0;
    std::int32_t otherSetIndex_ = -1;
    std::unique_ptr<WorldSlot> worldSlot_;
};

// The panel's rows.
struct MusicPanel {
    // Refills the list box from the playlist (when the panel's list box is
    // bound) and mirrors the playlist into the settings; bumps
    // "ui.music-panel-rebuild".
    static void Rebuild(MusicPlayer& player, bool clear_selection);
};

// The text of a track length: "m:ss"; empty for 0.
[[nodiscard]] std::string FormatTrackTime(std::int32_t length_ms);

}  // namespace tdm::audio
