#include "ui/manager/GuiMusicPanelHost.h"

#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiWidget.h"

namespace tdm::ui {

audio::MusicListBox* GuiMusicPanelHost::FindListBox(std::string_view name) {
    return dynamic_cast<audio::MusicListBox*>(gui_.FindListBox(name));
}

void GuiMusicPanelHost::EnableButton(std::string_view action) { gui_.EnableButton(action); }

void GuiMusicPanelHost::DisableButton(std::string_view action) { gui_.DisableButton(action); }

bool GuiMusicPanelHost::CloseDialog(std::string_view name) { return gui_.CloseDialog(name); }

}  // namespace tdm::ui
