#pragma once

// stb_image_write's own zlib compressor and PNG writer, the reference the
// importer's encoders must match byte for byte.

#include <cstdint>
#include <span>
#include <vector>

namespace tdm::test {

std::vector<std::uint8_t> StbZlibCompress(std::span<const std::uint8_t> bytes, int quality);
std::vector<std::uint8_t> StbWritePng(int width, int height, int channels, std::span<const std::uint8_t> pixels);

}  // namespace tdm::test
