#include "render/image/ZlibInflate_internal.h"

#include <climits>

// Only stb_image's zlib decoder, with internal linkage so that it cannot clash
// with another copy of stb_image elsewhere in the program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_ZLIB
#define STBI_SUPPORT_ZLIB
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace tdm::render::detail {

std::int64_t InflateZlibInto(std::span<const std::uint8_t> compressed, std::span<std::uint8_t> out) {
    if (compressed.size() > INT_MAX || out.size() > INT_MAX) {
        return -1;
    }
    return stbi_zlib_decode_buffer(reinterpret_cast<char*>(out.data()), static_cast<int>(out.size()),
                                   reinterpret_cast<const char*>(compressed.data()),
                                   static_cast<int>(compressed.size()));
}

}  // namespace tdm::render::detail
