/*
 * Connects the music panel, the world's day/night switch and the frame loop to one playlist.
 * Requests change the playlist, and where the rows are affected MusicPanel::Rebuild refills the
 * list box from it; list box rows double as playlist indices. The list box is bound only while the
 * panel is open, so code using it tests for null or rests on a selection that only a bound box can
 * give. Public operations that work on the playlist test that it still exists, and the private
 * ones rely on that test.
 */
#include "audio/MusicPlayer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "audio/AudioCounters.h"
#include "audio/MusicPanelHost.h"
#include "foundation/Log.h"
#include "foundation/PlatformServices.h"
#include "foundation/Settings.h"
#include "world/WorldServices.h"

namespace tdm::audio {

namespace {

constexpr std::string_view kListBoxName = "PlayList";
constexpr std::string_view kRefreshingDialog = "MP3Refreshing";
// MoveSelected and ToggleSelectedTrack act on the first selected row alone, so Update disables
// these while two or more rows are selected.
constexpr std::array<std::string_view, 3> kRowButtons = {"MP3_MoveUp", "MP3_MoveDown", "MP3_Repeat"};
constexpr std::array<std::string_view, 8> kPanelButtons = {"MP3_MoveUp", "MP3_MoveDown", "MP3_Repeat",
                                                           "MP3_Sun",    "MP3_Moon",     "MP3_Delete",
                                                           "MP3_Shuffle", "MP3_AmpPlay"};
constexpr std::array<std::string_view, 2> kSetButtons = {"MP3_Sun", "MP3_Moon"};

}  // namespace

// The world's view of the player's day/night switch.
class MusicPlayer::WorldSlot final : public world::WorldMusic {
public:
    explicit WorldSlot(MusicPlayer& player) : player_(player) {}
    bool Night() const override { return player_.Night(); }
    void SetNight(bool night) override { player_.SetNight(night); }

private:
    MusicPlayer& player_;
};

MusicPlayer::MusicPlayer(foundation::Settings& settings, MusicPanelHost* host, std::filesystem::path game_directory,
                         std::unique_ptr<MusicOutput> output)
    : settings_(settings),
      host_(host),
      playlist_(std::make_unique<Playlist>(std::move(game_directory), std::move(output))),
      worldSlot_(std::make_unique<WorldSlot>(*this)) {
    // The scan needs the finished playlist, and the slot is handed out last, so the world cannot
    // call SetNight before the play list is loaded.
    ScanMusicFolder(false);
    world::SetWorldMusic(worldSlot_.get());
}

MusicPlayer::~MusicPlayer() {
    // Another player may have taken the slot since; clearing it then would cut that one off from
    // the world.
    if (world::GetWorldMusic() == worldSlot_.get()) {
        world::SetWorldMusic(nullptr);
    }
}

void MusicPlayer::DestroyPlaylist() {
    playlist_.reset();
    listBox_ = nullptr;
}

std::unique_ptr<Playlist> MusicPlayer::SwapPlaylist(std::unique_ptr<Playlist> playlist) {
    if (!playlist_ || !playlist) {
        return nullptr;
    }
    std::swap(playlist_, playlist);
    return playlist;
}

std::vector<std::int32_t> MusicPlayer::Selection() const {
    return listBox_ != nullptr ? listBox_->Selection() : std::vector<std::int32_t>{};
}

std::int32_t MusicPlayer::FirstSelected() const {
    const std::vector<std::int32_t> rows = Selection();
    return rows.empty() ? 0 : rows.front();
}

std::int32_t MusicPlayer::FirstVisible() const { return listBox_ != nullptr ? listBox_->FirstVisibleRow() : 0; }

void MusicPlayer::SelectAlone(std::int32_t row) {
    if (listBox_ != nullptr) {
        listBox_->SelectRow(row, true);
        listBox_->ScrollToRow(row);
    }
}

void MusicPlayer::EnableList(std::span<const std::string_view> actions, bool enable) {
    if (host_ == nullptr) {
        return;
    }
    for (const std::string_view action : actions) {
        if (enable) {
            host_->EnableButton(action);
        } else {
            host_->DisableButton(action);
        }
    }
}

void MusicPlayer::RefreshRows() {
    if (panelOpen_ == 0 || listBox_ == nullptr) {
        return;
    }
    // Both are read before the rebuild. The view is put back first, then moved only if the first
    // selected row lies outside it.
    const std::int32_t first_visible = listBox_->FirstVisibleRow();
    const std::int32_t first_selected = FirstSelected();
    MusicPanel::Rebuild(*this, false);
    listBox_->ScrollTo(first_visible);
    listBox_->ScrollToRow(first_selected);
}

void MusicPlayer::DoAction(std::int32_t code) {
    counters::musicPlayerActions.Bump();
    // Covers the whole switch in Act, which uses playlist_ unchecked; Update makes the same test
    // before it calls Act itself.
    if (!playlist_) {
        return;
    }
    Act(code);
}

void MusicPlayer::Act(std::int32_t code) {
    switch (code) {
        case kMusicSunSet:
            SetSelectedSet(kDaySet);
            break;
        case kMusicMoonSet:
            SetSelectedSet(kNightSet);
            break;
        case kMusicRepeat:
            ToggleSelectedTrack();
            break;
        case kMusicShuffle:
            ShuffleSelected();
            break;
        case kMusicDelete:
            RemoveSelectedTracks();
            break;
        case kMusicMoveUp:
            MoveSelected(true);
            break;
        case kMusicMoveDown:
            MoveSelected(false);
            break;
        case kMusicPlay:
            PlaySelected();
            break;
        case kMusicSetsOn:
            SetSetsMode(true);
            break;
        case kMusicSetsOff:
            SetSetsMode(false);
            break;
        case kMusicNext:
            playlist_->Next();
            RefreshRows();
            break;
        case kMusicPrevious:
            playlist_->Previous();
            RefreshRows();
            break;
        case kMusicStop:
            playlist_->Stop();
            break;
        case kMusicPause:
            playlist_->TogglePause();
            break;
        case kMusicRefresh:
            // Only noted here: the next Update does the work and closes the "MP3Refreshing" dialog
            // when done.
            refreshPending_ = 1;
            break;
        case kMusicDefault:
            ResetToDefault();
            break;
        default:
            break;
    }
}

void MusicPlayer::SetSelectedSet(std::int32_t set) {
    const std::vector<std::int32_t> rows = Selection();
    if (rows.empty()) {
        return;
    }
    const std::int32_t first_visible = FirstVisible();
    for (const std::int32_t row : rows) {
        playlist_->SetTrackSet(row, set);
    }
    MusicPanel::Rebuild(*this, false);
    // Needs no null test: Selection returns rows only when a list box is bound.
    listBox_->ScrollTo(first_visible);
}

void MusicPlayer::ToggleSelectedTrack() {
    counters::musicPlayerActions.Bump();
    if (!playlist_) {
        return;
    }
    const std::int32_t row = FirstSelected();
    const std::int32_t first_visible = FirstVisible();
    const bool was = playlist_->IsRepeat(row);
    playlist_->SetRepeat(row, !was);
    MusicPanel::Rebuild(*this, false);
    if (listBox_ != nullptr) {
        listBox_->ScrollTo(first_visible);
    }
    // Turning repeat off leaves the music alone. Turning it on also starts the track, unless that
    // track is already playing: with track 1 playing, repeat on row 3 makes 3 current and plays
    // it.
    if (was || (row == playlist_->Current() && playlist_->IsPlaying())) {
        return;
    }
    playlist_->SetCurrent(row);
    playlist_->Play(false);
}

void MusicPlayer::ShuffleSelected() {
    counters::musicPlayerActions.Bump();
    if (!playlist_) {
        return;
    }
    const std::vector<std::int32_t> rows = Selection();
    // Two or more selected rows are shuffled on their own; with none or one selected the whole
    // list is.
    if (rows.size() >= 2) {
        playlist_->ShuffleRows(rows);
    } else {
        playlist_->ShuffleAll();
    }
    MusicPanel::Rebuild(*this, false);
}

void MusicPlayer::RemoveSelectedTracks() {
    counters::musicPlayerActions.Bump();
    if (!playlist_) {
        return;
    }
    const std::vector<std::int32_t> rows = Selection();
    if (rows.empty()) {
        return;
    }
    const std::int32_t before = playlist_->Current();
    for (const std::int32_t row : rows) {
        playlist_->MarkForRemoval(row);
    }
    // The running index is compared with each removed row in turn.
    std::int32_t after = before;
    bool removed_current = false;
    for (const std::int32_t row : rows) {
        if (row < after) {
            --after;
        }
        removed_current = removed_current || row == before;
    }
    const std::int32_t last = rows.back();
    playlist_->RemoveMarked();
    if (removed_current && playlist_->IsPlaying()) {
        playlist_->SetCurrent(last);
        playlist_->Play(false);
    } else if (after != before) {
        playlist_->SetCurrent(after);
    }
    MusicPanel::Rebuild(*this, true);
    const auto count = static_cast<std::int32_t>(rows.size());
    // The track after the last removed row moves down by count: removing rows 1 and 5 gives 5 - 2
    // + 1 = 4, where the former row 6 now stands. If the end of the list was removed, SelectRow
    // falls back to the last row.
    SelectAlone(count > 1 ? last - count + 1 : last);
}

void MusicPlayer::MoveSelected(bool up) {
    const std::int32_t row = FirstSelected();
    const std::int32_t first_visible = FirstVisible();
    // Follows the track so that the selection can go with it. Row 0 stays put on the way up and
    // the last row on the way down: with 5 tracks, row 4 gives min(5, 4) = 4.
    std::int32_t moved = row;
    if (up) {
        playlist_->MoveUp(row);
        moved = std::max(row - 1, 0);
    } else {
        playlist_->MoveDown(row);
        moved = std::min(row + 1, playlist_->Count() - 1);
    }
    // The old selection is cleared because its row number now belongs to the neighbour that
    // changed places.
    MusicPanel::Rebuild(*this, true);
    if (listBox_ != nullptr) {
        listBox_->SelectRow(moved, true);
        listBox_->ScrollTo(first_visible);
        listBox_->ScrollToRow(moved);
    }
}

void MusicPlayer::PlaySelected() {
    // With the panel closed there is no selection to read, so the playlist plays without one. With
    // it open, an empty selection starts nothing.
    if (panelOpen_ == 0) {
        playlist_->Play(true);
        return;
    }
    const std::vector<std::int32_t> rows = Selection();
    if (rows.empty()) {
        return;
    }
    playlist_->SetCurrent(rows.front());
    playlist_->Play(false);
    RefreshRows();
}

void MusicPlayer::SetSetsMode(bool on) {
    // allTracks_ is the opposite of PlayListMode: sets mode is 0 here and 1 in the settings. The
    // filter can rely on night_, which SetNight stores in all-tracks mode too.
    allTracks_ = on ? 0 : 1;
    EnableList(kSetButtons, on);
    playlist_->SetFilter(on ? (night_ != 0 ? kNightSet : kDaySet) : kAllSets);
    MusicPanel::Rebuild(*this, false);
    settings_.PlayListMode = on ? 1 : 0;
}

void MusicPlayer::ResetToDefault() {
    playlist_->Stop();
    playlist_->Clear();
    // Has to come before the scan, which reads the play list from the settings and would otherwise
    // bring the old one back.
    settings_.ResetPlaylist();
    ScanMusicFolder(false);
    MusicPanel::Rebuild(*this, true);
    SelectAlone(0);
    if (playlist_->Count() != 0) {
        EnableList(kPanelButtons, true);
    }
}

void MusicPlayer::EnableButtons() {
    counters::musicPlayerActions.Bump();
    EnableList(kPanelButtons, true);
}

void MusicPlayer::SetPanelOpen(bool open) {
    counters::musicPlayerActions.Bump();
    if (!playlist_) {
        return;
    }
    if (open) {
        // Without a list box the panel still counts as open, so later code tests listBox_ as well
        // as panelOpen_.
        listBox_ = host_ != nullptr ? host_->FindListBox(kListBoxName) : nullptr;
        if (listBox_ != nullptr) {
            listBox_->SetMultipleSelection(true);
            if (allTracks_ == 0) {
                EnableList(kSetButtons, true);
                playlist_->SetFilter(night_ != 0 ? kNightSet : kDaySet);
            } else {
                EnableList(kSetButtons, false);
                playlist_->SetFilter(kAllSets);
            }
            MusicPanel::Rebuild(*this, true);
            SelectAlone(playlist_->Current());
        }
    } else {
        if (!settings_.Save()) {
            const std::string path = settings_.Path.string();
            foundation::LogPrint("MusicPlayer: the play list was not saved to %s", path.c_str());
        }
        listBox_ = nullptr;
    }
    panelOpen_ = open ? 1 : 0;
}

void MusicPlayer::SetNight(bool night) {
    counters::musicPlayer.Bump();
    night_ = night ? 1 : 0;
    // The empty test must come before ClampedCurrent, as an empty list has no valid index to give.
    // A current track on repeat plays on, with the filter unchanged.
    if (!playlist_ || playlist_->Count() == 0 || playlist_->IsRepeat(playlist_->ClampedCurrent()) || allTracks_ != 0) {
        return;
    }
    playlist_->SetFilter(night ? kNightSet : kDaySet);
    // Music moves only if some tracks lie outside the new set and some inside; otherwise there is
    // nothing to leave or nothing to go to.
    if (!playlist_->IsPlaying() || !playlist_->AnyTrackOutsideFilter() || !playlist_->AnyTrackInFilter()) {
        return;
    }
    playlist_->Stop();
    // otherSetIndex_ holds the place where the other set was left, -1 before the first switch.
    // With day track 2 playing at dusk, 2 is stored and Next goes on from there. At dawn with
    // night track 5 current, 2 becomes current again, 5 is stored and Next goes on from 2.
    const std::int32_t left = playlist_->Current();
    if (otherSetIndex_ != -1) {
        playlist_->SetCurrent(otherSetIndex_);
    }
    otherSetIndex_ = left;
    playlist_->Next();
    playlist_->Play(false);
    RefreshRows();
}

void MusicPlayer::Refresh() {
    playlist_->Stop();
    playlist_->SetCurrent(0);
    playlist_->Clear();
    SyncPlaylist();
    settings_.ResetPlaylist();
    ScanMusicFolder(true);
    MusicPanel::Rebuild(*this, true);
    SelectAlone(0);
    if (playlist_->Count() != 0) {
        EnableList(kPanelButtons, true);
    }
    // Without this, Update would refresh again every frame.
    refreshPending_ = 0;
    if (host_ != nullptr) {
        (void)host_->CloseDialog(kRefreshingDialog);
    }
}

void MusicPlayer::Update() {
    counters::musicPlayerActions.Bump();
    if (!playlist_) {
        return;
    }
    // Runs before the end-of-track check, which then sees the new list. That check is made with
    // the panel closed too.
    if (refreshPending_ != 0) {
        Refresh();
    }
    const bool changed = playlist_->CheckTrackEnd();
    if (panelOpen_ == 0) {
        return;
    }
    if (listBox_ != nullptr) {
        const auto selected = static_cast<std::int32_t>(listBox_->Selection().size());
        // Buttons change only when the selection crosses between one and two rows: 1 to 3 disables
        // them, 3 to 4 does nothing, 4 to 0 enables them.
        if (selected != selectionCount_) {
            if (selected >= 2 && selectionCount_ <= 1) {
                EnableList(kRowButtons, false);
            } else if (selected <= 1 && selectionCount_ >= 2) {
                EnableList(kRowButtons, true);
            }
            selectionCount_ = selected;
        }
    }
    // Comes after the selection step so that an empty list has the last word on the buttons.
    if (playlist_->Count() == 0) {
        EnableList(kPanelButtons, false);
    }
    if (listBox_ != nullptr && listBox_->TakeDoubleClick()) {
        Act(kMusicPlay);
    }
    if (changed) {
        RefreshRows();
    }
}

void MusicPlayer::ScanMusicFolder(bool scan) {
    counters::playlistScan.Bump();
    if (!playlist_) {
        return;
    }
    if (settings_.PlayListInUse != 0) {
        // A copy: a missing built-in track ends the program, others are dropped.
        const std::vector<foundation::PlayListEntry> entries = settings_.PlayList;
        for (const foundation::PlayListEntry& entry : entries) {
            (void)playlist_->AddTrack(entry.directory, entry.track, entry.attribute, entry.time);
        }
    }
    if (scan) {
        const std::string directory = playlist_->TrackDirectory(kUserMusicFolder, {});
        for (const foundation::DirEntry& entry : foundation::ListDirectorySorted(directory)) {
            if (entry.name == "." || entry.name == ".." ||
                !foundation::MatchesPrefixSuffixNoCase(entry.name, "", ".mp3")) {
                continue;
            }
            // A file already loaded from the settings keeps its set and length.
            if (!playlist_->Contains(kUserMusicFolder, entry.name)) {
                (void)playlist_->AddTrack(kUserMusicFolder, entry.name, kDaySet, -1);
            }
        }
    }
    SyncPlaylistEntries();
}

void MusicPlayer::SyncPlaylist() {
    counters::playlistSync.Bump();
    if (!playlist_) {
        return;
    }
    SyncPlaylistEntries();
}

void MusicPlayer::SyncPlaylistEntries() {
    std::vector<foundation::PlayListEntry> entries;
    entries.reserve(playlist_->Tracks().size());
    for (const PlaylistTrack& track : playlist_->Tracks()) {
        // The file name comes before the folder here, while AddTrack takes the folder first.
        entries.push_back({track.fileName, track.folder, track.set, track.lengthMs});
    }
    settings_.PlayList = std::move(entries);
}

}  // namespace tdm::audio
