/*
 * Builds a random sprite from a seed and stamps it repeatedly into the block cache of the live map
 * view. Both drivers pass ReadyView first, then make one fixture and change its animation, frame,
 * direction or hot spots between stamps. The fixture's random values come from one sequence in a
 * fixed order, so an added, removed or moved draw changes everything after it for the same seed.
 * The stamps go into the cache the view itself owns, and nothing here puts the old cells back
 * afterwards.
 */
#include "render/map/MapSceneDrivers.h"

#include <algorithm>
#include <vector>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/DriverSequence.h"
#include "object/WorldServices.h"
#include "render/blit/Blit.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapStamping.h"
#include "render/map/MapView.h"
#include "render/map/SpriteDraw.h"
#include "render/sprite/SpriteAnim.h"

namespace tdm::render {

namespace {

foundation::Counter g_groundScene{kCounterSpriteGroundScene};
foundation::Counter g_overlayScene{kCounterSpriteOverlayScene};

constexpr std::int32_t kBlockSide = 128;

// One frame's runs for each plane: a shared layout, random bytes.
void AppendFramePair(foundation::DriverSequence& random, std::int32_t width, std::int32_t height,
                     std::vector<std::uint8_t>& picture, std::vector<std::uint8_t>& depth) {
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t x = 0; x < width;) {
            // Lengths stay within 1 to 127, so both the length and its negative fit a signed byte.
            // The cut to the rest of the row makes the runs end exactly at the width, which
            // WalkRuns needs to find the start of the next row.
            std::int32_t length = random.Chance(8) ? 1 + random.Below(127) : 1 + random.Below(17);
            length = std::min(length, width - x);
            if (random.Chance(25)) {
                // A skip of 5 is stored as 251, which WalkRuns reads back as -5; no pixel bytes
                // follow it.
                const auto skip = static_cast<std::uint8_t>(-length);
                picture.push_back(skip);
                depth.push_back(skip);
            } else {
                // Both planes get the same count bytes, so one byte offset names the same pixel in
                // each. StampBuildingFrame depends on this when it reads the depth byte at the
                // picture's offset.
                picture.push_back(static_cast<std::uint8_t>(length));
                depth.push_back(static_cast<std::uint8_t>(length));
                for (std::int32_t i = 0; i < length; ++i) {
                    picture.push_back(static_cast<std::uint8_t>(random.Next()));
                    depth.push_back(static_cast<std::uint8_t>(random.Next()));
                }
            }
            x += length;
        }
    }
}

std::unique_ptr<SpriteAnim> NewAnimation(const char* name, std::int32_t width, std::int32_t height,
                                         foundation::DriverSequence& random) {
    auto anim = std::make_unique<SpriteAnim>();
    anim->name = name;
    anim->width = static_cast<std::uint16_t>(width);
    anim->height = static_cast<std::uint16_t>(height);
    anim->hotspot_x = static_cast<std::int16_t>(random.Below(33) - 16);
    anim->hotspot_y = static_cast<std::int16_t>(random.Below(33) - 16);
    anim->directions = 4;
    anim->frames = 2;
    anim->unique_frames = 8;
    anim->last_used = -1.0f;
    anim->decoded = true;
    anim->whole = true;
    return anim;
}

// The map view whose cache the drivers stamp into, when it is ready.
MapView* ReadyView() {
    MapView* view = game::GetMapView();
    if (view == nullptr) {
        return nullptr;
    }
    // More than three columns also keeps the divisor columns() - 2 in SceneGroundDrive at 2 or
    // more.
    const MapBlockCache& cache = view->cache();
    const bool ready = cache.built() && cache.block_size() == kBlockSide && cache.columns() > 3 && cache.rows() > 3;
    return ready ? view : nullptr;
}

// Reads animation 0 whatever the instance's current animation is, so the ground driver still gets
// picture bytes while animation 1 is selected. The sprite must have at least one animation.
RunFrame PictureFrame(const SpriteInstance& instance) {
    SpriteAnim& picture = *instance.sprite->anims[0];
    return {SpriteAnim::GetFramePixels(picture, instance.frame, instance.direction), picture.width, picture.height};
}

}  // namespace

SceneFixture MakeSceneFixture(std::uint32_t seed, std::int32_t width, std::int32_t height) {
    foundation::DriverSequence random(seed);
    SceneFixture fixture;
    fixture.sprite = std::make_unique<Sprite>();
    Sprite& sprite = *fixture.sprite;
    sprite.name = "scene-fixture";
    sprite.kind = 5;
    auto image = NewAnimation("image", width, height, random);
    auto depth = NewAnimation("depth", width, height, random);
    for (std::uint16_t i = 0; i < 8; ++i) {
        image->frame_map.push_back(i);
        depth->frame_map.push_back(i);
        // Taken before the frame's runs are appended, so each offset marks the first byte of its
        // frame. Coded frames differ in length, so the offsets can't be worked out from width and
        // height.
        image->frame_offsets.push_back(static_cast<std::uint32_t>(image->pixels.size()));
        depth->frame_offsets.push_back(static_cast<std::uint32_t>(depth->pixels.size()));
        AppendFramePair(random, width, height, image->pixels, depth->pixels);
    }
    sprite.anims.push_back(std::move(image));
    sprite.anims.push_back(std::move(depth));
    sprite.anim_count = 2;
    std::vector<std::uint16_t> palette(256);
    for (std::uint16_t& colour : palette) {
        colour = static_cast<std::uint16_t>(random.Next());
    }
    sprite.palettes.push_back(std::move(palette));
    sprite.palette_count = 1;
    std::uint32_t extents = 0;
    for (std::int32_t d = 0; d < 4; ++d) {
        // One byte per direction, direction 0 lowest: 10, 20, 0 and 200 give 0xC800140A, and
        // ExtentOf takes a byte out again with the same shift.
        const std::uint32_t byte = random.Chance(5) ? 0u : static_cast<std::uint32_t>(1 + random.Below(255));
        extents |= byte << (8 * d);
    }
    sprite.depth_extents = static_cast<std::int32_t>(extents);
    fixture.instance = std::make_unique<SpriteInstance>(sprite, sprite.name);
    SpriteInstance& instance = *fixture.instance;
    instance.play_mode = 2;
    instance.animation = random.Chance(40) ? 1 : 0;
    instance.frame = random.Below(2);
    instance.direction = random.Below(4);
    return fixture;
}

void SceneGroundDrive(std::int32_t count) {
    MapView* view = ReadyView();
    if (view == nullptr || game::GameContext::Get().grid == nullptr || object::GetWorldServices() == nullptr) {
        return;
    }
    MapBlockCache& cache = view->cache();
    SceneFixture fixture = MakeSceneFixture(77, 100, 24);
    SpriteInstance& instance = *fixture.instance;
    // The palette points into the fixture's storage, so the fixture has to live through the loop.
    const Palette64 palette{fixture.sprite->palettes[0].data(), Blit::GetMaskHalf(), Blit::GetMaskQuarter()};
    for (std::int32_t i = 0; i < count; ++i) {
        instance.animation = i % 2;
        instance.frame = i % 2;
        instance.direction = i % 4;
        const object::WorldPoint point{static_cast<float>(1000 + 211 * (i % 7)),
                                       static_cast<float>(2400 + 337 * (i % 5)), 0.0f};
        StampGroundOverlay(cache, instance, point, i % 3 + 1, i % 4 + 1);
        // Leaves out the first and last columns. Below, the x offset of 60 to 116 makes the
        // 100-wide frame cross into the next block, and the y offset of 100 to 127 makes its 24
        // rows cross downward from 105 on.
        const std::int32_t column = 1 + i % (cache.columns() - 2);
        const std::int32_t row = 3 + i % 4;
        // The depth rises by 768 a pass and wraps at 16 bits: pass 74 gives 65024 and pass 75
        // gives 256, so a later pass can lie behind an earlier one.
        StampOverlayFrame(cache, column * kBlockSide + 60 + 7 * (i % 9), row * kBlockSide + 100 + i % 28,
                          static_cast<std::uint16_t>(8192 + 768 * i), PictureFrame(instance), palette);
        g_groundScene.Bump();
    }
}

void SceneOverlayDrive(std::int32_t count) {
    MapView* view = ReadyView();
    if (view == nullptr) {
        return;
    }
    MapBlockCache& cache = view->cache();
    SceneFixture fixture = MakeSceneFixture(71, 160, 24);
    SpriteInstance& instance = *fixture.instance;
    const object::WorldPoint point{1600.0f, 2400.0f, 0.0f};
    // 65526 becomes -10 when the hot spot is narrowed to 16 bits, so the second target puts the
    // corner at (-10, -6) and PrepareStampJob cuts 10 columns and 6 rows.
    const object::ScreenPoint targets[2] = {{250, 250}, {65526, -6}};
    for (std::int32_t i = 0; i < count; ++i) {
        for (const object::ScreenPoint target : targets) {
            instance.animation = 0;
            instance.frame = 0;
            const object::ScreenPoint screen = view->WorldToScreen(point);
            const object::ScreenPoint origin = view->ScreenOrigin();
            for (const auto& anim : fixture.sprite->anims) {
                anim->hotspot_x = 0;
            }
            // The offset is measured with a hot spot of 0 and then of 1, which gives its fixed
            // part and its direction.
            const std::int32_t offset0 = DrawOffsetX(instance);
            for (const auto& anim : fixture.sprite->anims) {
                anim->hotspot_x = 1;
            }
            // +1 when the draw offset follows the hot spot, -1 when it is mirrored.
            const std::int32_t sign = DrawOffsetX(instance) - offset0 < 0 ? -1 : 1;
            // Solves the sum in FrameMapPosition for the hot spot. With origin 0, screen x 200,
            // fixed offset 0 and target 250 this is 50, or -50 when mirrored.
            const auto hotspot_x = static_cast<std::int16_t>((target.x - origin.x - (screen.x + offset0)) * sign);
            // The frame's top-left corner lands on the target.
            const auto hotspot_y = static_cast<std::int16_t>(target.y - origin.y - screen.y);
            for (const auto& anim : fixture.sprite->anims) {
                anim->hotspot_x = hotspot_x;
                anim->hotspot_y = hotspot_y;
            }
            // Animation 0 is current for both calls, so both frames land on the same corner and
            // the building competes by depth with the cells the sprite has just written.
            StampSprite(cache, instance, point);
            StampBuilding(cache, instance, point, 3, 2);
        }
        g_overlayScene.Bump();
    }
}

bool InstallSpriteSceneHooks() {
    foundation::SetCounterDriver(kCounterSpriteGroundScene, &SceneGroundDrive);
    foundation::SetCounterDriver(kCounterSpriteOverlayScene, &SceneOverlayDrive);
    return true;
}

}  // namespace tdm::render
