// The driver of "ui.sprite-anim": for every n-th animation of the registered
// bank, decodes a fresh copy whole and a fresh copy one direction at a time
// and checks that both give the same frames, that out-of-range requests give
// the last frame, and that releasing leaves nothing decoded. Logs one line
// with the counts and a 32-bit FNV-1a hash over every frame's bytes.
#include <cstring>

#include "foundation/Log.h"
#include "render/Fnv1a.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"

namespace tdm::render {
namespace {

struct DriveTally {
    std::uint32_t anims = 0;
    std::uint32_t frames = 0;
    std::uint32_t directional = 0;
    std::uint32_t assertions = 0;
    Fnv1a32 hash;

    // A failed check ends the process, so the assertion count in the log line is the number of
    // checks that held.
    void Assert(bool ok) {
        if (!ok) {
            SpriteAnimFatal("driver assertion failed");
        }
        ++assertions;
    }
};

// Finishes with the animation as well as checking it. After FreeAll the caller must not use it
// again, so the checks on its contents come first.
void CheckReleased(SpriteAnim& animation, DriveTally& tally) {
    SpriteAnim::ReleaseFrames(animation);
    tally.Assert(!animation.decoded && !animation.offsets_ready && animation.frame_map.empty() &&
                 animation.frame_offsets.empty() && animation.pixels.empty());
    for (const std::vector<std::uint8_t>& buffer : animation.direction_pixels) {
        tally.Assert(buffer.empty());
    }
    SpriteAnim::FreeAll(animation);
}

void DriveAnimation(const SpriteAnimSource& source, DriveTally& tally) {
    SpriteAnim whole;
    SpriteAnim directional;
    // Load takes its document by move, and the source belongs to the bank's own animation, so each
    // Load gets a fresh copy. Load also appends to SpriteAnimSources. `source` stays valid because
    // that list holds pointers, and growing it does not move the sources themselves.
    content::SpriteDocumentAnimation copy = source.document;
    SpriteAnim::Load(whole, std::move(copy), false);
    copy = source.document;
    SpriteAnim::Load(directional, std::move(copy), false);
    // Overrides what Load computed, to force one mode on each copy: 0 is below
    // kDirectionalPixelCount and decodes whole, while the threshold itself is enough for a
    // contiguous animation to decode by direction.
    whole.pixel_count = 0;
    directional.pixel_count = kDirectionalPixelCount;
    const bool count_only = IsPickOrShadowPlane(source.document.plane);
    const std::int32_t frames = source.document.frames;
    // Runs from the last direction down, so a direction is decoded while those before it are still
    // undecoded. This shows that its placement does not depend on their sizes.
    for (std::int32_t d = source.document.directions - 1; d >= 0; --d) {
        for (std::int32_t f = 0; f < frames; ++f) {
            const std::uint8_t* p = SpriteAnim::GetFramePixels(whole, f, d);
            const std::size_t size = EncodedFrameSize(p, whole, count_only);
            // With 8 frames per direction, direction 2 and frame 3 read map entry 2 x 8 + 3 = 19.
            const std::size_t u = source.document.frame_map[static_cast<std::size_t>(d * frames + f)];
            tally.Assert(whole.decoded && p == whole.pixels.data() + whole.frame_offsets[u]);
            if (source.contiguous) {
                const std::uint8_t* q = SpriteAnim::GetFramePixels(directional, f, d);
                tally.Assert(!directional.whole && !directional.direction_pixels[static_cast<std::size_t>(d)].empty());
                tally.Assert(std::memcmp(p, q, size) == 0);
            }
            // A unique frame shared by several map entries is hashed once for each of them, so the
            // hash also depends on the map.
            tally.hash.Bytes(p, size);
            ++tally.frames;
        }
    }
    const std::uint8_t* last = SpriteAnim::GetFramePixels(whole, frames - 1, source.document.directions - 1);
    tally.Assert(last == SpriteAnim::GetFramePixels(whole, frames, source.document.directions));
    tally.Assert(last == SpriteAnim::GetFramePixels(whole, 0x7FFFFFFF, 0x7FFFFFFF));
    // Must precede CheckReleased, which empties the map.
    tally.Assert(whole.frame_map == source.document.frame_map);
    CheckReleased(whole, tally);
    CheckReleased(directional, tally);
    ++tally.anims;
    if (source.contiguous) {
        ++tally.directional;
    }
}

}  // namespace

void SpriteAnimDrive(std::int32_t stride) {
    if (stride <= 0) {
        stride = 1;
    }
    SpriteBank* bank = SpriteBank::Get();
    if (bank == nullptr) {
        SpriteAnimFatal("no sprite bank");
    }
    DriveTally tally;
    std::int64_t number = 0;
    for (const std::unique_ptr<Sprite>& sprite : bank->sprites) {
        if (!sprite) {
            continue;
        }
        for (const std::unique_ptr<SpriteAnim>& animation : sprite->anims) {
            // The number runs on across sprites: stride 3 takes animations 0, 3, 6 and so on of
            // the bank as a whole.
            if (number++ % stride == 0) {
                DriveAnimation(SpriteAnim::Source(*animation), tally);
            }
        }
    }
    foundation::LogPrint("autotest: sprite-anim-drive anims=%u frames=%u directional=%u assertions=%u hash=%u",
                         tally.anims, tally.frames, tally.directional, tally.assertions, tally.hash.state);
}

}  // namespace tdm::render
