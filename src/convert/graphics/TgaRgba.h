// The importer's strict reader of the original game's TGA pictures.
//
// The mouse cursor and the screen pictures are TGA files of a narrow subset:
// colour-mapped 8-bit images with a 24-bit colour map and true-colour 16-,
// 24- and 32-bit images, raw or run-length encoded (packets may cross rows),
// in either row order and either column order. DecodeTgaRgba accepts that
// subset only and names the first fault of anything else in one short
// message, the import error the user sees. It yields RGBA pixels, top row
// first. With `transparentIndex0` palette index 0 becomes transparent, and
// only colour-mapped files are accepted.
//
// At most 16,777,216 pixels bound the memory a damaged file can ask for. No
// state; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tdm::convert {

// True with the size and width x height x 4 bytes (R, G, B, A). False with
// `error` set to exactly one of "truncated TGA header", "unsupported TGA
// layout", "invalid TGA dimensions", "invalid TGA palette", "truncated TGA
// packet", "invalid TGA run", "TGA index outside palette" (the outputs are
// then unspecified). Out-of-memory propagates.
[[nodiscard]] bool DecodeTgaRgba(std::span<const std::uint8_t> bytes, bool transparentIndex0, int& width,
                                 int& height, std::vector<std::uint8_t>& pixels, std::string& error);

}  // namespace tdm::convert
