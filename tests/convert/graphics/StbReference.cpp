/*
 * Compiles stb_image_write privately into this translation unit and wraps two of its in-memory
 * functions, copying each malloc'd result into a vector so that callers own no raw memory.
 */
#include "convert/graphics/StbReference.h"

#include <cstdlib>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tdm::test {
namespace {

std::vector<std::uint8_t> TakeBuffer(unsigned char* data, int length) {
    std::vector<std::uint8_t> out;
    // A null result from stb becomes an empty vector, so a failed call shows up as a mismatch in
    // the comparing test.
    if (data != nullptr) {
        out.assign(data, data + length);
        std::free(data);
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> StbZlibCompress(std::span<const std::uint8_t> bytes, int quality) {
    int length = 0;
    unsigned char* data = stbi_zlib_compress(const_cast<unsigned char*>(bytes.data()),
                                             static_cast<int>(bytes.size()), &length, quality);
    return TakeBuffer(data, length);
}

std::vector<std::uint8_t> StbWritePng(int width, int height, int channels, std::span<const std::uint8_t> pixels) {
    int length = 0;
    // Stride 0 makes stb take the rows as tightly packed, width * channels bytes each.
    unsigned char* data = stbi_write_png_to_mem(pixels.data(), 0, width, height, channels, &length);
    return TakeBuffer(data, length);
}

}  // namespace tdm::test
