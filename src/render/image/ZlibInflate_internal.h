// The inflater behind the PNG reader: stb_image's zlib decoder, kept behind
// one function so that no other file sees stb. Internal to render/image.
#pragma once

#include <cstdint>
#include <span>

namespace tdm::render::detail {

// Inflates one zlib stream (two-byte header parsed) into `out`, which must be
// exactly as large as the expected output; the decoder never writes past it
// and fails when the data would need more room. Returns the number of bytes
// produced, or -1 for a corrupt stream or one that does not fit. Both spans
// must be at most INT32_MAX bytes long. Any thread.
std::int64_t InflateZlibInto(std::span<const std::uint8_t> compressed, std::span<std::uint8_t> out);

}  // namespace tdm::render::detail
