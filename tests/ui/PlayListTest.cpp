// The music player on the in-game screen's play list: the GUI's list box
// "PlayList" of the music panel filled by the player (rows, icons, times,
// the current track's font, the scroll bar), the state the harness's checks
// read through the box, a double click playing its row, a stand-in playlist
// swapped in and out, and the drawn panel against its golden picture.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/MusicPanelHost.h"
#include "audio/MusicPlayer.h"
#include "audio/Playlist.h"
#include "content/gui/GuiLayouts.h"
#include "foundation/Settings.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/controls/GuiScrollBar.h"
#include "ui/fakes/FakeGuiGameCore.h"
#include "ui/fakes/FakeGuiSound.h"
#include "ui/fakes/ScriptedInputBackend.h"
#include "ui/input/Input.h"
#include "ui/input/InputBackend.h"
#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiListBox.h"
#include "ui/widgets/GuiText.h"

namespace tdm::ui {
namespace {

// Ten tracks: artist and title forms, sets by turns, track 6 marked, one
// length of 0 (no time cell).
std::vector<audio::PlaylistTrack> Tracks() {
    std::vector<audio::PlaylistTrack> tracks;
    for (int i = 0; i < 10; ++i) {
        audio::PlaylistTrack track;
        track.fileName = "track" + std::to_string(i) + ".mp3";
        track.folder = "music\\";
        track.set = i % 2;
        track.lengthMs = i == 4 ? 0 : 61000 * i + 5000;
        if (i % 3 == 1) {
            track.artist = "Artist " + std::to_string(i);
            track.title = "Title " + std::to_string(i);
        }
        track.repeat = i == 6;
        tracks.push_back(std::move(track));
    }
    return tracks;
}

class PlayListTest : public ::testing::Test {
protected:
    PlayListTest() : previous_backend_(SetInputBackend(&backend_)) {
        EXPECT_TRUE(content::GuiLayouts::Process().Load(test::GuiGame()));
        input_.Open(nullptr, nullptr);
        settings_.Path = scratch_.path() / "Lidoria.ini";
        settings_.PlayListInUse = 0;
        core_.settings = &settings_;
        core_.world = true;
        gui_ = std::make_unique<GUIManager>(&core_, &sound_);
        gui_->SwitchScreen("in_game.gui");
        player_ = std::make_unique<audio::MusicPlayer>(settings_, sound_.host, test::GuiGame(),
                                                       audio::SoundSystemMusic(nullptr));
        player_->GetPlaylist().SetTracks(Tracks());
        player_->GetPlaylist().SetCurrentUnchecked(2);
    }
    ~PlayListTest() override {
        player_.reset();
        gui_.reset();
        SetInputBackend(previous_backend_);
    }

    // The panel opened as the GUI's action does, then told to the player.
    GuiListBox& Open() {
        gui_->ToggleMusicPanel();
        EXPECT_TRUE(gui_->IsDialogOpen("MP3Panel"));
        player_->SetPanelOpen(true);
        auto* box = dynamic_cast<GuiListBox*>(gui_->FindListBox("PlayList"));
        EXPECT_NE(box, nullptr);
        return *box;
    }
    // A press on window row r of the box.
    void Press(GuiListBox& box, std::int32_t r) {
        backend_.frames.push_back({});
        ASSERT_TRUE(input_.Update());
        box.MouseEvent(box.rect.left + 20, box.rect.top + r * box.rowHeight + 3, kPointerPressed);
    }

    test::ScreenWorld world_{800, 600};
    tdm::test::ScratchDirectory scratch_{"play-list"};
    foundation::Settings settings_;
    fakes::ScriptedInputBackend backend_;
    InputBackend* previous_backend_;
    Input input_{800, 600, true};
    fakes::FakeGuiGameCore core_;
    fakes::FakeGuiSound sound_;
    std::unique_ptr<GUIManager> gui_;
    std::unique_ptr<audio::MusicPlayer> player_;
};

TEST_F(PlayListTest, ThePlayerFillsTheGuiBoxRowByRow) {
    GuiListBox& box = Open();
    ASSERT_EQ(player_->ListBox(), &box.MusicList()) << "the player binds the screen's own box";
    EXPECT_TRUE(box.multiSelect);
    EXPECT_EQ(box.rowCount, 10);
    EXPECT_EQ(box.visibleCount, 8);
    ASSERT_NE(box.scrollBar, nullptr) << "ten rows do not fit in eight";
    EXPECT_EQ(box.scrollBar->total, 10);
    EXPECT_EQ(box.selection, (std::vector<std::int32_t>{2})) << "the current track selected alone";

    // Per row: the text, the repeat icon of the marked row, the set icon and
    // the time unless the length is 0; the current row in font slot 1; while
    // a mark exists every other text is dim.
    struct Row {
        std::u16string text;
        std::int32_t font;
        std::uint32_t colour;
        std::vector<std::int32_t> kinds;
        std::u16string time;
    };
    std::vector<Row> rows(10);
    for (const GuiListCell& cell : box.cells) {
        Row& row = rows.at(static_cast<std::size_t>(cell.row));
        row.kinds.push_back(cell.widget->kind);
        if (cell.widget->kind == kKindText) {
            const auto& text = static_cast<const GuiText&>(*cell.widget);
            if (row.text.empty()) {
                row.text = *text.ownText;
                row.font = text.font;
                row.colour = text.colour;
            } else {
                row.time = *text.ownText;
            }
        }
    }
    const std::vector<std::int32_t> plain = {kKindText, kKindImage, kKindText};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(rows[i].font, i == 2 ? 1 : 0);
        EXPECT_EQ(rows[i].colour, i == 6 ? 0u : 0x808080u);
        if (i == 4) {
            EXPECT_EQ(rows[i].kinds, (std::vector<std::int32_t>{kKindText, kKindImage}));
        } else if (i == 6) {
            EXPECT_EQ(rows[i].kinds, (std::vector<std::int32_t>{kKindText, kKindImage, kKindImage, kKindText}));
        } else {
            EXPECT_EQ(rows[i].kinds, plain);
        }
    }
    EXPECT_EQ(rows[1].text, u"Artist 1 - Title 1");
    EXPECT_EQ(rows[3].text, u"track3.mp3");
    EXPECT_EQ(rows[3].time, u"3:08");
    EXPECT_EQ(rows[0].time, u"0:05");

    // What the harness's checks read and set, through the player's view.
    audio::MusicListBox& list = box.MusicList();
    EXPECT_EQ(list.RowCount(), 10);
    EXPECT_EQ(list.VisibleRows(), 8);
    EXPECT_EQ(list.CellCount(), static_cast<std::int32_t>(box.cells.size()));
    EXPECT_TRUE(list.HasScrollBar());
    EXPECT_TRUE(list.MultipleSelection());
    list.SetSelectionCursor(1);
    EXPECT_EQ(box.selectionCursor, 1);
    list.SetClickPending(true);
    EXPECT_TRUE(box.clickPending);
    list.SelectRow(7, false);
    list.SelectRow(0, false);
    EXPECT_EQ(list.Selection(), (std::vector<std::int32_t>{0, 2, 7}));
    list.ScrollTo(2);
    EXPECT_EQ(list.FirstVisibleRow(), 2);
    EXPECT_EQ(box.scrollBar->position, 2);

    // Fewer rows than the window: the bar goes.
    std::vector<audio::PlaylistTrack> three = Tracks();
    three.resize(3);
    player_->GetPlaylist().SetTracks(three);
    audio::MusicPanel::Rebuild(*player_, true);
    EXPECT_EQ(box.scrollBar, nullptr);
    EXPECT_FALSE(list.HasScrollBar());
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_TRUE(list.Selection().empty());
}

TEST_F(PlayListTest, ADoubleClickPlaysItsRowOnceAndTheSelectionDrivesTheRowButtons) {
    GuiListBox& box = Open();
    Press(box, 5);
    box.Tick(0.1f);
    Press(box, 5);
    ASSERT_TRUE(box.doubleClicked);
    player_->Update();
    EXPECT_EQ(player_->GetPlaylist().Current(), 5) << "the double-clicked row became the current track";
    EXPECT_FALSE(box.doubleClicked) << "the player took the click";
    player_->GetPlaylist().SetCurrent(0);
    player_->Update();
    EXPECT_EQ(player_->GetPlaylist().Current(), 0) << "one double click plays once";

    box.MusicList().SelectRow(7, false);
    player_->Update();
    EXPECT_EQ(player_->SelectionCount(), 2);
}

TEST_F(PlayListTest, AStandInPlaylistTakesThePanelAndTheSettingsAndGivesThemBack) {
    GuiListBox& box = Open();
    auto stand_in = std::make_unique<audio::Playlist>(test::GuiGame(), audio::SoundSystemMusic(nullptr));
    std::vector<audio::PlaylistTrack> two = Tracks();
    two.erase(two.begin(), two.begin() + 8);
    stand_in->SetTracks(two);
    std::unique_ptr<audio::Playlist> own = player_->SwapPlaylist(std::move(stand_in));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Tracks().size(), 10u);
    audio::MusicPanel::Rebuild(*player_, true);
    EXPECT_EQ(box.rowCount, 2);
    ASSERT_EQ(settings_.PlayList.size(), 2u);
    EXPECT_EQ(settings_.PlayList[0].track, "track8.mp3");

    std::unique_ptr<audio::Playlist> back = player_->SwapPlaylist(std::move(own));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Tracks().size(), 2u);
    audio::MusicPanel::Rebuild(*player_, true);
    EXPECT_EQ(box.rowCount, 10);
    ASSERT_EQ(settings_.PlayList.size(), 10u);
    EXPECT_EQ(settings_.PlayList[6].track, "track6.mp3");
    EXPECT_EQ(settings_.PlayList[4].time, 0);

    // Without a playlist nothing is swapped.
    player_->DestroyPlaylist();
    EXPECT_EQ(player_->SwapPlaylist(std::move(back)), nullptr);
    EXPECT_FALSE(player_->HasPlaylist());
}

// The panel as the manager draws it straight into the frame (no world):
// eight of ten rows, the selected band of rows 2 and 3, the icons, the
// times, the current track in the second font, the scroll bar.
TEST_F(PlayListTest, TheDrawnPanelEqualsItsGoldenPicture) {
    GuiListBox& box = Open();
    box.MusicList().SelectRow(3, false);
    core_.world = false;
    backend_.frames.push_back({});
    ASSERT_TRUE(input_.Update());
    gui_->Update(0.02f);
    gui_->Draw();
    world_.renderer->PresentWorld();
    gui_->Compose();
    const std::filesystem::path drawn = std::filesystem::path(TDM_GUI_PICTURES) / "play_list.png";
    std::filesystem::create_directories(drawn.parent_path());
    ASSERT_TRUE(test::WriteBackBufferPicture(*world_.renderer, drawn));
    test::ExpectGoldenPicture(drawn, "play_list");
}

}  // namespace
}  // namespace tdm::ui
