/*
 * The music player's requests go on to the GUI manager, with a list box turned into the player's
 * own interface on the way.
 */
#include "ui/manager/GuiMusicPanelHost.h"

#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiListBox.h"

namespace tdm::ui {

audio::MusicListBox* GuiMusicPanelHost::FindListBox(std::string_view name) {
    // The cast gives null both for a missing box and for one of another type.
    auto* box = dynamic_cast<GuiListBox*>(gui_.FindListBox(name));
    return box != nullptr ? &box->MusicList() : nullptr;
}

void GuiMusicPanelHost::EnableButton(std::string_view action) { gui_.EnableButton(action); }

void GuiMusicPanelHost::DisableButton(std::string_view action) { gui_.DisableButton(action); }

bool GuiMusicPanelHost::CloseDialog(std::string_view name) { return gui_.CloseDialog(name); }

}  // namespace tdm::ui
