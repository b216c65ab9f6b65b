/*
 * Keeps one sprite instance from the sprite bank and paints it when the widget is dirty. The
 * instance also decides the widget's size, so replacing the sprite means releasing the old
 * instance, fetching a new one, measuring again and invalidating, in that order. A missing bank or
 * instance is allowed for throughout: the widget then has no extent and draws nothing. Mouse
 * events only update state flags for others to read.
 */
#include "ui/widgets/GuiImage.h"

#include "foundation/Counter.h"
#include "render/canvas/LiveCanvas.h"
#include "render/sprite/SpriteBank.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gImage(kCounterGuiImage);
foundation::Counter gTree(kCounterGuiWidgetTree);

render::SpriteInstance* NewInstance(std::string_view sprite) {
    render::SpriteBank* bank = render::SpriteBank::Get();
    return bank != nullptr ? bank->NewInstance(sprite) : nullptr;
}

// Takes the pointer by reference so that the caller's copy becomes null and a second release does
// nothing.
void ReleaseInstance(render::SpriteInstance*& instance) {
    if (instance == nullptr) {
        return;
    }
    if (render::SpriteBank* bank = render::SpriteBank::Get()) {
        bank->ReleaseInstance(instance);
    }
    instance = nullptr;
}

}  // namespace

GuiImage::GuiImage(const foundation::Rect& rectangle, std::string_view sprite) {
    gImage.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindImage;
    name = std::string(sprite);
    instance = NewInstance(sprite);
    SizeToFrame(true);
}

GuiImage::~GuiImage() {
    gImage.Bump();
    GuiLeaf::SetVisible(false);
    ReleaseInstance(instance);
}

// Only right and bottom move; the top-left corner stays where it is. SetSprite passes false, so
// relativeRect keeps the size measured at construction.
void GuiImage::SizeToFrame(bool relative_too) {
    const std::int32_t width = instance != nullptr ? instance->FrameWidth() : 0;
    const std::int32_t height = instance != nullptr ? instance->FrameHeight() : 0;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    if (relative_too) {
        relativeRect.right = relativeRect.left + width;
        relativeRect.bottom = relativeRect.top + height;
    }
}

void GuiImage::Draw() {
    gImage.Bump();
    if (!dirty) {
        return;
    }
    render::LiveCanvas canvas;
    if (instance != nullptr) {
        canvas.DrawInstance(canvas.AddInstance(instance), rect.left, rect.top, 0, 999999.0f);
    }
    dirty = false;
}

void GuiImage::SetVisible(bool on) {
    gTree.Bump();
    GuiLeaf::SetVisible(on);
    if (on) {
        Invalidate();
    }
}

bool GuiImage::HitTest(std::int32_t x, std::int32_t y) {
    hovered = GuiLeaf::HitTest(x, y);
    return hovered;
}

bool GuiImage::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) {
    gImage.Bump();
    // Both flags start from false on every event, so a press or hold is visible only until the
    // next event arrives.
    held = false;
    pressed = false;
    GuiLeaf::MouseEvent(x, y, state);
    // HitTest also writes hovered, so it has to run before the kPointerTaken branch, which clears
    // hovered even when the pointer is over the image.
    const bool over = HitTest(x, y);
    if (state == kPointerPressed && over) {
        pressed = true;
    } else if (state == kPointerHeld && over) {
        held = true;
    } else if (state == kPointerTaken) {
        hovered = false;
    }
    return false;
}

void GuiImage::SetFrame(std::int32_t frame) {
    gImage.Bump();
    if (instance != nullptr) {
        instance->play_mode = 3;
        instance->frame = frame;
    }
    Invalidate();
}

void GuiImage::SetSprite(std::string_view sprite) {
    gImage.Bump();
    if (sprite == name) {
        return;
    }
    name = std::string(sprite);
    ReleaseInstance(instance);
    instance = NewInstance(sprite);
    SizeToFrame(false);
    Invalidate();
}

}  // namespace tdm::ui
