// The GUI manager as the music player's panel host: the list box "PlayList"
// among the screen's widgets, the buttons bound to the panel's actions and
// the panel's dialogs. The manager owns one for as long as its music player
// and hands it over when it asks the sound to create the player.
//
// The list box serves the player through GuiListBox::MusicList; a screen
// without one gives null, and the player then leaves its rows and button
// states alone. Main thread only.
#pragma once

#include <string_view>

#include "audio/MusicPanelHost.h"

namespace tdm::ui {

class GUIManager;

class GuiMusicPanelHost final : public audio::MusicPanelHost {
public:
    explicit GuiMusicPanelHost(GUIManager& gui) : gui_(gui) {}

    // The manager's first list box of that name as a play list.
    audio::MusicListBox* FindListBox(std::string_view name) override;
    void EnableButton(std::string_view action) override;
    void DisableButton(std::string_view action) override;
    bool CloseDialog(std::string_view name) override;

private:
    GUIManager& gui_;
};

}  // namespace tdm::ui
