// Sprites built in memory for the drawing tests: animations whose frames are
// given as run-length bytes and count as decoded, so nothing reads a sheet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/sprite/SpriteBank.h"

namespace tdm::render::test {

struct AnimSpec {
    std::string name;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int16_t hotspot_x = 0;
    std::int16_t hotspot_y = 0;
    std::uint8_t directions = 1;
    // One run-length frame per (direction, frame), direction after direction.
    std::vector<std::vector<std::uint8_t>> frames;
};

// A frame of width x height: every row one opaque run of `width` pixel bytes
// of `colour` (a negative count byte can't hold more than 127 pixels).
inline std::vector<std::uint8_t> SolidFrame(std::int32_t width, std::int32_t height, std::uint8_t colour) {
    std::vector<std::uint8_t> out;
    for (std::int32_t row = 0; row < height; ++row) {
        out.push_back(static_cast<std::uint8_t>(width));
        out.insert(out.end(), static_cast<std::size_t>(width), colour);
    }
    return out;
}

inline std::unique_ptr<Sprite> MakeSprite(const std::string& name, std::int32_t kind,
                                          const std::vector<AnimSpec>& specs, std::int32_t palettes = 1,
                                          std::int32_t depth_extents = 0) {
    auto sprite = std::make_unique<Sprite>();
    sprite->name = name;
    sprite->kind = kind;
    sprite->depth_extents = depth_extents;
    for (std::int32_t p = 0; p < palettes; ++p) {
        std::vector<std::uint16_t> palette(256);
        for (std::size_t i = 0; i < palette.size(); ++i) {
            palette[i] = static_cast<std::uint16_t>(0x1000 * p + i);
        }
        sprite->palettes.push_back(std::move(palette));
    }
    sprite->palette_count = palettes;
    for (const AnimSpec& spec : specs) {
        auto anim = std::make_unique<SpriteAnim>();
        anim->name = spec.name;
        anim->width = spec.width;
        anim->height = spec.height;
        anim->hotspot_x = spec.hotspot_x;
        anim->hotspot_y = spec.hotspot_y;
        anim->directions = spec.directions;
        anim->frames =
            static_cast<std::uint16_t>(spec.frames.size() / (spec.directions == 0 ? 1 : spec.directions));
        anim->unique_frames = static_cast<std::uint16_t>(spec.frames.size());
        for (std::size_t i = 0; i < spec.frames.size(); ++i) {
            anim->frame_map.push_back(static_cast<std::uint16_t>(i));
            anim->frame_offsets.push_back(static_cast<std::uint32_t>(anim->pixels.size()));
            anim->pixels.insert(anim->pixels.end(), spec.frames[i].begin(), spec.frames[i].end());
        }
        anim->decoded = true;
        anim->whole = true;
        if (!IsPickOrShadowPlane(spec.name)) {
            SpriteAnim::IndexFrameRuns(*anim);
        }
        sprite->anims.push_back(std::move(anim));
    }
    sprite->anim_count = static_cast<std::int32_t>(sprite->anims.size());
    return sprite;
}

// A bank of in-memory sprites, registered while it exists.
class MemoryBank {
public:
    MemoryBank() { SpriteBank::Register(&bank); }
    ~MemoryBank() { SpriteBank::Register(nullptr); }
    MemoryBank(const MemoryBank&) = delete;
    MemoryBank& operator=(const MemoryBank&) = delete;

    Sprite& Add(std::unique_ptr<Sprite> sprite) {
        bank.sprites.push_back(std::move(sprite));
        bank.sprite_count = static_cast<std::int32_t>(bank.sprites.size());
        return *bank.sprites.back();
    }

    SpriteBank bank;
};

}  // namespace tdm::render::test
