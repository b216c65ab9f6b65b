/*
 * Builds an image's 16-bit palette and shrinks one 16-bit image into another, counting each call.
 * The two drivers feed these functions with seeded pseudo-random input and log a hash of the
 * results; InstallImageDrivers registers each driver under the counter of the function it
 * exercises. The hashes depend on the exact order of generator steps, so reordering or adding a
 * step changes them even when the image code is unchanged.
 */
#include "render/Image16.h"

#include <algorithm>
#include <memory>

#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "foundation/Log.h"
#include "render/Fnv1a.h"
#include "render/RenderCounters.h"
#include "render/Resample16.h"

namespace tdm::render {
namespace {

foundation::Counter g_buildPalette16{kCounterImageBuildPalette16};
foundation::Counter g_buildHalfSizeChain{kCounterImageBuildHalfSizeChain};

void CheckHolds16(const Image& image) {
    // Negative sides count as 0, since a cast to size_t would make them huge. A 4x3 image needs at
    // least 12 pixels; a longer buffer passes.
    const std::size_t count = static_cast<std::size_t>(std::max(image.width, 0)) *
                              static_cast<std::size_t>(std::max(image.height, 0));
    if (image.bitsPerPixel != 16 || image.pixels16.size() < count) {
        foundation::FatalInvariant("Image::BuildHalfSizeChain", "not a 16-bit image holding its pixels");
    }
}

// The chain driver: seeded pairs of test images of random sizes, the target
// hashed after each shrink. Cases whose halvings would leave a side below 2
// pixels are skipped and do not count.
void ChainDrive(std::int32_t cases) {
    Fnv1a64 hash;
    std::uint32_t b = 9001;
    for (std::int32_t done = 0; done < cases;) {
        // The constants jump ahead in one sequence, x * 1664525 + 1013904223, started from b: sw
        // uses step 1, sh step 2, this flag step 3, tw step 4, and th step 5, kept in f. About one
        // case in eight is large, with target sides of 2 to 81 that may exceed the source's.
        const bool large = ((b * 661u - 279u) & 0x7FFu) < 256u;
        const std::uint32_t sw = ((b * 1664525u + 1013904223u) >> 8) % 69u + 2u;
        const std::uint32_t tw = ((b * 158984081u - 1426500812u) >> 8) % (large ? 80u : sw) + 2u;
        const std::uint32_t f = 1649599747u - b * 1432516515u;
        const std::uint32_t sh = ((b * 389569705u + 1196435762u) >> 8) % 69u + 2u;
        const std::uint32_t th = (f >> 8) % (large ? 80u : sh) + 2u;
        std::uint32_t w = sw;
        std::uint32_t v = sh;
        // Width alone decides how often both sides are halved. A 70x5 source with target width 8
        // goes 35x2, 17x1, 8x0 and is skipped.
        while (w / 2 >= tw) {
            w /= 2;
            v /= 2;
        }
        if (w < 2 || v < 2) {
            // Continues from step 5, the last one used; step 6 is taken just for cases that run.
            b = f;
            continue;
        }
        std::uint32_t state = b * 0xBF69FAB9u - 1624324474u;
        const ImageScaler scaler{((state >> 8) & 1u) != 0};
        Image source;
        Image target;
        Image::InitEmpty(source, static_cast<std::int32_t>(sw), static_cast<std::int32_t>(sh), 16, false);
        Image::InitEmpty(target, static_cast<std::int32_t>(tw), static_cast<std::int32_t>(th), 16, false);
        FillTestImage16(source, state);
        // The target is filled too, so a pixel the shrink left unwritten would still hash to a
        // repeatable value.
        FillTestImage16(target, state);
        BuildHalfSizeChain(scaler, source, target);
        for (const std::uint16_t pixel : target.pixels16) {
            hash.U16(pixel);
        }
        b = state;
        ++done;
    }
    foundation::LogPrint("autotest: image-scale-drive chain hash=%u", hash.Folded());
}

// The palette driver: seeded 768-byte palettes through BuildPalette16, odd
// cases in RGB555, every 16-bit palette hashed.
void PaletteDrive(std::int32_t cases) {
    Fnv1a64 hash;
    std::uint32_t a = 31337;
    for (std::int32_t i = 0; i < cases; ++i) {
        Image image;
        Image::InitEmpty(image, 1, 1, 8, true);
        // Each pass writes two bytes and moves the generator two steps, so the palette's size has
        // to be even.
        for (std::size_t j = 0; j < image.palette->size(); j += 2) {
            (*image.palette)[j] = static_cast<std::uint8_t>((a * 1664525u + 1013904223u) >> 16);
            a = a * 389569705u + 1196435762u;
            (*image.palette)[j + 1] = static_cast<std::uint8_t>(a >> 16);
        }
        BuildPalette16(&image, (i & 1) != 0);
        for (const std::uint16_t colour : *image.palette16) {
            hash.U16(colour);
        }
    }
    foundation::LogPrint("autotest: image-scale-drive palette hash=%u", hash.Folded());
}

}  // namespace

void BuildPalette16(Image* image, bool rgb555) {
    g_buildPalette16.Bump();
    if (image == nullptr) {
        const std::string& missing = Image::LastMissingFile();
        foundation::FatalError("Cannot build palette: no image; last missing file: %s",
                               missing.empty() ? "(none)" : missing.c_str());
    }
    // make_unique zeroes the array, so an image without a palette gets 256 zero colours. An
    // earlier 16-bit palette is replaced.
    auto palette = std::make_unique<std::array<std::uint16_t, 256>>();
    if (image->palette) {
        PaletteToRgb16(image->palette->data(), rgb555, palette->data());
    }
    image->palette16 = std::move(palette);
}

void BuildHalfSizeChain(const ImageScaler& scaler, const Image& source, Image& target) {
    g_buildHalfSizeChain.Bump();
    // Both checks come first because Downscale16 gets bare pointers and sides, with no buffer
    // lengths.
    CheckHolds16(source);
    CheckHolds16(target);
    Downscale16(source.pixels16.data(), source.width, source.height, target.pixels16.data(), target.width,
                target.height, scaler.rgb555);
}

bool InstallImageDrivers() {
    foundation::SetCounterDriver(kCounterImageBuildHalfSizeChain, &ChainDrive);
    foundation::SetCounterDriver(kCounterImageBuildPalette16, &PaletteDrive);
    return true;
}

// Fills the image with one of three patterns: noise (0), a ramp (1), or runs in which about three
// pixels in four repeat the one before (2). The ramp at width 10 and index 23 gives 2 * 211 + 23 *
// 37 = 1273. The generator moves once for the pattern and once per pixel whatever the pattern, so
// `state` ends up depending on the pixel count alone.
void FillTestImage16(Image& image, std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t pattern = (state >> 8) % 3u;
    // At least 1, because the ramp divides by it.
    const std::uint32_t width = static_cast<std::uint32_t>(std::max(image.width, 1));
    std::uint16_t previous = 0;
    for (std::size_t i = 0; i < image.pixels16.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const std::uint32_t d = state;
        std::uint32_t value = d >> 8;
        if (pattern == 1) {
            value = static_cast<std::uint32_t>(i) / width * 211u + static_cast<std::uint32_t>(i) * 37u;
        } else if (pattern == 2 && ((d >> 8) & 3u) != 0) {
            value = previous;
        }
        previous = static_cast<std::uint16_t>(value);
        image.pixels16[i] = previous;
    }
}

}  // namespace tdm::render
