/*
 * Turns canvas calls made with small integers into calls on real objects: a sprite handle is
 * looked up in the canvas's instance list, a text slot in the layouts registered in the game
 * context, and a fill goes to the current renderer. When a lookup comes back null, the operation
 * is dropped. Layouts must therefore be registered before text can be drawn, and the sprite bank
 * must exist before CreateInstance can give a usable handle.
 */
#include "render/canvas/LiveCanvas.h"

#include <utility>

#include "context/GameContext.h"
#include "foundation/Pixel16.h"
#include "render/Renderer.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteBank.h"

namespace tdm::gui_canvas {

TextLayouts* GetTextLayouts() {
    return game::GameContext::Get().renderServices.textLayouts;
}
TextLayouts* SetTextLayouts(TextLayouts* layouts) {
    // The exchange hands the earlier pointer back, so a caller can put it in place again later.
    return std::exchange(game::GameContext::Get().renderServices.textLayouts, layouts);
}

}  // namespace tdm::gui_canvas

namespace tdm::render {

LiveCanvas::~LiveCanvas() {
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        // Handles already released still carry their ownership mark; ReleaseInstance finds their
        // null entry and returns, so nothing goes back to the bank twice.
        if (owned_[i]) {
            ReleaseInstance(static_cast<std::int32_t>(i));
        }
    }
}

// Both lists must grow together, because the same index reads the instance and its ownership mark.
// With three entries already present, the new one gets handle 3.
std::int32_t LiveCanvas::Append(SpriteInstance* instance, bool owned) {
    instances_.push_back(instance);
    owned_.push_back(owned);
    return static_cast<std::int32_t>(instances_.size()) - 1;
}

std::int32_t LiveCanvas::CreateInstance(std::string_view sprite, std::int32_t tag) {
    SpriteBank* bank = SpriteBank::Get();
    if (bank == nullptr) {
        return -1;
    }
    // Whatever the bank returns is appended as owned; a null would still take up a handle, which
    // later calls then ignore.
    return Append(tag == 1 ? bank->NewInstance(sprite) : bank->NewInstanceTag0(sprite), true);
}

std::int32_t LiveCanvas::AddInstance(SpriteInstance* instance) {
    return Append(instance, false);
}

SpriteInstance* LiveCanvas::InstanceAt(std::int32_t handle) const {
    // This also turns away the -1 that CreateInstance gives without a bank, so callers may pass a
    // failed handle on unchecked.
    if (handle < 0 || static_cast<std::size_t>(handle) >= instances_.size()) {
        return nullptr;
    }
    return instances_[static_cast<std::size_t>(handle)];
}

gui_canvas::SpriteMetrics LiveCanvas::InstanceMetrics(std::int32_t handle) {
    const SpriteInstance* instance = InstanceAt(handle);
    const SpriteAnim* anim = instance != nullptr ? instance->CurrentAnim() : nullptr;
    // Covers both an unusable handle and an instance without a current animation; either way the
    // caller gets zero directions and a zero size.
    if (anim == nullptr) {
        return {};
    }
    return {anim->directions, anim->width, anim->height};
}

void LiveCanvas::SetPlayMode(std::int32_t handle, std::int32_t mode) {
    if (SpriteInstance* instance = InstanceAt(handle)) {
        instance->play_mode = mode;
    }
}

void LiveCanvas::SetFrame(std::int32_t handle, std::int32_t frame) {
    if (SpriteInstance* instance = InstanceAt(handle)) {
        instance->frame = frame;
    }
}

void LiveCanvas::SetDirection(std::int32_t handle, std::int32_t direction) {
    if (SpriteInstance* instance = InstanceAt(handle)) {
        instance->direction = direction;
    }
}

void LiveCanvas::DrawInstance(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t depth,
                              float now) {
    if (SpriteInstance* instance = InstanceAt(handle)) {
        DrawAtScreen(*instance, x, y, depth, now);
    }
}

void LiveCanvas::DrawInstanceScreen(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t src_x,
                                    std::int32_t src_y, std::int32_t visible_width,
                                    std::int32_t visible_height, std::int32_t depth) {
    if (SpriteInstance* instance = InstanceAt(handle)) {
        DrawScreen(*instance, x, y, src_x, src_y, visible_width, visible_height, depth);
    }
}

void LiveCanvas::ReleaseInstance(std::int32_t handle) {
    SpriteInstance* instance = InstanceAt(handle);
    if (instance == nullptr) {
        return;
    }
    // The ownership mark is not consulted here; only the destructor reads it.
    if (SpriteBank* bank = SpriteBank::Get()) {
        bank->ReleaseInstance(instance);
    }
    // The entry is cleared rather than erased: erasing would shift the later instances and make
    // their handles point at the wrong sprite. The null also turns a second release into a no-op.
    instances_[static_cast<std::size_t>(handle)] = nullptr;
}

void LiveCanvas::SetTextBox(std::int32_t slot, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
    if (gui_canvas::TextLayout* layout = TextLayoutAt(slot)) {
        layout->SetBox(left, top, width, height);
    }
}

void LiveCanvas::SetTextValue1(std::int32_t slot, std::int32_t value) {
    if (gui_canvas::TextLayout* layout = TextLayoutAt(slot)) {
        layout->SetValue1(value);
    }
}

void LiveCanvas::SetTextValue2(std::int32_t slot, std::int32_t value) {
    if (gui_canvas::TextLayout* layout = TextLayoutAt(slot)) {
        layout->SetValue2(value);
    }
}

void LiveCanvas::SetTextAlign(std::int32_t slot, std::int32_t alignment) {
    if (gui_canvas::TextLayout* layout = TextLayoutAt(slot)) {
        layout->SetAlign(alignment);
    }
}

void LiveCanvas::DrawTextWrapped(std::int32_t slot, std::int32_t x, std::int32_t y,
                                 std::u16string_view text) {
    if (gui_canvas::TextLayout* layout = TextLayoutAt(slot)) {
        layout->DrawWrapped(x, y, text);
    }
}

void LiveCanvas::DrawTextLine(std::int32_t slot, std::int32_t x, std::int32_t y, std::u16string_view text) {
    if (gui_canvas::TextLayout* layout = TextLayoutAt(slot)) {
        layout->DrawLine(x, y, text);
    }
}

void LiveCanvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                          std::uint16_t colour) {
    // The renderer is fetched anew for each fill, and without one the fill is dropped.
    if (Renderer* renderer = game::GetRenderer()) {
        renderer->FillRect({left, top, right, bottom}, colour);
    }
}

void LiveCanvas::FillRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::uint16_t colour) {
    if (Renderer* renderer = game::GetRenderer()) {
        renderer->FillRectWH({x, y, width, height}, colour);
    }
}

gui_canvas::TextLayout* LiveCanvas::TextLayoutAt(std::int32_t slot) {
    // The registry is read on each call rather than kept, so replacing it through SetTextLayouts
    // takes effect at the next text operation. The range check keeps slots outside 0..9 from
    // reaching LayoutAt.
    gui_canvas::TextLayouts* layouts = gui_canvas::GetTextLayouts();
    if (layouts == nullptr || slot < 0 || slot >= gui_canvas::kTextLayoutCount) {
        return nullptr;
    }
    return layouts->LayoutAt(slot);
}

std::int32_t LiveCanvas::TextLayoutSlot(const gui_canvas::TextLayout* layout) {
    // Null has to be refused before the search: an empty slot also yields null, so a null layout
    // would match the first empty slot.
    if (layout == nullptr) {
        return -1;
    }
    for (std::int32_t slot = 0; slot < gui_canvas::kTextLayoutCount; ++slot) {
        // The search runs upwards, so a layout found in two slots reports the lower one. Without
        // registered layouts each lookup is null and the result is -1.
        if (TextLayoutAt(slot) == layout) {
            return slot;
        }
    }
    return -1;
}

}  // namespace tdm::render
