// The music panel drive and the music action catalogue.
#include "harness/media/MusicPanelChecks.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include "audio/AudioCounters.h"
#include "audio/MusicPanelHost.h"
#include "audio/MusicPlayer.h"
#include "audio/Playlist.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "ui/actions/GuiActions.h"
#include "ui/manager/GUIManager.h"

namespace tdm::test {

namespace {

constexpr std::uint8_t kToggleMusicPanel = 11;
constexpr std::string_view kPanelDialog = "MP3Panel";
constexpr std::int32_t kPanelTracks = 24;
// Milliseconds on both sides of one second and of one minute, one value just over an hour, two
// negative ones, and 0, the only length for which PanelCase expects no length cell.
constexpr std::array<std::int32_t, 9> kPanelLengths = {0, -1, 999, 1000, 59999, 60000, 61000, 3600001, -61000};
constexpr char kLongTitle[] = "A long title for checking the list font ellipsis and clipping at the end of the title column";

std::vector<std::string>& Recorded() {
    static std::vector<std::string> lines;
    return lines;
}

bool DialogOpen() {
    const ui::GUIManager* gui = game::GetGuiManager();
    return gui != nullptr && gui->IsDialogOpen(kPanelDialog);
}

// The player's playlist in a stand-in's place, and what the checks keep of
// the player and its box to give back at the end.
class PanelSession {
public:
    // Null player or box: the session did not start (the message is logged).
    static std::optional<PanelSession> Open(const char* no_player, const char* not_open, bool verbose) {
        audio::MusicPlayer* player = game::GetMusicPlayer();
        // Tested before anything is opened, so a failure here leaves nothing to undo.
        if (game::GetWorld() == nullptr || player == nullptr || !player->HasPlaylist()) {
            foundation::LogPrint("autotest: FAILED %s", no_player);
            return std::nullopt;
        }
        const bool was_open = player->PanelOpen();
        if (!was_open) {
            ui::GuiActions::Perform(kToggleMusicPanel, -1);
        }
        audio::MusicListBox* box = player->ListBox();
        // The player's flag, the list box and the GUI's dialog must all agree that the panel is
        // open; the verbose message shows which of them did not.
        if (!player->PanelOpen() || box == nullptr || !DialogOpen()) {
            if (verbose) {
                foundation::LogPrint("autotest: FAILED %s player-visible=%d list=%p dialog-open=%d", not_open,
                                     player->PanelOpen() ? 1 : 0, static_cast<void*>(box), DialogOpen() ? 1 : 0);
            } else {
                foundation::LogPrint("autotest: FAILED %s", not_open);
            }
            // Left as it was found.
            if (!was_open && player->PanelOpen()) {
                // The action is a toggle, so it runs only when this call opened the panel and the
                // player still reports it open. Otherwise it would open a closed panel or close
                // one that was open before.
                ui::GuiActions::Perform(kToggleMusicPanel, -1);
            }
            return std::nullopt;
        }
        // The constructor reads the box here, after the panel is open and before any swap, so the
        // saved rows belong to the player's own playlist.
        return PanelSession(*player, *box, was_open);
    }

    audio::MusicPlayer& player;
    audio::MusicListBox& box;
    const bool wasOpen;
    const std::int32_t firstRow;
    const std::int32_t cursor;
    const std::vector<std::int32_t> selection;
    // Finish does not restore this one. Each check passes it to SetAllTracks itself, before the
    // rebuild that shows the player's own playlist.
    const std::int32_t allTracks;

    // Puts the stand-in in; its music goes to no sound system.
    void SwapIn() {
        const std::filesystem::path directory = player.GetPlaylist().GameDirectory();
        kept_ = player.SwapPlaylist(std::make_unique<audio::Playlist>(directory, audio::SoundSystemMusic(nullptr)));
    }
    // The player's own playlist back (the stand-in is freed).
    void SwapBack() {
        if (kept_) {
            (void)player.SwapPlaylist(std::move(kept_));
        }
    }
    // The box's selection, cursor and scroll position back; the panel
    // closed again when it was closed.
    void Finish() {
        // The saved rows are indices into the player's own list, so SwapBack and a rebuild must
        // come first. Cursor and scroll position are set after the rows, which overwrites anything
        // that selecting does to them.
        box.ClearSelection();
        for (const std::int32_t row : selection) {
            box.SelectRow(row, false);
        }
        box.SetSelectionCursor(cursor);
        box.ScrollTo(firstRow);
        if (!wasOpen) {
            ui::GuiActions::Perform(kToggleMusicPanel, -1);
        }
    }

private:
    PanelSession(audio::MusicPlayer& p, audio::MusicListBox& b, bool was_open)
        : player(p),
          box(b),
          wasOpen(was_open),
          firstRow(b.FirstVisibleRow()),
          cursor(b.SelectionCursor()),
          selection(b.Selection()),
          allTracks(p.AllTracks()) {}

    // Owns the player's own playlist between SwapIn and SwapBack, and is null before the swap.
    std::unique_ptr<audio::Playlist> kept_;
};

// Selects the rows in order, the first replacing the selection.
void SelectRows(audio::MusicListBox& box, std::initializer_list<std::int32_t> rows) {
    // An empty list makes no call at all and leaves the old selection standing, which is why the
    // update cases in RunCatalogue clear the box themselves.
    bool first = true;
    for (const std::int32_t row : rows) {
        box.SelectRow(row, first);
        first = false;
    }
}

audio::PlaylistTrack FixtureTrack(std::int32_t i) {
    audio::PlaylistTrack track;
    // The index in the name identifies a track in the recorded lines after a delete or a shuffle
    // has moved it.
    track.fileName = "fixture-" + std::to_string(i) + ".mp3";
    track.folder = std::string(audio::kUserMusicFolder);
    return track;
}

// The panel drive's 24 tracks: sets 0-2, the lengths of kPanelLengths and
// six forms of artist and title.
std::vector<audio::PlaylistTrack> PanelTracks() {
    std::vector<audio::PlaylistTrack> tracks;
    for (std::int32_t i = 0; i < kPanelTracks; ++i) {
        audio::PlaylistTrack track = FixtureTrack(i);
        // The remainders by 3, 9 and 6 run side by side, so 24 tracks meet every set, length and
        // text form. Track 13, for example, has set 1, length 59999 and form 1, with both artist
        // and title.
        track.set = i % 3;
        track.lengthMs = kPanelLengths[static_cast<std::size_t>(i % 9)];
        switch (i % 6) {
            case 1:
                track.artist = "Panel artist";
                track.title = "Panel title";
                break;
            case 2:
                track.artist = "Panel artist";
                break;
            case 3:
                // An empty text is assigned here and in case 5, whereas cases 2 and 4 leave the
                // missing field at its default.
                track.artist = "";
                track.title = kLongTitle;
                break;
            case 4:
                track.title = "Panel title";
                break;
            case 5:
                track.artist = "Panel artist";
                track.title = "";
                break;
            default:
                break;
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}

struct PanelTally {
    // Counts failed checks rather than failed cases: one case can add several.
    std::int32_t failures = 0;
    std::int32_t cells = 0;
    std::int32_t scrollCases = 0;
};

// Each setting is taken from a different part of the case number. Case 20 has 24 rows (20 % 4 =
// 0), current track 23 (20 % 3 = 2), the repeat mark on row 23 (20 / 8 = 2), all-tracks mode on
// (bit 2) and a clearing second rebuild (bit 4).
void PanelCase(PanelSession& s, const std::vector<audio::PlaylistTrack>& fixture, std::int32_t c, PanelTally& tally) {
    audio::MusicPlayer& player = s.player;
    audio::MusicListBox& box = s.box;
    audio::Playlist& playlist = player.GetPlaylist();
    const std::int32_t rows = std::array{24, 0, 1, 4}[static_cast<std::size_t>(c % 4)];
    // None, the first and the last row. With no rows this is -1, 0 and -1, so the current index
    // can lie outside the list; hence the unchecked setter below.
    const std::int32_t picks[3] = {-1, 0, rows - 1};
    const std::int32_t repeat = picks[(c / 8) % 3];
    // Copies the first rows, so the repeat marks set below do not leak into the fixture shared by
    // the other cases.
    std::vector<audio::PlaylistTrack> tracks(fixture.begin(), fixture.begin() + rows);
    for (std::int32_t i = 0; i < rows; ++i) {
        tracks[static_cast<std::size_t>(i)].repeat = i == repeat;
    }
    playlist.SetTracks(std::move(tracks));
    playlist.SetCurrentUnchecked(picks[c % 3]);
    player.SetAllTracks(((c >> 2) & 1) != 0);
    const std::int32_t failures_before = tally.failures;

    // This first rebuild clears the selection left by the previous case. The second one below is
    // the one being checked.
    audio::MusicPanel::Rebuild(player, true);
    box.SelectRow(0, true);
    if (rows > 1) {
        box.SelectRow(rows - 1, false);
    }
    if (box.VisibleRows() < rows) {
        // Moves the list off its top, so that the later test for first visible row 0 shows that
        // the second rebuild scrolled back. A list that fits has nowhere to scroll.
        box.ScrollTo(2);
        ++tally.scrollCases;
        tally.failures += box.FirstVisibleRow() != 2 ? 1 : 0;
    }
    const bool clear = ((c >> 4) & 1) != 0;
    // Read back from the box instead of assumed, because a case without rows has also asked for
    // row 0.
    const auto s0 = static_cast<std::int32_t>(box.Selection().size());
    // Set to 1 even when there is no such row: the rebuild must leave the cursor as it is,
    // whatever the row count.
    box.SetSelectionCursor(1);
    audio::MusicPanel::Rebuild(player, clear);
    const auto s1 = static_cast<std::int32_t>(box.Selection().size());
    const std::int32_t expected_selection = clear ? 0 : s0;
    const bool bar = box.HasScrollBar();
    // The bar must show exactly when the rows do not fit, so a bar equal to "all rows fit" is a
    // failure. The selection must be empty after a clearing rebuild and keep its size otherwise.
    if (box.RowCount() != rows || box.FirstVisibleRow() != 0 || s1 != expected_selection ||
        box.SelectionCursor() != 1 || bar == (box.VisibleRows() >= rows)) {
        ++tally.failures;
    }

    std::int32_t expected_cells = 0;
    for (const audio::PlaylistTrack& track : playlist.Tracks()) {
        // Each row has one cell, plus one for the repeat mark, one for a length other than 0 and
        // one when all-tracks mode is off. Case 2 has one unmarked track of length 0 in sets mode,
        // so it expects 2 cells.
        expected_cells += 1 + (track.repeat ? 1 : 0) + (track.lengthMs != 0 ? 1 : 0) + (player.AllTracks() == 0 ? 1 : 0);
    }
    const std::int32_t cells = box.CellCount();
    tally.cells += cells;
    // After a rebuild the player's settings must mirror the playlist in count, order and content.
    const std::vector<foundation::PlayListEntry>& saved = player.GetSettings().PlayList;
    tally.failures += static_cast<std::int32_t>(saved.size()) != rows ? 1 : 0;
    tally.failures += cells != expected_cells ? 1 : 0;
    // The shorter size bounds the loop, so a saved list of the wrong length, already counted
    // above, is not read past its end.
    const std::size_t compared = std::min(static_cast<std::size_t>(rows), saved.size());
    for (std::size_t i = 0; i < compared; ++i) {
        const audio::PlaylistTrack& track = playlist.Tracks()[i];
        const foundation::PlayListEntry& entry = saved[i];
        if (entry.track != track.fileName || entry.directory != track.folder || entry.attribute != track.set ||
            entry.time != track.lengthMs) {
            ++tally.failures;
        }
    }
    // However many checks failed, a case logs one line.
    if (tally.failures != failures_before) {
        foundation::LogPrint(
            "autotest: FAILED music-panel case=%d rows=%d manual=%d repeat=%d clear=%d cells=%d expected-cells=%d "
            "selection=%d expected-selection=%d scroll=%d bar=%d",
            c, rows, player.AllTracks(), repeat, clear ? 7 : 0, cells, expected_cells, s1, expected_selection,
            box.FirstVisibleRow(), bar ? 1 : 0);
    }
}

// ---- The action catalogue.

class ActionRun {
public:
    explicit ActionRun(PanelSession& session) : s_(session) {}

    // n fixture tracks (set i modulo 2, length 1000 + 1000 i), `marked`
    // carrying the repeat mark; current = cur; rebuilt, cursor 0, scrolled
    // to row 3 when the rows do not fit.
    void Prepare(std::int32_t n, std::int32_t cur, std::int32_t marked = -1) {
        std::vector<audio::PlaylistTrack> tracks;
        for (std::int32_t i = 0; i < n; ++i) {
            audio::PlaylistTrack track = FixtureTrack(i);
            track.set = i % 2;
            track.lengthMs = 1000 + 1000 * i;
            track.repeat = i == marked;
            tracks.push_back(std::move(track));
        }
        // Only tracks, current index, selection, cursor and scroll position start afresh. Filter,
        // night flag and all-tracks mode carry over from the case before, so reordering the
        // catalogue can change its lines.
        Playlist().SetTracks(std::move(tracks));
        Playlist().SetCurrentUnchecked(cur);
        audio::MusicPanel::Rebuild(s_.player, true);
        s_.box.SetSelectionCursor(0);
        if (s_.box.VisibleRows() < n) {
            s_.box.ScrollTo(3);
        }
    }

    // Records the state as it stands at the call, so it belongs directly after the step it
    // describes. A marked track appears as "fixture-3.mp3R;", an unmarked one as "fixture-3.mp3;".
    void Line(std::string_view label) {
        audio::MusicPlayer& p = s_.player;
        // Taken from the session and not from the player, whose own box pointer is merely recorded
        // as null or not. This lets the "hidden" line still describe the box.
        audio::MusicListBox& box = s_.box;
        std::string line(label);
        line += ':';
        for (const audio::PlaylistTrack& track : Playlist().Tracks()) {
            line += track.fileName;
            line += track.repeat ? "R;" : ";";
        }
        const std::int32_t values[] = {Playlist().Current(),
                                       Playlist().Filter(),
                                       p.RefreshPending() ? 1 : 0,
                                       p.AllTracks(),
                                       p.GetSettings().PlayListMode,
                                       p.PanelOpen() ? 1 : 0,
                                       p.ListBox() != nullptr ? 1 : 0,
                                       p.SelectionCount(),
                                       box.MultipleSelection() ? 1 : 0,
                                       box.SelectionCursor(),
                                       box.FirstVisibleRow(),
                                       box.RowCount()};
        for (const std::int32_t value : values) {
            line += std::to_string(value) + ",";
        }
        line += "sel:";
        for (const std::int32_t row : box.Selection()) {
            line += std::to_string(row) + ",";
        }
        line += "saved:";
        for (const foundation::PlayListEntry& entry : p.GetSettings().PlayList) {
            line += entry.track + ";";
        }
        lines.push_back(std::move(line));
    }

    audio::Playlist& Playlist() { return s_.player.GetPlaylist(); }

    std::vector<std::string> lines;

private:
    PanelSession& s_;
};

struct CommandCase {
    std::int32_t code;
    std::int32_t n;
    std::int32_t cur;
    // The list does not own its numbers. That works for the local tables in RunCatalogue, but a
    // case must not be copied out and kept longer than its table.
    std::initializer_list<std::int32_t> rows;
};

void RunCatalogue(PanelSession& s, ActionRun& run) {
    audio::MusicPlayer& p = s.player;
    audio::MusicListBox& box = s.box;
    struct DeleteCase {
        std::int32_t n;
        std::int32_t cur;
        std::initializer_list<std::int32_t> rows;
    };
    // Rows before, after and at the current track, groups around it, the first and last track as
    // current, the whole list, no selection, and a long list that may be scrolled.
    const DeleteCase deletes[] = {{10, 5, {2}},       {10, 5, {7}},       {10, 5, {5}},  {10, 5, {1, 4, 6}},
                                  {10, 5, {1, 2, 3}}, {10, 0, {0}},       {10, 9, {9}},  {10, 4, {0, 4, 9}},
                                  {3, 1, {0, 1, 2}},  {1, 0, {0}},        {10, 5, {}},   {24, 20, {2, 3, 22}}};
    for (const DeleteCase& c : deletes) {
        run.Prepare(c.n, c.cur);
        SelectRows(box, c.rows);
        p.RemoveSelectedTracks();
        run.Line("delete");
    }
    const std::initializer_list<std::int32_t> shuffles[] = {{}, {3}, {2, 5}, {0, 1, 2, 3, 4}, {1, 4, 7, 9}, {9, 4, 1}};
    for (const std::initializer_list<std::int32_t>& rows : shuffles) {
        run.Prepare(12, 6);
        SelectRows(box, rows);
        // The new order goes into the line, so a compare passes only when the shuffle gives the
        // same order as in the recorded run.
        p.ShuffleSelected();
        run.Line("shuffle");
    }
    run.Prepare(12, 2);
    SelectRows(box, {4});
    p.ToggleSelectedTrack();
    run.Line("repeat-set");
    // No Prepare in between: the second toggle acts on the same selected row and on the result of
    // the first.
    p.ToggleSelectedTrack();
    run.Line("repeat-clear");
    run.Prepare(12, 2);
    SelectRows(box, {2});
    p.ToggleSelectedTrack();
    run.Line("repeat-current");
    // Row 3 already carries the mark while two other rows are selected.
    run.Prepare(24, 0, 3);
    SelectRows(box, {8, 9});
    p.ToggleSelectedTrack();
    run.Line("repeat-move");

    for (const bool manual : {false, false, true}) {
        p.SetAllTracks(manual);
        run.Prepare(8, 3);
        // The flag follows the number of lines so far. 22 lines precede this loop, so the rounds
        // get off, on, off; one more case above would reverse them.
        p.SetNightFlag(run.lines.size() % 2 != 0);
        run.Playlist().SetFilter(audio::kAllSets);
        // Turned off first, so the line shows what SetPanelOpen(true) leaves it at.
        box.SetMultipleSelection(false);
        p.SetPanelOpen(true);
        run.Line("visible");
    }

    const CommandCase commands[] = {
        {0, 8, 2, {1, 4, 5}}, {1, 8, 2, {0, 2, 6}}, {0, 8, 2, {}},  {1, 8, 2, {3}},  {5, 8, 3, {4}},
        {5, 8, 3, {0}},       {6, 8, 3, {4}},       {6, 8, 3, {7}}, {5, 24, 3, {10}}, {6, 24, 3, {10}},
        {7, 8, 3, {5}},       {7, 8, 3, {}},        {10, 8, 3, {2}}, {11, 8, 3, {2}}, {11, 8, 0, {}},
        {12, 8, 3, {2}},      {13, 8, 3, {2}},      {14, 8, 3, {2}}, {8, 8, 3, {}},   {9, 8, 3, {}},
        {99, 8, 3, {2}}};
    for (const CommandCase& c : commands) {
        run.Prepare(c.n, c.cur);
        SelectRows(box, c.rows);
        p.SetNightFlag(c.code % 2 != 0);
        // Night flag and filter follow the parity of the code: code 5 runs with night on and
        // filter 1, code 6 with night off and filter 0. Code 11 is the exception, with night on
        // but all sets allowed.
        run.Playlist().SetFilter(c.code == 11 ? audio::kAllSets : c.code % 2);
        p.DoAction(c.code);
        run.Line("cmd" + std::to_string(c.code));
    }

    struct RestartCase {
        std::int32_t filter;
        std::int32_t n;
        bool day;
    };
    for (const RestartCase& c : {RestartCase{0, 5, false}, RestartCase{1, 5, false}, RestartCase{2, 5, false},
                                 RestartCase{1, 5, true}, RestartCase{0, 0, false}}) {
        run.Prepare(c.n, 0);
        // Prepare gives the tracks sets 0 and 1 in turn. This case moves all five into the day
        // set, so filter 1 is also tried on a list of a single set.
        if (c.day) {
            for (std::int32_t i = 0; i < c.n; ++i) {
                run.Playlist().SetTrackSet(i, audio::kDaySet);
            }
        }
        run.Playlist().SetFilter(c.filter);
        // Set after the filter, so any move that SetFilter makes is overwritten and Start begins
        // from index 2, even with an empty list.
        run.Playlist().SetCurrentUnchecked(2);
        run.Playlist().Start();
        run.Line("restart");
    }

    run.Prepare(8, 3);
    p.SetSelectionCount(0);
    p.SetRefreshPending(false);
    // These selections follow each other without a Prepare, so each Update meets the state left by
    // the last one. The same three rows come twice in a row to cover an unchanged selection.
    const std::initializer_list<std::int32_t> picks[] = {{}, {1}, {1, 2, 3}, {1, 2, 3}, {4}, {}};
    for (const std::initializer_list<std::int32_t>& rows : picks) {
        if (rows.size() == 0) {
            box.ClearSelection();
        }
        SelectRows(box, rows);
        p.Update();
        run.Line("update-select");
    }
    run.Prepare(0, 0);
    // The count claims two selected rows although the list is empty, so Update meets a count that
    // does not match the box.
    p.SetSelectionCount(2);
    p.Update();
    run.Line("update-empty");
    run.Prepare(8, 3);
    SelectRows(box, {5});
    box.SetClickPending(true);
    p.Update();
    // Cleared by hand before the line is taken, so that no pending click reaches the later cases.
    box.SetClickPending(false);
    run.Line("update-click");
    run.Prepare(8, 3);
    SelectRows(box, {2});
    p.SetRefreshPending(true);
    p.Update();
    run.Line("update-rescan");
    p.EnableButtons();
    run.Line("enable-buttons");
}

}  // namespace

void MusicPanelDrive(std::int32_t count) {
    // Counted on every call, even when the session then fails to open.
    audio::counters::musicPanelDrive.Bump();
    std::optional<PanelSession> session = PanelSession::Open("music-panel requires gameplay and a MusicPlayer",
                                                             "music-panel did not open", true);
    if (!session) {
        return;
    }
    PanelSession& s = *session;
    const std::vector<audio::PlaylistTrack> fixture = PanelTracks();
    s.SwapIn();
    PanelTally tally;
    // A count of 0 or less runs no case and reports PASS with cases=0. The combinations in
    // PanelCase repeat after 96 cases.
    for (std::int32_t c = 0; c < count; ++c) {
        PanelCase(s, fixture, c, tally);
    }
    s.SwapBack();
    s.player.SetAllTracks(s.allTracks != 0);
    // Shows the player's own list again and brings the saved list in the settings back in line
    // with it. Finish needs these rows in place before it can select them.
    audio::MusicPanel::Rebuild(s.player, true);
    s.Finish();
    foundation::LogPrint("autotest: %s music-panel cases=%d cells=%d scroll-cases=%d failures=%d",
                         tally.failures == 0 ? "PASS" : "FAILED", std::max(count, 0), tally.cells, tally.scrollCases,
                         tally.failures);
}

void MusicActionsCheck(bool compare) {
    std::optional<PanelSession> session = PanelSession::Open(
        "music-actions requires gameplay and a MusicPlayer", "music-actions: the panel did not open", false);
    if (!session) {
        return;
    }
    PanelSession& s = *session;
    audio::MusicPlayer& p = s.player;
    // What PanelSession does not save. The filter has to be read before SwapIn, while GetPlaylist
    // still returns the player's own list.
    const bool night = p.Night();
    const std::int32_t selection_count = p.SelectionCount();
    const bool refresh_pending = p.RefreshPending();
    const std::int32_t filter = p.GetPlaylist().Filter();
    const std::uint8_t mode = p.GetSettings().PlayListMode;
    s.SwapIn();
    // Mode and selection count appear in the lines, so the recording and the comparing run must
    // start from the same values.
    p.SetAllTracks(false);
    p.SetSelectionCount(0);
    ActionRun run(s);
    RunCatalogue(s, run);

    s.SwapBack();
    p.SetAllTracks(s.allTracks != 0);
    p.SetNightFlag(night);
    p.SetSelectionCount(0);
    p.GetSettings().PlayListMode = mode;
    p.GetPlaylist().SetFilter(filter);
    audio::MusicPanel::Rebuild(p, true);
    // Changes only the player's flag, for the length of one line, without the toggle action. That
    // line lists the player's own playlist, so a compare fails if those tracks changed since the
    // recording.
    p.SetPanelOpen(false);
    run.Line("hidden");
    p.SetPanelOpen(true);

    // Set a second time, so nothing that the panel calls above did to the filter remains.
    p.GetPlaylist().SetFilter(filter);
    p.SetSelectionCount(selection_count);
    p.SetRefreshPending(refresh_pending);
    s.Finish();

    std::int32_t failures = 0;
    std::vector<std::string>& recorded = Recorded();
    if (!compare) {
        // Replaces an earlier recording as a whole, and a recording run reports no failures.
        recorded = run.lines;
    } else {
        // A difference in length counts as one failure, whatever its size: comparing 62 lines with
        // an empty recording gives failures=1 and no case message.
        failures = recorded.size() != run.lines.size() ? 1 : 0;
        const std::size_t shorter = std::min(recorded.size(), run.lines.size());
        for (std::size_t i = 0; i < shorter; ++i) {
            if (recorded[i] != run.lines[i]) {
                ++failures;
                foundation::LogPrint("autotest: FAILED music-actions case %zu\n  recorded %s\n  now      %s", i,
                                     recorded[i].c_str(), run.lines[i].c_str());
            }
        }
    }
    foundation::LogPrint("autotest: %s music-actions %s cases=%zu failures=%d", failures == 0 ? "PASS" : "FAILED",
                         compare ? "compare" : "record", run.lines.size(), failures);
}

// Refers to the live list, whose content changes with the next recording.
const std::vector<std::string>& RecordedMusicLines() { return Recorded(); }

bool InstallMusicPanelDrive() {
    return foundation::SetCounterDriver(audio::kCounterMusicPanelDrive, &MusicPanelDrive);
}

}  // namespace tdm::test
