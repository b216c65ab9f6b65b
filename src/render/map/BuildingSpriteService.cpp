/*
 * Passes the buildings' sprite requests on to the instance. Direction and layer lookup go through
 * the shared instance interface, while kind, frame rate and frame count need the bank's own type:
 * when the cast fails, those setters do nothing and the count is 0.
 */
#include "render/map/BuildingSpriteService.h"

#include <algorithm>

#include "object/SpriteInstance.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"

namespace tdm::render {

namespace {

SpriteInstance* Own(object::SpriteInstance& instance) { return dynamic_cast<SpriteInstance*>(&instance); }
const SpriteInstance* Own(const object::SpriteInstance& instance) {
    return dynamic_cast<const SpriteInstance*>(&instance);
}

}  // namespace

void BuildingSpriteService::SetAnimationType(object::SpriteInstance& instance, std::int32_t type) {
    if (SpriteInstance* own = Own(instance); own != nullptr && own->sprite != nullptr) {
        own->sprite->kind = type;
    }
}

void BuildingSpriteService::SetFrameRate(object::SpriteInstance& instance, std::int32_t rate) {
    if (SpriteInstance* own = Own(instance)) {
        // Clamped before the cast, as -5 would otherwise wrap to 4294967291.
        own->frame_rate = static_cast<std::uint32_t>(std::max(rate, 0));
    }
}

void BuildingSpriteService::SetDirection(object::SpriteInstance& instance, std::int32_t direction) {
    instance.SetDirectionClamped(direction);
}

std::int32_t BuildingSpriteService::FindLayer(const object::SpriteInstance& instance, std::string_view layer) const {
    return instance.FindAnimation(layer);
}

std::int32_t BuildingSpriteService::FrameCount(const object::SpriteInstance& instance, std::int32_t animation) const {
    const SpriteInstance* own = Own(instance);
    // The negative test comes before the cast to size_t, so an index of -1, FindLayer's miss,
    // gives 0 frames instead of a huge index.
    if (own == nullptr || own->sprite == nullptr || animation < 0 ||
        static_cast<std::size_t>(animation) >= own->sprite->anims.size()) {
        return 0;
    }
    return own->sprite->anims[static_cast<std::size_t>(animation)]->frames;
}

}  // namespace tdm::render
