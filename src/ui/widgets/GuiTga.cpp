/*
 * Ties a picture's lifetime to visibility: SetVisible loads the file and prepares its palette on
 * show and releases it on hide, Draw paints the picture while one is loaded, and the destructor
 * goes through the same hide path.
 */
#include "ui/widgets/GuiTga.h"

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "render/Image16.h"
#include "render/Renderer.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gTga(kCounterGuiTga);
foundation::Counter gLeaves(kCounterGuiLeaves);

}  // namespace

GuiTga::GuiTga(const foundation::Rect& rectangle, std::string_view file_name) {
    gTga.Bump();
    gLeaves.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindTga;
    name = std::string(file_name);
}

GuiTga::~GuiTga() {
    gLeaves.Bump();
    // In a destructor this call runs GuiTga's own SetVisible. A visible widget without a picture
    // needs it too, to hide its tooltip.
    if (visible || image) {
        SetVisible(false);
    }
}

void GuiTga::Draw() {
    gTga.Bump();
    render::Renderer* renderer = game::GetRenderer();
    if (image && renderer != nullptr) {
        renderer->DrawImage(0, 0, {0, 0, 800, 600}, image.get(), 0, 0, 0);
    }
}

void GuiTga::SetVisible(bool on) {
    gLeaves.Bump();
    GuiLeaf::SetVisible(on);
    // A second show keeps the loaded picture and its palette.
    if (on && !image) {
        image = render::Image::LoadFile("data\\screens\\" + name);
        const render::Renderer* renderer = game::GetRenderer();
        render::BuildPalette16(image.get(), renderer != nullptr && renderer->is555 != 0);
    } else if (!on && image) {
        render::Image::Delete(image);
    }
}

}  // namespace tdm::ui
