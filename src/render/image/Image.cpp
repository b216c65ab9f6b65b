/*
 * Sets up, empties and reads the storage of an image, whose pixels sit in one of two vectors. The
 * depth in bitsPerPixel alone decides which vector Pixels and PixelByteCount look at, so the depth
 * and the filled vector must change together, as they do in InitEmpty.
 */
#include "render/image/Image.h"

#include "foundation/FatalInvariant.h"

namespace tdm::render {

std::uint8_t* Image::Pixels() {
    if (bitsPerPixel == 16) {
        return pixels16.empty() ? nullptr : reinterpret_cast<std::uint8_t*>(pixels16.data());
    }
    return pixelBytes.empty() ? nullptr : pixelBytes.data();
}

const std::uint8_t* Image::Pixels() const {
    return const_cast<Image*>(this)->Pixels();
}

std::size_t Image::PixelByteCount() const {
    return bitsPerPixel == 16 ? pixels16.size() * 2 : pixelBytes.size();
}

Image& Image::InitEmpty(Image& image, std::int32_t width, std::int32_t height, std::int32_t bits,
                        bool withPalette) {
    if (width < 0 || height < 0) {
        foundation::FatalInvariant("Image::InitEmpty", "negative image size");
    }
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        foundation::FatalInvariant("Image::InitEmpty", "bits per pixel not 8, 16, 24 or 32");
    }
    // Clearing first matters when the depth changes: going from 16 to 8 bits would otherwise leave
    // the old words in the vector no longer used.
    ReleasePixels(image);
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bits;
    image.bytesPerPixel = bits / 8;
    // Both sides are widened before multiplying, since 65536 x 65536 would overflow 32 bits.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (bits == 16) {
        image.pixels16.assign(count, 0);
    } else {
        image.pixelBytes.assign(count * static_cast<std::size_t>(image.bytesPerPixel), 0);
    }
    if (withPalette) {
        image.palette = std::make_unique<std::array<std::uint8_t, 768>>();
    }
    return image;
}

void Image::ReleasePixels(Image& image) {
    image.pixelBytes = {};
    image.pixels16 = {};
    image.palette.reset();
    image.palette16.reset();
}

}  // namespace tdm::render
