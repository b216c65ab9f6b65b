// The translucent blend inlined into the kernels' pixel loops; the public
// entry is BlendTranslucent16 (SpanKernels.h).
#pragma once

#include <cstdint>

namespace tdm::render::detail {

inline std::uint16_t Blend(std::uint8_t b, std::uint32_t d, const std::uint16_t* palette, std::uint32_t masks) {
    const std::uint32_t h = masks & 0xFFFFu;
    const std::uint32_t q = masks >> 16;
    const std::uint32_t c = palette[b & 63];
    switch (b >> 6) {
        case 0:
            return static_cast<std::uint16_t>(c);
        case 1:
            return static_cast<std::uint16_t>(((c & q) >> 2) + ((c & h) >> 1) + ((d & q) >> 2));
        case 2:
            return static_cast<std::uint16_t>(((c & h) >> 1) + ((d & h) >> 1));
        default:
            return static_cast<std::uint16_t>(((c & q) >> 2) + ((d & h) >> 1) + ((d & q) >> 2));
    }
}

}  // namespace tdm::render::detail
