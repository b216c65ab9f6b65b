// The live front end's calls to the GUI manager, the input state and the
// cursor: each goes to the game core's member, skipped (or answered
// neutrally) while the member does not exist.
#include "game/Game.h"
#include "game/LiveFrontEnd.h"
#include "ui/input/Cursor.h"
#include "ui/input/Input.h"
#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiText.h"

namespace tdm::game {

namespace {

// A credits page's text as the GUI's text widget.
class GuiTextWidget final : public TextWidget {
public:
    explicit GuiTextWidget(const CreditText& text)
        : text_(text.rect, text.key.c_str(), text.font, static_cast<std::uint32_t>(text.colour),
                static_cast<std::uint32_t>(text.align)) {
        text_.visible = true;
    }
    void Refresh() override { text_.Refresh(); }
    void Draw() override { text_.Draw(); }

private:
    ui::GuiText text_;
};

// The GUI manager's script value of the selected object.
constexpr std::int32_t kSelectedObjectValue = 12;

}  // namespace

bool LiveFrontEnd::LeftButtonPressed() { return game_.input && game_.input->left() == 1; }

// The radar's view box sized for the screen and the world's map picture,
// which the world built just before the in-game state started.
void LiveFrontEnd::UpdateRadarView() {
    if (game_.gui) {
        game_.gui->RadarPanel().UpdateViewRect();
    }
}

void LiveFrontEnd::ShowScreen(const char* layout) {
    if (game_.gui) {
        game_.gui->SwitchScreen(layout);
    }
}

void LiveFrontEnd::SetGuiMode(std::int32_t mode) {
    if (game_.gui) {
        game_.gui->RequestMode(mode);
    }
}

void LiveFrontEnd::EnableButton(const char* action) {
    if (game_.gui) {
        game_.gui->EnableButton(action);
    }
}

void LiveFrontEnd::DisableButton(const char* action) {
    if (game_.gui) {
        game_.gui->DisableButton(action);
    }
}

void LiveFrontEnd::OpenDialog(const char* name) {
    if (game_.gui) {
        game_.gui->OpenDialog(name, nullptr, false);
    }
}

void LiveFrontEnd::CloseAllDialogs() {
    if (game_.gui) {
        game_.gui->CloseAllDialogs();
    }
}

std::unique_ptr<TextWidget> LiveFrontEnd::AddText(const CreditText& text) {
    if (!game_.gui) {
        return nullptr;
    }
    return std::make_unique<GuiTextWidget>(text);
}

void LiveFrontEnd::UpdateInput() {
    if (game_.input) {
        game_.input->Update();
    }
}

void LiveFrontEnd::ClearMouseRecords() {
    if (game_.input) {
        game_.input->ClearFrameRecords();
    }
}

bool LiveFrontEnd::IsKeyHeld(std::int32_t key) {
    return game_.input && key >= 0 && game_.input->IsKeyHeld(static_cast<std::uint32_t>(key));
}

bool LiveFrontEnd::WasKeyPressed(std::int32_t key) {
    return game_.input && key >= 0 && game_.input->WasKeyPressed(static_cast<std::uint32_t>(key));
}

void LiveFrontEnd::SetInputScreenSize(std::int32_t width, std::int32_t height) {
    if (game_.input) {
        game_.input->SetScreenSize(width, height);
    }
}

// Reaches the backend also before the input state exists (the intro movie).
void LiveFrontEnd::EnableGameCursor(bool enabled) {
    if (enabled) {
        ui::Input::EnableGameCursor();
    } else {
        ui::Input::DisableGameCursor();
    }
}

void LiveFrontEnd::UpdateCursor() {
    if (game_.cursor) {
        game_.cursor->Update();
    }
}

void LiveFrontEnd::UpdateGui(float delta) {
    if (game_.gui) {
        game_.gui->Update(delta);
    }
}

void LiveFrontEnd::DrawGui() {
    if (game_.gui) {
        game_.gui->Draw();
    }
}

void LiveFrontEnd::DrawGuiOverlay() {
    if (game_.gui) {
        game_.gui->Compose();
    }
}

void LiveFrontEnd::OpenInGameOptions() {
    if (game_.gui) {
        game_.gui->OpenInGameOptions();
    }
}

void LiveFrontEnd::OpenPauseBox() {
    if (game_.gui) {
        game_.gui->OpenPauseBox();
    }
}

std::int32_t LiveFrontEnd::SelectedObject() {
    return game_.gui ? game_.gui->ScriptValue(kSelectedObjectValue) : -1;
}

void LiveFrontEnd::ShowGameCursor(bool shown) {
    if (game_.gui) {
        game_.gui->ShowGameCursor(shown);
    }
}

void LiveFrontEnd::ShowProgressPanel() {
    if (game_.gui) {
        game_.gui->ShowProgressPanel();
    }
}

void LiveFrontEnd::HideProgressPanel() {
    if (game_.gui) {
        game_.gui->HideProgressPanel();
    }
}

void LiveFrontEnd::ClearNewMessage() {
    if (game_.gui) {
        game_.gui->ClearNewMessage();
    }
}

}  // namespace tdm::game
