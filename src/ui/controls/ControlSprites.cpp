/*
 * Wraps the sprite bank and a short-lived canvas so that controls can obtain, hit-test, draw and
 * return their sprite instances, with a null instance accepted throughout.
 */
#include "ui/controls/ControlSprites.h"

#include "render/canvas/LiveCanvas.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "render/sprite/SpriteScene.h"

namespace tdm::ui {

render::SpriteInstance* NewControlSprite(std::string_view name) {
    render::SpriteBank* bank = render::SpriteBank::Get();
    return bank != nullptr ? bank->NewInstance(name) : nullptr;
}

void ReleaseControlSprite(render::SpriteInstance*& instance) {
    if (instance == nullptr) {
        return;
    }
    if (render::SpriteBank* bank = render::SpriteBank::Get()) {
        bank->ReleaseInstance(instance);
    }
    // Cleared even when there is no bank, so a second call returns at the top and cannot hand the
    // instance back twice.
    instance = nullptr;
}

bool ControlSpriteHit(const render::SpriteInstance* instance, const foundation::Rect& rect, std::int32_t x,
                      std::int32_t y) {
    if (instance == nullptr) {
        return false;
    }
    const std::int32_t dx = x - rect.left;
    const std::int32_t dy = y - rect.top;
    // Both edges are excluded: a frame 20 wide at left 100 takes x from 101 to 119.
    // GuiTab::ButtonHit differs by including the left and top edge.
    if (!(dx > 0 && dx < instance->FrameWidth() && dy > 0 && dy < instance->FrameHeight())) {
        return false;
    }
    // The menus have no world and so no sprite scene: the frame's own pixels decide.
    return render::GetSpriteScene() != nullptr ? instance->ScanFrameAt(dx, dy)
                                               : render::FrameHitAt(*instance, instance->animation, dx, dy);
}

void DrawControlSprite(render::SpriteInstance* instance, std::int32_t frame, std::int32_t x, std::int32_t y,
                       float now) {
    if (instance == nullptr) {
        return;
    }
    render::LiveCanvas canvas;
    const std::int32_t handle = canvas.AddInstance(instance);
    // Mode and frame are set on the handle before the draw, which takes only position and depth.
    canvas.SetPlayMode(handle, 3);
    canvas.SetFrame(handle, frame);
    canvas.DrawInstance(handle, x, y, 0, now);
}

std::int32_t ControlSpriteFrames(render::SpriteInstance* instance) {
    const render::SpriteAnim* anim = instance != nullptr ? instance->CurrentAnim() : nullptr;
    // A caller that computes a last frame from this has to allow for 0, as GuiTab::Draw does.
    return anim != nullptr ? anim->frames : 0;
}

}  // namespace tdm::ui
